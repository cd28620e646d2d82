#ifndef UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_H_
#define UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_H_

namespace ui {

// The platform's own form of an accelerator.
class PlatformAccelerator {
 public:
  virtual ~PlatformAccelerator() = default;
};

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_H_
