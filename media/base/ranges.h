#ifndef MEDIA_BASE_RANGES_H_
#define MEDIA_BASE_RANGES_H_

#include <stddef.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/time/time.h"

namespace media {

// An ordered list of disjoint half-open ranges [start, end). Adding a range
// merges it with every range it overlaps or touches.
template <class T>
class Ranges {
 public:
  // Adds [start, end) and returns the number of ranges afterwards. An empty
  // range is ignored.
  size_t Add(T start, T end);

  size_t size() const { return ranges_.size(); }

  // The bounds of range |i|, ascending; |i| must be below size().
  T start(size_t i) const { return ranges_[i].first; }
  T end(size_t i) const { return ranges_[i].second; }

  void clear() { ranges_.clear(); }

  // The ranges covered by both lists.
  Ranges<T> IntersectionWith(const Ranges<T>& other) const;

 private:
  // Checked separately so that TimeDelta can print its microseconds.
  void DCheckLT(const T& lhs, const T& rhs) const;

  std::vector<std::pair<T, T>> ranges_;
};

template <class T>
size_t Ranges<T>::Add(T start, T end) {
  if (start == end)
    return size();

  DCheckLT(start, end);

  // The first range that ends at or after |start|: touching counts.
  size_t i = 0;
  while (i < ranges_.size() && ranges_[i].second < start)
    ++i;

  if (i == ranges_.size()) {
    ranges_.push_back(std::make_pair(start, end));
    return size();
  }

  if (end < ranges_[i].first) {
    ranges_.insert(ranges_.begin() + i, std::make_pair(start, end));
    return size();
  }

  ranges_[i].first = std::min(ranges_[i].first, start);
  ranges_[i].second = std::max(ranges_[i].second, end);

  // Swallow the ranges that the grown one now reaches.
  size_t next = i + 1;
  while (next < ranges_.size() && !(ranges_[i].second < ranges_[next].first)) {
    ranges_[i].second = std::max(ranges_[i].second, ranges_[next].second);
    ++next;
  }
  ranges_.erase(ranges_.begin() + i + 1, ranges_.begin() + next);

  return size();
}

template <>
void Ranges<base::TimeDelta>::DCheckLT(const base::TimeDelta& lhs,
                                       const base::TimeDelta& rhs) const;

template <class T>
void Ranges<T>::DCheckLT(const T& lhs, const T& rhs) const {
  DCHECK_LT(lhs, rhs);
}

template <class T>
Ranges<T> Ranges<T>::IntersectionWith(const Ranges<T>& other) const {
  Ranges<T> result;
  size_t i = 0;
  size_t j = 0;
  while (i < size() && j < other.size()) {
    T lo = std::max(start(i), other.start(j));
    T hi = std::min(end(i), other.end(j));
    if (lo < hi)
      result.Add(lo, hi);
    if (end(i) < other.end(j))
      ++i;
    else
      ++j;
  }
  return result;
}

// Writes "{ [start,end) ... }".
template <class T>
std::ostream& operator<<(std::ostream& os, const Ranges<T>& r) {
  os << "{ ";
  for (size_t i = 0; i < r.size(); ++i)
    os << "[" << r.start(i) << "," << r.end(i) << ") ";
  os << "}";
  return os;
}

}  // namespace media

#endif  // MEDIA_BASE_RANGES_H_
