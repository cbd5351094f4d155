/*
 * Prints a label and the wall-clock time in nanoseconds to stderr.
 */
#pragma once
#include <time.h>
#include <stdio.h>
inline void QvStamp(const char* what) {
    timespec t; clock_gettime(CLOCK_REALTIME, &t);
    fprintf(stderr, "stamp %s %lld\n", what, (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
}
