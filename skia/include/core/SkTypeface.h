// A font face chosen by family name and style; fontconfig resolves the name.

#ifndef SKIA_INCLUDE_CORE_SKTYPEFACE_H_
#define SKIA_INCLUDE_CORE_SKTYPEFACE_H_

#include <string>

#include "skia/include/core/SkFontStyle.h"
#include "skia/include/core/SkRefCnt.h"

class SkTypeface : public SkRefCnt {
 public:
  // A null or empty name selects the default family ("sans").
  static sk_sp<SkTypeface> MakeFromName(const char* family_name,
                                        SkFontStyle style);
  static sk_sp<SkTypeface> MakeDefault();

  const std::string& familyName() const { return family_; }
  SkFontStyle fontStyle() const { return style_; }

 private:
  SkTypeface(std::string family, SkFontStyle style)
      : family_(std::move(family)), style_(style) {}

  std::string family_;
  SkFontStyle style_;
};

#endif  // SKIA_INCLUDE_CORE_SKTYPEFACE_H_
