// A selection in a text and the side of the caret.

#ifndef UI_GFX_SELECTION_MODEL_H_
#define UI_GFX_SELECTION_MODEL_H_

#include <stddef.h>

#include <ostream>
#include <string>

#include "ui/gfx/range/range.h"

namespace gfx {

// The logical side a caret belongs to when its position lies between runs
// of different direction.
enum LogicalCursorDirection {
  CURSOR_BACKWARD = 0,  // with the character before the position
  CURSOR_FORWARD = 1,   // with the character after it
};

// A direction on screen, for moving the caret.
enum VisualCursorDirection {
  CURSOR_LEFT = 0,
  CURSOR_RIGHT = 1,
};

class SelectionModel {
 public:
  // An empty selection at 0, belonging backward.
  SelectionModel();
  // An empty selection at |position|.
  SelectionModel(size_t position, LogicalCursorDirection affinity);
  // |selection| with the caret at its end.
  SelectionModel(const Range& selection, LogicalCursorDirection affinity);

  const Range& selection() const { return selection_; }
  size_t caret_pos() const { return selection_.end(); }
  LogicalCursorDirection caret_affinity() const { return caret_affinity_; }

  void set_selection_start(size_t pos) {
    selection_.set_start(static_cast<uint32_t>(pos));
  }

  bool operator==(const SelectionModel& other) const;
  bool operator!=(const SelectionModel& other) const {
    return !(*this == other);
  }

  std::string ToString() const;

 private:
  Range selection_;
  LogicalCursorDirection caret_affinity_;
};

std::ostream& operator<<(std::ostream& out, const SelectionModel& model);

}  // namespace gfx

#endif  // UI_GFX_SELECTION_MODEL_H_
