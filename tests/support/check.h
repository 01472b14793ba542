// A minimal check library for the project's test programs: CHECK records a
// failure and goes on; check_finish prints the closing count line and gives
// the process exit code.
#pragma once

#include <stdio.h>

extern int check_passed;
extern int check_failed;

bool check_report(bool ok, const char* what, const char* file, int line);

#define CHECK(cond) check_report((cond), #cond, __FILE__, __LINE__)
// CHECK with a printf-style explanation printed on failure.
#define CHECK_MSG(cond, ...) \
    (check_report((cond), #cond, __FILE__, __LINE__) ? true : (fprintf(stderr, "    "), fprintf(stderr, __VA_ARGS__), fprintf(stderr, "\n"), false))

int check_finish();
