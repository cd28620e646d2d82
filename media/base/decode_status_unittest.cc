/*
 * Streams each named DecodeStatus into a fresh string stream and compares the text; the last case
 * casts 3, one past DECODE_ERROR, and expects no output.
 */
#include "media/base/decode_status.h"

#include <sstream>

#include "gtest/gtest.h"

namespace media {

TEST(DecodeStatusTest, Print) {
  const struct {
    DecodeStatus status;
    const char* text;
  } kCases[] = {
      {DecodeStatus::OK, "DecodeStatus::OK"},
      {DecodeStatus::ABORTED, "DecodeStatus::ABORTED"},
      {DecodeStatus::DECODE_ERROR, "DecodeStatus::DECODE_ERROR"},
      {static_cast<DecodeStatus>(3), ""},
  };
  for (const auto& c : kCases) {
    std::ostringstream s;
    s << c.status;
    EXPECT_EQ(c.text, s.str());
  }
}

}  // namespace media
