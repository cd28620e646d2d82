/*
 * Checks the audio format description, the buffer sizes chosen per latency class and the text form
 * of microphone positions, comparing each with literal values. The parameter tests build objects
 * from format, layout, rate, bit depth and frames, then look at channel and byte counts, validity,
 * equality and ordering. The point tests feed text to the parser and search its error log in
 * captured stderr. No test depends on state left by another.
 */
#include "media/base/audio_parameters.h"

#include "gtest/gtest.h"
#include "media/base/audio_latency.h"
#include "media/base/audio_point.h"

namespace media {
namespace {

TEST(AudioParameters, Constructors) {
  AudioParameters defaults;
  EXPECT_EQ(AudioParameters::AUDIO_PCM_LINEAR, defaults.format());
  EXPECT_EQ(CHANNEL_LAYOUT_NONE, defaults.channel_layout());
  EXPECT_EQ(0, defaults.channels());
  EXPECT_EQ(0, defaults.sample_rate());
  EXPECT_EQ(0, defaults.bits_per_sample());
  EXPECT_EQ(0, defaults.frames_per_buffer());
  EXPECT_EQ(0, defaults.effects());
  EXPECT_TRUE(defaults.mic_positions().empty());
  EXPECT_EQ(AudioLatency::LATENCY_COUNT, defaults.latency_tag());
  EXPECT_FALSE(defaults.IsValid());
  EXPECT_EQ(
      "format: 0 channel_layout: 0 channels: 0 sample_rate: 0 bits_per_sample: 0 "
      "frames_per_buffer: 0 effects: 0 mic_positions: ",
      defaults.AsHumanReadableString());

  AudioParameters params(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_5_1, 44100, 16,
                         880);
  EXPECT_EQ(6, params.channels());
  EXPECT_EQ(44100, params.sample_rate());
  EXPECT_TRUE(params.IsValid());
}

TEST(AudioParameters, DiscreteChannels) {
  // The discrete layout implies no channel count, so the count stays 0 until it is set explicitly.
  AudioParameters params(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_DISCRETE, 44100,
                         16, 880);
  EXPECT_EQ(0, params.channels());
  params.set_channels_for_discrete(8);
  EXPECT_EQ(8, params.channels());
  EXPECT_EQ(CHANNEL_LAYOUT_DISCRETE, params.channel_layout());
  EXPECT_TRUE(params.IsValid());

  // The setter accepts 33 channels for this layout; IsValid() is what rejects them.
  params.set_channels_for_discrete(33);
  EXPECT_FALSE(params.IsValid());
}

TEST(AudioParametersDeathTest, DiscreteCountOnlyForDiscreteLayout) {
  // Stereo implies 2 channels, so asking for 3 fails the check. The expected message is a regular
  // expression, which is why its bars and parentheses are escaped.
  AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 44100, 16,
                         880);
  EXPECT_DEATH(params.set_channels_for_discrete(3),
               "Check failed: channel_layout_ == CHANNEL_LAYOUT_DISCRETE \\|\\| channels == "
               "ChannelLayoutToChannelCount\\(channel_layout_\\). ");
}

TEST(AudioParameters, ByteCounts) {
  // Bytes per buffer are frames * channels * bits / 8; bytes per second use the rate in place of
  // the frames. Stereo at 16 bits with 200 frames gives 200 * 2 * 2 = 800, and rate 1000 gives
  // 4000. With zero frames the buffer is empty but the rate still counts.
  struct Case {
    ChannelLayout layout;
    int rate;
    int bits;
    int frames;
    int bytes_per_buffer;
    int bytes_per_second;
  } cases[] = {
      {CHANNEL_LAYOUT_MONO, 1000, 8, 100, 100, 1000},
      {CHANNEL_LAYOUT_MONO, 1000, 16, 100, 200, 2000},
      {CHANNEL_LAYOUT_STEREO, 1000, 8, 100, 200, 2000},
      {CHANNEL_LAYOUT_MONO, 1000, 8, 200, 200, 1000},
      {CHANNEL_LAYOUT_STEREO, 1000, 16, 200, 800, 4000},
      {CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC, 1000, 8, 100, 300, 3000},
      {CHANNEL_LAYOUT_NONE, 100, 0, 0, 0, 0},
      {CHANNEL_LAYOUT_STEREO, 100, 8, 0, 0, 200},
  };
  for (const auto& c : cases) {
    AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, c.layout, c.rate, c.bits,
                           c.frames);
    EXPECT_EQ(c.bytes_per_buffer, params.GetBytesPerBuffer()) << c.layout;
    EXPECT_EQ(c.bytes_per_second, params.GetBytesPerSecond()) << c.layout;
  }
}

TEST(AudioParameters, ValidityBounds) {
  // The accepted range includes rates from 3000 to 384000, 32 bits and 384000 frames; one step
  // beyond any of these is invalid. Each false row breaks a single limit, so a failure points at
  // one check.
  struct Case {
    int rate;
    int bits;
    int frames;
    bool valid;
  } cases[] = {
      {3000, 16, 128, true},  {384000, 16, 128, true}, {2999, 16, 128, false},
      {384001, 16, 128, false}, {44100, 0, 128, false}, {44100, 33, 128, false},
      {44100, 16, 0, false},   {44100, 16, 384001, false}, {44100, 32, 384000, true},
  };
  for (const auto& c : cases) {
    AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, c.rate,
                           c.bits, c.frames);
    EXPECT_EQ(c.valid, params.IsValid()) << c.rate << " " << c.bits << " " << c.frames;
  }
  // The numbers here are in range, so the layout alone makes the object invalid.
  EXPECT_FALSE(AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_UNSUPPORTED,
                               44100, 16, 128)
                   .IsValid());
  EXPECT_TRUE(AudioParameters::UnavailableDeviceParams().IsValid());
}

TEST(AudioParameters, EqualsAndOrder) {
  AudioParameters a(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 44100, 16, 128);
  AudioParameters b = a;
  // The latency tag takes no part in Equals(), while the microphone positions do.
  b.set_latency_tag(AudioLatency::LATENCY_RTC);
  EXPECT_TRUE(a.Equals(b));

  b.set_mic_positions({Point(1, 2, 3)});
  EXPECT_FALSE(a.Equals(b));

  // Same channel count, different layout: neither orders before the other.
  AudioParameters stereo(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 44100, 16,
                         128);
  AudioParameters downmix(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO_DOWNMIX,
                          44100, 16, 128);
  // With operator< as its ordering, a std::map or std::set would treat these two as the same key,
  // although Equals() tells them apart.
  EXPECT_FALSE(stereo < downmix);
  EXPECT_FALSE(downmix < stereo);
  EXPECT_FALSE(stereo.Equals(downmix));

  AudioParameters mono(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_MONO, 96000, 16, 128);
  EXPECT_TRUE(mono < stereo);  // Channels decide before the rate.
  // Channels, rate, bits and frames are all smaller than in stereo, so only the format can place
  // this one last.
  AudioParameters low_latency(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_MONO, 8000,
                              8, 64);
  EXPECT_TRUE(stereo < low_latency);  // Format decides first.
}

TEST(AudioLatency, BufferSizes) {
  // Twice the 10 ms frame count is a power of two at these rates, such as 2 * 64 = 128 for 6400.
  // At 44100 the same sum is 882 and the result is 1024, while a larger preferred size of 2048 is
  // kept.
  for (int rate : {6400, 12800, 25600, 51200, 102400, 204800})
    EXPECT_EQ(2 * (rate / 100), AudioLatency::GetHighLatencyBufferSize(rate, 32)) << rate;
  EXPECT_EQ(1024, AudioLatency::GetHighLatencyBufferSize(44100, 0));
  EXPECT_EQ(1024, AudioLatency::GetHighLatencyBufferSize(48000, 0));
  EXPECT_EQ(2048, AudioLatency::GetHighLatencyBufferSize(96000, 0));
  EXPECT_EQ(2048, AudioLatency::GetHighLatencyBufferSize(44100, 2048));

  for (int rate : {8000, 44100, 48000, 96000}) {
    EXPECT_EQ(rate / 100, AudioLatency::GetRtcBufferSize(rate, 0));
    EXPECT_EQ(rate / 100, AudioLatency::GetRtcBufferSize(rate, 500));
    EXPECT_EQ(rate / 100, AudioLatency::GetInteractiveBufferSize(rate / 100));
  }
}

TEST(PointTest, PointsToString) {
  EXPECT_EQ("", PointsToString(std::vector<Point>()));
  EXPECT_EQ("1.000000,0.000000,0.010000, 0.000000,2.000000,0.020000",
            PointsToString({Point(1, 0, 0.01f), Point(0, 2, 0.02f)}));
}

TEST(PointTest, ParsePointString) {
  const std::vector<Point> expected = {Point(-0.02f, 0, 0), Point(0.02f, 0, 0)};
  EXPECT_EQ(expected, ParsePointsFromString("-0.02 0 0 0.02 0 0"));
  EXPECT_EQ(expected, ParsePointsFromString("\t-0.02 0\n0   0.02 0 0 "));
  EXPECT_EQ(std::vector<Point>({Point(1, 2, 3)}), ParsePointsFromString("1 2 3"));

  testing::internal::CaptureStderr();
  // The last string is PointsToString() output. Split at white space it has only 2 tokens, so the
  // log form cannot be read back.
  for (const char* bad : {"", "0 0 a", "1 2", "1 2 3 4",
                          "1.000000,0.000000,0.010000, 0.000000,2.000000,0.020000"}) {
    EXPECT_TRUE(ParsePointsFromString(bad).empty()) << bad;
  }
  std::string err = testing::internal::GetCapturedStderr();
  // The newline in the pattern keeps it from matching the log line for 1 2 3 4.
  EXPECT_NE(std::string::npos, err.find("Malformed points string: 1 2\n"));
  EXPECT_NE(std::string::npos,
            err.find("Unable to convert token=a to double from points string: 0 0 a"));
}

}  // namespace
}  // namespace media
