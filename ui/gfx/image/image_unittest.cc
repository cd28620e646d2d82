/*
 * Wraps raw bytes as PNG representations to check how an image reports its size and how copies
 * share what they hold. No case contains a complete PNG, so the sizes can come from nothing but
 * the leading bytes.
 */
#include "ui/gfx/image/image.h"

#include <string>
#include <vector>

#include "base/memory/ref_counted_memory.h"
#include "gtest/gtest.h"
#include "ui/gfx/image/image_internal.h"
#include "ui/gfx/image/image_skia.h"

namespace gfx {
namespace {

Image ImageOfPNG(const std::string& bytes) {
  scoped_refptr<base::RefCountedString> png(new base::RefCountedString);
  png->data() = bytes;
  return Image(std::vector<ImagePNGRep>(1, ImagePNGRep(png, 1.0f)));
}

// Signature, then an IHDR chunk's length and type.
const std::string kPNGStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);

TEST(ImageTest, PNGRepresentationSizeComesFromTheHeader) {
  // The explicit lengths keep the zero bytes that would otherwise end the literals. Width and
  // height are four bytes each, high byte first, so 00 00 00 20 is 32.
  const struct {
    std::string bytes;
    Size expected;
  } cases[] = {
      {kPNGStart + std::string("\0\0\0\x20\0\0\0\x10", 8), Size(32, 16)},
      {kPNGStart + std::string("\0\0\0\x20\0\0", 6), Size()},                     // Truncated.
      {kPNGStart + std::string("\x80\0\0\0\0\0\0\x01", 8), Size()},              // Too wide.
      {std::string("GIF89a") + std::string(18, '\0'), Size()},                     // Not a PNG.
  };
  for (const auto& c : cases) {
    Image image = ImageOfPNG(c.bytes);
    EXPECT_EQ(Image::kImageRepPNG, image.DefaultRepresentationType());
    internal::ImageRep* rep = image.GetRepresentation(Image::kImageRepPNG, true);
    EXPECT_EQ(c.expected, rep->Size());
    EXPECT_EQ(c.expected.width(), rep->Width());
  }
}

TEST(ImageTest, CopiesShareOneStorage) {
  Image empty;
  EXPECT_TRUE(empty.IsEmpty());
  // An empty image has no storage to ask, so the call is fatal.
  EXPECT_DEATH(empty.DefaultRepresentationType(), "storage_.get()");

  Image image = ImageOfPNG(kPNGStart);
  Image copy;
  copy = image;
  copy.AddRepresentation(
      std::unique_ptr<internal::ImageRep>(new internal::ImageRepSkia(ImageSkia())));
  // The representation was added through |copy| and must be found through |image|.
  EXPECT_NE(nullptr, image.GetRepresentation(Image::kImageRepSkia, false));
}

}  // namespace
}  // namespace gfx
