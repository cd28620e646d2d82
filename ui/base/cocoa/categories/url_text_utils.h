#ifndef UI_BASE_COCOA_CATEGORIES_URL_TEXT_UTILS_H_
#define UI_BASE_COCOA_CATEGORIES_URL_TEXT_UTILS_H_

#include <string>

#include "base/strings/string_piece.h"

namespace ui {

// Decodes the percent escapes of |text|, except those of the characters
// that carry meaning in a URI (space, '"', '\'', ';', '/', '?', ':', '@',
// '&', '=', '+', '$', ',', '#'), which stay escaped as written. False when
// an escape is malformed or the decoded bytes are not UTF-8.
bool UnescapeURIKeepingReserved(base::StringPiece text, std::string* unescaped);

// Finds the URL of a Windows Internet Shortcut file's text (UTF-8): the rest
// of the first line starting with "URL=" in the section headed
// "[InternetShortcut]" (the header in any letter case). Blank space and line
// breaks before a line are skipped; the next section header ends the
// search. False when there is no such line.
bool FindInternetShortcutURL(base::StringPiece text, std::string* url);

}  // namespace ui

#endif  // UI_BASE_COCOA_CATEGORIES_URL_TEXT_UTILS_H_
