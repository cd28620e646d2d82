// Internet Shortcut files come from the desktop, from downloads and from
// other applications' drags.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "base/strings/string_piece.h"
#include "ui/base/cocoa/categories/url_text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const base::StringPiece text(reinterpret_cast<const char*>(data), size);
  std::string url;
  if (ui::FindInternetShortcutURL(text, &url))
    CHECK_LE(url.size(), size);
  return 0;
}
