#include "base/mac/foundation_util.h"

namespace base {
namespace mac {

const char* BaseBundleID() {
  return "org.orbelle.Orbelle";
}

bool AmIBundled() {
  return false;
}

}  // namespace mac
}  // namespace base
