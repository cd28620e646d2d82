/*
 * Names the two piece types without defining the class, for headers that only need to mention them
 * in declarations.
 */
#ifndef BASE_STRINGS_STRING_PIECE_FORWARD_H_
#define BASE_STRINGS_STRING_PIECE_FORWARD_H_

#include <string>

#include "base/strings/string16.h"

namespace base {

template <typename STRING_TYPE>
class BasicStringPiece;
typedef BasicStringPiece<std::string> StringPiece;
typedef BasicStringPiece<string16> StringPiece16;

}  // namespace base

#endif  // BASE_STRINGS_STRING_PIECE_FORWARD_H_
