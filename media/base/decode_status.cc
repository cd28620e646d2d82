/*
 * Streams a DecodeStatus as text; the switch has no default, so a compiler can warn when a new
 * enumerator lacks its case.
 */
#include "media/base/decode_status.h"

#include <ostream>

namespace media {

std::ostream& operator<<(std::ostream& os, const DecodeStatus& status) {
  switch (status) {
    case DecodeStatus::OK:
      os << "DecodeStatus::OK";
      break;
    case DecodeStatus::ABORTED:
      os << "DecodeStatus::ABORTED";
      break;
    case DecodeStatus::DECODE_ERROR:
      os << "DecodeStatus::DECODE_ERROR";
      break;
  }
  return os;
}

}  // namespace media
