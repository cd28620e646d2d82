#ifndef BASE_DEBUG_STACK_TRACE_H_
#define BASE_DEBUG_STACK_TRACE_H_

#include <stddef.h>

#include <iosfwd>
#include <string>

namespace base {
namespace debug {

// The call stack at construction, printable with symbol names.
class StackTrace {
 public:
  StackTrace();
  StackTrace(const void* const* trace, size_t count);
  ~StackTrace();

  const void* const* Addresses(size_t* count) const;
  void Print() const;
  void OutputToStream(std::ostream* os) const;
  std::string ToString() const;

 private:
  static constexpr int kMaxTraces = 62;

  void* trace_[kMaxTraces];
  size_t count_;
};

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_STACK_TRACE_H_
