#ifndef BASE_MEMORY_MEMORY_PRESSURE_LISTENER_H_
#define BASE_MEMORY_MEMORY_PRESSURE_LISTENER_H_

namespace base {

// How short of memory the system is.
class MemoryPressureListener {
 public:
  enum MemoryPressureLevel {
    MEMORY_PRESSURE_LEVEL_NONE,
    MEMORY_PRESSURE_LEVEL_MODERATE,
    MEMORY_PRESSURE_LEVEL_CRITICAL,
  };

 private:
  MemoryPressureListener() = delete;
};

}  // namespace base

#endif  // BASE_MEMORY_MEMORY_PRESSURE_LISTENER_H_
