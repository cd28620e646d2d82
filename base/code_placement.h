#ifndef BASE_CODE_PLACEMENT_H_
#define BASE_CODE_PLACEMENT_H_

// On a rarely taken branch of a function that every task passes through,
// made a function of its own: its code stays out of the lines the common
// path touches.
#define COLD_FUNCTION __attribute__((cold, noinline))

// On a function of a path taken for every buffer or task: placed with the
// other hot functions.
#define HOT_FUNCTION __attribute__((hot))

#endif  // BASE_CODE_PLACEMENT_H_
