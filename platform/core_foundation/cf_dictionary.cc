/*
 * Keeps entries in a vector and routes ownership and comparison through callback tables that each
 * dictionary copies at creation. The C functions first pass their argument through ToDictionary,
 * which aborts on null or on another type, and then work on the struct. Insertions go through Set,
 * which keeps keys unique; equality, hashing and removal rely on that. Mutable and immutable
 * dictionaries are the same struct, so the difference lies in the reference type alone.
 */
#include "platform/core_foundation/cf_dictionary.h"

#include <stdlib.h>

#include <utility>
#include <vector>

#include "platform/core_foundation/core_foundation_internal.h"

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
    0, __CFTypeCollectionRetain, __CFTypeCollectionRelease, nullptr, CFEqual, CFHash};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {
    0, __CFTypeCollectionRetain, __CFTypeCollectionRelease, nullptr, CFEqual};

struct __CFDictionary : __CFObject {
  // The tables are copied, so the caller's structs need not outlive the call. A null table leaves
  // the zeroed defaults, under which pointers are stored as they are and compared by identity.
  __CFDictionary(const CFDictionaryKeyCallBacks* kcb, const CFDictionaryValueCallBacks* vcb) {
    if (kcb)
      key_callbacks = *kcb;
    if (vcb)
      value_callbacks = *vcb;
  }
  ~__CFDictionary() override { Clear(); }

  CFTypeID type_id() const override { return CFDictionaryGetTypeID(); }
  // |other| must already be known to be a dictionary, as the cast does not check. Keys are unique
  // on both sides, so with equal sizes it is enough to look up this side's entries in the other.
  bool Equals(const __CFObject& other) const override {
    const auto& that = static_cast<const __CFDictionary&>(other);
    if (entries.size() != that.entries.size())
      return false;
    for (const auto& entry : entries) {
      const Entry* match = that.Find(entry.first);
      if (!match)
        return false;
      // Identical pointers count as equal without a callback, which is the sole way values can
      // match when none was given.
      if (match->second != entry.second &&
          !(value_callbacks.equal && value_callbacks.equal(match->second, entry.second))) {
        return false;
      }
    }
    return true;
  }
  // Order-independent, as equality is.
  CFHashCode Hash() const override {
    // XOR makes the order irrelevant, while key * 31 + value ties a value to its key. With key
    // hashes 1 and 2 and value hashes 1 and 2 the result is 2 ^ 32 ^ 64 = 98; with the values
    // swapped it is 2 ^ 33 ^ 63 = 28.
    CFHashCode hash = entries.size();
    for (const Entry& entry : entries) {
      CFHashCode key = key_callbacks.hash ? key_callbacks.hash(entry.first)
                                          : reinterpret_cast<CFHashCode>(entry.first);
      // Values count when they are CF objects compared by value.
      CFHashCode value = value_callbacks.equal == CFEqual ? CFHash(entry.second) : 0;
      hash ^= key * 31 + value;
    }
    return hash;
  }

  using Entry = std::pair<const void*, const void*>;

  bool SameKey(const void* a, const void* b) const {
    return a == b || (key_callbacks.equal && key_callbacks.equal(a, b));
  }
  const Entry* Find(const void* key) const {
    for (const Entry& entry : entries) {
      if (SameKey(entry.first, key))
        return &entry;
    }
    return nullptr;
  }
  // Shares the const scan; casting the result back is valid because this overload runs on a
  // non-const object.
  Entry* Find(const void* key) {
    return const_cast<Entry*>(static_cast<const __CFDictionary*>(this)->Find(key));
  }

  // When the key is present, the stored key object and its position stay and just the value
  // changes. The |key| passed in is then not retained.
  void Set(const void* key, const void* value, bool replace) {
    if (Entry* entry = Find(key)) {
      if (!replace)
        return;
      // The new value is retained before the old one is released. If both are the same object and
      // this entry holds its last reference, the reverse order would destroy it before it was
      // stored.
      const void* old = entry->second;
      entry->second = KeepValue(value);
      DropValue(old);
      return;
    }
    // Stores what the callback returns, which may be a different pointer from the one passed in.
    const void* k = key_callbacks.retain ? key_callbacks.retain(nullptr, key) : key;
    entries.emplace_back(k, KeepValue(value));
  }

  void Clear() {
    // The entries are moved out first, so a release callback that reaches this dictionary again
    // finds it empty and cannot disturb the loop.
    std::vector<Entry> old;
    old.swap(entries);
    for (const Entry& entry : old) {
      if (key_callbacks.release)
        key_callbacks.release(nullptr, entry.first);
      DropValue(entry.second);
    }
  }

  const void* KeepValue(const void* v) const {
    return value_callbacks.retain ? value_callbacks.retain(nullptr, v) : v;
  }
  void DropValue(const void* v) const {
    if (value_callbacks.release)
      value_callbacks.release(nullptr, v);
  }

  CFDictionaryKeyCallBacks key_callbacks = {0, nullptr, nullptr, nullptr, nullptr, nullptr};
  CFDictionaryValueCallBacks value_callbacks = {0, nullptr, nullptr, nullptr, nullptr};
  std::vector<Entry> entries;
};

namespace {

__CFDictionary* ToDictionary(CFDictionaryRef dict) {
  if (!dict || CFGetTypeID(dict) != CFDictionaryGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return const_cast<__CFDictionary*>(dict);
}

// The copy is shallow: it takes its own references through the source's callbacks but shares the
// key and value objects. Set scans for duplicates on each insertion, so copying n entries costs n
// * (n - 1) / 2 key comparisons, 6 for four entries.
__CFDictionary* CopyOf(const __CFDictionary* source) {
  auto* d = new __CFDictionary(&source->key_callbacks, &source->value_callbacks);
  for (const auto& entry : source->entries)
    d->Set(entry.first, entry.second, true);
  return d;
}

}  // namespace

CFTypeID CFDictionaryGetTypeID() {
  // Registered on the first call and fixed from then on, so that type checks can compare ids.
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values,
                                   CFIndex count,
                                   const CFDictionaryKeyCallBacks* key_callbacks,
                                   const CFDictionaryValueCallBacks* value_callbacks) {
  // Null arrays are accepted when |count| is 0, which gives an empty dictionary.
  if (count < 0 || (count && (!keys || !values)))
    return nullptr;
  auto* d = new __CFDictionary(key_callbacks, value_callbacks);
  for (CFIndex i = 0; i < count; ++i)
    d->Set(keys[i], values[i], true);
  return d;
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dict) {
  return CopyOf(ToDictionary(dict));
}

CFMutableDictionaryRef CFDictionaryCreateMutable(
    CFAllocatorRef, CFIndex, const CFDictionaryKeyCallBacks* key_callbacks,
    const CFDictionaryValueCallBacks* value_callbacks) {
  return new __CFDictionary(key_callbacks, value_callbacks);
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex,
                                                     CFDictionaryRef dict) {
  return CopyOf(ToDictionary(dict));
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) {
  return static_cast<CFIndex>(ToDictionary(dict)->entries.size());
}

// The value is borrowed: no reference is added for the caller. A stored null looks the same as an
// absent key here; CFDictionaryGetValueIfPresent tells them apart.
const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) {
  const __CFDictionary::Entry* entry = ToDictionary(dict)->Find(key);
  return entry ? entry->second : nullptr;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key,
                                      const void** value) {
  const __CFDictionary::Entry* entry = ToDictionary(dict)->Find(key);
  // |*value| is left untouched when the key is absent.
  if (entry && value)
    *value = entry->second;
  return entry != nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) {
  return ToDictionary(dict)->Find(key) != nullptr;
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys,
                                  const void** values) {
  const __CFDictionary* d = ToDictionary(dict);
  // A non-null array needs room for CFDictionaryGetCount pointers. What is written there is not
  // retained.
  for (size_t i = 0; i < d->entries.size(); ++i) {
    if (keys)
      keys[i] = d->entries[i].first;
    if (values)
      values[i] = d->entries[i].second;
  }
}

void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier,
                               void* context) {
  const __CFDictionary* d = ToDictionary(dict);
  // |applier| must not add or remove entries in this dictionary, since that would invalidate the
  // iteration over the vector.
  for (const auto& entry : d->entries)
    applier(entry.first, entry.second, context);
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  ToDictionary(dict)->Set(key, value, true);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  ToDictionary(dict)->Set(key, value, false);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) {
  __CFDictionary* d = ToDictionary(dict);
  for (auto it = d->entries.begin(); it != d->entries.end(); ++it) {
    if (d->SameKey(it->first, key)) {
      // Copied out so that the entry is gone from the vector before the release callbacks run. The
      // return below is needed as well, because erase invalidates |it|; unique keys mean there is
      // no second match to look for.
      __CFDictionary::Entry entry = *it;
      d->entries.erase(it);
      if (d->key_callbacks.release)
        d->key_callbacks.release(nullptr, entry.first);
      d->DropValue(entry.second);
      return;
    }
  }
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) {
  ToDictionary(dict)->Clear();
}
