#ifndef UI_BASE_ACCELERATORS_ACCELERATOR_H_
#define UI_BASE_ACCELERATORS_ACCELERATOR_H_

#include <memory>

#include "ui/base/accelerators/platform_accelerator.h"

namespace ui {

// A keyboard shortcut: a key and its modifier keys, with the platform's
// own form of it where the platform needs one (a Cocoa key equivalent).
class Accelerator {
 public:
  // The event type of a key press, the accelerators' default.
  static constexpr int kKeyPressedEventType = 7;

  Accelerator();
  Accelerator(const Accelerator&) = delete;
  Accelerator& operator=(const Accelerator&) = delete;
  ~Accelerator();

  // 0 for no key.
  int key_code() const { return key_code_; }
  int type() const { return type_; }
  // ui::EventFlags bits.
  int modifiers() const { return modifiers_; }
  const PlatformAccelerator* platform_accelerator() const { return platform_accelerator_.get(); }

  void set_key_code(int key_code) { key_code_ = key_code; }
  void set_modifiers(int modifiers) { modifiers_ = modifiers; }
  void set_platform_accelerator(std::unique_ptr<PlatformAccelerator> platform_accelerator) {
    platform_accelerator_ = std::move(platform_accelerator);
  }

 private:
  int key_code_;
  int type_;
  int modifiers_;
  std::unique_ptr<PlatformAccelerator> platform_accelerator_;
};

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_ACCELERATOR_H_
