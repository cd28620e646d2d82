#ifndef BASE_I18N_CHAR_ITERATOR_H_
#define BASE_I18N_CHAR_ITERATOR_H_

#include <stddef.h>
#include <stdint.h>

#include "base/strings/string16.h"

namespace base {
namespace i18n {

// Walks UTF-16 text one code point at a time. A surrogate pair is one code
// point; an unpaired surrogate is a code point by itself.
class UTF16CharIterator {
 public:
  // The text must outlive the iterator.
  explicit UTF16CharIterator(const string16* str);
  UTF16CharIterator(const char16* str, size_t str_len);
  UTF16CharIterator(const UTF16CharIterator&) = delete;
  UTF16CharIterator& operator=(const UTF16CharIterator&) = delete;

  // Position of the current code point, in code units.
  int32_t array_pos() const { return array_pos_; }
  // Index of the current code point, in code points.
  int32_t char_pos() const { return char_pos_; }
  int32_t get() const { return char_; }
  bool end() const { return array_pos_ >= len_; }

  // False at the end.
  bool Advance();

 private:
  // Reads the code point at |next_pos_| and moves |next_pos_| past it.
  void ReadChar();

  const char16* str_;
  int32_t len_;
  int32_t array_pos_;
  int32_t next_pos_;
  int32_t char_pos_;
  int32_t char_;
};

}  // namespace i18n
}  // namespace base

#endif  // BASE_I18N_CHAR_ITERATOR_H_
