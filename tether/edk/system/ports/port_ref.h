#ifndef TETHER_EDK_SYSTEM_PORTS_PORT_REF_H_
#define TETHER_EDK_SYSTEM_PORTS_PORT_REF_H_

#include "base/memory/ref_counted.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

class Port;

// How every layer above the node holds a port: its name and the port.
class PortRef {
 public:
  PortRef();
  PortRef(const PortName& name, scoped_refptr<Port> port);
  PortRef(const PortRef& other);
  PortRef& operator=(const PortRef& other);
  ~PortRef();

  const PortName& name() const { return name_; }
  Port* port() const { return port_.get(); }

 private:
  PortName name_;
  scoped_refptr<Port> port_;
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_PORT_REF_H_
