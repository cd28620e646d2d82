/*
 * Implements the FontList handle, the parser for font descriptions and the process-wide default
 * list. Queries go straight to the shared FontListImpl, which in turn calls ParseDescription when
 * it needs the parts of its text. The default list is built lazily from the stored description, so
 * SetDefaultFontDescription must run before the first default-constructed FontList.
 */
#include "ui/gfx/font_list.h"

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "ui/gfx/font_list_impl.h"

namespace gfx {

namespace {

// The description the default list is made from; null until set.
std::string* g_default_font_description = NULL;

// The default list, made on first use after the description is set.
base::LazyInstance<scoped_refptr<FontListImpl>>::Leaky g_default_impl =
    LAZY_INSTANCE_INITIALIZER;
// Kept apart from the pointer so that a new description can mark the list stale while the old one
// stays in place until the next use.
bool g_default_impl_initialized = false;

}  // namespace

// static
bool FontList::ParseDescription(const std::string& description,
                                std::vector<std::string>* families_out, int* style_out,
                                int* size_pixels_out, Font::Weight* weight_out) {
  CHECK(families_out);
  CHECK(style_out);
  CHECK(size_pixels_out);
  CHECK(weight_out);

  *families_out =
      base::SplitString(description, ",", base::kTrimWhitespace, base::kSplitAll);
  if (families_out->empty())
    return false;

  // The last piece holds the style words and the size.
  std::vector<std::string> styles = base::SplitString(
      families_out->back(), base::kWhitespaceASCII, base::kKeepWhitespace,
      base::kSplitNonEmpty);
  // For "Arial,Helvetica, Bold 12px" this leaves the families Arial and Helvetica, with "Bold" and
  // "12px" as the words. Empty names between commas are kept here; FontListImpl::GetFonts rejects
  // them.
  families_out->pop_back();
  if (styles.empty())
    return false;

  // The size must be the last word, so "12px Bold" fails the suffix test.
  std::string size_string = styles.back();
  styles.pop_back();
  if (!base::EndsWith(size_string, "px", base::CompareCase::kSensitive))
    return false;
  size_string.resize(size_string.size() - 2);
  // A bare "px" leaves an empty string and fails here, as do "0px" and negative sizes.
  if (!base::StringToInt(size_string, size_pixels_out) || *size_pixels_out <= 0)
    return false;

  *style_out = Font::NORMAL;
  *weight_out = Font::Weight::NORMAL;
  // Words are case-sensitive and may come in any order. Italic combines with a weight, while a
  // later weight replaces an earlier one: "Bold Light 12px" is LIGHT. An unknown word rejects the
  // whole description.
  for (const std::string& word : styles) {
    if (word == "Italic")
      *style_out |= Font::ITALIC;
    else if (word == "Thin")
      *weight_out = Font::Weight::THIN;
    else if (word == "Ultra-Light")
      *weight_out = Font::Weight::ULTRA_LIGHT;
    else if (word == "Light")
      *weight_out = Font::Weight::LIGHT;
    else if (word == "Normal")
      *weight_out = Font::Weight::NORMAL;
    else if (word == "Medium")
      *weight_out = Font::Weight::MEDIUM;
    else if (word == "Semi-Bold")
      *weight_out = Font::Weight::SEMI_BOLD;
    else if (word == "Bold")
      *weight_out = Font::Weight::BOLD;
    else if (word == "Ultra-Bold")
      *weight_out = Font::Weight::ULTRA_BOLD;
    else if (word == "Heavy")
      *weight_out = Font::Weight::HEAVY;
    else
      return false;
  }
  return true;
}

FontList::FontList() : impl_(GetDefaultImpl()) {}

FontList::FontList(const FontList& other) = default;

FontList::FontList(const std::string& font_description_string)
    : impl_(new FontListImpl(font_description_string)) {}

FontList::FontList(const std::vector<std::string>& font_names, int font_style, int font_size,
                   Font::Weight font_weight)
    : impl_(new FontListImpl(font_names, font_style, font_size, font_weight)) {}

FontList::FontList(const std::vector<Font>& fonts) : impl_(new FontListImpl(fonts)) {}

FontList::FontList(const Font& font) : impl_(new FontListImpl(font)) {}

// Receives a newly made object that has no owner yet; impl_ takes the first reference.
FontList::FontList(FontListImpl* impl) : impl_(impl) {}

FontList::~FontList() = default;

FontList& FontList::operator=(const FontList& other) = default;

// static
void FontList::SetDefaultFontDescription(const std::string& font_description) {
  // Leaked: the description lives as long as the process.
  if (!g_default_font_description)
    g_default_font_description = new std::string;
  *g_default_font_description = font_description;
  // Only marks the default stale. Existing lists hold their own references and so are not
  // affected.
  g_default_impl_initialized = false;
}

FontList FontList::Derive(int size_delta, int font_style, Font::Weight weight) const {
  return FontList(impl_->Derive(size_delta, font_style, weight));
}

// On a textual list, reading the style and weight parses the text without making fonts. A delta of
// 2 turns "Arial,Bold 12px" into "Arial,Bold 14px".
FontList FontList::DeriveWithSizeDelta(int size_delta) const {
  return Derive(size_delta, GetFontStyle(), GetFontWeight());
}

int FontList::GetHeight() const {
  return impl_->GetHeight();
}

int FontList::GetBaseline() const {
  return impl_->GetBaseline();
}

int FontList::GetCapHeight() const {
  return impl_->GetCapHeight();
}

int FontList::GetExpectedTextWidth(int length) const {
  return impl_->GetExpectedTextWidth(length);
}

int FontList::GetFontStyle() const {
  return impl_->GetFontStyle();
}

int FontList::GetFontSize() const {
  return impl_->GetFontSize();
}

Font::Weight FontList::GetFontWeight() const {
  return impl_->GetFontWeight();
}

// The reference points into the shared implementation, so it holds only while some list still
// shares it.
const std::vector<Font>& FontList::GetFonts() const {
  return impl_->GetFonts();
}

const Font& FontList::GetPrimaryFont() const {
  return impl_->GetPrimaryFont();
}

// static
const scoped_refptr<FontListImpl>& FontList::GetDefaultImpl() {
  // An empty description passes this check; only a description that was never set stops the
  // process.
  CHECK(!(g_default_font_description == NULL))
      << "SetDefaultFontDescription has not been called.";
  scoped_refptr<FontListImpl>& impl = g_default_impl.Get();
  if (!g_default_impl_initialized) {
    // Assigning drops the global reference to the previous default, which lives on if other lists
    // still use it.
    impl = g_default_font_description->empty()
               ? new FontListImpl(Font())
               : new FontListImpl(*g_default_font_description);
    g_default_impl_initialized = true;
  }
  // Returns the global pointer by reference; the FontList constructor copies it and so adds its
  // own reference.
  return impl;
}

}  // namespace gfx
