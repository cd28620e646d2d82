#ifndef BASE_LOGGING_H_
#define BASE_LOGGING_H_

#include <stddef.h>

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "base/compiler_specific.h"
#include "base/macros.h"

// One logging facility for the whole system. A statement builds a LogMessage
// whose constructor writes the line prefix; the destructor emits the line to
// the configured destinations. FATAL messages (failed CHECKs and DCHECKs
// among them) add a stack trace and end the process.

namespace logging {

typedef int LogSeverity;
const LogSeverity LOG_VERBOSE = -1;
const LogSeverity LOG_INFO = 0;
const LogSeverity LOG_WARNING = 1;
const LogSeverity LOG_ERROR = 2;
const LogSeverity LOG_FATAL = 3;
const LogSeverity LOG_NUM_SEVERITIES = 4;
// Debug checks are compiled in and as fatal as checks.
const LogSeverity LOG_DFATAL = LOG_FATAL;

enum LoggingDestination {
  LOG_NONE = 0,
  LOG_TO_FILE = 1 << 0,
  LOG_TO_SYSTEM_DEBUG_LOG = 1 << 1,
  LOG_TO_ALL = LOG_TO_FILE | LOG_TO_SYSTEM_DEBUG_LOG,
  LOG_DEFAULT = LOG_TO_SYSTEM_DEBUG_LOG,
};

enum LogLockingState { LOCK_LOG_FILE, DONT_LOCK_LOG_FILE };
// Lock modes: the process-wide static mutex, or a lock created on first use.
enum LogLockMode { LOG_LOCK_GLOBAL_MUTEX = 0, LOG_LOCK_LOCK_IMPL = 1 };
enum OldFileDeletionState { DELETE_OLD_LOG_FILE = 0, APPEND_TO_OLD_LOG_FILE = 1 };

struct LoggingSettings {
  LoggingSettings();

  int logging_dest;
  const char* log_file;
  int lock_log;
  int delete_old;
};

// Initialisation; returns false only when a log file was asked for and could
// not be opened. InitLogging is the public entry.
bool BaseInitLoggingImpl_built_with_NDEBUG(const LoggingSettings& settings);
inline bool InitLogging(const LoggingSettings& settings) {
  return BaseInitLoggingImpl_built_with_NDEBUG(settings);
}

void SetMinLogLevel(int level);
int GetMinLogLevel();
bool ShouldCreateLogMessage(int severity);
int GetVlogVerbosity();

// Verbose level for a source file; |N| is sizeof the path literal.
int GetVlogLevelHelper(const char* file, size_t N);
template <size_t N>
int GetVlogLevel(const char (&file)[N]) {
  return GetVlogLevelHelper(file, N);
}

// Installs the verbose-level table built from the "v" and "vmodule" switch
// values; at most two initialisations may do so in one process.
void InitVlogInfo(const std::string& v_switch, const std::string& vmodule_switch);

void SetLogItems(bool enable_process_id, bool enable_thread_id, bool enable_timestamp,
                 bool enable_tickcount);

typedef void (*LogAssertHandlerFunction)(const std::string& str);
void SetLogAssertHandler(LogAssertHandlerFunction handler);

typedef int SystemErrorCode;
SystemErrorCode GetLastSystemErrorCode();
std::string SystemErrorCodeToString(SystemErrorCode error_code);

// Builds a "names (a vs. b)" string for a failed comparison check.
namespace internal {
template <typename T, typename = void>
struct IsStreamable : std::false_type {};
template <typename T>
struct IsStreamable<T, decltype(void(std::declval<std::ostream&>() << std::declval<const T&>()))>
    : std::true_type {};
}  // namespace internal

template <typename T>
inline typename std::enable_if<internal::IsStreamable<T>::value>::type MakeCheckOpValueString(
    std::ostream* os, const T& v) {
  (*os) << v;
}
// Enums without an output operator print their underlying value.
template <typename T>
inline typename std::enable_if<!internal::IsStreamable<T>::value && std::is_enum<T>::value>::type
MakeCheckOpValueString(std::ostream* os, const T& v) {
  (*os) << static_cast<typename std::underlying_type<T>::type>(v);
}
void MakeCheckOpValueString(std::ostream* os, std::nullptr_t);

template <class t1, class t2>
std::string* MakeCheckOpString(const t1& v1, const t2& v2, const char* names) {
  std::ostringstream ss;
  ss << names << " (";
  MakeCheckOpValueString(&ss, v1);
  ss << " vs. ";
  MakeCheckOpValueString(&ss, v2);
  ss << ")";
  return new std::string(ss.str());
}

#define DEFINE_CHECK_OP_IMPL(name, op)                                                 \
  template <class t1, class t2>                                                        \
  inline std::string* Check##name##Impl(const t1& v1, const t2& v2, const char* names) { \
    if (LIKELY(v1 op v2))                                                              \
      return nullptr;                                                                  \
    return MakeCheckOpString(v1, v2, names);                                           \
  }                                                                                    \
  inline std::string* Check##name##Impl(int v1, int v2, const char* names) {           \
    if (LIKELY(v1 op v2))                                                              \
      return nullptr;                                                                  \
    return MakeCheckOpString(v1, v2, names);                                           \
  }
DEFINE_CHECK_OP_IMPL(EQ, ==)
DEFINE_CHECK_OP_IMPL(NE, !=)
DEFINE_CHECK_OP_IMPL(LE, <=)
DEFINE_CHECK_OP_IMPL(LT, <)
DEFINE_CHECK_OP_IMPL(GE, >=)
DEFINE_CHECK_OP_IMPL(GT, >)
#undef DEFINE_CHECK_OP_IMPL

class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  // A failed CHECK: "Check failed: <condition>. ".
  LogMessage(const char* file, int line, const char* condition);
  // A failed comparison check; takes ownership of |result|.
  LogMessage(const char* file, int line, std::string* result);
  LogMessage(const char* file, int line, LogSeverity severity, std::string* result);
  ~LogMessage();

  std::ostream& stream() { return stream_; }
  LogSeverity severity() const { return severity_; }
  std::string str() const { return stream_.str(); }

 private:
  void Init(const char* file, int line);

  LogSeverity severity_;
  std::ostringstream stream_;
  size_t message_start_;
  [[maybe_unused]] const char* file_;
  [[maybe_unused]] const int line_;

  DISALLOW_COPY_AND_ASSIGN(LogMessage);
};

// Appends ": " and the text of a saved errno value.
class ErrnoLogMessage {
 public:
  ErrnoLogMessage(const char* file, int line, LogSeverity severity, SystemErrorCode err);
  ~ErrnoLogMessage();
  std::ostream& stream() { return log_message_.stream(); }

 private:
  SystemErrorCode err_;
  LogMessage log_message_;

  DISALLOW_COPY_AND_ASSIGN(ErrnoLogMessage);
};

// Appends ": ", the description of a CoreServices-style status code and
// " (<code>)".
class OSStatusLogMessage : public LogMessage {
 public:
  OSStatusLogMessage(const char* file, int line, LogSeverity severity, int status);
  ~OSStatusLogMessage();

 private:
  int status_;

  DISALLOW_COPY_AND_ASSIGN(OSStatusLogMessage);
};

// Appends ": ", the description of a kernel return code and its number:
// " (<decimal>)" up to 255, else " (0x<8 hex digits>)".
class MachLogMessage : public LogMessage {
 public:
  MachLogMessage(const char* file, int line, LogSeverity severity, int mach_err);
  ~MachLogMessage();

 private:
  int mach_err_;

  DISALLOW_COPY_AND_ASSIGN(MachLogMessage);
};

// The text the system gives for a status code of the OSStatus error domain.
std::string DescriptionFromOSStatus(int status);

// Turns a streamed expression into a void so it can sit in a ?: branch.
class LogMessageVoidify {
 public:
  LogMessageVoidify() {}
  void operator&(std::ostream&) {}
};

// Writes straight to descriptor 2 without allocating; safe in signal
// handlers and between fork and exec.
void RawLog(int level, const char* message);

}  // namespace logging

#define LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & (stream)

#define LOG_IS_ON(severity) (::logging::ShouldCreateLogMessage(::logging::LOG_##severity))
#define LOG_STREAM(severity) \
  ::logging::LogMessage(__FILE__, __LINE__, ::logging::LOG_##severity).stream()

#define LOG(severity) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity))
#define LOG_IF(severity, condition) \
  LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity) && (condition))

#define VLOG_IS_ON(verboselevel) ((verboselevel) <= ::logging::GetVlogLevel(__FILE__))
#define VLOG_STREAM(verbose_level) \
  ::logging::LogMessage(__FILE__, __LINE__, -(verbose_level)).stream()
#define VLOG(verbose_level) LAZY_STREAM(VLOG_STREAM(verbose_level), VLOG_IS_ON(verbose_level))
#define VLOG_IF(verbose_level, condition) \
  LAZY_STREAM(VLOG_STREAM(verbose_level), VLOG_IS_ON(verbose_level) && (condition))

#define PLOG_STREAM(severity)                                                 \
  ::logging::ErrnoLogMessage(__FILE__, __LINE__, ::logging::LOG_##severity, \
                             ::logging::GetLastSystemErrorCode())             \
      .stream()
#define PLOG(severity) LAZY_STREAM(PLOG_STREAM(severity), LOG_IS_ON(severity))
#define PLOG_IF(severity, condition) \
  LAZY_STREAM(PLOG_STREAM(severity), LOG_IS_ON(severity) && (condition))

#define OSSTATUS_LOG_STREAM(severity, status) \
  ::logging::OSStatusLogMessage(__FILE__, __LINE__, ::logging::LOG_##severity, status).stream()
#define OSSTATUS_LOG(severity, status) \
  LAZY_STREAM(OSSTATUS_LOG_STREAM(severity, status), LOG_IS_ON(severity))
#define OSSTATUS_LOG_IF(severity, condition, status) \
  LAZY_STREAM(OSSTATUS_LOG_STREAM(severity, status), LOG_IS_ON(severity) && (condition))
#define OSSTATUS_DLOG(severity, status) OSSTATUS_LOG(severity, status)

#define MACH_LOG_STREAM(severity, mach_err) \
  ::logging::MachLogMessage(__FILE__, __LINE__, ::logging::LOG_##severity, mach_err).stream()
#define MACH_LOG(severity, mach_err) \
  LAZY_STREAM(MACH_LOG_STREAM(severity, mach_err), LOG_IS_ON(severity))
#define MACH_LOG_IF(severity, condition, mach_err) \
  LAZY_STREAM(MACH_LOG_STREAM(severity, mach_err), LOG_IS_ON(severity) && (condition))
#define MACH_DLOG(severity, mach_err) MACH_LOG(severity, mach_err)

#define VPLOG_STREAM(verbose_level)                                          \
  ::logging::ErrnoLogMessage(__FILE__, __LINE__, -(verbose_level),           \
                             ::logging::GetLastSystemErrorCode())             \
      .stream()
#define VPLOG(verbose_level) \
  LAZY_STREAM(VPLOG_STREAM(verbose_level), VLOG_IS_ON(verbose_level))

#define LOG_ASSERT(condition)                                                       \
  LOG_IF(FATAL, !(condition)) << "Assert failed: " #condition ". "

// Debug logging and debug checks are compiled in everywhere but the shipped
// build (ORBELLE_DCHECKS_OFF), which benchmarks measure as users would run it.
// Off, their arguments still compile but are never evaluated.
#if defined(ORBELLE_DCHECKS_OFF)
#define ORBELLE_EAT_STREAM(stream) LAZY_STREAM(stream, false)
#define DLOG(severity) ORBELLE_EAT_STREAM(LOG_STREAM(severity))
#define DLOG_IF(severity, condition) ORBELLE_EAT_STREAM(LOG_STREAM(severity)) << !(condition)
#define DVLOG(verbose_level) ORBELLE_EAT_STREAM(VLOG_STREAM(verbose_level))
#define DVLOG_IF(verbose_level, condition) \
  ORBELLE_EAT_STREAM(VLOG_STREAM(verbose_level)) << !(condition)
#define DPLOG(severity) ORBELLE_EAT_STREAM(PLOG_STREAM(severity))
#define DPLOG_IF(severity, condition) ORBELLE_EAT_STREAM(PLOG_STREAM(severity)) << !(condition)
#define DVPLOG(verbose_level) ORBELLE_EAT_STREAM(VPLOG_STREAM(verbose_level))
#define DLOG_IS_ON(severity) false
#define DCHECK_IS_ON() 0
#else
#define DLOG(severity) LOG(severity)
#define DLOG_IF(severity, condition) LOG_IF(severity, condition)
#define DVLOG(verbose_level) VLOG(verbose_level)
#define DVLOG_IF(verbose_level, condition) VLOG_IF(verbose_level, condition)
#define DPLOG(severity) PLOG(severity)
#define DPLOG_IF(severity, condition) PLOG_IF(severity, condition)
#define DVPLOG(verbose_level) VPLOG(verbose_level)
#define DLOG_IS_ON(severity) LOG_IS_ON(severity)
#define DCHECK_IS_ON() 1
#endif

#define CHECK(condition)                                                   \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, #condition).stream(), \
              !(condition))

#define PCHECK(condition) \
  LAZY_STREAM(PLOG_STREAM(FATAL), !(condition)) << "Check failed: " #condition ". "

// The switch keeps a trailing "else" from binding to the check's "if".
#define CHECK_OP(name, op, val1, val2)                                                   \
  switch (0)                                                                             \
  case 0:                                                                                \
  default:                                                                               \
    if (std::string* _result =                                                           \
            ::logging::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2))       \
      ::logging::LogMessage(__FILE__, __LINE__, _result).stream()

#define CHECK_EQ(val1, val2) CHECK_OP(EQ, ==, val1, val2)
#define CHECK_NE(val1, val2) CHECK_OP(NE, !=, val1, val2)
#define CHECK_LE(val1, val2) CHECK_OP(LE, <=, val1, val2)
#define CHECK_LT(val1, val2) CHECK_OP(LT, <, val1, val2)
#define CHECK_GE(val1, val2) CHECK_OP(GE, >=, val1, val2)
#define CHECK_GT(val1, val2) CHECK_OP(GT, >, val1, val2)

#if DCHECK_IS_ON()
#define DCHECK(condition)                                                               \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, ::logging::LOG_FATAL).stream(), \
              !(condition))                                                             \
      << "Check failed: " #condition ". "

#define DPCHECK(condition) PCHECK(condition)

#define DCHECK_OP(name, op, val1, val2)                                                  \
  switch (0)                                                                             \
  case 0:                                                                                \
  default:                                                                               \
    if (std::string* _result =                                                           \
            ::logging::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2))       \
      ::logging::LogMessage(__FILE__, __LINE__, ::logging::LOG_FATAL, _result).stream()

#else
#define DCHECK(condition) ORBELLE_EAT_STREAM(LOG_STREAM(FATAL)) << !(condition)
#define DPCHECK(condition) ORBELLE_EAT_STREAM(PLOG_STREAM(FATAL)) << !(condition)
// sizeof keeps the comparison's types checked without running it.
#define DCHECK_OP(name, op, val1, val2) \
  ORBELLE_EAT_STREAM(LOG_STREAM(FATAL))  \
      << sizeof(::logging::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2))
#endif

#define DCHECK_EQ(val1, val2) DCHECK_OP(EQ, ==, val1, val2)
#define DCHECK_NE(val1, val2) DCHECK_OP(NE, !=, val1, val2)
#define DCHECK_LE(val1, val2) DCHECK_OP(LE, <=, val1, val2)
#define DCHECK_LT(val1, val2) DCHECK_OP(LT, <, val1, val2)
#define DCHECK_GE(val1, val2) DCHECK_OP(GE, >=, val1, val2)
#define DCHECK_GT(val1, val2) DCHECK_OP(GT, >, val1, val2)

#define NOTREACHED() DCHECK(false)

#define NOTIMPLEMENTED() LOG(ERROR) << "Not implemented reached in " << __PRETTY_FUNCTION__
#define NOTIMPLEMENTED_LOG_ONCE()                                   \
  do {                                                              \
    static bool logged_once = false;                                \
    LOG_IF(ERROR, !logged_once) << "Not implemented reached in "    \
                                << __PRETTY_FUNCTION__;             \
    logged_once = true;                                             \
  } while (0)

#endif  // BASE_LOGGING_H_
