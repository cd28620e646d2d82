/*
 * Checks the converters by sending media values to structs and back, and by filling structs by
 * hand with values that must be refused. Round trips compare the result with the original, while
 * the two tables of cases change a usable struct and expect null. Decoder buffers go through a
 * helper that also copies the payload, which the struct does not hold. The video test looks at the
 * handles as well, because those frames share memory instead of copying it.
 */
#include "media/tether/media_type_converters.h"

#include <string.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame_metadata.h"
#include "media/tether/tether_shared_buffer_video_frame.h"

namespace media {
namespace {

using tether::ConvertTo;

const uint8_t kData[] = {1, 2, 3, 4, 5, 6, 7, 8};
const uint8_t kSideData[] = {9, 8, 7};
const std::string kKeyId = "key id";
// Sixteen bytes, the one length other than zero that the decrypt config converter accepts.
const std::string kIv(16, 'v');

// Stands in for a sender and a receiver. The result may be null when the conversion refuses the
// struct, so callers assert on it before use. The payload is skipped for end of stream and for
// size zero, where there is nothing to copy.
scoped_refptr<DecoderBuffer> RoundTrip(const scoped_refptr<DecoderBuffer>& buffer) {
  tetherm::DecoderBufferPtr ptr = ConvertTo<tetherm::DecoderBufferPtr>(buffer);
  scoped_refptr<DecoderBuffer> result = ConvertTo<scoped_refptr<DecoderBuffer>>(ptr);
  // The payload travels beside the struct; the reader fills it in.
  if (result && !result->end_of_stream() && result->data_size())
    memcpy(result->writable_data(), buffer->data(), buffer->data_size());
  return result;
}

TEST(TethermTypeConvertersTest, DecoderBufferRoundTrips) {
  scoped_refptr<DecoderBuffer> buffer =
      DecoderBuffer::CopyFrom(kData, sizeof(kData), kSideData, sizeof(kSideData));
  // Each time value is different, so a converter that mixed up two fields would fail the
  // comparison at the end.
  buffer->set_timestamp(base::TimeDelta::FromMilliseconds(123));
  buffer->set_duration(base::TimeDelta::FromMilliseconds(456));
  buffer->set_is_key_frame(true);
  buffer->set_splice_timestamp(base::TimeDelta::FromMilliseconds(200));
  buffer->set_discard_padding(DecoderBuffer::DiscardPadding(base::TimeDelta::FromMilliseconds(5),
                                                            base::TimeDelta::FromMilliseconds(6)));
  buffer->set_decrypt_config(std::make_unique<DecryptConfig>(
      kKeyId, kIv, std::vector<SubsampleEntry>{{1, 2}, {3, 4}}));

  // Converted once on its own to look inside the struct; RoundTrip then makes a second struct from
  // the same buffer.
  tetherm::DecoderBufferPtr ptr = ConvertTo<tetherm::DecoderBufferPtr>(buffer);
  EXPECT_EQ(sizeof(kData), ptr->data_size);
  ASSERT_FALSE(ptr->decrypt_config.is_null());
  EXPECT_EQ(2u, ptr->decrypt_config->subsamples.size());

  scoped_refptr<DecoderBuffer> result = RoundTrip(buffer);
  ASSERT_TRUE(result);
  // Compares the whole buffer, including the payload that RoundTrip copied and the decrypt config.
  EXPECT_TRUE(buffer->MatchesForTesting(*result));
}

// Both kinds of buffer carry no payload, so a reader that went by size alone would confuse them.
// The flag must decide.
TEST(TethermTypeConvertersTest, EndOfStreamAndEmptyBuffersStayApart) {
  scoped_refptr<DecoderBuffer> eos = RoundTrip(DecoderBuffer::CreateEOSBuffer());
  ASSERT_TRUE(eos);
  EXPECT_TRUE(eos->end_of_stream());

  scoped_refptr<DecoderBuffer> empty = RoundTrip(new DecoderBuffer(0));
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->end_of_stream());
  EXPECT_EQ(0u, empty->data_size());
  // The struct's decrypt config stayed null, and that must read as no config rather than as a
  // failed conversion.
  EXPECT_FALSE(empty->decrypt_config());
}

// Values a peer may send that the media types would stop on.
TEST(TethermTypeConvertersTest, PeerValuesTheMediaTypesRefuseGiveNull) {
  // Each row gives the parts of one struct and whether the decoder buffer should convert. The
  // first three rows show what must still pass, including an empty IV and an unset duration.
  struct Case {
    const char* what;
    std::string key_id;
    std::string iv;
    base::TimeDelta duration;
    bool converts;
  } cases[] = {
      {"valid", kKeyId, kIv, base::TimeDelta::FromSeconds(1), true},
      {"no IV", kKeyId, "", base::TimeDelta(), true},
      {"no duration", kKeyId, kIv, kNoTimestamp, true},
      {"empty key id", "", kIv, base::TimeDelta(), false},
      {"short IV", kKeyId, std::string(8, 'v'), base::TimeDelta(), false},
      {"long IV", kKeyId, std::string(17, 'v'), base::TimeDelta(), false},
      {"negative duration", kKeyId, kIv, base::TimeDelta::FromMicroseconds(-1), false},
      {"infinite duration", kKeyId, kIv, kInfiniteDuration, false},
  };
  for (const Case& c : cases) {
    tetherm::DecoderBufferPtr ptr = tetherm::DecoderBuffer::New();
    ptr->data_size = 4;
    ptr->duration = c.duration;
    ptr->decrypt_config = tetherm::DecryptConfig::New();
    ptr->decrypt_config->key_id = c.key_id;
    ptr->decrypt_config->iv = c.iv;
    EXPECT_EQ(c.converts, !!ConvertTo<scoped_refptr<DecoderBuffer>>(ptr)) << c.what;
    // The decrypt config is also converted alone. A bad duration belongs to the buffer and not to
    // the config, so those two rows expect null for the buffer but a valid config; for the other
    // rows both results agree.
    EXPECT_EQ(c.converts || c.duration < base::TimeDelta() || c.duration == kInfiniteDuration,
              !!ConvertTo<std::unique_ptr<DecryptConfig>>(ptr->decrypt_config))
        << c.what;
  }
}

TEST(TethermTypeConvertersTest, AudioBuffersRoundTripWithTheirSamples) {
  // One planar and one interleaved format, since the converter computes sizes and channel pointers
  // differently for them.
  for (SampleFormat format : {kSampleFormatPlanarF32, kSampleFormatS16}) {
    // 80 bytes serve both formats: 10 frames of 2 channels with 4-byte samples, or 20 frames of 2
    // channels with 2-byte samples. The bytes count up from 0 to 79, so a shifted or swapped
    // channel shows.
    std::vector<uint8_t> samples(2 * 10 * 4);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<uint8_t>(i);
    // The planar format reads 40 bytes from each pointer. The interleaved one has all 80 bytes
    // behind the first.
    const uint8_t* channels[] = {samples.data(), samples.data() + samples.size() / 2};
    const int frames = format == kSampleFormatS16 ? 20 : 10;
    scoped_refptr<AudioBuffer> buffer =
        AudioBuffer::CopyFrom(format, CHANNEL_LAYOUT_STEREO, 2, 48000, frames, channels,
                              base::TimeDelta::FromMilliseconds(7));
    scoped_refptr<AudioBuffer> back =
        ConvertTo<scoped_refptr<AudioBuffer>>(ConvertTo<tetherm::AudioBufferPtr>(buffer));
    ASSERT_TRUE(back) << format;
    EXPECT_EQ(frames, back->frame_count());
    EXPECT_EQ(buffer->timestamp(), back->timestamp());
    EXPECT_EQ(buffer->duration(), back->duration());
    // Asserted because the loop below indexes both lists by the same number: two entries for
    // planar data, one for interleaved.
    ASSERT_EQ(buffer->channel_data().size(), back->channel_data().size());
    for (size_t c = 0; c < buffer->channel_data().size(); ++c) {
      // Compares only the bytes that hold samples, 40 for a planar channel and 80 for the
      // interleaved block.
      EXPECT_EQ(0, memcmp(buffer->channel_data()[c], back->channel_data()[c],
                          format == kSampleFormatS16 ? samples.size() : samples.size() / 2));
    }
  }
  // The end-of-stream flag must survive although the buffer has no samples and would not pass the
  // count tests.
  EXPECT_TRUE(ConvertTo<scoped_refptr<AudioBuffer>>(
                  ConvertTo<tetherm::AudioBufferPtr>(AudioBuffer::CreateEOSBuffer()))
                  ->end_of_stream());
}

// Silence without storage crosses as zero samples of the same length.
TEST(TethermTypeConvertersTest, EmptyAudioBufferCrossesAsSilence) {
  // 480 frames at 48000 Hz last 10 ms, and the duration must be the same after the samples have
  // been written out as zeros.
  scoped_refptr<AudioBuffer> empty = AudioBuffer::CreateEmptyBuffer(
      CHANNEL_LAYOUT_STEREO, 2, 48000, 480, base::TimeDelta::FromMilliseconds(3));
  scoped_refptr<AudioBuffer> back =
      ConvertTo<scoped_refptr<AudioBuffer>>(ConvertTo<tetherm::AudioBufferPtr>(empty));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->end_of_stream());
  EXPECT_EQ(480, back->frame_count());
  EXPECT_EQ(empty->timestamp(), back->timestamp());
  EXPECT_EQ(empty->duration(), back->duration());
  // The bus is made non-zero in two places, in the middle of one channel and at the last frame of
  // the other. It can only be all zero afterwards if ReadFrames wrote over both.
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 480);
  bus->Zero();
  bus->channel(0)[7] = 1.0f;
  bus->channel(1)[479] = 1.0f;
  back->ReadFrames(480, 0, 0, bus.get());
  EXPECT_TRUE(bus->AreFramesZero());
}

// Counts a peer may announce that the data does not back.
TEST(TethermTypeConvertersTest, AudioBufferThatTheDataDoesNotHoldGivesNull) {
  // Rows aim at the reader's separate tests. Zero and negative channel counts use a discrete
  // layout, so the comparison of layout and count is not what refuses them. The row with 33
  // channels has the 66 bytes its single frame needs, which leaves the channel limit as the
  // reason.
  struct Case {
    const char* what;
    SampleFormat format;
    ChannelLayout layout;
    int channels;
    int sample_rate;
    int frames;
    size_t data_size;
  } cases[] = {
      {"valid planar", kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 48000, 4, 32},
      {"no channels", kSampleFormatPlanarF32, CHANNEL_LAYOUT_DISCRETE, 0, 48000, 4, 32},
      {"negative channels", kSampleFormatS16, CHANNEL_LAYOUT_DISCRETE, -2, 48000, 4, 32},
      {"too many channels", kSampleFormatS16, CHANNEL_LAYOUT_DISCRETE, 33, 48000, 1, 66},
      {"layout of another count", kSampleFormatS16, CHANNEL_LAYOUT_MONO, 2, 48000, 4, 16},
      {"no frames", kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, 48000, 0, 16},
      {"negative frames", kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, 48000, -1, 16},
      {"no sample rate", kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, 0, 4, 16},
      {"unknown format", kUnknownSampleFormat, CHANNEL_LAYOUT_STEREO, 2, 48000, 4, 16},
      {"size not a multiple", kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, 48000, 4, 15},
      {"planar data too short", kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 48000, 5, 32},
      {"interleaved data too short", kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, 48000, 5, 16},
      {"frames beyond int", kSampleFormatPlanarF32, CHANNEL_LAYOUT_MONO, 1, 48000,
       std::numeric_limits<int>::max(), 32},
  };
  // The valid row needs 4 frames * 4 bytes = 16 bytes per channel and has 32 / 2 = 16, an exact
  // fit. With 5 frames it needs 20 and is refused.
  for (const Case& c : cases) {
    tetherm::AudioBufferPtr ptr = tetherm::AudioBuffer::New();
    ptr->sample_format = c.format;
    ptr->channel_layout = c.layout;
    ptr->channel_count = c.channels;
    ptr->sample_rate = c.sample_rate;
    ptr->frame_count = c.frames;
    ptr->data.resize(c.data_size);
    // The expected result hangs on the row's text, so renaming the valid row breaks the test. The
    // std::string makes this a comparison of characters and not of pointers.
    EXPECT_EQ(c.what == std::string("valid planar"),
              !!ConvertTo<scoped_refptr<AudioBuffer>>(ptr))
        << c.what;
  }
}

TEST(TethermTypeConvertersTest, VideoFramesShareTheirBufferAndEndOfStreamCrossesAlone) {
  scoped_refptr<TetherSharedBufferVideoFrame> frame =
      TetherSharedBufferVideoFrame::CreateDefaultI420(gfx::Size(8, 4), base::TimeDelta());
  ASSERT_TRUE(frame);
  // Written before the conversion and read back through the other frame. In an 8 by 4 I420 frame
  // the V plane is 4 by 2, so index 3 is the end of its first row.
  frame->data(VideoFrame::kVPlane)[3] = 0x77;
  // Needs more than 32 bits, so a token cut to 32 bits would arrive as 2 and fail.
  frame->set_release_token(0x100000002u);
  // The explicit wrap changes the pointer to the base frame type, which is the type the converter
  // is specialised for.
  tetherm::VideoFramePtr ptr = ConvertTo<tetherm::VideoFramePtr>(scoped_refptr<VideoFrame>(frame));
  EXPECT_TRUE(ptr->frame_data.is_valid());
  EXPECT_EQ(0x100000002u, ptr->release_token);
  scoped_refptr<VideoFrame> back = ConvertTo<scoped_refptr<VideoFrame>>(ptr);
  ASSERT_TRUE(back);
  // Reading the struct moved its handle into the new frame, so the struct cannot be converted to a
  // frame a second time.
  EXPECT_FALSE(ptr->frame_data.is_valid());
  EXPECT_EQ(frame->coded_size(), back->coded_size());
  EXPECT_EQ(frame->stride(VideoFrame::kUPlane), back->stride(VideoFrame::kUPlane));
  EXPECT_EQ(0x77, back->data(VideoFrame::kVPlane)[3]);  // the same memory
  // The receiver's handle is a duplicate and cannot name the buffer to its
  // sender; the token does.
  ASSERT_EQ(VideoFrame::STORAGE_TETHER_SHARED_BUFFER, back->storage_type());
  const auto* received = static_cast<const TetherSharedBufferVideoFrame*>(back.get());
  EXPECT_NE(frame->Handle()->value(), received->Handle()->value());
  EXPECT_EQ(0x100000002u, received->release_token());

  tetherm::VideoFramePtr eos = ConvertTo<tetherm::VideoFramePtr>(VideoFrame::CreateEOSFrame());
  EXPECT_TRUE(eos->end_of_stream);
  // An end-of-stream frame has no memory to share, so its struct must hold no handle.
  EXPECT_FALSE(eos->frame_data.is_valid());
  scoped_refptr<VideoFrame> eos_back = ConvertTo<scoped_refptr<VideoFrame>>(eos);
  ASSERT_TRUE(eos_back);
  EXPECT_TRUE(eos_back->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));
}

TEST(TethermTypeConvertersTest, DecoderConfigsRoundTrip) {
  const EncryptionScheme encrypted(EncryptionScheme::CIPHER_MODE_AES_CTR,
                                   EncryptionScheme::Pattern());
  // The audio config carries an encrypted scheme and the video config below a default one, so the
  // nested scheme is tested in both forms.
  AudioDecoderConfig audio;
  audio.Initialize(kCodecOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 48000, {1, 2, 3},
                   encrypted, base::TimeDelta::FromMilliseconds(80), 312);
  AudioDecoderConfig audio_back =
      ConvertTo<AudioDecoderConfig>(ConvertTo<tetherm::AudioDecoderConfigPtr>(audio));
  EXPECT_TRUE(audio_back.Matches(audio));
  // This value is not in the struct. Equality shows that Initialize worked it out again from the
  // format and the layout.
  EXPECT_EQ(audio.bytes_per_frame(), audio_back.bytes_per_frame());

  VideoDecoderConfig video;
  // The coded size, visible rectangle and natural size all differ, and the rectangle does not
  // start at the origin, so exchanged or dropped geometry fails the match.
  video.Initialize(kCodecVP9, VP9PROFILE_PROFILE0, PIXEL_FORMAT_YV12, COLOR_SPACE_HD_REC709,
                   gfx::Size(320, 240), gfx::Rect(2, 2, 300, 200), gfx::Size(600, 400),
                   {4, 5}, EncryptionScheme());
  EXPECT_TRUE(
      ConvertTo<VideoDecoderConfig>(ConvertTo<tetherm::VideoDecoderConfigPtr>(video))
          .Matches(video));
}

TEST(TethermTypeConvertersTest, SchemesConfigsAndKeyInformationRoundTrip) {
  // The two pattern counts differ, so writing them in the wrong order would fail the match.
  const EncryptionScheme scheme(EncryptionScheme::CIPHER_MODE_AES_CBC,
                                EncryptionScheme::Pattern(1, 9));
  EXPECT_TRUE(scheme.Matches(
      ConvertTo<EncryptionScheme>(ConvertTo<tetherm::EncryptionSchemePtr>(scheme))));

  // One flag keeps its default and is expected to come back false, which shows that the converter
  // does not simply set everything.
  CdmConfig config;
  config.allow_persistent_state = true;
  config.use_hw_secure_codecs = true;
  const CdmConfig config_back = ConvertTo<CdmConfig>(ConvertTo<tetherm::CdmConfigPtr>(config));
  EXPECT_FALSE(config_back.allow_distinctive_identifier);
  EXPECT_TRUE(config_back.allow_persistent_state);
  EXPECT_TRUE(config_back.use_hw_secure_codecs);

  const CdmKeyInformation info(std::vector<uint8_t>{1, 2, 3}, CdmKeyInformation::EXPIRED, 42);
  std::unique_ptr<CdmKeyInformation> info_back = ConvertTo<std::unique_ptr<CdmKeyInformation>>(
      ConvertTo<tetherm::CdmKeyInformationPtr>(info));
  // The converter returns a pointer that is null for a null struct, so it is asserted before the
  // fields are read.
  ASSERT_TRUE(info_back);
  EXPECT_EQ(info.key_id, info_back->key_id);
  EXPECT_EQ(CdmKeyInformation::EXPIRED, info_back->status);
  EXPECT_EQ(42u, info_back->system_code);
}

}  // namespace
}  // namespace media
