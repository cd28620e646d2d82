#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <ostream>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/location.h"
#include "base/memory/scoped_vector.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_switches.h"
#include "media/base/media_tracks.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_decoder.h"
#include "media/test/fake_encrypted_media.h"
#include "media/test/mock_media_source.h"
#include "media/test/pipeline_integration_test_base.h"

// Expected hashes below were recorded from this implementation's own playback
// of the generated test files (media/test/data/generate.sh) with
//   out/Release/media_unittests --single-process-tests
//     --gtest_filter='*PipelineIntegrationTest.*Hashed*:*FastSeek*'
// whose failed comparisons print each hash as played. Values that several
// tests share are one constant, so the sharing is asserted, not repeated.

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::AtLeast;
using ::testing::AtMost;
using ::testing::SaveArg;

namespace media {

const char kBearWebmVideoHash[] = "f20fad415c7642129911f95a744fe2e1";
const char kBearWebmAudioHash[] = "0.34,-0.24,0.34,1.08,2.01,1.08,";
const char kSfxLosslessHash[] = "0.76,0.60,0.73,1.05,1.32,1.31,";
const char kSfxMp3Hash[] = "0.68,0.52,0.65,0.98,1.23,1.24,";

const char kOpusEndTrimmingHash_1[] = "-1.61,-1.34,-0.47,0.87,1.24,0.81,";
const char kOpusEndTrimmingHash_2[] = "-1.19,0.54,0.38,0.43,-1.17,-1.42,";
const char kOpusEndTrimmingHash_3[] = "-1.88,-0.84,1.30,2.21,2.20,0.26,";
const char kOpusSmallCodecDelayHash_1[] = "-3.20,-1.38,-0.33,1.64,0.60,-0.21,";
const char kOpusSmallCodecDelayHash_2[] = "-4.25,-1.59,-1.14,1.41,-0.41,-0.68,";

// The timeline offset of the live WebM files: 2012-11-10 12:34:56.789123 UTC.
static base::Time kLiveTimelineOffset() {
  base::Time::Exploded exploded_time;
  exploded_time.year = 2012;
  exploded_time.month = 11;
  exploded_time.day_of_week = 6;
  exploded_time.day_of_month = 10;
  exploded_time.hour = 12;
  exploded_time.minute = 34;
  exploded_time.second = 56;
  exploded_time.millisecond = 789;
  base::Time timeline_offset;
  EXPECT_TRUE(base::Time::FromUTCExploded(exploded_time, &timeline_offset));

  timeline_offset += base::TimeDelta::FromMicroseconds(123);

  return timeline_offset;
}

// Accepts every config and fails every decode.
class FailingVideoDecoder : public VideoDecoder {
 public:
  std::string GetDisplayName() const override { return "FailingVideoDecoder"; }
  void Initialize(const VideoDecoderConfig& /* config */,
                  bool /* low_delay */,
                  CdmContext* /* cdm_context */,
                  const InitCB& init_cb,
                  const OutputCB& /* output_cb */) override {
    init_cb.Run(true);
  }
  void Decode(const scoped_refptr<DecoderBuffer>& /* buffer */,
              const DecodeCB& decode_cb) override {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::Bind(decode_cb, DecodeStatus::DECODE_ERROR));
  }
  void Reset(const base::Closure& closure) override { closure.Run(); }
  bool NeedsBitstreamConversion() const override { return true; }
};

class PipelineIntegrationTest : public testing::Test, public PipelineIntegrationTestBase {
 public:
  PipelineStatus StartPipelineWithMediaSource(MockMediaSource* source) {
    return StartPipelineWithMediaSource(source, kNormal, nullptr);
  }

  PipelineStatus StartPipelineWithEncryptedMedia(MockMediaSource* source,
                                                 FakeEncryptedMedia* encrypted_media) {
    return StartPipelineWithMediaSource(source, kNormal, encrypted_media);
  }

  // Plays the first |initial_append_size| bytes of a file, and once past
  // |start_seek_time| seeks to |seek_time| with |seek_append_size| bytes from
  // |seek_file_position| of the file.
  bool TestSeekDuringRead(const std::string& filename,
                          const std::string& mimetype,
                          int initial_append_size,
                          base::TimeDelta start_seek_time,
                          base::TimeDelta seek_time,
                          int seek_file_position,
                          int seek_append_size) {
    MockMediaSource source(filename, mimetype, initial_append_size);

    if (StartPipelineWithMediaSource(&source) != PIPELINE_OK)
      return false;

    Play();
    if (!WaitUntilCurrentTimeIsAfter(start_seek_time))
      return false;

    source.Seek(seek_time, seek_file_position, seek_append_size);
    if (!Seek(seek_time))
      return false;

    source.MarkEndOfStream();
    source.Shutdown();
    Stop();
    return true;
  }

  PipelineStatus StartPipelineWithMediaSource(MockMediaSource* source,
                                              uint8_t test_type,
                                              FakeEncryptedMedia* encrypted_media) {
    hashing_enabled_ = test_type & kHashed;
    clockless_playback_ = test_type & kClockless;

    if (!(test_type & kExpectDemuxerFailure))
      EXPECT_CALL(*source, InitSegmentReceivedMock(_)).Times(AtLeast(1));

    EXPECT_CALL(*this, OnMetadata(_)).Times(AtMost(1)).WillRepeatedly(SaveArg<0>(&metadata_));
    EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH)).Times(AnyNumber());
    EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING)).Times(AnyNumber());
    EXPECT_CALL(*this, OnDurationChange()).Times(AnyNumber());
    EXPECT_CALL(*this, OnVideoNaturalSizeChange(_)).Times(AtMost(1));
    EXPECT_CALL(*this, OnVideoOpacityChange(_)).Times(AtMost(1));
    EXPECT_CALL(*this, OnVideoAverageKeyframeDistanceUpdate()).Times(AnyNumber());

    source->set_demuxer_failure_cb(
        base::Bind(&PipelineIntegrationTest::OnStatusCallback, base::Unretained(this)));
    demuxer_ = source->GetDemuxer();

    if (encrypted_media) {
      EXPECT_CALL(*this, DecryptorAttached(true));

      // Encrypted content used but keys provided in advance, so this is
      // never called.
      EXPECT_CALL(*this, OnWaitingForDecryptionKey()).Times(0);
      pipeline_->SetCdm(encrypted_media->GetCdmContext(),
                        base::Bind(&PipelineIntegrationTest::DecryptorAttached,
                                   base::Unretained(this)));
    } else {
      // Encrypted content not used, so this is never called.
      EXPECT_CALL(*this, OnWaitingForDecryptionKey()).Times(0);
    }

    pipeline_->Start(demuxer_.get(),
                     CreateRenderer(ScopedVector<VideoDecoder>(), ScopedVector<AudioDecoder>()),
                     this,
                     base::Bind(&PipelineIntegrationTest::OnStatusCallback,
                                base::Unretained(this)));

    if (encrypted_media) {
      source->set_encrypted_media_init_data_cb(base::Bind(
          &FakeEncryptedMedia::OnEncryptedMediaInitData, base::Unretained(encrypted_media)));
    }

    base::RunLoop().Run();
    return reported_status_;
  }
};

struct PlaybackTestData {
  const std::string filename;
  const uint32_t start_time_ms;
};

struct MSEPlaybackTestData {
  const std::string filename;
  const std::string mime_type;
  const size_t append_size;
};

// Tells gtest how to print our PlaybackTestData structure.
std::ostream& operator<<(std::ostream& os, const PlaybackTestData& data) {
  return os << data.filename;
}

std::ostream& operator<<(std::ostream& os, const MSEPlaybackTestData& data) {
  return os << data.filename;
}

class BasicPlaybackTest : public PipelineIntegrationTest,
                          public testing::WithParamInterface<PlaybackTestData> {};

class BasicMSEPlaybackTest : public ::testing::WithParamInterface<MSEPlaybackTestData>,
                             public PipelineIntegrationTest {};

// The durations are the files' own (from the media manifest): the pipeline's
// duration on the file path, the end of the buffered range by Media Source.
TEST_P(BasicPlaybackTest, PlayToEnd) {
  PlaybackTestData data = GetParam();

  ASSERT_EQ(PIPELINE_OK, Start(data.filename, kClockless | kUnreliableDuration));
  EXPECT_EQ(data.start_time_ms, demuxer_->GetStartTime().InMilliseconds());
  EXPECT_EQ(GetTestFileInt(data.filename, "duration_us") / 1000,
            pipeline_->GetMediaDuration().InMilliseconds());

  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
}

TEST_P(BasicMSEPlaybackTest, PlayToEnd) {
  MSEPlaybackTestData data = GetParam();

  MockMediaSource source(data.filename, data.mime_type, data.append_size);
  ASSERT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source, kClockless, nullptr));
  source.MarkEndOfStream();

  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  // The frames are 1024 samples each: the range ends after the last one.
  const int64_t packets = GetTestFileInt(data.filename, "audio_packets");
  EXPECT_EQ(packets * 1024 * 1000 / 44100,
            pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_TRUE(demuxer_->GetTimelineOffset().is_null());
  source.Shutdown();
  Stop();
}

// The implicit HE-AAC rows need an SBR encoder Debian's FFmpeg lacks.
const PlaybackTestData kADTSTests[] = {
    {"bear-audio-main-aac.aac", 0},
    {"bear-audio-lc-aac.aac", 0},
};

INSTANTIATE_TEST_SUITE_P(ProprietaryCodecs, BasicPlaybackTest, testing::ValuesIn(kADTSTests));

const MSEPlaybackTestData kMediaSourceADTSTests[] = {
    {"bear-audio-main-aac.aac", "audio/aac", MockMediaSource::kAppendEntireFile},
    {"bear-audio-lc-aac.aac", "audio/aac", MockMediaSource::kAppendEntireFile},
};

INSTANTIATE_TEST_SUITE_P(ProprietaryCodecs,
                         BasicMSEPlaybackTest,
                         testing::ValuesIn(kMediaSourceADTSTests));

struct Mp3FastSeekParams {
  const char* filename;
  const char* hash;
};

class Mp3FastSeekIntegrationTest : public PipelineIntegrationTest,
                                   public testing::WithParamInterface<Mp3FastSeekParams> {};

TEST_P(Mp3FastSeekIntegrationTest, FastSeekAccuracy_MP3) {
  Mp3FastSeekParams config = GetParam();
  ASSERT_EQ(PIPELINE_OK, Start(config.filename, kHashed));

  // The last 2% of the file: where the seek lands depends on the file's kind.
  base::TimeDelta duration(pipeline_->GetMediaDuration());
  base::TimeDelta seek_time(duration * 0.98);

  ASSERT_TRUE(Seek(seek_time));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());

  EXPECT_EQ(config.hash, GetAudioHash());
}

INSTANTIATE_TEST_SUITE_P(CBRSeeks_NoTOC,
                         Mp3FastSeekIntegrationTest,
                         ::testing::Values(Mp3FastSeekParams{"bear-audio-10s-CBR-no-TOC.mp3",
                                                             "-0.22,0.16,0.17,-0.19,-0.67,-0.90,"}));

INSTANTIATE_TEST_SUITE_P(VBRSeeks_HasTOC,
                         Mp3FastSeekIntegrationTest,
                         ::testing::Values(Mp3FastSeekParams{"bear-audio-10s-VBR-has-TOC.mp3",
                                                             "-1.05,-1.22,-0.72,0.08,0.59,0.44,"}));

INSTANTIATE_TEST_SUITE_P(VBRSeeks_NoTOC,
                         Mp3FastSeekIntegrationTest,
                         ::testing::Values(Mp3FastSeekParams{"bear-audio-10s-VBR-no-TOC.mp3",
                                                             "-0.23,0.15,0.16,-0.21,-0.68,-0.91,"}));

// Plain playback: start, play, end.
struct PlainPlayback {
  const char* name;
  const char* filename;
  uint8_t test_type;
};

// Parameters print as their meaning, not as gtest's byte dump, which costs
// every process of the suite at start-up.
void PrintTo(const PlainPlayback& c, std::ostream* os) {
  *os << c.name;
}

class PlainPlaybackTest : public PipelineIntegrationTest,
                          public testing::WithParamInterface<PlainPlayback> {};

TEST_P(PlainPlaybackTest, PlaysToEnd) {
  ASSERT_EQ(PIPELINE_OK, Start(GetParam().filename, GetParam().test_type));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
}

const PlainPlayback kPlainPlaybacks[] = {
    {"BasicPlayback", "bear-320x240.webm", PipelineIntegrationTestBase::kNormal},
    {"BasicPlaybackOpusOgg", "bear-opus.ogg", PipelineIntegrationTestBase::kNormal},
    {"BasicPlaybackHi10PVP9", "bear-320x180-hi10p-vp9.webm",
     PipelineIntegrationTestBase::kClockless},
    {"BasicPlaybackHi12PVP9", "bear-320x180-hi12p-vp9.webm",
     PipelineIntegrationTestBase::kClockless},
    {"BasicPlaybackHi10P", "bear-320x180-hi10p.mp4", PipelineIntegrationTestBase::kClockless},
    {"BasicPlayback_16x9AspectRatio", "bear-320x240-16x9-aspect.webm",
     PipelineIntegrationTestBase::kNormal},
    {"BasicPlayback_AudioOnly_Opus_WebM", "bear-opus-end-trimming.webm",
     PipelineIntegrationTestBase::kNormal},
    {"BasicPlayback_VideoOnly_VP9_WebM", "bear-vp9.webm", PipelineIntegrationTestBase::kNormal},
    {"BasicPlayback_VP9_Opus_WebM", "bear-vp9-opus.webm", PipelineIntegrationTestBase::kNormal},
    {"BasicPlayback_VP9_Odd_WebM", "bear-vp9-odd-dimensions.webm",
     PipelineIntegrationTestBase::kNormal},
    {"HD_VP9_WebM", "bear-1280x720.webm", PipelineIntegrationTestBase::kClockless},
    {"BasicPlayback_OddVideoSize", "butterfly-853x480.webm", PipelineIntegrationTestBase::kNormal},
};

INSTANTIATE_TEST_SUITE_P(Files,
                         PlainPlaybackTest,
                         testing::ValuesIn(kPlainPlaybacks),
                         [](const testing::TestParamInfo<PlainPlayback>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PipelineIntegrationTest, BasicPlayback_VP8_WebVTT_WebM) {
  EXPECT_CALL(*this, OnAddTextTrack(_, _)).Times(1);
  ASSERT_EQ(PIPELINE_OK, Start("bear-vp8-webvtt.webm"));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
}

TEST_F(PipelineIntegrationTest, BasicPlaybackHashed) {
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm", kHashed));

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());

  EXPECT_EQ(kBearWebmVideoHash, GetVideoHash());
  EXPECT_EQ(kBearWebmAudioHash, GetAudioHash());
  EXPECT_TRUE(demuxer_->GetTimelineOffset().is_null());
}

// The live clip holds the ordinary one's frames.
TEST_F(PipelineIntegrationTest, BasicPlaybackLive) {
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240-live.webm", kHashed));

  // Live stream does not have duration in the initialization segment.
  // It will be set after the entire file is available.
  EXPECT_CALL(*this, OnDurationChange()).Times(1);

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());

  EXPECT_EQ(kBearWebmVideoHash, GetVideoHash());
  EXPECT_EQ(kBearWebmAudioHash, GetAudioHash());
  EXPECT_EQ(kLiveTimelineOffset(), demuxer_->GetTimelineOffset());
}

// One sound as 32-bit integer and float WAV and as FLAC.
struct LosslessPlayback {
  const char* name;
  const char* filename;
};

class LosslessPlaybackTest : public PipelineIntegrationTest,
                             public testing::WithParamInterface<LosslessPlayback> {};

TEST_P(LosslessPlaybackTest, Hashed) {
  ASSERT_EQ(PIPELINE_OK, Start(GetParam().filename, kHashed));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(std::string(kNullVideoHash), GetVideoHash());
  EXPECT_EQ(kSfxLosslessHash, GetAudioHash());
}

const LosslessPlayback kLosslessPlaybacks[] = {
    {"S32PlaybackHashed", "sfx_s32le.wav"},
    {"F32PlaybackHashed", "sfx_f32le.wav"},
    {"FlacPlaybackHashed", "sfx.flac"},
};

INSTANTIATE_TEST_SUITE_P(Files,
                         LosslessPlaybackTest,
                         testing::ValuesIn(kLosslessPlaybacks),
                         [](const testing::TestParamInfo<LosslessPlayback>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PipelineIntegrationTest, BasicPlaybackHashed_MP3) {
  ASSERT_EQ(PIPELINE_OK, Start("sfx.mp3", kHashed));

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());

  // Verify codec delay and preroll are stripped.
  EXPECT_EQ(kSfxMp3Hash, GetAudioHash());
}

TEST_F(PipelineIntegrationTest, BasicPlaybackOpusWebmTrimmingHashed) {
  ASSERT_EQ(PIPELINE_OK, Start("opus-trimming-test.webm", kHashed | kClockless));

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusEndTrimmingHash_1, GetAudioHash());

  // Seek within the pre-skip section, this should not cause a beep.
  ASSERT_TRUE(Seek(base::TimeDelta::FromSeconds(1)));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusEndTrimmingHash_2, GetAudioHash());

  // Seek somewhere outside of the pre-skip / end-trim section, demuxer should
  // correctly preroll enough to accurately decode this segment.
  ASSERT_TRUE(Seek(base::TimeDelta::FromMilliseconds(6360)));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusEndTrimmingHash_3, GetAudioHash());
}

TEST_F(PipelineIntegrationTest, BasicPlaybackOpusPrerollExceedsCodecDelay) {
  ASSERT_EQ(PIPELINE_OK, Start("bear-opus.webm", kHashed | kClockless));

  AudioDecoderConfig config =
      demuxer_->GetFirstStream(DemuxerStream::AUDIO)->audio_decoder_config();

  // Verify that this file's preroll is not eclipsed by the codec delay so we
  // can detect when preroll is not properly performed.
  base::TimeDelta codec_delay = base::TimeDelta::FromSecondsD(
      static_cast<double>(config.codec_delay()) / config.samples_per_second());
  ASSERT_GT(config.seek_preroll(), codec_delay);

  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusSmallCodecDelayHash_1, GetAudioHash());

  // Seek halfway through the file to invoke seek preroll.
  ASSERT_TRUE(Seek(base::TimeDelta::FromSecondsD(1.414)));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusSmallCodecDelayHash_2, GetAudioHash());
}

// The format and colour space of the last painted frame.
struct FrameFormatPlayback {
  const char* name;
  const char* filename;
  VideoPixelFormat format;
  ColorSpace color_space;  // COLOR_SPACE_UNSPECIFIED: not checked
};

void PrintTo(const FrameFormatPlayback& c, std::ostream* os) {
  *os << c.name;
}

class FrameFormatTest : public PipelineIntegrationTest,
                        public testing::WithParamInterface<FrameFormatPlayback> {};

TEST_P(FrameFormatTest, LastPaintedFrame) {
  ASSERT_EQ(PIPELINE_OK, Start(GetParam().filename));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(GetParam().format, last_video_frame_format_);
  if (GetParam().color_space != COLOR_SPACE_UNSPECIFIED) {
    EXPECT_EQ(GetParam().color_space, last_video_frame_color_space_);
  }
}

const FrameFormatPlayback kFrameFormats[] = {
    {"BasicPlayback_VP8A_WebM", "bear-vp8a.webm", PIXEL_FORMAT_YV12A, COLOR_SPACE_UNSPECIFIED},
    {"BasicPlayback_VP8A_Odd_WebM", "bear-vp8a-odd-dimensions.webm", PIXEL_FORMAT_YV12A,
     COLOR_SPACE_UNSPECIFIED},
    {"BasicPlayback_VP9A_WebM", "bear-vp9a.webm", PIXEL_FORMAT_YV12A, COLOR_SPACE_UNSPECIFIED},
    {"BasicPlayback_VP9A_Odd_WebM", "bear-vp9a-odd-dimensions.webm", PIXEL_FORMAT_YV12A,
     COLOR_SPACE_UNSPECIFIED},
    {"P444_VP9_WebM", "bear-320x240-P444.webm", PIXEL_FORMAT_YV24, COLOR_SPACE_UNSPECIFIED},
    {"BT709_VP9_WebM", "bear-vp9-bt709.webm", PIXEL_FORMAT_YV12, COLOR_SPACE_HD_REC709},
};

INSTANTIATE_TEST_SUITE_P(Files,
                         FrameFormatTest,
                         testing::ValuesIn(kFrameFormats),
                         [](const testing::TestParamInfo<FrameFormatPlayback>& info) {
                           return std::string(info.param.name);
                         });

// Rotation is reported at start-up, before any playback.
struct RotationCase {
  const char* filename;
  VideoRotation rotation;
};

void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << c.filename;
}

class RotatedMetadataTest : public PipelineIntegrationTest,
                            public testing::WithParamInterface<RotationCase> {};

TEST_P(RotatedMetadataTest, Reported) {
  ASSERT_EQ(PIPELINE_OK, Start(GetParam().filename));
  ASSERT_EQ(GetParam().rotation, metadata_.video_rotation);
}

const RotationCase kRotations[] = {
    {"bear_rotate_0.mp4", VIDEO_ROTATION_0},
    {"bear_rotate_90.mp4", VIDEO_ROTATION_90},
    {"bear_rotate_180.mp4", VIDEO_ROTATION_180},
    {"bear_rotate_270.mp4", VIDEO_ROTATION_270},
};

INSTANTIATE_TEST_SUITE_P(Rotated_Metadata,
                         RotatedMetadataTest,
                         testing::ValuesIn(kRotations));

// Opus always decodes at 48 kHz, whatever rate it was made from.
TEST_F(PipelineIntegrationTest, BasicPlayback_Opus441kHz) {
  ASSERT_EQ(PIPELINE_OK, Start("sfx-opus-441.webm"));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(48000, demuxer_->GetFirstStream(DemuxerStream::AUDIO)
                       ->audio_decoder_config()
                       .samples_per_second());
}

TEST_F(PipelineIntegrationTest, BasicPlaybackChainedOgg) {
  ASSERT_EQ(PIPELINE_OK, Start("double-sfx.ogg", kUnreliableDuration));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  ASSERT_EQ(base::TimeDelta(), demuxer_->GetStartTime());
}

// With FFmpeg 5.1 the second chained Theora stream decodes as part of the
// first, so playback reaches its end instead of a decode error.
TEST_F(PipelineIntegrationTest, BasicPlaybackChainedOggVideo) {
  ASSERT_EQ(PIPELINE_OK, Start("double-bear.ogv", kUnreliableDuration));
  Play();
  EXPECT_EQ(PIPELINE_OK, WaitUntilEndedOrError());
  ASSERT_EQ(base::TimeDelta(), demuxer_->GetStartTime());
}

// The duration is the longer of the two streams.
TEST_F(PipelineIntegrationTest, BasicPlaybackAudioLongerThanVideo) {
  ASSERT_EQ(PIPELINE_OK, Start("bear_audio_longer_than_video.ogv"));
  EXPECT_EQ(GetTestFileInt("bear_audio_longer_than_video.ogv", "duration_us") / 1000,
            pipeline_->GetMediaDuration().InMilliseconds());
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
}

TEST_F(PipelineIntegrationTest, BasicPlaybackAudioShorterThanVideo) {
  ASSERT_EQ(PIPELINE_OK, Start("bear_audio_shorter_than_video.ogv"));
  EXPECT_EQ(GetTestFileInt("bear_audio_shorter_than_video.ogv", "duration_us") / 1000,
            pipeline_->GetMediaDuration().InMilliseconds());
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
}

TEST_F(PipelineIntegrationTest, BasicPlaybackPositiveStartTime) {
  ASSERT_EQ(PIPELINE_OK, Start("nonzero-start-time.webm"));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  ASSERT_EQ(base::TimeDelta::FromMicroseconds(
                GetTestFileInt("nonzero-start-time.webm", "audio_first_pts_us")),
            demuxer_->GetStartTime());
}

// A decoder that takes the stream and fails its first decode gives way to
// the next one that takes it.
TEST_F(PipelineIntegrationTest, BasicFallback) {
  ScopedVector<VideoDecoder> failing_video_decoder;
  failing_video_decoder.push_back(new FailingVideoDecoder());

  // The AAC priming of our bear.mp4 moves its last audio packet past the
  // container's duration once timestamps start at 0, which the demuxer
  // reports as a second duration change at the end.
  ASSERT_EQ(PIPELINE_OK, Start("bear.mp4", kClockless | kUnreliableDuration,
                               std::move(failing_video_decoder)));

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
}

// The Media Source engine has no MPEG-2 transport stream parser.
TEST_F(PipelineIntegrationTest, Mp2ts_AAC_HE_SBR_Audio) {
  MockMediaSource source("bear-1280x720-aac_he.ts", "video/mp2t; codecs=\"avc1.4D4041,mp4a.40.5\"",
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(DEMUXER_ERROR_COULD_NOT_OPEN,
            StartPipelineWithMediaSource(&source, kExpectDemuxerFailure, nullptr));
}

// Media Source playback. Range ends are the ends of the buffered frames of
// our files, as measured from them: the last frame's timestamp plus its
// duration, which the container durations in the manifest round.
namespace {

const char kAudioOnlyWebM[] = "video/webm; codecs=\"vorbis\"";
const char kVideoOnlyWebM[] = "video/webm; codecs=\"vp8\"";
const int kAppendTimeSec = 1;
const int kAppendTimeMs = 1000;

}  // namespace

struct MSEBasicPlayback {
  const char* name;
  const char* filename;
  const char* mime_type;
  int range_end_ms;
};

void PrintTo(const MSEBasicPlayback& c, std::ostream* os) {
  *os << c.name;
}

class MSEBasicPlaybackTest : public PipelineIntegrationTest,
                             public testing::WithParamInterface<MSEBasicPlayback> {};

TEST_P(MSEBasicPlaybackTest, PlaysToEnd) {
  const MSEBasicPlayback& data = GetParam();
  MockMediaSource source(data.filename, data.mime_type, MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));
  source.MarkEndOfStream();

  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(data.range_end_ms, pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());

  if (std::string(data.filename) == "bear-320x240-live.webm")
    EXPECT_EQ(kLiveTimelineOffset(), demuxer_->GetTimelineOffset());
  else
    EXPECT_TRUE(demuxer_->GetTimelineOffset().is_null());
  source.Shutdown();
  Stop();
}

const MSEBasicPlayback kMSEBasicPlaybacks[] = {
    {"BasicPlayback_MediaSource", "bear-320x240.webm", "video/webm; codecs=\"vp8,vorbis\"", 2703},
    {"BasicPlayback_MediaSource_Live", "bear-320x240-live.webm",
     "video/webm; codecs=\"vp8,vorbis\"", 2703},
    {"BasicPlayback_MediaSource_VP9_WebM", "bear-vp9.webm", "video/webm; codecs=\"vp9\"", 2700},
    {"BasicPlayback_MediaSource_VP9_BlockGroup_WebM", "bear-vp9-blockgroup.webm",
     "video/webm; codecs=\"vp9\"", 2701},
    {"BasicPlayback_MediaSource_VP8A_WebM", "bear-vp8a.webm", "video/webm; codecs=\"vp8\"", 2700},
    {"BasicPlayback_MediaSource_Opus_WebM", "bear-opus-end-trimming.webm",
     "video/webm; codecs=\"opus\"", 2721},
    {"BasicPlayback_MediaSource_VideoOnly_MP4_AVC3", "bear-1280x720-v_frag-avc3.mp4",
     "video/mp4; codecs=\"avc3.64001f\"", 2699},
};

INSTANTIATE_TEST_SUITE_P(Files,
                         MSEBasicPlaybackTest,
                         testing::ValuesIn(kMSEBasicPlaybacks),
                         [](const testing::TestParamInfo<MSEBasicPlayback>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PipelineIntegrationTest, MediaSource_ADTS) {
  MockMediaSource source("sfx.adts", "audio/aac", MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));
  source.MarkEndOfStream();

  // 1024 samples a frame.
  const int64_t end_ms = GetTestFileInt("sfx.adts", "frames") * 1024 * 1000 / 44100;
  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(end_ms, pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());

  Play();

  EXPECT_TRUE(WaitUntilOnEnded());
}

TEST_F(PipelineIntegrationTest, MediaSource_ADTS_TimestampOffset) {
  MockMediaSource source("sfx.adts", "audio/aac", MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source, kHashed, nullptr));
  const int64_t first_offset_ms = GetTestFileInt("sfx.adts", "frames") * 1024 * 1000 / 44100;
  EXPECT_EQ(first_offset_ms, source.last_timestamp_offset().InMilliseconds());

  // Trim off multiple frames off the beginning of the segment which will cause
  // the first decoded frame to be incorrect if preroll isn't implemented.
  const base::TimeDelta adts_preroll_duration =
      base::TimeDelta::FromSecondsD(2.5 * 1024 / 44100);
  const base::TimeDelta first_offset = source.last_timestamp_offset();
  const base::TimeDelta append_time = first_offset - adts_preroll_duration;

  scoped_refptr<DecoderBuffer> second_file = ReadTestDataFile("sfx.adts");
  source.AppendAtTimeWithWindow(append_time, append_time + adts_preroll_duration,
                                kInfiniteDuration, second_file->data(),
                                second_file->data_size());
  source.MarkEndOfStream();

  Play();

  EXPECT_TRUE(WaitUntilOnEnded());

  // The second copy starts 2.5 frames early; the window drops them.
  const int64_t final_offset_ms =
      (2 * first_offset.InMicroseconds() - adts_preroll_duration.InMicroseconds()) / 1000;
  EXPECT_EQ(final_offset_ms, source.last_timestamp_offset().InMilliseconds());
  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(final_offset_ms, pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());

  // Verify preroll is stripped.
  EXPECT_EQ("-1.70,-1.49,0.08,1.29,1.58,0.73,", GetAudioHash());
}

TEST_F(PipelineIntegrationTest, MediaSource_MP3) {
  MockMediaSource source("sfx.mp3", "audio/mpeg", MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source, kHashed, nullptr));
  source.MarkEndOfStream();

  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(GetTestFileInt("sfx.mp3", "duration_us") / 1000,
            pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());

  Play();

  EXPECT_TRUE(WaitUntilOnEnded());

  // Verify that codec delay was stripped.
  EXPECT_EQ("0.32,1.73,2.52,2.14,0.80,0.07,", GetAudioHash());
}

TEST_F(PipelineIntegrationTest, MediaSource_MP3_TimestampOffset) {
  MockMediaSource source("sfx.mp3", "audio/mpeg", MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));
  const int64_t first_offset_ms = GetTestFileInt("sfx.mp3", "duration_us") / 1000;
  EXPECT_EQ(first_offset_ms, source.last_timestamp_offset().InMilliseconds());

  // There are 576 silent frames at the start of this mp3. The second append
  // should trim them off.
  const base::TimeDelta mp3_preroll_duration = base::TimeDelta::FromSecondsD(576.0 / 44100);
  const base::TimeDelta append_time = source.last_timestamp_offset() - mp3_preroll_duration;

  scoped_refptr<DecoderBuffer> second_file = ReadTestDataFile("sfx.mp3");
  source.AppendAtTimeWithWindow(append_time, append_time + mp3_preroll_duration,
                                kInfiniteDuration, second_file->data(),
                                second_file->data_size());
  source.MarkEndOfStream();

  Play();

  EXPECT_TRUE(WaitUntilOnEnded());

  // The second copy starts 576 frames early; the window drops them.
  const int64_t final_offset_ms =
      (2 * GetTestFileInt("sfx.mp3", "duration_us") - mp3_preroll_duration.InMicroseconds()) /
      1000;
  EXPECT_EQ(final_offset_ms, source.last_timestamp_offset().InMilliseconds());
  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(final_offset_ms, pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());
}

TEST_F(PipelineIntegrationTest, MediaSource_MP3_Icecast) {
  MockMediaSource source("icy_sfx.mp3", "audio/mpeg", MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));
  source.MarkEndOfStream();

  Play();

  EXPECT_TRUE(WaitUntilOnEnded());
}

// The Media Source engine takes no HEVC.
class MSERefusedCodecTest : public PipelineIntegrationTest,
                            public testing::WithParamInterface<const char*> {};

TEST_P(MSERefusedCodecTest, CouldNotOpen) {
  MockMediaSource source("bear-320x240-v_frag-hevc.mp4", GetParam(),
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(DEMUXER_ERROR_COULD_NOT_OPEN,
            StartPipelineWithMediaSource(&source, kExpectDemuxerFailure, nullptr));
}

INSTANTIATE_TEST_SUITE_P(BasicPlayback_MediaSource_VideoOnly_MP4_HEVC,
                         MSERefusedCodecTest,
                         testing::Values("video/mp4; codecs=\"hvc1.1.6.L93.B0\"",
                                         "video/mp4; codecs=\"hev1.1.6.L93.B0\""));

// The file and Media Source paths give the same Opus audio.
TEST_F(PipelineIntegrationTest, BasicPlaybackOpusWebmTrimmingHashed_MediaSource) {
  MockMediaSource source("opus-trimming-test.webm", "video/webm; codecs=\"opus\"",
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source, kClockless | kHashed, nullptr));
  source.MarkEndOfStream();

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusEndTrimmingHash_1, GetAudioHash());

  // Seek within the pre-skip section, this should not cause a beep.
  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(1);
  source.Seek(seek_time);
  ASSERT_TRUE(Seek(seek_time));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusEndTrimmingHash_2, GetAudioHash());

  // Seek somewhere outside of the pre-skip / end-trim section, demuxer should
  // correctly preroll enough to accurately decode this segment.
  seek_time = base::TimeDelta::FromMilliseconds(6360);
  source.Seek(seek_time);
  ASSERT_TRUE(Seek(seek_time));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusEndTrimmingHash_3, GetAudioHash());
}

TEST_F(PipelineIntegrationTest, BasicPlaybackOpusPrerollExceedsCodecDelay_MediaSource) {
  MockMediaSource source("bear-opus.webm", "video/webm; codecs=\"opus\"",
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source, kClockless | kHashed, nullptr));
  source.MarkEndOfStream();

  AudioDecoderConfig config =
      demuxer_->GetFirstStream(DemuxerStream::AUDIO)->audio_decoder_config();

  // Verify that this file's preroll is not eclipsed by the codec delay so we
  // can detect when preroll is not properly performed.
  base::TimeDelta codec_delay = base::TimeDelta::FromSecondsD(
      static_cast<double>(config.codec_delay()) / config.samples_per_second());
  ASSERT_GT(config.seek_preroll(), codec_delay);

  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusSmallCodecDelayHash_1, GetAudioHash());

  // Seek halfway through the file to invoke seek preroll.
  base::TimeDelta seek_time = base::TimeDelta::FromSecondsD(1.414);
  source.Seek(seek_time);
  ASSERT_TRUE(Seek(seek_time));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  EXPECT_EQ(kOpusSmallCodecDelayHash_2, GetAudioHash());
}

TEST_F(PipelineIntegrationTest, MediaSource_Remove_Updates_BufferedRanges) {
  const char* input_filename = "bear-320x240.webm";
  MockMediaSource source(input_filename, "video/webm; codecs=\"vp8,vorbis\"",
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));

  auto buffered_ranges = pipeline_->GetBufferedTimeRanges();
  EXPECT_EQ(1u, buffered_ranges.size());
  EXPECT_EQ(0, buffered_ranges.start(0).InMilliseconds());
  const base::TimeDelta end = buffered_ranges.end(0);

  source.Remove(base::TimeDelta::FromMilliseconds(1000), end);
  base::RunLoop().RunUntilIdle();

  // The audio frame that covers 1000 ms stays whole: it ends at 1003 ms in
  // our file, whose Vorbis frames are 3 ms apart there.
  buffered_ranges = pipeline_->GetBufferedTimeRanges();
  EXPECT_EQ(1u, buffered_ranges.size());
  EXPECT_EQ(0, buffered_ranges.start(0).InMilliseconds());
  EXPECT_EQ(1003, buffered_ranges.end(0).InMilliseconds());

  source.Shutdown();
  Stop();
}

// Appending the file again and again at the end of what is buffered evicts
// from the front once the memory limit is reached.
TEST_F(PipelineIntegrationTest, MediaSource_FillUp_Buffer) {
  const char* input_filename = "bear-320x240.webm";
  MockMediaSource source(input_filename, "video/webm; codecs=\"vp8,vorbis\"",
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));
  source.SetMemoryLimits(1048576);

  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(input_filename);

  auto buffered_ranges = pipeline_->GetBufferedTimeRanges();
  EXPECT_EQ(1u, buffered_ranges.size());
  do {
    // Advance media_time to the end of the currently buffered data
    base::TimeDelta media_time = buffered_ranges.end(0);
    source.Seek(media_time);
    // Ask MediaSource to evict buffered data if buffering limit has been
    // reached (the data will be evicted from the front of the buffered range).
    source.EvictCodedFrames(media_time, file->data_size());
    ASSERT_TRUE(source.AppendAtTime(media_time, file->data(), file->data_size()));
    base::RunLoop().RunUntilIdle();

    buffered_ranges = pipeline_->GetBufferedTimeRanges();
  } while (buffered_ranges.size() == 1 && buffered_ranges.start(0) == base::TimeDelta());

  EXPECT_EQ(1u, buffered_ranges.size());
  source.Shutdown();
  Stop();
}

TEST_F(PipelineIntegrationTest, BasicPlayback_MediaSource_VideoOnly_MP4_VP9) {
  MockMediaSource source("bear-320x240-v_frag-vp9.mp4",
                         "video/mp4; codecs=\"vp09.00.00.08.01.01.00.00\"",
                         MockMediaSource::kAppendEntireFile);
  if (!base::CommandLine::ForCurrentProcess()->HasSwitch(switches::kEnableVp9InMp4)) {
    ASSERT_EQ(ChunkDemuxer::kNotSupported, source.AddId());
    return;
  }

  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));
  source.MarkEndOfStream();
  ASSERT_EQ(PIPELINE_OK, pipeline_status_);

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
  source.Shutdown();
  Stop();
}

TEST_F(PipelineIntegrationTest, BasicPlayback_MediaSource_Opus441kHz) {
  MockMediaSource source("sfx-opus-441.webm", "video/webm; codecs=\"opus\"",
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source));
  source.MarkEndOfStream();
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  source.Shutdown();
  Stop();
  EXPECT_EQ(48000, demuxer_->GetFirstStream(DemuxerStream::AUDIO)
                       ->audio_decoder_config()
                       .samples_per_second());
}

TEST_F(PipelineIntegrationTest, ChunkDemuxerAbortRead_AudioOnly) {
  // One cluster: the seek appends it again from its start.
  const char kFile[] = "bear-320x240-audio-only.webm";
  const int size = static_cast<int>(ReadTestDataFile(kFile)->data_size());
  const int cluster = GetTestFileInt(kFile, "cluster_0_offset");
  ASSERT_TRUE(TestSeekDuringRead(kFile, kAudioOnlyWebM, size * 3 / 4,
                                 base::TimeDelta::FromMilliseconds(464),
                                 base::TimeDelta::FromMilliseconds(617), cluster,
                                 size - cluster));
}

TEST_F(PipelineIntegrationTest, ChunkDemuxerAbortRead_VideoOnly) {
  // The first two clusters, then a seek into the fourth.
  const char kFile[] = "bear-320x240-video-only.webm";
  const int size = static_cast<int>(ReadTestDataFile(kFile)->data_size());
  const int seek_cluster = GetTestFileInt(kFile, "cluster_3_offset");
  ASSERT_TRUE(TestSeekDuringRead(kFile, kVideoOnlyWebM, GetTestFileInt(kFile, "cluster_2_offset"),
                                 base::TimeDelta::FromMilliseconds(167),
                                 base::TimeDelta::FromMilliseconds(1668), seek_cluster,
                                 size - seek_cluster));
}

// Encrypted playback with the Clear Key CDM.
TEST_F(PipelineIntegrationTest, BasicPlaybackEncrypted) {
  FakeEncryptedMedia encrypted_media(new KeyProvidingApp());
  encrypted_media_init_data_cb_ = base::Bind(&FakeEncryptedMedia::OnEncryptedMediaInitData,
                                             base::Unretained(&encrypted_media));

  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240-av_enc-av.webm", encrypted_media.GetCdmContext()));

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
  Stop();
}

enum class KeyApp { kNone, kProviding, kRotating, kNoResponse };

FakeEncryptedMedia::AppBase* MakeApp(KeyApp app) {
  switch (app) {
    case KeyApp::kProviding:
      return new KeyProvidingApp();
    case KeyApp::kRotating:
      return new RotatingKeyProvidingApp();
    case KeyApp::kNoResponse:
      return new NoResponseApp();
    case KeyApp::kNone:
      break;
  }
  return nullptr;
}

struct EncryptedPlayback {
  const char* name;
  const char* filename;
  const char* mime_type;
  KeyApp app;
  bool check_status_after_end_of_stream;
};

void PrintTo(const EncryptedPlayback& c, std::ostream* os) {
  *os << c.name;
}

class EncryptedPlaybackTest : public PipelineIntegrationTest,
                              public testing::WithParamInterface<EncryptedPlayback> {};

TEST_P(EncryptedPlaybackTest, PlaysToEnd) {
  const EncryptedPlayback& data = GetParam();
  MockMediaSource source(data.filename, data.mime_type, MockMediaSource::kAppendEntireFile);
  FakeEncryptedMedia encrypted_media(MakeApp(data.app));
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithEncryptedMedia(&source, &encrypted_media));

  source.MarkEndOfStream();
  if (data.check_status_after_end_of_stream) {
    ASSERT_EQ(PIPELINE_OK, pipeline_status_);
  }

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
  source.Shutdown();
  Stop();
}

const char kWebMAV[] = "video/webm; codecs=\"vp8,vorbis\"";
const char kMP4VideoAVC[] = "video/mp4; codecs=\"avc1.4D4041\"";
const char kMP4AudioAAC[] = "audio/mp4; codecs=\"mp4a.40.2\"";

const EncryptedPlayback kEncryptedPlaybacks[] = {
    {"EncryptedPlayback_WebM", "bear-320x240-av_enc-av.webm", kWebMAV, KeyApp::kProviding, true},
    {"EncryptedPlayback_ClearStart_WebM", "bear-320x240-av_enc-av_clear-1s.webm", kWebMAV,
     KeyApp::kProviding, true},
    {"EncryptedPlayback_NoEncryptedFrames_WebM", "bear-320x240-av_enc-av_clear-all.webm",
     kWebMAV, KeyApp::kNoResponse, true},
    {"EncryptedPlayback_MP4_CENC_VideoOnly", "bear-1280x720-v_frag-cenc.mp4", kMP4VideoAVC,
     KeyApp::kProviding, true},
    {"EncryptedPlayback_MP4_CENC_AudioOnly", "bear-1280x720-a_frag-cenc.mp4", kMP4AudioAAC,
     KeyApp::kProviding, true},
    {"EncryptedPlayback_NoEncryptedFrames_MP4_CENC_VideoOnly",
     "bear-1280x720-v_frag-cenc_clear-all.mp4", kMP4VideoAVC, KeyApp::kNoResponse, false},
    {"EncryptedPlayback_NoEncryptedFrames_MP4_CENC_AudioOnly",
     "bear-1280x720-a_frag-cenc_clear-all.mp4", kMP4AudioAAC, KeyApp::kNoResponse, false},
    {"EncryptedPlayback_MP4_CENC_SENC_Video", "bear-640x360-v_frag-cenc-senc.mp4", kMP4VideoAVC,
     KeyApp::kProviding, false},
    {"EncryptedPlayback_MP4_CENC_SENC_NO_SAIZ_SAIO_Video",
     "bear-640x360-v_frag-cenc-senc-no-saiz-saio.mp4", kMP4VideoAVC, KeyApp::kProviding, false},
    {"EncryptedPlayback_MP4_CENC_KeyRotation_Video", "bear-1280x720-v_frag-cenc-key_rotation.mp4",
     kMP4VideoAVC, KeyApp::kRotating, false},
    {"EncryptedPlayback_MP4_CENC_KeyRotation_Audio", "bear-1280x720-a_frag-cenc-key_rotation.mp4",
     kMP4AudioAAC, KeyApp::kRotating, false},
};

INSTANTIATE_TEST_SUITE_P(Files,
                         EncryptedPlaybackTest,
                         testing::ValuesIn(kEncryptedPlaybacks),
                         [](const testing::TestParamInfo<EncryptedPlayback>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PipelineIntegrationTest, EncryptedPlayback_MP4_VP9_CENC_VideoOnly) {
  MockMediaSource source("bear-320x240-v_frag-vp9-cenc.mp4",
                         "video/mp4; codecs=\"vp09.00.00.08.01.01.00.00\"",
                         MockMediaSource::kAppendEntireFile);
  if (!base::CommandLine::ForCurrentProcess()->HasSwitch(switches::kEnableVp9InMp4)) {
    ASSERT_EQ(ChunkDemuxer::kNotSupported, source.AddId());
    return;
  }

  FakeEncryptedMedia encrypted_media(new KeyProvidingApp());
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithEncryptedMedia(&source, &encrypted_media));

  source.MarkEndOfStream();

  Play();

  ASSERT_TRUE(WaitUntilOnEnded());
  source.Shutdown();
  Stop();
}

// An encrypted file plays exactly as its clear twin, the trims of its audio
// included: those the muxer wrote and those of an append window, which also
// leaves a preroll frame to decode and drop.
struct ClearTwinPlayback {
  const char* name;
  const char* clear_file;
  const char* encrypted_file;
  const char* mime_type;
  // Whether the file is appended again, its span [2 s, 6 s) through an
  // append window placed right after the first copy.
  bool windowed;
};

void PrintTo(const ClearTwinPlayback& c, std::ostream* os) {
  *os << c.name;
}

class ClearTwinPlaybackTest : public PipelineIntegrationTest,
                              public testing::WithParamInterface<ClearTwinPlayback> {
 protected:
  // The audio hash of |file| played through Media Source to its end.
  std::string PlayHashed(const char* file, FakeEncryptedMedia* encrypted_media) {
    // A stopped pipeline does not start again: each play has one of its own.
    pipeline_.reset(new PipelineImpl(message_loop_.task_runner(), media_log_.get()));
    ended_ = false;
    MockMediaSource source(file, GetParam().mime_type, MockMediaSource::kAppendEntireFile);
    EXPECT_EQ(PIPELINE_OK,
              StartPipelineWithMediaSource(&source, kClockless | kHashed, encrypted_media));
    if (GetParam().windowed) {
      EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
      const base::TimeDelta end = pipeline_->GetBufferedTimeRanges().end(0);
      scoped_refptr<DecoderBuffer> data = ReadTestDataFile(file);
      source.AppendAtTimeWithWindow(end - base::TimeDelta::FromSeconds(2), end,
                                    end + base::TimeDelta::FromSeconds(4), data->data(),
                                    data->data_size());
    }
    source.MarkEndOfStream();
    Play();
    EXPECT_TRUE(WaitUntilOnEnded());
    const std::string hash = GetAudioHash();
    source.Shutdown();
    Stop();
    return hash;
  }
};

TEST_P(ClearTwinPlaybackTest, PlaysAsTheClearFile) {
  const std::string clear_hash = PlayHashed(GetParam().clear_file, nullptr);
  FakeEncryptedMedia encrypted_media(new KeyProvidingApp());
  EXPECT_EQ(clear_hash, PlayHashed(GetParam().encrypted_file, &encrypted_media));
}

const ClearTwinPlayback kClearTwinPlaybacks[] = {
    {"Opus_WebM_EndTrimmed", "bear-opus-end-trimming.webm", "bear-opus-end-trimming_enc-a.webm",
     "video/webm; codecs=\"opus\"", false},
    {"AAC_MP4_CENC_AppendWindow", "sine-aac-6500ms-a_frag.mp4", "sine-aac-6500ms-a_frag-cenc.mp4",
     kMP4AudioAAC, true},
};

INSTANTIATE_TEST_SUITE_P(Files,
                         ClearTwinPlaybackTest,
                         testing::ValuesIn(kClearTwinPlaybacks),
                         [](const testing::TestParamInfo<ClearTwinPlayback>& info) {
                           return std::string(info.param.name);
                         });

// Configuration changes across two files appended 1 s apart, clear and
// encrypted in either direction.
struct ConfigChange {
  const char* name;
  const char* first_file;
  const char* mime_type;
  const char* second_file;
  KeyApp app;
  gfx::Size second_size;
  int second_file_range_end_ms;
};

void PrintTo(const ConfigChange& c, std::ostream* os) {
  *os << c.name;
}

class ConfigChangeTest : public PipelineIntegrationTest,
                         public testing::WithParamInterface<ConfigChange> {};

TEST_P(ConfigChangeTest, PlaysBoth) {
  const ConfigChange& data = GetParam();
  MockMediaSource source(data.first_file, data.mime_type, MockMediaSource::kAppendEntireFile);
  std::unique_ptr<FakeEncryptedMedia> encrypted_media;
  if (data.app != KeyApp::kNone)
    encrypted_media.reset(new FakeEncryptedMedia(MakeApp(data.app)));
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source, kNormal, encrypted_media.get()));

  EXPECT_CALL(*this, OnVideoNaturalSizeChange(data.second_size)).Times(1);

  scoped_refptr<DecoderBuffer> second_file = ReadTestDataFile(data.second_file);

  ASSERT_TRUE(source.AppendAtTime(base::TimeDelta::FromSeconds(kAppendTimeSec),
                                  second_file->data(), second_file->data_size()));

  source.MarkEndOfStream();

  Play();
  EXPECT_TRUE(WaitUntilOnEnded());

  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(kAppendTimeMs + data.second_file_range_end_ms,
            pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());

  source.Shutdown();
  Stop();
}

const ConfigChange kConfigChanges[] = {
    {"MediaSource_ConfigChange_WebM", "bear-320x240-16x9-aspect.webm", kWebMAV,
     "bear-640x360.webm", KeyApp::kNone, gfx::Size(640, 360), 2703},
    {"MediaSource_ConfigChange_MP4", "bear-640x360-av_frag.mp4",
     "video/mp4; codecs=\"avc1.4D4041,mp4a.40.2\"", "bear-1280x720-av_frag.mp4", KeyApp::kNone,
     gfx::Size(1280, 720), 2699},
    {"MediaSource_ConfigChange_Encrypted_WebM", "bear-320x240-16x9-aspect-av_enc-av.webm", kWebMAV,
     "bear-640x360-av_enc-av.webm", KeyApp::kProviding, gfx::Size(640, 360), 2689},
    {"MediaSource_ConfigChange_ClearThenEncrypted_WebM", "bear-320x240-16x9-aspect.webm", kWebMAV,
     "bear-640x360-av_enc-av.webm", KeyApp::kProviding, gfx::Size(640, 360), 2689},
    {"MediaSource_ConfigChange_EncryptedThenClear_WebM", "bear-320x240-16x9-aspect-av_enc-av.webm",
     kWebMAV, "bear-640x360.webm", KeyApp::kProviding, gfx::Size(640, 360), 2703},
    {"MediaSource_ConfigChange_Encrypted_MP4_CENC_VideoOnly", "bear-640x360-v_frag-cenc.mp4",
     kMP4VideoAVC, "bear-1280x720-v_frag-cenc.mp4", KeyApp::kProviding, gfx::Size(1280, 720),
     2699},
    {"MediaSource_ConfigChange_Encrypted_MP4_CENC_KeyRotation_VideoOnly",
     "bear-640x360-v_frag-cenc-key_rotation.mp4", kMP4VideoAVC,
     "bear-1280x720-v_frag-cenc-key_rotation.mp4", KeyApp::kRotating, gfx::Size(1280, 720), 2699},
};

INSTANTIATE_TEST_SUITE_P(Files,
                         ConfigChangeTest,
                         testing::ValuesIn(kConfigChanges),
                         [](const testing::TestParamInfo<ConfigChange>& info) {
                           return std::string(info.param.name);
                         });

// Clear frames with audio after an encrypted video-only stream are refused.
TEST_F(PipelineIntegrationTest, MediaSource_ConfigChange_EncryptedThenClear_MP4_CENC) {
  MockMediaSource source("bear-640x360-v_frag-cenc.mp4", kMP4VideoAVC,
                         MockMediaSource::kAppendEntireFile);
  FakeEncryptedMedia encrypted_media(new KeyProvidingApp());
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithEncryptedMedia(&source, &encrypted_media));
  const base::TimeDelta first_end = pipeline_->GetBufferedTimeRanges().end(0);

  scoped_refptr<DecoderBuffer> second_file = ReadTestDataFile("bear-1280x720-av_frag.mp4");

  ASSERT_FALSE(source.AppendAtTime(base::TimeDelta::FromSeconds(kAppendTimeSec),
                                   second_file->data(), second_file->data_size()));

  source.MarkEndOfStream();

  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(first_end, pipeline_->GetBufferedTimeRanges().end(0));

  Play();

  EXPECT_EQ(CHUNK_DEMUXER_ERROR_APPEND_FAILED, WaitUntilEndedOrError());
  source.Shutdown();
}

// Encrypted video-only frames after a clear stream with audio are refused.
// The source is declared with both codecs of its first file, which it could
// not be created from otherwise.
TEST_F(PipelineIntegrationTest, MediaSource_ConfigChange_ClearThenEncrypted_MP4_CENC) {
  MockMediaSource source("bear-640x360-av_frag.mp4", "video/mp4; codecs=\"avc1.4D4041,mp4a.40.2\"",
                         MockMediaSource::kAppendEntireFile);
  FakeEncryptedMedia encrypted_media(new KeyProvidingApp());
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithEncryptedMedia(&source, &encrypted_media));
  ASSERT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  const base::TimeDelta first_end = pipeline_->GetBufferedTimeRanges().end(0);

  scoped_refptr<DecoderBuffer> second_file = ReadTestDataFile("bear-1280x720-v_frag-cenc.mp4");

  ASSERT_FALSE(source.AppendAtTime(base::TimeDelta::FromSeconds(kAppendTimeSec),
                                   second_file->data(), second_file->data_size()));

  source.MarkEndOfStream();

  base::RunLoop().Run();
  EXPECT_EQ(CHUNK_DEMUXER_ERROR_APPEND_FAILED, pipeline_status_);

  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(first_end, pipeline_->GetBufferedTimeRanges().end(0));

  Play();

  EXPECT_EQ(CHUNK_DEMUXER_ERROR_APPEND_FAILED, WaitUntilEndedOrError());
  source.Shutdown();
}

// Control of a playing pipeline: tracks, seeks, suspends and stops.
namespace {
const base::TimeDelta k500ms = base::TimeDelta::FromMilliseconds(500);
base::TimeDelta TimestampMs(int milliseconds) {
  return base::TimeDelta::FromMilliseconds(milliseconds);
}
const char kBearVideoTrack[] = "1";
const char kBearAudioTrack[] = "2";
}  // namespace

TEST_F(PipelineIntegrationTest, PlaybackWithAudioTrackDisabledThenEnabled) {
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm", kHashed));

  // Disable audio.
  std::vector<MediaTrack::Id> empty;
  pipeline_->OnEnabledAudioTracksChanged(empty);
  base::RunLoop().RunUntilIdle();

  // Seek to flush the pipeline and ensure there's no prerolled audio data.
  ASSERT_TRUE(Seek(base::TimeDelta()));

  Play();
  const base::TimeDelta k500ms = TimestampMs(500);
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(k500ms));
  Pause();

  // Verify that no audio has been played, since we disabled audio tracks.
  EXPECT_EQ(std::string(kNullAudioHash), GetAudioHash());

  // Re-enable audio.
  std::vector<MediaTrack::Id> audio_track_id;
  audio_track_id.push_back(kBearAudioTrack);
  pipeline_->OnEnabledAudioTracksChanged(audio_track_id);
  base::RunLoop().RunUntilIdle();

  // Restart playback from 500ms position.
  ASSERT_TRUE(Seek(k500ms));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());

  // Verify that audio has been playing after being enabled.
  EXPECT_EQ("-0.98,-0.75,-0.98,0.74,0.77,0.63,", GetAudioHash());
}

TEST_F(PipelineIntegrationTest, PlaybackWithVideoTrackDisabledThenEnabled) {
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm", kHashed));

  // Disable video.
  pipeline_->OnSelectedVideoTrackChanged(base::nullopt);
  base::RunLoop().RunUntilIdle();

  // Seek to flush the pipeline and ensure there's no prerolled video data.
  ASSERT_TRUE(Seek(base::TimeDelta()));

  // Reset the video hash in case some of the prerolled video frames have been
  // hashed already.
  ResetVideoHash();

  Play();
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(k500ms));
  Pause();

  // Verify that no video has been rendered, since we disabled video tracks.
  EXPECT_EQ(std::string(kNullVideoHash), GetVideoHash());

  // Re-enable video.
  pipeline_->OnSelectedVideoTrackChanged(MediaTrack::Id(kBearVideoTrack));
  base::RunLoop().RunUntilIdle();

  // Seek to flush video pipeline and reset the video hash again to clear state
  // if some prerolled frames got hashed after enabling video.
  ASSERT_TRUE(Seek(base::TimeDelta()));
  ResetVideoHash();

  // Restart playback from 500ms position.
  ASSERT_TRUE(Seek(k500ms));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());

  // Verify that video has been rendered after being enabled.
  EXPECT_EQ("052c51e0725eea6d1a86d2de141b47bd", GetVideoHash());
}

TEST_F(PipelineIntegrationTest, TrackStatusChangesBeforePipelineStarted) {
  std::vector<MediaTrack::Id> empty_track_ids;
  pipeline_->OnEnabledAudioTracksChanged(empty_track_ids);
  pipeline_->OnSelectedVideoTrackChanged(base::nullopt);
}

TEST_F(PipelineIntegrationTest, TrackStatusChangesAfterPipelineEnded) {
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm", kHashed));
  Play();
  ASSERT_TRUE(WaitUntilOnEnded());
  std::vector<MediaTrack::Id> track_ids;
  // Disable audio track.
  pipeline_->OnEnabledAudioTracksChanged(track_ids);
  // Re-enable audio track.
  track_ids.push_back(kBearAudioTrack);
  pipeline_->OnEnabledAudioTracksChanged(track_ids);
  // Disable video track.
  pipeline_->OnSelectedVideoTrackChanged(base::nullopt);
  // Re-enable video track.
  pipeline_->OnSelectedVideoTrackChanged(MediaTrack::Id(kBearVideoTrack));
}

TEST_F(PipelineIntegrationTest, TrackStatusChangesWhileSuspended) {
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm", kHashed));
  Play();

  ASSERT_TRUE(Suspend());

  // These get triggered every time playback is resumed.
  EXPECT_CALL(*this, OnVideoNaturalSizeChange(gfx::Size(320, 240))).Times(AnyNumber());
  EXPECT_CALL(*this, OnVideoOpacityChange(true)).Times(AnyNumber());

  std::vector<MediaTrack::Id> track_ids;

  // Disable audio track.
  pipeline_->OnEnabledAudioTracksChanged(track_ids);
  ASSERT_TRUE(Resume(TimestampMs(100)));
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(TimestampMs(200)));
  ASSERT_TRUE(Suspend());

  // Re-enable audio track.
  track_ids.push_back(kBearAudioTrack);
  pipeline_->OnEnabledAudioTracksChanged(track_ids);
  ASSERT_TRUE(Resume(TimestampMs(200)));
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(TimestampMs(300)));
  ASSERT_TRUE(Suspend());

  // Disable video track.
  pipeline_->OnSelectedVideoTrackChanged(base::nullopt);
  ASSERT_TRUE(Resume(TimestampMs(300)));
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(TimestampMs(400)));
  ASSERT_TRUE(Suspend());

  // Re-enable video track.
  pipeline_->OnSelectedVideoTrackChanged(MediaTrack::Id(kBearVideoTrack));
  ASSERT_TRUE(Resume(TimestampMs(400)));
  ASSERT_TRUE(WaitUntilOnEnded());
}

// A track disabled and enabled again, then the pipeline stopped (which
// destroys the renderer) while that stream's restart is pending.
struct RestartPending {
  const char* name;
  bool audio;
};

class PipelineStoppedWhileRestartPendingTest
    : public PipelineIntegrationTest,
      public testing::WithParamInterface<RestartPending> {};

TEST_P(PipelineStoppedWhileRestartPendingTest, Stops) {
  const bool audio = GetParam().audio;
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm"));
  Play();

  std::vector<MediaTrack::Id> track_ids;
  if (audio)
    pipeline_->OnEnabledAudioTracksChanged(track_ids);
  else
    pipeline_->OnSelectedVideoTrackChanged(base::nullopt);
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(TimestampMs(200)));

  if (audio) {
    track_ids.push_back(kBearAudioTrack);
    pipeline_->OnEnabledAudioTracksChanged(track_ids);
  } else {
    pipeline_->OnSelectedVideoTrackChanged(MediaTrack::Id(kBearVideoTrack));
  }
  Stop();
}

const RestartPending kRestartPendings[] = {
    {"PipelineStoppedWhileAudioRestartPending", true},
    {"PipelineStoppedWhileVideoRestartPending", false},
};

INSTANTIATE_TEST_SUITE_P(Tracks,
                         PipelineStoppedWhileRestartPendingTest,
                         testing::ValuesIn(kRestartPendings),
                         [](const testing::TestParamInfo<RestartPending>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PipelineIntegrationTest, MidStreamConfigChangesFail) {
  ASSERT_EQ(PIPELINE_OK, Start("midstream_config_change.mp3"));
  Play();
  ASSERT_EQ(WaitUntilEndedOrError(), PIPELINE_ERROR_DECODE);
}

// Seeks and suspends with the clock paused or running. A paused pipeline
// reports the seek time itself; a running one may already be past it.
struct PlayState {
  const char* name;
  bool paused;
};

class PausedOrPlayingTest : public PipelineIntegrationTest,
                         public testing::WithParamInterface<PlayState> {
 public:
  void ExpectAtOrAfter(base::TimeDelta time) {
    if (GetParam().paused)
      EXPECT_EQ(time, pipeline_->GetMediaTime());
    else
      EXPECT_GE(pipeline_->GetMediaTime(), time);
  }
};

TEST_P(PausedOrPlayingTest, Seek) {
  const bool paused = GetParam().paused;
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm"));

  base::TimeDelta duration(pipeline_->GetMediaDuration());
  base::TimeDelta start_seek_time(duration / 4);
  base::TimeDelta seek_time(duration * 3 / 4);

  Play();
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(start_seek_time));
  if (paused)
    Pause();
  ASSERT_TRUE(Seek(seek_time));
  ExpectAtOrAfter(seek_time);
  if (paused)
    Play();
  ASSERT_TRUE(WaitUntilOnEnded());

  // Make sure seeking after reaching the end works as expected.
  if (paused)
    Pause();
  ASSERT_TRUE(Seek(seek_time));
  ExpectAtOrAfter(seek_time);
  if (paused)
    Play();
  ASSERT_TRUE(WaitUntilOnEnded());
}

TEST_P(PausedOrPlayingTest, Suspend) {
  const bool paused = GetParam().paused;
  ASSERT_EQ(PIPELINE_OK, Start("bear-320x240.webm"));

  base::TimeDelta duration(pipeline_->GetMediaDuration());
  base::TimeDelta start_seek_time(duration / 4);
  base::TimeDelta seek_time(duration * 3 / 4);

  Play();
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(start_seek_time));
  if (paused)
    Pause();
  ASSERT_TRUE(Suspend());

  // Resuming the pipeline will create a new Renderer,
  // which in turn will trigger video size and opacity notifications.
  EXPECT_CALL(*this, OnVideoNaturalSizeChange(gfx::Size(320, 240))).Times(1);
  EXPECT_CALL(*this, OnVideoOpacityChange(true)).Times(1);

  ASSERT_TRUE(Resume(seek_time));
  EXPECT_GE(pipeline_->GetMediaTime(), seek_time);
  if (paused)
    Play();
  ASSERT_TRUE(WaitUntilOnEnded());
}

const PlayState kPlayStates[] = {{"WhilePaused", true}, {"WhilePlaying", false}};

INSTANTIATE_TEST_SUITE_P(,
                         PausedOrPlayingTest,
                         testing::ValuesIn(kPlayStates),
                         [](const testing::TestParamInfo<PlayState>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PipelineIntegrationTest, DISABLED_MediaSource_Opus_Seeking_WebM) {
  const char kFile[] = "bear-opus-end-trimming.webm";
  MockMediaSource source(kFile, "video/webm; codecs=\"opus\"",
                         MockMediaSource::kAppendEntireFile);
  EXPECT_EQ(PIPELINE_OK, StartPipelineWithMediaSource(&source, kHashed, nullptr));

  EXPECT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(0, pipeline_->GetBufferedTimeRanges().start(0).InMilliseconds());
  EXPECT_EQ(2721, pipeline_->GetBufferedTimeRanges().end(0).InMilliseconds());

  base::TimeDelta start_seek_time = base::TimeDelta::FromMilliseconds(1000);
  base::TimeDelta seek_time = base::TimeDelta::FromMilliseconds(2000);

  Play();
  ASSERT_TRUE(WaitUntilCurrentTimeIsAfter(start_seek_time));
  // The file's one cluster again, from its start.
  const int cluster = GetTestFileInt(kFile, "cluster_0_offset");
  source.Seek(seek_time, cluster, ReadTestDataFile(kFile)->data_size() - cluster);
  source.MarkEndOfStream();
  ASSERT_TRUE(Seek(seek_time));

  ASSERT_TRUE(WaitUntilOnEnded());

  EXPECT_EQ("0.21,0.46,0.54,0.13,-0.16,-0.42,", GetAudioHash());

  source.Shutdown();
  Stop();
}

}  // namespace media
