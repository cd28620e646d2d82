/*
 * Checks VideoFrame and VideoFrameMetadata through their public calls: how frames are allocated,
 * wrapped and laid out, which formats and sizes are refused, when release callbacks run, and how
 * metadata values keep their type. The helpers at the top fill a YV12 frame, convert it to ARGB to
 * check its colour, or hash it. The texture tests put the frame in an inner block, so that leaving
 * the block destroys it, and read the callback's result afterwards. Expected offsets and sizes are
 * literal numbers that follow from plane width times rows.
 */
#include "media/base/video_frame.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/memory/aligned_memory.h"
#include "base/strings/stringprintf.h"
#include "gpu/command_buffer/common/mailbox.h"
#include "libyuv.h"
#include "media/base/video_util.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// Nonzero, so that a timestamp carried over by a wrapper can be told from a default of zero.
const base::TimeDelta kTimestamp = base::TimeDelta::FromMicroseconds(1337);

// Fills luma with white rows above |white_to_black| of the height and black
// below, chroma with neutral grey.
void InitializeYV12Frame(VideoFrame* frame, double white_to_black) {
  EXPECT_EQ(PIXEL_FORMAT_YV12, frame->format());
  // The product is truncated: for 48 rows, 0.0 gives row 0 and an all black frame, 1.0 gives row
  // 48 and an all white one, and 0.5 would give row 24.
  const int first_black_row = static_cast<int>(frame->coded_size().height() * white_to_black);
  uint8_t* y_plane = frame->data(VideoFrame::kYPlane);
  for (int row = 0; row < frame->coded_size().height(); ++row) {
    const int color = (row < first_black_row) ? 0xFF : 0x00;
    // Fills the whole stride, so any bytes past the coded width are set as well.
    memset(y_plane, color, frame->stride(VideoFrame::kYPlane));
    y_plane += frame->stride(VideoFrame::kYPlane);
  }
  uint8_t* u_plane = frame->data(VideoFrame::kUPlane);
  uint8_t* v_plane = frame->data(VideoFrame::kVPlane);
  // Steps by two luma rows for each chroma row, so 48 luma rows fill 24 chroma rows and an odd
  // height would round up.
  for (int row = 0; row < frame->coded_size().height(); row += 2) {
    memset(u_plane, 0x80, frame->stride(VideoFrame::kUPlane));
    memset(v_plane, 0x80, frame->stride(VideoFrame::kVPlane));
    u_plane += frame->stride(VideoFrame::kUPlane);
    v_plane += frame->stride(VideoFrame::kVPlane);
  }
}

// Converts |yv12_frame| to ARGB and expects every pixel to be |expect_rgb_color|.
void ExpectFrameColor(VideoFrame* yv12_frame, uint32_t expect_rgb_color) {
  ASSERT_EQ(PIXEL_FORMAT_YV12, yv12_frame->format());
  ASSERT_EQ(yv12_frame->stride(VideoFrame::kUPlane), yv12_frame->stride(VideoFrame::kVPlane));
  // The mask works as a remainder only while kFrameSizeAlignment is a power of two. These checks
  // come before the allocation, since a failed ASSERT returns from the helper at once and would
  // leak the buffer.
  ASSERT_EQ(0, yv12_frame->coded_size().width() & (VideoFrame::kFrameSizeAlignment - 1));
  ASSERT_EQ(0, yv12_frame->coded_size().height() & (VideoFrame::kFrameSizeAlignment - 1));

  const int width = yv12_frame->coded_size().width();
  const int height = yv12_frame->coded_size().height();
  const size_t bytes_per_row = width * 4u;
  uint8_t* rgb_data =
      static_cast<uint8_t*>(base::AlignedAlloc(bytes_per_row * height + 16, 32));

  libyuv::I420ToARGB(yv12_frame->data(VideoFrame::kYPlane),
                     yv12_frame->stride(VideoFrame::kYPlane),
                     yv12_frame->data(VideoFrame::kUPlane),
                     yv12_frame->stride(VideoFrame::kUPlane),
                     yv12_frame->data(VideoFrame::kVPlane),
                     yv12_frame->stride(VideoFrame::kVPlane), rgb_data, bytes_per_row, width,
                     height);

  for (int row = 0; row < height; ++row) {
    const uint32_t* rgb_row_data =
        reinterpret_cast<const uint32_t*>(rgb_data + bytes_per_row * row);
    for (int col = 0; col < width; ++col) {
      SCOPED_TRACE(base::StringPrintf("Checking (%d, %d)", row, col));
      // EXPECT rather than ASSERT, so a wrong pixel does not return before AlignedFree.
      EXPECT_EQ(expect_rgb_color, rgb_row_data[col]);
    }
  }

  base::AlignedFree(rgb_data);
}

std::string FrameMD5(const scoped_refptr<VideoFrame>& frame) {
  base::MD5Context context;
  base::MD5Init(&context);
  VideoFrame::HashFrameForTesting(&context, frame);
  base::MD5Digest digest;
  base::MD5Final(&digest, &context);
  return base::MD5DigestToBase16(digest);
}

// Allocates a 61x31 frame, fills every plane over stride x rows and expects
// the frame's hash.
void ExpectFrameExtents(VideoPixelFormat format, const char* expected_hash) {
  // Both sides are odd, so YV12 has to round both, to 62x32, and YV16 only the width, to 62x31.
  const gfx::Size size(61, 31);
  scoped_refptr<VideoFrame> frame =
      VideoFrame::CreateFrame(format, size, gfx::Rect(size), size, kTimestamp);
  ASSERT_TRUE(frame.get());

  for (size_t i = 0; i < VideoFrame::NumPlanes(format); ++i) {
    SCOPED_TRACE(base::StringPrintf("Checking plane %d", static_cast<int>(i)));
    EXPECT_TRUE(frame->data(i));
    EXPECT_TRUE(frame->stride(i));
    EXPECT_TRUE(frame->rows(i));
    EXPECT_TRUE(frame->row_bytes(i));
    // Writes to the very end of each plane, so memory tools would report a plane shorter than
    // stride times rows. With all bytes equal, the hash depends on how many bytes were hashed and
    // not on their order.
    memset(frame->data(i), 0x80, frame->stride(i) * frame->rows(i));
  }

  EXPECT_EQ(expected_hash, FrameMD5(frame));
}

// Binding a frame to the first parameter makes the callback itself hold a reference to it; the
// body only records that it ran.
void FrameNoLongerNeededCallback(const scoped_refptr<VideoFrame>& /* frame */,
                                 bool* triggered) {
  *triggered = true;
}

void TextureCallback(gpu::SyncToken* called_sync_token,
                     const gpu::SyncToken& release_sync_token) {
  *called_sync_token = release_sync_token;
}

// Plays the consumer of a texture frame: hands out one fixed token and keeps the tokens it was
// told to wait for, in order.
class SyncTokenClientImpl : public VideoFrame::SyncTokenClient {
 public:
  explicit SyncTokenClientImpl(const gpu::SyncToken& sync_token) : sync_token_(sync_token) {}
  ~SyncTokenClientImpl() override {}

  void GenerateSyncToken(gpu::SyncToken* sync_token) override { *sync_token = sync_token_; }
  void WaitSyncToken(const gpu::SyncToken& sync_token) override { waited_.push_back(sync_token); }

  const std::vector<gpu::SyncToken>& waited() const { return waited_; }

 private:
  gpu::SyncToken sync_token_;
  std::vector<gpu::SyncToken> waited_;
};

}  // namespace

TEST(VideoFrame, CreateFrame) {
  const int kWidth = 64;
  const int kHeight = 48;
  const gfx::Size size(kWidth, kHeight);

  scoped_refptr<VideoFrame> frame =
      VideoFrame::CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, kTimestamp);
  ASSERT_TRUE(frame.get());
  EXPECT_EQ(PIXEL_FORMAT_YV12, frame->format());
  EXPECT_TRUE(frame->IsMappable());
  EXPECT_FALSE(frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));

  {
    SCOPED_TRACE("");
    InitializeYV12Frame(frame.get(), 0.0f);
    // With chroma at the neutral 0x80, luma 0x00 and 0xFF clamp to 0 and 255 in each of R, G and
    // B, and alpha is 0xFF. That gives the two expected colours.
    ExpectFrameColor(frame.get(), 0xFF000000);
  }
  EXPECT_EQ("9065c841d9fca49186ef8b4ef547e79b", FrameMD5(frame));
  {
    SCOPED_TRACE("");
    InitializeYV12Frame(frame.get(), 1.0f);
    ExpectFrameColor(frame.get(), 0xFFFFFFFF);
  }
  EXPECT_EQ("911991d51438ad2e1a40ed5f6fc7c796", FrameMD5(frame));

  // An end-of-stream frame has no format, storage or size; the metadata key is what marks it.
  frame = VideoFrame::CreateEOSFrame();
  EXPECT_TRUE(frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));
  EXPECT_EQ(PIXEL_FORMAT_UNKNOWN, frame->format());
  EXPECT_EQ(VideoFrame::STORAGE_UNKNOWN, frame->storage_type());
  EXPECT_TRUE(frame->coded_size().IsEmpty());
}

TEST(VideoFrame, AllocatedLayout) {
  const gfx::Size size(320, 240);
  scoped_refptr<VideoFrame> frame =
      VideoFrame::CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, kTimestamp);
  ASSERT_TRUE(frame.get());
  EXPECT_EQ(320, frame->stride(VideoFrame::kYPlane));
  EXPECT_EQ(160, frame->stride(VideoFrame::kUPlane));
  EXPECT_EQ(160, frame->stride(VideoFrame::kVPlane));
  const uint8_t* base = frame->data(VideoFrame::kYPlane);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(base) % 32);
  // 81920 is 320 x 256, so the 240 luma rows take up room for 256. The U plane then spans 20480
  // bytes, 160 x 128, for its 120 rows.
  EXPECT_EQ(81920, frame->data(VideoFrame::kUPlane) - base);
  EXPECT_EQ(102400, frame->data(VideoFrame::kVPlane) - base);
}

TEST(VideoFrame, CreateZeroInitializedFrame) {
  const gfx::Size size(2, 2);
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateZeroInitializedFrame(
      PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, kTimestamp);
  ASSERT_TRUE(frame.get());
  EXPECT_TRUE(frame->IsMappable());
  // Looks at the first byte of each plane. A 2x2 frame has one sample in each chroma plane, so U
  // and V are covered in full.
  for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i)
    EXPECT_EQ(0, frame->data(i)[0]);
}

TEST(VideoFrame, CreateBlackFrame) {
  const int kWidth = 2;
  const int kHeight = 2;
  const uint8_t kExpectedYRow[] = {0, 0};
  // A 2x2 YV12 frame has a single sample in each chroma plane. 128 is neutral, so luma 0 shows as
  // black.
  const uint8_t kExpectedUVRow[] = {128};

  scoped_refptr<VideoFrame> frame = VideoFrame::CreateBlackFrame(gfx::Size(kWidth, kHeight));
  ASSERT_TRUE(frame.get());
  EXPECT_TRUE(frame->IsMappable());
  EXPECT_EQ(0, frame->timestamp().InMicroseconds());
  EXPECT_FALSE(frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));
  EXPECT_EQ(PIXEL_FORMAT_YV12, frame->format());
  EXPECT_EQ(kWidth, frame->coded_size().width());
  EXPECT_EQ(kHeight, frame->coded_size().height());

  const uint8_t* y_plane = frame->data(VideoFrame::kYPlane);
  for (int y = 0; y < frame->coded_size().height(); ++y) {
    EXPECT_EQ(0, memcmp(kExpectedYRow, y_plane, sizeof(kExpectedYRow)));
    y_plane += frame->stride(VideoFrame::kYPlane);
  }
  const uint8_t* u_plane = frame->data(VideoFrame::kUPlane);
  const uint8_t* v_plane = frame->data(VideoFrame::kVPlane);
  for (int y = 0; y < frame->coded_size().height() / 2; ++y) {
    EXPECT_EQ(0, memcmp(kExpectedUVRow, u_plane, sizeof(kExpectedUVRow)));
    EXPECT_EQ(0, memcmp(kExpectedUVRow, v_plane, sizeof(kExpectedUVRow)));
    u_plane += frame->stride(VideoFrame::kUPlane);
    v_plane += frame->stride(VideoFrame::kVPlane);
  }
}

TEST(VideoFrame, CreateTransparentFrame) {
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateTransparentFrame(gfx::Size(4, 2));
  ASSERT_TRUE(frame.get());
  EXPECT_EQ(PIXEL_FORMAT_YV12A, frame->format());
  // Checks the last byte of the first row: index 3 in the full-width planes, index 1 in U and V.
  // Chroma is zero here too, unlike the 128 of a black frame.
  for (size_t plane = 0; plane < VideoFrame::kMaxPlanes; ++plane)
    EXPECT_EQ(0, frame->data(plane)[frame->row_bytes(plane) - 1]) << plane;
}

TEST(VideoFrame, WrapVideoFrame) {
  const int kWidth = 4;
  const int kHeight = 4;
  const base::TimeDelta kFrameDuration = base::TimeDelta::FromMicroseconds(42);

  scoped_refptr<VideoFrame> frame;
  bool done_callback_was_run = false;
  {
    scoped_refptr<VideoFrame> wrapped_frame =
        VideoFrame::CreateBlackFrame(gfx::Size(kWidth, kHeight));
    ASSERT_TRUE(wrapped_frame.get());

    // One pixel inside the 4x4 frame, so that visible rect and natural size differ from those of
    // the wrapped frame and the checks below can tell whose values the wrapper reports.
    gfx::Rect visible_rect(1, 1, 1, 1);
    gfx::Size natural_size = visible_rect.size();
    // Set before wrapping, because the wrapper copies the metadata at that moment.
    wrapped_frame->metadata()->SetTimeDelta(VideoFrameMetadata::FRAME_DURATION, kFrameDuration);
    frame = VideoFrame::WrapVideoFrame(wrapped_frame, wrapped_frame->format(), visible_rect,
                                       natural_size);
    ASSERT_TRUE(frame.get());
    // The callback binds |wrapped_frame|, so the inner frame stays alive after the local reference
    // ends with this block.
    frame->AddDestructionObserver(
        base::Bind(&FrameNoLongerNeededCallback, wrapped_frame, &done_callback_was_run));
    EXPECT_EQ(wrapped_frame->coded_size(), frame->coded_size());
    EXPECT_EQ(wrapped_frame->data(VideoFrame::kYPlane), frame->data(VideoFrame::kYPlane));
    EXPECT_NE(wrapped_frame->visible_rect(), frame->visible_rect());
    EXPECT_EQ(visible_rect, frame->visible_rect());
    EXPECT_NE(wrapped_frame->natural_size(), frame->natural_size());
    EXPECT_EQ(natural_size, frame->natural_size());

    base::TimeDelta frame_duration;
    ASSERT_TRUE(
        frame->metadata()->GetTimeDelta(VideoFrameMetadata::FRAME_DURATION, &frame_duration));
    EXPECT_EQ(kFrameDuration, frame_duration);

    // The wrapper holds its own copy of the metadata.
    wrapped_frame->metadata()->Clear();
    EXPECT_NE(wrapped_frame->metadata()->HasKey(VideoFrameMetadata::FRAME_DURATION),
              frame->metadata()->HasKey(VideoFrameMetadata::FRAME_DURATION));
  }

  // Leaving the block dropped only the local reference to the inner frame. The observer waits for
  // the wrapper, which goes on the next line.
  EXPECT_FALSE(done_callback_was_run);
  frame = nullptr;
  EXPECT_TRUE(done_callback_was_run);
}

TEST(VideoFrame, WrapVideoFrameFormatConversions) {
  const gfx::Size size(4, 4);
  scoped_refptr<VideoFrame> yv12a =
      VideoFrame::CreateFrame(PIXEL_FORMAT_YV12A, size, gfx::Rect(size), size, kTimestamp);
  ASSERT_TRUE(yv12a.get());
  // Viewing YV12A as I420 leaves out the alpha plane and shares the other three without a copy.
  scoped_refptr<VideoFrame> i420 =
      VideoFrame::WrapVideoFrame(yv12a, PIXEL_FORMAT_I420, gfx::Rect(size), size);
  ASSERT_TRUE(i420.get());
  EXPECT_EQ(kTimestamp, i420->timestamp());
  for (size_t plane = 0; plane < 3; ++plane)
    EXPECT_EQ(yv12a->data(plane), i420->data(plane));

  scoped_refptr<VideoFrame> yv12 = VideoFrame::CreateBlackFrame(size);
  // YV12 to I420 is refused, although both have three planes of the same sizes.
  EXPECT_FALSE(VideoFrame::WrapVideoFrame(yv12, PIXEL_FORMAT_I420, gfx::Rect(size), size));
}

TEST(VideoFrame, CheckFrameExtents) {
  // Each call checks the plane extents and then the hash of the frame.
  ExpectFrameExtents(PIXEL_FORMAT_YV12, "8e5d54cb23cd0edca111dd35ffb6ff05");
  ExpectFrameExtents(PIXEL_FORMAT_YV16, "cce408a044b212db42a10dfec304b3ef");
}

// The release callback of a texture frame runs with the frame's release sync
// token, which nobody set here.
TEST(VideoFrame, TextureNoLongerNeededCallbackIsCalled) {
  // Starts with data in it, so the final check passes only if the callback ran and overwrote it
  // with an empty token.
  gpu::SyncToken called_sync_token(gpu::CommandBufferNamespace::GPU_IO, 0,
                                   gpu::CommandBufferId::FromUnsafeValue(1), 1);
  {
    gpu::MailboxHolder holders[VideoFrame::kMaxPlanes] = {
        gpu::MailboxHolder(gpu::Mailbox::Generate(), gpu::SyncToken(), 5)};
    scoped_refptr<VideoFrame> frame = VideoFrame::WrapNativeTextures(
        PIXEL_FORMAT_ARGB, holders, base::Bind(&TextureCallback, &called_sync_token),
        gfx::Size(10, 10), gfx::Rect(10, 10), gfx::Size(10, 10), base::TimeDelta());
    ASSERT_TRUE(frame.get());
    EXPECT_EQ(PIXEL_FORMAT_ARGB, frame->format());
    EXPECT_EQ(VideoFrame::STORAGE_OPAQUE, frame->storage_type());
    EXPECT_TRUE(frame->HasTextures());
  }
  EXPECT_FALSE(called_sync_token.HasData());
}

// Mailbox holders read back unchanged and the release callback gets the
// token that the consumer generated.
TEST(VideoFrame, TexturesNoLongerNeededCallbackAfterTakingAndReleasingMailboxes) {
  const int kPlanesNum = 3;
  gpu::Mailbox mailbox[kPlanesNum];
  for (int i = 0; i < kPlanesNum; ++i)
    mailbox[i].name[0] = 50 + 1;
  gpu::SyncToken sync_token(gpu::CommandBufferNamespace::GPU_IO, 0,
                            gpu::CommandBufferId::FromUnsafeValue(0x123), 7);
  sync_token.SetVerifyFlush();
  const uint32_t target = 9;
  // Same namespace and command buffer as |sync_token|; the release count differs, 111 against 7,
  // so the checks below can tell the two apart.
  gpu::SyncToken release_sync_token(gpu::CommandBufferNamespace::GPU_IO, 0,
                                    gpu::CommandBufferId::FromUnsafeValue(0x123), 111);
  release_sync_token.SetVerifyFlush();

  // Declared outside the block because the callback writes to it while the frame is being
  // destroyed.
  gpu::SyncToken called_sync_token;
  {
    gpu::MailboxHolder holders[VideoFrame::kMaxPlanes] = {
        gpu::MailboxHolder(mailbox[VideoFrame::kYPlane], sync_token, target),
        gpu::MailboxHolder(mailbox[VideoFrame::kUPlane], sync_token, target),
        gpu::MailboxHolder(mailbox[VideoFrame::kVPlane], sync_token, target),
    };
    scoped_refptr<VideoFrame> frame = VideoFrame::WrapNativeTextures(
        PIXEL_FORMAT_I420, holders, base::Bind(&TextureCallback, &called_sync_token),
        gfx::Size(10, 10), gfx::Rect(10, 10), gfx::Size(10, 10), base::TimeDelta());
    ASSERT_TRUE(frame.get());

    EXPECT_EQ(VideoFrame::STORAGE_OPAQUE, frame->storage_type());
    EXPECT_EQ(PIXEL_FORMAT_I420, frame->format());
    EXPECT_EQ(3u, VideoFrame::NumPlanes(frame->format()));
    EXPECT_TRUE(frame->HasTextures());
    for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i) {
      const gpu::MailboxHolder& mailbox_holder = frame->mailbox_holder(i);
      EXPECT_EQ(mailbox[i].name[0], mailbox_holder.mailbox.name[0]);
      EXPECT_EQ(target, mailbox_holder.texture_target);
      EXPECT_EQ(sync_token, mailbox_holder.sync_token);
    }

    SyncTokenClientImpl client(release_sync_token);
    // The first update finds no earlier release token, so the client hands one out and waits for
    // nothing. The holders keep their own |sync_token|.
    frame->UpdateReleaseSyncToken(&client);
    EXPECT_TRUE(client.waited().empty());
    EXPECT_EQ(sync_token, frame->mailbox_holder(VideoFrame::kYPlane).sync_token);

    // A second consumer waits on the first one's token.
    frame->UpdateReleaseSyncToken(&client);
    // The client returns the same token on each call, so the token waited for and the one passed
    // to the release callback are equal here.
    ASSERT_EQ(1u, client.waited().size());
    EXPECT_EQ(release_sync_token, client.waited()[0]);
  }
  EXPECT_EQ(release_sync_token, called_sync_token);
}

TEST(VideoFrame, WrapNativeTexturesRejectsUnsupportedFormat) {
  gpu::MailboxHolder holders[VideoFrame::kMaxPlanes] = {
      gpu::MailboxHolder(gpu::Mailbox::Generate(), gpu::SyncToken(), 5)};
  EXPECT_FALSE(VideoFrame::WrapNativeTextures(PIXEL_FORMAT_YV12, holders,
                                              VideoFrame::ReleaseMailboxCB(), gfx::Size(10, 10),
                                              gfx::Rect(10, 10), gfx::Size(10, 10),
                                              base::TimeDelta()));
}

TEST(VideoFrame, WrapExternalDataLayout) {
  // 4x2 I420 needs 8 luma bytes and two 2x1 chroma planes of 2 bytes each: 12 in all, with U at 8
  // and V at 10. The frame does not own the buffer, which must outlive it.
  uint8_t buffer[12] = {};
  scoped_refptr<VideoFrame> frame =
      VideoFrame::WrapExternalData(PIXEL_FORMAT_I420, gfx::Size(4, 2), gfx::Rect(4, 2),
                                   gfx::Size(4, 2), buffer, sizeof(buffer), kTimestamp);
  ASSERT_TRUE(frame.get());
  EXPECT_EQ(VideoFrame::STORAGE_UNOWNED_MEMORY, frame->storage_type());
  EXPECT_EQ(buffer, frame->data(VideoFrame::kYPlane));
  EXPECT_EQ(buffer + 8, frame->data(VideoFrame::kUPlane));
  EXPECT_EQ(buffer + 10, frame->data(VideoFrame::kVPlane));
  EXPECT_EQ(4, frame->stride(VideoFrame::kYPlane));
  EXPECT_EQ(2, frame->stride(VideoFrame::kUPlane));
  EXPECT_EQ(2, frame->stride(VideoFrame::kVPlane));

  // NV12 of this size would also fit in 12 bytes, so the refusal comes from the format.
  EXPECT_FALSE(VideoFrame::WrapExternalData(PIXEL_FORMAT_NV12, gfx::Size(4, 2), gfx::Rect(4, 2),
                                            gfx::Size(4, 2), buffer, sizeof(buffer),
                                            kTimestamp));
}

// Odd sizes round the chroma planes up so the last chroma sample of each row
// and the last chroma row stay inside the buffer and apart from each other.
TEST(VideoFrame, WrapExternalDataOddSize) {
  const gfx::Size size(5, 3);
  // 15 luma bytes and two 3x2 chroma planes.
  std::vector<uint8_t> buffer(27);
  scoped_refptr<VideoFrame> frame = VideoFrame::WrapExternalData(
      PIXEL_FORMAT_I420, size, gfx::Rect(size), size, buffer.data(), buffer.size(), kTimestamp);
  ASSERT_TRUE(frame.get());
  // Half of 5 columns rounds up to 3, and half of 3 rows to 2. U covers bytes 15 to 20 and V bytes
  // 21 to 26. Luma itself stays at 5x3; rounding it to 6x4 would put U at 24.
  EXPECT_EQ(3, frame->stride(VideoFrame::kUPlane));
  EXPECT_EQ(buffer.data() + 15, frame->data(VideoFrame::kUPlane));
  EXPECT_EQ(buffer.data() + 21, frame->data(VideoFrame::kVPlane));
  EXPECT_EQ(buffer.data() + buffer.size(),
            frame->data(VideoFrame::kVPlane) +
                frame->stride(VideoFrame::kVPlane) * frame->rows(VideoFrame::kVPlane));
}

// A buffer smaller than the layout is refused instead of read past its end.
TEST(VideoFrame, WrapExternalStorageRejectsShortBuffer) {
  // |needed| is the exact layout size: 8 + 2 + 2, then 15 + 6 + 6, then 3 x 2 samples of two
  // bytes. Each case passes with that size and fails with one byte less, which fixes the limit
  // from both sides.
  const struct {
    VideoPixelFormat format;
    gfx::Size size;
    size_t needed;
  } kCases[] = {
      {PIXEL_FORMAT_I420, gfx::Size(4, 2), 12},
      {PIXEL_FORMAT_I420, gfx::Size(5, 3), 27},
      {PIXEL_FORMAT_Y16, gfx::Size(3, 2), 12},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(VideoPixelFormatToString(c.format) + " " + c.size.ToString());
    std::vector<uint8_t> buffer(c.needed);
    EXPECT_TRUE(VideoFrame::WrapExternalData(c.format, c.size, gfx::Rect(c.size), c.size,
                                             buffer.data(), c.needed, kTimestamp));
    EXPECT_FALSE(VideoFrame::WrapExternalData(c.format, c.size, gfx::Rect(c.size), c.size,
                                              buffer.data(), c.needed - 1, kTimestamp));
  }
}

TEST(VideoFrame, VisibleDataIsAlignedToChromaSamples) {
  const gfx::Size size(16, 16);
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
      PIXEL_FORMAT_I420, size, gfx::Rect(3, 5, 8, 8), gfx::Size(8, 8), kTimestamp);
  ASSERT_TRUE(frame.get());
  // The visible origin (3, 5) is taken down to (2, 4).
  EXPECT_EQ(frame->data(VideoFrame::kYPlane) + 4 * frame->stride(VideoFrame::kYPlane) + 2,
            frame->visible_data(VideoFrame::kYPlane));
  // Chroma holds one sample per 2x2 luma pixels, so luma (2, 4) is chroma (1, 2). No whole chroma
  // sample begins at (3, 5) itself.
  EXPECT_EQ(frame->data(VideoFrame::kUPlane) + 2 * frame->stride(VideoFrame::kUPlane) + 1,
            frame->visible_data(VideoFrame::kUPlane));
}

TEST(VideoFrame, IsValidConfig_OddCodedSize) {
  // Odd sizes are valid for all formats. Odd formats may be internally
  // rounded by allocation.
  const gfx::Size odd_size(677, 288);
  EXPECT_TRUE(VideoFrame::IsValidConfig(PIXEL_FORMAT_I420, VideoFrame::STORAGE_OWNED_MEMORY,
                                        odd_size, gfx::Rect(odd_size), odd_size));
  EXPECT_TRUE(VideoFrame::IsValidConfig(PIXEL_FORMAT_YV24, VideoFrame::STORAGE_OWNED_MEMORY,
                                        odd_size, gfx::Rect(odd_size), odd_size));
}

TEST(VideoFrame, IsValidConfigLimits) {
  const gfx::Size size(64, 48);
  // Each refused case has one thing wrong. 32768 is too wide, though the area is just 65536
  // pixels; 16385 x 16384 is refused with both sides well below that, at 16384 pixels more than
  // 2^28; a visible rect at x = 1 with width 64 ends at 65, past the coded 64. An empty natural
  // size is refused for owned memory but accepted for opaque storage.
  const struct {
    const char* name;
    VideoFrame::StorageType storage;
    gfx::Size coded_size;
    gfx::Rect visible_rect;
    gfx::Size natural_size;
    bool valid;
  } kCases[] = {
      {"plain", VideoFrame::STORAGE_OWNED_MEMORY, size, gfx::Rect(size), size, true},
      {"wide", VideoFrame::STORAGE_OWNED_MEMORY, gfx::Size(32768, 2), gfx::Rect(2, 2), size,
       false},
      {"area", VideoFrame::STORAGE_OWNED_MEMORY, gfx::Size(16385, 16384), gfx::Rect(2, 2), size,
       false},
      {"visible past coded", VideoFrame::STORAGE_OWNED_MEMORY, size, gfx::Rect(1, 0, 64, 48),
       size, false},
      {"empty natural", VideoFrame::STORAGE_OWNED_MEMORY, size, gfx::Rect(size), gfx::Size(),
       false},
      {"opaque empty natural", VideoFrame::STORAGE_OPAQUE, size, gfx::Rect(size), gfx::Size(),
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.valid, VideoFrame::IsValidConfig(PIXEL_FORMAT_YV12, c.storage, c.coded_size,
                                                 c.visible_rect, c.natural_size));
  }
  // These are the values an end-of-stream frame carries, unknown format and storage with empty
  // sizes, and they count as valid.
  EXPECT_TRUE(VideoFrame::IsValidConfig(PIXEL_FORMAT_UNKNOWN, VideoFrame::STORAGE_UNKNOWN,
                                        gfx::Size(), gfx::Rect(), gfx::Size()));
}

TEST(VideoFrame, CreateFrame_OddWidth) {
  // Odd sizes are non-standard for YUV formats; the frame is rounded to the
  // format's chroma sample size.
  const gfx::Size odd_size(677, 288);
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
      PIXEL_FORMAT_I420, odd_size, gfx::Rect(odd_size), odd_size, base::TimeDelta());
  ASSERT_TRUE(frame.get());
  // 677 goes up to 678, since I420 has one chroma column for two luma columns. YV24 has one for
  // each and keeps 677 below.
  EXPECT_EQ(678, frame->coded_size().width());

  frame = VideoFrame::CreateFrame(PIXEL_FORMAT_YV24, odd_size, gfx::Rect(odd_size), odd_size,
                                  base::TimeDelta());
  ASSERT_TRUE(frame.get());
  EXPECT_EQ(677, frame->coded_size().width());
}

TEST(VideoFrame, CreateFrameRejectsPackedFormatsAndBadConfigs) {
  const gfx::Size size(8, 8);
  // ARGB has an allocation size, but CreateFrame does not make such frames. The second call has a
  // supported format and fails on the empty natural size alone.
  EXPECT_FALSE(
      VideoFrame::CreateFrame(PIXEL_FORMAT_ARGB, size, gfx::Rect(size), size, kTimestamp));
  EXPECT_FALSE(VideoFrame::CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(size), gfx::Size(),
                                       kTimestamp));
}

// A padded frame keeps its coded size; each plane holds the padded size at
// an aligned start and stride, with the spare bytes before the next plane.
// Paddings it cannot lay out are refused.
TEST(VideoFrame, CreateZeroInitializedPaddedFrame) {
  const gfx::Size size(33, 17);
  VideoFrame::Padding padding;
  padding.size = gfx::Size(64, 32);
  padding.alignment = 64;
  padding.tail = 79;
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateZeroInitializedPaddedFrame(
      PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, kTimestamp, padding);
  ASSERT_TRUE(frame);
  // The odd 33x17 goes up to 34x18 as YV12 requires; the 64x32 in |padding.size| widens the memory
  // and not the reported size.
  EXPECT_EQ(gfx::Size(34, 18), frame->coded_size());
  for (size_t plane = 0; plane < 3; ++plane) {
    SCOPED_TRACE(plane);
    // The padded size, halved both ways for chroma. A chroma row of 32 bytes still gets a stride
    // of at least 64, because strides are multiples of the alignment.
    const int rows = plane ? 16 : 32;
    const int row_bytes = plane ? 32 : 64;
    EXPECT_EQ(0, frame->stride(plane) % 64);
    EXPECT_GE(frame->stride(plane), row_bytes);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(frame->data(plane)) % 64);
    const uint8_t* start = frame->data(plane);
    // The plane's own bytes plus the tail. With a stride of 64, luma ends at 64 x 32 + 79 = 2127,
    // so U cannot start before 2176, the next multiple of 64.
    const uint8_t* end = start + frame->stride(plane) * rows + padding.tail;
    if (plane < 2) {
      EXPECT_LE(end, frame->data(plane + 1));
    }
    // The bytes are unsigned, so a maximum of zero means that every byte is zero, the tail
    // included.
    EXPECT_EQ(0, *std::max_element(start, end));
  }

  // Each row changes one value of the accepted 64x32, 64, 79: alignment 48, alignment 8192, tail
  // 8192, then width 40000. The refusal is therefore due to that value.
  const struct {
    int width;
    int height;
    size_t alignment;
    size_t tail;
  } kRefused[] = {
      {64, 32, 48, 79}, {64, 32, 8192, 79}, {64, 32, 64, 8192}, {40000, 32, 64, 79},
  };
  for (const auto& r : kRefused) {
    padding.size = gfx::Size(r.width, r.height);
    padding.alignment = r.alignment;
    padding.tail = r.tail;
    EXPECT_FALSE(VideoFrame::CreateZeroInitializedPaddedFrame(
        PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, kTimestamp, padding))
        << r.width << "x" << r.height << " " << r.alignment << " " << r.tail;
  }
}

TEST(VideoFrame, UniqueIdsAreConsecutive) {
  scoped_refptr<VideoFrame> first = VideoFrame::CreateEOSFrame();
  scoped_refptr<VideoFrame> second = VideoFrame::CreateEOSFrame();
  // The two frames have no object in common, so the ids come from a shared counter; a frame made
  // between the two calls would break the equality.
  EXPECT_EQ(first->unique_id() + 1, second->unique_id());
}

TEST(VideoFrame, ConfigToString) {
  const gfx::Size size(320, 240);
  EXPECT_EQ(
      "format:PIXEL_FORMAT_I420 storage_type:OWNED_MEMORY coded_size:320x240 "
      "visible_rect:0,0 320x240 natural_size:320x240",
      VideoFrame::ConfigToString(PIXEL_FORMAT_I420, VideoFrame::STORAGE_OWNED_MEMORY, size,
                                 gfx::Rect(size), size));
}

TEST(VideoFrame, ColorSpaceFromMetadata) {
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateBlackFrame(gfx::Size(2, 2));
  EXPECT_EQ(gfx::ColorSpace(), frame->ColorSpace());
  frame->metadata()->SetInteger(VideoFrameMetadata::COLOR_SPACE, COLOR_SPACE_HD_REC709);
  EXPECT_EQ(gfx::ColorSpace::CreateREC709(), frame->ColorSpace());
  frame->metadata()->SetInteger(VideoFrameMetadata::COLOR_SPACE, COLOR_SPACE_UNSPECIFIED);
  EXPECT_EQ(gfx::ColorSpace(), frame->ColorSpace());
  // A colour space that was set wins over the metadata.
  frame->metadata()->SetInteger(VideoFrameMetadata::COLOR_SPACE, COLOR_SPACE_JPEG);
  frame->set_color_space(gfx::ColorSpace::CreateREC601());
  EXPECT_EQ(gfx::ColorSpace::CreateREC601(), frame->ColorSpace());
}

TEST(VideoFrame, AllocationSize_OddSize) {
  // At 3x5 the YUV formats are rounded to 4x6 first, which gives 24 luma samples, while RGB, Y8
  // and Y16 stay at 15 pixels.
  const gfx::Size size(3, 5);

  for (unsigned int i = 1u; i <= PIXEL_FORMAT_MAX; ++i) {
    const VideoPixelFormat format = static_cast<VideoPixelFormat>(i);
    const size_t allocation_size = VideoFrame::AllocationSize(format, size);
    // There is no default label: a format without a case passes unchecked, so a new one needs a
    // case here.
    switch (format) {
      case PIXEL_FORMAT_YUV444P9:
      case PIXEL_FORMAT_YUV444P10:
      case PIXEL_FORMAT_YUV444P12:
        // 3 planes of 24 samples; formats of 9 to 12 bits take two bytes a sample.
        EXPECT_EQ(144u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_YUV422P9:
      case PIXEL_FORMAT_YUV422P10:
      case PIXEL_FORMAT_YUV422P12:
        // 24 luma samples and two planes of 12, at two bytes each.
        EXPECT_EQ(96u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_YV24:
      case PIXEL_FORMAT_YUV420P9:
      case PIXEL_FORMAT_YUV420P10:
      case PIXEL_FORMAT_YUV420P12:
        // Two ways to the same number: YV24 has 3 x 24 samples of one byte, the 4:2:0 formats 24 +
        // 6 + 6 samples of two bytes.
        EXPECT_EQ(72u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_YV12A:
      case PIXEL_FORMAT_ARGB:
      case PIXEL_FORMAT_XRGB:
      case PIXEL_FORMAT_RGB32:
        // YV12A adds a full-size alpha plane: 24 + 6 + 6 + 24. The RGB formats here take four
        // bytes for each of 15 pixels.
        EXPECT_EQ(60u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_RGB24:
        EXPECT_EQ(45u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_YV16:
      case PIXEL_FORMAT_UYVY:
      case PIXEL_FORMAT_YUY2:
      case PIXEL_FORMAT_I422:
        // 24 + 12 + 12 for the planar formats; the packed ones hold two bytes for each of 24
        // pixels.
        EXPECT_EQ(48u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_I420:
      case PIXEL_FORMAT_YV12:
      case PIXEL_FORMAT_NV12:
      case PIXEL_FORMAT_NV21:
      case PIXEL_FORMAT_MT21:
        // 24 + 6 + 6, or 24 and one plane of 12 where U and V are interleaved.
        EXPECT_EQ(36u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_Y8:
        EXPECT_EQ(15u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_Y16:
        EXPECT_EQ(30u, allocation_size) << VideoPixelFormatToString(format);
        break;
      case PIXEL_FORMAT_MJPEG:
        // Compressed data has no size that follows from the picture size.
        EXPECT_EQ(0u, allocation_size);
        break;
      case PIXEL_FORMAT_UNKNOWN:
        break;
    }
  }
}

TEST(VideoFrame, PlaneGeometry) {
  EXPECT_EQ(gfx::Size(678, 288),
            VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_I420, gfx::Size(677, 288)));
  EXPECT_EQ(gfx::Size(677, 288),
            VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_YV24, gfx::Size(677, 288)));
  EXPECT_EQ(gfx::Size(62, 32),
            VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_YV12, gfx::Size(61, 31)));
  // YV16 halves only the width for chroma, so the odd height stays 31.
  EXPECT_EQ(gfx::Size(62, 31),
            VideoFrame::DetermineAlignedSize(PIXEL_FORMAT_YV16, gfx::Size(61, 31)));

  // The width counts bytes: NV12 keeps 32 U and 32 V bytes side by side in each of its 24 chroma
  // rows.
  EXPECT_EQ(gfx::Size(64, 24), VideoFrame::PlaneSize(PIXEL_FORMAT_NV12, 1, gfx::Size(64, 48)));
  EXPECT_EQ(gfx::Size(31, 16), VideoFrame::PlaneSize(PIXEL_FORMAT_YV12, 1, gfx::Size(61, 31)));
  // Columns rounds to the sample size only; PlaneSize rounds to even first.
  EXPECT_EQ(61u, VideoFrame::Columns(0, PIXEL_FORMAT_I420, 61));
  EXPECT_EQ(gfx::Size(62, 32), VideoFrame::PlaneSize(PIXEL_FORMAT_I420, 0, gfx::Size(61, 31)));
  // 61 columns give 31 chroma samples, at two bytes each.
  EXPECT_EQ(62u, VideoFrame::RowBytes(1, PIXEL_FORMAT_YUV420P10, 61));

  EXPECT_TRUE(VideoFrame::IsValidPlane(3, PIXEL_FORMAT_YV12A));
  EXPECT_FALSE(VideoFrame::IsValidPlane(3, PIXEL_FORMAT_I420));
  EXPECT_EQ(1u, VideoFrame::NumPlanes(PIXEL_FORMAT_Y16));
  EXPECT_EQ(gfx::Size(2, 1), VideoFrame::CommonAlignment(PIXEL_FORMAT_I422));
}

TEST(VideoFrameDeathTest, GeometryOfUnknownFormatIsFatal) {
  // EXPECT_DEATH runs the call in a child process and matches the text it writes to stderr, so the
  // wording of the fatal message matters here.
  EXPECT_DEATH(VideoFrame::NumPlanes(PIXEL_FORMAT_UNKNOWN), "Unsupported video frame format");
  EXPECT_DEATH(VideoFrame::PlaneSize(PIXEL_FORMAT_I420, 3, gfx::Size(2, 2)), "IsValidPlane");
}

TEST(VideoFrameMetadata, SetAndThenGetAllKeysForAllTypes) {
  VideoFrameMetadata metadata;

  // Each type goes through the same round with each key: absent, set, present, read back, cleared.
  // Without the clearing, the next absent check would fail on the value left by the type before.
  for (int i = 0; i < VideoFrameMetadata::NUM_KEYS; ++i) {
    const VideoFrameMetadata::Key key = static_cast<VideoFrameMetadata::Key>(i);

    EXPECT_FALSE(metadata.HasKey(key));
    metadata.SetBoolean(key, true);
    EXPECT_TRUE(metadata.HasKey(key));
    bool bool_value = false;
    EXPECT_TRUE(metadata.GetBoolean(key, &bool_value));
    EXPECT_TRUE(bool_value);
    metadata.Clear();

    EXPECT_FALSE(metadata.HasKey(key));
    metadata.SetInteger(key, i);
    EXPECT_TRUE(metadata.HasKey(key));
    // Keys count up from 0, so a getter that reported success without writing would leave a value
    // that no key expects.
    int int_value = -999;
    EXPECT_TRUE(metadata.GetInteger(key, &int_value));
    EXPECT_EQ(i, int_value);
    metadata.Clear();

    EXPECT_FALSE(metadata.HasKey(key));
    metadata.SetDouble(key, 3.14 * i);
    EXPECT_TRUE(metadata.HasKey(key));
    double double_value = -999.99;
    EXPECT_TRUE(metadata.GetDouble(key, &double_value));
    EXPECT_EQ(3.14 * i, double_value);
    metadata.Clear();

    EXPECT_FALSE(metadata.HasKey(key));
    // 0xFE and 0xFF never occur in UTF-8, so this checks that a string is kept as raw bytes.
    metadata.SetString(key, base::StringPrintf("\xfe%d\xff", i));
    EXPECT_TRUE(metadata.HasKey(key));
    std::string string_value;
    EXPECT_TRUE(metadata.GetString(key, &string_value));
    EXPECT_EQ(base::StringPrintf("\xfe%d\xff", i), string_value);
    metadata.Clear();

    EXPECT_FALSE(metadata.HasKey(key));
    metadata.SetTimeDelta(key, base::TimeDelta::FromInternalValue(42 + i));
    EXPECT_TRUE(metadata.HasKey(key));
    base::TimeDelta delta_value;
    EXPECT_TRUE(metadata.GetTimeDelta(key, &delta_value));
    EXPECT_EQ(base::TimeDelta::FromInternalValue(42 + i), delta_value);
    metadata.Clear();

    EXPECT_FALSE(metadata.HasKey(key));
    // ~0 is -1, so key 0 stores -1, key 1 stores 0 and later keys go up from there.
    metadata.SetTimeTicks(key, base::TimeTicks::FromInternalValue(~(0LL) + i));
    EXPECT_TRUE(metadata.HasKey(key));
    base::TimeTicks ticks_value;
    EXPECT_TRUE(metadata.GetTimeTicks(key, &ticks_value));
    EXPECT_EQ(base::TimeTicks::FromInternalValue(~(0LL) + i), ticks_value);
    metadata.Clear();

    EXPECT_FALSE(metadata.HasKey(key));
    metadata.SetValue(key, base::Value::CreateNullValue());
    EXPECT_TRUE(metadata.HasKey(key));
    const base::Value* const null_value = metadata.GetValue(key);
    ASSERT_TRUE(null_value);
    EXPECT_EQ(base::Value::Type::NULL_TYPE, null_value->GetType());
    metadata.Clear();
  }
}

TEST(VideoFrameMetadata, PassMetadataViaIntermediary) {
  VideoFrameMetadata expected;
  for (int i = 0; i < VideoFrameMetadata::NUM_KEYS; ++i) {
    const VideoFrameMetadata::Key key = static_cast<VideoFrameMetadata::Key>(i);
    // Each key gets its own number as value, so a merge that mixed keys up would show.
    expected.SetInteger(key, i);
  }

  VideoFrameMetadata result;
  result.MergeMetadataFrom(&expected);

  for (int i = 0; i < VideoFrameMetadata::NUM_KEYS; ++i) {
    const VideoFrameMetadata::Key key = static_cast<VideoFrameMetadata::Key>(i);
    int value = -1;
    EXPECT_TRUE(result.GetInteger(key, &value));
    EXPECT_EQ(i, value);
  }
}

TEST(VideoFrameMetadata, TypesDoNotCrossOver) {
  VideoFrameMetadata metadata;
  const VideoFrameMetadata::Key kKey = VideoFrameMetadata::FRAME_RATE;

  metadata.SetInteger(kKey, 1);
  EXPECT_FALSE(metadata.IsTrue(kKey));
  double double_value = 0;
  // The conversion goes one way: integer 1 reads back as the double 1.0, but the 2.5 stored below
  // does not read as an integer and leaves the 7 in place.
  EXPECT_TRUE(metadata.GetDouble(kKey, &double_value));
  EXPECT_EQ(1.0, double_value);
  EXPECT_FALSE(metadata.IsTrue(VideoFrameMetadata::END_OF_STREAM));

  metadata.SetDouble(kKey, 2.5);
  int int_value = 7;
  EXPECT_FALSE(metadata.GetInteger(kKey, &int_value));
  EXPECT_EQ(7, int_value);

  // Time values are 8-byte blobs; a blob of another size is not a time.
  const int64_t kRaw = 0x0102030405060708;
  // Copies the eight bytes in host order, the order in which the getter has to read them for the
  // raw value to match.
  metadata.SetString(kKey, std::string(reinterpret_cast<const char*>(&kRaw), 8));
  base::TimeDelta delta;
  EXPECT_TRUE(metadata.GetTimeDelta(kKey, &delta));
  EXPECT_EQ(kRaw, delta.ToInternalValue());
  metadata.SetString(kKey, std::string(7, 'x'));
  EXPECT_FALSE(metadata.GetTimeDelta(kKey, &delta));
}

TEST(VideoFrameMetadataDeathTest, KeyPastTheEndIsFatal) {
  VideoFrameMetadata metadata;
  // NUM_KEYS is the number of keys and so the first value past the last one; reading and writing
  // both stop on it.
  EXPECT_DEATH(metadata.HasKey(VideoFrameMetadata::NUM_KEYS), "NUM_KEYS");
  EXPECT_DEATH(metadata.SetBoolean(VideoFrameMetadata::NUM_KEYS, true), "NUM_KEYS");
}

}  // namespace media
