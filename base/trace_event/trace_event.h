/*
 * Turns one macro line at a call site into a recorded trace event. The macro caches a pointer to
 * its category's state byte, tests that byte, and only then calls AddTraceEvent, whose AddArg and
 * SetTraceValue overloads pack up to two arguments as a type tag plus 64 raw bits.
 * AddTraceEventWithArgs adds the thread id and the time and hands everything to TraceLog. Scoped
 * macros also place a ScopedTracer in the caller's block; it keeps the returned handle and its
 * destructor fills in the duration. Category lookup must come first in every expansion, because
 * the test and the add both use the variable it declares.
 */
#ifndef BASE_TRACE_EVENT_TRACE_EVENT_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_H_

// Trace recording sites. Each site looks its category up once and caches
// the state pointer; while the category is off a site costs a load and a
// byte test, and its arguments are not evaluated.
//
//   TRACE_EVENT1("media", "Decode", "size", buffer_size);  // Scoped.
//   TRACE_EVENT_INSTANT0("media", "Underflow", TRACE_EVENT_SCOPE_THREAD);
//   TRACE_EVENT_ASYNC_BEGIN0("media", "Seek", this);
//
// Category and event names must be string literals (they are not copied);
// string arguments are copied only when given as std::string or wrapped in
// TRACE_STR_COPY().

#include <stdint.h>

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/compiler_specific.h"
#include "base/macros.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "base/trace_event/trace_event_impl.h"
#include "base/trace_event/trace_log.h"

// Joins the prefix by literal concatenation, so |name| must itself be a string literal:
// TRACE_DISABLED_BY_DEFAULT("cc") gives "disabled-by-default-cc".
#define TRACE_DISABLED_BY_DEFAULT(name) "disabled-by-default-" name

// Ids: pointers are mangled with the process hash so that ids of different
// processes do not collide; integers are used as they are unless wrapped.
#define TRACE_ID_MANGLE(id) trace_event_internal::TraceID::ForceMangle(id)
// Needed to opt out for a pointer id, which is mangled by default; for an integer it changes
// nothing.
#define TRACE_ID_DONT_MANGLE(id) trace_event_internal::TraceID::DontMangle(id)

// Copies a string argument into the event.
#define TRACE_STR_COPY(str) trace_event_internal::TraceStringWithCopy(str)

// Scoped (complete) events: recorded at the start of the enclosing scope,
// their duration set at its end.
#define TRACE_EVENT0(category_group, name) INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name)
// The scoped macros expand to several statements, so each must stand on its own inside a braced
// block. Two on the same source line clash, since their variable names are built from the line
// number.
#define TRACE_EVENT1(category_group, name, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name, arg1_name, arg1_val)
// Arguments are evaluated before the start time is read, so their cost is not part of the measured
// span.
#define TRACE_EVENT2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val) \
  INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val)

// |flow_flags| should hold TRACE_EVENT_FLAG_FLOW_IN, TRACE_EVENT_FLAG_FLOW_OUT or both; with
// neither, the JSON output leaves |bind_id| out.
#define TRACE_EVENT_WITH_FLOW0(category_group, name, bind_id, flow_flags) \
  INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, bind_id, flow_flags)
#define TRACE_EVENT_WITH_FLOW1(category_group, name, bind_id, flow_flags, arg1_name, arg1_val)    \
  INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, bind_id, flow_flags, arg1_name, \
                                            arg1_val)

// Instant events; |scope| is one of TRACE_EVENT_SCOPE_*.
#define TRACE_EVENT_INSTANT0(category_group, name, scope)                   \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_INSTANT, category_group, name, \
                           TRACE_EVENT_FLAG_NONE | scope)
// The scope travels inside the flag bits. TraceEvent::AppendAsJSON masks it out again and writes
// it as the "s" field.
#define TRACE_EVENT_INSTANT1(category_group, name, scope, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_INSTANT, category_group, name,    \
                           TRACE_EVENT_FLAG_NONE | scope, arg1_name, arg1_val)
#define TRACE_EVENT_INSTANT2(category_group, name, scope, arg1_name, arg1_val, arg2_name, \
                             arg2_val)                                                    \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_INSTANT, category_group, name,               \
                           TRACE_EVENT_FLAG_NONE | scope, arg1_name, arg1_val, arg2_name, \
                           arg2_val)

// Begin and end of a span on one thread.
#define TRACE_EVENT_BEGIN0(category_group, name) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_BEGIN, category_group, name, TRACE_EVENT_FLAG_NONE)
// Unlike a scoped event, nothing closes this span automatically: each path out of the code needs
// its own TRACE_EVENT_END.
#define TRACE_EVENT_BEGIN1(category_group, name, arg1_name, arg1_val)                            \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_BEGIN, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val)
#define TRACE_EVENT_BEGIN2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val)       \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_BEGIN, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val, arg2_name, arg2_val)
#define TRACE_EVENT_END0(category_group, name) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_END, category_group, name, TRACE_EVENT_FLAG_NONE)
// The arguments belong to the end event, which suits results known only once the work is done.
#define TRACE_EVENT_END1(category_group, name, arg1_name, arg1_val)                            \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_END, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val)
#define TRACE_EVENT_END2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val)       \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_END, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val, arg2_name, arg2_val)

// Asynchronous spans, matched by |id| across threads.
#define TRACE_EVENT_ASYNC_BEGIN0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
// Only the id and the names tie begin and end together, so the matching end must repeat them
// exactly. With a pointer id the object has to keep its address for the whole span.
#define TRACE_EVENT_ASYNC_BEGIN1(category_group, name, id, arg1_name, arg1_val)             \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
#define TRACE_EVENT_ASYNC_BEGIN2(category_group, name, id, arg1_name, arg1_val, arg2_name,  \
                                 arg2_val)                                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val, arg2_name,   \
                                   arg2_val)
#define TRACE_EVENT_ASYNC_END0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
#define TRACE_EVENT_ASYNC_END1(category_group, name, id, arg1_name, arg1_val)             \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
#define TRACE_EVENT_ASYNC_END2(category_group, name, id, arg1_name, arg1_val, arg2_name, arg2_val) \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_END, category_group, name, id,          \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val, arg2_name,          \
                                   arg2_val)
// |step| is stored as an ordinary argument called "step". A plain char pointer is therefore kept
// by address and must outlive the event, unless it is wrapped in TRACE_STR_COPY().
#define TRACE_EVENT_ASYNC_STEP_INTO0(category_group, name, id, step)                            \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_STEP_INTO, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, "step", step)

// Flows connect events across threads.
#define TRACE_EVENT_FLOW_BEGIN0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_FLOW_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
// Carries the same |id| as the flow's begin; |step| follows the string rules of any other
// argument.
#define TRACE_EVENT_FLOW_STEP0(category_group, name, id, step)                            \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_FLOW_STEP, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, "step", step)
#define TRACE_EVENT_FLOW_END0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_FLOW_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)

// Counters: one integer series named |name|.
#define TRACE_COUNTER1(category_group, name, value)                                                \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_COUNTER, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           "value", static_cast<int>(value))
// The id keeps apart counters that share a name, for instance one per object. |value| is narrowed
// to int, so it must fit in that range.
#define TRACE_COUNTER_ID1(category_group, name, id, value)                              \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_COUNTER, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, "value", static_cast<int>(value))

// Looks |category_group| up once so later events in it are cheap.
#define TRACE_EVENT_WARMUP_CATEGORY(category_group)                       \
  do {                                                                    \
    INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);               \
    ALLOW_UNUSED_LOCAL(INTERNAL_TRACE_EVENT_UID(category_group_enabled)); \
  } while (0)

// Sets |*ret| to whether the category group records or filters now.
#define TRACE_EVENT_CATEGORY_GROUP_ENABLED(category_group, ret)                \
  do {                                                                         \
    INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);                    \
    *(ret) = INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED_FOR_RECORDING_MODE(); \
  } while (0)

// Implementation details below.

#define INTERNAL_TRACE_EVENT_UID3(a, b) trace_event_unique_##a##b
#define INTERNAL_TRACE_EVENT_UID2(a, b) INTERNAL_TRACE_EVENT_UID3(a, b)
// All uses within one macro expansion see the same line number and so name the same variable.
#define INTERNAL_TRACE_EVENT_UID(name_prefix) INTERNAL_TRACE_EVENT_UID2(name_prefix, __LINE__)

// The static is constant-initialised: no guard, one load per pass.
#define INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group)                         \
  static std::atomic<const unsigned char*> INTERNAL_TRACE_EVENT_UID(atomic){nullptr};  \
  const unsigned char* INTERNAL_TRACE_EVENT_UID(category_group_enabled) =              \
      trace_event_internal::GetCategoryGroupEnabled(&INTERNAL_TRACE_EVENT_UID(atomic), \
                                                    category_group)

// Reads the state byte afresh on every pass, so switching a category on or off takes effect
// without a new lookup. The load is atomic because other threads may change the byte meanwhile;
// relaxed order means that a site may notice the change slightly late. Usable only after
// INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO in the same scope.
#define INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED_FOR_RECORDING_MODE()                         \
  UNLIKELY(__atomic_load_n(INTERNAL_TRACE_EVENT_UID(category_group_enabled), __ATOMIC_RELAXED) & \
           trace_event_internal::kEnabledForRecordingOrFilteringMask)

// The do/while (0) makes the expansion one statement, usable as an unbraced if body, and keeps its
// variables local. The ## before __VA_ARGS__ removes the preceding comma when an event has no
// arguments. They sit inside the if, which is what leaves them unevaluated while the category is
// off.
#define INTERNAL_TRACE_EVENT_ADD(phase, category_group, name, flags, ...)                          \
  do {                                                                                             \
    INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);                                        \
    if (INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED_FOR_RECORDING_MODE()) {                        \
      trace_event_internal::AddTraceEvent(phase, INTERNAL_TRACE_EVENT_UID(category_group_enabled), \
                                          name, trace_event_internal::kGlobalScope,                \
                                          trace_event_internal::kNoId, flags,                      \
                                          trace_event_internal::kNoId, ##__VA_ARGS__);             \
    }                                                                                              \
  } while (0)

// Has no do/while wrapper: the tracer must live until the caller's block ends, and a wrapper would
// destroy it at once and give a near-zero duration. The tracer is declared even when the category
// is off, but then Initialize is skipped and its destructor does nothing.
#define INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name, ...)                                \
  INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);                                         \
  trace_event_internal::ScopedTracer INTERNAL_TRACE_EVENT_UID(tracer);                            \
  if (INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED_FOR_RECORDING_MODE()) {                         \
    base::trace_event::TraceEventHandle INTERNAL_TRACE_EVENT_UID(handle) =                        \
        trace_event_internal::AddTraceEvent(                                                      \
            TRACE_EVENT_PHASE_COMPLETE, INTERNAL_TRACE_EVENT_UID(category_group_enabled), name,   \
            trace_event_internal::kGlobalScope, trace_event_internal::kNoId,                      \
            TRACE_EVENT_FLAG_NONE, trace_event_internal::kNoId, ##__VA_ARGS__);                   \
    INTERNAL_TRACE_EVENT_UID(tracer).Initialize(INTERNAL_TRACE_EVENT_UID(category_group_enabled), \
                                                name, INTERNAL_TRACE_EVENT_UID(handle));          \
  }

// TraceID may add the mangle flag to trace_event_flags, so it is built before the flags are passed
// on. The event itself has no id; only |bind_id| links it to others.
#define INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, bind_id, flow_flags, ...) \
  INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);                                         \
  trace_event_internal::ScopedTracer INTERNAL_TRACE_EVENT_UID(tracer);                            \
  if (INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED_FOR_RECORDING_MODE()) {                         \
    unsigned int trace_event_flags = flow_flags;                                                  \
    trace_event_internal::TraceID trace_event_bind_id(bind_id, &trace_event_flags);               \
    base::trace_event::TraceEventHandle INTERNAL_TRACE_EVENT_UID(handle) =                        \
        trace_event_internal::AddTraceEvent(                                                      \
            TRACE_EVENT_PHASE_COMPLETE, INTERNAL_TRACE_EVENT_UID(category_group_enabled), name,   \
            trace_event_internal::kGlobalScope, trace_event_internal::kNoId, trace_event_flags,   \
            trace_event_bind_id.raw_id(), ##__VA_ARGS__);                                         \
    INTERNAL_TRACE_EVENT_UID(tracer).Initialize(INTERNAL_TRACE_EVENT_UID(category_group_enabled), \
                                                name, INTERNAL_TRACE_EVENT_UID(handle));          \
  }

// TRACE_EVENT_FLAG_HAS_ID is what marks the id as present, so 0 is a usable id. The TraceID
// constructor runs before AddTraceEvent reads the flags, because it may add
// TRACE_EVENT_FLAG_MANGLE_ID to them.
#define INTERNAL_TRACE_EVENT_ADD_WITH_ID(phase, category_group, name, id, flags, ...)              \
  do {                                                                                             \
    INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);                                        \
    if (INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED_FOR_RECORDING_MODE()) {                        \
      unsigned int trace_event_flags = (flags) | TRACE_EVENT_FLAG_HAS_ID;                          \
      trace_event_internal::TraceID trace_event_trace_id(id, &trace_event_flags);                  \
      trace_event_internal::AddTraceEvent(phase, INTERNAL_TRACE_EVENT_UID(category_group_enabled), \
                                          name, trace_event_internal::kGlobalScope,                \
                                          trace_event_trace_id.raw_id(), trace_event_flags,        \
                                          trace_event_internal::kNoId, ##__VA_ARGS__);             \
    }                                                                                              \
  } while (0)

namespace trace_event_internal {

// Bits of the state byte that make a site record. A byte of 0x02 gives 0x02 & 0x19 = 0 and the
// site is skipped; 0x08 gives 0x08 and it runs.
const unsigned char kEnabledForRecordingOrFilteringMask = 0x19;
// A filler, not a marker: whether an event has an id is decided by its flags, never by comparing
// with this value.
const unsigned long long kNoId = 0;
// A null scope is left out of the JSON output.
const char* const kGlobalScope = nullptr;

// Returns the address of the state byte rather than its value, which is why the result can be
// cached for good while the state keeps changing.
inline const unsigned char* GetCategoryGroupEnabled(std::atomic<const unsigned char*>* cache,
                                                    const char* category_group) {
  // Null means that this site has not looked its category up yet.
  const unsigned char* category_group_enabled = cache->load(std::memory_order_relaxed);
  if (UNLIKELY(!category_group_enabled)) {
    // Every thread computes the same pointer, so a race is harmless.
    category_group_enabled = base::trace_event::TraceLog::GetCategoryGroupEnabled(category_group);
    // Later passes take the short path; only threads that arrive before this store repeat the
    // lookup.
    cache->store(category_group_enabled, std::memory_order_relaxed);
  }
  return category_group_enabled;
}

// An id and whether it is mangled with the process hash.
class TraceID {
 public:
  // Tag type: choosing it selects the TraceID constructor that leaves the flags alone.
  class DontMangle {
   public:
    // Goes through uintptr_t so that a 32-bit address widens with zeros and not by sign extension.
    explicit DontMangle(const void* raw_id)
        : raw_id_(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(raw_id))) {}
    // Limited to integral types. Negative values are sign-extended: an int of -1 becomes
    // 0xffffffffffffffff.
    template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
    explicit DontMangle(T raw_id) : raw_id_(static_cast<unsigned long long>(raw_id)) {}
    unsigned long long raw_id() const { return raw_id_; }

   private:
    unsigned long long raw_id_;
  };

  // Tag type for integers that mean something only within this process, such as a handle or a
  // counter. It takes no pointers, as TraceID marks those for mangling anyway.
  class ForceMangle {
   public:
    template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
    explicit ForceMangle(T raw_id) : raw_id_(static_cast<unsigned long long>(raw_id)) {}
    unsigned long long raw_id() const { return raw_id_; }

   private:
    unsigned long long raw_id_;
  };

  // An address can recur in another process, so a pointer id asks for mangling. |flags| must not
  // be null; the bit is added and the other bits are kept.
  TraceID(const void* raw_id, unsigned int* flags)
      : raw_id_(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(raw_id))) {
    *flags |= TRACE_EVENT_FLAG_MANGLE_ID;
  }
  // Same request as for a pointer, but made explicitly for an integer.
  TraceID(ForceMangle raw_id, unsigned int* flags) : raw_id_(raw_id.raw_id()) {
    *flags |= TRACE_EVENT_FLAG_MANGLE_ID;
  }
  // Leaves |flags| untouched, so no mangling is requested even if the id came from a pointer.
  TraceID(DontMangle raw_id, unsigned int* /* flags */) : raw_id_(raw_id.raw_id()) {}
  // An integer is an exact match here, so even a literal 0 is taken as a number and not as a null
  // pointer.
  template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
  TraceID(T raw_id, unsigned int* /* flags */) : raw_id_(static_cast<unsigned long long>(raw_id)) {}

  // The value as given. Mangling is only requested through the flags, not applied here.
  unsigned long long raw_id() const { return raw_id_; }

 private:
  unsigned long long raw_id_;
};

// A string argument that the event copies.
class TraceStringWithCopy {
 public:
  // Keeps the pointer only. The copy is made in TraceEvent::Initialize, so the string must stay
  // alive until then.
  explicit TraceStringWithCopy(const char* str) : str_(str) {}
  const char* str() const { return str_; }

 private:
  const char* str_;
};

// The arguments of one event, in the form the trace log takes them.
struct TraceArgs {
  // Clears only the count, to keep a site cheap. Entries of names, types and values at or beyond
  // num_args are uninitialised and must not be read.
  TraceArgs() : num_args(0) {}

  // Number of filled slots. The arrays below run in parallel: slot i of each describes argument i.
  int num_args;
  const char* names[base::trace_event::kTraceMaxNumArgs];
  // A TRACE_VALUE_TYPE_* tag that says how to read the 64 bits at the same index of values.
  unsigned char types[base::trace_event::kTraceMaxNumArgs];
  unsigned long long values[base::trace_event::kTraceMaxNumArgs];
  // Set only for slots tagged TRACE_VALUE_TYPE_CONVERTABLE; the others stay null. Owned here until
  // moved into the event.
  std::unique_ptr<base::trace_event::ConvertableToTraceFormat>
      convertables[base::trace_event::kTraceMaxNumArgs];
};

// As an exact non-template match this wins over the integral template for bool, so flags show up
// as true or false and not as 1 or 0.
inline void SetTraceValue(bool arg, unsigned char* type, unsigned long long* value) {
  *type = TRACE_VALUE_TYPE_BOOL;
  *value = arg ? 1 : 0;
}

// Widens each integer type to 64 bits and keeps its signedness in the tag, so that -1 prints as -1
// and not as 18446744073709551615.
template <typename T>
inline typename std::enable_if<std::is_integral<T>::value>::type
SetTraceValue(T arg, unsigned char* type, unsigned long long* value) {
  if (std::is_signed<T>::value) {
    *type = TRACE_VALUE_TYPE_INT;
    long long v = static_cast<long long>(arg);
    // Copies the bits unchanged; TraceEvent reads them back through the signed member of its value
    // union.
    memcpy(value, &v, sizeof(v));
  } else {
    *type = TRACE_VALUE_TYPE_UINT;
    *value = static_cast<unsigned long long>(arg);
  }
}

// Records an enum as its underlying integer, for scoped enums too, which do not convert
// implicitly. Must stay below the integral overload: for built-in types a template finds only
// functions declared before it.
template <typename T>
inline typename std::enable_if<std::is_enum<T>::value>::type
SetTraceValue(T arg, unsigned char* type, unsigned long long* value) {
  SetTraceValue(static_cast<typename std::underlying_type<T>::type>(arg), type, value);
}

inline void SetTraceValue(double arg, unsigned char* type, unsigned long long* value) {
  *type = TRACE_VALUE_TYPE_DOUBLE;
  // Stores the bit pattern, not a converted number: 1.0 becomes 0x3ff0000000000000. An assignment
  // would truncate 1.5 to 1.
  memcpy(value, &arg, sizeof(arg));
}

inline void SetTraceValue(float arg, unsigned char* type, unsigned long long* value) {
  // Widening to double is exact, so one floating-point tag is enough.
  SetTraceValue(static_cast<double>(arg), type, value);
}

// Takes pointers to any object type other than char, and records the address only; the object is
// never read.
inline void SetTraceValue(const void* arg, unsigned char* type, unsigned long long* value) {
  *type = TRACE_VALUE_TYPE_POINTER;
  *value = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(arg));
}

// Stores the address and not the text, so the string must outlive the event. Suited to literals.
inline void SetTraceValue(const char* arg, unsigned char* type, unsigned long long* value) {
  *type = TRACE_VALUE_TYPE_STRING;
  *value = 0;
  // Where pointers have 4 bytes this fills only half of |*value|, which is why it is zeroed first.
  memcpy(value, &arg, sizeof(arg));
}

// Differs from a plain string only in its tag, which makes TraceEvent::Initialize copy the text.
inline void SetTraceValue(const TraceStringWithCopy& arg,
                          unsigned char* type,
                          unsigned long long* value) {
  // Sets the tag to TRACE_VALUE_TYPE_STRING, so the copying tag has to be written after this call.
  SetTraceValue(arg.str(), type, value);
  *type = TRACE_VALUE_TYPE_COPY_STRING;
}

// A std::string may be a temporary: it is always copied.
inline void SetTraceValue(const std::string& arg, unsigned char* type, unsigned long long* value) {
  // The copy is measured with strlen, so text after an embedded NUL is lost.
  SetTraceValue(arg.c_str(), type, value);
  *type = TRACE_VALUE_TYPE_COPY_STRING;
}

// Fills the next free slot. There is no bounds check: a caller may add at most kTraceMaxNumArgs
// arguments to one TraceArgs.
template <typename T>
inline void AddArg(TraceArgs* args, const char* name, const T& value) {
  int i = args->num_args++;
  args->names[i] = name;
  // The overload follows from the type of |value|. New SetTraceValue overloads belong above this
  // template, or calls with built-in or std types will not find them.
  SetTraceValue(value, &args->types[i], &args->values[i]);
}

// Preferred over the general template for a unique_ptr, being more specialised. The caller must
// pass a temporary or use std::move, and T must convert to ConvertableToTraceFormat.
template <typename T>
inline void AddArg(TraceArgs* args, const char* name, std::unique_ptr<T> value) {
  int i = args->num_args++;
  args->names[i] = name;
  args->types[i] = TRACE_VALUE_TYPE_CONVERTABLE;
  args->values[i] = 0;
  // Ownership passes to |args|; the object is turned into text only when the event is written out.
  args->convertables[i] = std::move(value);
}

// Shared end of all AddTraceEvent overloads, so the thread id and the clock are read in one place.
inline base::trace_event::TraceEventHandle AddTraceEventWithArgs(
    char phase,
    const unsigned char* category_group_enabled,
    const char* name,
    const char* scope,
    unsigned long long id,
    unsigned int flags,
    unsigned long long bind_id,
    TraceArgs* args) {
  // TraceLog takes |bind_id| directly after |id| and |flags| last, unlike the functions here. All
  // three are integers, so a swap would compile silently.
  return base::trace_event::TraceLog::GetInstance()->AddTraceEventWithThreadIdAndTimestamp(
      phase, category_group_enabled, name, scope, id, bind_id,
      static_cast<int>(base::PlatformThread::CurrentId()), base::TimeTicks::Now(), args->num_args,
      args->names, args->types, args->values, args->convertables, flags);
}

inline base::trace_event::TraceEventHandle AddTraceEvent(
    char phase,
    const unsigned char* category_group_enabled,
    const char* name,
    const char* scope,
    unsigned long long id,
    unsigned int flags,
    unsigned long long bind_id) {
  TraceArgs args;
  return AddTraceEventWithArgs(phase, category_group_enabled, name, scope, id, flags, bind_id,
                               &args);
}

// The forwarding reference lets a move-only unique_ptr through while other values are read in
// place without a copy.
template <class ARG1_TYPE>
inline base::trace_event::TraceEventHandle AddTraceEvent(
    char phase,
    const unsigned char* category_group_enabled,
    const char* name,
    const char* scope,
    unsigned long long id,
    unsigned int flags,
    unsigned long long bind_id,
    const char* arg1_name,
    ARG1_TYPE&& arg1_val) {
  TraceArgs args;
  AddArg(&args, arg1_name, std::forward<ARG1_TYPE>(arg1_val));
  return AddTraceEventWithArgs(phase, category_group_enabled, name, scope, id, flags, bind_id,
                               &args);
}

// Arguments keep their order: the first goes to slot 0, the second to slot 1. The output stops at
// the first null name, so a null |arg1_name| would hide both.
template <class ARG1_TYPE, class ARG2_TYPE>
inline base::trace_event::TraceEventHandle AddTraceEvent(
    char phase,
    const unsigned char* category_group_enabled,
    const char* name,
    const char* scope,
    unsigned long long id,
    unsigned int flags,
    unsigned long long bind_id,
    const char* arg1_name,
    ARG1_TYPE&& arg1_val,
    const char* arg2_name,
    ARG2_TYPE&& arg2_val) {
  TraceArgs args;
  AddArg(&args, arg1_name, std::forward<ARG1_TYPE>(arg1_val));
  AddArg(&args, arg2_name, std::forward<ARG2_TYPE>(arg2_val));
  return AddTraceEventWithArgs(phase, category_group_enabled, name, scope, id, flags, bind_id,
                               &args);
}

// Ends a complete event when its scope ends.
class ScopedTracer {
 public:
  // A null category pointer means that no event was started, so the destructor has nothing to end.
  ScopedTracer() : category_group_enabled_(nullptr), name_(nullptr), event_handle_{0, 0, 0} {}

  ~ScopedTracer() {
    // Checks the state again, as tracing may have stopped inside the scope. The duration is then
    // never set, and the event is written without a "dur" field.
    if (category_group_enabled_ && __atomic_load_n(category_group_enabled_, __ATOMIC_RELAXED)) {
      base::trace_event::TraceLog::GetInstance()->UpdateTraceEventDuration(category_group_enabled_,
                                                                           name_, event_handle_);
    }
  }

  // Called after AddTraceEvent, since it needs the handle of the event just added.
  void Initialize(const unsigned char* category_group_enabled,
                  const char* name,
                  base::trace_event::TraceEventHandle event_handle) {
    category_group_enabled_ = category_group_enabled;
    name_ = name;
    event_handle_ = event_handle;
  }

 private:
  const unsigned char* category_group_enabled_;
  // Not copied, so the name must outlive the scope.
  const char* name_;
  base::trace_event::TraceEventHandle event_handle_;

  // A copy would end the same event twice.
  DISALLOW_COPY_AND_ASSIGN(ScopedTracer);
};

}  // namespace trace_event_internal

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_H_
