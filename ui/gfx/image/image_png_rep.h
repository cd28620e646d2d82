#ifndef UI_GFX_IMAGE_IMAGE_PNG_REP_H_
#define UI_GFX_IMAGE_IMAGE_PNG_REP_H_

#include "base/memory/ref_counted.h"
#include "base/memory/ref_counted_memory.h"

namespace gfx {

// Encoded PNG bytes of an image for one device scale.
struct ImagePNGRep {
  ImagePNGRep();
  ImagePNGRep(const scoped_refptr<base::RefCountedMemory>& data, float data_scale);
  ImagePNGRep(const ImagePNGRep& other);
  ~ImagePNGRep();

  scoped_refptr<base::RefCountedMemory> raw_data;
  float scale;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_PNG_REP_H_
