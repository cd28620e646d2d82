/*
 * Drives SourceBufferState through a mocked stream parser, so a test decides what a segment
 * contains without real media bytes. The fixture saves the callbacks the state passes to the
 * parser, and each append makes the mocked Parse() run them from inside the call, as a parser
 * would. Tests look at the answer of the config callback, the media-log entries, the reported
 * tracks or the timestamp offset. Log and parser are strict mocks, so expectations have to be set
 * before the append that meets them. Media segments need an accepted initialisation segment and
 * CompleteInit() first.
 */
#include "media/filters/source_buffer_state.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/strings/string_number_conversions.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/channel_layout.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_tracks.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/mock_media_log.h"
#include "media/base/sample_format.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_types.h"
#include "media/filters/chunk_demuxer.h"
#include "media/filters/chunk_demuxer_test_util.h"
#include "media/filters/frame_processor.h"

namespace media {

using testing::_;
using testing::HasSubstr;
using testing::DoAll;
using testing::Return;
using testing::SaveArg;
using testing::StrictMock;

namespace {

// Searches for a substring, so other text may surround the phrase in the log entry. |id| is passed
// as text because it is joined to a string: ("audio", "3") looks for "Got unexpected audio track
// track_id=3".
MATCHER_P2(UnexpectedTrack, track_type, id, "") {
  return arg.find(std::string("Got unexpected ") + track_type + " track track_id=" + id) !=
         std::string::npos;
}

// Adds to the caller's set, which stays the caller's until the append moves it away. Only |codec|
// and |id| differ between calls, so two segments that repeat a track carry equal configs for it.
void AddAudioTrack(std::unique_ptr<MediaTracks>& t, AudioCodec codec, int id) {
  t->AddAudioTrack(AudioDecoderConfig(codec, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 1000,
                                      EmptyExtraData(), Unencrypted()),
                   id, "", "", "");
}

// As with audio, only the codec and the id vary. The picture is 16x16 in all three size arguments,
// so no cropping or scaling comes into play.
void AddVideoTrack(std::unique_ptr<MediaTracks>& t, VideoCodec codec, int id) {
  t->AddVideoTrack(VideoDecoderConfig(codec, VIDEO_CODEC_PROFILE_UNKNOWN, PIXEL_FORMAT_YV12,
                                      COLOR_SPACE_HD_REC709, gfx::Size(16, 16),
                                      gfx::Rect(0, 0, 16, 16), gfx::Size(16, 16),
                                      EmptyExtraData(), Unencrypted()),
                   id, "", "", "");
}

// Turns a callback that has a result into one that returns nothing, which is the form RunClosure()
// takes. The answer is written while the mocked Parse() runs, so |result| has to outlive the
// append.
void InvokeCbAndSaveResult(const base::Callback<bool()>& cb, bool* result) {
  DCHECK(result);
  *result = cb.Run();
}

}  // namespace

// Tests hold the state object in a local variable, so it is destroyed at the end of the test body,
// before the fixture's streams and mocks. The raw stream pointers it was given and the
// base::Unretained(this) bindings depend on that order.
class SourceBufferStateTest : public ::testing::Test {
 public:
  SourceBufferStateTest() : media_log_(new StrictMock<MockMediaLog>()) {}

  std::unique_ptr<SourceBufferState> CreateSourceBufferState() {
    // A real frame processor, so media segments go through actual coded frame processing and its
    // duration reports come back to the fixture.
    std::unique_ptr<FrameProcessor> frame_processor(new FrameProcessor(
        base::Bind(&SourceBufferStateTest::OnUpdateDuration, base::Unretained(this)),
        media_log_));
    // The state object takes ownership below. The raw pointer is kept for setting expectations; it
    // dangles once that object is gone and is replaced by the next call.
    mock_stream_parser_ = new StrictMock<MockStreamParser>();
    return std::unique_ptr<SourceBufferState>(new SourceBufferState(
        std::unique_ptr<StreamParser>(mock_stream_parser_), std::move(frame_processor),
        base::Bind(&SourceBufferStateTest::CreateDemuxerStream, base::Unretained(this)),
        media_log_));
  }

  std::unique_ptr<SourceBufferState> CreateAndInitSourceBufferState(
      const std::string& expected_codecs) {
    std::unique_ptr<SourceBufferState> sbs = CreateSourceBufferState();
    // The numbers are positions in the parser's Init() argument list: 0, 1, 2, 5 and 6 are saved,
    // while 3, 4 and 7 are not used by the tests. This has to precede sbs->Init(), since the
    // strict mock fails on an unexpected call.
    EXPECT_CALL(*mock_stream_parser_, Init(_, _, _, _, _, _, _, _))
        .WillOnce(DoAll(SaveArg<0>(&init_cb_), SaveArg<1>(&new_config_cb_),
                        SaveArg<2>(&new_buffers_cb_), SaveArg<5>(&new_segment_cb_),
                        SaveArg<6>(&end_of_segment_cb_)));
    sbs->Init(base::Bind(&SourceBufferStateTest::SourceInitDone, base::Unretained(this)),
              expected_codecs,
              base::Bind(&SourceBufferStateTest::StreamParserEncryptedInitData,
                         base::Unretained(this)),
              base::Bind(&SourceBufferStateTest::StreamParserNewTextTrack,
                         base::Unretained(this)));

    // Done here so that each test has its watcher in place before the first initialisation
    // segment, as SetTracksWatcher() demands.
    sbs->SetTracksWatcher(
        base::Bind(&SourceBufferStateTest::OnMediaTracksUpdated, base::Unretained(this)));
    return sbs;
  }

  // Feeds one initialisation segment of |tracks|; the result is what the
  // state's new-config callback answered.
  bool AppendDataAndReportTracks(const std::unique_ptr<SourceBufferState>& sbs,
                                 std::unique_ptr<MediaTracks> tracks) {
    // The content does not matter, because Parse() is mocked. sizeof counts the terminating null,
    // so 12 bytes are announced for 11 characters.
    const uint8_t stream_data[] = "stream_data";
    const int data_size = sizeof(stream_data);
    // One zero time serves as window start, window end and offset. An initialisation segment
    // brings no frames, so the empty window has nothing to drop.
    base::TimeDelta t;
    StreamParser::TextTrackConfigMap text_track_config_map;

    bool new_configs_result = false;
    // base::Passed gives the tracks away when the callback runs, so this closure can run once
    // only, in keeping with the WillOnce below.
    base::Closure new_configs_cb =
        base::Bind(&InvokeCbAndSaveResult,
                   base::Bind(new_config_cb_, base::Passed(std::move(tracks)),
                              text_track_config_map),
                   &new_configs_result);
    // Pointers are compared by address, so this matches exactly the array above. Parse() reports
    // success whatever the config callback answered; a refused segment therefore shows in
    // |new_configs_result|, which is what the tests check.
    EXPECT_CALL(*mock_stream_parser_, Parse(stream_data, data_size))
        .WillOnce(DoAll(RunClosure(new_configs_cb), Return(true)));
    sbs->Append(stream_data, data_size, t, t, &t);
    return new_configs_result;
  }

  // The counter is static and goes on across the tests of one process, so the ids depend on what
  // ran before. A test has to compare with a stream's media_track_id() and not with a fixed
  // number. The fixture owns the streams and hands out raw pointers.
  ChunkDemuxerStream* CreateDemuxerStream(DemuxerStream::Type type) {
    static unsigned track_id = 0;
    demuxer_streams_.push_back(std::unique_ptr<ChunkDemuxerStream>(
        new ChunkDemuxerStream(type, base::UintToString(++track_id))));
    return demuxer_streams_.back().get();
  }

  MOCK_METHOD(void, OnUpdateDuration, (base::TimeDelta));
  MOCK_METHOD(void, SourceInitDone, (const StreamParser::InitParameters&));
  MOCK_METHOD(void, StreamParserEncryptedInitData, (EmeInitDataType, const std::vector<uint8_t>&));
  MOCK_METHOD(void, StreamParserNewTextTrack, (ChunkDemuxerStream*, const TextTrackConfig&));
  // Takes the owner by reference, so an action can move the tracks out and keep them. Otherwise
  // they are destroyed when OnMediaTracksUpdated() returns.
  MOCK_METHOD(void, MediaTracksUpdatedMock, (std::unique_ptr<MediaTracks>&));

  void OnMediaTracksUpdated(std::unique_ptr<MediaTracks> tracks) {
    MediaTracksUpdatedMock(tracks);
  }

  // The accepted first segment of the renumbering tests.
  void AppendOpusAudio1Vp9Video2(const std::unique_ptr<SourceBufferState>& sbs) {
  // Audio is added before video and the streams are created in that order, so in a fresh fixture
  // demuxer_streams_[0] is the audio stream and demuxer_streams_[1] the video stream.
  // TrackIdsSwappedInSecondInitSegment relies on this.
  std::unique_ptr<MediaTracks> tracks(new MediaTracks());
  AddAudioTrack(tracks, kCodecOpus, 1);
  AddVideoTrack(tracks, kCodecVP9, 2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "opus")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp9")));
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
  EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));
  }

  // Finishes parser initialization after an accepted first segment.
  void CompleteInit(bool auto_update_timestamp_offset) {
    StreamParser::InitParameters params(kInfiniteDuration);
    // The flag reaches the state through these parameters, so it has to be chosen before media is
    // appended.
    params.auto_update_timestamp_offset = auto_update_timestamp_offset;
    EXPECT_CALL(*this, SourceInitDone(_));
    init_cb_.Run(params);
    // Appended frames may lengthen the duration. Any number of reports is accepted, including
    // none.
    EXPECT_CALL(*this, OnUpdateDuration(_)).Times(testing::AnyNumber());
  }

  // One media segment holding |buffers|, appended with |*timestamp_offset|.
  void AppendMediaSegment(const std::unique_ptr<SourceBufferState>& sbs,
                          const StreamParser::BufferQueueMap& buffers,
                          base::TimeDelta* timestamp_offset) {
    const uint8_t data[] = "media";
    // Plays a complete segment in order: start, frames, end. The verdict on the frames becomes the
    // result of Parse(), where AppendDataAndReportTracks() returns a fixed true.
    EXPECT_CALL(*mock_stream_parser_, Parse(data, sizeof(data)))
        .WillOnce([this, buffers](const uint8_t*, int) {
          new_segment_cb_.Run();
          bool result = new_buffers_cb_.Run(buffers);
          end_of_segment_cb_.Run();
          return result;
        });
    // The append window runs from zero without an end, so it cuts off no frame.
    EXPECT_TRUE(sbs->Append(data, sizeof(data), base::TimeDelta(), kInfiniteDuration,
                            timestamp_offset));
  }

  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  std::vector<std::unique_ptr<ChunkDemuxerStream>> demuxer_streams_;
  MockStreamParser* mock_stream_parser_ = nullptr;
  // The callbacks are null until CreateAndInitSourceBufferState() has run and are replaced when it
  // runs again, so they belong to the latest state.
  StreamParser::InitCB init_cb_;
  StreamParser::NewConfigCB new_config_cb_;
  StreamParser::NewBuffersCB new_buffers_cb_;
  StreamParser::NewMediaSegmentCB new_segment_cb_;
  StreamParser::EndMediaSegmentCB end_of_segment_cb_;
};

namespace {

// Key frames of one track at |start_ms| onwards, each |duration_ms| long.
StreamParser::BufferQueue Frames(DemuxerStream::Type type, int track_id, int start_ms,
                                 int count, int duration_ms) {
  // The frames lie end to end. Frames(DemuxerStream::AUDIO, 1, 0, 2, 1000) gives frames at 0 and
  // 1000 ms, and the second one ends at 2000 ms.
  StreamParser::BufferQueue queue;
  for (int i = 0; i < count; ++i) {
    const uint8_t data = 0;
    scoped_refptr<StreamParserBuffer> buffer =
        StreamParserBuffer::CopyFrom(&data, 1, true, type, track_id);
    buffer->set_timestamp(base::TimeDelta::FromMilliseconds(start_ms + i * duration_ms));
    buffer->set_duration(base::TimeDelta::FromMilliseconds(duration_ms));
    queue.push_back(buffer);
  }
  return queue;
}

}  // namespace

// The codec announced at creation and the codec of the only track agree, so the segment is
// accepted with one pair of log entries and one report to the watcher.
TEST_F(SourceBufferStateTest, InitSingleAudioTrack) {
  std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vorbis");

  std::unique_ptr<MediaTracks> tracks(new MediaTracks());
  AddAudioTrack(tracks, kCodecVorbis, 1);

  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "vorbis")));
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
  EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));
}

TEST_F(SourceBufferStateTest, InitSingleVideoTrack) {
  std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vp8");

  std::unique_ptr<MediaTracks> tracks(new MediaTracks());
  AddVideoTrack(tracks, kCodecVP8, 1);

  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp8")));
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
  EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));
}

TEST_F(SourceBufferStateTest, InitMultipleTracks) {
  // One found-stream entry per track, not per type.
  std::unique_ptr<SourceBufferState> sbs =
      CreateAndInitSourceBufferState("vorbis,vp8,opus,vp9");

  // The ids are distinct across both types, since an id shared by audio and video would be
  // refused.
  std::unique_ptr<MediaTracks> tracks(new MediaTracks());
  AddAudioTrack(tracks, kCodecVorbis, 1);
  AddAudioTrack(tracks, kCodecOpus, 2);
  AddVideoTrack(tracks, kCodecVP8, 3);
  AddVideoTrack(tracks, kCodecVP9, 4);

  // The found-stream text is the same for both audio tracks and is therefore counted twice, while
  // the codec entries differ and come once each.
  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio"))).Times(2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "vorbis")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "opus")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video"))).Times(2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp8")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp9")));
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
  EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));
}

// The codec counts and not just the track type: one audio track is announced and one is found, yet
// the segment is refused. The strict log also shows that a refused track gets no found-stream
// entry.
TEST_F(SourceBufferStateTest, StreamMismatchesExpectedCodecs) {
  {
    std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("opus");
    std::unique_ptr<MediaTracks> tracks(new MediaTracks());
    AddAudioTrack(tracks, kCodecVorbis, 1);
    EXPECT_CALL(*media_log_,
                DoAddEventLogString(InitSegmentMismatchesMimeType("Audio", "vorbis")));
    EXPECT_FALSE(AppendDataAndReportTracks(sbs, std::move(tracks)));
  }
  {
    std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vp9");
    std::unique_ptr<MediaTracks> tracks(new MediaTracks());
    AddVideoTrack(tracks, kCodecVP8, 1);
    EXPECT_CALL(*media_log_, DoAddEventLogString(InitSegmentMismatchesMimeType("Video", "vp8")));
    EXPECT_FALSE(AppendDataAndReportTracks(sbs, std::move(tracks)));
  }
}

// The track that is present still gets its found-stream and codec entries, although the segment as
// a whole is refused for the codec left over. Each block leaves out a different one of the two
// announced codecs.
TEST_F(SourceBufferStateTest, MissingExpectedStream) {
  {
    std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("opus,vp9");
    std::unique_ptr<MediaTracks> tracks(new MediaTracks());
    AddVideoTrack(tracks, kCodecVP9, 1);
    EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp9")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(InitSegmentMissesExpectedTrack("opus")));
    EXPECT_FALSE(AppendDataAndReportTracks(sbs, std::move(tracks)));
  }
  {
    std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("opus,vp9");
    std::unique_ptr<MediaTracks> tracks(new MediaTracks());
    AddAudioTrack(tracks, kCodecOpus, 1);
    EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "opus")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(InitSegmentMissesExpectedTrack("vp9")));
    EXPECT_FALSE(AppendDataAndReportTracks(sbs, std::move(tracks)));
  }
}

TEST_F(SourceBufferStateTest, DuplicateBytestreamTrackIdsRejected) {
  // MediaTracks accepts an audio and a video track with one id; the state
  // does not.
  std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("opus,vp9");
  std::unique_ptr<MediaTracks> tracks(new MediaTracks());
  AddAudioTrack(tracks, kCodecOpus, 1);
  AddVideoTrack(tracks, kCodecVP9, 1);
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(testing::HasSubstr("Duplicate bytestream track ids detected")));
  // One entry for each of the two tracks that share the id, besides the general entry above.
  EXPECT_CALL(*media_log_, DoAddEventLogString(testing::HasSubstr("bytestream track id=1")))
      .Times(2);
  EXPECT_FALSE(AppendDataAndReportTracks(sbs, std::move(tracks)));
}

TEST_F(SourceBufferStateTest, TrackIdsChangeInSecondInitSegment) {
  std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("opus,vp9");

  AppendOpusAudio1Vp9Video2(sbs);

  // With one track per type any renumbering maps onto the same streams.
  std::unique_ptr<MediaTracks> tracks2(new MediaTracks());
  AddAudioTrack(tracks2, kCodecOpus, 3);
  AddVideoTrack(tracks2, kCodecVP9, 4);
  // No log entries are expected this time. The strict mock would fail if the renumbered tracks
  // were logged as new ones.
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
  EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks2)));
  // Still the two streams of the first segment; a third would mean that the new ids had created a
  // stream.
  EXPECT_EQ(2u, demuxer_streams_.size());
}

TEST_F(SourceBufferStateTest, TrackIdsSwappedInSecondInitSegment) {
  std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("opus,vp9");

  AppendOpusAudio1Vp9Video2(sbs);

  // The tracks keep their demuxer ids.
  std::unique_ptr<MediaTracks> tracks2(new MediaTracks());
  // Audio now has id 2, which belonged to the video track, and the other way round. A lookup by id
  // alone would find the stream of the wrong type.
  AddAudioTrack(tracks2, kCodecOpus, 2);
  AddVideoTrack(tracks2, kCodecVP9, 1);
  std::unique_ptr<MediaTracks> reported;
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_))
      .WillOnce([&reported](std::unique_ptr<MediaTracks>& t) { reported = std::move(t); });
  EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks2)));
  ASSERT_TRUE(reported);
  // The watcher sees the ids of the demuxer streams in place of the bytestream ids 2 and 1, so a
  // swap in the file is invisible to it.
  EXPECT_EQ(demuxer_streams_[0]->media_track_id(), reported->tracks()[0]->id());
  EXPECT_EQ(demuxer_streams_[1]->media_track_id(), reported->tracks()[1]->id());
}

TEST_F(SourceBufferStateTest, TrackIdChangeWithTwoTracksOfOneType) {
  // With two tracks of a type, later segments must repeat the ids.
  {
    std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vorbis,opus");
    std::unique_ptr<MediaTracks> tracks(new MediaTracks());
    AddAudioTrack(tracks, kCodecVorbis, 1);
    AddAudioTrack(tracks, kCodecOpus, 2);
    EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio"))).Times(2);
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "vorbis")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "opus")));
    EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
    EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));

    std::unique_ptr<MediaTracks> tracks2(new MediaTracks());
    AddAudioTrack(tracks2, kCodecVorbis, 1);
    AddAudioTrack(tracks2, kCodecOpus, 2);
    EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
    EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks2)));

    // The ids were 1 and 2 and are now 1 and 3. With two audio streams the type does not tell
    // which of them track 3 stands for, so the segment is refused and the log names the id without
    // a stream.
    std::unique_ptr<MediaTracks> tracks3(new MediaTracks());
    AddAudioTrack(tracks3, kCodecVorbis, 1);
    AddAudioTrack(tracks3, kCodecOpus, 3);
    EXPECT_CALL(*media_log_, DoAddEventLogString(UnexpectedTrack("audio", "3")));
    EXPECT_FALSE(AppendDataAndReportTracks(sbs, std::move(tracks3)));
  }
  {
    std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vp8,vp9");
    std::unique_ptr<MediaTracks> tracks(new MediaTracks());
    AddVideoTrack(tracks, kCodecVP8, 1);
    AddVideoTrack(tracks, kCodecVP9, 2);
    EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video"))).Times(2);
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp8")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp9")));
    EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
    EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));

    std::unique_ptr<MediaTracks> tracks2(new MediaTracks());
    AddVideoTrack(tracks2, kCodecVP8, 1);
    AddVideoTrack(tracks2, kCodecVP9, 3);
    EXPECT_CALL(*media_log_, DoAddEventLogString(UnexpectedTrack("video", "3")));
    EXPECT_FALSE(AppendDataAndReportTracks(sbs, std::move(tracks2)));
  }
}

TEST_F(SourceBufferStateTest, AutoUpdateTimestampOffsetByShortestTrack) {
  std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vorbis,vp8");
  std::unique_ptr<MediaTracks> tracks(new MediaTracks());
  AddAudioTrack(tracks, kCodecVorbis, 1);
  AddVideoTrack(tracks, kCodecVP8, 2);
  // Two entries for each of the two tracks; their wording is checked by the tests above.
  EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(4);
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
  ASSERT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));
  CompleteInit(true);

  // Audio ends at 2 s, video at 1.5 s.
  StreamParser::BufferQueueMap buffers;
  buffers[1] = Frames(DemuxerStream::AUDIO, 1, 0, 2, 1000);
  buffers[2] = Frames(DemuxerStream::VIDEO, 2, 0, 3, 500);
  // Starts at zero and is updated through the pointer given to Append(). The expected value is the
  // earlier track end, min(2 * 1000, 3 * 500) = 1500 ms.
  base::TimeDelta timestamp_offset;
  AppendMediaSegment(sbs, buffers, &timestamp_offset);
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(1500), timestamp_offset);
}

TEST_F(SourceBufferStateTest, MissingTrackInMediaSegmentLogIsCapped) {
  std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vorbis,vp8");
  std::unique_ptr<MediaTracks> tracks(new MediaTracks());
  AddAudioTrack(tracks, kCodecVorbis, 1);
  AddVideoTrack(tracks, kCodecVP8, 2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(4);
  EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
  ASSERT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));
  CompleteInit(false);
  // Confirms the four entries of the set-up and drops that wildcard expectation before entries are
  // counted by their text.
  testing::Mock::VerifyAndClearExpectations(media_log_.get());

  const std::string kMissing = "Media segment did not contain any coded frames for track 2";
  // Eleven segments lack track 2, but ten entries are expected: nine plain ones and a tenth that
  // carries the limit notice. The eleventh has to be suppressed, or the mock fails.
  EXPECT_CALL(*media_log_, DoAddEventLogString(testing::AllOf(
                               HasSubstr(kMissing), testing::Not(HasSubstr("Log limit")))))
      .Times(9);
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(
                               "(Log limit reached. Further similar entries may be suppressed): " +
                               kMissing)));
  base::TimeDelta timestamp_offset;
  for (int i = 0; i < 11; ++i) {
    StreamParser::BufferQueueMap buffers;
    // Segment i holds one audio frame at i * 10 ms, so the segments follow each other without a
    // gap from 0 to 110 ms.
    buffers[1] = Frames(DemuxerStream::AUDIO, 1, i * 10, 1, 10);
    AppendMediaSegment(sbs, buffers, &timestamp_offset);
  }
}

TEST_F(SourceBufferStateTest, MemoryLimitSwitches) {
  // A positive number is applied and logged. Zero and text that is not a number are passed over,
  // which shows in the absence of a log entry.
  const struct {
    const char* value;
    bool applied;
  } kCases[] = {{"1000000", true}, {"0", false}, {"abc", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    // The command line is shared by the whole process, so it has to be restored or the switch
    // would reach the next case and later tests. The checks use EXPECT, which carries on after a
    // failure, so the restoring line is still reached.
    base::CommandLine saved = *base::CommandLine::ForCurrentProcess();
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII("mse-audio-buffer-size-limit",
                                                              c.value);

    std::unique_ptr<SourceBufferState> sbs = CreateAndInitSourceBufferState("vorbis");
    std::unique_ptr<MediaTracks> tracks(new MediaTracks());
    AddAudioTrack(tracks, kCodecVorbis, 1);
    EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "vorbis")));
    if (c.applied) {
      EXPECT_CALL(*media_log_, DoAddEventLogString(
                                   HasSubstr("Custom audio per-track SourceBuffer size limit=1000000")));
    }
    EXPECT_CALL(*this, MediaTracksUpdatedMock(_));
    EXPECT_TRUE(AppendDataAndReportTracks(sbs, std::move(tracks)));
    *base::CommandLine::ForCurrentProcess() = saved;
    // Settles the log expectations of one case before the next adds its own to the same mock, so a
    // missing entry is reported under the right trace.
    testing::Mock::VerifyAndClearExpectations(media_log_.get());
  }
}

TEST(SourceBufferStateRangesTest, ComputeRangesIntersection) {
  auto make = [](std::initializer_list<std::pair<int, int>> ranges) {
    Ranges<base::TimeDelta> r;
    for (const auto& range : ranges)
      r.Add(base::TimeDelta::FromSeconds(range.first), base::TimeDelta::FromSeconds(range.second));
    return r;
  };
  const struct {
    // One entry per track. In the third case the highest end is 10, so [2,8] counts as [2,10],
    // which is also the intersection with [0,10]. In the fourth case the gap from 5 to 6 lies
    // before the end of its track and stays a gap.
    std::vector<Ranges<base::TimeDelta>> tracks;
    bool ended;
    Ranges<base::TimeDelta> expected;
  } kCases[] = {
      {{}, true, make({})},
      {{make({{0, 10}}), make({{2, 8}})}, false, make({{2, 8}})},
      // Ended: every track counts as buffered up to the highest end.
      {{make({{0, 10}}), make({{2, 8}})}, true, make({{2, 10}})},
      {{make({{0, 5}, {6, 9}}), make({{0, 9}})}, true, make({{0, 5}, {6, 9}})},
      // A track without data empties the result, ended or not.
      {{make({{0, 10}}), make({})}, true, make({})},
  };
  for (const auto& c : kCases) {
    Ranges<base::TimeDelta> result = SourceBufferState::ComputeRangesIntersection(c.tracks, c.ended);
    // Comparing the printed form makes a failure show both range lists.
    std::ostringstream actual, expected;
    actual << result;
    expected << c.expected;
    EXPECT_EQ(expected.str(), actual.str());
  }
}

}  // namespace media
