/*
 * Checks how an AudioDecoderConfig derives, validates, compares and prints its values. Configs are
 * built through the constructor or, where seek preroll or codec delay matters, through
 * Initialize(), which can also be called again on a config already filled in. Results are read
 * back through the accessors, IsValidConfig(), Matches() and the log text. The expected strings
 * fix the exact wording and field order, so a change to AsHumanReadableString() has to be made
 * here as well.
 */
#include "media/base/audio_decoder_config.h"

#include "gtest/gtest.h"
#include "media/base/media_util.h"

namespace media {

namespace {

// A valid, unencrypted stereo AAC config. Only the rate varies, so two results differ in that one
// value at most.
AudioDecoderConfig MakeConfig(int samples_per_second = 48000) {
  return AudioDecoderConfig(kCodecAAC, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                            samples_per_second, EmptyExtraData(), Unencrypted());
}

}  // namespace

TEST(AudioDecoderConfigTest, Default) {
  AudioDecoderConfig config;
  EXPECT_FALSE(config.IsValidConfig());
  // The codec prints by name, but layout and sample format print as numbers, so renumbering either
  // enum changes this text.
  EXPECT_EQ(
      "codec: unknown bytes_per_channel: 0 channel_layout: 1 samples_per_second: 0 "
      "sample_format: 0 bytes_per_frame: 0 seek_preroll: 0ms codec_delay: 0 "
      "has extra data? false encrypted? false",
      config.AsHumanReadableString());
}

TEST(AudioDecoderConfigTest, DerivedSizes) {
  // Two bytes per S16 sample times two channels gives 4 bytes per frame.
  AudioDecoderConfig config(kCodecPCM, kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 44100,
                            EmptyExtraData(), Unencrypted());
  EXPECT_EQ(2, config.bytes_per_channel());
  EXPECT_EQ(4, config.bytes_per_frame());

  // A second Initialize() must recompute the derived sizes: 2 bytes * 1 channel = 2, not the 4
  // left from stereo.
  config.Initialize(kCodecPCM, kSampleFormatS16, CHANNEL_LAYOUT_MONO, 44100, EmptyExtraData(),
                    Unencrypted(), base::TimeDelta(), 0);
  EXPECT_EQ(2, config.bytes_per_frame());
}

TEST(AudioDecoderConfigTest, IsValidConfig) {
  EXPECT_TRUE(MakeConfig().IsValidConfig());
  // 384000 is the highest accepted rate; one more is rejected, and so is 0.
  EXPECT_TRUE(MakeConfig(384000).IsValidConfig());
  EXPECT_FALSE(MakeConfig(384001).IsValidConfig());
  EXPECT_FALSE(MakeConfig(0).IsValidConfig());

  // Each rejected row holds a single bad value, so a failure points at one check. A config with no
  // layout still counts as valid, unlike one with an unsupported layout.
  const struct {
    const char* what;
    AudioCodec codec;
    SampleFormat format;
    ChannelLayout layout;
    base::TimeDelta seek_preroll;
    int codec_delay;
    bool valid;
  } kCases[] = {
      {"no layout", kCodecAAC, kSampleFormatS16, CHANNEL_LAYOUT_NONE, base::TimeDelta(), 0, true},
      {"unknown codec", kUnknownAudioCodec, kSampleFormatS16, CHANNEL_LAYOUT_STEREO,
       base::TimeDelta(), 0, false},
      {"unsupported layout", kCodecAAC, kSampleFormatS16, CHANNEL_LAYOUT_UNSUPPORTED,
       base::TimeDelta(), 0, false},
      {"unknown format", kCodecAAC, kUnknownSampleFormat, CHANNEL_LAYOUT_STEREO,
       base::TimeDelta(), 0, false},
      {"negative preroll", kCodecAAC, kSampleFormatS16, CHANNEL_LAYOUT_STEREO,
       base::TimeDelta::FromMicroseconds(-1), 0, false},
      {"negative delay", kCodecAAC, kSampleFormatS16, CHANNEL_LAYOUT_STEREO, base::TimeDelta(),
       -1, false},
  };
  for (const auto& c : kCases) {
    AudioDecoderConfig config;
    config.Initialize(c.codec, c.format, c.layout, 48000, EmptyExtraData(), Unencrypted(),
                      c.seek_preroll, c.codec_delay);
    EXPECT_EQ(c.valid, config.IsValidConfig()) << c.what;
  }
}

TEST(AudioDecoderConfigTest, Matches) {
  EXPECT_TRUE(MakeConfig().Matches(MakeConfig()));
  EXPECT_FALSE(MakeConfig().Matches(MakeConfig(44100)));

  AudioDecoderConfig with_extra_data(kCodecAAC, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                                     48000, {1, 2}, Unencrypted());
  EXPECT_FALSE(MakeConfig().Matches(with_extra_data));

  // Same cipher mode, different pattern: the comparison has to reach into the scheme, as both
  // configs are equally "encrypted".
  const EncryptionScheme cbc_1_9(EncryptionScheme::CIPHER_MODE_AES_CBC,
                                 EncryptionScheme::Pattern(1, 9));
  const EncryptionScheme cbc_2_8(EncryptionScheme::CIPHER_MODE_AES_CBC,
                                 EncryptionScheme::Pattern(2, 8));
  EXPECT_FALSE(AudioDecoderConfig(kCodecAAC, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 48000,
                                  EmptyExtraData(), cbc_1_9)
                   .Matches(AudioDecoderConfig(kCodecAAC, kSampleFormatPlanarF32,
                                               CHANNEL_LAYOUT_STEREO, 48000, EmptyExtraData(),
                                               cbc_2_8)));
}

TEST(AudioDecoderConfigTest, AsHumanReadableString) {
  EXPECT_EQ(
      "codec: aac bytes_per_channel: 4 channel_layout: 3 samples_per_second: 48000 "
      "sample_format: 6 bytes_per_frame: 8 seek_preroll: 0ms codec_delay: 0 "
      "has extra data? false encrypted? false",
      MakeConfig().AsHumanReadableString());

  AudioDecoderConfig config;
  // 80999 us prints as 80ms because the preroll is cut to whole milliseconds, not rounded.
  config.Initialize(kCodecOpus, kSampleFormatF32, CHANNEL_LAYOUT_MONO, 48000, {1},
                    AesCtrEncryptionScheme(), base::TimeDelta::FromMicroseconds(80999), 312);
  EXPECT_EQ(
      "codec: opus bytes_per_channel: 4 channel_layout: 2 samples_per_second: 48000 "
      "sample_format: 4 bytes_per_frame: 4 seek_preroll: 80ms codec_delay: 312 "
      "has extra data? true encrypted? true",
      config.AsHumanReadableString());
}

TEST(AudioDecoderConfigTest, SetIsEncrypted) {
  AudioDecoderConfig config = MakeConfig();
  config.SetIsEncrypted(true);
  EXPECT_TRUE(config.encryption_scheme().Matches(AesCtrEncryptionScheme()));
  config.SetIsEncrypted(false);
  EXPECT_FALSE(config.is_encrypted());

  // The dying statement runs in a child process, so |config| is still clear here afterwards and
  // the next call is a legal change of state.
  EXPECT_DEATH(config.SetIsEncrypted(false), "Config is already clear.");
  config.SetIsEncrypted(true);
  EXPECT_DEATH(config.SetIsEncrypted(true), "Config is already encrypted.");
}

}  // namespace media
