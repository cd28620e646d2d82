/*
 * Builds synthetic VP8 frames with a bool encoder and checks that Vp8Parser reads back the coded
 * values, keeps the right state between frames and rejects malformed input. A Vp8Spec names the
 * few fields a test varies, and MakeFrame turns it into bytes: frame tag, key frame start code and
 * dimensions, bool-coded first partition, partition size table, filler data. Tests of carried-over
 * state feed several frames to one parser in decoding order, while tests of independent cases
 * start a fresh parser for each. One further test runs a whole IVF file through the parser, and
 * another spot-checks the probability tables that encoder and parser must agree on.
 */
#include "media/filters/vp8_parser.h"

#include <string.h>

#include <vector>

#include "base/files/memory_mapped_file.h"
#include "base/logging.h"
#include "gtest/gtest.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/filters/bool_encoder_test_util.h"
#include "media/filters/ivf_parser.h"
#include "media/filters/vpx_tables.h"

namespace media {

namespace {

// What the synthetic frames vary; every other field is coded as "not sent".
struct Vp8Spec {
  bool key = true;
  // The low 14 bits hold the size and the top 2 the scale, so 176 | (1 << 14) is 16560 and must
  // come back as width 176, scale 1. The two scales differ so that swapped fields would show.
  uint16_t width = 176 | (1 << 14);  // Scale 1.
  uint16_t height = 144 | (3 << 14);  // Scale 3.
  bool segmentation = false;
  // As 0 stands for "not sent", a spec cannot code an explicit zero here.
  int segment_quantizer0 = 0;  // Sent when not 0; so is segment_prob0.
  int segment_prob0 = 0;
  int lf_ref_delta1 = 0;  // Sent when not 0.
  int log2_partitions = 0;
  // A well-formed frame needs (1 << log2_partitions) - 1 entries. MakeFrame does not check this,
  // which lets a test build a frame whose table is too short.
  std::vector<uint32_t> partition_sizes;  // All but the last, coded.
  int last_partition_bytes = 5;
  bool refresh_entropy_probs = true;
  // Here -1 means "not sent", because 0 is a value worth coding: see the motion vector update of 0
  // in ProbabilityPersistence.
  int coeff_update = -1;  // kDefaultCoeffProbs[1][2][0][3] becomes this.
  int mv_update = -1;     // The column component's first prob from this.
  int y_mode_update = -1;  // The first luma mode prob.
};

// The writes must follow the bitstream's field order exactly. The bool-coded data has no markers,
// so one field too many or too few would make the parser misread what comes after it.
std::vector<uint8_t> MakeFrame(const Vp8Spec& spec) {
  TestBoolEncoder e;
  if (spec.key) {
    e.Literal(0, 1);  // Colour space.
    e.Literal(0, 1);  // Clamping type.
  }

  // Inter frames start here, as they carry no colour space or clamping bits.
  e.Flag(spec.segmentation);
  if (spec.segmentation) {
    e.Flag(spec.segment_prob0 != 0);  // Map update.
    e.Flag(true);                     // Feature data update.
    e.Literal(1, 1);                  // Absolute values.
    for (int i = 0; i < 4; ++i) {
      const bool sent = i == 0 && spec.segment_quantizer0 != 0;
      e.Flag(sent);
      if (sent)
        e.Signed(spec.segment_quantizer0, 7);
    }
    for (int i = 0; i < 4; ++i)
      e.Flag(false);
    // Only the first of the three tree probabilities is sent; the parser must report 255 for the
    // others.
    if (spec.segment_prob0 != 0) {
      for (int i = 0; i < 3; ++i)
        e.Optional(i == 0, spec.segment_prob0, 8);
    }
  }

  e.Literal(0, 1);   // Filter type.
  e.Literal(20, 6);  // Level.
  e.Literal(2, 3);   // Sharpness.
  // The adjustments stay on because the delta update flag that follows is present only then.
  e.Flag(true);      // Adjustments on,
  e.Flag(spec.lf_ref_delta1 != 0);  // sent when there is a delta.
  if (spec.lf_ref_delta1 != 0) {
    for (int i = 0; i < 4; ++i) {
      e.Flag(i == 1);
      if (i == 1)
        e.Signed(spec.lf_ref_delta1, 6);
    }
    for (int i = 0; i < 4; ++i)
      e.Flag(false);
  }

  e.Literal(spec.log2_partitions, 2);
  e.Literal(40, 7);  // y_ac_qi.
  // A nonzero delta in the first slot and absent ones after it show whether the parser keeps the
  // delta order.
  e.Flag(true);      // y_dc_delta -3; no other delta.
  e.Signed(-3, 4);
  for (int i = 0; i < 4; ++i)
    e.Flag(false);

  if (spec.key) {
    e.Flag(spec.refresh_entropy_probs);
  } else {
    // Both refresh flags are off because the copy modes below are coded only for a buffer that is
    // not refreshed.
    e.Flag(false);     // Golden refresh,
    e.Flag(false);     // alternate refresh;
    e.Literal(1, 2);   // copy last to golden,
    e.Literal(2, 2);   // golden to alternate.
    e.Literal(1, 1);   // Golden sign bias.
    e.Literal(0, 1);
    e.Flag(spec.refresh_entropy_probs);
    e.Flag(true);      // Refresh last.
  }

  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 8; ++j) {
      for (int k = 0; k < 3; ++k) {
        for (int l = 0; l < 11; ++l) {
          // At most one of the 4 * 8 * 3 * 11 = 1056 probabilities is updated, but the update flag
          // is written for all of them.
          const bool sent = spec.coeff_update >= 0 && i == 1 && j == 2 && k == 0 && l == 3;
          // The flag is coded with the probability the table gives for this position. The parser
          // must use the same entry, or the two bool coders drift apart from here on.
          e.Write(sent, kCoeffUpdateProbs[i][j][k][l]);
          if (sent)
            e.Literal(spec.coeff_update, 8);
        }
      }
    }
  }

  e.Optional(true, 99, 8);  // mb_no_skip_coeff, prob_skip_false.

  if (!spec.key) {
    e.Literal(11, 8);  // prob_intra.
    e.Literal(22, 8);  // prob_last.
    e.Literal(33, 8);  // prob_gf.
    // One flag covers all four luma mode probabilities, so when the first is updated the other
    // three are sent too, as 51, 52 and 53.
    e.Flag(spec.y_mode_update >= 0);
    if (spec.y_mode_update >= 0) {
      for (int i = 0; i < 4; ++i)
        e.Literal(i == 0 ? spec.y_mode_update : 50 + i, 8);
    }
    e.Flag(false);
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 19; ++j) {
        // Index 1 is the column component, so the update lands in mv_probs[1][0].
        const bool sent = spec.mv_update >= 0 && i == 1 && j == 0;
        e.Write(sent, kMVUpdateProbs[i][j]);
        if (sent)
          e.Literal(spec.mv_update, 7);
      }
    }
  }
  // The partition has to be finished before the tag is built, because the tag carries its size in
  // bytes.
  const std::vector<uint8_t> first_partition = e.Finish();

  std::vector<uint8_t> frame;
  // From the low bit up: 1 bit for inter frame, 3 for version (2 here), 1 for show_frame, 19 for
  // the first partition's size. The three bytes are then stored low byte first.
  const uint32_t tag = (spec.key ? 0 : 1) | (2 << 1) | (1 << 4) |
                       (static_cast<uint32_t>(first_partition.size()) << 5);
  for (int i = 0; i < 3; ++i)
    frame.push_back((tag >> (8 * i)) & 0xff);
  if (spec.key) {
    frame.insert(frame.end(), {0x9d, 0x01, 0x2a});
    for (uint16_t v : {spec.width, spec.height}) {
      frame.push_back(v & 0xff);
      frame.push_back(v >> 8);
    }
  }
  frame.insert(frame.end(), first_partition.begin(), first_partition.end());
  // The last partition's size goes into the data length but not into the table; the parser has to
  // derive it from what is left of the frame.
  uint32_t data_bytes = spec.last_partition_bytes;
  for (uint32_t size : spec.partition_sizes) {
    for (int i = 0; i < 3; ++i)
      frame.push_back((size >> (8 * i)) & 0xff);
    data_bytes += size;
  }
  // The token data is filler, since the parser measures partitions but does not decode them.
  frame.resize(frame.size() + data_bytes, 0x5a);
  return frame;
}

// The spec's width and height have no effect here, as MakeFrame writes them for key frames only.
Vp8Spec InterFrame() {
  Vp8Spec spec;
  spec.key = false;
  return spec;
}

}  // namespace

TEST(Vp8ParserTest, TokenTables) {
  // Block type 0 is luma whose DC is coded in the Y2 block, so its coefficients start at position
  // 1 and band 0 goes unused. That is why its entries are uniform.
  for (int l = 0; l < 11; ++l) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(128, kDefaultCoeffProbs[0][0][k][l]);
      EXPECT_EQ(255, kCoeffUpdateProbs[0][0][k][l]);
    }
  }
  const uint8_t defaults[] = {253, 136, 254, 255, 228, 219, 128};
  EXPECT_EQ(0, memcmp(defaults, kDefaultCoeffProbs[0][1][0], sizeof(defaults)));
  const uint8_t updates[] = {176, 246, 255};
  EXPECT_EQ(0, memcmp(updates, kCoeffUpdateProbs[0][1][0], sizeof(updates)));
}

TEST(Vp8ParserTest, StreamFileParsing) {
  base::FilePath file_path = GetTestDataFilePath("test-25fps.vp8");
  base::MemoryMappedFile stream;
  ASSERT_TRUE(stream.Initialize(file_path))
      << "Couldn't open stream file: " << file_path.MaybeAsASCII();

  IvfParser ivf_parser;
  IvfFileHeader ivf_file_header = {};
  ASSERT_TRUE(ivf_parser.Initialize(stream.data(), stream.length(), &ivf_file_header));
  // The unary plus makes a temporary copy of the field, so EXPECT_EQ's reference parameters do not
  // bind to the field itself.
  ASSERT_EQ(0x30385056u, +ivf_file_header.fourcc);  // VP80

  // A single parser takes the whole stream, because inter frames depend on probabilities and
  // deltas left by earlier frames.
  Vp8Parser parser;
  IvfFrameHeader ivf_frame_header = {};
  size_t num_parsed_frames = 0;
  const uint8_t* payload = nullptr;
  while (ivf_parser.ParseNextFrame(&ivf_frame_header, &payload)) {
    Vp8FrameHeader fhdr;
    ASSERT_TRUE(parser.ParseFrame(payload, ivf_frame_header.frame_size, &fhdr));
    // Only the first frame is sure to be a key frame, and inter frames report a width and height
    // of 0.
    if (num_parsed_frames == 0) {
      EXPECT_TRUE(fhdr.IsKeyframe());
      EXPECT_EQ(GetTestFileInt("test-25fps.vp8", "width"), fhdr.width);
      EXPECT_EQ(GetTestFileInt("test-25fps.vp8", "height"), fhdr.height);
    }
    ++num_parsed_frames;
  }

  DVLOG(1) << "Number of successfully parsed frames before EOS: " << num_parsed_frames;
  // The loop ends whenever ParseNextFrame returns false, so the count is compared with the file
  // header's to catch an early stop.
  EXPECT_EQ(+ivf_file_header.num_frames, num_parsed_frames);
}

TEST(Vp8ParserTest, ShortFrames) {
  const std::vector<uint8_t> key = MakeFrame(Vp8Spec());
  std::vector<uint8_t> bad_start_code = key;
  // Byte 4 is the middle of the three start code bytes, which follow the 3-byte tag.
  bad_start_code[4] = 0x02;
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {0x01, 0x00},
      {0x31, 0x00, 0x00},                         // An inter frame tag alone.
      std::vector<uint8_t>(key.begin(), key.begin() + 9),
      std::vector<uint8_t>(key.begin(), key.begin() + 10),  // A key frame header alone.
      bad_start_code,
  };
  // The 0x31 tag announces a first partition of 0x31 >> 5 = 1 byte that is not there. The 9-byte
  // case is one short of the 10-byte key frame header, and the 10-byte one has no first partition.
  // The streamed index tells which case failed.
  for (size_t i = 0; i < cases.size(); ++i) {
    Vp8Parser parser;
    Vp8FrameHeader fhdr;
    EXPECT_FALSE(parser.ParseFrame(cases[i].data(), cases[i].size(), &fhdr)) << i;
  }
  Vp8Parser parser;
  Vp8FrameHeader fhdr;
  EXPECT_FALSE(parser.ParseFrame(nullptr, 100, &fhdr));
}

TEST(Vp8ParserTest, KeyAndInterFrameFields) {
  Vp8Parser parser;
  const std::vector<uint8_t> key = MakeFrame(Vp8Spec());
  Vp8FrameHeader fhdr;
  ASSERT_TRUE(parser.ParseFrame(key.data(), key.size(), &fhdr));
  EXPECT_TRUE(fhdr.IsKeyframe());
  EXPECT_EQ(2, fhdr.version);
  EXPECT_TRUE(fhdr.show_frame);
  // 3 bytes of tag, 3 of start code and 4 of dimensions; an inter frame has the tag alone, hence 3
  // further down.
  EXPECT_EQ(10, fhdr.first_part_offset);
  EXPECT_EQ(176, fhdr.width);
  EXPECT_EQ(1, fhdr.horizontal_scale);
  EXPECT_EQ(144, fhdr.height);
  EXPECT_EQ(3, fhdr.vertical_scale);
  EXPECT_EQ(20, fhdr.loopfilter_hdr.level);
  EXPECT_EQ(2, fhdr.loopfilter_hdr.sharpness_level);
  EXPECT_EQ(40, fhdr.quantization_hdr.y_ac_qi);
  EXPECT_EQ(-3, fhdr.quantization_hdr.y_dc_delta);
  EXPECT_EQ(0, fhdr.quantization_hdr.uv_ac_delta);
  EXPECT_TRUE(fhdr.mb_no_skip_coeff);
  EXPECT_EQ(99, fhdr.prob_skip_false);
  EXPECT_EQ(0, memcmp(kDefaultCoeffProbs, fhdr.entropy_hdr.coeff_probs,
                      sizeof(kDefaultCoeffProbs)));
  // Key frames use fixed mode probabilities of their own. They are reported for this frame but
  // must not replace the persistent ones, which the inter frame below checks.
  const uint8_t key_y[] = {145, 156, 163, 128};
  const uint8_t key_uv[] = {142, 114, 183};
  EXPECT_EQ(0, memcmp(key_y, fhdr.entropy_hdr.y_mode_probs, sizeof(key_y)));
  EXPECT_EQ(0, memcmp(key_uv, fhdr.entropy_hdr.uv_mode_probs, sizeof(key_uv)));
  // The macroblock data begin inside the first partition.
  EXPECT_GT(fhdr.macroblock_bit_offset, 0);
  EXPECT_LE(fhdr.macroblock_bit_offset, static_cast<int64_t>(fhdr.first_part_size) * 8);
  // The count is the number of unread bits in the current byte: at bit offset 13 it is 8 - 5 = 3,
  // and at a multiple of 8 the outer modulo turns 8 into 0.
  EXPECT_EQ((8 - fhdr.macroblock_bit_offset % 8) % 8, fhdr.bool_dec_count);
  // The bool decoder's range is normalised to at least 128 after a read.
  EXPECT_GE(fhdr.bool_dec_range, 128);

  // An inter frame starts from the persistent probabilities.
  const std::vector<uint8_t> inter = MakeFrame(InterFrame());
  ASSERT_TRUE(parser.ParseFrame(inter.data(), inter.size(), &fhdr));
  EXPECT_FALSE(fhdr.IsKeyframe());
  EXPECT_EQ(3, fhdr.first_part_offset);
  // The same fhdr held 176 after the key frame, so this also shows that ParseFrame clears old
  // contents.
  EXPECT_EQ(0, fhdr.width);
  EXPECT_FALSE(fhdr.refresh_golden_frame);
  EXPECT_EQ(Vp8FrameHeader::COPY_LAST_TO_GOLDEN, fhdr.copy_buffer_to_golden);
  EXPECT_EQ(Vp8FrameHeader::COPY_GOLDEN_TO_ALT, fhdr.copy_buffer_to_alternate);
  EXPECT_EQ(1, fhdr.sign_bias_golden);
  EXPECT_EQ(0, fhdr.sign_bias_alternate);
  EXPECT_TRUE(fhdr.refresh_last);
  EXPECT_EQ(11, fhdr.prob_intra);
  EXPECT_EQ(22, fhdr.prob_last);
  EXPECT_EQ(33, fhdr.prob_gf);
  const uint8_t inter_y[] = {112, 86, 140, 37};
  const uint8_t inter_uv[] = {162, 101, 204};
  EXPECT_EQ(0, memcmp(inter_y, fhdr.entropy_hdr.y_mode_probs, sizeof(inter_y)));
  EXPECT_EQ(0, memcmp(inter_uv, fhdr.entropy_hdr.uv_mode_probs, sizeof(inter_uv)));
  EXPECT_EQ(162, fhdr.entropy_hdr.mv_probs[0][0]);
  EXPECT_EQ(164, fhdr.entropy_hdr.mv_probs[1][0]);
}

TEST(Vp8ParserTest, ProbabilityPersistence) {
  // With refresh off, the updates must apply to the frame that carries them and then be dropped,
  // so the frame after it sees the defaults again.
  for (bool refresh : {false, true}) {
    SCOPED_TRACE(refresh);
    Vp8Parser parser;
    const std::vector<uint8_t> key = MakeFrame(Vp8Spec());
    Vp8FrameHeader fhdr;
    ASSERT_TRUE(parser.ParseFrame(key.data(), key.size(), &fhdr));

    Vp8Spec update = InterFrame();
    update.refresh_entropy_probs = refresh;
    update.coeff_update = 77;
    update.mv_update = 0;  // Codes probability 1.
    update.y_mode_update = 9;
    const std::vector<uint8_t> updating = MakeFrame(update);
    ASSERT_TRUE(parser.ParseFrame(updating.data(), updating.size(), &fhdr));
    EXPECT_EQ(77, fhdr.entropy_hdr.coeff_probs[1][2][0][3]);
    EXPECT_EQ(1, fhdr.entropy_hdr.mv_probs[1][0]);
    EXPECT_EQ(9, fhdr.entropy_hdr.y_mode_probs[0]);

    // Only a refreshing frame's updates reach the next frame.
    const std::vector<uint8_t> next = MakeFrame(InterFrame());
    // This frame sends no updates, so what it reports is the parser's saved state.
    ASSERT_TRUE(parser.ParseFrame(next.data(), next.size(), &fhdr));
    EXPECT_EQ(refresh ? 77 : kDefaultCoeffProbs[1][2][0][3],
              fhdr.entropy_hdr.coeff_probs[1][2][0][3]);
    EXPECT_EQ(refresh ? 1 : 164, fhdr.entropy_hdr.mv_probs[1][0]);
    EXPECT_EQ(refresh ? 9 : 112, fhdr.entropy_hdr.y_mode_probs[0]);
  }

  // A motion vector update v codes 2v.
  Vp8Parser parser;
  const std::vector<uint8_t> key = MakeFrame(Vp8Spec());
  Vp8FrameHeader fhdr;
  ASSERT_TRUE(parser.ParseFrame(key.data(), key.size(), &fhdr));
  Vp8Spec update = InterFrame();
  update.mv_update = 100;
  const std::vector<uint8_t> updating = MakeFrame(update);
  ASSERT_TRUE(parser.ParseFrame(updating.data(), updating.size(), &fhdr));
  EXPECT_EQ(200, fhdr.entropy_hdr.mv_probs[1][0]);
}

TEST(Vp8ParserTest, SegmentationAndLoopFilterState) {
  Vp8Parser parser;
  Vp8Spec key;
  key.segmentation = true;
  key.segment_quantizer0 = -20;
  key.segment_prob0 = 60;
  key.lf_ref_delta1 = -7;
  const std::vector<uint8_t> key_frame = MakeFrame(key);
  Vp8FrameHeader fhdr;
  ASSERT_TRUE(parser.ParseFrame(key_frame.data(), key_frame.size(), &fhdr));
  // This refers into fhdr, so the checks through it have to come before the next ParseFrame
  // overwrites it.
  const Vp8SegmentationHeader& seg = fhdr.segmentation_hdr;
  EXPECT_TRUE(seg.segmentation_enabled);
  EXPECT_EQ(Vp8SegmentationHeader::FEATURE_MODE_ABSOLUTE, seg.segment_feature_mode);
  EXPECT_EQ(-20, seg.quantizer_update_value[0]);
  EXPECT_EQ(0, seg.quantizer_update_value[1]);
  EXPECT_EQ(0, seg.lf_update_value[0]);
  EXPECT_EQ(60, seg.segment_prob[0]);
  EXPECT_EQ(255, seg.segment_prob[1]);
  EXPECT_EQ(-7, fhdr.loopfilter_hdr.ref_frame_delta[1]);

  // Deltas not sent keep their values across inter frames, until a key
  // frame clears them.
  const std::vector<uint8_t> inter = MakeFrame(InterFrame());
  ASSERT_TRUE(parser.ParseFrame(inter.data(), inter.size(), &fhdr));
  // The inter frame codes segmentation as off, and that flag is taken from the current frame even
  // though other state persists.
  EXPECT_FALSE(fhdr.segmentation_hdr.segmentation_enabled);
  EXPECT_EQ(-7, fhdr.loopfilter_hdr.ref_frame_delta[1]);
  EXPECT_FALSE(fhdr.loopfilter_hdr.mode_ref_lf_delta_update);

  const std::vector<uint8_t> plain_key = MakeFrame(Vp8Spec());
  ASSERT_TRUE(parser.ParseFrame(plain_key.data(), plain_key.size(), &fhdr));
  EXPECT_EQ(0, fhdr.loopfilter_hdr.ref_frame_delta[1]);
}

TEST(Vp8ParserTest, Partitions) {
  struct {
    int log2_partitions;
    std::vector<uint32_t> sizes;
    int last_partition_bytes;
    int cut;  // Bytes taken off the end of the frame.
    bool ok;
  } cases[] = {
      {0, {}, 5, 0, true},
      {0, {}, 0, 0, true},  // An empty token partition.
      {2, {3, 0, 7}, 4, 0, true},
      {3, {1, 1, 1, 1, 1, 1, 1}, 0, 0, true},
      {2, {3, 0, 12}, 4, 5, false},  // Listed sizes past the frame.
      {1, {100}, 0, 1, false},
  };
  for (const auto& c : cases) {
    Vp8Spec spec;
    spec.log2_partitions = c.log2_partitions;
    spec.partition_sizes = c.sizes;
    spec.last_partition_bytes = c.last_partition_bytes;
    std::vector<uint8_t> frame = MakeFrame(spec);
    // The cut comes after the size table is written, so the table still lists the full sizes. With
    // sizes 3, 0 and 12, a last partition of 4 and a cut of 5, 14 bytes remain for the 15 listed.
    frame.resize(frame.size() - c.cut);
    Vp8Parser parser;
    Vp8FrameHeader fhdr;
    ASSERT_EQ(c.ok, parser.ParseFrame(frame.data(), frame.size(), &fhdr));
    if (!c.ok)
      continue;
    EXPECT_EQ(1u << c.log2_partitions, fhdr.num_of_dct_partitions);
    for (size_t i = 0; i < c.sizes.size(); ++i)
      EXPECT_EQ(c.sizes[i], fhdr.dct_partition_sizes[i]);
    // This size is not in the table. For sizes 3, 0 and 7 with 14 data bytes, the parser must
    // arrive at 14 - 10 = 4.
    EXPECT_EQ(static_cast<size_t>(c.last_partition_bytes),
              fhdr.dct_partition_sizes[fhdr.num_of_dct_partitions - 1]);
  }

  // A size table cut short by the end of the frame, and a first partition
  // larger than the frame.
  Vp8Spec spec;
  // Eight partitions need a table of 7 * 3 = 21 bytes, but with no sizes and no data the frame
  // ends right after the first partition.
  spec.log2_partitions = 3;
  spec.last_partition_bytes = 0;
  std::vector<uint8_t> frame = MakeFrame(spec);
  Vp8Parser parser;
  Vp8FrameHeader fhdr;
  EXPECT_FALSE(parser.ParseFrame(frame.data(), frame.size(), &fhdr));

  frame = MakeFrame(Vp8Spec());
  // Byte 0 keeps the flags and the low 3 bits of the size, so the size becomes at least 0xffff <<
  // 3 = 524280, far more than the frame holds.
  frame[1] = frame[2] = 0xff;  // A first_part_size near 2^19.
  EXPECT_FALSE(parser.ParseFrame(frame.data(), frame.size(), &fhdr));
}

}  // namespace media
