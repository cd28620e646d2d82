// Memory that may be purged while unlocked; the host supplies Create().

#ifndef SKIA_INCLUDE_CORE_SKDISCARDABLEMEMORY_H_
#define SKIA_INCLUDE_CORE_SKDISCARDABLEMEMORY_H_

#include <stddef.h>

class SkDiscardableMemory {
 public:
  // Locked memory of |bytes| bytes, or null.
  static SkDiscardableMemory* Create(size_t bytes);
  virtual ~SkDiscardableMemory() = default;
  // False when the contents were purged while unlocked.
  virtual bool lock() = 0;
  virtual void* data() = 0;
  virtual void unlock() = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKDISCARDABLEMEMORY_H_
