/*
 * Names the two ways a shape can change a clip.
 */
#ifndef SKIA_INCLUDE_CORE_SKCLIPOP_H_
#define SKIA_INCLUDE_CORE_SKCLIPOP_H_

enum class SkClipOp {
  kDifference = 0,
  kIntersect = 1,
};

#endif  // SKIA_INCLUDE_CORE_SKCLIPOP_H_
