// Labels come from media metadata and file names: any UTF-16, unpaired
// surrogates, marks and bidi controls included. It is laid out as a line,
// cut by the slicer and stripped of accelerator markers.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/string16.h"
#include "platform/core_text/ct_line.h"
#include "platform/core_text/test/ct_test_util.h"
#include "ui/gfx/text_elider.h"
#include "ui/gfx/text_utils.h"
#include "ui/gfx/utf16_indexing.h"

namespace {

CTFontRef FamilyFont(uint8_t choice) {
  static const char* const kFamilies[] = {"DejaVu Sans", "DejaVu Serif",
                                          "DejaVu Sans Mono"};
  return platform_test::FamilyFont(kFamilies[choice % 3], 13);
}

void LayOut(const base::string16& text, uint8_t font_choice, size_t split) {
  CTFontRef font = FamilyFont(font_choice);
  CTFontRef other = FamilyFont(font_choice + 1);
  CFMutableAttributedStringRef attributed =
      platform_test::Attributed(std::u16string(text.begin(), text.end()), font);
  // A second font from |split| on, which may fall inside a pair.
  if (split < text.size()) {
    CFAttributedStringSetAttribute(
        attributed,
        CFRangeMake(static_cast<CFIndex>(split),
                    static_cast<CFIndex>(text.size() - split)),
        kCTFontAttributeName, other);
  }

  CTLineRef line = CTLineCreateWithAttributedString(attributed);
  // The runs cover every character once, and a run's glyphs point into it.
  CFArrayRef runs = CTLineGetGlyphRuns(line);
  std::vector<bool> covered(text.size(), false);
  double width = 0;
  for (CFIndex i = 0; i < CFArrayGetCount(runs); ++i) {
    auto run = static_cast<CTRunRef>(CFArrayGetValueAtIndex(runs, i));
    const CFRange range = CTRunGetStringRange(run);
    CHECK_GT(range.length, 0);
    for (CFIndex c = range.location; c < range.location + range.length; ++c) {
      CHECK(!covered[c]);
      covered[c] = true;
    }
    const CFIndex* indices = CTRunGetStringIndicesPtr(run);
    for (CFIndex g = 0; g < CTRunGetGlyphCount(run); ++g) {
      CHECK_GE(indices[g], range.location);
      CHECK_LT(indices[g], range.location + range.length);
    }
    width += CTRunGetTypographicBounds(run, CFRangeMake(0, 0), nullptr,
                                       nullptr, nullptr);
  }
  for (bool c : covered)
    CHECK(c);
  // The same advances, summed in another order.
  const double line_width =
      CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
  CHECK_LE(std::fabs(width - line_width), 1e-9 * std::max(1.0, line_width));

  CFRelease(line);
  CFRelease(attributed);
  CFRelease(other);
  CFRelease(font);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const uint8_t font_choice = data[0];
  const size_t split = data[1];
  base::string16 text;
  for (size_t i = 2; i + 1 < size && text.size() < 500; i += 2)
    text.push_back(static_cast<base::char16>(data[i] | data[i + 1] << 8));

  LayOut(text, font_choice, split);

  // Cuts land on boundaries and keep to the length asked for, give or take
  // the sequence a boundary moves over.
  const base::string16 ellipsis(gfx::kEllipsisUTF16);
  const size_t length = split % (text.size() + 1);
  for (int where = 0; where < 3; ++where) {
    gfx::StringSlicer slicer(text, ellipsis, where == 1, where == 2);
    const base::string16 cut = slicer.CutString(length, true);
    CHECK_LE(cut.size(), text.size() + ellipsis.size());
  }
  for (size_t i = 0; i <= text.size(); ++i) {
    const size_t before = gfx::FindValidBoundaryBefore(text, i);
    const size_t after = gfx::FindValidBoundaryAfter(text, i);
    CHECK_LE(before, i);
    CHECK_GE(after, i);
    CHECK(gfx::IsValidCodePointIndex(text, before));
    CHECK(gfx::IsValidCodePointIndex(text, after));
  }
  const ptrdiff_t code_points = gfx::UTF16IndexToOffset(text, 0, text.size());
  CHECK_EQ(text.size(), gfx::UTF16OffsetToIndex(text, 0, code_points));

  int position = 0;
  int span = 0;
  const base::string16 stripped =
      gfx::RemoveAcceleratorChar(text, '&', &position, &span);
  CHECK_LE(stripped.size(), text.size());
  if (position >= 0)
    CHECK_LE(static_cast<size_t>(position + span), stripped.size());
  return 0;
}
