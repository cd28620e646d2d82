/*
 * Runs the scoped flip under a right-to-left and a left-to-right locale and reads the save count
 * and matrix of the Skia canvas, inside the scope and after it.
 */
#include "ui/gfx/scoped_canvas.h"

#include "base/i18n/rtl.h"
#include "gtest/gtest.h"
#include "ui/gfx/canvas.h"

namespace gfx {

namespace {

// Switches the UI locale for the life of a test.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* locale) {
    base::i18n::SetICUDefaultLocale(locale);
  }
  // Puts a fixed locale back, not the one found at construction, so scopes of this type don't
  // nest.
  ~ScopedLocale() { base::i18n::SetICUDefaultLocale("en-US"); }
};

}  // namespace

TEST(ScopedRTLFlipCanvasTest, MirrorsOnlyWhenAskedInRightToLeftUI) {
  const struct {
    const char* locale;
    bool flip;
    bool mirrored;
  } kCases[] = {
      {"he", true, true},
      {"he", false, false},
      {"en-US", true, false},
  };
  for (const auto& c : kCases) {
    ScopedLocale locale(c.locale);
    Canvas canvas(Size(40, 10), 1.0f, false);
    SkCanvas* sk_canvas = canvas.sk_canvas();
    const int saves = sk_canvas->getSaveCount();
    {
      ScopedRTLFlipCanvas scoped(&canvas, 30, c.flip);
      // The state is saved even when nothing is mirrored, because the destructor restores in
      // either case.
      EXPECT_EQ(saves + 1, sk_canvas->getSaveCount());
      SkPoint p = sk_canvas->getTotalMatrix().mapXY(10, 5);
      EXPECT_EQ(c.mirrored ? 20.0f : 10.0f, p.x()) << c.locale << c.flip;
      EXPECT_EQ(5.0f, p.y());
    }
    EXPECT_EQ(saves, sk_canvas->getSaveCount());
    EXPECT_TRUE(sk_canvas->getTotalMatrix().isIdentity());
  }
  // A null canvas is accepted.
  ScopedRTLFlipCanvas nothing(nullptr, 30, true);
}

}  // namespace gfx
