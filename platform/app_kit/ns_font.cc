/*
 * Presents Core Text fonts and descriptors through AppKit-style classes. An NSFont or
 * NSFontDescriptor pointer addresses a Core Text object, so the methods cast themselves back and
 * read its fields or call the matching Core Text function. The factories return pointers the
 * caller does not own: fonts are held by the Core Text font cache, descriptors by a table in this
 * code that is never emptied.
 */
#include "platform/app_kit/ns_font.h"

#include <stdlib.h>

#include <map>
#include <mutex>

#include "platform/core_foundation/cf_number.h"
#include "platform/core_text/core_text_internal.h"

// symbolicTraits() looks up with Core Text's own constants, so these texts must equal theirs for
// an attribute stored under an NS key to be found.
const CFStringRef NSFontFamilyAttribute = CFSTR("NSFontFamilyAttribute");
const CFStringRef NSFontNameAttribute = CFSTR("NSFontNameAttribute");
const CFStringRef NSFontTraitsAttribute = CFSTR("NSCTFontTraitsAttribute");
const CFStringRef NSFontSymbolicTrait = CFSTR("NSCTFontSymbolicTrait");

namespace {

// The downcast is unchecked and holds only because an NSFont exists solely as the base part of a
// __CTFont.
const __CTFont* Impl(const NSFont* font) {
  return static_cast<const __CTFont*>(font);
}

const __CTFontDescriptor* Impl(const NSFontDescriptor* descriptor) {
  return static_cast<const __CTFontDescriptor*>(descriptor);
}

// Turns a +1 font from Core Text into one the font cache keeps.
NSFont* Unowned(CTFontRef font) {
  if (!font)
    return nullptr;
  // The conversion takes no reference, so after the release the pointer lives on the cache's
  // reference alone.
  NSFont* result = CTFontToNSFont(font);
  CFRelease(font);  // the cache still holds it
  return result;
}

}  // namespace

CTFontRef NSFontToCTFont(const NSFont* font) {
  return font ? Impl(font) : nullptr;
}

NSFont* CTFontToNSFont(CTFontRef font) {
  if (!font)
    return nullptr;
  // The reference may have been cast from another Core Foundation type, so the type is checked at
  // run time before the downcast; a mismatch ends the process.
  if (CFGetTypeID(font) != CTFontGetTypeID())
    abort();
  return const_cast<__CTFont*>(static_cast<const __CTFont*>(font));
}

CTFontDescriptorRef NSFontDescriptorToCTFontDescriptor(const NSFontDescriptor* descriptor) {
  return descriptor ? Impl(descriptor) : nullptr;
}

NSFontDescriptor* CTFontDescriptorToNSFontDescriptor(CTFontDescriptorRef descriptor) {
  if (!descriptor)
    return nullptr;
  if (CFGetTypeID(descriptor) != CTFontDescriptorGetTypeID())
    abort();
  return const_cast<__CTFontDescriptor*>(static_cast<const __CTFontDescriptor*>(descriptor));
}

// Equal attributes give the same pointer on each call. The new descriptor is built first and then
// looked up by value; if an equal one is already in the table, the new one is released and the
// older one returned.
NSFontDescriptor* NSFontDescriptor::fontDescriptorWithFontAttributes(
    CFDictionaryRef attributes) {
  CTFontDescriptorRef made = CTFontDescriptorCreateWithAttributes(attributes);
  if (!made)
    return nullptr;
  // Uniqued by value and kept for the process.
  static std::mutex* lock = new std::mutex;
  // Unequal descriptors can share a hash, hence a multimap and the CFEqual test on each candidate.
  // Table and mutex are never destroyed, so they still work while the process exits.
  static auto* interned = new std::multimap<CFHashCode, CTFontDescriptorRef>;
  std::lock_guard<std::mutex> hold(*lock);
  CFHashCode hash = CFHash(made);
  for (auto range = interned->equal_range(hash); range.first != range.second; ++range.first) {
    if (CFEqual(range.first->second, made)) {
      CFRelease(made);
      return CTFontDescriptorToNSFontDescriptor(range.first->second);
    }
  }
  // The reference from the create call passes to the table, so there is no release on this path.
  interned->emplace(hash, made);
  return CTFontDescriptorToNSFontDescriptor(made);
}

CFDictionaryRef NSFontDescriptor::fontAttributes() const {
  return Impl(this)->attributes;
}

NSFontSymbolicTraits NSFontDescriptor::symbolicTraits() const {
  auto traits = static_cast<CFDictionaryRef>(
      CFDictionaryGetValue(Impl(this)->attributes, kCTFontTraitsAttribute));
  // The dictionary holds whatever the caller put in, so both levels are checked for type; a
  // missing or foreign value reads as no traits.
  if (!traits || CFGetTypeID(traits) != CFDictionaryGetTypeID())
    return 0;
  auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(traits, kCTFontSymbolicTrait));
  // Read as 64 bits, since an unsigned 32-bit set with its top bit on does not fit a signed 32-bit
  // number.
  int64_t value = 0;
  if (!number || CFGetTypeID(number) != CFNumberGetTypeID() ||
      !CFNumberGetValue(number, kCFNumberSInt64Type, &value)) {
    return 0;
  }
  return static_cast<NSFontSymbolicTraits>(value);
}

NSFont* NSFont::systemFontOfSize(CGFloat size) {
  // An empty descriptor names the default face; the interned one finds it
  // once.
  static NSFontDescriptor* system = [] {
    CFDictionaryRef empty = CFDictionaryCreate(nullptr, nullptr, nullptr, 0,
                                               &kCFTypeDictionaryKeyCallBacks,
                                               &kCFTypeDictionaryValueCallBacks);
    NSFontDescriptor* descriptor = NSFontDescriptor::fontDescriptorWithFontAttributes(empty);
    CFRelease(empty);
    return descriptor;
  }();
  // Zero, a negative size and NaN all fail the comparison and give the standard 13 points.
  return fontWithDescriptor(system, size > 0 ? size : systemFontSize());
}

CGFloat NSFont::systemFontSize() {
  return 13.0;
}

NSFont* NSFont::fontWithName(CFStringRef name, CGFloat size) {
  return Unowned(CTFontCreateWithName(name, size, nullptr));
}

NSFont* NSFont::fontWithDescriptor(NSFontDescriptor* descriptor, CGFloat size) {
  if (!descriptor)
    return nullptr;
  return Unowned(
      CTFontCreateWithFontDescriptor(NSFontDescriptorToCTFontDescriptor(descriptor), size,
                                     nullptr));
}

CFStringRef NSFont::familyName() const {
  return Impl(this)->face->family;
}

CFStringRef NSFont::fontName() const {
  return Impl(this)->face->postscript_name;
}

CGFloat NSFont::pointSize() const {
  return Impl(this)->size;
}

CGFloat NSFont::ascender() const {
  return CTFontGetAscent(Impl(this));
}

CGFloat NSFont::descender() const {
  // Core Text reports the descent as a positive depth, so 3 becomes -3 here.
  return -CTFontGetDescent(Impl(this));
}

CGFloat NSFont::leading() const {
  return CTFontGetLeading(Impl(this));
}

CGFloat NSFont::capHeight() const {
  return CTFontGetCapHeight(Impl(this));
}

CGFloat NSFont::xHeight() const {
  return CTFontGetXHeight(Impl(this));
}

NSFontDescriptor* NSFont::fontDescriptor() const {
  CTFontDescriptorRef descriptor = CTFontCopyFontDescriptor(Impl(this));
  CFRelease(descriptor);  // the font keeps it
  return CTFontDescriptorToNSFontDescriptor(descriptor);
}

NSGlyph NSFont::glyphWithName(CFStringRef name) const {
  return CTFontGetGlyphWithName(Impl(this), name);
}

CGRect NSFont::boundingRectForGlyph(NSGlyph glyph) const {
  CGGlyph g = glyph;
  CGRect rect;
  CTFontGetBoundingRectsForGlyphs(Impl(this), kCTFontOrientationHorizontal, &g, &rect, 1);
  return rect;
}

CGSize NSFont::advancementForGlyph(NSGlyph glyph) const {
  CGGlyph g = glyph;
  CGSize advance;
  CTFontGetAdvancesForGlyphs(Impl(this), kCTFontOrientationHorizontal, &g, &advance, 1);
  return advance;
}

NSFontManager* NSFontManager::sharedFontManager() {
  static NSFontManager* manager = new NSFontManager;
  return manager;
}

// The mask names the bits to change and the value their new state: adding bold sets the bit in
// both, removing it sets the mask only. A combination such as bold with italic matches no case and
// returns the font unchanged.
NSFont* NSFontManager::convertFontToHaveTrait(NSFont* font, NSFontTraitMask trait) {
  if (!font)
    return nullptr;
  CTFontSymbolicTraits value = 0;
  CTFontSymbolicTraits mask = 0;
  switch (trait) {
    case NSBoldFontMask:
      value = mask = kCTFontBoldTrait;
      break;
    case NSUnboldFontMask:
      mask = kCTFontBoldTrait;
      break;
    case NSItalicFontMask:
      value = mask = kCTFontItalicTrait;
      break;
    case NSUnitalicFontMask:
      mask = kCTFontItalicTrait;
      break;
    default:
      return font;
  }
  NSFont* converted =
      Unowned(CTFontCreateCopyWithSymbolicTraits(NSFontToCTFont(font), 0.0, nullptr, value, mask));
  return converted ? converted : font;
}

NSFont* NSFontManager::convertFontToSize(NSFont* font, CGFloat size) {
  // Written as a negation so that NaN is turned away as well as zero and negative sizes.
  if (!font || !(size > 0))
    return font;
  return CTFontToNSFont(__CTFontGet(Impl(font)->face, size));
}
