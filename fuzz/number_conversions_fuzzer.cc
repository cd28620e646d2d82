// Numbers are read from switches, manifests and key sets.

#include <stddef.h>
#include <stdint.h>

#include <cmath>
#include <string>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  int i;
  unsigned u;
  size_t z;
  uint32_t h;
  base::StringToInt(input, &i);
  base::StringToUint(input, &u);
  base::StringToSizeT(input, &z);
  base::HexStringToInt(input, &i);
  base::HexStringToUInt(input, &h);

  double d;
  if (base::StringToDouble(input, &d) && std::isfinite(d)) {
    // The shortest text must read back to the same value.
    double again;
    base::StringToDouble(base::DoubleToString(d), &again);
    CHECK(again == d);
  }
  return 0;
}
