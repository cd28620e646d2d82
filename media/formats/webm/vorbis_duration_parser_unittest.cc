#include "media/formats/webm/vorbis_duration_parser.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer_test_util.h"
#include "media/formats/webm/cluster_builder.h"
#include "media/formats/webm/webm_cluster_parser.h"

namespace media {

namespace {

const char kWebMFile[] = "vp9-vorbis-midgop-clusters.webm";
// The file's codec data and then its audio packets, as ffprobe reads them,
// each after its 32-bit little-endian size.
const char kPacketsFile[] = "vp9-vorbis-midgop-clusters.vorbis";
const int kAudioTrackNum = 1;

std::vector<std::vector<uint8_t>> ReadRecords() {
  const scoped_refptr<DecoderBuffer> file = ReadTestDataFile(kPacketsFile);
  std::vector<std::vector<uint8_t>> records;
  const uint8_t* data = file->data();
  size_t left = file->data_size();
  while (left >= 4) {
    const size_t size = data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24;
    if (size > left - 4)
      break;
    records.emplace_back(data + 4, data + 4 + size);
    data += 4 + size;
    left -= 4 + size;
  }
  EXPECT_EQ(0u, left);
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(kPacketsFile, "records")), records.size());
  return records;
}

// ffprobe's duration of each audio packet, in milliseconds.
std::vector<int> PacketDurationsMs() {
  std::vector<int> durations;
  for (const std::string& text :
       base::SplitString(GetTestFileString(kWebMFile, "audio_packet_durations_ms"), ",",
                         base::kTrimWhitespace, base::kSplitNonEmpty)) {
    int duration = 0;
    EXPECT_TRUE(base::StringToInt(text, &duration)) << text;
    durations.push_back(duration);
  }
  return durations;
}

class VorbisDurationParserTest : public testing::Test {
 protected:
  VorbisDurationParserTest() : records_(ReadRecords()), durations_ms_(PacketDurationsMs()) {}

  const std::vector<uint8_t>& codec_private() const { return records_[0]; }

  // A cluster parser of Vorbis on track kAudioTrackNum, 1 ms ticks unless
  // told, encrypted under |key_id| when it is not empty.
  WebMClusterParser ClusterParser(const scoped_refptr<MediaLog>& media_log,
                                  int64_t timecode_scale = 1000000,
                                  const std::string& key_id = std::string()) const {
    return ClusterParser(media_log, timecode_scale, key_id, codec_private());
  }
  WebMClusterParser ClusterParser(const scoped_refptr<MediaLog>& media_log,
                                  int64_t timecode_scale,
                                  const std::string& key_id,
                                  const std::vector<uint8_t>& codec_private) const {
    return WebMClusterParser(timecode_scale, kAudioTrackNum, kNoTimestamp, 2, kNoTimestamp,
                             WebMTracksParser::TextTracks(), std::set<int64_t>(), key_id,
                             std::string(), kCodecVorbis, media_log, codec_private);
  }

  // What |parser| makes of |cluster|, read whole: the audio track's buffers.
  static StreamParser::BufferQueue ParseAudio(WebMClusterParser* parser, const Cluster& cluster) {
    EXPECT_EQ(cluster.size(), parser->Parse(cluster.data(), cluster.size()));
    StreamParser::BufferQueueMap buffers;
    parser->GetBuffers(&buffers);
    return buffers[kAudioTrackNum];
  }

  const std::vector<std::vector<uint8_t>> records_;
  const std::vector<int> durations_ms_;
};

// Each packet after the first lasts until the next one starts: ffprobe's
// duration of it.
TEST_F(VorbisDurationParserTest, PacketDurationsMatchFFprobe) {
  ASSERT_GE(records_.size(), 3u);
  VorbisDurationParser parser;
  ASSERT_TRUE(parser.InitFromCodecPrivate(codec_private().data(), codec_private().size()));
  EXPECT_EQ(GetTestFileInt(kWebMFile, "sample_rate"), parser.sample_rate());

  ASSERT_EQ(records_.size() - 1, durations_ms_.size());

  EXPECT_EQ(-1, parser.ReadPacket(records_[1].data(), records_[1].size()));
  for (size_t i = 2; i < records_.size(); ++i) {
    const int samples = parser.ReadPacket(records_[i].data(), records_[i].size());
    EXPECT_EQ(durations_ms_[i - 1] * parser.sample_rate(), samples * 1000) << "packet " << i - 1;
  }

  // A packet that is no audio packet ends the run; the one after it starts
  // a new one.
  const uint8_t kHeaderPacket[] = {0x01};
  EXPECT_EQ(-1, parser.ReadPacket(kHeaderPacket, sizeof(kHeaderPacket)));
  EXPECT_EQ(-1, parser.ReadPacket(records_[2].data(), records_[2].size()));
  parser.Reset();
  EXPECT_EQ(-1, parser.ReadPacket(records_[2].data(), records_[2].size()));
}

// Codec data that cannot be read leaves the parser without durations.
TEST_F(VorbisDurationParserTest, RefusesMalformedHeaders) {
  const std::vector<uint8_t>& good = codec_private();
  // The identification header follows the packet count and two sizes.
  const size_t kIdentification = 3;
  ASSERT_EQ(30u, good[1]);
  ASSERT_LT(good[2], 255u);
  const size_t setup_start = kIdentification + good[1] + good[2];
  ASSERT_LT(setup_start, good.size());

  struct Case {
    const char* name;
    size_t offset;  // Replaced byte, or the new size when |truncate|.
    uint8_t value;
    bool truncate;
  };
  const Case kCases[] = {
      {"empty", 0, 0, true},
      {"two packets", 0, 1, false},
      {"sizes past the end", 3, 0, true},
      {"no identification type", kIdentification, 3, false},
      {"no vorbis signature", kIdentification + 1, 'x', false},
      {"version 1", kIdentification + 7, 1, false},
      {"no channels", kIdentification + 11, 0, false},
      {"block size 32", kIdentification + 28, 0xb5, false},
      {"long block shorter", kIdentification + 28, 0x8b, false},
      {"block size 16384", kIdentification + 28, 0xe8, false},
      {"no framing bit", kIdentification + 29, 0, false},
      {"identification cut", kIdentification + 29, 0, true},
      {"no setup type", setup_start, 1, false},
      {"setup cut to its signature", setup_start + 7, 0, true},
      {"setup cut inside", setup_start + 40, 0, true},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> data = good;
    if (c.truncate)
      data.resize(c.offset);
    else
      data[c.offset] = c.value;
    VorbisDurationParser parser;
    EXPECT_FALSE(parser.InitFromCodecPrivate(data.data(), data.size())) << c.name;
    EXPECT_FALSE(parser.initialized()) << c.name;
    EXPECT_EQ(0, parser.BlockSize(records_[2].data(), records_[2].size())) << c.name;
  }

  // A setup header of zeros after its signature has no modes.
  std::vector<uint8_t> zeros(good.begin(), good.begin() + setup_start + 7);
  zeros.resize(good.size(), 0);
  VorbisDurationParser parser;
  EXPECT_FALSE(parser.InitFromCodecPrivate(zeros.data(), zeros.size()));
}

// A Cluster's last Vorbis block without a duration lasts as its packet
// says, while the blocks before it lasted as theirs did; with timestamps
// that say otherwise it gets the estimate.
TEST_F(VorbisDurationParserTest, ClusterParserEndsClusterOnPacketDuration) {
  const size_t kBlocks = 5;
  ASSERT_GT(records_.size(), kBlocks);
  ASSERT_GE(durations_ms_.size(), kBlocks);
  const int kOtherSpacingMs = 10;
  ASSERT_NE(kOtherSpacingMs, durations_ms_[kBlocks - 1]);

  for (const bool packet_times : {true, false}) {
    SCOPED_TRACE(packet_times ? "packet times" : "other times");
    scoped_refptr<testing::StrictMock<MockMediaLog>> media_log(
        new testing::StrictMock<MockMediaLog>());
    WebMClusterParser parser = ClusterParser(media_log);
    ClusterBuilder cluster_builder;
    cluster_builder.SetClusterTimecode(0);
    int time_ms = 0;
    for (size_t i = 0; i < kBlocks; ++i) {
      cluster_builder.AddSimpleBlock(kAudioTrackNum, time_ms, 0x80, records_[i + 1].data(),
                                     static_cast<int>(records_[i + 1].size()));
      time_ms += packet_times ? durations_ms_[i] : kOtherSpacingMs;
    }
    if (!packet_times) {
      EXPECT_CALL(*media_log,
                  DoAddEventLogString(WebMSimpleBlockDurationEstimated(kOtherSpacingMs)));
    }
    const std::unique_ptr<Cluster> cluster = cluster_builder.Finish();
    const StreamParser::BufferQueue audio = ParseAudio(&parser, *cluster);
    ASSERT_EQ(kBlocks, audio.size());
    EXPECT_EQ(base::TimeDelta::FromMilliseconds(packet_times ? durations_ms_[kBlocks - 1]
                                                             : kOtherSpacingMs),
              audio.back()->duration());
  }
}

// With one Vorbis block per Cluster, every block but a run's first takes its
// packet's duration, the block size of the packet before carrying across
// Clusters. A block that does not start where its packet before ended, as
// after an append elsewhere in the stream, starts a new run: it and the next
// one get the estimate, until a packet's end is borne out again.
TEST_F(VorbisDurationParserTest, ClusterParserCarriesPacketsAcrossClusters) {
  const size_t kBlocks = 7;
  const size_t kJump = 4;  // The first block after the jump.
  const int kJumpMs = 1000;
  ASSERT_GT(records_.size(), kBlocks);
  ASSERT_GE(durations_ms_.size(), kBlocks);
  scoped_refptr<testing::StrictMock<MockMediaLog>> media_log(
      new testing::StrictMock<MockMediaLog>());
  WebMClusterParser parser = ClusterParser(media_log);
  int time_ms = 0;
  int shortest_ms = 0;
  for (size_t i = 0; i < kBlocks; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    if (i == kJump)
      time_ms += kJumpMs;
    ClusterBuilder cluster_builder;
    cluster_builder.SetClusterTimecode(time_ms);
    cluster_builder.AddSimpleBlock(kAudioTrackNum, time_ms, 0x80, records_[i + 1].data(),
                                   static_cast<int>(records_[i + 1].size()));
    const std::unique_ptr<Cluster> cluster = cluster_builder.Finish();
    // The first block has no packet before it; none lasted before either.
    const bool estimated = i == 0 || i == kJump || i == kJump + 1;
    const int expected_ms =
        i == 0 ? WebMClusterParser::kDefaultAudioBufferDurationInMs
               : estimated ? shortest_ms : durations_ms_[i];
    if (estimated)
      EXPECT_CALL(*media_log, DoAddEventLogString(WebMSimpleBlockDurationEstimated(expected_ms)));
    const StreamParser::BufferQueue audio = ParseAudio(&parser, *cluster);
    ASSERT_EQ(1u, audio.size());
    EXPECT_EQ(base::TimeDelta::FromMilliseconds(expected_ms),
              audio.back()->duration());
    testing::Mock::VerifyAndClearExpectations(media_log.get());
    if (!estimated)
      shortest_ms = shortest_ms ? std::min(shortest_ms, durations_ms_[i]) : durations_ms_[i];
    time_ms += durations_ms_[i];
  }
}

// A Cluster's last Vorbis block lasts as its packet says, to the microsecond
// and not in whole ticks, and the duration is marked as an estimate, with the
// longest a packet spans, a long block (2048 samples at 32 kHz). The stream's
// second packet continues the first when a quarter of the first block after
// it, as mkvmerge stamps it: 64 samples, where ffprobe reads 128.
TEST_F(VorbisDurationParserTest, ClusterParserEndsClusterOnPrecisePacketDuration) {
  const struct {
    const char* name;
    int64_t timecode_scale;
    std::vector<int> block_ticks;  // Of records_[1] on.
    int last_duration_us;
  } kCases[] = {
      {"mkvmerge stamping", 1000000, {0, 2}, 18000},
      {"3 ms ticks", 3000000, {0, 1, 7, 18, 29}, 32000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(records_.size(), c.block_ticks.size());
    scoped_refptr<testing::StrictMock<MockMediaLog>> media_log(
        new testing::StrictMock<MockMediaLog>());
    WebMClusterParser parser = ClusterParser(media_log, c.timecode_scale);
    ClusterBuilder cluster_builder;
    cluster_builder.SetClusterTimecode(0);
    for (size_t i = 0; i < c.block_ticks.size(); ++i) {
      cluster_builder.AddSimpleBlock(kAudioTrackNum, c.block_ticks[i], 0x80,
                                     records_[i + 1].data(),
                                     static_cast<int>(records_[i + 1].size()));
    }
    const std::unique_ptr<Cluster> cluster = cluster_builder.Finish();
    const StreamParser::BufferQueue audio = ParseAudio(&parser, *cluster);
    ASSERT_EQ(c.block_ticks.size(), audio.size());
    const scoped_refptr<StreamParserBuffer>& last = audio.back();
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(c.last_duration_us), last->duration());
    EXPECT_TRUE(last->is_duration_estimated());
    EXPECT_EQ(base::TimeDelta::FromMilliseconds(64), last->longest_possible_duration());
  }
}

// The headers of an encrypted Vorbis track are clear: its estimates carry
// the longest a packet spans too.
TEST_F(VorbisDurationParserTest, EncryptedEstimatesCarryTheLongestPacket) {
  scoped_refptr<testing::StrictMock<MockMediaLog>> media_log(
      new testing::StrictMock<MockMediaLog>());
  WebMClusterParser parser = ClusterParser(media_log, 1000000, "audio_key_id");
  // Not encrypted: the signal byte, then the packet.
  std::vector<uint8_t> frame(1, 0);
  frame.insert(frame.end(), records_[2].begin(), records_[2].end());
  ClusterBuilder cluster_builder;
  cluster_builder.SetClusterTimecode(0);
  cluster_builder.AddSimpleBlock(kAudioTrackNum, 0, 0x80, frame.data(),
                                 static_cast<int>(frame.size()));
  const std::unique_ptr<Cluster> cluster = cluster_builder.Finish();
  EXPECT_CALL(*media_log, DoAddEventLogString(WebMSimpleBlockDurationEstimated(
                              WebMClusterParser::kDefaultAudioBufferDurationInMs)));
  const StreamParser::BufferQueue audio = ParseAudio(&parser, *cluster);
  ASSERT_EQ(1u, audio.size());
  EXPECT_TRUE(audio.front()->is_duration_estimated());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(64),
            audio.front()->longest_possible_duration());
}

// Headers at the limits they may take (a rate of 1 Hz or 2^31 - 1 Hz, both
// blocks of 64 or 8192 samples), with blocks at the ticks a file may give,
// and a BlockDuration of an hour: every duration is a time a buffer may
// carry, the bound a long block.
TEST_F(VorbisDurationParserTest, ClusterParserTakesHeadersAtTheirLimits) {
  const size_t kRate = 3 + 12, kExponents = 3 + 28;
  const struct {
    uint32_t rate;
    uint8_t exponents;
    int64_t timecode_scale;
    std::vector<int> block_ticks;
    int64_t longest_us;
  } kCases[] = {
      {1, 0xdd, 1000000000, {0, 2048, 6144}, 8192000000},
      {1, 0xdd, 1000000, {0, 1, 2}, 8192000000},
      {0x7fffffff, 0x66, 1000, {0, 0, 0}, 0},
      {0x7fffffff, 0xd6, 1000, {0, 1, 2}, 4},
      {44100, 0xdd, 1000000, {0, 16000, 32767}, 185760},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, exponents " + std::to_string(c.exponents));
    std::vector<uint8_t> headers = codec_private();
    for (int i = 0; i < 4; ++i)
      headers[kRate + i] = static_cast<uint8_t>(c.rate >> (8 * i));
    headers[kExponents] = c.exponents;
    scoped_refptr<testing::NiceMock<MockMediaLog>> media_log(
        new testing::NiceMock<MockMediaLog>());
    WebMClusterParser parser = ClusterParser(media_log, c.timecode_scale, std::string(), headers);
    // The second block has a BlockDuration of an hour; the last none.
    ClusterBuilder cluster_builder;
    cluster_builder.SetClusterTimecode(0);
    for (size_t i = 0; i < c.block_ticks.size(); ++i) {
      if (i == 1) {
        cluster_builder.AddBlockGroup(
            kAudioTrackNum, c.block_ticks[i],
            static_cast<int>(std::min<int64_t>(3600000000000 / c.timecode_scale, 0x7fffffff)),
            0x80, true, records_[i + 1].data(), static_cast<int>(records_[i + 1].size()));
      } else {
        cluster_builder.AddSimpleBlock(kAudioTrackNum, c.block_ticks[i], 0x80,
                                       records_[i + 1].data(),
                                       static_cast<int>(records_[i + 1].size()));
      }
    }
    const std::unique_ptr<Cluster> cluster = cluster_builder.Finish();
    const StreamParser::BufferQueue audio = ParseAudio(&parser, *cluster);
    ASSERT_EQ(c.block_ticks.size(), audio.size());
    for (const auto& buffer : audio) {
      EXPECT_GE(buffer->duration(), base::TimeDelta());
      EXPECT_LT(buffer->duration(), kInfiniteDuration);
    }
    const scoped_refptr<StreamParserBuffer>& last = audio.back();
    EXPECT_TRUE(last->is_duration_estimated());
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(c.longest_us), last->longest_possible_duration());
  }
}

}  // namespace

}  // namespace media
