#pragma once

/** Marks a function of the audio path as non-blocking for Clang's realtime sanitizer.
    In a build with -fsanitize=realtime, any allocation, lock or blocking system call
    made while such a function runs (in it or anything it calls) stops the program with
    a report; other builds, GCC's among them, see nothing. */
#if defined(__has_feature)
 #if __has_feature(realtime_sanitizer)
  #define ZORVEL_NONBLOCKING [[clang::nonblocking]]
 #endif
#endif

#ifndef ZORVEL_NONBLOCKING
 #define ZORVEL_NONBLOCKING
#endif
