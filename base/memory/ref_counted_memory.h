#ifndef BASE_MEMORY_REF_COUNTED_MEMORY_H_
#define BASE_MEMORY_REF_COUNTED_MEMORY_H_

#include <stddef.h>

#include <string>

#include "base/macros.h"
#include "base/memory/ref_counted.h"

namespace base {

// An immutable byte block shared by thread-safe reference counting; deleted
// when the last reference goes.
class RefCountedMemory : public RefCountedThreadSafe<RefCountedMemory> {
 public:
  // The first byte, or null when empty.
  virtual const unsigned char* front() const = 0;
  virtual size_t size() const = 0;

  template <typename T>
  const T* front_as() const {
    return reinterpret_cast<const T*>(front());
  }

 protected:
  friend class RefCountedThreadSafe<RefCountedMemory>;
  RefCountedMemory();
  virtual ~RefCountedMemory();
};

// RefCountedMemory over a std::string, which the creator fills before
// handing the object out.
class RefCountedString : public RefCountedMemory {
 public:
  RefCountedString();

  const unsigned char* front() const override;
  size_t size() const override;

  const std::string& data() const { return data_; }
  std::string& data() { return data_; }

 private:
  ~RefCountedString() override;

  std::string data_;

  DISALLOW_COPY_AND_ASSIGN(RefCountedString);
};

}  // namespace base

#endif  // BASE_MEMORY_REF_COUNTED_MEMORY_H_
