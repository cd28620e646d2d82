/*
 * Splits strings at separator characters, either into copies or into views of the input. One
 * template loop serves both public splitters and decides trimming and dropping piece by piece. The
 * key-value splitter builds on the view form: it cuts the input into pairs, then copies each key
 * and value out, so its results do not depend on the input's lifetime.
 */
#include "base/strings/string_split.h"

#include "base/logging.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

// The last piece ends the loop by setting |start| to npos. For "a,b," the pieces start at 0, 2 and
// 4; the search from 4 finds nothing, so the empty tail becomes a piece too.
template <typename OutputStringType>
std::vector<OutputStringType> SplitStringT(StringPiece str, StringPiece delimiter,
                                           WhitespaceHandling whitespace,
                                           SplitResult result_type) {
  std::vector<OutputStringType> result;
  if (str.empty())
    return result;

  size_t start = 0;
  while (start != StringPiece::npos) {
    // An empty |delimiter| takes the second branch and matches nothing, so the whole input is one
    // piece.
    const size_t end = delimiter.size() == 1 ? str.find(delimiter[0], start)
                                             : str.find_first_of(delimiter, start);

    StringPiece piece;
    if (end == StringPiece::npos) {
      piece = str.substr(start);
      start = StringPiece::npos;
    } else {
      piece = str.substr(start, end - start);
      start = end + 1;
    }

    // Trim before the emptiness test, so that a piece of blanks counts as empty under
    // kSplitNonEmpty.
    if (whitespace == kTrimWhitespace)
      piece = TrimString(piece, kWhitespaceASCII, kTrimBoth);

    if (result_type == kSplitAll || !piece.empty())
      result.emplace_back(piece.data(), piece.size());
  }
  return result;
}

bool AppendKeyValuePair(StringPiece input, char delimiter, StringPairs* result) {
  // Always append, so that a bad pair still shows in the output.
  result->resize(result->size() + 1);
  auto& result_pair = result->back();

  const size_t end_key_pos = input.find_first_of(delimiter);
  if (end_key_pos == std::string::npos) {
    VLOG(1) << "cannot find delimiter in: " << input;
    return false;
  }
  result_pair.first.assign(input.data(), end_key_pos);

  // A run of delimiters separates the key from the value.
  const StringPiece remains = input.substr(end_key_pos, input.size() - end_key_pos);
  // For "a::1" |remains| is "::1" and the value starts at 2. Later delimiters stay in the value,
  // so "b:2:3" gives "2:3".
  const size_t begin_value_pos = remains.find_first_not_of(delimiter);
  if (begin_value_pos == StringPiece::npos) {
    VLOG(1) << "cannot parse value from input: " << input;
    return false;
  }
  result_pair.second.assign(remains.data() + begin_value_pos, remains.size() - begin_value_pos);
  return true;
}

}  // namespace

std::vector<std::string> SplitString(StringPiece input, StringPiece separators,
                                     WhitespaceHandling whitespace, SplitResult result_type) {
  return SplitStringT<std::string>(input, separators, whitespace, result_type);
}

std::vector<StringPiece> SplitStringPiece(StringPiece input, StringPiece separators,
                                          WhitespaceHandling whitespace,
                                          SplitResult result_type) {
  return SplitStringT<StringPiece>(input, separators, whitespace, result_type);
}

bool SplitStringIntoKeyValuePairs(StringPiece input, char key_value_delimiter,
                                  char key_value_pair_delimiter,
                                  StringPairs* key_value_pairs) {
  key_value_pairs->clear();

  // Only the pair as a whole is trimmed: " a : 1 " gives the key "a " and the value " 1".
  const std::vector<StringPiece> pairs = SplitStringPiece(
      input, StringPiece(&key_value_pair_delimiter, 1), kTrimWhitespace, kSplitNonEmpty);
  key_value_pairs->reserve(pairs.size());

  bool success = true;
  for (const StringPiece& pair : pairs) {
    if (!AppendKeyValuePair(pair, key_value_delimiter, key_value_pairs)) {
      // Keep going: one bad pair must not lose the others.
      success = false;
    }
  }
  return success;
}

}  // namespace base
