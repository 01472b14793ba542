// The browser GL's side facing the window system: the rendering context on a
// page's canvas. The browser side of the Win32 layer calls these from its
// WGL and SwapBuffers functions; programs use only the GL and GLU calls.
#pragma once

// Makes a context on the canvas named by `canvas_selector` (a CSS selector,
// "#canvas"): a WebGL 2 context and in it the context's own frame buffer of
// width x height pixels, RGBA 8-bit colour (front and back when
// `double_buffered`) with depth and stencil, so that every buffer can be
// read back: depth of 16 bits where 1 to 16 are asked for and no stencil, of
// 24 where more or stencil too, none for 0; stencil of 8 bits, or none for 0.
// GL_DEPTH_BITS and GL_STENCIL_BITS say what was made. Returns a handle
// above 0, or 0 with the reason in web_gl_error().
int web_gl_create_context(const char* canvas_selector, int width, int height, int depth_bits, int stencil_bits,
                          bool double_buffered);
// Makes `context` current (0: none); false for a handle that is not alive.
bool web_gl_make_current(int context);
void web_gl_delete_context(int context);
// Presents the current context's back buffer on its canvas; it becomes the
// front buffer (and what was front, back, with undefined contents as a GL
// swap leaves them).
void web_gl_swap_buffers();
// Gives the current context's buffers a new size (the canvas's too), as a
// window's resize does: contents undefined after.
void web_gl_resize(int width, int height);
// Why the last web_gl_create_context failed, in the browser's words.
const char* web_gl_error();
