/*
 * Exercises font lookup by family, traits and PostScript name, along with metrics, glyph mapping,
 * cascade lists and the language list built from locale values. Helpers build a descriptor, ask
 * for a font through the AppKit interface and find the file behind it, so that its metrics can be
 * compared with what FreeType reads from the same file. Many checks compare font pointers rather
 * than contents, so they hold only while equal requests return the same object. DejaVu Sans with
 * its regular, bold and bold italic faces has to be installed for the font tests to pass.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/app_kit/ns_font.h"
#include "platform/core_foundation/cf_number.h"
#include "platform/core_foundation/cf_url.h"
#include "platform/core_text/core_text.h"
#include "platform/foundation/ns_user_defaults.h"
#include "platform/test/freetype_face.h"

namespace {

// Three bytes per UTF-16 unit is the worst case in UTF-8, since a surrogate pair takes four bytes
// for its two units. The extra byte holds the terminator, so an empty string still has room.
std::string UTF8(CFStringRef s) {
  std::vector<char> buffer(CFStringGetLength(s) * 3 + 1);
  CFStringGetCString(s, buffer.data(), buffer.size(), kCFStringEncodingUTF8);
  return buffer.data();
}

// The caller owns the returned string and has to release it.
CFStringRef Str(const char* text) {
  return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
}

// A font of |family| asked the way AppKit code asks: a descriptor of family
// and traits.
NSFont* FamilyFont(const char* family, uint32_t traits, CGFloat size) {
  CFStringRef name = Str(family);
  // The number is read through a pointer as kCFNumberSInt64Type, so the 32-bit traits are widened
  // to a variable of that size first.
  int64_t t = traits;
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt64Type, &t);
  const void* tkeys[] = {NSFontSymbolicTrait};
  const void* tvalues[] = {number};
  CFDictionaryRef traits_dict = CFDictionaryCreate(nullptr, tkeys, tvalues, 1,
                                                   &kCFTypeDictionaryKeyCallBacks,
                                                   &kCFTypeDictionaryValueCallBacks);
  const void* keys[] = {NSFontFamilyAttribute, NSFontTraitsAttribute};
  const void* values[] = {name, traits_dict};
  CFDictionaryRef attrs = CFDictionaryCreate(nullptr, keys, values, 2,
                                             &kCFTypeDictionaryKeyCallBacks,
                                             &kCFTypeDictionaryValueCallBacks);
  NSFont* font =
      NSFont::fontWithDescriptor(NSFontDescriptor::fontDescriptorWithFontAttributes(attrs), size);
  // The dictionaries retain their keys and values through the type callbacks, so these references
  // can go in any order once the font is made.
  for (CFTypeRef o : {static_cast<CFTypeRef>(attrs), static_cast<CFTypeRef>(traits_dict),
                      static_cast<CFTypeRef>(number), static_cast<CFTypeRef>(name)}) {
    CFRelease(o);
  }
  return font;
}

// The path of the font's own file, to check metrics against.
std::string FilePathOf(NSFont* font) {
  // Both the URL and the path come from Copy functions and are released here, after the text has
  // been copied into |result|.
  auto url = static_cast<CFURLRef>(CTFontCopyAttribute(NSFontToCTFont(font), kCTFontURLAttribute));
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  std::string result = UTF8(path);
  CFRelease(path);
  CFRelease(url);
  return result;
}

TEST(CTFontTest, FamilyDescriptorsFindTheFaceWithItsMetrics) {
  NSFont* font = FamilyFont("DejaVu Sans", 0, 13);
  ASSERT_TRUE(font);
  EXPECT_EQ("DejaVu Sans", UTF8(font->familyName()));
  EXPECT_EQ("DejaVuSans", UTF8(font->fontName()));
  EXPECT_EQ(13.0, font->pointSize());
  EXPECT_EQ(0u, font->fontDescriptor()->symbolicTraits() & (NSFontBoldTrait | NSFontItalicTrait));

  platform_test::FreeTypeFace ft(FilePathOf(font));
  ASSERT_TRUE(ft.get());
  // Converts font units to points: with 2048 units per em, 1024 units at size 13 come to 6.5
  // points.
  const double scale = 13.0 / ft.get()->units_per_EM;
  EXPECT_DOUBLE_EQ(ft.get()->ascender * scale, font->ascender());
  EXPECT_DOUBLE_EQ(ft.get()->descender * scale, font->descender());
  // FreeType's height is the distance between baselines and its descender is negative, so this
  // leaves the gap between lines. A height of 1200 with ascender 900 and descender -250 gives 50
  // units.
  EXPECT_DOUBLE_EQ((ft.get()->height - ft.get()->ascender + ft.get()->descender) * scale,
                   font->leading());
  EXPECT_GT(font->capHeight(), font->xHeight());
  EXPECT_LT(font->capHeight(), font->ascender());

  NSGlyph x = font->glyphWithName(CFSTR("x"));
  ASSERT_NE(0u, x);
  EXPECT_EQ(FT_Get_Char_Index(ft.get(), 'x'), x);
  // FT_LOAD_NO_SCALE keeps the metrics in font units, which |scale| expects. The load fills the
  // face's glyph slot, so it has to come before the metrics below are read.
  FT_Load_Glyph(ft.get(), x, FT_LOAD_NO_SCALE);
  CGRect box = font->boundingRectForGlyph(x);
  EXPECT_DOUBLE_EQ(ft.get()->glyph->metrics.width * scale, box.size.width);
  EXPECT_DOUBLE_EQ(ft.get()->glyph->metrics.horiBearingX * scale, box.origin.x);
  EXPECT_DOUBLE_EQ(0.0, box.origin.y);  // "x" sits on the baseline
  EXPECT_DOUBLE_EQ(ft.get()->glyph->metrics.horiAdvance * scale,
                   font->advancementForGlyph(x).width);
  // Glyph 0 is the missing-glyph entry of a font, so it can stand for a name that was not found.
  EXPECT_EQ(0u, font->glyphWithName(CFSTR("no-such-glyph-name")));
}

TEST(CTFontTest, UnknownNamesGiveNoFont) {
  for (const char* unknown : {"No Such Family 0x5f3a", ""}) {
    // The same text is tried both as a family attribute and as a font name, because the two
    // requests enter through different functions.
    EXPECT_FALSE(FamilyFont(unknown, 0, 12)) << '"' << unknown << '"';
    CFStringRef name = Str(unknown);
    EXPECT_FALSE(CTFontCreateWithName(name, 12, nullptr)) << '"' << unknown << '"';
    CFRelease(name);
  }
  CFStringRef name = Str("NoSuchFont-Regular");
  EXPECT_FALSE(CTFontCreateWithName(name, 12, nullptr));
  CFRelease(name);
}

TEST(CTFontTest, FontsAreUniquedAndKeepTheirDescriptors) {
  NSFont* a = FamilyFont("DejaVu Sans", 0, 12);
  NSFont* b = FamilyFont("DejaVu Sans", 0, 12);
  // Compares the pointers: the same family, traits and size have to give one object, while another
  // size gives a different one.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, FamilyFont("DejaVu Sans", 0, 14));

  // A font's descriptor names it exactly.
  CTFontDescriptorRef descriptor = CTFontCopyFontDescriptor(NSFontToCTFont(a));
  // Size 0.0 takes the size stored in the descriptor, so the request matches |a| in full and
  // returns the same object.
  CTFontRef again = CTFontCreateWithFontDescriptor(descriptor, 0.0, nullptr);
  EXPECT_EQ(NSFontToCTFont(a), again);
  CFRelease(again);
  CFRelease(descriptor);

  // The third entry adds 0.2 of y to x, so the point (0, 10) would move to (2, 10). Creation with
  // this matrix is expected to give no font.
  CGAffineTransform skew = {1, 0, 0.2, 1, 0, 0};
  EXPECT_FALSE(CTFontCreateWithFontDescriptor(
      NSFontDescriptorToCTFontDescriptor(a->fontDescriptor()), 12, &skew));
}

TEST(CTFontTest, TraitsSelectFacesOfTheFamily) {
  NSFont* regular = FamilyFont("DejaVu Sans", 0, 12);
  NSFont* bold_italic = FamilyFont("DejaVu Sans", NSFontBoldTrait | NSFontItalicTrait, 12);
  ASSERT_TRUE(regular && bold_italic);
  EXPECT_EQ(NSFontBoldTrait | NSFontItalicTrait,
            bold_italic->fontDescriptor()->symbolicTraits() & (NSFontBoldTrait | NSFontItalicTrait));
  EXPECT_EQ("DejaVu Sans", UTF8(bold_italic->familyName()));

  NSFontManager* manager = NSFontManager::sharedFontManager();
  NSFont* bold = manager->convertFontToHaveTrait(regular, NSBoldFontMask);
  // The mask 3 keeps the italic bit (1) and the bold bit (2), so equality with the bold trait also
  // shows that the face is not italic.
  EXPECT_EQ(kCTFontBoldTrait, CTFontGetSymbolicTraits(NSFontToCTFont(bold)) & 3u);
  // Adding or removing a trait has to end at the very object that a descriptor request returns, so
  // these checks depend on uniquing too.
  EXPECT_EQ(bold_italic, manager->convertFontToHaveTrait(bold, NSItalicFontMask));
  EXPECT_EQ(regular, manager->convertFontToHaveTrait(bold, NSUnboldFontMask));
  EXPECT_EQ(regular, manager->convertFontToHaveTrait(regular, NSUnitalicFontMask));
  NSFont* big = manager->convertFontToSize(bold, 20);
  EXPECT_EQ(20.0, big->pointSize());
  EXPECT_EQ(kCTFontBoldTrait, CTFontGetSymbolicTraits(NSFontToCTFont(big)) & 3u);
  // NaN and negative sizes leave the font unchanged.
  EXPECT_EQ(bold, manager->convertFontToSize(bold, NAN));
  EXPECT_EQ(bold, manager->convertFontToSize(bold, -3));
  // Sizes that are not positive numbers take the descriptor's size.
  for (CGFloat size : {0.0, -1.0, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
    // The descriptor comes from |big|, so a result of 20 shows that the size was taken from it and
    // not from the 12-point fonts used elsewhere.
    CTFontRef made = CTFontCreateWithFontDescriptor(
        NSFontDescriptorToCTFontDescriptor(big->fontDescriptor()), size, nullptr);
    EXPECT_EQ(20.0, CTFontGetSize(made)) << size;
    CFRelease(made);
  }

  // The mask names the bits to change and the value gives their new state, so only bold is
  // switched on. Size 0.0 keeps the 12 points of |regular|, without which the pointer could not
  // equal |bold|.
  CTFontRef copy = CTFontCreateCopyWithSymbolicTraits(NSFontToCTFont(regular), 0.0, nullptr,
                                                      kCTFontBoldTrait, kCTFontBoldTrait);
  EXPECT_EQ(NSFontToCTFont(bold), copy);
  CFRelease(copy);

  // A PostScript name picks one face whatever the traits.
  CFStringRef name = Str("DejaVuSans-Bold");
  CTFontRef by_name = CTFontCreateWithName(name, 12, nullptr);
  EXPECT_EQ(NSFontToCTFont(bold), by_name);
  CFRelease(by_name);
  CFRelease(name);
}

TEST(CTFontTest, CharactersMapToGlyphs) {
  CTFontRef font = NSFontToCTFont(FamilyFont("DejaVu Sans", 0, 12));
  const UniChar text[] = {'A', 0xD835, 0xDC00, 'b'};  // U+1D400 needs two units
  // One slot for each UTF-16 unit, not for each character. The pair's glyph goes to the slot of
  // its first unit and the second unit's slot is 0.
  CGGlyph glyphs[4];
  bool all = CTFontGetGlyphsForCharacters(font, text, glyphs, 4);
  EXPECT_NE(0, glyphs[0]);
  EXPECT_EQ(0, glyphs[2]);
  EXPECT_NE(0, glyphs[3]);
  // The face may or may not have U+1D400. Either is accepted as long as the return value, which is
  // true only when no character lacks a glyph, agrees.
  EXPECT_EQ(all, glyphs[1] != 0);

  const UniChar missing[] = {0xE000};  // private use: DejaVu has none
  EXPECT_FALSE(CTFontGetGlyphsForCharacters(font, missing, glyphs, 1));
  // The slot held the glyph of 'A' from the first call, so this shows that a missing character
  // overwrites it with 0.
  EXPECT_EQ(0, glyphs[0]);

  // A font that has the character is its own font for it; with nothing
  // installed that has it, the font is still the answer.
  CFStringRef text_string = CFStringCreateWithCharacters(nullptr, text, 4);
  CTFontRef for_a = CTFontCreateForString(font, text_string, CFRangeMake(0, 1));
  EXPECT_EQ(font, for_a);
  CFRelease(for_a);
  CFStringRef private_use = CFStringCreateWithCharacters(nullptr, missing, 1);
  CTFontRef for_missing = CTFontCreateForString(font, private_use, CFRangeMake(0, 1));
  EXPECT_TRUE(for_missing);
  // Which fonts are installed decides the face, so only the existence of a font and its size are
  // checked.
  EXPECT_EQ(12.0, CTFontGetSize(for_missing));
  CFRelease(for_missing);
  CFRelease(private_use);
  CFRelease(text_string);

  CGSize advances[2];
  // The first value is only a placeholder: the next call writes the glyph of 'A' over it.
  CGGlyph pair[] = {glyphs[0] ? glyphs[0] : CGGlyph(1), CGGlyph(0)};
  CTFontGetGlyphsForCharacters(font, text, pair, 1);
  // One glyph is measured, so the total has to equal its single advance.
  double total = CTFontGetAdvancesForGlyphs(font, kCTFontOrientationHorizontal, pair, advances, 1);
  EXPECT_GT(total, 0);
  EXPECT_EQ(total, advances[0].width);
}

TEST(CTFontTest, CascadeListNamesOtherFacesThatCanBeMade) {
  CTFontRef font = NSFontToCTFont(FamilyFont("DejaVu Sans", 0, 12));
  CFArrayRef languages = NSUserDefaults::standardUserDefaults()->stringArrayForKey(
      CFSTR("AppleLanguages"));
  ASSERT_TRUE(languages);
  ASSERT_GT(CFArrayGetCount(languages), 0);
  CFArrayRef list = CTFontCopyDefaultCascadeListForLanguages(font, languages);
  for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
    auto descriptor = static_cast<CTFontDescriptorRef>(CFArrayGetValueAtIndex(list, i));
    // With size 0.0, the 12 points checked below have to come from the list's own descriptors. An
    // empty list passes, as the loop then has nothing to check.
    CTFontRef made = CTFontCreateWithFontDescriptor(descriptor, 0.0, nullptr);
    ASSERT_TRUE(made);
    EXPECT_NE(font, made);
    EXPECT_EQ(12.0, CTFontGetSize(made));
    CFRelease(made);
  }
  CFRelease(list);
}

TEST(NSUserDefaultsTest, LanguagesComeFromTheLocaleEnvironment) {
  // Each row gives the four variables and the tags expected from them. LC_ALL wins over
  // LC_MESSAGES and LANG, so the last row yields only pt-BR. Codeset and modifier are dropped and
  // the underscore becomes a hyphen, while "C" and an unset locale give "en". The LANGUAGE
  // entries, split at colons, go before the locale's own tag.
  const struct {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    std::vector<std::string> tags;
  } kCases[] = {
      {nullptr, nullptr, nullptr, nullptr, {"en"}},
      {nullptr, nullptr, nullptr, "C.UTF-8", {"en"}},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de-DE"}},
      {"fr_CA:fr", nullptr, nullptr, "de_DE.UTF-8", {"fr-CA", "fr", "de-DE"}},
      {"fr", nullptr, nullptr, "POSIX", {"en"}},  // LANGUAGE needs a real locale
      {nullptr, "pt_BR@latin", "ja_JP", "de_DE", {"pt-BR"}},
  };
  for (const auto& c : kCases) {
    // The values are passed as arguments, so the test does not have to change the environment of
    // its process.
    CFArrayRef tags = platform_internal::CreateLanguagesFromEnvironment(
        c.language, c.lc_all, c.lc_messages, c.lang);
    std::vector<std::string> got;
    for (CFIndex i = 0; i < CFArrayGetCount(tags); ++i)
      got.push_back(UTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(tags, i))));
    EXPECT_EQ(c.tags, got) << (c.lang ? c.lang : "(none)");
    CFRelease(tags);
  }
  EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->stringArrayForKey(CFSTR("Other")));
}

}  // namespace
