// Produces the pixels of a lazily generated image on demand.

#ifndef SKIA_INCLUDE_CORE_SKIMAGEGENERATOR_H_
#define SKIA_INCLUDE_CORE_SKIMAGEGENERATOR_H_

#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkImageInfo.h"
#include "skia/include/core/SkYUVSizeInfo.h"

class SkData;

class SkImageGenerator {
 public:
  virtual ~SkImageGenerator() = default;
  SkImageGenerator(const SkImageGenerator&) = delete;
  SkImageGenerator& operator=(const SkImageGenerator&) = delete;

  const SkImageInfo& getInfo() const { return info_; }
  uint32_t uniqueID() const { return unique_id_; }

  SkData* refEncodedData() { return onRefEncodedData(); }
  // Writes pixels of |info| (which must have the generator's size) at
  // |pixels| with |row_bytes| per row.
  bool getPixels(const SkImageInfo& info, void* pixels, size_t row_bytes);
  bool queryYUV8(SkYUVSizeInfo* size_info, SkYUVColorSpace* color_space) const {
    return onQueryYUV8(size_info, color_space);
  }
  bool getYUV8Planes(const SkYUVSizeInfo& size_info, void* planes[3]) {
    return onGetYUV8Planes(size_info, planes);
  }

 protected:
  explicit SkImageGenerator(const SkImageInfo& info, uint32_t unique_id = 0);

  virtual SkData* onRefEncodedData() { return nullptr; }
  virtual bool onGetPixels(const SkImageInfo& /*info*/, void* /*pixels*/,
                           size_t /*row_bytes*/, SkPMColor /*ctable*/[],
                           int* /*ctable_count*/) {
    return false;
  }
  virtual bool onQueryYUV8(SkYUVSizeInfo* /*size_info*/,
                           SkYUVColorSpace* /*color_space*/) const {
    return false;
  }
  virtual bool onGetYUV8Planes(const SkYUVSizeInfo& /*size_info*/,
                               void* /*planes*/[3]) {
    return false;
  }

 private:
  const SkImageInfo info_;
  const uint32_t unique_id_;
};

// A fresh id for images and generators; never 0.
uint32_t SkNextImageUniqueID();

#endif  // SKIA_INCLUDE_CORE_SKIMAGEGENERATOR_H_
