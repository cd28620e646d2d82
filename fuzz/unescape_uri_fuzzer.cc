// URI text arrives from pasteboards, dropped files and web pages.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "base/strings/string_piece.h"
#include "base/strings/string_util.h"
#include "ui/base/cocoa/categories/url_text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const base::StringPiece text(reinterpret_cast<const char*>(data), size);
  std::string unescaped;
  if (ui::UnescapeURIKeepingReserved(text, &unescaped)) {
    // Decoding only ever shortens the text, and yields UTF-8.
    CHECK_LE(unescaped.size(), size);
    CHECK(base::IsStringUTF8(unescaped));
  }
  return 0;
}
