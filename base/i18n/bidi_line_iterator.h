#ifndef BASE_I18N_BIDI_LINE_ITERATOR_H_
#define BASE_I18N_BIDI_LINE_ITERATOR_H_

#include <stdint.h>

#include "base/i18n/rtl.h"
#include "base/strings/string16.h"

struct UBiDi;
typedef uint8_t UBiDiLevel;

namespace base {
namespace i18n {

// The bidirectional runs of one line of text.
class BiDiLineIterator {
 public:
  BiDiLineIterator();
  BiDiLineIterator(const BiDiLineIterator&) = delete;
  BiDiLineIterator& operator=(const BiDiLineIterator&) = delete;
  ~BiDiLineIterator();

  // Once only. UNKNOWN_DIRECTION takes the paragraph direction from the
  // first strong character (left to right without one).
  bool Open(const string16& text, TextDirection direction);

  // The run that starts at |start|: its end and its embedding level (odd
  // levels are right to left).
  void GetLogicalRun(int start, int* end, UBiDiLevel* level);

 private:
  UBiDi* bidi_;
};

}  // namespace i18n
}  // namespace base

#endif  // BASE_I18N_BIDI_LINE_ITERATOR_H_
