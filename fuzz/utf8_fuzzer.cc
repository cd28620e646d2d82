// UTF-8 text from outside is validated and decoded one code point at a time.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "base/strings/string16.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/strings/utf_string_conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const int32_t length = static_cast<int32_t>(size);

  // Walking the text must always make progress, stay in bounds and agree
  // with the validity test.
  bool all_valid = true;
  std::string rewritten;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t start = i;
    uint32_t code_point;
    const bool valid = base::ReadUnicodeCharacter(bytes, length, &i, &code_point);
    CHECK_GE(i, start);
    CHECK_LT(i, length);
    if (valid && base::IsValidCharacter(code_point))
      base::WriteUnicodeCharacter(code_point, &rewritten);
    else
      all_valid = false;
  }
  CHECK_EQ(all_valid, base::IsStringUTF8(base::StringPiece(bytes, size)));
  if (all_valid)
    CHECK_EQ(std::string(bytes, size), rewritten);

  // The same bytes read as UTF-16 units always convert to decodable UTF-8.
  base::string16 units(size / 2, 0);
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<base::char16>(data[2 * i] | (data[2 * i + 1] << 8));
  std::string utf8;
  base::UTF16ToUTF8(units.data(), units.size(), &utf8);
  const int32_t utf8_length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < utf8_length; ++i) {
    uint32_t code_point;
    CHECK(base::ReadUnicodeCharacter(utf8.data(), utf8_length, &i, &code_point));
  }
  return 0;
}
