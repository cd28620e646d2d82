/*
 * Exercises the lazy drawing of ImageSkia through a source that logs the scales it is asked for,
 * so the tests can tell a fresh drawing from a held one. The log is a vector owned by the test and
 * declared before the image, because the source keeps a bare pointer to it. The supported scales
 * are shared by the whole process: one test sets them and empties them again at its end, and the
 * death test depends on finding them unset.
 */
#include "ui/gfx/image/image_skia.h"

#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "ui/gfx/image/image_skia_source.h"

namespace gfx {
namespace {

SkBitmap MakeBitmap(int width, int height) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  bitmap.eraseColor(SK_ColorRED);
  return bitmap;
}

// Answers the scales in |drawn| with bitmaps of the DIP size times the
// scale, and records every request.
class RecordingSource : public ImageSkiaSource {
 public:
  // A negative |rep_scale_override| labels a bitmap with the scale requested; 0 or more replaces
  // that label, and 0 makes the representation an unscaled one.
  RecordingSource(const Size& size, std::vector<float> drawn,
                  std::vector<float>* requests, float rep_scale_override = -1)
      : size_(size),
        drawn_(std::move(drawn)),
        requests_(requests),
        rep_scale_override_(rep_scale_override) {}

  ImageSkiaRep GetImageForScale(float scale) override {
    requests_->push_back(scale);
    for (float s : drawn_) {
      // The match is exact, so a source for 1 and 2 refuses 1.5 instead of answering with a
      // neighbour.
      if (s == scale) {
        Size pixels = ScaleToCeiledSize(size_, scale);
        return ImageSkiaRep(MakeBitmap(pixels.width(), pixels.height()),
                            rep_scale_override_ >= 0 ? rep_scale_override_ : scale);
      }
    }
    // A null representation is how a source says that it cannot draw the scale.
    return ImageSkiaRep();
  }

 private:
  Size size_;
  std::vector<float> drawn_;
  std::vector<float>* requests_;
  float rep_scale_override_;
};

TEST(ImageSkiaTest, NullImage) {
  ImageSkia image;
  EXPECT_TRUE(image.isNull());
  EXPECT_EQ(0, image.width());
  EXPECT_EQ(0, image.height());
  EXPECT_TRUE(image.CanRead());
  EXPECT_TRUE(image.image_reps().empty());
  ASSERT_TRUE(image.GetBitmap());
  EXPECT_TRUE(image.GetBitmap()->isNull());
}

TEST(ImageSkiaTest, SourceIsAskedOncePerScale) {
  std::vector<float> requests;
  ImageSkia image(new RecordingSource(Size(5, 3), {1.0f, 2.0f}, &requests),
                  Size(5, 3));
  EXPECT_EQ(5, image.width());
  EXPECT_TRUE(image.image_reps().empty());  // nothing drawn yet
  const SkBitmap* first = image.GetBitmap();
  // The copy dies at the end of this statement, yet the pointer stays good because |image| holds
  // the same storage.
  const SkBitmap* second = ImageSkia(image).GetBitmap();  // a copy shares
  EXPECT_EQ(first, second);
  EXPECT_EQ(SkISize::Make(5, 3), first->dimensions());
  EXPECT_EQ(std::vector<float>{1.0f}, requests);
  EXPECT_EQ(SkISize::Make(10, 6),
            image.GetRepresentation(2.0f).sk_bitmap().dimensions());
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f}), requests);
  EXPECT_EQ(2u, image.image_reps().size());
}

TEST(ImageSkiaTest, MissingScaleIsResampledFromScaleOne) {
  std::vector<float> requests;
  ImageSkia image(new RecordingSource(Size(5, 3), {1.0f}, &requests),
                  Size(5, 3));
  ImageSkiaRep rep = image.GetRepresentation(1.5f);
  // The refused 1.5 comes first; scale 1 is then requested to have something to resample.
  EXPECT_EQ((std::vector<float>{1.5f, 1.0f}), requests);
  EXPECT_EQ(1.5f, rep.scale());
  // 5 x 1.5 and 3 x 1.5, rounded up.
  EXPECT_EQ(SkISize::Make(8, 5), rep.sk_bitmap().dimensions());
  EXPECT_EQ(SK_ColorRED, rep.sk_bitmap().getColor(4, 2));
  ImageSkia::ImageSkiaReps reps = image.image_reps();
  // The scale 1 bitmap served as input for the resampling and is not listed itself.
  ASSERT_EQ(1u, reps.size());
  EXPECT_EQ(1.5f, reps[0].scale());
}

TEST(ImageSkiaTest, FailedScaleIsRecordedAndNotAskedAgain) {
  std::vector<float> requests;
  ImageSkia image(new RecordingSource(Size(4, 4), {}, &requests), Size(4, 4));
  EXPECT_TRUE(image.GetBitmap()->isNull());
  EXPECT_TRUE(image.GetBitmap()->isNull());
  // The second GetBitmap adds no request, so a failure is remembered just as a success is.
  EXPECT_EQ(std::vector<float>{1.0f}, requests);
  EXPECT_TRUE(image.image_reps().empty());
}

TEST(ImageSkiaTest, UnscaledRepAnswersScaleOne) {
  std::vector<float> requests;
  ImageSkia image(new RecordingSource(Size(4, 4), {1.0f}, &requests, 0.0f),
                  Size(4, 4));
  ASSERT_FALSE(image.GetBitmap()->isNull());
  ASSERT_EQ(1u, image.image_reps().size());
  EXPECT_TRUE(image.image_reps()[0].unscaled());
  EXPECT_EQ(1.0f, image.image_reps()[0].scale());
  image.GetBitmap();
  // The held representation stores scale 0 but must be found as scale 1, or this call would have
  // asked the source again.
  EXPECT_EQ(std::vector<float>{1.0f}, requests);
}

TEST(ImageSkiaTest, ImageRepsLeaveOutFailedScales) {
  std::vector<float> requests;
  ImageSkia image(new RecordingSource(Size(4, 4), {1.0f}, &requests),
                  Size(4, 4));
  image.GetBitmap();
  // A source that draws only scale 1 is resampled for 3; asking for a
  // scale it refuses twice leaves only real bitmaps listed.
  image.GetRepresentation(3.0f);
  image.GetRepresentation(3.0f);
  std::vector<float> scales;
  for (const ImageSkiaRep& rep : image.image_reps())
    scales.push_back(rep.scale());
  EXPECT_EQ((std::vector<float>{1.0f, 3.0f}), scales);
  // The first 3 is refused and leads to a new request for 1; the second 3 is answered by the
  // resampled bitmap and logs nothing.
  EXPECT_EQ((std::vector<float>{1.0f, 3.0f, 1.0f}), requests);
}

TEST(ImageSkiaTest, RequestsMapToSupportedScales) {
  ImageSkia::SetSupportedScales({1.0f, 2.0f});
  std::vector<float> requests;
  ImageSkia image(new RecordingSource(Size(10, 10), {1.0f, 2.0f}, &requests),
                  Size(10, 10));
  // 1.1 is within 0.2 of 1.0; 2.5 lies beyond the largest scale.
  EXPECT_EQ(SkISize::Make(11, 11),
            image.GetRepresentation(1.1f).sk_bitmap().dimensions());
  // The source is asked for 2 and its 20x20 bitmap is enlarged to 25x25.
  EXPECT_EQ(SkISize::Make(25, 25),
            image.GetRepresentation(2.5f).sk_bitmap().dimensions());
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f}), requests);

  std::vector<float> fresh_requests;
  ImageSkia fresh(new RecordingSource(Size(2, 2), {1.0f, 2.0f}, &fresh_requests),
                  Size(2, 2));
  fresh.EnsureRepsForSupportedScales();
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f}), fresh_requests);
  // Without this the list would stay set for later tests in the process, whose requests would then
  // be mapped.
  ImageSkia::SetSupportedScales({});
}

TEST(ImageSkiaDeathTest, ProgrammingErrors) {
  EXPECT_DEATH(ImageSkia(nullptr, Size(1, 1)), "source");
  std::vector<float> requests;
  ImageSkia image(new RecordingSource(Size(1, 1), {1.0f}, &requests), Size(1, 1));
  EXPECT_DEATH(image.EnsureRepsForSupportedScales(), "g_supported_scales != NULL");
  image.GetBitmap();  // binds the image to this thread
  // The thread starts inside the death statement, so the failed check ends the child process and
  // not the test run.
  EXPECT_DEATH(std::thread([&image] { image.GetRepresentation(2.0f); }).join(),
               "CanRead");
}

}  // namespace
}  // namespace gfx
