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
  // Value equality, asked only of two objects with the same type id; types
  // without values compare by identity.
  virtual bool Equals(const __CFObject& other) const { return this == &other; }
  virtual CFHashCode Hash() const { return reinterpret_cast<CFHashCode>(this); }

  std::atomic<CFIndex> retain_count{1};
  const bool immortal = false;
};

// A new type id, unique in the process.
CFTypeID __CFRuntimeRegisterTypeID();

// The retain and release callbacks of the collections' CF-type callbacks.
const void* __CFTypeCollectionRetain(CFAllocatorRef allocator, const void* value);
void __CFTypeCollectionRelease(CFAllocatorRef allocator, const void* value);

// Strings hold UTF-16 code units, as the framework indexes them. Constant
// strings are never freed; retain and release leave them alone.
struct __CFString : __CFObject {
  // |utf8| must be valid UTF-8.
  __CFString(const std::string& utf8, bool is_constant);
  explicit __CFString(std::u16string units) : units(std::move(units)) {}

  CFTypeID type_id() const override;
  bool Equals(const __CFObject& other) const override;
  CFHashCode Hash() const override;

  const std::u16string units;
};

// UTF-8 to UTF-16 and back; false on malformed input (unpaired surrogates
// included).
bool __CFUTF8ToUTF16(const char* data, size_t length, std::u16string* out);
bool __CFUTF16ToUTF8(const char16_t* data, size_t length, std::string* out);

#endif  // PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_INTERNAL_H_
