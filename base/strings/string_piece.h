#ifndef BASE_STRINGS_STRING_PIECE_H_
#define BASE_STRINGS_STRING_PIECE_H_

#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <iosfwd>
#include <string>

namespace base {

// A non-owning view of a run of characters; the caller keeps them alive.
template <typename STRING_TYPE>
class BasicStringPiece {
 public:
  typedef size_t size_type;
  typedef typename STRING_TYPE::value_type value_type;
  typedef const value_type* pointer;
  typedef const value_type& reference;
  typedef const value_type& const_reference;
  typedef ptrdiff_t difference_type;
  typedef const value_type* const_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;

  static const size_type npos;

  constexpr BasicStringPiece() : ptr_(nullptr), length_(0) {}
  BasicStringPiece(const value_type* str)  // NOLINT: implicit by design.
      : ptr_(str), length_(str ? STRING_TYPE::traits_type::length(str) : 0) {}
  BasicStringPiece(const STRING_TYPE& str)  // NOLINT: implicit by design.
      : ptr_(str.data()), length_(str.size()) {}
  constexpr BasicStringPiece(const value_type* offset, size_type len)
      : ptr_(offset), length_(len) {}
  BasicStringPiece(const typename STRING_TYPE::const_iterator& begin,
                   const typename STRING_TYPE::const_iterator& end)
      : ptr_(begin < end ? &*begin : nullptr),
        length_(begin < end ? static_cast<size_type>(end - begin) : 0) {}

  constexpr const value_type* data() const { return ptr_; }
  constexpr size_type size() const { return length_; }
  constexpr size_type length() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }

  void clear() {
    ptr_ = nullptr;
    length_ = 0;
  }
  void set(const value_type* data, size_type len) {
    ptr_ = data;
    length_ = len;
  }

  constexpr value_type operator[](size_type i) const { return ptr_[i]; }
  value_type front() const { return ptr_[0]; }
  value_type back() const { return ptr_[length_ - 1]; }

  void remove_prefix(size_type n) {
    ptr_ += n;
    length_ -= n;
  }
  void remove_suffix(size_type n) { length_ -= n; }

  int compare(const BasicStringPiece& x) const {
    int r = wordmemcmp(ptr_, x.ptr_, std::min(length_, x.length_));
    if (r == 0) {
      if (length_ < x.length_)
        r = -1;
      else if (length_ > x.length_)
        r = +1;
    }
    return r;
  }

  STRING_TYPE as_string() const {
    return empty() ? STRING_TYPE() : STRING_TYPE(data(), size());
  }

  const_iterator begin() const { return ptr_; }
  const_iterator end() const { return ptr_ + length_; }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(ptr_ + length_); }
  const_reverse_iterator rend() const { return const_reverse_iterator(ptr_); }

  void CopyToString(STRING_TYPE* target) const {
    if (empty())
      target->clear();
    else
      target->assign(data(), size());
  }
  void AppendToString(STRING_TYPE* target) const {
    if (!empty())
      target->append(data(), size());
  }

  bool starts_with(const BasicStringPiece& x) const {
    return length_ >= x.length_ && wordmemcmp(ptr_, x.ptr_, x.length_) == 0;
  }
  bool ends_with(const BasicStringPiece& x) const {
    return length_ >= x.length_ &&
           wordmemcmp(ptr_ + (length_ - x.length_), x.ptr_, x.length_) == 0;
  }

  size_type find(value_type c, size_type pos = 0) const {
    if (pos >= length_)
      return npos;
    for (size_type i = pos; i < length_; ++i) {
      if (ptr_[i] == c)
        return i;
    }
    return npos;
  }
  size_type find(const BasicStringPiece& s, size_type pos = 0) const {
    if (pos > length_)
      return npos;
    const_iterator result = std::search(begin() + pos, end(), s.begin(), s.end());
    const size_type xpos = static_cast<size_type>(result - begin());
    return xpos + s.length_ <= length_ ? xpos : npos;
  }
  size_type rfind(value_type c, size_type pos = npos) const {
    if (length_ == 0)
      return npos;
    for (size_type i = std::min(pos, length_ - 1);; --i) {
      if (ptr_[i] == c)
        return i;
      if (i == 0)
        break;
    }
    return npos;
  }

  size_type find_last_of(const BasicStringPiece& s, size_type pos = npos) const {
    if (length_ == 0 || s.length_ == 0)
      return npos;
    for (size_type i = std::min(pos, length_ - 1);; --i) {
      if (s.find(ptr_[i]) != npos)
        return i;
      if (i == 0)
        break;
    }
    return npos;
  }

  BasicStringPiece substr(size_type pos, size_type n = npos) const {
    if (pos > length_)
      pos = length_;
    if (n > length_ - pos)
      n = length_ - pos;
    return BasicStringPiece(ptr_ + pos, n);
  }

  static int wordmemcmp(const value_type* p, const value_type* p2, size_type N) {
    return N == 0 ? 0 : STRING_TYPE::traits_type::compare(p, p2, N);
  }

 private:
  const value_type* ptr_;
  size_type length_;
};

template <typename STRING_TYPE>
const typename BasicStringPiece<STRING_TYPE>::size_type
    BasicStringPiece<STRING_TYPE>::npos =
        typename BasicStringPiece<STRING_TYPE>::size_type(-1);

typedef BasicStringPiece<std::string> StringPiece;

inline bool operator==(const StringPiece& x, const StringPiece& y) {
  if (x.size() != y.size())
    return false;
  return StringPiece::wordmemcmp(x.data(), y.data(), x.size()) == 0;
}
inline bool operator!=(const StringPiece& x, const StringPiece& y) {
  return !(x == y);
}
inline bool operator<(const StringPiece& x, const StringPiece& y) {
  return x.compare(y) < 0;
}
inline bool operator>(const StringPiece& x, const StringPiece& y) {
  return y < x;
}
inline bool operator<=(const StringPiece& x, const StringPiece& y) {
  return !(x > y);
}
inline bool operator>=(const StringPiece& x, const StringPiece& y) {
  return !(x < y);
}

std::ostream& operator<<(std::ostream& o, const StringPiece& piece);

}  // namespace base

#endif  // BASE_STRINGS_STRING_PIECE_H_
