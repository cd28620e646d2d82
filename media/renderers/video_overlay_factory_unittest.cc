/*
 * Checks which requests get a texture-backed overlay frame and which get the black one. The
 * fixture joins a fake GL interface to mock GPU factories on the test's own message loop; the
 * image count in the fake then shows whether a texture was built, even when the frame returned is
 * black.
 */
#include "media/renderers/video_overlay_factory.h"

#include "base/message_loop/message_loop.h"
#include "gmock/gmock.h"
#include "gpu/command_buffer/client/gles2_interface_stub.h"
#include "gtest/gtest.h"
#include "media/base/video_frame.h"
#include "media/renderers/mock_gpu_video_accelerator_factories.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

using testing::Return;

namespace media {

namespace {

// Hands out one image and counts the images made.
class OverlayGLES2Interface : public gpu::gles2::GLES2InterfaceStub {
 public:
  // Any id but 0 makes the texture valid. The count tells a texture that was never tried from one
  // that was reused.
  GLuint CreateImageORBELLE(ClientBuffer, GLsizei, GLsizei, GLenum) override {
    ++images_created;
    return 1;
  }
  // Writes the same name each time, so equal mailboxes alone don't prove sharing; the image count
  // does.
  void GenMailboxORBELLE(GLbyte* mailbox) override { mailbox[0] = 42; }

  int images_created = 0;
};

}  // namespace

class VideoOverlayFactoryTest : public testing::Test {
 protected:
  VideoOverlayFactoryTest() : gpu_factories_(&gl_) {
    // Texture CHECKs that it runs on this task runner, so the mock must return the loop of the
    // test thread.
    ON_CALL(gpu_factories_, GetTaskRunner()).WillByDefault(Return(message_loop_.task_runner()));
  }

  // A black frame is told from an overlay frame by having no textures. The ASSERT stops only this
  // helper, but that is enough to keep a null frame from being dereferenced.
  static void ExpectBlack(const scoped_refptr<VideoFrame>& frame) {
    ASSERT_TRUE(frame);
    EXPECT_EQ(gfx::Size(1, 1), frame->natural_size());
    EXPECT_FALSE(frame->HasTextures());
  }

  // Declared first, so that the loop outlives the mock that refers to its task runner; likewise
  // gl_ comes before gpu_factories_, which takes its address.
  base::MessageLoop message_loop_;
  OverlayGLES2Interface gl_;
  testing::NiceMock<MockGpuVideoAcceleratorFactories> gpu_factories_;
};

TEST_F(VideoOverlayFactoryTest, EmptySizeGivesBlackFrameWithoutTexture) {
  VideoOverlayFactory factory(&gpu_factories_);
  // One zero side is enough to make a size empty, so each side is tried alone.
  for (const gfx::Size& size : {gfx::Size(), gfx::Size(0, 480), gfx::Size(640, 0)})
    ExpectBlack(factory.CreateFrame(size));
  EXPECT_EQ(0, gl_.images_created);
}

TEST_F(VideoOverlayFactoryTest, NoFactoriesGiveBlackFrame) {
  VideoOverlayFactory factory(nullptr);
  ExpectBlack(factory.CreateFrame(gfx::Size(640, 480)));
}

TEST_F(VideoOverlayFactoryTest, OverlayFramesShareOneTexture) {
  VideoOverlayFactory factory(&gpu_factories_);
  const gfx::Size size(640, 480);
  scoped_refptr<VideoFrame> frame = factory.CreateFrame(size);
  ASSERT_TRUE(frame);
  EXPECT_EQ(PIXEL_FORMAT_XRGB, frame->format());
  EXPECT_EQ(size, frame->coded_size());
  EXPECT_EQ(gfx::Rect(size), frame->visible_rect());
  EXPECT_EQ(size, frame->natural_size());
  EXPECT_EQ(base::TimeDelta(), frame->timestamp());
  EXPECT_TRUE(frame->metadata()->IsTrue(VideoFrameMetadata::OVERLAY_CANDIDATE));
  EXPECT_TRUE(frame->metadata()->IsTrue(VideoFrameMetadata::OVERLAY_PLACEHOLDER));

  // A second size shows that the frame's size doesn't depend on the texture, which isn't rebuilt
  // for it.
  scoped_refptr<VideoFrame> other = factory.CreateFrame(gfx::Size(320, 240));
  ASSERT_TRUE(other);
  EXPECT_EQ(frame->mailbox_holder(0).mailbox, other->mailbox_holder(0).mailbox);
  EXPECT_EQ(1, gl_.images_created);
}

TEST_F(VideoOverlayFactoryTest, FailedTextureIsNotRetried) {
  gpu_factories_.set_fail_to_allocate_gpu_memory_buffer(true);
  VideoOverlayFactory factory(&gpu_factories_);
  ExpectBlack(factory.CreateFrame(gfx::Size(640, 480)));
  // Allocation works again from here, so a black frame now can only come from the invalid texture
  // kept from the first call.
  gpu_factories_.set_fail_to_allocate_gpu_memory_buffer(false);
  ExpectBlack(factory.CreateFrame(gfx::Size(640, 480)));
  EXPECT_EQ(0, gl_.images_created);
}

// A natural size from a remote peer may lie beyond the frame limits; the
// caller still gets a frame to paint.
TEST_F(VideoOverlayFactoryTest, SizeBeyondFrameLimitsGivesBlackFrame) {
  // The sizes pass the width limit, then the height limit, then go large on both sides. 20000 x
  // 20000 is 400,000,000, which a 32-bit int still holds; 2^30 x 2^30 is 2^60, which it doesn't,
  // so that case relies on the sides being tested before the area.
  VideoOverlayFactory factory(&gpu_factories_);
  for (const gfx::Size& size :
       {gfx::Size(VideoFrame::kMaxDimension + 1, 16), gfx::Size(16, VideoFrame::kMaxDimension + 1),
        gfx::Size(20000, 20000), gfx::Size(1 << 30, 1 << 30)}) {
    SCOPED_TRACE(size.ToString());
    ExpectBlack(factory.CreateFrame(size));
  }
  // The limits themselves are fine.
  EXPECT_TRUE(factory.CreateFrame(gfx::Size(VideoFrame::kMaxDimension, 16))->HasTextures());
}

}  // namespace media
