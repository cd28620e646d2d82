#ifndef BASE_STRINGS_STRING_SPLIT_H_
#define BASE_STRINGS_STRING_SPLIT_H_

#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_piece.h"

namespace base {

enum WhitespaceHandling {
  kKeepWhitespace = 0,
  // Trim kWhitespaceASCII from both ends of every piece.
  kTrimWhitespace = 1,
};

enum SplitResult {
  // Keep every piece, empty ones too.
  kSplitAll = 0,
  // Drop pieces that are empty after optional trimming.
  kSplitNonEmpty = 1,
};

// Splits |input| at every character of |separators|. An empty input gives no
// pieces; adjacent separators give empty ones: "a,b," gives "a", "b" and ""
// under kSplitAll.
std::vector<std::string> SplitString(StringPiece input, StringPiece separators,
                                     WhitespaceHandling whitespace, SplitResult result_type);

// As SplitString, but the pieces point into |input|, which must outlive them.
std::vector<StringPiece> SplitStringPiece(StringPiece input, StringPiece separators,
                                          WhitespaceHandling whitespace,
                                          SplitResult result_type);

typedef std::vector<std::pair<std::string, std::string>> StringPairs;

// Splits "k1:v1,k2:v2" style lists (pairs trimmed, empty pairs dropped). A
// pair without a delimiter or without a value makes the result false; its
// entry is kept (empty, or with the key) and the rest is still read.
bool SplitStringIntoKeyValuePairs(StringPiece input, char key_value_delimiter,
                                  char key_value_pair_delimiter, StringPairs* key_value_pairs);

}  // namespace base

#endif  // BASE_STRINGS_STRING_SPLIT_H_
