#ifndef BASE_MEMORY_DISCARDABLE_MEMORY_H_
#define BASE_MEMORY_DISCARDABLE_MEMORY_H_

namespace base {

namespace trace_event {
class MemoryAllocatorDump;
class ProcessMemoryDump;
}  // namespace trace_event

// Memory the system may reclaim while it is unlocked. It is handed out
// locked; data() is valid only while locked.
class DiscardableMemory {
 public:
  virtual ~DiscardableMemory() {}

  // Locks the memory again; returns whether its contents survived while it
  // was unlocked. When false, the contents are undefined.
  virtual bool Lock() = 0;
  virtual void Unlock() = 0;

  virtual void* data() const = 0;

  // Describes the block in a memory dump under |name|.
  virtual trace_event::MemoryAllocatorDump* CreateMemoryAllocatorDump(
      const char* name,
      trace_event::ProcessMemoryDump* pmd) const = 0;

  template <typename T>
  T* data_as() const {
    return reinterpret_cast<T*>(data());
  }
};

}  // namespace base

#endif  // BASE_MEMORY_DISCARDABLE_MEMORY_H_
