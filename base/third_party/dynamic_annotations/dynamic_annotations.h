#ifndef BASE_THIRD_PARTY_DYNAMIC_ANNOTATIONS_DYNAMIC_ANNOTATIONS_H_
#define BASE_THIRD_PARTY_DYNAMIC_ANNOTATIONS_DYNAMIC_ANNOTATIONS_H_

#ifdef __cplusplus
extern "C" {
#endif

// 1 when the process runs under a memory checker (the environment variable
// RUNNING_ON_VALGRIND set to anything but "0"), else 0. Decided on the first
// call; later changes of the variable are not seen.
int RunningOnValgrind(void);

#ifdef __cplusplus
}
#endif

#endif  // BASE_THIRD_PARTY_DYNAMIC_ANNOTATIONS_DYNAMIC_ANNOTATIONS_H_
