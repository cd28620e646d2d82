#import "ui/base/cocoa/menu_controller.h"

#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#import "platform/app_kit/app_kit_additions.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/accelerators/platform_accelerator_cocoa.h"
#import "ui/base/cocoa/test/cocoa_ui_test.h"
#include "ui/base/cocoa/test/scoped_fonts_for_testing.h"
#import "ui/base/l10n/l10n_util_mac.h"
#include "ui/base/models/menu_model.h"
#include "ui/gfx/image/image.h"

// Counts the controller's notifications.
@interface MenuNotificationCounter : NSObject {
 @public
  int opened_;
  int closed_;
}
@end

@implementation MenuNotificationCounter
- (void)opened:(NSNotification*)notification {
  ++opened_;
}
- (void)closed:(NSNotification*)notification {
  ++closed_;
}
@end

namespace ui {
namespace {

// A menu model of plain records, logging what the controller tells it.
class FakeMenuModel : public MenuModel {
 public:
  struct Item {
    int type = 0;
    std::string label;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    bool dynamic = false;
    NSString* key_equivalent = nil;
    NSImage* icon = nil;
    FakeMenuModel* submenu = nullptr;
  };

  explicit FakeMenuModel(std::string* log) : log_(log) {}

  std::vector<Item> items;

  int ItemCount() const override { return static_cast<int>(items.size()); }
  int ItemType(int index) const override { return items[index].type; }
  base::string16 ItemLabel(int index) const override {
    return base::ASCIIToUTF16(items[index].label);
  }
  bool ItemLabelIsDynamic(int index) const override { return items[index].dynamic; }
  const gfx::FontList* ItemLabelFontList(int index) const override { return nullptr; }
  bool ItemAccelerator(int index, Accelerator* accelerator) const override {
    if (!items[index].key_equivalent)
      return false;
    accelerator->set_platform_accelerator(std::make_unique<PlatformAcceleratorCocoa>(
        items[index].key_equivalent, NSCommandKeyMask | NSShiftKeyMask));
    return true;
  }
  bool ItemChecked(int index) const override { return items[index].checked; }
  bool ItemIcon(int index, gfx::Image* icon) const override {
    if (!items[index].icon)
      return false;
    *icon = gfx::Image([items[index].icon retain]);
    return true;
  }
  bool ItemEnabled(int index) const override { return items[index].enabled; }
  bool ItemVisible(int index) const override { return items[index].visible; }
  MenuModel* ItemSubmenu(int index) const override { return items[index].submenu; }
  void ItemActivated(int index, int event_flags) override {
    log_->append("activated ").append(items[index].label).append(" ");
  }
  void MenuOpening() override { log_->append("opening "); }
  void MenuClosing() override { log_->append("closing "); }

 private:
  std::string* log_;
};

FakeMenuModel::Item MakeItem(int type, const std::string& label) {
  FakeMenuModel::Item item;
  item.type = type;
  item.label = label;
  return item;
}

class MenuControllerTest : public CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    submodel_.items.push_back(MakeItem(0, "Inner"));
    model_.items.push_back(MakeItem(0, "&Open..."));
    model_.items.push_back(MakeItem(0, "Save"));
    model_.items.push_back(MakeItem(MenuModel::kTypeSeparator, ""));
    model_.items.push_back(MakeItem(MenuModel::kTypeSubmenu, "More"));
    model_.items[1].key_equivalent = @"s";
    model_.items[3].submenu = &submodel_;
  }

  std::string log_;
  FakeMenuModel model_{&log_};
  FakeMenuModel submodel_{&log_};
};

TEST_F(MenuControllerTest, BuildsTheMenuAndItsSubmenusFromTheModel) {
  MenuController* controller =
      [[[MenuController alloc] initWithModel:&model_ useWithPopUpButtonCell:NO] autorelease];
  NSMenu* menu = [controller menu];
  ASSERT_EQ(4, [menu numberOfItems]);
  EXPECT_EQ(controller, [menu delegate]);

  NSMenuItem* open = [menu itemAtIndex:0];
  EXPECT_STREQ("Open\u2026", [[open title] UTF8String]);
  EXPECT_EQ(0, [open tag]);
  EXPECT_EQ(controller, [open target]);
  EXPECT_TRUE(sel_isEqual(@selector(itemSelected:), [open action]));
  EXPECT_TRUE([[open keyEquivalent] isEqualToString:@""]);

  NSMenuItem* save = [menu itemAtIndex:1];
  EXPECT_EQ(1, [save tag]);
  EXPECT_TRUE([[save keyEquivalent] isEqualToString:@"s"]);
  EXPECT_EQ(static_cast<NSUInteger>(NSCommandKeyMask | NSShiftKeyMask),
            [save keyEquivalentModifierMask]);

  EXPECT_TRUE([[menu itemAtIndex:2] isSeparatorItem]);

  NSMenuItem* more = [menu itemAtIndex:3];
  // AppKit gives a submenu item its own target and action.
  EXPECT_EQ(nil, [more representedObject]);
  ASSERT_TRUE([more submenu]);
  ASSERT_EQ(1, [[more submenu] numberOfItems]);
  NSMenuItem* inner = [[more submenu] itemAtIndex:0];
  EXPECT_TRUE([[inner title] isEqualToString:@"Inner"]);

  // Each item goes back to its own model.
  [controller itemSelected:inner];
  [controller itemSelected:save];
  EXPECT_EQ("activated Inner activated Save ", log_);
}

TEST_F(MenuControllerTest, APopUpButtonMenuStartsWithAnEmptyItem) {
  FakeMenuModel empty(&log_);
  MenuController* controller =
      [[[MenuController alloc] initWithModel:&empty useWithPopUpButtonCell:YES] autorelease];
  ASSERT_EQ(1, [[controller menu] numberOfItems]);
  EXPECT_TRUE([[[[controller menu] itemAtIndex:0] title] isEqualToString:@""]);

  controller = [[[MenuController alloc] initWithModel:&empty useWithPopUpButtonCell:NO] autorelease];
  EXPECT_EQ(0, [[controller menu] numberOfItems]);
  // Without a model there is no menu.
  EXPECT_EQ(nil, [[[[MenuController alloc] init] autorelease] menu]);
}

TEST_F(MenuControllerTest, ValidationBringsItemsUpToDate) {
  NSImage* icon = [[[NSImage alloc] initWithSize:NSMakeSize(16, 16)] autorelease];
  [icon lockFocus];
  [[NSColor redColor] set];
  NSRectFill(NSMakeRect(0, 0, 16, 16));
  [icon unlockFocus];
  model_.items[0].dynamic = true;
  model_.items[0].icon = icon;
  MenuController* controller =
      [[[MenuController alloc] initWithModel:&model_ useWithPopUpButtonCell:NO] autorelease];
  NSMenuItem* open = [[controller menu] itemAtIndex:0];
  NSMenuItem* save = [[controller menu] itemAtIndex:1];
  EXPECT_TRUE([open image]);

  model_.items[0].label = "Close &&Quit";
  model_.items[0].icon = nil;
  model_.items[0].checked = true;
  model_.items[0].enabled = false;
  model_.items[1].label = "Not shown";
  model_.items[1].visible = false;
  EXPECT_FALSE([controller validateUserInterfaceItem:open]);
  EXPECT_TRUE([controller validateUserInterfaceItem:save]);

  EXPECT_TRUE([[open title] isEqualToString:@"Close &Quit"]);
  EXPECT_EQ(nil, [open image]);
  EXPECT_EQ(NSOnState, [open state]);
  EXPECT_FALSE([open isHidden]);
  // Only dynamic labels change.
  EXPECT_TRUE([[save title] isEqualToString:@"Save"]);
  EXPECT_EQ(NSOffState, [save state]);
  EXPECT_TRUE([save isHidden]);
  model_.items[1].visible = true;
  [controller validateUserInterfaceItem:save];
  EXPECT_FALSE([save isHidden]);

  // Items of other actions are not the controller's.
  NSMenuItem* other = [[[NSMenuItem alloc] initWithTitle:@"x"
                                                  action:@selector(copy:)
                                           keyEquivalent:@""] autorelease];
  EXPECT_FALSE([controller validateUserInterfaceItem:other]);
}

TEST_F(MenuControllerTest, TellsTheModelAndTheApplicationWhenTheMenuOpensAndCloses) {
  MenuController* controller =
      [[MenuController alloc] initWithModel:&model_ useWithPopUpButtonCell:NO];
  MenuNotificationCounter* counter = [[[MenuNotificationCounter alloc] init] autorelease];
  NSNotificationCenter* center = [NSNotificationCenter defaultCenter];
  [center addObserver:counter
             selector:@selector(opened:)
                 name:@"MenuControllerMenuWillOpen"
               object:controller];
  [center addObserver:counter
             selector:@selector(closed:)
                 name:@"MenuControllerMenuDidClose"
               object:controller];

  // Closing what never opened tells only the application.
  [controller menuDidClose:[controller menu]];
  [controller cancel];
  EXPECT_EQ("", log_);
  EXPECT_EQ(1, counter->closed_);

  [controller menuWillOpen:[controller menu]];
  EXPECT_TRUE([controller isMenuOpen]);
  [controller menuDidClose:[controller menu]];
  EXPECT_FALSE([controller isMenuOpen]);
  EXPECT_EQ("opening closing ", log_);
  EXPECT_EQ(1, counter->opened_);
  EXPECT_EQ(2, counter->closed_);

  // Cancelling an open menu closes it once; so does going away.
  log_.clear();
  [controller menuWillOpen:[controller menu]];
  [controller cancel];
  [controller cancel];
  EXPECT_EQ("opening closing ", log_);
  log_.clear();
  [controller menuWillOpen:[controller menu]];
  [controller release];
  EXPECT_EQ("opening closing ", log_);
  [center removeObserver:counter];
}

TEST_F(MenuControllerTest, LongTitlesAreElidedToTheMenuFont) {
  ScopedFontsForTesting fonts;
  const base::string16 title = base::ASCIIToUTF16("A rather long menu title");
  EXPECT_EQ(title, [MenuController elideMenuTitle:title toWidth:10000]);
  const base::string16 elided = [MenuController elideMenuTitle:title toWidth:60];
  EXPECT_LT(elided.size(), title.size());
  ASSERT_FALSE(elided.empty());
  EXPECT_EQ(0x2026, elided.back());
}

TEST(FixUpWindowsStyleLabelTest, TurnsMnemonicsIntoCocoaTitles) {
  const struct {
    const char* label;
    const char* title;
  } kCases[] = {
      {"&File", "File"},
      {"Save &&Quit", "Save &Quit"},
      {"Open...", "Open\u2026"},
      {"Print(&P)", "Print"},
      {"A..", "A.."},
      {"x&", "x"},
      {"Wait....", "Wait\u2026."},
      {"(&)", "()"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    NSString* title = l10n_util::FixUpWindowsStyleLabel(base::ASCIIToUTF16(c.label));
    EXPECT_STREQ(c.title, [title UTF8String]) << c.label;
  }
}

}  // namespace
}  // namespace ui
