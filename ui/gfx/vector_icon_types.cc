#include "ui/gfx/vector_icon_types.h"

namespace gfx {

const VectorIcon kNoneIcon = {nullptr, nullptr};

}  // namespace gfx
