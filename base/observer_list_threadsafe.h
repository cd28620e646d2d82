#ifndef BASE_OBSERVER_LIST_THREADSAFE_H_
#define BASE_OBSERVER_LIST_THREADSAFE_H_

#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/location.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/observer_list.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_task_runner_handle.h"

// An observer list that may be used from several threads: each thread that
// adds observers gets its own list, and a notification reaches every
// observer as a task on the thread that added it.

namespace base {

namespace internal {

template <typename ObserverType, typename Method, typename... Params>
void DispatchToObserver(Method method, const Params&... params, ObserverType* observer) {
  (observer->*method)(params...);
}

}  // namespace internal

template <class ObserverType>
class ObserverListThreadSafe
    : public RefCountedThreadSafe<ObserverListThreadSafe<ObserverType>> {
 public:
  using NotificationType = typename ObserverList<ObserverType>::NotificationType;

  ObserverListThreadSafe() : type_(ObserverListBase<ObserverType>::NOTIFY_ALL) {}
  explicit ObserverListThreadSafe(NotificationType type) : type_(type) {}

  // Adds to the calling thread's list. A thread without a task runner could
  // never be told, so nothing is added there.
  void AddObserver(ObserverType* obs) {
    if (!ThreadTaskRunnerHandle::IsSet())
      return;
    ObserverListContext* context;
    {
      AutoLock lock(list_lock_);
      std::unique_ptr<ObserverListContext>& slot = observer_lists_[PlatformThread::CurrentId()];
      if (!slot)
        slot.reset(new ObserverListContext(type_));
      context = slot.get();
    }
    // Only this thread touches its own list.
    context->list.AddObserver(obs);
  }

  // Removes from the calling thread's list; harmless for unknown observers.
  void RemoveObserver(ObserverType* obs) {
    AutoLock lock(list_lock_);
    auto it = observer_lists_.find(PlatformThread::CurrentId());
    if (it == observer_lists_.end())
      return;
    ObserverListContext* context = it->second.get();
    context->list.RemoveObserver(obs);
    // A walk in progress keeps its null entry, and with it the context.
    if (!context->list.might_have_observers())
      observer_lists_.erase(it);
  }

  // Calls `method` with `params` on every observer, each on its own thread.
  template <typename Method, typename... Params>
  void Notify(const tracked_objects::Location& from_here, Method method, Params&&... params) {
    Callback<void(ObserverType*)> call =
        Bind(&internal::DispatchToObserver<ObserverType, Method, std::decay_t<Params>...>, method,
             std::forward<Params>(params)...);
    AutoLock lock(list_lock_);
    for (const auto& entry : observer_lists_) {
      ObserverListContext* context = entry.second.get();
      context->task_runner->PostTask(
          from_here,
          Bind(&ObserverListThreadSafe::NotifyWrapper,
               scoped_refptr<ObserverListThreadSafe>(this), Unretained(context), call));
    }
  }

 private:
  friend class RefCountedThreadSafe<ObserverListThreadSafe<ObserverType>>;

  struct ObserverListContext {
    explicit ObserverListContext(NotificationType type)
        : task_runner(ThreadTaskRunnerHandle::Get()), list(type) {}

    scoped_refptr<SingleThreadTaskRunner> task_runner;
    ObserverList<ObserverType> list;

   private:
    DISALLOW_COPY_AND_ASSIGN(ObserverListContext);
  };

  ~ObserverListThreadSafe() {}

  // On the observers' thread.
  void NotifyWrapper(ObserverListContext* context, const Callback<void(ObserverType*)>& method) {
    {
      AutoLock lock(list_lock_);
      auto it = observer_lists_.find(PlatformThread::CurrentId());
      // Removed meanwhile (perhaps added again): this task is stale.
      if (it == observer_lists_.end() || it->second.get() != context)
        return;
    }
    for (auto& observer : context->list)
      method.Run(&observer);

    if (!context->list.might_have_observers()) {
      AutoLock lock(list_lock_);
      auto it = observer_lists_.find(PlatformThread::CurrentId());
      if (it != observer_lists_.end() && it->second.get() == context)
        observer_lists_.erase(it);
    }
  }

  mutable Lock list_lock_;
  std::map<PlatformThreadId, std::unique_ptr<ObserverListContext>> observer_lists_;
  const NotificationType type_;

  DISALLOW_COPY_AND_ASSIGN(ObserverListThreadSafe);
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_THREADSAFE_H_
