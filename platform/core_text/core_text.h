// A small Core Text stand-in for Linux: fonts and font descriptors over
// fontconfig (matching, cascade lists) and FreeType (metrics and glyphs).
// Sizes are in points, which are pixels here. Fonts are immutable and
// uniqued: creating the same face at the same size twice gives the same
// object. Like the framework, it depends on nothing of the project.

#ifndef PLATFORM_CORE_TEXT_CORE_TEXT_H_
#define PLATFORM_CORE_TEXT_CORE_TEXT_H_

#include <stdint.h>

#include "platform/core_foundation/cf_array.h"
#include "platform/core_foundation/cf_dictionary.h"
#include "platform/core_foundation/cf_string.h"
#include "platform/core_foundation/core_foundation.h"
#include "platform/core_graphics/cg_geometry.h"

typedef const struct __CTFont* CTFontRef;
typedef const struct __CTFontDescriptor* CTFontDescriptorRef;
typedef uint16_t CGGlyph;

typedef uint32_t CTFontSymbolicTraits;
enum : uint32_t {
  kCTFontItalicTrait = 1u << 0,
  kCTFontBoldTrait = 1u << 1,
  kCTFontMonoSpaceTrait = 1u << 10,
};

typedef uint32_t CTFontOrientation;
enum : uint32_t {
  kCTFontOrientationDefault = 0,
  kCTFontOrientationHorizontal = 1,
  kCTFontOrientationVertical = 2,
};

// Descriptor attributes. The family and the PostScript (or full) name are
// CFStrings; the traits are a dictionary holding kCTFontSymbolicTrait as a
// CFNumber; the size is a CFNumber; the URL is the font file's CFURL.
extern const CFStringRef kCTFontNameAttribute;
extern const CFStringRef kCTFontFamilyNameAttribute;
extern const CFStringRef kCTFontTraitsAttribute;
extern const CFStringRef kCTFontSymbolicTrait;
extern const CFStringRef kCTFontSizeAttribute;
extern const CFStringRef kCTFontURLAttribute;

CFTypeID CTFontGetTypeID();
CFTypeID CTFontDescriptorGetTypeID();

// Descriptors: attribute dictionaries that fonts are matched from.
CTFontDescriptorRef CTFontDescriptorCreateWithAttributes(CFDictionaryRef attributes);
CFDictionaryRef CTFontDescriptorCopyAttributes(CTFontDescriptorRef descriptor);
// NULL when the attribute is absent.
CFTypeRef CTFontDescriptorCopyAttribute(CTFontDescriptorRef descriptor, CFStringRef key);

// A font of the face the descriptor names: by file when it has a URL (the
// face within the file chosen by name), else by family (with its symbolic
// traits, bold and italic, as a preference), else by PostScript or full
// name. A family or name that no installed face has gives NULL, as does a
// matrix other than the identity. A size of 0 means the descriptor's size
// attribute, or 12.
CTFontRef CTFontCreateWithFontDescriptor(CTFontDescriptorRef descriptor, CGFloat size,
                                         const CGAffineTransform* matrix);
// |name| is a PostScript or full name.
CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size,
                               const CGAffineTransform* matrix);
// The face of the font's family whose bold and italic traits are
// (traits & ~mask) | (value & mask); NULL when the family has none. A size
// of 0 keeps the font's size.
CTFontRef CTFontCreateCopyWithSymbolicTraits(CTFontRef font, CGFloat size,
                                             const CGAffineTransform* matrix,
                                             CTFontSymbolicTraits value,
                                             CTFontSymbolicTraits mask);
// A font that can draw the first character of |range| of |string|: |font|
// itself when it can, else the best installed face (at |font|'s size); a
// new reference either way.
CTFontRef CTFontCreateForString(CTFontRef font, CFStringRef string, CFRange range);

// A descriptor naming exactly this font: family, PostScript name, traits,
// size and file.
CTFontDescriptorRef CTFontCopyFontDescriptor(CTFontRef font);
CFTypeRef CTFontCopyAttribute(CTFontRef font, CFStringRef key);
CFStringRef CTFontCopyFamilyName(CTFontRef font);
CFStringRef CTFontCopyPostScriptName(CTFontRef font);
CFStringRef CTFontCopyFullName(CTFontRef font);

CGFloat CTFontGetSize(CTFontRef font);
CTFontSymbolicTraits CTFontGetSymbolicTraits(CTFontRef font);

// Unhinted metrics at the font's size. The descent is positive (distance
// below the baseline); cap and x heights come from the OS/2 table, or from
// the "H" and "x" glyphs when it has none.
CGFloat CTFontGetAscent(CTFontRef font);
CGFloat CTFontGetDescent(CTFontRef font);
CGFloat CTFontGetLeading(CTFontRef font);
CGFloat CTFontGetCapHeight(CTFontRef font);
CGFloat CTFontGetXHeight(CTFontRef font);
CGFloat CTFontGetUnderlinePosition(CTFontRef font);
CGFloat CTFontGetUnderlineThickness(CTFontRef font);
unsigned CTFontGetUnitsPerEm(CTFontRef font);
CFIndex CTFontGetGlyphCount(CTFontRef font);

// Maps UTF-16 units to glyphs; a surrogate pair gives its glyph at the
// first unit and 0 at the second. True when every character has a glyph.
bool CTFontGetGlyphsForCharacters(CTFontRef font, const UniChar* characters,
                                  CGGlyph* glyphs, CFIndex count);
// 0 when the font has no glyph of that name.
CGGlyph CTFontGetGlyphWithName(CTFontRef font, CFStringRef name);
// Per-glyph advances into |advances| (which may be NULL); returns their sum.
double CTFontGetAdvancesForGlyphs(CTFontRef font, CTFontOrientation orientation,
                                  const CGGlyph* glyphs, CGSize* advances, CFIndex count);
// Per-glyph ink boxes, y pointing up from the baseline, into |rects| (which
// may be NULL); returns their union. A glyph without ink has an empty box
// at the origin.
CGRect CTFontGetBoundingRectsForGlyphs(CTFontRef font, CTFontOrientation orientation,
                                       const CGGlyph* glyphs, CGRect* rects, CFIndex count);

// The fonts the system tries, in order, for characters |font| lacks, as
// descriptors, preferring faces for the given languages (BCP 47 tags such
// as "en-US"; |languages| may be NULL). |font|'s own face is not listed.
CFArrayRef CTFontCopyDefaultCascadeListForLanguages(CTFontRef font, CFArrayRef languages);

#endif  // PLATFORM_CORE_TEXT_CORE_TEXT_H_
