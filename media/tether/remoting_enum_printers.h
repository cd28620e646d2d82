#ifndef MEDIA_TETHER_REMOTING_ENUM_PRINTERS_H_
#define MEDIA_TETHER_REMOTING_ENUM_PRINTERS_H_

#include <ostream>

#include "media/tether/interfaces/remoting.tetherm.h"

namespace media {
namespace tetherm {

// "RemotingStopReason::NAME", or the number of an unknown value.
std::ostream& operator<<(std::ostream& os, RemotingStopReason value);
// "RemotingStartFailReason::NAME", or the number of an unknown value.
std::ostream& operator<<(std::ostream& os, RemotingStartFailReason value);

}  // namespace tetherm
}  // namespace media

#endif  // MEDIA_TETHER_REMOTING_ENUM_PRINTERS_H_
