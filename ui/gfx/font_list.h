#ifndef UI_GFX_FONT_LIST_H_
#define UI_GFX_FONT_LIST_H_

#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "ui/gfx/font.h"

namespace gfx {

class FontListImpl;

// An ordered list of fonts of one size, style and weight; the first is the
// primary font, the others are tried for characters it lacks. A list made
// from a description ("Arial,Helvetica, Bold 12px") creates no native font
// until its fonts or metrics are asked for, and derives textually. A cheap
// handle: copies share one immutable implementation.
class FontList {
 public:
  // The process's default font list; SetDefaultFontDescription must have
  // been called first.
  FontList();
  FontList(const FontList& other);
  // Checks that the description is not empty and ends in "px"; anything
  // else wrong with it is found when the list is first measured.
  explicit FontList(const std::string& font_description_string);
  FontList(const std::vector<std::string>& font_names, int font_style, int font_size,
           Font::Weight font_weight);
  // The fonts must share style and size.
  explicit FontList(const std::vector<Font>& fonts);
  explicit FontList(const Font& font);
  ~FontList();

  FontList& operator=(const FontList& other);

  // Sets the description the default font list is made from; an empty one
  // stands for the default Font. Lists made as default before a later call
  // keep their fonts.
  static void SetDefaultFontDescription(const std::string& font_description);

  // Parses a description into its families, style, pixel size and weight
  // (see the class comment for the form). The outputs are written as the
  // parse goes, so after a false result they may hold partial values.
  static bool ParseDescription(const std::string& description,
                               std::vector<std::string>* families_out, int* style_out,
                               int* size_pixels_out, Font::Weight* weight_out);

  // A list |size_delta| pixels larger (at least 1 pixel) with the given
  // style and weight.
  FontList Derive(int size_delta, int font_style, Font::Weight weight) const;
  FontList DeriveWithSizeDelta(int size_delta) const;

  // The largest baseline of the fonts, and that plus their largest descent
  // (height - baseline).
  int GetHeight() const;
  int GetBaseline() const;
  // Those of the primary font.
  int GetCapHeight() const;
  int GetExpectedTextWidth(int length) const;

  int GetFontStyle() const;
  int GetFontSize() const;
  Font::Weight GetFontWeight() const;

  const std::vector<Font>& GetFonts() const;
  const Font& GetPrimaryFont() const;

 private:
  explicit FontList(FontListImpl* impl);

  static const scoped_refptr<FontListImpl>& GetDefaultImpl();

  scoped_refptr<FontListImpl> impl_;
};

}  // namespace gfx

#endif  // UI_GFX_FONT_LIST_H_
