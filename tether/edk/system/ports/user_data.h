#ifndef TETHER_EDK_SYSTEM_PORTS_USER_DATA_H_
#define TETHER_EDK_SYSTEM_PORTS_USER_DATA_H_

#include "base/memory/ref_counted.h"

namespace tether {
namespace edk {
namespace ports {

// What the embedder attaches to a port.
class UserData : public base::RefCountedThreadSafe<UserData> {
 protected:
  friend class base::RefCountedThreadSafe<UserData>;
  virtual ~UserData() {}
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_USER_DATA_H_
