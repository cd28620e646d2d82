/*
 * Holds one trace event and writes it as text. Initialize fills a TraceEvent from a site's
 * parallel argument arrays and copies the strings that need it into a single owned buffer;
 * UpdateDuration completes the event later. AppendAsJSON and AppendPrettyPrinted then print it,
 * both using AppendValueAsJSON for plain values. Objects are reusable: Reset frees what the last
 * event owned and the next Initialize overwrites the rest. The methods do not lock the event, so
 * callers must keep writers and readers apart.
 */
#include "base/trace_event/trace_event_impl.h"

#include <math.h>
#include <string.h>

#include "base/json/string_escape.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/trace_event/trace_event_memory_overhead.h"
#include "base/trace_event/trace_log.h"

namespace base {
namespace trace_event {

namespace {

// Counts the terminator: "abc" needs 4 bytes, an empty string 1 and a null pointer 0.
size_t GetAllocLength(const char* str) {
  return str ? strlen(str) + 1 : 0;
}

// Copies |*member| into the storage at |*buffer| and points |*member| at
// the copy.
void CopyTraceEventParameter(char** buffer, const char** member, const char* end) {
  // A null string stays null and uses no space, in step with GetAllocLength.
  if (*member) {
    size_t written = strlen(*member) + 1;
    // The length is measured anew here, so a string that has grown since the buffer was sized
    // stops the process before memcpy can overrun.
    CHECK_LE(static_cast<int>(written), end - *buffer);
    memcpy(*buffer, *member, written);
    *member = *buffer;
    *buffer += written;
  }
}

// The true argument makes EscapeJSONString add the surrounding quotes.
void AppendQuoted(StringPiece text, std::string* out) {
  EscapeJSONString(text, true, out);
}

}  // namespace

void ConvertableToTraceFormat::EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) {
  // This is the size of the base class and not of the derived object, so the figure is a lower
  // bound.
  overhead->Add("ConvertableToTraceFormat(Unknown)", sizeof(*this));
}

// A duration of -1 means not yet ended; 0 would be a valid length.
TraceEvent::TraceEvent()
    : duration_(TimeDelta::FromInternalValue(-1)),
      thread_duration_(TimeDelta::FromInternalValue(-1)),
      scope_(nullptr),
      id_(0u),
      category_group_enabled_(nullptr),
      name_(nullptr),
      thread_id_(0),
      flags_(0),
      bind_id_(0),
      phase_(TRACE_EVENT_PHASE_BEGIN) {
  for (int i = 0; i < kTraceMaxNumArgs; ++i) {
    arg_names_[i] = nullptr;
    arg_values_[i].as_uint = 0u;
    arg_types_[i] = TRACE_VALUE_TYPE_UINT;
  }
}

TraceEvent::~TraceEvent() {}

void TraceEvent::Initialize(int thread_id,
                            TimeTicks timestamp,
                            ThreadTicks thread_timestamp,
                            char phase,
                            const unsigned char* category_group_enabled,
                            const char* name,
                            const char* scope,
                            unsigned long long id,
                            unsigned long long bind_id,
                            int num_args,
                            const char** arg_names,
                            const unsigned char* arg_types,
                            const unsigned long long* arg_values,
                            std::unique_ptr<ConvertableToTraceFormat>* convertable_values,
                            unsigned int flags) {
  timestamp_ = timestamp;
  thread_timestamp_ = thread_timestamp;
  // UpdateDuration insists on -1, so a value left from earlier use must not survive.
  duration_ = TimeDelta::FromInternalValue(-1);
  thread_duration_ = TimeDelta::FromInternalValue(-1);
  scope_ = scope;
  id_ = id;
  category_group_enabled_ = category_group_enabled;
  name_ = name;
  thread_id_ = thread_id;
  phase_ = phase;
  flags_ = flags;
  bind_id_ = bind_id;

  int i = 0;
  // Surplus arguments are dropped silently.
  if (num_args > kTraceMaxNumArgs)
    num_args = kTraceMaxNumArgs;
  for (; i < num_args; ++i) {
    arg_names_[i] = arg_names[i];
    arg_types_[i] = arg_types[i];
    if (arg_types[i] == TRACE_VALUE_TYPE_CONVERTABLE) {
      // Takes the object out of the caller's array. arg_values_ is left as it was for this slot,
      // since the tag says not to read it.
      convertable_values_[i] = std::move(convertable_values[i]);
    } else {
      // Copies the raw bits whatever the type; the tag decides later which union member is read.
      memcpy(&arg_values_[i], &arg_values[i], sizeof(arg_values_[i]));
      convertable_values_[i].reset();
    }
  }
  // The null names mark the end of the list for the printing loops.
  for (; i < kTraceMaxNumArgs; ++i) {
    arg_names_[i] = nullptr;
    arg_values_[i].as_uint = 0u;
    convertable_values_[i].reset();
    arg_types_[i] = TRACE_VALUE_TYPE_UINT;
  }

  // With this flag the names, the scope and plain string values are copied too, for callers whose
  // strings are not literals.
  bool copy = !!(flags & TRACE_EVENT_FLAG_COPY);
  size_t alloc_size = 0;
  if (copy) {
    alloc_size += GetAllocLength(name) + GetAllocLength(scope);
    for (i = 0; i < num_args; ++i) {
      alloc_size += GetAllocLength(arg_names_[i]);
      // Retagging lets the loops below treat these strings like those that asked for a copy
      // themselves.
      if (arg_types_[i] == TRACE_VALUE_TYPE_STRING)
        arg_types_[i] = TRACE_VALUE_TYPE_COPY_STRING;
    }
  }

  // Decided once, so that sizing and copying pick the same strings.
  bool arg_is_copy[kTraceMaxNumArgs];
  for (i = 0; i < num_args; ++i) {
    arg_is_copy[i] = (arg_types_[i] == TRACE_VALUE_TYPE_COPY_STRING);
    if (arg_is_copy[i])
      alloc_size += GetAllocLength(arg_values_[i].as_string);
  }

  // One buffer serves all copies. With the copy flag, name "Draw" (5), a null scope (0) and an
  // argument "n" (2) with the string "hi" (3), it takes 10 bytes.
  if (alloc_size) {
    parameter_copy_storage_.reset(new std::string);
    // Sized before any pointer into it is taken. It must not be resized afterwards, because the
    // event's fields point inside it.
    parameter_copy_storage_->resize(alloc_size);
    char* ptr = &(*parameter_copy_storage_)[0];
    const char* end = ptr + alloc_size;
    if (copy) {
      CopyTraceEventParameter(&ptr, &name_, end);
      CopyTraceEventParameter(&ptr, &scope_, end);
      for (i = 0; i < num_args; ++i)
        CopyTraceEventParameter(&ptr, &arg_names_[i], end);
    }
    for (i = 0; i < num_args; ++i) {
      if (arg_is_copy[i])
        CopyTraceEventParameter(&ptr, &arg_values_[i].as_string, end);
    }
    // Sizing and copying must cover the same strings; a string added to one step alone trips this
    // check.
    DCHECK_EQ(end, ptr) << "Overrun by " << ptr - end;
  } else {
    parameter_copy_storage_.reset();
  }
}

// Takes over everything |other| owns; |other| is destroyed on return.
void TraceEvent::MoveFrom(std::unique_ptr<TraceEvent> other) {
  timestamp_ = other->timestamp_;
  thread_timestamp_ = other->thread_timestamp_;
  duration_ = other->duration_;
  thread_duration_ = other->thread_duration_;
  scope_ = other->scope_;
  id_ = other->id_;
  category_group_enabled_ = other->category_group_enabled_;
  name_ = other->name_;
  thread_id_ = other->thread_id_;
  phase_ = other->phase_;
  flags_ = other->flags_;
  bind_id_ = other->bind_id_;
  // Only the unique_ptr moves while the string object stays where it is on the heap, so the copied
  // name and argument pointers remain valid. A string held by value could move its characters.
  parameter_copy_storage_ = std::move(other->parameter_copy_storage_);
  for (int i = 0; i < kTraceMaxNumArgs; ++i) {
    arg_names_[i] = other->arg_names_[i];
    arg_types_[i] = other->arg_types_[i];
    arg_values_[i] = other->arg_values_[i];
    convertable_values_[i] = std::move(other->convertable_values_[i]);
  }
}

void TraceEvent::Reset() {
  // Only what the previous event owned is freed; the rest is overwritten.
  duration_ = TimeDelta::FromInternalValue(-1);
  thread_duration_ = TimeDelta::FromInternalValue(-1);
  parameter_copy_storage_.reset();
  for (int i = 0; i < kTraceMaxNumArgs; ++i)
    convertable_values_[i].reset();
}

void TraceEvent::UpdateDuration(const TimeTicks& now, const ThreadTicks& thread_now) {
  // An event may be ended only once.
  DCHECK_EQ(duration_.ToInternalValue(), -1);
  duration_ = now - timestamp_;
  // Zero thread time means it was not taken.
  if (!thread_timestamp_.is_null())
    thread_duration_ = thread_now - thread_timestamp_;
}

const char TraceEvent::kOverheadTypeName[] = "TraceEvent";

void TraceEvent::EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) {
  overhead->Add(kOverheadTypeName, sizeof(*this));
  // Only strings owned by the event are counted, not those it merely points at.
  if (parameter_copy_storage_)
    overhead->AddString(*parameter_copy_storage_);
  for (size_t i = 0; i < kTraceMaxNumArgs; ++i) {
    // The tag alone is not enough: Reset frees the object but leaves the tag in place.
    if (arg_types_[i] == TRACE_VALUE_TYPE_CONVERTABLE && convertable_values_[i])
      convertable_values_[i]->EstimateTraceMemoryOverhead(overhead);
  }
}

// static
void TraceEvent::AppendValueAsJSON(unsigned char type, TraceValue value, std::string* out) {
  // |type| must match the union member that was written. Convertable arguments have no case here;
  // the callers handle them first.
  switch (type) {
    case TRACE_VALUE_TYPE_BOOL:
      *out += value.as_bool ? "true" : "false";
      break;
    case TRACE_VALUE_TYPE_UINT:
      StringAppendF(out, "%llu", value.as_uint);
      break;
    case TRACE_VALUE_TYPE_INT:
      StringAppendF(out, "%lld", value.as_int);
      break;
    case TRACE_VALUE_TYPE_DOUBLE: {
      // JSON has no NaN or infinities: they go out as strings, and a
      // number always shows it is not an integer.
      std::string real;
      double val = value.as_double;
      if (isfinite(val)) {
        real = DoubleToString(val);
        // Patches the text into valid JSON that still reads as a real number: "3" becomes "3.0",
        // ".5" becomes "0.5" and "-.5" becomes "-0.5", while "1e+20" stays as it is.
        if (real.find_first_of(".eE") == std::string::npos)
          real.append(".0");
        if (real[0] == '.')
          real.insert(0, "0");
        else if (real.length() > 1 && real[0] == '-' && real[1] == '.')
          real.insert(1, "0");
      } else if (isnan(val)) {
        real = "\"NaN\"";
      } else if (val < 0) {
        real = "\"-Infinity\"";
      } else {
        real = "\"Infinity\"";
      }
      StringAppendF(out, "%s", real.c_str());
      break;
    }
    case TRACE_VALUE_TYPE_POINTER:
      // Written as a quoted hex string, since readers that parse JSON numbers as doubles lose
      // precision above 2^53.
      StringAppendF(out, "\"0x%llx\"",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value.as_pointer)));
      break;
    case TRACE_VALUE_TYPE_STRING:
    case TRACE_VALUE_TYPE_COPY_STRING:
      AppendQuoted(value.as_string ? value.as_string : "NULL", out);
      break;
    default:
      NOTREACHED() << "Don't know how to print this value";
      break;
  }
}

void TraceEvent::AppendArgsAsJSON(std::string* out,
                                  const ArgumentFilterPredicate& argument_filter_predicate) const {
  *out += ",\"args\":";
  ArgumentNameFilterPredicate argument_name_filter_predicate;
  // The predicate runs only if there is at least one argument. Returning false strips them all;
  // returning true may also set a second predicate that judges each argument by name.
  bool strip_args =
      arg_names_[0] && !argument_filter_predicate.is_null() &&
      !argument_filter_predicate.Run(TraceLog::GetCategoryGroupName(category_group_enabled_), name_,
                                     &argument_name_filter_predicate);
  if (strip_args) {
    *out += "\"__stripped__\"";
    return;
  }
  *out += "{";
  for (int i = 0; i < kTraceMaxNumArgs && arg_names_[i]; ++i) {
    if (i > 0)
      *out += ",";
    AppendQuoted(arg_names_[i], out);
    *out += ":";
    // With no name predicate every value is written. A rejected argument keeps its name and loses
    // only its value.
    if (argument_name_filter_predicate.is_null() ||
        argument_name_filter_predicate.Run(arg_names_[i])) {
      if (arg_types_[i] == TRACE_VALUE_TYPE_CONVERTABLE)
        convertable_values_[i]->AppendAsTraceFormat(out);
      else
        AppendValueAsJSON(arg_types_[i], arg_values_[i], out);
    } else {
      *out += "\"__stripped__\"";
    }
  }
  *out += "}";
}

void TraceEvent::AppendAsJSON(std::string* out,
                              const ArgumentFilterPredicate& argument_filter_predicate) const {
  int64_t time_int64 = timestamp_.ToInternalValue();
  int process_id;
  int thread_id;
  // With this flag thread_id_ holds a process id, so it is printed as the pid and the tid becomes
  // -1. A zero falls back to the current process.
  if ((flags_ & TRACE_EVENT_FLAG_HAS_PROCESS_ID) && thread_id_) {
    process_id = thread_id_;
    thread_id = -1;
  } else {
    process_id = TraceLog::GetInstance()->process_id();
    thread_id = thread_id_;
  }

  // Names are escaped like every other string, so the output stays valid
  // JSON whatever a caller passes.
  StringAppendF(out, "{\"pid\":%i,\"tid\":%i,\"ts\":%lld,\"ph\":\"%c\",\"cat\":", process_id,
                thread_id, static_cast<long long>(time_int64), phase_);
  AppendQuoted(TraceLog::GetCategoryGroupName(category_group_enabled_), out);
  *out += ",\"name\":";
  AppendQuoted(name_, out);
  AppendArgsAsJSON(out, argument_filter_predicate);

  if (phase_ == TRACE_EVENT_PHASE_COMPLETE) {
    int64_t duration = duration_.ToInternalValue();
    // An event whose end was never recorded has no "dur" field, rather than one of -1.
    if (duration != -1)
      StringAppendF(out, ",\"dur\":%lld", static_cast<long long>(duration));
    if (!thread_timestamp_.is_null()) {
      int64_t thread_duration = thread_duration_.ToInternalValue();
      if (thread_duration != -1)
        StringAppendF(out, ",\"tdur\":%lld", static_cast<long long>(thread_duration));
    }
  }

  if (!thread_timestamp_.is_null()) {
    StringAppendF(out, ",\"tts\":%lld",
                  static_cast<long long>(thread_timestamp_.ToInternalValue()));
  }

  if (flags_ & TRACE_EVENT_FLAG_ASYNC_TTS)
    StringAppendF(out, ", \"use_async_tts\":1");

  unsigned int id_flags = flags_ & (TRACE_EVENT_FLAG_HAS_ID | TRACE_EVENT_FLAG_HAS_LOCAL_ID |
                                    TRACE_EVENT_FLAG_HAS_GLOBAL_ID);
  // Depends on the flags and not on the value, so an id of 0 is still written, as "0x0".
  if (id_flags) {
    if (scope_) {
      *out += ",\"scope\":";
      AppendQuoted(scope_, out);
    }
    // Compares the whole masked value, so two id flags set together match no case and reach the
    // default.
    switch (id_flags) {
      case TRACE_EVENT_FLAG_HAS_ID:
        StringAppendF(out, ",\"id\":\"0x%llx\"", id_);
        break;
      case TRACE_EVENT_FLAG_HAS_LOCAL_ID:
        StringAppendF(out, ",\"id2\":{\"local\":\"0x%llx\"}", id_);
        break;
      case TRACE_EVENT_FLAG_HAS_GLOBAL_ID:
        StringAppendF(out, ",\"id2\":{\"global\":\"0x%llx\"}", id_);
        break;
      default:
        NOTREACHED() << "More than one of the ID flags are set";
        break;
    }
  }

  if (flags_ & TRACE_EVENT_FLAG_BIND_TO_ENCLOSING)
    StringAppendF(out, ",\"bp\":\"e\"");

  // Written once even if both flow flags are set; the direction follows in "flow_in" and
  // "flow_out".
  if ((flags_ & TRACE_EVENT_FLAG_FLOW_OUT) || (flags_ & TRACE_EVENT_FLAG_FLOW_IN))
    StringAppendF(out, ",\"bind_id\":\"0x%llx\"", bind_id_);
  if (flags_ & TRACE_EVENT_FLAG_FLOW_IN)
    StringAppendF(out, ",\"flow_in\":true");
  if (flags_ & TRACE_EVENT_FLAG_FLOW_OUT)
    StringAppendF(out, ",\"flow_out\":true");

  if (phase_ == TRACE_EVENT_PHASE_INSTANT) {
    // Remains '?' if the scope bits match none of the known scopes.
    char scope = '?';
    switch (flags_ & TRACE_EVENT_FLAG_SCOPE_MASK) {
      case TRACE_EVENT_SCOPE_GLOBAL:
        scope = TRACE_EVENT_SCOPE_NAME_GLOBAL;
        break;
      case TRACE_EVENT_SCOPE_PROCESS:
        scope = TRACE_EVENT_SCOPE_NAME_PROCESS;
        break;
      case TRACE_EVENT_SCOPE_THREAD:
        scope = TRACE_EVENT_SCOPE_NAME_THREAD;
        break;
    }
    StringAppendF(out, ",\"s\":\"%c\"", scope);
  }

  *out += "}";
}

// Meant for people and not for parsers: names are not escaped and no argument filter is applied.
void TraceEvent::AppendPrettyPrinted(std::ostringstream* out) const {
  *out << name_ << "[";
  *out << TraceLog::GetCategoryGroupName(category_group_enabled_);
  *out << "]";
  if (arg_names_[0]) {
    *out << ", {";
    for (int i = 0; i < kTraceMaxNumArgs && arg_names_[i]; ++i) {
      if (i > 0)
        *out << ", ";
      *out << arg_names_[i] << ":";
      std::string value_as_text;
      if (arg_types_[i] == TRACE_VALUE_TYPE_CONVERTABLE)
        convertable_values_[i]->AppendAsTraceFormat(&value_as_text);
      else
        AppendValueAsJSON(arg_types_[i], arg_values_[i], &value_as_text);
      *out << value_as_text;
    }
    *out << "}";
  }
}

}  // namespace trace_event
}  // namespace base
