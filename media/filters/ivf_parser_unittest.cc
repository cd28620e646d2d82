/*
 * Runs the IVF parser over a test file and over small hand-built buffers. The first test compares
 * the header with values from the test manifest and counts frames until the parser returns false.
 * The second grows, cuts and corrupts one buffer, calling Initialize again at each stage because
 * that puts the cursor back at the start.
 */
#include "media/filters/ivf_parser.h"

#include <string.h>

#include <vector>

#include "base/files/memory_mapped_file.h"
#include "gtest/gtest.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"

namespace media {

TEST(IvfParserTest, StreamFileParsing) {
  base::FilePath file_path = GetTestDataFilePath("test-25fps.vp8");

  base::MemoryMappedFile stream;
  ASSERT_TRUE(stream.Initialize(file_path))
      << "Couldn't open stream file: " << file_path.MaybeAsASCII();

  IvfParser parser;
  IvfFileHeader file_header = {};

  // The headers are packed: the checks below read copies of their fields.
  EXPECT_TRUE(parser.Initialize(stream.data(), stream.length(), &file_header));

  // Check file header fields; see generate.sh.
  EXPECT_EQ(0, memcmp(file_header.signature, kIvfHeaderSignature, sizeof(file_header.signature)));
  EXPECT_EQ(0, +file_header.version);
  EXPECT_EQ(static_cast<int>(sizeof(IvfFileHeader)), +file_header.header_size);
  // The bytes 'V', 'P', '8', '0' are 0x56, 0x50, 0x38, 0x30, and the first is the lowest in a
  // little-endian value.
  EXPECT_EQ(0x30385056u, +file_header.fourcc);  // VP80
  EXPECT_EQ(GetTestFileInt("test-25fps.vp8", "width"), +file_header.width);
  EXPECT_EQ(GetTestFileInt("test-25fps.vp8", "height"), +file_header.height);
  EXPECT_EQ(static_cast<uint32_t>(GetTestFileInt("test-25fps.vp8", "time_base_rate")),
            +file_header.timebase_denum);
  EXPECT_EQ(static_cast<uint32_t>(GetTestFileInt("test-25fps.vp8", "time_base_scale")),
            +file_header.timebase_num);
  EXPECT_EQ(static_cast<uint32_t>(GetTestFileInt("test-25fps.vp8", "frames")),
            +file_header.num_frames);

  IvfFrameHeader frame_header;
  size_t num_parsed_frames = 0;
  const uint8_t* payload = nullptr;
  while (parser.ParseNextFrame(&frame_header, &payload)) {
    ++num_parsed_frames;
    EXPECT_TRUE(payload != nullptr);

    // Only check the first frame.
    if (num_parsed_frames == 1u) {
      EXPECT_EQ(static_cast<uint32_t>(GetTestFileInt("test-25fps.vp8", "first_frame_bytes")),
                +frame_header.frame_size);
      EXPECT_EQ(0u, +frame_header.timestamp);
      // The first payload follows both headers, at offset 32 + 12 = 44, and points into the mapped
      // file itself.
      EXPECT_EQ(static_cast<ptrdiff_t>(sizeof(IvfFileHeader) + sizeof(IvfFrameHeader)),
                payload - stream.data());
    }
  }

  // The loop also ends on a truncated frame, so it takes equal counts to show that all announced
  // frames were read.
  EXPECT_EQ(+file_header.num_frames, num_parsed_frames);
}

TEST(IvfParserTest, TruncatedInput) {
  // Version 1 and header size 32, both little-endian; the resize fills the rest of the 32-byte
  // header with zeros.
  std::vector<uint8_t> data = {'D', 'K', 'I', 'F', 1, 0, 32, 0};
  data.resize(32);
  IvfParser parser;
  IvfFileHeader file_header;
  IvfFrameHeader frame_header;
  const uint8_t* payload;

  EXPECT_FALSE(parser.Initialize(data.data(), 31, &file_header));

  // An unknown version is only a warning; a stream may end after a frame.
  ASSERT_TRUE(parser.Initialize(data.data(), data.size(), &file_header));
  EXPECT_FALSE(parser.ParseNextFrame(&frame_header, &payload));

  // A frame of 3 bytes, then 5 bytes of a frame header.
  const std::vector<uint8_t> frame = {3, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0xa, 0xb, 0xc};
  data.insert(data.end(), frame.begin(), frame.end());
  data.insert(data.end(), 5, 0);
  ASSERT_TRUE(parser.Initialize(data.data(), data.size(), &file_header));
  ASSERT_TRUE(parser.ParseNextFrame(&frame_header, &payload));
  EXPECT_EQ(3u, +frame_header.frame_size);
  EXPECT_EQ(7u, +frame_header.timestamp);
  EXPECT_EQ(0xa, payload[0]);
  // Of the 32 + 15 + 5 = 52 bytes, 5 are left after the first frame, fewer than the 12 of a frame
  // header.
  EXPECT_FALSE(parser.ParseNextFrame(&frame_header, &payload));

  // A frame announcing more bytes than there are.
  data.resize(32 + 14);
  // Past the 32-byte file header and the 12-byte frame header 2 bytes are left, but the frame
  // announces 3.
  ASSERT_TRUE(parser.Initialize(data.data(), data.size(), &file_header));
  EXPECT_FALSE(parser.ParseNextFrame(&frame_header, &payload));

  // This is the low byte of header_size: 33 no longer equals the size of the struct.
  data[6] = 33;
  EXPECT_FALSE(parser.Initialize(data.data(), data.size(), &file_header));
  data[0] = 'X';
  EXPECT_FALSE(parser.Initialize(data.data(), data.size(), &file_header));
}

}  // namespace media
