/*
 * Defines PortRef's members where Port is complete, which counting its references needs; a
 * default-made one holds no port, and a copy shares its source's port.
 */
#include "tether/edk/system/ports/port_ref.h"

#include <utility>

#include "tether/edk/system/ports/port.h"

namespace tether {
namespace edk {
namespace ports {

PortRef::PortRef() {}

PortRef::PortRef(const PortName& name, scoped_refptr<Port> port)
    : name_(name), port_(std::move(port)) {}

PortRef::PortRef(const PortRef& other) = default;

PortRef& PortRef::operator=(const PortRef& other) {
  if (&other != this) {
    name_ = other.name_;
    port_ = other.port_;
  }
  return *this;
}

PortRef::~PortRef() {}

}  // namespace ports
}  // namespace edk
}  // namespace tether
