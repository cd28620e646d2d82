/*
 * Starts an accelerator with no key, no modifiers and the key-press type.
 */
#include "ui/base/accelerators/accelerator.h"

namespace ui {

Accelerator::Accelerator() : key_code_(0), type_(kKeyPressedEventType), modifiers_(0) {}

Accelerator::~Accelerator() = default;

}  // namespace ui
