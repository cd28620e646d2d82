#ifndef BASE_TRACE_EVENT_TRACE_EVENT_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_H_

// Trace recording sites. Until trace recording exists these cost nothing;
// arguments are not evaluated, exactly as when a category is disabled.

#define TRACE_DISABLED_BY_DEFAULT(name) "disabled-by-default-" name

#define INTERNAL_TRACE_EVENT_NOOP() \
  do {                              \
  } while (0)

#define TRACE_EVENT0(category_group, name) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT1(category_group, name, arg1_name, arg1_val) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val) \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_WITH_FLOW0(category_group, name, id, flow_flags) \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_WITH_FLOW1(category_group, name, id, flow_flags, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_NOOP()

#define TRACE_EVENT_INSTANT0(category_group, name, scope) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_INSTANT1(category_group, name, scope, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_INSTANT2(category_group, name, scope, arg1_name, arg1_val, arg2_name, \
                             arg2_val)                                                   \
  INTERNAL_TRACE_EVENT_NOOP()

#define TRACE_EVENT_BEGIN0(category_group, name) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_BEGIN1(category_group, name, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_BEGIN2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val) \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_END0(category_group, name) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_END1(category_group, name, arg1_name, arg1_val) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_END2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val) \
  INTERNAL_TRACE_EVENT_NOOP()

#define TRACE_EVENT_ASYNC_BEGIN0(category_group, name, id) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_ASYNC_BEGIN1(category_group, name, id, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_ASYNC_BEGIN2(category_group, name, id, arg1_name, arg1_val, arg2_name, \
                                 arg2_val)                                                \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_ASYNC_END0(category_group, name, id) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_ASYNC_END1(category_group, name, id, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_ASYNC_END2(category_group, name, id, arg1_name, arg1_val, arg2_name, \
                               arg2_val)                                                \
  INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_ASYNC_STEP_INTO0(category_group, name, id, step) \
  INTERNAL_TRACE_EVENT_NOOP()

#define TRACE_EVENT_FLOW_BEGIN0(category_group, name, id) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_FLOW_STEP0(category_group, name, id, step) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_EVENT_FLOW_END0(category_group, name, id) INTERNAL_TRACE_EVENT_NOOP()

#define TRACE_COUNTER1(category_group, name, value) INTERNAL_TRACE_EVENT_NOOP()
#define TRACE_COUNTER_ID1(category_group, name, id, value) INTERNAL_TRACE_EVENT_NOOP()

// Looks |category_group| up once so later events in it are cheap.
#define TRACE_EVENT_WARMUP_CATEGORY(category_group) INTERNAL_TRACE_EVENT_NOOP()

#define TRACE_EVENT_CATEGORY_GROUP_ENABLED(category_group, ret) \
  do {                                                          \
    *(ret) = false;                                             \
  } while (0)

#define TRACE_EVENT_SCOPE_GLOBAL 'g'
#define TRACE_EVENT_SCOPE_PROCESS 'p'
#define TRACE_EVENT_SCOPE_THREAD 't'

#define TRACE_EVENT_FLAG_NONE 0
#define TRACE_EVENT_FLAG_FLOW_IN (1 << 8)
#define TRACE_EVENT_FLAG_FLOW_OUT (1 << 9)

#define TRACE_ID_MANGLE(id) (id)
#define TRACE_ID_DONT_MANGLE(id) (id)

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_H_
