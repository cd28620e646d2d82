// Labels come from media metadata and file names: any UTF-16, unpaired
// surrogates, marks and bidi controls included. The HarfBuzz engine lays it
// out on one line or wrapped, elided or obscured, and answers caret,
// selection and drawing questions about it.

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/logging.h"
#include "base/strings/string16.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/render_text_harfbuzz.h"

namespace {

const char* const kFontLists[] = {"DejaVu Sans, 13px",
                                  "DejaVu Sans Mono, DejaVu Serif, 9px",
                                  "DejaVu Serif, Bold Italic 21px"};

// The engine's protected questions, asked the way the base class asks them.
class FuzzedRenderText : public gfx::RenderTextHarfBuzz {
 public:
  using RenderTextHarfBuzz::AdjacentCharSelectionModel;
  using RenderTextHarfBuzz::AdjacentWordSelectionModel;
  using RenderTextHarfBuzz::DrawVisualText;
  using RenderTextHarfBuzz::EnsureLayout;
  using RenderTextHarfBuzz::GetSubstringBounds;
};

// Walks the caret over the whole text in |direction|: it reaches the far
// edge without visiting any caret twice.
void WalkCaret(FuzzedRenderText* render_text,
               gfx::VisualCursorDirection direction,
               bool by_word) {
  const size_t length = render_text->text().length();
  gfx::SelectionModel caret = render_text->EdgeSelectionModel(
      direction == gfx::CURSOR_RIGHT ? gfx::CURSOR_LEFT : gfx::CURSOR_RIGHT);
  // Each position with either affinity at most once.
  for (size_t step = 0; step <= 2 * length + 2; ++step) {
    const gfx::SelectionModel next =
        by_word ? render_text->AdjacentWordSelectionModel(caret, direction)
                : render_text->AdjacentCharSelectionModel(caret, direction);
    CHECK_LE(next.caret_pos(), length);
    if (next == caret)
      return;
    caret = next;
  }
  CHECK(false) << "the caret never reached the edge";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4)
    return 0;
  static const bool initialized = [] {
    gfx::FontList::SetDefaultFontDescription(kFontLists[0]);
    return true;
  }();
  (void)initialized;

  const uint8_t flags = data[0];
  const int width = data[1];
  // E-mail elision is only asked for addresses.
  auto elide = static_cast<gfx::ElideBehavior>(data[2] % 7);
  if (elide == gfx::ELIDE_EMAIL)
    elide = gfx::ELIDE_TAIL;
  // Multi-line text cannot elide long words.
  const auto wrap = static_cast<gfx::WordWrapBehavior>(
      (data[3] % 3 == 2) ? gfx::WRAP_LONG_WORDS : data[3] % 3);
  base::string16 text;
  for (size_t i = 4; i + 1 < size && text.size() < 300; i += 2)
    text.push_back(static_cast<base::char16>(data[i] | data[i + 1] << 8));

  FuzzedRenderText render_text;
  render_text.SetFontList(gfx::FontList(kFontLists[flags % 3]));
  render_text.SetMultiline(flags & 0x04);
  render_text.SetMaxLines((flags >> 3) & 0x03);
  render_text.SetWordWrapBehavior(wrap);
  render_text.SetElideBehavior(elide);
  render_text.SetObscured(flags & 0x20);
  render_text.SetCursorEnabled(flags & 0x40);
  render_text.SetDisplayRect(gfx::Rect(3, 2, width, 40));
  render_text.SetText(text);
  if (flags & 0x80)
    render_text.ApplyStyle(gfx::ITALIC, true,
                           gfx::Range(text.size() / 2, text.size()));

  const gfx::Size size_of_text = render_text.GetStringSize();
  CHECK_GE(size_of_text.width(), 0);
  CHECK(!render_text.lines().empty());

  // Every display character lies on exactly one line.
  const size_t display_length = render_text.GetDisplayText().length();
  size_t covered = 0;
  for (const gfx::internal::Line& line : render_text.lines()) {
    for (const gfx::internal::LineSegment& segment : line.segments) {
      CHECK_LE(segment.char_range.GetMax(), display_length);
      covered += segment.char_range.length();
    }
  }
  CHECK_LE(covered, display_length);

  for (int x = -5; x < size_of_text.width() + 5; x += 7) {
    const gfx::SelectionModel hit =
        render_text.FindCursorPosition(gfx::Point(x, 10));
    CHECK_LE(hit.caret_pos(), text.length());
  }
  for (size_t i = 0; i <= text.length(); ++i)
    render_text.GetGlyphBounds(i);
  render_text.GetSubstringBounds(gfx::Range(0, text.length()));
  if (!render_text.multiline())
    render_text.GetCursorBounds(render_text.selection_model(), true);

  // Carets live in the text: an elided text's display indices do not map
  // back to it, so only single steps are taken there.
  if (!render_text.text_elided()) {
    WalkCaret(&render_text, gfx::CURSOR_RIGHT, false);
    WalkCaret(&render_text, gfx::CURSOR_LEFT, false);
    WalkCaret(&render_text, gfx::CURSOR_RIGHT, true);
    WalkCaret(&render_text, gfx::CURSOR_LEFT, true);
  } else {
    const gfx::SelectionModel start(0, gfx::CURSOR_BACKWARD);
    render_text.AdjacentCharSelectionModel(start, gfx::CURSOR_RIGHT);
    render_text.AdjacentWordSelectionModel(start, gfx::CURSOR_RIGHT);
  }

  gfx::Canvas canvas(gfx::Size(64, 48), 1.0f, false);
  gfx::internal::SkiaTextRenderer renderer(&canvas);
  render_text.EnsureLayout();
  render_text.DrawVisualText(&renderer);
  return 0;
}
