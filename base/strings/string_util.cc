/*
 * Implements string helpers for 8-bit and 16-bit text: ASCII case mapping and comparison, prefix
 * and suffix tests, trimming, replacing, encoding checks and joining. Where both widths are
 * served, thin public overloads forward to one template in the unnamed namespace, so a change
 * there affects both. Case handling covers only the letters A to Z and does not depend on the
 * locale.
 */
#include "base/strings/string_util.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "base/logging.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/third_party/icu/icu_utf.h"

namespace base {

// The closing 0 is a terminator, not a member of the set: a StringPiece built from this array
// stops there.
const char kWhitespaceASCII[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0};

const char16 kWhitespaceUTF16[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D,  // <control-0009> to <control-000D>
    0x0020,                                  // Space
    0x0085,                                  // <control-0085>
    0x00A0,                                  // No-Break Space
    0x1680,                                  // Ogham Space Mark
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,  // En Quad to Six-Per-Em Space
    0x2006, 0x2007, 0x2008, 0x2009, 0x200A,          // ... to Hair Space
    0x2028,                                  // Line Separator
    0x2029,                                  // Paragraph Separator
    0x202F,                                  // Narrow No-Break Space
    0x205F,                                  // Medium Mathematical Space
    0x3000,                                  // Ideographic Space
    0};

namespace {

// Units outside A to Z, including those above 0x7F, come back unchanged. 'a' - 'A' is 32, so 'Q'
// (81) becomes 'q' (113).
template <typename CharT>
inline CharT ToLowerASCIIChar(CharT c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<CharT>(c + ('a' - 'A')) : c;
}

template <typename CharT>
inline CharT ToUpperASCIIChar(CharT c) {
  return (c >= 'a' && c <= 'z') ? static_cast<CharT>(c + ('A' - 'a')) : c;
}

// An empty |search_for| matches every string. The length check must come first: it makes |source|
// as long as |search_for|, and std::equal reads that many units from it without a bound of its
// own.
template <typename Str>
bool StartsWithT(BasicStringPiece<Str> str, BasicStringPiece<Str> search_for,
                 CompareCase case_sensitivity) {
  if (search_for.size() > str.size())
    return false;
  BasicStringPiece<Str> source = str.substr(0, search_for.size());
  switch (case_sensitivity) {
    case CompareCase::kSensitive:
      return source == search_for;
    case CompareCase::kInsensitiveAscii:
      return std::equal(search_for.begin(), search_for.end(), source.begin(),
                        [](typename Str::value_type a, typename Str::value_type b) {
                          return ToLowerASCIIChar(a) == ToLowerASCIIChar(b);
                        });
  }
  NOTREACHED();
  return false;
}

template <typename Str>
bool EndsWithT(BasicStringPiece<Str> str, BasicStringPiece<Str> search_for,
               CompareCase case_sensitivity) {
  if (search_for.size() > str.size())
    return false;
  BasicStringPiece<Str> source = str.substr(str.size() - search_for.size(), search_for.size());
  switch (case_sensitivity) {
    case CompareCase::kSensitive:
      return source == search_for;
    case CompareCase::kInsensitiveAscii:
      return std::equal(source.begin(), source.end(), search_for.begin(),
                        [](typename Str::value_type a, typename Str::value_type b) {
                          return ToLowerASCIIChar(a) == ToLowerASCIIChar(b);
                        });
  }
  NOTREACHED();
  return false;
}

// Returns whether anything was replaced. |replace_chars| is a set of single characters; each one
// found becomes the whole of |replace_with|, which may be empty.
template <typename Str>
bool ReplaceCharsT(const Str& input, BasicStringPiece<Str> replace_chars,
                   const Str& replace_with, Str* output) {
  bool removed = false;
  const size_t replace_length = replace_with.length();

  *output = input;

  size_t found = output->find_first_of(replace_chars.data(), 0, replace_chars.length());
  while (found != Str::npos) {
    removed = true;
    output->replace(found, 1, replace_with);
    // Resume behind the inserted text, so that a replacement holding a searched character is not
    // replaced again: "." to ".." turns "a.b" into "a..b" and stops.
    found = output->find_first_of(replace_chars.data(), found + replace_length,
                                  replace_chars.length());
  }
  return removed;
}

// Returns the ends at which something was removed, as a bit mask. |input| and |*output| may be the
// same string, since only local values are read after the output is written.
template <typename Str>
TrimPositions TrimStringT(const Str& input, BasicStringPiece<Str> trim_chars,
                          TrimPositions positions, Str* output) {
  const BasicStringPiece<Str> input_piece(input);
  // Wraps to the largest size_t for an empty input; the empty check below returns before the value
  // matters.
  const size_t last_char = input.length() - 1;
  const size_t first_good_char =
      (positions & kTrimLeading) ? input_piece.find_first_not_of(trim_chars) : 0;
  const size_t last_good_char =
      (positions & kTrimTrailing) ? input_piece.find_last_not_of(trim_chars) : last_char;

  // Must precede the npos test: an empty input may also find no good character, but nothing was
  // trimmed from it, so the result is kTrimNone rather than |positions|.
  if (input.empty()) {
    output->clear();
    return kTrimNone;
  }
  if (first_good_char == Str::npos || last_good_char == Str::npos) {
    // Everything was trimmed.
    output->clear();
    return positions;
  }

  *output = input.substr(first_good_char, last_good_char - first_good_char + 1);

  // For " ab" trimmed at both ends, the first good index is 1 and the last is 2, equal to
  // |last_char|, so only kTrimLeading is reported.
  return static_cast<TrimPositions>((first_good_char == 0 ? kTrimNone : kTrimLeading) |
                                    (last_good_char == last_char ? kTrimNone : kTrimTrailing));
}

template <typename Str>
BasicStringPiece<Str> TrimStringPieceT(BasicStringPiece<Str> input,
                                       BasicStringPiece<Str> trim_chars,
                                       TrimPositions positions) {
  size_t begin = (positions & kTrimLeading) ? input.find_first_not_of(trim_chars) : 0;
  if (begin == BasicStringPiece<Str>::npos)
    return BasicStringPiece<Str>();
  // When only the end is trimmed and no good character exists, npos + 1 wraps to 0 and the piece
  // is empty. If the start was trimmed too, a good character exists here, so |end| exceeds
  // |begin|.
  size_t end = (positions & kTrimTrailing) ? input.find_last_not_of(trim_chars) + 1
                                           : input.size();
  return input.substr(begin, end - begin);
}

// OR-s every unit together and tests the result's high bits, reading the
// aligned middle a machine word at a time.
template <class Char>
inline bool DoIsStringASCII(const Char* characters, size_t length) {
  typedef uint64_t MachineWord;
  const uintptr_t kMachineWordAlignmentMask = sizeof(MachineWord) - 1;
  MachineWord all_char_bits = 0;
  const Char* end = characters + length;

  // Take single units until the pointer is aligned; the second condition stops a short string that
  // ends first.
  while ((reinterpret_cast<uintptr_t>(characters) & kMachineWordAlignmentMask) &&
         characters != end) {
    all_char_bits |= static_cast<MachineWord>(*characters);
    ++characters;
  }

  const Char* word_end = reinterpret_cast<const Char*>(
      reinterpret_cast<uintptr_t>(end) & ~kMachineWordAlignmentMask);
  // For a short string |word_end| can lie before |characters|, so this compares with < rather than
  // !=.
  while (characters < word_end) {
    MachineWord word;
    memcpy(&word, characters, sizeof(word));
    all_char_bits |= word;
    characters += sizeof(MachineWord) / sizeof(Char);
  }

  while (characters != end) {
    all_char_bits |= static_cast<MachineWord>(*characters);
    ++characters;
  }

  // 0x80 in every unit of the word.
  MachineWord non_ascii_bit_mask;
  // The 16-bit mask tests the upper nine bits of each unit, so 0x0100 is caught although its low
  // byte is 0.
  if (sizeof(Char) == 1)
    non_ascii_bit_mask = 0x8080808080808080ULL;
  else
    non_ascii_bit_mask = 0xFF80FF80FF80FF80ULL;
  return !(all_char_bits & non_ascii_bit_mask);
}

// The relative lengths pick one of three strategies, so that no match shifts the whole tail of the
// string again. Matches do not overlap, and inserted text is never searched.
template <typename Str>
void DoReplaceSubstringsAfterOffset(Str* str, size_t initial_offset,
                                    BasicStringPiece<Str> find_this,
                                    BasicStringPiece<Str> replace_with) {
  // An empty pattern would match without moving on, and the loop that collects matches would not
  // end.
  DCHECK(!find_this.empty());
  const size_t find_length = find_this.length();
  const size_t replace_length = replace_with.length();

  size_t first_match = str->find(find_this.data(), initial_offset, find_length);
  if (first_match == Str::npos)
    return;

  if (find_length == replace_length) {
    // Overwrite each match in place.
    for (size_t offset = first_match; offset != Str::npos;
         offset = str->find(find_this.data(), offset + replace_length, find_length)) {
      str->replace(offset, find_length, replace_with.data(), replace_length);
    }
    return;
  }

  if (replace_length < find_length) {
    // Shrinking: one forward pass that moves the text between matches down
    // behind each replacement.
    size_t write_offset = first_match;
    size_t match = first_match;
    typename Str::value_type* buffer = &(*str)[0];
    // With "aXXbXXc" and "XX" to "-", |write_offset| goes 1, 2, 3, 4, 5, giving "a-b-c".
    do {
      if (replace_length) {
        Str::traits_type::copy(buffer + write_offset, replace_with.data(), replace_length);
        write_offset += replace_length;
      }
      const size_t read_offset = match + find_length;
      // npos becomes size() here, so the last round moves the remaining tail and then ends the
      // loop. The search sees only unmoved text, as writing stays behind |read_offset|.
      match = std::min(str->find(find_this.data(), read_offset, find_length), str->size());
      const size_t length = match - read_offset;
      if (length) {
        Str::traits_type::move(buffer + write_offset, buffer + read_offset, length);
        write_offset += length;
      }
    } while (match < str->size());
    str->resize(write_offset);
    return;
  }

  // Growing: find the matches first to know the final size, then fill from
  // the back so that every character moves once.
  const size_t str_length = str->length();
  std::vector<size_t> matches;
  for (size_t m = first_match; m != Str::npos;
       m = str->find(find_this.data(), m + find_length, find_length)) {
    matches.push_back(m);
  }
  // For "aXbX" with "X" to "--" this is 4 + 2 * (2 - 1) = 6.
  const size_t final_length = str_length + matches.size() * (replace_length - find_length);
  str->resize(final_length);
  // Fetch the pointer after the resize, which may reallocate the buffer.
  typename Str::value_type* buffer = &(*str)[0];

  size_t read_end = str_length;     // End of the old text not yet moved.
  size_t write_end = final_length;  // Where that text must end.
  // Text only moves towards the end, so going backwards overwrites nothing still to be read. For
  // "aXbX" the first round has no tail and writes "--" at 4; the second moves "b" from 2 to 3 and
  // writes "--" at 1, giving "a--b--".
  for (size_t k = matches.size(); k-- > 0;) {
    const size_t match_end = matches[k] + find_length;
    const size_t tail = read_end - match_end;
    write_end -= tail;
    Str::traits_type::move(buffer + write_end, buffer + match_end, tail);
    write_end -= replace_length;
    Str::traits_type::copy(buffer + write_end, replace_with.data(), replace_length);
    read_end = matches[k];
  }
}

// |length_with_null| counts the terminator: 6 gives a string of size 5 and room for 5 characters
// plus the null. The size stays 5 even if the caller writes fewer.
template <typename Str>
typename Str::value_type* WriteIntoT(Str* str, size_t length_with_null) {
  DCHECK_GT(length_with_null, 1u);
  str->reserve(length_with_null);
  str->resize(length_with_null - 1);
  return &((*str)[0]);
}

}  // namespace

// Returns the length of |src|, which must be null-terminated, so a result of |dst_size| or more
// means that the copy was cut. With "hello" and a size of 3, |dst| gets "he" and the result is 3 +
// 2 = 5.
size_t strlcpy(char* dst, const char* src, size_t dst_size) {
  for (size_t i = 0; i < dst_size; ++i) {
    if ((dst[i] = src[i]) == 0)
      return i;
  }
  // The copy was cut: terminate it and report the source's full length.
  if (dst_size != 0)
    dst[dst_size - 1] = 0;
  return dst_size + strlen(src + dst_size);
}

std::string ToLowerASCII(StringPiece str) {
  std::string ret;
  ret.reserve(str.size());
  for (char c : str)
    ret.push_back(ToLowerASCIIChar(c));
  return ret;
}

std::string ToUpperASCII(StringPiece str) {
  std::string ret;
  ret.reserve(str.size());
  for (char c : str)
    ret.push_back(ToUpperASCIIChar(c));
  return ret;
}

// Returns -1, 0 or 1. When one string is a prefix of the other, ignoring case, the shorter orders
// first: "AB" before "abc".
int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  // Signed chars on purpose: bytes 0x80 and above order before ASCII.
  size_t i = 0;
  while (i < a.length() && i < b.length()) {
    const signed char lower_a = static_cast<signed char>(ToLowerASCIIChar(a[i]));
    const signed char lower_b = static_cast<signed char>(ToLowerASCIIChar(b[i]));
    if (lower_a < lower_b)
      return -1;
    if (lower_a > lower_b)
      return 1;
    i++;
  }
  if (a.length() == b.length())
    return 0;
  return a.length() < b.length() ? -1 : 1;
}

// Only |str| is lowered, so |lowercase_ascii| must already be lowercase: comparing "ABC" with
// "Abc" gives false.
bool LowerCaseEqualsASCII(StringPiece str, StringPiece lowercase_ascii) {
  if (str.size() != lowercase_ascii.size())
    return false;
  for (size_t i = 0; i < str.size(); i++) {
    if (ToLowerASCIIChar(str[i]) != lowercase_ascii[i])
      return false;
  }
  return true;
}

bool StartsWith(StringPiece str, StringPiece search_for, CompareCase case_sensitivity) {
  return StartsWithT<std::string>(str, search_for, case_sensitivity);
}

bool StartsWith(StringPiece16 str, StringPiece16 search_for, CompareCase case_sensitivity) {
  return StartsWithT<string16>(str, search_for, case_sensitivity);
}

bool EndsWith(StringPiece str, StringPiece search_for, CompareCase case_sensitivity) {
  return EndsWithT<std::string>(str, search_for, case_sensitivity);
}

bool EndsWith(StringPiece16 str, StringPiece16 search_for, CompareCase case_sensitivity) {
  return EndsWithT<string16>(str, search_for, case_sensitivity);
}

bool ReplaceChars(const std::string& input, StringPiece replace_chars,
                  const std::string& replace_with, std::string* output) {
  return ReplaceCharsT(input, replace_chars, replace_with, output);
}

bool ReplaceChars(const string16& input, StringPiece16 replace_chars,
                  const string16& replace_with, string16* output) {
  return ReplaceCharsT(input, replace_chars, replace_with, output);
}

TrimPositions TrimWhitespace(const string16& input, TrimPositions positions,
                             string16* output) {
  return TrimStringT(input, StringPiece16(kWhitespaceUTF16), positions, output);
}

TrimPositions TrimWhitespaceASCII(const std::string& input, TrimPositions positions,
                                  std::string* output) {
  return TrimStringT(input, StringPiece(kWhitespaceASCII), positions, output);
}

StringPiece TrimString(StringPiece input, StringPiece trim_chars, TrimPositions positions) {
  return TrimStringPieceT(input, trim_chars, positions);
}

bool ContainsOnlyChars(StringPiece16 input, StringPiece16 characters) {
  return input.find_first_not_of(characters) == StringPiece16::npos;
}

bool IsStringASCII(StringPiece str) {
  return DoIsStringASCII(str.data(), str.length());
}

bool IsStringASCII(StringPiece16 str) {
  return DoIsStringASCII(str.data(), str.length());
}

// Decodes one code point at a time: CBU8_NEXT advances |char_index| past it and gives a negative
// value for malformed bytes. A well-formed code point must also pass IsValidCharacter. An empty
// string is valid.
bool IsStringUTF8(StringPiece str) {
  const uint8_t* src = reinterpret_cast<const uint8_t*>(str.data());
  const int32_t src_len = static_cast<int32_t>(str.length());
  int32_t char_index = 0;

  while (char_index < src_len) {
    const base_icu::UChar32 code_point = base_icu::CBU8_NEXT(src, &char_index, src_len);
    if (code_point < 0 || !IsValidCharacter(static_cast<uint32_t>(code_point)))
      return false;
  }
  return true;
}

void ReplaceSubstringsAfterOffset(std::string* str, size_t start_offset,
                                  StringPiece find_this, StringPiece replace_with) {
  DoReplaceSubstringsAfterOffset<std::string>(str, start_offset, find_this, replace_with);
}

void ReplaceSubstringsAfterOffset(string16* str, size_t start_offset,
                                  StringPiece16 find_this, StringPiece16 replace_with) {
  DoReplaceSubstringsAfterOffset<string16>(str, start_offset, find_this, replace_with);
}

char* WriteInto(std::string* str, size_t length_with_null) {
  return WriteIntoT(str, length_with_null);
}

char16* WriteInto(string16* str, size_t length_with_null) {
  return WriteIntoT(str, length_with_null);
}

// Puts |separator| only between parts, so empty parts still show: {"a", "", "b"} with "," gives
// "a,,b".
std::string JoinString(const std::vector<std::string>& parts, StringPiece separator) {
  if (parts.empty())
    return std::string();

  // The empty check above keeps size() - 1 from wrapping.
  size_t total_size = (parts.size() - 1) * separator.size();
  for (const auto& part : parts)
    total_size += part.size();
  std::string result;
  result.reserve(total_size);

  auto iter = parts.begin();
  result.append(*iter);
  ++iter;
  for (; iter != parts.end(); ++iter) {
    separator.AppendToString(&result);
    result.append(*iter);
  }
  return result;
}

}  // namespace base
