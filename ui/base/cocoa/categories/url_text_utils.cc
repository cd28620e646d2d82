#include "ui/base/cocoa/categories/url_text_utils.h"

#include <stdint.h>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace ui {

namespace {

constexpr char kKeptEscaped[] = " \"';/?:@&=+$,#";
// Lower case: the header matches in any letter case.
constexpr char kShortcutHeader[] = "[internetshortcut]";

// White space and line breaks as a text scanner skips them between tokens.
bool IsBlank(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Moves |*pos| past blank characters; stops at anything else, also at bytes
// that are not UTF-8.
void SkipBlanks(base::StringPiece text, size_t* pos) {
  while (*pos < text.size()) {
    int32_t index = static_cast<int32_t>(*pos);
    uint32_t c = 0;
    if (!base::ReadUnicodeCharacter(text.data(), static_cast<int32_t>(text.size()), &index,
                                    &c) ||
        !IsBlank(c)) {
      return;
    }
    *pos = static_cast<size_t>(index) + 1;
  }
}

}  // namespace

bool UnescapeURIKeepingReserved(base::StringPiece text, std::string* unescaped) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size())
      return false;
    const int high = base::HexDigitToInt(text[i + 1]);
    const int low = base::HexDigitToInt(text[i + 2]);
    if (high < 0 || low < 0)
      return false;
    const char decoded = static_cast<char>(high * 16 + low);
    if (decoded != '\0' && base::StringPiece(kKeptEscaped).find(decoded) != base::StringPiece::npos)
      out.append(text.data() + i, 3);
    else
      out.push_back(decoded);
    i += 2;
  }
  if (!base::IsStringUTF8(out))
    return false;
  unescaped->swap(out);
  return true;
}

bool FindInternetShortcutURL(base::StringPiece text, std::string* url) {
  // Lowering ASCII letters keeps every byte where it was.
  const size_t header = base::ToLowerASCII(text).find(kShortcutHeader);
  if (header == std::string::npos)
    return false;
  size_t pos = header + sizeof(kShortcutHeader) - 1;
  while (true) {
    SkipBlanks(text, &pos);
    if (pos >= text.size())
      return false;
    size_t end = text.find_first_of("\r\n", pos);
    if (end == base::StringPiece::npos)
      end = text.size();
    const base::StringPiece line = text.substr(pos, end - pos);
    if (base::StartsWith(line, "URL=", base::CompareCase::kSensitive)) {
      url->assign(line.data() + 4, line.size() - 4);
      return true;
    }
    if (base::StartsWith(line, "[", base::CompareCase::kSensitive))
      return false;
    pos = end;
  }
}

}  // namespace ui
