#ifndef TETHER_EDK_SYSTEM_PORTS_NODE_DELEGATE_H_
#define TETHER_EDK_SYSTEM_PORTS_NODE_DELEGATE_H_

#include <stddef.h>

#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports/name.h"
#include "tether/edk/system/ports/port_ref.h"
#include "tether/edk/system/ports/user_data.h"

namespace tether {
namespace edk {
namespace ports {

// Everything that leaves a node goes through its delegate.
class NodeDelegate {
 public:
  virtual ~NodeDelegate() {}

  // May be called with the node lock and a port lock held.
  virtual void GenerateRandomPortName(PortName* port_name) = 0;

  // A message with |num_header_bytes| writable header bytes, no ports and no
  // payload. May be called with locks held.
  virtual void AllocMessage(size_t num_header_bytes, ScopedMessage* message) = 0;

  // Delivers |message| to |node|, which may be this node. Often called with
  // locks held, so a message for this node must be queued and accepted
  // later, never on the same call stack.
  virtual void ForwardMessage(const NodeName& node, ScopedMessage message) = 0;

  // Delivers |message| to every known node. Called with no lock held.
  virtual void BroadcastMessage(ScopedMessage message) = 0;

  // The port's readability or peer closure may have changed. Called with no
  // lock held.
  virtual void PortStatusChanged(const PortRef& port) = 0;

  // The same, with the port's user data as the caller read it under the
  // lock it held for the change, so that it need not be looked up again.
  virtual void PortStatusChangedWithUserData(const PortRef& port,
                                             const scoped_refptr<UserData>& /* user_data */) {
    PortStatusChanged(port);
  }
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_NODE_DELEGATE_H_
