/*
 * Builds HarfBuzz fonts that get their glyph data from Skia. CreateHarfBuzzFont finds or creates
 * the cache entry of the typeface, makes a font on its shared face and attaches a FontData holding
 * the paint to measure with. While shaping, HarfBuzz calls the functions registered in
 * GetFontFuncs with that FontData, and GetFontTable supplies raw font tables to the face.
 * Callbacks change both the shared glyph map and the paint's text encoding without a lock, so
 * shaping is bound to one thread just as creation is.
 */
#include "ui/gfx/harfbuzz_font_skia.h"

#include <stdint.h>

#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "base/logging.h"
#include "skia/include/core/SkPaint.h"
#include "skia/include/core/SkTypeface.h"
#include "ui/gfx/font_render_params.h"
#include "ui/gfx/render_text.h"
#include "ui/gfx/skia_util.h"

namespace gfx {

namespace {

// Code point to glyph id, shared by every font of one face.
typedef std::map<uint32_t, uint16_t> GlyphCache;

// Owns one HarfBuzz face. Copying is deleted because two owners would destroy the same face twice.
class HarfBuzzFace {
 public:
  HarfBuzzFace() = default;
  HarfBuzzFace(const HarfBuzzFace&) = delete;
  HarfBuzzFace& operator=(const HarfBuzzFace&) = delete;
  ~HarfBuzzFace() {
    if (face_)
      hb_face_destroy(face_);
  }

  // Call once per object: a second call would overwrite face_ without releasing the first face.
  // CreateHarfBuzzFont checks get() for null beforehand.
  void Init(SkTypeface* skia_face);
  hb_face_t* get() { return face_; }

 private:
  hb_face_t* face_ = nullptr;
};

struct FaceCache {
  HarfBuzzFace face;
  GlyphCache glyphs;
};

// The per-font data HarfBuzz hands back to the callbacks.
struct FontData {
  explicit FontData(GlyphCache* glyph_cache) : glyph_cache(glyph_cache) {}
  SkPaint paint;
  // Not owned. It points into an entry of FaceCaches(), whose address holds because std::map does
  // not move its nodes and no entry is erased.
  GlyphCache* glyph_cache;
};

// HarfBuzz destroy callbacks take a void*, so the template argument restores the type that delete
// needs.
template <typename T>
void DeleteByType(void* data) {
  delete static_cast<T*>(data);
}

// The array form, to match the new char[] in GetFontTable.
template <typename T>
void DeleteArrayByType(void* data) {
  delete[] static_cast<T*>(data);
}

// The glyph of a code point; the variation selector is ignored.
hb_bool_t GetGlyph(void* data, hb_codepoint_t unicode, hb_codepoint_t* glyph) {
  FontData* font_data = static_cast<FontData*>(data);
  GlyphCache* cache = font_data->glyph_cache;
  auto it = cache->find(unicode);
  if (it == cache->end()) {
    // A code point the typeface lacks is cached as 0 too, so it is looked up
    // in Skia only once.
    it = cache->insert(std::make_pair(unicode, uint16_t{0})).first;
    // Set again on each miss because GetGlyphWidthAndExtents leaves the same paint in glyph id
    // encoding, in which the code point would be read as glyph ids.
    font_data->paint.setTextEncoding(SkPaint::kUTF32_TextEncoding);
    // One UTF-32 code point yields one glyph id, written straight into the map entry.
    font_data->paint.textToGlyphs(&unicode, sizeof(hb_codepoint_t),
                                  &it->second);
  }
  *glyph = it->second;
  // Returning false for glyph 0 tells HarfBuzz that the font has no glyph for this code point.
  return *glyph != 0;
}

hb_bool_t GetNominalGlyph(hb_font_t* /*font*/,
                          void* data,
                          hb_codepoint_t unicode,
                          hb_codepoint_t* glyph,
                          void* /*user_data*/) {
  return GetGlyph(data, unicode, glyph);
}

// With the selector dropped, 'a' followed by U+FE0F gets the plain glyph of 'a'.
hb_bool_t GetVariationGlyph(hb_font_t* /*font*/,
                            void* data,
                            hb_codepoint_t unicode,
                            hb_codepoint_t /*variation_selector*/,
                            hb_codepoint_t* glyph,
                            void* /*user_data*/) {
  return GetGlyph(data, unicode, glyph);
}

// Measures one glyph with the paint of the font; width and extents may each be null when the
// caller does not want them.
void GetGlyphWidthAndExtents(SkPaint* paint,
                             hb_codepoint_t codepoint,
                             hb_position_t* width,
                             hb_glyph_extents_t* extents) {
  // Skia's glyph ids here are 16 bits wide, so a larger value would be cut by the cast below and
  // measure another glyph.
  DCHECK_LE(codepoint, std::numeric_limits<uint16_t>::max());
  paint->setTextEncoding(SkPaint::kGlyphID_TextEncoding);

  SkScalar sk_width;
  SkRect sk_bounds;
  uint16_t glyph = static_cast<uint16_t>(codepoint);
  paint->getTextWidths(&glyph, sizeof(glyph), &sk_width, &sk_bounds);
  if (width)
    *width = SkiaScalarToHarfBuzzUnits(sk_width);
  if (extents) {
    // HarfBuzz's y axis points up, Skia's down.
    extents->x_bearing = SkiaScalarToHarfBuzzUnits(sk_bounds.fLeft);
    // For bounds with top -10 and bottom 2, y_bearing is 10 and height is -12: the box starts
    // above the baseline and extends downwards.
    extents->y_bearing = SkiaScalarToHarfBuzzUnits(-sk_bounds.fTop);
    extents->width = SkiaScalarToHarfBuzzUnits(sk_bounds.width());
    extents->height = SkiaScalarToHarfBuzzUnits(-sk_bounds.height());
  }
}

hb_position_t GetGlyphHorizontalAdvance(hb_font_t* /*font*/,
                                        void* data,
                                        hb_codepoint_t glyph,
                                        void* /*user_data*/) {
  FontData* font_data = static_cast<FontData*>(data);
  hb_position_t advance = 0;
  GetGlyphWidthAndExtents(&font_data->paint, glyph, &advance, nullptr);
  return advance;
}

hb_bool_t GetGlyphHorizontalOrigin(hb_font_t* /*font*/,
                                   void* /*data*/,
                                   hb_codepoint_t /*glyph*/,
                                   hb_position_t* /*x*/,
                                   hb_position_t* /*y*/,
                                   void* /*user_data*/) {
  // Horizontal glyphs have their origin at (0, 0): nothing to adjust.
  return true;
}

// Returns the kerning between two adjacent glyphs, scaled from the typeface's design units to the
// text size. An adjustment of -100 at size 20 with 2000 units per em is -100 * 20 / 2000 = -1
// pixel.
hb_position_t GetGlyphKerning(FontData* font_data,
                              hb_codepoint_t first_glyph,
                              hb_codepoint_t second_glyph) {
  SkTypeface* typeface = font_data->paint.getTypeface();
  const uint16_t glyphs[2] = {static_cast<uint16_t>(first_glyph),
                              static_cast<uint16_t>(second_glyph)};
  // Two glyphs have a single gap between them, hence one adjustment.
  int32_t kerning_adjustments[1] = {0};

  // No kerning from the typeface means no adjustment, not an error.
  if (!typeface->getKerningPairAdjustments(glyphs, 2, kerning_adjustments))
    return 0;

  SkScalar upm = static_cast<float>(typeface->getUnitsPerEm());
  SkScalar size = font_data->paint.getTextSize();
  return SkiaScalarToHarfBuzzUnits(static_cast<float>(kerning_adjustments[0]) *
                                   size / upm);
}

// This and the vertical callback split on the paint's direction flag, so for a given font one of
// them yields the pair's kerning and the other yields 0.
hb_position_t GetGlyphHorizontalKerning(hb_font_t* /*font*/,
                                        void* data,
                                        hb_codepoint_t left_glyph,
                                        hb_codepoint_t right_glyph,
                                        void* /*user_data*/) {
  FontData* font_data = static_cast<FontData*>(data);
  if (font_data->paint.isVerticalText())
    return 0;
  return GetGlyphKerning(font_data, left_glyph, right_glyph);
}

hb_position_t GetGlyphVerticalKerning(hb_font_t* /*font*/,
                                      void* data,
                                      hb_codepoint_t top_glyph,
                                      hb_codepoint_t bottom_glyph,
                                      void* /*user_data*/) {
  FontData* font_data = static_cast<FontData*>(data);
  if (!font_data->paint.isVerticalText())
    return 0;
  return GetGlyphKerning(font_data, top_glyph, bottom_glyph);
}

hb_bool_t GetGlyphExtents(hb_font_t* /*font*/,
                          void* data,
                          hb_codepoint_t glyph,
                          hb_glyph_extents_t* extents,
                          void* /*user_data*/) {
  FontData* font_data = static_cast<FontData*>(data);
  GetGlyphWidthAndExtents(&font_data->paint, glyph, nullptr, extents);
  // Reported as success for blank glyphs too, such as a space, whose extents are simply empty.
  return true;
}

// The table of callbacks is the same for all fonts; what differs per font arrives through the data
// argument, so the user data registered here is null.
hb_font_funcs_t* GetFontFuncs() {
  // Built once and immutable afterwards; never destroyed.
  static hb_font_funcs_t* const funcs = [] {
    hb_font_funcs_t* f = hb_font_funcs_create();
    hb_font_funcs_set_nominal_glyph_func(f, GetNominalGlyph, nullptr, nullptr);
    hb_font_funcs_set_variation_glyph_func(f, GetVariationGlyph, nullptr,
                                           nullptr);
    hb_font_funcs_set_glyph_h_advance_func(f, GetGlyphHorizontalAdvance,
                                           nullptr, nullptr);
    hb_font_funcs_set_glyph_h_kerning_func(f, GetGlyphHorizontalKerning,
                                           nullptr, nullptr);
    hb_font_funcs_set_glyph_h_origin_func(f, GetGlyphHorizontalOrigin,
                                          nullptr, nullptr);
    hb_font_funcs_set_glyph_v_kerning_func(f, GetGlyphVerticalKerning,
                                           nullptr, nullptr);
    hb_font_funcs_set_glyph_extents_func(f, GetGlyphExtents, nullptr,
                                         nullptr);
    hb_font_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

// Called by HarfBuzz when it needs a table of the face. A null result, for a table that is absent
// or could not be read in full, is treated as an empty table.
hb_blob_t* GetFontTable(hb_face_t* /*face*/, hb_tag_t tag, void* user_data) {
  SkTypeface* typeface = static_cast<SkTypeface*>(user_data);

  const size_t table_size = typeface->getTableSize(tag);
  if (!table_size)
    return nullptr;

  std::unique_ptr<char[]> buffer(new char[table_size]);
  if (typeface->getTableData(tag, 0, table_size, buffer.get()) != table_size)
    return nullptr;

  // Ownership passes to the blob. The pointer is given twice, once as the bytes and once as the
  // argument of the delete callback. Writable mode is allowed because this is a private copy.
  char* data = buffer.release();
  return hb_blob_create(data, static_cast<unsigned int>(table_size),
                        HB_MEMORY_MODE_WRITABLE, data,
                        DeleteArrayByType<char>);
}

// Balances the ref() taken in HarfBuzzFace::Init; HarfBuzz calls it when the face is destroyed.
void UnrefSkTypeface(void* data) {
  static_cast<SkTypeface*>(data)->unref();
}

void HarfBuzzFace::Init(SkTypeface* skia_face) {
  // The face keeps its own reference: cached faces outlive the callers'.
  skia_face->ref();
  // The typeface pointer serves both as user data for GetFontTable and as the argument of
  // UnrefSkTypeface.
  face_ = hb_face_create_for_tables(GetFontTable, skia_face, UnrefSkTypeface);
  DCHECK(face_);
}

// Grows by one entry per typeface ever shaped; typefaces are few.
std::map<uint32_t, FaceCache>& FaceCaches() {
  // Allocated with new so that no destructor runs at exit, when fonts may still point into the
  // entries.
  static std::map<uint32_t, FaceCache>* const caches =
      new std::map<uint32_t, FaceCache>;
  return *caches;
}

}  // namespace

// The typeface must not be null, as its id is read at once.
hb_font_t* CreateHarfBuzzFont(sk_sp<SkTypeface> typeface,
                              float text_size,
                              const FontRenderParams& params,
                              bool subpixel_rendering_suppressed) {
  // Operator [] adds an entry with a null face the first time an id is seen; Init then fills it.
  FaceCache& face_cache = FaceCaches()[typeface->uniqueID()];
  if (!face_cache.face.get())
    face_cache.face.Init(typeface.get());

  // The font takes its own reference to the face; the cache keeps the original one.
  hb_font_t* harfbuzz_font = hb_font_create(face_cache.face.get());
  // Uses the same unit conversion as the callbacks, so advances and scale agree: size 12 gives 12
  // * 65536.
  const int scale = SkiaScalarToHarfBuzzUnits(text_size);
  hb_font_set_scale(harfbuzz_font, scale, scale);

  FontData* hb_font_data = new FontData(&face_cache.glyphs);
  // The move empties the parameter, so the uses of typeface above have to come first.
  hb_font_data->paint.setTypeface(std::move(typeface));
  hb_font_data->paint.setTextSize(text_size);
  internal::ApplyRenderParams(params, subpixel_rendering_suppressed,
                              &hb_font_data->paint);

  // The font now owns the FontData. Destroying the font frees the paint and its typeface reference
  // but leaves the shared glyph map alone.
  hb_font_set_funcs(harfbuzz_font, GetFontFuncs(), hb_font_data,
                    DeleteByType<FontData>);
  // Has to come last: HarfBuzz ignores setters on an immutable font.
  hb_font_make_immutable(harfbuzz_font);
  return harfbuzz_font;
}

}  // namespace gfx
