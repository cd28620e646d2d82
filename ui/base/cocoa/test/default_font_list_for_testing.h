#ifndef UI_BASE_COCOA_TEST_DEFAULT_FONT_LIST_FOR_TESTING_H_
#define UI_BASE_COCOA_TEST_DEFAULT_FONT_LIST_FOR_TESTING_H_

namespace ui {

// Gives the process its default font list (the system font), as the
// application does at start-up, for tests of code built against AppKit,
// which cannot include the font list's header.
void SetDefaultFontListForTesting();

}  // namespace ui

#endif  // UI_BASE_COCOA_TEST_DEFAULT_FONT_LIST_FOR_TESTING_H_
