// The test-data writers produce exact bytes that other suites depend on.

#include <stdint.h>

#include <algorithm>
#include <vector>

#include "gtest/gtest.h"
#include "media/formats/webm/cluster_builder.h"
#include "media/formats/webm/opus_packet_builder.h"
#include "media/formats/webm/tracks_builder.h"

namespace media {

namespace {

// Copies the data, because callers pass a cluster owned by a temporary that is gone at the end of
// the statement.
std::vector<uint8_t> Bytes(const Cluster& cluster) {
  return std::vector<uint8_t>(cluster.data(), cluster.data() + cluster.size());
}

// |count| must not exceed the size of |bytes|, or the start iterator would lie before the
// beginning.
std::vector<uint8_t> Tail(const std::vector<uint8_t>& bytes, size_t count) {
  return std::vector<uint8_t>(bytes.end() - count, bytes.end());
}

}  // namespace

TEST(WebMTestBuildersTest, ClusterLayout) {
  const uint8_t kAA[] = {0xAA};
  ClusterBuilder cb;

  cb.SetClusterTimecode(0);
  // An empty cluster takes 22 bytes: 4 of id, 8 of size and 10 for the timecode element. The size
  // field therefore ends in 0x0A, and the offsets further down build on 22.
  EXPECT_EQ(std::vector<uint8_t>({0x1F, 0x43, 0xB6, 0x75, 0x01, 0, 0, 0, 0, 0, 0, 0x0A, 0xE7,
                                  0x88, 0, 0, 0, 0, 0, 0, 0, 0}),
            Bytes(*cb.Finish()));

  // The builder starts over after each cluster.
  cb.SetClusterTimecode(0);
  // A one-byte frame takes 14 bytes, 13 of them overhead: id, 8 size bytes, track, two bytes of
  // timecode delta and flags. The delta 10 shows up as 0x00, 0x0A.
  cb.AddSimpleBlock(1, 10, 0x80, kAA, 1);
  EXPECT_EQ(std::vector<uint8_t>(
                {0xA3, 0x01, 0, 0, 0, 0, 0, 0, 0x05, 0x81, 0x00, 0x0A, 0x80, 0xAA}),
            Tail(Bytes(*cb.Finish()), 14));

  cb.SetClusterTimecode(0);
  // The duration 33 appears as 0x21. The group's size 0x1B is 27: 10 bytes of duration, 14 of
  // block and the 3 closing bytes that the false argument adds.
  cb.AddBlockGroup(1, 0, 33, 0, false, kAA, 1);
  EXPECT_EQ(std::vector<uint8_t>({0xA0, 0x01, 0, 0, 0, 0, 0, 0, 0x1B, 0x9B, 0x88, 0, 0, 0, 0,
                                  0, 0, 0, 0x21, 0xA1, 0x01, 0, 0, 0, 0, 0, 0, 0x05, 0x81,
                                  0x00, 0x00, 0x00, 0xAA, 0xFB, 0x81, 0x00}),
            Tail(Bytes(*cb.Finish()), 36));

  // Negative deltas, track 126, and the key-frame bits cleared in a Block.
  cb.SetClusterTimecode(1000);
  // 990 - 1000 is -10, stored in two bytes as 0xFF, 0xF6. Track 126 becomes 0x80 | 126 = 0xFE.
  cb.AddSimpleBlock(126, 990, 0x8F, kAA, 1);
  cb.AddBlockGroupWithoutBlockDuration(1, 1000, 0x8F, true, kAA, 1);
  std::vector<uint8_t> bytes = Bytes(*cb.Finish());
  // The group takes 23 bytes here: 9 of header and 14 of block, with neither a duration nor the 3
  // closing bytes.
  ASSERT_EQ(22u + 14u + 23u, bytes.size());
  // The block's content starts at 22 + 9 = 31, after the cluster header and the block's own id and
  // size.
  EXPECT_EQ(std::vector<uint8_t>({0xFE, 0xFF, 0xF6, 0x8F}),
            std::vector<uint8_t>(bytes.begin() + 31, bytes.begin() + 35));
  ASSERT_EQ(0xAA, bytes.back());
  // The flags sit just before the single frame byte. 0x8F went in and 0x0F comes out.
  EXPECT_EQ(0x0F, bytes[bytes.size() - 2]);

  cb.SetClusterTimecode(5);
  bytes = Bytes(*cb.FinishWithUnknownSize());
  EXPECT_EQ(std::vector<uint8_t>({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
            std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 12));
  // Offset 21 is the last byte of the 22-byte start, which holds the low byte of timecode 5.
  EXPECT_EQ(0x05, bytes[21]);
}

TEST(WebMTestBuildersTest, ClusterGrowsPastItsFirstBuffer) {
  std::vector<uint8_t> frame(40000, 0x5A);
  ClusterBuilder cb;
  cb.SetClusterTimecode(0);
  cb.AddSimpleBlock(1, 0, 0x80, frame.data(), static_cast<int>(frame.size()));
  cb.AddSimpleBlock(1, 1, 0x80, frame.data(), static_cast<int>(frame.size()));
  std::unique_ptr<Cluster> cluster = cb.Finish();
  // Each block is 40000 + 13 bytes, so the total is 80048. The byte checks below cover the start,
  // the first frame and the very end, so data written early must survive the growth.
  ASSERT_EQ(22 + 2 * (40000 + 13), cluster->size());
  EXPECT_EQ(0x1F, cluster->data()[0]);
  EXPECT_EQ(0x5A, cluster->data()[22 + 13]);
  EXPECT_EQ(0x5A, cluster->data()[cluster->size() - 1]);
}

TEST(WebMTestBuildersTest, TracksLayout) {
  EXPECT_EQ(std::vector<uint8_t>({0x16, 0x54, 0xAE, 0x6B, 0x80}), TracksBuilder().Finish());

  TracksBuilder video;
  // The empty name and language and the -1 leave no bytes behind. Width 320 needs two bytes, 0x01,
  // 0x40, while height 240 fits in one, 0xF0.
  video.AddVideoTrack(1, 1, "V_VP8", "", "", -1, 320, 240);
  EXPECT_EQ(std::vector<uint8_t>({0x16, 0x54, 0xAE, 0x6B, 0x9C, 0xAE, 0x9A, 0xD7, 0x81, 0x01,
                                  0x83, 0x81, 0x01, 0x73, 0xC5, 0x81, 0x01, 0x86, 0x85, 'V',
                                  '_',  'V',  'P',  '8',  0xE0, 0x87, 0xB0, 0x82, 0x01, 0x40,
                                  0xBA, 0x81, 0xF0}),
            video.Finish());

  TracksBuilder audio;
  // Track number 256 and the large uid force integers wider than one byte, and 44100.0 is written
  // as an 8-byte double.
  audio.AddAudioTrack(256, 0x1000000, "A_VORBIS", "", "eng", -1, 2, 44100.0);
  const std::vector<uint8_t> bytes = audio.Finish();
  EXPECT_EQ(std::vector<uint8_t>({0xE1, 0x8D, 0x9F, 0x81, 0x02, 0xB5, 0x88, 0x40, 0xE5, 0x88,
                                  0x80, 0, 0, 0, 0}),
            Tail(bytes, 15));
  // Finds a run of bytes anywhere in the output, so these checks do not fix the position of an
  // element.
  auto contains = [&bytes](const std::vector<uint8_t>& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
  };
  EXPECT_TRUE(contains({0xD7, 0x82, 0x01, 0x00}));
  EXPECT_TRUE(contains({0x73, 0xC5, 0x84, 0x01, 0x00, 0x00, 0x00}));
  EXPECT_TRUE(contains({0x22, 0xB5, 0x9C, 0x83, 'e', 'n', 'g'}));

  // Invalid values are written as they are when allowed.
  TracksBuilder invalid(true);
  // The uid is negative as a signed value and is sign-extended to 8 bytes. The width of -1 is left
  // out, so the last element holds only the height.
  invalid.AddVideoTrack(0, 0x80000000, "", "", "", -1, -1, 240);
  const std::vector<uint8_t> invalid_bytes = invalid.Finish();
  EXPECT_EQ(std::vector<uint8_t>({0xD7, 0x81, 0x00}),
            std::vector<uint8_t>(invalid_bytes.begin() + 7, invalid_bytes.begin() + 10));
  EXPECT_EQ(std::vector<uint8_t>({0x73, 0xC5, 0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0}),
            std::vector<uint8_t>(invalid_bytes.begin() + 13, invalid_bytes.begin() + 24));
  EXPECT_EQ(std::vector<uint8_t>({0xE0, 0x83, 0xBA, 0x81, 0xF0}), Tail(invalid_bytes, 5));
}

TEST(WebMTestBuildersTest, OpusPackets) {
  const struct {
    uint8_t config;
    uint8_t frame_count;
    bool vbr;
    std::vector<uint8_t> bytes;
    double duration_ms;
  } kCases[] = {
      {0, 1, false, {0x00, 0x00}, 10},      {0, 1, true, {0x00, 0x00}, 10},
      {31, 2, false, {0xF9, 0x00}, 40},     {31, 2, true, {0xFA, 0x00}, 40},
      {16, 3, false, {0x83, 0x03, 0x00}, 7.5}, {16, 3, true, {0x83, 0x83, 0x00}, 7.5},
      {3, 48, true, {0x1B, 0xB0, 0x00}, 2880},
  };
  for (const auto& c : kCases) {
    // The first byte is config << 3 plus a frame code. Config 31 gives 0xF8, plus 1 for two equal
    // frames or 2 for variable ones. From three frames on the code is 3, and a second byte holds
    // the count, with 0x80 added for variable size: 48 gives 0xB0.
    OpusPacket packet(c.config, c.frame_count, c.vbr);
    EXPECT_EQ(c.bytes, std::vector<uint8_t>(packet.data(), packet.data() + packet.size()));
    // Exact comparison works because values such as 7.5 have an exact binary form.
    EXPECT_EQ(c.duration_ms, packet.duration_ms());
  }

  const auto all = BuildAllOpusPackets();
  // Single-frame packets come once per config, 32 in all. Counts 2 to 48 come for 32 configs with
  // both size modes, 47 * 64 = 3008, for a total of 3040.
  ASSERT_EQ(32u + 47u * 64u, all.size());
  EXPECT_EQ(std::vector<uint8_t>({0x01, 0x00}),
            std::vector<uint8_t>(all[32]->data(), all[32]->data() + all[32]->size()));
  EXPECT_EQ(std::vector<uint8_t>({0x02, 0x00}),
            std::vector<uint8_t>(all[33]->data(), all[33]->data() + all[33]->size()));
}

// Each statement dies in a child process, and the text must match the failed check's message, so
// rewording a condition in a builder breaks this test.
TEST(WebMTestBuildersDeathTest, BadArgumentsAreFatal) {
  const uint8_t kAA[] = {0xAA};
  EXPECT_DEATH(
      {
        ClusterBuilder cb;
        cb.SetClusterTimecode(0);
        cb.SetClusterTimecode(0);
      },
      "cluster_timecode_ == -1");
  // One above the highest track number, which ClusterLayout writes successfully.
  EXPECT_DEATH(
      {
        ClusterBuilder cb;
        cb.SetClusterTimecode(0);
        cb.AddSimpleBlock(127, 0, 0, kAA, 1);
      },
      "track_num <= 126");
  // The delta is a signed 16-bit value, so 32768 is the first one that does not fit.
  EXPECT_DEATH(
      {
        ClusterBuilder cb;
        cb.SetClusterTimecode(0);
        cb.AddSimpleBlock(1, 32768, 0, kAA, 1);
      },
      "timecode_delta <= 32767");
  // The same uid is written out in TracksLayout, where the builder was constructed with true. By
  // default it is fatal.
  EXPECT_DEATH({ TracksBuilder().AddVideoTrack(1, 0x80000000, "", "", "", -1, 1, 1); },
               "track_uid_ > 0");
  EXPECT_DEATH({ TracksBuilder().AddAudioTrack(1, 1, "", "", "", -1, 0, 1.0); },
               "audio_channels_ > 0");
  EXPECT_DEATH({ OpusPacket(32, 1, false); }, "config < kNumPossibleOpusConfigs");
}

}  // namespace media
