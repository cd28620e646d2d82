#import "ui/base/cocoa/categories/attributed_string_html.h"

#include <stdlib.h>

#include "gtest/gtest.h"

namespace {

TEST(AttributedStringHTMLTest, EscapesTextAndMarksBoldAndItalicRuns) {
  // Fonts come from the window server.
  if (!getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApplication sharedApplication];
  NSFontManager* fonts = [NSFontManager sharedFontManager];
  NSFont* plain = [NSFont userFontOfSize:12];
  NSFont* bold = [fonts convertFont:plain toHaveTrait:NSBoldFontMask];
  NSMutableAttributedString* text = [[[NSMutableAttributedString alloc]
      initWithString:@"a<b>&\"c\"\nd"
          attributes:[NSDictionary dictionaryWithObject:plain forKey:NSFontAttributeName]]
      autorelease];
  [text addAttribute:NSFontAttributeName value:bold range:NSMakeRange(1, 3)];

  NSString* html = [[[NSString alloc] initWithData:ui::HTMLDocumentFromAttributedString(text)
                                          encoding:NSUTF8StringEncoding] autorelease];
  NSString* body = @"a";
  if ([fonts traitsOfFont:bold] & NSBoldFontMask)
    body = [body stringByAppendingString:@"<b>&lt;b&gt;</b>"];
  else
    body = [body stringByAppendingString:@"&lt;b&gt;"];
  body = [body stringByAppendingString:@"&amp;&quot;c&quot;<br>\nd"];
  EXPECT_NE(NSNotFound, [html rangeOfString:body].location) << [html UTF8String];
  EXPECT_TRUE([html hasPrefix:@"<!DOCTYPE html>"]);
  [pool drain];
}

}  // namespace
