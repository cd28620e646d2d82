#ifndef UI_BASE_COCOA_MENU_CONTROLLER_H_
#define UI_BASE_COCOA_MENU_CONTROLLER_H_

#import <AppKit/AppKit.h>

#include "base/strings/string16.h"

namespace ui {
class MenuModel;
}

// Posted, with the controller as object, when its menu opens and closes.
extern NSString* const kMenuControllerMenuWillOpenNotification;
extern NSString* const kMenuControllerMenuDidCloseNotification;

// Makes an NSMenu of a ui::MenuModel, submenus included, and keeps the
// items' state in step with the model whenever AppKit validates them. A
// chosen item goes back to its (sub)model with the flags of the event that
// chose it. The model must outlive the menu. Main thread only.
// It is the menu's delegate (this AppKit's NSMenuDelegate protocol makes
// every method required, so it is not declared).
@interface MenuController : NSObject {
 @protected
  ui::MenuModel* model_;  // Weak.
  NSMenu* menu_;          // Strong; made on first use.
  BOOL useWithPopUpButtonCell_;
  BOOL isMenuOpen_;
}

// |title| cut at its end to |width| pixels of the menu-bar font.
+ (base::string16)elideMenuTitle:(const base::string16&)title toWidth:(int)width;

// No model and no menu.
- (id)init;
// Builds the menu at once. |useWithPopUpButtonCell| adds an empty first
// item, which a pop-up button cell shows as its title.
- (id)initWithModel:(ui::MenuModel*)model useWithPopUpButtonCell:(BOOL)useWithPopUpButtonCell;

// The menu, made from the model on first use.
- (NSMenu*)menu;

// An autoreleased menu of |model|'s items.
- (NSMenu*)menuFromModel:(ui::MenuModel*)model;

// The widest an item's title may be, or -1 for no limit (here). Subclasses
// that limit it have longer titles elided.
- (int)maxWidthForMenuModel:(ui::MenuModel*)model modelIndex:(int)modelIndex;

- (void)addSeparatorToMenu:(NSMenu*)menu atIndex:(int)index;
- (void)addItemToMenu:(NSMenu*)menu atIndex:(NSInteger)index fromModel:(ui::MenuModel*)model;

// Refreshes an item from its model; the answer is whether it is enabled.
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item;

// The action of every ordinary item.
- (void)itemSelected:(id)sender;

// Closes the menu when it is open.
- (void)cancel;

- (BOOL)isMenuOpen;
- (ui::MenuModel*)model;
- (void)setModel:(ui::MenuModel*)model;
- (BOOL)useWithPopUpButtonCell;
- (void)setUseWithPopUpButtonCell:(BOOL)useWithPopUpButtonCell;

// NSMenuDelegate.
- (void)menuWillOpen:(NSMenu*)menu;
- (void)menuDidClose:(NSMenu*)menu;

@end

#endif  // UI_BASE_COCOA_MENU_CONTROLLER_H_
