// Breaks the shaped runs of a text into lines.

#ifndef UI_GFX_HARFBUZZ_LINE_BREAKER_H_
#define UI_GFX_HARFBUZZ_LINE_BREAKER_H_

#include <stddef.h>

#include <vector>

#include "base/strings/string16.h"
#include "ui/gfx/break_list.h"
#include "ui/gfx/geometry/size_f.h"
#include "ui/gfx/render_text.h"
#include "ui/gfx/render_text_internal.h"

namespace gfx {
namespace internal {

class TextRunList;

inline float SegmentWidth(const LineSegment& segment) {
  const float width = segment.x_range.end() - segment.x_range.start();
  return width < 0 ? -width : width;
}

// One layout pass: construct, then LayOutSingleLine() or LayOutWords(),
// then FinishLines().
//
// Segment x ranges are in text space: where the segment would be were the
// whole text on one line in logical order, with each right-to-left run's
// pieces placed right to left.
class HarfBuzzLineBreaker {
 public:
  // A |max_width| of 0 wraps nowhere. |words|, the line-break opportunities,
  // is null for single-line layout.
  HarfBuzzLineBreaker(size_t max_width,
                      int min_baseline,
                      float min_height,
                      WordWrapBehavior word_wrap_behavior,
                      const base::string16& text,
                      const BreakList<size_t>* words,
                      const TextRunList& run_list);
  HarfBuzzLineBreaker(const HarfBuzzLineBreaker&) = delete;
  HarfBuzzLineBreaker& operator=(const HarfBuzzLineBreaker&) = delete;
  ~HarfBuzzLineBreaker();

  // Every run on one line.
  void LayOutSingleLine();

  // Words placed one by one, wrapped at word boundaries and hard newlines.
  void LayOutWords();

  // Hands over the lines and the size of the text. Call once.
  void FinishLines(std::vector<Line>* lines, SizeF* size);

 private:
  // (line index, segment index) of a segment in |lines_|.
  typedef std::pair<size_t, size_t> SegmentHandle;

  LineSegment* SegmentFromHandle(const SegmentHandle& handle);

  // Finishes the current line and starts an empty one.
  void AdvanceLine();

  // Gives the pieces of the right-to-left run just laid out their text-space
  // positions, from right to left.
  void UpdateRTLSegmentRanges();

  void AddLineSegment(const LineSegment& segment);

  // The width of the word at |word_range|, and its pieces, one per run.
  float MeasureWord(const Range& word_range,
                    std::vector<LineSegment>* segments) const;

  // Where |segment| must be cut to fit the current line: at a grapheme
  // boundary, and past at least one grapheme on an empty line.
  size_t FindWordCutoff(const LineSegment& segment) const;

  // Splits a segment too long for the line over as many lines as needed, or
  // keeps its first piece only (TRUNCATE_LONG_WORDS). False when the rest of
  // the word must be dropped.
  bool BreakLongSegment(const LineSegment& segment);

  const float max_width_;
  const int min_baseline_;
  const float min_height_;
  const WordWrapBehavior word_wrap_behavior_;
  const base::string16& text_;
  const BreakList<size_t>* const words_;
  const TextRunList& run_list_;

  // Finished lines, then the current one.
  std::vector<Line> lines_;
  float max_descent_ = 0;
  float max_ascent_ = 0;
  // Grows over all lines.
  float text_x_ = 0;
  float available_width_;
  SizeF total_size_;
  // The right-to-left run being laid out, oldest piece first.
  std::vector<SegmentHandle> rtl_segments_;
};

}  // namespace internal
}  // namespace gfx

#endif  // UI_GFX_HARFBUZZ_LINE_BREAKER_H_
