/*
 * Implements ordered arrays as a vector of untyped pointers together with a copy of the creator's
 * callbacks. Values enter through Keep and leave through Drop, so retains and releases stay
 * balanced whichever function moves them. Functions that take an array first pass it through
 * ToArray, which aborts on null or another type. Mutable and immutable arrays are the same struct,
 * and only the reference type differs.
 */
#include "platform/core_foundation/cf_array.h"

#include <stdlib.h>

#include <vector>

#include "platform/core_foundation/core_foundation_internal.h"

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, __CFTypeCollectionRetain, __CFTypeCollectionRelease, nullptr,
                                                CFEqual};

struct __CFArray : __CFObject {
  // The callbacks are copied, so the caller's struct need not outlive the call. Null leaves the
  // empty defaults: no retain, no release, and comparison by pointer.
  explicit __CFArray(const CFArrayCallBacks* cb) {
    if (cb)
      callbacks = *cb;
  }
  ~__CFArray() override {
    for (const void* v : values)
      Drop(v);
  }

  CFTypeID type_id() const override { return CFArrayGetTypeID(); }
  bool Equals(const __CFObject& other) const override {
    const auto& that = static_cast<const __CFArray&>(other);
    if (values.size() != that.values.size())
      return false;
    for (size_t i = 0; i < values.size(); ++i) {
      const void* a = values[i];
      const void* b = that.values[i];
      // Identical pointers are equal without asking the callback; without an equal callback,
      // different pointers never are.
      if (a != b && !(callbacks.equal && callbacks.equal(a, b)))
        return false;
    }
    return true;
  }
  // Equal arrays have equal counts, so the hash agrees with Equals while ignoring the contents.
  CFHashCode Hash() const override { return values.size(); }

  const void* Keep(const void* v) const {
    // The array stores what retain returns, which may be a different pointer from the one passed
    // in.
    return callbacks.retain ? callbacks.retain(nullptr, v) : v;
  }
  void Drop(const void* v) const {
    if (callbacks.release)
      callbacks.release(nullptr, v);
  }

  CFArrayCallBacks callbacks = {0, nullptr, nullptr, nullptr, nullptr};
  std::vector<const void*> values;
};

namespace {

__CFArray* ToArray(CFArrayRef array) {
  if (!array || CFGetTypeID(array) != CFArrayGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return const_cast<__CFArray*>(array);
}

// The limit is inclusive: reads and removals pass count - 1, insertion passes count. For an empty
// array the former is -1, so every index aborts.
void CheckIndex(const __CFArray* a, CFIndex index, CFIndex limit) {
  if (index < 0 || index > limit)
    abort();  // Out of bounds: the framework raises here.
  (void)a;
}

}  // namespace

CFTypeID CFArrayGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count,
                         const CFArrayCallBacks* callbacks) {
  if (count < 0 || (count && !values))
    return nullptr;
  auto* a = new __CFArray(callbacks);
  a->values.reserve(count);
  for (CFIndex i = 0; i < count; ++i)
    a->values.push_back(a->Keep(values[i]));
  return a;
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef allocator, CFArrayRef array) {
  return CFArrayCreateMutableCopy(allocator, 0, array);
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex,
                                       const CFArrayCallBacks* callbacks) {
  return new __CFArray(callbacks);
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef array) {
  const __CFArray* source = ToArray(array);
  auto* a = new __CFArray(&source->callbacks);
  a->values.reserve(source->values.size());
  for (const void* v : source->values)
    a->values.push_back(a->Keep(v));
  return a;
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  return static_cast<CFIndex>(ToArray(array)->values.size());
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  __CFArray* a = ToArray(array);
  CheckIndex(a, index, static_cast<CFIndex>(a->values.size()) - 1);
  return a->values[index];
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  __CFArray* a = ToArray(array);
  a->values.push_back(a->Keep(value));
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) {
  __CFArray* a = ToArray(array);
  CheckIndex(a, index, static_cast<CFIndex>(a->values.size()));
  a->values.insert(a->values.begin() + index, a->Keep(value));
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index) {
  __CFArray* a = ToArray(array);
  CheckIndex(a, index, static_cast<CFIndex>(a->values.size()) - 1);
  // The value leaves the vector before it is released, because the release may run code that looks
  // at this array again.
  const void* v = a->values[index];
  a->values.erase(a->values.begin() + index);
  a->Drop(v);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array) {
  __CFArray* a = ToArray(array);
  std::vector<const void*> old;
  // The array is already empty while the old values are released, for the same reason as in a
  // single removal.
  old.swap(a->values);
  for (const void* v : old)
    a->Drop(v);
}
