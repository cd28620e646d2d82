/*
 * Builds each log line in a string stream and sends it out when the message object is destroyed. A
 * LogMessage constructor writes the prefix, the caller streams its text, and the destructor sends
 * the finished line to stderr, the system log or the log file as the destination bits say, then
 * ends the process if the severity is fatal. The derived classes and the errno wrapper add an
 * error description just before that. Levels, destination and prefix items are plain process-wide
 * globals, while the file handle and its name are used under LoggingLock. Initialisation is
 * optional, as the globals start with working defaults.
 */
#include "base/logging.h"

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <iomanip>

#include "base/base_switches.h"
#include "base/command_line.h"
#include "base/debug/activity_tracker.h"
#include "base/debug/alias.h"
#include "base/debug/debugger.h"
#include "base/debug/stack_trace.h"
#include "base/posix/safe_strerror.h"
#include "base/posix/system_log.h"
#include "base/threading/platform_thread.h"
#include "base/vlog.h"
#include "platform/mach/mach_error.h"

namespace logging {

namespace {

// Indexed by severity, so the order must follow LOG_INFO (0) to LOG_FATAL (3).
const char* const kLogSeverityNames[LOG_NUM_SEVERITIES] = {"INFO", "WARNING", "ERROR",
                                                           "FATAL"};

// Verbose messages have negative severities, so with no verbose table a value of -2 lets VLOG
// levels up to 2 through.
int g_min_log_level = 0;
int g_logging_destination = LOG_DEFAULT;
bool g_log_process_id = false;
bool g_log_thread_id = false;
bool g_log_timestamp = true;
bool g_log_tickcount = false;

// Null until a name is set; InitializeLogFileHandle falls back to debug.log only in that case.
std::string* g_log_file_name = nullptr;
FILE* g_log_file = nullptr;

LogAssertHandlerFunction log_assert_handler = nullptr;

// The table replaced by a second initialisation stays alive: other threads
// may still be reading it.
VlogInfo* g_vlog_info = nullptr;
VlogInfo* g_vlog_info_prev = nullptr;

// Serialises the log file, its name and re-initialisation.
class LoggingLock {
 public:
  LoggingLock() { LockLogging(); }
  ~LoggingLock() { UnlockLogging(); }

  // The first call fixes the lock mode for the rest of the process. Later calls change nothing, so
  // a second initialisation cannot swap the mutex while another thread holds it.
  static void Init(int lock_mode) {
    if (initialized_)
      return;
    lock_mode_ = lock_mode;
    if (lock_mode_ == LOG_LOCK_LOCK_IMPL) {
      log_lock_ = new pthread_mutex_t;
      pthread_mutex_init(log_lock_, nullptr);
    }
    initialized_ = true;
  }
  static bool initialized() { return initialized_; }

 private:
  static void LockLogging() {
    // Neither mutex is recursive, so code holding the lock must not emit a message bound for the
    // log file.
    pthread_mutex_lock(lock_mode_ == LOG_LOCK_LOCK_IMPL ? log_lock_ : &log_mutex_);
  }
  static void UnlockLogging() {
    pthread_mutex_unlock(lock_mode_ == LOG_LOCK_LOCK_IMPL ? log_lock_ : &log_mutex_);
  }

  static bool initialized_;
  static int lock_mode_;
  static pthread_mutex_t* log_lock_;
  // Statically initialised, so it can be locked before Init has run.
  static pthread_mutex_t log_mutex_;
};

bool LoggingLock::initialized_ = false;
int LoggingLock::lock_mode_ = LOG_LOCK_GLOBAL_MUTEX;
pthread_mutex_t* LoggingLock::log_lock_ = nullptr;
pthread_mutex_t LoggingLock::log_mutex_ = PTHREAD_MUTEX_INITIALIZER;

// Called with the logging lock held.
bool InitializeLogFileHandle() {
  // An open handle is reused whatever the current name is, so a caller that changes the name must
  // close the file first.
  if (g_log_file)
    return true;
  if (!g_log_file_name)
    g_log_file_name = new std::string("debug.log");
  // Append mode keeps earlier contents. On failure the handle stays null, so the next message
  // bound for the file tries again.
  g_log_file = fopen(g_log_file_name->c_str(), "a");
  return g_log_file != nullptr;
}

void CloseLogFileUnlocked() {
  if (!g_log_file)
    return;
  fclose(g_log_file);
  g_log_file = nullptr;
}

// Standard error is unusable when it is missing or is the null device; a
// pipe or a regular file counts as usable.
bool StderrIsUnusable() {
  struct stat stderr_stat;
  if (fstat(fileno(stderr), &stderr_stat) != 0)
    return true;
  if (!S_ISCHR(stderr_stat.st_mode))
    return false;
  struct stat dev_null_stat;
  if (stat("/dev/null", &dev_null_stat) != 0)
    return true;
  // Compares device numbers, so the null device is recognised by what it is and not by a path. A
  // terminal has a different number and stays usable.
  return !S_ISCHR(dev_null_stat.st_mode) || stderr_stat.st_rdev == dev_null_stat.st_rdev;
}

// On Linux the system console facility is syslog. Its priorities are the
// level numbers the console facility uses: 7 verbose, 6 info, 4 warning,
// 3 error, 2 fatal, 5 anything else.
void SendToSystemLog(int severity, const std::string& text) {
  int priority;
  if (severity < 0)
    priority = 7;
  else if (severity == LOG_INFO)
    priority = 6;
  else if (severity == LOG_WARNING)
    priority = 4;
  else if (severity == LOG_ERROR)
    priority = 3;
  else if (severity == LOG_FATAL)
    priority = 2;
  else
    priority = 5;
  base::WriteToSystemLog(priority, text);
}

uint64_t TickCount() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Nanoseconds on the monotonic clock, which setting the wall clock does not move: 2 s and 5 ns
  // give 2000000005.
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec);
}

// Async-signal-safe: retries after EINTR and short writes, stops at any
// other error.
void WriteAllToStderr(const char* data, size_t length) {
  size_t written = 0;
  while (written < length) {
    ssize_t rv = write(STDERR_FILENO, data + written, length - written);
    if (rv < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    // If 4 of 10 bytes went out, the next pass writes 6 bytes from data + 4.
    written += static_cast<size_t>(rv);
  }
}

}  // namespace

LoggingSettings::LoggingSettings()
    : logging_dest(LOG_DEFAULT),
      log_file(nullptr),
      lock_log(LOG_LOCK_GLOBAL_MUTEX),
      delete_old(APPEND_TO_OLD_LOG_FILE) {}

bool BaseInitLoggingImpl_built_with_NDEBUG(const LoggingSettings& settings) {
  // Logging works before the process command line exists; the verbose
  // switches are applied once it does.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
    if (command_line->HasSwitch(switches::kV) || command_line->HasSwitch(switches::kVModule)) {
      InitVlogInfo(command_line->GetSwitchValueASCII(switches::kV),
                   command_line->GetSwitchValueASCII(switches::kVModule));
    }
  }

  g_logging_destination = settings.logging_dest;
  // Without a file destination there is nothing to open, and a file opened by an earlier call is
  // left open.
  if (!(g_logging_destination & LOG_TO_FILE))
    return true;

  // The mutex must exist before the lock object on the next line takes it.
  LoggingLock::Init(settings.lock_log);
  LoggingLock logging_lock;
  // Closing first makes InitializeLogFileHandle below open the new name; otherwise it would return
  // early with the old handle.
  CloseLogFileUnlocked();

  if (!g_log_file_name)
    g_log_file_name = new std::string();
  *g_log_file_name = settings.log_file ? settings.log_file : "";
  if (settings.delete_old == DELETE_OLD_LOG_FILE)
    unlink(g_log_file_name->c_str());

  return InitializeLogFileHandle();
}

void SetMinLogLevel(int level) {
  // Capped at LOG_FATAL so that this setter cannot filter out fatal messages: a level of 10 is
  // stored as 3.
  g_min_log_level = std::min(LOG_FATAL, level);
}

int GetMinLogLevel() {
  return g_min_log_level;
}

bool ShouldCreateLogMessage(int severity) {
  if (severity < g_min_log_level)
    return false;
  // With no destination set, errors still pass because the LogMessage destructor writes them to
  // stderr anyway.
  return g_logging_destination != LOG_NONE || severity >= LOG_ERROR;
}

int GetVlogVerbosity() {
  // Turns the minimum level into a verbose level: -2 gives 2, 0 gives 0, and 1 or more gives -1,
  // which turns off VLOG(0) as well.
  return std::max(-1, LOG_INFO - GetMinLogLevel());
}

int GetVlogLevelHelper(const char* file, size_t N) {
  DCHECK_GT(N, 0U);
  VlogInfo* vlog_info = g_vlog_info;
  // N counts the terminating null, so "a.cc" arrives with N = 5 and is looked up as 4 characters.
  // Without a table the global minimum level decides.
  return vlog_info ? vlog_info->GetVlogLevel(base::StringPiece(file, N - 1))
                   : GetVlogVerbosity();
}

void InitVlogInfo(const std::string& v_switch, const std::string& vmodule_switch) {
  // The first call leaves the previous table null and the second fills it, so a third call fails
  // here and does not drop a table that may still be in use.
  CHECK(!g_vlog_info_prev);
  g_vlog_info_prev = g_vlog_info;
  g_vlog_info = new VlogInfo(v_switch, vmodule_switch, &g_min_log_level);
}

void SetLogItems(bool enable_process_id, bool enable_thread_id, bool enable_timestamp,
                 bool enable_tickcount) {
  g_log_process_id = enable_process_id;
  g_log_thread_id = enable_thread_id;
  g_log_timestamp = enable_timestamp;
  g_log_tickcount = enable_tickcount;
}

void SetLogAssertHandler(LogAssertHandlerFunction handler) {
  // A null handler brings back the default ending, BreakDebugger.
  log_assert_handler = handler;
}

SystemErrorCode GetLastSystemErrorCode() {
  return errno;
}

std::string SystemErrorCodeToString(SystemErrorCode error_code) {
  return base::safe_strerror(error_code);
}

// Being a non-template, this overload wins over the templates for a nullptr operand.
void MakeCheckOpValueString(std::ostream* os, std::nullptr_t) {
  (*os) << "nullptr";
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : severity_(severity), file_(file), line_(line) {
  // Init reads severity_ to choose the name in the prefix, so the initialiser list has to set it
  // first.
  Init(file, line);
}

LogMessage::LogMessage(const char* file, int line, const char* condition)
    : severity_(LOG_FATAL), file_(file), line_(line) {
  Init(file, line);
  stream_ << "Check failed: " << condition << ". ";
}

LogMessage::LogMessage(const char* file, int line, std::string* result)
    : severity_(LOG_FATAL), file_(file), line_(line) {
  Init(file, line);
  stream_ << "Check failed: " << *result;
  // Ownership of the string ends here, so the caller must not use it again.
  delete result;
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity, std::string* result)
    : severity_(severity), file_(file), line_(line) {
  Init(file, line);
  stream_ << "Check failed: " << *result;
  delete result;
}

LogMessage::~LogMessage() {
  // The trace goes into the stream before the text is taken from it, so each destination receives
  // it. It is left out under a debugger.
  if (severity_ == LOG_FATAL && !base::debug::BeingDebugged()) {
    base::debug::StackTrace trace;
    stream_ << std::endl;
    trace.OutputToStream(&stream_);
  }
  stream_ << std::endl;
  std::string str_newline(stream_.str());

  if (g_logging_destination & LOG_TO_SYSTEM_DEBUG_LOG) {
    // When stderr is missing or is the null device, the line goes to the system log as well; the
    // write below is still made.
    if (StderrIsUnusable())
      SendToSystemLog(severity_, str_newline);
    fwrite(str_newline.data(), str_newline.size(), 1, stderr);
    fflush(stderr);
  } else if (severity_ >= LOG_ERROR) {
    // Errors reach stderr even when it is not a chosen destination.
    fwrite(str_newline.data(), str_newline.size(), 1, stderr);
    fflush(stderr);
  }

  if (g_logging_destination & LOG_TO_FILE) {
    if (!LoggingLock::initialized())
      LoggingLock::Init(LOG_LOCK_GLOBAL_MUTEX);
    // Held only for this block, so an assert handler called further down can log to the file
    // without deadlocking.
    LoggingLock logging_lock;
    if (InitializeLogFileHandle()) {
      fwrite(str_newline.data(), str_newline.size(), 1, g_log_file);
      // Flushed for each message so that the line has left this process's buffer before a possible
      // crash.
      fflush(g_log_file);
    }
  }

  if (severity_ == LOG_FATAL) {
    base::debug::GlobalActivityTracker* tracker = base::debug::GlobalActivityTracker::Get();
    if (tracker)
      tracker->RecordLogMessage(str_newline);

    // Keep the message on the stack so that a crash dump holds it.
    char str_stack[1024];
    // Copies at most 1024 characters, so a longer message is cut.
    str_newline.copy(str_stack, arraysize(str_stack));
    base::debug::Alias(str_stack);

    if (log_assert_handler) {
      // The handler gets the whole line, including the prefix, any stack trace and the final
      // newline.
      log_assert_handler(std::string(stream_.str()));
      // A handler that returns must not let execution go on past a failed
      // check: the caller's state is already known to be broken.
      fflush(stderr);
      _exit(1);
    }
    base::debug::BreakDebugger();
  }
}

void LogMessage::Init(const char* file, int line) {
  base::StringPiece filename(file);
  // Either separator ends the directory part, so both dir\win.cc and dir/win.cc become win.cc.
  size_t last_slash_pos = filename.find_last_of("\\/");
  if (last_slash_pos != base::StringPiece::npos)
    filename.remove_prefix(last_slash_pos + 1);

  stream_ << '[';
  if (g_log_process_id)
    stream_ << getpid() << ':';
  if (g_log_thread_id)
    stream_ << base::PlatformThread::CurrentId() << ':';
  if (g_log_timestamp) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    time_t t = tv.tv_sec;
    struct tm local_time;
    localtime_r(&t, &local_time);
    // The width applies to one output at a time and is set again for each field, while the zero
    // fill persists. 3 July, 14:05:09 and 42 microseconds prints as 0703/140509.000042, with 1
    // added because tm_mon counts from 0.
    stream_ << std::setfill('0') << std::setw(2) << 1 + local_time.tm_mon << std::setw(2)
            << local_time.tm_mday << '/' << std::setw(2) << local_time.tm_hour << std::setw(2)
            << local_time.tm_min << std::setw(2) << local_time.tm_sec << '.' << std::setw(6)
            << tv.tv_usec << ':';
  }
  if (g_log_tickcount)
    stream_ << TickCount() << ':';
  // Guards the index into the name table. Negative severities print their verbose level, so -3
  // gives VERBOSE3.
  if (severity_ >= 0 && severity_ < LOG_NUM_SEVERITIES)
    stream_ << kLogSeverityNames[severity_];
  else if (severity_ < 0)
    stream_ << "VERBOSE" << -severity_;
  else
    stream_ << "UNKNOWN";
  stream_ << ":" << filename << "(" << line << ")] ";

  message_start_ = stream_.str().length();
}

ErrnoLogMessage::ErrnoLogMessage(const char* file, int line, LogSeverity severity,
                                 SystemErrorCode err)
    : err_(err), log_message_(file, line, severity) {}

ErrnoLogMessage::~ErrnoLogMessage() {
  // This body runs before the log_message_ member is destroyed, so the error text is added before
  // the line is emitted.
  stream() << ": " << base::safe_strerror(err_);
}

OSStatusLogMessage::OSStatusLogMessage(const char* file, int line, LogSeverity severity,
                                       int status)
    : LogMessage(file, line, severity), status_(status) {}

OSStatusLogMessage::~OSStatusLogMessage() {
  // A derived destructor runs before the base one, which emits the line, so this text still gets
  // into it.
  stream() << ": " << DescriptionFromOSStatus(status_) << " (" << status_ << ")";
}

MachLogMessage::MachLogMessage(const char* file, int line, LogSeverity severity, int mach_err)
    : LogMessage(file, line, severity), mach_err_(mach_err) {}

MachLogMessage::~MachLogMessage() {
  char code[16];
  // The unsigned cast sends negative codes to the hex form, so -1 prints as (0xffffffff). The
  // longest result is 13 characters plus the null, which fits the 16 bytes.
  snprintf(code, sizeof(code), static_cast<unsigned>(mach_err_) <= 255 ? " (%d)" : " (0x%08x)",
           mach_err_);
  stream() << ": " << mach_error_string(mach_err_) << code;
}

// The wording of the system's generic description for an OSStatus error.
std::string DescriptionFromOSStatus(int status) {
  return "The operation couldn\u2019t be completed. (OSStatus error " + std::to_string(status) +
         ".)";
}

void RawLog(int level, const char* message) {
  if (level < g_min_log_level || !message)
    return;
  const size_t message_len = strlen(message);
  WriteAllToStderr(message, message_len);
  // The length test keeps an empty message from being indexed at -1; such a message writes
  // nothing.
  if (message_len > 0 && message[message_len - 1] != '\n')
    WriteAllToStderr("\n", 1);
  if (level == LOG_FATAL)
    base::debug::BreakDebugger();
}

}  // namespace logging
