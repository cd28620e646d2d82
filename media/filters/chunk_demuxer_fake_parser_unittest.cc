/*
 * Tests the demuxer and its per-track streams, mostly with a fake parser that turns short command
 * texts into config, buffer and segment callbacks, so a test states exactly which frames a source
 * receives. The demuxer fixture sends those texts through AppendData() and watches the outcome
 * through a mock host, mock callbacks and reads. The stream fixture leaves the demuxer out and
 * feeds one ChunkDemuxerStream directly. Two tests use real ADTS and MP3 data with the parsers
 * that AddId() picks. Expectations have to be set before the call that triggers them, and posted
 * answers arrive only once the message loop runs.
 */
#include "media/filters/chunk_demuxer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/threading/simple_thread.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/channel_layout.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/media_util.h"
#include "media/base/mock_demuxer_host.h"
#include "media/base/sample_format.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/timestamp_constants.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::NiceMock;
using ::testing::SaveArg;

namespace media {

namespace {

const char kSourceId[] = "source";

// What the fake parser's initialisation segment declares.
struct FakeInit {
  // Left at this default the duration is unbounded, so appended frames cannot raise it. A test
  // that wants to see it grow must first make it finite.
  base::TimeDelta duration = kInfiniteDuration;
  base::Time timeline_offset;
  // Declares a text track beside the audio track. The fake ignores the demuxer's own text switch,
  // so a test that expects AddTextStream() must also initialize with text enabled.
  bool with_text = false;
};

// A parser of a command text, so tests can say what a segment holds:
//   "init"          an initialisation segment of one Vorbis track (id 1)
//   "frames 0 10"   a media segment of key frames at those ms, 10 ms each
//   "bad"           malformed data
class FakeStreamParser : public StreamParser {
 public:
  explicit FakeStreamParser(const FakeInit& init) : init_(init) {}

  // Just keeps the callbacks. Parse() runs them synchronously, so their effects take place inside
  // the AppendData() call that delivered the command.
  void Init(const InitCB& init_cb, const NewConfigCB& config_cb,
            const NewBuffersCB& new_buffers_cb, bool /* ignore_text_tracks */,
            const EncryptedMediaInitDataCB& /* encrypted_media_init_data_cb */,
            const NewMediaSegmentCB& new_segment_cb,
            const EndMediaSegmentCB& end_of_segment_cb,
            const scoped_refptr<MediaLog>& /* media_log */) override {
    init_cb_ = init_cb;
    config_cb_ = config_cb;
    new_buffers_cb_ = new_buffers_cb;
    new_segment_cb_ = new_segment_cb;
    end_of_segment_cb_ = end_of_segment_cb;
  }

  // There is nothing to discard: Parse() keeps no partial input between calls. |init_done_| stays
  // set, so a flush does not make the init callback run a second time.
  void Flush() override {}

  // Each call must carry one whole command, since no bytes are carried over to the next. A false
  // result is what the demuxer turns into CHUNK_DEMUXER_ERROR_APPEND_FAILED.
  bool Parse(const uint8_t* buf, int size) override {
    std::vector<std::string> words = base::SplitString(
        std::string(reinterpret_cast<const char*>(buf), size), " ", base::kTrimWhitespace,
        base::kSplitNonEmpty);
    // Blank input counts as malformed. The EmptyAppend test expects true for zero bytes, an answer
    // that this parser would not give.
    if (words.empty())
      return false;

    if (words[0] == "init") {
      std::unique_ptr<MediaTracks> tracks(new MediaTracks());
      // The id 1 given here ties the config to its frames: "frames" uses the same id as the map
      // key and in the buffers. At 1000 samples a second a sample lasts 1 ms, so the 10 ms frames
      // cover whole samples.
      tracks->AddAudioTrack(AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32,
                                               CHANNEL_LAYOUT_STEREO, 1000, EmptyExtraData(),
                                               Unencrypted()),
                            1, "main", "", "");
      TextTrackConfigMap text_configs;
      // Text needs an id of its own, as 1 is taken by the audio track.
      if (init_.with_text)
        text_configs[2] = TextTrackConfig(kTextSubtitles, "", "", "");
      // A refused config ends the command before the init callback, so a source with unusable
      // tracks never counts as initialized.
      if (!config_cb_.Run(std::move(tracks), text_configs))
        return false;
      // The init callback runs once per parser. A repeated "init" delivers the configs again but
      // not the duration or the timeline offset.
      if (!init_done_) {
        init_done_ = true;
        InitParameters params(init_.duration);
        params.timeline_offset = init_.timeline_offset;
        init_cb_.Run(params);
      }
      return true;
    }

    if (words[0] == "frames") {
      BufferQueueMap buffers;
      for (size_t i = 1; i < words.size(); ++i) {
        int ms;
        // A mistyped time ends the test program instead of returning false, which a test could
        // mistake for the refusal it expects.
        CHECK(base::StringToInt(words[i], &ms));
        const uint8_t data = 0;
        // The payload is a single byte, so the buffered size in bytes equals the number of frames;
        // the eviction test counts on that. Every frame is a key frame, so a seek can land on any
        // of them.
        scoped_refptr<StreamParserBuffer> buffer =
            StreamParserBuffer::CopyFrom(&data, 1, true, DemuxerStream::AUDIO, 1);
        buffer->set_timestamp(base::TimeDelta::FromMilliseconds(ms));
        // Times 10 ms apart therefore join without a gap: "frames 0 10" buffers [0,20).
        buffer->set_duration(base::TimeDelta::FromMilliseconds(10));
        buffers[1].push_back(buffer);
      }
      new_segment_cb_.Run();
      // "frames" with no times is an empty segment and succeeds. The result is held back so that
      // the end of segment callback runs even when the buffers are refused; otherwise the segment
      // would stay open.
      bool result = buffers.empty() || new_buffers_cb_.Run(buffers);
      end_of_segment_cb_.Run();
      return result;
    }

    return false;
  }

 private:
  const FakeInit init_;
  bool init_done_ = false;
  InitCB init_cb_;
  NewConfigCB config_cb_;
  NewBuffersCB new_buffers_cb_;
  NewMediaSegmentCB new_segment_cb_;
  EndMediaSegmentCB end_of_segment_cb_;
};

// Makes range checks readable, for example "{ [0,30) }", or "{ }" when nothing is buffered. Times
// are cut to whole milliseconds, so smaller differences do not show.
std::string ToString(const Ranges<base::TimeDelta>& ranges) {
  std::ostringstream s;
  s << "{ ";
  for (size_t i = 0; i < ranges.size(); ++i)
    s << "[" << ranges.start(i).InMilliseconds() << "," << ranges.end(i).InMilliseconds() << ") ";
  s << "}";
  return s.str();
}

}  // namespace

// The callbacks are bound with base::Unretained(this), so the demuxer and its posted tasks must be
// finished before the fixture goes away. The destructor sees to that by shutting down first and
// then draining the loop.
class ChunkDemuxerFakeParserTest : public ::testing::Test {
 public:
  ChunkDemuxerFakeParserTest() { CreateDemuxer(); }

  ~ChunkDemuxerFakeParserTest() override {
    // Some tests have already shut the demuxer down, so Shutdown() has to tolerate a second call.
    if (demuxer_)
      demuxer_->Shutdown();
    // Runs answers still in the queue while the mocks they call exist.
    base::RunLoop().RunUntilIdle();
  }

  // The new demuxer is built before reset() destroys the old one, so a caller replacing a live
  // demuxer calls Shutdown() on it first. |host_| is shared by successive demuxers.
  void CreateDemuxer() {
    demuxer_.reset(new ChunkDemuxer(
        base::Bind(&ChunkDemuxerFakeParserTest::OnOpen, base::Unretained(this)),
        base::Bind([](EmeInitDataType, const std::vector<uint8_t>&) {}), new MediaLog()));
  }

  // These are plain mocks: a call without an expectation merely logs a warning. A test that
  // forbids a call has to say so with Times(0).
  MOCK_METHOD(void, OnOpen, ());
  MOCK_METHOD(void, InitDone, (PipelineStatus));
  MOCK_METHOD(void, SeekDone, (PipelineStatus));
  MOCK_METHOD(void, TracksUpdated, ());

  // Takes ownership of the tracks and drops them; the mock records just that an initialization
  // segment was accepted.
  void OnTracksUpdated(std::unique_ptr<MediaTracks>) { TracksUpdated(); }

  // Initializes the demuxer and adds one source parsed by the fake.
  void InitializeAndAddSource(const FakeInit& init = FakeInit(), bool enable_text = false) {
    // Must come before Initialize(), which runs the open callback.
    EXPECT_CALL(*this, OnOpen());
    demuxer_->Initialize(&host_, base::Bind(&ChunkDemuxerFakeParserTest::InitDone, base::Unretained(this)),
                         enable_text);
    AddSource(kSourceId, init);
  }

  void AddSource(const std::string& id, const FakeInit& init) {
    // A failed ASSERT returns from this helper but not from the test that called it.
    ASSERT_EQ(ChunkDemuxer::kOk, demuxer_->AddIdForTesting(
                                     id, std::unique_ptr<StreamParser>(new FakeStreamParser(init)),
                                     "vorbis"));
    // The watcher has to be in place before the first append, because the first accepted
    // initialization segment already runs it.
    demuxer_->SetTracksWatcher(
        id, base::Bind(&ChunkDemuxerFakeParserTest::OnTracksUpdated, base::Unretained(this)));
  }

  // Appends one command with a window from zero to infinity, which trims nothing from frames at or
  // after zero. Sources share |timestamp_offset_|, which the demuxer may write through the
  // pointer.
  bool Append(const std::string& command, const std::string& id = kSourceId) {
    return demuxer_->AppendData(id, reinterpret_cast<const uint8_t*>(command.data()),
                                command.size(), base::TimeDelta(), kInfiniteDuration,
                                &timestamp_offset_);
  }

  // Initialization completes with one accepted segment.
  void InitializeFully(const FakeInit& init = FakeInit()) {
    // Leaves one audio stream with no frames. With the default FakeInit the duration is infinite,
    // which is the starting point of the tests that call this without arguments.
    InitializeAndAddSource(init);
    EXPECT_CALL(*this, TracksUpdated());
    EXPECT_CALL(*this, InitDone(PIPELINE_OK));
    EXPECT_TRUE(Append("init"));
  }

  std::vector<std::pair<int64_t, int64_t>> AppendInPiecesAndRead(const std::string& type,
                                                                 const std::string& file,
                                                                 size_t piece);

  // Declared first so that it is destroyed last: the demuxer posts its answers to this loop.
  base::MessageLoop message_loop_;
  // Being nice, the host ignores calls that a test has no interest in, so tests name just the host
  // calls they check.
  NiceMock<MockDemuxerHost> host_;
  std::unique_ptr<ChunkDemuxer> demuxer_;
  base::TimeDelta timestamp_offset_;
};

// The loop is not run here, so the host's SetDuration(), the tracks watcher and the init callback
// must take effect within Append(). The null parser passed for the refused id relies on the
// refusal coming before a parser is needed.
TEST_F(ChunkDemuxerFakeParserTest, InitCompletesWithFirstSegment) {
  FakeInit init;
  init.duration = base::TimeDelta::FromSeconds(5);
  InitializeAndAddSource(init);
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromSeconds(5)));
  EXPECT_CALL(*this, TracksUpdated());
  EXPECT_CALL(*this, InitDone(PIPELINE_OK));
  EXPECT_TRUE(Append("init"));
  EXPECT_EQ(5.0, demuxer_->GetDuration());

  // Ids are refused once initialization is complete.
  EXPECT_EQ(ChunkDemuxer::kReachedIdLimit,
            demuxer_->AddIdForTesting("other", nullptr, "vorbis"));
  ASSERT_EQ(1u, demuxer_->GetAllStreams().size());
  EXPECT_EQ(DemuxerStream::AUDIO, demuxer_->GetAllStreams()[0]->type());
}

TEST_F(ChunkDemuxerFakeParserTest, InitWaitsForEverySource) {
  InitializeAndAddSource();
  AddSource("second", FakeInit());
  EXPECT_CALL(*this, TracksUpdated()).Times(2);
  EXPECT_TRUE(Append("init"));
  // Set after the first append on purpose: if initialization had already completed there, this
  // expectation would stay unmet and the test would fail.
  EXPECT_CALL(*this, InitDone(PIPELINE_OK));
  EXPECT_TRUE(Append("init", "second"));
}

TEST_F(ChunkDemuxerFakeParserTest, AppendsAdtsThroughItsParser) {
  // "audio/aac" with no codecs parameter expects one AAC track.
  EXPECT_CALL(*this, OnOpen());
  demuxer_->Initialize(&host_, base::Bind(&ChunkDemuxerFakeParserTest::InitDone, base::Unretained(this)),
                       false);
  ASSERT_EQ(ChunkDemuxer::kOk, demuxer_->AddId(kSourceId, "audio/aac", ""));
  demuxer_->SetTracksWatcher(
      kSourceId, base::Bind(&ChunkDemuxerFakeParserTest::OnTracksUpdated, base::Unretained(this)));

  scoped_refptr<DecoderBuffer> data = ReadTestDataFile("sfx.adts");
  EXPECT_CALL(*this, TracksUpdated());
  EXPECT_CALL(*this, InitDone(PIPELINE_OK));
  EXPECT_TRUE(demuxer_->AppendData(kSourceId, data->data(), data->data_size(), base::TimeDelta(),
                                   kInfiniteDuration, &timestamp_offset_));
  // One range starting at zero means that the frames joined without gaps. The exact end is left
  // open, since it depends on the content of the file.
  Ranges<base::TimeDelta> buffered = demuxer_->GetBufferedRanges();
  ASSERT_EQ(1u, buffered.size());
  EXPECT_EQ(base::TimeDelta(), buffered.start(0));
  EXPECT_GT(buffered.end(0), base::TimeDelta());
}

// Timestamps and durations, in microseconds, of every buffer of a file
// appended to a fresh demuxer in pieces of |piece| bytes.
std::vector<std::pair<int64_t, int64_t>> ChunkDemuxerFakeParserTest::AppendInPiecesAndRead(
    const std::string& type, const std::string& file, size_t piece) {
  // The fixture's constructor has already made a demuxer, and an earlier run may have left one
  // with data. A new one gives each run an unused parser and empty streams.
  if (demuxer_)
    demuxer_->Shutdown();
  CreateDemuxer();
  // gmock tries the newest matching expectation first, so when this helper runs repeatedly in one
  // test, each run's calls are counted by its own expectations.
  EXPECT_CALL(*this, OnOpen());
  demuxer_->Initialize(&host_, base::Bind(&ChunkDemuxerFakeParserTest::InitDone, base::Unretained(this)),
                       false);
  EXPECT_EQ(ChunkDemuxer::kOk, demuxer_->AddId(kSourceId, type, ""));
  demuxer_->SetTracksWatcher(
      kSourceId, base::Bind(&ChunkDemuxerFakeParserTest::OnTracksUpdated, base::Unretained(this)));
  // Expected once for the whole file: splitting the bytes must not make the parser announce the
  // tracks again.
  EXPECT_CALL(*this, TracksUpdated());
  EXPECT_CALL(*this, InitDone(PIPELINE_OK));

  scoped_refptr<DecoderBuffer> data = ReadTestDataFile(file);
  // AppendData() may have changed the offset in an earlier run, and a leftover value would shift
  // the timestamps being compared.
  timestamp_offset_ = base::TimeDelta();
  // The last piece is whatever remains: 2500 bytes in pieces of 1000 go in as 1000, 1000 and 500.
  // A piece larger than the file sends it in one append.
  for (size_t pos = 0; pos < data->data_size(); pos += piece) {
    EXPECT_TRUE(demuxer_->AppendData(kSourceId, data->data() + pos,
                                     std::min(piece, data->data_size() - pos), base::TimeDelta(),
                                     kInfiniteDuration, &timestamp_offset_));
  }
  // Without this the read after the last frame would stay pending instead of answering end of
  // stream. It has to follow the loop above, since appends are refused once the stream has ended.
  demuxer_->MarkEndOfStream(PIPELINE_OK);

  std::vector<std::pair<int64_t, int64_t>> buffers;
  DemuxerStream* stream = demuxer_->GetAllStreams()[0];
  for (bool eos = false; !eos;) {
    bool read = false;
    stream->Read(base::Bind(
        [](bool* read, bool* eos, std::vector<std::pair<int64_t, int64_t>>* buffers,
           DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
          *read = true;
          *eos = status != DemuxerStream::kOk || buffer->end_of_stream();
          // Anything but a kOk answer with a real frame ends the list. An end of stream buffer has
          // no timestamp to record.
          if (!*eos) {
            buffers->emplace_back(buffer->timestamp().InMicroseconds(),
                                  buffer->duration().InMicroseconds());
          }
        },
        &read, &eos, &buffers));
    // Read answers are posted, so |read| and |eos| change only while the loop runs.
    base::RunLoop().RunUntilIdle();
    if (!read)
      break;
  }
  return buffers;
}

// However the bytes are split, every frame gets the timestamp it has when
// the file is appended whole.
TEST_F(ChunkDemuxerFakeParserTest, MpegAudioTimestampsDoNotDependOnHowAppendsSplitTheBytes) {
  const struct {
    const char* type;
    const char* file;
  } kFiles[] = {{"audio/aac", "bear.adts"}, {"audio/mpeg", "bear-audio-10s-CBR-no-TOC.mp3"}};
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.file);
    // 2^30 bytes exceeds the size of these files, so this run is the reference made by a single
    // append.
    const auto whole = AppendInPiecesAndRead(f.type, f.file, 1 << 30);
    // Guards the comparison below: two empty lists would also be equal.
    ASSERT_GT(whole.size(), 10u);
    // Pieces of one byte split every header and every frame, so the parser must hold partial
    // frames and carry its timestamps from one append to the next.
    for (size_t piece : {1, 7, 1000}) {
      SCOPED_TRACE(piece);
      EXPECT_EQ(whole, AppendInPiecesAndRead(f.type, f.file, piece));
    }
  }
}

TEST_F(ChunkDemuxerFakeParserTest, AddId) {
  InitializeAndAddSource();
  EXPECT_EQ(ChunkDemuxer::kReachedIdLimit,
            demuxer_->AddIdForTesting(kSourceId, nullptr, "vorbis"));
  // The first refusal is for an unknown container, the second for a known container whose audio
  // type does not go with a video codec.
  EXPECT_EQ(ChunkDemuxer::kNotSupported, demuxer_->AddId("other", "video/x-unknown", "vp8"));
  EXPECT_EQ(ChunkDemuxer::kNotSupported, demuxer_->AddId("other", "audio/webm", "vp8"));
}

// The last frame starts at 10 ms and lasts 10 ms, which gives the 20 ms, or 0.02 s, expected at
// the end.
TEST_F(ChunkDemuxerFakeParserTest, NoDurationBecomesInfinite) {
  InitializeFully();
  EXPECT_EQ(std::numeric_limits<double>::infinity(), demuxer_->GetDuration());

  // Appends never change an infinite duration; end of stream lowers it to
  // the buffered end.
  EXPECT_CALL(host_, SetDuration(_)).Times(0);
  EXPECT_TRUE(Append("frames 0 10"));
  // Checks the ban on SetDuration() up to this point and lifts it, so that the call made by
  // MarkEndOfStream() can be expected next.
  testing::Mock::VerifyAndClearExpectations(&host_);
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(20)));
  demuxer_->MarkEndOfStream(PIPELINE_OK);
  EXPECT_EQ(0.02, demuxer_->GetDuration());
}

// Two values are involved: the TimeDelta that the host is told and the client's own number in
// seconds. GetDuration() returns the client's number as long as the duration has not been replaced
// from the media.
TEST_F(ChunkDemuxerFakeParserTest, DurationRules) {
  InitializeFully();

  // The exact value given reads back, though one microsecond is kept.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMicroseconds(1)));
  demuxer_->SetDuration(0);
  EXPECT_EQ(0.0, demuxer_->GetDuration());

  // Setting the value already read back does nothing.
  EXPECT_CALL(host_, SetDuration(_)).Times(0);
  demuxer_->SetDuration(0);
  testing::Mock::VerifyAndClearExpectations(&host_);

  // A frame ending after the duration raises it and clears the client value.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(30)));
  // Frames at 0, 10 and 20 ms end at 30 ms. The host must hear that value in a single call; steps
  // of 10 and 20 ms on the way would break the expectation.
  EXPECT_TRUE(Append("frames 0 10 20"));
  EXPECT_EQ(0.03, demuxer_->GetDuration());
}

TEST_F(ChunkDemuxerFakeParserTest, ErrorBeforeInitGoesToInitCallback) {
  InitializeAndAddSource();
  EXPECT_CALL(*this, InitDone(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  EXPECT_CALL(host_, OnDemuxerError(_)).Times(0);
  EXPECT_FALSE(Append("bad"));
  // Appends after an error are refused without a second report.
  EXPECT_FALSE(Append("init"));
}

TEST_F(ChunkDemuxerFakeParserTest, ErrorAfterInitGoesToHost) {
  InitializeFully();
  // The init callback has already been used and no seek is pending, so the host is the one left to
  // tell.
  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  EXPECT_FALSE(Append("bad"));

  // Streams are shut down: reads end with end of stream.
  DemuxerStream* stream = demuxer_->GetAllStreams()[0];
  // Becomes true only for kOk together with an end of stream buffer, so an aborted read or a
  // missing answer fails the test.
  bool eos = false;
  stream->Read(base::Bind(
      [](bool* eos, DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
        *eos = status == DemuxerStream::kOk && buffer->end_of_stream();
      },
      &eos));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(eos);
}

TEST_F(ChunkDemuxerFakeParserTest, ErrorWithPendingSeekGoesToSeekCallback) {
  InitializeFully();
  // Comes before Seek() to abort reads and move the streams to the new time. Nothing is buffered
  // at 1 s, so the seek is still pending when the bad append arrives.
  demuxer_->StartWaitingForSeek(base::TimeDelta::FromSeconds(1));
  demuxer_->Seek(base::TimeDelta::FromSeconds(1),
                 base::Bind(&ChunkDemuxerFakeParserTest::SeekDone, base::Unretained(this)));
  // The error goes to one receiver: with a seek pending, the host must not be told as well.
  EXPECT_CALL(host_, OnDemuxerError(_)).Times(0);
  EXPECT_CALL(*this, SeekDone(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  EXPECT_FALSE(Append("bad"));
  base::RunLoop().RunUntilIdle();
}

// Ending the stream before the source has delivered its initialization segment leaves nothing to
// initialize from, so the init callback gets an error even though the status passed in is
// PIPELINE_OK.
TEST_F(ChunkDemuxerFakeParserTest, MarkEndOfStreamDuringInitFailsInit) {
  InitializeAndAddSource();
  EXPECT_CALL(*this, InitDone(DEMUXER_ERROR_COULD_NOT_OPEN));
  demuxer_->MarkEndOfStream(PIPELINE_OK);
}

TEST_F(ChunkDemuxerFakeParserTest, TimelineOffsetsMustAgree) {
  FakeInit first;
  first.timeline_offset = base::Time::FromInternalValue(1000);
  FakeInit second;
  second.timeline_offset = base::Time::FromInternalValue(2000);
  InitializeAndAddSource(first);
  AddSource("second", second);
  // Both sets of tracks are accepted, since the fake delivers configs before the parameters that
  // hold the offset. The conflict between 1000 and 2000 comes up after the second watcher call.
  EXPECT_CALL(*this, TracksUpdated()).Times(2);
  EXPECT_TRUE(Append("init"));
  EXPECT_CALL(*this, InitDone(DEMUXER_ERROR_COULD_NOT_OPEN));
  Append("init", "second");
  EXPECT_FALSE(Append("frames 0"));
}

TEST_F(ChunkDemuxerFakeParserTest, SeekWaitsForData) {
  InitializeFully();
  EXPECT_TRUE(Append("frames 0 10"));

  // 50 ms lies beyond the buffered [0,20), so the seek has to wait for more data.
  const base::TimeDelta seek_time = base::TimeDelta::FromMilliseconds(50);
  demuxer_->StartWaitingForSeek(seek_time);
  demuxer_->Seek(seek_time, base::Bind(&ChunkDemuxerFakeParserTest::SeekDone, base::Unretained(this)));
  EXPECT_CALL(*this, SeekDone(_)).Times(0);
  base::RunLoop().RunUntilIdle();
  // Ends the ban on SeekDone() so that the same mock can expect the real answer below.
  testing::Mock::VerifyAndClearExpectations(this);

  // The answer is posted, never run inside the append.
  EXPECT_TRUE(Append("frames 50 60"));
  EXPECT_CALL(*this, SeekDone(PIPELINE_OK));
  base::RunLoop().RunUntilIdle();
}

// The seek to 1 s lies far beyond the 20 ms buffered. Once the stream has ended no more frames
// will come, so the seek must complete instead of waiting for them.
TEST_F(ChunkDemuxerFakeParserTest, EndOfStreamCompletesSeekPastBufferedData) {
  InitializeFully();
  EXPECT_TRUE(Append("frames 0 10"));
  const base::TimeDelta seek_time = base::TimeDelta::FromSeconds(1);
  demuxer_->StartWaitingForSeek(seek_time);
  demuxer_->Seek(seek_time, base::Bind(&ChunkDemuxerFakeParserTest::SeekDone, base::Unretained(this)));
  EXPECT_CALL(*this, SeekDone(PIPELINE_OK));
  demuxer_->MarkEndOfStream(PIPELINE_OK);
  base::RunLoop().RunUntilIdle();
}

// Takes one demuxer through refused, cancelled and aborted seeks in turn. Expectations are cleared
// between the steps, so an answer that arrives in the wrong step is not credited to a later one.
TEST_F(ChunkDemuxerFakeParserTest, SeekStates) {
  // Before initialization the seek is refused.
  EXPECT_CALL(*this, SeekDone(PIPELINE_ERROR_INVALID_STATE));
  demuxer_->Seek(base::TimeDelta(), base::Bind(&ChunkDemuxerFakeParserTest::SeekDone,
                                               base::Unretained(this)));
  base::RunLoop().RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(this);

  InitializeFully();

  // A cancel with no seek pending makes the next seek complete at once.
  demuxer_->CancelPendingSeek(base::TimeDelta::FromSeconds(3));
  EXPECT_CALL(*this, SeekDone(PIPELINE_OK));
  demuxer_->Seek(base::TimeDelta::FromSeconds(3),
                 base::Bind(&ChunkDemuxerFakeParserTest::SeekDone, base::Unretained(this)));
  base::RunLoop().RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(this);

  // Shutdown aborts a pending seek.
  demuxer_->StartWaitingForSeek(base::TimeDelta::FromSeconds(2));
  demuxer_->Seek(base::TimeDelta::FromSeconds(2),
                 base::Bind(&ChunkDemuxerFakeParserTest::SeekDone, base::Unretained(this)));
  EXPECT_CALL(*this, SeekDone(PIPELINE_ERROR_ABORT));
  demuxer_->Shutdown();
  base::RunLoop().RunUntilIdle();
}

// After Shutdown() alone a read answers end of stream. The cancel that follows must still switch
// the streams to aborting reads, and the shutdown state must not prevent it.
TEST_F(ChunkDemuxerFakeParserTest, CancelPendingSeekAfterShutdownAbortsReads) {
  InitializeFully();
  DemuxerStream* stream = demuxer_->GetAllStreams()[0];
  demuxer_->Shutdown();
  demuxer_->CancelPendingSeek(base::TimeDelta());

  // Starts as kOk, so the check at the end also fails when the callback never runs.
  DemuxerStream::Status status = DemuxerStream::kOk;
  stream->Read(base::Bind(
      [](DemuxerStream::Status* out, DemuxerStream::Status status,
         const scoped_refptr<DecoderBuffer>&) { *out = status; },
      &status));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(DemuxerStream::kAborted, status);
}

TEST_F(ChunkDemuxerFakeParserTest, ClientArgumentsAreCheckedNotFatal) {
  InitializeFully();
  EXPECT_TRUE(Append("frames 0 10"));
  // Sets the upper limit for the removals below: with a duration of 1 s, valid spans lie within [0
  // s, 1 s].
  demuxer_->SetDuration(1);
  testing::Mock::VerifyAndClearExpectations(&host_);

  // None of these reaches the host or ends the process.
  EXPECT_CALL(host_, OnBufferedTimeRangesChanged(_)).Times(0);
  EXPECT_CALL(host_, SetDuration(_)).Times(0);
  EXPECT_CALL(host_, OnDemuxerError(_)).Times(0);
  const base::TimeDelta s = base::TimeDelta::FromSeconds(1);
  // The refused spans are, in order, one starting before zero, one wholly past the duration, one
  // whose end (0.25 s) precedes its start (0.5 s), and a valid span for an id that was never
  // added.
  demuxer_->Remove(kSourceId, -s, s);
  demuxer_->Remove(kSourceId, s * 2, s * 3);
  demuxer_->Remove(kSourceId, s / 2, s / 4);
  demuxer_->Remove("unknown", base::TimeDelta(), s);
  demuxer_->SetDuration(std::nan(""));
  demuxer_->SetDuration(-1);
  // Neither NaN nor -1 may replace the value set earlier.
  EXPECT_EQ(1.0, demuxer_->GetDuration());
  EXPECT_FALSE(Append("frames 20", "unknown"));
  demuxer_->ResetParserState("unknown", base::TimeDelta(), kInfiniteDuration, &timestamp_offset_);
  EXPECT_FALSE(demuxer_->IsParsingMediaSegment("unknown"));
  EXPECT_EQ(0u, demuxer_->GetBufferedRanges("unknown").size());
  EXPECT_FALSE(demuxer_->EvictCodedFrames("unknown", base::TimeDelta(), 10));
  demuxer_->RemoveId("unknown");
  demuxer_->OnEnabledAudioTracksChanged({"no-such-track"}, base::TimeDelta());
  testing::Mock::VerifyAndClearExpectations(&host_);

  demuxer_->MarkEndOfStream(PIPELINE_OK);
  EXPECT_FALSE(Append("frames 20"));
  demuxer_->SetDuration(5);
  // Ending the stream lowered the duration from 1 s to the buffered end at 20 ms, and the request
  // for 5 s was refused because the stream has ended.
  EXPECT_EQ(0.02, demuxer_->GetDuration());
  // Marking or unmarking the end twice in a row must do no harm.
  demuxer_->MarkEndOfStream(PIPELINE_OK);
  demuxer_->UnmarkEndOfStream();
  demuxer_->UnmarkEndOfStream();
  // Appends work again once the end is unmarked. The frame at 20 ms joins [0,20), which gives
  // [0,30).
  EXPECT_TRUE(Append("frames 20"));
  EXPECT_EQ("{ [0,30) }", ToString(demuxer_->GetBufferedRanges()));
}

TEST_F(ChunkDemuxerFakeParserTest, HugeAppendIsRefused) {
  InitializeFully();
  // Refused before any byte is read.
  const uint8_t byte = 0;
  EXPECT_CALL(host_, OnDemuxerError(_)).Times(0);
  // 2^31 is the first length that does not fit the int size taken by Parse(). Just one byte exists
  // behind the pointer, so touching the data at the claimed length would read past it.
  EXPECT_FALSE(demuxer_->AppendData(kSourceId, &byte, size_t{1} << 31, base::TimeDelta(),
                                    kInfiniteDuration, &timestamp_offset_));
  // The refusal leaves the demuxer usable, unlike a parse error, after which appends are refused.
  EXPECT_TRUE(Append("frames 0"));
}

TEST_F(ChunkDemuxerFakeParserTest, EvictionShareOfHugeSizeDoesNotOverflow) {
  InitializeFully();
  // Two buffered bytes: 2 * 2^63 wraps to 0 in 64 bits, which would ask
  // the stream for no room at all.
  EXPECT_TRUE(Append("frames 0 10"));
  // The control case: 100 bytes fit, so the refusal that follows is due to the size alone.
  EXPECT_TRUE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta(), 100));
  EXPECT_FALSE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta(), size_t{1} << 63));
}

// A null pointer is acceptable when the length is zero. With no new data, the host is not told of
// changed ranges either.
TEST_F(ChunkDemuxerFakeParserTest, EmptyAppend) {
  InitializeFully();
  EXPECT_CALL(host_, OnBufferedTimeRangesChanged(_)).Times(0);
  EXPECT_TRUE(demuxer_->AppendData(kSourceId, nullptr, 0, base::TimeDelta(), kInfiniteDuration,
                                   &timestamp_offset_));
}

TEST_F(ChunkDemuxerFakeParserTest, TextTrackBufferedBeforeDurationIsEmpty) {
  // A second source is still initializing, so no duration is known yet.
  FakeInit init;
  init.with_text = true;
  InitializeAndAddSource(init, true);
  AddSource("second", FakeInit());
  EXPECT_CALL(host_, AddTextStream(_, _));
  EXPECT_CALL(*this, TracksUpdated());
  EXPECT_TRUE(Append("init"));
  // A text stream counts as buffered from zero up to the duration, so without a known duration
  // there is no span to report.
  EXPECT_EQ("{ }", ToString(demuxer_->GetBufferedRanges(kSourceId)));
}

TEST_F(ChunkDemuxerFakeParserTest, RemoveIdWithTextTrack) {
  FakeInit init;
  init.with_text = true;
  InitializeAndAddSource(init, true);
  DemuxerStream* text_stream = nullptr;
  // Saves the pointer handed to the host, because the stream has to be reached again after its id
  // is removed.
  EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
  EXPECT_CALL(*this, TracksUpdated());
  EXPECT_CALL(*this, InitDone(PIPELINE_OK));
  EXPECT_TRUE(Append("init"));
  ASSERT_TRUE(text_stream);

  demuxer_->RemoveId(kSourceId);
  EXPECT_TRUE(demuxer_->GetAllStreams().empty());
  EXPECT_EQ(0, demuxer_->GetMemoryUsage());

  // The removed streams live on, shut down.
  bool eos = false;
  text_stream->Read(base::Bind(
      [](bool* eos, DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
        *eos = status == DemuxerStream::kOk && buffer->end_of_stream();
      },
      &eos));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(eos);
}

TEST_F(ChunkDemuxerFakeParserTest, TrackIdsIncreaseAcrossDemuxers) {
  std::string first_id;
  InitializeAndAddSource();
  EXPECT_CALL(*this, TracksUpdated());
  EXPECT_CALL(*this, InitDone(PIPELINE_OK));
  EXPECT_TRUE(Append("init"));
  // Copied out before the demuxer is replaced, since its streams are destroyed with it.
  first_id = static_cast<ChunkDemuxerStream*>(demuxer_->GetAllStreams()[0])->media_track_id();

  demuxer_->Shutdown();
  CreateDemuxer();
  InitializeFully();
  std::string second_id =
      static_cast<ChunkDemuxerStream*>(demuxer_->GetAllStreams()[0])->media_track_id();
  unsigned first, second;
  // Compared as numbers, because as text "10" would sort before "9".
  ASSERT_TRUE(base::StringToUint(first_id, &first));
  ASSERT_TRUE(base::StringToUint(second_id, &second));
  EXPECT_LT(first, second);
}

namespace {

// Builds a demuxer with one initialized source and keeps its track id.
class DemuxerOnThread : public base::DelegateSimpleThread::Delegate {
 public:
  // Does all its work on the worker thread. Seeks and reads are left out because their answers
  // would need a message loop here. |host| is declared before the demuxer and so outlives it.
  void Run() override {
    NiceMock<MockDemuxerHost> host;
    ChunkDemuxer demuxer(base::Bind([] {}),
                         base::Bind([](EmeInitDataType, const std::vector<uint8_t>&) {}),
                         new MediaLog());
    demuxer.Initialize(&host, base::Bind([](PipelineStatus) {}), false);
    demuxer.AddIdForTesting(kSourceId,
                            std::unique_ptr<StreamParser>(new FakeStreamParser(FakeInit())),
                            "vorbis");
    demuxer.SetTracksWatcher(kSourceId, base::Bind([](std::unique_ptr<MediaTracks>) {}));
    const std::string init = "init";
    base::TimeDelta offset;
    demuxer.AppendData(kSourceId, reinterpret_cast<const uint8_t*>(init.data()), init.size(),
                       base::TimeDelta(), kInfiniteDuration, &offset);
    track_id_ = static_cast<ChunkDemuxerStream*>(demuxer.GetAllStreams()[0])->media_track_id();
    demuxer.Shutdown();
  }

  // Written by Run() and read by the test after Join(), so it needs no lock.
  std::string track_id_;
};

}  // namespace

TEST_F(ChunkDemuxerFakeParserTest, TrackIdsUniqueAcrossThreads) {
  // Sized once and never resized, because the threads keep pointers to its elements.
  std::vector<DemuxerOnThread> delegates(4);
  std::vector<std::unique_ptr<base::DelegateSimpleThread>> threads;
  for (auto& delegate : delegates) {
    threads.emplace_back(new base::DelegateSimpleThread(&delegate, "demuxer"));
    // The threads start before any is joined, so their id requests can overlap.
    threads.back()->Start();
  }
  std::set<std::string> ids;
  for (size_t i = 0; i < threads.size(); ++i) {
    threads[i]->Join();
    ids.insert(delegates[i].track_id_);
  }
  // The set drops duplicates: if two of the four demuxers shared an id, its size would be 3.
  EXPECT_EQ(delegates.size(), ids.size());
}

TEST_F(ChunkDemuxerFakeParserTest, AudioTrackSelection) {
  InitializeFully();
  EXPECT_TRUE(Append("frames 0 10"));
  // Fetched while the track is enabled, since GetAllStreams() leaves out disabled streams.
  // Disabling does not destroy the stream, so the pointer remains valid.
  ChunkDemuxerStream* stream = static_cast<ChunkDemuxerStream*>(demuxer_->GetAllStreams()[0]);

  demuxer_->OnEnabledAudioTracksChanged({}, base::TimeDelta());
  EXPECT_TRUE(demuxer_->GetAllStreams().empty());
  EXPECT_FALSE(stream->enabled());

  demuxer_->OnEnabledAudioTracksChanged({stream->media_track_id()}, base::TimeDelta());
  EXPECT_EQ(1u, demuxer_->GetAllStreams().size());
}

TEST_F(ChunkDemuxerFakeParserTest, CallbackUnderLockMustNotCallBack) {
  InitializeFully();
  ChunkDemuxer* demuxer = demuxer_.get();
  // The statement runs in a child process, so the expectation and the new duration do not carry
  // over to this one. GetDuration() takes the lock that SetDuration() already holds on the same
  // thread, which must fail the check instead of hanging.
  EXPECT_DEATH(
      {
        EXPECT_CALL(host_, SetDuration(_)).WillOnce([demuxer](base::TimeDelta) {
          demuxer->GetDuration();
        });
        demuxer_->SetDuration(2);
      },
      "called back from a callback run under its lock");
}

}  // namespace media

namespace media {

namespace {

// The codec is the sole difference between these configs, so a different result must come from it.
AudioDecoderConfig AudioConfig(AudioCodec codec) {
  return AudioDecoderConfig(codec, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 1000,
                            EmptyExtraData(), Unencrypted());
}

}  // namespace

class ChunkDemuxerStreamTest : public ::testing::Test {
 public:
  ChunkDemuxerStreamTest() : stream_(DemuxerStream::AUDIO, "1") {
    // The first config creates the underlying SourceBufferStream, so it has to come before the
    // seek. The seek in turn comes before data is returned, while the stream may still be
    // positioned.
    EXPECT_TRUE(stream_.UpdateAudioConfig(AudioConfig(kCodecVorbis), new MediaLog()));
    stream_.Seek(base::TimeDelta());
    stream_.StartReturningData();
  }

  MOCK_METHOD(void, StatusChanged, (DemuxerStream*, bool, base::TimeDelta));

  // Key frames at |ms|, 10 ms each, in one coded frame group.
  bool AppendFrames(std::vector<int> ms) {
    StreamParser::BufferQueue buffers;
    for (int t : ms) {
      const uint8_t data = 0;
      scoped_refptr<StreamParserBuffer> buffer =
          StreamParserBuffer::CopyFrom(&data, 1, true, DemuxerStream::AUDIO, 1);
      buffer->set_timestamp(base::TimeDelta::FromMilliseconds(t));
      buffer->set_duration(base::TimeDelta::FromMilliseconds(10));
      buffers.push_back(buffer);
    }
    // The start of a group must be announced before its frames. An empty list has no first frame
    // to take the time from, but still reaches Append() so that its refusal can be tested.
    if (!buffers.empty())
      stream_.OnStartOfCodedFrameGroup(buffers.front()->GetDecodeTimestamp());
    return stream_.Append(buffers);
  }

  void Read() {
    // Cleared so that Answer() cannot report the result of an earlier read.
    read_done_ = false;
    stream_.Read(base::Bind(&ChunkDemuxerStreamTest::OnRead, base::Unretained(this)));
  }

  // The answer, once the posted read callback has run: "" while pending,
  // else "aborted", "config", "eos" or the buffer's time in ms.
  std::string Answer() {
    base::RunLoop().RunUntilIdle();
    return read_done_ ? answer_ : "";
  }

  std::string ReadAnswer() {
    Read();
    return Answer();
  }

  // Comes before |stream_| so that it exists for as long as the stream can post to it.
  base::MessageLoop message_loop_;
  ChunkDemuxerStream stream_;

 private:
  void OnRead(DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
    read_done_ = true;
    // The status is examined first because a buffer can be relied on only with kOk.
    if (status == DemuxerStream::kAborted)
      answer_ = "aborted";
    else if (status == DemuxerStream::kConfigChanged)
      answer_ = "config";
    else if (buffer->end_of_stream())
      answer_ = "eos";
    else
      answer_ = std::to_string(buffer->timestamp().InMilliseconds());
  }

  bool read_done_ = false;
  std::string answer_;
};

TEST_F(ChunkDemuxerStreamTest, PendingReadAnsweredByAppend) {
  Read();
  EXPECT_EQ("", Answer());
  // An empty queue is refused and leaves the read pending.
  EXPECT_FALSE(AppendFrames({}));
  EXPECT_EQ("", Answer());
  // The pending read takes the frame at 0 ms; the one at 10 ms stays queued for the next read.
  EXPECT_TRUE(AppendFrames({0, 10}));
  EXPECT_EQ("0", Answer());
  EXPECT_EQ("10", ReadAnswer());
}

TEST_F(ChunkDemuxerStreamTest, AbortAndShutdown) {
  Read();
  stream_.AbortReads();
  EXPECT_EQ("aborted", Answer());
  // Aborting is a lasting state, not a single event: new reads are aborted too, until
  // StartReturningData() is called.
  EXPECT_EQ("aborted", ReadAnswer());

  stream_.Seek(base::TimeDelta());
  stream_.StartReturningData();
  Read();
  stream_.Shutdown();
  EXPECT_EQ("eos", Answer());
  EXPECT_EQ("eos", ReadAnswer());
}

TEST_F(ChunkDemuxerStreamTest, DisabledStreamReadsEndOfStream) {
  EXPECT_TRUE(AppendFrames({0, 10, 20}));
  stream_.SetStreamStatusChangeCB(
      base::Bind(&ChunkDemuxerStreamTest::StatusChanged, base::Unretained(this)));

  const base::TimeDelta t = base::TimeDelta::FromMilliseconds(10);
  EXPECT_CALL(*this, StatusChanged(&stream_, false, t));
  stream_.set_enabled(false, t);
  EXPECT_EQ("eos", ReadAnswer());

  // The value already held changes nothing and notifies no one.
  stream_.set_enabled(false, t);
  base::RunLoop().RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(this);

  EXPECT_CALL(*this, StatusChanged(&stream_, true, t));
  stream_.set_enabled(true, t);
  // Enabling at 10 ms repositions the stream there, so the frame at 0 ms is skipped.
  EXPECT_EQ("10", ReadAnswer());

  // Disabling answers a pending read with end of stream.
  EXPECT_EQ("20", ReadAnswer());
  // The frames at 10 and 20 ms have been read, so this read finds no data and stays pending until
  // the stream is disabled.
  Read();
  EXPECT_CALL(*this, StatusChanged(&stream_, false, t));
  stream_.set_enabled(false, t);
  EXPECT_EQ("eos", Answer());
}

TEST_F(ChunkDemuxerStreamTest, BufferedRangesStopAtDuration) {
  EXPECT_EQ(0u, stream_.GetBufferedRanges(kInfiniteDuration).size());
  EXPECT_TRUE(AppendFrames({0, 10, 20}));
  EXPECT_EQ("{ [0,30) }", ToString(stream_.GetBufferedRanges(kInfiniteDuration)));
  // The cut falls inside the frame that covers [10,20), so the reported end is the duration and
  // not a frame boundary.
  EXPECT_EQ("{ [0,15) }",
            ToString(stream_.GetBufferedRanges(base::TimeDelta::FromMilliseconds(15))));
  EXPECT_EQ("{ }", ToString(stream_.GetBufferedRanges(kNoTimestamp)));

  ChunkDemuxerStream text(DemuxerStream::TEXT, "2");
  text.UpdateTextConfig(TextTrackConfig(kTextSubtitles, "", "", ""), new MediaLog());
  // No text was appended: the span comes from the duration alone.
  EXPECT_EQ("{ [0,15) }", ToString(text.GetBufferedRanges(base::TimeDelta::FromMilliseconds(15))));
  EXPECT_EQ("{ }", ToString(text.GetBufferedRanges(kNoTimestamp)));
}

TEST_F(ChunkDemuxerStreamTest, FirstAudioConfigDecidesTrimming) {
  const struct {
    AudioCodec codec;
    bool trims;
  } kCases[] = {
      {kCodecAAC, true}, {kCodecMP3, true}, {kCodecVorbis, true}, {kCodecOpus, false}};
  for (const auto& c : kCases) {
    // A new stream for each codec, since the first config settles the trimming flag.
    ChunkDemuxerStream stream(DemuxerStream::AUDIO, "3");
    EXPECT_TRUE(stream.UpdateAudioConfig(AudioConfig(c.codec), new MediaLog()));
    EXPECT_EQ(c.trims, stream.supports_partial_append_window_trimming()) << c.codec;
  }

  // A later config of another codec is refused.
  ChunkDemuxerStream stream(DemuxerStream::AUDIO, "4");
  EXPECT_TRUE(stream.UpdateAudioConfig(AudioConfig(kCodecOpus), new MediaLog()));
  EXPECT_FALSE(stream.UpdateAudioConfig(AudioConfig(kCodecVorbis), new MediaLog()));
  // Vorbis as a first config would have turned trimming on, so the refused config must leave the
  // flag from Opus untouched.
  EXPECT_FALSE(stream.supports_partial_append_window_trimming());
}

}  // namespace media
