/*
 * Checks a VP9 header parser in two ways: against recorded IVF streams whose expected values come
 * from a manifest and a context file, and against small frames built here bit by bit. For the
 * synthetic frames, a FrameSpec goes through MakeFrame and BitWriter to become bytes,
 * MakeSuperframe may join several of them, and the fixture's SetStream hands the buffer to the
 * parser. The parser carries reference slots, loop-filter deltas, segmentation and probability
 * contexts from frame to frame, so most tests depend on the order in which frames are fed and drop
 * the parser to start afresh. The context manager's refresh callbacks are tested alone first, then
 * through real streams.
 */
#include "media/filters/vp9_parser.h"

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/files/file.h"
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

// Writes fields most significant bit first, as VP9's uncompressed header
// codes them.
class BitWriter {
 public:
  // Takes the low |bits| bits of |value|; higher ones are dropped without notice. Put(5, 3) on an
  // empty writer sends 1, 0, 1 and leaves one byte, 0xa0.
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      // A byte is added only when its first bit is due, so bytes_ holds the bit count divided by
      // 8, rounded up, and the unwritten tail of the last byte stays 0.
      if (bit_count_ % 8 == 0)
        bytes_.push_back(0);
      if ((value >> i) & 1)
        bytes_.back() |= 0x80 >> (bit_count_ % 8);
      ++bit_count_;
    }
  }
  // Magnitude first, sign bit last, so it takes bits + 1 bits in all: -3 in 4 bits is 0011 and
  // then 1. Zero gets a sign of 0.
  void PutSigned(int value, int bits) {
    Put(value < 0 ? -value : value, bits);
    Put(value < 0, 1);
  }
  // Returns a copy, padded with zero bits to a whole byte; this padding is what lets MakeFrame
  // append the compressed header at a byte boundary.
  std::vector<uint8_t> Finish() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int bit_count_ = 0;
};

// The parts of a synthetic frame that the tests vary.
struct FrameSpec {
  // The defaults together make a shown 320x240 key frame in profile 0 that the parser accepts, so
  // a test changes only the field it is about.
  bool key = true;
  int profile = 0;
  // Key frames' colour configuration, as coded.
  bool twelve_bit = false;  // Profiles 2 and 3.
  int color_space = 0;
  int subsampling_x = 0;  // Profiles 1 and 3.
  int subsampling_y = 0;
  int reserved_bit = 0;
  bool show_frame = true;
  // Set show_frame to false along with this. MakeFrame writes the intra-only bit for hidden frames
  // alone, but picks the intra-only layout from this field.
  bool intra_only = false;
  int reset_frame_context = 0;
  uint32_t width = 320;
  uint32_t height = 240;
  // Inter frames: the size is coded, not copied from a slot.
  bool size_from_ref = true;
  // Slots of the last, golden and altref references, 0 to 7, as each is coded in 3 bits.
  int ref_frame_idx[3] = {0, 1, 2};
  // Bit n stores the frame in slot n, so 1 means slot 0 only. It is not coded for key frames,
  // which fill all eight slots.
  int refresh_frame_flags = 1;
  bool refresh_frame_context = true;
  bool frame_parallel = true;
  int frame_context_idx = 0;
  int lf_level = 10;
  // The magnitude is coded in 6 bits, so -63 to 63.
  int lf_ref_delta0 = 0;  // Sent when not 0.
  int base_q_idx = 60;
  // The magnitude is coded in 4 bits, so -15 to 15.
  int delta_q_y_dc = 0;
  bool segmentation = false;
  int seg_alt_q = 0;        // Segment 0's quantiser feature, when set.
  int seg_alt_lf = 0;       // Segment 0's loop-filter feature, when set.
  bool seg_absolute = false;
  int tile_cols_bits = 0;   // Ones coded before the stop bit.
  // The size the header claims, kept apart from compressed_bytes, the number of bytes really
  // appended, so that a test can claim 9 bytes over 8. Both are ignored when |compressed| is
  // given.
  int header_size = 8;
  // The compressed header's bytes: zeros decode to "no update".
  int compressed_bytes = 8;
  // Or these, when given.
  std::vector<uint8_t> compressed;
};

// Writes the fields in the order a decoder reads them. A field that exists only under a condition
// is written under that same condition: one bit too many or too few would shift everything after
// it. The default key frame takes 113 bits, so 15 bytes, and with its 8 compressed bytes 23.
std::vector<uint8_t> MakeFrame(const FrameSpec& spec) {
  BitWriter w;
  w.Put(2, 2);  // Frame marker.
  // The profile's low bit goes first: profile 1 is coded 1, 0 and profile 2 is coded 0, 1.
  w.Put(spec.profile & 1, 1);
  w.Put(spec.profile >> 1, 1);
  // Only profile 3 is followed by a reserved bit, which must be 0.
  if (spec.profile == 3)
    w.Put(0, 1);
  w.Put(0, 1);  // show_existing_frame.
  w.Put(spec.key ? 0 : 1, 1);
  w.Put(spec.show_frame, 1);
  w.Put(0, 1);  // error_resilient_mode.
  if (spec.key) {
    // The sync code. In profile 0 exactly 8 bits precede it, so it fills bytes 1 to 3 of the
    // frame, which the bad_sync case relies on.
    w.Put(0x498342, 24);
    const bool odd_profile = spec.profile & 1;
    // Profiles 0 and 1 are always 8-bit and have no depth bit; in the others 0 means 10 bits and 1
    // means 12.
    if (spec.profile >= 2)
      w.Put(spec.twelve_bit, 1);
    w.Put(spec.color_space, 3);
    // SRGB implies full range and 4:4:4, so neither range nor subsampling is coded. In an even
    // profile nothing at all follows it here, and the parser is expected to reject the frame.
    if (spec.color_space != SRGB) {
      w.Put(0, 1);  // Studio range.
      if (odd_profile) {
        w.Put(spec.subsampling_x, 1);
        w.Put(spec.subsampling_y, 1);
        w.Put(spec.reserved_bit, 1);
      }
    } else if (odd_profile) {
      w.Put(spec.reserved_bit, 1);
    }
    // Sizes are coded less one, so 320 goes out as 319 and the 16 bits cover 1 to 65536. A size of
    // 0 cannot be expressed.
    w.Put(spec.width - 1, 16);
    w.Put(spec.height - 1, 16);
    w.Put(0, 1);  // Render size as frame size.
  } else {
    // A shown frame has no such bit; the decoder takes it as 0.
    if (!spec.show_frame)
      w.Put(spec.intra_only, 1);
    // Present because error_resilient_mode was written as 0; the same holds for the refresh and
    // frame-parallel bits below.
    w.Put(spec.reset_frame_context, 2);
    // This layout fits profile 0, where an intra-only frame carries no colour configuration and
    // goes from the sync code straight to the refresh flags.
    if (spec.intra_only) {
      w.Put(0x498342, 24);
      w.Put(spec.refresh_frame_flags, 8);
      w.Put(spec.width - 1, 16);
      w.Put(spec.height - 1, 16);
      w.Put(0, 1);
    } else {
      w.Put(spec.refresh_frame_flags, 8);
      for (int idx : spec.ref_frame_idx) {
        w.Put(idx, 3);
        w.Put(0, 1);  // Sign bias.
      }
      // One flag per reference asks whether to copy its size, and the first 1 ends the list. So a
      // single 1 copies from the first reference, while three 0s lead to an explicit size.
      if (spec.size_from_ref) {
        w.Put(1, 1);
      } else {
        w.Put(0, 3);
        w.Put(spec.width - 1, 16);
        w.Put(spec.height - 1, 16);
      }
      w.Put(0, 1);  // Render size as frame size.
      w.Put(0, 1);  // No high-precision motion vectors.
      // With the switchable flag set, no filter number follows.
      w.Put(1, 1);  // Switchable filter.
    }
  }
  w.Put(spec.refresh_frame_context, 1);
  w.Put(spec.frame_parallel, 1);
  w.Put(spec.frame_context_idx, 2);

  // Loop filter.
  w.Put(spec.lf_level, 6);
  // Sharpness 0.
  w.Put(0, 3);
  w.Put(1, 1);  // Deltas enabled,
  w.Put(spec.lf_ref_delta0 != 0, 1);  // and updated when a delta is given.
  if (spec.lf_ref_delta0 != 0) {
    // The update flag of reference delta 0, followed by its value; the three flags after it cover
    // the other references.
    w.Put(1, 1);
    w.PutSigned(spec.lf_ref_delta0, 6);
    w.Put(0, 3);  // No other reference deltas,
    w.Put(0, 2);  // nor mode deltas.
  }

  // Quantisers.
  w.Put(spec.base_q_idx, 8);
  w.Put(spec.delta_q_y_dc != 0, 1);
  if (spec.delta_q_y_dc != 0)
    w.PutSigned(spec.delta_q_y_dc, 4);
  // No deltas for the chroma DC and AC quantisers.
  w.Put(0, 2);

  // Segmentation: only segment 0's first two features.
  w.Put(spec.segmentation, 1);
  // With the feature off, this one bit is the whole segmentation section.
  if (spec.segmentation) {
    w.Put(0, 1);  // No map update.
    w.Put(1, 1);  // Data update.
    w.Put(spec.seg_absolute, 1);
    for (int seg = 0; seg < 8; ++seg) {
      for (int feature = 0; feature < 4; ++feature) {
        // Features are sent for segment 0 alone; segments 1 to 7 get four zero flags each and so
        // keep the frame's own values, which tests use as a control.
        const int data = seg != 0 ? 0 : feature == 0 ? spec.seg_alt_q
                                    : feature == 1 ? spec.seg_alt_lf : 0;
        w.Put(data != 0, 1);
        // A feature's width depends on its kind: the quantiser takes 8 bits and the loop filter 6,
        // each with a sign after it. A loop-filter value of -25 is 011001 and then 1.
        if (data != 0)
          w.PutSigned(data, feature == 0 ? 8 : 6);
      }
    }
  }

  // Tile columns: as many ones as asked, then a stop bit when it is read.
  for (int i = 0; i < spec.tile_cols_bits; ++i)
    w.Put(1, 1);
  // Width in 64-pixel superblocks, rounded up: 320 gives (320 + 63) / 64 = 5. It bounds how many
  // tile columns may be coded.
  const uint32_t sb64_cols = (spec.width + 63) / 64;
  int max_log2 = 1;
  // Finds the largest log2 that leaves tiles at least 4 superblocks wide. For 5 superblocks, 5 >>
  // 1 is already below 4, so the loop does not run and the result after the decrement is 0.
  while ((sb64_cols >> max_log2) >= 4)
    ++max_log2;
  --max_log2;
  int min_log2 = 0;
  // Finds the smallest log2 that keeps tiles at most 64 superblocks wide. A width of 5120 has 80
  // superblocks, so at least 1; its maximum above is 4.
  while ((64u << min_log2) < sb64_cols)
    ++min_log2;
  // The decoder stops reading by itself at the maximum, so a stop bit there would be taken for the
  // tile-row bit. At width 320 both limits are 0 and none is written; at 5120 with no ones asked,
  // 1 < 4 and it is.
  if (min_log2 + spec.tile_cols_bits < max_log2)
    w.Put(0, 1);
  w.Put(0, 1);  // One tile row.

  // Given bytes are announced with their true size, so this path always describes a compressed
  // header that fits the frame.
  if (!spec.compressed.empty()) {
    w.Put(spec.compressed.size(), 16);
    std::vector<uint8_t> frame = w.Finish();
    frame.insert(frame.end(), spec.compressed.begin(), spec.compressed.end());
    return frame;
  }
  // The last field of the uncompressed header. Finish() then pads to a whole byte, where the
  // compressed header has to begin.
  w.Put(spec.header_size, 16);
  std::vector<uint8_t> frame = w.Finish();
  frame.resize(frame.size() + spec.compressed_bytes, 0);
  return frame;
}

// A shown frame that refers to slots 0 to 2, takes its size from slot 0 and refreshes slot 0. It
// parses only after a key frame has filled the slots.
FrameSpec InterFrame() {
  FrameSpec spec;
  spec.key = false;
  return spec;
}

// |frames| back to back under a superframe index of |mag| bytes per size.
std::vector<uint8_t> MakeSuperframe(const std::vector<std::vector<uint8_t>>& frames, int mag) {
  // The index goes behind the frames, since a parser finds it from the buffer's last byte.
  std::vector<uint8_t> data;
  for (const auto& frame : frames)
    data.insert(data.end(), frame.begin(), frame.end());
  // Three fixed top bits, 2 bits for the bytes per size less one, 3 bits for the frame count less
  // one. Two frames give 0xc1 with mag 1 and 0xd9 with mag 4. It holds for 1 to 8 frames and a mag
  // of 1 to 4.
  const uint8_t marker = 0xc0 | ((mag - 1) << 3) | (frames.size() - 1);
  data.push_back(marker);
  for (const auto& frame : frames) {
    // Sizes are little-endian: 300 with mag 2 becomes 0x2c, 0x01. A size that needs more than
    // |mag| bytes would lose its high part.
    for (int i = 0; i < mag; ++i)
      data.push_back((frame.size() >> (8 * i)) & 0xff);
  }
  // The same marker closes the index, which is thus 2 + mag * frames bytes long; a parser checks
  // that both ends agree.
  data.push_back(marker);
  return data;
}

// A key frame's compressed header: the transform mode (unless lossless),
// then an update of every probability of the 4x4 coefficients and of the
// second skip probability, each with the delta coded as 0, then zero
// padding.
std::vector<uint8_t> KeyFrameCompressedHeader(bool lossless) {
  // The chance, out of 256, that an update flag is 0. Encoder and decoder must use the same value
  // for each flag, or all bits after it decode differently.
  const int kDiffUpdateProb = 252;
  TestBoolEncoder e;
  e.Flag(false);  // Marker bit.
  if (!lossless) {
    e.Literal(3, 2);  // ALLOW_32X32, and one more: TX_MODE_SELECT.
    e.Literal(1, 1);
    // No update for the transform-size probabilities: 2 contexts with 1, 2 and 3 probabilities for
    // 8x8, 16x16 and 32x32 make 2 + 4 + 6 = 12. They are coded only under TX_MODE_SELECT.
    for (int i = 0; i < 12; ++i)
      e.Write(false, kDiffUpdateProb);
  }
  // A lossless frame uses 4x4 transforms alone, so only one size has an update section;
  // TX_MODE_SELECT allows all four.
  const int tx_sizes = lossless ? 1 : 4;
  for (int tx_size = 0; tx_size < tx_sizes; ++tx_size) {
    // Each size begins with a bit saying whether its coefficients are updated at all. It is 1 for
    // 4x4 only, and the larger sizes end there.
    e.Literal(tx_size == 0, 1);
    if (tx_size != 0)
      continue;
    // 2 plane types, 2 reference types, 3 contexts in band 0 and 6 in each of the five other
    // bands, 3 nodes: 2 * 2 * 33 * 3 = 396 probabilities. The array has room for 432; the 36
    // entries of band 0 that are not used are not coded either.
    for (int i = 0; i < 2 * 2 * (3 + 5 * 6) * 3; ++i) {
      e.Write(true, kDiffUpdateProb);
      e.Literal(0, 1);  // Delta 0 to 15,
      e.Literal(0, 4);  // 0.
    }
  }
  for (int i = 0; i < 3; ++i) {
    // Of the three skip probabilities only the middle one is updated. The five zero bits are the
    // same code as the two literals above: the range bit and a 4-bit 0.
    e.Write(i == 1, kDiffUpdateProb);
    if (i == 1)
      e.Literal(0, 5);
  }
  for (int i = 0; i < 32; ++i)
    e.Flag(false);
  return e.Finish();
}

Vp9FrameContext ZeroContext() {
  Vp9FrameContext context;
  memset(&context, 0, sizeof(context));
  return context;
}

}  // namespace

TEST(Vp9FrameContextTest, DefaultTables) {
  const Vp9FrameContext& d = kVp9DefaultFrameContext;
  // Contexts are compared with memcmp, read raw from a file and poked by byte offset in these
  // tests, so padding or an added field has to show up here.
  EXPECT_EQ(2039u, sizeof(d));
  EXPECT_EQ(100, d.tx_probs_8x8[0][0]);
  EXPECT_EQ(66, d.tx_probs_8x8[1][0]);
  const uint8_t tx16[] = {20, 152, 15, 101};
  EXPECT_EQ(0, memcmp(tx16, d.tx_probs_16x16, sizeof(tx16)));
  const uint8_t tx32[] = {3, 136, 37, 5, 52, 13};
  EXPECT_EQ(0, memcmp(tx32, d.tx_probs_32x32, sizeof(tx32)));
  // These nine bytes are band 0's three used contexts, three nodes each, for the first transform
  // size.
  const uint8_t coef[] = {195, 29, 183, 84, 49, 136, 8, 42, 71};
  EXPECT_EQ(0, memcmp(coef, d.coef_probs, sizeof(coef)));
  const uint8_t skip[] = {192, 128, 64};
  EXPECT_EQ(0, memcmp(skip, d.skip_prob, sizeof(skip)));
  const uint8_t is_inter[] = {9, 102, 187, 225};
  EXPECT_EQ(0, memcmp(is_inter, d.is_inter_prob, sizeof(is_inter)));
  const uint8_t partition[] = {199, 122, 141};
  EXPECT_EQ(0, memcmp(partition, d.partition_probs[0], sizeof(partition)));
  const uint8_t joints[] = {32, 64, 96};
  EXPECT_EQ(0, memcmp(joints, d.mv_joint_probs, sizeof(joints)));
  EXPECT_EQ(160, d.mv_class0_hp_prob[0]);
  EXPECT_EQ(160, d.mv_class0_hp_prob[1]);
  EXPECT_EQ(128, d.mv_hp_prob[0]);
  EXPECT_EQ(128, d.mv_hp_prob[1]);

  // Band 0 has three contexts: the other three are zero everywhere.
  for (const auto& tx : d.coef_probs)
    for (const auto& plane : tx)
      for (const auto& ref : plane)
        for (int ctx = 3; ctx < 6; ++ctx)
          for (int node = 0; node < 3; ++node)
            EXPECT_EQ(0, ref[0][ctx][node]);

  // The tables are checked near the start and at index 255, the highest one a clamped quantiser
  // index can reach.
  EXPECT_EQ(4, kDcQLookup[0]);
  EXPECT_EQ(8, kDcQLookup[1]);
  EXPECT_EQ(1336, kDcQLookup[255]);
  EXPECT_EQ(4, kAcQLookup[0]);
  EXPECT_EQ(9, kAcQLookup[2]);
  EXPECT_EQ(1828, kAcQLookup[255]);
}

TEST(Vp9FrameContextTest, IsValid) {
  EXPECT_TRUE(kVp9DefaultFrameContext.IsValid());
  EXPECT_FALSE(ZeroContext().IsValid());

  // Any used probability of 0 makes a context invalid: first, inside and
  // after the coefficients, and last.
  const size_t used[] = {0, offsetof(Vp9FrameContext, coef_probs) + 5,
                         offsetof(Vp9FrameContext, skip_prob), sizeof(Vp9FrameContext) - 1};
  for (size_t offset : used) {
    // Starts from the defaults again each time, so the zero written next is the only reason for
    // the context to be invalid. Offset 5 within the coefficients is context 1, node 2 of band 0,
    // which is in use.
    Vp9FrameContext context = kVp9DefaultFrameContext;
    reinterpret_cast<uint8_t*>(&context)[offset] = 0;
    EXPECT_FALSE(context.IsValid()) << offset;
  }

  // The unused band-0 entries do not count, whatever they hold.
  Vp9FrameContext context = kVp9DefaultFrameContext;
  // Band 0, context 5: one of the entries that are 0 by default because only contexts 0 to 2 are
  // used there.
  context.coef_probs[3][1][1][0][5][2] = 77;
  EXPECT_TRUE(context.IsValid());
}

// Walks one manager through its states: empty, set by the parser, then waiting for the client. A
// callback exists only in the waiting state, and whichever comes first of a valid Run(), Update()
// or Reset() uses it up.
TEST(Vp9FrameContextManagerTest, ClientUpdateProtocol) {
  Vp9Parser::Context::Vp9FrameContextManager manager;
  EXPECT_FALSE(manager.initialized());
  EXPECT_TRUE(manager.GetUpdateCb().is_null());

  manager.Update(kVp9DefaultFrameContext);
  EXPECT_TRUE(manager.initialized());
  EXPECT_TRUE(manager.GetUpdateCb().is_null());

  Vp9FrameContext adapted = kVp9DefaultFrameContext;
  // The default here is 192, so 17 shows later that the client's context was the one stored.
  adapted.skip_prob[0] = 17;

  // An invalid context leaves the manager waiting; a valid one ends the
  // wait, and a second run of a callback does nothing.
  manager.SetNeedsClientUpdate();
  EXPECT_TRUE(manager.needs_client_update());
  auto cb = manager.GetUpdateCb();
  ASSERT_FALSE(cb.is_null());
  Vp9FrameContext invalid = adapted;
  // The last field but still a used one; a single 0 is enough to have the whole context refused.
  invalid.mv_hp_prob[1] = 0;
  cb.Run(invalid);
  EXPECT_TRUE(manager.needs_client_update());
  cb.Run(adapted);
  EXPECT_FALSE(manager.needs_client_update());
  EXPECT_EQ(17, manager.frame_context().skip_prob[0]);
  Vp9FrameContext other = adapted;
  other.skip_prob[0] = 99;
  cb.Run(other);
  EXPECT_EQ(17, manager.frame_context().skip_prob[0]);

  // A callback outdated by the parser's own Update() or Reset() is a no-op.
  manager.SetNeedsClientUpdate();
  cb = manager.GetUpdateCb();
  // The parser's update ends the wait. Were the old callback still live, the 17 in |adapted| would
  // replace the default 192.
  manager.Update(kVp9DefaultFrameContext);
  cb.Run(adapted);
  EXPECT_EQ(kVp9DefaultFrameContext.skip_prob[0], manager.frame_context().skip_prob[0]);

  manager.SetNeedsClientUpdate();
  cb = manager.GetUpdateCb();
  manager.Reset();
  // A late callback must not bring a reset manager back to the initialized state with a context
  // from before the reset.
  cb.Run(adapted);
  EXPECT_FALSE(manager.initialized());
  EXPECT_FALSE(manager.needs_client_update());
}

// A client may finish a frame after the parser is gone. The test has no expectation: it passes if
// Run() returns without touching the destroyed manager.
TEST(Vp9FrameContextManagerTest, CallbackOutlivesManager) {
  base::Callback<void(const Vp9FrameContext&)> cb;
  {
    Vp9Parser::Context::Vp9FrameContextManager manager;
    manager.SetNeedsClientUpdate();
    cb = manager.GetUpdateCb();
  }
  cb.Run(kVp9DefaultFrameContext);
}

class Vp9ParserTest : public ::testing::Test {
 protected:
  // The parser has to go here, because buffers_ is declared after it and so would be destroyed
  // before it.
  void TearDown() override {
    stream_.reset();
    vp9_parser_.reset();
    context_file_.Close();
  }

  void Initialize(const std::string& filename, bool parsing_compressed_header) {
    base::FilePath file_path = GetTestDataFilePath(filename);

    stream_.reset(new base::MemoryMappedFile());
    ASSERT_TRUE(stream_->Initialize(file_path))
        << "Couldn't open stream file: " << file_path.MaybeAsASCII();

    IvfFileHeader ivf_file_header;
    ASSERT_TRUE(ivf_parser_.Initialize(stream_->data(), stream_->length(), &ivf_file_header));
    // Read as a little-endian number, the characters V, P, 9, 0 (0x56, 0x50, 0x39, 0x30) come out
    // reversed. The unary plus passes a value, where gtest would otherwise bind a reference to the
    // header's field.
    ASSERT_EQ(0x30395056u, +ivf_file_header.fourcc);  // VP90

    vp9_parser_.reset(new Vp9Parser(parsing_compressed_header));

    // The context file has one record per frame: the context as loaded, the context after the
    // compressed header, a flag byte, and a refreshed context if the flag is not 0. That is 2 *
    // 2039 + 1 = 4079 bytes, or 6118 with a refresh.
    if (parsing_compressed_header) {
      base::FilePath context_path = GetTestDataFilePath(filename + ".context");
      context_file_ = base::File(context_path, base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
      ASSERT_TRUE(context_file_.IsValid());
    }
  }

  // Reads from the current position, so calls must follow the record order; a record skipped or
  // read twice puts all later ones out of step.
  void ReadContext(Vp9FrameContext* frame_context) {
    ASSERT_EQ(static_cast<int>(sizeof(*frame_context)),
              context_file_.ReadAtCurrentPos(reinterpret_cast<char*>(frame_context),
                                             sizeof(*frame_context)));
  }

  // Uses CHECK because gtest's ASSERT macros work only in functions that return void. A short read
  // ends the whole run.
  bool ReadShouldContextUpdate() {
    char should_update;
    int read_num = context_file_.ReadAtCurrentPos(&should_update, 1);
    CHECK_EQ(1, read_num);
    return should_update != 0;
  }

  // Joins the two parsers: when the VP9 parser has used up its buffer, the next IVF payload is
  // handed over and the call repeated. A new parser also answers kEOStream, so this loads the
  // first payload too. kInvalidStream and kAwaitingRefresh go back to the caller, and no payload
  // is skipped because of them.
  Vp9Parser::Result ParseNextFrame(Vp9FrameHeader* fhdr) {
    while (true) {
      Vp9Parser::Result res = vp9_parser_->ParseNextFrame(fhdr);
      if (res == Vp9Parser::kEOStream) {
        IvfFrameHeader ivf_frame_header;
        const uint8_t* ivf_payload;
        if (!ivf_parser_.ParseNextFrame(&ivf_frame_header, &ivf_payload))
          return Vp9Parser::kEOStream;
        vp9_parser_->SetStream(ivf_payload, ivf_frame_header.frame_size);
        continue;
      }
      return res;
    }
  }

  base::Callback<void(const Vp9FrameContext&)> GetContextRefreshCb(const Vp9FrameHeader& fhdr) {
    return vp9_parser_->GetContextRefreshCb(fhdr.frame_context_idx);
  }

  // Parses the whole file, checking each frame's contexts against the
  // context file when there is one, and the totals against the manifest.
  void CheckStream(const std::string& filename, bool parsing_compressed_header) {
    Initialize(filename, parsing_compressed_header);
    const int num_expected_frames = GetTestFileInt(filename, "frames");
    int num_parsed_frames = 0, key_frames = 0, hidden_frames = 0, show_existing_frames = 0;
    int refreshes = 0;
    int64_t frame_bytes = 0;
    Vp9FrameHeader fhdr;
    // The limit of twice the expected count keeps a parser that never reaches the end from looping
    // for ever; the count check after the loop then fails. An early error also ends the loop and
    // shows up as too low a count.
    while (num_parsed_frames < num_expected_frames * 2 &&
           ParseNextFrame(&fhdr) == Vp9Parser::kOk) {
      ++num_parsed_frames;
      frame_bytes += fhdr.frame_size;
      key_frames += fhdr.IsKeyframe();
      hidden_frames += !fhdr.show_frame;
      show_existing_frames += fhdr.show_existing_frame;
      if (!parsing_compressed_header)
        continue;

      Vp9FrameContext frame_context;
      // The first context is the one loaded for the frame, the second the one after its compressed
      // header was applied. Comparing both tells a wrong load from a wrong update.
      ReadContext(&frame_context);
      EXPECT_EQ(0, memcmp(&frame_context, &fhdr.initial_frame_context, sizeof(frame_context)));
      ReadContext(&frame_context);
      EXPECT_EQ(0, memcmp(&frame_context, &fhdr.frame_context, sizeof(frame_context)));

      // Read for each frame, whether or not the parser offers a callback: the file's flag and the
      // parser's answer are separate statements that must agree, and a disagreement would also
      // misplace the reads that follow.
      const bool should_update = ReadShouldContextUpdate();
      auto refresh = GetContextRefreshCb(fhdr);
      if (refresh.is_null()) {
        EXPECT_FALSE(should_update);
      } else {
        EXPECT_TRUE(should_update);
        ++refreshes;
        ReadContext(&frame_context);
        // Run at once, so the next frame finds its context ready and kAwaitingRefresh does not
        // occur in this loop.
        refresh.Run(frame_context);
      }
    }
    DVLOG(1) << "Number of successfully parsed frames before EOS: " << num_parsed_frames;
    EXPECT_EQ(num_expected_frames, num_parsed_frames);
    EXPECT_EQ(GetTestFileInt(filename, "frame_bytes"), frame_bytes);
    EXPECT_EQ(GetTestFileInt(filename, "key_frames"), key_frames);
    EXPECT_EQ(GetTestFileInt(filename, "hidden_frames"), hidden_frames);
    EXPECT_EQ(GetTestFileInt(filename, "show_existing_frames"), show_existing_frames);
    // Only frames out of frame-parallel mode leave a refresh to the client.
    if (parsing_compressed_header) {
      if (GetTestFileInt(filename, "frame_parallel_frames") == num_expected_frames)
        EXPECT_EQ(0, refreshes);
      else
        EXPECT_GT(refreshes, 0);
    }
  }

  // Hands |data| to a fresh parser as one buffer.
  void SetStream(const std::vector<uint8_t>& data, bool parsing_compressed_header = false) {
    // A parser is created only if there is none. Later calls keep its state and ignore
    // |parsing_compressed_header|, which lets a test feed frames one by one; resetting vp9_parser_
    // first gives a fresh start.
    if (!vp9_parser_)
      vp9_parser_.reset(new Vp9Parser(parsing_compressed_header));
    // The parser gets a pointer into the stored copy. When buffers_ grows, the inner vectors are
    // moved and their bytes stay where they are, so pointers from earlier calls remain good.
    buffers_.push_back(data);
    vp9_parser_->SetStream(buffers_.back().data(), buffers_.back().size());
  }

  IvfParser ivf_parser_;
  std::unique_ptr<base::MemoryMappedFile> stream_;
  std::unique_ptr<Vp9Parser> vp9_parser_;
  base::File context_file_;
  // The synthetic buffers, alive as long as the parser.
  std::vector<std::vector<uint8_t>> buffers_;
};

TEST_F(Vp9ParserTest, StreamFileParsingWithoutCompressedHeader) {
  // Without compressed headers no context file is opened, and only the manifest's totals are
  // checked.
  CheckStream("test-25fps.vp9", false);
}

TEST_F(Vp9ParserTest, StreamFileParsingWithCompressedHeader) {
  CheckStream("test-25fps.vp9", true);
}

TEST_F(Vp9ParserTest, StreamFileParsingWithContextUpdate) {
  CheckStream("bear-vp9.ivf", true);
}

TEST_F(Vp9ParserTest, AwaitingContextUpdate) {
  const char kFile[] = "bear-vp9.ivf";
  Initialize(kFile, true);
  // The stream's first frame saves context 0 for the client's refresh, its
  // second (the hidden one) loads another context, and its third context 0.
  ASSERT_NE(0, GetTestFileInt(kFile, "frame1_frame_context_idx"));
  ASSERT_EQ(0, GetTestFileInt(kFile, "frame2_frame_context_idx"));

  Vp9FrameHeader fhdr;
  ASSERT_EQ(Vp9Parser::kOk, ParseNextFrame(&fhdr));

  Vp9FrameContext frame_context;
  // The first two contexts of the record are read merely to reach the flag byte behind them.
  ReadContext(&frame_context);
  ReadContext(&frame_context);
  ASSERT_TRUE(ReadShouldContextUpdate());
  Vp9FrameContext first_frame_update;
  ReadContext(&first_frame_update);
  // Taken now, while |fhdr| still describes the first frame, and held back on purpose until the
  // third frame has been seen waiting.
  auto first_frame_refresh = GetContextRefreshCb(fhdr);
  ASSERT_FALSE(first_frame_refresh.is_null());

  ASSERT_EQ(Vp9Parser::kOk, ParseNextFrame(&fhdr));
  ReadContext(&frame_context);
  ReadContext(&frame_context);
  ASSERT_TRUE(ReadShouldContextUpdate());
  ReadContext(&frame_context);
  // The second frame's refresh is given straight away, so the first frame's is the only one
  // outstanding.
  GetContextRefreshCb(fhdr).Run(frame_context);

  // The third frame waits for the refresh of the first one's context.
  EXPECT_EQ(Vp9Parser::kAwaitingRefresh, ParseNextFrame(&fhdr));
  // Asking again changes nothing: a waiting frame stays queued, unlike a failed one, which is
  // dropped.
  EXPECT_EQ(Vp9Parser::kAwaitingRefresh, ParseNextFrame(&fhdr));

  first_frame_refresh.Run(first_frame_update);

  ASSERT_EQ(Vp9Parser::kOk, ParseNextFrame(&fhdr));
  // The size belongs to the third frame, which shows that the frame that had to wait is the one
  // returned, not its successor.
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(kFile, "frame2_header_size_in_bytes")),
            fhdr.header_size_in_bytes);
  EXPECT_EQ(0, memcmp(&first_frame_update, &fhdr.initial_frame_context,
                      sizeof(first_frame_update)));
}

TEST_F(Vp9ParserTest, VerifyFirstFrame) {
  const char kFile[] = "test-25fps.vp9";
  Initialize(kFile, false);
  Vp9FrameHeader fhdr;

  ASSERT_EQ(Vp9Parser::kOk, ParseNextFrame(&fhdr));

  // What the recipe builds: a shown 8-bit 4:2:0 key frame, frame-parallel.
  EXPECT_EQ(0, fhdr.profile);
  EXPECT_FALSE(fhdr.show_existing_frame);
  EXPECT_EQ(Vp9FrameHeader::KEYFRAME, fhdr.frame_type);
  EXPECT_TRUE(fhdr.show_frame);
  EXPECT_FALSE(fhdr.error_resilient_mode);
  EXPECT_EQ(8, fhdr.bit_depth);
  EXPECT_EQ(Vp9ColorSpace::UNKNOWN, fhdr.color_space);
  EXPECT_FALSE(fhdr.color_range);
  // Both set to 1 means chroma is halved in both directions, which is 4:2:0.
  EXPECT_EQ(1, fhdr.subsampling_x);
  EXPECT_EQ(1, fhdr.subsampling_y);
  const uint32_t width = GetTestFileInt(kFile, "width");
  const uint32_t height = GetTestFileInt(kFile, "height");
  EXPECT_EQ(width, fhdr.frame_width);
  EXPECT_EQ(height, fhdr.frame_height);
  EXPECT_EQ(width, fhdr.render_width);
  EXPECT_EQ(height, fhdr.render_height);
  EXPECT_TRUE(fhdr.refresh_frame_context);
  EXPECT_TRUE(fhdr.frame_parallel_decoding_mode);
  EXPECT_EQ(0, fhdr.frame_context_idx_to_save_probs);
  EXPECT_EQ(0, fhdr.tile_cols_log2);
  EXPECT_EQ(0, fhdr.tile_rows_log2);

  // What ffmpeg reads of the file.
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(kFile, "frame0_header_size_in_bytes")),
            fhdr.header_size_in_bytes);
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(kFile, "frame0_uncompressed_header_size")),
            fhdr.uncompressed_header_size);
  EXPECT_EQ(GetTestFileInt(kFile, "frame0_base_q_idx"), fhdr.quant_params.base_q_idx);
  EXPECT_EQ(0, fhdr.quant_params.delta_q_y_dc);
  EXPECT_EQ(0, fhdr.quant_params.delta_q_uv_dc);
  EXPECT_EQ(0, fhdr.quant_params.delta_q_uv_ac);
  // Lossless needs a base index of 0 with all deltas 0. The deltas are 0 here, so the answer rests
  // on base_q_idx.
  EXPECT_FALSE(fhdr.quant_params.IsLossless());

  const Vp9LoopFilterParams& lf = vp9_parser_->context().loop_filter();
  EXPECT_EQ(GetTestFileInt(kFile, "frame0_loop_filter_level"), lf.level);
  EXPECT_EQ(GetTestFileInt(kFile, "frame0_loop_filter_sharpness"), lf.sharpness);
  // A key frame's reset deltas, sent again by the encoder.
  EXPECT_TRUE(lf.delta_enabled);
  EXPECT_TRUE(lf.delta_update);
  EXPECT_TRUE(lf.update_ref_deltas[0]);
  // The order is intra, last, golden, altref, and a key frame resets them to 1, 0, -1, -1.
  EXPECT_EQ(1, lf.ref_deltas[0]);
  EXPECT_EQ(-1, lf.ref_deltas[2]);
  EXPECT_EQ(-1, lf.ref_deltas[3]);

  EXPECT_FALSE(vp9_parser_->context().segmentation().enabled);
}

TEST_F(Vp9ParserTest, VerifyInterFrame) {
  const char kFile[] = "test-25fps.vp9";
  Initialize(kFile, false);
  Vp9FrameHeader fhdr;

  ASSERT_EQ(Vp9Parser::kOk, ParseNextFrame(&fhdr));
  ASSERT_EQ(Vp9Parser::kOk, ParseNextFrame(&fhdr));

  // The second frame is the hidden alternate reference.
  EXPECT_EQ(Vp9FrameHeader::INTERFRAME, fhdr.frame_type);
  EXPECT_EQ(GetTestFileInt(kFile, "frame1_show_frame"), fhdr.show_frame);
  EXPECT_FALSE(fhdr.show_frame);
  EXPECT_FALSE(fhdr.intra_only);
  EXPECT_EQ(0, fhdr.reset_frame_context);
  EXPECT_EQ(GetTestFileInt(kFile, "frame1_refresh_frame_flags"), fhdr.refresh_frame_flags);
  // Tests bit 2 of refresh_frame_flags, so this frame is stored in slot 2.
  EXPECT_TRUE(fhdr.RefreshFlag(2));
  EXPECT_EQ(0, fhdr.ref_frame_idx[0]);
  EXPECT_EQ(1, fhdr.ref_frame_idx[1]);
  EXPECT_EQ(2, fhdr.ref_frame_idx[2]);
  EXPECT_EQ(GetTestFileInt(kFile, "frame1_allow_high_precision_mv"),
            fhdr.allow_high_precision_mv);
  // Indexed by interpolation_filter, so the names must stay in the order of that enum's values;
  // the manifest holds the name rather than the number.
  const char* const kFilterNames[] = {"EIGHTTAP", "EIGHTTAP_SMOOTH", "EIGHTTAP_SHARP", "BILINEAR",
                                      "SWITCHABLE"};
  EXPECT_EQ(GetTestFileString(kFile, "frame1_interpolation_filter"),
            kFilterNames[fhdr.interpolation_filter]);
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(kFile, "frame1_header_size_in_bytes")),
            fhdr.header_size_in_bytes);
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(kFile, "frame1_uncompressed_header_size")),
            fhdr.uncompressed_header_size);
}

TEST_F(Vp9ParserTest, EndOfStream) {
  vp9_parser_.reset(new Vp9Parser(false));
  Vp9FrameHeader fhdr;
  EXPECT_EQ(Vp9Parser::kEOStream, vp9_parser_->ParseNextFrame(&fhdr));

  SetStream(MakeFrame(FrameSpec()));
  EXPECT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_EQ(Vp9Parser::kEOStream, vp9_parser_->ParseNextFrame(&fhdr));

  // Nothing a client hands over ends in a check.
  vp9_parser_->SetStream(nullptr, 100);
  // A null pointer counts as an empty stream, whatever size comes with it.
  EXPECT_EQ(Vp9Parser::kEOStream, vp9_parser_->ParseNextFrame(&fhdr));
  vp9_parser_->SetStream(buffers_[0].data(), -1);
  // SetStream() returns nothing, so a negative size is reported by the next parse. The call after
  // it shows that the error persists and that a null header is tolerated in that state.
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(nullptr));
  // There are four contexts, 0 to 3: 4 is the first index past them, and -1 becomes the largest
  // size_t.
  EXPECT_TRUE(vp9_parser_->GetContextRefreshCb(4).is_null());
  EXPECT_TRUE(vp9_parser_->GetContextRefreshCb(static_cast<size_t>(-1)).is_null());
}

TEST_F(Vp9ParserTest, Superframes) {
  const std::vector<uint8_t> key = MakeFrame(FrameSpec());
  FrameSpec hidden = InterFrame();
  hidden.show_frame = false;
  const std::vector<uint8_t> inter = MakeFrame(hidden);

  // The two frames are 23 and 18 bytes long, so their sizes fit into one byte and each width of
  // the index can be tried.
  for (int mag = 1; mag <= 4; ++mag) {
    SCOPED_TRACE(mag);
    vp9_parser_.reset();
    SetStream(MakeSuperframe({key, inter}, mag));
    Vp9FrameHeader fhdr;
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    // The header points into the buffer handed over, without a copy: the first frame lies at
    // offset 0, the second at 23. The index at the end counts towards neither size.
    EXPECT_EQ(buffers_.back().data(), fhdr.data);
    EXPECT_EQ(static_cast<int64_t>(key.size()), fhdr.frame_size);
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    EXPECT_EQ(buffers_.back().data() + key.size(), fhdr.data);
    EXPECT_EQ(static_cast<int64_t>(inter.size()), fhdr.frame_size);
    EXPECT_FALSE(fhdr.show_frame);
    EXPECT_EQ(Vp9Parser::kEOStream, vp9_parser_->ParseNextFrame(&fhdr));
  }
}

TEST_F(Vp9ParserTest, MalformedSuperframes) {
  const std::vector<uint8_t> key = MakeFrame(FrameSpec());
  std::vector<uint8_t> first_byte_differs = MakeSuperframe({key, key}, 1);
  // With one byte per size the index is marker, size, size, marker, so this is its first byte. It
  // turns from 0xc1 into 0xc0 and no longer matches the last.
  first_byte_differs[first_byte_differs.size() - 4] ^= 1;
  std::vector<uint8_t> too_large = MakeSuperframe({key, key}, 2);
  // With two bytes per size, the closing marker is at -1, the high byte at -2 and the low byte at
  // -3. The sizes now add up to 47 while the frames fill 46 bytes.
  too_large[too_large.size() - 3] += 1;  // The second size's low byte.
  const std::vector<uint8_t> index_only = {0xc1, 0x00, 0x00, 0xc1};
  // The marker announces two one-byte sizes and so an index of 4 bytes, but there are only 3.
  const std::vector<uint8_t> short_index = {0xc1, 0x00, 0xc1};

  // The last case, a single 0 byte, has no index at all; it fails as a frame, because its first
  // two bits are not the frame marker.
  for (const auto& data : {first_byte_differs, too_large, short_index, std::vector<uint8_t>(1, 0)}) {
    vp9_parser_.reset();
    SetStream(data);
    Vp9FrameHeader fhdr;
    EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
  }

  // Frames of size 0 are queued, and are no frame.
  vp9_parser_.reset();
  SetStream(index_only);
  Vp9FrameHeader fhdr;
  // Each of the two empty frames costs one call and one error, and only then is the stream at its
  // end.
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_EQ(Vp9Parser::kEOStream, vp9_parser_->ParseNextFrame(&fhdr));
}

TEST_F(Vp9ParserTest, InvalidUncompressedHeaders) {
  std::vector<uint8_t> bad_marker = MakeFrame(FrameSpec());
  // Turns the two marker bits from 10 into 01; the byte goes from 0x82 to 0x42.
  bad_marker[0] = (bad_marker[0] & 0x3f) | 0x40;
  std::vector<uint8_t> bad_profile = MakeFrame(FrameSpec());
  bad_profile[0] |= 0x38;  // Profile bits 1 1, then a reserved 1.
  std::vector<uint8_t> bad_sync = MakeFrame(FrameSpec());
  // Hits the middle byte of the sync code, 0x83, and makes it 0x93.
  bad_sync[2] ^= 0x10;
  FrameSpec unused_ref = InterFrame();
  // The key frame parsed first fills slot 5 as well, so this case depends on the Reset() in the
  // loop to empty it.
  unused_ref.ref_frame_idx[2] = 5;
  FrameSpec too_small = InterFrame();
  too_small.size_from_ref = false;
  // A reference may be at most twice as large as the frame: 2 * 159 = 318 falls short of 320.
  too_small.width = 159;
  FrameSpec too_large = InterFrame();
  too_large.size_from_ref = false;
  // A frame may be at most 16 times its reference: 3841 is one more than 16 * 240 = 3840.
  too_large.height = 240 * 16 + 1;
  FrameSpec no_header_size;
  no_header_size.header_size = 0;
  FrameSpec header_past_frame;
  header_past_frame.header_size = 9;
  FrameSpec too_many_tile_cols;
  too_many_tile_cols.width = 32705;  // Allows tile_cols_log2 7.
  // The width is 512 superblocks, for which the limits in MakeFrame are 3 and 7. Four ones give 3
  // + 4 = 7, one above the largest value VP9 permits.
  too_many_tile_cols.tile_cols_bits = 4;
  std::vector<uint8_t> truncated = MakeFrame(FrameSpec());
  // The cut falls after bit 80 of 113, in the middle of the loop-filter fields.
  truncated.resize(10);

  const std::vector<std::vector<uint8_t>> cases = {
      bad_marker, bad_profile, bad_sync, MakeFrame(unused_ref), MakeFrame(too_small),
      MakeFrame(too_large), MakeFrame(no_header_size), MakeFrame(header_past_frame),
      MakeFrame(too_many_tile_cols), truncated};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    vp9_parser_.reset();
    // A key frame fills slots 0 to 7 with a 320x240 frame first.
    SetStream(MakeFrame(FrameSpec()));
    Vp9FrameHeader fhdr;
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    // 3 is the position of |unused_ref| in |cases| and must follow it if the list is reordered.
    if (i == 3)
      vp9_parser_->Reset();
    SetStream(cases[i]);
    EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
  }

  // Sizes copied from a slot, half of it and 16 times it all pass.
  FrameSpec half = InterFrame();
  half.size_from_ref = false;
  half.width = 160;
  half.height = 120;
  FrameSpec sixteen_times = half;
  sixteen_times.width = 320 * 16;
  sixteen_times.height = 240 * 16;
  // Both limits are inclusive: 2 * 160 = 320 and 16 * 320 = 5120 are still allowed.
  for (const FrameSpec& spec : {InterFrame(), half, sixteen_times}) {
    vp9_parser_.reset();
    SetStream(MakeFrame(FrameSpec()));
    Vp9FrameHeader fhdr;
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    SetStream(MakeFrame(spec));
    EXPECT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  }
}

TEST_F(Vp9ParserTest, ColorConfig) {
  struct {
    int profile;
    bool twelve_bit;
    int color_space;
    int subsampling_x;
    int subsampling_y;
    int reserved_bit;
    bool ok;
    // Not looked at in rows where |ok| is false.
    int bit_depth;
  } cases[] = {
      {0, false, BT_709, 0, 0, 0, true, 8},
      {0, false, SRGB, 0, 0, 0, false, 0},  // 4:4:4 needs an odd profile.
      {1, false, BT_601, 1, 0, 0, true, 8},
      {1, false, BT_601, 1, 1, 0, false, 0},  // 4:2:0 needs an even one.
      {1, false, BT_601, 0, 0, 1, false, 0},  // Reserved bit set.
      {1, false, SRGB, 0, 0, 0, true, 8},
      {1, false, SRGB, 0, 0, 1, false, 0},
      {2, false, BT_2020, 0, 0, 0, true, 10},
      {2, true, BT_2020, 0, 0, 0, true, 12},
      {3, true, SMPTE_170, 0, 1, 0, true, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " " << c.color_space);
    vp9_parser_.reset();
    FrameSpec spec;
    spec.profile = c.profile;
    spec.twelve_bit = c.twelve_bit;
    spec.color_space = c.color_space;
    spec.subsampling_x = c.subsampling_x;
    spec.subsampling_y = c.subsampling_y;
    spec.reserved_bit = c.reserved_bit;
    SetStream(MakeFrame(spec));
    Vp9FrameHeader fhdr;
    ASSERT_EQ(c.ok ? Vp9Parser::kOk : Vp9Parser::kInvalidStream,
              vp9_parser_->ParseNextFrame(&fhdr));
    // A rejected key frame fills no slot, so there is nothing for the inter frame below to refer
    // to.
    if (!c.ok)
      continue;
    EXPECT_EQ(c.profile, fhdr.profile);
    EXPECT_EQ(c.bit_depth, fhdr.bit_depth);
    EXPECT_EQ(c.color_space, fhdr.color_space);
    // SRGB implies full range, while MakeFrame codes studio range for the others.
    EXPECT_EQ(c.color_space == SRGB, fhdr.color_range);
    const bool odd_profile = c.profile & 1;
    // Even profiles carry no subsampling bits and are always 4:2:0, so the table's zeros for them
    // are never coded.
    EXPECT_EQ(odd_profile ? c.subsampling_x : 1, fhdr.subsampling_x);
    EXPECT_EQ(odd_profile ? c.subsampling_y : 1, fhdr.subsampling_y);

    // An inter frame takes the format of its references, whose profile
    // must be its own.
    FrameSpec inter = InterFrame();
    inter.profile = c.profile;
    SetStream(MakeFrame(inter));
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    EXPECT_EQ(c.bit_depth, fhdr.bit_depth);
    EXPECT_EQ(c.color_space, fhdr.color_space);
    // Swaps 0 with 1 and 2 with 3, so the depth still fits and only the subsampling rule is at
    // odds with the stored references.
    inter.profile = c.profile ^ 1;
    SetStream(MakeFrame(inter));
    EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
  }
}

TEST_F(Vp9ParserTest, ReferencesShareOneFormat) {
  // Slot 1 takes an intra-only frame, which is BT.601 in profile 0, the
  // others a BT.709 key frame.
  FrameSpec key;
  key.color_space = BT_709;
  SetStream(MakeFrame(key));
  Vp9FrameHeader fhdr;
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  FrameSpec intra_only = InterFrame();
  intra_only.show_frame = false;
  intra_only.intra_only = true;
  // Only slot 1 is replaced; slots 0 and 2 keep the BT.709 frame.
  intra_only.refresh_frame_flags = 1 << 1;
  SetStream(MakeFrame(intra_only));
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_EQ(BT_601, vp9_parser_->context().GetRefSlot(1).color_space);

  // The default references 0, 1 and 2 now mix BT.709 with BT.601, which is refused although the
  // sizes agree.
  FrameSpec mixed = InterFrame();
  SetStream(MakeFrame(mixed));
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));

  FrameSpec same = InterFrame();
  // With all three references in slot 1 the formats agree, and the frame takes BT.601 from there.
  // It also shows that the refused frame did no harm to the slot.
  same.ref_frame_idx[0] = same.ref_frame_idx[1] = same.ref_frame_idx[2] = 1;
  SetStream(MakeFrame(same));
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_EQ(BT_601, fhdr.color_space);
}

TEST_F(Vp9ParserTest, ShowExistingFrame) {
  SetStream(MakeFrame(FrameSpec()), true);
  Vp9FrameHeader fhdr;
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  const Vp9LoopFilterParams loop_filter = vp9_parser_->context().loop_filter();

  // Marker, profile 0, show_existing_frame, slot 5, then padding.
  SetStream({0x8d, 0x00, 0x00});
  // Fills the header with ones, so a field the parser forgets to set cannot pass for the 0 or
  // false expected below.
  memset(&fhdr, 0xff, sizeof(fhdr));
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_TRUE(fhdr.show_existing_frame);
  // 0x8d is 10, 0, 0, 1, 101 in bits, and the last three make 5. The header is exactly one byte
  // long.
  EXPECT_EQ(5, fhdr.frame_to_show_map_idx);
  EXPECT_TRUE(fhdr.show_frame);
  EXPECT_EQ(0u, fhdr.header_size_in_bytes);
  EXPECT_EQ(1u, fhdr.uncompressed_header_size);
  EXPECT_FALSE(fhdr.IsKeyframe());
  // Showing a stored frame decodes nothing, so the state kept for later frames must not move.
  EXPECT_EQ(0, memcmp(&loop_filter, &vp9_parser_->context().loop_filter(), sizeof(loop_filter)));

  // After the header of such a frame only zero bytes may follow.
  SetStream({0x8d, 0x00, 0x01});
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
}

TEST_F(Vp9ParserTest, FailedFrameIsDropped) {
  // A compressed header that does not fit, then one whose marker bit is 1:
  // neither frame may come back on a later call.
  FrameSpec bad_marker;
  std::vector<uint8_t> marker_set = MakeFrame(bad_marker);
  // The first byte of the compressed header. The marker bit is decoded with even odds, and 0x80 is
  // the smallest first byte that makes it 1.
  marker_set[marker_set.size() - bad_marker.compressed_bytes] = 0x80;
  FrameSpec past_frame;
  past_frame.header_size = 9;
  for (const auto& bad : {MakeFrame(past_frame), marker_set}) {
    vp9_parser_.reset();
    // Compressed headers have to be parsed here, or the set marker bit would go unnoticed.
    SetStream(MakeSuperframe({bad, MakeFrame(InterFrame())}, 1), true);
    Vp9FrameHeader fhdr;
    EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
    // The next frame is the inter frame, which finds no reference.
    EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
    // Two frames, two errors, then the end: had the first frame been kept, this call would still
    // find something in the queue.
    EXPECT_EQ(Vp9Parser::kEOStream, vp9_parser_->ParseNextFrame(&fhdr));
  }
}

TEST_F(Vp9ParserTest, FailedHeaderLeavesStateAsItWas) {
  // A key frame out of frame-parallel mode leaves context 0 awaiting the
  // client's refresh.
  FrameSpec first;
  first.lf_ref_delta0 = 5;
  first.segmentation = true;
  first.seg_alt_q = 10;
  first.frame_parallel = false;
  SetStream(MakeFrame(first), true);
  Vp9FrameHeader fhdr;
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));

  // Copies, not references, so that the values from before the failing frame are there to compare
  // with.
  const Vp9SegmentationParams segmentation = vp9_parser_->context().segmentation();
  const Vp9LoopFilterParams loop_filter = vp9_parser_->context().loop_filter();
  EXPECT_TRUE(segmentation.enabled);
  EXPECT_EQ(5, loop_filter.ref_deltas[0]);

  // Another key frame would reset all of it, but it fails in its
  // segmentation data (a negative absolute value), after its loop filter.
  FrameSpec bad = first;
  bad.lf_ref_delta0 = 9;
  bad.lf_level = 40;
  bad.seg_absolute = true;
  // The loop filter is coded before segmentation, so by this point the parser has already read the
  // level 40 and the delta 9 that must not be kept.
  bad.seg_alt_q = -3;
  SetStream(MakeFrame(bad));
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));

  EXPECT_EQ(0, memcmp(&segmentation, &vp9_parser_->context().segmentation(),
                      sizeof(segmentation)));
  EXPECT_EQ(0, memcmp(&loop_filter, &vp9_parser_->context().loop_filter(), sizeof(loop_filter)));
  // A successful key frame would reset the contexts and end the wait; after a failed one the
  // client's refresh is still due, and its callback still on offer.
  EXPECT_TRUE(vp9_parser_->context().frame_context_manager(0).needs_client_update());
  EXPECT_FALSE(vp9_parser_->GetContextRefreshCb(0).is_null());
}

TEST_F(Vp9ParserTest, IntraOnlyFrameNeedsSavedContext) {
  // After Reset no context was saved; an intra-only frame that resets none
  // loads context 0 all the same.
  FrameSpec intra_only = InterFrame();
  intra_only.show_frame = false;
  intra_only.intra_only = true;
  intra_only.reset_frame_context = 0;
  SetStream(MakeFrame(intra_only), true);
  Vp9FrameHeader fhdr;
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));

  // Resetting its own context (2), it loads the defaults.
  intra_only.reset_frame_context = 2;
  SetStream(MakeFrame(intra_only));
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_TRUE(fhdr.IsIntra());
  EXPECT_EQ(0, memcmp(&kVp9DefaultFrameContext, &fhdr.initial_frame_context,
                      sizeof(Vp9FrameContext)));
  EXPECT_EQ(Vp9ColorSpace::BT_601, fhdr.color_space);
}

TEST_F(Vp9ParserTest, SegmentationDequantizers) {
  struct {
    int base_q_idx;
    int delta_q_y_dc;
    // The sum of base and delta, clamped to 0 to 255: 3 - 8 gives 0, 250 + 8 gives 255.
    int y_dc_index;
  } cases[] = {{3, -8, 0}, {250, 8, 255}, {100, 0, 100}};
  for (const auto& c : cases) {
    vp9_parser_.reset();
    FrameSpec spec;
    spec.base_q_idx = c.base_q_idx;
    spec.delta_q_y_dc = c.delta_q_y_dc;
    SetStream(MakeFrame(spec));
    Vp9FrameHeader fhdr;
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    const Vp9SegmentationParams& seg = vp9_parser_->context().segmentation();
    EXPECT_EQ(kDcQLookup[c.y_dc_index], seg.y_dequant[0][0]);
    // The delta applies to luma DC alone, so the AC entry follows the base index.
    EXPECT_EQ(kAcQLookup[c.base_q_idx], seg.y_dequant[0][1]);
  }

  // A segment's quantiser as a delta, and as an absolute value.
  for (bool absolute : {false, true}) {
    vp9_parser_.reset();
    FrameSpec spec;
    spec.segmentation = true;
    spec.seg_absolute = absolute;
    spec.seg_alt_q = 20;
    SetStream(MakeFrame(spec));
    Vp9FrameHeader fhdr;
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    const Vp9SegmentationParams& seg = vp9_parser_->context().segmentation();
    // As a delta the feature gives 60 + 20 = 80, as an absolute value just 20. Segment 1 has no
    // feature and stays at 60.
    EXPECT_EQ(kAcQLookup[absolute ? 20 : spec.base_q_idx + 20], seg.y_dequant[0][1]);
    EXPECT_EQ(kAcQLookup[spec.base_q_idx], seg.y_dequant[1][1]);
  }
}

TEST_F(Vp9ParserTest, LoopFilterLevels) {
  // A key frame's deltas: intra +1, last 0, golden and altref -1, modes 0.
  struct {
    int level;
    int seg_alt_lf;
    int intra;
    int last;
    int golden;
  } cases[] = {{31, 0, 32, 31, 30}, {32, 0, 34, 32, 30}, {63, 0, 63, 63, 61}, {1, 0, 2, 1, 0},
               {20, -25, 1, 0, 0}};
  // From level 32 on the deltas count double: 31 gives 31 + 1 = 32 for intra, but 32 gives 32 + 2
  // = 34. Results are clamped to 0 to 63, so 63 + 2 stays 63. In the last case the segment's -25
  // takes 20 to 0 before the deltas are added, hence 1, 0 and 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    vp9_parser_.reset();
    FrameSpec spec;
    spec.lf_level = c.level;
    spec.segmentation = c.seg_alt_lf != 0;
    spec.seg_alt_lf = c.seg_alt_lf;
    SetStream(MakeFrame(spec));
    Vp9FrameHeader fhdr;
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    const Vp9LoopFilterParams& lf = vp9_parser_->context().loop_filter();
    EXPECT_EQ(c.intra, lf.lvl[0][VP9_FRAME_INTRA][0]);
    // Intra blocks have no mode delta, so only their first entry is filled.
    EXPECT_EQ(0, lf.lvl[0][VP9_FRAME_INTRA][1]);
    EXPECT_EQ(c.last, lf.lvl[0][VP9_FRAME_LAST][0]);
    EXPECT_EQ(c.golden, lf.lvl[0][VP9_FRAME_GOLDEN][1]);
  }

  // Level 0 leaves the levels of the frame before.
  FrameSpec off = InterFrame();
  off.lf_level = 0;
  SetStream(MakeFrame(off));
  Vp9FrameHeader fhdr;
  ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
  EXPECT_EQ(0, vp9_parser_->context().loop_filter().lvl[0][VP9_FRAME_LAST][0]);
  // The last case above left 20 in segment 1, which has no feature of its own. This is the telling
  // check, as segment 0 already stood at 0.
  EXPECT_EQ(20, vp9_parser_->context().loop_filter().lvl[1][VP9_FRAME_LAST][0]);
}

}  // namespace media

namespace media {

TEST_F(Vp9ParserTest, CompressedHeaderUpdates) {
  for (bool lossless : {false, true}) {
    SCOPED_TRACE(lossless);
    vp9_parser_.reset();
    FrameSpec spec;
    // Base index 0 with no deltas makes the frame lossless. It must go with the same flag for the
    // compressed header, since a lossless one has no transform mode to read.
    spec.base_q_idx = lossless ? 0 : 60;
    spec.compressed = KeyFrameCompressedHeader(lossless);
    SetStream(MakeFrame(spec), true);
    Vp9FrameHeader fhdr;
    ASSERT_EQ(Vp9Parser::kOk, vp9_parser_->ParseNextFrame(&fhdr));
    EXPECT_EQ(lossless ? ONLY_4X4 : TX_MODE_SELECT, fhdr.compressed_header.tx_mode);
    EXPECT_EQ(0, memcmp(&kVp9DefaultFrameContext, &fhdr.initial_frame_context,
                        sizeof(Vp9FrameContext)));

    // A delta of 0 takes 128 to 124, 255 to 248 and 1 to 8; the update
    // leaves the unused band-0 entries and the larger transforms alone.
    const Vp9FrameContext& d = kVp9DefaultFrameContext;
    const Vp9FrameContext& u = fhdr.frame_context;
    EXPECT_EQ(128, d.skip_prob[1]);
    EXPECT_EQ(124, u.skip_prob[1]);
    EXPECT_EQ(d.skip_prob[0], u.skip_prob[0]);
    int seen[256] = {};
    // Walks the 4x4 coefficients as a flat run of 432 bytes, in step with the updated ones.
    const uint8_t* before = &d.coef_probs[0][0][0][0][0][0];
    const uint8_t* after = &u.coef_probs[0][0][0][0][0][0];
    for (size_t i = 0; i < sizeof(d.coef_probs[0]); ++i) {
      // A coded 0 means a step of 7, taken around the old value less one where it can go both
      // ways: 127 - 4 + 1 = 124. At the ends it goes one way, so 1 + 7 = 8 and 255 - 7 = 248.
      // Other values get -1 and are not checked.
      const int expected = before[i] == 128 ? 124 : before[i] == 255 ? 248 : before[i] == 1 ? 8 : -1;
      if (before[i] == 0) {
        EXPECT_EQ(0, after[i]);
      } else if (expected >= 0) {
        EXPECT_EQ(expected, after[i]);
      }
      seen[before[i]]++;
    }
    // Makes sure that the table holds a 1 at all; otherwise the step from 1 to 8 would go untested
    // unnoticed.
    EXPECT_GT(seen[1], 0);
    // The other three transform sizes, 3 * 432 = 1296 bytes, which got no update.
    EXPECT_EQ(0, memcmp(d.coef_probs[1], u.coef_probs[1], sizeof(d.coef_probs) * 3 / 4));
    EXPECT_EQ(0, memcmp(d.tx_probs_8x8, u.tx_probs_8x8, sizeof(d.tx_probs_8x8)));
    EXPECT_TRUE(u.IsValid());
  }
}

TEST_F(Vp9ParserTest, CompressedHeaderPaddingMustBeZero) {
  FrameSpec spec;
  spec.compressed = KeyFrameCompressedHeader(false);
  // MakeFrame announces the vector's full size, so the extra byte lies inside the compressed
  // header. The same header without it is accepted in CompressedHeaderUpdates, which leaves this
  // byte as the only cause of the error.
  spec.compressed.push_back(0x01);
  SetStream(MakeFrame(spec), true);
  Vp9FrameHeader fhdr;
  EXPECT_EQ(Vp9Parser::kInvalidStream, vp9_parser_->ParseNextFrame(&fhdr));
}

}  // namespace media
