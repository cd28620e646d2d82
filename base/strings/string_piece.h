/*
 * Defines the piece template, its inline members and its comparison operators. Members that need
 * little more than the pointer and length work in place, while copying, searching and substr pass
 * *this to the overloads in internal, where the character type selects the version. Comparisons,
 * starts_with and ends_with all go through wordmemcmp, which tolerates the null pointer an empty
 * piece may hold. Element access and the remove functions check nothing, whereas copy, the
 * searches and substr accept a position past the end.
 */
#ifndef BASE_STRINGS_STRING_PIECE_H_
#define BASE_STRINGS_STRING_PIECE_H_

// A string piece is a pointer and a length: a view of characters that lie
// elsewhere. It is cheap to pass by value and never owns or copies its
// characters, so the caller must keep them alive while the piece is used. The
// characters need not be NUL-terminated.

#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <iosfwd>
#include <iterator>
#include <string>

#include "base/strings/string16.h"
#include "base/strings/string_piece_forward.h"

namespace base {

// The search operations behind the members, out of line for both widths.
namespace internal {

// These must precede the class: its members call them by qualified name, and such a name is looked
// up where the template is defined. The forward-declared piece types are enough here, because a
// declaration may use an incomplete type by reference or as its return type.
void CopyToString(const StringPiece& self, std::string* target);
void CopyToString(const StringPiece16& self, string16* target);

void AppendToString(const StringPiece& self, std::string* target);
void AppendToString(const StringPiece16& self, string16* target);

// Returns the count actually copied, which is below |n| when the piece ends first; no terminator
// is added.
size_t copy(const StringPiece& self, char* buf, size_t n, size_t pos);
size_t copy(const StringPiece16& self, char16* buf, size_t n, size_t pos);

size_t find(const StringPiece& self, const StringPiece& s, size_t pos);
size_t find(const StringPiece16& self, const StringPiece16& s, size_t pos);
size_t find(const StringPiece& self, char c, size_t pos);
size_t find(const StringPiece16& self, char16 c, size_t pos);

// |pos| is the last position where a match may begin. Larger values, npos included, are clamped.
size_t rfind(const StringPiece& self, const StringPiece& s, size_t pos);
size_t rfind(const StringPiece16& self, const StringPiece16& s, size_t pos);
size_t rfind(const StringPiece& self, char c, size_t pos);
size_t rfind(const StringPiece16& self, char16 c, size_t pos);

// |s| is a set of characters here, not a substring. No character belongs to an empty set, so that
// gives npos.
size_t find_first_of(const StringPiece& self, const StringPiece& s, size_t pos);
size_t find_first_of(const StringPiece16& self, const StringPiece16& s, size_t pos);

// For an empty |s| and a non-empty |self|, the narrow overload returns 0, while the wide one
// returns |pos| if it is inside the piece and npos if not.
size_t find_first_not_of(const StringPiece& self, const StringPiece& s, size_t pos);
size_t find_first_not_of(const StringPiece16& self, const StringPiece16& s, size_t pos);
size_t find_first_not_of(const StringPiece& self, char c, size_t pos);
size_t find_first_not_of(const StringPiece16& self, char16 c, size_t pos);

size_t find_last_of(const StringPiece& self, const StringPiece& s, size_t pos);
size_t find_last_of(const StringPiece16& self, const StringPiece16& s, size_t pos);
size_t find_last_of(const StringPiece& self, char c, size_t pos);
size_t find_last_of(const StringPiece16& self, char16 c, size_t pos);

// An empty |s| excludes nothing, so both widths return |pos| clamped to the last character; an
// empty |self| gives npos.
size_t find_last_not_of(const StringPiece& self, const StringPiece& s, size_t pos);
size_t find_last_not_of(const StringPiece16& self, const StringPiece16& s, size_t pos);
size_t find_last_not_of(const StringPiece& self, char c, size_t pos);
size_t find_last_not_of(const StringPiece16& self, char16 c, size_t pos);

StringPiece substr(const StringPiece& self, size_t pos, size_t n);
StringPiece16 substr(const StringPiece16& self, size_t pos, size_t n);

}  // namespace internal

// Copying a piece copies only the pointer and length, so both copies refer to the same characters
// and see later changes to them.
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

  // The largest size_type value. It is the "not found" result and also the default argument that
  // means "up to the end".
  static const size_type npos;

  constexpr BasicStringPiece() : ptr_(nullptr), length_(0) {}
  // A null |str| gives an empty piece. Otherwise the length comes from a scan for the terminator,
  // so text with embedded NULs needs the constructor that takes a length.
  BasicStringPiece(const value_type* str)  // NOLINT: implicit by design.
      : ptr_(str), length_(str ? STRING_TYPE::traits_type::length(str) : 0) {}
  // Keeps embedded NULs, as the length comes from the string. The piece points into |str| and must
  // not be used after the string is destroyed or moves its buffer.
  BasicStringPiece(const STRING_TYPE& str)  // NOLINT: implicit by design.
      : ptr_(str.data()), length_(str.size()) {}
  constexpr BasicStringPiece(const value_type* offset, size_type len)
      : ptr_(offset), length_(len) {}
  // The end of a string must not be dereferenced, so &*begin is evaluated only for a non-empty
  // range. An empty or reversed range becomes a null pointer with length 0.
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
  // |data| must have at least |len| readable characters; nothing is checked or copied.
  void set(const value_type* data, size_type len) {
    ptr_ = data;
    length_ = len;
  }
  void set(const value_type* str) {
    ptr_ = str;
    length_ = str ? STRING_TYPE::traits_type::length(str) : 0;
  }

  // |i| must be below size().
  constexpr value_type operator[](size_type i) const { return ptr_[i]; }
  // front() and back() need a non-empty piece; for an empty one, length_ - 1 would wrap.
  value_type front() const { return ptr_[0]; }
  value_type back() const { return ptr_[length_ - 1]; }

  // |n| must not exceed size(), or the unsigned length wraps. Removing 2 from "abcd" leaves "cd"
  // by moving the pointer; the characters stay untouched.
  void remove_prefix(size_type n) {
    ptr_ += n;
    length_ -= n;
  }
  void remove_suffix(size_type n) { length_ -= n; }

  // Orders by the common prefix first and by length only if that is equal: "ab" against "abc"
  // finds two equal characters, then 2 < 3 gives -1. Use only the sign of the result, since a
  // prefix difference is passed on as the traits return it.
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
    // A piece may hold a null pointer, which std::string must not be given.
    return empty() ? STRING_TYPE() : STRING_TYPE(data(), size());
  }

  const_iterator begin() const { return ptr_; }
  const_iterator end() const { return ptr_ + length_; }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(ptr_ + length_); }
  const_reverse_iterator rend() const { return const_reverse_iterator(ptr_); }

  // |N| counts characters, not bytes. Zero is answered without handing on the pointers, which may
  // be null, and so an empty prefix or suffix matches everything.
  static int wordmemcmp(const value_type* p, const value_type* p2, size_type N) {
    return N == 0 ? 0 : STRING_TYPE::traits_type::compare(p, p2, N);
  }

  void CopyToString(STRING_TYPE* target) const { internal::CopyToString(*this, target); }
  void AppendToString(STRING_TYPE* target) const { internal::AppendToString(*this, target); }

  size_type copy(value_type* buf, size_type n, size_type pos = 0) const {
    return internal::copy(*this, buf, n, pos);
  }

  // The length test comes first so that the comparison stays inside this piece.
  bool starts_with(const BasicStringPiece& x) const {
    return length_ >= x.length_ && wordmemcmp(ptr_, x.ptr_, x.length_) == 0;
  }
  bool ends_with(const BasicStringPiece& x) const {
    // The order of the && also protects the offset: length_ - x.length_ would wrap for a longer
    // |x|.
    return length_ >= x.length_ &&
           wordmemcmp(ptr_ + (length_ - x.length_), x.ptr_, x.length_) == 0;
  }

  size_type find(const BasicStringPiece& s, size_type pos = 0) const {
    return internal::find(*this, s, pos);
  }
  size_type find(value_type c, size_type pos = 0) const { return internal::find(*this, c, pos); }

  size_type rfind(const BasicStringPiece& s, size_type pos = npos) const {
    return internal::rfind(*this, s, pos);
  }
  size_type rfind(value_type c, size_type pos = npos) const {
    return internal::rfind(*this, c, pos);
  }

  size_type find_first_of(const BasicStringPiece& s, size_type pos = 0) const {
    return internal::find_first_of(*this, s, pos);
  }
  // A one-character set is the same as a plain search.
  size_type find_first_of(value_type c, size_type pos = 0) const { return find(c, pos); }

  size_type find_first_not_of(const BasicStringPiece& s, size_type pos = 0) const {
    return internal::find_first_not_of(*this, s, pos);
  }
  size_type find_first_not_of(value_type c, size_type pos = 0) const {
    return internal::find_first_not_of(*this, c, pos);
  }

  size_type find_last_of(const BasicStringPiece& s, size_type pos = npos) const {
    return internal::find_last_of(*this, s, pos);
  }
  size_type find_last_of(value_type c, size_type pos = npos) const {
    return internal::find_last_of(*this, c, pos);
  }

  size_type find_last_not_of(const BasicStringPiece& s, size_type pos = npos) const {
    return internal::find_last_not_of(*this, s, pos);
  }
  size_type find_last_not_of(value_type c, size_type pos = npos) const {
    return internal::find_last_not_of(*this, c, pos);
  }

  // The result refers to the same characters as this piece. substr(2) on "abcdef" cuts n = npos
  // down to 4 and yields "cdef"; a |pos| past the end yields an empty piece.
  BasicStringPiece substr(size_type pos, size_type n = npos) const {
    return internal::substr(*this, pos, n);
  }

 private:
  // May be null when length_ is 0, so test the length before passing it to a library call.
  const value_type* ptr_;
  // Counted in characters, so a 16-bit piece spans twice as many bytes.
  size_type length_;
};

// Converting -1 to the unsigned size_type gives its maximum. As a static member of a template, it
// may be defined in a header that many sources include.
template <typename STRING_TYPE>
const typename BasicStringPiece<STRING_TYPE>::size_type BasicStringPiece<STRING_TYPE>::npos =
    typename BasicStringPiece<STRING_TYPE>::size_type(-1);

// Comparisons. Non-template, so that a std::string or a literal converts on
// either side.
inline bool operator==(const StringPiece& x, const StringPiece& y) {
  // Comparing sizes first settles unequal lengths without reading characters and keeps the
  // comparison inside both pieces.
  return x.size() == y.size() && StringPiece::wordmemcmp(x.data(), y.data(), x.size()) == 0;
}
inline bool operator!=(const StringPiece& x, const StringPiece& y) {
  return !(x == y);
}
// compare() alone defines the order: x > y is y < x, x <= y is !(x > y), and x >= y is !(x < y). A
// change there reaches all four operators.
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

// Repeated for 16-bit pieces instead of being a template, because template deduction would not
// consider the conversion from string16.
inline bool operator==(const StringPiece16& x, const StringPiece16& y) {
  return x.size() == y.size() && StringPiece16::wordmemcmp(x.data(), y.data(), x.size()) == 0;
}
inline bool operator!=(const StringPiece16& x, const StringPiece16& y) {
  return !(x == y);
}
inline bool operator<(const StringPiece16& x, const StringPiece16& y) {
  return x.compare(y) < 0;
}
inline bool operator>(const StringPiece16& x, const StringPiece16& y) {
  return y < x;
}
inline bool operator<=(const StringPiece16& x, const StringPiece16& y) {
  return !(x > y);
}
inline bool operator>=(const StringPiece16& x, const StringPiece16& y) {
  return !(x < y);
}

// Writes the bytes unchanged.
std::ostream& operator<<(std::ostream& o, const StringPiece& piece);

}  // namespace base

#endif  // BASE_STRINGS_STRING_PIECE_H_
