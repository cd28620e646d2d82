/*
 * Runs WebMStreamParser over test files and short byte arrays and checks what reaches its
 * callbacks. The fixture mocks most callbacks with gmock and keeps the MediaTracks it is given, so
 * its tests can inspect track metadata and decoder configs. The later tests use a recording helper
 * that folds the callbacks into one plain struct, which makes it easy to compare whole runs that
 * were cut, flushed or repeated in different ways. In both, Init hands over the callbacks before
 * the first Parse, and the checks read the results after Parse returns. Expected sizes, counts and
 * times are looked up by file name through GetTestFileInt and GetTestFileDouble.
 */
#include "media/formats/webm/webm_stream_parser.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_media_log.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/base/text_track_config.h"
#include "media/base/timestamp_constants.h"
#include "media/formats/webm/webm_constants.h"

using testing::AnyNumber;
using testing::HasSubstr;
using testing::Return;
using testing::StrictMock;
using testing::_;

namespace media {

// Fixture for tests that parse one file in a single append. A test sets its log expectations
// first, then calls ParseWebMFile, then reads media_tracks_.
class WebMStreamParserTest : public testing::Test {
 public:
  // A strict mock fails the test on a log line nobody expected, so tests must declare the lines
  // they tolerate before parsing starts.
  WebMStreamParserTest() : media_log_(new StrictMock<MockMediaLog>()) {}

 protected:
  void ParseWebMFile(const std::string& filename,
                     const StreamParser::InitParameters& expected_params) {
    // Holds a reference to the file's bytes until the function returns, which covers the whole
    // Parse call below.
    scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(filename);
    parser_.reset(new WebMStreamParser());
    StreamParser::EncryptedMediaInitDataCB encrypted_media_init_data_cb =
        base::Bind(&WebMStreamParserTest::OnEncryptedMediaInitData, base::Unretained(this));

    // Without a Times clause this means exactly once: a parser that never reports its parameters
    // fails the test, and so does one that reports them twice.
    EXPECT_CALL(*this, InitCB(_));
    EXPECT_CALL(*this, NewMediaSegmentCB()).Times(testing::AnyNumber());
    EXPECT_CALL(*this, EndMediaSegmentCB()).Times(testing::AnyNumber());
    // A mocked bool method returns false unless told otherwise, so success has to be spelled out
    // here.
    EXPECT_CALL(*this, NewBuffersCB(_)).Times(testing::AnyNumber()).WillRepeatedly(Return(true));
    // expected_params is bound as the first argument of InitF, and the parser supplies the second
    // when it runs the callback. The false keeps text tracks from being ignored. Unretained works
    // because the fixture owns the parser and outlives it.
    parser_->Init(
        base::Bind(&WebMStreamParserTest::InitF, base::Unretained(this), expected_params),
        base::Bind(&WebMStreamParserTest::NewConfigCB, base::Unretained(this)),
        base::Bind(&WebMStreamParserTest::NewBuffersCB, base::Unretained(this)), false,
        encrypted_media_init_data_cb,
        base::Bind(&WebMStreamParserTest::NewMediaSegmentCB, base::Unretained(this)),
        base::Bind(&WebMStreamParserTest::EndMediaSegmentCB, base::Unretained(this)),
        media_log_);
    // The whole file goes in at once, so every callback has run by the time this returns. Other
    // append sizes are covered by AnyAppendSizeGivesTheWholeFile.
    bool result = parser_->Parse(buffer->data(), static_cast<int>(buffer->data_size()));
    EXPECT_TRUE(result);
  }

  // Verifies only the detected track counts by track type, then chains to
  // InitCB for further, test-specific, verifications.
  void InitF(const StreamParser::InitParameters& expected_params,
             const StreamParser::InitParameters& params) {
    EXPECT_EQ(expected_params.detected_audio_track_count, params.detected_audio_track_count);
    EXPECT_EQ(expected_params.detected_video_track_count, params.detected_video_track_count);
    EXPECT_EQ(expected_params.detected_text_track_count, params.detected_text_track_count);
    // Reaching the mock is what satisfies the InitCB expectation set in ParseWebMFile.
    InitCB(params);
  }

  bool NewConfigCB(std::unique_ptr<MediaTracks> tracks,
                   const StreamParser::TextTrackConfigMap& /* text_track_map */) {
    // The tests dereference media_tracks_ after parsing, so a null result stops the run here
    // instead of later.
    CHECK(tracks.get());
    // Takes ownership. A second configuration would replace the first, so the tests see the latest
    // one.
    media_tracks_ = std::move(tracks);
    return true;
  }

  MOCK_METHOD(void, InitCB, (const StreamParser::InitParameters& params));
  MOCK_METHOD(bool, NewBuffersCB, (const StreamParser::BufferQueueMap&));
  MOCK_METHOD(void, OnEncryptedMediaInitData,
              (EmeInitDataType init_data_type, const std::vector<uint8_t>& init_data));
  MOCK_METHOD(void, NewMediaSegmentCB, ());
  MOCK_METHOD(void, EndMediaSegmentCB, ());

  // Shared with the parser by reference count. Members are destroyed in reverse order, so parser_
  // goes before the fixture drops its own reference.
  scoped_refptr<testing::StrictMock<MockMediaLog>> media_log_;
  std::unique_ptr<WebMStreamParser> parser_;
  // Null until NewConfigCB runs.
  std::unique_ptr<MediaTracks> media_tracks_;
};

TEST_F(WebMStreamParserTest, VerifyMediaTrackMetadata) {
  // Tolerates this message any number of times, including none, while any other log line still
  // fails the test.
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(testing::AnyNumber());
  // The duration is only a filler, because InitF compares the three track counts and nothing else.
  StreamParser::InitParameters params(kInfiniteDuration);
  params.detected_audio_track_count = 1;
  params.detected_video_track_count = 1;
  params.detected_text_track_count = 0;
  ParseWebMFile("bear.webm", params);
  EXPECT_NE(media_tracks_.get(), nullptr);

  EXPECT_EQ(media_tracks_->tracks().size(), 2u);

  // The order of tracks() and the bytestream ids are both checked: video comes first with id 1,
  // then audio with id 2.
  const MediaTrack& video_track = *(media_tracks_->tracks()[0]);
  EXPECT_EQ(video_track.type(), MediaTrack::Video);
  EXPECT_EQ(video_track.bytestream_track_id(), 1);
  EXPECT_EQ(video_track.kind(), "main");
  EXPECT_EQ(video_track.label(), "");
  // WebMTracksParser keeps a code of three lower-case letters as it is and turns any other
  // non-empty one into "und".
  EXPECT_EQ(video_track.language(), "und");

  const MediaTrack& audio_track = *(media_tracks_->tracks()[1]);
  EXPECT_EQ(audio_track.type(), MediaTrack::Audio);
  EXPECT_EQ(audio_track.bytestream_track_id(), 2);
  EXPECT_EQ(audio_track.kind(), "main");
  EXPECT_EQ(audio_track.label(), "");
  EXPECT_EQ(audio_track.language(), "und");
}

TEST_F(WebMStreamParserTest, VerifyDetectedTrack_AudioOnly) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(testing::AnyNumber());
  StreamParser::InitParameters params(kInfiniteDuration);
  params.detected_audio_track_count = 1;
  params.detected_video_track_count = 0;
  params.detected_text_track_count = 0;
  ParseWebMFile("bear-320x240-audio-only.webm", params);
  // The detected counts were already compared in InitF. This checks that the one detected track
  // also became a real entry in MediaTracks.
  EXPECT_EQ(media_tracks_->tracks().size(), 1u);
  EXPECT_EQ(media_tracks_->tracks()[0]->type(), MediaTrack::Audio);
}

// No log expectation is set here, so with the strict mock this file must parse without a single
// log line.
TEST_F(WebMStreamParserTest, VerifyDetectedTrack_VideoOnly) {
  StreamParser::InitParameters params(kInfiniteDuration);
  params.detected_audio_track_count = 0;
  params.detected_video_track_count = 1;
  params.detected_text_track_count = 0;
  ParseWebMFile("bear-320x240-video-only.webm", params);
  EXPECT_EQ(media_tracks_->tracks().size(), 1u);
  EXPECT_EQ(media_tracks_->tracks()[0]->type(), MediaTrack::Video);
}

TEST_F(WebMStreamParserTest, VerifyDetectedTracks_AVText) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(testing::AnyNumber());
  StreamParser::InitParameters params(kInfiniteDuration);
  params.detected_audio_track_count = 1;
  params.detected_video_track_count = 1;
  params.detected_text_track_count = 1;
  ParseWebMFile("bear-vp8-webvtt.webm", params);
  // Three tracks are detected but MediaTracks holds two, since it carries audio and video. Text
  // tracks travel in the separate text config map, which NewConfigCB leaves unread.
  EXPECT_EQ(media_tracks_->tracks().size(), 2u);
  EXPECT_EQ(media_tracks_->tracks()[0]->type(), MediaTrack::Video);
  EXPECT_EQ(media_tracks_->tracks()[1]->type(), MediaTrack::Audio);
}

TEST_F(WebMStreamParserTest, ColourElement) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(testing::AnyNumber());
  StreamParser::InitParameters params(kInfiniteDuration);
  params.detected_audio_track_count = 0;
  params.detected_video_track_count = 1;
  params.detected_text_track_count = 0;
  ParseWebMFile("colour.webm", params);
  EXPECT_EQ(media_tracks_->tracks().size(), 1u);

  const auto& video_track = media_tracks_->tracks()[0];
  EXPECT_EQ(video_track->type(), MediaTrack::Video);

  // Configs are looked up by bytestream track id, not by position in tracks().
  const VideoDecoderConfig& video_config =
      media_tracks_->getVideoConfig(video_track->bytestream_track_id());

  // The file's codes (primaries 10, transfer 9, matrix 0, range 2) map to
  // these ids.
  gfx::ColorSpace expected_color_space(static_cast<gfx::ColorSpace::PrimaryID>(8),
                                       static_cast<gfx::ColorSpace::TransferID>(8),
                                       static_cast<gfx::ColorSpace::MatrixID>(1),
                                       gfx::ColorSpace::RangeID::FULL);
  EXPECT_EQ(video_config.color_space_info(), expected_color_space);

  // Absent metadata gives an empty Optional, so presence is checked before the fields are read.
  base::Optional<HDRMetadata> hdr_metadata = video_config.hdr_metadata();
  EXPECT_TRUE(hdr_metadata.has_value());
  // The two light levels differ, so swapping them would fail. The x and y values and the luminance
  // limits below differ for the same reason.
  EXPECT_EQ(hdr_metadata->max_cll, 11u);
  EXPECT_EQ(hdr_metadata->max_fall, 12u);

  const MasteringMetadata& mmdata = hdr_metadata->mastering_metadata;
  // 0.1 and 0.2 have no exact binary form, so these are compared as floats within a few units in
  // the last place rather than bit for bit.
  EXPECT_FLOAT_EQ(mmdata.primary_r_chromaticity_x, 0.1f);
  EXPECT_FLOAT_EQ(mmdata.primary_r_chromaticity_y, 0.2f);
  EXPECT_FLOAT_EQ(mmdata.primary_g_chromaticity_x, 0.1f);
  EXPECT_FLOAT_EQ(mmdata.primary_g_chromaticity_y, 0.2f);
  EXPECT_FLOAT_EQ(mmdata.primary_b_chromaticity_x, 0.1f);
  EXPECT_FLOAT_EQ(mmdata.primary_b_chromaticity_y, 0.2f);
  EXPECT_FLOAT_EQ(mmdata.white_point_chromaticity_x, 0.1f);
  EXPECT_FLOAT_EQ(mmdata.white_point_chromaticity_y, 0.2f);
  EXPECT_EQ(mmdata.luminance_max, 40);
  EXPECT_EQ(mmdata.luminance_min, 30);
}

// VP9 whose Colour element has the RGB matrix holds three full planes G, B,
// R: its config says 4:4:4.
TEST_F(WebMStreamParserTest, RgbVp9GivesRgbConfig) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(testing::AnyNumber());
  StreamParser::InitParameters params(kInfiniteDuration);
  params.detected_audio_track_count = 0;
  params.detected_video_track_count = 1;
  params.detected_text_track_count = 0;
  ParseWebMFile("vp9-rgb.webm", params);
  // ASSERT rather than EXPECT, because the next statement indexes the first track.
  ASSERT_EQ(1u, media_tracks_->tracks().size());
  const VideoDecoderConfig& config =
      media_tracks_->getVideoConfig(media_tracks_->tracks()[0]->bytestream_track_id());
  // The RGB matrix together with the 4:4:4 format must still count as a valid config, not just
  // carry the right fields.
  EXPECT_TRUE(config.IsValidConfig());
  EXPECT_EQ(PIXEL_FORMAT_YV24, config.format());
  EXPECT_EQ(gfx::ColorSpace::MatrixID::RGB, config.color_space_info().matrix());
  EXPECT_EQ(gfx::ColorSpace::RangeID::FULL, config.color_space_info().range());
}

namespace {

// What a parser run gave, callback by callback.
struct ParseRecord {
  int init_count = 0;
  // Starts at kNoTimestamp, so a run in which OnInit never fires can be told from one that
  // reported a real duration.
  StreamParser::InitParameters params{kNoTimestamp};
  int config_count = 0;
  // Holds the map from the latest configuration. Earlier ones are overwritten.
  StreamParser::TextTrackConfigMap text_configs;
  // Frames per track id in order of arrival, gathered over all the buffer callbacks of the run.
  std::map<StreamParser::TrackId, std::vector<scoped_refptr<StreamParserBuffer>>> buffers;
  // One entry per callback, so its size is the number of announcements.
  std::vector<std::vector<uint8_t>> init_data;
  int segments_started = 0;
  int segments_ended = 0;
  // True between OnNewSegment and OnEndSegment. Flush also clears it.
  bool in_segment = false;
  // Latches: once frames arrive between segments it stays true for the rest of the run.
  bool buffers_outside_segment = false;
};

// Owns a parser and writes what it reports into a ParseRecord. The callbacks also check order as
// they go: segments may not nest, and an end needs a start.
class WebMStreamParserRun {
 public:
  // Init runs in the constructor body, when parser_ and record_ both exist, and the bound pointers
  // stay valid because the parser is a member. A real MediaLog is used, so log lines do not decide
  // these tests.
  explicit WebMStreamParserRun(bool ignore_text_tracks = false) {
    parser_.Init(base::Bind(&WebMStreamParserRun::OnInit, base::Unretained(this)),
                 base::Bind(&WebMStreamParserRun::OnConfig, base::Unretained(this)),
                 base::Bind(&WebMStreamParserRun::OnBuffers, base::Unretained(this)),
                 ignore_text_tracks,
                 base::Bind(&WebMStreamParserRun::OnInitData, base::Unretained(this)),
                 base::Bind(&WebMStreamParserRun::OnNewSegment, base::Unretained(this)),
                 base::Bind(&WebMStreamParserRun::OnEndSegment, base::Unretained(this)),
                 new MediaLog());
  }

  // Appends |data| in pieces of |piece| bytes; false at the first refusal.
  bool Append(const uint8_t* data, size_t size, size_t piece) {
    // |piece| must be above zero or the loop never advances. The last piece may be shorter: 10
    // bytes in pieces of 4 go in as 4, 4 and 2. With a size of zero Parse is not called and the
    // result is true.
    for (size_t i = 0; i < size; i += piece) {
      const size_t n = std::min(piece, size - i);
      if (!parser_.Parse(data + i, static_cast<int>(n)))
        return false;
    }
    return true;
  }

  bool AppendFile(const std::string& name, size_t piece) {
    // The local reference keeps the bytes alive while Append hands out pointers into them.
    scoped_refptr<DecoderBuffer> file = ReadTestDataFile(name);
    return Append(file->data(), file->data_size(), piece);
  }

  WebMStreamParser* parser() { return &parser_; }

  // A flush drops the partial segment.
  void Flush() {
    parser_.Flush();
    // No OnEndSegment is expected for the dropped segment. If the flag stayed set, the next
    // OnNewSegment would fail its nesting check.
    record_.in_segment = false;
  }
  const ParseRecord& record() const { return record_; }

 private:
  void OnInit(const StreamParser::InitParameters& params) {
    record_.init_count++;
    record_.params = params;
  }
  bool OnConfig(std::unique_ptr<MediaTracks> tracks,
                const StreamParser::TextTrackConfigMap& text_configs) {
    record_.config_count++;
    record_.text_configs = text_configs;
    return tracks != nullptr;
  }
  bool OnBuffers(const StreamParser::BufferQueueMap& map) {
    // Sets a flag instead of failing here, so the test decides whether it matters.
    if (!record_.in_segment)
      record_.buffers_outside_segment = true;
    for (const auto& it : map) {
      // A track with nothing to deliver should be left out of the map, not sent with an empty
      // queue.
      EXPECT_FALSE(it.second.empty());
      for (const auto& buffer : it.second)
        record_.buffers[it.first].push_back(buffer);
    }
    return true;
  }
  void OnInitData(EmeInitDataType type, const std::vector<uint8_t>& init_data) {
    EXPECT_EQ(EmeInitDataType::WEBM, type);
    record_.init_data.push_back(init_data);
  }
  void OnNewSegment() {
    EXPECT_FALSE(record_.in_segment);
    record_.in_segment = true;
    record_.segments_started++;
  }
  void OnEndSegment() {
    EXPECT_TRUE(record_.in_segment);
    record_.in_segment = false;
    record_.segments_ended++;
  }

  WebMStreamParser parser_;
  ParseRecord record_;
};

}  // namespace

// Any cut of the bytes gives the same frames, segments and timing; each
// append costs only what it brings, so single bytes work as well as pages.
TEST(WebMStreamParserAppendTest, AnyAppendSizeGivesTheWholeFile) {
  // The manifest numbers are read once, and every append size below is held to the same ones.
  const std::string kFile = "bear-320x240.webm";
  const int audio_packets = GetTestFileInt(kFile, "audio_packets");
  const int video_packets = GetTestFileInt(kFile, "video_packets");
  const int clusters = GetTestFileInt(kFile, "clusters");
  // One byte splits every multi-byte element header, 7 does not line up with 512, and 1 << 20 is
  // 1048576 bytes per append.
  for (size_t piece : {size_t{1}, size_t{7}, size_t{512}, size_t{1} << 20}) {
    SCOPED_TRACE(piece);
    // A fresh run for each size, so its counters start from zero.
    WebMStreamParserRun run;
    ASSERT_TRUE(run.AppendFile(kFile, piece));
    const ParseRecord& r = run.record();
    EXPECT_EQ(1, r.init_count);
    EXPECT_EQ(1, r.config_count);
    EXPECT_EQ(base::TimeDelta::FromMilliseconds(GetTestFileInt(kFile, "header_duration_ms")),
              r.params.duration);
    EXPECT_EQ(DemuxerStream::LIVENESS_RECORDED, r.params.liveness);
    EXPECT_TRUE(r.params.timeline_offset.is_null());
    EXPECT_EQ(clusters, r.segments_started);
    // The end count must match the start count, so the last cluster has to be closed by the end of
    // the data too.
    EXPECT_EQ(clusters, r.segments_ended);
    EXPECT_FALSE(r.buffers_outside_segment);

    // at() below needs both track ids to be present: 1 is video and 2 is audio.
    ASSERT_EQ(2u, r.buffers.size());
    const auto& video = r.buffers.at(1);
    const auto& audio = r.buffers.at(2);
    EXPECT_EQ(video_packets, static_cast<int>(video.size()));
    EXPECT_EQ(audio_packets, static_cast<int>(audio.size()));
    EXPECT_EQ(GetTestFileInt(kFile, "video_first_pts_us"), video[0]->timestamp().InMicroseconds());
    EXPECT_EQ(GetTestFileInt(kFile, "video_packet_0_bytes"),
              static_cast<int>(video[0]->data_size()));
    EXPECT_TRUE(video[0]->is_key_frame());
    // The manifest stores the flag as a number, so it is turned into a bool before the comparison.
    EXPECT_EQ(GetTestFileInt(kFile, "video_packet_1_key") == 1, video[1]->is_key_frame());
    EXPECT_EQ(GetTestFileInt(kFile, "video_packet_1_pts_us"),
              video[1]->timestamp().InMicroseconds());
    EXPECT_EQ(GetTestFileInt(kFile, "audio_packet_1_pts_us"),
              audio[1]->timestamp().InMicroseconds());

    // Each track runs forward with a duration on every frame.
    for (const auto* track : {&audio, &video}) {
      for (size_t i = 0; i < track->size(); ++i) {
        EXPECT_NE(kNoTimestamp, (*track)[i]->duration());
        if (i > 0) {
          // Equal neighbours are allowed; only a step backwards fails.
          EXPECT_LE((*track)[i - 1]->timestamp(), (*track)[i]->timestamp());
        }
      }
    }
  }
}

// A Segment of unknown size without a Duration is live; its DateUTC places
// it in time.
TEST(WebMStreamParserAppendTest, LiveFile) {
  const std::string kFile = "bear-320x240-live.webm";
  WebMStreamParserRun run;
  ASSERT_TRUE(run.AppendFile(kFile, 4096));
  const ParseRecord& r = run.record();
  EXPECT_EQ(kInfiniteDuration, r.params.duration);
  EXPECT_EQ(DemuxerStream::LIVENESS_LIVE, r.params.liveness);
  // DateUTC counts from 2001-01-01T00:00:00 UTC.
  base::Time::Exploded exploded = {2001, 1, 0, 1, 0, 0, 0, 0};
  // In Exploded the third field is the day of the week and the fourth the day of the month, so the
  // initialiser above means the first of January.
  base::Time epoch;
  ASSERT_TRUE(base::Time::FromUTCExploded(exploded, &epoch));
  // The manifest value is in nanoseconds and TimeDelta takes microseconds. For example, 2600 ns
  // becomes 2.6 and rounds to 3.
  const int64_t date_utc_us = std::llround(GetTestFileDouble(kFile, "date_utc_ns") / 1000);
  EXPECT_EQ(epoch + base::TimeDelta::FromMicroseconds(date_utc_us), r.params.timeline_offset);
  // The Segment states no size, yet each of its clusters must still be reported as ended.
  EXPECT_EQ(GetTestFileInt(kFile, "clusters"), r.segments_ended);
}

// Text cues come out on their track, with their id and settings as side
// data; ignored text tracks are counted but give no buffers.
TEST(WebMStreamParserAppendTest, TextTracks) {
  const std::string kFile = "bear-vp8-webvtt.webm";
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    WebMStreamParserRun run(ignore);
    ASSERT_TRUE(run.AppendFile(kFile, 1000));
    const ParseRecord& r = run.record();
    // Checked in both modes, because WebMTracksParser counts a text track before it looks at the
    // ignore flag.
    EXPECT_EQ(1, r.params.detected_text_track_count);
    if (ignore) {
      EXPECT_TRUE(r.text_configs.empty());
      // With text ignored there is no text config to take the id from, so the track number is
      // written out.
      EXPECT_EQ(0u, r.buffers.count(3));
      continue;
    }
    ASSERT_EQ(1u, r.text_configs.size());
    EXPECT_EQ(kTextSubtitles, r.text_configs.begin()->second.kind());
    // The id comes from the config map, which ties the buffers to the track that was announced.
    const auto& text = r.buffers.at(r.text_configs.begin()->first);
    ASSERT_EQ(GetTestFileInt(kFile, "text_packets"), static_cast<int>(text.size()));
    EXPECT_EQ(GetTestFileInt(kFile, "text_packet_0_bytes"), static_cast<int>(text[0]->data_size()));
    EXPECT_EQ(GetTestFileInt(kFile, "text_packet_1_pts_us"), text[1]->timestamp().InMicroseconds());
    EXPECT_EQ(DemuxerStream::TEXT, text[0]->type());
    EXPECT_GE(text[0]->side_data_size(), 2u);
  }
}

// An encrypted file announces each track's key id and gives every frame a
// decrypt configuration.
TEST(WebMStreamParserAppendTest, EncryptedFile) {
  WebMStreamParserRun run;
  ASSERT_TRUE(run.AppendFile("bear-320x240-av_enc-av.webm", 512));
  const ParseRecord& r = run.record();
  // One announcement for the audio track and one for the video track.
  ASSERT_EQ(2u, r.init_data.size());
  EXPECT_FALSE(r.init_data[0].empty());
  // With no buffers at all the loops below would check nothing and pass.
  ASSERT_FALSE(r.buffers.empty());
  for (const auto& track : r.buffers) {
    for (const auto& buffer : track.second) {
      ASSERT_TRUE(buffer->decrypt_config());
      EXPECT_FALSE(buffer->decrypt_config()->key_id().empty());
    }
  }
}

// Feeds each bad stream to its own parser and expects a refusal, with the named log line where the
// case has one.
TEST(WebMStreamParserAppendTest, RefusedStreams) {
  const uint8_t kTenBytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // A Cluster with a Timecode, as the first bytes of a stream.
  const uint8_t kClusterFirst[] = {0x1F, 0x43, 0xB6, 0x75, 0x83, 0xE7, 0x81, 0x00};
  // A Tracks element whose size does not fit what follows in any append.
  const uint8_t kHugeTracks[] = {0x15, 0x49, 0xA9, 0x66, 0x80,  // Info, empty
                                 0x16, 0x54, 0xAE, 0x6B, 0x01, 0x7F, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFE};
  // A Cues element of unknown size.
  const uint8_t kUnknownSizeCues[] = {0x1C, 0x53, 0xBB, 0x6B, 0xFF};
  // A null log means the case must be refused without logging anything.
  const struct {
    const char* name;
    const uint8_t* data;
    size_t size;
    const char* log;
  } kCases[] = {
      {"garbage", kTenBytes, sizeof(kTenBytes), nullptr},
      {"cluster first", kClusterFirst, sizeof(kClusterFirst), "Found Cluster element before Info."},
      {"huge tracks", kHugeTracks, sizeof(kHugeTracks), "Invalid size of element ID 0x1654ae6b."},
      {"unknown-size cues", kUnknownSizeCues, sizeof(kUnknownSizeCues),
       "Element of unknown size with ID 0x1c53bb6b."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new strict mock per case keeps one case's message from satisfying another's expectation.
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    // Expected exactly once although Parse is called twice below, so the second refusal must be
    // silent.
    if (c.log)
      EXPECT_CALL(*media_log, DoAddEventLogString(HasSubstr(c.log)));
    WebMStreamParser parser;
    parser.Init(base::Bind([](const StreamParser::InitParameters&) {}),
                base::Bind([](std::unique_ptr<MediaTracks>,
                              const StreamParser::TextTrackConfigMap&) { return true; }),
                base::Bind([](const StreamParser::BufferQueueMap&) { return true; }), false,
                base::Bind([](EmeInitDataType, const std::vector<uint8_t>&) {}),
                base::Bind([]() {}), base::Bind([]() {}), media_log);
    EXPECT_FALSE(parser.Parse(c.data, static_cast<int>(c.size)));
    // A refused stream stays refused.
    EXPECT_FALSE(parser.Parse(c.data, static_cast<int>(c.size)));
  }
}

// After a Flush the parser takes the next Cluster from its first byte, and
// the init segment of a second file is a new configuration.
TEST(WebMStreamParserAppendTest, FlushAndSecondInitSegment) {
  const std::string kFile = "bear-320x240.webm";
  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(kFile);
  const int init_bytes = GetTestFileInt(kFile, "init_segment_bytes");
  const int cluster_1_offset = GetTestFileInt(kFile, "cluster_1_offset");
  WebMStreamParserRun run;
  // The init segment and half of the first cluster, then a flush.
  ASSERT_TRUE(run.Append(file->data(), init_bytes + 100, 4096));
  // The rest of the first cluster is never delivered, so that cluster is started but not ended.
  run.Flush();
  // Resumes at the first byte of a later cluster without repeating the init segment.
  ASSERT_TRUE(run.Append(file->data() + cluster_1_offset, file->data_size() - cluster_1_offset,
                         4096));
  // The same file again from its first byte, with no flush in between.
  ASSERT_TRUE(run.AppendFile(kFile, 4096));
  const ParseRecord& r = run.record();
  // The init callback fires once per parser, while each init segment gives a configuration, hence
  // 1 and 2.
  EXPECT_EQ(1, r.init_count);
  EXPECT_EQ(2, r.config_count);
  const int clusters = GetTestFileInt(kFile, "clusters");
  // The first pass ends all clusters but the flushed one and the second pass ends them all. With 3
  // clusters that is 2 + 3 = 5.
  EXPECT_EQ(2 * clusters - 1, r.segments_ended);
}

// Parsing before Init, or with a negative size, is refused, not fatal.
TEST(WebMStreamParserAppendTest, MisuseIsRefused) {
  const uint8_t kByte = 0x1A;
  WebMStreamParser not_initialized;
  EXPECT_FALSE(not_initialized.Parse(&kByte, 1));
  // Flush before Init must also return without crashing.
  not_initialized.Flush();

  WebMStreamParserRun run;
  EXPECT_FALSE(run.parser()->Parse(&kByte, -1));
  // An empty append still succeeds after the refused negative size, so a bad argument does not
  // stick the way a refused stream does.
  EXPECT_TRUE(run.parser()->Parse(&kByte, 0));
}

}  // namespace media
