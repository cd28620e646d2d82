/*
 * Checks both printers against a table that pairs raw integers with the expected text, covering
 * each name they know and numbers just outside.
 */
#include "media/tether/remoting_enum_printers.h"

#include <sstream>
#include <string>

#include "gtest/gtest.h"

namespace media {
namespace tetherm {
namespace {

// Casting from int makes values that no enumerator names. T appears only inside the body, so
// callers must spell it out.
template <typename T>
std::string Print(int value) {
  std::ostringstream out;
  out << static_cast<T>(value);
  return out.str();
}

// The raw numbers also pin the enumerators' values: swapping two would make their rows fail.
TEST(RemotingEnumPrintersTest, NamesAndUnknownValues) {
  const struct {
    std::string printed;
    std::string expected;
  } cases[] = {
      {Print<RemotingStopReason>(0), "RemotingStopReason::ROUTE_TERMINATED"},
      {Print<RemotingStopReason>(1), "RemotingStopReason::LOCAL_PLAYBACK"},
      {Print<RemotingStopReason>(2), "RemotingStopReason::SOURCE_GONE"},
      {Print<RemotingStopReason>(3), "RemotingStopReason::MESSAGE_SEND_FAILED"},
      {Print<RemotingStopReason>(4), "RemotingStopReason::DATA_SEND_FAILED"},
      {Print<RemotingStopReason>(5), "RemotingStopReason::UNEXPECTED_FAILURE"},
      {Print<RemotingStopReason>(6), "Unknown RemotingStopReason value: 6"},
      {Print<RemotingStopReason>(-1), "Unknown RemotingStopReason value: -1"},
      {Print<RemotingStartFailReason>(0), "RemotingStartFailReason::CANNOT_START_MULTIPLE"},
      {Print<RemotingStartFailReason>(1), "RemotingStartFailReason::ROUTE_TERMINATED"},
      {Print<RemotingStartFailReason>(2), "Unknown RemotingStartFailReason value: 2"},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each row that differs.
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, c.printed);
}

}  // namespace
}  // namespace tetherm
}  // namespace media
