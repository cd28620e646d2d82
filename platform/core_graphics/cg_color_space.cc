/*
 * Implements colour spaces as immutable CF objects described by a model and a calibrated flag.
 * Each Create call allocates a new object, so sameness is a matter of CFEqual and not of pointers.
 * The two queries handle null themselves before ToSpace checks the type.
 */
#include "platform/core_graphics/cg_color_space.h"

#include <stdlib.h>

#include "platform/core_foundation/core_foundation_internal.h"

struct __CGColorSpace : __CFObject {
  __CGColorSpace(CGColorSpaceModel model, bool calibrated)
      : model(model), calibrated(calibrated) {}

  CFTypeID type_id() const override { return CGColorSpaceGetTypeID(); }
  bool Equals(const __CFObject& other) const override {
    const auto& space = static_cast<const __CGColorSpace&>(other);
    return model == space.model && calibrated == space.calibrated;
  }
  // Doubling the model frees the lowest bit for the flag, so device and generic RGB get different
  // hashes.
  CFHashCode Hash() const override { return static_cast<CFHashCode>(model * 2 + calibrated); }

  const CGColorSpaceModel model;
  const bool calibrated;
};

namespace {

// Callers test for null first, because CFGetTypeID aborts on it.
const __CGColorSpace* ToSpace(CGColorSpaceRef space) {
  if (CFGetTypeID(space) != CGColorSpaceGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return space;
}

}  // namespace

// The id is registered on the first call and stays the same for the rest of the process.
CFTypeID CGColorSpaceGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() {
  return new __CGColorSpace(kCGColorSpaceModelRGB, false);
}

CGColorSpaceRef CGColorSpaceCreateDeviceGray() {
  return new __CGColorSpace(kCGColorSpaceModelMonochrome, false);
}

// Shares its model with device RGB; the flag alone tells them apart.
CGColorSpaceRef CGColorSpaceCreateGenericRGB() {
  return new __CGColorSpace(kCGColorSpaceModelRGB, true);
}

CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space) {
  if (space)
    CFRetain(space);
  return space;
}

void CGColorSpaceRelease(CGColorSpaceRef space) {
  if (space)
    CFRelease(space);
}

// Null yields the unknown model instead of aborting.
CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space) {
  return space ? ToSpace(space)->model : kCGColorSpaceModelUnknown;
}

bool CGColorSpaceIsCalibrated(CGColorSpaceRef space) {
  // The short circuit keeps null away from ToSpace and reports it as not calibrated.
  return space && ToSpace(space)->calibrated;
}
