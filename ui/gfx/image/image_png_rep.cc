/*
 * Defines construction and copying of ImagePNGRep; a default one has null data and a scale of 1.
 */
#include "ui/gfx/image/image_png_rep.h"

namespace gfx {

ImagePNGRep::ImagePNGRep() : scale(1.0f) {}

ImagePNGRep::ImagePNGRep(const scoped_refptr<base::RefCountedMemory>& data, float data_scale)
    : raw_data(data), scale(data_scale) {}

ImagePNGRep::ImagePNGRep(const ImagePNGRep& other) = default;

ImagePNGRep::~ImagePNGRep() {}

}  // namespace gfx
