#ifndef BASE_MAC_SCOPED_CFTYPEREF_H_
#define BASE_MAC_SCOPED_CFTYPEREF_H_

#include <utility>

#include "platform/core_foundation/core_foundation.h"

namespace base {

namespace scoped_policy {

// Whether a scoper takes over the caller's retain or takes one of its own.
enum OwnershipPolicy {
  ASSUME,
  RETAIN,
};

}  // namespace scoped_policy

// Owns one retain of a CoreFoundation object and releases it when it goes.
template <typename CFT>
class ScopedCFTypeRef {
 public:
  typedef CFT element_type;

  explicit ScopedCFTypeRef(CFT object = nullptr,
                           scoped_policy::OwnershipPolicy policy = scoped_policy::ASSUME)
      : object_(object) {
    if (object_ && policy == scoped_policy::RETAIN)
      CFRetain(object_);
  }

  ScopedCFTypeRef(const ScopedCFTypeRef& that) : object_(that.object_) {
    if (object_)
      CFRetain(object_);
  }

  ScopedCFTypeRef(ScopedCFTypeRef&& that) : object_(that.release()) {}

  ~ScopedCFTypeRef() {
    if (object_)
      CFRelease(object_);
  }

  ScopedCFTypeRef& operator=(const ScopedCFTypeRef& that) {
    reset(that.get(), scoped_policy::RETAIN);
    return *this;
  }

  ScopedCFTypeRef& operator=(ScopedCFTypeRef&& that) {
    reset(that.release());
    return *this;
  }

  void reset(CFT object = nullptr,
             scoped_policy::OwnershipPolicy policy = scoped_policy::ASSUME) {
    if (object && policy == scoped_policy::RETAIN)
      CFRetain(object);
    if (object_)
      CFRelease(object_);
    object_ = object;
  }

  // For functions that return a new object through an out-parameter; the
  // scoper must be empty.
  CFT* InitializeInto() { return &object_; }

  bool operator==(CFT that) const { return object_ == that; }
  bool operator!=(CFT that) const { return object_ != that; }

  operator CFT() const { return object_; }
  CFT get() const { return object_; }

  // Gives up ownership without releasing.
  CFT release() {
    CFT temp = object_;
    object_ = nullptr;
    return temp;
  }

 private:
  CFT object_;
};

}  // namespace base

#endif  // BASE_MAC_SCOPED_CFTYPEREF_H_
