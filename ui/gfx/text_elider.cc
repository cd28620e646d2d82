#include "ui/gfx/text_elider.h"

#include <math.h>

#include <algorithm>
#include <memory>

#include "base/i18n/break_iterator.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/rect_conversions.h"
#include "ui/gfx/geometry/rect_f.h"
#include "ui/gfx/render_text.h"
#include "ui/gfx/text_utils.h"

namespace gfx {

const base::char16 kEllipsisUTF16[] = {0x2026, 0};

StringSlicer::StringSlicer(const base::string16& text,
                           const base::string16& ellipsis,
                           bool elide_in_middle,
                           bool elide_at_beginning)
    : text_(text),
      ellipsis_(ellipsis),
      elide_in_middle_(elide_in_middle),
      elide_at_beginning_(elide_at_beginning) {}

base::string16 StringSlicer::CutString(size_t length,
                                       bool insert_ellipsis) const {
  CHECK_LE(length, text_.length());
  const base::string16 ellipsis =
      insert_ellipsis ? ellipsis_ : base::string16();

  if (elide_at_beginning_) {
    return ellipsis +
           text_.substr(FindValidBoundaryBefore(text_, text_.length() - length));
  }
  if (!elide_in_middle_)
    return text_.substr(0, FindValidBoundaryBefore(text_, length)) + ellipsis;

  // An odd length gives the extra unit to the prefix.
  const size_t half_length = length / 2;
  const size_t prefix_length =
      FindValidBoundaryBefore(text_, length - half_length);
  const size_t suffix_start =
      FindValidBoundaryAfter(text_, text_.length() - half_length);
  return text_.substr(0, prefix_length) + ellipsis +
         text_.substr(suffix_start);
}

namespace {

// Word-wraps text into lines that fit a rectangle.
class RectangleText {
 public:
  RectangleText(const FontList& font_list,
                float available_pixel_width,
                int available_pixel_height,
                WordWrapBehavior wrap_behavior,
                std::vector<base::string16>* lines)
      : font_list_(font_list),
        line_height_(font_list.GetHeight()),
        available_pixel_width_(available_pixel_width),
        available_pixel_height_(available_pixel_height),
        wrap_behavior_(wrap_behavior),
        lines_(lines) {
    lines_->clear();
  }

  // Adds |input|, line by line.
  void AddString(const base::string16& input);

  // Tidies the last line; returns the INSUFFICIENT_SPACE_* bits.
  int Finalize();

 private:
  // One line of input without its line feed; always ends the line.
  void AddLine(const base::string16& line);
  // A word with its trailing white space; returns the lines it completed.
  int AddWord(const base::string16& word);
  // A word wider than a line, by the wrap behaviour.
  int AddWordOverflow(const base::string16& word);
  // A long word spread over lines, each taking as much as fits.
  int WrapWord(const base::string16& word);

  void AddToCurrentLine(const base::string16& text) {
    AddToCurrentLineWithWidth(text, GetStringWidthF(text, font_list_));
  }
  void AddToCurrentLineWithWidth(const base::string16& text, float width);

  // Ends the current line; false when it does not fit in the height.
  bool NewLine();

  const FontList& font_list_;
  const int line_height_;
  const float available_pixel_width_;
  const int available_pixel_height_;
  const WordWrapBehavior wrap_behavior_;
  std::vector<base::string16>* const lines_;

  base::string16 current_line_;
  float current_width_ = 0;
  int current_height_ = 0;
  bool last_line_ended_in_lf_ = false;
  bool insufficient_width_ = false;
  bool insufficient_height_ = false;

  DISALLOW_COPY_AND_ASSIGN(RectangleText);
};

void RectangleText::AddString(const base::string16& input) {
  base::i18n::BreakIterator lines(input,
                                  base::i18n::BreakIterator::BREAK_NEWLINE);
  CHECK(lines.Init()) << "BreakIterator (lines) init failed";
  while (!insufficient_height_ && lines.Advance()) {
    base::string16 line = lines.GetString();
    last_line_ended_in_lf_ = !line.empty() && line.back() == '\n';
    if (last_line_ended_in_lf_)
      line.resize(line.length() - 1);
    AddLine(line);
  }
}

int RectangleText::Finalize() {
  // Trailing white space of the last line does not count; a last line left
  // empty by that goes, unless the input ended in a line feed.
  if (!insufficient_height_ && !lines_->empty()) {
    base::TrimWhitespace(lines_->back(), base::kTrimTrailing,
                         &lines_->back());
    if (lines_->back().empty() && !last_line_ended_in_lf_)
      lines_->pop_back();
  }
  if (last_line_ended_in_lf_)
    lines_->push_back(base::string16());
  return (insufficient_width_ ? INSUFFICIENT_SPACE_HORIZONTAL : 0) |
         (insufficient_height_ ? INSUFFICIENT_SPACE_VERTICAL : 0);
}

void RectangleText::AddLine(const base::string16& line) {
  const float line_width = GetStringWidthF(line, font_list_);
  if (line_width <= available_pixel_width_) {
    AddToCurrentLineWithWidth(line, line_width);
  } else {
    base::i18n::BreakIterator words(line,
                                    base::i18n::BreakIterator::BREAK_LINE);
    CHECK(words.Init()) << "BreakIterator (words) init failed";
    while (words.Advance()) {
      const bool truncate = !current_line_.empty();
      const base::string16 word = words.GetString();
      const int lines_added = AddWord(word);
      if (lines_added) {
        if (truncate) {
          // The white space before the break stays off the line it ends.
          base::string16& completed = (*lines_)[lines_->size() - lines_added];
          base::TrimWhitespace(completed, base::kTrimTrailing, &completed);
        }
        // White space that ended a line is not carried to the next one.
        if (base::ContainsOnlyChars(word, base::kWhitespaceUTF16)) {
          current_line_.clear();
          current_width_ = 0;
        }
      }
    }
  }
  NewLine();
}

int RectangleText::AddWord(const base::string16& word) {
  int lines_added = 0;
  base::string16 trimmed;
  base::TrimWhitespace(word, base::kTrimTrailing, &trimmed);
  const float trimmed_width = GetStringWidthF(trimmed, font_list_);
  if (trimmed_width <= available_pixel_width_) {
    if (current_width_ + trimmed_width > available_pixel_width_ && NewLine())
      lines_added++;
    AddToCurrentLine(word);
  } else {
    lines_added =
        AddWordOverflow(wrap_behavior_ == IGNORE_LONG_WORDS ? trimmed : word);
  }
  return lines_added;
}

int RectangleText::AddWordOverflow(const base::string16& word) {
  int lines_added = 0;
  if (!current_line_.empty()) {
    if (!NewLine())
      return 0;
    lines_added++;
  }

  switch (wrap_behavior_) {
    case IGNORE_LONG_WORDS:
      current_line_ = word;
      current_width_ = available_pixel_width_;
      break;
    case WRAP_LONG_WORDS:
      lines_added += WrapWord(word);
      break;
    case TRUNCATE_LONG_WORDS:
    case ELIDE_LONG_WORDS:
      AddToCurrentLine(ElideText(
          word, font_list_, available_pixel_width_,
          wrap_behavior_ == ELIDE_LONG_WORDS ? ELIDE_TAIL : TRUNCATE));
      insufficient_width_ = true;
      break;
  }
  return lines_added;
}

int RectangleText::WrapWord(const base::string16& word) {
  base::string16 rest = word;
  int lines_added = 0;
  bool first_fragment = true;
  while (!insufficient_height_ && !rest.empty()) {
    base::string16 fragment =
        ElideText(rest, font_list_, available_pixel_width_, TRUNCATE);
    // Every line takes at least one character, even one that does not fit;
    // a surrogate pair or a letter with its marks stays whole.
    if (fragment.empty())
      fragment = rest.substr(0, FindValidBoundaryAfter(rest, 1));
    if (!first_fragment && NewLine())
      lines_added++;
    AddToCurrentLine(fragment);
    rest.erase(0, fragment.length());
    first_fragment = false;
  }
  return lines_added;
}

void RectangleText::AddToCurrentLineWithWidth(const base::string16& text,
                                              float width) {
  if (current_height_ >= available_pixel_height_) {
    insufficient_height_ = true;
    return;
  }
  current_line_.append(text);
  current_width_ += width;
}

bool RectangleText::NewLine() {
  bool line_added = false;
  // A line is added when its top is inside the rectangle.
  if (current_height_ < available_pixel_height_) {
    lines_->push_back(current_line_);
    current_line_.clear();
    line_added = true;
  } else {
    insufficient_height_ = true;
  }
  current_height_ += line_height_;
  current_width_ = 0;
  return line_added;
}

}  // namespace

base::string16 ElideText(const base::string16& text,
                         const FontList& font_list,
                         float available_pixel_width,
                         ElideBehavior behavior) {
  CHECK_NE(behavior, FADE_TAIL);
  std::unique_ptr<RenderText> render_text(RenderText::CreateInstance());
  render_text->SetCursorEnabled(false);
  // Longer text is not laid out beyond this.
  render_text->set_truncate_length(kMaxElidedTextLength);
  render_text->SetFontList(font_list);
  available_pixel_width = std::ceil(available_pixel_width);
  render_text->SetDisplayRect(ToEnclosingRect(
      RectF(0, 0, std::max(available_pixel_width, 0.0f), 1)));
  render_text->SetElideBehavior(behavior);
  render_text->SetText(text);
  return render_text->GetDisplayText();
}

int ElideRectangleText(const base::string16& input,
                       const FontList& font_list,
                       float available_pixel_width,
                       int available_pixel_height,
                       WordWrapBehavior wrap_behavior,
                       std::vector<base::string16>* lines) {
  RectangleText rect(font_list, available_pixel_width, available_pixel_height,
                     wrap_behavior, lines);
  rect.AddString(input);
  return rect.Finalize();
}

}  // namespace gfx
