#ifndef SKIA_INCLUDE_CORE_SKFONTSTYLE_H_
#define SKIA_INCLUDE_CORE_SKFONTSTYLE_H_

class SkFontStyle {
 public:
  enum Weight { kNormal_Weight = 400, kBold_Weight = 700 };
  enum Width { kNormal_Width = 5 };
  enum Slant { kUpright_Slant, kItalic_Slant, kOblique_Slant };

  constexpr SkFontStyle() : SkFontStyle(kNormal_Weight, kNormal_Width, kUpright_Slant) {}
  constexpr SkFontStyle(int weight, int width, Slant slant)
      : weight_(weight), width_(width), slant_(slant) {}
  static constexpr SkFontStyle Normal() { return SkFontStyle(); }
  static constexpr SkFontStyle Bold() {
    return SkFontStyle(kBold_Weight, kNormal_Width, kUpright_Slant);
  }

  int weight() const { return weight_; }
  int width() const { return width_; }
  Slant slant() const { return slant_; }

 private:
  int weight_;
  int width_;
  Slant slant_;
};

#endif  // SKIA_INCLUDE_CORE_SKFONTSTYLE_H_
