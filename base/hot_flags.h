#ifndef BASE_HOT_FLAGS_H_
#define BASE_HOT_FLAGS_H_

// On the definition of a process-wide flag that every posted task reads
// while the feature behind it is off (tracking, heap profiling, activity
// tracking, autorelease pools): the flags share one section, and so one or
// two cache lines, instead of a line each among the rest of the data.
#define HOT_FLAG __attribute__((section("hot_flags")))

#endif  // BASE_HOT_FLAGS_H_
