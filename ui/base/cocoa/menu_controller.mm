#import "ui/base/cocoa/menu_controller.h"

#include "base/logging.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/accelerators/platform_accelerator_cocoa.h"
#import "platform/app_kit/app_kit_additions.h"
#import "ui/base/l10n/l10n_util_mac.h"
#include "ui/base/models/menu_model.h"
#import "ui/events/cocoa/cocoa_event_utils.h"
#include "ui/gfx/image/image.h"
#include "ui/gfx/native_font_name_ns.h"
#include "ui/gfx/text_constants.h"

NSString* const kMenuControllerMenuWillOpenNotification = @"MenuControllerMenuWillOpen";
NSString* const kMenuControllerMenuDidCloseNotification = @"MenuControllerMenuDidClose";

namespace {

// The model an item was made from.
ui::MenuModel* ModelOfItem(id item) {
  return static_cast<ui::MenuModel*>([[item representedObject] pointerValue]);
}

}  // namespace

@implementation MenuController

+ (base::string16)elideMenuTitle:(const base::string16&)title toWidth:(int)width {
  gfx::NativeFontName menuFont = gfx::NativeFontNameFromNSFont([NSFont menuBarFontOfSize:0]);
  return gfx::ElideTextInFont(title, menuFont, width, gfx::ELIDE_TAIL);
}

- (id)init {
  return [super init];
}

- (id)initWithModel:(ui::MenuModel*)model useWithPopUpButtonCell:(BOOL)useWithPopUpButtonCell {
  if ((self = [super init])) {
    model_ = model;
    useWithPopUpButtonCell_ = useWithPopUpButtonCell;
    [self menu];
  }
  return self;
}

- (void)dealloc {
  [menu_ setDelegate:nil];
  // The model may go with the owner of this controller: close first.
  [self cancel];
  model_ = NULL;
  [menu_ release];
  [super dealloc];
}

- (NSMenu*)menu {
  if (!menu_ && model_) {
    menu_ = [[self menuFromModel:model_] retain];
    [menu_ setDelegate:(id)self];
    if (useWithPopUpButtonCell_) {
      // The pop-up button cell shows its first item as its title.
      NSMenuItem* titleItem = [[[NSMenuItem alloc] initWithTitle:@""
                                                          action:NULL
                                                   keyEquivalent:@""] autorelease];
      [menu_ insertItem:titleItem atIndex:0];
    }
  }
  return menu_;
}

- (NSMenu*)menuFromModel:(ui::MenuModel*)model {
  NSMenu* menu = [[[NSMenu alloc] initWithTitle:@""] autorelease];
  const int count = model->ItemCount();
  for (int index = 0; index < count; ++index) {
    if (model->ItemType(index) == ui::MenuModel::kTypeSeparator)
      [self addSeparatorToMenu:menu atIndex:index];
    else
      [self addItemToMenu:menu atIndex:index fromModel:model];
  }
  return menu;
}

- (int)maxWidthForMenuModel:(ui::MenuModel*)model modelIndex:(int)modelIndex {
  return -1;
}

- (void)addSeparatorToMenu:(NSMenu*)menu atIndex:(int)index {
  [menu insertItem:[NSMenuItem separatorItem] atIndex:index];
}

- (void)addItemToMenu:(NSMenu*)menu atIndex:(NSInteger)index fromModel:(ui::MenuModel*)model {
  const int modelIndex = static_cast<int>(index);
  base::string16 label = model->ItemLabel(modelIndex);
  const int maxWidth = [self maxWidthForMenuModel:model modelIndex:modelIndex];
  if (maxWidth != -1)
    label = [MenuController elideMenuTitle:label toWidth:maxWidth];

  NSMenuItem* item =
      [[[NSMenuItem alloc] initWithTitle:l10n_util::FixUpWindowsStyleLabel(label)
                                  action:@selector(itemSelected:)
                           keyEquivalent:@""] autorelease];

  gfx::Image icon;
  if (model->ItemIcon(modelIndex, &icon) && !icon.IsEmpty())
    [item setImage:icon.ToNSImage()];

  if (model->ItemType(modelIndex) == ui::MenuModel::kTypeSubmenu) {
    [item setTarget:nil];
    [item setAction:NULL];
    [item setSubmenu:[self menuFromModel:model->ItemSubmenu(modelIndex)]];
  } else {
    // Each item carries its own (sub)model.
    [item setTag:modelIndex];
    [item setTarget:self];
    [item setRepresentedObject:[NSValue valueWithPointer:model]];
    ui::Accelerator accelerator;
    if (model->ItemAccelerator(modelIndex, &accelerator)) {
      const ui::PlatformAcceleratorCocoa* keyEquivalent =
          static_cast<const ui::PlatformAcceleratorCocoa*>(accelerator.platform_accelerator());
      if (keyEquivalent) {
        [item setKeyEquivalent:keyEquivalent->characters()];
        [item setKeyEquivalentModifierMask:keyEquivalent->modifier_mask()];
      }
    }
  }
  [menu insertItem:item atIndex:index];
}

- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item {
  if (!sel_isEqual([item action], @selector(itemSelected:)))
    return NO;

  const int modelIndex = static_cast<int>([item tag]);
  ui::MenuModel* model = ModelOfItem(item);
  CHECK(model);
  if (!model)
    return NO;
  CHECK([(id)item isKindOfClass:[NSMenuItem class]]);
  NSMenuItem* menuItem = (NSMenuItem*)item;

  [menuItem setState:model->ItemChecked(modelIndex) ? NSOnState : NSOffState];
  [menuItem setHidden:!model->ItemVisible(modelIndex)];
  if (model->ItemLabelIsDynamic(modelIndex)) {
    [menuItem setTitle:l10n_util::FixUpWindowsStyleLabel(model->ItemLabel(modelIndex))];
    gfx::Image icon;
    model->ItemIcon(modelIndex, &icon);
    [menuItem setImage:icon.IsEmpty() ? nil : icon.ToNSImage()];
  }
  const gfx::FontList* fontList = model->ItemLabelFontList(modelIndex);
  if (fontList) {
    NSFont* font = gfx::NSFontFromNativeFontName(gfx::GetPrimaryNativeFontName(*fontList));
    // A family this AppKit lacks keeps the menu's font.
    if (font) {
      NSDictionary* attributes = [NSDictionary dictionaryWithObject:font
                                                             forKey:NSFontAttributeName];
      NSAttributedString* title =
          [[[NSAttributedString alloc] initWithString:[menuItem title]
                                           attributes:attributes] autorelease];
      [menuItem setAttributedTitle:title];
    }
  }
  return model->ItemEnabled(modelIndex);
}

- (void)itemSelected:(id)sender {
  const int modelIndex = static_cast<int>([sender tag]);
  ui::MenuModel* model = ModelOfItem(sender);
  CHECK(model);
  if (model)
    model->ItemActivated(modelIndex, ui::EventFlagsFromNative([NSApp currentEvent]));
}

- (void)cancel {
  if (!isMenuOpen_)
    return;
  [menu_ cancelTracking];
  model_->MenuClosing();
  isMenuOpen_ = NO;
}

- (BOOL)isMenuOpen {
  return isMenuOpen_;
}

- (ui::MenuModel*)model {
  return model_;
}

- (void)setModel:(ui::MenuModel*)model {
  model_ = model;
}

- (BOOL)useWithPopUpButtonCell {
  return useWithPopUpButtonCell_;
}

- (void)setUseWithPopUpButtonCell:(BOOL)useWithPopUpButtonCell {
  useWithPopUpButtonCell_ = useWithPopUpButtonCell;
}

- (void)menuWillOpen:(NSMenu*)menu {
  isMenuOpen_ = YES;
  model_->MenuOpening();
  [[NSNotificationCenter defaultCenter] postNotificationName:kMenuControllerMenuWillOpenNotification
                                                      object:self];
}

- (void)menuDidClose:(NSMenu*)menu {
  if (isMenuOpen_) {
    model_->MenuClosing();
    isMenuOpen_ = NO;
  }
  [[NSNotificationCenter defaultCenter] postNotificationName:kMenuControllerMenuDidCloseNotification
                                                      object:self];
}

@end
