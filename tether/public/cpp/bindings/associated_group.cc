/*
 * Finds a group's controller on demand, from the stored reference or else from the getter. Copies
 * made before the first answer each have to ask for themselves.
 */
#include "tether/public/cpp/bindings/associated_group.h"

#include <utility>

namespace tether {

AssociatedGroup::AssociatedGroup() = default;

AssociatedGroup::AssociatedGroup(scoped_refptr<AssociatedGroupController> controller)
    : controller_(std::move(controller)) {}

AssociatedGroup::AssociatedGroup(const ControllerGetter& controller_getter)
    : controller_getter_(controller_getter) {}

AssociatedGroup::AssociatedGroup(const AssociatedGroup& other) = default;

AssociatedGroup& AssociatedGroup::operator=(const AssociatedGroup& other) = default;

AssociatedGroup::~AssociatedGroup() = default;

AssociatedGroupController* AssociatedGroup::GetController() {
  // A null answer leaves controller_ empty, so the getter runs again on the next call.
  if (!controller_ && !controller_getter_.is_null())
    controller_ = controller_getter_.Run();
  return controller_.get();
}

}  // namespace tether
