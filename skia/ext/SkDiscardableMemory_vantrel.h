/*
 * Declares the adapter that lets Skia use base::DiscardableMemory through its own interface.
 */
#ifndef SKIA_EXT_SKDISCARDABLEMEMORY_VANTREL_H_
#define SKIA_EXT_SKDISCARDABLEMEMORY_VANTREL_H_

#include <memory>

#include "base/macros.h"
#include "base/memory/discardable_memory.h"
#include "skia/include/core/SkDiscardableMemory.h"

// Skia's purgeable memory, backed by the process's discardable memory.
class SkDiscardableMemoryVantrel : public SkDiscardableMemory {
 public:
  explicit SkDiscardableMemoryVantrel(
      std::unique_ptr<base::DiscardableMemory> memory);
  ~SkDiscardableMemoryVantrel() override;

  bool lock() override;
  // Valid only while the memory is locked.
  void* data() override;
  void unlock() override;

 private:
  // Sole owner of the block, and dereferenced without a check, so the constructor needs a non-null
  // pointer.
  std::unique_ptr<base::DiscardableMemory> discardable_;

  DISALLOW_COPY_AND_ASSIGN(SkDiscardableMemoryVantrel);
};

#endif  // SKIA_EXT_SKDISCARDABLEMEMORY_VANTREL_H_
