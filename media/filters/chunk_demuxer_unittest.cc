// The Media Source demuxer driven through the real WebM parser: init
// segments assembled from the test data pieces, clusters written in memory,
// and whole WebM files.

#include "media/filters/chunk_demuxer.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/bind.h"
#include "base/command_line.h"
#include "base/message_loop/message_loop.h"
#include "base/rand_util.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_switches.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_demuxer_host.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_data_util.h"
#include "media/base/test_helpers.h"
#include "media/base/test_media_manifest.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer_test_util.h"
#include "media/formats/webm/cluster_builder.h"
#include "media/formats/webm/webm_cluster_parser.h"
#include "media/formats/webm/webm_constants.h"

using ::testing::AnyNumber;
using ::testing::HasSubstr;
using ::testing::InSequence;
using ::testing::SaveArg;
using ::testing::StrictMock;
using ::testing::_;

namespace media {

namespace {

// The id that the helpers fall back on when a test names no source, so AddId(),
// AppendCluster(cluster) and CheckExpectedRanges(expected) speak of the same source. Tests with
// two sources pass ids of their own instead.
const char kSourceId[] = "SourceId";

// Stream flags: which tracks an init segment carries, under which numbers.
enum {
  // One bit each, so they combine with |. HAS_VIDEO | USE_ALTERNATE_VIDEO_TRACK_ID, that is 2 + 16
  // = 18, asks for a video entry numbered 4 instead of 1. An alternate flag without its HAS_ flag
  // adds no entry. The first two also serve as bits 0 and 1 of the loop counter in the Init test.
  HAS_AUDIO = 1 << 0,
  HAS_VIDEO = 1 << 1,
  HAS_TEXT = 1 << 2,
  USE_ALTERNATE_AUDIO_TRACK_ID = 1 << 3,
  USE_ALTERNATE_VIDEO_TRACK_ID = 1 << 4,
  USE_ALTERNATE_TEXT_TRACK_ID = 1 << 5,
};

// The video and audio numbers are also stored in the track entries of the test data:
// AppendTrackEntry compares the stored byte with them before it overwrites it, so changing them
// here alone stops the tests at that CHECK. RelaxedKeyframe_RemoveInterruptsMuxedCodedFrameGroup_3
// also searches a cluster for the byte that holds video track 1.
const int kVideoTrackNum = 1;
const int kAudioTrackNum = 2;
const int kTextTrackNum = 3;
// Distinct from the default numbers, so that a second init segment can renumber a track.
// ParseBlockDescriptions and AppendSingleStreamCluster treat both numbers of a kind alike.
const int kAlternateVideoTrackNum = 4;
const int kAlternateAudioTrackNum = 5;
const int kAlternateTextTrackNum = 6;

// Milliseconds per block. As the audio and video figures differ, the generated streams drift
// apart: four blocks from 0 end at 92 and at 132. Many expected ranges and durations in the tests
// are worked out from these numbers, so a change here reaches far down.
const int kAudioBlockDuration = 23;
const int kVideoBlockDuration = 33;
const int kTextBlockDuration = 100;
const int kWebMFlagKeyframe = 0x80;
// Payload bytes of a generated SimpleBlock, and the unit in which the memory-limit tests count:
// ten audio blocks are 100 bytes. A video BlockGroup made by GenerateCluster has a VP8 payload of
// another size, 11 bytes for a key frame and 3 for an interframe.
const int kBlockSize = 10;
// Where kDefaultSecondCluster() ends: its last video block starts at 99 ms and lasts 33. Its audio
// ends earlier, at 92 + 23 = 115.
const int kDefaultSecondClusterEndTimestamp = 132;

const uint8_t kVP8Keyframe[] = {0x10, 0x00, 0x00, 0x9d, 0x01, 0x2a, 0x00, 0x10, 0x00, 0x10, 0x00};
const uint8_t kVP8Interframe[] = {0x11, 0x00, 0x00};

// In the track entries of the test data: byte 9 the TrackNumber id, byte 10
// its one-byte size, byte 11 the number; bytes 1 to 8 the entry's size.
const int kTrackEntryHeaderSize = 9;
// AppendTrackEntry reads the id and size bytes as this offset minus 2 and minus 1, so the three
// positions move together.
const int kTrackNumberOffset = 11;

// Marks a BufferTimestamps field that reads nothing.
const int kSkip = -1;

// The duration that the tests expect from the Info piece of the test data. CreateInitDoneCB turns
// it into a SetDuration expectation, DurationChange builds its timestamps around it, and the
// per-stream CheckExpectedRanges passes it on when it asks for ranges.
base::TimeDelta kDefaultDuration() {
  return base::TimeDelta::FromMilliseconds(201224);
}

// The key id that "webm_content_encodings" carries, as the manifest has it.
std::vector<uint8_t> EncryptedMediaInitData() {
  // The manifest has the id as Base64 text, while OnEncryptedMediaInitData reports raw bytes, so
  // it is decoded before the comparison. Text that does not decode stops the test at the CHECK.
  std::string key_id;
  CHECK(base::Base64Decode(GetTestFileString("webm_content_encodings", "key_id_base64"), &key_id));
  return std::vector<uint8_t>(key_id.begin(), key_id.end());
}

// An 8-byte EBML size: 01, then the value in seven bytes.
void WriteInt64(uint8_t* buffer, int64_t number) {
  // Seven bytes hold 56 bits, and 56 bits that are all set are the EBML mark for an unknown size.
  // The largest value accepted is therefore one below that pattern. The buffer needs room for 8
  // bytes.
  CHECK(number >= 0 && number < 0x00FFFFFFFFFFFFFFLL);
  buffer[0] = 0x01;
  // Fills from the last byte backwards, lowest eight bits first, which leaves the value
  // big-endian. For 300 (0x12C) byte 7 becomes 0x2C, byte 6 becomes 0x01 and bytes 5 to 1 become
  // zero.
  for (int i = 7; i > 0; --i) {
    buffer[i] = static_cast<uint8_t>(number & 0xff);
    number >>= 8;
  }
}

// One block to be written into a cluster. The timestamp is absolute, not relative to the cluster:
// GenerateCluster passes it to ClusterBuilder next to the cluster timecode.
struct BlockInfo {
  BlockInfo() : track_number(0), timestamp_in_ms(0), flags(0), duration(0) {}
  BlockInfo(int tn, int ts, int f, int d)
      : track_number(tn), timestamp_in_ms(ts), flags(f), duration(d) {}

  int track_number;
  int timestamp_in_ms;
  // Holds kWebMFlagKeyframe or 0 in the blocks built here. It is written as the block's flags, and
  // for a BlockGroup it also decides the key-frame argument and which VP8 payload a video block
  // gets.
  int flags;
  // 0 writes a SimpleBlock; anything else a BlockGroup of that duration.
  int duration;
};

// One track of a muxed cluster, in the block-description notation.
struct MuxedStreamInfo {
  // The default of -1 suits a track whose last block states its duration, such as "0K 10K 20D10K",
  // and text, whose blocks get 100 ms each. In "0K 23K" the last block is a SimpleBlock, so the
  // caller passes the estimate to expect, 23. If it is left out there, the strict media log fails
  // on the unexpected line.
  MuxedStreamInfo(int track_num, const char* block_desc, int last_block_duration_estimate = -1)
      : track_number(track_num),
        block_descriptions(block_desc),
        last_blocks_estimated_duration(last_block_duration_estimate) {}

  int track_number;
  // Not copied: the pointer has to stay valid until GenerateMuxedCluster has parsed it. An empty
  // description gives the track no blocks at all, as one of the RelaxedKeyframe tests uses.
  const char* block_descriptions;
  // The estimate logged for the track's last SimpleBlock, or -1 for none.
  int last_blocks_estimated_duration;
};

// A max-heap on timestamps alone, popped into ascending order. Written out
// rather than taken from std::priority_queue so that blocks with equal
// timestamps leave it in a fixed order.
class BlockHeap {
 public:
  // Sifts the new block up: it changes places with its parent, at (i - 1) / 2, for as long as the
  // parent is strictly earlier. Pushing 0, 23 and 33 leaves 33 at the root. A parent with the same
  // timestamp stops the climb.
  void Push(const BlockInfo& block) {
    heap_.push_back(block);
    size_t i = heap_.size() - 1;
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!(heap_[parent].timestamp_in_ms < heap_[i].timestamp_in_ms))
        break;
      std::swap(heap_[parent], heap_[i]);
      i = parent;
    }
  }

  // Every block, ascending by timestamp; the heap is left empty.
  std::vector<BlockInfo> TakeAscending() {
    // The root is the latest block, so the result is filled from its end. Equal timestamps come
    // out in an order set by the swaps and not by insertion: with audio 0 pushed before video 0,
    // the first Pop returns the audio block, which goes into the last slot, and the video block
    // ends up first.
    std::vector<BlockInfo> blocks(heap_.size());
    for (size_t out = heap_.size(); out > 0; --out)
      blocks[out - 1] = Pop();
    return blocks;
  }

 private:
  // Needs a heap that is not empty; TakeAscending calls it once per stored block. The last block
  // takes the place of the root and then sinks, changing places with the later of its children,
  // until both children are earlier or it has none.
  BlockInfo Pop() {
    std::swap(heap_.front(), heap_.back());
    const BlockInfo top = heap_.back();
    heap_.pop_back();
    size_t i = 0;
    while (true) {
      const size_t left = 2 * i + 1;
      if (left >= heap_.size())
        break;
      size_t child = left;
      if (left + 1 < heap_.size() &&
          heap_[left].timestamp_in_ms < heap_[left + 1].timestamp_in_ms) {
        child = left + 1;
      }
      // Only a strictly earlier child stops the block, so it sinks past a child with an equal
      // timestamp. Writing <= here would keep the heap valid but change the order of equal
      // timestamps in the generated clusters.
      if (heap_[child].timestamp_in_ms < heap_[i].timestamp_in_ms)
        break;
      std::swap(heap_[child], heap_[i]);
      i = child;
    }
    return top;
  }

  std::vector<BlockInfo> heap_;
};

// A null buffer or an end-of-stream buffer simply does not match; the short circuit keeps
// timestamp() from being called on either. InMilliseconds() drops the fraction, so a buffer at
// 33.9 ms matches 33.
MATCHER_P(HasTimestamp, timestamp_in_ms, "") {
  return arg.get() && !arg->end_of_stream() &&
         arg->timestamp().InMilliseconds() == timestamp_in_ms;
}

MATCHER(IsEndOfStream, "") {
  return arg.get() && arg->end_of_stream();
}

MATCHER(StreamParsingFailed, "") {
  return arg.find("Append: stream parsing failed.") != std::string::npos;
}

// The three numbers are microseconds. A splice at 10 ms into a buffer that covers 0 to 23 ms cuts
// 13 ms from its tail and is expected as (10000, 0, 13000). Text after the trimmed amount is not
// checked.
MATCHER_P3(TrimmedSpliceOverlap, splice_time_us, overlapped_buffer_time_us, trim_duration_us,
           "") {
  return arg.find("Audio buffer splice at PTS=" + base::IntToString(splice_time_us) +
                  "us. Trimmed tail of overlapped buffer (PTS=" +
                  base::IntToString(overlapped_buffer_time_us) + "us) by " +
                  base::IntToString(trim_duration_us)) != std::string::npos;
}

MATCHER(WebMOutOfOrderTimecode, "") {
  return arg.find("Got a block with a timecode before the previous block.") != std::string::npos;
}

// The offset is passed as text, sign included: a block at 3 in a cluster at 5 is expected as "-2".
MATCHER_P(WebMNegativeTimecodeOffset, timecode_string, "") {
  return arg.find("Got a block with negative timecode offset " + std::string(timecode_string)) !=
         std::string::npos;
}

MATCHER(WebMClusterBeforeFirstInfo, "") {
  return arg.find("Found Cluster element before Info.") != std::string::npos;
}

// The track id is text as well, so video track 1 is passed as "1".
MATCHER_P(SegmentMissingFrames, track_id, "") {
  return arg.find("Media segment did not contain any coded frames for track " +
                  std::string(track_id)) != std::string::npos;
}

// What one read gave. Shared with the read's callback, so that a read still
// pending when its check gives up writes into storage of its own.
struct ReadResult : public base::RefCounted<ReadResult> {
  // Stays false while the read is pending. The other defaults then look like a failure: a caller
  // that reads status without looking at done sees kAborted, and that is what
  // ReadUntilNotOkOrEndOfStream hands back for a read that still waits.
  bool done = false;
  DemuxerStream::Status status = DemuxerStream::kAborted;
  scoped_refptr<DecoderBuffer> buffer;

 private:
  // RefCounted deletes the object when the last reference goes, and needs the friend declaration
  // to reach the private destructor. With the destructor private, nobody can put a ReadResult on
  // the stack or delete it while a callback still refers to it.
  friend class base::RefCounted<ReadResult>;
  ~ReadResult() = default;
};

// Bound with the ReadResult as its first argument. The bound callback holds a reference of its
// own, so the storage lives until the stream has run or dropped the callback, even when the
// function that issued the read has returned.
void StoreReadResult(const scoped_refptr<ReadResult>& result,
                     DemuxerStream::Status status,
                     const scoped_refptr<DecoderBuffer>& buffer) {
  result->done = true;
  result->status = status;
  result->buffer = buffer;
}

// The free read and seek callbacks. A read that ends without the buffer a
// callback expects fails the test instead of crashing it.
void OnReadDone(const base::TimeDelta& expected_time,
                bool* called,
                DemuxerStream::Status status,
                const scoped_refptr<DecoderBuffer>& buffer) {
  // EXPECT rather than ASSERT lets the function reach its last line, so the flag is set however
  // the read ended. A caller that checks the flag learns whether the read completed at all, apart
  // from what it delivered.
  EXPECT_EQ(DemuxerStream::kOk, status);
  EXPECT_TRUE(buffer && !buffer->end_of_stream());
  if (buffer && !buffer->end_of_stream()) {
    EXPECT_EQ(expected_time, buffer->timestamp());
  }
  *called = true;
}

// For a read that is cut short, as by CancelPendingSeek: the status has to be kAborted and there
// must be no buffer, not even one that marks the end of the stream.
void OnReadDone_AbortExpected(bool* called,
                              DemuxerStream::Status status,
                              const scoped_refptr<DecoderBuffer>& buffer) {
  EXPECT_EQ(DemuxerStream::kAborted, status);
  EXPECT_FALSE(buffer.get());
  *called = true;
}

// Sets a flag, so that a test can ask at any point whether its seek is still pending. The
// fixture's Seek() checks the status only.
void OnSeekDone_OKExpected(bool* called, PipelineStatus status) {
  EXPECT_EQ(PIPELINE_OK, status);
  *called = true;
}

void OnReadDone_EOSExpected(bool* called,
                            DemuxerStream::Status status,
                            const scoped_refptr<DecoderBuffer>& buffer) {
  EXPECT_EQ(DemuxerStream::kOk, status);
  EXPECT_TRUE(buffer && buffer->end_of_stream());
  *called = true;
}

// One read on each of an audio and a video stream, each expected to end with
// end of stream.
class EndOfStreamHelper {
 public:
  // Keeps plain pointers, so both streams have to outlive the helper. The helper in turn has to
  // outlive its reads, because their callbacks are bound to the addresses of its two flags.
  EndOfStreamHelper(DemuxerStream* audio, DemuxerStream* video)
      : audio_stream_(audio), video_stream_(video) {}

  // Meant for one round of reads: once those have completed, the first two checks fail on a second
  // call, which is why the end-of-stream tests create several helpers. If the end has not been
  // marked yet, the reads are still pending when this returns; otherwise they complete while the
  // loop runs here.
  void RequestReads() {
    EXPECT_FALSE(audio_read_done_);
    EXPECT_FALSE(video_read_done_);
    audio_stream_->Read(base::Bind(&OnEndOfStreamReadDone, &audio_read_done_));
    video_stream_->Read(base::Bind(&OnEndOfStreamReadDone, &video_read_done_));
    base::RunLoop().RunUntilIdle();
  }

  // Passing false checks that both reads still wait, true that both have ended. The status and the
  // kind of buffer are checked in the callback. The loop runs first, so that completions already
  // posted are counted.
  void CheckIfReadDonesWereCalled(bool expected) {
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(expected, audio_read_done_);
    EXPECT_EQ(expected, video_read_done_);
  }

 private:
  static void OnEndOfStreamReadDone(bool* called,
                                    DemuxerStream::Status status,
                                    const scoped_refptr<DecoderBuffer>& buffer) {
    EXPECT_EQ(DemuxerStream::kOk, status);
    EXPECT_TRUE(buffer && buffer->end_of_stream());
    *called = true;
  }

  DemuxerStream* audio_stream_;
  DemuxerStream* video_stream_;
  bool audio_read_done_ = false;
  bool video_read_done_ = false;

  DISALLOW_COPY_AND_ASSIGN(EndOfStreamHelper);
};

}  // namespace

class ChunkDemuxerTest : public ::testing::Test {
 public:
  // One row of expected read times, video first. A field of kSkip leaves that stream unread in the
  // row, and a row with kSkip in both fields ends the array that ParseWebMFile is given.
  struct BufferTimestamps {
    int video_time_ms;
    int audio_time_ms;
  };

  // With a strict media log, a log line that no expectation covers fails the test, so a test
  // states the lines it is going to cause beforehand. A demuxer exists as soon as the fixture
  // does; tests that loop over cases replace it with CreateNewDemuxer().
  ChunkDemuxerTest() : media_log_(new StrictMock<MockMediaLog>()) { CreateNewDemuxer(); }

  // Members are destroyed after this body has run, so the shutdown happens while the mocks and the
  // message loop still exist. Reads that a test left pending complete here, and an expectation set
  // for such a read can still be met.
  ~ChunkDemuxerTest() override { ShutdownDemuxer(); }

  // These mocks are the targets of callbacks bound with base::Unretained(this). That holds because
  // the destructor shuts the demuxer down and drains the loop before the mocks go away.
  MOCK_METHOD(void, DemuxerInitialized, (PipelineStatus));
  MOCK_METHOD(void, ReadDone, (DemuxerStream::Status, const scoped_refptr<DecoderBuffer>&));
  // Called by a test itself, not by the demuxer, to mark a point in a sequence of expected calls.
  MOCK_METHOD(void, Checkpoint, (int));
  MOCK_METHOD(void, DemuxerOpened, ());
  MOCK_METHOD(void, OnEncryptedMediaInitData, (EmeInitDataType, const std::vector<uint8_t>&));
  // Takes the tracks by reference: InitSegmentReceived is the callback that gets the move-only
  // pointer, and it passes the pointer on after its own checks.
  MOCK_METHOD(void, InitSegmentReceivedMock, (std::unique_ptr<MediaTracks>&));

  void CreateNewDemuxer() {
    // The demuxer being replaced may still have callbacks posted: they run
    // now, while it and the mocks they reach still exist.
    if (demuxer_) {
      demuxer_->Shutdown();
      base::RunLoop().RunUntilIdle();
    }
    // The new demuxer shares the one media log with those before it. Expectations on the log, the
    // host and the fixture therefore carry over from one demuxer to the next unless a test clears
    // them.
    demuxer_.reset(new ChunkDemuxer(
        base::Bind(&ChunkDemuxerTest::DemuxerOpened, base::Unretained(this)),
        base::Bind(&ChunkDemuxerTest::OnEncryptedMediaInitData, base::Unretained(this)),
        media_log_));
  }

  // Leaves demuxer_ in place, so a test can still query ranges after it. Tests that call this get
  // a second Shutdown() from the destructor. Running the loop delivers callbacks that the shutdown
  // posted before the caller makes its checks.
  void ShutdownDemuxer() {
    if (demuxer_) {
      demuxer_->Shutdown();
      base::RunLoop().RunUntilIdle();
    }
  }

  DemuxerStream* GetStream(DemuxerStream::Type type) {
    // Returns the first stream of the type, or null if there is none, which tests use to check
    // that a track is absent. Tests that need the text stream save it from AddTextStream on the
    // host instead.
    for (DemuxerStream* stream : demuxer_->GetAllStreams()) {
      if (stream->type() == type)
        return stream;
    }
    return nullptr;
  }

  ChunkDemuxer::Status AddId() { return AddId(kSourceId, HAS_AUDIO | HAS_VIDEO); }

  ChunkDemuxer::Status AddId(const std::string& source_id, int stream_flags) {
    std::string type;
    std::string codecs;
    // Audio alone gives "audio/webm" with "vorbis", video alone "video/webm" with "vp8", and both
    // "video/webm" with "vorbis,vp8": the video branch replaces the type but appends to the
    // codecs. HAS_TEXT changes nothing here, so a source that will carry text is added like one
    // without.
    if (stream_flags & HAS_AUDIO) {
      codecs = "vorbis";
      type = "audio/webm";
    }
    if (stream_flags & HAS_VIDEO) {
      codecs += codecs.empty() ? "vp8" : ",vp8";
      type = "video/webm";
    }
    // With neither audio nor video asked for, kSourceId is registered as an audio and video
    // source. InitDemuxerWithEncryptionInfo(0, false, false) builds on this: it feeds an init
    // segment without tracks to a source that expects two.
    if (!(stream_flags & (HAS_AUDIO | HAS_VIDEO)))
      return AddId(kSourceId, HAS_AUDIO | HAS_VIDEO);
    return AddId(source_id, type, codecs);
  }

  ChunkDemuxer::Status AddId(const std::string& source_id,
                             const std::string& mime_type,
                             const std::string& codecs) {
    // The watcher is set only for an id that was accepted. It leads to InitSegmentReceivedMock, so
    // a test that calls demuxer_->AddId itself and then expects init segments has to set the
    // watcher as well.
    const ChunkDemuxer::Status status = demuxer_->AddId(source_id, mime_type, codecs);
    if (status == ChunkDemuxer::kOk) {
      demuxer_->SetTracksWatcher(
          source_id, base::Bind(&ChunkDemuxerTest::InitSegmentReceived, base::Unretained(this)));
    }
    return status;
  }

  void InitSegmentReceived(std::unique_ptr<MediaTracks> tracks) {
    CHECK(tracks.get());
    CHECK_GT(tracks->tracks().size(), 0u);
    // Track ids have to be unique within one init segment. EXPECT lets the remaining tracks be
    // looked at after a repeat, and the mock is still called.
    std::set<std::string> ids;
    for (const auto& track : tracks->tracks()) {
      EXPECT_EQ(0u, ids.count(track->id()));
      ids.insert(track->id());
    }
    InitSegmentReceivedMock(tracks);
  }

  bool AppendData(const std::string& source_id, const uint8_t* data, size_t length) {
    // Allows any number of range notifications, since an append may or may not change what is
    // buffered. The append window and the source's offset are read at the time of the call, so a
    // test changes them between appends. On a source's first append the map creates an offset of
    // zero, and the demuxer gets the address of that entry.
    EXPECT_CALL(host_, OnBufferedTimeRangesChanged(_)).Times(AnyNumber());
    return demuxer_->AppendData(source_id, data, length, append_window_start_for_next_append_,
                                append_window_end_for_next_append_,
                                &timestamp_offset_map_[source_id]);
  }

  bool AppendData(const uint8_t* data, size_t length) {
    return AppendData(kSourceId, data, length);
  }

  bool AppendDataInPieces(const uint8_t* data, size_t length, size_t piece_size = 7) {
    // Cuts at fixed distances whatever lies there, so element headers and blocks get split across
    // appends. Twenty bytes with the default size go in as 7, 7 and 6. The first append that fails
    // ends the loop with false; a length of zero appends nothing and returns true.
    for (size_t offset = 0; offset < length; offset += piece_size) {
      if (!AppendData(data + offset, std::min(piece_size, length - offset)))
        return false;
    }
    return true;
  }

  // The caller sets the expected log line and error first. The ASSERT returns from this helper and
  // not from the calling test.
  void AppendGarbage() {
    const uint8_t garbage_cluster[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const size_t garbage_cluster_size = sizeof(garbage_cluster);
    ASSERT_FALSE(AppendData(garbage_cluster, garbage_cluster_size));
  }

  // Appends straight to the demuxer, with no range expectation added.
  bool AppendDataDirectly(const std::string& source_id, const uint8_t* data, size_t length) {
    // Suits a test that does not expect range notifications, and one that makes very many appends
    // under an allowance set once beforehand, as the mkvmerge test does when it goes byte by byte.
    return demuxer_->AppendData(source_id, data, length, append_window_start_for_next_append_,
                                append_window_end_for_next_append_,
                                &timestamp_offset_map_[source_id]);
  }

  bool SetTimestampOffset(const std::string& source_id, base::TimeDelta timestamp_offset) {
    // An offset may not change in the middle of a media segment, so the request is refused while
    // the source is inside a cluster. When it is accepted, nothing reaches the demuxer yet: the
    // value goes along with the next append.
    if (demuxer_->IsParsingMediaSegment(source_id))
      return false;
    timestamp_offset_map_[source_id] = timestamp_offset;
    return true;
  }

  PipelineStatusCB CreateInitDoneCB(const base::TimeDelta& expected_duration,
                                    PipelineStatus expected_status) {
    // kNoTimestamp says that no duration is expected, as when initialization fails.
    // kInfiniteDuration is something else: it is expected to be reported to the host, as for the
    // live file.
    if (expected_duration != kNoTimestamp)
      EXPECT_CALL(host_, SetDuration(expected_duration));
    return CreateInitDoneCB(expected_status);
  }

  PipelineStatusCB CreateInitDoneCB(PipelineStatus expected_status) {
    // Creating the callback already sets the expectation of exactly one DemuxerInitialized call,
    // so use this only where the callback will run. Tests that stop before initialization
    // completes bind DemuxerInitialized directly.
    EXPECT_CALL(*this, DemuxerInitialized(expected_status));
    return base::Bind(&ChunkDemuxerTest::DemuxerInitialized, base::Unretained(this));
  }

  // Init segments: the EBML header and Info pieces, then a Tracks element of
  // the entries the flags ask for (video, audio, text, in that order), each
  // encrypted entry ending with the ContentEncodings piece.
  void CreateInitSegment(int stream_flags,
                         bool is_audio_encrypted,
                         bool is_video_encrypted,
                         std::unique_ptr<uint8_t[]>* buffer,
                         int* size) {
    // The parts are concatenated in the order EBML header, Info, Tracks. The size of Tracks is not
    // known before its entries are complete, so these are collected in a vector of their own and
    // the Tracks header is written afterwards.
    std::vector<uint8_t> segment = BytesOf(ReadTestDataFile("webm_ebml_element"));
    const std::vector<uint8_t> info = BytesOf(ReadTestDataFile("webm_info_element"));
    segment.insert(segment.end(), info.begin(), info.end());

    std::vector<uint8_t> entries;
    // The order of the entries shows in the tests: with both tracks present and a type that allows
    // audio alone, the log names the video mismatch and says nothing about audio.
    if (stream_flags & HAS_VIDEO) {
      AppendTrackEntry("webm_vp8_track_entry", kVideoTrackNum,
                       (stream_flags & USE_ALTERNATE_VIDEO_TRACK_ID) ? kAlternateVideoTrackNum
                                                                     : kVideoTrackNum,
                       is_video_encrypted, &entries);
    }
    if (stream_flags & HAS_AUDIO) {
      AppendTrackEntry("webm_vorbis_track_entry", kAudioTrackNum,
                       (stream_flags & USE_ALTERNATE_AUDIO_TRACK_ID) ? kAlternateAudioTrackNum
                                                                     : kAudioTrackNum,
                       is_audio_encrypted, &entries);
    }
    if (stream_flags & HAS_TEXT) {
      // TrackEntry (30 bytes): TrackNumber, TrackUID 3 whatever the number,
      // TrackType subtitles, CodecID.
      std::vector<uint8_t> text = {0xAE, 0x9E, 0xD7, 0x81, 0x03, 0x73, 0xC5, 0x81,
                                   0x03, 0x83, 0x81, 0x11, 0x86, 0x92};
      const std::string codec_id = "D_WEBVTT/SUBTITLES";
      text.insert(text.end(), codec_id.begin(), codec_id.end());
      if (stream_flags & USE_ALTERNATE_TEXT_TRACK_ID)
        text[4] = kAlternateTextTrackNum;
      // The size byte 0x9E stands for 30, and ID and size add two bytes to that, which makes 32:
      // 14 bytes from the literal and 18 characters of codec id. Another codec id would need both
      // the entry's size and the CodecID size, 0x92 for 18, changed with it.
      const size_t len = text.size();
      CHECK(len == 32);
      entries.insert(entries.end(), text.begin(), text.end());
    }

    const uint8_t kTracksId[] = {0x16, 0x54, 0xAE, 0x6B};
    segment.insert(segment.end(), kTracksId, kTracksId + sizeof(kTracksId));
    uint8_t tracks_size[8];
    // WriteInt64 uses eight bytes whatever the value, so the header has a fixed length. Without
    // any entries this is a Tracks element of size 0, which the test of an init segment without
    // tracks appends.
    WriteInt64(tracks_size, static_cast<int64_t>(entries.size()));
    segment.insert(segment.end(), tracks_size, tracks_size + 8);
    segment.insert(segment.end(), entries.begin(), entries.end());

    *size = static_cast<int>(segment.size());
    // The caller owns the new array. Its length comes back through size, as the pointer does not
    // carry it.
    buffer->reset(new uint8_t[segment.size()]);
    memcpy(buffer->get(), segment.data(), segment.size());
  }

  bool AppendInitSegmentWithSourceId(const std::string& source_id, int stream_flags) {
    std::unique_ptr<uint8_t[]> info_tracks;
    int info_tracks_size = 0;
    CreateInitSegment(stream_flags, false, false, &info_tracks, &info_tracks_size);
    return AppendData(source_id, info_tracks.get(), info_tracks_size);
  }

  bool AppendInitSegment(int stream_flags) {
    return AppendInitSegmentWithSourceId(kSourceId, stream_flags);
  }

  // Two log lines per audio or video track; a text track adds none. Call it before the append,
  // because gmock wants expectations set before the calls they describe.
  void ExpectInitMediaLogs(int stream_flags) {
    if (stream_flags & HAS_VIDEO) {
      EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video")));
      EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp8")));
    }
    if (stream_flags & HAS_AUDIO) {
      EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio")));
      EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "vorbis")));
    }
  }

  bool InitDemuxer(int stream_flags) {
    return InitDemuxerWithEncryptionInfo(stream_flags, false, false);
  }

  bool InitDemuxerWithEncryptionInfo(int stream_flags,
                                     bool is_audio_encrypted,
                                     bool is_video_encrypted) {
    // Flags of 0 select the failing case: the init segment has no tracks, no duration is expected,
    // the init callback gets an error and the function returns false. With flags, the result is
    // true once the init segment has been accepted.
    const base::TimeDelta expected_duration = stream_flags ? kDefaultDuration() : kNoTimestamp;
    EXPECT_CALL(*this, DemuxerOpened());

    if (is_audio_encrypted || is_video_encrypted) {
      CHECK(!is_audio_encrypted || stream_flags & HAS_AUDIO);
      CHECK(!is_video_encrypted || stream_flags & HAS_VIDEO);
      const int need_key_count = (is_audio_encrypted ? 1 : 0) + (is_video_encrypted ? 1 : 0);
      // Both tracks get the same ContentEncodings piece, so the same key id is reported once for
      // each encrypted track, twice when audio and video are both encrypted.
      EXPECT_CALL(*this, OnEncryptedMediaInitData(EmeInitDataType::WEBM, EncryptedMediaInitData()))
          .Times(need_key_count);
    }

    const PipelineStatus expected_status =
        stream_flags ? PIPELINE_OK : CHUNK_DEMUXER_ERROR_APPEND_FAILED;
    if (stream_flags) {
      ExpectInitMediaLogs(stream_flags);
      EXPECT_CALL(*this, InitSegmentReceivedMock(_));
    } else {
      // AddId falls back to audio and video when the flags are 0, so both codecs are reported
      // missing, along with the parse failure.
      EXPECT_CALL(*media_log_, DoAddEventLogString(InitSegmentMissesExpectedTrack("vorbis")));
      EXPECT_CALL(*media_log_, DoAddEventLogString(InitSegmentMissesExpectedTrack("vp8")));
      EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
    }

    // The order is Initialize, then AddId, then the append, and the expectations have to be in
    // place before the first of them, because DemuxerOpened and the init callback come out of
    // these calls.
    demuxer_->Initialize(&host_, CreateInitDoneCB(expected_duration, expected_status), true);

    if (AddId(kSourceId, stream_flags) != ChunkDemuxer::kOk)
      return false;

    std::unique_ptr<uint8_t[]> segment;
    int size = 0;
    CreateInitSegment(stream_flags, is_audio_encrypted, is_video_encrypted, &segment, &size);
    return AppendData(kSourceId, segment.get(), size);
  }

  bool InitDemuxerAudioAndVideoSources(const std::string& audio_id, const std::string& video_id) {
    return InitDemuxerAudioAndVideoSourcesText(audio_id, video_id, false);
  }

  bool InitDemuxerAudioAndVideoSourcesText(const std::string& audio_id,
                                           const std::string& video_id,
                                           bool has_text) {
    EXPECT_CALL(*this, DemuxerOpened());
    // The init callback is expected once for the two sources together: it runs when the second of
    // them has had its init segment. With has_text both sources carry a text track, and the caller
    // has to expect AddTextStream twice.
    demuxer_->Initialize(&host_, CreateInitDoneCB(kDefaultDuration(), PIPELINE_OK), true);

    if (AddId(audio_id, HAS_AUDIO) != ChunkDemuxer::kOk)
      return false;
    if (AddId(video_id, HAS_VIDEO) != ChunkDemuxer::kOk)
      return false;

    const int audio_flags = HAS_AUDIO | (has_text ? HAS_TEXT : 0);
    const int video_flags = HAS_VIDEO | (has_text ? HAS_TEXT : 0);
    ExpectInitMediaLogs(audio_flags);
    EXPECT_CALL(*this, InitSegmentReceivedMock(_));
    EXPECT_TRUE(AppendInitSegmentWithSourceId(audio_id, audio_flags));
    ExpectInitMediaLogs(video_flags);
    EXPECT_CALL(*this, InitSegmentReceivedMock(_));
    EXPECT_TRUE(AppendInitSegmentWithSourceId(video_id, video_flags));
    return true;
  }

  // Defined beside the config-change tests.
  bool InitDemuxerWithConfigChangeData();

  // Opens the demuxer on a whole file appended in 512-byte pieces, then reads
  // the first buffers of each stream: a failed append or read fails the test.
  bool ParseWebMFile(const std::string& filename,
                     const BufferTimestamps* timestamps,
                     const base::TimeDelta& duration,
                     int stream_flags = HAS_AUDIO | HAS_VIDEO) {
    // Log lines, and changes of the duration after the init callback, are left to the caller, who
    // sets those expectations before the call. The timestamps array has to end with a row that
    // holds kSkip in both fields, because the read loop has no other bound.
    EXPECT_CALL(*this, DemuxerOpened());
    demuxer_->Initialize(&host_, CreateInitDoneCB(duration, PIPELINE_OK), true);

    if (AddId(kSourceId, stream_flags) != ChunkDemuxer::kOk)
      return false;

    scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(filename);
    EXPECT_CALL(*this, InitSegmentReceivedMock(_));
    EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));

    // Within a row audio is read before video. Rows {0, 0}, {33, 23}, {kSkip, kSkip} read audio 0,
    // video 0, audio 23 and video 33, and then the loop stops.
    for (int i = 0; timestamps[i].audio_time_ms != kSkip || timestamps[i].video_time_ms != kSkip;
         i++) {
      bool audio_read_done = false;
      bool video_read_done = false;

      if (timestamps[i].audio_time_ms != kSkip) {
        ReadAudio(base::Bind(&OnReadDone,
                             base::TimeDelta::FromMilliseconds(timestamps[i].audio_time_ms),
                             &audio_read_done));
        EXPECT_TRUE(audio_read_done);
      }

      if (timestamps[i].video_time_ms != kSkip) {
        ReadVideo(base::Bind(&OnReadDone,
                             base::TimeDelta::FromMilliseconds(timestamps[i].video_time_ms),
                             &video_read_done));
        EXPECT_TRUE(video_read_done);
      }
    }
    return true;
  }

  // Clusters.

  std::unique_ptr<Cluster> kDefaultFirstCluster() { return GenerateCluster(0, 4); }
  // The two default clusters join up. The first holds audio 0, 23 and video 0, 33, ending at 46
  // and 66; this one continues with audio 46, 69, 92 and video 66, 99, ending at 115 and 132.
  // Buffered ranges are what both streams have, so they read [0,46) after the first and [0,115)
  // after the second.
  std::unique_ptr<Cluster> kDefaultSecondCluster() { return GenerateCluster(46, 66, 5); }

  std::unique_ptr<Cluster> GenerateCluster(int timecode, int block_count) {
    return GenerateCluster(timecode, timecode, block_count);
  }

  std::unique_ptr<Cluster> GenerateCluster(int first_audio_timecode,
                                           int first_video_timecode,
                                           int block_count) {
    return GenerateCluster(first_audio_timecode, first_video_timecode, block_count, false);
  }

  // Audio and video interleaved by time; every block but the last of each
  // track a SimpleBlock, every audio block and only the first video block
  // a key frame.
  std::unique_ptr<Cluster> GenerateCluster(int first_audio_timecode,
                                           int first_video_timecode,
                                           int block_count,
                                           bool unknown_size) {
    CHECK_GT(block_count, 0);
    BlockHeap blocks;
    // A single block is an audio block, and the video timecode is not used. It states its
    // duration, so no estimate gets logged.
    if (block_count == 1) {
      blocks.Push(BlockInfo(kAudioTrackNum, first_audio_timecode, kWebMFlagKeyframe,
                            kAudioBlockDuration));
      return GenerateCluster(blocks.TakeAscending(), unknown_size);
    }

    int audio_timecode = first_audio_timecode;
    int video_timecode = first_video_timecode;
    int video_flag = kWebMFlagKeyframe;
    // Places all but two of the blocks, each time for the stream that is behind, audio on a tie.
    // GenerateCluster(0, 0, 4) puts audio 0 and video 0 here, and the closing blocks become audio
    // 23 and video 33. With a count of 2 the loop does not run, and the cluster has one block per
    // stream.
    for (int i = 0; i < block_count - 2; i++) {
      if (audio_timecode <= video_timecode) {
        blocks.Push(BlockInfo(kAudioTrackNum, audio_timecode, kWebMFlagKeyframe, 0));
        audio_timecode += kAudioBlockDuration;
        continue;
      }
      blocks.Push(BlockInfo(kVideoTrackNum, video_timecode, video_flag, 0));
      video_flag = 0;
      video_timecode += kVideoBlockDuration;
    }

    // The last block of each track says its duration.
    blocks.Push(
        BlockInfo(kAudioTrackNum, audio_timecode, kWebMFlagKeyframe, kAudioBlockDuration));
    // This block can be earlier than the audio block pushed just before it: GenerateCluster(0, 25,
    // 8) closes with audio 92 and then video 91. The heap brings them into time order, without
    // which the parser would reject the cluster.
    blocks.Push(BlockInfo(kVideoTrackNum, video_timecode, video_flag, kVideoBlockDuration));
    return GenerateCluster(blocks.TakeAscending(), unknown_size);
  }

  std::unique_ptr<Cluster> GenerateCluster(const std::vector<BlockInfo>& blocks,
                                           bool unknown_size) {
    CHECK_GT(blocks.size(), 0u);
    ClusterBuilder cb;
    const std::vector<uint8_t> data(kBlockSize, 0);
    // The first block's time becomes the cluster timecode, so the blocks have to come in ascending
    // order. A block earlier than the first would get a negative offset and a block earlier than
    // its predecessor would go backwards, and the parser fails on both.
    cb.SetClusterTimecode(blocks[0].timestamp_in_ms);
    for (const BlockInfo& block : blocks) {
      // A SimpleBlock has no field for a duration. Its payload is ten zero bytes for video too;
      // whether it is a key frame is told by the flags alone.
      if (block.duration == 0) {
        cb.AddSimpleBlock(block.track_number, block.timestamp_in_ms, block.flags, data.data(),
                          kBlockSize);
        continue;
      }
      const bool is_key_frame = (block.flags & kWebMFlagKeyframe) != 0;
      const uint8_t* payload = data.data();
      int payload_size = kBlockSize;
      // A video group gets the VP8 payload that goes with its key-frame flag. Audio and text
      // groups keep the ten zero bytes.
      if (block.track_number == kVideoTrackNum || block.track_number == kAlternateVideoTrackNum) {
        payload = is_key_frame ? kVP8Keyframe : kVP8Interframe;
        payload_size = is_key_frame ? sizeof(kVP8Keyframe) : sizeof(kVP8Interframe);
      }
      cb.AddBlockGroup(block.track_number, block.timestamp_in_ms, block.duration, block.flags,
                       is_key_frame, payload, payload_size);
    }
    return unknown_size ? cb.FinishWithUnknownSize() : cb.Finish();
  }

  std::unique_ptr<Cluster> GenerateSingleStreamCluster(int timecode,
                                                       int end_timecode,
                                                       int track_number,
                                                       int block_duration) {
    CHECK_GT(end_timecode, timecode);
    const std::vector<uint8_t> data(kBlockSize, 0);
    ClusterBuilder cb;
    cb.SetClusterTimecode(timecode);
    // The last block is kept out of the loop and written as a BlockGroup with a duration, so that
    // nothing has to be estimated. From 0 to 92 in steps of 23 this writes SimpleBlocks at 0, 23
    // and 46 and a group at 69. The span should be a multiple of the block duration: from 0 to 100
    // in steps of 30 the last block starts at 90 and ends at 120.
    for (; timecode < end_timecode - block_duration; timecode += block_duration) {
      cb.AddSimpleBlock(track_number, timecode, kWebMFlagKeyframe, data.data(), kBlockSize);
    }
    if (track_number == kVideoTrackNum) {
      cb.AddBlockGroup(track_number, timecode, block_duration, kWebMFlagKeyframe, true,
                       kVP8Keyframe, sizeof(kVP8Keyframe));
    } else {
      cb.AddBlockGroup(track_number, timecode, block_duration, kWebMFlagKeyframe, true,
                       data.data(), kBlockSize);
    }
    return cb.Finish();
  }

  // A cluster that holds its timecode and no blocks, for segments in which a track has no frames.
  std::unique_ptr<Cluster> GenerateEmptyCluster(int timecode) {
    ClusterBuilder cb;
    cb.SetClusterTimecode(timecode);
    return cb.Finish();
  }

  // One token per block: a timestamp, an optional "D" and duration (last
  // block only), an optional "K" for a key frame. Text blocks last 100 ms
  // and, as audio blocks, must be key frames.
  void ParseBlockDescriptions(int track_number,
                              const std::string& block_descriptions,
                              std::vector<BlockInfo>* blocks) {
    // Tokens are separated by one space. kSplitAll keeps the empty token that a double space would
    // give, and the number check below then stops the test. An empty description gives no tokens
    // and therefore no blocks.
    const std::vector<std::string> timestamps = base::SplitString(
        block_descriptions, " ", base::kTrimWhitespace, base::kSplitAll);
    for (size_t i = 0; i < timestamps.size(); ++i) {
      std::string timestamp_str = timestamps[i];
      BlockInfo block_info;
      block_info.track_number = track_number;
      block_info.flags = 0;
      block_info.duration = 0;

      // The suffixes come off from the right, so K has to be the last character. "140D20K" loses
      // its K and is marked as a key frame, then splits at D into the duration 20 and the
      // timestamp 140.
      if (base::EndsWith(timestamp_str, "K", base::CompareCase::kSensitive)) {
        block_info.flags = kWebMFlagKeyframe;
        timestamp_str = timestamp_str.substr(0, timestamps[i].length() - 1);
      }

      const size_t duration_pos = timestamp_str.find('D');
      const bool explicit_duration = duration_pos != std::string::npos;
      const bool is_last_block = i + 1 == timestamps.size();
      CHECK(!explicit_duration || is_last_block);
      if (explicit_duration) {
        CHECK(base::StringToInt(timestamp_str.substr(duration_pos + 1), &block_info.duration));
        timestamp_str = timestamp_str.substr(0, duration_pos);
      }
      CHECK(base::StringToInt(timestamp_str, &block_info.timestamp_in_ms));

      if (track_number == kTextTrackNum || track_number == kAlternateTextTrackNum) {
        // A duration other than 0 makes each text block a BlockGroup, so no estimate is logged for
        // text.
        block_info.duration = kTextBlockDuration;
        // This ASSERT and the one for audio return from this function alone. The blocks parsed so
        // far stay in the vector, and the caller goes on with them.
        ASSERT_EQ(kWebMFlagKeyframe, block_info.flags)
            << "Text block with timestamp " << block_info.timestamp_in_ms
            << " was not marked as a key frame."
            << " All text blocks must be key frames";
      }
      if (track_number == kAudioTrackNum || track_number == kAlternateAudioTrackNum) {
        ASSERT_TRUE(block_info.flags & kWebMFlagKeyframe);
      }

      blocks->push_back(block_info);
    }
  }

  std::unique_ptr<Cluster> GenerateMuxedCluster(const std::vector<MuxedStreamInfo>& msi) {
    // The tracks are parsed one by one and merged by time in the heap, so the order in which the
    // caller lists them does not have to follow the timestamps.
    BlockHeap heap;
    for (const MuxedStreamInfo& info : msi) {
      std::vector<BlockInfo> track_blocks;
      ParseBlockDescriptions(info.track_number, info.block_descriptions, &track_blocks);
      for (const BlockInfo& block : track_blocks)
        heap.Push(block);
      // Building the cluster also sets the log expectation, so a cluster that is built here has to
      // be appended too, or the expected estimate stays unmet.
      if (info.last_blocks_estimated_duration != -1) {
        EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                                     info.last_blocks_estimated_duration)));
      }
    }
    return GenerateCluster(heap.TakeAscending(), false);
  }

  bool AppendCluster(const std::string& source_id, std::unique_ptr<Cluster> cluster) {
    return AppendData(source_id, cluster->data(), cluster->size());
  }

  bool AppendCluster(std::unique_ptr<Cluster> cluster) {
    return AppendCluster(kSourceId, std::move(cluster));
  }

  bool AppendCluster(int timecode, int block_count) {
    return AppendCluster(GenerateCluster(timecode, block_count));
  }

  void AppendSingleStreamCluster(const std::string& source_id,
                                 int track_number,
                                 int timecode,
                                 int block_count) {
    // Stays 0 for a number that is none of the six track numbers, and the ASSERT below then ends
    // the helper.
    int block_duration = 0;
    switch (track_number) {
      case kVideoTrackNum:
      case kAlternateVideoTrackNum:
        block_duration = kVideoBlockDuration;
        break;
      case kAudioTrackNum:
      case kAlternateAudioTrackNum:
        block_duration = kAudioBlockDuration;
        break;
      case kTextTrackNum:
      case kAlternateTextTrackNum:
        block_duration = kTextBlockDuration;
        break;
    }
    ASSERT_NE(block_duration, 0);
    // The blocks lie end to end: ten video blocks from 0 cover 0 to 330.
    const int end_timecode = timecode + block_count * block_duration;
    ASSERT_TRUE(AppendCluster(
        source_id,
        GenerateSingleStreamCluster(timecode, end_timecode, track_number, block_duration)));
  }

  void AppendSingleStreamCluster(const std::string& source_id,
                                 int track_number,
                                 const std::string& cluster_description) {
    // The blocks go into the cluster as described, without the heap, so the description itself has
    // to be in ascending order. When its last block gives no duration, the test has to set the
    // expectation for the estimate, which GenerateMuxedCluster would do by itself.
    std::vector<BlockInfo> blocks;
    ParseBlockDescriptions(track_number, cluster_description, &blocks);
    ASSERT_TRUE(AppendCluster(source_id, GenerateCluster(blocks, false)));
  }

  void AppendMuxedCluster(const MuxedStreamInfo& msi_1, const MuxedStreamInfo& msi_2) {
    AppendMuxedCluster(std::vector<MuxedStreamInfo>{msi_1, msi_2});
  }

  void AppendMuxedCluster(const MuxedStreamInfo& msi_1,
                          const MuxedStreamInfo& msi_2,
                          const MuxedStreamInfo& msi_3) {
    AppendMuxedCluster(std::vector<MuxedStreamInfo>{msi_1, msi_2, msi_3});
  }

  void AppendMuxedCluster(const std::vector<MuxedStreamInfo>& msi) {
    ASSERT_TRUE(AppendCluster(kSourceId, GenerateMuxedCluster(msi)));
  }

  // Reads and checks.

  void Read(DemuxerStream::Type type, const DemuxerStream::ReadCB& read_cb) {
    // The demuxer must have a stream of this type. If data is ready, the callback runs before this
    // returns. If not, the read stays pending and its callback comes with a later append, an
    // abort, the end of the stream or the shutdown.
    GetStream(type)->Read(read_cb);
    base::RunLoop().RunUntilIdle();
  }

  void ReadAudio(const DemuxerStream::ReadCB& read_cb) { Read(DemuxerStream::AUDIO, read_cb); }
  void ReadVideo(const DemuxerStream::ReadCB& read_cb) { Read(DemuxerStream::VIDEO, read_cb); }

  void ExpectRead(DemuxerStream::Type type, int64_t timestamp_in_ms) {
    // The expectation is added right before the read and asks for a single buffer, so a series of
    // calls checks a series of buffers. A read that finds no data does not fail here: the missing
    // call shows when the mock is verified.
    EXPECT_CALL(*this, ReadDone(DemuxerStream::kOk, HasTimestamp(timestamp_in_ms)));
    GetStream(type)->Read(base::Bind(&ChunkDemuxerTest::ReadDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  // |count| reads in time order across both streams, audio first on a tie,
  // stepping by each stream's block duration.
  void ExpectInterleavedReads(int audio_time, int video_time, int count) {
    // From 161 and 171 the reads go audio 161, video 171, audio 184 and so on. It is the rule by
    // which GenerateCluster places blocks, so the sequence matches what such a cluster delivers.
    for (int i = 0; i < count; i++) {
      if (audio_time <= video_time) {
        ExpectRead(DemuxerStream::AUDIO, audio_time);
        audio_time += kAudioBlockDuration;
      } else {
        ExpectRead(DemuxerStream::VIDEO, video_time);
        video_time += kVideoBlockDuration;
      }
    }
  }

  void ExpectEndOfStream(DemuxerStream::Type type) {
    // Also works for a read that cannot complete yet. In DifferentStreamTimecodesOutOfRange the
    // end of stream arrives with the shutdown in the fixture's destructor, before the mocks are
    // verified.
    EXPECT_CALL(*this, ReadDone(DemuxerStream::kOk, IsEndOfStream()));
    GetStream(type)->Read(base::Bind(&ChunkDemuxerTest::ReadDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void ExpectConfigChanged(DemuxerStream::Type type) {
    // The buffer argument is left open. After this result the new configuration can be taken from
    // the stream, and the next read goes on with buffers.
    EXPECT_CALL(*this, ReadDone(DemuxerStream::kConfigChanged, _));
    GetStream(type)->Read(base::Bind(&ChunkDemuxerTest::ReadDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void CheckExpectedRanges(const Ranges<base::TimeDelta>& r, const std::string& expected) {
    // Writes the ranges as half-open intervals in whole milliseconds: "{ [0,46) [100,146) }" is
    // two ranges, "{ }" none. Fractions of a millisecond are dropped, so ranges that differ by
    // less can print alike.
    std::stringstream ss;
    ss << "{ ";
    for (size_t i = 0; i < r.size(); ++i)
      ss << "[" << r.start(i).InMilliseconds() << "," << r.end(i).InMilliseconds() << ") ";
    ss << "}";
    EXPECT_EQ(expected, ss.str());
  }

  void CheckExpectedRanges(const std::string& expected) {
    // The ranges of the source and those of the whole demuxer have to agree, which fits tests
    // where kSourceId is the one source. With two sources, use the overloads that take a Ranges
    // object or a stream type.
    CheckExpectedRanges(demuxer_->GetBufferedRanges(kSourceId), expected);
    CheckExpectedRanges(demuxer_->GetBufferedRanges(), expected);
  }

  void CheckExpectedRanges(DemuxerStream::Type type, const std::string& expected) {
    // The ranges of one stream by itself, before they are intersected with those of the other
    // stream.
    ChunkDemuxerStream* stream = static_cast<ChunkDemuxerStream*>(GetStream(type));
    CheckExpectedRanges(stream->GetBufferedRanges(kDefaultDuration()), expected);
  }

  // Reads as many buffers as |expected| has tokens, or up to the first read
  // that does not complete with data, and compares their text.
  void CheckExpectedBuffers(DemuxerStream* stream, const std::string& expected) {
    // The number of tokens sets the number of reads, and reads consume buffers: a second check
    // goes on where this one stopped, and buffers after the last token go unnoticed. "0K 30"
    // stands for a key frame at 0 followed by a frame at 30 that is not one.
    const std::vector<std::string> tokens =
        base::SplitString(expected, " ", base::kTrimWhitespace, base::kSplitAll);
    std::stringstream ss;
    for (size_t i = 0; i < tokens.size(); ++i) {
      scoped_refptr<ReadResult> result(new ReadResult());
      stream->Read(base::Bind(&StoreReadResult, result));
      base::RunLoop().RunUntilIdle();
      // Stops on a read that waits, is aborted, reports a new configuration or reaches the end of
      // the stream. The text built so far is then shorter than the expected one, so the comparison
      // below fails and shows how far the stream got.
      if (!result->done || result->status != DemuxerStream::kOk || !result->buffer ||
          result->buffer->end_of_stream()) {
        break;
      }
      if (i > 0)
        ss << " ";
      ss << result->buffer->timestamp().InMilliseconds();
      if (result->buffer->is_key_frame())
        ss << "K";
      // P marks a preroll buffer, known by an infinite first discard padding. The padding is
      // looked at only where the token ends in P, so a token without it does not rule a preroll
      // buffer out.
      if (base::EndsWith(tokens[i], "P", base::CompareCase::kSensitive)) {
        ASSERT_EQ(kInfiniteDuration, result->buffer->discard_padding().first);
        ASSERT_EQ(base::TimeDelta(), result->buffer->discard_padding().second);
        ss << "P";
      }
    }
    EXPECT_EQ(expected, ss.str());
  }

  void ReadUntilNotOkOrEndOfStream(DemuxerStream::Type type,
                                   DemuxerStream::Status* status,
                                   base::TimeDelta* last_timestamp) {
    DemuxerStream* stream = GetStream(type);
    *last_timestamp = kNoTimestamp;
    while (true) {
      scoped_refptr<ReadResult> result(new ReadResult());
      stream->Read(base::Bind(&StoreReadResult, result));
      base::RunLoop().RunUntilIdle();
      *status = result->status;
      // The end of the stream leaves kOk in status, a new configuration leaves kConfigChanged, and
      // a read that still waits leaves the kAborted that a ReadResult starts with. When no buffer
      // came before that, last_timestamp stays kNoTimestamp.
      if (!result->done || result->status != DemuxerStream::kOk || !result->buffer ||
          result->buffer->end_of_stream()) {
        return;
      }
      *last_timestamp = result->buffer->timestamp();
    }
  }

  // Opens the demuxer with one WebM source of VP9 and Vorbis and expects
  // the logs of its initialization segment.
  void InitVp9VorbisSource() {
    // Call this through ASSERT_NO_FATAL_FAILURE: the ASSERT below would otherwise end this
    // function and let the test run on with no source. Range notifications are allowed up front,
    // for as many as come, so that a caller may append with AppendDataDirectly.
    EXPECT_CALL(*this, DemuxerOpened());
    EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
    EXPECT_CALL(host_, OnBufferedTimeRangesChanged(_)).Times(AnyNumber());
    demuxer_->Initialize(&host_, CreateInitDoneCB(PIPELINE_OK), true);
    ASSERT_EQ(ChunkDemuxer::kOk, AddId(kSourceId, "video/webm", "vorbis,vp9"));
    EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "vorbis")));
    EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp9")));
    EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  }

  // Reads up to the end of the stream or a read that waits, as at a gap;
  // returns how many frames came and how long they last together.
  int ReadAvailableFrames(DemuxerStream::Type type, base::TimeDelta* duration) {
    // A read that waits counts as the end, so a gap in the data shows as a frame count that is too
    // low. A config change ends the count in the same way.
    DemuxerStream* stream = GetStream(type);
    int frames = 0;
    *duration = base::TimeDelta();
    while (true) {
      scoped_refptr<ReadResult> result(new ReadResult());
      stream->Read(base::Bind(&StoreReadResult, result));
      base::RunLoop().RunUntilIdle();
      if (!result->done || result->status != DemuxerStream::kOk ||
          result->buffer->end_of_stream()) {
        return frames;
      }
      ++frames;
      *duration += result->buffer->duration();
    }
  }

  // Seeks to |time| and expects the seek to complete with PIPELINE_OK.
  void Seek(base::TimeDelta time) {
    // StartWaitingForSeek has to come before Seek. When the data at that time is not there yet,
    // this returns with the seek still pending, and the append that supplies the data completes
    // it. Tests use that to seek first and append afterwards.
    demuxer_->StartWaitingForSeek(time);
    demuxer_->Seek(time, NewExpectedStatusCB(PIPELINE_OK));
    base::RunLoop().RunUntilIdle();
  }

  // Reads waiting at the end of the data are answered while the loop runs, so their flags can be
  // checked right after this call.
  void MarkEndOfStream(PipelineStatus status) {
    demuxer_->MarkEndOfStream(status);
    base::RunLoop().RunUntilIdle();
  }

  // Members are destroyed in reverse order: the demuxer goes first, then the media log, the host
  // and the message loop that it works with. Keep the loop at the top and the demuxer below the
  // mocks.
  base::MessageLoop message_loop_;
  MockDemuxerHost host_;
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  std::unique_ptr<ChunkDemuxer> demuxer_;
  // From zero to infinity unless a test narrows the window. The appends read both members, so a
  // change affects later appends and not the frames already buffered.
  base::TimeDelta append_window_start_for_next_append_;
  base::TimeDelta append_window_end_for_next_append_ = kInfiniteDuration;
  // One offset per source id, zero until SetTimestampOffset changes it. Adding a source does not
  // move the entries of the others in a std::map, so a pointer to an entry stays valid.
  std::map<std::string, base::TimeDelta> timestamp_offset_map_;

 private:
  static std::vector<uint8_t> BytesOf(const scoped_refptr<DecoderBuffer>& buffer) {
    return std::vector<uint8_t>(buffer->data(), buffer->data() + buffer->data_size());
  }

  // Appends the entry of |file| with its track number set to |number|, and
  // the ContentEncodings piece as its last child when encrypted.
  static void AppendTrackEntry(const char* file,
                               int default_number,
                               int number,
                               bool encrypted,
                               std::vector<uint8_t>* entries) {
    std::vector<uint8_t> entry = BytesOf(ReadTestDataFile(file));
    // Stops before the byte is overwritten if the data file is not laid out as the constants say.
    // The size 0x81 means one byte of content, so a number that fits in seven bits replaces the
    // old one without changing any size.
    CHECK_EQ(kWebMIdTrackNumber, entry[kTrackNumberOffset - 2]);
    CHECK_EQ(0x81, entry[kTrackNumberOffset - 1]);
    CHECK_EQ(default_number, entry[kTrackNumberOffset]);
    entry[kTrackNumberOffset] = static_cast<uint8_t>(number);
    if (encrypted) {
      const std::vector<uint8_t> encodings = BytesOf(ReadTestDataFile("webm_content_encodings"));
      // The entry has grown, so its size is rewritten in place; it counts what follows the nine
      // bytes of ID and size. An entry of 100 bytes with 50 bytes of encodings gets the size 141.
      // The size of the enclosing Tracks element is computed later from the finished entries.
      entry.insert(entry.end(), encodings.begin(), encodings.end());
      WriteInt64(&entry[1], static_cast<int64_t>(entry.size()) - kTrackEntryHeaderSize);
    }
    entries->insert(entries->end(), entry.begin(), entry.end());
  }
};

TEST_F(ChunkDemuxerTest, Init) {
  InSequence s;

  // Every mix of audio and video, each clear or encrypted.
  for (int i = 0; i < 16; i++) {
    // Bits 0 and 1 of i are the stream flags, bits 2 and 3 ask for encrypted audio and video. i =
    // 7 is audio and video with encrypted audio; i = 4 asks for encrypted audio without an audio
    // track and is skipped. Nine of the sixteen values remain.
    const int stream_flags = i & (HAS_AUDIO | HAS_VIDEO);
    const bool is_audio_encrypted = (i & 4) != 0;
    const bool is_video_encrypted = (i & 8) != 0;
    if ((is_audio_encrypted && !(stream_flags & HAS_AUDIO)) ||
        (is_video_encrypted && !(stream_flags & HAS_VIDEO))) {
      continue;
    }
    SCOPED_TRACE(i);

    CreateNewDemuxer();
    if (stream_flags) {
      ASSERT_TRUE(InitDemuxerWithEncryptionInfo(stream_flags, is_audio_encrypted,
                                                is_video_encrypted));
    } else {
      // i = 0 is an init segment without tracks, given to a source that expects audio and video.
      // The append fails, and the checks below then find neither stream.
      ASSERT_FALSE(InitDemuxerWithEncryptionInfo(stream_flags, false, false));
    }

    DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
    if (stream_flags & HAS_AUDIO) {
      ASSERT_TRUE(audio_stream);
      const AudioDecoderConfig& config = audio_stream->audio_decoder_config();
      EXPECT_EQ(kCodecVorbis, config.codec());
      // Four bytes per channel go with the planar 32-bit float format checked further down.
      EXPECT_EQ(4, config.bytes_per_channel());
      EXPECT_EQ(CHANNEL_LAYOUT_STEREO, config.channel_layout());
      EXPECT_EQ(44100, config.samples_per_second());
      EXPECT_FALSE(config.extra_data().empty());
      EXPECT_EQ(kSampleFormatPlanarF32, config.sample_format());
      EXPECT_EQ(is_audio_encrypted, config.is_encrypted());
      // Audio can be cut at the edge of the append window, and the check for video expects the
      // opposite. The effect shows in the AppendWindow tests, where audio ranges end exactly at
      // the window and video frames are kept or dropped whole.
      EXPECT_TRUE(
          static_cast<ChunkDemuxerStream*>(audio_stream)->supports_partial_append_window_trimming());
    } else {
      EXPECT_FALSE(audio_stream);
    }

    DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);
    if (stream_flags & HAS_VIDEO) {
      ASSERT_TRUE(video_stream);
      EXPECT_EQ(is_video_encrypted, video_stream->video_decoder_config().is_encrypted());
      EXPECT_FALSE(
          static_cast<ChunkDemuxerStream*>(video_stream)->supports_partial_append_window_trimming());
    } else {
      EXPECT_FALSE(video_stream);
    }

    ShutdownDemuxer();
    // With the pointer cleared, CreateNewDemuxer finds no old demuxer to shut down in the next
    // round.
    demuxer_.reset();
  }
}

TEST_F(ChunkDemuxerTest, InitText) {
  for (int i = 0; i < 2; i++) {
    const bool has_audio = i == 1;
    SCOPED_TRACE(has_audio);
    CreateNewDemuxer();
    DemuxerStream* text_stream = nullptr;
    TextTrackConfig text_config;
    // Text streams are announced to the host together with their configuration, so the test saves
    // both arguments. The demuxer keeps the stream; the saved pointer must not be used after
    // demuxer_.reset() at the end of the round.
    EXPECT_CALL(host_, AddTextStream(_, _))
        .WillOnce(testing::DoAll(SaveArg<0>(&text_stream), SaveArg<1>(&text_config)));
    const int stream_flags = HAS_VIDEO | HAS_TEXT | (has_audio ? HAS_AUDIO : 0);
    ASSERT_TRUE(InitDemuxerWithEncryptionInfo(stream_flags, false, false));
    ASSERT_TRUE(text_stream);
    EXPECT_EQ(DemuxerStream::TEXT, text_stream->type());
    EXPECT_EQ(kTextSubtitles, text_config.kind());
    EXPECT_FALSE(
        static_cast<ChunkDemuxerStream*>(text_stream)->supports_partial_append_window_trimming());

    DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
    if (has_audio) {
      ASSERT_TRUE(audio_stream);
      const AudioDecoderConfig& config = audio_stream->audio_decoder_config();
      EXPECT_EQ(kCodecVorbis, config.codec());
      EXPECT_EQ(4, config.bytes_per_channel());
      EXPECT_EQ(CHANNEL_LAYOUT_STEREO, config.channel_layout());
      EXPECT_EQ(44100, config.samples_per_second());
      EXPECT_FALSE(config.extra_data().empty());
      EXPECT_EQ(kSampleFormatPlanarF32, config.sample_format());
      EXPECT_FALSE(config.is_encrypted());
      EXPECT_TRUE(
          static_cast<ChunkDemuxerStream*>(audio_stream)->supports_partial_append_window_trimming());
    } else {
      EXPECT_FALSE(audio_stream);
    }

    DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);
    ASSERT_TRUE(video_stream);
    EXPECT_FALSE(video_stream->video_decoder_config().is_encrypted());
    EXPECT_FALSE(
        static_cast<ChunkDemuxerStream*>(video_stream)->supports_partial_append_window_trimming());

    ShutdownDemuxer();
    demuxer_.reset();
  }
}

// A second init segment that renumbers the text track from 3 to 6 goes on feeding the same stream:
// AddTextStream is expected once, and the pointer saved then delivers cues from before and after
// the change.
TEST_F(ChunkDemuxerTest, SingleTextTrackIdChange) {
  CreateNewDemuxer();
  DemuxerStream* text_stream = nullptr;
  EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
  ASSERT_TRUE(InitDemuxerWithEncryptionInfo(HAS_TEXT | HAS_AUDIO | HAS_VIDEO, false, false));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(audio_stream);
  ASSERT_TRUE(video_stream);
  ASSERT_TRUE(text_stream);

  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "0K 23K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "0K 30", 30),
                     MuxedStreamInfo(kTextTrackNum, "10K"));
  CheckExpectedRanges("{ [0,46) }");

  std::unique_ptr<uint8_t[]> info_tracks;
  int info_tracks_size = 0;
  CreateInitSegment(HAS_TEXT | HAS_AUDIO | HAS_VIDEO | USE_ALTERNATE_TEXT_TRACK_ID, false, false,
                    &info_tracks, &info_tracks_size);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendDataDirectly(kSourceId, info_tracks.get(), info_tracks_size));

  // The lone video block has no neighbour to measure against, and 63 is the estimate to expect;
  // the two audio blocks are 23 apart. Audio ends at 69 + 23 = 92 and video at 60 + 63 = 123, so
  // the common range ends at 92.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "46K 69K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "60K", 63),
                     MuxedStreamInfo(kAlternateTextTrackNum, "45K"));
  CheckExpectedRanges("{ [0,92) }");
  CheckExpectedBuffers(audio_stream, "0K 23K 46K 69K");
  CheckExpectedBuffers(video_stream, "0K 30 60K");
  CheckExpectedBuffers(text_stream, "10K 45K");

  ShutdownDemuxer();
}

// The same for audio, renumbered from 2 to 5, and video, from 1 to 4. The stream pointers taken
// before the change deliver the buffers of both numberings one after the other.
TEST_F(ChunkDemuxerTest, AudioVideoTrackIdsChange) {
  CreateNewDemuxer();
  ASSERT_TRUE(InitDemuxerWithEncryptionInfo(HAS_AUDIO | HAS_VIDEO, false, false));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(audio_stream);
  ASSERT_TRUE(video_stream);

  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "0K 23K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "0K 30", 30));
  CheckExpectedRanges("{ [0,46) }");

  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendInitSegment(HAS_AUDIO | HAS_VIDEO | USE_ALTERNATE_AUDIO_TRACK_ID |
                                USE_ALTERNATE_VIDEO_TRACK_ID));
  AppendMuxedCluster(MuxedStreamInfo(kAlternateAudioTrackNum, "46K 69K", 63),
                     MuxedStreamInfo(kAlternateVideoTrackNum, "60K", 23));
  CheckExpectedRanges("{ [0,92) }");
  CheckExpectedBuffers(audio_stream, "0K 23K 46K 69K");
  CheckExpectedBuffers(video_stream, "0K 30 60K");

  ShutdownDemuxer();
}

TEST_F(ChunkDemuxerTest, InitSegmentSetsNeedRandomAccessPointFlag) {
  // After each init segment every track starts again at a key frame.
  CreateNewDemuxer();
  DemuxerStream* text_stream = nullptr;
  EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
  ASSERT_TRUE(InitDemuxerWithEncryptionInfo(HAS_TEXT | HAS_AUDIO | HAS_VIDEO, false, false));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);
  ASSERT_TRUE(audio_stream && video_stream && text_stream);

  // The video block at 0 is not a key frame and is dropped, so video begins at 30K. The ranges end
  // with the audio, at 23 + 23 = 46.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "23K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "0 30K", 30),
                     MuxedStreamInfo(kTextTrackNum, "25K 40K"));
  CheckExpectedRanges("{ [23,46) }");

  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendInitSegment(HAS_TEXT | HAS_AUDIO | HAS_VIDEO));
  // The video block at 60 comes after the key frame at 30 and would continue its group if the
  // clusters followed each other directly. With the init segment between them it is dropped, and
  // video goes on at 90K.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "46K 69K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "60 90K", 30),
                     MuxedStreamInfo(kTextTrackNum, "80K 90K"));
  CheckExpectedRanges("{ [23,92) }");

  CheckExpectedBuffers(audio_stream, "23K 46K 69K");
  CheckExpectedBuffers(video_stream, "30K 90K");
  CheckExpectedBuffers(text_stream, "25K 40K 80K 90K");
}

// One of two sources has had its init segment, so initialization is still open when the demuxer
// shuts down. The callback is bound without an expectation, as the test does not ask for a
// particular result.
TEST_F(ChunkDemuxerTest, Shutdown_BeforeAllInitSegmentsAppended) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(
      &host_, base::Bind(&ChunkDemuxerTest::DemuxerInitialized, base::Unretained(this)), true);

  EXPECT_EQ(AddId("audio", HAS_AUDIO), ChunkDemuxer::kOk);
  EXPECT_EQ(AddId("video", HAS_VIDEO), ChunkDemuxer::kOk);

  ExpectInitMediaLogs(HAS_AUDIO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendInitSegmentWithSourceId("audio", HAS_AUDIO));

  ShutdownDemuxer();
}

// The same state reached from the other side: the source with video and text is ready, the audio
// source is not. The text stream is announced at once, without waiting for the initialization to
// finish.
TEST_F(ChunkDemuxerTest, Shutdown_BeforeAllInitSegmentsAppendedText) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(
      &host_, base::Bind(&ChunkDemuxerTest::DemuxerInitialized, base::Unretained(this)), true);

  EXPECT_EQ(AddId("audio", HAS_AUDIO), ChunkDemuxer::kOk);
  EXPECT_EQ(AddId("video_and_text", HAS_VIDEO), ChunkDemuxer::kOk);

  EXPECT_CALL(host_, AddTextStream(_, _)).Times(1);
  ExpectInitMediaLogs(HAS_VIDEO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendInitSegmentWithSourceId("video_and_text", HAS_VIDEO | HAS_TEXT));

  ShutdownDemuxer();
}

// A read pending on each stream when the demuxer shuts down ends with end of
// stream.
TEST_F(ChunkDemuxerTest, Shutdown_EndOfStreamWhileWaitingForData) {
  DemuxerStream* text_stream = nullptr;
  EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO | HAS_TEXT));

  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  bool audio_read_done = false;
  bool video_read_done = false;
  bool text_read_done = false;
  audio_stream->Read(base::Bind(&OnReadDone_EOSExpected, &audio_read_done));
  video_stream->Read(base::Bind(&OnReadDone_EOSExpected, &video_read_done));
  text_stream->Read(base::Bind(&OnReadDone_EOSExpected, &text_read_done));
  base::RunLoop().RunUntilIdle();

  // The demuxer has had an init segment but no media, so the three reads have to wait here.
  // Without these checks, the ones after the shutdown would not show that the shutdown ended them.
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);
  EXPECT_FALSE(text_read_done);

  ShutdownDemuxer();

  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);
  EXPECT_TRUE(text_read_done);
}

// A seek past the buffered audio waits for the append that supplies it.
TEST_F(ChunkDemuxerTest, AppendDataAfterSeek) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));

  InSequence s;

  // The sequence puts checkpoint 1 before checkpoint 2, with the second append between them. Audio
  // of the first cluster covers [0,46), so the seek to 46 is still open at checkpoint 1; the
  // second cluster starts its audio at 46 and completes it.
  EXPECT_CALL(*this, Checkpoint(1));

  Seek(base::TimeDelta::FromMilliseconds(46));

  EXPECT_CALL(*this, Checkpoint(2));

  Checkpoint(1);

  ASSERT_TRUE(AppendCluster(kDefaultSecondCluster()));

  base::RunLoop().RunUntilIdle();

  Checkpoint(2);
}

// Initialization has completed, so the failure goes to the host as an error. ParseErrorDuringInit
// shows the other case, where the init callback gets it.
TEST_F(ChunkDemuxerTest, ErrorWhileParsingClusterAfterInit) {
  InSequence s;
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));

  EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  AppendGarbage();
}

// A seek while a cluster is half parsed leaves the parser where it was.
TEST_F(ChunkDemuxerTest, SeekWhileParsingCluster) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));

  InSequence s;

  // Six blocks: audio 0, 23, 46 and video 0, 33, 66. The video block at 66 is the one cut off
  // below.
  std::unique_ptr<Cluster> cluster_a(GenerateCluster(0, 6));

  // All but the last 11 bytes: the last block is incomplete.
  const int first_append_size = cluster_a->size() - 11;
  const int second_append_size = cluster_a->size() - first_append_size;
  ASSERT_TRUE(AppendData(cluster_a->data(), first_append_size));

  ExpectRead(DemuxerStream::AUDIO, 0);
  ExpectRead(DemuxerStream::VIDEO, 0);
  ExpectRead(DemuxerStream::AUDIO, kAudioBlockDuration);

  Seek(base::TimeDelta::FromSeconds(5));

  // The rest of the cluster has to parse although a seek came between its two parts. A parser that
  // had been reset would take these bytes for the start of a new element. None of the old buffers
  // is read afterwards: the reads start at 5000.
  ASSERT_TRUE(AppendData(cluster_a->data() + first_append_size, second_append_size));
  ASSERT_TRUE(AppendCluster(GenerateCluster(5000, 6)));

  ExpectRead(DemuxerStream::AUDIO, 5000);
  ExpectRead(DemuxerStream::VIDEO, 5000);
  ExpectRead(DemuxerStream::AUDIO, 5023);
  ExpectRead(DemuxerStream::VIDEO, 5033);
  ExpectRead(DemuxerStream::AUDIO, 5046);
  ExpectRead(DemuxerStream::VIDEO, 5066);
}

// Neither Initialize nor AddId has been called. The append has to be refused, and without a log
// line, since the strict log has no expectation.
TEST_F(ChunkDemuxerTest, AppendDataBeforeInit) {
  std::unique_ptr<uint8_t[]> info_tracks;
  int info_tracks_size = 0;
  CreateInitSegment(HAS_AUDIO | HAS_VIDEO, false, false, &info_tracks, &info_tracks_size);
  ASSERT_FALSE(AppendDataDirectly(kSourceId, info_tracks.get(), info_tracks_size));
}

TEST_F(ChunkDemuxerTest, Read) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));

  bool audio_read_done = false;
  bool video_read_done = false;
  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &video_read_done));

  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);
}

TEST_F(ChunkDemuxerTest, OutOfOrderClusters) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  CheckExpectedBuffers(audio_stream, "0K 23K");
  CheckExpectedBuffers(video_stream, "0K 33");

  // The audio buffer at 0 covers [0,23), so new audio at 10 cuts 13 ms from its tail. Video is not
  // trimmed: the frame at 0 stays, and the new frames at 10 and 43 take the place of the one at
  // 33.
  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(10000, 0, 13000)));
  ASSERT_TRUE(AppendCluster(GenerateCluster(10, 4)));
  Seek(base::TimeDelta());
  CheckExpectedBuffers(audio_stream, "0K 10K 33K");
  CheckExpectedBuffers(video_stream, "0K 10K 43");

  // The buffer at 0 lasts only 10 ms since the first splice, so one at 5 trims 5 ms and not 18.
  // The trimmed length is what later splices are measured against.
  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(5000, 0, 5000)));
  ASSERT_TRUE(AppendCluster(GenerateCluster(5, 4)));
  Seek(base::TimeDelta());
  CheckExpectedBuffers(audio_stream, "0K 5K 28K");
  CheckExpectedBuffers(video_stream, "0K 5K 38");

  std::unique_ptr<Cluster> cluster_c(GenerateCluster(45, 2));
  // The last audio buffer covers 28 to 51, so a splice at 45 trims 6 ms. The new key frame at 45
  // starts a group of its own in the video stream, and the seek to 45 finds both.
  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(45000, 28000, 6000)));
  ASSERT_TRUE(AppendDataDirectly(kSourceId, cluster_c->data(), cluster_c->size()));
  Seek(base::TimeDelta::FromMilliseconds(45));
  CheckExpectedBuffers(audio_stream, "45K");
  CheckExpectedBuffers(video_stream, "45K");
}

// The three block-order errors, each followed by an append that fails
// without logging or reporting again.
TEST_F(ChunkDemuxerTest, NonMonotonicButAboveClusterTimecode) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));

  ClusterBuilder cb;
  const uint8_t kData[] = {0x00};
  cb.SetClusterTimecode(5);
  cb.AddSimpleBlock(kAudioTrackNum, 5, 0, kData, sizeof(kData));
  cb.AddSimpleBlock(kVideoTrackNum, 10, 0, kData, sizeof(kData));
  // 7 is later than the cluster timecode and later than the audio block at 5, but earlier than the
  // video block at 10. The order is checked across the tracks of a cluster and not for each track
  // alone.
  cb.AddSimpleBlock(kAudioTrackNum, 7, 0, kData, sizeof(kData));
  cb.AddSimpleBlock(kVideoTrackNum, 15, 0, kData, sizeof(kData));

  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMOutOfOrderTimecode()));
  EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  ASSERT_FALSE(AppendCluster(cb.Finish()));

  std::unique_ptr<Cluster> cluster_b(GenerateCluster(20, 2));
  ASSERT_FALSE(AppendDataDirectly(kSourceId, cluster_b->data(), cluster_b->size()));
}

TEST_F(ChunkDemuxerTest, BackwardsAndBeforeClusterTimecode) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));

  ClusterBuilder cb;
  const uint8_t kData[] = {0x00};
  cb.SetClusterTimecode(5);
  cb.AddSimpleBlock(kAudioTrackNum, 5, 0, kData, sizeof(kData));
  cb.AddSimpleBlock(kVideoTrackNum, 5, 0, kData, sizeof(kData));
  // 3 - 5 = -2. The block is also earlier than the one before it, but the log expectation names
  // the negative offset alone.
  cb.AddSimpleBlock(kAudioTrackNum, 3, 0, kData, sizeof(kData));
  cb.AddSimpleBlock(kVideoTrackNum, 3, 0, kData, sizeof(kData));

  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMNegativeTimecodeOffset("-2")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  ASSERT_FALSE(AppendCluster(cb.Finish()));

  std::unique_ptr<Cluster> cluster_b(GenerateCluster(6, 2));
  ASSERT_FALSE(AppendDataDirectly(kSourceId, cluster_b->data(), cluster_b->size()));
}

TEST_F(ChunkDemuxerTest, PerStreamMonotonicallyIncreasingTimestamps) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));

  ClusterBuilder cb;
  const uint8_t kData[] = {0x00};
  cb.SetClusterTimecode(4);
  cb.AddSimpleBlock(kAudioTrackNum, 5, 0, kData, sizeof(kData));
  cb.AddSimpleBlock(kVideoTrackNum, 5, 0, kData, sizeof(kData));
  // 4 equals the cluster timecode, so the offset is 0 and is accepted. What fails is the step back
  // from 5 to 4.
  cb.AddSimpleBlock(kAudioTrackNum, 4, 0, kData, sizeof(kData));
  cb.AddSimpleBlock(kVideoTrackNum, 7, 0, kData, sizeof(kData));

  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMOutOfOrderTimecode()));
  EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  ASSERT_FALSE(AppendCluster(cb.Finish()));
}

// The source has been added but has seen no Info element, so a cluster as its first data is an
// error. As initialization is still open, the init callback receives it.
TEST_F(ChunkDemuxerTest, ClusterBeforeInitSegment) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, NewExpectedStatusCB(CHUNK_DEMUXER_ERROR_APPEND_FAILED), true);

  ASSERT_EQ(AddId(), ChunkDemuxer::kOk);

  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMClusterBeforeFirstInfo()));
  EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
  ASSERT_FALSE(AppendCluster(GenerateCluster(0, 1)));
}

// The end of the stream before any source or data ends the initialization with an error, since
// there is nothing to open.
TEST_F(ChunkDemuxerTest, EOSDuringInit) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, NewExpectedStatusCB(DEMUXER_ERROR_COULD_NOT_OPEN), true);
  MarkEndOfStream(PIPELINE_OK);
}

// A source that has received nothing makes no difference to that result. After the shutdown the
// demuxer still answers a range query and takes a RemoveId call.
TEST_F(ChunkDemuxerTest, EndOfStreamWithNoAppend) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, NewExpectedStatusCB(DEMUXER_ERROR_COULD_NOT_OPEN), true);

  ASSERT_EQ(AddId(), ChunkDemuxer::kOk);

  CheckExpectedRanges("{ }");
  MarkEndOfStream(PIPELINE_OK);
  ShutdownDemuxer();
  CheckExpectedRanges("{ }");
  demuxer_->RemoveId(kSourceId);
  demuxer_.reset();
}

// Here the init segment has arrived and initialization has succeeded, so the end of the stream is
// no failure to open. With nothing buffered there is no range to extend either.
TEST_F(ChunkDemuxerTest, EndOfStreamWithNoMediaAppend) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));

  CheckExpectedRanges("{ }");
  MarkEndOfStream(PIPELINE_OK);
  CheckExpectedRanges("{ }");
}

// With an error status the host gets that error, and the ranges stay as they are. With PIPELINE_OK
// the same data would read [0,66) afterwards, as EndOfStreamRangeChanges shows.
TEST_F(ChunkDemuxerTest, DecodeErrorEndOfStream) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));

  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  CheckExpectedRanges("{ [0,46) }");

  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_EOS_STATUS_DECODE_ERROR));
  MarkEndOfStream(CHUNK_DEMUXER_ERROR_EOS_STATUS_DECODE_ERROR);
  CheckExpectedRanges("{ [0,46) }");
}

TEST_F(ChunkDemuxerTest, NetworkErrorEndOfStream) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));

  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  CheckExpectedRanges("{ [0,46) }");

  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR));
  MarkEndOfStream(CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR);
}

// Reads waiting at the end complete with end of stream, and so does every
// read after it.
TEST_F(ChunkDemuxerTest, EndOfStreamWithPendingReads) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 2)));

  bool audio_read_done_1 = false;
  bool video_read_done_1 = false;
  EndOfStreamHelper end_of_stream_helper_1(GetStream(DemuxerStream::AUDIO),
                                           GetStream(DemuxerStream::VIDEO));
  EndOfStreamHelper end_of_stream_helper_2(GetStream(DemuxerStream::AUDIO),
                                           GetStream(DemuxerStream::VIDEO));

  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &audio_read_done_1));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &video_read_done_1));
  base::RunLoop().RunUntilIdle();

  EXPECT_TRUE(audio_read_done_1);
  EXPECT_TRUE(video_read_done_1);

  // Both streams have been read to the end of their data, but the demuxer has not been told that
  // this is the end, so these reads wait until MarkEndOfStream below.
  end_of_stream_helper_1.RequestReads();

  // The duration shrinks from that of the init segment to the end of the longer stream: the video
  // block lasts to 33, the audio block to 23.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(kVideoBlockDuration)));
  MarkEndOfStream(PIPELINE_OK);

  end_of_stream_helper_1.CheckIfReadDonesWereCalled(true);

  end_of_stream_helper_2.RequestReads();
  end_of_stream_helper_2.CheckIfReadDonesWereCalled(true);
}

// Three helpers, because one helper serves one round of reads. The first waits across
// MarkEndOfStream; the other two ask after it and are answered inside RequestReads.
TEST_F(ChunkDemuxerTest, ReadsAfterEndOfStream) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 2)));

  bool audio_read_done_1 = false;
  bool video_read_done_1 = false;
  EndOfStreamHelper end_of_stream_helper_1(GetStream(DemuxerStream::AUDIO),
                                           GetStream(DemuxerStream::VIDEO));
  EndOfStreamHelper end_of_stream_helper_2(GetStream(DemuxerStream::AUDIO),
                                           GetStream(DemuxerStream::VIDEO));
  EndOfStreamHelper end_of_stream_helper_3(GetStream(DemuxerStream::AUDIO),
                                           GetStream(DemuxerStream::VIDEO));

  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &audio_read_done_1));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &video_read_done_1));

  end_of_stream_helper_1.RequestReads();

  EXPECT_TRUE(audio_read_done_1);
  EXPECT_TRUE(video_read_done_1);
  end_of_stream_helper_1.CheckIfReadDonesWereCalled(false);

  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(kVideoBlockDuration)));
  MarkEndOfStream(PIPELINE_OK);

  end_of_stream_helper_1.CheckIfReadDonesWereCalled(true);

  end_of_stream_helper_2.RequestReads();
  end_of_stream_helper_2.CheckIfReadDonesWereCalled(true);

  end_of_stream_helper_3.RequestReads();
  end_of_stream_helper_3.CheckIfReadDonesWereCalled(true);
}

TEST_F(ChunkDemuxerTest, EndOfStreamDuringCanceledSeek) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));

  ASSERT_TRUE(AppendCluster(0, 10));
  // Ten blocks from 0 are six of audio, ending at 115 + 23 = 138, and four of video, ending at 99
  // + 33 = 132. The longer stream gives the duration.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(138)));
  MarkEndOfStream(PIPELINE_OK);

  // A seek, a cancel with none pending, a second seek: both streams still
  // read to their end.
  Seek(base::TimeDelta::FromMilliseconds(20));
  demuxer_->CancelPendingSeek(base::TimeDelta::FromMilliseconds(30));
  Seek(base::TimeDelta::FromMilliseconds(30));

  DemuxerStream::Status status;
  base::TimeDelta last_timestamp;
  // A result of kOk means that the reads ended with an end-of-stream buffer. A stream left waiting
  // by the seeks would give the kAborted that a ReadResult starts with.
  ReadUntilNotOkOrEndOfStream(DemuxerStream::AUDIO, &status, &last_timestamp);
  ASSERT_EQ(status, DemuxerStream::kOk);
  ReadUntilNotOkOrEndOfStream(DemuxerStream::VIDEO, &status, &last_timestamp);
  ASSERT_EQ(status, DemuxerStream::kOk);
}

TEST_F(ChunkDemuxerTest, EndOfStreamRangeChanges) {
  EXPECT_CALL(host_, AddTextStream(_, _));
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO | HAS_TEXT));

  AppendMuxedCluster(MuxedStreamInfo(kVideoTrackNum, "0K 33", 33),
                     MuxedStreamInfo(kAudioTrackNum, "0K 23K", 23));
  CheckExpectedRanges("{ [0,46) }");

  // Video ends at 33 + 33 = 66, audio at 46. Marking the end of the stream extends the last range
  // of the shorter stream to the longer one's end, and UnmarkEndOfStream takes that back.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(66)));
  MarkEndOfStream(PIPELINE_OK);
  CheckExpectedRanges("{ [0,66) }");

  demuxer_->UnmarkEndOfStream();
  CheckExpectedRanges("{ [0,46) }");

  // The duration was cut to 66 above, so the text cue at 100, which lasts 100 ms, raises it to
  // 200. Before the end is marked, text does not show in the ranges; afterwards they reach to
  // where the text ends.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(200)));
  AppendMuxedCluster(MuxedStreamInfo(kVideoTrackNum, "0K 33", 33),
                     MuxedStreamInfo(kAudioTrackNum, "0K 23K", 23),
                     MuxedStreamInfo(kTextTrackNum, "0K 100K"));
  CheckExpectedRanges("{ [0,46) }");

  MarkEndOfStream(PIPELINE_OK);
  CheckExpectedRanges("{ [0,200) }");
}

TEST_F(ChunkDemuxerTest, AppendingInPieces) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, CreateInitDoneCB(kDefaultDuration(), PIPELINE_OK), true);

  ASSERT_EQ(AddId(), ChunkDemuxer::kOk);

  std::unique_ptr<uint8_t[]> info_tracks;
  int info_tracks_size = 0;
  CreateInitSegment(HAS_AUDIO | HAS_VIDEO, false, false, &info_tracks, &info_tracks_size);
  std::unique_ptr<Cluster> cluster_a(kDefaultFirstCluster());
  std::unique_ptr<Cluster> cluster_b(kDefaultSecondCluster());

  // The init segment and both clusters become one run of bytes that is cut every 7 bytes, so
  // pieces also straddle the borders between segment and clusters.
  std::vector<uint8_t> buffer(info_tracks.get(), info_tracks.get() + info_tracks_size);
  buffer.insert(buffer.end(), cluster_a->data(), cluster_a->data() + cluster_a->size());
  buffer.insert(buffer.end(), cluster_b->data(), cluster_b->data() + cluster_b->size());

  ExpectInitMediaLogs(HAS_AUDIO | HAS_VIDEO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendDataInPieces(buffer.data(), buffer.size()));

  // Audio and video in time order, as the clusters interleave them.
  int audio_time = 0;
  int video_time = 0;
  // Four blocks of the first cluster and five of the second: audio 0, video 0, audio 23, video 33,
  // audio 46, video 66, audio 69, audio 92, video 99.
  for (int i = 0; i < 9; i++) {
    if (audio_time <= video_time) {
      ExpectRead(DemuxerStream::AUDIO, audio_time);
      audio_time += kAudioBlockDuration;
    } else {
      ExpectRead(DemuxerStream::VIDEO, video_time);
      video_time += kVideoBlockDuration;
    }
  }
}

// The WebM files of the test media: their first buffers, durations, buffered
// bytes and block-duration estimates, all as the manifest records them.
class WebMFileExpectations {
 public:
  explicit WebMFileExpectations(const std::string& file) : file_(file) {}

  // The first two buffers of each stream the flags name.
  std::vector<ChunkDemuxerTest::BufferTimestamps> FirstBuffers(int stream_flags) const {
    // Produces rows in the form that ParseWebMFile reads, with the closing row of two kSkip values
    // that ends its loop. A stream that the flags leave out gets kSkip in both data rows.
    std::vector<ChunkDemuxerTest::BufferTimestamps> rows;
    for (int i = 0; i < 2; ++i) {
      const std::string packet = "_packet_" + base::IntToString(i) + "_pts_us";
      rows.push_back({(stream_flags & HAS_VIDEO) ? Ms("video" + packet) : kSkip,
                      (stream_flags & HAS_AUDIO) ? Ms("audio" + packet) : kSkip});
    }
    rows.push_back({kSkip, kSkip});
    return rows;
  }

  base::TimeDelta HeaderDuration() const {
    return base::TimeDelta::FromMilliseconds(GetTestFileInt(file_, "header_duration_ms"));
  }

  int64_t MemoryUsage(int stream_flags) const {
    // Payload bytes alone, summed over the streams asked for. The file tests compare the sum with
    // GetMemoryUsage() after some buffers have been read, so buffers still count after they were
    // delivered.
    int64_t bytes = 0;
    if (stream_flags & HAS_AUDIO)
      bytes += GetTestFileInt(file_, "audio_payload_bytes");
    if (stream_flags & HAS_VIDEO)
      bytes += GetTestFileInt(file_, "video_payload_bytes");
    return bytes;
  }

  // The estimates of a track's last blocks, logged up to the parser's cap
  // of 10. Only the audio tracks of these files would need them (their
  // video tracks carry a DefaultDuration), and those are clear Vorbis,
  // whose packets give the durations instead.
  int EstimateLogs(int track) const {
    const std::string key = "track_" + base::IntToString(track) + "_estimated_durations";
    // A track listed with 25 estimates gives 10, one with 4 gives 4.
    return std::min(10, GetTestFileInt(file_, key));
  }

 private:
  // The manifest holds microseconds and the division drops the rest, so 33367 gives 33. OnReadDone
  // compares timestamps exactly, so this fits files whose blocks start at whole milliseconds.
  int Ms(const std::string& key) const { return GetTestFileInt(file_, key) / 1000; }

  const std::string file_;
};

TEST_F(ChunkDemuxerTest, WebMFile_AudioAndVideo) {
  const WebMFileExpectations file("bear-320x240.webm");
  const auto buffer_timestamps = file.FirstBuffers(HAS_AUDIO | HAS_VIDEO);
  ExpectInitMediaLogs(HAS_AUDIO | HAS_VIDEO);
  // Its Vorbis packets give the durations its last audio blocks lack, so
  // nothing is estimated (the strict log fails on an estimate).
  ASSERT_GT(file.EstimateLogs(2), 0);
  // The data may run past the header's duration, which then grows.
  EXPECT_CALL(host_, SetDuration(testing::Gt(file.HeaderDuration()))).Times(testing::AtMost(1));
  // ParseWebMFile expects the header's duration itself, once. The expectation above covers a
  // single later and larger value, so the two do not compete for the same call.
  ASSERT_TRUE(ParseWebMFile("bear-320x240.webm", buffer_timestamps.data(), file.HeaderDuration()));
  EXPECT_EQ(file.MemoryUsage(HAS_AUDIO | HAS_VIDEO), demuxer_->GetMemoryUsage());
}

TEST_F(ChunkDemuxerTest, WebMFile_LiveAudioAndVideo) {
  const WebMFileExpectations file("bear-320x240-live.webm");
  const auto buffer_timestamps = file.FirstBuffers(HAS_AUDIO | HAS_VIDEO);
  ExpectInitMediaLogs(HAS_AUDIO | HAS_VIDEO);
  // Its Vorbis packets give the durations its last audio blocks lack, so
  // nothing is estimated (the strict log fails on an estimate).
  ASSERT_GT(file.EstimateLogs(2), 0);
  // Live: the duration stays infinite however far the data runs.
  ASSERT_TRUE(
      ParseWebMFile("bear-320x240-live.webm", buffer_timestamps.data(), kInfiniteDuration));

  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  EXPECT_EQ(DemuxerStream::LIVENESS_LIVE, audio->liveness());
  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  EXPECT_EQ(DemuxerStream::LIVENESS_LIVE, video->liveness());
  EXPECT_EQ(file.MemoryUsage(HAS_AUDIO | HAS_VIDEO), demuxer_->GetMemoryUsage());
}

TEST_F(ChunkDemuxerTest, WebMFile_AudioOnly) {
  const WebMFileExpectations file("bear-320x240-audio-only.webm");
  // In this file the audio is track 1, while in the files with video it is track 2. The numbers
  // passed to EstimateLogs follow the file and not the constants at the top.
  const auto buffer_timestamps = file.FirstBuffers(HAS_AUDIO);
  ExpectInitMediaLogs(HAS_AUDIO);
  // Its Vorbis packets give the durations its last blocks lack, so nothing
  // is estimated (the strict log fails on an estimate).
  ASSERT_GT(file.EstimateLogs(1), 0);
  EXPECT_CALL(host_, SetDuration(testing::Gt(file.HeaderDuration()))).Times(testing::AtMost(1));
  ASSERT_TRUE(ParseWebMFile("bear-320x240-audio-only.webm", buffer_timestamps.data(),
                            file.HeaderDuration(), HAS_AUDIO));
  EXPECT_EQ(file.MemoryUsage(HAS_AUDIO), demuxer_->GetMemoryUsage());
}

TEST_F(ChunkDemuxerTest, WebMFile_VideoOnly) {
  const WebMFileExpectations file("bear-320x240-video-only.webm");
  const auto buffer_timestamps = file.FirstBuffers(HAS_VIDEO);
  ExpectInitMediaLogs(HAS_VIDEO);
  // The file needs no estimate: any would fail the strict log.
  ASSERT_EQ(0, file.EstimateLogs(1));
  EXPECT_CALL(host_, SetDuration(testing::Gt(file.HeaderDuration()))).Times(testing::AtMost(1));
  ASSERT_TRUE(ParseWebMFile("bear-320x240-video-only.webm", buffer_timestamps.data(),
                            file.HeaderDuration(), HAS_VIDEO));
  EXPECT_EQ(file.MemoryUsage(HAS_VIDEO), demuxer_->GetMemoryUsage());
}

// mkvmerge's WebM holds elements newer than the parser's element table
// (LanguageBCP47 in each TrackEntry): they are skipped, whole or cut across
// appends, and every frame comes out as ffprobe counts them.
const size_t kRandomPieces = std::numeric_limits<size_t>::max();
// The parameter is the size of the pieces in bytes. 0 stands for the whole file in one append and
// kRandomPieces for a new random size at each append.
class ChunkDemuxerMkvmergeTest : public ChunkDemuxerTest,
                                 public testing::WithParamInterface<size_t> {};

TEST_P(ChunkDemuxerMkvmergeTest, SkipsNewerElements) {
  const std::string kFile = "mkvmerge-vp9-vorbis.webm";
  // Guards the premise of the test: a file without the newer elements would pass and show nothing.
  ASSERT_GT(GetTestFileInt(kFile, "track_language_bcp47_elements"), 0);
  ASSERT_NO_FATAL_FAILURE(InitVp9VorbisSource());

  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(kFile);
  // The seed is new in each run and is printed with a failure, so a failing pattern of cuts can be
  // repeated by putting the printed value here.
  const uint64_t seed = base::RandUint64();
  SCOPED_TRACE(testing::Message() << "random pieces seeded with " << seed);
  std::mt19937_64 random(seed);
  for (size_t offset = 0; offset < file->data_size();) {
    // 0 takes the whole file, another number that many bytes, and kRandomPieces draws 1 to 1000
    // bytes for this append. The last piece is shortened to what is left, so the offset ends
    // exactly at the size of the file.
    size_t piece = GetParam() ? GetParam() : file->data_size();
    if (GetParam() == kRandomPieces)
      piece = std::uniform_int_distribution<size_t>(1, 1000)(random);
    piece = std::min(piece, file->data_size() - offset);
    ASSERT_TRUE(AppendDataDirectly(kSourceId, file->data() + offset, piece)) << "at " << offset;
    offset += piece;
  }
  MarkEndOfStream(PIPELINE_OK);

  for (DemuxerStream::Type type : {DemuxerStream::VIDEO, DemuxerStream::AUDIO}) {
    ChunkDemuxerStream* stream = static_cast<ChunkDemuxerStream*>(GetStream(type));
    // A single range says that no hole was left where an element was skipped. ReadAvailableFrames
    // would stop at a hole, and the count below would come out too low.
    EXPECT_EQ(1u, stream->GetBufferedRanges(kDefaultDuration()).size());
    base::TimeDelta duration;
    EXPECT_EQ(GetTestFileInt(kFile, type == DemuxerStream::VIDEO ? "video_packets" : "audio_packets"),
              ReadAvailableFrames(type, &duration));
  }
}

// Whole, byte by byte, in 300-byte pieces and in random ones.
INSTANTIATE_TEST_SUITE_P(WholeAndPieces,
                         ChunkDemuxerMkvmergeTest,
                         testing::Values(0, 1, 300, kRandomPieces));

// Alternate reference frames: two video buffers share a timestamp.
TEST_F(ChunkDemuxerTest, WebMFile_AltRefFrames) {
  const std::string kFile = "bear-320x240-altref.webm";
  const WebMFileExpectations file(kFile);
  std::vector<BufferTimestamps> buffer_timestamps = file.FirstBuffers(HAS_AUDIO | HAS_VIDEO);
  const int shared_ms = GetTestFileInt(kFile, "first_shared_video_pts_ms");
  // Inserted before the closing row, so ParseWebMFile makes a third video read, at the shared
  // time, and leaves audio alone in that row.
  buffer_timestamps.insert(buffer_timestamps.end() - 1, {shared_ms, kSkip});
  ExpectInitMediaLogs(HAS_AUDIO | HAS_VIDEO);
  // Its Vorbis packets give the durations its last audio blocks lack, so
  // nothing is estimated (the strict log fails on an estimate).
  ASSERT_GT(file.EstimateLogs(2), 0);
  EXPECT_CALL(host_, SetDuration(testing::Gt(file.HeaderDuration()))).Times(testing::AtMost(1));
  ASSERT_TRUE(ParseWebMFile(kFile, buffer_timestamps.data(), file.HeaderDuration()));
}

// VP9 and Vorbis in Clusters that start between key frames: every frame
// comes out, whole or in pieces, and the audio lasts as long as ffprobe's
// packets. A Vorbis block ending a Cluster lasts as its packet says; a
// shorter estimate would open a gap before the next Cluster that the frame
// processor takes for a discontinuity, dropping video up to a key frame.
class ChunkDemuxerVorbisClustersTest : public ChunkDemuxerTest,
                                       public testing::WithParamInterface<size_t> {};

TEST_P(ChunkDemuxerVorbisClustersTest, KeepsEveryFrame) {
  const std::string kFile = "vp9-vorbis-midgop-clusters.webm";
  // Guards the premise: if every cluster began with a key frame, there could not be more clusters
  // than key frames. With more of them, at least one starts between two key frames.
  ASSERT_GT(GetTestFileInt(kFile, "clusters"), GetTestFileInt(kFile, "video_key_frames"));
  ASSERT_NO_FATAL_FAILURE(InitVp9VorbisSource());
  // Nothing is estimated (the strict log fails on an estimate): the video
  // has a default duration, and the audio blocks that end Clusters without a
  // duration have their packets'.
  ASSERT_GT(GetTestFileInt(kFile, "track_2_estimated_durations"), 0);

  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(kFile);
  const size_t piece = GetParam() ? GetParam() : file->data_size();
  ASSERT_TRUE(AppendDataInPieces(file->data(), file->data_size(), piece));
  MarkEndOfStream(PIPELINE_OK);

  base::TimeDelta video_duration;
  base::TimeDelta audio_duration;
  EXPECT_EQ(GetTestFileInt(kFile, "video_packets"),
            ReadAvailableFrames(DemuxerStream::VIDEO, &video_duration));
  EXPECT_EQ(GetTestFileInt(kFile, "audio_packets"),
            ReadAvailableFrames(DemuxerStream::AUDIO, &audio_duration));
  // In samples; the file's packets last whole milliseconds.
  const int64_t rate = GetTestFileInt(kFile, "sample_rate");
  // Both sides become whole samples in the same way. For 26 ms at 44100 Hz, 26 * 44100 / 1000 and
  // 26000 * 44100 / 1000000 both give 1146 with the fraction dropped. The 64-bit rate keeps the
  // products from overflowing an int.
  EXPECT_EQ(GetTestFileInt(kFile, "audio_packets_duration_ms") * rate / 1000,
            audio_duration.InMicroseconds() * rate / 1000000);
}

// Whole, in 512-byte pieces, and in pieces that cut every block.
INSTANTIATE_TEST_SUITE_P(WholeAndPieces,
                         ChunkDemuxerVorbisClustersTest,
                         testing::Values(0, 512, 7));

class ChunkDemuxerMp4Vp9Test : public ChunkDemuxerTest,
                               public testing::WithParamInterface<bool> {
 public:
  void SetUp() override {
    ChunkDemuxerTest::SetUp();
    // The switch lasts for this test only.
    saved_command_line_ = *base::CommandLine::ForCurrentProcess();
    // The fixture's constructor has already built the demuxer, so the switch has to take effect
    // when AddId is called and not when the demuxer is created.
    if (GetParam())
      base::CommandLine::ForCurrentProcess()->AppendSwitch(switches::kEnableVp9InMp4);
  }

  // Runs after a failed test body too, so the switch does not reach the tests that follow in the
  // same process.
  void TearDown() override {
    *base::CommandLine::ForCurrentProcess() = saved_command_line_;
    ChunkDemuxerTest::TearDown();
  }

 private:
  base::CommandLine saved_command_line_{base::CommandLine::NO_PROGRAM};
};

TEST_P(ChunkDemuxerMp4Vp9Test, CodecSupport) {
  ChunkDemuxer::Status expected = ChunkDemuxer::kNotSupported;
  if (GetParam()) {
    expected = ChunkDemuxer::kOk;
  } else {
    // The refusal also writes a log line, which the strict log needs to have announced. With the
    // switch on, no line is expected at all.
    EXPECT_CALL(*media_log_,
                DoAddEventLogString(HasSubstr(
                    "Codec 'vp09.00.01.08.02.01.01.00' is not supported for 'video/mp4'")));
  }
  EXPECT_EQ(demuxer_->AddId("source_id", "video/mp4", "vp09.00.01.08.02.01.01.00"), expected);
}

INSTANTIATE_TEST_SUITE_P(EnableDisableMp4Vp9Demuxing, ChunkDemuxerMp4Vp9Test, testing::Bool());

// Fed byte by byte, a cluster hands out its first buffers of both streams in
// the same append, before its last byte.
TEST_F(ChunkDemuxerTest, IncrementalClusterParsing) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  std::unique_ptr<Cluster> cluster(GenerateCluster(0, 6));

  bool audio_read_done = false;
  bool video_read_done = false;
  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(0), &video_read_done));
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);

  int i = 0;
  // Either flag ends the loop, yet both streams are read again below. Both first reads must have
  // completed by then, or a stream would be asked for a second buffer while the first request is
  // still open.
  while (i < cluster->size() && !audio_read_done && !video_read_done) {
    ASSERT_TRUE(AppendData(cluster->data() + i, 1));
    base::RunLoop().RunUntilIdle();
    ++i;
  }
  EXPECT_TRUE(audio_read_done || video_read_done);
  EXPECT_GT(i, 0);
  EXPECT_LT(i, cluster->size());

  audio_read_done = false;
  video_read_done = false;
  // Audio 23 and video 33 have not been delivered yet, so these reads wait. The remaining bytes go
  // in with one append and have to complete both.
  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(23), &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(33), &video_read_done));
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);

  ASSERT_LT(i, cluster->size());
  ASSERT_TRUE(AppendData(cluster->data() + i, cluster->size() - i));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);
}

// Initialization is still open, so the failure reaches the init callback, with no duration
// reported. A single byte that cannot start an element is enough.
TEST_F(ChunkDemuxerTest, ParseErrorDuringInit) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, CreateInitDoneCB(kNoTimestamp, CHUNK_DEMUXER_ERROR_APPEND_FAILED),
                       true);
  ASSERT_EQ(AddId(), ChunkDemuxer::kOk);

  EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
  const uint8_t tmp = 0;
  ASSERT_FALSE(AppendDataDirectly(kSourceId, &tmp, 1));
}

// An init segment whose tracks disagree with the type and codecs of AddId.
TEST_F(ChunkDemuxerTest, InitSegmentMismatchesTypeAndCodecs) {
  const struct {
    const char* name;
    const char* type;
    const char* codecs;
    int stream_flags;
    // The log lines of the case, each expected once. Since the log is strict, this is the complete
    // set and not a selection.
    std::vector<testing::Matcher<const std::string&>> logs;
  } kCases[] = {
      {"AVHeadersWithAudioOnlyType",
       "audio/webm",
       "vorbis",
       HAS_AUDIO | HAS_VIDEO,
       {InitSegmentMismatchesMimeType("Video", "vp8"), StreamParsingFailed()}},
      {"AVHeadersWithVideoOnlyType",
       "video/webm",
       "vp8",
       HAS_AUDIO | HAS_VIDEO,
       {FoundStream("video"), CodecName("video", "vp8"),
        InitSegmentMismatchesMimeType("Audio", "vorbis"), StreamParsingFailed()}},
      {"AudioOnlyHeaderWithAVType",
       "video/webm",
       "vorbis,vp8",
       HAS_AUDIO,
       {FoundStream("audio"), CodecName("audio", "vorbis"),
        InitSegmentMissesExpectedTrack("vp8"), StreamParsingFailed()}},
      {"VideoOnlyHeaderWithAVType",
       "video/webm",
       "vorbis,vp8",
       HAS_VIDEO,
       {FoundStream("video"), CodecName("video", "vp8"),
        InitSegmentMissesExpectedTrack("vorbis"), StreamParsingFailed()}},
  };
  // CreateInitSegment writes the video entry first, which explains the lists: in the first case
  // the video mismatch ends the parsing before audio is mentioned, in the second the video track
  // is found and the audio track then fails.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CreateNewDemuxer();
    EXPECT_CALL(*this, DemuxerOpened());
    demuxer_->Initialize(&host_,
                         CreateInitDoneCB(kNoTimestamp, CHUNK_DEMUXER_ERROR_APPEND_FAILED), true);
    ASSERT_EQ(demuxer_->AddId(kSourceId, c.type, c.codecs), ChunkDemuxer::kOk);
    demuxer_->SetTracksWatcher(
        kSourceId, base::Bind(&ChunkDemuxerTest::InitSegmentReceived, base::Unretained(this)));
    for (const auto& log : c.logs)
      EXPECT_CALL(*media_log_, DoAddEventLogString(log));
    ASSERT_FALSE(AppendInitSegment(c.stream_flags));
    ShutdownDemuxer();
    // The mocks outlive the case. Verifying them here reports a missing call inside this case's
    // SCOPED_TRACE, and clearing them lets the next case start without leftover expectations.
    testing::Mock::VerifyAndClearExpectations(media_log_.get());
    testing::Mock::VerifyAndClearExpectations(this);
  }
}

// The same init segment once more between two clusters does not disturb the streams: the reads
// give the nine buffers of both clusters in order, with no config change among them.
TEST_F(ChunkDemuxerTest, MultipleHeaders) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));

  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendInitSegment(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultSecondCluster()));

  int audio_time = 0;
  int video_time = 0;
  for (int i = 0; i < 9; i++) {
    if (audio_time <= video_time) {
      ExpectRead(DemuxerStream::AUDIO, audio_time);
      audio_time += kAudioBlockDuration;
    } else {
      ExpectRead(DemuxerStream::VIDEO, video_time);
      video_time += kVideoBlockDuration;
    }
  }
}

TEST_F(ChunkDemuxerTest, AddSeparateSourcesForAudioAndVideo) {
  for (bool has_text : {false, true}) {
    SCOPED_TRACE(has_text);
    CreateNewDemuxer();
    if (has_text)
      EXPECT_CALL(host_, AddTextStream(_, _)).Times(2);
    // With has_text both init segments carry a text track, which is why the host expects two
    // AddTextStream calls.
    ASSERT_TRUE(InitDemuxerAudioAndVideoSourcesText("audio1", "video1", has_text));

    // The audio source is read while the video one has nothing yet.
    ASSERT_TRUE(AppendCluster(
        "audio1", GenerateSingleStreamCluster(0, 92, kAudioTrackNum, kAudioBlockDuration)));
    for (int t : {0, 23, 46, 69})
      ExpectRead(DemuxerStream::AUDIO, t);

    ASSERT_TRUE(AppendCluster(
        "video1", GenerateSingleStreamCluster(0, 132, kVideoTrackNum, kVideoBlockDuration)));
    for (int t : {0, 33, 66, 99})
      ExpectRead(DemuxerStream::VIDEO, t);
    ShutdownDemuxer();
  }
}

TEST_F(ChunkDemuxerTest, AddIdFailures) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, CreateInitDoneCB(kDefaultDuration(), PIPELINE_OK), true);

  ASSERT_EQ(AddId("audio1", HAS_AUDIO), ChunkDemuxer::kOk);
  ExpectInitMediaLogs(HAS_AUDIO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ASSERT_TRUE(AppendInitSegmentWithSourceId("audio1", HAS_AUDIO));

  // Initialization is complete: no more ids.
  ASSERT_EQ(AddId("video1", HAS_VIDEO), ChunkDemuxer::kReachedIdLimit);
}

// A stream of a removed source answers with end of stream; the other
// source goes on.
TEST_F(ChunkDemuxerTest, RemoveId) {
  ASSERT_TRUE(InitDemuxerAudioAndVideoSources("audio1", "video1"));
  ASSERT_TRUE(AppendCluster(
      "audio1", GenerateSingleStreamCluster(0, 92, kAudioTrackNum, kAudioBlockDuration)));
  ASSERT_TRUE(AppendCluster(
      "video1", GenerateSingleStreamCluster(0, 132, kVideoTrackNum, kVideoBlockDuration)));
  for (int t : {0, 23, 46, 69})
    ExpectRead(DemuxerStream::AUDIO, t);

  // Taken before the removal, because GetStream() no longer finds the stream afterwards. The
  // stream object itself still exists then and can be read.
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  demuxer_->RemoveId("audio1");

  bool audio_read_done = false;
  audio_stream->Read(base::Bind(&OnReadDone_EOSExpected, &audio_read_done));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(audio_read_done);

  for (int t : {0, 33, 66, 99})
    ExpectRead(DemuxerStream::VIDEO, t);
}

// Initialize is not called in this test: sources can be added and removed before it.
TEST_F(ChunkDemuxerTest, RemoveAndAddId) {
  ASSERT_EQ(AddId("audio1", HAS_AUDIO), ChunkDemuxer::kOk);
  demuxer_->RemoveId("audio1");
  ASSERT_EQ(AddId("audio2", HAS_AUDIO), ChunkDemuxer::kOk);
}

TEST_F(ChunkDemuxerTest, CodecIdsWithDigitsAndLeadingZeros) {
  // The same id is used for each codec string, so it is removed after each success to be free for
  // the next one.
  EXPECT_EQ(ChunkDemuxer::kOk, demuxer_->AddId("source_id", "video/mp4", "avc1.4D4041"));
  demuxer_->RemoveId("source_id");
  for (const char* codec_id : {"mp4a.40.02", "mp4a.40.05"}) {
    const ChunkDemuxer::Status result = demuxer_->AddId("source_id", "audio/mp4", codec_id);
    EXPECT_EQ(ChunkDemuxer::kOk, result) << "Fail to add codec_id '" << codec_id << "'";
    if (result == ChunkDemuxer::kOk)
      demuxer_->RemoveId("source_id");
  }
}

TEST_F(ChunkDemuxerTest, SeekCanceled) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 4)));

  // Nothing at 50 s: the seek waits, and so do reads.
  Seek(base::TimeDelta::FromSeconds(50));
  bool audio_read_done = false;
  bool video_read_done = false;
  ReadAudio(base::Bind(&OnReadDone_AbortExpected, &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone_AbortExpected, &video_read_done));
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);

  // Cancelling completes the waiting reads with kAborted and without a buffer. The argument is the
  // time of the seek that follows, 0 here, which the test then carries out.
  demuxer_->CancelPendingSeek(base::TimeDelta());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);

  Seek(base::TimeDelta());
  ExpectRead(DemuxerStream::AUDIO, 0);
  ExpectRead(DemuxerStream::VIDEO, 0);
  ExpectRead(DemuxerStream::AUDIO, 23);
  ExpectRead(DemuxerStream::VIDEO, 33);
}

TEST_F(ChunkDemuxerTest, SeekCanceledWhileWaitingForSeek) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 4)));

  // A cancel before the Seek makes the Seek complete at once.
  const base::TimeDelta seek_time1 = base::TimeDelta::FromSeconds(50);
  const base::TimeDelta seek_time2 = base::TimeDelta();
  demuxer_->StartWaitingForSeek(seek_time1);
  demuxer_->CancelPendingSeek(seek_time2);
  demuxer_->Seek(seek_time1, NewExpectedStatusCB(PIPELINE_OK));

  // Unlike in SeekCanceled, these reads do not wait first: the cancel came before the Seek, so
  // they are aborted at once.
  bool audio_read_done = false;
  bool video_read_done = false;
  ReadAudio(base::Bind(&OnReadDone_AbortExpected, &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone_AbortExpected, &video_read_done));
  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);

  Seek(seek_time2);
  ExpectRead(DemuxerStream::AUDIO, 0);
  ExpectRead(DemuxerStream::VIDEO, 0);
  ExpectRead(DemuxerStream::AUDIO, 23);
  ExpectRead(DemuxerStream::VIDEO, 33);
}

TEST_F(ChunkDemuxerTest, SeekAudioAndVideoSources) {
  ASSERT_TRUE(InitDemuxerAudioAndVideoSources("audio1", "video1"));
  ASSERT_TRUE(AppendCluster(
      "audio1", GenerateSingleStreamCluster(0, 92, kAudioTrackNum, kAudioBlockDuration)));
  ASSERT_TRUE(AppendCluster(
      "video1", GenerateSingleStreamCluster(0, 132, kVideoTrackNum, kVideoBlockDuration)));

  bool audio_read_done = false;
  bool video_read_done = false;
  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta(), &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta(), &video_read_done));
  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);

  // Neither source has data at 3 s: the reads wait for both appends.
  Seek(base::TimeDelta::FromSeconds(3));
  audio_read_done = false;
  video_read_done = false;
  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta::FromSeconds(3), &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta::FromSeconds(3), &video_read_done));
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);

  ASSERT_TRUE(AppendCluster(
      "audio1", GenerateSingleStreamCluster(3000, 3092, kAudioTrackNum, kAudioBlockDuration)));
  ASSERT_TRUE(AppendCluster(
      "video1", GenerateSingleStreamCluster(3000, 3132, kVideoTrackNum, kVideoBlockDuration)));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);
}

// End of stream completes a seek past a stream's data.
TEST_F(ChunkDemuxerTest, EndOfStreamAfterPastEosSeek) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  // Audio runs to 110 + 10 = 120, video to 80 + 20 = 100. A seek to 110 finds audio but no video,
  // so it stays pending until the end of the stream says that no more video will come.
  AppendMuxedCluster(
      MuxedStreamInfo(kAudioTrackNum, "0K 10K 20K 30K 40K 50K 60K 70K 80K 90K 100K 110K", 10),
      MuxedStreamInfo(kVideoTrackNum, "0K 20K 40K 60K 80K", 20));
  CheckExpectedRanges("{ [0,100) }");

  bool seek_cb_was_called = false;
  const base::TimeDelta seek_time = base::TimeDelta::FromMilliseconds(110);
  demuxer_->StartWaitingForSeek(seek_time);
  demuxer_->Seek(seek_time, base::Bind(&OnSeekDone_OKExpected, &seek_cb_was_called));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(seek_cb_was_called);

  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(120)));
  MarkEndOfStream(PIPELINE_OK);
  CheckExpectedRanges("{ [0,120) }");
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(seek_cb_was_called);

  ShutdownDemuxer();
}

// End of stream does not complete a seek into a gap before the end.
TEST_F(ChunkDemuxerTest, EndOfStreamDuringPendingSeek) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  // Together with the next cluster this gives audio [0,120) and [200,300) and video [0,100) and
  // [200,300). The seek target of 160 lies in the gap of both streams, with more data after it, so
  // the end of the stream does not settle it.
  AppendMuxedCluster(
      MuxedStreamInfo(kAudioTrackNum, "0K 10K 20K 30K 40K 50K 60K 70K 80K 90K 100K 110K", 10),
      MuxedStreamInfo(kVideoTrackNum, "0K 20K 40K 60K 80K", 20));
  AppendMuxedCluster(
      MuxedStreamInfo(kAudioTrackNum, "200K 210K 220K 230K 240K 250K 260K 270K 280K 290K", 10),
      MuxedStreamInfo(kVideoTrackNum, "200K 220K 240K 260K 280K", 20));

  bool seek_cb_was_called = false;
  const base::TimeDelta seek_time = base::TimeDelta::FromMilliseconds(160);
  demuxer_->StartWaitingForSeek(seek_time);
  demuxer_->Seek(seek_time, base::Bind(&OnSeekDone_OKExpected, &seek_cb_was_called));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(seek_cb_was_called);

  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(300)));
  MarkEndOfStream(PIPELINE_OK);
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(seek_cb_was_called);

  demuxer_->UnmarkEndOfStream();
  // The new blocks cover 160 in both streams and complete the seek. The video blocks are 5 ms
  // apart here, but the estimate to expect is still 20, the spacing in the clusters before.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "140K 150K 160K 170K", 10),
                     MuxedStreamInfo(kVideoTrackNum, "140K 145K 150K 155K 160K 165K 170K 175K",
                                     20));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(seek_cb_was_called);

  ShutdownDemuxer();
}

TEST_F(ChunkDemuxerTest, EndOfStreamStillSetAfterSeek) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
  // The start times of the last blocks in the second default cluster, audio 92 and video 99. The
  // loop reads to the end twice with a seek to 0 between, and MarkEndOfStream is called only once,
  // so the mark has to survive the seek.
  const base::TimeDelta kLastAudioTimestamp = base::TimeDelta::FromMilliseconds(92);
  const base::TimeDelta kLastVideoTimestamp = base::TimeDelta::FromMilliseconds(99);

  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  ASSERT_TRUE(AppendCluster(kDefaultSecondCluster()));
  MarkEndOfStream(PIPELINE_OK);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    DemuxerStream::Status status;
    base::TimeDelta last_timestamp;
    ReadUntilNotOkOrEndOfStream(DemuxerStream::AUDIO, &status, &last_timestamp);
    EXPECT_EQ(DemuxerStream::kOk, status);
    EXPECT_EQ(kLastAudioTimestamp, last_timestamp);
    ReadUntilNotOkOrEndOfStream(DemuxerStream::VIDEO, &status, &last_timestamp);
    EXPECT_EQ(DemuxerStream::kOk, status);
    EXPECT_EQ(kLastVideoTimestamp, last_timestamp);
    Seek(base::TimeDelta());
  }
}

TEST_F(ChunkDemuxerTest, EndOfStreamDuringSeek) {
  InSequence s;

  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));

  base::TimeDelta seek_time;
  // The second cluster and the end of the stream arrive between StartWaitingForSeek and Seek.
  // Neither may be lost: the nine buffers of both clusters come first, and then both streams
  // report their end.
  demuxer_->StartWaitingForSeek(seek_time);

  ASSERT_TRUE(AppendCluster(kDefaultSecondCluster()));
  EXPECT_CALL(host_, SetDuration(
                         base::TimeDelta::FromMilliseconds(kDefaultSecondClusterEndTimestamp)));
  MarkEndOfStream(PIPELINE_OK);

  demuxer_->Seek(seek_time, NewExpectedStatusCB(PIPELINE_OK));

  int audio_time = 0;
  int video_time = 0;
  for (int i = 0; i < 9; i++) {
    if (audio_time <= video_time) {
      ExpectRead(DemuxerStream::AUDIO, audio_time);
      audio_time += kAudioBlockDuration;
    } else {
      ExpectRead(DemuxerStream::VIDEO, video_time);
      video_time += kVideoBlockDuration;
    }
  }

  EndOfStreamHelper end_of_stream_helper(GetStream(DemuxerStream::AUDIO),
                                         GetStream(DemuxerStream::VIDEO));
  end_of_stream_helper.RequestReads();
  end_of_stream_helper.CheckIfReadDonesWereCalled(true);
}

// No log line, error or callback is expected from the last call. The test is that it can be made
// after a parse error and returns.
TEST_F(ChunkDemuxerTest, StartWaitingForSeekAfterParseError) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  EXPECT_CALL(*media_log_, DoAddEventLogString(StreamParsingFailed()));
  EXPECT_CALL(host_, OnDemuxerError(CHUNK_DEMUXER_ERROR_APPEND_FAILED));
  AppendGarbage();
  demuxer_->StartWaitingForSeek(base::TimeDelta::FromSeconds(50));
}

TEST_F(ChunkDemuxerTest, Remove_AudioVideoText) {
  DemuxerStream* text_stream = nullptr;
  EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO | HAS_TEXT));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  // The audio ends at 160, the video at 210 and the last cue at 200 + 100 = 300. A Remove up to
  // 300 therefore covers the three streams to their ends.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "0K 20K 40K 60K 80K 100K 120K 140K", 20),
                     MuxedStreamInfo(kVideoTrackNum, "0K 30 60 90 120K 150 180", 30),
                     MuxedStreamInfo(kTextTrackNum, "0K 100K 200K"));
  CheckExpectedBuffers(audio_stream, "0K 20K 40K 60K 80K 100K 120K 140K");
  CheckExpectedBuffers(video_stream, "0K 30 60 90 120K 150 180");
  CheckExpectedBuffers(text_stream, "0K 100K 200K");

  // Removing everything empties every stream, text included.
  demuxer_->Remove(kSourceId, base::TimeDelta(), base::TimeDelta::FromMilliseconds(300));
  CheckExpectedRanges("{ }");

  // The times are 1 ms later than before, so a buffer that had survived the Remove would show up
  // in the lists below.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "1K 21K 41K 61K 81K 101K 121K 141K", 20),
                     MuxedStreamInfo(kVideoTrackNum, "1K 31 61 91 121K 151 181", 30),
                     MuxedStreamInfo(kTextTrackNum, "1K 101K 201K"));
  Seek(base::TimeDelta());
  CheckExpectedBuffers(audio_stream, "1K 21K 41K 61K 81K 101K 121K 141K");
  CheckExpectedBuffers(video_stream, "1K 31 61 91 121K 151 181");
  CheckExpectedBuffers(text_stream, "1K 101K 201K");
}

TEST_F(ChunkDemuxerTest, Remove_StartAtDuration) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO));
  DemuxerStream* stream = GetStream(DemuxerStream::AUDIO);

  // SetDuration takes seconds, so 0.001 is 1 ms. The data appended next runs past that, and the
  // duration grows to the end of the last block, 140 + 20 = 160.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(1)));
  demuxer_->SetDuration(0.001);

  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(160)));
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum, "0K 20K 40K 60K 80K 100K 120K 140D20K");
  CheckExpectedRanges("{ [0,160) }");
  CheckExpectedBuffers(stream, "0K 20K 40K 60K 80K 100K 120K 140K");

  // A removal from the duration on removes nothing.
  demuxer_->Remove(kSourceId, base::TimeDelta::FromSecondsD(demuxer_->GetDuration()),
                   kInfiniteDuration);
  Seek(base::TimeDelta());
  CheckExpectedRanges("{ [0,160) }");
  CheckExpectedBuffers(stream, "0K 20K 40K 60K 80K 100K 120K 140K");
}

// A seek waits for audio and video, not for text; a text read waits for its
// cue.
TEST_F(ChunkDemuxerTest, SeekCompletesWithoutTextCues) {
  DemuxerStream* text_stream = nullptr;
  EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO | HAS_TEXT));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  const base::TimeDelta seek_time = base::TimeDelta::FromMilliseconds(120);
  bool seek_cb_was_called = false;
  demuxer_->StartWaitingForSeek(seek_time);
  demuxer_->Seek(seek_time, base::Bind(&OnSeekDone_OKExpected, &seek_cb_was_called));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(seek_cb_was_called);

  bool text_read_done = false;
  // Issued before there is any text. It has to stay pending while the seek completes and while
  // audio and video are read, until the cue at 225 arrives.
  text_stream->Read(
      base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(225), &text_read_done));

  AppendMuxedCluster(
      MuxedStreamInfo(kAudioTrackNum, "0K 20K 40K 60K 80K 100K 120K 140K 160K 180K 200K", 20),
      MuxedStreamInfo(kVideoTrackNum, "0K 30 60 90 120K 150 180 210", 30));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(seek_cb_was_called);
  EXPECT_FALSE(text_read_done);

  CheckExpectedBuffers(audio_stream, "120K 140K");
  CheckExpectedBuffers(video_stream, "120K 150");
  EXPECT_FALSE(text_read_done);

  // The cue at 225 completes the read that has been waiting, so the check of the text stream below
  // starts at 275.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "220K 240K 260K 280K", 20),
                     MuxedStreamInfo(kVideoTrackNum, "240K 270 300 330", 30),
                     MuxedStreamInfo(kTextTrackNum, "225K 275K 325K"));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(text_read_done);

  CheckExpectedBuffers(text_stream, "275K 325K");
  CheckExpectedBuffers(audio_stream, "160K 180K");
  CheckExpectedBuffers(video_stream, "180 210");
}

// Clusters of unknown size end at the next top-level element, and a Cues
// element between clusters is skipped, in one append or alone.
TEST_F(ChunkDemuxerTest, ClusterWithUnknownSize) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  // Nothing after this cluster tells the parser that it is over, yet its blocks are buffered
  // already. The Cluster element of the next append ends it.
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 0, 4, true)));
  CheckExpectedRanges("{ [0,46) }");
  ASSERT_TRUE(AppendCluster(GenerateCluster(46, 66, 5, true)));
  CheckExpectedRanges("{ [0,115) }");
}

// An empty Cues element: four bytes of ID, then a size of 0 in the eight-byte form that WriteInt64
// writes.
const uint8_t kCuesHeader[] = {0x1C, 0x53, 0xBB, 0x6B, 0x01, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST_F(ChunkDemuxerTest, CuesBetweenClustersWithUnknownSize) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  std::unique_ptr<Cluster> cluster_a(GenerateCluster(0, 0, 4, true));
  std::unique_ptr<Cluster> cluster_b(GenerateCluster(46, 66, 5, true));
  std::vector<uint8_t> data(cluster_a->data(), cluster_a->data() + cluster_a->size());
  data.insert(data.end(), kCuesHeader, kCuesHeader + sizeof(kCuesHeader));
  data.insert(data.end(), cluster_b->data(), cluster_b->data() + cluster_b->size());
  ASSERT_TRUE(AppendData(data.data(), data.size()));
  CheckExpectedRanges("{ [0,115) }");
}

TEST_F(ChunkDemuxerTest, CuesBetweenClusters) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 0, 4)));
  ASSERT_TRUE(AppendData(kCuesHeader, sizeof(kCuesHeader)));
  ASSERT_TRUE(AppendCluster(GenerateCluster(46, 66, 5)));
  CheckExpectedRanges("{ [0,115) }");
}

TEST_F(ChunkDemuxerTest, EvictCodedFramesTest) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  // With ten bytes per buffer, audio will hold 8 * 10 = 80 bytes of its 100 and video 15 * 10 =
  // 150 of its 150. The 80 bytes asked for below do not fit beside them, so something has to go.
  demuxer_->SetMemoryLimitsForTest(DemuxerStream::AUDIO, 100);
  demuxer_->SetMemoryLimitsForTest(DemuxerStream::VIDEO, 150);
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  const char kAudioStreamInfo[] = "0K 40K 80K 120K 160K 200K 240K 280K";
  const char kVideoStreamInfo[] = "0K 10 20K 30 40K 50 60K 70 80K 90 100K 110 120K 130 140K";
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, kAudioStreamInfo, 40),
                     MuxedStreamInfo(kVideoTrackNum, kVideoStreamInfo, 10));
  CheckExpectedBuffers(audio_stream, kAudioStreamInfo);
  CheckExpectedBuffers(video_stream, kVideoStreamInfo);

  // Playing at 0, there is nothing to free.
  ASSERT_FALSE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta(), 80));
  Seek(base::TimeDelta());
  CheckExpectedBuffers(audio_stream, kAudioStreamInfo);
  CheckExpectedBuffers(video_stream, kVideoStreamInfo);

  // At 120 ms the oldest audio buffer and three video groups go.
  ASSERT_TRUE(
      demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta::FromMilliseconds(120), 80));
  Seek(base::TimeDelta());
  // Audio has lost one buffer of 10 bytes, video the frames 0 to 50, three groups of a key frame
  // and its follower, 60 bytes. Video goes by whole groups, since a frame is of no use without its
  // key frame. What lies at the playhead, 120, and after it is still there.
  CheckExpectedBuffers(audio_stream, "40K 80K 120K 160K 200K 240K 280K");
  CheckExpectedBuffers(video_stream, "60K 70 80K 90 100K 110 120K 130 140K");
}

// A media segment without frames for a track is accepted and says so.
TEST_F(ChunkDemuxerTest, SegmentMissingFrames) {
  const struct {
    const char* name;
    int stream_flags;
    // The track that does get frames, ten blocks through AppendSingleStreamCluster. In a source
    // with two tracks the other one is then reported as missing.
    int frames_of_track;  // 0: an empty cluster.
    // Track numbers as the log prints them: "1" is video, "2" is audio. With an empty cluster each
    // track of the source is reported.
    std::vector<const char*> missing;
  } kCases[] = {
      {"SegmentMissingAudioFrame_AudioOnly", HAS_AUDIO, 0, {"2"}},
      {"SegmentMissingVideoFrame_VideoOnly", HAS_VIDEO, 0, {"1"}},
      {"SegmentMissingAudioFrame_AudioVideo", HAS_AUDIO | HAS_VIDEO, kVideoTrackNum, {"2"}},
      {"SegmentMissingVideoFrame_AudioVideo", HAS_AUDIO | HAS_VIDEO, kAudioTrackNum, {"1"}},
      {"SegmentMissingAudioVideoFrames", HAS_AUDIO | HAS_VIDEO, 0, {"1", "2"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CreateNewDemuxer();
    ASSERT_TRUE(InitDemuxer(c.stream_flags));
    for (const char* track : c.missing)
      EXPECT_CALL(*media_log_, DoAddEventLogString(SegmentMissingFrames(track)));
    if (c.frames_of_track)
      AppendSingleStreamCluster(kSourceId, c.frames_of_track, 0, 10);
    else
      ASSERT_TRUE(AppendCluster(GenerateEmptyCluster(0)));
    ShutdownDemuxer();
    testing::Mock::VerifyAndClearExpectations(media_log_.get());
    testing::Mock::VerifyAndClearExpectations(&host_);
    testing::Mock::VerifyAndClearExpectations(this);
  }
}

TEST_F(ChunkDemuxerTest, DurationChange) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  const int kStreamDuration = kDefaultDuration().InMilliseconds();

  // Data that ends at the duration leaves it alone.
  ASSERT_TRUE(AppendCluster(GenerateCluster(kStreamDuration - kAudioBlockDuration,
                                            kStreamDuration - kVideoBlockDuration, 2)));
  // Audio starts at 201224 - 23 = 201201 and video at 201224 - 33 = 201191, and both end at
  // 201224. The common range still starts at 201191, where the cluster starts.
  CheckExpectedRanges("{ [201191,201224) }");

  // The duration follows the longest stream; the ranges the shortest.
  const int kNewStreamDurationVideo = kStreamDuration + kVideoBlockDuration;
  // Both new blocks start at 201224. The video block ends at 201257 and gives the new duration,
  // the audio block ends at 201247 and limits the ranges.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(kNewStreamDurationVideo)));
  ASSERT_TRUE(AppendCluster(GenerateCluster(kDefaultDuration().InMilliseconds(), 2)));
  CheckExpectedRanges("{ [201191,201247) }");

  const int kFinalStreamDuration = kStreamDuration + kAudioBlockDuration * 3;
  // Three blocks this time: audio at 201247 and 201270, video at 201257. Audio now ends last, at
  // 201293, and sets the duration, while video limits the ranges at 201290.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(kFinalStreamDuration)));
  ASSERT_TRUE(AppendCluster(GenerateCluster(kStreamDuration + kAudioBlockDuration,
                                            kStreamDuration + kVideoBlockDuration, 3)));
  CheckExpectedRanges("{ [201191,201290) }");
}

TEST_F(ChunkDemuxerTest, DurationChangeTimestampOffset) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(SetTimestampOffset(kSourceId, kDefaultDuration()));
  // The offset counts before the duration is compared: the video in the cluster ends at 66, which
  // the offset moves to 201224 + 66 = 201290.
  EXPECT_CALL(host_, SetDuration(kDefaultDuration() + base::TimeDelta::FromMilliseconds(
                                                          kVideoBlockDuration * 2)));
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 4)));
}

TEST_F(ChunkDemuxerTest, EndOfStreamTruncateDuration) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(66)));
  MarkEndOfStream(PIPELINE_OK);
}

// A null pointer is accepted together with a length of 0. The append succeeds and adds nothing.
TEST_F(ChunkDemuxerTest, ZeroLengthAppend) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendData(nullptr, 0));
}

TEST_F(ChunkDemuxerTest, AppendAfterEndOfStream) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  MarkEndOfStream(PIPELINE_OK);
  demuxer_->UnmarkEndOfStream();
  ASSERT_TRUE(AppendCluster(kDefaultSecondCluster()));
  MarkEndOfStream(PIPELINE_OK);
}

// The init callback still runs when Initialize comes after the shutdown, with the status for a
// failed open. The loop has to run here, so that a posted callback arrives before the mocks are
// verified.
TEST_F(ChunkDemuxerTest, Shutdown_BeforeInitialize) {
  demuxer_->Shutdown();
  demuxer_->Initialize(&host_, CreateInitDoneCB(DEMUXER_ERROR_COULD_NOT_OPEN), true);
  base::RunLoop().RunUntilIdle();
}

// Notes that a change was reported and ignores which stream, state or time it was, so the caller
// has to reset the flag between two changes.
void OnStreamStatusChanged(bool* changed,
                           DemuxerStream* /* stream */,
                           bool /* enabled */,
                           base::TimeDelta /* time */) {
  *changed = true;
}

void IgnoreStreamStatus(DemuxerStream*, bool, base::TimeDelta) {}

// Disabling and enabling |stream| each run the status callback through the
// loop. The callback is replaced before its flag goes out of scope.
void CheckStreamStatusNotifications(MediaResource* media_resource, ChunkDemuxerStream* stream) {
  bool changed = false;
  ASSERT_TRUE(stream->enabled());
  media_resource->SetStreamStatusChangeCB(base::Bind(&OnStreamStatusChanged, &changed));

  stream->set_enabled(false, base::TimeDelta());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(changed);

  changed = false;
  stream->set_enabled(true, base::TimeDelta());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(changed);

  media_resource->SetStreamStatusChangeCB(base::Bind(&IgnoreStreamStatus));
}

TEST_F(ChunkDemuxerTest, StreamStatusNotifications) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ChunkDemuxerStream* audio_stream =
      static_cast<ChunkDemuxerStream*>(GetStream(DemuxerStream::AUDIO));
  EXPECT_NE(nullptr, audio_stream);
  // The check above is an EXPECT, so the test goes on without an audio stream, and the condition
  // keeps a null pointer out of the helper. The video stream then still gets its turn.
  if (audio_stream)
    CheckStreamStatusNotifications(demuxer_.get(), audio_stream);
  ChunkDemuxerStream* video_stream =
      static_cast<ChunkDemuxerStream*>(GetStream(DemuxerStream::VIDEO));
  EXPECT_NE(nullptr, video_stream);
  if (video_stream)
    CheckStreamStatusNotifications(demuxer_.get(), video_stream);
}

// Two sources, each a whole file, parse on their own.
TEST_F(ChunkDemuxerTest, MultipleIds) {
  CreateNewDemuxer();
  EXPECT_CALL(*this, DemuxerOpened());
  EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
  demuxer_->Initialize(&host_, CreateInitDoneCB(kNoTimestamp, PIPELINE_OK), true);
  EXPECT_EQ(AddId("id1", "video/webm", "vorbis,vp8"), ChunkDemuxer::kOk);
  EXPECT_EQ(AddId("id2", "video/webm", "vorbis,vp8"), ChunkDemuxer::kOk);
  scoped_refptr<DecoderBuffer> data1 = ReadTestDataFile("green-a300hz.webm");
  scoped_refptr<DecoderBuffer> data2 = ReadTestDataFile("red-a500hz.webm");

  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("audio"))).Times(2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video"))).Times(2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("audio", "vorbis"))).Times(2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp8"))).Times(2);
  // The Vorbis packets give the durations the files' last audio blocks
  // lack, so nothing is estimated (the strict log fails on an estimate).
  ASSERT_GT(GetTestFileInt("green-a300hz.webm", "track_2_estimated_durations"), 0);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_)).Times(2);

  EXPECT_TRUE(AppendData("id1", data1->data(), data1->data_size()));
  // The whole of the first file is in, and the other source must still be empty: data goes to the
  // id it was appended under and nowhere else.
  EXPECT_EQ(0u, demuxer_->GetBufferedRanges("id2").size());
  EXPECT_TRUE(AppendData("id2", data2->data(), data2->data_size()));

  // Each source keeps its own ranges, from the first frame of the file.
  for (const char* id : {"id1", "id2"}) {
    const Ranges<base::TimeDelta> ranges = demuxer_->GetBufferedRanges(id);
    ASSERT_EQ(1u, ranges.size()) << id;
    EXPECT_EQ(base::TimeDelta(), ranges.start(0)) << id;
  }
}

TEST_F(ChunkDemuxerTest, CompleteInitAfterIdRemoved) {
  CreateNewDemuxer();
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, CreateInitDoneCB(kDefaultDuration(), PIPELINE_OK), true);

  EXPECT_EQ(AddId("id1", "video/webm", "vp8"), ChunkDemuxer::kOk);
  EXPECT_EQ(AddId("id2", "video/webm", "vp9"), ChunkDemuxer::kOk);

  // id2 never gets an init segment; with it gone, id1's completes the
  // initialization.
  demuxer_->RemoveId("id2");

  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  // The last of the four blocks below has no duration, and the blocks are 30 ms apart.
  // AppendSingleStreamCluster does not set this expectation by itself.
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(30)));
  EXPECT_CALL(*media_log_, DoAddEventLogString(FoundStream("video")));
  EXPECT_CALL(*media_log_, DoAddEventLogString(CodecName("video", "vp8")));
  ASSERT_TRUE(AppendInitSegmentWithSourceId("id1", HAS_VIDEO));
  AppendSingleStreamCluster("id1", kVideoTrackNum, "0K 30 60 90");
}

TEST_F(ChunkDemuxerTest, RemovingIdMustRemoveStreams) {
  CreateNewDemuxer();
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, CreateInitDoneCB(kDefaultDuration(), PIPELINE_OK), true);
  EXPECT_EQ(AddId("id1", "video/webm", "vorbis,vp8"), ChunkDemuxer::kOk);

  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  ExpectInitMediaLogs(HAS_AUDIO | HAS_VIDEO);
  ASSERT_TRUE(AppendInitSegmentWithSourceId("id1", HAS_AUDIO | HAS_VIDEO));

  // The streams appear with the init segment and disappear from the demuxer's list together with
  // their source.
  EXPECT_NE(nullptr, GetStream(DemuxerStream::AUDIO));
  EXPECT_NE(nullptr, GetStream(DemuxerStream::VIDEO));
  demuxer_->RemoveId("id1");
  EXPECT_EQ(nullptr, GetStream(DemuxerStream::AUDIO));
  EXPECT_EQ(nullptr, GetStream(DemuxerStream::VIDEO));
}

TEST_F(ChunkDemuxerTest, GetBufferedRanges_SingleStream) {
  const struct {
    int stream_flags;
    int track;
    int block_duration;
    int second_start;
    int second_end;
    const char* first_ranges;
    const char* both_ranges;
  } kCases[] = {
      {HAS_AUDIO, kAudioTrackNum, kAudioBlockDuration, 150, 219, "{ [0,92) }",
       "{ [0,92) [150,219) }"},
      {HAS_VIDEO, kVideoTrackNum, kVideoBlockDuration, 200, 299, "{ [0,132) }",
       "{ [0,132) [200,299) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.track);
    CreateNewDemuxer();
    ASSERT_TRUE(InitDemuxer(c.stream_flags));
    // Both clusters consist of whole blocks: four from 0, then three, which end at 150 + 3 * 23 =
    // 219 for audio and at 200 + 3 * 33 = 299 for video. The space between the clusters stays a
    // gap, so two ranges are reported.
    ASSERT_TRUE(AppendCluster(
        GenerateSingleStreamCluster(0, 4 * c.block_duration, c.track, c.block_duration)));
    CheckExpectedRanges(c.first_ranges);
    ASSERT_TRUE(AppendCluster(GenerateSingleStreamCluster(c.second_start, c.second_end, c.track,
                                                          c.block_duration)));
    CheckExpectedRanges(c.both_ranges);
    ShutdownDemuxer();
    testing::Mock::VerifyAndClearExpectations(&host_);
  }
}

// Audio and video in two sources: the demuxer-wide ranges are their
// intersection.
TEST_F(ChunkDemuxerTest, GetBufferedRanges_SeparateStreams) {
  ASSERT_TRUE(InitDemuxerAudioAndVideoSources("audio1", "video1"));
  const struct {
    // Start, end and block duration, as GenerateSingleStreamCluster takes them: {300, 400, 50} is
    // two blocks, {520, 590, 70} is one.
    int audio[3];
    int video[3];
    const char* audio_ranges;
    const char* video_ranges;
    // What audio and video have in common. In the second step audio has [300,400) and video
    // [320,420), which leaves [320,400).
    const char* ranges;
  } kSteps[] = {
      {{0, 23, 23}, {0, 33, 33}, "{ [0,23) }", "{ [0,33) }", "{ [0,23) }"},
      {{300, 400, 50},
       {320, 420, 50},
       "{ [0,23) [300,400) }",
       "{ [0,33) [320,420) }",
       "{ [0,23) [320,400) }"},
      {{520, 590, 70},
       {500, 570, 70},
       "{ [0,23) [300,400) [520,590) }",
       "{ [0,33) [320,420) [500,570) }",
       "{ [0,23) [320,400) [520,570) }"},
      {{720, 750, 30},
       {700, 770, 70},
       "{ [0,23) [300,400) [520,590) [720,750) }",
       "{ [0,33) [320,420) [500,570) [700,770) }",
       "{ [0,23) [320,400) [520,570) [720,750) }"},
      {{900, 970, 70},
       {920, 950, 30},
       "{ [0,23) [300,400) [520,590) [720,750) [900,970) }",
       "{ [0,33) [320,420) [500,570) [700,770) [920,950) }",
       "{ [0,23) [320,400) [520,570) [720,750) [920,950) }"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.audio[0]);
    ASSERT_TRUE(AppendCluster("audio1", GenerateSingleStreamCluster(step.audio[0], step.audio[1],
                                                                    kAudioTrackNum,
                                                                    step.audio[2])));
    ASSERT_TRUE(AppendCluster("video1", GenerateSingleStreamCluster(step.video[0], step.video[1],
                                                                    kVideoTrackNum,
                                                                    step.video[2])));
    CheckExpectedRanges(DemuxerStream::AUDIO, step.audio_ranges);
    CheckExpectedRanges(DemuxerStream::VIDEO, step.video_ranges);
    CheckExpectedRanges(demuxer_->GetBufferedRanges(), step.ranges);
  }

  // An audio block inside another trims its tail; video keeps the frame.
  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(930000, 900000, 40000)));
  // The audio buffer at 900 lasted to 970. Cut at 930 it loses 40 ms, and the new block ends at
  // 950, so the range becomes shorter. In the video stream the frame at 920 already ends at 950,
  // as the new one does, so the range there stays as it was.
  ASSERT_TRUE(
      AppendCluster("audio1", GenerateSingleStreamCluster(930, 950, kAudioTrackNum, 20)));
  CheckExpectedRanges(DemuxerStream::AUDIO,
                      "{ [0,23) [300,400) [520,590) [720,750) [900,950) }");
  ASSERT_TRUE(
      AppendCluster("video1", GenerateSingleStreamCluster(930, 950, kVideoTrackNum, 20)));
  CheckExpectedRanges(DemuxerStream::VIDEO,
                      "{ [0,33) [320,420) [500,570) [700,770) [920,950) }");
  CheckExpectedRanges(demuxer_->GetBufferedRanges(),
                      "{ [0,23) [320,400) [520,570) [720,750) [920,950) }");
}

// Muxed: a stream's new range starts at its cluster's start.
TEST_F(ChunkDemuxerTest, GetBufferedRanges_AudioVideo) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  const struct {
    // The last blocks state their durations, so no estimate is logged. "300K 350D50K" is a block
    // from 300 to 350 and one from 350 to 400.
    const char* audio_blocks;
    const char* video_blocks;
    const char* audio_ranges;
    // In the second step the first video block is at 320, yet the video range starts at 300, where
    // the cluster's audio starts. With two separate sources, as in the test above, the same video
    // gives [320,420).
    const char* video_ranges;
    const char* ranges;
  } kSteps[] = {
      {"0D23K", "0D33K", "{ [0,23) }", "{ [0,33) }", "{ [0,23) }"},
      {"300K 350D50K", "320K 370D50K", "{ [0,23) [300,400) }", "{ [0,33) [300,420) }",
       "{ [0,23) [300,400) }"},
      {"520D70K", "500D70K", "{ [0,23) [300,400) [500,590) }",
       "{ [0,33) [300,420) [500,570) }", "{ [0,23) [300,400) [500,570) }"},
      {"720D30K", "700D70K", "{ [0,23) [300,400) [500,590) [700,750) }",
       "{ [0,33) [300,420) [500,570) [700,770) }", "{ [0,23) [300,400) [500,570) [700,750) }"},
      {"900D70K", "920D30K", "{ [0,23) [300,400) [500,590) [700,750) [900,970) }",
       "{ [0,33) [300,420) [500,570) [700,770) [900,950) }",
       "{ [0,23) [300,400) [500,570) [700,750) [900,950) }"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.audio_blocks);
    AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, step.audio_blocks),
                       MuxedStreamInfo(kVideoTrackNum, step.video_blocks));
    CheckExpectedRanges(DemuxerStream::AUDIO, step.audio_ranges);
    CheckExpectedRanges(DemuxerStream::VIDEO, step.video_ranges);
    CheckExpectedRanges(step.ranges);
  }

  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(930000, 900000, 40000)));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "930D20K"),
                     MuxedStreamInfo(kVideoTrackNum, "930D20K"));
  CheckExpectedRanges(DemuxerStream::VIDEO, "{ [0,33) [300,420) [500,570) [700,770) [900,950) }");
  CheckExpectedRanges(DemuxerStream::AUDIO, "{ [0,23) [300,400) [500,590) [700,750) [900,950) }");
  CheckExpectedRanges("{ [0,23) [300,400) [500,570) [700,750) [900,950) }");
}

TEST_F(ChunkDemuxerTest, GetBufferedRanges_AudioVideoText) {
  EXPECT_CALL(host_, AddTextStream(_, _));
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO | HAS_TEXT));

  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "0K 23K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "0K 33", 33));
  CheckExpectedRanges("{ [0,46) }");

  // Text takes no part in the ranges.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "100K 123K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "100K 133", 33),
                     MuxedStreamInfo(kTextTrackNum, "100K 200K"));
  CheckExpectedRanges("{ [0,46) [100,146) }");

  // Audio ends at 146 and video at 166, so the Remove up to 250 takes both entirely. The last cue
  // would last to 300, but text does not show in the ranges either way.
  demuxer_->Remove(kSourceId, base::TimeDelta(), base::TimeDelta::FromMilliseconds(250));
  CheckExpectedRanges("{ }");
}

TEST_F(ChunkDemuxerTest, GetBufferedRanges_EndOfStream) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "0K 23K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "0K 33", 33));
  CheckExpectedRanges("{ [0,46) }");

  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(66)));
  MarkEndOfStream(PIPELINE_OK);
  CheckExpectedRanges("{ [0,66) }");

  demuxer_->UnmarkEndOfStream();
  CheckExpectedRanges("{ [0,46) }");

  // The video of this cluster ends at 365 + 33 = 398, past the 66 that the end of the stream had
  // set as duration.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(398)));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "200K 223K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "200K 233 266 299 332K 365", 33));
  CheckExpectedRanges("{ [0,46) [200,246) }");

  // The audio at 200 and 223 goes entirely. Of the video, 200 to 299 goes, while 332K starts a
  // group of its own and [332,398) stays. It has no audio beside it, so the common ranges show
  // [0,46) alone.
  demuxer_->Remove(kSourceId, base::TimeDelta::FromMilliseconds(200),
                   base::TimeDelta::FromMilliseconds(300));
  CheckExpectedRanges("{ [0,46) }");

  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "200K 223K", 23),
                     MuxedStreamInfo(kVideoTrackNum, "200K 233", 33));
  CheckExpectedRanges("{ [0,46) [200,246) }");

  // The duration is already 398: no further SetDuration.
  MarkEndOfStream(PIPELINE_OK);
  // The mark extends the last audio range, [200,246), to 398. The video has [200,266) and
  // [332,398), so two ranges remain where there was one.
  CheckExpectedRanges("{ [0,46) [200,266) [332,398) }");
}

TEST_F(ChunkDemuxerTest, DifferentStreamTimecodes) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 25, 8)));
  // The first video block is at 25, a little after the seek target, and the seek completes all the
  // same. The reads that follow are in time order, which ends with video 91 before audio 92.
  Seek(base::TimeDelta());
  ExpectRead(DemuxerStream::AUDIO, 0);
  ExpectRead(DemuxerStream::AUDIO, 23);
  ExpectRead(DemuxerStream::VIDEO, 25);
  ExpectRead(DemuxerStream::AUDIO, 46);
  ExpectRead(DemuxerStream::VIDEO, 58);
  ExpectRead(DemuxerStream::AUDIO, 69);
  ExpectRead(DemuxerStream::VIDEO, 91);
  ExpectRead(DemuxerStream::AUDIO, 92);

  // Nothing at 5 s yet: the seek waits for the append.
  Seek(base::TimeDelta::FromMilliseconds(5000));
  ASSERT_TRUE(AppendCluster(GenerateCluster(5025, 5000, 8)));
  base::RunLoop().RunUntilIdle();
  ExpectRead(DemuxerStream::VIDEO, 5000);
  ExpectRead(DemuxerStream::AUDIO, 5025);
  ExpectRead(DemuxerStream::VIDEO, 5033);
  ExpectRead(DemuxerStream::AUDIO, 5048);
  ExpectRead(DemuxerStream::VIDEO, 5066);
  ExpectRead(DemuxerStream::AUDIO, 5071);
  ExpectRead(DemuxerStream::AUDIO, 5094);
  ExpectRead(DemuxerStream::VIDEO, 5099);
}

// A seek 5 ms before a stream's first block completes there.
TEST_F(ChunkDemuxerTest, DifferentStreamTimecodesSeparateSources) {
  ASSERT_TRUE(InitDemuxerAudioAndVideoSources("audio1", "video1"));
  ASSERT_TRUE(AppendCluster("audio1", GenerateSingleStreamCluster(
                                          25, 4 * kAudioBlockDuration + 25, kAudioTrackNum,
                                          kAudioBlockDuration)));
  ASSERT_TRUE(AppendCluster("video1", GenerateSingleStreamCluster(
                                          30, 4 * kVideoBlockDuration + 30, kVideoTrackNum,
                                          kVideoBlockDuration)));
  Seek(base::TimeDelta::FromMilliseconds(25));
  for (int t : {25, 48, 71, 94})
    ExpectRead(DemuxerStream::AUDIO, t);
  for (int t : {30, 63, 96, 129})
    ExpectRead(DemuxerStream::VIDEO, t);
}

// Ten seconds before a stream's data the seek cannot complete; shutdown
// aborts it and ends the pending read.
TEST_F(ChunkDemuxerTest, DifferentStreamTimecodesOutOfRange) {
  ASSERT_TRUE(InitDemuxerAudioAndVideoSources("audio1", "video1"));
  ASSERT_TRUE(AppendCluster("audio1", GenerateSingleStreamCluster(0, 4 * kAudioBlockDuration,
                                                                  kAudioTrackNum,
                                                                  kAudioBlockDuration)));
  ASSERT_TRUE(AppendCluster("video1", GenerateSingleStreamCluster(
                                          10000, 4 * kVideoBlockDuration + 10000,
                                          kVideoTrackNum, kVideoBlockDuration)));
  demuxer_->StartWaitingForSeek(base::TimeDelta());
  // Audio has data at 0, video nothing before 10000, so the seek is still open when the test body
  // ends. The expected abort arrives through the shutdown in the fixture's destructor.
  demuxer_->Seek(base::TimeDelta(), NewExpectedStatusCB(PIPELINE_ERROR_ABORT));
  ExpectRead(DemuxerStream::AUDIO, 0);
  ExpectEndOfStream(DemuxerStream::VIDEO);
}

// Both sources are known but have no tracks yet. Asking for their ranges is allowed and gives an
// empty set.
TEST_F(ChunkDemuxerTest, GetBufferedRangesBeforeInitSegment) {
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(
      &host_, base::Bind(&ChunkDemuxerTest::DemuxerInitialized, base::Unretained(this)), true);
  ASSERT_EQ(AddId("audio", HAS_AUDIO), ChunkDemuxer::kOk);
  ASSERT_EQ(AddId("video", HAS_VIDEO), ChunkDemuxer::kOk);
  CheckExpectedRanges(demuxer_->GetBufferedRanges("audio"), "{ }");
  CheckExpectedRanges(demuxer_->GetBufferedRanges("video"), "{ }");
}

TEST_F(ChunkDemuxerTest, TimestampPositiveOffset) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(SetTimestampOffset(kSourceId, base::TimeDelta::FromSeconds(30)));
  // The blocks at 0 in the cluster are buffered at 30000, and the seek that follows goes to the
  // shifted time.
  ASSERT_TRUE(AppendCluster(GenerateCluster(0, 2)));
  Seek(base::TimeDelta::FromMilliseconds(30000));
  ExpectRead(DemuxerStream::AUDIO, 30000);
  ExpectRead(DemuxerStream::VIDEO, 30000);
}

TEST_F(ChunkDemuxerTest, TimestampNegativeOffset) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(SetTimestampOffset(kSourceId, base::TimeDelta::FromSeconds(-1)));
  // 1000 - 1000 = 0, so the shifted blocks lie at the start and can be read without a seek.
  ASSERT_TRUE(AppendCluster(GenerateCluster(1000, 2)));
  ExpectRead(DemuxerStream::AUDIO, 0);
  ExpectRead(DemuxerStream::VIDEO, 0);
}

TEST_F(ChunkDemuxerTest, TimestampOffsetSeparateStreams) {
  const std::string audio_id = "audio1";
  const std::string video_id = "video1";
  ASSERT_TRUE(InitDemuxerAudioAndVideoSources(audio_id, video_id));

  // An offset belongs to one source, so it is set for both. 2500 - 2500 = 0 puts the first blocks
  // of both streams at the start.
  ASSERT_TRUE(SetTimestampOffset(audio_id, base::TimeDelta::FromMilliseconds(-2500)));
  ASSERT_TRUE(SetTimestampOffset(video_id, base::TimeDelta::FromMilliseconds(-2500)));
  ASSERT_TRUE(AppendCluster(audio_id, GenerateSingleStreamCluster(
                                          2500, 2500 + kAudioBlockDuration * 4, kAudioTrackNum,
                                          kAudioBlockDuration)));
  ASSERT_TRUE(AppendCluster(video_id, GenerateSingleStreamCluster(
                                          2500, 2500 + kVideoBlockDuration * 4, kVideoTrackNum,
                                          kVideoBlockDuration)));
  for (int t : {0, 23, 46, 69})
    ExpectRead(DemuxerStream::AUDIO, t);
  for (int t : {0, 33, 66, 99})
    ExpectRead(DemuxerStream::VIDEO, t);

  Seek(base::TimeDelta::FromMilliseconds(27300));

  // The new offset replaces the old one and is not added to it: a block at 0 lands on 27300, where
  // the seek above is waiting.
  ASSERT_TRUE(SetTimestampOffset(audio_id, base::TimeDelta::FromMilliseconds(27300)));
  ASSERT_TRUE(SetTimestampOffset(video_id, base::TimeDelta::FromMilliseconds(27300)));
  ASSERT_TRUE(AppendCluster(audio_id, GenerateSingleStreamCluster(0, kAudioBlockDuration * 4,
                                                                  kAudioTrackNum,
                                                                  kAudioBlockDuration)));
  ASSERT_TRUE(AppendCluster(video_id, GenerateSingleStreamCluster(0, kVideoBlockDuration * 4,
                                                                  kVideoTrackNum,
                                                                  kVideoBlockDuration)));
  for (int t : {27300, 27333, 27366, 27399})
    ExpectRead(DemuxerStream::VIDEO, t);
  for (int t : {27300, 27323, 27346, 27369})
    ExpectRead(DemuxerStream::AUDIO, t);
}

TEST_F(ChunkDemuxerTest, IsParsingMediaSegmentMidMediaSegment) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  std::unique_ptr<Cluster> cluster = GenerateCluster(0, 2);
  // The cluster states its size and its last 13 bytes are held back, so the parser is left inside
  // it. Resetting the parser gives up the partial segment, after which the source counts as
  // outside a cluster again.
  ASSERT_TRUE(AppendData(cluster->data(), cluster->size() - 13));
  ASSERT_TRUE(demuxer_->IsParsingMediaSegment(kSourceId));
  demuxer_->ResetParserState(kSourceId, append_window_start_for_next_append_,
                             append_window_end_for_next_append_,
                             &timestamp_offset_map_[kSourceId]);
  ASSERT_FALSE(demuxer_->IsParsingMediaSegment(kSourceId));
}

// Inside a Cluster from its complete header on: a sized one to its last
// byte, one of unknown size until the complete header of an element that
// cannot be its child.
TEST_F(ChunkDemuxerTest, WebMIsParsingMediaSegmentDetection) {
  const uint8_t kBuffer[] = {
      0x1F, 0x43, 0xB6, 0x75, 0x8A,  // Cluster, size 10
      0xE7, 0x81, 0x01,              // Timecode 1
      0xA3, 0x85, 0x82, 0x00, 0x00, 0x80, 0x00,  // SimpleBlock: audio, key, 1 byte
      0x1F, 0x43, 0xB6, 0x75, 0xFF,  // Cluster, unknown size
      0xE7, 0x81, 0x02,              // Timecode 2
      0xA3, 0x85, 0x82, 0x00, 0x00, 0x80, 0x00,  // SimpleBlock: audio, key, 1 byte
      0x1A, 0x45, 0xDF, 0xA3, 0x8A,  // EBML header, size 10
  };
  // Entry i is the answer after byte i has gone in. The first cluster's header is complete at
  // index 4, and its ten bytes of content end at index 14, where the answer is already false. The
  // second header is complete at index 19; with its size unknown, that cluster lasts until index
  // 34, where the EBML header is whole.
  const bool kExpectedReturnValues[] = {
      false, false, false, false, true, true, true, true, true, true, true, true,
      true,  true,  false, false, false, false, false, true, true, true, true, true,
      true,  true,  true,  true,  true,  true, true, true, true, true, false,
  };
  static_assert(sizeof(kBuffer) == sizeof(kExpectedReturnValues), "one answer per byte");

  ASSERT_TRUE(InitDemuxer(HAS_AUDIO));
  // The first block, a Vorbis packet of no samples, gets the estimate, which
  // the second one settles without trimming; the second lasts as its packet
  // says.
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(23)));
  for (size_t i = 0; i < sizeof(kBuffer); i++) {
    DVLOG(3) << "Appending and testing index " << i;
    ASSERT_TRUE(AppendData(kBuffer + i, 1));
    EXPECT_EQ(kExpectedReturnValues[i], demuxer_->IsParsingMediaSegment(kSourceId)) << i;
  }
}

TEST_F(ChunkDemuxerTest, AppendWindow_Video) {
  ASSERT_TRUE(InitDemuxer(HAS_VIDEO));
  DemuxerStream* stream = GetStream(DemuxerStream::VIDEO);

  // Video frames are kept or dropped whole; a range starts at a key frame.
  append_window_start_for_next_append_ = base::TimeDelta::FromMilliseconds(50);
  append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(280);
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(30)));
  AppendSingleStreamCluster(kSourceId, kVideoTrackNum,
                            "0K 30 60 90 120K 150 180 210 240K 270 300 330K");
  // The group of 0K starts before the window, so 30 to 90 go with it, and 120K is the first key
  // frame inside. The frame at 270 would end at 300, past the window's end at 280, so the range
  // ends at 270.
  CheckExpectedRanges("{ [120,270) }");
  CheckExpectedBuffers(stream, "120K 150 180 210 240K");

  append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(650);
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(30)));
  AppendSingleStreamCluster(kSourceId, kVideoTrackNum, "360 390 420K 450 480 510 540K 570 600 630K");
  // 360 and 390 have no key frame before them in this stretch and are dropped, so it starts at
  // 420K. The last frame would run from 630 to 660, past 650, and is dropped whole.
  CheckExpectedRanges("{ [120,270) [420,630) }");
}

TEST_F(ChunkDemuxerTest, AppendWindow_Audio) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO));
  DemuxerStream* stream = GetStream(DemuxerStream::AUDIO);

  // Audio frames are trimmed to the window; a trimmed first frame comes
  // after a preroll buffer.
  append_window_start_for_next_append_ = base::TimeDelta::FromMilliseconds(50);
  append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(280);
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(30)));
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum,
                            "0K 30K 60K 90K 120K 150K 180K 210K 240K 270K 300K 330K");
  // The frame from 30 to 60 is cut to start at 50 and the one from 270 to 300 to end at 280, so
  // the range fills the window exactly. In the list below, 50KP is the preroll buffer, which
  // carries the same timestamp as the trimmed frame after it.
  CheckExpectedRanges("{ [50,280) }");
  CheckExpectedBuffers(stream, "50KP 50K 60K 90K 120K 150K 180K 210K 240K");

  append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(650);
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(30)));
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum,
                            "360K 390K 420K 450K 480K 510K 540K 570K 600K 630K");
  // The block at 360 lies inside the window as a whole and needs no cut; the one from 630 to 660
  // is cut at 650.
  CheckExpectedRanges("{ [50,280) [360,650) }");
}

TEST_F(ChunkDemuxerTest, AppendWindow_AudioOverlapStartAndEnd) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO));
  append_window_start_for_next_append_ = base::TimeDelta::FromMilliseconds(10);
  append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(20);
  // A lone block has no neighbour to measure against, so the parser's default for audio is the
  // estimate to expect. The one buffer is then cut on both sides, to 10 ms.
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                               WebMClusterParser::kDefaultAudioBufferDurationInMs)));
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum, "0K");
  CheckExpectedRanges("{ [10,20) }");
}

// A whole audio file through a window: a preroll buffer, then only frames
// inside the window.
TEST_F(ChunkDemuxerTest, AppendWindow_WebMFile_AudioOnly) {
  const std::string kFile = "bear-320x240-audio-only.webm";
  const WebMFileExpectations file(kFile);
  // The data may run past the header's duration.
  EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(&host_, CreateInitDoneCB(file.HeaderDuration(), PIPELINE_OK), true);
  ASSERT_EQ(ChunkDemuxer::kOk, AddId(kSourceId, HAS_AUDIO));

  const base::TimeDelta start = base::TimeDelta::FromMilliseconds(50);
  const base::TimeDelta end = base::TimeDelta::FromMilliseconds(150);
  append_window_start_for_next_append_ = start;
  append_window_end_for_next_append_ = end;
  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile);
  ExpectInitMediaLogs(HAS_AUDIO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(testing::AtMost(file.EstimateLogs(1)));
  ASSERT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 128));

  DemuxerStream* stream = GetStream(DemuxerStream::AUDIO);
  std::vector<scoped_refptr<DecoderBuffer>> buffers;
  // Frames after the window were dropped, so the read after the last kept frame stays pending, and
  // that ends the loop.
  while (true) {
    scoped_refptr<ReadResult> result(new ReadResult());
    stream->Read(base::Bind(&StoreReadResult, result));
    base::RunLoop().RunUntilIdle();
    if (!result->done || result->status != DemuxerStream::kOk || result->buffer->end_of_stream())
      break;
    buffers.push_back(result->buffer);
  }
  ASSERT_GE(buffers.size(), 3u);
  // The preroll buffer and the first frame both carry the window start as their timestamp. The
  // infinite discard padding tells the first from the second.
  EXPECT_EQ(start, buffers[0]->timestamp());
  EXPECT_EQ(kInfiniteDuration, buffers[0]->discard_padding().first);
  EXPECT_EQ(start, buffers[1]->timestamp());
  for (size_t i = 1; i < buffers.size(); ++i) {
    EXPECT_GE(buffers[i]->timestamp(), start);
    EXPECT_LT(buffers[i]->timestamp(), end);
    EXPECT_TRUE(buffers[i]->is_key_frame());
  }
}

// After an audio config change at the window start, no preroll buffer comes
// before the first frame.
TEST_F(ChunkDemuxerTest, AppendWindow_AudioConfigUpdateRemovesPreroll) {
  const std::string kFile1 = "bear-320x240-audio-only.webm";
  const std::string kFile2 = "bear-320x240-audio-only-48khz.webm";
  EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
  EXPECT_CALL(*this, DemuxerOpened());
  demuxer_->Initialize(
      &host_, CreateInitDoneCB(WebMFileExpectations(kFile1).HeaderDuration(), PIPELINE_OK), true);
  ASSERT_EQ(ChunkDemuxer::kOk, AddId(kSourceId, HAS_AUDIO));

  // A window that starts past the whole of the first file.
  const base::TimeDelta duration_1 =
      base::TimeDelta::FromMicroseconds(GetTestFileInt(kFile1, "duration_us")) +
      base::TimeDelta::FromSeconds(1);
  // The first file ends a second before this point, so its frames are dropped. The last of them
  // could still be held as preroll for the next frame that is kept, and here that frame belongs to
  // another configuration.
  append_window_start_for_next_append_ = duration_1;
  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(kFile1);
  ExpectInitMediaLogs(HAS_AUDIO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_)).Times(2);
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(AnyNumber());
  ASSERT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), 512));
  CheckExpectedRanges("{ }");

  DemuxerStream* stream = GetStream(DemuxerStream::AUDIO);
  const AudioDecoderConfig config_1 = stream->audio_decoder_config();

  scoped_refptr<DecoderBuffer> buffer2 = ReadTestDataFile(kFile2);
  // Moves time 0 of the second file onto the start of the window, so its first frame fits without
  // being cut.
  ASSERT_TRUE(SetTimestampOffset(kSourceId, duration_1));
  ASSERT_TRUE(AppendDataInPieces(buffer2->data(), buffer2->data_size(), 512));
  const Ranges<base::TimeDelta> ranges = demuxer_->GetBufferedRanges(kSourceId);
  ASSERT_EQ(1u, ranges.size());
  EXPECT_EQ(duration_1, ranges.start(0));

  Seek(duration_1);
  // No buffer of the first configuration was kept, yet the change is reported before the first
  // buffer of the second one.
  ExpectConfigChanged(DemuxerStream::AUDIO);
  ASSERT_FALSE(config_1.Matches(stream->audio_decoder_config()));
  EXPECT_EQ(GetTestFileInt(kFile2, "sample_rate"),
            stream->audio_decoder_config().samples_per_second());

  scoped_refptr<ReadResult> result(new ReadResult());
  stream->Read(base::Bind(&StoreReadResult, result));
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(result->done && result->buffer && !result->buffer->end_of_stream());
  EXPECT_EQ(duration_1, result->buffer->timestamp());
  EXPECT_TRUE(result->buffer->is_key_frame());
  EXPECT_NE(kInfiniteDuration, result->buffer->discard_padding().first);
}

TEST_F(ChunkDemuxerTest, AppendWindow_Text) {
  DemuxerStream* text_stream = nullptr;
  EXPECT_CALL(host_, AddTextStream(_, _)).WillOnce(SaveArg<0>(&text_stream));
  ASSERT_TRUE(InitDemuxer(HAS_VIDEO | HAS_TEXT));
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  // A cue that crosses the window start is dropped whole.
  append_window_start_for_next_append_ = base::TimeDelta::FromMilliseconds(20);
  append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(280);
  AppendMuxedCluster(
      MuxedStreamInfo(kVideoTrackNum, "0K 30 60 90 120K 150 180 210 240K 270 300 330K", 30),
      MuxedStreamInfo(kTextTrackNum, "0K 100K 200K 300K"));
  // The cue from 0 to 100 crosses the window's start and the one from 200 to 300 its end, so the
  // one at 100 is left. The range starts at 100 with that cue, although the first video frame kept
  // is 120K.
  CheckExpectedRanges("{ [100,270) }");
  CheckExpectedBuffers(video_stream, "120K 150 180 210 240K");
  CheckExpectedBuffers(text_stream, "100K");

  append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(650);
  AppendMuxedCluster(
      MuxedStreamInfo(kVideoTrackNum, "360 390 420K 450 480 510 540K 570 600 630K", 30),
      MuxedStreamInfo(kTextTrackNum, "400K 500K 600K 700K"));
  // The same again: the range starts with the cue at 400 and not with the video at 420K. The cue
  // from 600 to 700 crosses 650 and the video frame at 630 would end at 660, so both are dropped.
  CheckExpectedRanges("{ [100,270) [400,630) }");

  // The cue at 400 lasts to 500 and so covers the seek time. The text stream therefore starts with
  // it and not with the next cue at 500.
  Seek(base::TimeDelta::FromMilliseconds(420));
  CheckExpectedBuffers(video_stream, "420K 450 480 510 540K 570 600");
  CheckExpectedBuffers(text_stream, "400K 500K");
}

TEST_F(ChunkDemuxerTest, EndOfStreamWhileWaitingForGapToBeFilled) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(0, 10));
  ASSERT_TRUE(AppendCluster(300, 10));
  // Video limits both ranges: in each cluster its four blocks last 132 ms, while the six audio
  // blocks last 138.
  CheckExpectedRanges("{ [0,132) [300,432) }");
  ExpectInterleavedReads(0, 0, 10);

  bool audio_read_done = false;
  bool video_read_done = false;
  // The next buffers are wanted at 138, which lies in the gap, so both reads wait although there
  // is data from 300 on.
  ReadAudio(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(138), &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone, base::TimeDelta::FromMilliseconds(138), &video_read_done));
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);

  // End of stream does not end reads that wait in a gap.
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(438)));
  MarkEndOfStream(PIPELINE_OK);
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);

  demuxer_->UnmarkEndOfStream();
  // 22 blocks from 138 on are 13 of audio, to 437, and 9 of video, to 435. They close the gap and
  // replace what was buffered from 300 on, which is why the end of the stream gives 437 further
  // down and no longer 438.
  ASSERT_TRUE(AppendCluster(138, 22));
  base::RunLoop().RunUntilIdle();
  CheckExpectedRanges("{ [0,435) }");
  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);

  // The two reads that were waiting took the first audio and video block of the 22, so 20 remain,
  // starting with audio 161 and video 171.
  ExpectInterleavedReads(161, 171, 20);

  audio_read_done = false;
  video_read_done = false;
  ReadAudio(base::Bind(&OnReadDone_EOSExpected, &audio_read_done));
  ReadVideo(base::Bind(&OnReadDone_EOSExpected, &video_read_done));
  EXPECT_FALSE(audio_read_done);
  EXPECT_FALSE(video_read_done);

  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(437)));
  MarkEndOfStream(PIPELINE_OK);
  EXPECT_TRUE(audio_read_done);
  EXPECT_TRUE(video_read_done);
}

TEST_F(ChunkDemuxerTest, CanceledSeekDuringInitialPreroll) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  const base::TimeDelta seek_time = base::TimeDelta::FromMilliseconds(200);
  // The cancel comes right after initialization, before any data and without a
  // StartWaitingForSeek. The seek to the same time still completes with PIPELINE_OK when the
  // cluster arrives.
  demuxer_->CancelPendingSeek(seek_time);
  Seek(seek_time);
  ASSERT_TRUE(AppendCluster(seek_time.InMilliseconds(), 10));
}

TEST_F(ChunkDemuxerTest, SetMemoryLimitType) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  // Ten audio blocks are 100 bytes and fill the audio limit exactly; five video blocks are 50
  // bytes, one below the video limit. The first EvictCodedFrames therefore answers true without
  // removing anything.
  demuxer_->SetMemoryLimitsForTest(DemuxerStream::AUDIO, 10 * kBlockSize);
  demuxer_->SetMemoryLimitsForTest(DemuxerStream::VIDEO, 5 * kBlockSize + 1);

  AppendMuxedCluster(
      MuxedStreamInfo(kAudioTrackNum, "0K 23K 46K 69K 92K 115K 138K 161K 184K 207K", 23),
      MuxedStreamInfo(kVideoTrackNum, "0K 33K 66K 99K 132K", 33));
  EXPECT_TRUE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta(), 0));
  CheckExpectedRanges(DemuxerStream::AUDIO, "{ [0,230) }");
  CheckExpectedRanges(DemuxerStream::VIDEO, "{ [0,165) }");

  // Each stream frees its old range against its own limit.
  Seek(base::TimeDelta::FromMilliseconds(1000));
  AppendMuxedCluster(
      MuxedStreamInfo(kAudioTrackNum,
                      "1000K 1023K 1046K 1069K 1092K 1115K 1138K 1161K 1184K 1207K", 23),
      MuxedStreamInfo(kVideoTrackNum, "1000K 1033K 1066K 1099K 1132K", 33));
  // Both streams now hold twice as much, 200 and 100 bytes. Without the blocks at the old position
  // they are back at 100 and 50, within their own limits, and the new ranges stay whole.
  EXPECT_TRUE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta::FromMilliseconds(1000), 0));
  CheckExpectedRanges(DemuxerStream::AUDIO, "{ [1000,1230) }");
  CheckExpectedRanges(DemuxerStream::VIDEO, "{ [1000,1165) }");
}

// Collection around seeks in one audio stream limited to ten blocks: the
// ranges appended, the seek (or none), the room asked for, the last append
// and what stays.
TEST_F(ChunkDemuxerTest, GCDuringSeek_Table) {
  const struct {
    const char* name;
    // The order counts: {2000, 1000} appends the later range first.
    std::vector<int> clusters;  // Start times; each cluster of `blocks` blocks.
    int blocks;
    const char* ranges_before;
    int seek_ms;  // -1: no seek.
    int media_time_ms;
    // The room asked for, counted in ten-byte blocks. The append that follows adds five blocks in
    // each case, so a request for 8 frees more than gets used.
    int new_blocks;
    int append_ms;
    // In the first case ten blocks fill the limit, and room for five drops 1000 to 1092 and leaves
    // [1115,1230). In the third, two ranges of five blocks and room for eight drop the range at
    // 1000 and three blocks of the other, so [2069,2115) stays.
    const char* ranges_after;
  } kCases[] = {
      {"SingleRange_SeekForward", {1000}, 10, "{ [1000,1230) }", 2000, 2000, 5, 2000,
       "{ [1115,1230) [2000,2115) }"},
      {"SingleRange_SeekBack", {1000}, 10, "{ [1000,1230) }", 0, 0, 5, 0,
       "{ [0,115) [1115,1230) }"},
      {"MultipleRanges_SeekForward", {1000, 2000}, 5, "{ [1000,1115) [2000,2115) }", 3000, 3000,
       8, 3000, "{ [2069,2115) [3000,3115) }"},
      {"MultipleRanges_SeekInbetween1", {1000, 2000}, 5, "{ [1000,1115) [2000,2115) }", 1500,
       1500, 8, 1500, "{ [1500,1615) [2069,2115) }"},
      {"MultipleRanges_SeekInbetween2", {2000, 1000}, 5, "{ [1000,1115) [2000,2115) }", -1, 2030,
       5, 1500, "{ [1000,1115) [1500,1615) }"},
      {"MultipleRanges_SeekBack", {1000, 2000}, 5, "{ [1000,1115) [2000,2115) }", 0, 0, 8, 0,
       "{ [0,115) [2069,2115) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CreateNewDemuxer();
    ASSERT_TRUE(InitDemuxer(HAS_AUDIO));
    demuxer_->SetMemoryLimitsForTest(DemuxerStream::AUDIO, 10 * kBlockSize);
    for (int start : c.clusters)
      AppendSingleStreamCluster(kSourceId, kAudioTrackNum, start, c.blocks);
    CheckExpectedRanges(c.ranges_before);
    if (c.seek_ms >= 0)
      Seek(base::TimeDelta::FromMilliseconds(c.seek_ms));
    // Comes after the seek and before the append, the order in which a player would free room for
    // data at its new position.
    EXPECT_TRUE(demuxer_->EvictCodedFrames(
        kSourceId, base::TimeDelta::FromMilliseconds(c.media_time_ms), c.new_blocks * kBlockSize));
    AppendSingleStreamCluster(kSourceId, kAudioTrackNum, c.append_ms, 5);
    CheckExpectedRanges(c.ranges_after);
    ShutdownDemuxer();
    testing::Mock::VerifyAndClearExpectations(&host_);
    testing::Mock::VerifyAndClearExpectations(this);
  }
}

TEST_F(ChunkDemuxerTest, GCDuringSeek) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO));
  demuxer_->SetMemoryLimitsForTest(DemuxerStream::AUDIO, 5 * kBlockSize);
  const base::TimeDelta seek_time1 = base::TimeDelta::FromMilliseconds(1000);
  const base::TimeDelta seek_time2 = base::TimeDelta::FromMilliseconds(500);

  Seek(seek_time1);
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum, seek_time1.InMilliseconds(), 5);
  CheckExpectedRanges("{ [1000,1115) }");
  // Five blocks of ten bytes fill the limit exactly, so there is nothing to free and the answer is
  // true.
  EXPECT_TRUE(demuxer_->EvictCodedFrames(kSourceId, seek_time1, 0));
  CheckExpectedRanges("{ [1000,1115) }");

  // With a seek pending, what it needs stays and the rest may go.
  demuxer_->StartWaitingForSeek(seek_time2);
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum, seek_time2.InMilliseconds(), 5);
  CheckExpectedRanges("{ [500,615) [1000,1115) }");
  // Ten blocks are buffered, twice the limit. The five at 1000 go, although the stream was
  // positioned there, because the pending seek is headed for 500.
  EXPECT_TRUE(demuxer_->EvictCodedFrames(kSourceId, seek_time2, 0));
  CheckExpectedRanges("{ [500,615) }");

  demuxer_->Seek(seek_time2, NewExpectedStatusCB(PIPELINE_OK));
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum, 700, 5);
  // Again ten blocks, but the excess now lies after the playhead at 500. Nothing is removed, and
  // the false answer says that the limit is still exceeded.
  EXPECT_FALSE(demuxer_->EvictCodedFrames(kSourceId, seek_time2, 0));
  CheckExpectedRanges("{ [500,615) [700,815) }");
}

TEST_F(ChunkDemuxerTest, GCKeepPlayhead) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO));
  demuxer_->SetMemoryLimitsForTest(DemuxerStream::AUDIO, 5 * kBlockSize);
  AppendSingleStreamCluster(kSourceId, kAudioTrackNum, 0, 10);
  CheckExpectedRanges("{ [0,230) }");

  // Nothing before the playhead at 0 can go.
  EXPECT_FALSE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta(), 0));
  CheckExpectedRanges("{ [0,230) }");

  const struct {
    int playhead_ms;
    // Ten blocks are buffered and five fit. At 46 the two before the playhead go and 80 bytes
    // stay; at 92 it is 60, still too much. At 138 one more block is enough, so the one at 115
    // stays although it lies before the playhead.
    bool fits;
    const char* ranges;
  } kSteps[] = {
      {46, false, "{ [46,230) }"}, {92, false, "{ [92,230) }"}, {138, true, "{ [115,230) }"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.playhead_ms);
    const base::TimeDelta playhead = base::TimeDelta::FromMilliseconds(step.playhead_ms);
    Seek(playhead);
    EXPECT_EQ(step.fits, demuxer_->EvictCodedFrames(kSourceId, playhead, 0));
    CheckExpectedRanges(step.ranges);
  }
}

// Video need not start at a key frame: frames before the first one are
// dropped, a cluster without one continues the group, and a Remove that
// interrupts a group drops its later frames up to the next key frame.
TEST_F(ChunkDemuxerTest, RelaxedKeyframe_SingleStream) {
  const struct {
    const char* name;
    std::vector<const char*> clusters;
    int remove_after;  // Clusters appended before the Remove; -1: none.
    int remove_start;
    int remove_end;
    // In Group_1 the Remove takes the key frame at 0, and 30 to 60, which arrive later, are
    // dropped up to 70K. In Group_2 the clusters are complete, and removing 0 to 10 takes the
    // frames that depend on it along. In Group_3 the frame at 60 goes with the one at 50, and what
    // comes before stays.
    const char* ranges;
    const char* buffers;
  } kCases[] = {
      {"FirstSegmentMissingKeyframe", {"0 10 20", "30 40 50K"}, -1, 0, 0, "{ [50,60) }", "50K"},
      {"SecondSegmentMissingKeyframe", {"0K 10 20", "30 40 50"}, -1, 0, 0, "{ [0,60) }",
       "0K 10 20 30 40 50"},
      {"RemoveInterruptsCodedFrameGroup_1", {"0K 10 20", "30 40 50", "60 70K 80"}, 1, 0, 30,
       "{ [70,90) }", "70K 80"},
      {"RemoveInterruptsCodedFrameGroup_2", {"0K 10 20", "30 40 50", "60 70K 80"}, 3, 0, 10,
       "{ [70,90) }", "70K 80"},
      {"RemoveInterruptsCodedFrameGroup_3", {"0K 10 20", "30 40 50", "60 70K 80"}, 3, 50, 60,
       "{ [0,50) [70,90) }", "0K 10 20 30 40"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CreateNewDemuxer();
    ASSERT_TRUE(InitDemuxer(HAS_VIDEO));
    DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);
    // Each cluster ends with a SimpleBlock, so one estimate per cluster is logged.
    EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(10)))
        .Times(static_cast<int>(c.clusters.size()));
    for (size_t i = 0; i < c.clusters.size(); ++i) {
      AppendSingleStreamCluster(kSourceId, kVideoTrackNum, c.clusters[i]);
      // At this point i + 1 clusters have been appended. A value of -1 matches no count, and 3
      // puts the Remove after the last cluster.
      if (static_cast<int>(i) + 1 == c.remove_after) {
        demuxer_->Remove(kSourceId, base::TimeDelta::FromMilliseconds(c.remove_start),
                         base::TimeDelta::FromMilliseconds(c.remove_end));
      }
    }
    CheckExpectedRanges(c.ranges);
    CheckExpectedBuffers(video_stream, c.buffers);
    // This case leaves a gap from 50 to 70 at which a read would wait. The seek takes the stream
    // to the other side.
    if (std::string(c.name) == "RemoveInterruptsCodedFrameGroup_3") {
      Seek(base::TimeDelta::FromMilliseconds(70));
      CheckExpectedBuffers(video_stream, "70K 80");
    }
    ShutdownDemuxer();
    testing::Mock::VerifyAndClearExpectations(media_log_.get());
    testing::Mock::VerifyAndClearExpectations(&host_);
    testing::Mock::VerifyAndClearExpectations(this);
  }
}

TEST_F(ChunkDemuxerTest, RelaxedKeyframe_RemoveInterruptsMuxedCodedFrameGroup_1) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  // The audio blocks are all key frames, so audio goes on at 30 after the Remove. The video frames
  // 30 to 60 continue a group whose key frame is gone, so video starts at 70K, and with it the
  // common range.
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "0K 10K 20D10K"),
                     MuxedStreamInfo(kVideoTrackNum, "0K 10 20", 10));
  demuxer_->Remove(kSourceId, base::TimeDelta(), base::TimeDelta::FromMilliseconds(30));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "30K 40K 50D10K"),
                     MuxedStreamInfo(kVideoTrackNum, "30 40 50", 10));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "60K 70K 80D10K"),
                     MuxedStreamInfo(kVideoTrackNum, "60 70K 80", 10));
  CheckExpectedRanges(DemuxerStream::AUDIO, "{ [30,90) }");
  CheckExpectedRanges(DemuxerStream::VIDEO, "{ [70,90) }");
  CheckExpectedRanges("{ [70,90) }");
  CheckExpectedBuffers(audio_stream, "30K 40K 50K 60K 70K 80K");
  CheckExpectedBuffers(video_stream, "70K 80");
}

TEST_F(ChunkDemuxerTest, RelaxedKeyframe_RemoveInterruptsMuxedCodedFrameGroup_2) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  // Unlike in the test above, the video has no frames in the first cluster, so the Remove finds
  // none to take away. The frames before 70K are dropped all the same, but the video range is
  // reported from 0, where the cluster started.
  EXPECT_CALL(*media_log_, DoAddEventLogString(SegmentMissingFrames("1")));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "0K 10K 20D10K"),
                     MuxedStreamInfo(kVideoTrackNum, ""));
  demuxer_->Remove(kSourceId, base::TimeDelta(), base::TimeDelta::FromMilliseconds(30));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "30K 40K 50D10K"),
                     MuxedStreamInfo(kVideoTrackNum, "30 40 50", 10));
  AppendMuxedCluster(MuxedStreamInfo(kAudioTrackNum, "60K 70K 80D10K"),
                     MuxedStreamInfo(kVideoTrackNum, "60 70K 80", 10));
  CheckExpectedRanges(DemuxerStream::AUDIO, "{ [30,90) }");
  CheckExpectedRanges(DemuxerStream::VIDEO, "{ [0,90) }");
  CheckExpectedRanges("{ [30,90) }");
  CheckExpectedBuffers(audio_stream, "30K 40K 50K 60K 70K 80K");
  CheckExpectedBuffers(video_stream, "70K 80");
}

// A Remove between two appends of one cluster interrupts its group too.
TEST_F(ChunkDemuxerTest, RelaxedKeyframe_RemoveInterruptsMuxedCodedFrameGroup_3) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  DemuxerStream* audio_stream = GetStream(DemuxerStream::AUDIO);
  DemuxerStream* video_stream = GetStream(DemuxerStream::VIDEO);

  std::unique_ptr<Cluster> cluster = GenerateMuxedCluster(
      {MuxedStreamInfo(kAudioTrackNum, "0K 10K 20K 30K 40K 50K 60K 70K 80D10K"),
       MuxedStreamInfo(kVideoTrackNum, "31 41 51 61 71K 81", 10)});

  // The first video SimpleBlock: its ID, an 8-byte size, then track 1.
  ASSERT_EQ(1, kVideoTrackNum);
  int video_start = 0;
  bool found = false;
  // The bound keeps video_start + 9 inside the data. If nothing matches, found stays false and the
  // ASSERT after the loop ends the test.
  while (video_start < cluster->size() - 10) {
    if (cluster->data()[video_start] == 0xA3 && cluster->data()[video_start + 9] == 0x81) {
      found = true;
      break;
    }
    video_start++;
  }
  ASSERT_TRUE(found);
  ASSERT_GT(video_start, 0);
  ASSERT_LT(video_start, cluster->size() - 3);

  ASSERT_TRUE(AppendData(kSourceId, cluster->data(), video_start));
  // Audio blocks 0 to 30 have gone in, but the range ends at 30: how long the last of them lasts
  // is known only when the next audio block arrives. It is buffered with the second part, after
  // the Remove.
  CheckExpectedRanges(DemuxerStream::AUDIO, "{ [0,30) }");
  CheckExpectedRanges(DemuxerStream::VIDEO, "{ }");

  demuxer_->Remove(kSourceId, base::TimeDelta(), base::TimeDelta::FromMilliseconds(30));

  ASSERT_TRUE(
      AppendData(kSourceId, cluster->data() + video_start, cluster->size() - video_start));
  CheckExpectedRanges(DemuxerStream::AUDIO, "{ [30,90) }");
  // Video 31 to 61 has no key frame and is dropped; 71K and 81 stay, and the last one ends at 81 +
  // 10 = 91. As in the test before, the range starts at 0, because the Remove found no video.
  CheckExpectedRanges(DemuxerStream::VIDEO, "{ [0,91) }");
  CheckExpectedRanges("{ [30,90) }");
  CheckExpectedBuffers(audio_stream, "30K 40K 50K 60K 70K 80K");
  CheckExpectedBuffers(video_stream, "71K 81");
}

// One source fed bear-320x240.webm whole, then the init segment and the
// second cluster of bear-640x360.webm, then bear-320x240.webm's init segment
// and its clusters from the third to the end: three runs of two
// configurations. Offsets, sizes and times come from the manifest.
class ConfigChangeData {
 public:
  static const char* File1() { return "bear-320x240.webm"; }
  static const char* File2() { return "bear-640x360.webm"; }

  // The init segment is the start of the file, so this is also the number of bytes to append from
  // its beginning.
  static int InitBytes(const char* file) { return GetTestFileInt(file, "init_segment_bytes"); }
  // Clusters are counted from 0, so index 1 is the second cluster and index 2 the third.
  static int ClusterOffset(const char* file, int i) {
    return GetTestFileInt(file, "cluster_" + base::IntToString(i) + "_offset");
  }
  static int ClusterBytes(const char* file, int i) {
    return GetTestFileInt(file, "cluster_" + base::IntToString(i) + "_bytes");
  }
  static base::TimeDelta ClusterTime(const char* file, int i) {
    return base::TimeDelta::FromMilliseconds(
        GetTestFileInt(file, "cluster_" + base::IntToString(i) + "_time_ms"));
  }
};

bool ChunkDemuxerTest::InitDemuxerWithConfigChangeData() {
  const char* const bear1_name = ConfigChangeData::File1();
  const char* const bear2_name = ConfigChangeData::File2();
  scoped_refptr<DecoderBuffer> bear1 = ReadTestDataFile(bear1_name);
  scoped_refptr<DecoderBuffer> bear2 = ReadTestDataFile(bear2_name);

  // The splices and estimates of these files, and the duration's growth to
  // the end of their data, are theirs.
  EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(AnyNumber());
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Audio buffer splice at")))
      .Times(AnyNumber());

  EXPECT_CALL(*this, DemuxerOpened());
  ExpectInitMediaLogs(HAS_AUDIO | HAS_VIDEO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_)).Times(3);
  // CreateInitDoneCB expects the exact header duration. Being newer, that expectation is tried
  // before the general one for SetDuration set above, which takes the later values as the data
  // runs past the header's figure.
  demuxer_->Initialize(
      &host_,
      CreateInitDoneCB(
          base::TimeDelta::FromMilliseconds(GetTestFileInt(bear1_name, "header_duration_ms")),
          PIPELINE_OK),
      true);
  if (AddId(kSourceId, HAS_AUDIO | HAS_VIDEO) != ChunkDemuxer::kOk)
    return false;

  EXPECT_TRUE(AppendData(bear1->data(), bear1->data_size()));
  EXPECT_EQ(1u, demuxer_->GetBufferedRanges(kSourceId).size());
  EXPECT_TRUE(AppendData(bear2->data(), ConfigChangeData::InitBytes(bear2_name)));
  // Skips the first cluster of this file: after the init segment its second cluster follows
  // directly.
  EXPECT_TRUE(AppendData(bear2->data() + ConfigChangeData::ClusterOffset(bear2_name, 1),
                         ConfigChangeData::ClusterBytes(bear2_name, 1)));
  // bear2's last video frame runs past bear1's next keyframe: that GOP goes,
  // and the gap shows until bear1's third cluster comes back.
  const Ranges<base::TimeDelta> with_gap = demuxer_->GetBufferedRanges(kSourceId);
  EXPECT_EQ(2u, with_gap.size());
  // The check above does not end the function, so the second range is looked at only if there is
  // one.
  if (with_gap.size() == 2) {
    EXPECT_GT(with_gap.end(0), ConfigChangeData::ClusterTime(bear1_name, 2));
    EXPECT_GE(with_gap.start(1), ConfigChangeData::ClusterTime(bear1_name, 3));
  }
  EXPECT_TRUE(AppendData(bear1->data(), ConfigChangeData::InitBytes(bear1_name)));
  // The init segment appended just now puts the source back on the first configuration. From here
  // the rest of the file follows, third cluster to the end.
  const int bear1_rest = ConfigChangeData::ClusterOffset(bear1_name, 2);
  EXPECT_TRUE(AppendData(bear1->data() + bear1_rest, bear1->data_size() - bear1_rest));
  // The runs cover the whole file again: one range.
  EXPECT_EQ(1u, demuxer_->GetBufferedRanges(kSourceId).size());

  MarkEndOfStream(PIPELINE_OK);
  return true;
}

TEST_F(ChunkDemuxerTest, ConfigChange_Video) {
  ASSERT_TRUE(InitDemuxerWithConfigChangeData());
  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  const VideoDecoderConfig video_config_1 = video->video_decoder_config();
  ASSERT_TRUE(video_config_1.IsValidConfig());
  EXPECT_EQ(GetTestFileInt(ConfigChangeData::File1(), "width"),
            video_config_1.natural_size().width());
  EXPECT_EQ(GetTestFileInt(ConfigChangeData::File1(), "height"),
            video_config_1.natural_size().height());

  DemuxerStream::Status status;
  base::TimeDelta last_timestamp;
  // Reads the first run to its end. The read that meets the next configuration returns
  // kConfigChanged and no frame, so last_timestamp is the last frame of the first run, and it lies
  // before the cluster of the other file.
  ReadUntilNotOkOrEndOfStream(DemuxerStream::VIDEO, &status, &last_timestamp);
  ASSERT_EQ(DemuxerStream::kConfigChanged, status);
  EXPECT_LT(last_timestamp, ConfigChangeData::ClusterTime(ConfigChangeData::File2(), 1));

  const VideoDecoderConfig video_config_2 = video->video_decoder_config();
  ASSERT_TRUE(video_config_2.IsValidConfig());
  EXPECT_EQ(GetTestFileInt(ConfigChangeData::File2(), "width"),
            video_config_2.natural_size().width());
  EXPECT_EQ(GetTestFileInt(ConfigChangeData::File2(), "height"),
            video_config_2.natural_size().height());

  ReadUntilNotOkOrEndOfStream(DemuxerStream::VIDEO, &status, &last_timestamp);
  ASSERT_EQ(DemuxerStream::kConfigChanged, status);
  // The second run is a single cluster: its last frame is not before the cluster's start and comes
  // before the third cluster of the first file, where the third run takes over.
  EXPECT_GE(last_timestamp, ConfigChangeData::ClusterTime(ConfigChangeData::File2(), 1));
  EXPECT_LT(last_timestamp, ConfigChangeData::ClusterTime(ConfigChangeData::File1(), 2));
  // The same configuration again still counts as a change.
  ASSERT_TRUE(video_config_1.Matches(video->video_decoder_config()));

  // No further init segment follows, so this call ends at the end of the stream, which reports
  // kOk.
  ReadUntilNotOkOrEndOfStream(DemuxerStream::VIDEO, &status, &last_timestamp);
  ASSERT_EQ(DemuxerStream::kOk, status);
}

TEST_F(ChunkDemuxerTest, ConfigChange_Audio) {
  ASSERT_TRUE(InitDemuxerWithConfigChangeData());
  DemuxerStream* audio = GetStream(DemuxerStream::AUDIO);
  const AudioDecoderConfig audio_config_1 = audio->audio_decoder_config();
  ASSERT_TRUE(audio_config_1.IsValidConfig());
  EXPECT_EQ(44100, audio_config_1.samples_per_second());
  // Both files have the same sample rate, so the size of the codec's extra data is what tells the
  // two configurations apart here.
  EXPECT_EQ(GetTestFileInt(ConfigChangeData::File1(), "audio_extradata_bytes"),
            static_cast<int>(audio_config_1.extra_data().size()));

  DemuxerStream::Status status;
  base::TimeDelta last_timestamp;
  ReadUntilNotOkOrEndOfStream(DemuxerStream::AUDIO, &status, &last_timestamp);
  ASSERT_EQ(DemuxerStream::kConfigChanged, status);
  EXPECT_LT(last_timestamp, ConfigChangeData::ClusterTime(ConfigChangeData::File2(), 1));

  const AudioDecoderConfig audio_config_2 = audio->audio_decoder_config();
  ASSERT_TRUE(audio_config_2.IsValidConfig());
  EXPECT_EQ(44100, audio_config_2.samples_per_second());
  EXPECT_EQ(GetTestFileInt(ConfigChangeData::File2(), "audio_extradata_bytes"),
            static_cast<int>(audio_config_2.extra_data().size()));

  ReadUntilNotOkOrEndOfStream(DemuxerStream::AUDIO, &status, &last_timestamp);
  ASSERT_EQ(DemuxerStream::kConfigChanged, status);
  ASSERT_TRUE(audio_config_1.Matches(audio->audio_decoder_config()));

  ReadUntilNotOkOrEndOfStream(DemuxerStream::AUDIO, &status, &last_timestamp);
  ASSERT_EQ(DemuxerStream::kOk, status);
}

TEST_F(ChunkDemuxerTest, ConfigChange_Seek) {
  ASSERT_TRUE(InitDemuxerWithConfigChangeData());
  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  const VideoDecoderConfig video_config_1 = video->video_decoder_config();
  ASSERT_TRUE(video_config_1.IsValidConfig());
  // Just before the second run of bear-320x240.webm, and inside it: video
  // seeks go back to the key frame that opens each run's cluster.
  const base::TimeDelta in_bear2 =
      ConfigChangeData::ClusterTime(ConfigChangeData::File1(), 2) -
      base::TimeDelta::FromMilliseconds(1);
  const base::TimeDelta in_bear1_again = ConfigChangeData::ClusterTime(ConfigChangeData::File1(), 3);

  ExpectRead(DemuxerStream::VIDEO,
             GetTestFileInt(ConfigChangeData::File1(), "video_first_pts_us") / 1000);

  // Into the other configuration's run and back: a change each time.
  Seek(in_bear2);
  // The seek lands in the run of the other file, so the first read reports the new configuration
  // instead of a frame. The config can be taken from the stream right after it.
  ExpectConfigChanged(DemuxerStream::VIDEO);
  const VideoDecoderConfig video_config_2 = video->video_decoder_config();
  ASSERT_TRUE(video_config_2.IsValidConfig());
  EXPECT_EQ(GetTestFileInt(ConfigChangeData::File2(), "width"),
            video_config_2.natural_size().width());

  Seek(base::TimeDelta());
  ExpectConfigChanged(DemuxerStream::VIDEO);
  ASSERT_TRUE(video_config_1.Matches(video->video_decoder_config()));
  ExpectRead(DemuxerStream::VIDEO,
             GetTestFileInt(ConfigChangeData::File1(), "video_first_pts_us") / 1000);

  // Two seeks without a read between: only where the second lands counts.
  Seek(in_bear2);
  Seek(in_bear1_again);
  scoped_refptr<ReadResult> result(new ReadResult());
  video->Read(base::Bind(&StoreReadResult, result));
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(result->done);
  // kOk and not kConfigChanged: the last frame read had the first configuration, and so has the
  // place where the second seek landed. The run passed over between the two seeks leaves no trace.
  EXPECT_EQ(DemuxerStream::kOk, result->status);
  ASSERT_TRUE(video_config_1.Matches(video->video_decoder_config()));
}

// bear-320x240.webm's frame times are whole milliseconds, so a cluster's
// last video frame ends a fraction past the next cluster's keyframe. Its
// third cluster appended again removes the GOP after it: the buffered
// ranges show that gap, reads wait at it, and refilling it lets the
// waiting read go on to the end.
TEST_F(ChunkDemuxerTest, ReappendedClusterShowsTheGopItRunsInto) {
  const char* const kFile = ConfigChangeData::File1();
  scoped_refptr<DecoderBuffer> bear = ReadTestDataFile(kFile);
  EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Estimating WebM block duration")))
      .Times(AnyNumber());
  EXPECT_CALL(*this, DemuxerOpened());
  ExpectInitMediaLogs(HAS_AUDIO | HAS_VIDEO);
  EXPECT_CALL(*this, InitSegmentReceivedMock(_));
  demuxer_->Initialize(
      &host_,
      CreateInitDoneCB(
          base::TimeDelta::FromMilliseconds(GetTestFileInt(kFile, "header_duration_ms")),
          PIPELINE_OK),
      true);
  ASSERT_EQ(ChunkDemuxer::kOk, AddId(kSourceId, HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendData(bear->data(), bear->data_size()));
  ASSERT_TRUE(AppendData(bear->data() + ConfigChangeData::ClusterOffset(kFile, 2),
                         ConfigChangeData::ClusterBytes(kFile, 2)));

  // Named after the index, counted from 0: third is the cluster that follows the one appended
  // again, and fourth the one after that.
  const base::TimeDelta third = ConfigChangeData::ClusterTime(kFile, 3);
  const base::TimeDelta fourth = ConfigChangeData::ClusterTime(kFile, 4);
  const Ranges<base::TimeDelta> ranges = demuxer_->GetBufferedRanges(kSourceId);
  ASSERT_EQ(2u, ranges.size());
  // The frame that runs past third pushes out the key frame there and the frames that depend on
  // it. The first range therefore ends just after third, and the next one starts with a later key
  // frame.
  EXPECT_GT(ranges.end(0), third);
  EXPECT_LT(ranges.end(0), ranges.start(1));
  EXPECT_GE(ranges.start(1), fourth);

  DemuxerStream* video = GetStream(DemuxerStream::VIDEO);
  base::TimeDelta last = kNoTimestamp;
  // Declared outside the loop, because the last read is still pending when the loop ends. The
  // refill further down completes it into this same object.
  scoped_refptr<ReadResult> result;
  while (true) {
    result = new ReadResult();
    video->Read(base::Bind(&StoreReadResult, result));
    base::RunLoop().RunUntilIdle();
    if (!result->done)
      break;
    ASSERT_EQ(DemuxerStream::kOk, result->status);
    ASSERT_FALSE(result->buffer->end_of_stream());
    last = result->buffer->timestamp();
  }
  EXPECT_LT(last, third);

  const int rest = ConfigChangeData::ClusterOffset(kFile, 3);
  ASSERT_TRUE(AppendData(bear->data() + rest, bear->data_size() - rest));
  EXPECT_EQ(1u, demuxer_->GetBufferedRanges(kSourceId).size());
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(result->done);
  ASSERT_EQ(DemuxerStream::kOk, result->status);
  // The waiting read gets the key frame that had been pushed out, from the data appended a moment
  // ago, and playback goes on without a seek.
  EXPECT_TRUE(result->buffer->is_key_frame());
  EXPECT_GE(result->buffer->timestamp(), third);
  EXPECT_LT(result->buffer->timestamp(), fourth);

  MarkEndOfStream(PIPELINE_OK);
  DemuxerStream::Status status;
  ReadUntilNotOkOrEndOfStream(DemuxerStream::VIDEO, &status, &last);
  EXPECT_EQ(DemuxerStream::kOk, status);
  EXPECT_GE(last, ConfigChangeData::ClusterTime(kFile, 5));
}

// An append window that is empty or runs backwards is refused before any
// frame is trimmed against it.
TEST_F(ChunkDemuxerTest, AppendWithAnEmptyWindowIsRefused) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  const struct {
    int start_ms;
    int end_ms;
  } kWindows[] = {{30, 10}, {20, 20}, {-10, 100}};
  // A start after the end, a start equal to the end, and a negative start. Each is refused with
  // one log line, and the ranges checked after the loop show that nothing was buffered.
  for (const auto& w : kWindows) {
    SCOPED_TRACE(w.start_ms);
    append_window_start_for_next_append_ = base::TimeDelta::FromMilliseconds(w.start_ms);
    append_window_end_for_next_append_ = base::TimeDelta::FromMilliseconds(w.end_ms);
    EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("AppendData: append window")));
    EXPECT_FALSE(AppendCluster(GenerateCluster(0, 4)));
  }
  CheckExpectedRanges("{ }");

  // The source is still usable with a sound window.
  append_window_start_for_next_append_ = base::TimeDelta();
  append_window_end_for_next_append_ = kInfiniteDuration;
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  CheckExpectedRanges("{ [0,46) }");
}

// Client calls measured from outside that used to end the process: each is
// refused with a media-log error.
TEST_F(ChunkDemuxerTest, EvictCodedFramesAfterEndOfStreamIsRefused) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  ASSERT_TRUE(AppendCluster(kDefaultFirstCluster()));
  EXPECT_CALL(host_, SetDuration(base::TimeDelta::FromMilliseconds(66)));
  MarkEndOfStream(PIPELINE_OK);

  // The message is expected once and names the call. After UnmarkEndOfStream the same request is
  // answered with true and without a log line.
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("EvictCodedFrames: end of stream")));
  EXPECT_FALSE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta(), 100));

  // Once unmarked, eviction runs again.
  demuxer_->UnmarkEndOfStream();
  EXPECT_TRUE(demuxer_->EvictCodedFrames(kSourceId, base::TimeDelta(), 100));
}

TEST_F(ChunkDemuxerTest, SetDurationAtTheClampBoundSaturates) {
  ASSERT_TRUE(InitDemuxer(HAS_AUDIO | HAS_VIDEO));
  const base::TimeDelta largest =
      base::TimeDelta::FromInternalValue(std::numeric_limits<int64_t>::max() - 1);
  // One below the largest internal value is the longest finite duration here. As a double it is
  // rounded: near 9.2 * 10^12 seconds neighbouring doubles are about 2 ms apart. The exact
  // microsecond value expected below can therefore not come from a plain conversion but from the
  // clamp.
  const double bound = largest.InSecondsF();
  EXPECT_CALL(host_, SetDuration(largest));
  demuxer_->SetDuration(bound);
  EXPECT_EQ(bound, demuxer_->GetDuration());

  // Beyond the bound, and the largest double, saturate the same way.
  EXPECT_CALL(host_, SetDuration(largest)).Times(2);
  // Both calls report the same largest finite duration. Infinity, set afterwards, is not clamped
  // to it but reported as kInfiniteDuration.
  demuxer_->SetDuration(bound * 2);
  demuxer_->SetDuration(std::numeric_limits<double>::max());
  EXPECT_CALL(host_, SetDuration(kInfiniteDuration));
  demuxer_->SetDuration(std::numeric_limits<double>::infinity());
}

namespace {

// The casts come before the shifts because a uint8_t is promoted to a signed int, which cannot
// hold a value above 127 shifted left by 24. Four bytes have to be readable at p.
uint32_t ReadBigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Where the base media decode time of each 'tfdt' of |track_id| lies in a
// fragmented MP4 file: the offsets of its 64-bit (version 1) or 32-bit
// field, with the field's width.
std::vector<std::pair<size_t, size_t>> TfdtFields(const uint8_t* data,
                                                  size_t size,
                                                  uint32_t track_id) {
  std::vector<std::pair<size_t, size_t>> fields;
  // Lists offset and size of the direct children of one type within [begin, end). An MP4 box
  // starts with a 32-bit size and a four-letter type, and the size includes these 8 bytes. Adding
  // it to the offset therefore leads to the next box.
  const auto children = [&](size_t begin, size_t end, const char* type) {
    std::vector<std::pair<size_t, size_t>> boxes;
    for (size_t at = begin; at + 8 <= end;) {
      const size_t box_size = ReadBigEndian32(data + at);
      // A size below 8 could not even hold the header, and with 0 the loop would not move on; a
      // size beyond the parent would lead to reads outside it. The special sizes 0 and 1 that MP4
      // allows end the walk here too.
      if (box_size < 8 || box_size > end - at)
        break;
      if (memcmp(data + at + 4, type, 4) == 0)
        boxes.emplace_back(at, box_size);
      at += box_size;
    }
    return boxes;
  };
  for (const auto& moof : children(0, size, "moof")) {
    for (const auto& traf : children(moof.first + 8, moof.first + moof.second, "traf")) {
      const size_t begin = traf.first + 8, end = traf.first + traf.second;
      const auto tfhd = children(begin, end, "tfhd");
      const auto tfdt = children(begin, end, "tfdt");
      // After the 8 header bytes both boxes have one byte of version and three of flags. The field
      // at byte 12 is the track id in a 'tfhd' and the decode time in a 'tfdt', so 16 bytes are
      // the least that holds it. Fragments of other tracks are passed over.
      if (tfhd.size() != 1 || tfdt.size() != 1 || tfhd[0].second < 16 || tfdt[0].second < 16 ||
          ReadBigEndian32(data + tfhd[0].first + 12) != track_id) {
        continue;
      }
      // Byte 8 is the version: 1 means a 64-bit time, anything else is taken as 32-bit.
      fields.emplace_back(tfdt[0].first + 12, data[tfdt[0].first + 8] == 1 ? 8 : 4);
    }
  }
  return fields;
}

}  // namespace

// Two bytes flipped in the audio 'tfdt' of an H.264 and AAC fragment put that
// track's frames far from the video's: the coded frame group one track opens
// may then start after the other track's first frame of it. The appends go
// on, or fail with an error, in pieces of any size; the demuxer stays usable.
TEST_F(ChunkDemuxerTest, Mp4AudioTfdtFlipped) {
  const char kFile[] = "bear-640x360-av_frag.mp4";
  const uint32_t kAudioTrackId = 2;
  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(kFile);
  const std::vector<std::pair<size_t, size_t>> fields =
      TfdtFields(file->data(), file->data_size(), kAudioTrackId);
  // With three or more, index 1 and the last index are different fragments, and neither is the
  // first one, whose frames are read back at the end.
  ASSERT_GE(fields.size(), 3u);

  for (size_t fragment : {size_t{1}, fields.size() - 1}) {
    const size_t field = fields[fragment].first, width = fields[fragment].second;
    // Moves a pair of neighbouring bytes through the field: seven positions in an 8-byte field,
    // three in a 4-byte one. Near the front the change shifts the time by a huge amount, near the
    // end by little. XOR with 0xff inverts a byte, so the value is different in each case.
    for (size_t byte = 0; byte + 1 < width; ++byte) {
      for (size_t piece : {file->data_size(), size_t{4096}, size_t{512}}) {
        SCOPED_TRACE(::testing::Message() << "fragment " << fragment << " byte " << byte
                                          << " piece " << piece);
        std::vector<uint8_t> data(file->data(), file->data() + file->data_size());
        data[field + byte] ^= 0xff;
        data[field + byte + 1] ^= 0xff;

        CreateNewDemuxer();
        // Log lines, durations and errors may come in any number, since the outcome depends on
        // where the changed time lands. What has to hold is checked further down.
        EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(AnyNumber());
        EXPECT_CALL(host_, SetDuration(_)).Times(AnyNumber());
        EXPECT_CALL(host_, OnDemuxerError(_)).Times(AnyNumber());
        EXPECT_CALL(*this, DemuxerOpened());
        EXPECT_CALL(*this, InitSegmentReceivedMock(_));
        EXPECT_CALL(*this, DemuxerInitialized(_)).Times(AnyNumber());
        demuxer_->Initialize(&host_, base::Bind(&ChunkDemuxerTest::DemuxerInitialized,
                                                base::Unretained(this)),
                             true);
        ASSERT_EQ(ChunkDemuxer::kOk, AddId(kSourceId, "video/mp4", "avc1.4D401E,mp4a.40.2"));
        bool ok = true;
        // A failed append ends the feeding but not the test, and ok is not checked afterwards:
        // accepting the data and refusing it are both valid outcomes.
        for (size_t at = 0; ok && at < data.size(); at += piece)
          ok = AppendData(data.data() + at, std::min(piece, data.size() - at));
        base::RunLoop().RunUntilIdle();

        // Up to the changed fragment the file is whole: its first frames
        // read back.
        Seek(base::TimeDelta());
        for (DemuxerStream::Type type : {DemuxerStream::VIDEO, DemuxerStream::AUDIO}) {
          scoped_refptr<ReadResult> result(new ReadResult());
          GetStream(type)->Read(base::Bind(&StoreReadResult, result));
          base::RunLoop().RunUntilIdle();
          // A read that still waited would mean that the first frames had been lost or that the
          // seek to 0 had not completed.
          ASSERT_TRUE(result->done);
          EXPECT_EQ(DemuxerStream::kOk, result->status);
        }
        testing::Mock::VerifyAndClearExpectations(this);
        // The expectations of this round go here, among them the one that each AppendData call
        // added to the host. Otherwise they would pile up over the rounds, up to thousands for
        // small pieces.
        testing::Mock::VerifyAndClearExpectations(&host_);
      }
    }
  }
}

}  // namespace media
