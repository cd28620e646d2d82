/*
 * Implements reference counting, type dispatch, equality, constant strings and the absolute clock.
 * Callers hold untyped const pointers; ToObject turns them back into __CFObject, whose virtual
 * methods supply the type id, equality and hash. Immortal objects bypass the counting.
 */
#include "platform/core_foundation/core_foundation.h"

#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core_foundation/core_foundation_internal.h"

namespace {

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
constexpr double kAbsoluteTimeIntervalSince1970 = 978307200.0;

// Tests the immortal flag alone, not the type.
bool IsConstantString(const __CFObject* object) {
  return object->immortal;
}

// The cast from void* is unchecked, so the pointer must be the address of the __CFObject base.
// Constness is dropped because the reference count changes behind const references.
__CFObject* ToObject(CFTypeRef object) {
  if (!object)
    abort();  // The framework crashes on a null object as well.
  return const_cast<__CFObject*>(static_cast<const __CFObject*>(object));
}

}  // namespace

CFTypeRef CFRetain(CFTypeRef object) {
  __CFObject* o = ToObject(object);
  // Relaxed order is enough: the caller already holds a reference, so the object cannot go away
  // meanwhile.
  if (!IsConstantString(o))
    o->retain_count.fetch_add(1, std::memory_order_relaxed);
  return object;
}

void CFRelease(CFTypeRef object) {
  __CFObject* o = ToObject(object);
  if (IsConstantString(o))
    return;
  // fetch_sub returns the old count, so 1 means this was the last reference. The acquire-release
  // order makes other threads' earlier writes visible before the delete.
  if (o->retain_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete o;
}

CFIndex CFGetRetainCount(CFTypeRef object) {
  return ToObject(object)->retain_count.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef object) {
  return ToObject(object)->type_id();
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  // Runs before ToObject, so two nulls are equal, while a single null aborts below.
  if (a == b)
    return true;
  const __CFObject* x = ToObject(a);
  const __CFObject* y = ToObject(b);
  // Ids must match first, since Equals overrides downcast their argument.
  return x->type_id() == y->type_id() && x->Equals(*y);
}

CFHashCode CFHash(CFTypeRef object) {
  return ToObject(object)->Hash();
}

CFTypeID __CFRuntimeRegisterTypeID() {
  // Starts at 1 because 0 is what types without an id report.
  static std::atomic<CFTypeID> next_id{1};
  return next_id.fetch_add(1);
}

const void* __CFTypeCollectionRetain(CFAllocatorRef, const void* value) {
  return CFRetain(value);
}

void __CFTypeCollectionRelease(CFAllocatorRef, const void* value) {
  CFRelease(value);
}

CFStringRef __CFStringMakeConstantString(const char* text) {
  // Leaked on purpose: constant strings outlive every user.
  static std::mutex* lock = new std::mutex;
  static auto* strings = new std::map<std::string, std::unique_ptr<__CFString>>;
  // Held through lookup and insertion, so threads asking for the same new text get one object.
  std::lock_guard<std::mutex> hold(*lock);
  std::unique_ptr<__CFString>& slot = (*strings)[text];
  if (!slot)
    slot = std::make_unique<__CFString>(text, /*is_constant=*/true);
  return slot.get();
}

CFAbsoluteTime CFAbsoluteTimeGetCurrent() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Unix time 978307201.5 gives 1.5. The wall clock can be set, so differences between two
  // readings may jump.
  return static_cast<double>(now.tv_sec) - kAbsoluteTimeIntervalSince1970 +
         static_cast<double>(now.tv_nsec) / 1e9;
}
