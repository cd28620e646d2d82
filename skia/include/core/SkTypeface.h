// A font face: one face of a font file, read with FreeType. Typefaces are
// immutable and shared: the same face of the same file is always the same
// typeface (and keeps one unique ID) for the life of the process.

#ifndef SKIA_INCLUDE_CORE_SKTYPEFACE_H_
#define SKIA_INCLUDE_CORE_SKTYPEFACE_H_

#include <stddef.h>
#include <stdint.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "skia/include/core/SkFontStyle.h"
#include "skia/include/core/SkRect.h"
#include "skia/include/core/SkRefCnt.h"
#include "skia/include/core/SkTypes.h"

typedef uint32_t SkFontID;
typedef uint32_t SkFontTableTag;
typedef uint16_t SkGlyphID;

struct FT_FaceRec_;
struct _cairo_font_face;

class SkTypeface : public SkRefCnt {
 public:
  enum Encoding {
    kUTF8_Encoding,
    kUTF16_Encoding,
    kUTF32_Encoding,
  };

  // The installed face that best matches; a null or empty name asks for
  // the default family ("sans"). Null only when no font is installed.
  static sk_sp<SkTypeface> MakeFromName(const char* family_name, SkFontStyle style);
  static sk_sp<SkTypeface> MakeDefault();
  // Face |index| of the font file at |path|; null when it cannot be read as
  // a scalable font.
  static sk_sp<SkTypeface> MakeFromFile(const char path[], int index = 0);

  const std::string& familyName() const { return family_; }
  SkFontStyle fontStyle() const { return style_; }
  bool isBold() const { return style_.weight() >= SkFontStyle::kSemiBold_Weight; }
  bool isItalic() const { return style_.slant() != SkFontStyle::kUpright_Slant; }
  SkFontID uniqueID() const { return unique_id_; }
  const std::string& postScriptName() const { return postscript_name_; }

  int countGlyphs() const { return glyph_count_; }
  int getUnitsPerEm() const { return units_per_em_; }

  // Maps |glyph_count| characters of |chars| (which must hold that many
  // whole characters) to glyph ids, 0 for a character the face lacks, into
  // |glyphs|, which may be null. Returns
  // the index of the first character without a glyph, or |glyph_count|.
  int charsToGlyphs(const void* chars, Encoding encoding, SkGlyphID glyphs[],
                    int glyph_count) const;

  // The OpenType table |tag|; 0 when the face has none.
  size_t getTableSize(SkFontTableTag tag) const;
  // Copies up to |length| bytes of the table from |offset|; returns the
  // number copied.
  size_t getTableData(SkFontTableTag tag, size_t offset, size_t length, void* data) const;

  // The kerning of each of the |count| - 1 adjacent pairs, in font units,
  // from the face's kerning table; false when it has none.
  bool getKerningPairAdjustments(const SkGlyphID glyphs[], int count,
                                 int32_t adjustments[]) const;

 private:
  friend class SkCanvas;
  friend class SkPaint;

  // Unhinted glyph metrics in font units; the bounds have y pointing down.
  struct GlyphMetrics {
    float advance;
    float left, top, right, bottom;
  };
  // Face-wide metrics in font units, y pointing down (ascent negative).
  struct FaceMetrics {
    float ascent, descent, leading;
    float top, bottom, x_min, x_max;
    float avg_char_width, max_char_width;
    float x_height, cap_height;
    float underline_position, underline_thickness;
  };

  SkTypeface(std::string path, int index, FT_FaceRec_* face);
  ~SkTypeface() override;

  GlyphMetrics getGlyphMetrics(SkGlyphID glyph) const;
  const FaceMetrics& faceMetrics() const { return metrics_; }
  // Cairo's face for drawing, made on first use; owned by the typeface.
  _cairo_font_face* cairoFontFace() const;

  const std::string path_;
  const int index_;
  std::string family_;
  std::string postscript_name_;
  SkFontStyle style_;
  SkFontID unique_id_;
  int glyph_count_ = 0;
  int units_per_em_ = 1000;
  FaceMetrics metrics_ = {};

  // FreeType faces are not thread-safe; the measuring face is used under
  // |lock_|, and drawing has a face of its own that Cairo locks.
  mutable std::mutex lock_;
  FT_FaceRec_* face_;
  mutable std::unordered_map<SkGlyphID, GlyphMetrics> glyph_metrics_;
  mutable _cairo_font_face* cairo_face_ = nullptr;
};

#endif  // SKIA_INCLUDE_CORE_SKTYPEFACE_H_
