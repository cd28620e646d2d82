/*
 * Takes one tracker through adding, removing and closing twice, collecting the ids that the
 * callback receives.
 */
#include "media/cdm/cdm_session_tracker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// Binding |closed| leaves a callback that takes just the session id.
void Collect(std::vector<std::string>* closed, const std::string& session_id) {
  closed->push_back(session_id);
}

}  // namespace

TEST(CdmSessionTrackerTest, CloseRemainingSessions) {
  CdmSessionTracker tracker;
  EXPECT_FALSE(tracker.HasRemainingSessions());
  tracker.AddSession("1");
  tracker.AddSession("2");
  tracker.AddSession("3");
  // The repeated "2" must be reported once, and removing the absent "4" must change nothing.
  tracker.AddSession("2");
  tracker.RemoveSession("3");
  tracker.RemoveSession("4");
  EXPECT_TRUE(tracker.HasRemainingSessions());

  std::vector<std::string> closed;
  tracker.CloseRemainingSessions(base::Bind(&Collect, &closed));
  // The set has no fixed order, so sort before comparing.
  std::sort(closed.begin(), closed.end());
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), closed);
  EXPECT_FALSE(tracker.HasRemainingSessions());

  closed.clear();
  tracker.CloseRemainingSessions(base::Bind(&Collect, &closed));
  EXPECT_TRUE(closed.empty());
}

}  // namespace media
