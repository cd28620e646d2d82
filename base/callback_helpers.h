#ifndef BASE_CALLBACK_HELPERS_H_
#define BASE_CALLBACK_HELPERS_H_

#include <utility>

#include "base/logging.h"

namespace base {

// Takes a stored callback out of its member, leaving the member null, so
// that running it may store a new one.
template <typename CB>
CB ResetAndReturn(CB* cb) {
  DCHECK(!cb->is_null());
  CB taken = std::move(*cb);
  cb->Reset();
  return taken;
}

}  // namespace base

#endif  // BASE_CALLBACK_HELPERS_H_
