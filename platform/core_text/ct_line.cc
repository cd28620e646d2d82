/*
 * Turns an attributed string into a line of positioned glyph runs and answers queries about the
 * result. Creating a line finds the bidi levels, cuts the text into segments of one font, level
 * and script, puts these in visual order and shapes each with HarfBuzz while a pen moves from left
 * to right. Shaping works in the face's own units and is scaled afterwards, so one cached result
 * serves every size of a face. HarfBuzz fonts, fallback choices and shaping results are shared
 * across the process behind mutexes, while lines and runs are not changed by their getters.
 */
#include "platform/core_text/ct_line.h"

#include <hb-ot.h>
#include <hb.h>
#include <stdlib.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core_foundation/cf_string.h"
#include "platform/core_text/core_text_internal.h"

// The font and underline keys have the same text as AppKit's own attribute names, so one
// attributed string works with both interfaces.
const CFStringRef kCTFontAttributeName = CFSTR("NSFont");
const CFStringRef kCTForegroundColorAttributeName =
    CFSTR("CTForegroundColor");
const CFStringRef kCTUnderlineStyleAttributeName = CFSTR("NSUnderline");

// The four vectors run in parallel: entry g of each describes the same glyph, and they have to
// stay the same length. Shape fills them, and line creation then moves the positions to their
// place in the line.
struct __CTRun : __CFObject {
  ~__CTRun() override { CFRelease(attributes); }
  CFTypeID type_id() const override { return CTRunGetTypeID(); }

  CFDictionaryRef attributes = nullptr;  // owned; holds the font
  CTFontRef font = nullptr;              // kept alive by |attributes|
  // Counted in UTF-16 units of the line's whole string.
  CFRange string_range = {0, 0};
  std::vector<CGGlyph> glyphs;
  // Measured from the start of the line, not of the run, once the line is complete.
  std::vector<CGPoint> positions;
  std::vector<CGSize> advances;
  // For each glyph, the index in the whole string where its cluster starts.
  std::vector<CFIndex> string_indices;
};

// The runs are kept in visual order, left to right. The width is the sum of all advances and the
// vertical metrics are the largest among the runs, so an empty string leaves them all at 0.
struct __CTLine : __CFObject {
  ~__CTLine() override { CFRelease(runs); }
  CFTypeID type_id() const override { return CTLineGetTypeID(); }

  CFArrayRef runs = nullptr;  // owned
  CFRange string_range = {0, 0};
  double width = 0;
  CGFloat ascent = 0;
  CGFloat descent = 0;
  CGFloat leading = 0;
};

namespace {

// The line getters pass through here before they read a field. Null is tested first, so the type
// lookup always has an object.
const __CTLine* ToLine(CTLineRef line) {
  if (!line || CFGetTypeID(line) != CTLineGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return line;
}

const __CTRun* ToRun(CTRunRef run) {
  if (!run || CFGetTypeID(run) != CTRunGetTypeID())
    abort();
  return run;
}

// Unlike the two checks above, this gives null for a missing or foreign object, which lets Itemize
// turn to DefaultFont when the attribute is absent or not a font.
const __CTFont* ToFont(CFTypeRef font) {
  return font && CFGetTypeID(font) == CTFontGetTypeID()
             ? static_cast<const __CTFont*>(font)
             : nullptr;
}

// One HarfBuzz font per face, at the face's own units, kept for the
// process like the faces themselves.
hb_font_t* HarfBuzzFont(const __CTFontFace* face) {
  // Asked once per character while itemizing; mostly of the same face.
  thread_local const __CTFontFace* last_face = nullptr;
  // Remembering the last answer per thread avoids the lock below. The pointer stays valid because
  // entries are never removed from the map.
  thread_local hb_font_t* last_font = nullptr;
  if (face == last_face)
    return last_font;
  // The mutex and the map are never destroyed, so threads still running at process exit can use
  // them.
  static std::mutex* lock = new std::mutex;
  static auto* fonts = new std::map<const __CTFontFace*, hb_font_t*>;
  std::lock_guard<std::mutex> hold(*lock);
  // A new face gets a null entry, which is filled through the reference. The lock is held
  // meanwhile, so two threads cannot build a font for the same face.
  hb_font_t*& font = (*fonts)[face];
  if (!font) {
    hb_blob_t* blob = hb_blob_create_from_file(face->path.c_str());
    hb_face_t* hb_face = hb_face_create(blob, face->index);
    // Drops only this function's reference. The face keeps the blob alive, and the font in turn
    // keeps the face.
    hb_blob_destroy(blob);
    font = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    int upem = static_cast<int>(face->units_per_em);
    // With the scale equal to the units per em, positions come out in font units. The shape cache
    // relies on this, since its results are shared between sizes.
    hb_font_set_scale(font, upem, upem);
    // An immutable font can be used by several threads at once without the lock.
    hb_font_make_immutable(font);
  }
  last_face = face;
  last_font = font;
  return font;
}

// Looks only at the character map; the glyph number itself is dropped, as shaping finds it again.
bool HasGlyph(const __CTFont* font, hb_codepoint_t c) {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(HarfBuzzFont(font->face), c, &glyph);
}

// The face the framework falls back on when a string names no font.
const __CTFont* DefaultFont() {
  // The initializer runs once even if several threads arrive together. Its reference is never
  // released, so segments can point to this font without holding one of their own.
  static const __CTFont* font = [] {
    CFDictionaryRef empty =
        CFDictionaryCreate(nullptr, nullptr, nullptr, 0,
                           &kCFTypeDictionaryKeyCallBacks,
                           &kCFTypeDictionaryValueCallBacks);
    CTFontDescriptorRef descriptor = CTFontDescriptorCreateWithAttributes(empty);
    CFRelease(empty);
    CTFontRef f = CTFontCreateWithFontDescriptor(descriptor, 12.0, nullptr);
    CFRelease(descriptor);
    return static_cast<const __CTFont*>(f);  // kept for the process
  }();
  return font;
}

// A new reference to the font that draws |c| for |font|, which lacks it.
// Asking fontconfig costs far more than a layout, so the answers are kept
// for the process (each entry holding its fonts), up to a bound.
CTFontRef CopyFallbackFont(const __CTFont* font, CFStringRef text,
                             CFRange range, hb_codepoint_t c) {
  typedef std::map<std::pair<const __CTFont*, hb_codepoint_t>, CTFontRef>
      Cache;
  static std::mutex* lock = new std::mutex;
  static Cache* cache = new Cache;
  constexpr size_t kMaxEntries = 4096;
  {
    // The lock is given up before the search, which is slow. Two threads can therefore miss on the
    // same key and both search; the insertion below settles which answer stays.
    std::lock_guard<std::mutex> hold(*lock);
    auto it = cache->find(std::make_pair(font, c));
    // The reference is taken while the lock is held, because another thread could otherwise empty
    // the cache and release the font first.
    if (it != cache->end())
      return static_cast<CTFontRef>(CFRetain(it->second));
  }
  CTFontRef fallback = CTFontCreateForString(font, text, range);
  std::lock_guard<std::mutex> hold(*lock);
  // A full cache is emptied as a whole, releasing both fonts of each entry. Callers hold
  // references of their own, so fonts in use survive.
  if (cache->size() >= kMaxEntries) {
    for (const auto& entry : *cache) {
      CFRelease(entry.first.first);
      CFRelease(entry.second);
    }
    cache->clear();
  }
  // An existing entry is not replaced. The reference from the search passes to the cache if the
  // entry is new and is released otherwise.
  auto inserted = cache->emplace(std::make_pair(font, c), fallback);
  if (inserted.second) {
    // Without this, a freed font's address could be reused by another font, which would then find
    // the wrong fallback.
    CFRetain(font);  // the key stays this font while the entry lives
  } else {
    CFRelease(fallback);  // another thread asked first
  }
  // The cache keeps its reference and the caller gets a separate one to release.
  return static_cast<CTFontRef>(CFRetain(inserted.first->second));
}

// Characters that belong with the one before them whatever their font
// coverage: marks, joiners and variation selectors.
bool ClingsToPrevious(hb_unicode_funcs_t* funcs, hb_codepoint_t c) {
  switch (hb_unicode_general_category(funcs, c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
      return true;
    default:
      break;
  }
  // The joiners U+200C and U+200D are format characters, not marks, so the switch does not catch
  // them and they are tested by value.
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// Spaces, digits and most punctuation are Common and many marks are Inherited. They have no script
// of their own and can join a neighbour of any script.
bool IsRealScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
         script != HB_SCRIPT_UNKNOWN;
}

// A stretch of text shaped as one run: one attribute run, one font, one
// bidi level and one script.
struct Segment {
  // Offsets are in UTF-16 units and |end| is one past the last.
  CFIndex start;
  CFIndex end;
  CFDictionaryRef attributes;  // of the attributed string
  const __CTFont* font;        // referenced by |fonts| below
  // Even levels run left to right, odd ones right to left.
  UBiDiLevel level;
  // Starts as the script of the first character and is replaced while it is not a real script.
  hb_script_t script;
};

// Gives one level per UTF-16 unit. If ICU reports an error the levels stay 0, so the text is laid
// out left to right.
std::vector<UBiDiLevel> BidiLevels(const UniChar* text, CFIndex length) {
  std::vector<UBiDiLevel> levels(length, 0);
  // Nothing below the Hebrew block is right to left or a bidi control.
  if (std::all_of(text, text + length, [](UniChar c) { return c < 0x0590; }))
    return levels;
  UErrorCode error = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(length), 0, &error);
  if (U_SUCCESS(error)) {
    // The first strong character sets the paragraph direction, with left to right if there is
    // none. Three Latin letters followed by two Hebrew ones get 0 0 0 1 1; with the Hebrew first,
    // the Latin letters get level 2.
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text),
                  static_cast<int32_t>(length), UBIDI_DEFAULT_LTR, nullptr,
                  &error);
  }
  if (U_SUCCESS(error)) {
    // The array belongs to |bidi|, so it is copied before the object is closed.
    const UBiDiLevel* got = ubidi_getLevels(bidi, &error);
    if (U_SUCCESS(error))
      levels.assign(got, got + length);
  }
  if (bidi)
    ubidi_close(bidi);
  return levels;
}

// Cuts |string| into segments; the fallback fonts taken go to |fonts|,
// which owns one reference to each.
std::vector<Segment> Itemize(CFAttributedStringRef string,
                             const std::vector<UBiDiLevel>& levels,
                             std::vector<CTFontRef>* fonts) {
  CFStringRef text = CFAttributedStringGetString(string);
  const UniChar* units = CFStringGetCharactersPtr(text);
  const CFIndex length = CFStringGetLength(text);
  hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();

  std::vector<Segment> segments;
  // An empty range makes the first pass fetch the attributes. Later passes ask again only when |i|
  // leaves the range that the call filled in.
  CFRange attribute_range = {0, 0};
  CFDictionaryRef attributes = nullptr;
  const __CTFont* base_font = nullptr;
  CFIndex i = 0;
  while (i < length) {
    if (i >= attribute_range.location + attribute_range.length) {
      attributes = CFAttributedStringGetAttributes(string, i, &attribute_range);
      base_font = ToFont(CFDictionaryGetValue(attributes, kCTFontAttributeName));
      if (!base_font)
        base_font = DefaultFont();
    }
    hb_codepoint_t c = units[i];
    CFIndex next = i + 1;
    if (c >= 0xD800 && c <= 0xDBFF && next < length && units[next] >= 0xDC00 &&
        units[next] <= 0xDFFF) {
      // For the units D835 DC00 this is 0x10000 + (0x35 << 10) + 0 = 0x1D400. A surrogate without
      // its partner is kept as a character of its own.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[next] - 0xDC00);
      ++next;
    }

    Segment* current = nullptr;
    // The previous segment can grow only under the same attribute dictionary, compared by pointer.
    if (!segments.empty() && segments.back().attributes == attributes &&
        segments.back().end == i) {
      current = &segments.back();
    }
    const __CTFont* font = base_font;
    // A mark takes the font of the character before it even if the base font has the mark, so that
    // both are shaped together. At the start of an attribute run there is no such segment and the
    // coverage test decides.
    if (current && ClingsToPrevious(funcs, c)) {
      font = current->font;
    } else if (!HasGlyph(base_font, c)) {
      // Staying with the neighbour's fallback font saves a search and keeps a stretch of foreign
      // text in one font.
      if (current && current->font != base_font && HasGlyph(current->font, c)) {
        font = current->font;
      } else {
        CTFontRef fallback =
            CopyFallbackFont(base_font, text, CFRangeMake(i, next - i), c);
        // Itemize hands its reference to |fonts|, which keeps the segment's pointer valid until
        // the runs are built. A font may appear more than once, each time with its own reference.
        fonts->push_back(fallback);
        font = ToFont(fallback);
      }
    }
    hb_script_t script = hb_unicode_script(funcs, c);
    // In "a1" followed by a Cyrillic letter, the digit joins the Latin segment and the letter
    // starts a new one, as both scripts are then real.
    bool continues = current && current->font == font &&
                     current->level == levels[i] &&
                     (!IsRealScript(script) || !IsRealScript(current->script) ||
                      script == current->script);
    if (continues) {
      current->end = next;
      // An opening bracket followed by "a" starts as Common and becomes Latin here, so the bracket
      // is shaped as Latin too.
      if (!IsRealScript(current->script))
        current->script = script;
    } else {
      segments.push_back({i, next, attributes, font, levels[i], script});
    }
    i = next;
  }
  return segments;
}

// One shaped glyph in the face's units, its cluster relative to the start
// of its segment: what a segment shapes to, whatever the font's size.
struct ShapedGlyph {
  CGGlyph glyph;
  // Being relative to the segment, it lets a cached result serve the same text at any place in a
  // string.
  uint32_t cluster;
  hb_position_t x_offset;
  hb_position_t y_offset;
  hb_position_t x_advance;
  hb_position_t y_advance;
};

// Labels are measured again and again (every layout pass, every probe of
// an elision), so shaping results are kept per face, direction, script and
// text with the context HarfBuzz looks at around it, up to a bound.
class ShapeCache {
 public:
  struct Key {
    const __CTFontFace* face;
    bool rtl;
    hb_script_t script;
    // The segment with up to kContext units on either side.
    std::u16string text;
    // Where the segment begins within |text|; smaller than kContext when the string starts nearby.
    uint32_t start;
    uint32_t length;

    bool operator==(const Key& other) const {
      return face == other.face && rtl == other.rtl &&
             script == other.script && start == other.start &&
             length == other.length && text == other.text;
    }
  };
  struct KeyHash {
    // The length is left out of the hash, and operator== still tells such keys apart. Start and
    // direction share one number: start 3 with right to left gives 7.
    size_t operator()(const Key& key) const {
      size_t hash = std::hash<std::u16string>()(key.text);
      hash = hash * 31 + std::hash<const void*>()(key.face);
      hash = hash * 31 + (key.start << 1 | key.rtl);
      return hash * 31 + static_cast<size_t>(key.script);
    }
  };

  static constexpr CFIndex kContext = 5;

  static ShapeCache* Get() {
    static ShapeCache* cache = new ShapeCache;
    return cache;
  }

  // False when |key| is not cached.
  bool Find(const Key& key, std::vector<ShapedGlyph>* glyphs) {
    // The glyphs are copied out under the lock, since Add may clear the map at any time after it
    // is released.
    std::lock_guard<std::mutex> hold(lock_);
    auto it = entries_.find(key);
    if (it == entries_.end())
      return false;
    *glyphs = it->second;
    return true;
  }

  void Add(Key key, const std::vector<ShapedGlyph>& glyphs) {
    std::lock_guard<std::mutex> hold(lock_);
    // At the bound everything is dropped at once. Emplace leaves an entry alone that another
    // thread added for an equal key in the meantime.
    if (entries_.size() >= kMaxEntries)
      entries_.clear();
    entries_.emplace(std::move(key), glyphs);
  }

 private:
  static constexpr size_t kMaxEntries = 4096;

  std::mutex lock_;
  std::unordered_map<Key, std::vector<ShapedGlyph>, KeyHash> entries_;
};

std::vector<ShapedGlyph> ShapeSegment(const Segment& segment,
                                      const UniChar* units,
                                      CFIndex length,
                                      hb_buffer_t* buffer) {
  // The context is clipped at both ends of the string. In a string of 20 units, the segment 3 to 8
  // takes 0 to 13 as its text, with start 3 and length 5.
  const CFIndex context_start =
      std::max<CFIndex>(0, segment.start - ShapeCache::kContext);
  const CFIndex context_end =
      std::min<CFIndex>(length, segment.end + ShapeCache::kContext);
  ShapeCache::Key key{
      segment.font->face,
      (segment.level & 1) != 0,
      segment.script,
      std::u16string(reinterpret_cast<const char16_t*>(units) + context_start,
                     context_end - context_start),
      static_cast<uint32_t>(segment.start - context_start),
      static_cast<uint32_t>(segment.end - segment.start)};
  std::vector<ShapedGlyph> glyphs;
  if (ShapeCache::Get()->Find(key, &glyphs))
    return glyphs;

  // The buffer is shared by the segments of a line, so the text, direction and script of the
  // previous one have to go first.
  hb_buffer_clear_contents(buffer);
  // HarfBuzz is given only the key's text, not the whole string, so segments with equal keys are
  // shaped from the same input. Only |length| units from |start| become glyphs; the rest serves as
  // context.
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(key.text.data()),
                      static_cast<int>(key.text.size()), key.start,
                      static_cast<int>(key.length));
  hb_buffer_set_direction(buffer, key.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Without a real script the property stays unset for the guess below, which fills in only what
  // is missing and so keeps the direction set above.
  if (IsRealScript(segment.script))
    hb_buffer_set_script(buffer, segment.script);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(HarfBuzzFont(segment.font->face), buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions =
      hb_buffer_get_glyph_positions(buffer, nullptr);
  glyphs.reserve(count);
  for (unsigned g = 0; g < count; ++g) {
    // HarfBuzz counts clusters from the start of the key's text, so with start 3 a cluster of 5
    // becomes 2.
    glyphs.push_back({static_cast<CGGlyph>(infos[g].codepoint),
                      infos[g].cluster - key.start, positions[g].x_offset,
                      positions[g].y_offset, positions[g].x_advance,
                      positions[g].y_advance});
  }
  // The key is moved into the cache and must not be used after this.
  ShapeCache::Get()->Add(std::move(key), glyphs);
  return glyphs;
}

// Builds a run, owned by the caller, by scaling the glyphs to the size of the segment's font.
// Positions hold only the glyph offsets until the line adds its pen.
__CTRun* Shape(const Segment& segment, const UniChar* units, CFIndex length,
               hb_buffer_t* buffer) {
  const __CTFont* font = segment.font;
  const std::vector<ShapedGlyph> glyphs =
      ShapeSegment(segment, units, length, buffer);

  auto* run = new __CTRun;
  run->string_range = CFRangeMake(segment.start, segment.end - segment.start);
  run->glyphs.reserve(glyphs.size());
  run->advances.reserve(glyphs.size());
  run->positions.reserve(glyphs.size());
  run->string_indices.reserve(glyphs.size());
  for (const ShapedGlyph& glyph : glyphs) {
    run->glyphs.push_back(glyph.glyph);
    // Turns the cluster back into an index of the whole string: 2 in a segment starting at 10
    // gives 12.
    run->string_indices.push_back(segment.start +
                                  static_cast<CFIndex>(glyph.cluster));
    // The pen position is added once the runs are in visual order.
    run->positions.push_back(
        CGPoint{font->Scale(glyph.x_offset), font->Scale(glyph.y_offset)});
    run->advances.push_back(
        CGSize{font->Scale(glyph.x_advance), font->Scale(glyph.y_advance)});
  }

  CFMutableDictionaryRef attributes =
      CFDictionaryCreateMutableCopy(nullptr, 0, segment.attributes);
  // Glyph numbers mean something only in the font that shaped them, so a fallback font has to
  // replace the requested one. This is done in a copy, leaving the string's attributes alone, and
  // the entry keeps |run->font| alive.
  CFDictionarySetValue(attributes, kCTFontAttributeName, font);
  run->attributes = attributes;
  run->font = static_cast<CTFontRef>(font);
  return run;
}

// A length of 0 stands for everything from the location on: with 5 glyphs, {2, 0} becomes {2, 3}
// and {5, 0} stays empty. {6, 0} would get length -1 and abort.
CFRange WholeIfEmpty(CFRange range, size_t count) {
  if (range.length == 0)
    range = CFRangeMake(range.location, static_cast<CFIndex>(count) - range.location);
  // Negative values are ruled out before the cast to an unsigned type, which would turn them into
  // huge numbers.
  if (range.location < 0 || range.length < 0 ||
      static_cast<size_t>(range.location + range.length) > count) {
    abort();
  }
  return range;
}

// The caller's buffer needs room for the range after this adjustment, which for length 0 means all
// entries from the location to the end.
template <typename T>
void CopyRange(const std::vector<T>& from, CFRange range, T* to) {
  range = WholeIfEmpty(range, from.size());
  std::copy(from.begin() + range.location,
            from.begin() + range.location + range.length, to);
}

}  // namespace

CFTypeID CTLineGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFTypeID CTRunGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

// The caller owns the returned line. Text is cut in logical order, then shaped and placed in
// visual order.
CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef string) {
  CFStringRef text = CFAttributedStringGetString(string);
  const UniChar* units = CFStringGetCharactersPtr(text);
  const CFIndex length = CFStringGetLength(text);

  std::vector<UBiDiLevel> levels = BidiLevels(units, length);
  std::vector<CTFontRef> fallback_fonts;
  std::vector<Segment> segments = Itemize(string, levels, &fallback_fonts);

  // Left to right on screen.
  std::vector<UBiDiLevel> segment_levels;
  for (const Segment& segment : segments)
    segment_levels.push_back(segment.level);
  std::vector<int32_t> visual_to_logical(segments.size());
  if (!segments.empty()) {
    // Entry v of the result is the logical index of the segment shown at place v: the levels 0 1 1
    // 0 give the order 0 2 1 3.
    ubidi_reorderVisual(segment_levels.data(),
                        static_cast<int32_t>(segments.size()),
                        visual_to_logical.data());
  }

  auto* line = new __CTLine;
  line->string_range = CFRangeMake(0, length);
  CFMutableArrayRef runs = CFArrayCreateMutable(
      nullptr, static_cast<CFIndex>(segments.size()), &kCFTypeArrayCallBacks);
  hb_buffer_t* buffer = hb_buffer_create();
  double pen = 0;
  for (int32_t logical : visual_to_logical) {
    __CTRun* run = Shape(segments[logical], units, length, buffer);
    // HarfBuzz returns right-to-left glyphs in visual order too, so one pen moving right suits
    // both directions. Advances of 7 and 6 from pen 0 put the glyphs at 0 and 7 and leave the pen
    // at 13 for the next run.
    for (size_t g = 0; g < run->glyphs.size(); ++g) {
      run->positions[g].x += pen;
      pen += run->advances[g].width;
    }
    const __CTFont* font = ToFont(run->font);
    line->ascent = std::max(line->ascent, CTFontGetAscent(font));
    line->descent = std::max(line->descent, CTFontGetDescent(font));
    line->leading = std::max(line->leading, CTFontGetLeading(font));
    // The array takes its own reference, so the one from Shape is released and the line's array
    // alone keeps the run.
    CFArrayAppendValue(runs, run);
    CFRelease(run);
  }
  hb_buffer_destroy(buffer);
  line->width = pen;
  line->runs = runs;
  // The runs keep the fallback fonts they use.
  for (CTFontRef font : fallback_fonts)
    CFRelease(font);
  return line;
}

// The array still belongs to the line, so a caller who needs it for longer has to retain it.
CFArrayRef CTLineGetGlyphRuns(CTLineRef line) {
  return ToLine(line)->runs;
}

// Counts glyphs, which can differ from the number of characters because of ligatures and
// decomposed marks.
CFIndex CTLineGetGlyphCount(CTLineRef line) {
  CFArrayRef runs = ToLine(line)->runs;
  CFIndex count = 0;
  for (CFIndex i = 0; i < CFArrayGetCount(runs); ++i) {
    count += CTRunGetGlyphCount(
        static_cast<CTRunRef>(CFArrayGetValueAtIndex(runs, i)));
  }
  return count;
}

CFRange CTLineGetStringRange(CTLineRef line) {
  return ToLine(line)->string_range;
}

// Any of the three output pointers may be null; the width is returned in any case.
double CTLineGetTypographicBounds(CTLineRef line, CGFloat* ascent,
                                  CGFloat* descent, CGFloat* leading) {
  const __CTLine* l = ToLine(line);
  if (ascent)
    *ascent = l->ascent;
  if (descent)
    *descent = l->descent;
  if (leading)
    *leading = l->leading;
  return l->width;
}

CFIndex CTRunGetGlyphCount(CTRunRef run) {
  return static_cast<CFIndex>(ToRun(run)->glyphs.size());
}

// The font in this dictionary is the one the run was shaped with, which may be a fallback for the
// one in the string.
CFDictionaryRef CTRunGetAttributes(CTRunRef run) {
  return ToRun(run)->attributes;
}

CFRange CTRunGetStringRange(CTRunRef run) {
  return ToRun(run)->string_range;
}

void CTRunGetGlyphs(CTRunRef run, CFRange range, CGGlyph* buffer) {
  CopyRange(ToRun(run)->glyphs, range, buffer);
}

// Points into the run's own storage, as the other Ptr getters do, and is valid only while the run
// lives.
const CGGlyph* CTRunGetGlyphsPtr(CTRunRef run) {
  return ToRun(run)->glyphs.data();
}

void CTRunGetPositions(CTRunRef run, CFRange range, CGPoint* buffer) {
  CopyRange(ToRun(run)->positions, range, buffer);
}

const CGPoint* CTRunGetPositionsPtr(CTRunRef run) {
  return ToRun(run)->positions.data();
}

void CTRunGetAdvances(CTRunRef run, CFRange range, CGSize* buffer) {
  CopyRange(ToRun(run)->advances, range, buffer);
}

const CGSize* CTRunGetAdvancesPtr(CTRunRef run) {
  return ToRun(run)->advances.data();
}

// The indices usually fall from left to right in a right-to-left run, since the glyphs are in
// visual order.
void CTRunGetStringIndices(CTRunRef run, CFRange range, CFIndex* buffer) {
  CopyRange(ToRun(run)->string_indices, range, buffer);
}

const CFIndex* CTRunGetStringIndicesPtr(CTRunRef run) {
  return ToRun(run)->string_indices.data();
}

// The range affects only the width. Ascent, descent and leading are those of the run's font,
// whichever glyphs are chosen.
double CTRunGetTypographicBounds(CTRunRef run, CFRange range, CGFloat* ascent,
                                 CGFloat* descent, CGFloat* leading) {
  const __CTRun* r = ToRun(run);
  range = WholeIfEmpty(range, r->advances.size());
  double width = 0;
  for (CFIndex g = range.location; g < range.location + range.length; ++g)
    width += r->advances[g].width;
  if (ascent)
    *ascent = CTFontGetAscent(r->font);
  if (descent)
    *descent = CTFontGetDescent(r->font);
  if (leading)
    *leading = CTFontGetLeading(r->font);
  return width;
}
