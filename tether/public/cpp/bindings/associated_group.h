#ifndef TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_H_
#define TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_H_

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "tether/public/cpp/bindings/associated_group_controller.h"

namespace tether {

// The interfaces that share one pipe, named by their group controller. An
// endpoint may still be pending association when its group is asked for, so
// the controller can also come from a getter, asked on first use.
class AssociatedGroup {
 public:
  using ControllerGetter = base::Callback<AssociatedGroupController*()>;

  AssociatedGroup();
  explicit AssociatedGroup(scoped_refptr<AssociatedGroupController> controller);
  explicit AssociatedGroup(const ControllerGetter& controller_getter);
  AssociatedGroup(const AssociatedGroup& other);
  AssociatedGroup& operator=(const AssociatedGroup& other);
  // Releases the controller, then the getter.
  ~AssociatedGroup();

  // Null while the getter has none to give; once one is given, the group
  // keeps it.
  AssociatedGroupController* GetController();

 private:
  ControllerGetter controller_getter_;
  scoped_refptr<AssociatedGroupController> controller_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_H_
