// AppKit's font classes over the Core Text stand-in. An NSFont is the same
// object as a CTFont (toll-free bridged; convert with NSFontToCTFont and
// CTFontToNSFont), and an NSFontDescriptor the same as a CTFontDescriptor.
//
// Where AppKit hands back autoreleased objects, the stand-in hands back
// fonts and descriptors that it keeps for the rest of the process: both are
// immutable values and uniqued, so the set a program makes is small. The
// caller neither retains nor releases them.

#ifndef PLATFORM_APP_KIT_NS_FONT_H_
#define PLATFORM_APP_KIT_NS_FONT_H_

#include <stdint.h>

#include "platform/core_text/core_text.h"

typedef CGGlyph NSGlyph;

typedef uint32_t NSFontSymbolicTraits;
enum : uint32_t {
  NSFontItalicTrait = kCTFontItalicTrait,
  NSFontBoldTrait = kCTFontBoldTrait,
};

typedef unsigned long NSFontTraitMask;
enum : unsigned long {
  NSItalicFontMask = 0x00000001,
  NSBoldFontMask = 0x00000002,
  NSUnboldFontMask = 0x00000004,
  NSUnitalicFontMask = 0x01000000,
};

// The same keys as Core Text's.
extern const CFStringRef NSFontFamilyAttribute;
extern const CFStringRef NSFontNameAttribute;
extern const CFStringRef NSFontTraitsAttribute;
extern const CFStringRef NSFontSymbolicTrait;

class NSFontDescriptor {
 public:
  // A descriptor of |attributes| (see core_text.h for the keys).
  static NSFontDescriptor* fontDescriptorWithFontAttributes(CFDictionaryRef attributes);

  CFDictionaryRef fontAttributes() const;
  // The traits of the face a font's descriptor names, or those of the
  // traits attribute.
  NSFontSymbolicTraits symbolicTraits() const;

 protected:
  NSFontDescriptor() = default;
  ~NSFontDescriptor() = default;
  NSFontDescriptor(const NSFontDescriptor&) = delete;
  NSFontDescriptor& operator=(const NSFontDescriptor&) = delete;
};

class NSFont {
 public:
  // The user-interface font; never null while any font is installed.
  static NSFont* systemFontOfSize(CGFloat size);
  static CGFloat systemFontSize();
  // Null when nothing matches (see CTFontCreateWithName).
  static NSFont* fontWithName(CFStringRef name, CGFloat size);
  // Null when nothing matches (see CTFontCreateWithFontDescriptor).
  static NSFont* fontWithDescriptor(NSFontDescriptor* descriptor, CGFloat size);

  // Strings that live as long as the font.
  CFStringRef familyName() const;
  CFStringRef fontName() const;  // the PostScript name
  CGFloat pointSize() const;
  CGFloat ascender() const;
  // Negative: the descent below the baseline, as AppKit reports it.
  CGFloat descender() const;
  CGFloat leading() const;
  CGFloat capHeight() const;
  CGFloat xHeight() const;
  NSFontDescriptor* fontDescriptor() const;
  // 0 when the font has no glyph of that name.
  NSGlyph glyphWithName(CFStringRef name) const;
  // Ink box with y pointing up from the baseline.
  CGRect boundingRectForGlyph(NSGlyph glyph) const;
  CGSize advancementForGlyph(NSGlyph glyph) const;

 protected:
  NSFont() = default;
  ~NSFont() = default;
  NSFont(const NSFont&) = delete;
  NSFont& operator=(const NSFont&) = delete;
};

// Toll-free bridging: the same object seen through the other interface.
// Neither retains.
CTFontRef NSFontToCTFont(const NSFont* font);
NSFont* CTFontToNSFont(CTFontRef font);
CTFontDescriptorRef NSFontDescriptorToCTFontDescriptor(const NSFontDescriptor* descriptor);
NSFontDescriptor* CTFontDescriptorToNSFontDescriptor(CTFontDescriptorRef descriptor);

class NSFontManager {
 public:
  static NSFontManager* sharedFontManager();

  // The face of |font|'s family with the trait added (NSBoldFontMask,
  // NSItalicFontMask) or removed (NSUnboldFontMask, NSUnitalicFontMask);
  // |font| itself when the family has no such face.
  NSFont* convertFontToHaveTrait(NSFont* font, NSFontTraitMask trait);
  NSFont* convertFontToSize(NSFont* font, CGFloat size);

 private:
  NSFontManager() = default;
};

#endif  // PLATFORM_APP_KIT_NS_FONT_H_
