#ifndef BASE_THREADING_THREAD_ID_NAME_MANAGER_H_
#define BASE_THREADING_THREAD_ID_NAME_MANAGER_H_

#include <map>
#include <string>

#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"

namespace base {

// The process-wide map from thread ids to names, for logging and tracing.
// Every distinct name is kept for the life of the process, so the pointers
// GetName() hands out never dangle.
class ThreadIdNameManager {
 public:
  // Created on first use, never destroyed.
  static ThreadIdNameManager* GetInstance();

  // Called on a new thread before its delegate runs; its name is "".
  void RegisterThread(PlatformThreadHandle::Handle handle, PlatformThreadId id);

  // Names the thread |id|; an unregistered id is taken to be the main
  // thread's.
  void SetName(PlatformThreadId id, const std::string& name);

  // "" for threads that were never named.
  const char* GetName(PlatformThreadId id);

  // Called on a thread after its delegate returned. If the system reused
  // |id| for a newer thread that registered already, that entry stays.
  void RemoveName(PlatformThreadHandle::Handle handle, PlatformThreadId id);

 private:
  typedef std::map<std::string, std::string*> NameToInternedNameMap;
  typedef std::map<PlatformThreadId, PlatformThreadHandle::Handle> ThreadIdToHandleMap;
  typedef std::map<PlatformThreadHandle::Handle, std::string*> ThreadHandleToInternedNameMap;

  ThreadIdNameManager();
  ~ThreadIdNameManager();

  // Returns the one copy of |name|, creating it if needed. |lock_| held.
  std::string* InternName(const std::string& name);

  Lock lock_;
  NameToInternedNameMap name_to_interned_name_;
  ThreadIdToHandleMap thread_id_to_handle_;
  ThreadHandleToInternedNameMap thread_handle_to_interned_name_;

  // The name of the thread that never registered: the main thread.
  std::string* main_process_name_;
  PlatformThreadId main_process_id_;

  DISALLOW_COPY_AND_ASSIGN(ThreadIdNameManager);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_ID_NAME_MANAGER_H_
