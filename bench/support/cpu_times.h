// Processor times for benchmarks that compare with a peer run as a child process: on a
// machine shared with other work the processor times of both sides keep the ratio fair.
#pragma once

#include <sys/resource.h>
#include <time.h>

// Processor seconds of this process so far.
inline double Bench_Own_Cpu_Seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor seconds (user and system) of the children waited for so far.
inline double Bench_Children_Cpu_Seconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
