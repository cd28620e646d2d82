/*
 * Turns two enums into text for streams: a value with a name prints as that name with its enum in
 * front, and another prints as a message with its number.
 */
#include "media/tether/remoting_enum_printers.h"

namespace media {
namespace tetherm {

std::ostream& operator<<(std::ostream& os, RemotingStopReason value) {
  // Without a default, a value that matches no case leaves the switch and reaches the last return:
  // 6 prints as "Unknown RemotingStopReason value: 6".
  switch (value) {
    case RemotingStopReason::ROUTE_TERMINATED:
      return os << "RemotingStopReason::ROUTE_TERMINATED";
    case RemotingStopReason::LOCAL_PLAYBACK:
      return os << "RemotingStopReason::LOCAL_PLAYBACK";
    case RemotingStopReason::SOURCE_GONE:
      return os << "RemotingStopReason::SOURCE_GONE";
    case RemotingStopReason::MESSAGE_SEND_FAILED:
      return os << "RemotingStopReason::MESSAGE_SEND_FAILED";
    case RemotingStopReason::DATA_SEND_FAILED:
      return os << "RemotingStopReason::DATA_SEND_FAILED";
    case RemotingStopReason::UNEXPECTED_FAILURE:
      return os << "RemotingStopReason::UNEXPECTED_FAILURE";
  }
  // The cast selects the stream's integer output; streaming |value| itself would call this
  // operator again without end.
  return os << "Unknown RemotingStopReason value: " << static_cast<int32_t>(value);
}

std::ostream& operator<<(std::ostream& os, RemotingStartFailReason value) {
  switch (value) {
    case RemotingStartFailReason::CANNOT_START_MULTIPLE:
      return os << "RemotingStartFailReason::CANNOT_START_MULTIPLE";
    case RemotingStartFailReason::ROUTE_TERMINATED:
      return os << "RemotingStartFailReason::ROUTE_TERMINATED";
  }
  return os << "Unknown RemotingStartFailReason value: " << static_cast<int32_t>(value);
}

}  // namespace tetherm
}  // namespace media
