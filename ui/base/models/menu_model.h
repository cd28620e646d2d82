#ifndef UI_BASE_MODELS_MENU_MODEL_H_
#define UI_BASE_MODELS_MENU_MODEL_H_

#include "base/strings/string16.h"

namespace gfx {
class FontList;
class Image;
}  // namespace gfx

namespace ui {

class Accelerator;

// A platform-neutral menu: items by index, each an ordinary item, a
// separator or a submenu, with the state the user sees. The platform's
// menu code asks it while building and showing the menu, and tells it what
// the user did. UI thread only.
class MenuModel {
 public:
  // Item types; any other value is an ordinary item.
  static constexpr int kTypeSeparator = 3;
  static constexpr int kTypeSubmenu = 5;

  virtual ~MenuModel() = default;

  virtual int ItemCount() const = 0;
  virtual int ItemType(int index) const = 0;
  virtual base::string16 ItemLabel(int index) const = 0;
  // Whether the label and icon change while the menu exists, so that they
  // are asked again each time the item is shown.
  virtual bool ItemLabelIsDynamic(int index) const = 0;
  // The font of the label, or null for the menu's own.
  virtual const gfx::FontList* ItemLabelFontList(int index) const = 0;
  // Fills |accelerator| with the item's keyboard shortcut when it has one.
  virtual bool ItemAccelerator(int index, Accelerator* accelerator) const = 0;
  virtual bool ItemChecked(int index) const = 0;
  // Fills |icon| when the item has one.
  virtual bool ItemIcon(int index, gfx::Image* icon) const = 0;
  virtual bool ItemEnabled(int index) const = 0;
  virtual bool ItemVisible(int index) const = 0;
  // The submenu of a kTypeSubmenu item; it lives as long as this model.
  virtual MenuModel* ItemSubmenu(int index) const = 0;
  // The user chose the item; |event_flags| are the ui::EventFlags of the
  // choice.
  virtual void ItemActivated(int index, int event_flags) = 0;
  // The menu is about to show, and has closed (or its tracking was
  // cancelled).
  virtual void MenuOpening() = 0;
  virtual void MenuClosing() = 0;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_MENU_MODEL_H_
