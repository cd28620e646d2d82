#ifndef TETHER_EDK_SYSTEM_AWAKABLE_H_
#define TETHER_EDK_SYSTEM_AWAKABLE_H_

#include <stdint.h>

#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// Something a dispatcher wakes, under its own lock, when its state comes to
// satisfy or can no longer satisfy the signals it was registered for.
class Awakable {
 public:
  // Returns false to ask the list to drop the registration. Must not call
  // back into the dispatcher that wakes it. One that keeps its registration
  // takes no later wake: its dispatcher may leave it out of the state
  // changes that follow.
  virtual bool Awake(TetherResult result, uintptr_t context) = 0;

 protected:
  virtual ~Awakable() = default;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_AWAKABLE_H_
