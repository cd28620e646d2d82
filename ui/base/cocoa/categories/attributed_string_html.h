#ifndef UI_BASE_COCOA_CATEGORIES_ATTRIBUTED_STRING_HTML_H_
#define UI_BASE_COCOA_CATEGORIES_ATTRIBUTED_STRING_HTML_H_

#import <AppKit/AppKit.h>

namespace ui {

// An HTML document (UTF-8) of |text|, for where AppKit writes none: the
// characters escaped, runs in bold or italic fonts inside <b> or <i>, and
// line breaks as <br>.
NSData* HTMLDocumentFromAttributedString(NSAttributedString* text);

}  // namespace ui

#endif  // UI_BASE_COCOA_CATEGORIES_ATTRIBUTED_STRING_HTML_H_
