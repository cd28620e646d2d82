/*
 * Checks interpolation at the ends, between and beyond them, and with a falling range: 20 + (10 -
 * 20) * 0.25 = 17.5.
 */
#include "ui/gfx/animation/tween.h"

#include "gtest/gtest.h"

namespace gfx {

TEST(TweenTest, FloatValueBetween) {
  const struct {
    double value;
    float start;
    float target;
    float expected;
  } kCases[] = {
      {0.5, 10, 20, 15}, {1.5, 10, 20, 25}, {0, 10, 20, 10},
      {1, 10, 20, 20},   {-1, 10, 20, 0},   {0.25, 20, 10, 17.5f},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, Tween::FloatValueBetween(c.value, c.start, c.target))
        << c.value;
  }
}

}  // namespace gfx
