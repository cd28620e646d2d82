/*
 * Feeds byte buffers, written out by hand or read from test media, to the container detector and
 * compares its verdict with the expected one. Detect() passes in-memory data with its exact size,
 * TestFile() passes the start of a file, and PutBits() lays out headers whose fields do not end on
 * byte borders. CheckAc3(), CheckEac3() and CheckMp3() are also called directly, to test one frame
 * walk without the rest of the detection. Many cases take an accepted buffer and change a byte or
 * two, so they depend on exact offsets in the arrays. EXPECT_NE rules out one container only;
 * another verdict would still pass.
 */
#include "media/base/container_names.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "gtest/gtest.h"
#include "media/base/test_data_util.h"

namespace media {

namespace container_names {

namespace {

MediaContainerName Detect(const std::vector<uint8_t>& buffer) {
  return DetermineContainer(buffer.data(), buffer.size());
}

// The size counts a zero that the caller appended but not the string's own terminator, so tests
// that want a terminating zero in the probe add '\0' themselves.
MediaContainerName Detect(const std::string& text) {
  return DetermineContainer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Detects the first 8192 bytes of |filename|, as the demuxer does.
void TestFile(MediaContainerName expected, const base::FilePath& filename) {
  char buffer[8192];
  int read_size = sizeof(buffer);
  int64_t actual_size;
  // A shorter file lowers the request to its own size, so ten bytes on disk ask for 10. If the
  // size cannot be had, the request stays at 8192.
  if (base::GetFileSize(filename, &actual_size) && actual_size < read_size)
    read_size = static_cast<int>(actual_size);
  const int read = base::ReadFile(filename, buffer, read_size);
  // Only the bytes read are passed on, since the rest of |buffer| is uninitialized.
  EXPECT_EQ(expected, DetermineContainer(reinterpret_cast<const uint8_t*>(buffer), read))
      << "Failure with file " << filename.value();
}

// Writes |fields| (value, width in bits) most significant bit first into
// |buffer| from |offset|.
void PutBits(std::vector<uint8_t>* buffer,
             size_t offset,
             std::initializer_list<std::pair<uint32_t, int>> fields) {
  // |bit| counts from the top bit of byte 0. Zero bits are skipped, not written, so the target
  // bytes must be zero beforehand. For example, offset 80 with {1, 3}, {1, 1}, {0, 4} starts at
  // bit 640, sets bits 642 and 643, and makes byte 80 equal 0x20 | 0x10 = 0x30.
  size_t bit = offset * 8;
  for (const auto& field : fields) {
    for (int i = field.second - 1; i >= 0; --i, ++bit) {
      if ((field.first >> i) & 1)
        (*buffer)[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
  }
}

}  // namespace

TEST(ContainerNamesTest, CheckSmallBuffer) {
  // Empty buffer.
  const uint8_t buffer[1] = {0};
  EXPECT_EQ(CONTAINER_UNKNOWN, DetermineContainer(buffer, 1));

  // A two-cue subtitle file with its terminating zero.
  const std::string srt =
      std::string("1\n00:03:23,550 --> 00:03:24,375\n") +
      "The quick brown fox jumps over the lazy dog beside the river.\n\n" +
      "2\n00:03:24,476 --> 00:03:25,175\n" + "A second line of cue text.\n" + '\0';
  EXPECT_EQ(CONTAINER_SRT, Detect(srt));
  // Without the line break after the cue number it is not one.
  std::string no_break = srt;
  // Index 1 is the line break after the first "1", so the text now starts with "100:03:23,550 -->"
  // and no line holds a cue number alone.
  no_break.erase(1, 1);
  EXPECT_NE(CONTAINER_SRT, Detect(no_break));

  // The tag counts even in the middle of a line, with unrelated text between it and the #EXTM3U
  // prefix.
  EXPECT_EQ(CONTAINER_HLS,
            Detect(std::string("#EXTM3Usome other random stuff#EXT-X-MEDIA-SEQUENCE:") + '\0'));

  // One repeated byte value carries no signature; neither zeros nor line breaks may pass for a
  // stream or a subtitle text.
  EXPECT_EQ(CONTAINER_UNKNOWN, Detect(std::vector<uint8_t>(4096, 0)));
  EXPECT_EQ(CONTAINER_UNKNOWN, Detect(std::vector<uint8_t>(4096, '\n')));
}

TEST(ContainerNamesTest, CheckFixedStrings) {
  // The array has 52 bytes: an 8-byte file header, a 12-byte 'desc' chunk header and the 32 bytes
  // that the chunk size 0x20 announces.
  const std::vector<uint8_t> kCaf = {
      0x63, 0x61, 0x66, 0x66, 0x00, 0x01, 0x00, 0x00, 0x64, 0x65, 0x73, 0x63, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x40, 0xe5, 0x88, 0x80, 0x00, 0x00,
      0x00, 0x00, 0x61, 0x61, 0x63, 0x20, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00};
  // An 'ftyp' box, then an 'mdat' box whose 64-bit size passes the buffer.
  const std::vector<uint8_t> kMp4Start = {
      0x00, 0x00, 0x00, 0x18, 0x66, 0x74, 0x79, 0x70, 0x6d, 0x70, 0x34, 0x32, 0x00,
      0x00, 0x00, 0x00, 0x69, 0x73, 0x6f, 0x6d, 0x6d, 0x70, 0x34, 0x32, 0x00, 0x00,
      0x00, 0x01, 0x6d, 0x64, 0x61, 0x74, 0x00, 0x00, 0x00, 0x00, 0xaa, 0x2e, 0x22,
      0xcf, 0x00, 0x00, 0x00, 0x37, 0x67, 0x64, 0x00, 0x28, 0xac, 0x2c, 0xa4, 0x01,
      0xe0, 0x08, 0x9f, 0x97, 0x01, 0x52, 0x02, 0x02, 0x02, 0x80, 0x00, 0x01};
  // An EBML header too large for the buffer; an E-AC-3 frame at offset 22.
  const std::vector<uint8_t> kEbmlWithEac3 = {
      0x1a, 0x45, 0xdf, 0xa3, 0x01, 0x00, 0x3b, 0x00, 0xb1, 0x00, 0x00, 0x1f, 0x42, 0x86, 0x81,
      0x01, 0x42, 0xf7, 0x81, 0x01, 0x42, 0xf2, 0x0b, 0x77, 0x01, 0xb2, 0x74, 0x87, 0xc0, 0x00,
      0x20, 0x84, 0x21, 0x08, 0x23, 0x00, 0xae, 0x06, 0x06, 0x01, 0x81, 0x87, 0xbb, 0x8e, 0x0f,
      0x9f, 0x3e, 0x7c, 0xfa, 0x61, 0xeb, 0x8e, 0x97, 0x74, 0x37, 0xd0, 0x5f, 0x5c, 0x75, 0x1e,
      0x71, 0x30, 0xfe, 0x7c, 0xe0, 0xf9, 0xf3, 0xe7, 0xcf, 0x9f, 0x3e, 0x7c, 0xf8, 0x00, 0xc7,
      0x32, 0xe2, 0x31, 0xb9, 0x58, 0x1a, 0xe7, 0xf9, 0x98, 0x0c, 0xdd, 0x6f, 0xd4, 0x20, 0xb7,
      0xe4, 0xb4, 0x7e, 0xaa, 0xdf, 0x29, 0xd6, 0x9d, 0x2b, 0x37, 0x2f, 0x7a, 0xc2, 0x5f, 0x52,
      0x44, 0x01, 0xdc, 0x32, 0x96, 0xbb, 0xcb, 0x25, 0x52, 0x52, 0xac, 0x6f, 0xb1, 0xbd, 0x85,
      0x02, 0x83, 0x7f, 0x5e, 0x43, 0x98, 0xa6, 0x81, 0x04, 0x42, 0xf3, 0x9b, 0x81, 0x30, 0x26,
      0xb2, 0x75, 0x8e, 0x66, 0xcf, 0x11, 0xa6, 0xd9, 0x00, 0xaa, 0x00, 0x62, 0xce, 0x6c, 0x6d,
      0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x02, 0xa1, 0xdc,
      0xab, 0x8c, 0x47, 0xa9, 0xcf, 0x11, 0x8e, 0xe4, 0x00, 0xc0, 0x0c, 0x20, 0x53, 0x65, 0x68,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x08, 0x42, 0x82, 0x84, 0x77, 0x2a, 0x65, 0x62, 0x6d, 0x42, 0xbe, 0x4c,
      0xda, 0xc9, 0x4c, 0xa5, 0x0f, 0x15, 0xe8, 0xfd, 0x5b, 0x09, 0x8c, 0x38, 0xd7, 0x18, 0x0a,
      0x68, 0x41, 0x46, 0x63, 0x18, 0xf9, 0xf4, 0xcb, 0xc7, 0x57, 0x95, 0xd8, 0x0b, 0x2c, 0x91,
      0x70, 0x1b, 0x81, 0xd3, 0xda, 0xa0, 0x62, 0x87, 0x2d, 0x03, 0x50, 0x6d, 0x26, 0xb1, 0xcc,
      0xb8, 0x8c, 0x81, 0x6e, 0x56};
  // Guards the long array against a lost or added byte. The frame at 22 has frmsiz 0x1b2 = 434, so
  // it spans (434 + 1) * 2 = 870 bytes and runs past these 260; its one header has to carry the
  // verdict. Its bsid is 0x87 >> 3 = 16.
  ASSERT_EQ(260u, kEbmlWithEac3.size());

  // Short signatures are padded with zeros, and no row has fewer than 12 bytes. The second
  // subtitle row puts a UTF-8 byte order mark before the same text, which must not hide it. In the
  // last row the EBML header holds 6 bytes: the DocType id 0x4282, then the two-byte size 0x4282,
  // which without its length bit is 0x282 = 642, far more than the two bytes left.
  const struct {
    std::vector<uint8_t> buffer;
    MediaContainerName expected;
  } kCases[] = {
      {{'#', '!', 'A', 'M', 'R', 0, 0, 0, 0, 0, 0, 0}, CONTAINER_AMR},
      {{0x30, 0x26, 0xb2, 0x75, 0x8e, 0x66, 0xcf, 0x11, 0xa6, 0xd9, 0x00, 0xaa, 0x00, 0x62, 0xce,
        0x6c},
       CONTAINER_ASF},
      {{'[', 'S', 'c', 'r', 'i', 'p', 't', ' ', 'I', 'n', 'f', 'o', ']', 0}, CONTAINER_ASS},
      {{0xef, 0xbb, 0xbf, '[', 'S', 'c', 'r', 'i', 'p', 't', ' ', 'I', 'n', 'f', 'o', ']', 0},
       CONTAINER_ASS},
      {kCaf, CONTAINER_CAF},
      {{'D', 'T', 'S', 'H', 'D', 'H', 'D', 'R', 0, 0, 0, 0}, CONTAINER_DTSHD},
      {{'D', 'E', 'X', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, CONTAINER_DXA},
      {{'f', 'L', 'a', 'C', 0, 0, 0, 0, 0, 0, 0, 0}, CONTAINER_FLAC},
      {{0x46, 0x4c, 0x56, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, CONTAINER_FLV},
      {{0x64, 0xa3, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}, CONTAINER_IRCAM},
      {{'.', 'R', 'M', 'F', 0, 0, 0, 0, 0, 0, 0, 0}, CONTAINER_RM},
      {{0x2e, 0x72, 0x61, 0xfd, 0, 0, 0, 0, 0, 0, 0, 0}, CONTAINER_RM},
      {{0xb7, 0xd8, 0x00, 0x20, 0x37, 0x49, 0xda, 0x11, 0xa6, 0x4e, 0x00, 0x07, 0xe9, 0x5e, 0xad,
        0x8d},
       CONTAINER_WTV},
      {kMp4Start, CONTAINER_MOV},
      {kEbmlWithEac3, CONTAINER_EAC3},
      // A DocType with a size but no room for its value.
      {{0x1a, 0x45, 0xdf, 0xa3, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x42, 0x82, 0x42,
        0x82, 0x00, 0x00},
       CONTAINER_UNKNOWN},
  };
  // The rows have no names, so the index in the message is what identifies a failing one.
  for (size_t i = 0; i < arraysize(kCases); ++i)
    EXPECT_EQ(kCases[i].expected, Detect(kCases[i].buffer)) << "case " << i;

  // One byte less is no CAF header.
  std::vector<uint8_t> short_caf = kCaf;
  short_caf.pop_back();
  EXPECT_EQ(CONTAINER_UNKNOWN, Detect(short_caf));
}

TEST(ContainerNamesTest, AudioFrameWalks) {
  // Two AC-3 frames of 128 bytes (48 kHz, frmsizecod 0, bsid 8).
  std::vector<uint8_t> ac3(256, 0);
  // The second header sits where the first frame's length leads: a zero byte 4 means 48 kHz and 64
  // words, which is 128 bytes. bsid fills the top five bits of byte 5, so 8 is stored as 0x40.
  for (int offset : {0, 128}) {
    ac3[offset] = 0x0b;
    ac3[offset + 1] = 0x77;
    ac3[offset + 4] = 0x00;
    ac3[offset + 5] = 8 << 3;
  }
  EXPECT_TRUE(CheckAc3(ac3.data(), ac3.size()));
  // Only the first frame changes. Its bsid alone refuses the buffer, although the frame at 128 is
  // still valid.
  ac3[5] = 10 << 3;
  EXPECT_FALSE(CheckAc3(ac3.data(), ac3.size()));

  // An E-AC-3 header: strmtyp 0, frmsiz |frmsiz|, bsid |bsid|.
  auto eac3 = [](int frmsiz, int bsid) {
    std::vector<uint8_t> frame(16, 0);
    frame[0] = 0x0b;
    frame[1] = 0x77;
    // frmsiz has 11 bits: three at the bottom of byte 2 and eight in byte 3. The frame length is
    // (frmsiz + 1) * 2 bytes.
    frame[2] = (frmsiz >> 8) & 0x07;
    frame[3] = frmsiz & 0xff;
    frame[5] = static_cast<uint8_t>(bsid << 3);
    return frame;
  };
  // The temporary vector lives until the whole statement ends, so the pointer stays valid during
  // the call. This frame would be 202 bytes long, and running past the 16-byte buffer does not
  // refuse it.
  EXPECT_TRUE(CheckEac3(eac3(100, 16).data(), 16));
  // The frame ends at byte 10; the 6 zero bytes behind it hold no sync word and still do not spoil
  // the result. 11 is the lowest bsid accepted here and 16 the highest.
  EXPECT_TRUE(CheckEac3(eac3(4, 11).data(), 16));
  // These values give frames of 2, 4 and 6 bytes, too short to be believed.
  for (int frmsiz : {0, 1, 2})
    EXPECT_FALSE(CheckEac3(eac3(frmsiz, 16).data(), 16)) << frmsiz;
  // 10 and 17 are the neighbours just outside the accepted bsid range.
  EXPECT_FALSE(CheckEac3(eac3(100, 10).data(), 16));
  EXPECT_FALSE(CheckEac3(eac3(100, 17).data(), 16));

  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame.
  auto mp3 = [](int frames, int bitrate_index) {
    // 144 * 128000 / 44100 is 417.96, cut to 417 as the padding bit is clear. Bitrate index 9
    // becomes 0x90 in the third byte, whose sample rate bits stay 0 for 44.1 kHz.
    std::vector<uint8_t> data(frames * 417, 0);
    for (int i = 0; i < frames; ++i) {
      data[i * 417] = 0xff;
      data[i * 417 + 1] = 0xfb;
      data[i * 417 + 2] = static_cast<uint8_t>(bitrate_index << 4);
    }
    return data;
  };
  // Three frames that end exactly at the buffer's end pass; two, just as well formed, are too few.
  EXPECT_TRUE(CheckMp3(mp3(3, 9).data(), 3 * 417, false));
  EXPECT_FALSE(CheckMp3(mp3(2, 9).data(), 2 * 417, false));
  // Eleven headers suffice before the end.
  EXPECT_TRUE(CheckMp3(mp3(12, 9).data(), 11 * 417 + 4, false));
  // Bitrate index 0 means "free" format, which gives the walk no frame length to step by.
  EXPECT_FALSE(CheckMp3(mp3(3, 0).data(), 3 * 417, false));

  // An ID3v2 tag whose size points past the buffer.
  std::vector<uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0x7f, 0x7f, 0x7f, 0x7f};
  // An ID3v2 size has seven bits per byte, so four times 0x7f is 2^28 - 1 = 268435455, against a
  // buffer of 64 bytes.
  tagged.resize(64);
  EXPECT_FALSE(CheckMp3(tagged.data(), tagged.size(), true));
  EXPECT_EQ(CONTAINER_UNKNOWN, Detect(tagged));

  // With every byte 0xd0, the high nibble 0xd that opens a GSM frame is found wherever a frame
  // starts. The pair of sizes pins the limit: 1024 bytes are enough and 1023 are not.
  EXPECT_EQ(CONTAINER_GSM, Detect(std::vector<uint8_t>(1024, 0xd0)));
  EXPECT_EQ(CONTAINER_UNKNOWN, Detect(std::vector<uint8_t>(1023, 0xd0)));
}

// Each walk reads every frame up to the end: a fault in the last one
// refuses the stream.
TEST(ContainerNamesTest, DtsAndDvFrameWalks) {
  // DTS core frames of 96 bytes (FSIZE 95), 48 kHz.
  auto dts = [](std::initializer_list<int> sample_rate_codes) {
    std::vector<uint8_t> data(96 * sample_rate_codes.size(), 0);
    size_t offset = 0;
    for (int sfreq : sample_rate_codes) {
      // Sync, frame type, deficit, CRC, NBLKS, FSIZE, AMODE, SFREQ, RATE,
      // a zero bit, 4 bits, EXT_AUDIO_ID, 2 bits, LFF.
      PutBits(&data, offset,
              {{0x7ffe8001, 32}, {1, 1}, {31, 5}, {0, 1}, {15, 7}, {95, 14}, {2, 6},
               {static_cast<uint32_t>(sfreq), 4}, {15, 5}, {0, 1}, {0, 4}, {0, 3}, {0, 2},
               {1, 2}});
      // FSIZE holds the length less one, so 95 leads to the next frame at 96.
      offset += 96;
    }
    return data;
  };
  // SFREQ 13 is 48 kHz, while 4 is an invalid code. The second stream goes wrong only in its last
  // frame, so a walk that stopped after the first would accept it.
  EXPECT_EQ(CONTAINER_DTS, Detect(dts({13, 13})));
  EXPECT_NE(CONTAINER_DTS, Detect(dts({13, 4})));

  // DV: a header block, then blocks of section 1 with rising numbers.
  auto dv = [](int second_sequence, int third_block) {
    std::vector<uint8_t> data(3 * 80, 0);
    const struct {
      uint32_t section, sequence, block;
    } kBlocks[] = {{0, 0, 0}, {1, static_cast<uint32_t>(second_sequence), 1},
                   {1, 0, static_cast<uint32_t>(third_block)}};
    // Each 80-byte block opens with a 24-bit id made of these fields. Block 1 with sequence 0 is
    // stored as 0x30, 0x07, 0x01.
    for (size_t i = 0; i < arraysize(kBlocks); ++i) {
      PutBits(&data, 80 * i,
              {{kBlocks[i].section, 3}, {1, 1}, {0, 4}, {kBlocks[i].sequence, 4}, {0, 1},
               {7, 3}, {kBlocks[i].block, 8}});
    }
    // The header block's own fields follow its 3-byte id and fill 64 bits, bytes 3 to 10.
    PutBits(&data, 3,
            {{0, 1}, {0, 1}, {0x7ff, 11}, {0, 4}, {0xf, 4}, {0, 4}, {0xf, 4}, {0, 4}, {0xf, 4},
             {0, 3}, {0xffffff, 24}});
    return data;
  };
  EXPECT_EQ(CONTAINER_DV, Detect(dv(0, 2)));
  EXPECT_NE(CONTAINER_DV, Detect(dv(1, 2)));  // another sequence
  EXPECT_NE(CONTAINER_DV, Detect(dv(0, 1)));  // a block number again
}

TEST(ContainerNamesTest, StreamScans) {
  // H.264: slices alone are not enough; a parameter set is.
  std::vector<uint8_t> h264 = {0, 0, 1, 0x21, 0, 0, 0, 1, 0x21, 0, 0, 0, 0, 0};
  // 0x21 & 0x1f is 1, a non-IDR slice, in both units.
  EXPECT_EQ(CONTAINER_UNKNOWN, Detect(h264));
  // 0x67 & 0x1f is 7, a sequence parameter set.
  h264[3] = 0x67;
  EXPECT_EQ(CONTAINER_H264, Detect(h264));
  // H.264 does not allow an IDR slice with nal_ref_idc 0, so this unit refuses the stream even
  // though the parameter set is still there.
  h264[8] = 0x05;  // IDR slice with nal_ref_idc 0
  EXPECT_EQ(CONTAINER_UNKNOWN, Detect(h264));

  // Transport stream with 192-byte packets whose first sync byte is at 4.
  std::vector<uint8_t> ts(4 + 192 * 3, 0);
  for (int i = 0; i < 3; ++i) {
    // The sync byte repeats every 192 bytes, not 188, because four extra bytes precede each
    // packet. The fourth packet byte must be set, since an adaptation field control of 0 is
    // reserved.
    ts[4 + 192 * i] = 0x47;
    ts[4 + 192 * i + 3] = 0x10;  // payload only
  }
  EXPECT_EQ(CONTAINER_MPEG2TS, Detect(ts));
  // The PID is the low five bits of packet byte 1 followed by byte 2, here 5. Only the second
  // packet changes, and that is enough.
  ts[4 + 192 + 2] = 5;  // reserved PID
  EXPECT_NE(CONTAINER_MPEG2TS, Detect(ts));

  // Motion JPEG: SOI, APP0, DQT, SOF0, DHT, SOS, data, EOI.
  std::vector<uint8_t> mjpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 4, 1, 2, 0xff, 0xdb, 0, 3, 0,
                                0xff, 0xc0, 0, 3, 0,   0xff, 0xc4, 0, 3, 0, 0xff, 0xda, 0,
                                8,    1,    0,   0, 0, 0, 0x12, 0xff, 0x00, 0x34, 0xff, 0xd9,
                                0,    0,    0,   0, 0, 0};
  // FF 00 in the scan data stands for a plain 0xff byte and not a marker, so the walk must go on
  // to FF D9.
  EXPECT_EQ(CONTAINER_MJPEG, Detect(mjpeg));
  std::vector<uint8_t> not_jpeg = mjpeg;
  not_jpeg[0] = 0;
  EXPECT_NE(CONTAINER_MJPEG, Detect(not_jpeg));
  // Restart markers out of order after the scan header.
  std::vector<uint8_t> restarts(mjpeg.begin(), mjpeg.begin() + 32);
  // Restart markers count up from D0 to D7 and wrap around; D3 straight after D1 skips D2.
  restarts.insert(restarts.end(), {0xff, 0xd0, 0xff, 0xd1, 0xff, 0xd3, 0, 0, 0, 0, 0, 0});
  EXPECT_NE(CONTAINER_MJPEG, Detect(restarts));

  // MPEG-4 visual: sequence start, visual object, layer and one VOP.
  std::vector<uint8_t> mpeg4 = {0, 0, 1, 0xb0, 0x01, 0, 0, 0, 1, 0xb5, 0x09, 0, 0, 0, 1, 0x20,
                                0, 0, 0, 0, 1, 0xb6, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(CONTAINER_MPEG4BS, Detect(mpeg4));
  std::vector<uint8_t> bad_profile = mpeg4;
  // Index 4 is the profile and level byte behind the B0 start code.
  bad_profile[4] = 0x08;
  EXPECT_NE(CONTAINER_MPEG4BS, Detect(bad_profile));
  std::vector<uint8_t> two_vops = mpeg4;
  // The second VOP comes without a layer header of its own.
  two_vops.insert(two_vops.end(), {0, 0, 1, 0xb6, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_NE(CONTAINER_MPEG4BS, Detect(two_vops));

  // MPEG-2 program stream: a pack header, then PES packets.
  const std::vector<uint8_t> pack = {0, 0, 1, 0xba, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xf8};
  std::vector<uint8_t> ps = pack;
  // The pack header takes 14 bytes, as the low three bits of 0xf8 announce no stuffing. The PES
  // length 2 at offsets 18 and 19 covers two bytes, so the next start code is expected at 14 + 6 +
  // 2 = 22, where the end code B9 stands.
  ps.insert(ps.end(), {0, 0, 1, 0xe0, 0, 2, 0, 0, 0, 0, 1, 0xb9, 0, 0, 0});
  EXPECT_EQ(CONTAINER_MPEG2PS, Detect(ps));
  std::vector<uint8_t> empty_pes = ps;
  // Offset 19 is the low byte of the PES length, which becomes 0.
  empty_pes[19] = 0;
  EXPECT_NE(CONTAINER_MPEG2PS, Detect(empty_pes));
  std::vector<uint8_t> bad_markers = ps;
  // The last two bits of byte 12 are marker bits that must both be 1; 0x01 clears one of them.
  bad_markers[12] = 0x01;
  EXPECT_NE(CONTAINER_MPEG2PS, Detect(bad_markers));
}

// From here on, real files go through TestFile(), so whatever identifies them has to lie within
// the first 8192 bytes.
TEST(ContainerNamesTest, FileCheckOGG) {
  TestFile(CONTAINER_OGG, GetTestDataFilePath("bear.ogv"));
  TestFile(CONTAINER_OGG, GetTestDataFilePath("9ch.ogg"));
}

TEST(ContainerNamesTest, FileCheckWAV) {
  TestFile(CONTAINER_WAV, GetTestDataFilePath("4ch.wav"));
  TestFile(CONTAINER_WAV, GetTestDataFilePath("sfx_f32le.wav"));
  TestFile(CONTAINER_WAV, GetTestDataFilePath("sfx_s16le.wav"));
}

TEST(ContainerNamesTest, FileCheckMOV) {
  TestFile(CONTAINER_MOV, GetTestDataFilePath("bear-1280x720.mp4"));
  TestFile(CONTAINER_MOV, GetTestDataFilePath("sfx.m4a"));
}

TEST(ContainerNamesTest, FileCheckWEBM) {
  TestFile(CONTAINER_WEBM, GetTestDataFilePath("bear-320x240.webm"));
  TestFile(CONTAINER_WEBM, GetTestDataFilePath("no_streams.webm"));
  TestFile(CONTAINER_WEBM, GetTestDataFilePath("webm_ebml_element"));
}

TEST(ContainerNamesTest, FileCheckMP3) {
  TestFile(CONTAINER_MP3, GetTestDataFilePath("id3_test.mp3"));
  TestFile(CONTAINER_MP3, GetTestDataFilePath("sfx.mp3"));
}

// AC-3 and E-AC-3 share the sync word 0x0b77; the bsid in byte 5 tells them apart, so this test
// and FileCheckEAC3 belong together.
TEST(ContainerNamesTest, FileCheckAC3) {
  TestFile(CONTAINER_AC3, GetTestDataFilePath("bear.ac3"));
}

TEST(ContainerNamesTest, FileCheckAAC) {
  TestFile(CONTAINER_AAC, GetTestDataFilePath("bear.adts"));
}

TEST(ContainerNamesTest, FileCheckAIFF) {
  TestFile(CONTAINER_AIFF, GetTestDataFilePath("bear.aiff"));
}

TEST(ContainerNamesTest, FileCheckASF) {
  TestFile(CONTAINER_ASF, GetTestDataFilePath("bear.asf"));
}

TEST(ContainerNamesTest, FileCheckAVI) {
  TestFile(CONTAINER_AVI, GetTestDataFilePath("bear.avi"));
}

TEST(ContainerNamesTest, FileCheckEAC3) {
  TestFile(CONTAINER_EAC3, GetTestDataFilePath("bear.eac3"));
}

TEST(ContainerNamesTest, FileCheckFLAC) {
  TestFile(CONTAINER_FLAC, GetTestDataFilePath("bear.flac"));
}

TEST(ContainerNamesTest, FileCheckFLV) {
  TestFile(CONTAINER_FLV, GetTestDataFilePath("bear.flv"));
}

TEST(ContainerNamesTest, FileCheckH261) {
  TestFile(CONTAINER_H261, GetTestDataFilePath("bear.h261"));
}

TEST(ContainerNamesTest, FileCheckH263) {
  TestFile(CONTAINER_H263, GetTestDataFilePath("bear.h263"));
}

TEST(ContainerNamesTest, FileCheckMJPEG) {
  TestFile(CONTAINER_MJPEG, GetTestDataFilePath("bear.mjpeg"));
}

TEST(ContainerNamesTest, FileCheckMPEG2PS) {
  TestFile(CONTAINER_MPEG2PS, GetTestDataFilePath("bear.mpeg"));
}

TEST(ContainerNamesTest, FileCheckMPEG2TS) {
  TestFile(CONTAINER_MPEG2TS, GetTestDataFilePath("bear.m2ts"));
}

TEST(ContainerNamesTest, FileCheckRM) {
  TestFile(CONTAINER_RM, GetTestDataFilePath("bear.rm"));
}

TEST(ContainerNamesTest, FileCheckSWF) {
  TestFile(CONTAINER_SWF, GetTestDataFilePath("bear.swf"));
}

// Unknown is the wanted answer here, which catches checks that have become too lenient and claim
// data they should leave alone.
TEST(ContainerNamesTest, FileCheckUNKNOWN) {
  TestFile(CONTAINER_UNKNOWN, GetTestDataFilePath("ten_byte_file"));
  TestFile(CONTAINER_UNKNOWN, GetTestDataFilePath("README"));
  TestFile(CONTAINER_UNKNOWN, GetTestDataFilePath("bali_640x360_P422.yuv"));
  TestFile(CONTAINER_UNKNOWN, GetTestDataFilePath("bali_640x360_RGB24.rgb"));
  TestFile(CONTAINER_UNKNOWN, GetTestDataFilePath("webm_vp8_track_entry"));
}

}  // namespace container_names

}  // namespace media
