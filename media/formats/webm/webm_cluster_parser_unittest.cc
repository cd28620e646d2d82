/*
 * Drives WebMClusterParser over Clusters built in memory and compares the buffers it hands out
 * with tables of BlockInfo. A table usually plays two parts: CreateCluster() turns it into bytes,
 * and VerifyBuffers() or CheckTextTrackQueue() reads it again as the expected result. The fixture
 * starts with a parser that has no default durations, and tests that need other settings replace
 * it before parsing. The media log is a StrictMock shared by the parsers of one test, so a message
 * must be announced with EXPECT_CALL before the Parse() that causes it, and an unannounced one
 * fails the test. Several tests hold back a Cluster's last byte to see what is ready before the
 * Cluster ends.
 */
#include "media/formats/webm/webm_cluster_parser.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decrypt_config.h"
#include "media/base/mock_media_log.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer_test_util.h"
#include "media/formats/webm/cluster_builder.h"
#include "media/formats/webm/opus_packet_builder.h"
#include "media/formats/webm/webm_constants.h"

using ::testing::HasSubstr;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;
using ::testing::Mock;
using ::testing::_;

namespace media {

typedef WebMTracksParser::TextTracks TextTracks;

// The parser's notes on Opus durations.
MATCHER_P(OpusPacketDurationTooHigh, actual_duration_ms, "") {
  // Looks for a substring, so text the log puts around the sentence does not matter. The duration
  // is in whole milliseconds: a packet of three 60 ms frames is reported as 180ms.
  return arg.find("Warning, demuxed Opus packet with encoded duration: " +
                  base::IntToString(actual_duration_ms) + "ms. Should be no greater than 120ms.") !=
         std::string::npos;
}

// The BlockDuration comes first and the packet's own duration second. Both are whole milliseconds,
// so a 2.5 ms packet in a 12 ms block reads as 12ms against 2ms.
MATCHER_P2(WebMBlockDurationMismatchesOpusDuration, block_duration_ms, opus_duration_ms, "") {
  return arg.find("BlockDuration (" + base::IntToString(block_duration_ms) +
                  "ms) differs significantly from encoded duration (" +
                  base::IntToString(opus_duration_ms) + "ms).") != std::string::npos;
}

namespace {

// Timecode scale for millisecond timestamps.
const int kTimecodeScale = 1000000;

// The parser is given the first two numbers as its audio and video tracks. The other two are
// accepted only in tests that register them as text tracks or list them as ignored.
const int kAudioTrackNum = 1;
const int kVideoTrackNum = 2;
const int kSubtitlesTrackNum = 3;
const int kCaptionsTrackNum = 4;

// Unlike the parser's own estimates, so a test can tell which was used.
const int kConfiguredAudioDurationMs = 13;
// Also shorter than the spacing of the video blocks in the tests that use it, so an expected 17 ms
// cannot have come from the distance to the next block.
const int kConfiguredVideoDurationMs = 17;

// One block as it is written and as it is expected back. Timestamps are in milliseconds and
// absolute, not relative to the Cluster: in a Cluster at 1000, a block that starts 5 ms in has
// timestamp 1005.
struct BlockInfo {
  int track_num;
  int timestamp;

  // The expected duration in ms (its absolute value). A BlockGroup also
  // writes it as its BlockDuration, or none when it is negative; a
  // SimpleBlock's must not be negative.
  double duration;

  // A SimpleBlock has no place for a duration. When this is true, |duration| is purely what the
  // parser must find by itself, from the next block of the track, a default, the packet or an
  // estimate.
  bool use_simple_block;

  // Null for a one-byte frame.
  const uint8_t* data;
  // Not read when |data| is null, so the tables put 0 there.
  int data_size;

  // Written as the key frame flag of a SimpleBlock or handed to the builder for a BlockGroup, then
  // compared with the flag of the buffer in VerifyBuffers().
  bool is_key_frame;
};

// Built so that no duration has to be estimated. Each SimpleBlock is followed by another block of
// its track, for example video 33 lasts until video 67, which gives 34 ms. The last block of each
// track, audio 69 and video 100, is a BlockGroup with its own BlockDuration. Ending a track with a
// SimpleBlock instead would cause an estimate and a log message, which the strict log mock rejects
// in the tests that share this table.
const BlockInfo kDefaultBlockInfo[] = {
    {kAudioTrackNum, 0, 23, true, nullptr, 0, true},
    {kAudioTrackNum, 23, 23, true, nullptr, 0, true},
    {kVideoTrackNum, 33, 34, true, nullptr, 0, true},
    {kAudioTrackNum, 46, 23, true, nullptr, 0, false},
    {kVideoTrackNum, 67, 33, false, nullptr, 0, true},
    {kAudioTrackNum, 69, 23, false, nullptr, 0, false},
    {kVideoTrackNum, 100, 33, false, nullptr, 0, false},
};

// The signal byte of an encrypted, unpartitioned frame, then its IV.
const uint8_t kEncryptedFrame[] = {0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};

// Writes |block_count| entries of |block_info| in table order into one Cluster at |timecode|. The
// order is not corrected here, so a table must already be sorted by timestamp across its tracks,
// or the parser refuses the Cluster. A count below the table's length writes just its first
// blocks.
std::unique_ptr<Cluster> CreateCluster(int timecode, const BlockInfo* block_info,
                                       int block_count) {
  ClusterBuilder cb;
  cb.SetClusterTimecode(timecode);

  // The frame for entries without data. A single byte is enough for the tests that look only at
  // timing, since the parser is not asked to read a codec header from it.
  uint8_t kDefaultBlockData[] = {0x00};

  for (int i = 0; i < block_count; i++) {
    const uint8_t* data;
    int data_size;
    // A null pointer selects the default byte, and the size must be switched together with it,
    // because the entry's own |data_size| is 0 in that case.
    if (block_info[i].data != nullptr) {
      data = block_info[i].data;
      data_size = block_info[i].data_size;
    } else {
      data = kDefaultBlockData;
      data_size = sizeof(kDefaultBlockData);
    }

    if (block_info[i].use_simple_block) {
      // The sign of |duration| has a meaning only for BlockGroups. A negative value on a
      // SimpleBlock is a mistake in the table and stops the test program here, rather than being
      // hidden by the absolute value taken in VerifyBuffers().
      CHECK_GE(block_info[i].duration, 0);
      // 0x80 is the key frame bit of a SimpleBlock's flags byte. The duration is left out on
      // purpose: it stays behind in the table as the expected result.
      cb.AddSimpleBlock(block_info[i].track_num, block_info[i].timestamp,
                        block_info[i].is_key_frame ? 0x80 : 0x00, data, data_size);
      continue;
    }

    // The sign chooses the kind of BlockGroup: -22 writes a group without BlockDuration whose
    // buffer must still last 22 ms, while 22 writes the value into the stream. Zero is not
    // negative and so is written as a BlockDuration of 0.
    if (block_info[i].duration < 0) {
      cb.AddBlockGroupWithoutBlockDuration(block_info[i].track_num, block_info[i].timestamp, 0,
                                           block_info[i].is_key_frame, data, data_size);
      continue;
    }

    // The cast drops a fraction, so 2.5 would be written as 2 while VerifyBuffers() still expects
    // 2.5. Entries that reach this call therefore need whole milliseconds.
    cb.AddBlockGroup(block_info[i].track_num, block_info[i].timestamp,
                     static_cast<int>(block_info[i].duration), 0, block_info[i].is_key_frame, data,
                     data_size);
  }

  return cb.Finish();
}

// A Cluster of one video SimpleBlock holding the first |bytes_to_write|
// bytes of the encrypted frame.
std::unique_ptr<Cluster> BuildEncryptedCluster(int bytes_to_write) {
  // At least one byte and at most the nine of the array, since the builder is given a bare pointer
  // and a length and would otherwise be told to read past the end.
  CHECK_GT(bytes_to_write, 0);
  CHECK_LE(bytes_to_write, static_cast<int>(sizeof(kEncryptedFrame)));

  ClusterBuilder cb;
  cb.SetClusterTimecode(0);
  // The flags are 0, so this is not a key frame. As the one block of its Cluster it has no
  // successor, and its duration has to be estimated when the Cluster ends.
  cb.AddSimpleBlock(kVideoTrackNum, 0, 0, kEncryptedFrame, bytes_to_write);
  return cb.Finish();
}

// Checks that the map holds the first |block_count| entries of |block_info| and nothing else. It
// walks the table and takes the next buffer from the queue of each entry's track, so order is
// checked within a track but not between tracks. The result is false for a wrong count or a
// missing or unexpected track. A field that differs fails the test through EXPECT and leaves the
// result true.
bool VerifyBuffers(const StreamParser::BufferQueueMap& buffer_queue_map,
                   const BlockInfo* block_info,
                   int block_count) {
  // Counted over all tracks before anything is compared, so a buffer on a track the table never
  // mentions is noticed too. An empty map with a |block_count| of 0 passes.
  int buffer_count = 0;
  for (const auto& it : buffer_queue_map)
    buffer_count += static_cast<int>(it.second.size());
  if (block_count != buffer_count) {
    DVLOG(1) << __func__ << " : block_count (" << block_count << ") mismatches buffer_count ("
             << buffer_count << ")";
    return false;
  }

  // One position per kind of track, counting the buffers already compared. There is a single text
  // position because this function knows just one text track.
  size_t audio_offset = 0;
  size_t video_offset = 0;
  size_t text_offset = 0;
  for (int i = 0; i < block_count; i++) {
    const auto it = buffer_queue_map.find(block_info[i].track_num);
    EXPECT_NE(buffer_queue_map.end(), it);
    // EXPECT_NE records the failure but does not stop, so the end iterator has to be caught before
    // it is dereferenced below.
    if (it == buffer_queue_map.end())
      return false;
    const StreamParser::BufferQueue& buffers = it->second;

    // Points at the counter of the entry's track, so that the shared code below can advance the
    // right one. It is set in each branch that does not return.
    size_t* offset;
    DemuxerStream::Type expected_type = DemuxerStream::UNKNOWN;
    if (block_info[i].track_num == kAudioTrackNum) {
      offset = &audio_offset;
      expected_type = DemuxerStream::AUDIO;
    } else if (block_info[i].track_num == kVideoTrackNum) {
      offset = &video_offset;
      expected_type = DemuxerStream::VIDEO;
    } else if (block_info[i].track_num == kSubtitlesTrackNum) {
      offset = &text_offset;
      expected_type = DemuxerStream::TEXT;
    } else {
      // Captions end up here as well: tests with more than one text track compare their cues
      // through CheckTextTrackQueue().
      LOG(ERROR) << "Unexpected track number " << block_info[i].track_num;
      return false;
    }

    // The totals can agree while one track is short. With two audio blocks expected but one audio
    // and one video buffer delivered, the count is 2 either way, and the second audio entry finds
    // position 1 in a queue of size 1.
    if (*offset >= buffers.size()) {
      DVLOG(1) << __func__ << " : Too few buffers (" << buffers.size() << ") for track_num ("
               << block_info[i].track_num << "), expected at least " << *offset + 1
               << " buffers";
      return false;
    }

    // The parentheses matter: they advance the counter behind the pointer and not the pointer
    // itself.
    scoped_refptr<StreamParserBuffer> buffer = buffers[(*offset)++];

    EXPECT_EQ(block_info[i].timestamp, buffer->timestamp().InMilliseconds());
    // Compared as a fraction, because Opus packets can last 2.5 ms. The absolute value removes the
    // sign that marks a BlockGroup without BlockDuration.
    EXPECT_EQ(std::abs(block_info[i].duration), buffer->duration().InMillisecondsF());
    EXPECT_EQ(expected_type, buffer->type());
    EXPECT_EQ(block_info[i].track_num, buffer->track_id());
    EXPECT_EQ(block_info[i].is_key_frame, buffer->is_key_frame());
  }

  return true;
}

// Checks what the last Parse() made ready. Fetching the buffers does not use them up: a test may
// call GetBuffers() again afterwards and find the same ones, until the next Parse() or Reset()
// drops them.
bool VerifyBuffers(const std::unique_ptr<WebMClusterParser>& parser,
                   const BlockInfo* block_info,
                   int block_count) {
  StreamParser::BufferQueueMap buffers;
  parser->GetBuffers(&buffers);
  return VerifyBuffers(buffers, block_info, block_count);
}

// Compares one text track's queue with the entries of that track, skipping the other entries.
// Unlike VerifyBuffers() it works on a single queue, so it can be called once for each of several
// text tracks. The key frame flag is not compared.
void CheckTextTrackQueue(const BlockInfo* block_info_ptr,
                       int block_count,
                       int text_track_num,
                       const WebMClusterParser::BufferQueue& text_buffers) {
  const BlockInfo* const block_info_end = block_info_ptr + block_count;

  typedef WebMClusterParser::BufferQueue::const_iterator TextBufferIter;
  TextBufferIter buffer_iter = text_buffers.begin();
  const TextBufferIter buffer_end = text_buffers.end();

  while (block_info_ptr != block_info_end) {
    const BlockInfo& block_info = *block_info_ptr++;

    if (block_info.track_num != text_track_num)
      continue;

    // A text entry marked as a SimpleBlock would be a mistake in the table, as the parser refuses
    // such a block and there could be no buffer for it.
    EXPECT_FALSE(block_info.use_simple_block);
    EXPECT_FALSE(buffer_iter == buffer_end);
    // EXPECT_FALSE does not leave the function, so this return keeps the iterator from being
    // dereferenced at the end of a queue that is too short.
    if (buffer_iter == buffer_end)
      return;

    const scoped_refptr<StreamParserBuffer> buffer = *buffer_iter++;
    EXPECT_EQ(block_info.timestamp, buffer->timestamp().InMilliseconds());
    EXPECT_EQ(std::abs(block_info.duration), buffer->duration().InMillisecondsF());
    EXPECT_EQ(DemuxerStream::TEXT, buffer->type());
    EXPECT_EQ(text_track_num, buffer->track_id());
  }

  // Reaching the end of the table must also use up the queue; a buffer left over means the parser
  // produced a cue that was not written.
  EXPECT_TRUE(buffer_iter == buffer_end);
}

// The IV is measured against the size of a decryption key and not against the IV bytes in the
// frame, so it is the length the decryptor works with that counts here.
void VerifyEncryptedBuffer(scoped_refptr<StreamParserBuffer> buffer) {
  EXPECT_TRUE(buffer->decrypt_config());
  EXPECT_EQ(static_cast<unsigned long>(DecryptConfig::kDecryptionKeySize),
            buffer->decrypt_config()->iv().length());
}

// Collects the output of several Parse() calls. The queues hold counted references, so the buffers
// live on in |dest| after the parser has dropped its own. A track seen for the first time gets its
// queue from operator[], and the order within each track is kept.
void AppendToEnd(const StreamParser::BufferQueueMap& src, StreamParser::BufferQueueMap* dest) {
  for (const auto& it : src) {
    for (const auto& buffer : it.second)
      (*dest)[it.first].push_back(buffer);
  }
}

}  // namespace

// Holds the log mock and the parser under test. GoogleTest builds a new fixture for each test, so
// neither estimates nor expectations pass from one test to another.
class WebMClusterParserTest : public testing::Test {
 public:
  WebMClusterParserTest()
      : media_log_(new StrictMock<MockMediaLog>()), parser_(CreateDefaultParser()) {}

 protected:
  // Swaps in a parser with 13 ms audio and 17 ms video defaults. It returns void because ASSERT
  // macros need that, and a failed ASSERT leaves just this helper, not the test that called it.
  void ResetParserToHaveDefaultDurations() {
    base::TimeDelta default_audio_duration =
        base::TimeDelta::FromMilliseconds(kConfiguredAudioDurationMs);
    base::TimeDelta default_video_duration =
        base::TimeDelta::FromMilliseconds(kConfiguredVideoDurationMs);
    ASSERT_GE(default_audio_duration, base::TimeDelta());
    ASSERT_GE(default_video_duration, base::TimeDelta());
    // kNoTimestamp is how a caller says that a track has no default duration, so a default equal
    // to it would silently turn these tests into the ones without defaults.
    ASSERT_NE(kNoTimestamp, default_audio_duration);
    ASSERT_NE(kNoTimestamp, default_video_duration);

    parser_.reset(CreateParserWithDefaultDurationsAndOptionalTextTracks(
        default_audio_duration, default_video_duration));
  }

  // The one place where a parser is created, with the timecode scale and the audio and video track
  // numbers fixed. The caller owns the returned pointer and must hand it to |parser_| or another
  // owner. No codec private data is passed, so the parser's default of an empty vector applies.
  WebMClusterParser* CreateParserHelper(base::TimeDelta audio_default_duration,
                                        base::TimeDelta video_default_duration,
                                        const WebMTracksParser::TextTracks& text_tracks,
                                        const std::set<int64_t>& ignored_tracks,
                                        const std::string& audio_encryption_key_id,
                                        const std::string& video_encryption_key_id,
                                        const AudioCodec audio_codec) {
    return new WebMClusterParser(kTimecodeScale, kAudioTrackNum, audio_default_duration,
                                 kVideoTrackNum, video_default_duration, text_tracks,
                                 ignored_tracks, audio_encryption_key_id,
                                 video_encryption_key_id, audio_codec, media_log_);
  }

  // Without defaults, a SimpleBlock's duration comes from the next block of its track or, at the
  // end of the Cluster, from an estimate. The fixture's constructor calls this while its members
  // are being initialized, so it may use |media_log_| but not |parser_|.
  WebMClusterParser* CreateDefaultParser() {
    return CreateParserHelper(kNoTimestamp, kNoTimestamp, TextTracks(), std::set<int64_t>(),
                              std::string(), std::string(), kUnknownAudioCodec);
  }

  // Pass kNoTimestamp for a track that should have no default. Text tracks must be registered
  // here, or their blocks are refused as belonging to an unexpected track.
  WebMClusterParser* CreateParserWithDefaultDurationsAndOptionalTextTracks(
      base::TimeDelta audio_default_duration,
      base::TimeDelta video_default_duration,
      const WebMTracksParser::TextTracks& text_tracks = TextTracks()) {
    return CreateParserHelper(audio_default_duration, video_default_duration, text_tracks,
                              std::set<int64_t>(), std::string(), std::string(),
                              kUnknownAudioCodec);
  }

  WebMClusterParser* CreateParserWithIgnoredTracks(std::set<int64_t>& ignored_tracks) {
    return CreateParserHelper(kNoTimestamp, kNoTimestamp, TextTracks(), ignored_tracks,
                              std::string(), std::string(), kUnknownAudioCodec);
  }

  // The codec matters for durations: with kCodecOpus the parser reads them from the packets of a
  // clear audio track, while kUnknownAudioCodec gives it nothing to read.
  WebMClusterParser* CreateParserWithKeyIdsAndAudioCodec(
      const std::string& audio_encryption_key_id,
      const std::string& video_encryption_key_id,
      const AudioCodec audio_codec) {
    return CreateParserHelper(kNoTimestamp, kNoTimestamp, TextTracks(), std::set<int64_t>(),
                              audio_encryption_key_id, video_encryption_key_id, audio_codec);
  }

  // Must stay declared before |parser_|. Members are initialized in the order of declaration, and
  // creating the parser already passes this log on.
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  std::unique_ptr<WebMClusterParser> parser_;

 private:
  DISALLOW_COPY_AND_ASSIGN(WebMClusterParserTest);
};

// Feeds ever longer beginnings of the same stream and counts what gets out each time. Because the
// table is sorted by timestamp and the cutoff is a timestamp, the ready buffers are in each pass
// exactly the first entries of the table, so a count is enough to describe them.
TEST_F(WebMClusterParserTest, HeldBackBufferHoldsBackAllTracks) {
  // While a buffer waits for its duration, nothing at or after its
  // timestamp leaves on any track. Video has no default duration here, audio
  // has one, and a text track runs beside them.
  InSequence s;

  TextTracks text_tracks;
  text_tracks.insert(std::make_pair(TextTracks::key_type(kSubtitlesTrackNum),
                                    TextTrackConfig(kTextSubtitles, "", "", "")));
  base::TimeDelta default_audio_duration =
      base::TimeDelta::FromMilliseconds(kConfiguredAudioDurationMs);
  ASSERT_GE(default_audio_duration, base::TimeDelta());
  ASSERT_NE(kNoTimestamp, default_audio_duration);
  // Audio gets its default at once and never waits. Video has none, so it is the video track alone
  // that holds the others back.
  parser_.reset(CreateParserWithDefaultDurationsAndOptionalTextTracks(
      default_audio_duration, kNoTimestamp, text_tracks));

  // Both gaps between the video blocks, 0 to 33 and 33 to 66, are 33 ms, so the largest duration
  // seen is 33 and the last video block is given that.
  const int kExpectedVideoEstimationInMs = 33;

  const BlockInfo kBlockInfo[] = {
      {kVideoTrackNum, 0, 33, true, nullptr, 0, false},
      {kAudioTrackNum, 0, 23, false, nullptr, 0, false},
      {kSubtitlesTrackNum, 10, 42, false, nullptr, 0, true},
      {kAudioTrackNum, 23, 13, true, nullptr, 0, false},
      {kVideoTrackNum, 33, 33, true, nullptr, 0, false},
      {kAudioTrackNum, 36, 13, true, nullptr, 0, false},
      {kVideoTrackNum, 66, kExpectedVideoEstimationInMs, true, nullptr, 0, false},
      {kAudioTrackNum, 70, 13, true, nullptr, 0, false},
      {kAudioTrackNum, 83, 13, true, nullptr, 0, false},
  };

  // Ready after each partial parse: a video buffer frees what lies before
  // it once the next video block arrives.
  const int kExpectedBuffersOnPartialCluster[] = {0, 0, 0, 0, 4, 4, 6, 6, 9};

  // The table of counts is indexed by pass and there is one pass per block, so an entry added to
  // one array needs its partner in the other. With V33 complete in pass 4, V0 gets its 33 ms and
  // the cutoff moves from 0 to 33: video 0, audio 0, text 10 and audio 23 leave, which is the
  // first 4. V66 moves the cutoff to 66 and adds video 33 and audio 36, which makes 6.
  ASSERT_EQ(arraysize(kBlockInfo), arraysize(kExpectedBuffersOnPartialCluster));
  int block_count = arraysize(kBlockInfo);

  // Pass i parses a Cluster of the first i + 2 blocks but its last byte, so
  // that block i + 1 is incomplete; the last pass parses all nine blocks.
  for (int i = 0; i < block_count; ++i) {
    // The previous pass stopped inside a Cluster, and this pass starts again at a Cluster's first
    // byte, so the half-parsed state must go first. The duration estimate survives, but it is 33
    // ms in any case.
    if (i > 0)
      parser_->Reset();
    // The cap matters in the last pass, where i + 2 would be 10. The last two passes thus build
    // the same nine blocks and differ only in whether the final byte is handed over.
    int blocks_in_cluster = std::min(i + 2, block_count);
    std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, blocks_in_cluster));
    bool parse_full_cluster = i == (block_count - 1);

    // An estimate is made when the Cluster ends, which happens in the full pass alone. In the
    // passes before it a message would be unexpected and fail the test.
    if (parse_full_cluster) {
      EXPECT_CALL(*media_log_,
                  DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedVideoEstimationInMs)));
    }

    int result =
        parser_->Parse(cluster->data(), parse_full_cluster ? cluster->size() : cluster->size() - 1);
    if (parse_full_cluster) {
      DVLOG(1) << "Verifying parse result of full cluster of " << blocks_in_cluster << " blocks";
      EXPECT_EQ(cluster->size(), result);
    } else {
      DVLOG(1) << "Verifying parse result of cluster of " << blocks_in_cluster
               << " blocks with last block incomplete";
      // The parser consumes the whole elements and leaves the incomplete block, so the result lies
      // strictly between 0 and the size.
      EXPECT_GT(cluster->size(), result);
      EXPECT_LT(0, result);
    }

    EXPECT_TRUE(VerifyBuffers(parser_, kBlockInfo, kExpectedBuffersOnPartialCluster[i]));
  }
}

// Stops in the middle of a Cluster, resets, and parses the same Cluster whole. The second check
// expects 7 buffers in total, so leftovers of the first attempt would show up as a wrong count.
TEST_F(WebMClusterParserTest, Reset) {
  InSequence s;

  int block_count = arraysize(kDefaultBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kDefaultBlockInfo, block_count));

  // All but the last byte: the last block is incomplete.
  int result = parser_->Parse(cluster->data(), cluster->size() - 1);
  EXPECT_GT(result, 0);
  EXPECT_LT(result, cluster->size());

  // Six of the seven blocks are ready although the Cluster is still open: the latest complete
  // ones, video 67 and audio 69, carry a BlockDuration, so no buffer is waiting for a successor.
  ASSERT_TRUE(VerifyBuffers(parser_, kDefaultBlockInfo, block_count - 1));
  parser_->Reset();

  // After the reset the Cluster parses again from its first byte.
  result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kDefaultBlockInfo, block_count));
}

// The plain case. No log message is expected, since the last block of each track in the table
// brings its own duration.
TEST_F(WebMClusterParserTest, ParseClusterWithSingleCall) {
  int block_count = arraysize(kDefaultBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kDefaultBlockInfo, block_count));

  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kDefaultBlockInfo, block_count));
}

// Offers the Cluster in small pieces, as a network source might, and gathers the buffers of each
// call. The result must equal that of a single call, whatever element boundaries the pieces fall
// on.
TEST_F(WebMClusterParserTest, ParseClusterWithMultipleCalls) {
  int block_count = arraysize(kDefaultBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kDefaultBlockInfo, block_count));

  StreamParser::BufferQueueMap buffers;

  const uint8_t* data = cluster->data();
  int size = cluster->size();
  // Less than the four bytes of a Cluster ID, so the very first call can consume nothing and the
  // loop has to offer 6 bytes, then more if needed.
  int default_parse_size = 3;
  int parse_size = std::min(default_parse_size, size);

  while (size > 0) {
    int result = parser_->Parse(data, parse_size);
    ASSERT_GE(result, 0);
    // More consumed than offered would move |data| past bytes the parser has never seen.
    ASSERT_LE(result, parse_size);

    if (result == 0) {
      // Nothing whole yet: offer a little more.
      parse_size += default_parse_size;
      // Keeps the enlarged offer within the bytes that are left.
      parse_size = std::min(parse_size, size);
      continue;
    }

    // A new map in each round, because GetBuffers() wants an empty one. The buffers must be
    // fetched before the next Parse(), which drops them.
    StreamParser::BufferQueueMap parser_buffers;
    parser_->GetBuffers(&parser_buffers);
    AppendToEnd(parser_buffers, &buffers);

    parse_size = default_parse_size;

    data += result;
    size -= result;
  }
  ASSERT_TRUE(VerifyBuffers(buffers, kDefaultBlockInfo, block_count));
}

// A BlockDuration may come before or after its Block; the builder writes
// only the first order, so these bytes are written by hand.
TEST_F(WebMClusterParserTest, ParseBlockGroup) {
  // Both are expected as key frames because neither BlockGroup below contains a ReferenceBlock,
  // which is what marks a Block as depending on another frame.
  const BlockInfo kBlockInfo[] = {
      {kAudioTrackNum, 0, 23, false, nullptr, 0, true},
      {kVideoTrackNum, 33, 34, false, nullptr, 0, true},
  };
  int block_count = arraysize(kBlockInfo);

  // The sizes depend on each other: the Cluster's 27 bytes are 3 for the Timecode and 12 for each
  // BlockGroup, 2 of header and 10 of content. A change in the length of one element must be
  // carried into each element around it.
  const uint8_t kClusterData[] = {
      0x1F, 0x43, 0xB6, 0x75, 0x9B,  // Cluster(size=27)
      0xE7, 0x81, 0x00,              // Timecode(size=1, value=0)
      // BlockGroup with BlockDuration before Block.
      0xA0, 0x8A,                          // BlockGroup(size=10)
      0x9B, 0x81, 0x17,                    // BlockDuration(size=1, value=23)
      0xA1, 0x85, 0x81, 0x00, 0x00, 0x00, 0xaa,  // Block(size=5, track=1, ts=0)
      // BlockGroup with BlockDuration after Block.
      0xA0, 0x8A,                          // BlockGroup(size=10)
      0xA1, 0x85, 0x82, 0x00, 0x21, 0x00, 0x55,  // Block(size=5, track=2, ts=33)
      0x9B, 0x81, 0x22,                    // BlockDuration(size=1, value=34)
  };
  const int kClusterSize = sizeof(kClusterData);

  int result = parser_->Parse(kClusterData, kClusterSize);
  EXPECT_EQ(kClusterSize, result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));
}

// Both kinds of block on the same track. Audio 0 is a SimpleBlock and gets 23 - 0 = 23 ms from the
// BlockGroup after it; video 33 gets 67 - 33 = 34 ms in the same way. Both tracks end with a
// BlockGroup that has a BlockDuration, so nothing is estimated or logged.
TEST_F(WebMClusterParserTest, ParseSimpleBlockAndBlockGroupMixture) {
  const BlockInfo kBlockInfo[] = {
      {kAudioTrackNum, 0, 23, true, nullptr, 0, false},
      {kAudioTrackNum, 23, 23, false, nullptr, 0, false},
      {kVideoTrackNum, 33, 34, true, nullptr, 0, false},
      {kAudioTrackNum, 46, 23, false, nullptr, 0, false},
      {kVideoTrackNum, 67, 33, false, nullptr, 0, false},
  };
  int block_count = arraysize(kBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));

  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));
}

// Blocks of an ignored track are skipped without an error and leave no buffer, whereas a block on
// a track the parser knows nothing of ends the parse, as RefusedBlocks shows.
TEST_F(WebMClusterParserTest, IgnoredTracks) {
  std::set<int64_t> ignored_tracks;
  ignored_tracks.insert(kSubtitlesTrackNum);

  parser_.reset(CreateParserWithIgnoredTracks(ignored_tracks));

  const BlockInfo kInputBlockInfo[] = {
      {kAudioTrackNum, 0, 23, true, nullptr, 0, false},
      {kAudioTrackNum, 23, 23, true, nullptr, 0, false},
      {kVideoTrackNum, 33, 34, true, nullptr, 0, false},
      {kSubtitlesTrackNum, 33, 99, true, nullptr, 0, false},
      {kAudioTrackNum, 46, 23, true, nullptr, 0, false},
      {kVideoTrackNum, 67, 34, true, nullptr, 0, false},
  };
  int input_block_count = arraysize(kInputBlockInfo);

  // The input without the subtitle entry. The neighbours keep their durations, so the skipped
  // block at 33 must not count as a successor for audio or video.
  const BlockInfo kOutputBlockInfo[] = {
      {kAudioTrackNum, 0, 23, true, nullptr, 0, false},
      {kAudioTrackNum, 23, 23, true, nullptr, 0, false},
      {kVideoTrackNum, 33, 34, true, nullptr, 0, false},
      {kAudioTrackNum, 46, 23, true, nullptr, 0, false},
      {kVideoTrackNum, 67, 34, true, nullptr, 0, false},
  };
  int output_block_count = arraysize(kOutputBlockInfo);

  std::unique_ptr<Cluster> cluster(CreateCluster(0, kInputBlockInfo, input_block_count));

  // Both tracks end with a SimpleBlock. The only audio gaps are 23 ms and the only video gap is 67
  // - 33 = 34 ms, and these become the estimates. Without an InSequence the two messages may come
  // in either order.
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(23)));
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(34)));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kOutputBlockInfo, output_block_count));
}

// Text buffers come out of GetBuffers() beside audio and video, so VerifyBuffers() can check all
// three tracks against the input table.
TEST_F(WebMClusterParserTest, ParseTextTracks) {
  TextTracks text_tracks;

  text_tracks.insert(std::make_pair(TextTracks::key_type(kSubtitlesTrackNum),
                                    TextTrackConfig(kTextSubtitles, "", "", "")));

  parser_.reset(
      CreateParserWithDefaultDurationsAndOptionalTextTracks(kNoTimestamp, kNoTimestamp, text_tracks));

  // The cues overlap: the first runs from 33 to 75 and the second starts at 55. The first must
  // keep its 42 ms and not be cut to 55 - 33 = 22, since a written BlockDuration wins over the
  // distance to the next block.
  const BlockInfo kInputBlockInfo[] = {
      {kAudioTrackNum, 0, 23, true, nullptr, 0, false},
      {kAudioTrackNum, 23, 23, true, nullptr, 0, false},
      {kVideoTrackNum, 33, 34, true, nullptr, 0, false},
      {kSubtitlesTrackNum, 33, 42, false, nullptr, 0, true},
      {kAudioTrackNum, 46, 23, true, nullptr, 0, false},
      {kSubtitlesTrackNum, 55, 44, false, nullptr, 0, true},
      {kVideoTrackNum, 67, 34, true, nullptr, 0, false},
  };
  int input_block_count = arraysize(kInputBlockInfo);

  std::unique_ptr<Cluster> cluster(CreateCluster(0, kInputBlockInfo, input_block_count));

  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(23)));
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(34)));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kInputBlockInfo, input_block_count));
}

// A cue needs a duration, and a SimpleBlock cannot carry one. The parser refuses the block instead
// of estimating, and does so without a message in the media log.
TEST_F(WebMClusterParserTest, TextTracksSimpleBlock) {
  TextTracks text_tracks;

  text_tracks.insert(std::make_pair(TextTracks::key_type(kSubtitlesTrackNum),
                                    TextTrackConfig(kTextSubtitles, "", "", "")));

  parser_.reset(
      CreateParserWithDefaultDurationsAndOptionalTextTracks(kNoTimestamp, kNoTimestamp, text_tracks));

  // The 42 is not written into the Cluster; it is there only because the table needs a value that
  // is not negative.
  const BlockInfo kInputBlockInfo[] = {
      {kSubtitlesTrackNum, 33, 42, true, nullptr, 0, false},
  };
  int input_block_count = arraysize(kInputBlockInfo);

  std::unique_ptr<Cluster> cluster(CreateCluster(0, kInputBlockInfo, input_block_count));

  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_LT(result, 0);
}

// Two text tracks in one Cluster, read through GetTextBuffers(), which keeps a queue per track
// number. Subtitle cues at 33 and 67 and the caption at 55 must not mix.
TEST_F(WebMClusterParserTest, ParseMultipleTextTracks) {
  TextTracks text_tracks;

  text_tracks.insert(std::make_pair(TextTracks::key_type(kSubtitlesTrackNum),
                                    TextTrackConfig(kTextSubtitles, "", "", "")));

  text_tracks.insert(std::make_pair(TextTracks::key_type(kCaptionsTrackNum),
                                    TextTrackConfig(kTextCaptions, "", "", "")));

  parser_.reset(
      CreateParserWithDefaultDurationsAndOptionalTextTracks(kNoTimestamp, kNoTimestamp, text_tracks));

  const BlockInfo kInputBlockInfo[] = {
      {kAudioTrackNum, 0, 23, true, nullptr, 0, false},
      {kAudioTrackNum, 23, 23, true, nullptr, 0, false},
      {kVideoTrackNum, 33, 34, true, nullptr, 0, false},
      {kSubtitlesTrackNum, 33, 42, false, nullptr, 0, false},
      {kAudioTrackNum, 46, 23, true, nullptr, 0, false},
      {kCaptionsTrackNum, 55, 44, false, nullptr, 0, false},
      {kVideoTrackNum, 67, 34, true, nullptr, 0, false},
      {kSubtitlesTrackNum, 67, 33, false, nullptr, 0, false},
  };
  int input_block_count = arraysize(kInputBlockInfo);

  std::unique_ptr<Cluster> cluster(CreateCluster(0, kInputBlockInfo, input_block_count));

  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(23)));
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(34)));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);

  const WebMClusterParser::TextBufferQueueMap& text_map = parser_->GetTextBuffers();
  for (const auto& it : text_map) {
    // First makes sure that the queue belongs to a registered text track; then the queue is
    // compared with the input entries of that track alone.
    const TextTracks::const_iterator find_result = text_tracks.find(it.first);
    ASSERT_TRUE(find_result != text_tracks.end());
    CheckTextTrackQueue(kInputBlockInfo, input_block_count, it.first, it.second);
  }
}

// A frame with a signal byte and a full IV but no payload after it is still accepted, and its
// buffer carries a decrypt config.
TEST_F(WebMClusterParserTest, ParseEncryptedBlock) {
  std::unique_ptr<Cluster> cluster(BuildEncryptedCluster(sizeof(kEncryptedFrame)));

  parser_.reset(CreateParserWithKeyIdsAndAudioCodec(std::string(), "video_key_id",
                                                    kUnknownAudioCodec));

  // The only block, video, gets the video estimate.
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                               WebMClusterParser::kDefaultVideoBufferDurationInMs)));

  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  StreamParser::BufferQueueMap buffers;
  parser_->GetBuffers(&buffers);
  EXPECT_EQ(1UL, buffers[kVideoTrackNum].size());
  // EXPECT_EQ above does not stop the test, so the index is guarded here.
  if (buffers[kVideoTrackNum].size() == 1)
    VerifyEncryptedBuffer(buffers[kVideoTrackNum][0]);
}

// With its last byte cut off, the frame has the signal byte and seven of the eight IV bytes. The
// IV cannot be read, and the parse ends with an error that is not announced in the media log.
TEST_F(WebMClusterParserTest, ParseBadEncryptedBlock) {
  std::unique_ptr<Cluster> cluster(BuildEncryptedCluster(sizeof(kEncryptedFrame) - 1));

  parser_.reset(CreateParserWithKeyIdsAndAudioCodec(std::string(), "video_key_id",
                                                    kUnknownAudioCodec));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(-1, result);
}

// A Cluster without content is an error, -1, and not a request for more data, which would be 0:
// its header is whole, so waiting could not help.
TEST_F(WebMClusterParserTest, ParseInvalidZeroSizedCluster) {
  const uint8_t kBuffer[] = {
      0x1F, 0x43, 0xB6, 0x75, 0x80,  // CLUSTER (size = 0)
  };

  EXPECT_EQ(-1, parser_->Parse(kBuffer, sizeof(kBuffer)));
}

// A Cluster of unknown size lasts until something that cannot be inside it, here the next
// Cluster's header. That leaves the first one empty, and it is refused like one with a declared
// size of 0. The second Cluster's content is not needed for that.
TEST_F(WebMClusterParserTest, ParseInvalidUnknownButActuallyZeroSizedCluster) {
  const uint8_t kBuffer[] = {
      0x1F, 0x43, 0xB6, 0x75, 0xFF,  // CLUSTER (size = "unknown")
      0x1F, 0x43, 0xB6, 0x75, 0x85,  // CLUSTER (size = 5)
  };

  EXPECT_EQ(-1, parser_->Parse(kBuffer, sizeof(kBuffer)));
}

TEST_F(WebMClusterParserTest, ParseInvalidTextBlockGroupWithoutDuration) {
  // A cue needs a BlockDuration.
  TextTracks text_tracks;

  text_tracks.insert(std::make_pair(TextTracks::key_type(kSubtitlesTrackNum),
                                    TextTrackConfig(kTextSubtitles, "", "", "")));

  parser_.reset(
      CreateParserWithDefaultDurationsAndOptionalTextTracks(kNoTimestamp, kNoTimestamp, text_tracks));

  // The negative duration makes CreateCluster() leave out the BlockDuration. On an audio or video
  // track such a block would wait for its successor or be estimated; on a text track it is an
  // error.
  const BlockInfo kBlockInfo[] = {
      {kSubtitlesTrackNum, 33, -42, false, nullptr, 0, false},
  };
  int block_count = arraysize(kBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_LT(result, 0);
}

TEST_F(WebMClusterParserTest, ParseWithDefaultDurationsSimpleBlocks) {
  InSequence s;
  ResetParserToHaveDefaultDurations();

  // These two checks guard the test itself. The blocks lie at least 23 ms (audio) and 33 ms
  // (video) apart, so a default below that cannot be confused with a duration taken from the gap.
  EXPECT_LT(kConfiguredAudioDurationMs, 23);
  EXPECT_LT(kConfiguredVideoDurationMs, 33);

  // The expected durations are the defaults although the gaps are larger: audio 0 lasts 13 ms and
  // not the 23 ms up to the next block. No message is expected at the end either, as a default is
  // not an estimate.
  const BlockInfo kBlockInfo[] = {
      {kAudioTrackNum, 0, kConfiguredAudioDurationMs, true, nullptr, 0, false},
      {kAudioTrackNum, 23, kConfiguredAudioDurationMs, true, nullptr, 0, false},
      {kVideoTrackNum, 33, kConfiguredVideoDurationMs, true, nullptr, 0, false},
      {kAudioTrackNum, 46, kConfiguredAudioDurationMs, true, nullptr, 0, false},
      {kVideoTrackNum, 67, kConfiguredVideoDurationMs, true, nullptr, 0, false},
      {kAudioTrackNum, 69, kConfiguredAudioDurationMs, true, nullptr, 0, false},
      {kVideoTrackNum, 100, kConfiguredVideoDurationMs, true, nullptr, 0, false},
  };

  int block_count = arraysize(kBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));

  // Every block takes its track's default duration at once, so all but the
  // incomplete last one are ready.
  int result = parser_->Parse(cluster->data(), cluster->size() - 1);
  EXPECT_GT(result, 0);
  EXPECT_LT(result, cluster->size());
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count - 1));

  parser_->Reset();

  // After the reset the Cluster parses again from its first byte.
  result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));
}

TEST_F(WebMClusterParserTest, ParseWithoutAnyDurationsSimpleBlocks) {
  InSequence s;

  // Without default durations a block lasts until the next block of its
  // track; the last one of each track is estimated, audio from the smallest
  // duration seen, video from the largest.
  const int kExpectedAudioEstimationInMs = 22;
  // The gaps are 23, 22 and 23 ms for audio and 33 and 34 ms for video. The smallest audio gap is
  // 22 and the largest video gap is 34.
  const int kExpectedVideoEstimationInMs = 34;
  const BlockInfo kBlockInfo1[] = {
      {kAudioTrackNum, 0, 23, true, nullptr, 0, false},
      {kAudioTrackNum, 23, 22, true, nullptr, 0, false},
      {kVideoTrackNum, 33, 33, true, nullptr, 0, false},
      {kAudioTrackNum, 45, 23, true, nullptr, 0, false},
      {kVideoTrackNum, 66, 34, true, nullptr, 0, false},
      {kAudioTrackNum, 68, kExpectedAudioEstimationInMs, true, nullptr, 0, false},
      {kVideoTrackNum, 100, kExpectedVideoEstimationInMs, true, nullptr, 0, false},
  };

  int block_count1 = arraysize(kBlockInfo1);
  std::unique_ptr<Cluster> cluster1(CreateCluster(0, kBlockInfo1, block_count1));

  // The last video block is incomplete; video 66 and audio 68 wait for the
  // next block of their track.
  int result = parser_->Parse(cluster1->data(), cluster1->size() - 1);
  EXPECT_GT(result, 0);
  EXPECT_LT(result, cluster1->size());
  // The three missing ones are video 66, audio 68 and the incomplete video 100. Video 66 is the
  // earliest buffer still waiting, so only what lies before 66 may leave: audio 0, 23 and 45 and
  // video 33.
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo1, block_count1 - 3));
  StreamParser::BufferQueueMap buffers;
  parser_->GetBuffers(&buffers);
  EXPECT_EQ(3UL, buffers[kAudioTrackNum].size());
  EXPECT_EQ(1UL, buffers[kVideoTrackNum].size());

  parser_->Reset();

  // With the InSequence above, the order of these expectations counts: at the end of a Cluster the
  // audio estimate is logged before the video one.
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedAudioEstimationInMs)));
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedVideoEstimationInMs)));
  result = parser_->Parse(cluster1->data(), cluster1->size());
  EXPECT_EQ(cluster1->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo1, block_count1));

  // The estimates outlive the reset and the end of the first Cluster.
  const BlockInfo kBlockInfo2[] = {
      {kAudioTrackNum, 200, kExpectedAudioEstimationInMs, true, nullptr, 0, false},
      {kVideoTrackNum, 201, kExpectedVideoEstimationInMs, true, nullptr, 0, false},
  };

  // One block per track, so this Cluster offers no gap to measure. A parser that had forgotten the
  // first Cluster would fall back to 23 and 63 ms; the expected 22 and 34 show that it has not. No
  // Reset() is needed in between, since the first Cluster was parsed to its end.
  int block_count2 = arraysize(kBlockInfo2);
  std::unique_ptr<Cluster> cluster2(CreateCluster(0, kBlockInfo2, block_count2));
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedAudioEstimationInMs)));
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedVideoEstimationInMs)));
  result = parser_->Parse(cluster2->data(), cluster2->size());
  EXPECT_EQ(cluster2->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo2, block_count2));
}

TEST_F(WebMClusterParserTest, ParseWithoutAnyDurationsBlockGroups) {
  InSequence s;

  // As ParseWithoutAnyDurationsSimpleBlocks, with BlockGroups that carry no
  // BlockDuration.
  const int kExpectedAudioEstimationInMs = 22;
  const int kExpectedVideoEstimationInMs = 34;
  // The negative signs only tell CreateCluster() to omit the BlockDuration. VerifyBuffers() takes
  // the absolute values, so the expected durations match those of the SimpleBlock test.
  const BlockInfo kBlockInfo1[] = {
      {kAudioTrackNum, 0, -23, false, nullptr, 0, false},
      {kAudioTrackNum, 23, -22, false, nullptr, 0, false},
      {kVideoTrackNum, 33, -33, false, nullptr, 0, false},
      {kAudioTrackNum, 45, -23, false, nullptr, 0, false},
      {kVideoTrackNum, 66, -34, false, nullptr, 0, false},
      {kAudioTrackNum, 68, -kExpectedAudioEstimationInMs, false, nullptr, 0, false},
      {kVideoTrackNum, 100, -kExpectedVideoEstimationInMs, false, nullptr, 0, false},
  };

  int block_count1 = arraysize(kBlockInfo1);
  std::unique_ptr<Cluster> cluster1(CreateCluster(0, kBlockInfo1, block_count1));

  // The last video block is incomplete; video 66 and audio 68 wait for the
  // next block of their track.
  int result = parser_->Parse(cluster1->data(), cluster1->size() - 1);
  EXPECT_GT(result, 0);
  EXPECT_LT(result, cluster1->size());
  // As with SimpleBlocks, video 66 sets the cutoff, and the first four entries are ready.
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo1, block_count1 - 3));
  StreamParser::BufferQueueMap buffers;
  parser_->GetBuffers(&buffers);
  EXPECT_EQ(3UL, buffers[kAudioTrackNum].size());
  EXPECT_EQ(1UL, buffers[kVideoTrackNum].size());

  parser_->Reset();

  // The message speaks of a SimpleBlock, but a BlockGroup without a BlockDuration is estimated and
  // reported in the same way.
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedAudioEstimationInMs)));
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedVideoEstimationInMs)));
  result = parser_->Parse(cluster1->data(), cluster1->size());
  EXPECT_EQ(cluster1->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo1, block_count1));

  // The estimates outlive the reset and the end of the first Cluster.
  const BlockInfo kBlockInfo2[] = {
      {kAudioTrackNum, 200, -kExpectedAudioEstimationInMs, false, nullptr, 0, false},
      {kVideoTrackNum, 201, -kExpectedVideoEstimationInMs, false, nullptr, 0, false},
  };

  int block_count2 = arraysize(kBlockInfo2);
  std::unique_ptr<Cluster> cluster2(CreateCluster(0, kBlockInfo2, block_count2));
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedAudioEstimationInMs)));
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(WebMSimpleBlockDurationEstimated(kExpectedVideoEstimationInMs)));
  result = parser_->Parse(cluster2->data(), cluster2->size());
  EXPECT_EQ(cluster2->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo2, block_count2));
}

// As ParseWithDefaultDurationsSimpleBlocks, with BlockGroups that carry no
// BlockDuration.
TEST_F(WebMClusterParserTest, ParseWithDefaultDurationsBlockGroupsWithoutDurations) {
  InSequence s;
  // Must come before the first Parse(), as it replaces the parser and with it any state.
  ResetParserToHaveDefaultDurations();

  EXPECT_LT(kConfiguredAudioDurationMs, 23);
  EXPECT_LT(kConfiguredVideoDurationMs, 33);

  const BlockInfo kBlockInfo[] = {
      {kAudioTrackNum, 0, -kConfiguredAudioDurationMs, false, nullptr, 0, false},
      {kAudioTrackNum, 23, -kConfiguredAudioDurationMs, false, nullptr, 0, false},
      {kVideoTrackNum, 33, -kConfiguredVideoDurationMs, false, nullptr, 0, false},
      {kAudioTrackNum, 46, -kConfiguredAudioDurationMs, false, nullptr, 0, false},
      {kVideoTrackNum, 67, -kConfiguredVideoDurationMs, false, nullptr, 0, false},
      {kAudioTrackNum, 69, -kConfiguredAudioDurationMs, false, nullptr, 0, false},
      {kVideoTrackNum, 100, -kConfiguredVideoDurationMs, false, nullptr, 0, false},
  };

  int block_count = arraysize(kBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));

  // With default durations nothing waits: all but the incomplete last block
  // are ready.
  int result = parser_->Parse(cluster->data(), cluster->size() - 1);
  EXPECT_GT(result, 0);
  EXPECT_LT(result, cluster->size());
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count - 1));

  parser_->Reset();

  // After the reset the Cluster parses again from its first byte.
  result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));
}

// With a single block on each track there is neither a successor nor an earlier gap, so both fall
// back to the parser's fixed values, 23 ms for audio and 63 ms for video, and each is logged as an
// estimate.
TEST_F(WebMClusterParserTest, ParseDegenerateClusterYieldsHardcodedEstimatedDurations) {
  const BlockInfo kBlockInfo[] = {
      {kAudioTrackNum, 0, WebMClusterParser::kDefaultAudioBufferDurationInMs, true, nullptr, 0,
       false},
      {kVideoTrackNum, 0, WebMClusterParser::kDefaultVideoBufferDurationInMs, true, nullptr, 0,
       false},
  };

  int block_count = arraysize(kBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                               WebMClusterParser::kDefaultAudioBufferDurationInMs)));
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                               WebMClusterParser::kDefaultVideoBufferDurationInMs)));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));
}

// The same two blocks with default durations. The defaults take precedence over the fixed
// estimates, and since nothing is estimated, the strict log must stay silent.
TEST_F(WebMClusterParserTest, ParseDegenerateClusterWithDefaultDurationsYieldsDefaultDurations) {
  ResetParserToHaveDefaultDurations();

  const BlockInfo kBlockInfo[] = {
      {kAudioTrackNum, 0, kConfiguredAudioDurationMs, true, nullptr, 0, false},
      {kVideoTrackNum, 0, kConfiguredVideoDurationMs, true, nullptr, 0, false},
  };

  int block_count = arraysize(kBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);
  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));
}

// A lone SimpleBlock would normally be estimated at the end of its Cluster. For Opus the duration
// read from the packet is used instead, so no estimate message is expected, and its absence is
// part of the test.
TEST_F(WebMClusterParserTest, ReadOpusDurationsSimpleBlockAtEndOfCluster) {
  int loop_count = 0;
  for (const auto& packet_ptr : BuildAllOpusPackets()) {
    InSequence s;

    // A parser per packet, so the log cap is never reached.
    parser_.reset(CreateParserWithKeyIdsAndAudioCodec(std::string(), std::string(), kCodecOpus));

    const BlockInfo kBlockInfo[] = {{kAudioTrackNum, 0, packet_ptr->duration_ms(),
                                     true,
                                     packet_ptr->data(), packet_ptr->size(), false}};

    int block_count = arraysize(kBlockInfo);
    std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));
    const int duration_ms = static_cast<int>(packet_ptr->duration_ms());
    // Exactly 120 ms, for example two frames of 60, is still allowed and logs nothing. Above that
    // the parser warns but keeps the value: a packet of three 60 ms frames gives a 180 ms buffer.
    if (duration_ms > 120) {
      EXPECT_CALL(*media_log_, DoAddEventLogString(OpusPacketDurationTooHigh(duration_ms)));
    }

    int result = parser_->Parse(cluster->data(), cluster->size());
    EXPECT_EQ(cluster->size(), result);
    ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));

    // Checks the expectations after each packet, so that a missing message is reported for the
    // packet that should have caused it. It also clears them before the next round sets its own.
    ASSERT_TRUE(Mock::VerifyAndClearExpectations(media_log_.get()));

    loop_count++;
  }

  // Every configuration with every frame count.
  ASSERT_GE(loop_count, kNumPossibleOpusConfigs * kMaxOpusPacketFrameCount);
}

// When a packet and its BlockGroup disagree on the duration, the packet wins and the difference is
// logged. This is checked for the same packets as above.
TEST_F(WebMClusterParserTest, PreferOpusDurationsOverBlockDurations) {
  int loop_count = 0;
  for (const auto& packet_ptr : BuildAllOpusPackets()) {
    InSequence s;

    // A parser per packet, so the log cap is never reached.
    parser_.reset(CreateParserWithKeyIdsAndAudioCodec(std::string(), std::string(), kCodecOpus));

    // A BlockDuration 10 ms off the encoded one.
    const int block_duration_ms = static_cast<int>(packet_ptr->duration_ms() + 10);
    // This expectation is set first because the InSequence makes the order binding: the warning
    // about the length comes when the packet is read, before its duration is compared with the
    // BlockDuration.
    if (packet_ptr->duration_ms() > 120) {
      EXPECT_CALL(*media_log_, DoAddEventLogString(OpusPacketDurationTooHigh(
                                   static_cast<int>(packet_ptr->duration_ms()))));
    }

    // The numbers are cut to whole milliseconds. For a 2.5 ms packet the BlockDuration is 12.5 cut
    // to 12, and the message must name 12ms and 2ms.
    EXPECT_CALL(*media_log_, DoAddEventLogString(WebMBlockDurationMismatchesOpusDuration(
                                 block_duration_ms, static_cast<int>(packet_ptr->duration_ms()))));

    // Not const, because the entry is used twice with different durations: first with the
    // BlockDuration to be written, then, after parsing, with the packet's duration as the expected
    // one.
    BlockInfo block_infos[] = {{kAudioTrackNum, 0, static_cast<double>(block_duration_ms),
                                false,
                                packet_ptr->data(), packet_ptr->size(), false}};

    int block_count = arraysize(block_infos);
    std::unique_ptr<Cluster> cluster(CreateCluster(0, block_infos, block_count));
    int result = parser_->Parse(cluster->data(), cluster->size());
    EXPECT_EQ(cluster->size(), result);

    // The buffer lasts as long as the packet says.
    block_infos[0].duration = packet_ptr->duration_ms();

    ASSERT_TRUE(VerifyBuffers(parser_, block_infos, block_count));

    ASSERT_TRUE(Mock::VerifyAndClearExpectations(media_log_.get()));

    loop_count++;
  }

  // Every configuration with every frame count.
  ASSERT_GE(loop_count, kNumPossibleOpusConfigs * kMaxOpusPacketFrameCount);
}

// An encrypted Opus frame cannot be read for its duration: the BlockDuration
// holds.
TEST_F(WebMClusterParserTest, DontReadEncodedDurationWhenEncrypted) {
  std::string audio_encryption_id("audio_key_id");
  parser_.reset(CreateParserWithKeyIdsAndAudioCodec(audio_encryption_id, std::string(),
                                                    kCodecOpus));

  // The key id makes the parser treat the bytes as signal byte and IV. No log call is expected, so
  // a complaint that the frame's duration differs from the 13 ms of the BlockDuration would fail
  // the test.
  const BlockInfo kBlockInfo[] = {{kAudioTrackNum, 0, kConfiguredAudioDurationMs,
                                   false, kEncryptedFrame,
                                   arraysize(kEncryptedFrame), false}};

  int block_count = arraysize(kBlockInfo);
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, block_count));
  int result = parser_->Parse(cluster->data(), cluster->size());
  EXPECT_EQ(cluster->size(), result);

  ASSERT_TRUE(VerifyBuffers(parser_, kBlockInfo, block_count));
}

// The estimate for an encrypted Opus frame that ends a Cluster is marked as
// one, with the longest an Opus packet lasts; a video estimate has no bound.
TEST_F(WebMClusterParserTest, EstimatesCarryTheLongestPacketOfTheCodec) {
  // The codec is Opus, but the audio track has a key id, so the packet cannot be read and the
  // estimate is needed even though the codec is known.
  parser_.reset(CreateParserWithKeyIdsAndAudioCodec("audio_key_id", std::string(), kCodecOpus));
  const BlockInfo kBlockInfo[] = {
      {kAudioTrackNum, 0, WebMClusterParser::kDefaultAudioBufferDurationInMs, true,
       kEncryptedFrame, arraysize(kEncryptedFrame), true},
      {kVideoTrackNum, 0, WebMClusterParser::kDefaultVideoBufferDurationInMs, true, nullptr, 0,
       true},
  };
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                               WebMClusterParser::kDefaultAudioBufferDurationInMs)));
  EXPECT_CALL(*media_log_, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                               WebMClusterParser::kDefaultVideoBufferDurationInMs)));
  std::unique_ptr<Cluster> cluster(CreateCluster(0, kBlockInfo, arraysize(kBlockInfo)));
  EXPECT_EQ(cluster->size(), parser_->Parse(cluster->data(), cluster->size()));
  StreamParser::BufferQueueMap buffers;
  parser_->GetBuffers(&buffers);
  // An ASSERT and not an EXPECT, because the front() calls below need a buffer on both tracks; the
  // count and track checks in VerifyBuffers() make sure of that.
  ASSERT_TRUE(VerifyBuffers(buffers, kBlockInfo, arraysize(kBlockInfo)));
  const scoped_refptr<StreamParserBuffer>& audio = buffers[kAudioTrackNum].front();
  EXPECT_TRUE(audio->is_duration_estimated());
  // The estimate itself is 23 ms, while the bound is the 120 ms an Opus packet may last. The two
  // are separate values on the buffer, and VerifyBuffers() has looked at the first alone.
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(120), audio->longest_possible_duration());
  const scoped_refptr<StreamParserBuffer>& video = buffers[kVideoTrackNum].front();
  EXPECT_TRUE(video->is_duration_estimated());
  EXPECT_EQ(kNoTimestamp, video->longest_possible_duration());
}

// Blocks the stream's order does not allow are refused with their reason:
// before their Cluster, before the block ahead of them, on an unknown track,
// or laced.
TEST_F(WebMClusterParserTest, RefusedBlocks) {
  // The builder takes absolute timestamps, so a block at 998 in a Cluster at 1000 gets the offset
  // 998 - 1000 = -2, the number that the message quotes.
  ClusterBuilder negative_offset;
  negative_offset.SetClusterTimecode(1000);
  const uint8_t kData[] = {0x00};
  negative_offset.AddSimpleBlock(kAudioTrackNum, 998, 0x80, kData, sizeof(kData));

  // The two blocks are on different tracks. Audio 9 would be the first of its own track, yet it is
  // refused, because timestamps may not go back anywhere in the Cluster.
  ClusterBuilder out_of_order;
  out_of_order.SetClusterTimecode(0);
  out_of_order.AddSimpleBlock(kVideoTrackNum, 10, 0x80, kData, sizeof(kData));
  out_of_order.AddSimpleBlock(kAudioTrackNum, 9, 0x80, kData, sizeof(kData));

  // Track 7 is neither audio nor video, and the default parser has no text or ignored tracks that
  // could include it.
  ClusterBuilder unknown_track;
  unknown_track.SetClusterTimecode(0);
  unknown_track.AddSimpleBlock(7, 0, 0x80, kData, sizeof(kData));

  // The flags 0x82 are the key frame bit 0x80 together with 0x02, one of the two lacing bits,
  // which announces several frames in one block.
  ClusterBuilder laced;
  laced.SetClusterTimecode(0);
  laced.AddSimpleBlock(kAudioTrackNum, 0, 0x82, kData, sizeof(kData));

  // Each case owns its Cluster through a unique_ptr and so cannot be copied, which is why the loop
  // below takes the cases by reference.
  const struct {
    std::unique_ptr<Cluster> cluster;
    const char* log;
  } kCases[] = {
      {negative_offset.Finish(), "Got a block with negative timecode offset -2"},
      {out_of_order.Finish(), "Got a block with a timecode before the previous block."},
      {unknown_track.Finish(), "Unexpected track number 7"},
      {laced.Finish(), "is not supported yet."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.log);
    // A new parser for each case, so that the state a refusal leaves behind cannot influence the
    // next one. All of them write to the same log mock.
    parser_.reset(CreateDefaultParser());
    EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(c.log)));
    EXPECT_EQ(-1, parser_->Parse(c.cluster->data(), c.cluster->size()));
    // Closes the case before the next begins: without it a missing message would be noticed only
    // at the end of the test, and not under the name of its case.
    ASSERT_TRUE(Mock::VerifyAndClearExpectations(media_log_.get()));
  }
}

// Timecodes and durations that would overflow the microsecond range are
// refused, not wrapped.
TEST_F(WebMClusterParserTest, TimestampsOutOfRangeAreRefused) {
  // The block has the timecode of its Cluster, so its offset is 0 and passes the other checks.
  // What fails is the conversion: a tick is 1000 microseconds here, and a timecode this near the
  // 64-bit limit times 1000 does not fit.
  ClusterBuilder cb;
  cb.SetClusterTimecode(std::numeric_limits<int64_t>::max() - 40000);
  const uint8_t kData[] = {0x00};
  cb.AddSimpleBlock(kAudioTrackNum, std::numeric_limits<int64_t>::max() - 40000, 0x80, kData,
                    sizeof(kData));
  std::unique_ptr<Cluster> cluster = cb.Finish();
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Block timestamp out of range.")));
  EXPECT_EQ(-1, parser_->Parse(cluster->data(), cluster->size()));
}

}  // namespace media
