/*
 * Maps thread ids to names in two steps, id to handle and handle to an interned string.
 * RegisterThread adds both entries, SetName redirects the handle to another string, GetName
 * follows the chain, and RemoveName takes the entries out when the thread ends. The main thread
 * has no handle entry and is kept in two members instead. One lock guards all of this.
 */
#include "base/threading/thread_id_name_manager.h"

#include "base/logging.h"
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"

namespace base {

namespace {

const char kDefaultName[] = "";

}  // namespace

ThreadIdNameManager::ThreadIdNameManager()
    : main_process_name_(nullptr), main_process_id_(kInvalidThreadId) {
  // Interned up front, because RegisterThread and GetName look this name up and use the result
  // without a null test.
  InternName(kDefaultName);
}

ThreadIdNameManager::~ThreadIdNameManager() {}

// static
ThreadIdNameManager* ThreadIdNameManager::GetInstance() {
  // Leaked: threads may look up names during process exit.
  static ThreadIdNameManager* instance = new ThreadIdNameManager();
  return instance;
}

std::string* ThreadIdNameManager::InternName(const std::string& name) {
  auto iter = name_to_interned_name_.find(name);
  if (iter != name_to_interned_name_.end())
    return iter->second;
  std::string* interned = new std::string(name);
  name_to_interned_name_[name] = interned;
  return interned;
}

void ThreadIdNameManager::RegisterThread(PlatformThreadHandle::Handle handle, PlatformThreadId id) {
  AutoLock locked(lock_);
  thread_id_to_handle_[id] = handle;
  thread_handle_to_interned_name_[handle] = name_to_interned_name_[kDefaultName];
}

void ThreadIdNameManager::SetName(PlatformThreadId id, const std::string& name) {
  std::string* leaked_str;
  {
    AutoLock locked(lock_);
    leaked_str = InternName(name);

    auto id_to_handle_iter = thread_id_to_handle_.find(id);
    if (id_to_handle_iter == thread_id_to_handle_.end()) {
      // Only the main thread is never registered.
      main_process_name_ = leaked_str;
      main_process_id_ = id;
      return;
    }
    thread_handle_to_interned_name_[id_to_handle_iter->second] = leaked_str;
  }
  // Outside the lock: the profiler may allocate, and allocations may ask
  // for thread names.
  trace_event::AllocationContextTracker::SetCurrentThreadName(leaked_str->c_str());
}

const char* ThreadIdNameManager::GetName(PlatformThreadId id) {
  AutoLock locked(lock_);

  // Tested first, since the main thread would not be found in the map below. The name is null
  // until SetName has been called for it.
  if (id == main_process_id_ && main_process_name_)
    return main_process_name_->c_str();

  auto id_to_handle_iter = thread_id_to_handle_.find(id);
  if (id_to_handle_iter == thread_id_to_handle_.end())
    return name_to_interned_name_[kDefaultName]->c_str();

  // Needs no end test: registration writes both maps under one lock, so a handle found by id has a
  // name.
  auto handle_to_name_iter = thread_handle_to_interned_name_.find(id_to_handle_iter->second);
  return handle_to_name_iter->second->c_str();
}

void ThreadIdNameManager::RemoveName(PlatformThreadHandle::Handle handle, PlatformThreadId id) {
  AutoLock locked(lock_);
  auto handle_to_name_iter = thread_handle_to_interned_name_.find(handle);

  CHECK(handle_to_name_iter != thread_handle_to_interned_name_.end());
  thread_handle_to_interned_name_.erase(handle_to_name_iter);

  // Say a thread with handle H1 and id 5 ends, and a new thread registers id 5 with H2 before this
  // call. The map then holds 5 to H2, so only H1's name is removed and the new thread keeps its
  // entry.
  auto id_to_handle_iter = thread_id_to_handle_.find(id);
  CHECK((id_to_handle_iter != thread_id_to_handle_.end()));
  // The system may already have given |id| to a newer thread.
  if (id_to_handle_iter->second == handle)
    thread_id_to_handle_.erase(id_to_handle_iter);
}

}  // namespace base
