/*
 * Runs an FFmpegDemuxer on real media files and on hand-made packets, and checks its streams,
 * buffers, seeks, track switches, logs and histograms. A test opens a file with CreateDemuxer(),
 * waits for a status in InitializeDemuxer(), then reads or seeks through callbacks that end a run
 * loop; the expected values come mostly from a manifest describing each file. Demuxer, host mock
 * and data source live in the fixture FFmpegDemuxerTest, and the demuxer must go before the data
 * source it reads. Its subclass FFmpegDemuxerStreamTest flushes a stream and queues its own
 * packets, to reach timestamps and side data directly.
 */
#include "media/filters/ffmpeg_demuxer.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/files/file_path.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/statistics_recorder.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/audio/sample_rates.h"
#include "media/base/decrypt_config.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_demuxer_host.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_data_util.h"
#include "media/base/test_helpers.h"
#include "media/base/test_media_manifest.h"
#include "media/base/text_track_config.h"
#include "media/filters/ffmpeg_glue.h"
#include "media/filters/file_data_source.h"
#include "media/filters/h264_parser.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::DoAll;
using ::testing::HasSubstr;
using ::testing::NiceMock;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

int64_t ManifestInt(const std::string& file, const std::string& key) {
  return GetTestFileInt(file, key);
}

// The value is taken as microseconds, so this fits the keys ending in "_us". Keys in milliseconds,
// such as the cluster times, go through FromMilliseconds() at the caller instead.
base::TimeDelta ManifestTime(const std::string& file, const std::string& key) {
  return base::TimeDelta::FromMicroseconds(GetTestFileInt(file, key));
}

// gMock prints this description when a match fails, and |negation| is set under Not(). The
// argument is dereferenced unchecked, so a null buffer must not reach it.
MATCHER(IsEndOfStreamBuffer, std::string(negation ? "isn't" : "is") + " end of stream") {
  return arg->end_of_stream();
}

void EosOnReadDone(bool* got_eos_buffer, DemuxerStream::Status status,
                   const scoped_refptr<DecoderBuffer>& buffer) {
  // Posted before any check, because the end-of-stream branch returns early and the caller's
  // RunLoop().Run() would otherwise never come back.
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                base::MessageLoop::QuitWhenIdleClosure());
  EXPECT_EQ(status, DemuxerStream::kOk);
  // An end-of-stream buffer carries a kOk status but no data, so the data checks must be skipped
  // for it.
  if (buffer->end_of_stream()) {
    *got_eos_buffer = true;
    return;
  }
  EXPECT_TRUE(buffer->data());
  // An empty packet fails here. A file with a zero-size sample has to be read with ReadOne()
  // instead, as MP4_ZeroStszEntry does.
  EXPECT_GT(buffer->data_size(), 0u);
  *got_eos_buffer = false;
}

// Get() binds a bare pointer, so the mock has to outlive any reply still queued on the message
// loop. Tests drain the loop or wait for the reply before the mock leaves scope.
class MockReadCB {
 public:
  MOCK_METHOD2(Run, void(DemuxerStream::Status, const scoped_refptr<DecoderBuffer>&));
  DemuxerStream::ReadCB Get() { return base::Bind(&MockReadCB::Run, base::Unretained(this)); }
};

// The callback holds a bare pointer here too: no status change may be reported through it once the
// mock is gone.
class MockStatusChangeCB {
 public:
  MOCK_METHOD3(Run, void(DemuxerStream*, bool, base::TimeDelta));
  StreamStatusChangeCB Get() {
    return base::Bind(&MockStatusChangeCB::Run, base::Unretained(this));
  }
};

// Lets a test state that a status never arrives, which WaitableMessageLoopEvent, made to wait for
// one, cannot express.
class MockPipelineStatusCB {
 public:
  MOCK_METHOD1(Run, void(PipelineStatus));
  PipelineStatusCB Get() { return base::Bind(&MockPipelineStatusCB::Run, base::Unretained(this)); }
};

// Each pair of digits gives one byte: "1aff" becomes 0x1a, 0xff. A last odd digit is dropped, an
// empty string gives no bytes, and a pair that is not hex ends the process at the CHECK.
std::vector<uint8_t> HexToBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  // Written as i + 1 < size() because size() - 1 is unsigned and would wrap to a huge number for
  // an empty string.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int byte = 0;
    CHECK(base::HexStringToInt(hex.substr(i, 2), &byte));
    bytes.push_back(static_cast<uint8_t>(byte));
  }
  return bytes;
}

// Holds the thread that runs Park() until Release(), so a test decides when
// the work posted behind it may run.
class ThreadPark {
 public:
  // Both events reset by hand only, so once signalled they stay so. Release() may therefore come
  // before Park(), in which case the thread does not stop at all, and may be repeated, as the
  // fixture's destructor does for parks a test has already released.
  ThreadPark()
      : reached_(base::WaitableEvent::ResetPolicy::MANUAL,
                 base::WaitableEvent::InitialState::NOT_SIGNALED),
        released_(base::WaitableEvent::ResetPolicy::MANUAL,
                  base::WaitableEvent::InitialState::NOT_SIGNALED) {}

  // Runs on the thread to be held. It signals before it waits, so WaitUntilReached() can return on
  // the test's thread while this one is still stopped.
  void Park() {
    reached_.Signal();
    released_.Wait();
  }
  // Returns once the work posted before the park is done.
  void WaitUntilReached() { reached_.Wait(); }
  void Release() { released_.Signal(); }

 private:
  base::WaitableEvent reached_;
  base::WaitableEvent released_;

  DISALLOW_COPY_AND_ASSIGN(ThreadPark);
};

// A buffer as a test expects it.
struct ReadExpectation {
  // Payload size in bytes, compared with the buffer's data_size().
  int size;
  // The timestamp as the demuxer hands it out, so after any shift it makes for a negative start
  // time.
  int64_t timestamp_us;
  bool is_key_frame;
  // Time to cut from the front of the decoded buffer. ManifestPacket() leaves it at zero, so a
  // read checked that way also fails on unexpected front padding.
  base::TimeDelta discard_front_padding;
};

// Histograms are process-wide and outlive a test: this counts the samples
// added to the named ones since it was made.
class HistogramDelta {
 public:
  // A histogram that is not registered yet has no entry in |before_|, and Count() then treats its
  // baseline as zero. The object has to be made before the code under test records anything, or
  // those samples become part of the baseline.
  explicit HistogramDelta(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(name))
        before_[name] = histogram->SnapshotSamples();
    }
  }

  // Samples of |name| in the bucket of |sample|, or all of them for kTotal.
  static const int kTotal = -2;
  // Takes a fresh snapshot and subtracts the one kept at construction: a bucket that held 3
  // samples and now holds 4 counts 1. A histogram that still does not exist counts 0. A |sample|
  // equal to kTotal sums all buckets, so that value cannot be looked up as a bucket of its own.
  int Count(const std::string& name, int sample) const {
    base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(name);
    if (!histogram)
      return 0;
    std::unique_ptr<base::HistogramSamples> samples = histogram->SnapshotSamples();
    auto it = before_.find(name);
    // With no baseline the snapshot is used whole, as the histogram came into being after
    // construction.
    if (it != before_.end())
      samples->Subtract(*it->second);
    return sample == kTotal ? samples->TotalCount() : samples->GetCount(sample);
  }

 private:
  // Snapshots taken at construction, by name, just for the histograms that existed then.
  std::map<std::string, std::unique_ptr<base::HistogramSamples>> before_;
};

}  // namespace

// Owns one demuxer at a time, with its host and data source. The demuxer's own fields are touched
// through methods of this class and not in test bodies: each TEST_F body is a subclass, and C++
// friendship is not inherited.
class FFmpegDemuxerTest : public testing::Test {
 protected:
  FFmpegDemuxerTest() {}

  // The order matters. Parked threads are let go first, then the demuxer is stopped and destroyed,
  // the loop runs what the teardown posted, and the data source goes last because the demuxer was
  // given a bare pointer to it.
  ~FFmpegDemuxerTest() override {
    // A parked blocking thread would never stop.
    for (const auto& park : parks_)
      park->Release();
    // A test may have stopped the demuxer already, as StopBeforeInitializeCompletes does, so
    // Stop() has to bear a second call.
    if (demuxer_)
      demuxer_->Stop();
    demuxer_.reset();
    base::RunLoop().RunUntilIdle();
    data_source_.reset();
  }

  // The default argument is evaluated on every call, so each demuxer gets a MediaLog of its own
  // unless the test passes one to watch.
  void CreateDemuxer(const std::string& name,
                     scoped_refptr<MediaLog> media_log = new MediaLog()) {
    // Replacing |data_source_| under a living demuxer would leave it with a dangling pointer. A
    // test that loops over files must reset |demuxer_| before it comes back here.
    CHECK(!demuxer_);
    // The host is strict, and how often the ranges change depends on how the reads fall into
    // batches, so any number of these calls is allowed.
    EXPECT_CALL(host_, OnBufferedTimeRangesChanged(_)).Times(AnyNumber());
    data_source_.reset(new FileDataSource());
    EXPECT_TRUE(data_source_->Initialize(GetTestDataFilePath(name)));
    // The callbacks hold the fixture unretained. That works because the fixture's destructor
    // destroys the demuxer before any member goes away.
    demuxer_.reset(new FFmpegDemuxer(
        message_loop_.task_runner(), data_source_.get(),
        base::Bind(&FFmpegDemuxerTest::OnEncryptedMediaInitData, base::Unretained(this)),
        base::Bind(&FFmpegDemuxerTest::OnMediaTracksUpdated, base::Unretained(this)),
        media_log));
  }

  // The fixture is a plain mock, not a strict one: a call without an expectation prints a warning
  // but does not fail the test.
  MOCK_METHOD2(OnEncryptedMediaInitData,
               void(EmeInitDataType init_data_type, const std::vector<uint8_t>& init_data));

  // Keeps just the latest set of tracks. It outlives the demuxer that sent it, so a test that
  // opens a second file and must see new tracks resets |media_tracks_| in between.
  void OnMediaTracksUpdated(std::unique_ptr<MediaTracks> tracks) {
    CHECK(tracks.get());
    media_tracks_ = std::move(tracks);
  }

  void InitializeDemuxerInternal(bool with_text, PipelineStatus expected_status,
                                 base::Time timeline_offset) {
    // Allowed for a successful start alone. When a failure is expected, a duration reported on the
    // way trips the strict host.
    if (expected_status == PIPELINE_OK)
      EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
    WaitableMessageLoopEvent event;
    demuxer_->Initialize(&host_, event.GetPipelineStatusCB(), with_text);
    // Set after Initialize() has started the work and before the loop runs its completion. A file
    // with its own offset still gets it, as LiveWebMTimelineOffset shows although a null time is
    // written here; otherwise the value given here stays, as Read_VideoPositiveStartTime needs.
    demuxer_->timeline_offset_ = timeline_offset;
    event.RunAndWaitForStatus(expected_status);
  }

  void InitializeDemuxer() { InitializeDemuxerInternal(false, PIPELINE_OK, base::Time()); }

  // Initialises with text tracks on and returns the one text stream.
  DemuxerStream* InitializeDemuxerWithText() {
    DemuxerStream* text_stream = nullptr;
    // Set before initialisation, which is when the stream is handed over. WillOnce also means that
    // a second text stream fails the test.
    EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
    InitializeDemuxerInternal(true, PIPELINE_OK, base::Time());
    // The ASSERT macros return without a value and cannot be used in a function with a result,
    // hence an EXPECT followed by a test of the pointer.
    EXPECT_TRUE(text_stream);
    if (text_stream) {
      EXPECT_EQ(DemuxerStream::TEXT, text_stream->type());
    }
    return text_stream;
  }

  // Returns the first exposed stream of the type, or null. GetAllStreams() leaves out disabled
  // streams, as TrackSwitching checks, so fetch the pointer before disabling a stream; it stays
  // usable afterwards.
  FFmpegDemuxerStream* GetStream(DemuxerStream::Type type) {
    for (DemuxerStream* stream : demuxer_->GetAllStreams()) {
      if (stream->type() == type)
        return static_cast<FFmpegDemuxerStream*>(stream);
    }
    return nullptr;
  }

  // Every slot, exposed or not.
  const std::vector<std::unique_ptr<FFmpegDemuxerStream>>& all_slots() {
    // A slot is null for a stream the demuxer dropped, so test it before use.
    return demuxer_->streams_;
  }

  // Borrowed from the demuxer: still there after Stop(), as AbortPendingReads relies on, but gone
  // once |demuxer_| is reset.
  AVFormatContext* format_context() { return demuxer_->glue_->format_context(); }

  DemuxerStream* preferred_seeking_stream(base::TimeDelta seek_time) {
    return demuxer_->FindPreferredStreamForSeeking(seek_time);
  }

  base::TimeDelta reported_duration() { return demuxer_->duration_; }

  // Returns once every task posted to the blocking thread so far, and its
  // reply, has run.
  void WaitForBlockingThread() {
    // Works by queue order alone. The empty task lines up behind the work already posted, and its
    // reply behind the replies to that work. A batch that one of those replies starts in turn is
    // not waited for.
    base::RunLoop run_loop;
    demuxer_->blocking_thread_.task_runner()->PostTaskAndReply(
        FROM_HERE, base::Bind(&base::DoNothing), run_loop.QuitClosure());
    run_loop.Run();
  }

  // Parks the blocking thread once the work posted to it so far is done.
  ThreadPark* ParkBlockingThread() {
    // Each park sits in its own allocation, so the pointer bound below stays valid when the vector
    // grows. It is kept until the fixture dies, by which time the thread that uses it has ended.
    parks_.emplace_back(new ThreadPark());
    ThreadPark* park = parks_.back().get();
    demuxer_->blocking_thread_.task_runner()->PostTask(
        FROM_HERE, base::Bind(&ThreadPark::Park, base::Unretained(park)));
    return park;
  }

  bool streams_ended() { return demuxer_->streams_ended_; }
  bool batch_in_flight() { return demuxer_->batches_in_flight_ > 0; }

  void SetUnknownDuration() {
    // Has to follow initialisation, which fills in the duration. The flag and the value change
    // together, so the demuxer looks as it would for a file that states no duration.
    demuxer_->duration_known_ = false;
    demuxer_->duration_ = kInfiniteDuration;
  }

  // Reads one buffer and checks it against |expected|.
  void ReadAndExpect(DemuxerStream* stream, const ReadExpectation& expected) {
    ASSERT_TRUE(stream);
    // Stays false if something other than OnReadDone() ends the loop, so a read that was never
    // answered does not pass unnoticed.
    bool done = false;
    stream->Read(base::Bind(&FFmpegDemuxerTest::OnReadDone, base::Unretained(this), expected,
                            &done));
    base::RunLoop().Run();
    EXPECT_TRUE(done);
  }

  void OnReadDone(const ReadExpectation& expected, bool* done, DemuxerStream::Status status,
                  const scoped_refptr<DecoderBuffer>& buffer) {
    // Replies must arrive on the test's own thread; a callback run straight from the blocking
    // thread would stop here.
    CHECK_EQ(&message_loop_, base::MessageLoop::current());
    *done = true;
    // Posted ahead of the ASSERT lines, which return at once when they fail and would leave
    // ReadAndExpect() in its loop for good. Quitting when idle also lets tasks that are already
    // queued run first.
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                  base::MessageLoop::QuitWhenIdleClosure());
    ASSERT_EQ(DemuxerStream::kOk, status);
    ASSERT_TRUE(buffer);
    ASSERT_FALSE(buffer->end_of_stream());
    EXPECT_EQ(expected.size, static_cast<int>(buffer->data_size()));
    EXPECT_EQ(expected.timestamp_us, buffer->timestamp().InMicroseconds());
    EXPECT_EQ(expected.is_key_frame, buffer->is_key_frame());
    EXPECT_EQ(expected.discard_front_padding, buffer->discard_padding().first);
  }

  // Only stores the answer and leaves the checks to the caller, so no failed check can skip
  // |quit|.
  static void StoreAndQuit(DemuxerStream::Status* status_out,
                           scoped_refptr<DecoderBuffer>* buffer_out, const base::Closure& quit,
                           DemuxerStream::Status status,
                           const scoped_refptr<DecoderBuffer>& buffer) {
    *status_out = status;
    *buffer_out = buffer;
    quit.Run();
  }

  // One read, waited for; null unless it ends with |expected|.
  scoped_refptr<DecoderBuffer> ReadOne(DemuxerStream* stream,
                                       DemuxerStream::Status expected = DemuxerStream::kOk) {
    base::RunLoop run_loop;
    // A status no test here expects, so a value that was never written shows up as a mismatch.
    DemuxerStream::Status status = DemuxerStream::kConfigChanged;
    scoped_refptr<DecoderBuffer> buffer;
    stream->Read(base::Bind(&FFmpegDemuxerTest::StoreAndQuit, &status, &buffer,
                            run_loop.QuitClosure()));
    run_loop.Run();
    EXPECT_EQ(expected, status);
    // Null marks a mismatch, and callers assert on it before they go on. An end-of-stream buffer
    // comes with kOk and is not null, so a loop over reads has to test end_of_stream() as well.
    return status == expected ? buffer : nullptr;
  }

  // One read that must end with |status|.
  void ReadAndExpectStatus(DemuxerStream* stream, DemuxerStream::Status expected) {
    // The buffer is ignored, so kOk passes both for data and for the end-of-stream buffer that a
    // disabled stream gives.
    ReadOne(stream, expected);
  }

  void ReadUntilEndOfStream(DemuxerStream* stream) {
    ASSERT_TRUE(stream);
    bool got_eos_buffer = false;
    // Caps the reads, the one that brings end of stream included. A stream that never ends fails
    // at the EXPECT below instead of hanging, but so does one with 170 packets or more: 169 are
    // the most that leave a read for the end.
    const int kMaxBuffers = 170;
    for (int i = 0; !got_eos_buffer && i < kMaxBuffers; i++) {
      stream->Read(base::Bind(&EosOnReadDone, &got_eos_buffer));
      base::RunLoop().Run();
    }
    EXPECT_TRUE(got_eos_buffer);
  }

  // Reads the first two packets of bear-320x240.webm's |kind| stream.
  // Reading follows demand, two batches ahead: with no read waiting it stops
  // short of the end of the file, the |other| stream's packets read on the
  // way queued from its first one on.
  void ReadTwoThenCheckReadAhead(const std::string& kind, const std::string& other) {
    const std::string file = "bear-320x240.webm";
    const DemuxerStream::Type type = kind == "audio" ? DemuxerStream::AUDIO : DemuxerStream::VIDEO;
    const DemuxerStream::Type other_type =
        type == DemuxerStream::AUDIO ? DemuxerStream::VIDEO : DemuxerStream::AUDIO;
    CreateDemuxer(file);
    InitializeDemuxer();
    ReadAndExpect(GetStream(type), ManifestPacket(file, kind, 0));
    ReadAndExpect(GetStream(type), ManifestPacket(file, kind, 1));
    // Lets a batch started by the reads above arrive, so that the memory figure no longer moves
    // while it is checked.
    WaitForBlockingThread();
    const int64_t queued = demuxer_->GetMemoryUsage();
    // The lower bound shows that the other stream's packets were kept, the upper one that the file
    // was not read whole: all of it queued would come to the sum of both payloads.
    EXPECT_GE(queued, ManifestInt(file, other + "_packet_0_bytes"));
    EXPECT_LT(queued, ManifestInt(file, "audio_payload_bytes") +
                          ManifestInt(file, "video_payload_bytes"));
    EXPECT_FALSE(streams_ended());
    // A second wait catches a batch that the replies to the first might have started. Unchanged
    // memory means that reading really paused for lack of demand.
    WaitForBlockingThread();
    EXPECT_EQ(queued, demuxer_->GetMemoryUsage());
    // The first packet of the stream nobody read must still be at the head of its queue.
    ReadAndExpect(GetStream(other_type), ManifestPacket(file, other, 0));
  }

  // A refused seek is answered through the callback too, so this also serves for the error
  // statuses.
  void SeekAndExpect(base::TimeDelta time, PipelineStatus expected = PIPELINE_OK) {
    WaitableMessageLoopEvent event;
    demuxer_->Seek(time, event.GetPipelineStatusCB());
    event.RunAndWaitForStatus(expected);
  }

  // The packets the manifest describes of |file|'s |kind| stream.
  ReadExpectation ManifestPacket(const std::string& file, const std::string& kind, int index,
                                 int64_t rebase_us = 0) {
    // Builds the manifest keys: "video" and 0 give "video_packet_0_", to which "bytes", "pts_us"
    // and "key" are added.
    const std::string prefix = kind + "_packet_" + base::IntToString(index) + "_";
    return {GetTestFileInt(file, prefix + "bytes"),
            GetTestFileInt(file, prefix + "pts_us") - rebase_us,
            GetTestFileInt(file, prefix + "key") != 0, base::TimeDelta()};
  }

  // Declared first and so destroyed last: the demuxer is given its task runner and replies arrive
  // on it.
  base::MessageLoop message_loop_;
  // Strict, so a host call that a test did not announce, such as an error or an extra text stream,
  // fails it.
  StrictMock<MockDemuxerHost> host_;
  // Must outlive |demuxer_|, which reads through a bare pointer. Tests that reset both by hand
  // keep the same order.
  std::unique_ptr<FileDataSource> data_source_;
  std::unique_ptr<FFmpegDemuxer> demuxer_;
  std::unique_ptr<MediaTracks> media_tracks_;
  // Parks handed out by ParkBlockingThread(). None is removed before the fixture ends, so the
  // destructor can release them all.
  std::vector<std::unique_ptr<ThreadPark>> parks_;
};

//
// Initialisation.
//

TEST_F(FFmpegDemuxerTest, InitializeFailures) {
  const struct {
    const char* file;
    PipelineStatus status;
  } kCases[] = {
      {"ten_byte_file", DEMUXER_ERROR_COULD_NOT_OPEN},
      {"no_streams.webm", DEMUXER_ERROR_NO_SUPPORTED_STREAMS},
      {"no_audio_video.webm", DEMUXER_ERROR_NO_SUPPORTED_STREAMS},
      // AC-3 and E-AC-3 decode in Debian's FFmpeg but are not ours to play.
      {"bear-ac3-only-frag.mp4", DEMUXER_ERROR_NO_SUPPORTED_STREAMS},
      {"bear-eac3-only-frag.mp4", DEMUXER_ERROR_NO_SUPPORTED_STREAMS},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    CreateDemuxer(c.file);
    // The failure comes through the status alone: the strict host takes no
    // duration, text stream or error.
    WaitableMessageLoopEvent event;
    demuxer_->Initialize(&host_, event.GetPipelineStatusCB(), true);
    event.RunAndWaitForStatus(c.status);
    // Nothing resets the tracks between the cases, so they stay null only if no file has reported
    // any so far.
    EXPECT_FALSE(media_tracks_);
    // The same teardown ends each pass of the loops below: stop, destroy the demuxer, then drop
    // the data source. CreateDemuxer() refuses to run while a demuxer is left.
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

// A VP9 stream's config carries its own profile and format: 4:4:4 in
// profile 1, 10-bit in profile 2 (the formats and profiles are the ones
// generate.sh encodes and checks with ffprobe).
TEST_F(FFmpegDemuxerTest, Vp9ConfigReportsStreamFormat) {
  const struct {
    const char* file;
    VideoCodecProfile profile;
    VideoPixelFormat format;
  } kCases[] = {
      {"bear-vp9.webm", VP9PROFILE_PROFILE0, PIXEL_FORMAT_YV12},
      {"bear-320x240-P444.webm", VP9PROFILE_PROFILE1, PIXEL_FORMAT_YV24},
      {"bear-320x180-hi10p-vp9.webm", VP9PROFILE_PROFILE2, PIXEL_FORMAT_YUV420P10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    CreateDemuxer(c.file);
    InitializeDemuxer();
    DemuxerStream* stream = GetStream(DemuxerStream::VIDEO);
    ASSERT_TRUE(stream);
    const VideoDecoderConfig& config = stream->video_decoder_config();
    EXPECT_EQ(kCodecVP9, config.codec());
    EXPECT_EQ(c.profile, config.profile());
    EXPECT_EQ(c.format, config.format());
    EXPECT_TRUE(config.IsValidConfig());
    demuxer_->Stop();
    demuxer_.reset();
    // Runs whatever the teardown has posted while the data source still exists.
    base::RunLoop().RunUntilIdle();
    data_source_.reset();
  }
}

TEST_F(FFmpegDemuxerTest, Initialize_Successful) {
  const std::string file = "bear-320x240.webm";
  CreateDemuxer(file);
  InitializeDemuxer();

  DemuxerStream* stream = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(stream);
  const VideoDecoderConfig& video_config = stream->video_decoder_config();
  // One size serves for the coded, visible and natural size, as this video has neither cropping
  // nor pixels that are not square.
  const gfx::Size size(ManifestInt(file, "width"), ManifestInt(file, "height"));
  EXPECT_EQ(kCodecVP8, video_config.codec());
  EXPECT_EQ(PIXEL_FORMAT_YV12, video_config.format());
  EXPECT_EQ(size, video_config.coded_size());
  EXPECT_EQ(gfx::Rect(size), video_config.visible_rect());
  EXPECT_EQ(size, video_config.natural_size());
  EXPECT_TRUE(video_config.extra_data().empty());

  stream = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(stream);
  const AudioDecoderConfig& audio_config = stream->audio_decoder_config();
  EXPECT_EQ(kCodecVorbis, audio_config.codec());
  // Four bytes follow from the sample format: planar 32-bit float, which is what FFmpeg decodes
  // Vorbis to, not something stored in the file.
  EXPECT_EQ(4, audio_config.bytes_per_channel());
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, audio_config.channel_layout());
  EXPECT_EQ(ManifestInt(file, "sample_rate"), audio_config.samples_per_second());
  EXPECT_EQ(kSampleFormatPlanarF32, audio_config.sample_format());
  // Vorbis keeps its setup headers outside the packets, and a decoder cannot start without them,
  // so their full size has to arrive in the config.
  EXPECT_EQ(static_cast<size_t>(ManifestInt(file, "audio_extradata_bytes")),
            audio_config.extra_data().size());

  EXPECT_EQ(2u, demuxer_->GetAllStreams().size());
  // |stream| is the audio stream by now. A file with a known duration counts as recorded;
  // LiveWebMTimelineOffset covers the other case.
  EXPECT_EQ(DemuxerStream::LIVENESS_RECORDED, stream->liveness());
}

TEST_F(FFmpegDemuxerTest, Initialize_Multitrack) {
  CreateDemuxer("bear-320x240-multitrack.webm");
  InitializeDemuxer();
  // The SubRip track is no WebVTT and is not exposed.
  const struct {
    DemuxerStream::Type type;
    // Held as int because the audio and video codecs are two separate enums.
    int codec;
  } kStreams[] = {{DemuxerStream::VIDEO, kCodecVP8},
                  {DemuxerStream::AUDIO, kCodecVorbis},
                  {DemuxerStream::VIDEO, kCodecTheora},
                  {DemuxerStream::AUDIO, kCodecPCM}};
  std::vector<DemuxerStream*> streams = demuxer_->GetAllStreams();
  // Fatal on a mismatch, since the loop below indexes both lists by the same number.
  ASSERT_EQ(arraysize(kStreams), streams.size());
  for (size_t i = 0; i < streams.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(kStreams[i].type, streams[i]->type());
    // The config has to be asked for by type: the one of the wrong kind is invalid, as
    // CallsOutOfOrder checks.
    const int codec = streams[i]->type() == DemuxerStream::AUDIO
                          ? static_cast<int>(streams[i]->audio_decoder_config().codec())
                          : static_cast<int>(streams[i]->video_decoder_config().codec());
    EXPECT_EQ(kStreams[i].codec, codec);
  }
}

TEST_F(FFmpegDemuxerTest, Initialize_MultitrackText) {
  CreateDemuxer("bear-vp8-webvtt.webm");
  ASSERT_TRUE(InitializeDemuxerWithText());
  ASSERT_TRUE(GetStream(DemuxerStream::VIDEO));
  ASSERT_TRUE(GetStream(DemuxerStream::AUDIO));
  // The text stream is listed by GetAllStreams() beside video and audio, besides being given to
  // the host.
  EXPECT_EQ(3u, demuxer_->GetAllStreams().size());
}

TEST_F(FFmpegDemuxerTest, Initialize_Encrypted) {
  const std::string file = "bear-320x240-av_enc-av.webm";
  const std::vector<uint8_t> key_id = HexToBytes(GetTestFileString(file, "key_id_hex"));
  // Guards the manifest value before it is used: WebM key ids here are 16 bytes, so 32 hex digits.
  ASSERT_EQ(16u, key_id.size());
  // Has to be set before initialisation, which reports the key ids. The same id arrives twice and
  // the reports are not merged.
  EXPECT_CALL(*this, OnEncryptedMediaInitData(EmeInitDataType::WEBM, key_id)).Times(2);
  CreateDemuxer(file);
  InitializeDemuxer();

  // Each block comes with its decrypt config and without its signal byte
  // and IV.
  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(video);
  EXPECT_TRUE(video->video_decoder_config().is_encrypted());
  scoped_refptr<DecoderBuffer> buffer = ReadOne(video);
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->decrypt_config());
  EXPECT_EQ(std::string(key_id.begin(), key_id.end()), buffer->decrypt_config()->key_id());
  // WebM puts a signal byte and an 8-byte IV before the encrypted data, 9 bytes in all: a block of
  // 100 bytes gives a buffer of 91.
  EXPECT_EQ(static_cast<size_t>(ManifestInt(file, "video_packet_0_bytes")) - 9,
            buffer->data_size());
  // The key frames are the container's: FFmpeg's VP8 parser, reading the
  // encrypted bytes, would take the first frame for an inter frame.
  EXPECT_TRUE(buffer->is_key_frame());
}

//
// Reading.
//

TEST_F(FFmpegDemuxerTest, AbortPendingReads) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);

  // FFmpeg's end-of-file flag, as an aborted read may leave it.
  format_context()->pb->eof_reached = 1;

  MockReadCB read_cb;
  // Exactly one answer, and an aborted one; a second reply to the same read would fail as well.
  EXPECT_CALL(read_cb, Run(DemuxerStream::kAborted, _));
  audio->Read(read_cb.Get());
  // No loop runs between the read and the abort, so the reply is still owed when the abort comes.
  demuxer_->AbortPendingReads();
  base::RunLoop().RunUntilIdle();

  // Reads stay aborted until the next seek.
  ReadAndExpectStatus(audio, DemuxerStream::kAborted);

  demuxer_->Stop();
  // Stop() must leave the flag cleared. The format context can still be looked at, since it is
  // released with the demuxer and not by Stop().
  EXPECT_EQ(0, format_context()->pb->eof_reached);

  // After Stop an abort does nothing.
  demuxer_->AbortPendingReads();
  demuxer_.reset();
}

TEST_F(FFmpegDemuxerTest, Read_Audio) {
  ReadTwoThenCheckReadAhead("audio", "video");
}

TEST_F(FFmpegDemuxerTest, Read_Video) {
  ReadTwoThenCheckReadAhead("video", "audio");
}

TEST_F(FFmpegDemuxerTest, Read_Text) {
  const std::string file = "bear-vp8-webvtt.webm";
  CreateDemuxer(file);
  DemuxerStream* text = InitializeDemuxerWithText();
  ReadAndExpect(text, ManifestPacket(file, "text", 0));
  ReadAndExpect(text, ManifestPacket(file, "text", 1));
}

TEST_F(FFmpegDemuxerTest, SeekInitialized_NoVideoStartTime) {
  CreateDemuxer("audio-start-time-only.webm");
  InitializeDemuxer();
  EXPECT_EQ(GetStream(DemuxerStream::VIDEO), preferred_seeking_stream(base::TimeDelta()));
}

TEST_F(FFmpegDemuxerTest, Seeking_PreferredStreamSelection) {
  const std::string file = "nonzero-start-time.webm";
  CreateDemuxer(file);
  InitializeDemuxer();
  FFmpegDemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  const base::TimeDelta video_start = ManifestTime(file, "video_first_pts_us");
  const base::TimeDelta audio_start = ManifestTime(file, "audio_first_pts_us");
  // The cases below need a stretch of time in which audio has started and video has not; without
  // it they could not tell the two rules apart.
  ASSERT_LT(audio_start, video_start);
  EXPECT_EQ(video_start, video->start_time());
  EXPECT_EQ(audio_start, audio->start_time());

  // Video when it has started, else the earliest enabled stream, else the
  // earliest disabled one.
  EXPECT_EQ(video, preferred_seeking_stream(base::TimeDelta()));
  // At |audio_start| video has not begun yet, so audio is chosen although video is preferred once
  // it has.
  EXPECT_EQ(audio, preferred_seeking_stream(audio_start));
  EXPECT_EQ(video, preferred_seeking_stream(video_start));

  audio->set_enabled(false, base::TimeDelta());
  EXPECT_EQ(video, preferred_seeking_stream(video_start));
  // Audio is disabled here and video enabled, yet audio wins: a stream that starts after the
  // target gives way even to a disabled one that has begun by then.
  EXPECT_EQ(audio, preferred_seeking_stream(audio_start));

  audio->set_enabled(true, base::TimeDelta());
  video->set_enabled(false, base::TimeDelta());
  EXPECT_EQ(audio, preferred_seeking_stream(audio_start));
  // Video has started at this time but is disabled, so the enabled audio stream comes first.
  EXPECT_EQ(audio, preferred_seeking_stream(video_start));

  audio->set_enabled(false, base::TimeDelta());
  // With both disabled there is still an answer. Audio, the earlier of the two, is chosen at both
  // times, and the preference for video no longer counts.
  EXPECT_EQ(audio, preferred_seeking_stream(audio_start));
  EXPECT_EQ(audio, preferred_seeking_stream(video_start));
}

TEST_F(FFmpegDemuxerTest, Read_VideoPositiveStartTime) {
  const std::string file = "nonzero-start-time.webm";
  // Milliseconds since 1970. The offset is forced on the demuxer so that the test can see it
  // survive reads and seeks unchanged.
  const int64_t kTimelineOffsetMs = 1352550896000LL;
  CreateDemuxer(file);
  InitializeDemuxerInternal(false, PIPELINE_OK, base::Time::FromJsTime(kTimelineOffsetMs));

  // Positive start times stay in the timestamps, before and after a seek.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ReadAndExpect(GetStream(DemuxerStream::VIDEO), ManifestPacket(file, "video", 0));
    ReadAndExpect(GetStream(DemuxerStream::AUDIO), ManifestPacket(file, "audio", 0));
    // The start of the file is that of its earliest stream, which here is audio.
    EXPECT_EQ(ManifestTime(file, "audio_first_pts_us"), demuxer_->start_time());
    EXPECT_EQ(kTimelineOffsetMs, demuxer_->GetTimelineOffset().ToJavaTime());
    SeekAndExpect(base::TimeDelta());
  }
}

TEST_F(FFmpegDemuxerTest, Read_AudioNoStartTime) {
  const std::string file = "sfx_s24le.wav";
  CreateDemuxer(file);
  InitializeDemuxer();
  // The second pass follows a seek to zero and must meet the same first buffer as the first.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    scoped_refptr<DecoderBuffer> buffer = ReadOne(GetStream(DemuxerStream::AUDIO));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(0, buffer->timestamp().InMicroseconds());
    EXPECT_TRUE(buffer->is_key_frame());
    EXPECT_EQ(base::TimeDelta(), demuxer_->start_time());
    SeekAndExpect(base::TimeDelta());
  }
}

// The audio of sync2.ogv starts before zero: the demuxer keeps the negative
// start time, reports 0, and the first audio buffer discards its part before
// zero; video keeps its own timestamps.
TEST_F(FFmpegDemuxerTest, Read_AudioNegativeStartTimeAndOggDiscard_Sync) {
  const std::string file = "sync2.ogv";
  CreateDemuxer(file);
  InitializeDemuxer();
  const base::TimeDelta audio_start = ManifestTime(file, "audio_first_pts_us");
  ASSERT_LT(audio_start, base::TimeDelta());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    scoped_refptr<DecoderBuffer> buffer = ReadOne(GetStream(DemuxerStream::AUDIO));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(base::TimeDelta(), buffer->timestamp());
    // An audio start of -5 ms would give 5 ms of front padding.
    EXPECT_EQ(-audio_start, buffer->discard_padding().first);

    // Three start times differ on purpose: the demuxer keeps the negative one for shifting
    // timestamps, GetStartTime() reports zero to the outside, and the audio stream, already
    // shifted, starts at zero.
    EXPECT_EQ(audio_start, demuxer_->start_time());
    EXPECT_EQ(base::TimeDelta(), demuxer_->GetStartTime());
    EXPECT_EQ(base::TimeDelta(), GetStream(DemuxerStream::AUDIO)->start_time());

    buffer = ReadOne(GetStream(DemuxerStream::VIDEO));
    EXPECT_EQ(ManifestTime(file, "video_first_pts_us"), buffer->timestamp());
    EXPECT_TRUE(buffer->is_key_frame());
    SeekAndExpect(base::TimeDelta());
  }
}

// Opus carries its pre-skip as codec delay, which the decoder trims; the
// buffers are only rebased.
TEST_F(FFmpegDemuxerTest, Read_AudioNegativeStartTimeAndOpusDiscard) {
  for (const char* file : {"opus-trimming-video-test.webm", "sfx-opus.ogg"}) {
    SCOPED_TRACE(file);
    CreateDemuxer(file);
    InitializeDemuxer();
    DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
    ASSERT_TRUE(audio);
    // The pre-skip, as the file states it (Ogg: minus the first timestamp).
    const int64_t pre_skip = std::string(file) == "sfx-opus.ogg"
                                 ? -ManifestInt(file, "audio_first_pts_ticks")
                                 : ManifestInt(file, "opus_pre_skip");
    // The delay is compared as a count of samples, with no conversion to time on either side.
    EXPECT_EQ(pre_skip, audio->audio_decoder_config().codec_delay());
    const int64_t first_us = ManifestInt(file, "audio_first_pts_us");
    scoped_refptr<DecoderBuffer> buffer = ReadOne(audio);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(base::TimeDelta(), buffer->timestamp());
    // The pre-skip is the codec delay's to trim, not discard padding too.
    EXPECT_EQ(base::TimeDelta(), buffer->discard_padding().first);
    EXPECT_EQ(base::TimeDelta(), demuxer_->GetStartTime());
    // The buffers have been moved to zero, but the demuxer still remembers the negative first
    // timestamp it moved them by.
    EXPECT_EQ(first_us, demuxer_->start_time().InMicroseconds());
    // After a seek to the start FFmpeg resumes at or after the first packet
    // (its Matroska reader skips to the first cue): never before zero.
    SeekAndExpect(base::TimeDelta());
    buffer = ReadOne(audio);
    ASSERT_TRUE(buffer);
    EXPECT_GE(buffer->timestamp(), base::TimeDelta());
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

TEST_F(FFmpegDemuxerTest, Read_EndOfStream) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  // Only audio is read. The video packets met on the way pile up unread and must not keep audio
  // from reaching its end.
  ReadUntilEndOfStream(GetStream(DemuxerStream::AUDIO));
}

TEST_F(FFmpegDemuxerTest, Read_EndOfStreamText) {
  CreateDemuxer("bear-vp8-webvtt.webm");
  DemuxerStream* text = InitializeDemuxerWithText();
  ReadUntilEndOfStream(text);
}

// A file without a duration learns it at the end of the stream, once.
TEST_F(FFmpegDemuxerTest, Read_EndOfStream_NoDuration) {
  const struct {
    const char* file;
    bool read_audio;
    bool read_video;
  } kCases[] = {
      {"bear-320x240.webm", true, true},
      {"bear-320x240-video-only.webm", false, true},
      {"bear-320x240-audio-only.webm", true, false},
      // Unsupported video beside supported audio.
      {"vorbis_audio_wmv_video.mkv", true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    CreateDemuxer(c.file);
    InitializeDemuxer();
    SetUnknownDuration();
    base::TimeDelta reported;
    // gMock tries the newest expectation first, so this one takes over from the any-number one set
    // for initialisation. Once used it still matches, and a second report fails the test even when
    // both streams are read to their end.
    EXPECT_CALL(host_, SetDuration(_)).WillOnce(SaveArg<0>(&reported));
    if (c.read_audio)
      ReadUntilEndOfStream(GetStream(DemuxerStream::AUDIO));
    if (c.read_video)
      ReadUntilEndOfStream(GetStream(DemuxerStream::VIDEO));
    // The last packet's timestamp: the duration less at most a frame.
    EXPECT_GT(reported, base::TimeDelta());
    EXPECT_LE(reported, ManifestTime(c.file, "duration_us"));
    // The report is a last packet's start and not its end, so it may fall short of the duration by
    // that packet's length; 100 ms is the slack allowed.
    EXPECT_GT(reported, ManifestTime(c.file, "duration_us") - base::TimeDelta::FromMilliseconds(100));
    // Checks this file's single report now. It also drops every expectation on the host, including
    // the one for buffered ranges, which CreateDemuxer() sets again for the next file.
    testing::Mock::VerifyAndClearExpectations(&host_);
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

TEST_F(FFmpegDemuxerTest, Seek) {
  const std::string file = "bear-320x240.webm";
  CreateDemuxer(file);
  InitializeDemuxer();
  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(video && audio);
  // Moves the stream off its start, so the seek has both a read position and queued packets to
  // replace.
  ReadAndExpect(video, ManifestPacket(file, "video", 0));

  // A backward seek lands on the key frame at or before the target: the
  // cluster start just before 1 s.
  const base::TimeDelta target = base::TimeDelta::FromSeconds(1);
  SeekAndExpect(target);
  scoped_refptr<DecoderBuffer> buffer = ReadOne(video);
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(buffer->is_key_frame());
  EXPECT_LE(buffer->timestamp(), target);
  // The lower bound shows that the seek moved at all: a demuxer still at the start of the file
  // would also give a key frame before the target.
  EXPECT_GE(buffer->timestamp(),
            base::TimeDelta::FromMilliseconds(ManifestInt(file, "cluster_1_time_ms")));

  buffer = ReadOne(audio);
  // Audio has to begin no later than the target as well, or there would be a gap in the sound at
  // the point asked for.
  EXPECT_LE(buffer->timestamp(), target);
}

TEST_F(FFmpegDemuxerTest, SeekWhileABatchIsRead) {
  const std::string file = "bear-320x240.webm";
  CreateDemuxer(file);
  InitializeDemuxer();
  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(video);

  // The first read is served from the packets read at initialisation and
  // asks for the next batch while it waits; parked behind |before_batch|,
  // that batch is still to be read when the seek is asked for.
  ThreadPark* before_batch = ParkBlockingThread();
  // Parking the thread first is what makes this predictable: the read is answered from the queue,
  // while the batch it asks for cannot start.
  ReadAndExpect(video, ManifestPacket(file, "video", 0));
  ASSERT_TRUE(batch_in_flight());
  // The blocking thread now has three things lined up: the first park, the batch, and this second
  // park. The seek's own work can only join behind them.
  ThreadPark* after_batch = ParkBlockingThread();
  // Measured while the batch is held, so it counts just the packets queued before it.
  const int64_t queued = demuxer_->GetMemoryUsage();

  const base::TimeDelta target = base::TimeDelta::FromSeconds(1);
  WaitableMessageLoopEvent seek_done;
  demuxer_->Seek(target, seek_done.GetPipelineStatusCB());
  before_batch->Release();
  // The batch is read and its reply posted; the seek waits behind the park.
  after_batch->WaitUntilReached();
  // Delivers the batch's reply on this thread. The seek itself cannot finish here, because the
  // second park still holds the thread it needs.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(batch_in_flight());

  // The batch read from before the seek reaches no stream.
  EXPECT_EQ(queued, demuxer_->GetMemoryUsage());
  after_batch->Release();
  seek_done.RunAndWaitForStatus(PIPELINE_OK);
  scoped_refptr<DecoderBuffer> buffer = ReadOne(video);
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(buffer->is_key_frame());
  EXPECT_LE(buffer->timestamp(), target);
  EXPECT_GE(buffer->timestamp(),
            base::TimeDelta::FromMilliseconds(ManifestInt(file, "cluster_1_time_ms")));
}

TEST_F(FFmpegDemuxerTest, CancelledSeek) {
  const std::string file = "bear-320x240.webm";
  CreateDemuxer(file);
  InitializeDemuxer();
  ReadAndExpect(GetStream(DemuxerStream::VIDEO), ManifestPacket(file, "video", 0));
  WaitableMessageLoopEvent event;
  demuxer_->Seek(base::TimeDelta::FromSeconds(1), event.GetPipelineStatusCB());
  // The cancel comes while the seek is still under way, and the time it names lies far from the
  // target. The seek's callback must still run, with success.
  demuxer_->CancelPendingSeek(base::TimeDelta::FromSeconds(12345));
  event.RunAndWaitForStatus(PIPELINE_OK);
}

// From another thread the cancel is posted, and dropped after Stop.
TEST_F(FFmpegDemuxerTest, CancelPendingSeekFromAnotherThreadAfterStop) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  demuxer_->Stop();
  base::Thread other("other");
  ASSERT_TRUE(other.Start());
  // Unretained is enough because |demuxer_|, though stopped, is not destroyed until the fixture
  // ends.
  other.task_runner()->PostTask(
      FROM_HERE, base::Bind(&FFmpegDemuxer::CancelPendingSeek,
                            base::Unretained(demuxer_.get()), base::TimeDelta()));
  // Joins the other thread, so its call has been made and has posted to this loop before the loop
  // is drained below. The other order could miss the posted cancel.
  other.Stop();
  base::RunLoop().RunUntilIdle();
}

TEST_F(FFmpegDemuxerTest, Stop) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  demuxer_->Stop();

  MockReadCB read_cb;
  // After Stop() a read is answered with end of stream and not with an abort. The stream itself
  // lives until |demuxer_| is reset.
  EXPECT_CALL(read_cb, Run(DemuxerStream::kOk, IsEndOfStreamBuffer()));
  audio->Read(read_cb.Get());
  base::RunLoop().RunUntilIdle();

  // Out-of-order calls after Stop fail cleanly.
  SeekAndExpect(base::TimeDelta(), PIPELINE_ERROR_ABORT);
  demuxer_.reset();
}

// Calls out of order are refused, never fatal.
TEST_F(FFmpegDemuxerTest, CallsOutOfOrder) {
  CreateDemuxer("bear-320x240.webm");
  // Nothing is initialised yet, so the seek is refused through its callback. Initialisation must
  // still work after these early calls.
  SeekAndExpect(base::TimeDelta(), PIPELINE_ERROR_ABORT);
  demuxer_->AbortPendingReads();
  EXPECT_TRUE(demuxer_->GetAllStreams().empty());
  InitializeDemuxer();
  {
    WaitableMessageLoopEvent event;
    // The second call gets an error of its own, and the first initialisation stays in force: the
    // seeks and reads below use its streams.
    demuxer_->Initialize(&host_, event.GetPipelineStatusCB(), false);
    event.RunAndWaitForStatus(PIPELINE_ERROR_ABORT);
  }

  // A second seek while one runs, and a second read while one waits.
  WaitableMessageLoopEvent first_seek;
  // The largest time there is also checks that turning the target into FFmpeg's time units does
  // not overflow into a failure.
  demuxer_->Seek(base::TimeDelta::Max(), first_seek.GetPipelineStatusCB());
  // Refused because the first seek has not finished: no loop has run since it was asked for. The
  // refusal must not disturb that seek, which still has to succeed.
  SeekAndExpect(base::TimeDelta::Min(), PIPELINE_ERROR_ABORT);
  first_seek.RunAndWaitForStatus(PIPELINE_OK);

  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  MockReadCB first_read;
  base::RunLoop first_read_done;
  EXPECT_CALL(first_read, Run(DemuxerStream::kOk, _))
      .WillOnce(testing::InvokeWithoutArgs([&first_read_done]() { first_read_done.Quit(); }));
  // This read is left waiting while a second one is made. The second is aborted and the first
  // keeps its claim to the next buffer.
  audio->Read(first_read.Get());
  ReadAndExpectStatus(audio, DemuxerStream::kAborted);
  // The first read may be answered already during the wait above. A RunLoop that was told to quit
  // before Run() returns from it at once, so this cannot hang.
  first_read_done.Run();
  EXPECT_FALSE(audio->video_decoder_config().IsValidConfig());
}

TEST_F(FFmpegDemuxerTest, StopBeforeInitializeCompletes) {
  CreateDemuxer("bear-320x240.webm");
  MockPipelineStatusCB status_cb;
  // Stop() drops the callback for good. The strict host has no expectation for a duration here, so
  // an initialisation that ran on to its end would be caught by that too.
  EXPECT_CALL(status_cb, Run(_)).Times(0);
  demuxer_->Initialize(&host_, status_cb.Get(), false);
  demuxer_->Stop();
  // Gives replies already on their way from the blocking thread the chance to arrive, which is
  // when a wrong call would show.
  base::RunLoop().RunUntilIdle();
}

TEST_F(FFmpegDemuxerTest, SeekWithCuesBeforeFirstCluster) {
  const std::string file = "bear-320x240-cues-in-front.webm";
  CreateDemuxer(file);
  InitializeDemuxer();
  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(video);
  ReadAndExpect(video, ManifestPacket(file, "video", 0));
  const base::TimeDelta target = base::TimeDelta::FromMilliseconds(2500);
  SeekAndExpect(target);
  scoped_refptr<DecoderBuffer> buffer = ReadOne(video);
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(buffer->is_key_frame());
  EXPECT_LE(buffer->timestamp(), target);
  // Landing at the start of the file would also satisfy the checks above; the time of a later
  // cluster shows that the index was put to use.
  EXPECT_GE(buffer->timestamp(),
            base::TimeDelta::FromMilliseconds(ManifestInt(file, "cluster_4_time_ms")));
}

// A seek FFmpeg cannot make is an error, not a success.
TEST_F(FFmpegDemuxerTest, FailedSeekIsReported) {
  // NiceMock keeps quiet about log lines as long as no expectation stands, which covers
  // initialisation. After the EXPECT_CALL below, a line that does not match it fails the test,
  // nice or not.
  scoped_refptr<NiceMock<MockMediaLog>> media_log(new NiceMock<MockMediaLog>());
  CreateDemuxer("bear-audio-10s-CBR-no-TOC.mp3", media_log);
  InitializeDemuxer();
  EXPECT_CALL(*media_log, DoAddEventLogString(HasSubstr("seek failed")));
  // Near the end of a byte source that then can no longer move back.
  SeekAndExpect(base::TimeDelta::FromSeconds(9));
  // Reading near 9 s brings the byte position far into the file, so a seek to zero has to go
  // backwards.
  ASSERT_TRUE(ReadOne(GetStream(DemuxerStream::AUDIO)));
  // Marks the source as a one-way stream and takes away its seek function, so FFmpeg has no means
  // left to return to the start.
  format_context()->pb->seekable = 0;
  format_context()->pb->seek = nullptr;
  SeekAndExpect(base::TimeDelta(), PIPELINE_ERROR_READ);
}

// Packets pile up in a stream nobody reads until the limit ends every
// stream, with the reason in the media log.
TEST_F(FFmpegDemuxerTest, MemoryLimitEndsStreams) {
  scoped_refptr<NiceMock<MockMediaLog>> media_log(new NiceMock<MockMediaLog>());
  const std::string file = "bear-320x240.webm";
  CreateDemuxer(file, media_log);
  InitializeDemuxer();
  // Half the video payload, so the unread video packets alone go over the limit before the file
  // ends. Set after initialisation, which is not what is tested here.
  demuxer_->set_max_memory_usage_for_testing(ManifestInt(file, "video_payload_bytes") / 2);
  EXPECT_CALL(*media_log, DoAddEventLogString(HasSubstr("memory limit")));
  // The limit shows to the reader as an ordinary end of stream and not as an error status.
  ReadUntilEndOfStream(GetStream(DemuxerStream::AUDIO));
  // Compared with the whole video payload and not with the limit, since memory can pass the limit
  // before reading stops.
  EXPECT_LE(demuxer_->GetMemoryUsage(), ManifestInt(file, "video_payload_bytes"));
}

TEST_F(FFmpegDemuxerTest, NoID3TagData) {
  CreateDemuxer("id3_test.mp3");
  InitializeDemuxer();
  // FFmpeg 5.1 reads no ID3v1 tag here; the ID3v2 title is the file's own.
  ASSERT_TRUE(GetStream(DemuxerStream::AUDIO));
}

TEST_F(FFmpegDemuxerTest, SupportedAndUnsupportedStreams) {
  const struct {
    const char* file;
    bool has_audio;
    bool has_video;
  } kCases[] = {
      // The cover image of an ID3 tag is no video stream.
      {"id3_png_test.mp3", true, false},
      {"speex_audio_vorbis_video.ogv", false, true},
      {"vorbis_audio_wmv_video.mkv", true, false},
      // HEVC decodes in Debian's FFmpeg but is not ours to play.
      {"bear-hevc-frag.mp4", true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    CreateDemuxer(c.file);
    InitializeDemuxer();
    // An unsupported stream must be missing from the list but must not make the file as a whole
    // fail to initialise.
    EXPECT_EQ(c.has_audio, GetStream(DemuxerStream::AUDIO) != nullptr);
    EXPECT_EQ(c.has_video, GetStream(DemuxerStream::VIDEO) != nullptr);
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

// The zeroed sample comes out as an empty buffer; the stream still ends.
// AVI gets FFmpeg's generated timestamps from its first packet on: no
// packet comes without one (the strict host takes no error).
TEST_F(FFmpegDemuxerTest, Read_AviGeneratedTimestamps) {
  CreateDemuxer("bear.avi");
  InitializeDemuxer();
  ReadUntilEndOfStream(GetStream(DemuxerStream::VIDEO));
}

TEST_F(FFmpegDemuxerTest, MP4_ZeroStszEntry) {
  const std::string file = "bear-1280x720-zero-stsz-entry.mp4";
  CreateDemuxer(file);
  InitializeDemuxer();
  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  int buffers = 0;
  int empty_buffers = 0;
  // Uses ReadOne() because the callback of ReadUntilEndOfStream() expects data in every buffer.
  // The loop ends on a null from a failed read as well as at the end of the stream.
  for (scoped_refptr<DecoderBuffer> buffer = ReadOne(audio); buffer && !buffer->end_of_stream();
       buffer = ReadOne(audio)) {
    ++buffers;
    if (!buffer->data_size())
      ++empty_buffers;
    // Stops a stream that never ends.
    ASSERT_LE(buffers, 170);
  }
  // The empty sample counts as a packet like the others; dropping it would make this total one too
  // small.
  EXPECT_EQ(ManifestInt(file, "audio_packets"), buffers);
  EXPECT_EQ(1, empty_buffers);
}

// Every buffer of H.264 video comes out as Annex B with the converter on.
TEST_F(FFmpegDemuxerTest, IsValidAnnexB) {
  for (const char* file :
       {"bear-1280x720-av_frag.mp4", "bear-1280x720-av_with-aud-nalus_frag.mp4"}) {
    SCOPED_TRACE(file);
    CreateDemuxer(file);
    InitializeDemuxer();
    DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
    ASSERT_TRUE(video);
    // Switched on before the first read, so that every buffer the test sees has been through the
    // converter.
    video->EnableBitstreamConverter();
    // MP4 keeps the SPS and PPS in the extra data. With the converter on they have to travel
    // inside the video data instead, which is what |saw_sps| confirms at the end.
    EXPECT_TRUE(video->video_decoder_config().extra_data().empty());
    int buffers = 0;
    bool saw_sps = false;
    while (true) {
      scoped_refptr<DecoderBuffer> buffer = ReadOne(video);
      ASSERT_TRUE(buffer);
      if (buffer->end_of_stream())
        break;
      ++buffers;
      off_t offset = 0;
      off_t start_code_size = 0;
      ASSERT_TRUE(H264Parser::FindStartCode(buffer->data(), buffer->data_size(), &offset,
                                            &start_code_size));
      // The start code must be the first thing in the buffer. MP4 stores a length in front of each
      // NAL unit, and one left there would shift it.
      ASSERT_EQ(0, offset) << "buffer " << buffers;
      H264Parser parser;
      parser.SetStream(buffer->data(), buffer->data_size());
      H264NALU nalu;
      H264Parser::Result result;
      while ((result = parser.AdvanceToNextNALU(&nalu)) == H264Parser::kOk) {
        if (nalu.nal_unit_type == H264NALU::kSPS)
          saw_sps = true;
      }
      // The parser has to stop because the data ran out. Any other result means that a unit in the
      // buffer could not be parsed.
      ASSERT_EQ(H264Parser::kEOStream, result) << "buffer " << buffers;
    }
    EXPECT_EQ(ManifestInt(file, "video_packets"), buffers);
    EXPECT_TRUE(saw_sps);
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

TEST_F(FFmpegDemuxerTest, Rotate_Metadata) {
  const struct {
    const char* file;
    VideoRotation rotation;
  } kCases[] = {{"bear_rotate_0.mp4", VIDEO_ROTATION_0},
                {"bear_rotate_90.mp4", VIDEO_ROTATION_90},
                {"bear_rotate_180.mp4", VIDEO_ROTATION_180},
                {"bear_rotate_270.mp4", VIDEO_ROTATION_270}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    // The enum counts quarter turns: VIDEO_ROTATION_270 has the value 3, and 90 * 3 = 270. This
    // ties the table to the manifest before the demuxer is asked.
    ASSERT_EQ(ManifestInt(c.file, "rotation_degrees"), 90 * c.rotation);
    CreateDemuxer(c.file);
    InitializeDemuxer();
    DemuxerStream* stream = GetStream(DemuxerStream::VIDEO);
    ASSERT_TRUE(stream);
    EXPECT_EQ(c.rotation, stream->video_rotation());
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

TEST_F(FFmpegDemuxerTest, NaturalSize) {
  for (const char* file : {"bear-640x360-non_square_pixel-without_pasp.mp4",
                           "bear-640x360-non_square_pixel-with_pasp.mp4"}) {
    SCOPED_TRACE(file);
    CreateDemuxer(file);
    InitializeDemuxer();
    DemuxerStream* stream = GetStream(DemuxerStream::VIDEO);
    ASSERT_TRUE(stream);
    // The natural size is the one to display, with the shape of the pixels worked in, so it is
    // checked against values of its own and not against the coded size.
    EXPECT_EQ(gfx::Size(ManifestInt(file, "natural_width"), ManifestInt(file, "natural_height")),
              stream->video_decoder_config().natural_size());
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

TEST_F(FFmpegDemuxerTest, Read_Mp4_Media_Track_Info) {
  const std::string file = "bear.mp4";
  CreateDemuxer(file);
  InitializeDemuxer();
  ASSERT_TRUE(media_tracks_);
  ASSERT_EQ(2u, media_tracks_->tracks().size());
  // MP4 keeps the container's track ids, in the file's order.
  const MediaTrack& video = *media_tracks_->tracks()[0];
  EXPECT_EQ(MediaTrack::Video, video.type());
  // The same number shows up twice: as an integer from the container and, in id(), as the string
  // by which tracks are switched.
  EXPECT_EQ(1, video.bytestream_track_id());
  EXPECT_EQ("1", video.id());
  EXPECT_EQ("main", video.kind());
  EXPECT_EQ(GetTestFileString(file, "video_handler_name"), video.label());
  // "und" is the ISO 639-2 code for an undetermined language.
  EXPECT_EQ("und", video.language());
  const MediaTrack& audio = *media_tracks_->tracks()[1];
  EXPECT_EQ(MediaTrack::Audio, audio.type());
  EXPECT_EQ(2, audio.bytestream_track_id());
  EXPECT_EQ(GetTestFileString(file, "audio_handler_name"), audio.label());
  EXPECT_EQ("und", audio.language());
}

TEST_F(FFmpegDemuxerTest, Read_Multiple_Tracks) {
  const struct {
    const char* file;
    std::vector<MediaTrack::Type> types;
  } kCases[] = {
      {"bbb-320x240-2video-2audio.mp4",
       {MediaTrack::Video, MediaTrack::Audio, MediaTrack::Video, MediaTrack::Audio}},
      {"multitrack-3video-2audio.webm",
       {MediaTrack::Video, MediaTrack::Video, MediaTrack::Video, MediaTrack::Audio,
        MediaTrack::Audio}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    CreateDemuxer(c.file);
    InitializeDemuxer();
    ASSERT_TRUE(media_tracks_);
    ASSERT_EQ(static_cast<size_t>(ManifestInt(c.file, "audio_tracks") +
                                  ManifestInt(c.file, "video_tracks")),
              media_tracks_->tracks().size());
    // The counts must agree before the loop uses |i| on both lists. The check above compares with
    // the manifest, this one with the table.
    ASSERT_EQ(c.types.size(), media_tracks_->tracks().size());
    for (size_t i = 0; i < c.types.size(); ++i) {
      EXPECT_EQ(c.types[i], media_tracks_->tracks()[i]->type());
      // Ids start at 1, so the track at index 0 has id 1.
      EXPECT_EQ(static_cast<int>(i + 1), media_tracks_->tracks()[i]->bytestream_track_id());
    }
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

// WebM tracks are numbered in order, labelled by title.
TEST_F(FFmpegDemuxerTest, Read_Webm_Media_Track_Info) {
  CreateDemuxer("bear.webm");
  InitializeDemuxer();
  ASSERT_TRUE(media_tracks_);
  ASSERT_EQ(2u, media_tracks_->tracks().size());
  EXPECT_EQ(MediaTrack::Video, media_tracks_->tracks()[0]->type());
  EXPECT_EQ(1, media_tracks_->tracks()[0]->bytestream_track_id());
  EXPECT_EQ(MediaTrack::Audio, media_tracks_->tracks()[1]->type());
  EXPECT_EQ(2, media_tracks_->tracks()[1]->bytestream_track_id());
  EXPECT_EQ("main", media_tracks_->tracks()[1]->kind());
  EXPECT_EQ("", media_tracks_->tracks()[1]->label());
}

TEST_F(FFmpegDemuxerTest, Read_Flac) {
  const std::string file = "sfx.flac";
  CreateDemuxer(file);
  InitializeDemuxer();
  EXPECT_FALSE(GetStream(DemuxerStream::VIDEO));
  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  const AudioDecoderConfig config = audio->audio_decoder_config();
  EXPECT_EQ(kCodecFLAC, config.codec());
  // Follows from the 32-bit sample format checked below, which is that of the decoded audio.
  EXPECT_EQ(4, config.bytes_per_channel());
  EXPECT_EQ(CHANNEL_LAYOUT_MONO, config.channel_layout());
  EXPECT_EQ(ManifestInt(file, "sample_rate"), config.samples_per_second());
  EXPECT_EQ(kSampleFormatS32, config.sample_format());
}

TEST_F(FFmpegDemuxerTest, Seek_FallbackToDisabledStream) {
  for (const char* file : {"bear-320x240-video-only.webm", "bear-320x240-audio-only.webm"}) {
    SCOPED_TRACE(file);
    CreateDemuxer(file);
    InitializeDemuxer();
    ASSERT_EQ(1u, demuxer_->GetAllStreams().size());
    // The pointer is kept from here on, because a disabled stream is no longer in GetAllStreams().
    FFmpegDemuxerStream* stream = static_cast<FFmpegDemuxerStream*>(demuxer_->GetAllStreams()[0]);
    EXPECT_EQ(stream, preferred_seeking_stream(base::TimeDelta()));
    stream->set_enabled(false, base::TimeDelta());
    // The only stream is still returned once disabled; without this fallback a seek would have no
    // stream to go by.
    EXPECT_EQ(stream, preferred_seeking_stream(base::TimeDelta()));
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

// A seek near the end of an MP3 reads little of the file, with or without a
// table of contents.
class Mp3SeekFFmpegDemuxerTest : public FFmpegDemuxerTest,
                                 public testing::WithParamInterface<const char*> {};

TEST_P(Mp3SeekFFmpegDemuxerTest, TestFastSeek) {
  CreateDemuxer(GetParam());
  InitializeDemuxer();
  // Clears what initialisation has read, so the count covers only what comes from here on.
  data_source_->reset_bytes_read_for_testing();
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  // Nine tenths of the way in: 9 s for a stream of 10 s.
  SeekAndExpect(audio->duration() * 0.9);
  int64_t file_size = 0;
  ASSERT_TRUE(data_source_->GetSize(&file_size));
  // Reading up to the target from the start would take about 90 % of the bytes, so staying under a
  // quarter shows that the demuxer jumped.
  EXPECT_LT(data_source_->bytes_read_for_testing(), file_size * 0.25);
}

// The first argument is left empty, so the test names carry no prefix. Each file makes a test of
// its own.
INSTANTIATE_TEST_SUITE_P(, Mp3SeekFFmpegDemuxerTest,
                         testing::Values("bear-audio-10s-CBR-has-TOC.mp3",
                                         "bear-audio-10s-CBR-no-TOC.mp3",
                                         "bear-audio-10s-VBR-has-TOC.mp3",
                                         "bear-audio-10s-VBR-no-TOC.mp3"));

// A second audio track under the same track id is dropped whole: no track,
// no stream, no packets, no say in seeking. An audio and a video track
// sharing an id (Ogg states none) are both kept.
TEST_F(FFmpegDemuxerTest, DuplicateTrackIdDropsTheStream) {
  const std::string file = "bbb-320x240-duplicate-audio-id.mp4";
  CreateDemuxer(file);
  InitializeDemuxer();
  // Makes sure the file really holds two audio tracks, or the counts below would prove nothing.
  ASSERT_EQ(2, ManifestInt(file, "audio_tracks"));
  ASSERT_TRUE(media_tracks_);
  ASSERT_EQ(3u, media_tracks_->tracks().size());
  EXPECT_EQ(3u, demuxer_->GetAllStreams().size());
  ASSERT_EQ(4u, all_slots().size());
  // The dropped stream leaves its slot empty: four slots but three streams and three tracks.
  EXPECT_FALSE(all_slots()[3]);
  // The search for a stream to seek by walks the slots and has to get past the empty one.
  EXPECT_NE(nullptr, preferred_seeking_stream(base::TimeDelta()));
  // Reading to the end also passes the packets that belong to the dropped track, which have no
  // stream to go to.
  ReadUntilEndOfStream(GetStream(DemuxerStream::AUDIO));

  demuxer_->Stop();
  demuxer_.reset();
  data_source_.reset();
  // Without this the tracks of the first file could stand in for those of the second.
  media_tracks_.reset();
  CreateDemuxer("sync2.ogv");
  InitializeDemuxer();
  ASSERT_TRUE(media_tracks_);
  // The two tracks differ in type, so a shared id is no reason to drop either.
  ASSERT_EQ(2u, media_tracks_->tracks().size());
  EXPECT_EQ(2u, demuxer_->GetAllStreams().size());
}

TEST_F(FFmpegDemuxerTest, SeekText) {
  const std::string file = "bear-vp8-webvtt.webm";
  CreateDemuxer(file);
  DemuxerStream* text = InitializeDemuxerWithText();
  ReadAndExpect(text, ManifestPacket(file, "text", 0));
  SeekAndExpect(base::TimeDelta::FromSeconds(1));
  // The cue at or after the cluster the seek lands in.
  scoped_refptr<DecoderBuffer> buffer = ReadOne(text);
  ASSERT_TRUE(buffer);
  // The first cue was read before the seek. Getting the second now shows that the text queue was
  // flushed and refilled from the new position.
  EXPECT_EQ(ManifestTime(file, "text_packet_1_pts_us"), buffer->timestamp());
}

// A live WebM: no duration, a timeline offset from its creation time.
// The container's "creation_time" is read with FromUTCString, which keeps
// microseconds.
TEST_F(FFmpegDemuxerTest, UTCDateToTime_Valid) {
  base::Time result;
  EXPECT_TRUE(base::Time::FromUTCString("2012-11-10T12:34:56.987654Z", &result));

  base::Time::Exploded exploded;
  result.UTCExplode(&exploded);
  EXPECT_TRUE(exploded.HasValidValues());
  EXPECT_EQ(2012, exploded.year);
  EXPECT_EQ(11, exploded.month);
  // Days count from Sunday as 0, so 6 is Saturday, which 10 November 2012 was.
  EXPECT_EQ(6, exploded.day_of_week);
  EXPECT_EQ(10, exploded.day_of_month);
  EXPECT_EQ(12, exploded.hour);
  EXPECT_EQ(34, exploded.minute);
  EXPECT_EQ(56, exploded.second);
  // The exploded form stops at milliseconds: of .987654 s it keeps 987.
  EXPECT_EQ(987, exploded.millisecond);

  base::Time whole_milliseconds;
  EXPECT_TRUE(base::Time::FromUTCExploded(exploded, &whole_milliseconds));
  // The rest is found by subtracting the time rebuilt from whole milliseconds: .987654 s less .987
  // s leaves 654 us.
  EXPECT_EQ(654, (result - whole_milliseconds).InMicroseconds());
}

TEST_F(FFmpegDemuxerTest, UTCDateToTime_Invalid) {
  // The dates lack a year, month or day, have letters in place of digits or, in the last one, no
  // gap between date and time. All must be refused and none filled in with a guess.
  const char* const kInvalidDates[] = {
      "",
      "12:34:56",
      "-- ::",
      "2012-11- 12:34:56",
      "2012--10 12:34:56",
      "-11-10 12:34:56",
      "2012-11 12:34:56",
      "ABCD-11-10 12:34:56",
      "2012-EF-10 12:34:56",
      "2012-11-GH 12:34:56",
      "2012-11-1012:34:56",
  };
  for (const char* date : kInvalidDates) {
    base::Time result;
    EXPECT_FALSE(base::Time::FromUTCString(date, &result)) << "date_string '" << date << "'";
  }
}

// Every detected stream counts, supported or not; an exposed track records
// its config, a dropped duplicate nothing.
TEST_F(FFmpegDemuxerTest, StreamHistograms) {
  const std::string webm = "bear-640x360.webm";
  const std::string speex = "speex_audio_vorbis_video.ogv";
  const std::string duplicate = "bbb-320x240-duplicate-audio-id.mp4";
  const int total = HistogramDelta::kTotal;
  const int webm_rate = ManifestInt(webm, "sample_rate");
  AudioSampleRate webm_asr = kAudioSampleRateMax;
  // Sample rates are recorded as an enum, and the bucket is found here. A rate without an enum
  // value would go to the "Unexpected" histogram instead, which has to stay empty for this file.
  ASSERT_TRUE(ToAudioSampleRate(webm_rate, &webm_asr));
  // |count| new samples are expected in the bucket |sample|, or in the whole histogram for kTotal.
  // For the duplicate-id file both audio tracks count as detected, giving 2 codec hashes, but
  // Media.AudioCodec gets 1, as the dropped track records no config.
  const struct Expectation {
    const char* histogram;
    int sample;
    int count;
  } kWebM[] = {
      {"Media.DetectedAudioCodecHash",
       HashCodecName(GetTestFileString(webm, "audio_codec").c_str()), 1},
      {"Media.DetectedVideoCodecHash",
       HashCodecName(GetTestFileString(webm, "video_codec").c_str()), 1},
      {"Media.DetectedTrackCount.Audio", 1, 1},
      {"Media.DetectedTrackCount.Video", 1, 1},
      {"Media.DetectedTrackCount.Text", 0, 1},
      {"Media.AudioCodec", kCodecVorbis, 1},
      {"Media.AudioSamplesPerSecond", webm_asr, 1},
      {"Media.AudioSamplesPerSecondUnexpected", total, 0},
      {"Media.VideoCodec", kCodecVP8, 1},
      {"Media.VideoVisibleWidth", static_cast<int>(ManifestInt(webm, "width")), 1},
      // Width × 100 / height: 177 for 640 × 360.
      {"Media.VideoVisibleAspectRatio",
       static_cast<int>(ManifestInt(webm, "width") * 100 / ManifestInt(webm, "height")), 1},
  }, kSpeex[] = {
      {"Media.DetectedAudioCodecHash", HashCodecName(avcodec_descriptor_get(AV_CODEC_ID_SPEEX)->name),
       1},
      {"Media.DetectedTrackCount.Audio", 1, 1},
      {"Media.AudioCodec", total, 0},
      {"Media.VideoCodec", kCodecTheora, 1},
  }, kDuplicate[] = {
      {"Media.DetectedTrackCount.Audio", static_cast<int>(ManifestInt(duplicate, "audio_tracks")),
       1},
      {"Media.DetectedAudioCodecHash", total, 2},
      {"Media.AudioCodec", total, 1},
      {"Media.AudioChannelLayout", total, 1},
  };
  // The tables differ in length, so each case carries a begin and an end pointer.
  const struct {
    const std::string& file;
    const Expectation* begin;
    const Expectation* end;
  } kCases[] = {
      {webm, std::begin(kWebM), std::end(kWebM)},
      {speex, std::begin(kSpeex), std::end(kSpeex)},
      {duplicate, std::begin(kDuplicate), std::end(kDuplicate)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> names;
    for (const Expectation* e = c.begin; e != c.end; ++e)
      names.push_back(e->histogram);
    // Made before the demuxer of each pass, so that samples from the files before it fall into the
    // baseline.
    HistogramDelta delta(names);
    CreateDemuxer(c.file);
    InitializeDemuxer();
    for (const Expectation* e = c.begin; e != c.end; ++e)
      EXPECT_EQ(e->count, delta.Count(e->histogram, e->sample)) << e->histogram;
    demuxer_->Stop();
    demuxer_.reset();
    data_source_.reset();
  }
}

TEST_F(FFmpegDemuxerTest, LiveWebMTimelineOffset) {
  const std::string file = "bear-320x240-live.webm";
  CreateDemuxer(file);
  InitializeDemuxer();
  // The infinite duration is how an unknown one is held; nothing in the file states a length.
  EXPECT_EQ(kInfiniteDuration, reported_duration());
  // The kit records nanoseconds since 2001-01-01, 978307200 s after 1970.
  const int64_t offset_ms =
      INT64_C(978307200000) + GetTestFileDouble(file, "date_utc_ns") / 1000000;
  // Nanoseconds are divided by a million to get milliseconds: a value of 1000000000000, which is
  // 1000 s, gives 978307200000 + 1000000 = 978308200000.
  EXPECT_EQ(offset_ms, demuxer_->GetTimelineOffset().ToJavaTime());
  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  // Without a duration the stream counts as live, unlike the file in Initialize_Successful.
  EXPECT_EQ(DemuxerStream::LIVENESS_LIVE, audio->liveness());
}

// The media-log event that describes the file.
class MetadataLog : public MediaLog {
 public:
  void AddEvent(std::unique_ptr<MediaLogEvent> event) override {
    // The event is recognised by its "bitrate" key; other property changes are left out.
    if (event->type == MediaLogEvent::PROPERTY_CHANGE && event->params.HasKey("bitrate"))
      params.MergeDictionary(&event->params);
  }
  // Public so that the test can read it straight away, once initialisation is over.
  base::DictionaryValue params;

 private:
  // Private because the log is reference counted: it is destroyed by its last scoped_refptr and
  // not by hand.
  ~MetadataLog() override {}
};

TEST_F(FFmpegDemuxerTest, LogMetadata) {
  const std::string file = "bear-320x240-multitrack.webm";
  scoped_refptr<MetadataLog> media_log(new MetadataLog());
  CreateDemuxer(file, media_log);
  InitializeDemuxer();
  const base::DictionaryValue& params = media_log->params;
  std::string value;
  // The first track of a type has no suffix in its key; the second is marked "_track2".
  EXPECT_TRUE(params.GetString("audio_codec_name", &value));
  EXPECT_EQ("vorbis", value);
  EXPECT_TRUE(params.GetString("audio_codec_name_track2", &value));
  EXPECT_EQ("pcm_s16le", value);
  EXPECT_TRUE(params.GetString("video_codec_name_track2", &value));
  EXPECT_EQ("theora", value);
  int width = 0;
  EXPECT_TRUE(params.GetInteger("width", &width));
  EXPECT_EQ(ManifestInt(file, "width"), width);
  bool found = false;
  EXPECT_TRUE(params.GetBooleanWithoutPathExpansion("found_video_stream", &found));
  EXPECT_TRUE(found);
  double max_duration = 0;
  EXPECT_TRUE(params.GetDoubleWithoutPathExpansion("max_duration", &max_duration));
  // The log holds seconds and the manifest microseconds: 2744000 us would be 2.744.
  EXPECT_DOUBLE_EQ(ManifestInt(file, "duration_us") / 1e6, max_duration);
  int bitrate = 0;
  EXPECT_TRUE(params.GetInteger("bitrate", &bitrate));
  EXPECT_GT(bitrate, 0);
}

//
// Track switching.
//

TEST_F(FFmpegDemuxerTest, TrackSwitching) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  ASSERT_TRUE(media_tracks_);
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  FFmpegDemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(audio && video);

  MockStatusChangeCB status_cb;
  demuxer_->SetStreamStatusChangeCB(status_cb.Get());
  // Each expectation names the stream, the new state and the time, and is set just before the call
  // that should cause it, so a change reported for the wrong stream fails.
  EXPECT_CALL(status_cb, Run(audio, false, base::TimeDelta()));
  // The list names the tracks that are to be on, so an empty one turns all audio off.
  demuxer_->OnEnabledAudioTracksChanged({}, base::TimeDelta());
  EXPECT_EQ(1u, demuxer_->GetAllStreams().size());
  ReadAndExpectStatus(audio, DemuxerStream::kOk);

  // Unknown ids and ids of the other type change nothing.
  const MediaTrack::Id video_id = media_tracks_->tracks()[0]->id();
  // No new expectation is set, and the one above has been used up, so any callback caused by this
  // call would fail the test.
  demuxer_->OnEnabledAudioTracksChanged({"no such track", video_id}, base::TimeDelta());
  EXPECT_FALSE(audio->enabled());

  const MediaTrack::Id audio_id = media_tracks_->tracks()[1]->id();
  EXPECT_CALL(status_cb, Run(audio, true, base::TimeDelta::FromSeconds(1)));
  // The time is passed on to the callback as given, here 1 s.
  demuxer_->OnEnabledAudioTracksChanged({audio_id}, base::TimeDelta::FromSeconds(1));
  EXPECT_TRUE(audio->enabled());

  EXPECT_CALL(status_cb, Run(video, false, base::TimeDelta()));
  // An absent id means that no video track is selected, which disables the video stream.
  demuxer_->OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id>(), base::TimeDelta());
  EXPECT_FALSE(video->enabled());
  EXPECT_CALL(status_cb, Run(video, true, base::TimeDelta()));
  demuxer_->OnSelectedVideoTrackChanged(video_id, base::TimeDelta());
  EXPECT_TRUE(video->enabled());
}

//
// FFmpegDemuxerStream on packets made here.
//

class FFmpegDemuxerStreamTest : public FFmpegDemuxerTest {
 protected:
  // A packet of |stream| at |pts| in the stream's time base.
  ScopedAVPacket MakePacket(FFmpegDemuxerStream* stream, int64_t pts, bool key,
                            int size = 10) {
    ScopedAVPacket packet(av_packet_alloc());
    // This also resets the packet's fields to their defaults, so the timestamps and flags have to
    // be set after it.
    EXPECT_EQ(0, av_new_packet(packet.get(), size));
    // av_new_packet() does not fill the payload, so it is given a fixed content.
    memset(packet->data, 0x5a, size);
    packet->pts = pts;
    packet->dts = pts;
    // Tests that need a duration set it on the packet they get back.
    packet->duration = 0;
    packet->stream_index = stream->av_stream()->index;
    if (key)
      packet->flags |= AV_PKT_FLAG_KEY;
    return packet;
  }

  int64_t Ticks(FFmpegDemuxerStream* stream, base::TimeDelta time) {
    // The result is a whole number of ticks, so time can be lost: 5 ms in a time base of 1/44100
    // would be 220.5. Tests that need an exact match convert the ticks back and compare with that.
    return ConvertToTimeBase(stream->av_stream()->time_base, time);
  }

  void AddSkipSamples(AVPacket* packet, int32_t front, int32_t end) {
    // FFmpeg's layout is ten bytes: the samples to skip at the front, then at the end, each 32
    // bits with the low byte first, and two reason bytes. The packet owns the memory.
    uint8_t* data = av_packet_new_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, 10);
    ASSERT_TRUE(data);
    for (int i = 0; i < 4; ++i) {
      // Shifted as unsigned, so negative counts keep their bit pattern: -480 is stored as 20 fe ff
      // ff, and 480 as e0 01 00 00.
      data[i] = static_cast<uint8_t>(static_cast<uint32_t>(front) >> (8 * i));
      data[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(end) >> (8 * i));
    }
    data[8] = data[9] = 0;
  }

  // The next buffer of |stream|, already queued.
  scoped_refptr<DecoderBuffer> Next(DemuxerStream* stream) {
    // The test must have queued a packet or ended the stream first. With an empty queue the read
    // would go on to the packets of the file.
    scoped_refptr<DecoderBuffer> buffer = ReadOne(stream);
    return buffer;
  }
};

TEST_F(FFmpegDemuxerStreamTest, SkipSamples) {
  const std::string file = "sfx-opus.ogg";
  CreateDemuxer(file);
  InitializeDemuxer();
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  const int rate = ManifestInt(file, "sample_rate");
  // In this file the first timestamp is minus the pre-skip, counted in samples.
  const int32_t pre_skip = -ManifestInt(file, "audio_first_pts_ticks");

  // |front| and |end| are samples, the last two fields the padding expected in microseconds, and
  // |first| says whether the packet is the first since a flush. With a pre-skip of 312 and a rate
  // of 48000, a front skip of 480 leaves 168 samples, or 3500 us.
  const struct {
    int32_t front;
    int32_t end;
    bool first;
    int64_t front_us;
    int64_t end_us;
  } kCases[] = {
      // FFmpeg counts Opus's pre-skip in the front skip; the decoder trims
      // the pre-skip itself, the demuxer asks for the rest (the cut before
      // an MP4 edit).
      {pre_skip + 480, 0, true, 480 * INT64_C(1000000) / rate, 0},
      {480, 0, true, (480 - pre_skip) * INT64_C(1000000) / rate, 0},
      // Front skips count only on a stream's first packet.
      {480, 48, false, 0, 48 * INT64_C(1000000) / rate},
      {pre_skip, 0, true, 0, 0},
      // Negative counts from a file are none, never negative padding.
      {-480, -1, true, 0, 0},
      {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), true, 0,
       static_cast<int64_t>(std::numeric_limits<int32_t>::max() * INT64_C(1000000) /
                            static_cast<double>(rate))},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.front << "," << c.end);
    // Empties the queue and makes the next packet count as the stream's first again, so the cases
    // do not affect each other.
    audio->FlushBuffers();
    // One second in, far from zero, so that no padding for negative timestamps gets mixed into the
    // result.
    const int64_t pts = Ticks(audio, base::TimeDelta::FromSeconds(1));
    if (!c.first)
      audio->EnqueuePacket(MakePacket(audio, pts - 1000, true));
    ScopedAVPacket packet = MakePacket(audio, pts, true);
    AddSkipSamples(packet.get(), c.front, c.end);
    audio->EnqueuePacket(std::move(packet));
    // Takes the earlier packet out again; it was queued just so that the one under test is not the
    // first.
    if (!c.first)
      Next(audio);
    scoped_refptr<DecoderBuffer> buffer = Next(audio);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(c.front_us, buffer->discard_padding().first.InMicroseconds());
    EXPECT_EQ(c.end_us, buffer->discard_padding().second.InMicroseconds());
  }
}

// Ogg Vorbis audio before zero is rebased by the negative start time and
// discards what lies before zero; video keeps its timestamps.
TEST_F(FFmpegDemuxerStreamTest, NegativeTimestampFixups) {
  const std::string file = "sync2.ogv";
  CreateDemuxer(file);
  InitializeDemuxer();
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  FFmpegDemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(audio && video);
  const base::TimeDelta start = demuxer_->start_time();
  ASSERT_LT(start, base::TimeDelta());
  const base::TimeDelta ten_ms = base::TimeDelta::FromMilliseconds(10);

  // Entirely before zero: all of it is discarded.
  audio->FlushBuffers();
  // Begins 20 ms before the start and lasts 10 ms, so it ends before zero as well. An infinite
  // front padding stands for the whole buffer.
  ScopedAVPacket packet = MakePacket(audio, Ticks(audio, start - ten_ms * 2), true);
  packet->duration = Ticks(audio, ten_ms);
  audio->EnqueuePacket(std::move(packet));
  scoped_refptr<DecoderBuffer> buffer = Next(audio);
  EXPECT_EQ(kInfiniteDuration, buffer->discard_padding().first);

  // Across zero: the part before it.
  const base::TimeDelta straddling = -base::TimeDelta::FromMilliseconds(5);
  // From -5 ms to +5 ms: the 5 ms before zero are discarded. With a start of -10 ms the buffer's
  // timestamp would be -5 + 10 = 5 ms.
  packet = MakePacket(audio, Ticks(audio, straddling), true);
  packet->duration = Ticks(audio, ten_ms);
  audio->EnqueuePacket(std::move(packet));
  buffer = Next(audio);
  // The expected value takes the same way through ticks as the packet did, so both sides are
  // rounded alike.
  EXPECT_EQ(ConvertFromTimeBase(audio->av_stream()->time_base, Ticks(audio, straddling)),
            -buffer->discard_padding().first);
  EXPECT_EQ(ConvertFromTimeBase(audio->av_stream()->time_base, Ticks(audio, straddling)) - start,
            buffer->timestamp());

  // Out of order: pushed past the one before.
  const base::TimeDelta previous = buffer->timestamp();
  // At -15 ms this packet lies before the last one, which was at -5 ms. Its buffer still has to
  // come out with a later timestamp.
  audio->EnqueuePacket(MakePacket(audio, Ticks(audio, straddling - ten_ms), true));
  buffer = Next(audio);
  EXPECT_GT(buffer->timestamp(), previous);

  video->FlushBuffers();
  // A single tick is enough to show that video is not shifted by the audio's negative start.
  video->EnqueuePacket(MakePacket(video, 1, true));
  EXPECT_EQ(ConvertFromTimeBase(video->av_stream()->time_base, 1), Next(video)->timestamp());
}

// A packet without a timestamp, or before zero without fixups, is a parse
// error; the stream goes on and still ends. (Debian's FFmpeg gives every
// FLAC packet a timestamp, so no kit file has one without.)
TEST_F(FFmpegDemuxerStreamTest, MissingOrNegativeTimestampIsAParseError) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  // One error for each of the two bad packets below; the strict host would not take a third.
  EXPECT_CALL(host_, OnDemuxerError(DEMUXER_ERROR_COULD_NOT_PARSE)).Times(2);
  audio->FlushBuffers();
  audio->EnqueuePacket(MakePacket(audio, AV_NOPTS_VALUE, true));
  audio->EnqueuePacket(MakePacket(audio, -1000, true));
  audio->EnqueuePacket(MakePacket(audio, 0, true));
  // The bad packets leave no buffer behind, so the first read already gets the packet at zero.
  EXPECT_EQ(base::TimeDelta(), Next(audio)->timestamp());
  audio->SetEndOfStream();
  EXPECT_TRUE(Next(audio)->end_of_stream());
}

// Disabling answers a pending read with end of stream and tells no one;
// disabling without one tells the status callback.
TEST_F(FFmpegDemuxerStreamTest, DisableWithPendingRead) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  FFmpegDemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(video && audio);
  MockStatusChangeCB status_cb;
  video->SetStreamStatusChangeCB(status_cb.Get());
  audio->SetStreamStatusChangeCB(status_cb.Get());

  MockReadCB read_cb;
  EXPECT_CALL(read_cb, Run(DemuxerStream::kOk, IsEndOfStreamBuffer()));
  // A reader that has just been given end of stream needs no further notice, so the callback must
  // stay silent for video.
  EXPECT_CALL(status_cb, Run(video, _, _)).Times(0);
  video->Read(read_cb.Get());
  // Nothing has run on the loop since Read(), so the answer is still open when the stream is
  // disabled.
  video->set_enabled(false, base::TimeDelta());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(video->has_pending_read());

  // Audio has no read waiting, so the callback is the only way to learn of the change.
  EXPECT_CALL(status_cb, Run(audio, false, base::TimeDelta()));
  audio->set_enabled(false, base::TimeDelta());
  // A disabled stream answers with end of stream.
  ReadAndExpectStatus(audio, DemuxerStream::kOk);
}

TEST_F(FFmpegDemuxerStreamTest, KeyFrameAfterReenableAndBufferedRanges) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  FFmpegDemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(video);
  MockStatusChangeCB status_cb;
  video->SetStreamStatusChangeCB(status_cb.Get());
  video->FlushBuffers();

  EXPECT_CALL(status_cb, Run(video, false, base::TimeDelta()));
  video->set_enabled(false, base::TimeDelta());
  ReadAndExpectStatus(video, DemuxerStream::kOk);
  EXPECT_CALL(status_cb, Run(video, true, base::TimeDelta()));
  video->set_enabled(true, base::TimeDelta());

  // Until a key frame nothing is queued.
  const base::TimeDelta ms23 = base::TimeDelta::FromMilliseconds(23);
  video->EnqueuePacket(MakePacket(video, Ticks(video, base::TimeDelta()), false));
  // The packet is dropped because decoding cannot start from a frame that depends on earlier ones.
  EXPECT_EQ(0, demuxer_->GetMemoryUsage());
  video->EnqueuePacket(MakePacket(video, Ticks(video, base::TimeDelta()), true));
  video->EnqueuePacket(MakePacket(video, Ticks(video, base::TimeDelta()), false));
  // Two packets are queued now, both at zero. A range from zero to zero is empty and is not
  // listed.
  EXPECT_TRUE(video->GetBufferedRanges().size() == 0);
  video->EnqueuePacket(MakePacket(video, Ticks(video, ms23), false));
  ASSERT_EQ(1u, video->GetBufferedRanges().size());
  EXPECT_EQ(base::TimeDelta(), video->GetBufferedRanges().start(0));
  // The last packet's start ends the range, as these packets have no duration. The comparison is
  // exact, so 23 ms must come through Ticks() unrounded.
  EXPECT_EQ(ms23, video->GetBufferedRanges().end(0));
  // Buffers come out in the order queued, with the dropped frame missing: the key frame first,
  // then the one that follows it.
  EXPECT_TRUE(Next(video)->is_key_frame());
  EXPECT_FALSE(Next(video)->is_key_frame());
}

TEST_F(FFmpegDemuxerStreamTest, TextSideData) {
  CreateDemuxer("bear-vp8-webvtt.webm");
  FFmpegDemuxerStream* text = static_cast<FFmpegDemuxerStream*>(InitializeDemuxerWithText());
  ASSERT_TRUE(text);
  text->FlushBuffers();
  text->EnqueuePacket(MakePacket(text, 0, true));
  scoped_refptr<DecoderBuffer> buffer = Next(text);
  // The cue's identifier and its settings are both always written, each ended by a zero byte. With
  // neither present, two zero bytes are left.
  ASSERT_EQ(2u, buffer->side_data_size());
  EXPECT_EQ(0, buffer->side_data()[0]);
  EXPECT_EQ(0, buffer->side_data()[1]);

  ScopedAVPacket packet = MakePacket(text, 1000, true);
  // Two bytes without a terminator: the length given here is what marks the end of the identifier.
  uint8_t* id = av_packet_new_side_data(packet.get(), AV_PKT_DATA_WEBVTT_IDENTIFIER, 2);
  id[0] = 'i';
  id[1] = 'd';
  text->EnqueuePacket(std::move(packet));
  buffer = Next(text);
  // "id" and its zero make three bytes, the missing settings one more.
  ASSERT_EQ(4u, buffer->side_data_size());
  EXPECT_EQ(0, memcmp("id\0\0", buffer->side_data(), 4));
}

TEST_F(FFmpegDemuxerStreamTest, AbortThenFlush) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->SupportsConfigChanges());
  audio->Abort();
  // The abort holds for reads made after it, not just for one that was waiting.
  ReadAndExpectStatus(audio, DemuxerStream::kAborted);
  // The flush ends the aborted state; without it the read below would be aborted too.
  audio->FlushBuffers();
  audio->EnqueuePacket(MakePacket(audio, 0, true));
  EXPECT_FALSE(Next(audio)->end_of_stream());
}

// Every answer to a read is posted, whatever the stream's state: none runs
// inside Read() or inside the call that makes it due.
TEST_F(FFmpegDemuxerStreamTest, ReadRepliesArePosted) {
  CreateDemuxer("bear-320x240.webm");
  InitializeDemuxer();
  FFmpegDemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);
  enum Setup { kQueued, kAborted, kDisabled, kEnded, kEndedWhileWaiting };
  const struct {
    const char* name;
    Setup setup;
    DemuxerStream::Status status;
    bool end_of_stream;
  } kCases[] = {
      {"queued buffer", kQueued, DemuxerStream::kOk, false},
      {"aborted", kAborted, DemuxerStream::kAborted, false},
      {"disabled", kDisabled, DemuxerStream::kOk, true},
      {"ended", kEnded, DemuxerStream::kOk, true},
      // Last: the read it leaves the demuxer doing may end after the test.
      {"ended while the read waits", kEndedWhileWaiting, DemuxerStream::kOk, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Together with the next line this undoes what the last case left behind: queued packets, an
    // abort or an end of stream by the flush, a disabled stream by enabling it.
    audio->FlushBuffers();
    audio->set_enabled(true, base::TimeDelta());
    int replies = 0;
    DemuxerStream::Status status = DemuxerStream::kConfigChanged;
    scoped_refptr<DecoderBuffer> buffer;
    // The lambda captures nothing, as base::Bind() requires, so its results go out through bound
    // pointers. They point to locals of this pass, which is why the loop is drained before the
    // pass ends.
    const DemuxerStream::ReadCB read_cb = base::Bind(
        [](int* replies, DemuxerStream::Status* status_out,
           scoped_refptr<DecoderBuffer>* buffer_out, DemuxerStream::Status status,
           const scoped_refptr<DecoderBuffer>& buffer) {
          ++*replies;
          *status_out = status;
          *buffer_out = buffer;
        },
        &replies, &status, &buffer);
    if (test.setup == kQueued)
      audio->EnqueuePacket(MakePacket(audio, 0, true));
    if (test.setup == kAborted)
      audio->Abort();
    if (test.setup == kDisabled)
      audio->set_enabled(false, base::TimeDelta());
    if (test.setup == kEnded)
      audio->SetEndOfStream();
    audio->Read(read_cb);
    if (test.setup == kEndedWhileWaiting) {
      // Shows that the read found nothing to answer it with, so that the end of stream set next is
      // what makes the answer due.
      EXPECT_TRUE(audio->has_pending_read());
      audio->SetEndOfStream();
    }
    // The real check: by now the answer is due in every case, yet none may have run, as the
    // message loop has not.
    EXPECT_EQ(0, replies);
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(1, replies);
    EXPECT_EQ(test.status, status);
    // The buffer is looked at for kOk alone; an aborted read need not bring one.
    if (test.status == DemuxerStream::kOk) {
      ASSERT_TRUE(buffer);
      EXPECT_EQ(test.end_of_stream, buffer->end_of_stream());
    }
  }
}

}  // namespace media
