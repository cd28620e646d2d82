#ifndef BASE_TRACE_EVENT_TRACE_CATEGORY_H_
#define BASE_TRACE_EVENT_TRACE_CATEGORY_H_

#include <stdint.h>

namespace base {
namespace trace_event {

// One category group: its state byte (tested by every trace site), the
// bitmap of event filters that apply to it, and its name. The state byte is
// the first member so that its address is the record's address.
struct TraceCategory {
  enum StateFlags : uint8_t {
    // Recording is on and the configuration enables the category.
    ENABLED_FOR_RECORDING = 1 << 0,
    // Never set here; part of the mask the trace sites test.
    RESERVED = 1 << 3,
    // At least one enabled event filter accepts the category.
    ENABLED_FOR_FILTERING = 1 << 4,
  };

  const unsigned char* state_ptr() const { return &state_; }
  uint8_t state() const { return __atomic_load_n(&state_, __ATOMIC_RELAXED); }
  void set_state(uint8_t state) { __atomic_store_n(&state_, state, __ATOMIC_RELAXED); }
  bool is_enabled() const { return state() != 0; }

  uint32_t enabled_filters() const { return __atomic_load_n(&enabled_filters_, __ATOMIC_RELAXED); }
  void set_enabled_filters(uint32_t filters) {
    __atomic_store_n(&enabled_filters_, filters, __ATOMIC_RELAXED);
  }

  const char* name() const { return name_; }
  bool is_valid() const { return name_ != nullptr; }
  void set_name(const char* name) { name_ = name; }

  // Public so that the builtin table can be initialised statically.
  unsigned char state_;
  uint32_t enabled_filters_;
  const char* name_;
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_CATEGORY_H_
