// A run-length encoding of a value over the positions [0, max) of a text:
// the per-range colours, weights, baselines and styles of render text.

#ifndef UI_GFX_BREAK_LIST_H_
#define UI_GFX_BREAK_LIST_H_

#include <stddef.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "ui/gfx/range/range.h"

namespace gfx {

// Breaks are (position, value) pairs in strictly increasing position; the
// first is always at 0 and each value holds up to the next break (or max).
// No two neighbours share a value and no break but the first lies at or past
// max.
template <typename T>
class BreakList {
 public:
  typedef std::pair<size_t, T> Break;
  typedef typename std::vector<Break>::const_iterator const_iterator;

  BreakList() : breaks_(1, Break(0, T())), max_(0) {}
  explicit BreakList(T value) : breaks_(1, Break(0, value)), max_(0) {}

  const std::vector<Break>& breaks() const { return breaks_; }
  size_t max() const { return max_; }

  // One value everywhere.
  void SetValue(T value);

  // |value| over |range|, which must be forward and within [0, max).
  // Invalid and empty ranges are ignored.
  void ApplyValue(T value, const Range& range);

  // Drops the breaks at or past |max|, keeping the first.
  void SetMax(size_t max);

  // The last break at or before |position|.
  const_iterator GetBreak(size_t position) const;

  // The span |i| covers.
  Range GetRange(const const_iterator& i) const;

  bool EqualsValuesForTesting(const std::vector<Break>& breaks) const {
    return breaks_ == breaks;
  }

 private:
  std::vector<Break> breaks_;
  size_t max_;
};

template <class T>
void BreakList<T>::SetValue(T value) {
  breaks_.clear();
  breaks_.push_back(Break(0, value));
}

template <class T>
void BreakList<T>::ApplyValue(T value, const Range& range) {
  if (!range.IsValid() || range.is_empty())
    return;
  CHECK(!breaks_.empty());
  CHECK(!range.is_reversed());
  CHECK(Range(0, max_).Contains(range));

  // The breaks strictly inside the range go; the value after it is kept.
  typename std::vector<Break>::iterator start =
      breaks_.begin() + (GetBreak(range.start()) - breaks_.begin());
  if (start->first < range.start())
    ++start;
  typename std::vector<Break>::iterator end =
      breaks_.begin() + (GetBreak(range.end()) - breaks_.begin());
  T trailing_value = end->second;

  typename std::vector<Break>::iterator i =
      start == breaks_.end() ? start : breaks_.erase(start, end + 1);

  // Extend an equal preceding value rather than repeat it.
  if (range.start() == 0 || (i - 1)->second != value)
    i = breaks_.insert(i, Break(range.start(), value)) + 1;

  if (trailing_value != value && range.end() != max_)
    breaks_.insert(i, Break(range.end(), trailing_value));
}

template <class T>
void BreakList<T>::SetMax(size_t max) {
  typename std::vector<Break>::iterator i =
      breaks_.begin() + (GetBreak(max) - breaks_.begin());
  if (i == breaks_.begin() || i->first < max)
    ++i;
  breaks_.erase(i, breaks_.end());
  max_ = max;
}

template <class T>
typename BreakList<T>::const_iterator BreakList<T>::GetBreak(
    size_t position) const {
  const_iterator i = std::upper_bound(
      breaks_.begin(), breaks_.end(), position,
      [](size_t pos, const Break& b) { return pos < b.first; });
  return i == breaks_.begin() ? i : i - 1;
}

template <class T>
Range BreakList<T>::GetRange(
    const typename BreakList<T>::const_iterator& i) const {
  const_iterator next = i + 1;
  return Range(static_cast<uint32_t>(i->first),
               static_cast<uint32_t>(next == breaks_.end() ? max_
                                                           : next->first));
}

}  // namespace gfx

#endif  // UI_GFX_BREAK_LIST_H_
