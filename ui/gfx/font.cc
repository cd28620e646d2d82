/*
 * Forwards each query to the reference-counted PlatformFont behind the handle. The constructors
 * differ only in how they obtain that object, and no metric is cached at this level.
 */
#include "ui/gfx/font.h"

#include "ui/gfx/platform_font.h"

namespace gfx {

Font::Font() : platform_font_(PlatformFont::CreateDefault()) {}

Font::Font(const std::string& font_name, int font_size)
    : platform_font_(PlatformFont::CreateFromNameAndSize(font_name, font_size)) {}

Font::Font(NSFont* native_font)
    : platform_font_(PlatformFont::CreateFromNativeFont(native_font)) {}

// |platform_font| must not be null, because the getters dereference it without a check.
Font::Font(PlatformFont* platform_font) : platform_font_(platform_font) {}

// Copies the pointer and adds a reference; no new platform font is made.
Font::Font(const Font& other) = default;

Font& Font::operator=(const Font& other) = default;

Font::~Font() = default;

// Leaves this font and the handles sharing it unchanged; the result is a separate handle.
Font Font::Derive(int size_delta, int style, Weight weight) const {
  return platform_font_->DeriveFont(size_delta, style, weight);
}

int Font::GetHeight() const {
  return platform_font_->GetHeight();
}

int Font::GetBaseline() const {
  return platform_font_->GetBaseline();
}

int Font::GetCapHeight() const {
  return platform_font_->GetCapHeight();
}

int Font::GetExpectedTextWidth(int length) const {
  return platform_font_->GetExpectedTextWidth(length);
}

int Font::GetStyle() const {
  return platform_font_->GetStyle();
}

// The reference comes from the platform font, so copy the string if it must outlive the handles.
const std::string& Font::GetFontName() const {
  return platform_font_->GetFontName();
}

std::string Font::GetActualFontNameForTesting() const {
  return platform_font_->GetActualFontNameForTesting();
}

int Font::GetFontSize() const {
  return platform_font_->GetFontSize();
}

Font::Weight Font::GetWeight() const {
  return platform_font_->GetWeight();
}

const FontRenderParams& Font::GetFontRenderParams() const {
  return platform_font_->GetFontRenderParams();
}

NSFont* Font::GetNativeFont() const {
  return platform_font_->GetNativeFont();
}

}  // namespace gfx
