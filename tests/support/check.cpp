/*
 * Keeps two process-wide totals of checks and turns them into an exit code, where a run without a
 * single check counts as failed.
 */
#include "check.h"

int check_passed;
int check_failed;

bool check_report(bool ok, const char* what, const char* file, int line)
{
    if (ok) {
        ++check_passed;
        return true;
    }
    ++check_failed;
    fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    return false;
}

int check_finish()
{
    printf("%d passed, %d failed\n", check_passed, check_failed);
    fflush(stdout);
    return check_failed == 0 && check_passed > 0 ? 0 : 1;
}
