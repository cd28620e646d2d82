#ifndef SKIA_INCLUDE_CORE_SKBLENDMODE_H_
#define SKIA_INCLUDE_CORE_SKBLENDMODE_H_

// Porter-Duff modes on premultiplied colours.
enum class SkBlendMode {
  kClear,    // 0
  kSrc,      // source replaces the destination
  kDst,      // destination kept
  kSrcOver,  // source over destination
  kDstOver,
  kSrcIn,
  kDstIn,
  kSrcOut,
  kDstOut,
  kSrcATop,
  kDstATop,
  kXor,
  kPlus,
  kLastMode = kPlus,
};

#endif  // SKIA_INCLUDE_CORE_SKBLENDMODE_H_
