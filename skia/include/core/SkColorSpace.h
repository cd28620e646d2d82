#ifndef SKIA_INCLUDE_CORE_SKCOLORSPACE_H_
#define SKIA_INCLUDE_CORE_SKCOLORSPACE_H_

#include "skia/include/core/SkRefCnt.h"

// Images here carry no colour space; the type exists so that callers can
// pass "none" (a null pointer) where a colour space is taken.
class SkColorSpace : public SkRefCnt {};

#endif  // SKIA_INCLUDE_CORE_SKCOLORSPACE_H_
