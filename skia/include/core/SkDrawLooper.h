// Draws one shape several times, each pass with its own paint and offset
// (text shadows are such passes).

#ifndef SKIA_INCLUDE_CORE_SKDRAWLOOPER_H_
#define SKIA_INCLUDE_CORE_SKDRAWLOOPER_H_

#include <functional>

#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkRefCnt.h"

class SkPaint;

class SkDrawLooper : public SkRefCnt {
 public:
  // One pass: the paint to draw with and the offset to draw at.
  typedef std::function<void(const SkPaint& paint, const SkVector& offset)>
      DrawPass;

  // Calls |draw| once per pass, bottom pass first, with paints derived from
  // |paint| (whose own looper is left out of them).
  virtual void apply(const SkPaint& paint, const DrawPass& draw) const = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKDRAWLOOPER_H_
