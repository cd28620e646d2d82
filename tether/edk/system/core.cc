/*
 * Implements the calls of a handle-based IPC system: a call finds the Dispatcher behind a
 * TetherHandle and passes the work to it. The handle table is guarded by handles_lock_, which is
 * held for table operations and dropped before a dispatcher is used or closed. GetDispatcher skips
 * that lock when a small per-thread cache still has the answer. Creating calls go the other way:
 * they build dispatchers, on ports from a lazily made NodeController where they need a pipe, and
 * enter them in the table, closing them if there is no room. Messages are the exception among
 * handles, being plain pointers to MessageForTransit that the caller owns until they are freed or
 * written.
 */
#include "tether/edk/system/core.h"

#include <string.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/time/time.h"
#include "base/rand_util.h"
#include "tether/edk/embedder/configuration.h"
#include "tether/edk/system/data_pipe_consumer_dispatcher.h"
#include "tether/edk/system/data_pipe_producer_dispatcher.h"
#include "tether/edk/system/message_for_transit.h"
#include "tether/edk/system/message_pipe_dispatcher.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/system/platform_handle_dispatcher.h"
#include "tether/edk/system/platform_shared_buffer.h"
#include "tether/edk/system/request_context.h"
#include "tether/edk/system/shared_buffer_dispatcher.h"
#include "tether/edk/system/wait_set_dispatcher.h"
#include "tether/edk/system/waiter.h"

namespace tether {
namespace edk {

namespace {

// Handles one message may carry.
constexpr uint32_t kMaxHandlesPerMessage = 1024 * 1024;

// Stands for "no index set". WaitManyInternal checks that the index it is given starts at this
// value, and WaitMany compares against it afterwards to see whether a handle was singled out.
constexpr uint32_t kNoIndex = static_cast<uint32_t>(-1);

// Watch binds the first two arguments, so a notification supplies just the result, the state and
// the flags.
void CallWatchCallback(TetherWatchCallback callback,
                       uintptr_t context,
                       TetherResult result,
                       const HandleSignalsState& signals_state,
                       TetherWatchNotificationFlags flags) {
  callback(context, result, static_cast<TetherHandleSignalsState>(signals_state), flags);
}

// Reads a caller's record into a plain PlatformHandle, which owns nothing: the caller has to put
// it in a ScopedPlatformHandle for it to be closed. On INVALID_ARGUMENT |*handle| is untouched and
// the platform handle still belongs to whoever filled in the record.
TetherResult PlatformHandleFromRecord(const TetherPlatformHandle* record, PlatformHandle* handle) {
  if (record->struct_size != sizeof(TetherPlatformHandle))
    return TETHER_RESULT_INVALID_ARGUMENT;
  switch (record->type) {
    // An invalid handle is a legal record, not an error: it gives an empty handle, which
    // WrapPlatformHandle then wraps like any other.
    case TETHER_PLATFORM_HANDLE_TYPE_INVALID:
      *handle = PlatformHandle();
      return TETHER_RESULT_OK;
    case TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR:
      *handle = PlatformHandle(static_cast<int>(record->value));
      return TETHER_RESULT_OK;
    case TETHER_PLATFORM_HANDLE_TYPE_MACH_PORT:
      *handle = PlatformHandle();
      // The default handle does not have the Mach type, so type and port are both set by hand.
      handle->type = PlatformHandle::Type::MACH;
      handle->port = static_cast<uint32_t>(record->value);
      return TETHER_RESULT_OK;
    default:
      return TETHER_RESULT_INVALID_ARGUMENT;
  }
}

// Ownership passes to the caller on OK; otherwise the handle is closed.
TetherResult PlatformHandleToRecord(ScopedPlatformHandle handle, TetherPlatformHandle* record) {
  // The record is output, but its struct_size is input: the caller must set it before the call. On
  // a mismatch |handle| goes out of scope here and is closed.
  if (record->struct_size != sizeof(TetherPlatformHandle))
    return TETHER_RESULT_INVALID_ARGUMENT;
  // Only the type is written in this case; |value| keeps what it held, so readers must look at the
  // type first.
  if (!handle.is_valid()) {
    record->type = TETHER_PLATFORM_HANDLE_TYPE_INVALID;
    return TETHER_RESULT_OK;
  }
  switch (handle.get().type) {
    case PlatformHandle::Type::MACH:
      record->type = TETHER_PLATFORM_HANDLE_TYPE_MACH_PORT;
      // release() rather than get(): the destructor of |handle| would otherwise close the port
      // that the record now names.
      record->value = handle.release().port;
      return TETHER_RESULT_OK;
    case PlatformHandle::Type::POSIX:
      record->type = TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR;
      record->value = static_cast<uint64_t>(handle.release().handle);
      return TETHER_RESULT_OK;
    // No record type is used for this kind, so it falls out to the error below and the handle is
    // closed on return.
    case PlatformHandle::Type::MACH_NAME:
      break;
  }
  return TETHER_RESULT_INVALID_ARGUMENT;
}

// The dispatchers of one wait. Most waits are on one handle, which is kept
// inline so that they allocate nothing.
class WaitDispatchers {
 public:
  // The first dispatcher needs no room in the vector: 5 handles reserve 4 places, and 1 handle
  // reserves none.
  explicit WaitDispatchers(uint32_t num_handles) {
    if (num_handles > 1)
      rest_.reserve(num_handles - 1);
  }

  // An empty |first_| means nothing has been pushed yet, so |dispatcher| must not be null: a null
  // first entry would be overwritten by the next push and shift every later index by one.
  // WaitManyInternal returns before it would push a null.
  void push_back(scoped_refptr<Dispatcher> dispatcher) {
    if (!first_)
      first_ = std::move(dispatcher);
    else
      rest_.push_back(std::move(dispatcher));
  }

  // Index 0 is the inline one and index 3 is rest_[2]. There is no bounds check, so |i| must be
  // below the number pushed.
  Dispatcher* operator[](uint32_t i) const { return i == 0 ? first_.get() : rest_[i - 1].get(); }

 private:
  // These are strong references, so a dispatcher outlives the wait even if another thread closes
  // its handle meanwhile.
  scoped_refptr<Dispatcher> first_;
  DispatcherVector rest_;
};

// Owns a controller given up by Core until the I/O message loop ends.
class NodeControllerReaper : public base::MessageLoop::DestructionObserver {
 public:
  explicit NodeControllerReaper(std::unique_ptr<NodeController> node_controller)
      : node_controller_(std::move(node_controller)) {}

  // The reaper owns itself and must therefore be made with new. Deleting it destroys the
  // controller on the thread whose loop is ending.
  void WillDestroyCurrentMessageLoop() override { delete this; }

 private:
  std::unique_ptr<NodeController> node_controller_;
};

}  // namespace

namespace {

// The handles a thread looked up last, so that a thread writing or reading
// one pipe end over and over does not take the handles lock, which every
// other thread does, each time.
struct RecentLookups {
  struct Entry {
    // The cache belongs to the thread, not to one Core, so an entry also has to say whose table
    // its handle is from.
    const HandleTable* table = nullptr;
    // HandleTable::removal_count() as it stood at the lookup. The entry may be used only while the
    // count is still the same.
    uint64_t removal_count = 0;
    TetherHandle handle = TETHER_HANDLE_INVALID;
    // Keeps the dispatcher alive until the entry is replaced, forgotten or found stale.
    scoped_refptr<Dispatcher> dispatcher;
  };
  static constexpr size_t kSize = 4;
  Entry entries[kSize];
  // The slot to fill next, going round 0, 1, 2, 3, 0, so the oldest filling is replaced whether or
  // not it was used since.
  size_t next = 0;

  // Drops what refers to |table| (or only to |handle| in it), so that no
  // dispatcher removed from it lives on here.
  void Forget(const HandleTable* table, TetherHandle handle = TETHER_HANDLE_INVALID) {
    // The whole array is searched, as matching entries can be in any slot. |next| stays as it is:
    // emptied slots are filled again when their turn comes.
    for (Entry& entry : entries) {
      if (entry.table == table && (handle == TETHER_HANDLE_INVALID || entry.handle == handle))
        entry = Entry();
    }
  }
};

// Being thread-local it needs no lock, but it also means Forget reaches the calling thread's
// entries only. Entries on other threads are ruled out by the removal count instead.
thread_local RecentLookups t_recent_lookups;

}  // namespace

Core::Core() = default;

Core::~Core() {
  // Entries are matched by the address of the table, so this thread's entries must go before that
  // address can belong to something else.
  t_recent_lookups.Forget(&handles_);
  // Without an I/O task runner there is no thread to hand the controller to, and it is destroyed
  // here along with the other members.
  if (node_controller_ && node_controller_->io_task_runner()) {
    // The runner is held on its own because base::Passed empties |node_controller_|, through which
    // it was reached. The task is a static method and so keeps no pointer to the Core being
    // destroyed.
    scoped_refptr<base::TaskRunner> io_task_runner = node_controller_->io_task_runner();
    io_task_runner->PostTask(
        FROM_HERE_WITH_EXPLICIT_FUNCTION("~Core"),
        base::Bind(&Core::PassNodeControllerToIOThread, base::Passed(&node_controller_)));
  }
}

// static
void Core::PassNodeControllerToIOThread(std::unique_ptr<NodeController> node_controller) {
  // Called through the pointer before ownership moves to the reaper below, and on both paths, with
  // or without a message loop.
  node_controller->DestroyOnIOThreadShutdown();
  // A runner without a message loop has no end to wait for: it goes now.
  if (!base::MessageLoop::current())
    return;
  // Nobody keeps this pointer: the reaper deletes itself when the loop is destroyed.
  base::MessageLoop::current()->AddDestructionObserver(
      new NodeControllerReaper(std::move(node_controller)));
}

// Enters both dispatchers or neither. The table lock is taken for each one separately, so the
// first handle may have to be taken out again when the second finds no room. After a failure the
// values in |*handle0| and |*handle1| must not be used.
TetherResult Core::AddDispatcherPair(const scoped_refptr<Dispatcher>& dispatcher0,
                                     const scoped_refptr<Dispatcher>& dispatcher1,
                                     TetherHandle* handle0,
                                     TetherHandle* handle1) {
  *handle0 = AddDispatcher(dispatcher0);
  if (*handle0 != TETHER_HANDLE_INVALID) {
    *handle1 = AddDispatcher(dispatcher1);
    if (*handle1 != TETHER_HANDLE_INVALID)
      return TETHER_RESULT_OK;
    // Declared before the lock, so this reference is dropped only after the lock has been
    // released.
    scoped_refptr<Dispatcher> unused;
    base::AutoLock lock(handles_lock_);
    handles_.GetAndRemoveDispatcher(*handle0, &unused);
  }
  // Reached when either add failed. Both are closed, even one that never had a handle, since no
  // handle is left through which the caller could close them.
  dispatcher0->Close();
  dispatcher1->Close();
  return TETHER_RESULT_RESOURCE_EXHAUSTED;
}

// Made on first use, with the lock keeping two threads from each making one. The pointer stays
// owned by Core and is good until ~Core gives the controller away.
NodeController* Core::GetNodeController() {
  base::AutoLock lock(node_controller_lock_);
  if (!node_controller_)
    node_controller_.reset(new NodeController(this));
  return node_controller_.get();
}

// Returns null for a handle that is not in the table; callers turn that into INVALID_ARGUMENT. A
// hit in the thread's cache takes no lock. A miss drops stale entries, asks the table under the
// lock and remembers the answer.
scoped_refptr<Dispatcher> Core::GetDispatcher(TetherHandle handle) {
  RecentLookups& recent = t_recent_lookups;
  // Read once, before the search. A removal on another thread that comes after this read is
  // treated as if it had come after the lookup.
  const uint64_t removal_count = HandleTable::removal_count();
  for (const RecentLookups::Entry& entry : recent.entries) {
    // All four conditions matter: the same handle value may exist in another Core's table, and
    // after a removal the value may no longer stand for the same dispatcher. Empty entries hold
    // TETHER_HANDLE_INVALID, which is excluded outright.
    if (entry.handle == handle && entry.table == &handles_ &&
        entry.removal_count == removal_count && handle != TETHER_HANDLE_INVALID) {
      return entry.dispatcher;
    }
  }

  // What something removed since may have been closed: let it go.
  for (RecentLookups::Entry& entry : recent.entries) {
    // The count is one for all tables, so a removal anywhere makes every older entry stale, not
    // just those of the table concerned. That costs a new lookup at worst.
    if (entry.dispatcher && entry.removal_count != removal_count)
      entry = RecentLookups::Entry();
  }

  scoped_refptr<Dispatcher> dispatcher;
  uint64_t count_at_lookup;
  {
    base::AutoLock lock(handles_lock_);
    // Read again under the same lock as the lookup, so that the two belong together. Say the count
    // is 7 at the lookup and a removal makes it 8 straight after: the entry is stored with 7 and
    // is not used again. Reading the count after the lock was dropped would store 8 and make the
    // removed dispatcher look current.
    count_at_lookup = HandleTable::removal_count();
    dispatcher = handles_.GetDispatcher(handle);
  }
  // Failed lookups are not remembered, so a bad handle goes to the table every time.
  if (dispatcher) {
    RecentLookups::Entry& entry = recent.entries[recent.next];
    // With |next| at 3, slot 3 has just been chosen and the next miss fills slot 0.
    recent.next = (recent.next + 1) % RecentLookups::kSize;
    entry.table = &handles_;
    entry.removal_count = count_at_lookup;
    entry.handle = handle;
    entry.dispatcher = dispatcher;
  }
  return dispatcher;
}

// Gives TETHER_HANDLE_INVALID when the table cannot take another entry. The dispatcher is not
// closed then: that is up to the caller, as in AddNewDispatcher and AddDispatcherPair.
TetherHandle Core::AddDispatcher(const scoped_refptr<Dispatcher>& dispatcher) {
  base::AutoLock lock(handles_lock_);
  return handles_.AddDispatcher(dispatcher);
}

// The last step of the calls that create a single handle. On failure the dispatcher is closed and
// |*handle| is left alone, so callers have nothing to clean up.
TetherResult Core::AddNewDispatcher(const scoped_refptr<Dispatcher>& dispatcher,
                                    TetherHandle* handle,
                                    bool log_table_full) {
  const TetherHandle new_handle = AddDispatcher(dispatcher);
  if (new_handle == TETHER_HANDLE_INVALID) {
    LOG_IF(ERROR, log_table_full) << "Handle table full";
    dispatcher->Close();
    return TETHER_RESULT_RESOURCE_EXHAUSTED;
  }
  *handle = new_handle;
  return TETHER_RESULT_OK;
}

// Takes over the dispatchers whatever the outcome: they either get handles or are closed here.
bool Core::AddDispatchersFromTransit(
    const std::vector<Dispatcher::DispatcherInTransit>& dispatchers,
    TetherHandle* handles) {
  bool failed = false;
  {
    base::AutoLock lock(handles_lock_);
    failed = !handles_.AddDispatchersFromTransit(dispatchers, handles);
  }
  // Closing waits until the lock is dropped, as elsewhere in Core. An entry may have no
  // dispatcher, hence the check in the loop.
  if (failed) {
    for (const auto& transit : dispatchers) {
      if (transit.dispatcher)
        transit.dispatcher->Close();
    }
  }
  return !failed;
}

TetherResult Core::CreatePlatformHandleWrapper(ScopedPlatformHandle platform_handle,
                                               TetherHandle* wrapper_handle) {
  // Closing a wrapper that found no handle closes the platform handle.
  return AddNewDispatcher(PlatformHandleDispatcher::Create(std::move(platform_handle)),
                          wrapper_handle, false);
}

// Takes the platform handle out of its wrapper and uses up the wrapper. The entry is removed
// before its type is known, so passing a handle of another kind returns INVALID_ARGUMENT and
// closes that handle too.
TetherResult Core::PassWrappedPlatformHandle(TetherHandle wrapper_handle,
                                             ScopedPlatformHandle* platform_handle) {
  scoped_refptr<Dispatcher> dispatcher;
  TetherResult result;
  {
    base::AutoLock lock(handles_lock_);
    result = handles_.GetAndRemoveDispatcher(wrapper_handle, &dispatcher);
    if (result != TETHER_RESULT_OK)
      return result;
  }
  if (dispatcher->GetType() == Dispatcher::Type::PLATFORM_HANDLE) {
    *platform_handle =
        static_cast<PlatformHandleDispatcher*>(dispatcher.get())->PassPlatformHandle();
  } else {
    result = TETHER_RESULT_INVALID_ARGUMENT;
  }
  // Done for both outcomes. After a successful pass the platform handle is already in
  // |*platform_handle|, so what is closed is the emptied wrapper.
  dispatcher->Close();
  return result;
}

// Microseconds on the monotonic clock, counted from the zero TimeTicks. This is not the time of
// day, so values are only good for comparing with each other.
TetherTimeTicks Core::GetTimeTicksNow() {
  return (base::TimeTicks::Now() - base::TimeTicks()).InMicroseconds();
}

TetherResult Core::Close(TetherHandle handle) {
  // Declared first so that it is destroyed last, after the lock and the dispatcher reference are
  // gone. The other calls keep the same order.
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher;
  {
    base::AutoLock lock(handles_lock_);
    const TetherResult result = handles_.GetAndRemoveDispatcher(handle, &dispatcher);
    if (result != TETHER_RESULT_OK)
      return result;
  }
  // The removal has already made the cached entry stale. Forgetting it as well drops this thread's
  // reference now rather than at its next missed lookup.
  t_recent_lookups.Forget(&handles_, handle);
  dispatcher->Close();
  return TETHER_RESULT_OK;
}

// A WaitMany on one handle. The index is needed only to satisfy WaitManyInternal and is then
// thrown away.
TetherResult Core::Wait(TetherHandle handle,
                        TetherHandleSignals signals,
                        TetherDeadline deadline,
                        TetherHandleSignalsState* signals_state) {
  RequestContext request_context;
  uint32_t index = kNoIndex;
  HandleSignalsState state;
  const TetherResult result = WaitManyInternal(&handle, &signals, 1, deadline, &index,
                                               signals_state ? &state : nullptr);
  // With INVALID_ARGUMENT, as for an unknown handle, |state| may never have been filled in, so the
  // caller's copy is left alone.
  if (signals_state && result != TETHER_RESULT_INVALID_ARGUMENT)
    *signals_state = state;
  return result;
}

TetherResult Core::WaitMany(const TetherHandle* handles,
                            const TetherHandleSignals* signals,
                            uint32_t num_handles,
                            TetherDeadline deadline,
                            uint32_t* result_index,
                            TetherHandleSignalsState* signals_states) {
  RequestContext request_context;
  // Has to be refused here: WaitManyInternal treats zero handles as a fatal error.
  if (num_handles < 1)
    return TETHER_RESULT_INVALID_ARGUMENT;
  if (num_handles > GetConfiguration().max_wait_many_num_handles)
    return TETHER_RESULT_RESOURCE_EXHAUSTED;

  uint32_t index = kNoIndex;
  // The states are written straight into the caller's array, which requires HandleSignalsState to
  // have the same size and layout as TetherHandleSignalsState.
  const TetherResult result =
      WaitManyInternal(handles, signals, num_handles, deadline, &index,
                       reinterpret_cast<HandleSignalsState*>(signals_states));
  // The index stays unset when the deadline passes, and |*result_index| then keeps its old value.
  if (index != kNoIndex && result_index)
    *result_index = index;
  return result;
}

// Runs in four steps: look up every handle, register one waiter with each dispatcher, block until
// one of them wakes it or the deadline passes, then unregister. |signals_states|, if given, must
// have room for |num_handles| entries.
TetherResult Core::WaitManyInternal(const TetherHandle* handles,
                                    const TetherHandleSignals* signals,
                                    uint32_t num_handles,
                                    TetherDeadline deadline,
                                    uint32_t* result_index,
                                    HandleSignalsState* signals_states) {
  CHECK(handles);
  CHECK(signals);
  CHECK(num_handles > 0u);
  if (result_index)
    CHECK(*result_index == static_cast<uint32_t>(-1));

  WaitDispatchers dispatchers(num_handles);
  // Every handle is looked up before anything is registered, so a bad one can return at once with
  // nothing to undo. For handles {good, bad, good} the index reported is 1 and no state is
  // written.
  for (uint32_t i = 0; i < num_handles; ++i) {
    scoped_refptr<Dispatcher> dispatcher = GetDispatcher(handles[i]);
    if (!dispatcher) {
      if (result_index)
        *result_index = i;
      return TETHER_RESULT_INVALID_ARGUMENT;
    }
    dispatchers.push_back(std::move(dispatcher));
  }

  // Lives on this stack frame while the dispatchers hold its address, so no return is allowed
  // between the first AddAwakable and the RemoveAwakable loop.
  Waiter waiter;
  waiter.Init();
  uint32_t i;
  TetherResult result = TETHER_RESULT_OK;
  for (i = 0; i < num_handles; ++i) {
    // The position |i| goes along as the context. The waiter hands it back when woken, which is
    // how the index of the handle is known.
    result = dispatchers[i]->AddAwakable(&waiter, signals[i], i,
                                         signals_states ? &signals_states[i] : nullptr);
    if (result != TETHER_RESULT_OK) {
      if (result_index)
        *result_index = i;
      break;
    }
  }
  // The dispatcher that stopped the loop was not registered and is not counted. If the third of 4
  // handles is already signalled, the loop stops at i = 2: the index is 2, |num_added| is 2,
  // handles 0 and 1 are unregistered, and the states of 2 and 3 are read directly.
  const uint32_t num_added = i;

  // The wanted signal was there already, so the wait succeeds without blocking. Any other failure
  // to register skips the wait as well and is returned as it is.
  if (result == TETHER_RESULT_ALREADY_EXISTS) {
    result = TETHER_RESULT_OK;
  } else if (result == TETHER_RESULT_OK) {
    uintptr_t context = static_cast<uintptr_t>(-1);
    result = waiter.Wait(deadline, &context);
    // Any result but a timeout comes from one particular handle, including one that reports an
    // error, so the index is set for those too.
    if (result != TETHER_RESULT_DEADLINE_EXCEEDED && result_index)
      *result_index = static_cast<uint32_t>(context);
  }

  // Runs whatever the result was, because the waiter is about to go out of scope. Removal also
  // fills in the final state of each handle.
  for (i = 0; i < num_added; ++i)
    dispatchers[i]->RemoveAwakable(&waiter, signals_states ? &signals_states[i] : nullptr);
  if (signals_states) {
    // Continues from where the previous loop left |i|, so that each handle's state is written even
    // if it was never registered.
    for (; i < num_handles; ++i)
      signals_states[i] = dispatchers[i]->GetHandleSignalsState();
  }
  return result;
}

TetherResult Core::Watch(TetherHandle handle,
                         TetherHandleSignals signals,
                         TetherWatchCallback callback,
                         uintptr_t context) {
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // |context| serves twice: it is bound into the callback, and it is given to the dispatcher as
  // the key by which CancelWatch names this watch.
  return dispatcher->Watch(signals, base::Bind(&CallWatchCallback, callback, context), context);
}

TetherResult Core::CancelWatch(TetherHandle handle, uintptr_t context) {
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return dispatcher->CancelWatch(context);
}

// Makes a message that owns the given handles. On success they leave the caller's table; on
// failure the transit is cancelled and they stay with the caller. The message returned is a raw
// pointer in disguise, to be released by FreeMessage or used up by WriteMessageNew.
TetherResult Core::AllocMessage(uint32_t num_bytes,
                                const TetherHandle* handles,
                                uint32_t num_handles,
                                TetherAllocMessageFlags,
                                TetherMessageHandle* message) {
  if (!message)
    return TETHER_RESULT_INVALID_ARGUMENT;

  std::unique_ptr<MessageForTransit> new_message;
  // Nothing has to leave the table, so the lock is not needed, and |handles| may be null.
  if (num_handles == 0) {
    TetherResult rv = MessageForTransit::Create(&new_message, num_bytes, nullptr, 0);
    if (rv != TETHER_RESULT_OK)
      return rv;
    *message = reinterpret_cast<TetherMessageHandle>(new_message.release());
    return TETHER_RESULT_OK;
  }

  if (!handles)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // Checked before the table is locked and the dispatchers are gathered, so an oversized count
  // does no work.
  if (num_handles > kMaxHandlesPerMessage)
    return TETHER_RESULT_RESOURCE_EXHAUSTED;

  std::vector<Dispatcher::DispatcherInTransit> dispatchers;
  {
    base::AutoLock lock(handles_lock_);
    TetherResult rv = handles_.BeginTransit(handles, num_handles, &dispatchers);
    if (rv != TETHER_RESULT_OK) {
      // |dispatchers| may hold the part of the list that was begun before the failure; cancelling
      // gives those handles back.
      handles_.CancelTransit(dispatchers);
      return rv;
    }
  }
  DCHECK_EQ(num_handles, dispatchers.size());

  // Built with the lock dropped, so other threads can use the table meanwhile. The handles stay in
  // transit until the block below settles them.
  TetherResult rv =
      MessageForTransit::Create(&new_message, num_bytes, dispatchers.data(), num_handles);

  {
    // Each transit that was begun must end in exactly one of these two calls, or the handles would
    // stay in transit for good.
    base::AutoLock lock(handles_lock_);
    if (rv == TETHER_RESULT_OK)
      handles_.CompleteTransitAndClose(dispatchers);
    else
      handles_.CancelTransit(dispatchers);
  }
  if (rv != TETHER_RESULT_OK)
    return rv;
  *message = reinterpret_cast<TetherMessageHandle>(new_message.release());
  return TETHER_RESULT_OK;
}

// The handle is the pointer itself, with no table to check it against, so it must be a message not
// yet freed or written. Its buffer goes with it.
TetherResult Core::FreeMessage(TetherMessageHandle message) {
  if (!message)
    return TETHER_RESULT_INVALID_ARGUMENT;
  delete reinterpret_cast<MessageForTransit*>(message);
  return TETHER_RESULT_OK;
}

// The buffer belongs to the message and may be used only until that is freed or written.
TetherResult Core::GetMessageBuffer(TetherMessageHandle message, void** buffer) {
  if (!message)
    return TETHER_RESULT_INVALID_ARGUMENT;
  *buffer = reinterpret_cast<MessageForTransit*>(message)->mutable_bytes();
  return TETHER_RESULT_OK;
}

// |value| is untyped: its real type follows from |type|, here a bool.
TetherResult Core::GetProperty(TetherPropertyType type, void* value) {
  base::AutoLock lock(property_lock_);
  switch (type) {
    case TETHER_PROPERTY_TYPE_SYNC_CALL_ALLOWED:
      *static_cast<bool*>(value) = property_sync_call_allowed_;
      return TETHER_RESULT_OK;
    default:
      return TETHER_RESULT_INVALID_ARGUMENT;
  }
}

TetherResult Core::CreateWaitSet(TetherHandle* wait_set_handle) {
  RequestContext request_context;
  if (!wait_set_handle)
    return TETHER_RESULT_INVALID_ARGUMENT;

  return AddNewDispatcher(new WaitSetDispatcher(), wait_set_handle, true);
}

TetherResult Core::AddHandle(TetherHandle wait_set_handle,
                             TetherHandle handle,
                             TetherHandleSignals signals) {
  RequestContext request_context;
  scoped_refptr<Dispatcher> wait_set = GetDispatcher(wait_set_handle);
  if (!wait_set)
    return TETHER_RESULT_INVALID_ARGUMENT;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // The handle value goes along as the context, and GetReadyHandles gets it back to tell the
  // caller which handle is ready.
  return wait_set->AddWaitingDispatcher(dispatcher, signals, handle);
}

// Both handles must still be in the table, so a handle that was closed first cannot be removed by
// this call.
TetherResult Core::RemoveHandle(TetherHandle wait_set_handle, TetherHandle handle) {
  RequestContext request_context;
  scoped_refptr<Dispatcher> wait_set = GetDispatcher(wait_set_handle);
  if (!wait_set)
    return TETHER_RESULT_INVALID_ARGUMENT;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return wait_set->RemoveWaitingDispatcher(dispatcher);
}

TetherResult Core::GetReadyHandles(TetherHandle wait_set_handle,
                                   uint32_t* count,
                                   TetherHandle* handles,
                                   TetherResult* results,
                                   TetherHandleSignalsState* signals_states) {
  RequestContext request_context;
  // |*count| is the room in the caller's arrays on the way in, so zero is refused.
  // |signals_states| is the only optional array.
  if (!handles || !count || !(*count) || !results)
    return TETHER_RESULT_INVALID_ARGUMENT;

  scoped_refptr<Dispatcher> wait_set = GetDispatcher(wait_set_handle);
  if (!wait_set)
    return TETHER_RESULT_INVALID_ARGUMENT;

  DispatcherVector dispatchers;
  // The common small case needs no allocation.
  uintptr_t inline_contexts[16];
  std::vector<uintptr_t> heap_contexts;
  uintptr_t* contexts = inline_contexts;
  // For up to 16 entries |contexts| stays on the stack array and the vector remains empty. For 20
  // it points into the vector, which must then not be resized again.
  if (*count > 16) {
    heap_contexts.resize(*count);
    contexts = heap_contexts.data();
  }
  const TetherResult result =
      wait_set->GetReadyDispatchers(count, &dispatchers, results, contexts);
  // |*count| now holds the number of ready entries. Entry i of |contexts|, |dispatchers| and
  // |results| describes the same handle. On failure |handles| is not written.
  if (result == TETHER_RESULT_OK) {
    for (size_t i = 0; i < *count; ++i) {
      handles[i] = static_cast<TetherHandle>(contexts[i]);
      if (signals_states)
        signals_states[i] = dispatchers[i]->GetHandleSignalsState();
    }
  }
  return result;
}

TetherResult Core::CreateMessagePipe(const TetherCreateMessagePipeOptions*,
                                     TetherHandle* message_pipe_handle0,
                                     TetherHandle* message_pipe_handle1) {
  RequestContext request_context;
  ports::PortRef port0, port1;
  GetNodeController()->node()->CreatePortPair(&port0, &port1);

  CHECK(message_pipe_handle0);
  CHECK(message_pipe_handle1);

  // Both ends carry the same random id and are told apart by the endpoint numbers 0 and 1.
  uint64_t pipe_id = base::RandUint64();
  scoped_refptr<Dispatcher> dispatcher0 =
      new MessagePipeDispatcher(GetNodeController(), port0, pipe_id, 0);
  scoped_refptr<Dispatcher> dispatcher1 =
      new MessagePipeDispatcher(GetNodeController(), port1, pipe_id, 1);

  return AddDispatcherPair(dispatcher0, dispatcher1, message_pipe_handle0, message_pipe_handle1);
}

// Without handles the message is built in place. With handles it goes through AllocMessage and
// WriteMessageNew, and the handles leave the caller's table before the pipe is looked up: a write
// that fails after that does not give them back.
TetherResult Core::WriteMessage(TetherHandle message_pipe_handle,
                                const void* bytes,
                                uint32_t num_bytes,
                                const TetherHandle* handles,
                                uint32_t num_handles,
                                TetherWriteMessageFlags flags) {
  if (num_bytes && !bytes)
    return TETHER_RESULT_INVALID_ARGUMENT;

  if (num_handles == 0) {
    // The message lives only for this call: on the stack, not the heap.
    std::unique_ptr<PortsMessage> ports_message =
        MessageForTransit::NewPortsMessageWithoutHandles(num_bytes);
    if (!ports_message)
      return TETHER_RESULT_RESOURCE_EXHAUSTED;
    RequestContext request_context;
    MessageForTransit message(std::move(ports_message));
    // |bytes| may be null for an empty message, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (num_bytes)
      memcpy(message.mutable_bytes(), bytes, num_bytes);
    scoped_refptr<Dispatcher> dispatcher = GetDispatcher(message_pipe_handle);
    if (!dispatcher)
      return TETHER_RESULT_INVALID_ARGUMENT;
    // The dispatcher sees the address of a local, so whatever it wants to keep it has to move out
    // before it returns.
    return dispatcher->WriteMessage(&message, flags);
  }

  TetherMessageHandle message;
  TetherResult rv = AllocMessage(num_bytes, handles, num_handles,
                                 TETHER_ALLOC_MESSAGE_FLAG_NONE, &message);
  if (rv != TETHER_RESULT_OK)
    return rv;
  if (num_bytes) {
    void* buffer;
    // The result needs no check: the call fails only for a null message, and AllocMessage has just
    // succeeded.
    GetMessageBuffer(message, &buffer);
    memcpy(buffer, bytes, num_bytes);
  }
  return WriteMessageNew(message_pipe_handle, message, flags);
}

// Uses up |message| on every path, failures included, so the caller must not free it or write it
// again.
TetherResult Core::WriteMessageNew(TetherHandle message_pipe_handle,
                                   TetherMessageHandle message,
                                   TetherWriteMessageFlags flags) {
  RequestContext request_context;
  // Takes ownership before the lookup, so that the early return for a bad pipe handle frees the
  // message too.
  std::unique_ptr<MessageForTransit> message_for_transit(
      reinterpret_cast<MessageForTransit*>(message));
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(message_pipe_handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // What the dispatcher does not keep is freed here.
  return dispatcher->WriteMessage(message_for_transit.get(), flags);
}

TetherResult Core::ReadMessage(TetherHandle message_pipe_handle,
                               void* bytes,
                               uint32_t* num_bytes,
                               TetherHandle* handles,
                               uint32_t* num_handles,
                               TetherReadMessageFlags flags) {
  // Null count pointers and zero counts are both fine. A count above zero without a buffer to go
  // with it is a fatal error, not a result code.
  CHECK((!num_handles || !*num_handles || handles) && (!num_bytes || !*num_bytes || bytes));
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(message_pipe_handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;
  std::unique_ptr<MessageForTransit> message;
  TetherResult rv =
      dispatcher->ReadMessage(&message, num_bytes, handles, num_handles, flags, false);
  if (rv != TETHER_RESULT_OK)
    return rv;
  // The length comes from the message, so this relies on the dispatcher having refused one that
  // does not fit |*num_bytes|. An empty message skips the copy, as |bytes| may be null then.
  if (message && message->num_bytes())
    memcpy(bytes, message->bytes(), message->num_bytes());
  return TETHER_RESULT_OK;
}

// Like ReadMessage, but the payload is not copied: the caller gets the message itself and must
// release it with FreeMessage or pass it to WriteMessageNew.
TetherResult Core::ReadMessageNew(TetherHandle message_pipe_handle,
                                  TetherMessageHandle* message,
                                  uint32_t* num_bytes,
                                  TetherHandle* handles,
                                  uint32_t* num_handles,
                                  TetherReadMessageFlags flags) {
  CHECK(message);
  CHECK(!num_handles || !*num_handles || handles);
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(message_pipe_handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;
  std::unique_ptr<MessageForTransit> msg;
  TetherResult rv = dispatcher->ReadMessage(&msg, num_bytes, handles, num_handles, flags, true);
  if (rv != TETHER_RESULT_OK)
    return rv;
  *message = reinterpret_cast<TetherMessageHandle>(msg.release());
  return TETHER_RESULT_OK;
}

// Uses up both handles whatever the outcome.
TetherResult Core::FuseMessagePipes(TetherHandle handle0, TetherHandle handle1) {
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher0;
  scoped_refptr<Dispatcher> dispatcher1;
  bool valid_handles = true;
  {
    // Both are taken out under one hold of the lock, so no other thread can use or close one of
    // them in between.
    base::AutoLock lock(handles_lock_);
    TetherResult result0 = handles_.GetAndRemoveDispatcher(handle0, &dispatcher0);
    TetherResult result1 = handles_.GetAndRemoveDispatcher(handle1, &dispatcher1);
    // The order counts: the types are read only when both removals succeeded and both pointers are
    // set. Passing the same handle twice fails here, as the second removal no longer finds it, and
    // the dispatcher is then closed once.
    if (result0 != TETHER_RESULT_OK || result1 != TETHER_RESULT_OK ||
        dispatcher0->GetType() != Dispatcher::Type::MESSAGE_PIPE ||
        dispatcher1->GetType() != Dispatcher::Type::MESSAGE_PIPE) {
      valid_handles = false;
    }
  }
  if (!valid_handles) {
    // Either pointer may be null, when its handle was not in the table.
    if (dispatcher0)
      dispatcher0->Close();
    if (dispatcher1)
      dispatcher1->Close();
    return TETHER_RESULT_INVALID_ARGUMENT;
  }

  // The type checks above are what make these casts valid.
  MessagePipeDispatcher* mpd0 = static_cast<MessagePipeDispatcher*>(dispatcher0.get());
  MessagePipeDispatcher* mpd1 = static_cast<MessagePipeDispatcher*>(dispatcher1.get());
  return mpd0->Fuse(mpd1) ? TETHER_RESULT_OK : TETHER_RESULT_FAILED_PRECONDITION;
}

// Reports the node that sent |message|. The message itself stays with the caller, who still has to
// free it.
TetherResult Core::NotifyBadMessage(TetherMessageHandle message,
                                    const char* error,
                                    size_t error_num_bytes) {
  if (!message)
    return TETHER_RESULT_INVALID_ARGUMENT;
  const PortsMessage& ports_message =
      reinterpret_cast<MessageForTransit*>(message)->ports_message();
  // With no known sender there is nobody to report, which counts as success.
  if (ports_message.source_node() == ports::kInvalidNodeName) {
    VLOG(1) << "Received invalid message from unknown node.";
    return TETHER_RESULT_OK;
  }
  // |error| need not end in a null character, because its length is passed along.
  GetNodeController()->NotifyBadMessageFrom(ports_message.source_node(),
                                            std::string(error, error_num_bytes));
  return TETHER_RESULT_OK;
}

TetherResult Core::CreateDataPipe(const TetherCreateDataPipeOptions* options,
                                  TetherHandle* data_pipe_producer_handle,
                                  TetherHandle* data_pipe_consumer_handle) {
  RequestContext request_context;
  if (options && options->struct_size != sizeof(TetherCreateDataPipeOptions))
    return TETHER_RESULT_INVALID_ARGUMENT;

  TetherCreateDataPipeOptions create_options;
  create_options.struct_size = sizeof(TetherCreateDataPipeOptions);
  // Null options mean flags 0, elements of 1 byte and a capacity of 65536 bytes. A capacity of 0
  // in given options also means 65536, but an element size of 0 is taken literally and refused
  // below.
  create_options.flags = options ? options->flags : 0;
  create_options.element_num_bytes = options ? options->element_num_bytes : 1;
  create_options.capacity_num_bytes =
      options && options->capacity_num_bytes ? options->capacity_num_bytes : 64 * 1024;
  // Every read and write is a whole number of elements.
  if (create_options.element_num_bytes == 0)
    return TETHER_RESULT_INVALID_ARGUMENT;

  // Allocated before the ports, so that running out of memory leaves no port pair behind.
  scoped_refptr<PlatformSharedBuffer> ring_buffer =
      GetNodeController()->CreateSharedBuffer(create_options.capacity_num_bytes);
  if (!ring_buffer)
    return TETHER_RESULT_RESOURCE_EXHAUSTED;

  ports::PortRef port0, port1;
  GetNodeController()->node()->CreatePortPair(&port0, &port1);

  CHECK(data_pipe_producer_handle);
  CHECK(data_pipe_consumer_handle);

  uint64_t pipe_id = base::RandUint64();
  // The two ends share the ring buffer, the options and the pipe id; the producer sits on the
  // first port and the consumer on the second.
  scoped_refptr<Dispatcher> producer = new DataPipeProducerDispatcher(
      GetNodeController(), port0, ring_buffer, create_options, true, pipe_id);
  scoped_refptr<Dispatcher> consumer = new DataPipeConsumerDispatcher(
      GetNodeController(), port1, ring_buffer, create_options, true, pipe_id);

  return AddDispatcherPair(producer, consumer, data_pipe_producer_handle,
                           data_pipe_consumer_handle);
}

// This and the five calls after it differ only in the Dispatcher method they name; Forward takes
// the handle, that method and its arguments.
TetherResult Core::WriteData(TetherHandle data_pipe_producer_handle,
                             const void* elements,
                             uint32_t* num_bytes,
                             TetherWriteDataFlags flags) {
  return Forward(data_pipe_producer_handle, &Dispatcher::WriteData, elements, num_bytes, flags);
}

// The first half of a write in place: the caller fills the returned buffer and then tells
// EndWriteData how many bytes it wrote. BeginReadData and EndReadData pair up in the same way.
TetherResult Core::BeginWriteData(TetherHandle data_pipe_producer_handle,
                                  void** buffer,
                                  uint32_t* buffer_num_bytes,
                                  TetherWriteDataFlags flags) {
  return Forward(data_pipe_producer_handle, &Dispatcher::BeginWriteData, buffer,
                 buffer_num_bytes, flags);
}

TetherResult Core::EndWriteData(TetherHandle data_pipe_producer_handle,
                                uint32_t num_bytes_written) {
  return Forward(data_pipe_producer_handle, &Dispatcher::EndWriteData, num_bytes_written);
}

TetherResult Core::ReadData(TetherHandle data_pipe_consumer_handle,
                            void* elements,
                            uint32_t* num_bytes,
                            TetherReadDataFlags flags) {
  return Forward(data_pipe_consumer_handle, &Dispatcher::ReadData, elements, num_bytes, flags);
}

TetherResult Core::BeginReadData(TetherHandle data_pipe_consumer_handle,
                                 const void** buffer,
                                 uint32_t* buffer_num_bytes,
                                 TetherReadDataFlags flags) {
  return Forward(data_pipe_consumer_handle, &Dispatcher::BeginReadData, buffer,
                 buffer_num_bytes, flags);
}

TetherResult Core::EndReadData(TetherHandle data_pipe_consumer_handle, uint32_t num_bytes_read) {
  return Forward(data_pipe_consumer_handle, &Dispatcher::EndReadData, num_bytes_read);
}

TetherResult Core::CreateSharedBuffer(const TetherCreateSharedBufferOptions* options,
                                      uint64_t num_bytes,
                                      TetherHandle* shared_buffer_handle) {
  RequestContext request_context;
  TetherCreateSharedBufferOptions validated_options = {};
  TetherResult result = SharedBufferDispatcher::ValidateCreateOptions(options, &validated_options);
  if (result != TETHER_RESULT_OK)
    return result;

  scoped_refptr<SharedBufferDispatcher> dispatcher;
  result = SharedBufferDispatcher::Create(validated_options, nullptr, num_bytes, &dispatcher);
  if (result != TETHER_RESULT_OK) {
    // Returning here closes nothing, so a failed Create must not have left a dispatcher behind.
    CHECK(!dispatcher);
    return result;
  }

  return AddNewDispatcher(dispatcher, shared_buffer_handle, true);
}

TetherResult Core::DuplicateBufferHandle(TetherHandle buffer_handle,
                                         const TetherDuplicateBufferHandleOptions* options,
                                         TetherHandle* new_buffer_handle) {
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(buffer_handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;

  scoped_refptr<Dispatcher> new_dispatcher;
  const TetherResult result = dispatcher->DuplicateBufferHandle(options, &new_dispatcher);
  if (result != TETHER_RESULT_OK)
    return result;

  // The duplicated handle stays open whatever happens.
  return AddNewDispatcher(new_dispatcher, new_buffer_handle, true);
}

// The mapping is kept in Core's own table, apart from the handle table, and Close does not touch
// that table. It ends with UnmapBuffer.
TetherResult Core::MapBuffer(TetherHandle buffer_handle,
                             uint64_t offset,
                             uint64_t num_bytes,
                             void** buffer,
                             TetherMapBufferFlags flags) {
  RequestContext request_context;
  scoped_refptr<Dispatcher> dispatcher = GetDispatcher(buffer_handle);
  if (!dispatcher)
    return TETHER_RESULT_INVALID_ARGUMENT;

  std::unique_ptr<PlatformSharedBufferMapping> mapping;
  TetherResult result = dispatcher->MapBuffer(offset, num_bytes, flags, &mapping);
  if (result != TETHER_RESULT_OK)
    return result;

  CHECK(mapping);
  // Read before AddMapping, which may take the mapping out of the local pointer. If the table
  // refuses it, |*buffer| is not written.
  void* address = mapping->GetBase();
  {
    base::AutoLock lock(mapping_table_lock_);
    result = mapping_table_.AddMapping(mapping);
  }
  if (result != TETHER_RESULT_OK)
    return result;

  *buffer = address;
  return TETHER_RESULT_OK;
}

// |buffer| has to be the address MapBuffer returned, since that is all there is to find the
// mapping by.
TetherResult Core::UnmapBuffer(void* buffer) {
  RequestContext request_context;
  base::AutoLock lock(mapping_table_lock_);
  return mapping_table_.RemoveMapping(buffer);
}

// Ownership of the platform handle passes to Core once the record has been accepted. If the record
// is refused, the caller still has it.
TetherResult Core::WrapPlatformHandle(const TetherPlatformHandle* platform_handle,
                                      TetherHandle* tether_handle) {
  PlatformHandle handle;
  const TetherResult result = PlatformHandleFromRecord(platform_handle, &handle);
  if (result != TETHER_RESULT_OK)
    return result;
  return CreatePlatformHandleWrapper(ScopedPlatformHandle(handle), tether_handle);
}

// The wrapper is used up before the record is filled in. The caller must set struct_size first: on
// a mismatch both the wrapper and the platform handle are closed.
TetherResult Core::UnwrapPlatformHandle(TetherHandle tether_handle,
                                        TetherPlatformHandle* platform_handle) {
  ScopedPlatformHandle handle;
  const TetherResult result = PassWrappedPlatformHandle(tether_handle, &handle);
  if (result != TETHER_RESULT_OK)
    return result;
  return PlatformHandleToRecord(std::move(handle), platform_handle);
}

TetherResult Core::WrapPlatformSharedBufferHandle(const TetherPlatformHandle* platform_handle,
                                                  size_t size,
                                                  TetherPlatformSharedBufferHandleFlags flags,
                                                  TetherHandle* tether_handle) {
  PlatformHandle handle;
  TetherResult result = PlatformHandleFromRecord(platform_handle, &handle);
  if (result != TETHER_RESULT_OK)
    return result;
  // Taken either way, as on every other refusal.
  if (!size) {
    // Goes out of scope at the return and closes the handle. The size is checked after the record
    // is read because only then is there a handle to close.
    ScopedPlatformHandle closed(handle);
    return TETHER_RESULT_INVALID_ARGUMENT;
  }

  const bool read_only = flags & TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_READ_ONLY;
  scoped_refptr<PlatformSharedBuffer> buffer(PlatformSharedBuffer::CreateFromPlatformHandle(
      size, read_only, ScopedPlatformHandle(handle)));
  // The platform handle was already passed on to the call above, so there is nothing left to close
  // here.
  if (!buffer)
    return TETHER_RESULT_UNKNOWN;

  scoped_refptr<SharedBufferDispatcher> dispatcher;
  result = SharedBufferDispatcher::CreateFromPlatformSharedBuffer(buffer, &dispatcher);
  if (result != TETHER_RESULT_OK)
    return result;

  return AddNewDispatcher(dispatcher, tether_handle, false);
}

// The handle is removed before its type is checked, so a handle of another kind is closed and
// lost. |size| and |flags| must not be null.
TetherResult Core::UnwrapPlatformSharedBufferHandle(TetherHandle tether_handle,
                                                    TetherPlatformHandle* platform_handle,
                                                    size_t* size,
                                                    TetherPlatformSharedBufferHandleFlags* flags) {
  scoped_refptr<Dispatcher> dispatcher;
  {
    base::AutoLock lock(handles_lock_);
    const TetherResult result = handles_.GetAndRemoveDispatcher(tether_handle, &dispatcher);
    if (result != TETHER_RESULT_OK)
      return result;
  }
  if (dispatcher->GetType() != Dispatcher::Type::SHARED_BUFFER) {
    dispatcher->Close();
    return TETHER_RESULT_INVALID_ARGUMENT;
  }

  // Whether the region is shared shows in the reference count: if this local reference is the only
  // one, the platform handle can be taken out of the buffer, otherwise a duplicate is made so that
  // the other holders can go on.
  scoped_refptr<PlatformSharedBuffer> buffer =
      static_cast<SharedBufferDispatcher*>(dispatcher.get())->PassPlatformSharedBuffer();
  CHECK(buffer);
  CHECK(size);
  *size = buffer->GetNumBytes();
  CHECK(flags);
  *flags = TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_NONE;
  if (buffer->IsReadOnly())
    *flags |= TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_READ_ONLY;

  // Other handles may still share the region; they keep their own.
  ScopedPlatformHandle handle =
      buffer->HasOneRef() ? buffer->PassPlatformHandle() : buffer->DuplicatePlatformHandle();
  return PlatformHandleToRecord(std::move(handle), platform_handle);
}

}  // namespace edk
}  // namespace tether
