#ifndef BASE_MAC_SCOPED_NSOBJECT_H_
#define BASE_MAC_SCOPED_NSOBJECT_H_

// Strong references to Objective-C objects, for the Objective-C++ code built
// against the system's Foundation (manual retain and release).

#import <Foundation/Foundation.h>

#include "base/mac/scoped_cftyperef.h"

namespace base {

// The ownership operations of the holders below.
inline id ScopedNSProtocolTraitsRetain(id obj) {
  return [obj retain];
}
inline id ScopedNSProtocolTraitsAutoRelease(id obj) {
  return [obj autorelease];
}
inline void ScopedNSProtocolTraitsRelease(id obj) {
  [obj release];
}

// Owns one retain of an |NST| (a class, such as NSView) and releases it when
// it goes.
template <typename NST>
class scoped_nsobject {
 public:
  typedef NST* element_type;

  explicit scoped_nsobject(NST* object = nil,
                           scoped_policy::OwnershipPolicy policy = scoped_policy::ASSUME)
      : object_(object) {
    if (policy == scoped_policy::RETAIN)
      ScopedNSProtocolTraitsRetain(object_);
  }
  scoped_nsobject(const scoped_nsobject& that)
      : object_(ScopedNSProtocolTraitsRetain(that.object_)) {}
  ~scoped_nsobject() { ScopedNSProtocolTraitsRelease(object_); }

  scoped_nsobject& operator=(const scoped_nsobject& that) {
    reset(that.get(), scoped_policy::RETAIN);
    return *this;
  }

  void reset(NST* object = nil,
             scoped_policy::OwnershipPolicy policy = scoped_policy::ASSUME) {
    if (policy == scoped_policy::RETAIN)
      ScopedNSProtocolTraitsRetain(object);
    // Released after the new one is held: |object| may be owned by the old.
    NST* old = object_;
    object_ = object;
    ScopedNSProtocolTraitsRelease(old);
  }

  bool operator==(NST* that) const { return object_ == that; }
  bool operator!=(NST* that) const { return object_ != that; }

  operator NST*() const { return object_; }
  NST* get() const { return object_; }

  // Gives up ownership without releasing.
  NST* release() __attribute__((warn_unused_result)) {
    NST* temp = object_;
    object_ = nil;
    return temp;
  }

 private:
  NST* object_;
};

}  // namespace base

#endif  // BASE_MAC_SCOPED_NSOBJECT_H_
