/*
 * Implements copying, searching and slicing for narrow and 16-bit pieces, plus stream output for
 * narrow ones. Operations on substrings and single characters are written once as templates in the
 * unnamed namespace, and thin overloads in internal select the width. Searches for a set of
 * characters are written per width: the narrow ones pass a one-character set to the
 * single-character search and otherwise index a table by byte, while the wide ones scan the set
 * for each character. Backward searches clamp the start to the last possible position, so npos
 * means the end of the piece.
 */
#include "base/strings/string_piece.h"

#include <limits.h>

#include <algorithm>
#include <ostream>


namespace base {

// The explicit length lets embedded NULs through and needs no terminator. write() is unformatted
// output, so a field width set on the stream has no effect.
std::ostream& operator<<(std::ostream& o, const StringPiece& piece) {
  o.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  return o;
}

namespace internal {

namespace {

// A membership table of the bytes in |characters|, so that a set search costs
// one lookup per byte instead of a scan of the set.
inline void BuildLookupTable(const StringPiece& characters, bool* table) {
  // Entries are only ever set, so the caller must pass a zeroed table of UCHAR_MAX + 1 elements.
  const size_t length = characters.length();
  const char* const data = characters.data();
  // The cast matters where char is signed: byte 0x80 would otherwise index -128 instead of 128.
  for (size_t i = 0; i < length; ++i)
    table[static_cast<unsigned char>(data[i])] = true;
}

// An empty piece may hold a null pointer, so it is handled by clear() and its pointer never
// reaches assign().
template <typename STR>
void CopyToStringT(const BasicStringPiece<STR>& self, STR* target) {
  if (self.empty())
    target->clear();
  else
    target->assign(self.data(), self.size());
}

template <typename STR>
void AppendToStringT(const BasicStringPiece<STR>& self, STR* target) {
  if (!self.empty())
    target->append(self.data(), self.size());
}

// Returns the number of characters copied and writes no terminator. For "abcdef" with n = 4 and
// pos = 3, min(6 - 3, 4) copies 3.
template <typename STR>
size_t copyT(const BasicStringPiece<STR>& self,
             typename STR::value_type* buf,
             size_t n,
             size_t pos) {
  // Must come before the subtraction below, which is unsigned and would wrap to a huge count.
  if (pos > self.size())
    return 0;
  size_t ret = std::min(self.size() - pos, n);
  // A zero count skips memcpy, since the piece's pointer may be null. The count is in characters,
  // hence the multiplication by the character size.
  if (ret)
    memcpy(buf, self.data() + pos, ret * sizeof(typename STR::value_type));
  return ret;
}

template <typename STR>
size_t findT(const BasicStringPiece<STR>& self, const BasicStringPiece<STR>& s, size_t pos) {
  // pos == size() is let through, so that an empty |s| can match at the very end.
  if (pos > self.size())
    return BasicStringPiece<STR>::npos;
  typename BasicStringPiece<STR>::const_iterator result =
      std::search(self.begin() + pos, self.end(), s.begin(), s.end());
  // On failure std::search returns end(), so xpos equals size() and adding a non-empty |s| exceeds
  // it, which gives npos. An empty |s| matches at |pos| itself: find("", 2) in "abcabc" has 2 + 0
  // <= 6 and returns 2.
  const size_t xpos = static_cast<size_t>(result - self.begin());
  return xpos + s.size() <= self.size() ? xpos : BasicStringPiece<STR>::npos;
}

template <typename STR>
size_t findT(const BasicStringPiece<STR>& self, typename STR::value_type c, size_t pos) {
  // Stricter than the substring overload: at pos == size() there is no character left to match.
  if (pos >= self.size())
    return BasicStringPiece<STR>::npos;
  typename BasicStringPiece<STR>::const_iterator result =
      std::find(self.begin() + pos, self.end(), c);
  return result != self.end() ? static_cast<size_t>(result - self.begin())
                              : BasicStringPiece<STR>::npos;
}

// |pos| limits where a match may begin, not where it may end.
template <typename STR>
size_t rfindT(const BasicStringPiece<STR>& self, const BasicStringPiece<STR>& s, size_t pos) {
  // Also keeps size() - s.size() below from wrapping.
  if (self.size() < s.size())
    return BasicStringPiece<STR>::npos;
  // std::find_end returns its end iterator for an empty sequence, which would look like a failure
  // below, so the empty match is answered here.
  if (s.empty())
    return std::min(self.size(), pos);
  // The searched range ends s.size() characters after the last permitted start. For "abc" in
  // "abcabc" with pos = 2, min(3, 2) + 3 = 5, so "abcab" is searched and the match at 0 is found.
  typename BasicStringPiece<STR>::const_iterator last =
      self.begin() + std::min(self.size() - s.size(), pos) + s.size();
  typename BasicStringPiece<STR>::const_iterator result =
      std::find_end(self.begin(), last, s.begin(), s.end());
  return result != last ? static_cast<size_t>(result - self.begin())
                        : BasicStringPiece<STR>::npos;
}

template <typename STR>
size_t rfindT(const BasicStringPiece<STR>& self, typename STR::value_type c, size_t pos) {
  // An empty piece must leave here, because size() - 1 would wrap.
  if (self.size() == 0)
    return BasicStringPiece<STR>::npos;
  // The exit test sits inside the loop because i is unsigned: i >= 0 would hold for every value,
  // and decrementing 0 would wrap.
  for (size_t i = std::min(pos, self.size() - 1);; --i) {
    if (self.data()[i] == c)
      return i;
    if (i == 0)
      break;
  }
  return BasicStringPiece<STR>::npos;
}

template <typename STR>
size_t find_first_not_ofT(const BasicStringPiece<STR>& self,
                          typename STR::value_type c,
                          size_t pos) {
  if (self.size() == 0)
    return BasicStringPiece<STR>::npos;
  for (; pos < self.size(); ++pos) {
    if (self.data()[pos] != c)
      return pos;
  }
  return BasicStringPiece<STR>::npos;
}

// With a single character as the set, the last member is just the last occurrence.
template <typename STR>
size_t find_last_ofT(const BasicStringPiece<STR>& self, typename STR::value_type c, size_t pos) {
  return rfindT(self, c, pos);
}

template <typename STR>
size_t find_last_not_ofT(const BasicStringPiece<STR>& self,
                         typename STR::value_type c,
                         size_t pos) {
  if (self.size() == 0)
    return BasicStringPiece<STR>::npos;
  for (size_t i = std::min(pos, self.size() - 1);; --i) {
    if (self.data()[i] != c)
      return i;
    if (i == 0)
      break;
  }
  return BasicStringPiece<STR>::npos;
}

template <typename STR>
BasicStringPiece<STR> substrT(const BasicStringPiece<STR>& self, size_t pos, size_t n) {
  // Clamping |pos| first keeps size() - pos from wrapping. For "abcdef" with pos = 10 and n = 2,
  // pos becomes 6 and n becomes 0, an empty piece that points at the end.
  if (pos > self.size())
    pos = self.size();
  // Comparing |n| with the remainder avoids computing pos + n, which would overflow for n = npos.
  if (n > self.size() - pos)
    n = self.size() - pos;
  return BasicStringPiece<STR>(self.data() + pos, n);
}

}  // namespace

void CopyToString(const StringPiece& self, std::string* target) {
  CopyToStringT(self, target);
}
void CopyToString(const StringPiece16& self, string16* target) {
  CopyToStringT(self, target);
}

void AppendToString(const StringPiece& self, std::string* target) {
  AppendToStringT(self, target);
}
void AppendToString(const StringPiece16& self, string16* target) {
  AppendToStringT(self, target);
}

size_t copy(const StringPiece& self, char* buf, size_t n, size_t pos) {
  return copyT(self, buf, n, pos);
}
size_t copy(const StringPiece16& self, char16* buf, size_t n, size_t pos) {
  return copyT(self, buf, n, pos);
}

size_t find(const StringPiece& self, const StringPiece& s, size_t pos) {
  return findT(self, s, pos);
}
size_t find(const StringPiece16& self, const StringPiece16& s, size_t pos) {
  return findT(self, s, pos);
}
size_t find(const StringPiece& self, char c, size_t pos) {
  return findT(self, c, pos);
}
size_t find(const StringPiece16& self, char16 c, size_t pos) {
  return findT(self, c, pos);
}

size_t rfind(const StringPiece& self, const StringPiece& s, size_t pos) {
  return rfindT(self, s, pos);
}
size_t rfind(const StringPiece16& self, const StringPiece16& s, size_t pos) {
  return rfindT(self, s, pos);
}
size_t rfind(const StringPiece& self, char c, size_t pos) {
  return rfindT(self, c, pos);
}
size_t rfind(const StringPiece16& self, char16 c, size_t pos) {
  return rfindT(self, c, pos);
}

size_t find_first_of(const StringPiece& self, const StringPiece& s, size_t pos) {
  if (self.size() == 0 || s.size() == 0)
    return StringPiece::npos;
  if (s.size() == 1)
    return find(self, s.data()[0], pos);
  // One slot for each byte value; the initializer zeroes them all, as BuildLookupTable needs.
  bool lookup[UCHAR_MAX + 1] = {false};
  BuildLookupTable(s, lookup);
  // A |pos| at or past the end skips the loop and gives npos.
  for (size_t i = pos; i < self.size(); ++i) {
    if (lookup[static_cast<unsigned char>(self.data()[i])])
      return i;
  }
  return StringPiece::npos;
}

size_t find_first_of(const StringPiece16& self, const StringPiece16& s, size_t pos) {
  if (self.size() == 0 || s.size() == 0)
    return StringPiece16::npos;
  for (size_t i = pos; i < self.size(); ++i) {
    // Covering every 16-bit value would take a table of 65536 entries, so the set is scanned
    // instead and the cost grows with both lengths.
    if (std::find(s.begin(), s.end(), self.data()[i]) != s.end())
      return i;
  }
  return StringPiece16::npos;
}

size_t find_first_not_of(const StringPiece& self, const StringPiece& s, size_t pos) {
  // Tested before the empty set, so an empty piece gives npos even when |s| is empty too.
  if (self.size() == 0)
    return StringPiece::npos;
  // Narrow pieces answer 0 for an empty set whatever the start position;
  // callers rely on it.
  if (s.size() == 0)
    return 0;
  if (s.size() == 1)
    return find_first_not_of(self, s.data()[0], pos);
  bool lookup[UCHAR_MAX + 1] = {false};
  BuildLookupTable(s, lookup);
  for (size_t i = pos; i < self.size(); ++i) {
    if (!lookup[static_cast<unsigned char>(self.data()[i])])
      return i;
  }
  return StringPiece::npos;
}

size_t find_first_not_of(const StringPiece16& self, const StringPiece16& s, size_t pos) {
  if (self.size() == 0)
    return StringPiece16::npos;
  for (size_t i = pos; i < self.size(); ++i) {
    // For an empty |s| std::find returns s.end() at once, so the first position tried is the
    // answer: |pos| itself if it lies inside the piece, otherwise npos.
    if (std::find(s.begin(), s.end(), self.data()[i]) == s.end())
      return i;
  }
  return StringPiece16::npos;
}

size_t find_first_not_of(const StringPiece& self, char c, size_t pos) {
  return find_first_not_ofT(self, c, pos);
}
size_t find_first_not_of(const StringPiece16& self, char16 c, size_t pos) {
  return find_first_not_ofT(self, c, pos);
}

size_t find_last_of(const StringPiece& self, const StringPiece& s, size_t pos) {
  if (self.size() == 0 || s.size() == 0)
    return StringPiece::npos;
  if (s.size() == 1)
    return rfind(self, s.data()[0], pos);
  bool lookup[UCHAR_MAX + 1] = {false};
  BuildLookupTable(s, lookup);
  // The emptiness test above makes size() - 1 valid here.
  for (size_t i = std::min(pos, self.size() - 1);; --i) {
    if (lookup[static_cast<unsigned char>(self.data()[i])])
      return i;
    if (i == 0)
      break;
  }
  return StringPiece::npos;
}

size_t find_last_of(const StringPiece16& self, const StringPiece16& s, size_t pos) {
  if (self.size() == 0 || s.size() == 0)
    return StringPiece16::npos;
  for (size_t i = std::min(pos, self.size() - 1);; --i) {
    if (std::find(s.begin(), s.end(), self.data()[i]) != s.end())
      return i;
    if (i == 0)
      break;
  }
  return StringPiece16::npos;
}

size_t find_last_of(const StringPiece& self, char c, size_t pos) {
  return find_last_ofT(self, c, pos);
}
size_t find_last_of(const StringPiece16& self, char16 c, size_t pos) {
  return find_last_ofT(self, c, pos);
}

size_t find_last_not_of(const StringPiece& self, const StringPiece& s, size_t pos) {
  if (self.size() == 0)
    return StringPiece::npos;
  // Clamped before the empty-set test because an empty set excludes nothing and this position is
  // then the answer: pos = 100 in a piece of seven characters gives 6.
  size_t i = std::min(pos, self.size() - 1);
  if (s.size() == 0)
    return i;
  if (s.size() == 1)
    return find_last_not_of(self, s.data()[0], pos);
  bool lookup[UCHAR_MAX + 1] = {false};
  BuildLookupTable(s, lookup);
  for (;; --i) {
    if (!lookup[static_cast<unsigned char>(self.data()[i])])
      return i;
    if (i == 0)
      break;
  }
  return StringPiece::npos;
}

size_t find_last_not_of(const StringPiece16& self, const StringPiece16& s, size_t pos) {
  if (self.size() == 0)
    return StringPiece16::npos;
  // An empty |s| needs no branch of its own: the first character tried is not in it, so the
  // clamped position is returned, as for narrow pieces.
  for (size_t i = std::min(pos, self.size() - 1);; --i) {
    if (std::find(s.begin(), s.end(), self.data()[i]) == s.end())
      return i;
    if (i == 0)
      break;
  }
  return StringPiece16::npos;
}

size_t find_last_not_of(const StringPiece& self, char c, size_t pos) {
  return find_last_not_ofT(self, c, pos);
}
size_t find_last_not_of(const StringPiece16& self, char16 c, size_t pos) {
  return find_last_not_ofT(self, c, pos);
}

StringPiece substr(const StringPiece& self, size_t pos, size_t n) {
  return substrT(self, pos, n);
}
StringPiece16 substr(const StringPiece16& self, size_t pos, size_t n) {
  return substrT(self, pos, n);
}

}  // namespace internal
}  // namespace base
