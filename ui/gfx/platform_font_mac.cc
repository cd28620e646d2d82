/*
 * Wraps a native macOS font for the cross-platform Font and stores the numbers that layout asks
 * for. The factories at the end either take a native font and read its family, size, style and
 * weight, or look one up by name with NSFontWithSpec. Both ways meet in the five-argument
 * constructor, which computes the metrics and render parameters once. The getters return these
 * stored values, and DeriveFont makes a new object instead of altering this one. A failed lookup
 * still gives an object, with a null native font, zero metrics and the requested name and size.
 */
#include "ui/gfx/platform_font_mac.h"

#include <cmath>

#include "base/mac/foundation_util.h"
#include "base/numerics/saturated_arithmetic.h"
#include "base/strings/sys_string_conversions.h"
#include "platform/core_foundation/cf_number.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"

namespace gfx {

namespace {

// The font of |font_name| taken as a family name, or failing that as a
// font name, with the style's italic and the weight's boldness as traits.
NSFont* NSFontWithSpec(const std::string& font_name, int font_size, int font_style,
                       Font::Weight font_weight) {
  // The italic style bit goes in unchanged as a symbolic trait bit, so the two constants must keep
  // the same value. The weight is narrowed to bold or not bold: 600 sets no bold trait, 700 does.
  uint32_t traits = (font_style & Font::ITALIC) |
                    (static_cast<int>(font_weight) > 699 ? uint32_t{NSFontBoldTrait} : 0u);
  base::ScopedCFTypeRef<CFNumberRef> traits_number(
      CFNumberCreate(nullptr, kCFNumberSInt32Type, &traits));
  const void* trait_keys[] = {NSFontSymbolicTrait};
  const void* trait_values[] = {traits_number.get()};
  base::ScopedCFTypeRef<CFDictionaryRef> trait_dict(
      CFDictionaryCreate(nullptr, trait_keys, trait_values, 1, &kCFTypeDictionaryKeyCallBacks,
                         &kCFTypeDictionaryValueCallBacks));
  base::ScopedCFTypeRef<CFStringRef> name(base::SysUTF8ToCFStringRef(font_name));
  // The dictionaries below cannot hold a null value, so a name that does not convert ends the
  // lookup here.
  if (!name)
    return nullptr;

  for (CFStringRef name_key : {NSFontFamilyAttribute, NSFontNameAttribute}) {
    const void* keys[] = {name_key, NSFontTraitsAttribute};
    const void* values[] = {name.get(), trait_dict.get()};
    base::ScopedCFTypeRef<CFDictionaryRef> attrs(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                           &kCFTypeDictionaryValueCallBacks));
    NSFontDescriptor* descriptor = NSFontDescriptor::fontDescriptorWithFontAttributes(attrs);
    NSFont* font = NSFont::fontWithDescriptor(descriptor, static_cast<double>(font_size));
    // An empty-handed family lookup goes on to the name lookup, whose result is final and is
    // returned even when null.
    if (font || name_key == NSFontNameAttribute)
      return font;
  }
  return nullptr;
}

// A null font counts as upright, so the constructor can call this without a check.
int StyleOfNativeFont(NSFont* font) {
  return font && (font->fontDescriptor()->symbolicTraits() & NSFontItalicTrait)
             ? Font::ITALIC
             : Font::NORMAL;
}

// Reduces the weight to two values; anything without the bold trait reads as NORMAL.
Font::Weight WeightOfNativeFont(NSFont* font) {
  return font && (font->fontDescriptor()->symbolicTraits() & NSFontBoldTrait)
             ? Font::Weight::BOLD
             : Font::Weight::NORMAL;
}

}  // namespace

// Each argument tests for null by itself, because all of them are evaluated before the other
// constructor's body runs.
PlatformFontMac::PlatformFontMac(NSFont* native_font)
    : PlatformFontMac(native_font,
                      native_font ? base::SysCFStringRefToUTF8(native_font->familyName())
                                  : std::string(),
                      native_font ? ClampToInt(native_font->pointSize()) : 0,
                      StyleOfNativeFont(native_font), WeightOfNativeFont(native_font)) {}

PlatformFontMac::PlatformFontMac(NSFont* native_font, const std::string& name, int size,
                                 int style, Font::Weight weight)
    : native_font_(base::mac::NSToCFCast(native_font), base::scoped_policy::RETAIN),
      font_name_(name),
      font_size_(size),
      font_style_(style),
      font_weight_(weight) {
  // Runs last because it reads the members initialized above.
  CalculateMetricsAndInitRenderParams();
}

PlatformFontMac::~PlatformFontMac() = default;

Font PlatformFontMac::DeriveFont(int size_delta, int style, Font::Weight weight) const {
  NSFontManager* manager = NSFontManager::sharedFontManager();
  NSFont* font = GetNativeFont();
  // The absence of a trait is requested too, so deriving NORMAL from a bold font asks for the
  // boldness to be removed.
  font = manager->convertFontToHaveTrait(
      font, static_cast<int>(weight) < static_cast<int>(Font::Weight::BOLD) ? NSUnboldFontMask
                                                                            : NSBoldFontMask);
  font = manager->convertFontToHaveTrait(
      font, (style & Font::ITALIC) ? NSItalicFontMask : NSUnitalicFontMask);
  // Size 12 with a delta of 2 gives 14; an extreme delta stops at the limit of int instead of
  // wrapping.
  const int size = base::SaturatedAddition(font_size_, size_delta);
  font = manager->convertFontToSize(font, static_cast<double>(size));
  // The new object records the requested style and weight, not what the manager came back with.
  return Font(new PlatformFontMac(font, font_name_, size, style, weight));
}

int PlatformFontMac::GetHeight() {
  return height_;
}

Font::Weight PlatformFontMac::GetWeight() const {
  return font_weight_;
}

int PlatformFontMac::GetBaseline() {
  return ascent_;
}

int PlatformFontMac::GetCapHeight() {
  return cap_height_;
}

// An estimate from the width of the letter x: if that is 6, ten characters give 60.
int PlatformFontMac::GetExpectedTextWidth(int length) {
  return length * average_width_;
}

int PlatformFontMac::GetStyle() const {
  return font_style_;
}

const std::string& PlatformFontMac::GetFontName() const {
  return font_name_;
}

// Asks the native font, so it shows which family a lookup really found, where GetFontName repeats
// the stored name.
std::string PlatformFontMac::GetActualFontNameForTesting() const {
  NSFont* font = GetNativeFont();
  return font ? base::SysCFStringRefToUTF8(font->familyName()) : std::string();
}

int PlatformFontMac::GetFontSize() const {
  return font_size_;
}

const FontRenderParams& PlatformFontMac::GetFontRenderParams() {
  return render_params_;
}

// The pointer is borrowed and lives as long as native_font_ holds its reference.
NSFont* PlatformFontMac::GetNativeFont() const {
  return base::mac::CFToNSCast(native_font_.get());
}

void PlatformFontMac::CalculateMetricsAndInitRenderParams() {
  NSFont* font = GetNativeFont();
  if (!font) {
    // No font matched: zero metrics and default render parameters.
    return;
  }
  // Saturating, so that absurd sizes give large metrics rather than
  // undefined ones.
  ascent_ = ClampToInt(std::ceil(font->ascender()));
  // The descender is negative below the baseline, hence the absolute value further down. An
  // ascender of 9.2, a descender of -2.5 and no leading give an ascent of 10 and a height of 13.
  cap_height_ = ClampToInt(std::ceil(font->capHeight()));
  // The rounded ascent, so that height - baseline is the descent plus the
  // leading whatever the rounding.
  height_ = ClampToInt(
      std::ceil(static_cast<double>(ascent_) + std::fabs(font->descender()) + font->leading()));
  average_width_ =
      ClampToInt(font->boundingRectForGlyph(font->glyphWithName(CFSTR("x"))).size.width);

  FontRenderParamsQuery query;
  query.families.push_back(font_name_);
  query.pixel_size = font_size_;
  query.style = font_style_;
  query.weight = font_weight_;
  render_params_ = gfx::GetFontRenderParams(query, nullptr);
}

// static
PlatformFont* PlatformFont::CreateDefault() {
  return new PlatformFontMac(NSFont::systemFontOfSize(NSFont::systemFontSize()));
}

// static
PlatformFont* PlatformFont::CreateFromNativeFont(NSFont* native_font) {
  return new PlatformFontMac(native_font);
}

// static
PlatformFont* PlatformFont::CreateFromNameAndSize(const std::string& font_name,
                                                  int font_size) {
  // The requested name is stored even when the lookup returns null.
  return new PlatformFontMac(
      NSFontWithSpec(font_name, font_size, Font::NORMAL, Font::Weight::NORMAL), font_name,
      font_size, Font::NORMAL, Font::Weight::NORMAL);
}

}  // namespace gfx
