/*
 * Describes a font style as a small value made of weight, width and slant. The default constructor
 * and the named factories all go through the three-argument constructor, which stores its
 * arguments without checking their range. There are no setters, so a different style means
 * building a new object.
 */
#ifndef SKIA_INCLUDE_CORE_SKFONTSTYLE_H_
#define SKIA_INCLUDE_CORE_SKFONTSTYLE_H_

class SkFontStyle {
 public:
  // Named points on a numeric scale; the constructor takes an int, so a weight between them, such
  // as 450, is kept as given.
  enum Weight {
    kInvisible_Weight = 0,
    kThin_Weight = 100,
    kExtraLight_Weight = 200,
    kLight_Weight = 300,
    kNormal_Weight = 400,
    kMedium_Weight = 500,
    kSemiBold_Weight = 600,
    kBold_Weight = 700,
    kExtraBold_Weight = 800,
    kBlack_Weight = 900,
    kExtraBlack_Weight = 1000,
  };
  enum Width { kNormal_Width = 5 };
  enum Slant { kUpright_Slant, kItalic_Slant, kOblique_Slant };

  constexpr SkFontStyle() : SkFontStyle(kNormal_Weight, kNormal_Width, kUpright_Slant) {}
  constexpr SkFontStyle(int weight, int width, Slant slant)
      : weight_(weight), width_(width), slant_(slant) {}
  static constexpr SkFontStyle Normal() { return SkFontStyle(); }
  static constexpr SkFontStyle Bold() {
    return SkFontStyle(kBold_Weight, kNormal_Width, kUpright_Slant);
  }
  static constexpr SkFontStyle Italic() {
    return SkFontStyle(kNormal_Weight, kNormal_Width, kItalic_Slant);
  }
  static constexpr SkFontStyle BoldItalic() {
    return SkFontStyle(kBold_Weight, kNormal_Width, kItalic_Slant);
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
