/*
 * Holds a font list either as a description or as ready fonts, and fills in the missing parts on
 * demand. Style, size and weight can be read from the text alone, while metrics go through
 * GetFonts, which creates the fonts once and keeps them. Derive builds a new object and leaves
 * this one as it was, since several FontList handles may share it. The cached fields are mutable
 * and unlocked, so even const calls must stay on one thread.
 */
#include "ui/gfx/font_list_impl.h"

#include <algorithm>

#include "base/logging.h"
#include "base/numerics/saturated_arithmetic.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "ui/gfx/font_list.h"

namespace gfx {

namespace {

// The description of a list from its parts: "Arial,Helvetica,Italic Bold 12px".
std::string FontDescriptionFromParts(const std::vector<std::string>& font_names,
                                     int font_style, int font_size, Font::Weight font_weight) {
  std::string description = base::JoinString(font_names, ",");
  // This comma is required even for a single family, because the parser reads the last piece as
  // style and size. Without it the family name would be taken for a style word.
  description += ",";
  // Underline has no word in a description, so it survives only in font_style_.
  if (font_style & Font::ITALIC)
    description += "Italic ";
  // These words must match the ones ParseDescription accepts. Normal weight can be left out
  // because it is the parser's default.
  switch (font_weight) {
    case Font::Weight::THIN: description += "Thin "; break;
    case Font::Weight::ULTRA_LIGHT: description += "Ultra-Light "; break;
    case Font::Weight::LIGHT: description += "Light "; break;
    case Font::Weight::MEDIUM: description += "Medium "; break;
    case Font::Weight::SEMI_BOLD: description += "Semi-Bold "; break;
    case Font::Weight::BOLD: description += "Bold "; break;
    case Font::Weight::ULTRA_BOLD: description += "Ultra-Bold "; break;
    case Font::Weight::HEAVY: description += "Heavy "; break;
    default: break;  // NORMAL and unknown weights take no word
  }
  description += base::IntToString(font_size);
  description += "px";
  return description;
}

}  // namespace

FontListImpl::FontListImpl(const std::string& font_description_string)
    : font_description_string_(font_description_string) {
  CHECK(!font_description_string.empty());
  // Only the size is checked now; the rest is parsed when first needed.
  CHECK(base::EndsWith(font_description_string, "px", base::CompareCase::kSensitive));
}

// The description is const and must be set in the initializer list, so the lambda runs the checks
// before the text is built. Style, size and weight are stored as well, which spares parsing them
// later.
FontListImpl::FontListImpl(const std::vector<std::string>& font_names, int font_style,
                           int font_size, Font::Weight font_weight)
    : font_description_string_([&] {
        CHECK(!font_names.empty());
        CHECK(!font_names[0].empty());
        return FontDescriptionFromParts(font_names, font_style, font_size, font_weight);
      }()),
      font_style_(font_style),
      font_size_(font_size),
      font_weight_(font_weight) {}

// The first font speaks for the list. Style and size must agree across the fonts, but weights are
// not compared.
FontListImpl::FontListImpl(const std::vector<Font>& fonts) : fonts_(fonts) {
  CHECK(!fonts.empty());
  font_style_ = fonts[0].GetStyle();
  font_size_ = fonts[0].GetFontSize();
  font_weight_ = fonts[0].GetWeight();
  for (size_t i = 1; i < fonts.size(); ++i) {
    CHECK_EQ(fonts[i].GetStyle(), font_style_);
    CHECK_EQ(fonts[i].GetFontSize(), font_size_);
  }
}

// Style, size and weight stay unset until a getter asks CacheFontStyleAndSize for them.
FontListImpl::FontListImpl(const Font& font) {
  fonts_.push_back(font);
}

FontListImpl::~FontListImpl() = default;

// The result has no reference yet, so the caller must put it into a scoped_refptr at once, as
// FontList::Derive does.
FontListImpl* FontListImpl::Derive(int size_delta, int font_style,
                                   Font::Weight weight) const {
  // A list of fonts derives font by font.
  if (!fonts_.empty()) {
    // A textual list also comes this way once GetFonts has filled fonts_, and its derived list
    // then has no description. The vector is copied so that this shared object keeps its own
    // fonts.
    std::vector<Font> fonts = fonts_;
    for (Font& font : fonts)
      font = font.Derive(size_delta, font_style, weight);
    return new FontListImpl(fonts);
  }

  // A textual list stays textual.
  std::vector<std::string> font_names;
  int old_size;
  int old_style;
  Font::Weight old_weight;
  CHECK(FontList::ParseDescription(font_description_string_, &font_names, &old_style,
                                   &old_size, &old_weight));
  // The parser rejects sizes below 1, so without the floor the new list would fail its check when
  // measured. Size 12 with a delta of -20 gives 1, and the saturated sum keeps huge deltas from
  // overflowing.
  const int size = std::max(base::SaturatedAddition(old_size, size_delta), 1);
  return new FontListImpl(font_names, font_style, size, weight);
}

// -1 means not computed yet. One pass fills both height and baseline, so whichever is asked for
// first pays for both.
int FontListImpl::GetHeight() const {
  if (common_height_ == -1)
    CacheCommonFontHeightAndBaseline();
  return common_height_;
}

int FontListImpl::GetBaseline() const {
  if (common_baseline_ == -1)
    CacheCommonFontHeightAndBaseline();
  return common_baseline_;
}

int FontListImpl::GetCapHeight() const {
  return GetPrimaryFont().GetCapHeight();
}

int FontListImpl::GetExpectedTextWidth(int length) const {
  return GetPrimaryFont().GetExpectedTextWidth(length);
}

int FontListImpl::GetFontStyle() const {
  // Style bits are never negative, so -1 can mark a style that has not been read.
  if (font_style_ == -1)
    CacheFontStyleAndSize();
  return font_style_;
}

int FontListImpl::GetFontSize() const {
  if (font_size_ == -1)
    CacheFontStyleAndSize();
  return font_size_;
}

Font::Weight FontListImpl::GetFontWeight() const {
  if (font_weight_ == Font::Weight::INVALID)
    CacheFontStyleAndSize();
  return font_weight_;
}

const std::vector<Font>& FontListImpl::GetFonts() const {
  // Empty means not made yet; lists built from fonts skip this block. Once filled, the vector is
  // not changed again, so references handed out stay valid for this object's lifetime.
  if (fonts_.empty()) {
    CHECK(!font_description_string_.empty());

    std::vector<std::string> font_names;
    // The parse fills the size and weight caches directly.
    int style = 0;
    CHECK(FontList::ParseDescription(font_description_string_, &font_names, &style,
                                     &font_size_, &font_weight_));
    // A style given to the constructor wins over the parsed one, which would have lost the
    // underline bit.
    if (font_style_ == -1)
      font_style_ = style;
    // "13px" parses, but the list would have no primary font.
    CHECK(!font_names.empty());

    for (size_t i = 0; i < font_names.size(); ++i) {
      // Catches descriptions such as "Arial,,12px", whose second family is empty.
      CHECK(!font_names[i].empty());
      Font font(font_names[i], font_size_);
      // A plain font is used as created. Otherwise a derivation with size delta 0 applies just the
      // style and weight.
      if (font_style_ == Font::NORMAL && font_weight_ == Font::Weight::NORMAL)
        fonts_.push_back(font);
      else
        fonts_.push_back(font.Derive(0, font_style_, font_weight_));
    }
  }
  return fonts_;
}

const Font& FontListImpl::GetPrimaryFont() const {
  return GetFonts()[0];
}

// Ascent and descent are maximised separately so that the fonts fit on one shared baseline. Fonts
// with baseline 10 and height 12, and baseline 8 and height 14, give ascent 10, descent 6 and
// height 16, more than either font alone.
void FontListImpl::CacheCommonFontHeightAndBaseline() const {
  int ascent = 0;
  int descent = 0;
  for (const Font& font : GetFonts()) {
    ascent = std::max(ascent, font.GetBaseline());
    descent = std::max(descent, font.GetHeight() - font.GetBaseline());
  }
  common_height_ = ascent + descent;
  common_baseline_ = ascent;
}

// Fills all three fields at once, from the first font if there is one and otherwise from the text.
// The textual branch makes no native font, so asking for a size stays cheap.
void FontListImpl::CacheFontStyleAndSize() const {
  if (!fonts_.empty()) {
    const Font& font = fonts_[0];
    font_style_ = font.GetStyle();
    font_size_ = font.GetFontSize();
    font_weight_ = font.GetWeight();
  } else {
    // Needed only as an output for the parser; the family names are dropped here and parsed again
    // by GetFonts.
    std::vector<std::string> font_names;
    CHECK(FontList::ParseDescription(font_description_string_, &font_names, &font_style_,
                                     &font_size_, &font_weight_));
  }
}

}  // namespace gfx
