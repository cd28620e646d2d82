/*
 * Holds a text range plus the side its caret leans to; the caret is the range's end, so no
 * separate position can get out of step with it.
 */
#include "ui/gfx/selection_model.h"

namespace gfx {

SelectionModel::SelectionModel()
    : selection_(0), caret_affinity_(CURSOR_BACKWARD) {}

// Positions are stored in 32 bits, so larger values lose their upper bits.
SelectionModel::SelectionModel(size_t position,
                               LogicalCursorDirection affinity)
    : selection_(static_cast<uint32_t>(position)), caret_affinity_(affinity) {}

SelectionModel::SelectionModel(const Range& selection,
                               LogicalCursorDirection affinity)
    : selection_(selection), caret_affinity_(affinity) {}

bool SelectionModel::operator==(const SelectionModel& other) const {
  // Two carets at one position but with different affinities are unequal.
  return selection_ == other.selection_ &&
         caret_affinity_ == other.caret_affinity_;
}

std::string SelectionModel::ToString() const {
  std::string str = "{";
  if (selection_.is_empty())
    str += std::to_string(caret_pos());
  else
    str += selection_.ToString();
  str += caret_affinity_ == CURSOR_FORWARD ? ",FORWARD}" : ",BACKWARD}";
  return str;
}

std::ostream& operator<<(std::ostream& out, const SelectionModel& model) {
  return out << model.ToString();
}

}  // namespace gfx
