#ifndef UI_GFX_FONT_LIST_IMPL_H_
#define UI_GFX_FONT_LIST_IMPL_H_

#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "ui/gfx/font.h"

namespace gfx {

// The shared, immutable body of a FontList. Its fonts and metrics are
// caches filled on first use; the reference count is not atomic, as font
// lists belong to the user-interface thread.
class FontListImpl : public base::RefCounted<FontListImpl> {
 public:
  // A textual list; no font is made until needed.
  explicit FontListImpl(const std::string& font_description_string);
  FontListImpl(const std::vector<std::string>& font_names, int font_style, int font_size,
               Font::Weight font_weight);
  // The fonts must share the first one's style and size.
  explicit FontListImpl(const std::vector<Font>& fonts);
  explicit FontListImpl(const Font& font);

  FontListImpl* Derive(int size_delta, int font_style, Font::Weight weight) const;

  int GetHeight() const;
  int GetBaseline() const;
  int GetCapHeight() const;
  int GetExpectedTextWidth(int length) const;
  int GetFontStyle() const;
  int GetFontSize() const;
  Font::Weight GetFontWeight() const;
  const std::vector<Font>& GetFonts() const;
  const Font& GetPrimaryFont() const;

 private:
  friend class base::RefCounted<FontListImpl>;

  ~FontListImpl();

  void CacheCommonFontHeightAndBaseline() const;
  void CacheFontStyleAndSize() const;

  mutable std::vector<Font> fonts_;
  const std::string font_description_string_;
  mutable int common_height_ = -1;
  mutable int common_baseline_ = -1;
  mutable int font_style_ = -1;
  mutable int font_size_ = -1;
  mutable Font::Weight font_weight_ = Font::Weight::INVALID;

  DISALLOW_COPY_AND_ASSIGN(FontListImpl);
};

}  // namespace gfx

#endif  // UI_GFX_FONT_LIST_IMPL_H_
