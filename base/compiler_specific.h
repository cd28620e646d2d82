/*
 * Short names for compiler attributes and built-ins; NO_SANITIZE expands to nothing where the
 * attribute is not available.
 */
#ifndef BASE_COMPILER_SPECIFIC_H_
#define BASE_COMPILER_SPECIFIC_H_

#define WARN_UNUSED_RESULT __attribute__((warn_unused_result))
#define ALLOW_UNUSED_TYPE __attribute__((unused))
#define ALLOW_UNUSED_LOCAL(x) (void)(x)
#define NOINLINE __attribute__((noinline))
#define ALWAYS_INLINE inline __attribute__((always_inline))
#define PRINTF_FORMAT(format_param, dots_param) \
  __attribute__((format(printf, format_param, dots_param)))
// The double negation reduces any true value to 1, so that it equals the expected constant; a flag
// test yielding 4 would not.
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
#define FALLTHROUGH [[fallthrough]]

#if defined(__clang__) && defined(__has_attribute)
#if __has_attribute(no_sanitize)
#define NO_SANITIZE(what) __attribute__((no_sanitize(what)))
#endif
#endif
#if !defined(NO_SANITIZE)
#define NO_SANITIZE(what)
#endif

#endif  // BASE_COMPILER_SPECIFIC_H_
