/*
 * Implements immutable strings that hold their text as UTF-16 code units, so lengths, ranges and
 * indexes count units, not characters or bytes. Input in other encodings is converted and checked
 * once, at creation, and output is converted again on each request. Malformed data makes a create
 * call return null, while a foreign object or a range out of bounds aborts the process. Both
 * directions of UTF-8 conversion are strict about surrogates, although the units themselves may
 * hold unpaired ones, since UTF-16 input is not checked.
 */
#include "platform/core_foundation/cf_string.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "platform/core_foundation/core_foundation_internal.h"

namespace {

const __CFString* ToString(CFStringRef string) {
  if (!string || CFGetTypeID(string) != CFStringGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return string;
}

// An empty range at the very end is allowed: with 5 units, {5, 0} passes and {5, 1} aborts.
void CheckRange(const __CFString* s, CFRange range) {
  if (range.location < 0 || range.length < 0 ||
      range.location + range.length > static_cast<CFIndex>(s->units.size())) {
    abort();  // Out of bounds: the framework raises here.
  }
}

bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Folds A to Z only; other letters, such as U+00C9, come back unchanged.
char16_t AsciiLower(char16_t u) {
  return u >= 'A' && u <= 'Z' ? static_cast<char16_t>(u + ('a' - 'A')) : u;
}

CFStringRef Make(std::u16string units) {
  return new __CFString(std::move(units));
}

}  // namespace

// Returns false at the first malformed sequence, and `out` then holds the units converted so far,
// so callers must discard it.
bool __CFUTF8ToUTF16(const char* data, size_t length, std::u16string* out) {
  out->clear();
  // Enough for any input, since UTF-8 never takes fewer bytes than UTF-16 takes units.
  out->reserve(length);
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  size_t i = 0;
  while (i < length) {
    unsigned char c = p[i];
    if (c < 0x80) {
      out->push_back(c);
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    // The smallest code point that needs this many bytes; anything lower is an overlong form. C0
    // 80 decodes to 0, which is below 0x80, and is refused.
    uint32_t min;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      // Reached by a continuation byte in the lead position and by lead bytes from F8 up.
      return false;
    }
    // The last byte of the sequence is at i + extra and must lie inside the input.
    if (i + extra >= length)
      return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = p[i + k];
      if ((cc & 0xC0) != 0x80)
        return false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Also catches the lead bytes F5 to F7, which pass the mask above but decode to values beyond
    // 0x10FFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits are 0x3D and lower ten 0x200, giving D83D
      // DE00.
      cp -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return true;
}

namespace {

// Appends the UTF-8 form of the code point that starts at |units[i]|;
// returns how many units it took, 0 for an unpaired surrogate.
size_t AppendUTF8(const char16_t* units, size_t length, size_t i, std::string* out) {
  uint32_t cp = units[i];
  size_t used = 1;
  if (IsHighSurrogate(units[i])) {
    // The length is tested first so that the next unit is not read past the end. A pair cut in two
    // by the end of the range counts as unpaired.
    if (i + 1 >= length || !IsLowSurrogate(units[i + 1]))
      return 0;
    // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
    used = 2;
  } else if (IsLowSurrogate(units[i])) {
    return 0;
  }
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return used;
}

}  // namespace

// Fails on any unpaired surrogate instead of replacing it; `out` then holds only the text before
// it.
bool __CFUTF16ToUTF8(const char16_t* data, size_t length, std::string* out) {
  out->clear();
  out->reserve(length);
  for (size_t i = 0; i < length;) {
    size_t used = AppendUTF8(data, length, i, out);
    if (!used)
      return false;
    i += used;
  }
  return true;
}

__CFString::__CFString(const std::string& utf8, bool is_constant)
    : __CFObject(is_constant), units([&utf8] {
        std::u16string units;
        if (!__CFUTF8ToUTF16(utf8.data(), utf8.size(), &units))
          abort();  // Constant strings are written in valid UTF-8.
        return units;
      }()) {}

CFTypeID __CFString::type_id() const {
  return CFStringGetTypeID();
}

// `other` must be a string, as the cast is unchecked. Units are compared exactly, so a precomposed
// letter differs from the same letter written with a combining mark.
bool __CFString::Equals(const __CFObject& other) const {
  return units == static_cast<const __CFString&>(other).units;
}

// Built from the same units that Equals compares, so equal strings hash alike; the two must change
// together.
CFHashCode __CFString::Hash() const {
  return std::hash<std::u16string>()(units);
}

CFTypeID CFStringGetTypeID() {
  // Registered on the first call and kept, so every string reports the one id that ToString checks
  // for.
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text,
                                      CFStringEncoding encoding) {
  if (!text)
    return nullptr;
  return CFStringCreateWithBytes(allocator, reinterpret_cast<const uint8_t*>(text),
                                 static_cast<CFIndex>(strlen(text)), encoding, false);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const uint8_t* bytes, CFIndex length,
                                    CFStringEncoding encoding,
                                    Boolean is_external_representation) {
  // Null bytes are accepted only with length 0, which gives an empty string.
  if (length < 0 || (!bytes && length))
    return nullptr;
  std::u16string units;
  switch (encoding) {
    case kCFStringEncodingASCII:
      for (CFIndex i = 0; i < length; ++i) {
        if (bytes[i] >= 0x80)
          return nullptr;
        units.push_back(bytes[i]);
      }
      return Make(std::move(units));
    case kCFStringEncodingUTF8:
      if (!__CFUTF8ToUTF16(reinterpret_cast<const char*>(bytes), length, &units))
        return nullptr;
      return Make(std::move(units));
    case kCFStringEncodingUTF16: {
      if (length % 2)
        return nullptr;
      units.resize(length / 2);
      // Copied bytewise, so the input need not be aligned and is taken in the machine's byte
      // order.
      if (length)
        memcpy(&units[0], bytes, length);
      // The mark is dropped only from an external representation; otherwise it stays as the first
      // unit.
      if (is_external_representation && !units.empty() && units[0] == 0xFEFF)
        units.erase(0, 1);
      return Make(std::move(units));
    }
    default:
      return nullptr;
  }
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* characters,
                                         CFIndex length) {
  if (length < 0 || (!characters && length))
    return nullptr;
  return Make(std::u16string(reinterpret_cast<const char16_t*>(characters), length));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string) {
  // Strings are immutable, so a copy can be the string itself.
  return static_cast<CFStringRef>(CFRetain(ToString(string)));
}

CFIndex CFStringGetLength(CFStringRef string) {
  return static_cast<CFIndex>(ToString(string)->units.size());
}

UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index) {
  const __CFString* s = ToString(string);
  CheckRange(s, CFRangeMake(index, 1));
  return s->units[index];
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  const __CFString* s = ToString(string);
  CheckRange(s, range);
  if (range.length)
    memcpy(buffer, s->units.data() + range.location, range.length * sizeof(UniChar));
}

// Points into the string's own storage: it is valid only while the string lives and must not be
// freed.
const UniChar* CFStringGetCharactersPtr(CFStringRef string) {
  return reinterpret_cast<const UniChar*>(ToString(string)->units.data());
}

CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding,
                         uint8_t loss_byte, Boolean is_external_representation,
                         uint8_t* buffer, CFIndex max_length, CFIndex* used_length) {
  const __CFString* s = ToString(string);
  CheckRange(s, range);
  const char16_t* units = s->units.data() + range.location;
  const size_t count = range.length;
  CFIndex written = 0;
  size_t converted = 0;
  // Appends a whole piece or nothing, so a multi-byte character is never cut at the end of the
  // buffer. With a null buffer it only counts, and max_length is ignored; callers can measure that
  // way first.
  auto emit = [&](const char* bytes, size_t n) {
    if (buffer && written + static_cast<CFIndex>(n) > max_length)
      return false;
    if (buffer)
      memcpy(buffer + written, bytes, n);
    written += static_cast<CFIndex>(n);
    return true;
  };
  if (encoding == kCFStringEncodingUTF16 && is_external_representation) {
    const char16_t bom = 0xFEFF;
    // The mark counts towards the bytes written but not towards the units converted.
    if (!emit(reinterpret_cast<const char*>(&bom), 2)) {
      if (used_length)
        *used_length = 0;
      return 0;
    }
  }
  while (converted < count) {
    std::string piece;
    size_t used = 1;
    switch (encoding) {
      case kCFStringEncodingASCII:
        if (units[converted] < 0x80)
          piece.push_back(static_cast<char>(units[converted]));
        break;
      case kCFStringEncodingUTF8:
        used = AppendUTF8(units, count, converted, &piece);
        // Nothing was appended for an unpaired surrogate; it is counted as one unit so that a loss
        // byte can stand in for it.
        if (!used)
          used = 1;
        break;
      case kCFStringEncodingUTF16:
        piece.assign(reinterpret_cast<const char*>(units + converted), 2);
        break;
      default:
        if (used_length)
          *used_length = 0;
        return 0;
    }
    if (piece.empty()) {
      // A loss byte of 0 means that no replacement is wanted, so conversion stops here and the
      // result tells how many units were converted.
      if (!loss_byte)
        break;
      piece.push_back(static_cast<char>(loss_byte));
    }
    if (!emit(piece.data(), piece.size()))
      break;
    converted += used;
  }
  if (used_length)
    *used_length = written;
  return static_cast<CFIndex>(converted);
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex buffer_size,
                           CFStringEncoding encoding) {
  if (encoding == kCFStringEncodingUTF16 || !buffer || buffer_size < 1)
    return false;
  CFIndex length = CFStringGetLength(string);
  CFIndex used = 0;
  // One byte is held back for the terminator, and the loss byte of 0 makes text that cannot be
  // converted stop short. U+00E9 needs two bytes in UTF-8: with a buffer of 2 only 1 is usable, so
  // 0 of 1 units convert and the call fails with an empty string.
  CFIndex converted = CFStringGetBytes(string, CFRangeMake(0, length), encoding, 0, false,
                                       reinterpret_cast<uint8_t*>(buffer), buffer_size - 1,
                                       &used);
  if (converted != length) {
    buffer[0] = '\0';
    return false;
  }
  buffer[used] = '\0';
  return true;
}

// Leaves out a terminator and a byte order mark. Ten units in UTF-8 give 30, so a buffer for
// CFStringGetCString needs 31.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingASCII:
      return length;
    case kCFStringEncodingUTF8:
      return length * 3;  // a surrogate pair takes 4 bytes for 2 units
    case kCFStringEncodingUTF16:
      return length * 2;
    default:
      return kCFNotFound;
  }
}

// Orders by code unit, so a surrogate pair sorts before U+E000 to U+FFFF although its code point
// is higher. Of the options only case folding is used.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b,
                                   CFStringCompareFlags options) {
  const std::u16string& x = ToString(a)->units;
  const std::u16string& y = ToString(b)->units;
  const bool fold = options & kCFCompareCaseInsensitive;
  size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    // Folding to lower case matters for the order as well: '_' (0x5F) sorts after 'A' (0x41) but
    // before the folded 'a' (0x61).
    char16_t p = fold ? AsciiLower(x[i]) : x[i];
    char16_t q = fold ? AsciiLower(y[i]) : y[i];
    if (p != q)
      return p < q ? kCFCompareLessThan : kCFCompareGreaterThan;
  }
  // The common part is equal here, so the shorter string comes first: "ab" before "abc".
  if (x.size() == y.size())
    return kCFCompareEqualTo;
  return x.size() < y.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}
