// Images made from PNG data read their size from the data's header.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "base/memory/ref_counted_memory.h"
#include "ui/gfx/image/image.h"
#include "ui/gfx/image/image_internal.h"

// Wraps the input, whatever it holds, as an image's single PNG representation at scale 1 and
// checks that neither side of the size read from it is negative.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scoped_refptr<base::RefCountedString> png(new base::RefCountedString);
  // The explicit length keeps zero bytes inside the input.
  png->data().assign(reinterpret_cast<const char*>(data), size);
  gfx::Image image(std::vector<gfx::ImagePNGRep>(1, gfx::ImagePNGRep(png, 1.0f)));
  gfx::Size pixels = image.GetRepresentation(gfx::Image::kImageRepPNG, true)->Size();
  CHECK_GE(pixels.width(), 0);
  CHECK_GE(pixels.height(), 0);
  return 0;
}
