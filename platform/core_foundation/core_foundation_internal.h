// The object model shared by the stand-in's types. Private to the
// framework stand-ins under platform/.

#ifndef PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_INTERNAL_H_
#define PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_INTERNAL_H_

#include <atomic>
#include <string>

#include "platform/core_foundation/core_foundation.h"

// Every object starts with one reference, owned by its creator.
struct __CFObject {
  __CFObject() = default;
  // Retain and release skip immortal objects; a flag rather than a type test
  // keeps them cheap on every task the run loop passes.
  explicit __CFObject(bool is_immortal) : immortal(is_immortal) {}
  __CFObject(const __CFObject&) = delete;
  __CFObject& operator=(const __CFObject&) = delete;
  virtual ~__CFObject() = default;

  // 0 for the types that register no id.
  virtual CFTypeID type_id() const { return 0; }

  std::atomic<CFIndex> retain_count{1};
  const bool immortal = false;
};

// A new type id, unique in the process.
CFTypeID __CFRuntimeRegisterTypeID();

// Constant strings are never freed; retain and release leave them alone.
struct __CFString : __CFObject {
  explicit __CFString(const char* t) : __CFObject(true), text(t) {}
  const std::string text;
};

#endif  // PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_INTERNAL_H_
