/*
 * Places shaped runs into lines, keeping the line being built as the last element of lines_. Both
 * layout methods pass segments to AddLineSegment, which appends them, advances text_x_ and uses up
 * available_width_; AdvanceLine closes the line, folds its size into total_size_ and opens an
 * empty one. LayOutWords measures a word first and hands oversized pieces to BreakLongSegment,
 * which asks FindWordCutoff where to cut. Pieces of a right-to-left run get provisional positions
 * and are mirrored once the run ends.
 */
#include "ui/gfx/harfbuzz_line_breaker.h"

#include <float.h>
#include <math.h>

#include <algorithm>

#include "base/logging.h"
#include "skia/include/core/SkPaint.h"
#include "ui/gfx/render_text_harfbuzz.h"
#include "ui/gfx/text_utils.h"

namespace gfx {
namespace internal {

HarfBuzzLineBreaker::HarfBuzzLineBreaker(size_t max_width,
                                         int min_baseline,
                                         float min_height,
                                         WordWrapBehavior word_wrap_behavior,
                                         const base::string16& text,
                                         const BreakList<size_t>* words,
                                         const TextRunList& run_list)
    : max_width_((max_width == 0) ? FLT_MAX : static_cast<float>(max_width)),
      min_baseline_(min_baseline),
      min_height_(min_height),
      word_wrap_behavior_(word_wrap_behavior),
      text_(text),
      words_(words),
      run_list_(run_list),
      available_width_(max_width_) {
  // With lines_ still empty this only opens the first line, which AddLineSegment needs to exist.
  AdvanceLine();
}

HarfBuzzLineBreaker::~HarfBuzzLineBreaker() {}

void HarfBuzzLineBreaker::LayOutSingleLine() {
  for (size_t i = 0; i < run_list_.size(); ++i) {
    const TextRunHarfBuzz& run = *run_list_.runs()[i];
    LineSegment segment;
    segment.run = i;
    segment.char_range = run.range;
    segment.x_range = RangeF(text_x_, text_x_ + run.width);
    AddLineSegment(segment);
  }
}

void HarfBuzzLineBreaker::LayOutWords() {
  DCHECK(words_);
  const auto& breaks = words_->breaks();
  for (auto it = breaks.begin(); it != breaks.end(); ++it) {
    // A word runs up to the next break, and the last one up to max(): breaks at 0, 4 and 9 with a
    // max of 12 give [0, 4), [4, 9) and [9, 12).
    const size_t word_end =
        (it + 1 == breaks.end()) ? words_->max() : (it + 1)->first;
    const Range word_range(it->first, word_end);
    std::vector<LineSegment> word_segments;
    float word_width = MeasureWord(word_range, &word_segments);

    // Finds a newline only where it begins the word's last segment, so it relies on the newline
    // having a run of its own.
    const bool new_line =
        !word_segments.empty() &&
        text_[word_segments.back().char_range.start()] == '\n';
    // A newline alone on an empty line stays, so the line takes its height
    // from the newline's font; otherwise it takes no room.
    if (new_line && !(word_segments.size() == 1 &&
                      available_width_ == max_width_)) {
      word_width -= SegmentWidth(word_segments.back());
      word_segments.pop_back();
    }

    // A word that does not fit the rest of a non-empty line starts the next;
    // a word with nothing left to place (a newline after a long word that
    // overflowed its line) starts no empty line.
    if (!word_segments.empty() && word_width > available_width_ &&
        available_width_ != max_width_) {
      // With a maximum of 100 and 30 left, a word 40 wide moves down; one 120 wide moves down too
      // and is then cut or overflows there.
      AdvanceLine();
    }

    if (!word_segments.empty()) {
      DCHECK(!lines_.empty());
      for (const LineSegment& segment : word_segments) {
        // Each segment is tested against what its predecessors left, so a word of several runs is
        // cut only from the run that crosses the edge. AdvanceLine leaves text_x_ alone, so the
        // positions MeasureWord computed still hold.
        if (SegmentWidth(segment) <= available_width_ ||
            word_wrap_behavior_ == IGNORE_LONG_WORDS) {
          // An ignored long word overflows its line.
          AddLineSegment(segment);
        } else {
          if (!BreakLongSegment(segment))
            break;
        }
      }
    }

    if (new_line)
      AdvanceLine();
  }
}

bool HarfBuzzLineBreaker::BreakLongSegment(const LineSegment& segment) {
  CHECK(word_wrap_behavior_ == TRUNCATE_LONG_WORDS ||
        word_wrap_behavior_ == WRAP_LONG_WORDS);
  const bool truncate = word_wrap_behavior_ == TRUNCATE_LONG_WORDS;
  const TextRunHarfBuzz& run = *run_list_.runs()[segment.run];
  size_t start = segment.char_range.start();
  const size_t end = segment.char_range.end();
  while (start < end) {
    LineSegment remaining = segment;
    remaining.char_range = Range(start, end);
    const size_t cutoff = FindWordCutoff(remaining);
    // Nothing fits on this (non-empty) line: the next one is empty, and on
    // an empty line at least one grapheme is placed.
    if (cutoff > start) {
      const float width = run.GetGlyphWidthForCharRange(Range(start, cutoff));
      LineSegment piece;
      piece.run = segment.run;
      piece.char_range = Range(start, cutoff);
      piece.x_range = RangeF(text_x_, text_x_ + width);
      AddLineSegment(piece);
      start = cutoff;
    }
    if (truncate) {
      // The rest of the word is dropped; place the run's pieces now.
      UpdateRTLSegmentRanges();
      return false;
    }
    if (start < end)
      AdvanceLine();
  }
  return true;
}

void HarfBuzzLineBreaker::FinishLines(std::vector<Line>* lines, SizeF* size) {
  DCHECK(!lines_.empty());
  // Finish the current line; the empty one this appends is not kept.
  AdvanceLine();
  lines_.pop_back();
  *size = total_size_;
  // The caller's old lines end up in lines_, so the breaker must not be used after this.
  lines->swap(lines_);
}

// Index pairs stay usable when lines_ or a segment vector reallocates; the returned pointer does
// not, so use it before anything is appended.
LineSegment* HarfBuzzLineBreaker::SegmentFromHandle(
    const SegmentHandle& handle) {
  DCHECK_LT(handle.first, lines_.size());
  DCHECK_LT(handle.second, lines_[handle.first].segments.size());
  return &lines_[handle.first].segments[handle.second];
}

void HarfBuzzLineBreaker::AdvanceLine() {
  if (!lines_.empty()) {
    Line* line = &lines_.back();
    // Segments arrive in logical order and leave in visual order: runs 0, 1 and 2 with visual
    // indices 0, 2 and 1 end up as 0, 2, 1.
    std::stable_sort(line->segments.begin(), line->segments.end(),
                     [this](const LineSegment& a, const LineSegment& b) {
                       return run_list_.logical_to_visual(a.run) <
                              run_list_.logical_to_visual(b.run);
                     });
    line->size.set_height(
        std::max(min_height_, std::max(0.0f, max_descent_ + max_ascent_)));
    // Rounds the ascent to the nearest pixel: an ascent of 11.6 with a descent of 3.2 gives
    // baseline 12 and height 14.8, unless the minimums are larger.
    line->baseline =
        std::max(min_baseline_, static_cast<int>(floorf(max_ascent_ + 0.5f)));
    line->preceding_heights = static_cast<int>(ceilf(total_size_.height()));
    total_size_.set_height(total_size_.height() + line->size.height());
    total_size_.set_width(std::max(total_size_.width(), line->size.width()));
  }
  max_descent_ = 0;
  max_ascent_ = 0;
  available_width_ = max_width_;
  lines_.push_back(Line());
}

// Walks from the newest piece to the oldest, so the end of the run lands leftmost: widths 30 and
// 20 placed at 0-30 and 30-50 become 20-50 and 0-20.
void HarfBuzzLineBreaker::UpdateRTLSegmentRanges() {
  if (rtl_segments_.empty())
    return;
  float x = SegmentFromHandle(rtl_segments_[0])->x_range.start();
  for (size_t i = rtl_segments_.size(); i > 0; --i) {
    LineSegment* segment = SegmentFromHandle(rtl_segments_[i - 1]);
    const float segment_width = SegmentWidth(*segment);
    segment->x_range = RangeF(x, x + segment_width);
    x += segment_width;
  }
  rtl_segments_.clear();
}

void HarfBuzzLineBreaker::AddLineSegment(const LineSegment& segment) {
  DCHECK(!lines_.empty());
  Line* line = &lines_.back();
  const TextRunHarfBuzz& run = *run_list_.runs()[segment.run];
  const float width = SegmentWidth(segment);

  // Pieces of one right-to-left run are placed together; a run left behind
  // (its end dropped by truncation) is placed before another starts.
  if (!rtl_segments_.empty() &&
      SegmentFromHandle(rtl_segments_.back())->run != segment.run) {
    UpdateRTLSegmentRanges();
  }

  // A piece that continues the line's last one extends it.
  if (!line->segments.empty()) {
    // The same run means the same font, so no metrics are read here, and a right-to-left piece
    // already has its handle in rtl_segments_. It also still has its provisional position, so the
    // ends meet.
    LineSegment* last_segment = &line->segments.back();
    if (last_segment->run == segment.run &&
        last_segment->char_range.end() == segment.char_range.start()) {
      DCHECK_LE(
          std::abs(last_segment->x_range.end() - segment.x_range.start()),
          1.0f);
      last_segment->char_range =
          Range(last_segment->char_range.start(), segment.char_range.end());
      last_segment->x_range =
          RangeF(last_segment->x_range.start(), text_x_ + width);
      if (run.is_rtl && last_segment->char_range.end() == run.range.end())
        UpdateRTLSegmentRanges();
      line->size.set_width(std::max(0.0f, line->size.width() + width));
      text_x_ += width;
      available_width_ -= width;
      return;
    }
  }

  line->segments.push_back(segment);

  SkPaint paint;
  paint.setTypeface(run.skia_face);
  paint.setTextSize(static_cast<float>(run.font_size));
  paint.setAntiAlias(run.render_params.antialiasing);
  SkPaint::FontMetrics metrics;
  paint.getFontMetrics(&metrics);

  line->size.set_width(line->size.width() + width);
  max_descent_ = std::max(max_descent_, metrics.fDescent);
  // fAscent is negative above the baseline.
  max_ascent_ = std::max(max_ascent_, -metrics.fAscent);

  // The piece stays provisional until the run's last character arrives, perhaps lines later; the
  // handle lets it be found then.
  if (run.is_rtl) {
    rtl_segments_.push_back(
        SegmentHandle(lines_.size() - 1, line->segments.size() - 1));
    if (segment.char_range.end() == run.range.end())
      UpdateRTLSegmentRanges();
  }
  text_x_ += width;
  available_width_ -= width;
}

float HarfBuzzLineBreaker::MeasureWord(
    const Range& word_range,
    std::vector<LineSegment>* segments) const {
  float width = 0;
  if (word_range.is_empty())
    return width;
  const size_t first_run = run_list_.FindRunIndexAt(word_range.start());
  const size_t last_run = run_list_.FindRunIndexAt(word_range.end() - 1);
  // Without a run for the word's last character there are no segments, and LayOutWords places
  // nothing.
  if (last_run >= run_list_.size() || last_run < first_run)
    return width;

  for (size_t i = first_run; i <= last_run; ++i) {
    const TextRunHarfBuzz& run = *run_list_.runs()[i];
    const Range char_range = run.range.Intersect(word_range);
    DCHECK(char_range.IsValid() && !char_range.is_empty());
    const float char_width = run.GetGlyphWidthForCharRange(char_range);
    width += char_width;

    LineSegment segment;
    segment.run = i;
    segment.char_range = char_range;
    // The width already includes this piece: from a text_x_ of 50, widths 10 and 20 give 50-60 and
    // 60-80.
    segment.x_range = RangeF(text_x_ + width - char_width, text_x_ + width);
    segments->push_back(segment);
  }
  return width;
}

// Adds characters while they fit, then backs up to a boundary: with 35 left and characters 10
// wide, the cut comes after three, or after two if it would split a pair there.
size_t HarfBuzzLineBreaker::FindWordCutoff(const LineSegment& segment) const {
  DCHECK(!segment.char_range.is_empty());
  const TextRunHarfBuzz& run = *run_list_.runs()[segment.run];

  size_t end_pos = segment.char_range.start();
  float width = 0;
  while (end_pos < segment.char_range.end()) {
    const float char_width =
        run.GetGlyphWidthForCharRange(Range(end_pos, end_pos + 1));
    if (width + char_width > available_width_)
      break;
    width += char_width;
    end_pos++;
  }

  // Never cut a surrogate pair or a combining sequence.
  const size_t valid_end_pos = std::max(
      segment.char_range.start(),
      static_cast<uint32_t>(FindValidBoundaryBefore(text_, end_pos)));
  // The boundary search covers the whole text and may land before this segment, hence the clamp to
  // its start. The width is measured again because the empty-line test below depends on it.
  if (end_pos != valid_end_pos) {
    end_pos = valid_end_pos;
    width = run.GetGlyphWidthForCharRange(
        Range(segment.char_range.start(), end_pos));
  }

  // An empty line takes at least one grapheme, even one that does not fit.
  if (width == 0 && available_width_ == max_width_ &&
      end_pos < segment.char_range.end()) {
    // Stops at the segment's end so that the piece stays within its run; moving past the start
    // here is what lets BreakLongSegment finish.
    end_pos = std::min(
        static_cast<size_t>(segment.char_range.end()),
        FindValidBoundaryAfter(text_, end_pos + 1));
  }
  return end_pos;
}

}  // namespace internal
}  // namespace gfx
