#include "base/process/launch.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "base/command_line.h"
#include "base/files/scoped_file.h"
#include "base/logging.h"
#include "base/posix/eintr_wrapper.h"
#include "base/posix/safe_strerror.h"
#include "base/threading/thread_restrictions.h"

extern char** environ;

namespace base {

namespace {

// The signals whose handlers the child resets before exec.
const int kSignalsToReset[] = {SIGHUP, SIGINT,  SIGILL, SIGABRT, SIGFPE,
                               SIGBUS, SIGSEGV, SIGSYS, SIGTERM};

void SetSignalMaskOrDie(const sigset_t* new_sigmask, sigset_t* old_sigmask) {
  if (pthread_sigmask(SIG_SETMASK, new_sigmask, old_sigmask) != 0) {
    logging::RawLog(
        logging::LOG_FATAL,
        "Check failed: pthread_sigmask(SIG_SETMASK, &new_sigmask, &old_sigmask) == 0\n");
  }
}

void ResetChildSignalHandlersToDefaults() {
  for (int sig : kSignalsToReset)
    signal(sig, SIG_DFL);
}

// Whether |fd| must stay open in the child.
bool IsKeptDescriptor(int fd, const InjectiveMultimap& kept, int error_fd) {
  if (fd == error_fd)
    return true;
  for (const InjectionArc& arc : kept) {
    if (arc.dest == fd)
      return true;
  }
  return false;
}

// Closes every descriptor from 3 up that is neither a target of |kept| nor
// |error_fd|. Async-signal-safe.
void CloseInheritedDescriptors(const InjectiveMultimap& kept, int error_fd) {
  unsigned int low = STDERR_FILENO + 1;
  for (;;) {
    // The smallest kept descriptor at or above |low|.
    long next_keep = error_fd >= static_cast<int>(low) ? error_fd : -1;
    for (const InjectionArc& arc : kept) {
      if (arc.dest >= static_cast<int>(low) && (next_keep < 0 || arc.dest < next_keep))
        next_keep = arc.dest;
    }
    unsigned int high = next_keep < 0 ? ~0U : static_cast<unsigned int>(next_keep);
    if (high > low) {
      if (syscall(SYS_close_range, low, high - 1, 0) != 0) {
        // Older kernels lack close_range: close one by one.
        const size_t max_fds = GetMaxFds();
        for (size_t fd = low; fd < max_fds && fd < high; ++fd) {
          if (!IsKeptDescriptor(static_cast<int>(fd), kept, error_fd))
            close(static_cast<int>(fd));
        }
      }
    }
    if (next_keep < 0)
      return;
    low = static_cast<unsigned int>(next_keep) + 1;
  }
}

// A null-terminated array of pointers into |argv|, which must outlive it.
std::unique_ptr<char*[]> MakeArgvArray(const std::vector<std::string>& argv) {
  std::unique_ptr<char*[]> argv_cstr(new char*[argv.size() + 1]);
  for (size_t i = 0; i < argv.size(); i++)
    argv_cstr[i] = const_cast<char*>(argv[i].c_str());
  argv_cstr[argv.size()] = nullptr;
  return argv_cstr;
}

// The child's environment, or null to keep ours.
std::unique_ptr<char*[]> MakeChildEnvironment(const LaunchOptions& options) {
  const char* const empty_environ = nullptr;
  const char* const* base_environ = options.clear_environment ? &empty_environ : environ;
  if (!options.environment_changes.empty())
    return AlterEnvironment(base_environ, options.environment_changes);
  if (options.clear_environment)
    return AlterEnvironment(&empty_environ, EnvironmentMap());
  return nullptr;
}

// Owns the attributes and file actions of one posix_spawnp call.
class PosixSpawnRequest {
 public:
  PosixSpawnRequest() {
    ok_ = Verify(posix_spawnattr_init(&attr_), "posix_spawnattr_init(&attr_)") &&
          Verify(posix_spawn_file_actions_init(&file_actions_),
                 "posix_spawn_file_actions_init(&file_actions_)");
  }
  ~PosixSpawnRequest() {
    posix_spawn_file_actions_destroy(&file_actions_);
    posix_spawnattr_destroy(&attr_);
  }
  PosixSpawnRequest(const PosixSpawnRequest&) = delete;
  PosixSpawnRequest& operator=(const PosixSpawnRequest&) = delete;

  void SetNewProcessGroup() {
    ok_ = ok_ && Verify(posix_spawnattr_setpgroup(&attr_, 0), "posix_spawnattr_setpgroup(&attr_, 0)");
    flags_ |= POSIX_SPAWN_SETPGROUP;
  }
  void Dup2(int filedes, int newfiledes) {
    ok_ = ok_ && Verify(posix_spawn_file_actions_adddup2(&file_actions_, filedes, newfiledes),
                        "posix_spawn_file_actions_adddup2(&file_actions_, filedes, newfiledes)");
  }
  void Close(int filedes) {
    ok_ = ok_ && Verify(posix_spawn_file_actions_addclose(&file_actions_, filedes),
                        "posix_spawn_file_actions_addclose(&file_actions_, filedes)");
  }
  void CloseFrom(int from) {
    ok_ = ok_ && Verify(posix_spawn_file_actions_addclosefrom_np(&file_actions_, from),
                        "posix_spawn_file_actions_addclosefrom_np(&file_actions_, from)");
  }
  void Open(int filedes, const char* path, int oflag) {
    ok_ = ok_ && Verify(posix_spawn_file_actions_addopen(&file_actions_, filedes, path, oflag, 0),
                        "posix_spawn_file_actions_addopen(&file_actions_, filedes, path, oflag, 0)");
  }

  // Applies the flags; false when any set-up call failed.
  bool Finish() {
    ok_ = ok_ && Verify(posix_spawnattr_setflags(&attr_, flags_),
                        "posix_spawnattr_setflags(&attr_, flags_)");
    return ok_;
  }

  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* file_actions() const { return &file_actions_; }

 private:
  static bool Verify(int rv, const char* call) {
    DCHECK_EQ(rv, 0) << call << ": -" << rv << " " << safe_strerror(rv);
    return rv == 0;
  }

  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t file_actions_;
  short flags_ = 0;
  bool ok_ = false;
};

// With |options.wait|, blocks until the launched child exits.
void WaitIfAsked(pid_t pid, const LaunchOptions& options) {
  if (!options.wait)
    return;
  ThreadRestrictions::AssertIOAllowed();
  pid_t ret = HANDLE_EINTR(waitpid(pid, nullptr, 0));
  DPCHECK(ret > 0);
}

// What the child needs after fork, all made beforehand.
struct ChildState {
  char* const* argv;
  const char* executable_path;
  char** new_environ;              // Null: keep ours.
  InjectiveMultimap* fd_shuffle1;  // Consumed by the shuffle.
  InjectiveMultimap* fd_shuffle2;  // Kept: tells which targets survive.
  int error_fd;
  const sigset_t* old_sigset;
};

// The child's side of a launch: set up, exec, and on failure report errno
// through the error pipe and exit with 127.
[[noreturn]] void RunChild(const LaunchOptions& options, const ChildState& child) {
  // Only async-signal-safe calls here: other threads of the
  // parent may have held locks at the moment of fork.
  int null_fd = HANDLE_EINTR(open("/dev/null", O_RDONLY));
  if (null_fd < 0) {
    logging::RawLog(logging::LOG_ERROR, "Failed to open /dev/null");
    _exit(127);
  }
  int new_fd = HANDLE_EINTR(dup2(null_fd, STDIN_FILENO));
  if (new_fd != STDIN_FILENO) {
    logging::RawLog(logging::LOG_ERROR, "Failed to dup /dev/null for stdin");
    _exit(127);
  }

  if (options.new_process_group) {
    if (setpgid(0, 0) < 0) {
      logging::RawLog(logging::LOG_ERROR, "setpgid failed");
      _exit(127);
    }
  }

  if (options.rlimits_to_raise) {
    for (int resource : *options.rlimits_to_raise) {
      struct rlimit limit;
      if (getrlimit(resource, &limit) < 0) {
        logging::RawLog(logging::LOG_WARNING, "getrlimit failed");
      } else if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(resource, &limit) < 0)
          logging::RawLog(logging::LOG_WARNING, "setrlimit failed");
      }
    }
  }

  ResetChildSignalHandlersToDefaults();
  SetSignalMaskOrDie(child.old_sigset, nullptr);

  if (options.fd_mappings) {
    // Fits in the capacity reserved above: no allocation.
    for (const auto& value : *options.fd_mappings) {
      child.fd_shuffle1->push_back(InjectionArc(value.first, value.second, false));
      child.fd_shuffle2->push_back(InjectionArc(value.first, value.second, false));
    }
  }

  if (child.new_environ)
    environ = child.new_environ;

  FileDescriptorTableInjection delegate;
  if (!PerformInjectiveMultimapDestructive(child.fd_shuffle1, &delegate))
    _exit(127);

  CloseInheritedDescriptors(*child.fd_shuffle2, child.error_fd);

  // A descriptor mapped onto itself was not moved, so it still carries
  // its close-on-exec flag; the caller asked for it to be kept.
  for (const InjectionArc& arc : *child.fd_shuffle2) {
    if (arc.source == arc.dest) {
      int fd_flags = fcntl(arc.dest, F_GETFD);
      if (fd_flags != -1 && (fd_flags & FD_CLOEXEC))
        fcntl(arc.dest, F_SETFD, fd_flags & ~FD_CLOEXEC);
    }
  }

  if (!options.current_directory.empty()) {
    if (chdir(options.current_directory.value().c_str()) != 0)
      logging::RawLog(logging::LOG_FATAL, "Check failed: chdir(current_directory) == 0\n");
  }

  if (options.pre_exec_delegate)
    options.pre_exec_delegate->RunBeforeExec();

  execvp(child.executable_path, child.argv);

  int exec_errno = errno;
  HANDLE_EINTR(write(child.error_fd, &exec_errno, sizeof(exec_errno)));
  logging::RawLog(logging::LOG_ERROR, "LaunchProcess: failed to execvp:");
  logging::RawLog(logging::LOG_ERROR, child.argv[0]);
  _exit(127);
}

}  // namespace

const Feature kMacLaunchProcessPosixSpawn{"MacLaunchProcessPosixSpawn",
                                          FEATURE_ENABLED_BY_DEFAULT};

LaunchOptions::LaunchOptions()
    : wait(false),
      clear_environment(false),
      fd_mappings(nullptr),
      rlimits_to_raise(nullptr),
      new_process_group(false),
      pre_exec_delegate(nullptr) {}

LaunchOptions::LaunchOptions(const LaunchOptions& other) = default;

LaunchOptions::~LaunchOptions() = default;

size_t GetMaxFds() {
  rlim_t max_fds;
  struct rlimit nofile;
  if (getrlimit(RLIMIT_NOFILE, &nofile)) {
    // Unknown: assume the traditional default.
    max_fds = 256;
    logging::RawLog(logging::LOG_ERROR, "getrlimit(RLIMIT_NOFILE) failed");
  } else {
    max_fds = nofile.rlim_cur;
  }
  if (max_fds > INT_MAX)
    max_fds = INT_MAX;
  return static_cast<size_t>(max_fds);
}

Process LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options) {
  return LaunchProcess(cmdline.argv(), options);
}

Process LaunchProcess(const std::vector<std::string>& argv, const LaunchOptions& options) {
  if (argv.empty()) {
    LOG(ERROR) << "LaunchProcess: empty argument vector";
    return Process();
  }

  if (FeatureList::IsEnabled(kMacLaunchProcessPosixSpawn) && !options.pre_exec_delegate &&
      options.current_directory.empty()) {
    return LaunchProcessPosixSpawn(argv, options);
  }

  // Everything the child needs is allocated here, before fork: the child may
  // not allocate.
  InjectiveMultimap fd_shuffle1;
  InjectiveMultimap fd_shuffle2;
  int highest_mapped_fd = STDERR_FILENO;
  if (options.fd_mappings) {
    fd_shuffle1.reserve(options.fd_mappings->size());
    fd_shuffle2.reserve(options.fd_mappings->size());
    for (const auto& mapping : *options.fd_mappings)
      highest_mapped_fd = std::max(highest_mapped_fd, std::max(mapping.first, mapping.second));
  }

  std::unique_ptr<char*[]> argv_cstr = MakeArgvArray(argv);
  std::unique_ptr<char*[]> new_environ = MakeChildEnvironment(options);

  const char* executable_path =
      !options.exec_path.empty() ? options.exec_path.value().c_str() : argv_cstr[0];

  // The child reports a failed exec through this pipe; a successful exec
  // closes it. The write end sits above every mapped descriptor so that the
  // shuffle cannot overwrite it.
  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) {
    DPLOG(ERROR) << "pipe";
    return Process();
  }
  ScopedFD error_read(error_pipe[0]);
  ScopedFD error_write(fcntl(error_pipe[1], F_DUPFD_CLOEXEC, highest_mapped_fd + 1));
  close(error_pipe[1]);
  if (!error_write.is_valid()) {
    DPLOG(ERROR) << "fcntl(F_DUPFD_CLOEXEC)";
    return Process();
  }
  const int error_fd = error_write.get();

  sigset_t full_sigset;
  sigfillset(&full_sigset);
  sigset_t old_sigset;
  // No handler may run in the child before the handlers are reset.
  SetSignalMaskOrDie(&full_sigset, &old_sigset);

  pid_t pid = fork();

  if (pid == 0) {
    ChildState child = {argv_cstr.get(), executable_path, new_environ.get(), &fd_shuffle1,
                        &fd_shuffle2,    error_fd,        &old_sigset};
    RunChild(options, child);
  }

  // Parent.
  const int fork_errno = errno;
  SetSignalMaskOrDie(&old_sigset, nullptr);
  error_write.reset();

  if (pid < 0) {
    errno = fork_errno;
    DPLOG(ERROR) << "fork";
    return Process();
  }

  // End of file: the exec happened. Four bytes: it failed with that errno.
  int exec_errno = 0;
  ssize_t got = HANDLE_EINTR(read(error_read.get(), &exec_errno, sizeof(exec_errno)));
  if (got == static_cast<ssize_t>(sizeof(exec_errno))) {
    HANDLE_EINTR(waitpid(pid, nullptr, 0));
    LOG(ERROR) << "LaunchProcess: failed to execvp " << executable_path << ": "
               << safe_strerror(exec_errno);
    return Process();
  }

  WaitIfAsked(pid, options);

  return Process(pid);
}

Process LaunchProcessPosixSpawn(const std::vector<std::string>& argv,
                                const LaunchOptions& options) {
  DCHECK(!options.pre_exec_delegate) << "LaunchProcessPosixSpawn does not support PreExecDelegate";
  DCHECK(options.current_directory.empty())
      << "LaunchProcessPosixSpawn does not support current_directory";
  if (argv.empty())
    return Process();

  PosixSpawnRequest request;
  if (options.new_process_group)
    request.SetNewProcessGroup();

  // Only the mapped descriptors (and stdout, stderr) may reach the child.
  // Sources first go above every number involved, so that mappings which
  // overwrite each other's sources (a swap) still land right; then
  // everything from 3 up is closed around the targets.
  const FileHandleMappingVector empty_mappings;
  const FileHandleMappingVector& mappings =
      options.fd_mappings ? *options.fd_mappings : empty_mappings;
  int staging = STDERR_FILENO + 1;
  for (const auto& mapping : mappings)
    staging = std::max(staging, std::max(mapping.first, mapping.second) + 1);
  bool stdio_mapped[3] = {false, false, false};
  for (size_t i = 0; i < mappings.size(); ++i)
    request.Dup2(mappings[i].first, staging + static_cast<int>(i));
  for (int fd = STDERR_FILENO + 1; fd < staging; ++fd)
    request.Close(fd);
  for (size_t i = 0; i < mappings.size(); ++i) {
    const int target = mappings[i].second;
    if (target >= 0 && target <= STDERR_FILENO)
      stdio_mapped[target] = true;
    request.Dup2(staging + static_cast<int>(i), target);
  }
  if (!stdio_mapped[STDIN_FILENO])
    request.Open(STDIN_FILENO, "/dev/null", O_RDONLY);
  request.CloseFrom(staging);
  if (!request.Finish())
    return Process();

  std::unique_ptr<char*[]> argv_cstr = MakeArgvArray(argv);
  std::unique_ptr<char*[]> new_environ = MakeChildEnvironment(options);
  const char* path =
      !options.exec_path.empty() ? options.exec_path.value().c_str() : argv_cstr[0];

  pid_t pid;
  int rv = posix_spawnp(&pid, path, request.file_actions(), request.attr(), argv_cstr.get(),
                        new_environ ? new_environ.get() : environ);
  if (rv != 0) {
    LOG(ERROR) << "posix_spawnp(" << path << "): -" << rv << " " << safe_strerror(rv);
    return Process();
  }

  WaitIfAsked(pid, options);
  return Process(pid);
}

bool FileDescriptorTableInjection::Duplicate(int* result, int fd) {
  *result = HANDLE_EINTR(dup(fd));
  return *result >= 0;
}

bool FileDescriptorTableInjection::Move(int src, int dest) {
  return HANDLE_EINTR(dup2(src, dest)) != -1;
}

void FileDescriptorTableInjection::Close(int fd) {
  int ret = close(fd);
  if (ret != 0 && errno != EINTR)
    DPCHECK(ret == 0);
}

bool PerformInjectiveMultimapDestructive(InjectiveMultimap* m, InjectionDelegate* delegate) {
  static const size_t kMaxExtraFDs = 16;
  int extra_fds[kMaxExtraFDs];
  unsigned next_extra_fd = 0;

  // Runs between fork and exec: no allocation, no locks.
  for (auto i = m->begin(); i != m->end(); ++i) {
    int temp_fd = -1;

    // Two arcs with the same target cannot both be honoured.
    for (auto j = i + 1; j != m->end(); ++j) {
      DCHECK(i->dest != j->dest) << "Both fd " << i->source << " and " << j->source << " map to "
                                 << i->dest;
    }

    const bool is_identity = i->source == i->dest;

    for (auto j = i + 1; j != m->end(); ++j) {
      if (!is_identity && i->dest == j->source) {
        // j's source is about to be overwritten: save it first.
        if (temp_fd == -1) {
          if (!delegate->Duplicate(&temp_fd, i->dest))
            return false;
          if (next_extra_fd < kMaxExtraFDs) {
            extra_fds[next_extra_fd++] = temp_fd;
          } else {
            logging::RawLog(logging::LOG_ERROR,
                            "PerformInjectiveMultimapDestructive overflowed extra_fds. "
                            "Leaking file descriptors!");
          }
        }

        j->source = temp_fd;
        j->close = false;
      }

      if (i->close && i->source == j->dest)
        i->close = false;

      if (i->close && i->source == j->source) {
        // The last user of a source closes it.
        i->close = false;
        j->close = true;
      }
    }

    if (!is_identity) {
      if (!delegate->Move(i->source, i->dest))
        return false;
    }

    if (!is_identity && i->close)
      delegate->Close(i->source);
  }

  for (unsigned i = 0; i < next_extra_fd; i++)
    delegate->Close(extra_fds[i]);

  return true;
}

}  // namespace base
