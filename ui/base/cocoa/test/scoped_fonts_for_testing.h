#ifndef UI_BASE_COCOA_TEST_SCOPED_FONTS_FOR_TESTING_H_
#define UI_BASE_COCOA_TEST_SCOPED_FONTS_FOR_TESTING_H_

namespace ui {

// Gives the process its default font list (the system font) and a shared
// resource bundle for the scope, as the application does at start-up, for
// tests of code built against AppKit, which cannot include the font
// headers.
class ScopedFontsForTesting {
 public:
  ScopedFontsForTesting();
  ScopedFontsForTesting(const ScopedFontsForTesting&) = delete;
  ScopedFontsForTesting& operator=(const ScopedFontsForTesting&) = delete;
  ~ScopedFontsForTesting();
};

}  // namespace ui

#endif  // UI_BASE_COCOA_TEST_SCOPED_FONTS_FOR_TESTING_H_
