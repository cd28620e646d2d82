/*
 * Turns text in the paint's encoding into glyph IDs and measures them at the paint's text size.
 * DecodeText first brings UTF text to code points, so the rest handles one form; glyph ID text
 * skips decoding. textToGlyphs supplies the count and the IDs, getTextWidths scales the metrics of
 * each glyph, and measureText adds those up along the line. Where the paint has no typeface the
 * default one is used, and if that is missing too, glyphs and metrics come out as zero.
 */
#include "skia/include/core/SkPaint.h"

#include <algorithm>
#include <vector>

#include "skia/core/SkUTF.h"

namespace {

// Stands for a malformed unit: past the last code point, so no face maps it.
constexpr uint32_t kMalformed = 0xFFFFFFFF;

// The characters of |byte_length| bytes of text as code points.
std::vector<uint32_t> DecodeText(const void* text, size_t byte_length,
                                 SkPaint::TextEncoding encoding) {
  std::vector<uint32_t> out;
  if (!text)
    return out;
  switch (encoding) {
    case SkPaint::kUTF8_TextEncoding: {
      const auto* p = static_cast<const uint8_t*>(text);
      const uint8_t* const end = p + byte_length;
      while (p < end) {
        const int32_t c = SkUTF::NextUTF8(&p, end);
        // Malformed input still yields an entry, so counts and glyph arrays stay in step with the
        // decoded text.
        out.push_back(c < 0 ? kMalformed : static_cast<uint32_t>(c));
      }
      break;
    }
    case SkPaint::kUTF16_TextEncoding: {
      const auto* p = static_cast<const uint16_t*>(text);
      // Dividing drops an odd trailing byte, which keeps reads inside the buffer. The UTF-32 case
      // drops up to three bytes in the same way.
      const uint16_t* const end = p + byte_length / 2;
      while (p < end) {
        const int32_t c = SkUTF::NextUTF16(&p, end);
        out.push_back(c < 0 ? kMalformed : static_cast<uint32_t>(c));
      }
      break;
    }
    case SkPaint::kUTF32_TextEncoding: {
      const auto* p = static_cast<const uint32_t*>(text);
      out.assign(p, p + byte_length / 4);
      break;
    }
    case SkPaint::kGlyphID_TextEncoding:
      // Gives an empty list: glyph IDs are not characters, and callers handle this encoding before
      // decoding.
      break;
  }
  return out;
}

sk_sp<SkTypeface> TypefaceOrDefault(SkTypeface* typeface) {
  // SkSafeRef takes an extra reference for the returned sk_sp to own, so releasing it does not use
  // up the paint's own reference.
  return typeface ? sk_sp<SkTypeface>(SkSafeRef(typeface)) : SkTypeface::MakeDefault();
}

}  // namespace

int SkPaint::countText(const void* text, size_t byte_length) const {
  if (!text)
    return 0;
  if (text_encoding_ == kGlyphID_TextEncoding)
    return static_cast<int>(byte_length / 2);
  return static_cast<int>(DecodeText(text, byte_length, text_encoding_).size());
}

// Returns the glyph count and writes IDs only when glyphs is given. Call it with null first to
// learn the size, since nothing limits how many entries are written.
int SkPaint::textToGlyphs(const void* text, size_t byte_length, SkGlyphID glyphs[]) const {
  if (!text || !byte_length)
    return 0;
  if (text_encoding_ == kGlyphID_TextEncoding) {
    const int count = static_cast<int>(byte_length / 2);
    if (glyphs)
      std::copy_n(static_cast<const SkGlyphID*>(text), count, glyphs);
    return count;
  }
  std::vector<uint32_t> chars = DecodeText(text, byte_length, text_encoding_);
  if (glyphs && !chars.empty()) {
    sk_sp<SkTypeface> typeface = TypefaceOrDefault(typeface_.get());
    if (typeface) {
      // The characters are already code points here, so UTF-32 is passed whatever the paint's own
      // encoding is.
      typeface->charsToGlyphs(chars.data(), SkTypeface::kUTF32_Encoding, glyphs,
                              static_cast<int>(chars.size()));
    } else {
      std::fill_n(glyphs, chars.size(), 0);
    }
  }
  return static_cast<int>(chars.size());
}

int SkPaint::getTextWidths(const void* text, size_t byte_length, SkScalar widths[],
                           SkRect bounds[]) const {
  const int count = textToGlyphs(text, byte_length, nullptr);
  if (!count || (!widths && !bounds))
    return count;
  std::vector<SkGlyphID> glyphs(count);
  textToGlyphs(text, byte_length, glyphs.data());
  sk_sp<SkTypeface> typeface = TypefaceOrDefault(typeface_.get());
  // Glyph metrics are in font units. At text size 16 with 2048 units per em the scale is 1/128, so
  // an advance of 1024 becomes 8.
  const float scale = typeface ? text_size_ / typeface->getUnitsPerEm() : 0;
  for (int i = 0; i < count; ++i) {
    SkTypeface::GlyphMetrics m = typeface ? typeface->getGlyphMetrics(glyphs[i])
                                          : SkTypeface::GlyphMetrics{0, 0, 0, 0, 0};
    if (widths)
      widths[i] = m.advance * scale;
    // These bounds are relative to the glyph's own origin and do not include the advances before
    // it; measureText adds that offset.
    if (bounds)
      bounds[i] = SkRect::MakeLTRB(m.left * scale, m.top * scale, m.right * scale, m.bottom * scale);
  }
  return count;
}

SkScalar SkPaint::measureText(const void* text, size_t length, SkRect* bounds) const {
  // Cleared up front so that the early return for empty text leaves a defined value.
  if (bounds)
    bounds->setEmpty();
  const int count = textToGlyphs(text, length, nullptr);
  if (!count)
    return 0;
  std::vector<SkScalar> widths(count);
  std::vector<SkRect> glyph_bounds(count);
  getTextWidths(text, length, widths.data(), glyph_bounds.data());
  SkScalar x = 0;
  SkRect ink = SkRect::MakeEmpty();
  for (int i = 0; i < count; ++i) {
    SkRect r = glyph_bounds[i];
    // A glyph without ink, such as a space, moves x forward but must not stretch the ink box.
    if (!r.isEmpty()) {
      // Shifts the glyph to its place on the line: after an advance of 8, a box from 1 to 7
      // becomes 9 to 15.
      r.setLTRB(r.fLeft + x, r.fTop, r.fRight + x, r.fBottom);
      ink = ink.isEmpty() ? r
                          : SkRect::MakeLTRB(std::min(ink.fLeft, r.fLeft),
                                             std::min(ink.fTop, r.fTop),
                                             std::max(ink.fRight, r.fRight),
                                             std::max(ink.fBottom, r.fBottom));
    }
    x += widths[i];
  }
  if (bounds)
    *bounds = ink;
  // This is the sum of advances, which can differ from the width of the ink box.
  return x;
}

SkScalar SkPaint::getFontMetrics(FontMetrics* metrics, SkScalar scale) const {
  sk_sp<SkTypeface> typeface = TypefaceOrDefault(typeface_.get());
  // A scale of 0 means no extra scaling, not a size of zero.
  const SkScalar size = scale ? text_size_ * scale : text_size_;
  // Starts as all zeros, so without a typeface the validity flags stay clear and the returned
  // spacing is 0.
  FontMetrics m = {};
  if (typeface) {
    const SkTypeface::FaceMetrics& f = typeface->faceMetrics();
    const float s = size / typeface->getUnitsPerEm();
    m.fFlags = FontMetrics::kUnderlineThicknessIsValid_Flag |
               FontMetrics::kUnderlinePositionIsValid_Flag;
    m.fTop = f.top * s;
    m.fAscent = f.ascent * s;
    m.fDescent = f.descent * s;
    m.fBottom = f.bottom * s;
    m.fLeading = f.leading * s;
    m.fAvgCharWidth = f.avg_char_width * s;
    m.fMaxCharWidth = f.max_char_width * s;
    m.fXMin = f.x_min * s;
    m.fXMax = f.x_max * s;
    m.fXHeight = f.x_height * s;
    m.fCapHeight = f.cap_height * s;
    m.fUnderlineThickness = f.underline_thickness * s;
    m.fUnderlinePosition = f.underline_position * s;
  }
  if (metrics)
    *metrics = m;
  // Line spacing, returned even when metrics is null. The ascent is subtracted because it is
  // negative above the baseline: ascent -12, descent 4 and leading 1 give 17.
  return m.fDescent - m.fAscent + m.fLeading;
}
