/*
 * Checks how a cadence estimator fits video frames onto display refreshes, where each cadence
 * entry is the number of render intervals one frame stays up. Tables pair a frame rate and a
 * render rate with an allowed drift and a pattern written as text. A helper parses that text,
 * resets the estimator, feeds it one update and compares the pattern frame by frame. Later tests
 * bypass the helper, because they need several updates in a row without a reset or a different
 * time limit.
 */
#include "media/filters/video_cadence_estimator.h"

#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// Dividing a nominal rate by this gives the NTSC rate: 24 becomes about 23.976 and 60 about 59.94.
const double kNtsc = 1.001;

// Length of one period at a nonzero rate; 60 gives about 16.67 ms.
base::TimeDelta Interval(double hertz) {
  return base::TimeDelta::FromSecondsD(1.0 / hertz);
}

// Inverse of CadenceToString: "[3:2]" loses its brackets and splits into 3 and 2, while "[]"
// leaves nothing to split and yields an empty cadence. A malformed table entry stops the run
// through CHECK.
VideoCadenceEstimator::Cadence CreateCadenceFromString(const std::string& cadence) {
  CHECK_EQ('[', cadence.front());
  CHECK_EQ(']', cadence.back());
  VideoCadenceEstimator::Cadence result;
  for (const std::string& token : base::SplitString(cadence.substr(1, cadence.size() - 2), ":",
                                                    base::kTrimWhitespace, base::kSplitAll)) {
    int value = 0;
    CHECK(base::StringToInt(token, &value)) << token;
    result.push_back(value);
  }
  return result;
}

// Rates are per second, the drift is in microseconds, and "[]" in expected means that no cadence
// may be found.
struct CadenceCase {
  double frame_rate;
  double render_rate;
  int64_t drift_us;
  const char* expected;
};

void VerifyCadence(VideoCadenceEstimator* estimator,
                   const CadenceCase& c,
                   base::TimeDelta deviation) {
  SCOPED_TRACE(base::StringPrintf("Checking %.03f fps into %0.03f", c.frame_rate, c.render_rate));
  const VideoCadenceEstimator::Cadence expected = CreateCadenceFromString(c.expected);
  // Drops what an earlier row left behind, so an update reports a change exactly when it finds a
  // cadence.
  estimator->Reset();
  // The render interval comes before the frame interval, the reverse of the field order in
  // CadenceCase. Both are TimeDelta, so a swap would still compile.
  const bool changed =
      estimator->UpdateCadenceEstimate(Interval(c.render_rate), Interval(c.frame_rate), deviation,
                                       base::TimeDelta::FromMicroseconds(c.drift_us));
  EXPECT_EQ(changed, estimator->has_cadence());
  EXPECT_EQ(expected.empty(), !estimator->has_cadence());
  // An empty pattern would make the modulo below divide by zero, and a missing cadence has already
  // failed the check above.
  if (expected.empty() || !estimator->has_cadence())
    return;
  EXPECT_EQ(expected.size(), estimator->cadence_size_for_testing());
  // Two repetitions, so a rotated pattern fails.
  for (size_t i = 0; i < 2 * expected.size(); ++i)
    ASSERT_EQ(expected[i % expected.size()], estimator->GetCadenceForFrame(i)) << i;
}

class VideoCadenceEstimatorTest : public testing::Test {
 protected:
  VideoCadenceEstimatorTest() : estimator_(base::TimeDelta::FromSeconds(8)) {
    // With no hysteresis a single update takes effect at once, which VerifyCadence relies on.
    estimator_.set_cadence_hysteresis_threshold_for_testing(base::TimeDelta());
  }
  VideoCadenceEstimator estimator_;
};

}  // namespace

TEST(VideoCadenceEstimatorHelpersTest, ConstructCadenceAndText) {
  // In each row the entries of the text add up to the first number, and their count is the second:
  // 12 and 5 give 2+3+2+3+2.
  const struct {
    int k, n;
    const char* text;
  } kCases[] = {{5, 2, "[3:2]"},     {12, 5, "[2:3:2:3:2]"}, {6, 5, "[1:1:2:1:1]"},
                {5, 3, "[2:1:2]"},   {3, 2, "[2:1]"},        {7, 3, "[2:3:2]"},
                {1, 2, "[1:0]"},     {2, 3, "[1:0:1]"},      {1, 5, "[1:0:0:0:0]"},
                {2, 5, "[1:0:0:1:0]"}, {3, 5, "[1:0:1:0:1]"}, {60, 1, "[60]"}};
  VideoCadenceEstimator estimator(base::TimeDelta::FromSeconds(8));
  for (const auto& c : kCases)
    EXPECT_EQ(c.text, estimator.CadenceToString(ConstructCadence(c.k, c.n))) << c.k << "/" << c.n;
  EXPECT_EQ("[]", estimator.CadenceToString(VideoCadenceEstimator::Cadence()));
  EXPECT_TRUE(CreateCadenceFromString("[]").empty());
  EXPECT_EQ(5u, CreateCadenceFromString("[1:0:0:1:0]").size());
}

TEST_F(VideoCadenceEstimatorTest, CadenceCalculations) {
  // Each drift is the larger of half a frame interval and one render interval: 24 fps into 60 Hz
  // gives 20833, half of 41666, but 50 fps gives 16666, since half a frame is only 10000. For 29.5
  // fps, "[2]" would slip about 0.57 ms per frame, some 133 ms over the fixture's 8 seconds, so no
  // cadence is expected.
  const CadenceCase kCases[] = {
      {1, 60 / kNtsc, 500000, "[60]"},
      {24, 60, 20833, "[3:2]"},
      {24 / kNtsc, 60, 20854, "[3:2]"},
      {24, 60 / kNtsc, 20833, "[3:2]"},
      {25, 60, 20000, "[2:3:2:3:2]"},
      {25 / kNtsc, 60, 20019, "[2:3:2:3:2]"},
      {25, 60 / kNtsc, 20000, "[2:3:2:3:2]"},
      {30, 60, 16666, "[2]"},
      {30 / kNtsc, 60, 16683, "[2]"},
      {29.5, 60, 16949, "[]"},
      {50, 60, 16666, "[1:1:2:1:1]"},
      {50 / kNtsc, 60, 16666, "[1:1:2:1:1]"},
      {50, 60 / kNtsc, 16683, "[1:1:2:1:1]"},
      {60 / kNtsc, 60, 16666, "[1]"},
      {60, 60 / kNtsc, 16683, "[1]"},
      {120, 60, 16666, "[1:0]"},
      {120 / kNtsc, 60, 16666, "[1:0]"},
      {120, 60 / kNtsc, 16683, "[1:0]"},
      {120, 24, 41666, "[1:0:0:0:0]"},
      {120, 48, 20833, "[1:0:0:1:0]"},
      {120, 72, 13888, "[1:0:1:0:1]"},
      {90, 60, 16666, "[1:0:1]"},
      {24 / kNtsc, 50, 20854, "[]"},
      {24, 50, 20833, "[]"},
      {25 / kNtsc, 50, 20019, "[2]"},
      {25, 50, 20000, "[2]"},
      {30 / kNtsc, 50, 20000, "[2:1:2]"},
      {30, 50, 20000, "[2:1:2]"},
      {60 / kNtsc, 50, 20000, "[]"},
      {60, 50, 20000, "[]"},
  };
  for (const auto& c : kCases)
    VerifyCadence(&estimator_, c, base::TimeDelta());
}

// At a playback rate near zero a frame lasts more render intervals than an
// int counts: there is no cadence, whatever the drift allowed.
TEST_F(VideoCadenceEstimatorTest, FramesTooLongForACadenceHaveNone) {
  for (int64_t drift_us : {int64_t{8000}, int64_t{8} * 1000 * 1000 * 1000}) {
    SCOPED_TRACE(drift_us);
    estimator_.Reset();
    // The frame lasts 1000 years, about 1.9e12 render intervals at 60 Hz against an int limit near
    // 2.1e9. The int64_t operand keeps the product of seconds itself from overflowing.
    EXPECT_FALSE(estimator_.UpdateCadenceEstimate(
        Interval(60), base::TimeDelta::FromSeconds(int64_t{60} * 60 * 24 * 365 * 1000),
        base::TimeDelta(), base::TimeDelta::FromMicroseconds(drift_us)));
    EXPECT_FALSE(estimator_.has_cadence());
  }
}

TEST_F(VideoCadenceEstimatorTest, CadenceCalculationWithLargeDrift) {
  const int64_t kHour = 3600000000;
  // With an hour of drift allowed, a one-entry pattern is accepted even when inexact: 25 fps into
  // 60 Hz is 2.4 intervals per frame and gives "[2]". 120 fps into 24 Hz is 0.2, yet the entry is
  // 1, not 0.
  const CadenceCase kCases[] = {
      {1, 60 / kNtsc, kHour, "[60]"}, {30, 60, kHour, "[2]"},       {30 / kNtsc, 60, kHour, "[2]"},
      {30, 60 / kNtsc, kHour, "[2]"}, {25, 60, kHour, "[2]"},       {25 / kNtsc, 60, kHour, "[2]"},
      {25, 60 / kNtsc, kHour, "[2]"}, {120, 24, kHour, "[1]"},      {120, 48, kHour, "[1]"},
      {120, 72, kHour, "[1]"},        {90, 60, kHour, "[1]"},
  };
  for (const auto& c : kCases)
    VerifyCadence(&estimator_, c, base::TimeDelta());
}

TEST_F(VideoCadenceEstimatorTest, CadenceCalculationWithLargeDeviation) {
  // The 30 ms deviation passed below exceeds the 16.7 ms render interval of the 60 Hz rows, which
  // lose their cadence, but not the 83.3 ms interval of the 12 Hz row.
  const CadenceCase kCases[] = {
      {1, 60, 500000, "[]"},
      {30, 60, 16666, "[]"},
      {25, 60, 20000, "[]"},
      {60, 12, 83333, "[1:0:0:0:0]"},
  };
  for (const auto& c : kCases)
    VerifyCadence(&estimator_, c, base::TimeDelta::FromMilliseconds(30));
}

TEST_F(VideoCadenceEstimatorTest, CadenceVariesWithAcceptableDriftAndGlitchTime) {
  const base::TimeDelta render_interval = Interval(60 / kNtsc);
  const base::TimeDelta frame_interval = Interval(120);
  const base::TimeDelta half_frame = frame_interval / 2;

  // Two frames last 16.667 ms against a render interval of 16.683 ms, so "[1:0]" drifts by about a
  // thousandth of the elapsed time. That is 8 ms in 8 seconds, above the 4.17 ms of half a frame
  // but below one render interval.
  EXPECT_FALSE(estimator_.UpdateCadenceEstimate(render_interval, frame_interval,
                                                base::TimeDelta(), half_frame));
  EXPECT_FALSE(estimator_.has_cadence());
  EXPECT_TRUE(estimator_.UpdateCadenceEstimate(render_interval, frame_interval,
                                               base::TimeDelta(), render_interval));
  EXPECT_EQ("[1:0]", estimator_.GetCadenceForTesting());

  // A shorter time to reach the drift admits the cadence at the small drift.
  VideoCadenceEstimator short_estimator(base::TimeDelta::FromSeconds(4));
  // Over 4 seconds the same drift is only about 4 ms, just inside half a frame.
  short_estimator.set_cadence_hysteresis_threshold_for_testing(base::TimeDelta());
  EXPECT_TRUE(short_estimator.UpdateCadenceEstimate(render_interval, frame_interval,
                                                    base::TimeDelta(), half_frame));
  EXPECT_EQ("[1:0]", short_estimator.GetCadenceForTesting());
}

TEST_F(VideoCadenceEstimatorTest, CadenceHystersisPreventsOscillation) {
  const base::TimeDelta render_interval = Interval(30);
  const base::TimeDelta with_cadence = Interval(60);
  const base::TimeDelta without_cadence = with_cadence * 0.75;
  // Two render intervals of threshold mean that a new result must hold for two updates in a row
  // before it takes effect.
  estimator_.set_cadence_hysteresis_threshold_for_testing(render_interval * 2);

  // The fourth step returns to the current cadence and cancels the pending loss from the third, so
  // the fifth starts counting afresh and only the sixth drops the cadence.
  const struct {
    base::TimeDelta frame_interval;
    bool changed;
    bool has_cadence;
  } kSteps[] = {{with_cadence, false, false},   {with_cadence, true, true},
                {without_cadence, false, true}, {with_cadence, false, true},
                {without_cadence, false, true}, {without_cadence, true, false}};
  int step = 0;
  for (const auto& s : kSteps) {
    SCOPED_TRACE(++step);
    EXPECT_EQ(s.changed,
              estimator_.UpdateCadenceEstimate(render_interval, s.frame_interval, base::TimeDelta(),
                                               base::TimeDelta::FromMicroseconds(8333)));
    EXPECT_EQ(s.has_cadence, estimator_.has_cadence());
  }
}

}  // namespace media
