/*
 * Finds font files through fontconfig, opens them with FreeType and serves their names, metrics,
 * glyph lookups and tables in unscaled font units. MakeFromName resolves a family and style to a
 * file and index, then MakeFromFile returns the one shared typeface for that pair. Each typeface
 * owns its FreeType face, and the methods that use the face after construction take its |lock_|,
 * because loading a glyph overwrites state inside the face. Opening and closing faces takes the
 * library lock, which comes last: it may be taken while another lock here is held, and no other
 * lock is taken under it.
 */
#include "skia/include/core/SkTypeface.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <map>
#include <utility>

#include "skia/core/SkUTF.h"

namespace {

// One FreeType library for every face; opening and closing faces is not
// thread-safe in FreeType, so it happens under this lock.
std::mutex& LibraryLock() {
  // Never freed, so a face closed while the process exits can still take it.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Called with LibraryLock() held. A failed start is remembered as null, and OpenFace then fails
// for every path.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    return lib;
  }();
  return library;
}

FT_Face OpenFace(const std::string& path, int index) {
  std::lock_guard<std::mutex> hold(LibraryLock());
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, path.c_str(), index, &face))
    return nullptr;
  // Bitmap-only fonts are refused, as is a zero em size, since sizes are scaled by dividing by it.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    // Not CloseFace: it would lock the mutex this function already holds.
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

// Takes void* so that it can also serve as cairo's destroy callback.
void CloseFace(void* face) {
  std::lock_guard<std::mutex> hold(LibraryLock());
  FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

// Takes ownership of |face|. No lock is needed here, as no other thread can see the face yet.
SkTypeface::SkTypeface(std::string path, int index, FT_FaceRec_* face)
    : path_(std::move(path)), index_(index), face_(face) {
  static std::atomic<SkFontID> next_id{1};
  unique_id_ = next_id.fetch_add(1);

  family_ = face->family_name ? face->family_name : "";
  const char* postscript = FT_Get_Postscript_Name(face);
  postscript_name_ = postscript ? postscript : family_;
  glyph_count_ = static_cast<int>(face->num_glyphs);
  units_per_em_ = face->units_per_EM;

  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks an absent OS/2 table with version 0xFFFF.
  const bool has_os2 = os2 && os2->version != 0xFFFF;
  int weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? SkFontStyle::kBold_Weight
                                                        : SkFontStyle::kNormal_Weight;
  // A weight class outside 100 to 1000 is ignored in favour of the bold flag: a stored 5 in a face
  // without that flag gives normal weight.
  if (has_os2 && os2->usWeightClass >= 100 && os2->usWeightClass <= 1000)
    weight = os2->usWeightClass;
  style_ = SkFontStyle(weight, SkFontStyle::kNormal_Width,
                       (face->style_flags & FT_STYLE_FLAG_ITALIC) ? SkFontStyle::kItalic_Slant
                                                                  : SkFontStyle::kUpright_Slant);

  // Height of a character's top above the baseline, measured from its outline; 0 when the face
  // lacks the character or it fails to load.
  auto glyph_top = [face](FT_ULong c) -> float {
    FT_UInt g = FT_Get_Char_Index(face, c);
    if (!g || FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
      return 0;
    return static_cast<float>(face->glyph->metrics.horiBearingY);
  };
  // FreeType's y axis points up and these metrics point down, hence the negations: an ascender of
  // 1900 becomes -1900 and a descender of -500 becomes 500.
  metrics_.ascent = -static_cast<float>(face->ascender);
  metrics_.descent = -static_cast<float>(face->descender);
  // What the line height adds beyond ascent and descent: 2500 - 1900 - 500 = 100. A height smaller
  // than the two together gives 0.
  metrics_.leading = std::max(0.0f, static_cast<float>(face->height - face->ascender +
                                                       face->descender));
  metrics_.top = -static_cast<float>(face->bbox.yMax);
  metrics_.bottom = -static_cast<float>(face->bbox.yMin);
  metrics_.x_min = static_cast<float>(face->bbox.xMin);
  metrics_.x_max = static_cast<float>(face->bbox.xMax);
  metrics_.max_char_width = static_cast<float>(face->max_advance_width);
  metrics_.avg_char_width = has_os2 ? static_cast<float>(os2->xAvgCharWidth) : 0;
  // The two height fields exist only from OS/2 version 2 on; otherwise, or when they are not
  // positive, the tops of 'x' and 'H' stand in.
  const bool has_heights = has_os2 && os2->version >= 2;
  metrics_.x_height = has_heights && os2->sxHeight > 0 ? os2->sxHeight : glyph_top('x');
  metrics_.cap_height = has_heights && os2->sCapHeight > 0 ? os2->sCapHeight : glyph_top('H');
  // Skia's underline position is the distance below the baseline.
  metrics_.underline_position = -static_cast<float>(face->underline_position);
  metrics_.underline_thickness = static_cast<float>(face->underline_thickness);
}

SkTypeface::~SkTypeface() {
  // Drops only this object's reference. Cairo may keep its face longer, which is fine because that
  // one wraps a separate FreeType face.
  if (cairo_face_)
    cairo_font_face_destroy(cairo_face_);
  CloseFace(face_);
}

sk_sp<SkTypeface> SkTypeface::MakeFromFile(const char path[], int index) {
  if (!path || index < 0)
    return nullptr;
  // Shared for the process: faces are few, and their IDs key caches.
  static std::mutex* lock = new std::mutex;
  static auto* typefaces = new std::map<std::pair<std::string, int>, sk_sp<SkTypeface>>;
  // Held while the file is opened, so two threads asking for the same face cannot both create it.
  std::lock_guard<std::mutex> hold(*lock);
  // The key is the path as spelled, so two spellings of one file give two typefaces. The lookup
  // inserts an empty slot when there is none.
  sk_sp<SkTypeface>& slot = (*typefaces)[std::make_pair(std::string(path), index)];
  if (!slot) {
    FT_Face face = OpenFace(path, index);
    if (!face) {
      // Removes the empty slot, so a failure is not remembered and a later call tries the file
      // again. |slot| is dangling from here on.
      typefaces->erase(std::make_pair(std::string(path), index));
      return nullptr;
    }
    slot = sk_sp<SkTypeface>(new SkTypeface(path, index, face));
  }
  return slot;
}

sk_sp<SkTypeface> SkTypeface::MakeFromName(const char* family_name, SkFontStyle style) {
  static FcConfig* config = [] {
    FcInit();
    return FcConfigReference(nullptr);
  }();
  static std::mutex* lock = new std::mutex;
  FcPattern* pattern = FcPatternCreate();
  // A null or empty name asks for the generic sans family.
  const char* family = family_name && *family_name ? family_name : "sans";
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  // Converts from the 1 to 1000 scale to fontconfig's own, where 700 becomes 200.
  FcPatternAddInteger(pattern, FC_WEIGHT,
                      FcWeightFromOpenType(std::max(1, std::min(style.weight(), 1000))));
  FcPatternAddInteger(pattern, FC_SLANT,
                      style.slant() == SkFontStyle::kItalic_Slant    ? FC_SLANT_ITALIC
                      : style.slant() == SkFontStyle::kOblique_Slant ? FC_SLANT_OBLIQUE
                                                                     : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  std::string path;
  int index = 0;
  {
    std::lock_guard<std::mutex> hold(*lock);
    // Both substitutions must come before FcFontMatch, which expects a completed pattern. The
    // match is the nearest font, so an unknown family normally still yields a typeface.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // |file| points into |match|, so the path is copied before the match is destroyed.
      path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (match)
      FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path.empty() ? nullptr : MakeFromFile(path.c_str(), index);
}

sk_sp<SkTypeface> SkTypeface::MakeDefault() {
  // The released reference is never dropped, which keeps the default alive for the process;
  // callers get a reference of their own. A null result is kept as well.
  static SkTypeface* typeface = MakeFromName(nullptr, SkFontStyle::Normal()).release();
  return sk_sp<SkTypeface>(SkSafeRef(typeface));
}

// Returns the index of the first character without a glyph, or |glyph_count| when all have one.
// |glyphs| may be null when only that answer is wanted.
int SkTypeface::charsToGlyphs(const void* chars, Encoding encoding, SkGlyphID glyphs[],
                              int glyph_count) const {
  if (!chars || glyph_count <= 0)
    return 0;
  std::lock_guard<std::mutex> hold(lock_);
  int first_missing = glyph_count;
  const auto* utf8 = static_cast<const uint8_t*>(chars);
  const auto* utf16 = static_cast<const uint16_t*>(chars);
  const auto* utf32 = static_cast<const uint32_t*>(chars);
  for (int i = 0; i < glyph_count; ++i) {
    uint32_t c = 0;
    switch (encoding) {
      // The text holds |glyph_count| whole characters: a UTF-8 one takes
      // at most four bytes, a UTF-16 one two units.
      case kUTF8_Encoding:
        c = static_cast<uint32_t>(SkUTF::NextUTF8(&utf8, utf8 + 4));
        break;
      case kUTF16_Encoding:
        c = static_cast<uint32_t>(SkUTF::NextUTF16(&utf16, utf16 + 2));
        break;
      case kUTF32_Encoding:
        c = *utf32++;
        break;
    }
    // A decoding error of -1 becomes 0xFFFFFFFF in the cast, so it fails this test and maps to
    // glyph 0 like any missing character.
    SkGlyphID glyph = c <= 0x10FFFF ? static_cast<SkGlyphID>(FT_Get_Char_Index(face_, c)) : 0;
    if (glyphs)
      glyphs[i] = glyph;
    if (!glyph && first_missing == glyph_count)
      first_missing = i;
  }
  return first_missing;
}

size_t SkTypeface::getTableSize(SkFontTableTag tag) const {
  std::lock_guard<std::mutex> hold(lock_);
  FT_ULong length = 0;
  // A null buffer with a zero length makes FreeType report the table's size instead of copying.
  if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length))
    return 0;
  return length;
}

size_t SkTypeface::getTableData(SkFontTableTag tag, size_t offset, size_t length,
                                void* data) const {
  std::lock_guard<std::mutex> hold(lock_);
  FT_ULong size = 0;
  // An offset at or past the end stops here, so the unsigned subtraction below cannot wrap. For a
  // 54-byte table, offset 50 and length 10 give a count of 4.
  if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &size) || offset >= size)
    return 0;
  FT_ULong count = std::min<FT_ULong>(length, size - offset);
  if (!data)
    return count;
  if (FT_Load_Sfnt_Table(face_, tag, offset, static_cast<FT_Byte*>(data), &count))
    return 0;
  return count;
}

// Writes count - 1 values, one per neighbouring pair, so three glyphs fill two entries. A pair
// whose lookup fails gets 0.
bool SkTypeface::getKerningPairAdjustments(const SkGlyphID glyphs[], int count,
                                           int32_t adjustments[]) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (!FT_HAS_KERNING(face_))
    return false;
  for (int i = 0; i + 1 < count; ++i) {
    FT_Vector delta = {0, 0};
    FT_Get_Kerning(face_, glyphs[i], glyphs[i + 1], FT_KERNING_UNSCALED, &delta);
    adjustments[i] = static_cast<int32_t>(delta.x);
  }
  return true;
}

SkTypeface::GlyphMetrics SkTypeface::getGlyphMetrics(SkGlyphID glyph) const {
  std::lock_guard<std::mutex> hold(lock_);
  // Results are cached by glyph, including the all-zero one of a glyph that fails to load.
  auto it = glyph_metrics_.find(glyph);
  if (it != glyph_metrics_.end())
    return it->second;
  GlyphMetrics m = {0, 0, 0, 0, 0};
  if (!FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
    const FT_Glyph_Metrics& g = face_->glyph->metrics;
    m.advance = static_cast<float>(g.horiAdvance);
    if (g.width > 0 && g.height > 0) {
      m.left = static_cast<float>(g.horiBearingX);
      // Flipped to y down: a bearing of 1100 and a height of 1550 give top -1100 and bottom 450.
      // Glyphs without ink keep an empty box.
      m.top = -static_cast<float>(g.horiBearingY);
      m.right = static_cast<float>(g.horiBearingX + g.width);
      m.bottom = static_cast<float>(g.height - g.horiBearingY);
    }
  }
  glyph_metrics_.emplace(glyph, m);
  return m;
}

// The result is borrowed: this object keeps the reference, so a caller that needs it longer must
// take its own.
_cairo_font_face* SkTypeface::cairoFontFace() const {
  std::lock_guard<std::mutex> hold(lock_);
  if (cairo_face_)
    return cairo_face_;
  // Cairo gets a face of its own, which it locks while it draws.
  FT_Face face = OpenFace(path_, index_);
  if (!face)
    return nullptr;
  cairo_font_face_t* cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
  static cairo_user_data_key_t key;
  // Once attached, |face| is closed by cairo when its last reference goes. If attaching fails the
  // callback will not run, so the face is closed by hand, after the cairo face that uses it.
  if (cairo_font_face_set_user_data(cairo_face, &key, face, CloseFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairo_face);
    CloseFace(face);
    return nullptr;
  }
  cairo_face_ = cairo_face;
  return cairo_face_;
}
