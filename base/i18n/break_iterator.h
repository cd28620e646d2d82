#ifndef BASE_I18N_BREAK_ITERATOR_H_
#define BASE_I18N_BREAK_ITERATOR_H_

#include <stddef.h>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"

namespace base {
namespace i18n {

// Walks the word, line or character boundaries of UTF-16 text:
//
//   BreakIterator iter(text, BreakIterator::BREAK_WORD);
//   if (!iter.Init()) return;
//   while (iter.Advance()) {
//     if (iter.IsEndOfWord(iter.pos())) ... iter.GetString() ...
//   }
//
// BREAK_NEWLINE stops only at hard line breaks, so each segment is a line.
// The text must outlive the iterator.
class BreakIterator {
 public:
  enum BreakType {
    BREAK_WORD,
    BREAK_LINE,
    BREAK_NEWLINE,
    BREAK_CHARACTER,
    RULE_BASED,
  };

  static const size_t npos;

  BreakIterator(const StringPiece16& str, BreakType break_type);
  // RULE_BASED with ICU break rules.
  BreakIterator(const StringPiece16& str, const string16& rules);
  BreakIterator(const BreakIterator&) = delete;
  BreakIterator& operator=(const BreakIterator&) = delete;
  ~BreakIterator();

  bool Init();

  // Moves to the next boundary; false at the end.
  bool Advance();

  // Word and rule-based iterators only. These move the ICU iterator: a
  // later Advance() continues from |position|.
  bool IsEndOfWord(size_t position) const;
  bool IsStartOfWord(size_t position) const;
  // Character iterators only.
  bool IsGraphemeBoundary(size_t position) const;

  // The text between the previous and the current boundary.
  string16 GetString() const;
  StringPiece16 GetStringPiece() const;

  size_t prev() const { return prev_; }
  size_t pos() const { return pos_; }

 private:
  // The ICU iterator, opaque here.
  void* iter_;
  StringPiece16 string_;
  const string16 rules_;
  const BreakType break_type_;
  size_t prev_;
  size_t pos_;
};

}  // namespace i18n
}  // namespace base

#endif  // BASE_I18N_BREAK_ITERATOR_H_
