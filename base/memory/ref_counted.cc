/*
 * Holds the out-of-line checks of the reference-count bases: destruction must follow the release
 * that reached zero.
 */
#include "base/memory/ref_counted.h"

namespace base {
namespace subtle {

RefCountedBase::~RefCountedBase() {
  DCHECK(in_dtor_) << "RefCounted object deleted without calling Release()";
}

RefCountedThreadSafeBase::~RefCountedThreadSafeBase() {
  DCHECK(in_dtor_) << "RefCountedThreadSafe object deleted without calling Release()";
}

void RefCountedThreadSafeBase::CheckCountChange() const {
  // Repeats the inline tests to report which one failed.
  DCHECK(!in_dtor_);
  DCHECK(!AtomicRefCountIsZero(&ref_count_));
}

}  // namespace subtle
}  // namespace base
