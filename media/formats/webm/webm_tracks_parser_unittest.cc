// Track entries whose Audio element leaves values out, as muxers do for
// values equal to Matroska's defaults.

#include <stdint.h>

#include <vector>

#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/channel_layout.h"
#include "media/base/encryption_scheme.h"
#include "media/base/media_log.h"
#include "media/formats/webm/tracks_builder.h"
#include "media/formats/webm/webm_audio_client.h"
#include "media/formats/webm/webm_tracks_parser.h"

namespace media {

namespace {

// -1 leaves the element out.
struct AudioElementCase {
  int channels;
  double sampling_frequency;
  ChannelLayout layout;
};

}  // namespace

TEST(WebMTracksParserTest, AudioElementsLeftOutTakeTheirDefaults) {
  const AudioElementCase kCases[] = {
      {-1, -1.0, CHANNEL_LAYOUT_MONO},     // No Audio element at all.
      {2, -1.0, CHANNEL_LAYOUT_STEREO},    // No SamplingFrequency.
      {-1, 44100.0, CHANNEL_LAYOUT_MONO},  // No Channels.
  };
  for (const AudioElementCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.sampling_frequency);
    TracksBuilder builder(true);
    builder.AddAudioTrack(1, 1, "A_OPUS", "", "", -1, c.channels, c.sampling_frequency);
    const std::vector<uint8_t> tracks = builder.Finish();
    WebMTracksParser parser(new MediaLog(), true);
    EXPECT_EQ(static_cast<int>(tracks.size()),
              parser.Parse(tracks.data(), static_cast<int>(tracks.size())));
    EXPECT_EQ(1, parser.audio_track_num());
    EXPECT_TRUE(parser.audio_decoder_config().IsValidConfig());
    EXPECT_EQ(c.layout, parser.audio_decoder_config().channel_layout());
  }
}

// Opus decodes at 48 kHz whatever the track says; Vorbis takes the default
// rate (its headers, which the tracks builder cannot write, are opaque here).
TEST(WebMTracksParserTest, VorbisWithoutSamplingFrequencyIs8kHzMono) {
  WebMAudioClient client(new MediaLog());
  AudioDecoderConfig config;
  ASSERT_TRUE(client.InitializeConfig("A_VORBIS", std::vector<uint8_t>(30, 1), -1, -1,
                                      EncryptionScheme(), &config));
  EXPECT_EQ(kCodecVorbis, config.codec());
  EXPECT_EQ(8000, config.samples_per_second());
  EXPECT_EQ(CHANNEL_LAYOUT_MONO, config.channel_layout());
}

}  // namespace media
