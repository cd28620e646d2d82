/*
 * Turns names, files and style traits into shared font objects and measures their glyphs.
 * Descriptor attributes or a name go to fontconfig, which yields a path and face index;
 * __CTFontFaceGet opens that face with FreeType and reads its metrics, and __CTFontGet pairs it
 * with a size. Faces, fonts, styled siblings and cascade lists sit in process-wide caches that are
 * never emptied, so cached pointers stay valid. Matching runs under MatchLock() and FreeType calls
 * under __CTFreeTypeLock(); neither mutex is recursive, so a holder must not call a function that
 * takes the same one.
 */
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core_foundation/cf_number.h"
#include "platform/core_foundation/cf_url.h"
#include "platform/core_text/core_text.h"
#include "platform/core_text/core_text_internal.h"

const CFStringRef kCTFontNameAttribute = CFSTR("NSFontNameAttribute");
const CFStringRef kCTFontFamilyNameAttribute = CFSTR("NSFontFamilyAttribute");
const CFStringRef kCTFontTraitsAttribute = CFSTR("NSCTFontTraitsAttribute");
const CFStringRef kCTFontSymbolicTrait = CFSTR("NSCTFontSymbolicTrait");
const CFStringRef kCTFontSizeAttribute = CFSTR("NSFontSizeAttribute");
const CFStringRef kCTFontURLAttribute = CFSTR("NSCTFontFileURLAttribute");

namespace {

constexpr CGFloat kDefaultSize = 12.0;
// The traits that pick a face within a family. Monospace is left out, so it plays no part when
// styles are compared.
constexpr CTFontSymbolicTraits kStyleTraits = kCTFontBoldTrait | kCTFontItalicTrait;

// Fontconfig and the FreeType library are set up once, on first use.
FcConfig* Config() {
  static FcConfig* config = [] {
    FcInit();
    // A null argument means the current configuration, which FcInit() has just set up; the
    // reference taken here is held for the life of the process.
    return FcConfigReference(nullptr);
  }();
  return config;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    // FreeType returns nonzero on failure. No face could be opened without the library, so there
    // is nothing to fall back to.
    if (FT_Init_FreeType(&lib))
      abort();
    return lib;
  }();
  return library;
}

// Serialises fontconfig substitution, matching and listing. Callers of Config() already hold it.
// The mutex is never deleted, so it remains usable while other statics are destroyed at exit.
std::mutex& MatchLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Returns a new reference that the caller must release or keep.
CFStringRef MakeString(const std::string& utf8) {
  CFStringRef s = CFStringCreateWithCString(nullptr, utf8.c_str(), kCFStringEncodingUTF8);
  // Names in font files are not always valid UTF-8; keep what is ASCII.
  if (!s) {
    // Works byte by byte: "Caf" followed by the lone byte 0xE9 becomes "Caf?", and a two-byte
    // sequence would become two question marks. The result is plain ASCII and therefore valid
    // UTF-8 for the second attempt.
    std::string ascii;
    for (char c : utf8)
      ascii.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    s = CFStringCreateWithCString(nullptr, ascii.c_str(), kCFStringEncodingUTF8);
  }
  return s;
}

// Null and objects of another type give an empty string, so values taken straight from an
// attribute dictionary can be passed without checking their type first.
std::string ToUTF8(CFStringRef s) {
  std::string out;
  if (!s || CFGetTypeID(s) != CFStringGetTypeID())
    return out;
  __CFUTF16ToUTF8(s->units.data(), s->units.size(), &out);
  return out;
}

// Compares names without regard to ASCII case. Other bytes must match exactly, so an accented
// capital differs from its small letter. The size test comes first because std::equal reads as
// many bytes of b as a has.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
           return lower(x) == lower(y);
         });
}

int FontUnitsOfGlyphTop(FT_Face face, FT_ULong character) {
  FT_UInt glyph = FT_Get_Char_Index(face, character);
  if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING |
                                               FT_LOAD_NO_BITMAP)) {
    return 0;
  }
  return static_cast<int>(face->glyph->metrics.horiBearingY);
}

// Where fontconfig found a face.
struct FaceLocation {
  std::string path;
  int index = 0;
};

bool LocationOf(FcPattern* pattern, FaceLocation* out) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
    return false;
  // The result is not checked: without an index property, index keeps its 0 and means the first
  // face in the file.
  FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
  // The file string belongs to the pattern, so it is copied before the caller destroys the
  // pattern.
  out->path = reinterpret_cast<const char*>(file);
  out->index = index;
  return true;
}

bool PatternHasFamily(FcPattern* pattern, const std::string& family) {
  FcChar8* value = nullptr;
  // A face can carry several family names, for instance one per language, so each value is tried
  // until fontconfig reports no more.
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (SameName(reinterpret_cast<const char*>(value), family))
      return true;
  }
  return false;
}

// Weight and slant are both added even when no trait is set, so traits of 0 ask for a regular
// upright face instead of leaving the style open.
void AddStyle(FcPattern* pattern, CTFontSymbolicTraits traits) {
  FcPatternAddInteger(pattern, FC_WEIGHT,
                      traits & kCTFontBoldTrait ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT,
                      traits & kCTFontItalicTrait ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
}

// The best face of |family| (or of any family when it is empty) for the
// traits; false when no installed face has the family.
bool MatchFamily(const std::string& family, CTFontSymbolicTraits traits, FaceLocation* out) {
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  else
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  AddStyle(pattern, traits);
  // Bitmap-only faces would be refused later by __CTFontFaceGet, so the match is steered to
  // scalable ones here.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  std::lock_guard<std::mutex> hold(MatchLock());
  // Both substitutions must precede the match: the first applies the configuration's rules and
  // aliases, the second fills in properties that are still unset.
  FcConfigSubstitute(Config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(Config(), pattern, &result);
  FcPatternDestroy(pattern);
  // FcFontMatch returns the nearest face even when the family is not installed. A request for a
  // missing family may thus come back as some sans-serif face, which the family check rejects.
  // With an empty family whatever was matched is accepted.
  bool found = match && (family.empty() || PatternHasFamily(match, family)) &&
               LocationOf(match, out);
  if (match)
    FcPatternDestroy(match);
  return found;
}

// The installed face whose |object| (a name property) is |value|.
bool FindByProperty(const char* object, const std::string& value, const char* path,
                    FaceLocation* out) {
  // Listing, unlike matching, returns only faces that really have the given properties, so no
  // check for a substitute is needed. A null path searches the whole configuration; otherwise only
  // that file's faces qualify.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(value.c_str()));
  if (path)
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  std::lock_guard<std::mutex> hold(MatchLock());
  FcFontSet* set = FcFontList(Config(), pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  bool found = false;
  if (set) {
    // Lists come in no fixed order; take the first location in file order.
    std::vector<std::pair<std::string, int>> hits;
    for (int i = 0; i < set->nfont; ++i) {
      FaceLocation location;
      if (LocationOf(set->fonts[i], &location))
        hits.emplace_back(location.path, location.index);
    }
    // Pairs sort by path and then by index, so face 1 of "a.ttc" comes before face 0 of "b.ttf"
    // and repeated lookups settle on the same face.
    std::sort(hits.begin(), hits.end());
    if (!hits.empty()) {
      out->path = hits[0].first;
      out->index = hits[0].second;
      found = true;
    }
    FcFontSetDestroy(set);
  }
  return found;
}

// A PostScript name wins over a full name: the second search runs only when the first finds
// nothing.
bool FindByName(const std::string& name, FaceLocation* out) {
  return FindByProperty(FC_POSTSCRIPT_NAME, name, nullptr, out) ||
         FindByProperty(FC_FULLNAME, name, nullptr, out);
}

// A missing dictionary, a missing number or a value of the wrong type gives 0, which AddStyle
// turns into a regular upright request.
CTFontSymbolicTraits TraitsOf(CFDictionaryRef traits_dict) {
  if (!traits_dict || CFGetTypeID(traits_dict) != CFDictionaryGetTypeID())
    return 0;
  auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(traits_dict, kCTFontSymbolicTrait));
  int64_t traits = 0;
  if (!number || CFGetTypeID(number) != CFNumberGetTypeID() ||
      !CFNumberGetValue(number, kCFNumberSInt64Type, &traits)) {
    return 0;
  }
  return static_cast<CTFontSymbolicTraits>(traits);
}

const __CTFont* ToFont(CTFontRef font) {
  if (!font || CFGetTypeID(font) != CTFontGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return font;
}

const __CTFontDescriptor* ToDescriptor(CTFontDescriptorRef descriptor) {
  if (!descriptor || CFGetTypeID(descriptor) != CTFontDescriptorGetTypeID())
    abort();
  return descriptor;
}

// A null matrix counts as the identity. The comparison is exact, so even a tiny scale or offset
// makes the font creation functions return null.
bool IsIdentity(const CGAffineTransform* m) {
  return !m || (m->a == 1 && m->b == 0 && m->c == 0 && m->d == 1 && m->tx == 0 && m->ty == 0);
}

CTFontRef CreateFont(const FaceLocation& location, CGFloat size) {
  const __CTFontFace* face = __CTFontFaceGet(location.path, location.index);
  if (!face)
    return nullptr;
  // __CTFontGet lends out the cache's own reference, so the retain gives the caller one to
  // release.
  return static_cast<CTFontRef>(CFRetain(__CTFontGet(face, size)));
}

CFNumberRef MakeNumber(int64_t value) {
  return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
}

// Reads the code point at |index|, pairing surrogates.
uint32_t CodePointAt(const std::u16string& units, size_t index) {
  // The index must be below units.size(). A surrogate without its partner is returned unchanged.
  uint32_t c = units[index];
  if (c >= 0xD800 && c <= 0xDBFF && index + 1 < units.size() && units[index + 1] >= 0xDC00 &&
      units[index + 1] <= 0xDFFF) {
    // For the units 0xD83D 0xDE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    c = 0x10000 + ((c - 0xD800) << 10) + (units[index + 1] - 0xDC00);
  }
  return c;
}

}  // namespace

std::mutex& __CTFreeTypeLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

const __CTFontFace* __CTFontFaceGet(const std::string& path, int index) {
  // Kept for the process: faces are few (one per installed face used).
  static auto* faces = new std::map<std::pair<std::string, int>, std::unique_ptr<__CTFontFace>>;
  // Held through opening, metric reading and insertion, so two threads cannot open the same face
  // twice, and FontUnitsOfGlyphTop below runs under the lock it needs.
  std::lock_guard<std::mutex> hold(__CTFreeTypeLock());
  auto key = std::make_pair(path, index);
  auto it = faces->find(key);
  if (it != faces->end())
    return it->second.get();

  FT_Face ft = nullptr;
  // A failure is not cached, so a later call with the same path and index tries the file again.
  if (FT_New_Face(Library(), path.c_str(), index, &ft))
    return nullptr;
  // Scale() divides by the units per em, so a face with zero there must not get through. No
  // __CTFontFace refers to the FreeType face yet, which is why it is closed by hand.
  if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
    FT_Done_Face(ft);
    return nullptr;
  }
  auto face = std::make_unique<__CTFontFace>();
  face->path = path;
  face->index = index;
  face->face = ft;
  std::string family = ft->family_name ? ft->family_name : "";
  const char* postscript = FT_Get_Postscript_Name(ft);
  std::string style = ft->style_name ? ft->style_name : "";
  face->family = MakeString(family);
  // Some faces have no PostScript name; the family name then takes its place, so the descriptor
  // attribute made from it still has a value.
  face->postscript_name = MakeString(postscript ? postscript : family);
  // The plain styles add nothing to the name: family "Sample Sans" with style "Book" stays "Sample
  // Sans", while style "Bold" gives "Sample Sans Bold".
  face->full_name = MakeString(style.empty() || style == "Regular" || style == "Book"
                                   ? family
                                   : family + " " + style);
  if (ft->style_flags & FT_STYLE_FLAG_ITALIC)
    face->traits |= kCTFontItalicTrait;
  if (ft->style_flags & FT_STYLE_FLAG_BOLD)
    face->traits |= kCTFontBoldTrait;
  if (FT_IS_FIXED_WIDTH(ft))
    face->traits |= kCTFontMonoSpaceTrait;
  face->units_per_em = ft->units_per_EM;
  face->ascender = ft->ascender;
  // FreeType's descender is normally negative below the baseline, while this field is a positive
  // distance: -200 is stored as 200.
  face->descender = -ft->descender;
  // The gap is what the line height leaves after ascent and descent. With height 1150, ascender
  // 900 and descender -200 it is 1150 - 900 - 200 = 50; a height smaller than their sum gives 0.
  face->line_gap = std::max(0, ft->height - ft->ascender + ft->descender);
  face->underline_position = ft->underline_position;
  face->underline_thickness = ft->underline_thickness;
  face->glyph_count = ft->num_glyphs;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  // FreeType marks an absent OS/2 table with version 0xFFFF, and the cap and x height fields exist
  // only from version 2 on. A recorded height of 0 or less also falls back to measuring the glyph.
  bool has_heights = os2 && os2->version != 0xFFFF && os2->version >= 2;
  face->cap_height = has_heights && os2->sCapHeight > 0 ? os2->sCapHeight
                                                        : FontUnitsOfGlyphTop(ft, 'H');
  face->x_height = has_heights && os2->sxHeight > 0 ? os2->sxHeight
                                                    : FontUnitsOfGlyphTop(ft, 'x');
  // Taken before the unique_ptr is moved into the map. The object itself does not move, so the
  // pointer stays valid as the map grows.
  const __CTFontFace* result = face.get();
  (*faces)[key] = std::move(face);
  return result;
}

__CTFont* __CTFontGet(const __CTFontFace* face, CGFloat size) {
  // Sizes key the cache; one that is not a positive number takes the
  // default, as a size of 0 does.
  if (!(size > 0) || !std::isfinite(size))
    size = kDefaultSize;
  static std::mutex* lock = new std::mutex;
  static auto* fonts = new std::map<std::pair<const __CTFontFace*, CGFloat>, __CTFont*>;
  std::lock_guard<std::mutex> hold(*lock);
  // Faces are unique per path and index, so equal keys mean the same font and callers share one
  // object. A new key starts with a null slot, filled just below. The size has been made finite by
  // now, which matters because a NaN key would break the map's ordering.
  __CTFont*& font = (*fonts)[std::make_pair(face, size)];
  if (!font)
    font = new __CTFont(face, size);  // the cache's reference, never dropped
  return font;
}

CFTypeID __CTFont::type_id() const {
  return CTFontGetTypeID();
}

// Keeps its own copy of the dictionary, so later changes to a mutable one passed in cannot put the
// attributes at odds with the face already resolved from them.
__CTFontDescriptor::__CTFontDescriptor(CFDictionaryRef attrs)
    : attributes(CFDictionaryCreateCopy(nullptr, attrs)) {}

__CTFontDescriptor::~__CTFontDescriptor() {
  CFRelease(attributes);
}

CFTypeID __CTFontDescriptor::type_id() const {
  return CTFontDescriptorGetTypeID();
}

// Other must be a descriptor, as the cast does not check it. Only attributes count: two
// descriptors that reach the same face by different attributes are unequal. Hash() uses the same
// dictionary, so equal descriptors hash alike.
bool __CTFontDescriptor::Equals(const __CFObject& other) const {
  return CFEqual(attributes, static_cast<const __CTFontDescriptor&>(other).attributes);
}

CFHashCode __CTFontDescriptor::Hash() const {
  return CFHash(attributes);
}

CFTypeID CTFontGetTypeID() {
  // The static initialiser runs once even with concurrent first calls, so the type keeps a single
  // ID for the process.
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFTypeID CTFontDescriptorGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CTFontDescriptorRef CTFontDescriptorCreateWithAttributes(CFDictionaryRef attributes) {
  // Anything but a dictionary is refused here, so the constructor and later lookups can rely on
  // having one.
  if (!attributes || CFGetTypeID(attributes) != CFDictionaryGetTypeID())
    return nullptr;
  return new __CTFontDescriptor(attributes);
}

CFDictionaryRef CTFontDescriptorCopyAttributes(CTFontDescriptorRef descriptor) {
  return static_cast<CFDictionaryRef>(CFRetain(ToDescriptor(descriptor)->attributes));
}

CFTypeRef CTFontDescriptorCopyAttribute(CTFontDescriptorRef descriptor, CFStringRef key) {
  CFTypeRef value = CFDictionaryGetValue(ToDescriptor(descriptor)->attributes, key);
  // The dictionary owns the value, so it is retained for the caller, who may keep it after the
  // descriptor is gone.
  return value ? CFRetain(value) : nullptr;
}

namespace {

const __CTFontFace* Resolve(const FaceLocation& location) {
  return __CTFontFaceGet(location.path, location.index);
}

// The face a descriptor's attributes name (see CTFontCreateWithFontDescriptor).
const __CTFontFace* ResolveAttributes(CFDictionaryRef attrs) {
  auto url = static_cast<CFURLRef>(CFDictionaryGetValue(attrs, kCTFontURLAttribute));
  auto family = static_cast<CFStringRef>(CFDictionaryGetValue(attrs, kCTFontFamilyNameAttribute));
  auto name = static_cast<CFStringRef>(CFDictionaryGetValue(attrs, kCTFontNameAttribute));
  auto traits_dict =
      static_cast<CFDictionaryRef>(CFDictionaryGetValue(attrs, kCTFontTraitsAttribute));
  FaceLocation location;
  if (url && CFGetTypeID(url) == CFURLGetTypeID()) {
    CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    // The index is still 0 at this point, so a URL without a usable name means the first face in
    // the file.
    location.path = ToUTF8(path);
    CFRelease(path);
    FaceLocation named;
    // A collection file holds several faces, and the name picks one: if its third face has that
    // PostScript name, the index becomes 2. When the name is not found in this file, the location
    // set above stands.
    if (name && FindByProperty(FC_POSTSCRIPT_NAME, ToUTF8(name), location.path.c_str(), &named))
      location = named;
    return Resolve(location);
  }
  if (family) {
    // An empty family is one that no face has, not a wish for the default.
    const std::string family_name = ToUTF8(family);
    return !family_name.empty() && MatchFamily(family_name, TraitsOf(traits_dict), &location)
               ? Resolve(location)
               : nullptr;
  }
  if (name)
    return FindByName(ToUTF8(name), &location) ? Resolve(location) : nullptr;
  // Nothing named: the default face, as the framework does.
  return MatchFamily(std::string(), TraitsOf(traits_dict), &location) ? Resolve(location)
                                                                      : nullptr;
}

}  // namespace

CTFontRef CTFontCreateWithFontDescriptor(CTFontDescriptorRef descriptor, CGFloat size,
                                         const CGAffineTransform* matrix) {
  const __CTFontDescriptor* d = ToDescriptor(descriptor);
  if (!IsIdentity(matrix))
    return nullptr;
  // Written as !(size > 0) so that NaN is caught too. A usable size from the caller wins over the
  // attribute: size 0 with an attribute of 18 gives 18, and with an attribute of -3 it gives 12.
  if (!(size > 0) || !std::isfinite(size)) {
    size = kDefaultSize;
    auto number =
        static_cast<CFNumberRef>(CFDictionaryGetValue(d->attributes, kCTFontSizeAttribute));
    double value = 0;
    if (number && CFGetTypeID(number) == CFNumberGetTypeID() &&
        CFNumberGetValue(number, kCFNumberDoubleType, &value) && value > 0) {
      size = value;
    }
  }
  // The search runs once per descriptor, also when threads race for it, and a failed search is
  // remembered as null. The size takes no part, so one descriptor can yield fonts of many sizes.
  std::call_once(d->resolve_once, [d] { d->resolved_face = ResolveAttributes(d->attributes); });
  if (!d->resolved_face)
    return nullptr;
  return static_cast<CTFontRef>(CFRetain(__CTFontGet(d->resolved_face, size)));
}

CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size,
                               const CGAffineTransform* matrix) {
  if (!name || !IsIdentity(matrix))
    return nullptr;
  FaceLocation location;
  if (!FindByName(ToUTF8(name), &location))
    return nullptr;
  // A negative or NaN size fails the comparison and takes the default, just as 0 does.
  return CreateFont(location, size > 0 ? size : kDefaultSize);
}

CTFontRef CTFontCreateCopyWithSymbolicTraits(CTFontRef font, CGFloat size,
                                             const CGAffineTransform* matrix,
                                             CTFontSymbolicTraits value,
                                             CTFontSymbolicTraits mask) {
  const __CTFont* f = ToFont(font);
  if (!IsIdentity(matrix))
    return nullptr;
  if (size <= 0)
    size = f->size;
  // Bits in the mask come from value, the rest from the current face. A bold font with italic in
  // both value and mask becomes bold italic; value 0 with a bold mask drops bold. Monospace is
  // stripped, so it cannot affect the choice.
  CTFontSymbolicTraits wanted = ((f->face->traits & ~mask) | (value & mask)) & kStyleTraits;
  // The style is already right, so the same face is reused and only the size may change. A
  // fontconfig search could have picked another face of the family.
  if (wanted == (f->face->traits & kStyleTraits))
    return static_cast<CTFontRef>(CFRetain(__CTFontGet(f->face, size)));
  // Each face's styled siblings are looked up once.
  static std::mutex* lock = new std::mutex;
  // Keyed by the starting face and the wanted style. A null value records that the family has no
  // such face, so failed searches are not repeated either; the separate known flag tells that
  // apart from a missing entry.
  static auto* siblings =
      new std::map<std::pair<const __CTFontFace*, CTFontSymbolicTraits>, const __CTFontFace*>;
  const auto key = std::make_pair(f->face, wanted);
  const __CTFontFace* face = nullptr;
  bool known = false;
  {
    std::lock_guard<std::mutex> hold(*lock);
    auto it = siblings->find(key);
    if (it != siblings->end()) {
      face = it->second;
      known = true;
    }
  }
  // The search runs without the cache lock, so a slow match does not block other lookups. Two
  // threads may both search for one key; they look up the same installed faces and store the same
  // answer.
  if (!known) {
    FaceLocation location;
    if (MatchFamily(ToUTF8(f->face->family), wanted, &location))
      face = __CTFontFaceGet(location.path, location.index);
    // Fontconfig returns the closest style in the family. Asking for bold in a family that has
    // only a regular face gives back the regular one, which must be refused here.
    if (face && (face->traits & kStyleTraits) != wanted)
      face = nullptr;
    std::lock_guard<std::mutex> hold(*lock);
    (*siblings)[key] = face;
  }
  if (!face)
    return nullptr;
  return static_cast<CTFontRef>(CFRetain(__CTFontGet(face, size)));
}

CTFontRef CTFontCreateForString(CTFontRef font, CFStringRef string, CFRange range) {
  const __CTFont* f = ToFont(font);
  // With no character to look at, the font itself is the answer, under a new reference as in the
  // other cases.
  if (!string || range.length <= 0 || range.location < 0 ||
      range.location >= CFStringGetLength(string)) {
    return static_cast<CTFontRef>(CFRetain(font));
  }
  // Only the range's start is used. The pair is read from the whole string, so a surrogate pair
  // that straddles the end of the range is still joined.
  uint32_t c = CodePointAt(string->units, range.location);
  {
    // This scope must end before CreateFont below, which takes the same mutex through
    // __CTFontFaceGet.
    std::lock_guard<std::mutex> hold(__CTFreeTypeLock());
    if (FT_Get_Char_Index(f->face->face, c))
      return static_cast<CTFontRef>(CFRetain(font));
  }
  FcPattern* pattern = FcPatternCreate();
  std::string family = ToUTF8(f->face->family);
  // Asking for the font's own family and style makes fontconfig prefer a fallback that resembles
  // it.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  AddStyle(pattern, f->face->traits);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  // The pattern holds its own reference to the set, so the local one can go.
  FcCharSetDestroy(charset);
  FaceLocation location;
  bool found = false;
  {
    std::lock_guard<std::mutex> hold(MatchLock());
    FcConfigSubstitute(Config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(Config(), pattern, &result);
    FcCharSet* covered = nullptr;
    // Coverage is only one of the criteria a match is ranked by, so the winner may still lack the
    // character. Its character set is checked before it is accepted.
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
        FcCharSetHasChar(covered, c)) {
      found = LocationOf(match, &location);
    }
    if (match)
      FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  CTFontRef result = found ? CreateFont(location, f->size) : nullptr;
  // When no installed face covers the character or the face cannot be opened, the caller gets the
  // original font back and must expect its missing glyph.
  return result ? result : static_cast<CTFontRef>(CFRetain(font));
}

CTFontDescriptorRef CTFontCopyFontDescriptor(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  // The acquire load pairs with the exchange below, so a thread that sees the pointer also sees
  // the finished descriptor.
  const __CTFontDescriptor* descriptor = f->descriptor.load(std::memory_order_acquire);
  if (!descriptor) {
    CFMutableDictionaryRef traits = CFDictionaryCreateMutable(
        nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFNumberRef traits_number = MakeNumber(f->face->traits);
    CFDictionarySetValue(traits, kCTFontSymbolicTrait, traits_number);
    CFRelease(traits_number);
    CFNumberRef size = CFNumberCreate(nullptr, kCFNumberCGFloatType, &f->size);
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const uint8_t*>(f->face->path.c_str()),
        f->face->path.size(), false);
    CFMutableDictionaryRef attrs = CFDictionaryCreateMutable(
        nullptr, 5, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(attrs, kCTFontFamilyNameAttribute, f->face->family);
    CFDictionarySetValue(attrs, kCTFontNameAttribute, f->face->postscript_name);
    CFDictionarySetValue(attrs, kCTFontTraitsAttribute, traits);
    CFDictionarySetValue(attrs, kCTFontSizeAttribute, size);
    // Adding a null value is avoided; without a URL the descriptor is resolved by its family and
    // traits instead.
    if (url)
      CFDictionarySetValue(attrs, kCTFontURLAttribute, url);
    // The constructor copies the dictionary, and the dictionaries retain what was put in them, so
    // the local references are released right after.
    auto* made = new __CTFontDescriptor(attrs);
    for (CFTypeRef object : {static_cast<CFTypeRef>(attrs), static_cast<CFTypeRef>(traits),
                             static_cast<CFTypeRef>(size)}) {
      CFRelease(object);
    }
    if (url)
      CFRelease(url);
    const __CTFontDescriptor* expected = nullptr;
    // Several threads may build a descriptor at once, but only the first is stored. The others
    // find the stored one in expected, release their own and use that, so the font keeps handing
    // out the same object.
    if (f->descriptor.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
      descriptor = made;  // kept by the font, which is never freed
    } else {
      CFRelease(made);
      descriptor = expected;
    }
  }
  return static_cast<CTFontDescriptorRef>(CFRetain(descriptor));
}

// The value is retained by the copy call, so it outlives the release of the descriptor. An absent
// attribute gives null.
CFTypeRef CTFontCopyAttribute(CTFontRef font, CFStringRef key) {
  CTFontDescriptorRef descriptor = CTFontCopyFontDescriptor(font);
  CFTypeRef value = CTFontDescriptorCopyAttribute(descriptor, key);
  CFRelease(descriptor);
  return value;
}

// The face keeps its own reference to each name; the name getters add one that the caller must
// release.
CFStringRef CTFontCopyFamilyName(CTFontRef font) {
  return static_cast<CFStringRef>(CFRetain(ToFont(font)->face->family));
}

CFStringRef CTFontCopyPostScriptName(CTFontRef font) {
  return static_cast<CFStringRef>(CFRetain(ToFont(font)->face->postscript_name));
}

CFStringRef CTFontCopyFullName(CTFontRef font) {
  return static_cast<CFStringRef>(CFRetain(ToFont(font)->face->full_name));
}

CGFloat CTFontGetSize(CTFontRef font) {
  return ToFont(font)->size;
}

CTFontSymbolicTraits CTFontGetSymbolicTraits(CTFontRef font) {
  return ToFont(font)->face->traits;
}

// The metric getters convert font units through Scale(): an ascender of 1536 in a face of 2048
// units per em gives 1536 * 16 / 2048 = 12 points at size 16.
CGFloat CTFontGetAscent(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  return f->Scale(f->face->ascender);
}

CGFloat CTFontGetDescent(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  return f->Scale(f->face->descender);
}

CGFloat CTFontGetLeading(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  return f->Scale(f->face->line_gap);
}

CGFloat CTFontGetCapHeight(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  return f->Scale(f->face->cap_height);
}

CGFloat CTFontGetXHeight(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  return f->Scale(f->face->x_height);
}

// The sign is kept as FreeType reports it, unlike that of the descent: a position of -100 at 1000
// units per em and size 20 gives -2, which is below the baseline.
CGFloat CTFontGetUnderlinePosition(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  return f->Scale(f->face->underline_position);
}

CGFloat CTFontGetUnderlineThickness(CTFontRef font) {
  const __CTFont* f = ToFont(font);
  return f->Scale(f->face->underline_thickness);
}

unsigned CTFontGetUnitsPerEm(CTFontRef font) {
  return ToFont(font)->face->units_per_em;
}

CFIndex CTFontGetGlyphCount(CTFontRef font) {
  return ToFont(font)->face->glyph_count;
}

// The glyph array needs room for count entries, one per UTF-16 unit. A count of 0 writes nothing
// and returns true.
bool CTFontGetGlyphsForCharacters(CTFontRef font, const UniChar* characters,
                                  CGGlyph* glyphs, CFIndex count) {
  const __CTFont* f = ToFont(font);
  std::lock_guard<std::mutex> hold(__CTFreeTypeLock());
  bool all = true;
  for (CFIndex i = 0; i < count; ++i) {
    uint32_t c = characters[i];
    // The test against count stops the look-ahead at the end of the buffer; a leading surrogate in
    // the last position is looked up by itself.
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < count && characters[i + 1] >= 0xDC00 &&
                characters[i + 1] <= 0xDFFF;
    if (pair)
      c = 0x10000 + ((c - 0xD800) << 10) + (characters[i + 1] - 0xDC00);
    FT_UInt glyph = FT_Get_Char_Index(f->face->face, c);
    glyphs[i] = static_cast<CGGlyph>(glyph);
    // A missing character does not end the loop, so the remaining entries are still filled in.
    all = all && glyph != 0;
    // The extra increment steps over the trailing surrogate, which would otherwise be looked up
    // alone and could turn the result false.
    if (pair)
      glyphs[++i] = 0;
  }
  return all;
}

CGGlyph CTFontGetGlyphWithName(CTFontRef font, CFStringRef name) {
  const __CTFont* f = ToFont(font);
  std::string glyph_name = ToUTF8(name);
  std::lock_guard<std::mutex> hold(__CTFreeTypeLock());
  FT_Face face = f->face->face;
  // In a font without glyph names "comma" gives 0, while "A" still finds its glyph through the
  // character map below.
  FT_UInt glyph = FT_HAS_GLYPH_NAMES(face)
                      ? FT_Get_Name_Index(face, const_cast<char*>(glyph_name.c_str()))
                      : 0;
  // Fonts without a names table still know single letters.
  if (!glyph && glyph_name.size() == 1)
    glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(glyph_name[0]));
  return static_cast<CGGlyph>(glyph);
}

double CTFontGetAdvancesForGlyphs(CTFontRef font, CTFontOrientation orientation,
                                  const CGGlyph* glyphs, CGSize* advances, CFIndex count) {
  const __CTFont* f = ToFont(font);
  const bool vertical = orientation == kCTFontOrientationVertical;
  std::lock_guard<std::mutex> hold(__CTFreeTypeLock());
  double total = 0;
  for (CFIndex i = 0; i < count; ++i) {
    // Starts at 0, so a glyph whose advance cannot be read, leaving this untouched, adds nothing
    // to the total.
    FT_Fixed advance = 0;
    // With FT_LOAD_NO_SCALE the advance comes back in font units rather than in 16.16 pixels, so
    // Scale() can be applied directly: 1024 units of 2048 at size 10 make 5 points.
    FT_Get_Advance(f->face->face, glyphs[i],
                   FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | (vertical ? FT_LOAD_VERTICAL_LAYOUT : 0),
                   &advance);
    CGFloat points = f->Scale(static_cast<double>(advance));
    total += points;
    // A vertical advance goes into the height and is positive like a horizontal one; the total
    // sums whichever direction was asked for.
    if (advances)
      advances[i] = vertical ? CGSizeMake(0, points) : CGSizeMake(points, 0);
  }
  return total;
}

// Each box is relative to its glyph's own origin and no advances are added, so the union is that
// of the glyphs drawn on top of each other, not of a laid-out line.
CGRect CTFontGetBoundingRectsForGlyphs(CTFontRef font, CTFontOrientation,
                                       const CGGlyph* glyphs, CGRect* rects, CFIndex count) {
  const __CTFont* f = ToFont(font);
  std::lock_guard<std::mutex> hold(__CTFreeTypeLock());
  bool any = false;
  CGFloat left = 0, bottom = 0, right = 0, top = 0;
  for (CFIndex i = 0; i < count; ++i) {
    CGRect rect = CGRectMake(0, 0, 0, 0);
    // FreeType returns 0 on success. A glyph that fails to load keeps the empty box, the same as
    // one without ink.
    if (!FT_Load_Glyph(f->face->face, glyphs[i],
                       FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
      const FT_Glyph_Metrics& m = f->face->face->glyph->metrics;
      if (m.width > 0 && m.height > 0) {
        // The bearing gives the top edge, so the bottom is the bearing minus the height: 1000 -
        // 1400 = -400 units for a glyph that reaches below the baseline.
        rect = CGRectMake(f->Scale(m.horiBearingX), f->Scale(m.horiBearingY - m.height),
                          f->Scale(m.width), f->Scale(m.height));
      }
    }
    if (rects)
      rects[i] = rect;
    // Boxes without ink are skipped, so a space does not stretch the union to the origin.
    if (rect.size.width > 0 && rect.size.height > 0) {
      CGFloat r = rect.origin.x + rect.size.width;
      CGFloat t = rect.origin.y + rect.size.height;
      // The first inked box sets all four edges. Starting from the zeros would force the origin
      // into the union, so a lone glyph beginning at x = 2 would be reported as beginning at 0.
      if (!any) {
        left = rect.origin.x, bottom = rect.origin.y, right = r, top = t;
        any = true;
      } else {
        left = std::min(left, rect.origin.x);
        bottom = std::min(bottom, rect.origin.y);
        right = std::max(right, r);
        top = std::max(top, t);
      }
    }
  }
  return CGRectMake(left, bottom, right - left, top - bottom);
}

namespace {

// The cascade of a face for the language tags (lowercase, fontconfig's
// form), in order.
CFArrayRef CreateCascadeList(const __CTFontFace* face, const std::vector<std::string>& langs) {
  FcPattern* pattern = FcPatternCreate();
  std::string family = ToUTF8(face->family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  AddStyle(pattern, face->traits);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Tags are added in the caller's order, which fontconfig takes as the order of preference.
  for (const std::string& lang : langs)
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
  CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  std::lock_guard<std::mutex> hold(MatchLock());
  FcConfigSubstitute(Config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // FcTrue trims the result: faces that add no characters beyond those before them are dropped,
  // which keeps the list short.
  FcFontSet* set = FcFontSort(Config(), pattern, FcTrue, nullptr, &result);
  FcPatternDestroy(pattern);
  if (!set)
    return list;
  std::set<std::pair<std::string, int>> seen;
  // Entering the font's own face first makes the duplicate test below leave it out of its own
  // cascade.
  seen.emplace(face->path, face->index);
  for (int i = 0; i < set->nfont; ++i) {
    FaceLocation location;
    FcChar8* face_family = nullptr;
    FcChar8* postscript = nullptr;
    // The location must be read before it can be entered in the set; a failed insertion means this
    // file and index were already listed.
    if (!LocationOf(set->fonts[i], &location) ||
        !seen.emplace(location.path, location.index).second ||
        FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &face_family) != FcResultMatch) {
      continue;
    }
    CFMutableDictionaryRef attrs = CFDictionaryCreateMutable(
        nullptr, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef family_string = MakeString(reinterpret_cast<const char*>(face_family));
    CFDictionarySetValue(attrs, kCTFontFamilyNameAttribute, family_string);
    CFRelease(family_string);
    if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &postscript) == FcResultMatch) {
      CFStringRef name = MakeString(reinterpret_cast<const char*>(postscript));
      CFDictionarySetValue(attrs, kCTFontNameAttribute, name);
      CFRelease(name);
    }
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const uint8_t*>(location.path.c_str()), location.path.size(),
        false);
    if (url) {
      CFDictionarySetValue(attrs, kCTFontURLAttribute, url);
      CFRelease(url);
    }
    // Creating a descriptor does no matching, so holding MatchLock() here cannot deadlock; its
    // face is looked up only when a font is made from it. The array retains the descriptor and the
    // descriptor copies the attributes, so both local references are released.
    CTFontDescriptorRef descriptor = CTFontDescriptorCreateWithAttributes(attrs);
    CFArrayAppendValue(list, descriptor);
    CFRelease(descriptor);
    CFRelease(attrs);
  }
  // The family and PostScript strings point into this set and were copied by MakeString, so it can
  // be destroyed only now, after the loop.
  FcFontSetDestroy(set);
  return list;
}

}  // namespace

CFArrayRef CTFontCopyDefaultCascadeListForLanguages(CTFontRef font, CFArrayRef languages) {
  const __CTFont* f = ToFont(font);
  std::vector<std::string> langs;
  // Null or an object that is not an array counts as no language preference.
  if (languages && CFGetTypeID(languages) == CFArrayGetTypeID()) {
    for (CFIndex i = 0; i < CFArrayGetCount(languages); ++i) {
      auto tag = static_cast<CFStringRef>(CFArrayGetValueAtIndex(languages, i));
      std::string lang = ToUTF8(tag);
      // "en-US" becomes "en-us", so tags that differ only in case share a cache entry. Empty tags
      // and values that are not strings are dropped below.
      std::transform(lang.begin(), lang.end(), lang.begin(),
                     [](char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; });
      if (!lang.empty())
        langs.push_back(lang);
    }
  }
  // Sorting the installed fonts is slow and its answer does not change, so
  // each face's list is made once per set of languages and shared (the
  // list and its descriptors are immutable).
  static std::mutex* lock = new std::mutex;
  static auto* lists =
      new std::map<std::pair<const __CTFontFace*, std::vector<std::string>>, CFArrayRef>;
  // The size is not part of the key, so all sizes of a face share a list. The order of languages
  // does count: "ja", "zh" and "zh", "ja" are kept apart.
  const auto key = std::make_pair(f->face, langs);
  {
    std::lock_guard<std::mutex> hold(*lock);
    auto it = lists->find(key);
    if (it != lists->end())
      return static_cast<CFArrayRef>(CFRetain(it->second));
  }
  // Built without the cache lock, so other lookups go on meanwhile. A thread that finds the slot
  // already filled releases its own list and returns the stored one.
  CFArrayRef list = CreateCascadeList(f->face, langs);
  std::lock_guard<std::mutex> hold(*lock);
  CFArrayRef& slot = (*lists)[key];
  if (!slot)
    slot = list;  // the cache's reference
  else
    CFRelease(list);
  // The slot keeps its reference, and the caller gets a separate one to release.
  return static_cast<CFArrayRef>(CFRetain(slot));
}
