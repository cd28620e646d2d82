#ifndef MEDIA_AUDIO_MAC_ALLOCATION_COUNTER_TEST_UTIL_H_
#define MEDIA_AUDIO_MAC_ALLOCATION_COUNTER_TEST_UTIL_H_

namespace media {

// Counts the C++ heap allocations (operator new) the calling thread makes
// while the object lives; real-time paths must make none.
class ScopedAllocationCounter {
 public:
  ScopedAllocationCounter();
  ~ScopedAllocationCounter();

  int count() const { return count_; }

 private:
  int count_ = 0;
  int* previous_;

  ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
  ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;
};

}  // namespace media

#endif  // MEDIA_AUDIO_MAC_ALLOCATION_COUNTER_TEST_UTIL_H_
