/*
 * Feeds repeating sample patterns to a monitor running at 48000 Hz with a 5 ms time constant and
 * checks the settled level and the clip flag. Each scenario builds its own bus, and the
 * parameterized test plays silence, signal and silence again into one monitor, so both the rise
 * and the decay are covered. A separate test covers the empty scan, the sticky clip flag and
 * Reset().
 */
#include "media/audio/audio_power_monitor.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include <ostream>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

const int kSampleRate = 48000;
const int kFramesPerBuffer = 128;
const float kInf = std::numeric_limits<float>::infinity();

// The expected power is in dBFS and is compared after truncation to an integer: a 0.5 square wave
// has power 0.25, or -6.02 dBFS, and is listed as -6.
struct TestScenario {
  std::vector<std::vector<float>> channels;  // Pattern per channel, repeated.
  float expected_power;
  bool expected_clipped;
  float bad_sample = 0;  // Written into channel 0 at frame 64 when non-zero.

  std::unique_ptr<AudioBus> MakeBus() const {
    std::unique_ptr<AudioBus> bus =
        AudioBus::Create(static_cast<int>(channels.size()), kFramesPerBuffer);
    for (size_t ch = 0; ch < channels.size(); ++ch) {
      for (int i = 0; i < kFramesPerBuffer; ++i)
        bus->channel(ch)[i] = channels[ch][i % channels[ch].size()];
    }
    // NaN compares unequal to 0, so it is written too.
    if (bad_sample != 0)
      bus->channel(0)[kFramesPerBuffer / 2] = bad_sample;
    return bus;
  }
};

// Printed as its expectations rather than gtest's byte dump, which every
// process of the suite pays at start-up.
void PrintTo(const TestScenario& s, std::ostream* os) {
  *os << s.channels.size() << " channels, power " << s.expected_power
      << (s.expected_clipped ? ", clipped" : "");
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Powers, not levels in dB, are averaged over the channels: 0.25 and 1.0 give 0.625, listed as -2.
// The pattern with a single 4.0 has mean power 16 / 4 = 4, which the monitor clamps to 0 dBFS. The
// scenarios with a bad sample stay at negative infinity because their only channel is skipped.
const TestScenario kScenarios[] = {
    {{{0.01f, -0.01f}}, -40, false},
    {{{1.0f}}, 0, false},
    {{{-1.0f, 1.0f}}, 0, false},
    {{{0.5f, -0.5f, 0.5f, -0.5f}}, -6, false},
    {{{2.0f, -2.0f}}, 0, true},
    {{{2.0f, 0.0f, 0.0f, 0.0f}}, 0, true},
    {{{4.0f, 0.0f, 0.0f, 0.0f}}, 0, true},
    {{{0.01f, -0.01f}}, -kInf, false, kInf},
    {{{0.5f, -0.5f, 0.5f, -0.5f}}, -kInf, false, kNaN},
    {{{0.005f, -0.005f}, {0.005f, -0.005f}}, -46, false},
    {{{1.0f, -1.0f}, {-1.0f, 1.0f}}, 0, false},
    {{{0, 0, 0, 0}, {-1.0f, 1.0f, -1.0f, 1.0f}}, -3, false},
    {{{0.5f, -0.5f, 0.5f, -0.5f}, {0, 0, 0, 0}}, -9, false},
    {{{0.5f, -0.5f, 0.5f, -0.5f}, {-1.0f, 1.0f, -1.0f, 1.0f}}, -2, false},
    {{{1.0f, -1.0f, 0.75f, -0.75f, 0.5f, -0.5f, 0.25f, -0.25f},
      {0.25f, -0.25f, 0.5f, -0.5f, 0.75f, -0.75f, 1.0f, -1.0f}},
     -3,
     false},
};

}  // namespace

class AudioPowerMonitorTest : public ::testing::TestWithParam<TestScenario> {
 protected:
  AudioPowerMonitorTest()
      : monitor_(kSampleRate, base::TimeDelta::FromMilliseconds(5)) {}

  // Feeds |bus| 100 times; readings must move monotonically to |power| and
  // stay exactly there once reached.
  void FeedAndCheck(const AudioBus& bus, float power, bool clipped) {
    float last = -kInf;
    bool increasing = false;
    bool last_clipped = false;
    // 100 buffers are 12800 frames, about 53 time constants. Decay from full power to the 1e-10
    // floor takes about 23, so silence does reach negative infinity.
    for (int i = 0; i < 100; ++i) {
      monitor_.Scan(bus, bus.frames());
      const std::pair<float, bool> reading = monitor_.ReadCurrentPowerAndClip();
      // The first reading fixes the direction that later ones must keep.
      if (i == 0) {
        increasing = reading.first < power;
      } else {
        SCOPED_TRACE(testing::Message() << "goal=" << power << " last=" << last
                                        << " cur=" << reading.first);
        if (last == power)
          EXPECT_EQ(power, reading.first) << "Unstable at the goal";
        else if (increasing)
          EXPECT_LE(last, reading.first);
        else
          EXPECT_GE(last, reading.first);
      }
      last = reading.first;
      // Each read clears the flag, so the final value tells whether clipping was reported again
      // for the last buffer.
      last_clipped = reading.second;
    }
    // Converting an infinity to int is undefined, so it is compared directly.
    if (std::isinf(power))
      EXPECT_EQ(power, last);
    else
      EXPECT_EQ(static_cast<int>(power), static_cast<int>(last));
    EXPECT_EQ(clipped, last_clipped);
  }

  AudioPowerMonitor monitor_;
};

TEST_P(AudioPowerMonitorTest, MeasuresPowerOfSignal) {
  const TestScenario& scenario = GetParam();
  std::unique_ptr<AudioBus> signal = scenario.MakeBus();
  std::unique_ptr<AudioBus> silence = AudioBus::Create(signal->channels(), signal->frames());
  silence->Zero();

  FeedAndCheck(*silence, -kInf, false);
  FeedAndCheck(*signal, scenario.expected_power, scenario.expected_clipped);
  FeedAndCheck(*silence, -kInf, false);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AudioPowerMonitorTest, ::testing::ValuesIn(kScenarios));

TEST(AudioPowerMonitorBasicsTest, ClipIsStickyUntilReadAndResetForgets) {
  AudioPowerMonitor monitor(kSampleRate, base::TimeDelta::FromMilliseconds(5));
  std::unique_ptr<AudioBus> bus = AudioBus::Create(1, kFramesPerBuffer);
  bus->Zero();
  bus->channel(0)[3] = 1.5f;
  // Zero frames must leave the 1.5 sample unseen.
  monitor.Scan(*bus, 0);
  EXPECT_FALSE(monitor.ReadCurrentPowerAndClip().second);
  monitor.Scan(*bus, kFramesPerBuffer);
  EXPECT_TRUE(monitor.ReadCurrentPowerAndClip().second);
  EXPECT_FALSE(monitor.ReadCurrentPowerAndClip().second);
  // Reading does not clear the power; without the reset it would still be about -22 dBFS.
  monitor.Reset();
  EXPECT_EQ(-kInf, monitor.ReadCurrentPowerAndClip().first);
}

}  // namespace media
