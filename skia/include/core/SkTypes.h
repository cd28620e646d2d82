// Basic scalar types, assertions and the memory hooks the host supplies.

#ifndef SKIA_INCLUDE_CORE_SKTYPES_H_
#define SKIA_INCLUDE_CORE_SKTYPES_H_

#include <stddef.h>
#include <stdint.h>

typedef float SkScalar;

#define SK_Scalar1 1.0f
#define SK_ScalarHalf 0.5f

// Implemented by the host (skia/ext/SkMemory_new_handler.cc, SkDebugf...).
void* sk_malloc_throw(size_t size);
void* sk_malloc_flags(size_t size, unsigned flags);
void* sk_calloc_throw(size_t size);
void* sk_calloc(size_t size);
void* sk_realloc_throw(void* pointer, size_t size);
void sk_free(void* pointer);
[[noreturn]] void sk_out_of_memory();
[[noreturn]] void sk_abort_no_print();

// Allocation flag: a failure ends the process instead of returning null.
enum { SK_MALLOC_TEMP = 0x01, SK_MALLOC_THROW = 0x02 };

// The sink of debug prints and assertion texts.
void SkDebugf_FileLine(const char* file, int line, bool fatal,
                       const char* format, ...)
    __attribute__((format(printf, 4, 5)));

#define SkDebugf(...) SkDebugf_FileLine(__FILE__, __LINE__, false, __VA_ARGS__)

// Assertions stay on in every build: a broken invariant ends the process
// through the host's log sink.
#define SK_ABORT(message)                                                     \
  do {                                                                        \
    SkDebugf_FileLine(__FILE__, __LINE__, true, "%s:%d: fatal error: \"%s\"\n", \
                      __FILE__, __LINE__, message);                           \
    sk_abort_no_print();                                                      \
  } while (false)

#define SkASSERT_RELEASE(cond)     \
  do {                             \
    if (!(cond))                   \
      SK_ABORT("assert(" #cond ")"); \
  } while (false)
#define SkASSERT(cond) SkASSERT_RELEASE(cond)

template <typename T>
static constexpr bool SkToBool(const T& x) {
  return 0 != x;
}

enum class SkBudgeted : bool { kNo = false, kYes = true };

#endif  // SKIA_INCLUDE_CORE_SKTYPES_H_
