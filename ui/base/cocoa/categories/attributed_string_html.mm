#import "ui/base/cocoa/categories/attributed_string_html.h"

#import "ui/base/cocoa/categories/ns_string_utils.h"

namespace ui {

NSData* HTMLDocumentFromAttributedString(NSAttributedString* text) {
  NSMutableString* html = [NSMutableString
      stringWithString:@"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n</head>\n<body>\n"];
  NSFontManager* fonts = [NSFontManager sharedFontManager];
  const NSUInteger length = [text length];
  NSUInteger index = 0;
  while (index < length) {
    NSRange run;
    NSFont* font = [text attribute:NSFontAttributeName atIndex:index effectiveRange:&run];
    const NSFontTraitMask traits = font ? [fonts traitsOfFont:font] : 0;
    const BOOL bold = (traits & NSBoldFontMask) != 0;
    const BOOL italic = (traits & NSItalicFontMask) != 0;
    NSString* escaped = [[[text string] substringWithRange:run] stringByAddingAmpEscapes];
    escaped = [escaped stringByReplacingOccurrencesOfString:@"\n" withString:@"<br>\n"];
    [html appendFormat:@"%@%@%@%@%@", bold ? @"<b>" : @"", italic ? @"<i>" : @"", escaped,
                       italic ? @"</i>" : @"", bold ? @"</b>" : @""];
    index = NSMaxRange(run);
  }
  [html appendString:@"\n</body>\n</html>\n"];
  return [html dataUsingEncoding:NSUTF8StringEncoding];
}

}  // namespace ui
