#include "base/memory/weak_ptr.h"

namespace base {
namespace internal {

WeakReference::Flag::Flag() {
  // Flags are made on one sequence and may be first used on another.
  sequence_checker_.DetachFromSequence();
}

WeakReference::Flag::~Flag() = default;

void WeakReference::Flag::Invalidate() {
  // The last holder may invalidate from anywhere: nobody else can observe it.
  DCHECK(sequence_checker_.CalledOnValidSequence() || HasOneRef())
      << "WeakPtrs must be invalidated on the same sequenced thread.";
  valid_ = false;
}

bool WeakReference::Flag::IsValid() const {
  DCHECK(sequence_checker_.CalledOnValidSequence())
      << "WeakPtrs must be checked on the same sequenced thread.";
  return valid_;
}

bool WeakReference::is_valid() const {
  return flag_ && flag_->IsValid();
}

WeakReferenceOwner::WeakReferenceOwner() = default;

WeakReferenceOwner::~WeakReferenceOwner() {
  Invalidate();
}

WeakReference WeakReferenceOwner::GetRef() const {
  // A flag nobody else holds is replaced, so it binds afresh and a flag is
  // never revived once invalidated.
  if (!HasRefs())
    flag_ = new WeakReference::Flag();
  return WeakReference(flag_.get());
}

void WeakReferenceOwner::Invalidate() {
  if (flag_) {
    flag_->Invalidate();
    flag_ = nullptr;
  }
}

}  // namespace internal
}  // namespace base
