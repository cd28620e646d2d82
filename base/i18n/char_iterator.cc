#include "base/i18n/char_iterator.h"

namespace base {
namespace i18n {

namespace {

bool IsLeadSurrogate(char16 c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsTrailSurrogate(char16 c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

UTF16CharIterator::UTF16CharIterator(const string16* str)
    : UTF16CharIterator(str->data(), str->length()) {}

UTF16CharIterator::UTF16CharIterator(const char16* str, size_t str_len)
    : str_(str),
      len_(static_cast<int32_t>(str_len)),
      array_pos_(0),
      next_pos_(0),
      char_pos_(0),
      char_(0) {
  if (len_)
    ReadChar();
}

bool UTF16CharIterator::Advance() {
  if (array_pos_ >= len_)
    return false;

  array_pos_ = next_pos_;
  char_pos_++;
  if (next_pos_ < len_)
    ReadChar();

  return true;
}

void UTF16CharIterator::ReadChar() {
  // Reads the code point at |next_pos_|, stepping over a surrogate pair.
  char16 unit = str_[next_pos_++];
  char_ = unit;
  if (IsLeadSurrogate(unit) && next_pos_ < len_ && IsTrailSurrogate(str_[next_pos_])) {
    char_ = (static_cast<int32_t>(unit) << 10) + str_[next_pos_] - 0x35FDC00;
    next_pos_++;
  }
}

}  // namespace i18n
}  // namespace base
