// Numbers arrive as text from switches, JSON and trace configuration.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"

// Feeds the raw input to the integer, hex and floating-point parsers, and checks that accepted int
// and double values survive being printed and parsed again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  int int_value;
  if (base::StringToInt(input, &int_value)) {
    int again;
    CHECK(base::StringToInt(base::IntToString(int_value), &again));
    CHECK_EQ(int_value, again);
  }
  unsigned uint_value;
  base::StringToUint(input, &uint_value);
  size_t size_value;
  base::StringToSizeT(input, &size_value);
  base::HexStringToInt(input, &int_value);
  uint32_t hex_value;
  base::HexStringToUInt(input, &hex_value);

  // Every double must survive the trip through its shortest text.
  double value;
  const bool parsed = base::StringToDouble(input, &value);
  const std::string text = base::DoubleToString(value);
  // The longest form, such as -1.7976931348623157e+308, has 24 characters.
  CHECK_LT(text.size(), 25u);
  // The self-comparison is false only for NaN, which need not keep its bits.
  if (parsed && value == value) {
    double back;
    CHECK(base::StringToDouble(text, &back)) << text;
    // Comparing bytes also tells -0.0 from 0.0, which == would not.
    CHECK_EQ(0, memcmp(&value, &back, sizeof(value))) << text;
  }
  return 0;
}
