#ifndef BASE_PROCESS_LAUNCH_H_
#define BASE_PROCESS_LAUNCH_H_

#include <stddef.h>

#include <string>
#include <utility>
#include <vector>

#include "base/environment.h"
#include "base/feature_list.h"
#include "base/files/file_path.h"
#include "base/process/process.h"

namespace base {

class CommandLine;

// (source descriptor in the parent, target descriptor in the child).
typedef std::vector<std::pair<int, int>> FileHandleMappingVector;

struct LaunchOptions {
  // Runs in the child just before exec; may use only async-signal-safe
  // calls.
  class PreExecDelegate {
   public:
    PreExecDelegate() = default;
    virtual ~PreExecDelegate() = default;
    PreExecDelegate(const PreExecDelegate&) = delete;
    PreExecDelegate& operator=(const PreExecDelegate&) = delete;

    virtual void RunBeforeExec() = 0;
  };

  LaunchOptions();
  LaunchOptions(const LaunchOptions&);
  ~LaunchOptions();

  // Waits for the child to exit before returning.
  bool wait;

  FilePath current_directory;

  // Variables to set in the child; an empty value removes one.
  EnvironmentMap environment_changes;
  // Starts from an empty environment instead of ours.
  bool clear_environment;

  // The descriptors the child receives, at which numbers (not owned). Only
  // these, stdout and stderr stay open in the child; stdin reads /dev/null
  // unless mapped.
  const FileHandleMappingVector* fd_mappings;

  // Resources whose soft limit is raised to the hard limit (not owned).
  const std::vector<int>* rlimits_to_raise;

  // Makes the child the leader of a new process group.
  bool new_process_group;

  // The file to run instead of argv[0]; argv[0] is still the program name.
  FilePath exec_path;

  PreExecDelegate* pre_exec_delegate;
};

// Launches through posix_spawnp when the options allow it; otherwise, or
// when disabled, through fork and exec.
extern const Feature kMacLaunchProcessPosixSpawn;

// Starts a child process. A program that cannot be run (not found, not
// executable) gives an invalid process; the reason is logged.
Process LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options);
Process LaunchProcess(const std::vector<std::string>& argv, const LaunchOptions& options);

// The spawn path of LaunchProcess(), which calls it: the options may have
// no pre-exec delegate and no current directory.
Process LaunchProcessPosixSpawn(const std::vector<std::string>& argv,
                                const LaunchOptions& options);

// The soft limit on open descriptors, capped at INT_MAX.
size_t GetMaxFds();

// One move of the descriptor shuffle.
struct InjectionArc {
  InjectionArc(int in_source, int in_dest, bool in_close)
      : source(in_source), dest(in_dest), close(in_close) {}

  int source;
  int dest;
  // Close |source| once it has been moved.
  bool close;
};

typedef std::vector<InjectionArc> InjectiveMultimap;

class InjectionDelegate {
 public:
  virtual bool Duplicate(int* result, int fd) = 0;
  virtual bool Move(int src, int dest) = 0;
  virtual void Close(int fd) = 0;

 protected:
  virtual ~InjectionDelegate() = default;
};

// The delegate on the process's real descriptor table.
class FileDescriptorTableInjection : public InjectionDelegate {
 public:
  bool Duplicate(int* result, int fd) override;
  bool Move(int src, int dest) override;
  void Close(int fd) override;
};

// Moves every source to its destination, even when destinations are other
// arcs' sources, using temporaries where needed. Allocation- and lock-free:
// it runs between fork and exec. |map| is changed in place.
bool PerformInjectiveMultimapDestructive(InjectiveMultimap* map, InjectionDelegate* delegate);

}  // namespace base

#endif  // BASE_PROCESS_LAUNCH_H_
