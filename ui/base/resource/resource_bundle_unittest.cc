/*
 * Tests the font cache of ResourceBundle through its public calls. The fixture creates the shared
 * instance before each test and destroys it afterwards, so each test starts with an empty cache.
 * The tests compare addresses as well as font properties, since callers may hold on to the
 * returned references. Two death tests cover use from a second thread and use without an instance.
 */
#include "ui/base/resource/resource_bundle.h"

#include <string>
#include <thread>

#include "gtest/gtest.h"

namespace ui {
namespace {

using gfx::Font;
using gfx::FontList;

class ResourceBundleFontTest : public testing::Test {
 protected:
  void SetUp() override {
    FontList::SetDefaultFontDescription(std::string());
    ResourceBundle::InitSharedInstance();
  }
  void TearDown() override { ResourceBundle::CleanupSharedInstance(); }

  ResourceBundle& bundle() { return ResourceBundle::GetSharedInstance(); }
};

TEST_F(ResourceBundleFontTest, BaseListIsTheDefaultListAndStaysPut) {
  const FontList& base = bundle().GetFontListWithDelta(0, Font::NORMAL, Font::Weight::NORMAL);
  EXPECT_EQ(FontList().GetFontSize(), base.GetFontSize());
  EXPECT_EQ(Font::NORMAL, base.GetFontStyle());
  // Compares addresses: a second request must return the cached object, not an equal copy.
  EXPECT_EQ(&base, &bundle().GetFontListWithDelta(0, Font::NORMAL, Font::Weight::NORMAL));
}

TEST_F(ResourceBundleFontTest, DerivedListsAreMadeOnceAndKept) {
  const int base_size = FontList().GetFontSize();
  const struct {
    int delta;
    Font::FontStyle style;
    Font::Weight weight;
  } kCases[] = {
      // The styled entry first, so that its sized entry is made on the way.
      {2, Font::NORMAL, Font::Weight::BOLD},
      {2, Font::NORMAL, Font::Weight::NORMAL},
      {-1, Font::ITALIC, Font::Weight::NORMAL},
      {0, Font::UNDERLINE, Font::Weight::LIGHT},
  };
  // Holds pointers into the bundle's cache, to be compared once all the cases have added their
  // entries.
  std::vector<const FontList*> lists;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.delta);
    const FontList& list = bundle().GetFontListWithDelta(c.delta, c.style, c.weight);
    // The delta must be applied exactly once, also for the styled entries, which are derived in
    // two steps.
    EXPECT_EQ(base_size + c.delta, list.GetFontSize());
    EXPECT_EQ(c.style, list.GetFontStyle());
    EXPECT_EQ(c.weight, list.GetFontWeight());
    const Font& font = bundle().GetFontWithDelta(c.delta, c.style, c.weight);
    EXPECT_EQ(list.GetPrimaryFont().GetFontSize(), font.GetFontSize());
    EXPECT_EQ(c.weight, font.GetWeight());
    lists.push_back(&list);
  }
  // Later entries never move the ones handed out before.
  for (size_t i = 0; i < lists.size(); ++i) {
    const auto& c = kCases[i];
    EXPECT_EQ(lists[i], &bundle().GetFontListWithDelta(c.delta, c.style, c.weight));
  }
}

TEST_F(ResourceBundleFontTest, FontsAreAskedForOnOneSequence) {
  bundle().GetFontListWithDelta(0, Font::NORMAL, Font::Weight::NORMAL);
  // The death statement runs in a child process, so the failed CHECK on the second thread does not
  // end the test run.
  EXPECT_DEATH(
      {
        std::thread other([this] { bundle().GetFontWithDelta(1, Font::NORMAL, Font::Weight::NORMAL); });
        other.join();
      },
      "Check failed: sequence_checker_.CalledOnValidSequence\\(\\). ");
}

// Uses TEST rather than the fixture, whose SetUp() would create the instance.
TEST(ResourceBundleTest, SharedInstanceMustExist) {
  EXPECT_DEATH(ResourceBundle::GetSharedInstance(), "Check failed: g_shared_instance_ != NULL. ");
}

}  // namespace
}  // namespace ui
