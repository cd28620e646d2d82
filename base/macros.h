/*
 * Deletes copying or construction by macro, and counts array elements at compile time.
 */
#ifndef BASE_MACROS_H_
#define BASE_MACROS_H_

#include <stddef.h>

#define DISALLOW_COPY(TypeName) TypeName(const TypeName&) = delete
#define DISALLOW_ASSIGN(TypeName) TypeName& operator=(const TypeName&) = delete
#define DISALLOW_COPY_AND_ASSIGN(TypeName) \
  DISALLOW_COPY(TypeName);                 \
  DISALLOW_ASSIGN(TypeName)
#define DISALLOW_IMPLICIT_CONSTRUCTORS(TypeName) \
  TypeName() = delete;                           \
  DISALLOW_COPY_AND_ASSIGN(TypeName)

// Declared without a body, as only its type is used: sizeof a reference to char[N] is N, so int[5]
// gives 5 and a pointer fails to compile.
template <typename T, size_t N>
char (&ArraySizeHelper(T (&array)[N]))[N];
#define arraysize(array) (sizeof(ArraySizeHelper(array)))

template <typename T>
inline void ignore_result(const T&) {}

#endif  // BASE_MACROS_H_
