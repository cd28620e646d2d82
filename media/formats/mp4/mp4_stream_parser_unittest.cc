/*
 * Drives MP4StreamParser with whole MP4 files, cut into appends of chosen sizes, and checks what
 * comes back through its callbacks. The fixture binds its own methods as those callbacks: they
 * compare the init parameters, keep the latest tracks and decoder configs, collect the buffers and
 * watch that decode timestamps do not run backwards within a segment. Expected values that depend
 * on a file come from the test data manifest. The media log is a strict mock, so a log entry a
 * test does not announce fails it. The later tests patch box fields in a copy of a file, or count
 * box header reads, before and after feeding it.
 */
#include "media/formats/mp4/mp4_stream_parser.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/values.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/media_track.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_media_log.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/base/text_track_config.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_decoder_config.h"
#include "media/formats/mp4/box_reader.h"
#include "media/formats/mp4/es_descriptor.h"
#include "media/formats/mp4/fourccs.h"

using ::testing::HasSubstr;
using ::testing::InSequence;
using ::testing::StrictMock;
using base::TimeDelta;

namespace media {
namespace mp4 {

// Matches by substring, so whatever the media log puts around the message does not matter.
MATCHER(SampleEncryptionInfoUnavailableLog, "") {
  return arg.find("Sample encryption info is not available.") != std::string::npos;
}

// Holds when |error_string| occurs anywhere in the log entry, which lets a test name just the
// telling part of a message.
MATCHER_P(ErrorLog, error_string, "") {
  return arg.find(error_string) != std::string::npos;
}

// The duration the movie header of |file| declares, as the parser reports
// it.
static TimeDelta HeaderDuration(const std::string& file) {
  // The manifest value is in microseconds. Files without the key need HasHeaderDuration() asked
  // first, as GetInitParametersExpectationsOf() does.
  return TimeDelta::FromMicroseconds(GetTestFileInt(file, "header_duration_us"));
}

// Whether the movie header of |file| declares a duration; without one the
// stream is live.
static bool HasHeaderDuration(const std::string& file) {
  // File names hold dots: walk the manifest without path expansion.
  const base::Value* files = nullptr;
  const base::Value* entry = nullptr;
  const base::Value* values = nullptr;
  const base::DictionaryValue* dict = nullptr;
  // Each step depends on the pointer the step before it filled in, and && keeps that order. |dict|
  // is reused on the way down: first the table of files, then the entry of |file|, at last its
  // "values". A missing level stops the test run with the file name, so a forgotten manifest entry
  // is not mistaken for a live stream.
  CHECK(GetTestDataManifest().GetWithoutPathExpansion("files", &files) &&
        files->GetAsDictionary(&dict) && dict->GetWithoutPathExpansion(file, &entry) &&
        entry->GetAsDictionary(&dict) && dict->GetWithoutPathExpansion("values", &values) &&
        values->GetAsDictionary(&dict))
      << file;
  return dict->HasKey("header_duration_us");
}

// Owns the parser under test and receives its callbacks. Tests that need other audio object types
// replace |parser_| before they initialise it, because the parser fixes that set at construction.
class MP4StreamParserTest : public testing::Test {
 public:
  // The decode timestamp bound starts at the maximum, which makes NewBuffersF() refuse buffers
  // that arrive before NewSegmentF() has opened a segment.
  MP4StreamParserTest()
      : media_log_(new StrictMock<MockMediaLog>()),
        dts_lower_bound_(DecodeTimestamp::FromPresentationTime(base::TimeDelta::Max())) {
    std::set<int> audio_object_types;
    audio_object_types.insert(kISO_14496_3);
    parser_.reset(new MP4StreamParser(audio_object_types, false));
  }

 protected:
  // Strict: a call without a matching EXPECT_CALL is a test failure. Tests that set no expectation
  // therefore also check that the parser logs nothing.
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  std::unique_ptr<MP4StreamParser> parser_;
  // Overwritten by each NewConfigF() call, so after several 'moov' boxes these three show the last
  // configuration. With several tracks of one type, the decoder config is that of the last one in
  // track order.
  std::unique_ptr<MediaTracks> media_tracks_;
  AudioDecoderConfig audio_decoder_config_;
  VideoDecoderConfig video_decoder_config_;
  // The lowest last decode timestamp of the previous batch. Two special values steer
  // NewBuffersF(): the maximum means no segment is open, kNoDecodeTimestamp() means a segment has
  // just begun and its first batch may start anywhere.
  DecodeTimestamp dts_lower_bound_;
  // Counts over the whole test and is not reset when a test swaps the parser.
  int buffers_seen_ = 0;
  // Holds references to the emitted buffers, so their data and decrypt configs can be examined
  // after parsing. A test that runs several files must clear it between them.
  std::vector<scoped_refptr<StreamParserBuffer>> buffers_;
  int segments_ended_ = 0;

  bool AppendData(const uint8_t* data, size_t length) {
    return parser_->Parse(data, static_cast<int>(length));
  }

  // Feeds the data in order, the last piece being whatever is left: 1000 bytes at a |piece_size|
  // of 512 go in as 512 and 488. Stops at the first refused append, so a failing parser gets no
  // further data. |piece_size| must be above zero, or |start| would not advance.
  bool AppendDataInPieces(const uint8_t* data, size_t length, size_t piece_size) {
    const uint8_t* start = data;
    const uint8_t* end = data + length;
    while (start < end) {
      size_t append_size = std::min(piece_size, static_cast<size_t>(end - start));
      if (!AppendData(start, append_size))
        return false;
      start += append_size;
    }
    return true;
  }

  // |expected_params| is bound when the parser is initialised, |params| comes from the parser. The
  // comparison happens only if the parser gets as far as calling this; a refused 'moov' leaves the
  // expectations untested.
  void InitF(const StreamParser::InitParameters& expected_params,
             const StreamParser::InitParameters& params) {
    DVLOG(1) << "InitF: dur=" << params.duration.InMicroseconds()
             << ", autoTimestampOffset=" << params.auto_update_timestamp_offset;
    EXPECT_EQ(expected_params.duration, params.duration);
    EXPECT_EQ(expected_params.timeline_offset, params.timeline_offset);
    EXPECT_EQ(expected_params.auto_update_timestamp_offset, params.auto_update_timestamp_offset);
    EXPECT_EQ(expected_params.liveness, params.liveness);
    EXPECT_EQ(expected_params.detected_audio_track_count, params.detected_audio_track_count);
    EXPECT_EQ(expected_params.detected_video_track_count, params.detected_video_track_count);
    EXPECT_EQ(expected_params.detected_text_track_count, params.detected_text_track_count);
  }

  // Takes over the tracks and accepts whatever configuration comes; the tests judge the stored
  // copies afterwards.
  bool NewConfigF(std::unique_ptr<MediaTracks> tracks,
                  const StreamParser::TextTrackConfigMap& /* tc */) {
    CHECK(tracks.get());
    DVLOG(1) << "NewConfigF: got " << tracks->tracks().size() << " tracks";
    for (const auto& track : tracks->tracks()) {
      const auto& track_id = track->bytestream_track_id();
      if (track->type() == MediaTrack::Audio) {
        audio_decoder_config_ = tracks->getAudioConfig(track_id);
        DVLOG(1) << "track_id=" << track_id << " audio config="
                 << (audio_decoder_config_.IsValidConfig()
                         ? audio_decoder_config_.AsHumanReadableString()
                         : "INVALID");
      } else if (track->type() == MediaTrack::Video) {
        video_decoder_config_ = tracks->getVideoConfig(track_id);
        DVLOG(1) << "track_id=" << track_id << " video config="
                 << (video_decoder_config_.IsValidConfig()
                         ? video_decoder_config_.AsHumanReadableString()
                         : "INVALID");
      }
    }
    // Must follow the loop, which still reads the configs through |tracks|.
    media_tracks_ = std::move(tracks);
    return true;
  }

  // Checks one batch of buffers, grouped by track id, and stores them. The batch is measured by
  // the track that ends earliest: with audio ending at a DTS of 2.0 s and video at 1.9 s, the
  // batch counts as 1.9 s. Returning false tells the parser that the batch was refused.
  bool NewBuffersF(const StreamParser::BufferQueueMap& buffer_queue_map) {
    DecodeTimestamp lowest_end_dts = kNoDecodeTimestamp();
    for (const auto& it : buffer_queue_map) {
      DVLOG(3) << "Buffers for track_id=" << it.first;
      // A track without buffers must be left out of the map; back() below relies on it.
      CHECK(!it.second.empty());

      if (lowest_end_dts == kNoDecodeTimestamp() ||
          lowest_end_dts > it.second.back()->GetDecodeTimestamp()) {
        lowest_end_dts = it.second.back()->GetDecodeTimestamp();
      }

      for (const auto& buf : it.second) {
        DVLOG(3) << "  track_id=" << buf->track_id() << ", size=" << buf->data_size()
                 << ", pts=" << buf->timestamp().InSecondsF()
                 << ", dts=" << buf->GetDecodeTimestamp().InSecondsF()
                 << ", dur=" << buf->duration().InSecondsF();
        EXPECT_EQ(it.first, buf->track_id());
        ++buffers_seen_;
        buffers_.push_back(buf);
      }
    }

    // Still unset here only if the map was empty, so this also demands that a batch carries at
    // least one buffer.
    EXPECT_NE(lowest_end_dts, kNoDecodeTimestamp());

    // Equal timestamps pass, only a step back is refused. With the bound at the maximum, as it is
    // outside a segment, any ordinary timestamp is lower and the batch fails.
    if (dts_lower_bound_ != kNoDecodeTimestamp() && lowest_end_dts < dts_lower_bound_)
      return false;

    dts_lower_bound_ = lowest_end_dts;
    return true;
  }

  // Accepts init data of the CENC type only, and not an empty block. Files without encryption are
  // not expected to lead here, but nothing fails if an encrypted file does not either.
  void KeyNeededF(EmeInitDataType type, const std::vector<uint8_t>& init_data) {
    DVLOG(1) << "KeyNeededF: " << init_data.size();
    EXPECT_EQ(EmeInitDataType::CENC, type);
    EXPECT_FALSE(init_data.empty());
  }

  void NewSegmentF() {
    DVLOG(1) << "NewSegmentF";
    // Lifts the bound, since a new segment may lie earlier on the timeline than the last one, as
    // when the same file is appended twice.
    dts_lower_bound_ = kNoDecodeTimestamp();
  }

  void EndOfSegmentF() {
    DVLOG(1) << "EndOfSegmentF()";
    // Closes the window again: buffers that come between this call and the next NewSegmentF() are
    // refused.
    dts_lower_bound_ = DecodeTimestamp::FromPresentationTime(base::TimeDelta::Max());
    ++segments_ended_;
  }

  // Wires the fixture to the parser. The unretained pointers hold because the parser is a member
  // of the fixture and so does not outlive it. The literal true asks the parser to ignore text
  // tracks.
  void InitializeParserWithInitParametersExpectations(StreamParser::InitParameters params) {
    parser_->Init(base::Bind(&MP4StreamParserTest::InitF, base::Unretained(this), params),
                  base::Bind(&MP4StreamParserTest::NewConfigF, base::Unretained(this)),
                  base::Bind(&MP4StreamParserTest::NewBuffersF, base::Unretained(this)), true,
                  base::Bind(&MP4StreamParserTest::KeyNeededF, base::Unretained(this)),
                  base::Bind(&MP4StreamParserTest::NewSegmentF, base::Unretained(this)),
                  base::Bind(&MP4StreamParserTest::EndOfSegmentF, base::Unretained(this)),
                  media_log_);
  }

  // Describes a fragmented file with one audio and one video track whose header gives no duration:
  // infinite and live. Tests adjust the fields in which their file differs.
  StreamParser::InitParameters GetDefaultInitParametersExpectations() {
    StreamParser::InitParameters params(kInfiniteDuration);
    params.liveness = DemuxerStream::LIVENESS_LIVE;
    params.detected_audio_track_count = 1;
    params.detected_video_track_count = 1;
    params.detected_text_track_count = 0;
    return params;
  }

  // The duration and liveness the movie header of |file| gives.
  StreamParser::InitParameters GetInitParametersExpectationsOf(const std::string& file) {
    StreamParser::InitParameters params = GetDefaultInitParametersExpectations();
    // Duration and liveness change together: a declared duration makes the stream a recorded one,
    // its absence leaves the infinite, live default.
    if (HasHeaderDuration(file)) {
      params.duration = HeaderDuration(file);
      params.liveness = DemuxerStream::LIVENESS_RECORDED;
    }
    return params;
  }

  void InitializeParser() {
    InitializeParserWithInitParametersExpectations(GetDefaultInitParametersExpectations());
  }

  // A refused append is reported through the EXPECT inside, not through the return value. Tests
  // that expect a refusal call AppendDataInPieces() themselves.
  bool ParseMP4File(const std::string& filename, int append_bytes) {
    scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(filename);
    EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), append_bytes));
    return true;
  }
};

// Has no checks of its own: it passes if all appends are taken, the init parameters match the
// defaults, the log stays silent and the timestamps keep their order.
TEST_F(MP4StreamParserTest, UnalignedAppend) {
  InitializeParser();
  ParseMP4File("bear-1280x720-av_frag.mp4", 512);
}

// The hardest split: every box header and every sample arrives one byte at a time, so the parser
// has to wait and resume at each possible position.
TEST_F(MP4StreamParserTest, BytewiseAppend) {
  InitializeParser();
  ParseMP4File("bear-1280x720-av_frag.mp4", 1);
}

TEST_F(MP4StreamParserTest, MultiFragmentAppend) {
  InitializeParser();
  ParseMP4File("bear-1280x720-av_frag.mp4", 768432);
}

TEST_F(MP4StreamParserTest, Flush) {
  InitializeParser();

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile("bear-1280x720-av_frag.mp4");
  // The cut after 65536 bytes need not fall on a box boundary. Bytes left in the parser's queue
  // after Flush() would sit in front of the second pass and shift its box headers.
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), 65536, 512));
  parser_->Flush();
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

// The second pass brings the 'moov' again without a flush, so the parser must accept a new
// initialisation segment right behind the last fragment.
TEST_F(MP4StreamParserTest, Reinitialization) {
  InitializeParser();

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile("bear-1280x720-av_frag.mp4");
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

TEST_F(MP4StreamParserTest, UnknownDuration_V0_AllBitsSet) {
  const char kFile[] =
      "bear-1280x720-av_frag-initsegment-mvhd_version_0-mvhd_duration_bits_all_set.mp4";
  // Guards the test file itself: all 32 bits of the version 0 duration must be set. The value is
  // read as a double, which holds 0xffffffff exactly, while a signed 32-bit int could not. The
  // parser has to report this as an infinite, live stream, which is what the default expectations
  // say.
  ASSERT_EQ(0xffffffffu, static_cast<uint32_t>(GetTestFileDouble(kFile, "mvhd_duration")));
  InitializeParser();
  ParseMP4File(kFile, 512);
}

TEST_F(MP4StreamParserTest, MPEG2_AAC_LC) {
  std::set<int> audio_object_types;
  audio_object_types.insert(kISO_13818_7_LC);
  // The fixture's parser allows kISO_14496_3 alone, so one that allows the MPEG-2 AAC type takes
  // its place before Init.
  parser_.reset(new MP4StreamParser(audio_object_types, false));
  auto params = GetDefaultInitParametersExpectations();
  params.detected_video_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);
  ParseMP4File("bear-mpeg2-aac-only_frag.mp4", 512);
}

// After a flush a fragment needs no new 'moov'.
TEST_F(MP4StreamParserTest, NoMoovAfterFlush) {
  const char kFile[] = "bear-1280x720-av_frag.mp4";
  InitializeParser();

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
  parser_->Flush();

  // The second pass begins at the first 'moof', with the initialisation segment left out. It can
  // succeed only if Flush() keeps the movie parsed in the first pass.
  const int kFirstMoofOffset = GetTestFileInt(kFile, "first_moof_offset");
  EXPECT_TRUE(AppendDataInPieces(buffer->data() + kFirstMoofOffset,
                                 buffer->data_size() - kFirstMoofOffset, 512));
}

// Encrypted samples without 'saiz', 'saio' or 'senc' fail the append.
TEST_F(MP4StreamParserTest, MissingSampleEncryptionInfo) {
  const char kFile[] = "bear-1280x720-a_frag-cenc_missing-saiz-saio.mp4";
  auto params = GetDefaultInitParametersExpectations();
  params.duration = HeaderDuration(kFile);
  params.liveness = DemuxerStream::LIVENESS_RECORDED;
  params.detected_video_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  // Exactly one such entry is expected, although the file is cut into many appends: the feeding
  // stops at the first failure.
  EXPECT_CALL(*media_log_, DoAddEventLogString(SampleEncryptionInfoUnavailableLog()));
  EXPECT_FALSE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

TEST_F(MP4StreamParserTest, VideoSamplesStartWithAUDs) {
  const char kFile[] = "bear-1280x720-av_with-aud-nalus_frag.mp4";
  auto params = GetInitParametersExpectationsOf(kFile);
  params.detected_audio_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);
  ParseMP4File(kFile, 512);
}

TEST_F(MP4StreamParserTest, HEVC_in_MP4_container) {
  const char kFile[] = "bear-hevc-frag.mp4";
  bool expect_success = false;
  // The message carries the codec tag, which the manifest supplies for this file.
  const std::string error = "Parse unsupported video format " + GetTestFileString(kFile, "codec_tag");
  EXPECT_CALL(*media_log_, DoAddEventLogString(ErrorLog(error.c_str())));
  // The 'moov' is refused: no init parameters come.
  InitializeParserWithInitParametersExpectations(GetInitParametersExpectationsOf(kFile));

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  EXPECT_EQ(expect_success, AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

// The encryption records lie in the 'mdat', located by 'saiz' and 'saio'.
TEST_F(MP4StreamParserTest, CencWithEncryptionInfoStoredAsAuxDataInMdat) {
  const char kFile[] = "bear-1280x720-v_frag-cenc.mp4";
  auto params = GetDefaultInitParametersExpectations();
  params.duration = HeaderDuration(kFile);
  params.liveness = DemuxerStream::LIVENESS_RECORDED;
  params.detected_audio_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

TEST_F(MP4StreamParserTest, CencWithSampleEncryptionBox) {
  const char kFile[] = "bear-640x360-v_frag-cenc-senc.mp4";
  auto params = GetDefaultInitParametersExpectations();
  params.duration = HeaderDuration(kFile);
  params.liveness = DemuxerStream::LIVENESS_RECORDED;
  params.detected_audio_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

TEST_F(MP4StreamParserTest, NaturalSizeWithoutPASP) {
  const char kFile[] = "bear-640x360-non_square_pixel-without_pasp.mp4";
  auto params = GetInitParametersExpectationsOf(kFile);
  params.detected_audio_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
  // NewConfigF() stored this config during the appends. The expected display size is taken from
  // the manifest, not worked out here; the test below does the same for a file with a 'pasp' box.
  EXPECT_EQ(gfx::Size(GetTestFileInt(kFile, "natural_width"),
                      GetTestFileInt(kFile, "natural_height")),
            video_decoder_config_.natural_size());
}

TEST_F(MP4StreamParserTest, NaturalSizeWithPASP) {
  const char kFile[] = "bear-640x360-non_square_pixel-with_pasp.mp4";
  auto params = GetInitParametersExpectationsOf(kFile);
  params.detected_audio_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
  EXPECT_EQ(gfx::Size(GetTestFileInt(kFile, "natural_width"),
                      GetTestFileInt(kFile, "natural_height")),
            video_decoder_config_.natural_size());
}

// Allowing the object type in the constructor does not make the format playable: the sample entry
// in 'stsd' is still refused, with one log entry, and the append fails.
TEST_F(MP4StreamParserTest, DemuxingAC3) {
  std::set<int> audio_object_types;
  audio_object_types.insert(0xa5);  // AC-3
  parser_.reset(new MP4StreamParser(audio_object_types, false));

  bool expect_success = false;
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(ErrorLog("Unsupported audio format 0x61632d33 in stsd box")));

  auto params = GetDefaultInitParametersExpectations();
  params.liveness = DemuxerStream::LIVENESS_RECORDED;
  params.detected_video_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile("bear-ac3-only-frag.mp4");
  EXPECT_EQ(expect_success, AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

// The same refusal as for AC-3, with this format's own object type and sample entry code.
TEST_F(MP4StreamParserTest, DemuxingEAC3) {
  std::set<int> audio_object_types;
  audio_object_types.insert(0xa6);  // E-AC-3
  parser_.reset(new MP4StreamParser(audio_object_types, false));

  bool expect_success = false;
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(ErrorLog("Unsupported audio format 0x65632d33 in stsd box")));

  auto params = GetDefaultInitParametersExpectations();
  params.liveness = DemuxerStream::LIVENESS_RECORDED;
  params.detected_video_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile("bear-eac3-only-frag.mp4");
  EXPECT_EQ(expect_success, AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

// Three cases: a known code, an unknown one whose four bytes are all printable (0x66, 0x61, 0x6b,
// 0x65 read "fake"), and one with a zero byte, which must come out as hexadecimal because it has
// no readable form.
TEST_F(MP4StreamParserTest, FourCCToString) {
  EXPECT_EQ("mvex", FourCCToString(FOURCC_MVEX));

  EXPECT_EQ("fake", FourCCToString(static_cast<FourCC>(0x66616b65)));

  EXPECT_EQ("0x66616b00", FourCCToString(static_cast<FourCC>(0x66616b00)));
}

TEST_F(MP4StreamParserTest, MediaTrackInfoSourcing) {
  const char kFile[] = "bear-1280x720-av_frag.mp4";
  InitializeParser();
  ParseMP4File(kFile, 4096);

  ASSERT_TRUE(media_tracks_);
  // The order matters below: the tracks are looked up by position, video with id 1 first, then
  // audio with id 2.
  ASSERT_EQ(2u, media_tracks_->tracks().size());
  const MediaTrack& video_track = *(media_tracks_->tracks()[0]);
  EXPECT_EQ(MediaTrack::Video, video_track.type());
  EXPECT_EQ(1, video_track.bytestream_track_id());
  EXPECT_EQ("main", video_track.kind());
  EXPECT_EQ(GetTestFileString(kFile, "video_handler_name"), video_track.label());
  EXPECT_EQ("und", video_track.language());

  const MediaTrack& audio_track = *(media_tracks_->tracks()[1]);
  EXPECT_EQ(MediaTrack::Audio, audio_track.type());
  EXPECT_EQ(2, audio_track.bytestream_track_id());
  EXPECT_EQ("main", audio_track.kind());
  EXPECT_EQ(GetTestFileString(kFile, "audio_handler_name"), audio_track.label());
  EXPECT_EQ("und", audio_track.language());
}

TEST_F(MP4StreamParserTest, TextTrackDetection) {
  auto params = GetDefaultInitParametersExpectations();
  // The text track is expected in the count even though the parser was told to ignore text tracks.
  params.detected_text_track_count = 1;
  InitializeParserWithInitParametersExpectations(params);

  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile("bear-1280x720-avt_subt_frag.mp4");
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
}

TEST_F(MP4StreamParserTest, MultiTrackFile) {
  const char kFile[] = "bbb-320x240-2video-2audio.mp4";
  auto params = GetInitParametersExpectationsOf(kFile);
  params.detected_audio_track_count = GetTestFileInt(kFile, "audio_tracks");
  params.detected_video_track_count = GetTestFileInt(kFile, "video_tracks");
  InitializeParserWithInitParametersExpectations(params);
  ParseMP4File(kFile, 4096);

  ASSERT_TRUE(media_tracks_);
  ASSERT_EQ(4u, media_tracks_->tracks().size());
  const std::string video_label = GetTestFileString(kFile, "video_handler_name");
  const std::string audio_label = GetTestFileString(kFile, "audio_handler_name");
  // One row per track, in the order of the track ids 1 to 4. The first track of each type has the
  // kind "main", the second an empty one. The labels are references to the two strings above,
  // which must stay in scope while the table is used.
  const struct {
    MediaTrack::Type type;
    const char* kind;
    const std::string& label;
  } kTracks[] = {
      {MediaTrack::Video, "main", video_label},
      {MediaTrack::Audio, "main", audio_label},
      {MediaTrack::Video, "", video_label},
      {MediaTrack::Audio, "", audio_label},
  };
  for (size_t i = 0; i < arraysize(kTracks); ++i) {
    const MediaTrack& track = *(media_tracks_->tracks()[i]);
    SCOPED_TRACE(i);
    EXPECT_EQ(kTracks[i].type, track.type());
    EXPECT_EQ(static_cast<int>(i + 1), track.bytestream_track_id());
    EXPECT_EQ(kTracks[i].kind, track.kind());
    EXPECT_EQ(kTracks[i].label, track.label());
    EXPECT_EQ("und", track.language());
  }
}

namespace {

// Reads a big-endian value, the byte order of MP4 boxes: 00 00 02 01 gives 513. The first byte is
// widened to unsigned before the shift, since a byte of 0x80 or more moved up by 24 bits would not
// fit a signed int.
uint32_t ReadU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// The inverse of ReadU32(); overwrites four bytes in place, so box sizes and later offsets stay as
// they are.
void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// The offsets of every 'trun' box of the file's fragments, in file order.
std::vector<size_t> FindTruns(const std::vector<uint8_t>& file) {
  std::vector<size_t> truns;
  std::vector<std::pair<size_t, size_t>> ranges = {{0, file.size()}};
  while (!ranges.empty()) {
    // Copied, not referenced, because the erase and the inserts below change the vector.
    std::pair<size_t, size_t> range = ranges.front();
    ranges.erase(ranges.begin());
    for (size_t pos = range.first; pos + 8 <= range.second;) {
      const uint32_t size = ReadU32(&file[pos]);
      const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
      // Every box must be at least as long as its header. This keeps the walk moving forward, and
      // it stops on the special sizes 0 and 1, which this helper does not handle.
      CHECK_GE(size, 8u);
      if (type == "moof" || type == "traf")
        ranges.insert(ranges.begin(), {pos + 8, pos + size});
      if (type == "trun")
        truns.push_back(pos);
      pos += size;
    }
  }
  // The work list yields later fragments first, as their ranges are put in front of the earlier
  // ones; sorting the offsets restores file order.
  std::sort(truns.begin(), truns.end());
  return truns;
}

// The size field of sample |index| of the 'trun' at |trun|, which must
// carry per-sample sizes.
uint8_t* SampleSizeField(std::vector<uint8_t>* file, size_t trun, uint32_t index) {
  uint8_t* box = &(*file)[trun];
  // The top byte of this word is the box version, so it is masked off to leave the 24 flag bits.
  const uint32_t flags = ReadU32(box + 8) & 0xffffff;
  CHECK(flags & 0x200);
  CHECK_LT(index, ReadU32(box + 12));
  // The fixed part ends at 16; a data offset (0x1) and first-sample flags (0x4) may add four bytes
  // each before the sample table.
  size_t pos = 16 + ((flags & 0x1) ? 4 : 0) + ((flags & 0x4) ? 4 : 0);
  // Each sample has a row of 4-byte fields: duration (0x100), size, flags (0x400) and composition
  // offset (0x800). The 1 is the size, known to be present. With flags 0x301 and index 2 the table
  // starts at 20, a row has 2 fields, and the position is 20 + 2 * 8 + 4 = 40, the last 4 skipping
  // the duration.
  const int fields = !!(flags & 0x100) + 1 + !!(flags & 0x400) + !!(flags & 0x800);
  pos += static_cast<size_t>(index) * 4 * fields + ((flags & 0x100) ? 4 : 0);
  return box + pos;
}

// Returns a private copy, so a test can patch box fields without touching the loaded data.
std::vector<uint8_t> ReadFile(const std::string& name) {
  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(name);
  return std::vector<uint8_t>(buffer->data(), buffer->data() + buffer->data_size());
}

}  // namespace

// Edges beyond the suite above: what outside input can do.
class MP4StreamParserEdgeTest : public MP4StreamParserTest {};

TEST_F(MP4StreamParserEdgeTest, OutOfOrderAndEmptyCalls) {
  const uint8_t kByte = 0;
  // Before Init() nothing is taken and nothing breaks.
  EXPECT_FALSE(parser_->Parse(&kByte, 1));
  parser_->Flush();

  InitializeParser();
  // No data is a valid append, even with a null pointer. A negative size, or a null pointer with a
  // positive size, is refused.
  EXPECT_TRUE(parser_->Parse(nullptr, 0));
  EXPECT_FALSE(parser_->Parse(&kByte, -1));
  EXPECT_FALSE(parser_->Parse(nullptr, 1));
  // The file must still parse, so the refused calls above may not leave the parser in its error
  // state.
  ParseMP4File("bear-1280x720-av_frag.mp4", 4096);
}

// Empty samples are passed over; their log stops after 20 entries.
TEST_F(MP4StreamParserEdgeTest, EmptySamplesAreSkippedWithACappedLog) {
  const char kFile[] = "bear-mpeg2-aac-only_frag.mp4";
  parser_.reset(new MP4StreamParser(std::set<int>{kISO_13818_7_LC}, false));
  auto params = GetInitParametersExpectationsOf(kFile);
  params.detected_video_track_count = 0;
  InitializeParserWithInitParametersExpectations(params);

  std::vector<uint8_t> file = ReadFile(kFile);
  const std::vector<size_t> truns = FindTruns(file);
  ASSERT_FALSE(truns.empty());
  const uint32_t in_first_run = ReadU32(&file[truns[0] + 12]);
  // All 25 emptied samples have to come from one run, which is why its length is checked first.
  ASSERT_GE(in_first_run, 25u);
  for (uint32_t i = 0; i < 25; ++i)
    WriteU32(SampleSizeField(&file, truns[0], i), 0);

  InSequence s;
  // Of the 25 empty samples, 19 are logged plainly, the 20th with the limit notice, and the last 5
  // silently. The sequence makes the notice come after the plain entries; a 21st entry would fail
  // the strict mock.
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Skipping 'trun' sample with size of 0.")))
      .Times(19);
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(HasSubstr("(Log limit reached. Further similar entries may be "
                                            "suppressed):  Skipping 'trun' sample with size of 0.")));
  EXPECT_TRUE(AppendDataInPieces(file.data(), file.size(), 512));
  // Only the number of frames is checked. With 25 sizes set to zero the later samples of the run
  // start earlier in the 'mdat', so their bytes are not the original frames.
  EXPECT_EQ(GetTestFileInt(kFile, "audio_packets") - 25, buffers_seen_);
}

// Sample data outside the fragment's 'mdat' fails the append.
TEST_F(MP4StreamParserEdgeTest, SampleDataOutsideTheMdat) {
  const char kFile[] = "bear-mpeg2-aac-only_frag.mp4";
  // |change| damages one run of a fresh copy of the file. It is a plain function pointer, so the
  // lambdas in the table may not capture anything.
  struct Case {
    const char* name;
    void (*change)(std::vector<uint8_t>* file, size_t trun);
  };
  const Case kCases[] = {
      {"last sample runs into the next fragment",
       [](std::vector<uint8_t>* file, size_t trun) {
         // Growing the last sample leaves the other samples in place, and only the end of the run
         // moves, by 16 bytes.
         const uint32_t count = ReadU32(&(*file)[trun + 12]);
         uint8_t* field = SampleSizeField(file, trun, count - 1);
         WriteU32(field, ReadU32(field) + 16);
       }},
      {"data offset into the moof",
       [](std::vector<uint8_t>* file, size_t trun) {
         // The data offset field at byte 16 exists only if flag 0x1 is set; otherwise the write
         // below would hit another field.
         ASSERT_TRUE(ReadU32(&(*file)[trun + 8]) & 0x1);
         WriteU32(&(*file)[trun + 16], 8);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    parser_.reset(new MP4StreamParser(std::set<int>{kISO_13818_7_LC}, false));
    auto params = GetInitParametersExpectationsOf(kFile);
    params.detected_video_track_count = 0;
    InitializeParserWithInitParametersExpectations(params);

    std::vector<uint8_t> file = ReadFile(kFile);
    c.change(&file, FindTruns(file)[0]);
    EXPECT_CALL(*media_log_,
                DoAddEventLogString(HasSubstr("lies outside the fragment's media data.")));
    EXPECT_FALSE(AppendDataInPieces(file.data(), file.size(), 512));
    // Checks the log entry of this case at once, under its trace, and clears the expectation so
    // that it cannot count for the next case.
    testing::Mock::VerifyAndClearExpectations(media_log_.get());
  }
}

// An audio-and-video fragment waits for all its data, but not past the start
// of the next fragment.
TEST_F(MP4StreamParserEdgeTest, SampleDataBeyondTheNextFragment) {
  const char kFile[] = "bear-1280x720-av_frag.mp4";
  InitializeParser();
  std::vector<uint8_t> file = ReadFile(kFile);
  const size_t trun = FindTruns(file)[0];
  const uint32_t count = ReadU32(&file[trun + 12]);
  uint8_t* field = SampleSizeField(&file, trun, count - 1);
  // Unlike the audio-only test above, the fragment has both track types and holds back its samples
  // until all data is there. The added 100000 bytes push its end past the next 'moof', so the
  // parser must fail there instead of waiting on.
  WriteU32(field, ReadU32(field) + 100000);
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("lies outside the fragment's media data.")));
  EXPECT_FALSE(AppendDataInPieces(file.data(), file.size(), 512));
}

// Small appends cost no rescans: each extra append reads at most one box
// header more than one whole-file append does (re-reading a box and its
// children would read many).
TEST_F(MP4StreamParserEdgeTest, AppendsCostNoRescans) {
  const char kFile[] = "bear-1280x720-av_frag.mp4";
  std::vector<uint8_t> file = ReadFile(kFile);

  // The counter runs on across parsers, so only differences between two readings are used.
  int64_t before = BoxReader::HeaderReadCount();
  InitializeParser();
  ASSERT_TRUE(AppendDataInPieces(file.data(), file.size(), file.size()));
  const int64_t whole = BoxReader::HeaderReadCount() - before;

  for (size_t piece : {512, 7, 1}) {
    SCOPED_TRACE(piece);
    parser_.reset(new MP4StreamParser(std::set<int>{kISO_14496_3}, false));
    // The new parser starts without an open segment, so the bound goes back to the value the
    // fixture's constructor gave it.
    dts_lower_bound_ = DecodeTimestamp::FromPresentationTime(base::TimeDelta::Max());
    InitializeParser();
    before = BoxReader::HeaderReadCount();
    ASSERT_TRUE(AppendDataInPieces(file.data(), file.size(), piece));
    // The number of appends, rounded up: 1000 bytes in pieces of 512 give (1000 + 511) / 512 = 2.
    const int64_t appends = static_cast<int64_t>((file.size() + piece - 1) / piece);
    EXPECT_LE(BoxReader::HeaderReadCount() - before, whole + appends);
  }
}

// Encrypted samples carry their key id, a 16-byte IV and subsamples that
// cover the prepared frame exactly (its ADTS header or parameter sets
// clear); clear samples of an encrypted track carry key id "1" and no IV.
TEST_F(MP4StreamParserEdgeTest, DecryptConfigsOfEncryptedTracks) {
  // |audio| tells which single track type the file has, |clear| that its samples are left
  // unencrypted although the track is an encrypted one.
  const struct {
    const char* file;
    bool audio;
    bool clear;
  } kCases[] = {
      {"bear-1280x720-a_frag-cenc.mp4", true, false},
      {"bear-1280x720-a_frag-cenc_clear-all.mp4", true, true},
      {"bear-640x360-v_frag-cenc-senc.mp4", false, false},
      {"bear-1280x720-v_frag-cenc.mp4", false, false},
  };
  const std::string test_key_id(reinterpret_cast<const char*>(kTestKeyId), sizeof(kTestKeyId));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    parser_.reset(new MP4StreamParser(std::set<int>{kISO_14496_3}, false));
    // Frames of the previous file would otherwise be checked against this file's expectations.
    buffers_.clear();
    dts_lower_bound_ = DecodeTimestamp::FromPresentationTime(base::TimeDelta::Max());
    auto params = GetInitParametersExpectationsOf(c.file);
    params.detected_audio_track_count = c.audio ? 1 : 0;
    params.detected_video_track_count = c.audio ? 0 : 1;
    InitializeParserWithInitParametersExpectations(params);
    ParseMP4File(c.file, 4096);

    ASSERT_FALSE(buffers_.empty());
    for (const auto& buffer : buffers_) {
      const DecryptConfig* config = buffer->decrypt_config();
      // Demanded of clear samples too: on an encrypted track they carry a config, just one without
      // IV and subsamples.
      ASSERT_TRUE(config);
      if (c.clear) {
        EXPECT_EQ("1", config->key_id());
        EXPECT_TRUE(config->iv().empty());
        EXPECT_TRUE(config->subsamples().empty());
        continue;
      }
      EXPECT_EQ(test_key_id, config->key_id());
      EXPECT_EQ(16u, config->iv().size());
      ASSERT_FALSE(config->subsamples().empty());
      uint64_t total = 0;
      // Widened to 64 bits before the addition, so a sum of two large counts cannot wrap and match
      // by accident.
      for (const SubsampleEntry& subsample : config->subsamples())
        total += uint64_t(subsample.clear_bytes) + subsample.cypher_bytes;
      EXPECT_EQ(buffer->data_size(), total);
      if (c.audio) {
        // An ADTS header has at least 7 bytes, and they are added in front of the encrypted frame,
        // so the first subsample must count them as clear. The 0xff checked next is the first byte
        // of the ADTS sync word.
        EXPECT_GE(config->subsamples()[0].clear_bytes, 7u);
        EXPECT_EQ(0xff, buffer->data()[0]);
      }
    }
  }
}

}  // namespace mp4
}  // namespace media
