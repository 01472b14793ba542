// What the program says when it cannot start as asked.
#pragma once

// The executable's base name (without ".exe"), which starts every line the
// program writes on stderr.
const char* program_name();
// Writes on stderr which display mode was asked for and what the display
// has now (in the browser: that full screen needs a click first, and the
// page's button that gives one); the box that follows keeps its fixed text.
void report_display_mode_failure(unsigned width, unsigned height, unsigned bits_per_pixel);
