// The objects behind the Core Text stand-in's font types. Private to the
// framework stand-ins under platform/ (the line layout shapes with the
// FreeType faces).

#ifndef PLATFORM_CORE_TEXT_CORE_TEXT_INTERNAL_H_
#define PLATFORM_CORE_TEXT_CORE_TEXT_INTERNAL_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <mutex>
#include <string>

#include "platform/app_kit/ns_font.h"
#include "platform/core_foundation/core_foundation_internal.h"
#include "platform/core_text/core_text.h"

// One face of one font file with its size-independent metrics, in font
// units. Faces are opened once and kept for the process.
struct __CTFontFace {
  std::string path;
  int index = 0;
  FT_Face face = nullptr;  // use under __CTFreeTypeLock()
  CFStringRef family = nullptr;
  CFStringRef postscript_name = nullptr;
  CFStringRef full_name = nullptr;
  CTFontSymbolicTraits traits = 0;
  unsigned units_per_em = 1000;
  int ascender = 0;   // above the baseline, positive
  int descender = 0;  // below the baseline, positive
  int line_gap = 0;
  int cap_height = 0;
  int x_height = 0;
  int underline_position = 0;
  int underline_thickness = 0;
  long glyph_count = 0;
};

// FreeType objects are not thread-safe; every use of a face's FT_Face
// holds this lock.
std::mutex& __CTFreeTypeLock();

// The face at |index| in the file; null when it cannot be opened.
const __CTFontFace* __CTFontFaceGet(const std::string& path, int index);

struct __CTFontDescriptor final : __CFObject, NSFontDescriptor {
  explicit __CTFontDescriptor(CFDictionaryRef attrs);
  ~__CTFontDescriptor() override;
  CFTypeID type_id() const override;
  bool Equals(const __CFObject& other) const override;
  CFHashCode Hash() const override;

  const CFDictionaryRef attributes;  // owned

  // The face the attributes name, found once: the installed fonts do not
  // change while the process runs. Null when nothing matches.
  mutable std::once_flag resolve_once;
  mutable const __CTFontFace* resolved_face = nullptr;
};

struct __CTFont final : __CFObject, NSFont {
  __CTFont(const __CTFontFace* f, CGFloat s) : face(f), size(s) {}
  CFTypeID type_id() const override;

  // Font units to points.
  CGFloat Scale(double units) const { return units * size / face->units_per_em; }

  const __CTFontFace* const face;
  const CGFloat size;
  // Made on first request; kept with the font.
  mutable std::atomic<const __CTFontDescriptor*> descriptor{nullptr};
};

// The uniqued font of |face| at |size|, without a new reference.
__CTFont* __CTFontGet(const __CTFontFace* face, CGFloat size);

#endif  // PLATFORM_CORE_TEXT_CORE_TEXT_INTERNAL_H_
