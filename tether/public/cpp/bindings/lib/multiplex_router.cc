/*
 * Carries several interfaces over one message pipe by tagging each message with an endpoint id.
 * Accept delivers a message at once when the queue is empty and the client's thread allows it;
 * otherwise the message waits in tasks_ for ProcessTasks, run here or posted to the client's
 * thread. Sync messages are also indexed in sync_message_tasks_, so that a thread blocked in
 * SyncWatch can take them ahead of the queue. lock_ guards endpoints and queues and is released
 * around calls to clients and the control handler, so state must be looked up again afterwards.
 */
#include "tether/public/cpp/bindings/lib/multiplex_router.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "tether/public/cpp/bindings/interface_endpoint_client.h"
#include "tether/public/cpp/bindings/lib/may_auto_lock.h"
#include "tether/public/cpp/bindings/sync_handle_watcher.h"

namespace tether {
namespace internal {

// Releases the router's lock (when there is one) for its scope.
class MayAutoUnlock {
 public:
  // The lock must be held on entry and is held again on exit. What was read under it before may
  // have changed in between.
  explicit MayAutoUnlock(base::Lock* lock) : lock_(lock) {
    if (lock_)
      lock_->Release();
  }
  MayAutoUnlock(const MayAutoUnlock&) = delete;
  MayAutoUnlock& operator=(const MayAutoUnlock&) = delete;
  ~MayAutoUnlock() {
    if (lock_)
      lock_->Acquire();
  }

 private:
  base::Lock* lock_;
};

// One endpoint of the router's group. Counted, but only under the router's
// lock (or on its thread when there is none).
class MultiplexRouter::InterfaceEndpoint : public base::RefCounted<InterfaceEndpoint>,
                                           public EndpointController {
 public:
  InterfaceEndpoint(MultiplexRouter* router, InterfaceId id) : router_(router), id_(id) {}
  InterfaceEndpoint(const InterfaceEndpoint&) = delete;
  InterfaceEndpoint& operator=(const InterfaceEndpoint&) = delete;

  InterfaceId id() const { return id_; }
  bool closed() const { return closed_; }
  void set_closed() { closed_ = true; }
  bool peer_closed() const { return peer_closed_; }
  void set_peer_closed() { peer_closed_ = true; }
  bool handle_created() const { return handle_created_; }
  void set_handle_created() { handle_created_ = true; }
  const base::Optional<DisconnectReason>& disconnect_reason() const { return disconnect_reason_; }
  void set_disconnect_reason(const base::Optional<DisconnectReason>& reason) {
    disconnect_reason_ = reason;
  }
  base::SingleThreadTaskRunner* task_runner() const { return task_runner_.get(); }
  InterfaceEndpointClient* client() const { return client_; }

  // Must run on the thread the client will be called on. Another client can be attached only after
  // DetachClient.
  void AttachClient(InterfaceEndpointClient* client,
                    scoped_refptr<base::SingleThreadTaskRunner> runner) {
    router_->AssertLockAcquired();
    DCHECK(!client_);
    DCHECK(!closed_);
    DCHECK(runner->BelongsToCurrentThread());
    task_runner_ = std::move(runner);
    client_ = client;
  }

  void DetachClient() {
    router_->AssertLockAcquired();
    DCHECK(client_);
    DCHECK(task_runner_->BelongsToCurrentThread());
    DCHECK(!closed_);
    task_runner_ = nullptr;
    client_ = nullptr;
    // The watcher's callback uses task_runner_, which is now null, so the watcher cannot stay.
    sync_watcher_.reset();
  }

  // The sync event: one empty message in a private pipe.
  void SignalSyncMessageEvent() {
    router_->AssertLockAcquired();
    // Signals do not add up: three queued sync messages make one write, and a single read clears
    // the event.
    if (event_signalled_)
      return;
    EnsureEventMessagePipeExists();
    event_signalled_ = true;
    TetherResult result = WriteMessageRaw(sync_message_event_sender_.get(), nullptr, 0, nullptr, 0,
                                          TETHER_WRITE_MESSAGE_FLAG_NONE);
    DCHECK_EQ(TETHER_RESULT_OK, result);
  }

  void ResetSyncMessageSignal() {
    router_->AssertLockAcquired();
    if (!event_signalled_)
      return;
    DCHECK(sync_message_event_receiver_.is_valid());
    // With no buffers given, MAY_DISCARD drops the message and does not copy it out.
    TetherResult result = ReadMessageRaw(sync_message_event_receiver_.get(), nullptr, nullptr,
                                         nullptr, nullptr, TETHER_READ_MESSAGE_FLAG_MAY_DISCARD);
    DCHECK_EQ(TETHER_RESULT_OK, result);
    event_signalled_ = false;
  }

  // EndpointController:
  bool SendMessage(Message* message) override {
    DCHECK(task_runner_->BelongsToCurrentThread());
    // The id is stamped here, so a client does not have to set it before sending.
    message->set_interface_id(id_);
    return router_->connector_.Accept(message);
  }

  void AllowWokenUpBySyncWatchOnSameThread() override {
    DCHECK(task_runner_->BelongsToCurrentThread());
    EnsureSyncWatcherExists();
    sync_watcher_->AllowWokenUpBySyncWatchOnSameThread();
  }

  bool SyncWatch(const bool* should_stop) override {
    DCHECK(task_runner_->BelongsToCurrentThread());
    // Waits without the lock, so other threads can queue messages meanwhile and OnHandleReady can
    // take the lock when the watcher wakes.
    EnsureSyncWatcherExists();
    return sync_watcher_->SyncWatch(should_stop);
  }

 private:
  friend class base::RefCounted<InterfaceEndpoint>;

  // The last reference must be dropped with the lock held and after both sides have closed.
  ~InterfaceEndpoint() override {
    router_->AssertLockAcquired();
    DCHECK(!client_);
    DCHECK(closed_);
    DCHECK(peer_closed_);
    DCHECK(!sync_watcher_);
  }

  void OnHandleReady(TetherResult result) {
    DCHECK(task_runner_->BelongsToCurrentThread());
    // Declared before the lock, so it is released after it: delivery may drop the last other
    // reference to the router, and the lock must not be destroyed while held.
    scoped_refptr<MultiplexRouter> router_protector(router_);

    // A sync message for this endpoint, or the peer closed.
    DCHECK_EQ(TETHER_RESULT_OK, result);

    MayAutoLock locker(router_->lock_.get());
    // Declared after the lock, so that if this is the last reference the endpoint is destroyed
    // with the lock still held, as its destructor asserts.
    scoped_refptr<InterfaceEndpoint> self_protector(this);

    const bool more_to_process = router_->ProcessFirstSyncMessageForEndpoint(id_);
    if (!more_to_process)
      ResetSyncMessageSignal();

    // No sync message can come any more: end a SyncWatch in progress.
    if (!more_to_process && peer_closed_)
      sync_watcher_.reset();
  }

  void EnsureSyncWatcherExists() {
    DCHECK(task_runner_->BelongsToCurrentThread());
    if (sync_watcher_)
      return;

    {
      MayAutoLock locker(router_->lock_.get());
      EnsureEventMessagePipeExists();
      // Sync messages may be waiting already, and without a signal the new watcher would sleep on
      // them. The entry can be empty while ProcessTasks is dispatching, so its length is tested
      // too.
      auto iter = router_->sync_message_tasks_.find(id_);
      if (iter != router_->sync_message_tasks_.end() && !iter->second.empty())
        SignalSyncMessageEvent();
    }

    sync_watcher_.reset(new SyncHandleWatcher(
        sync_message_event_receiver_.get(), TETHER_HANDLE_SIGNAL_READABLE,
        base::Bind(&InterfaceEndpoint::OnHandleReady, base::Unretained(this))));
  }

  // Created by whichever comes first, a signal or a watcher. Both ends stay in this object.
  void EnsureEventMessagePipeExists() {
    router_->AssertLockAcquired();
    if (sync_message_event_receiver_.is_valid())
      return;
    TetherResult result =
        CreateMessagePipe(nullptr, &sync_message_event_sender_, &sync_message_event_receiver_);
    DCHECK_EQ(TETHER_RESULT_OK, result);
  }

  // Raw, because the router holds the endpoints; a counted pointer would make a cycle.
  MultiplexRouter* const router_;
  const InterfaceId id_;
  // When this and peer_closed_ are both set, UpdateEndpointStateMayRemove takes the endpoint out
  // of the map.
  bool closed_ = false;
  bool peer_closed_ = false;
  // Stays false for an endpoint made from the peer's close report until a handle for the id is
  // created.
  bool handle_created_ = false;
  // Comes with the peer's close report and is passed to the client by the error task.
  base::Optional<DisconnectReason> disconnect_reason_;
  // Set and cleared together with client_, so it is null while no client is attached.
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  InterfaceEndpointClient* client_ = nullptr;
  ScopedMessagePipeHandle sync_message_event_sender_;
  ScopedMessagePipeHandle sync_message_event_receiver_;
  // True while the one message is in the pipe; guards against a second write and against reading
  // an empty pipe.
  bool event_signalled_ = false;
  std::unique_ptr<SyncHandleWatcher> sync_watcher_;
};

// One queued message. Undelivered associated handles are dropped with the
// lock released: dropping them calls back into the router.
class MultiplexRouter::MessageWrapper {
 public:
  MessageWrapper() = default;
  MessageWrapper(MultiplexRouter* router, Message message)
      : router_(router), value_(std::move(message)) {}
  MessageWrapper(MessageWrapper&& other)
      : router_(other.router_), value_(std::move(other.value_)) {}
  MessageWrapper& operator=(MessageWrapper&& other) {
    router_ = other.router_;
    value_ = std::move(other.value_);
    return *this;
  }
  MessageWrapper(const MessageWrapper&) = delete;
  MessageWrapper& operator=(const MessageWrapper&) = delete;

  ~MessageWrapper() {
    // A wrapper that was moved from or never filled has no handles to drop, so it can be destroyed
    // without the lock.
    if (value_.IsNull() || value_.associated_endpoint_handles()->empty())
      return;
    router_->AssertLockAcquired();
    {
      MayAutoUnlock unlocker(router_->lock_.get());
      value_.mutable_associated_endpoint_handles()->clear();
    }
  }

  Message& value() { return value_; }

 private:
  MultiplexRouter* router_ = nullptr;
  Message value_;
};

struct MultiplexRouter::Task {
  enum Type { MESSAGE, NOTIFY_ERROR };

  static std::unique_ptr<Task> CreateMessageTask(MessageWrapper message_wrapper) {
    std::unique_ptr<Task> task(new Task(MESSAGE));
    task->message_wrapper = std::move(message_wrapper);
    return task;
  }

  static std::unique_ptr<Task> CreateNotifyErrorTask(InterfaceEndpoint* endpoint) {
    std::unique_ptr<Task> task(new Task(NOTIFY_ERROR));
    task->endpoint_to_notify = endpoint;
    return task;
  }

  bool IsMessageTask() const { return type == MESSAGE; }
  bool IsNotifyErrorTask() const { return type == NOTIFY_ERROR; }

  // Null once ProcessFirstSyncMessageForEndpoint has taken the message out.
  MessageWrapper message_wrapper;
  // Counted, because the endpoint may be closed and leave the map before the task is run.
  scoped_refptr<InterfaceEndpoint> endpoint_to_notify;
  Type type;

 private:
  explicit Task(Type in_type) : type(in_type) {}
};

// Only MULTI_INTERFACE gets a lock and multi-thread sending. Otherwise lock_ is null, the lock
// helpers do nothing, and the router must be used on one thread.
MultiplexRouter::MultiplexRouter(ScopedMessagePipeHandle message_pipe,
                                 Config config,
                                 bool set_interface_id_namespace_bit,
                                 scoped_refptr<base::SingleThreadTaskRunner> runner)
    : set_interface_id_namespace_bit_(set_interface_id_namespace_bit),
      task_runner_(runner),
      filters_(this),
      connector_(
          std::move(message_pipe),
          config == MULTI_INTERFACE ? Connector::MULTI_THREAD_SEND : Connector::SINGLE_THREAD_SEND,
          std::move(runner)),
      lock_(config == MULTI_INTERFACE ? new base::Lock : nullptr),
      control_message_handler_(this),
      control_message_proxy_(&connector_) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // SINGLE_INTERFACE is left out because it has no sync methods to wait in.
  if (config == SINGLE_INTERFACE_WITH_SYNC_METHODS || config == MULTI_INTERFACE)
    connector_.AllowWokenUpBySyncWatchOnSameThread();
  connector_.set_incoming_receiver(&filters_);
  connector_.set_connection_error_handler(
      base::Bind(&MultiplexRouter::OnPipeConnectionError, base::Unretained(this)));

  // filters_ owns the validator; the raw pointer is kept so that SetMasterInterfaceName can name
  // it later.
  std::unique_ptr<MessageHeaderValidator> header_validator(new MessageHeaderValidator());
  header_validator_ = header_validator.get();
  filters_.Append(std::move(header_validator));
}

MultiplexRouter::~MultiplexRouter() {
  // Destroying endpoints, and queued messages that still have handles, asserts the lock.
  MayAutoLock locker(lock_.get());

  // The index holds raw pointers to tasks that tasks_ owns, so it is emptied first.
  sync_message_tasks_.clear();
  tasks_.clear();

  for (auto iter = endpoints_.begin(); iter != endpoints_.end();) {
    InterfaceEndpoint* endpoint = iter->second.get();
    // Advanced first: the update may remove the entry.
    ++iter;
    if (!endpoint->closed()) {
      // Only the peer's report of its close made this one.
      DCHECK(!endpoint->client());
      DCHECK(endpoint->peer_closed());
      UpdateEndpointStateMayRemove(endpoint, ENDPOINT_CLOSED);
    } else {
      // A closed endpoint still in the map lacks just the peer's half; supplying it erases the
      // entry.
      UpdateEndpointStateMayRemove(endpoint, PEER_ENDPOINT_CLOSED);
    }
  }

  DCHECK(endpoints_.empty());
}

void MultiplexRouter::SetMasterInterfaceName(const char* name) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // For an interface named Foo this gives Foo [master] MessageHeaderValidator.
  header_validator_->SetDescription(std::string(name) + " [master] MessageHeaderValidator");
  control_message_handler_.SetDescription(std::string(name) +
                                          " [master] PipeControlMessageHandler");
  connector_.SetWatcherHeapProfilerTag(name);
}

// Gives a pending handle an id on this pipe and tells its other half which router and id it now
// belongs to. A handle that is not pending gets kInvalidInterfaceId.
InterfaceId MultiplexRouter::AssociateInterface(ScopedInterfaceEndpointHandle handle_to_send) {
  if (!handle_to_send.pending_association())
    return kInvalidInterfaceId;

  uint32_t id = 0;
  {
    MayAutoLock locker(lock_.get());
    // With the counter at 5 and that id free, a router without the namespace bit takes 5 and one
    // with it takes 5 | kInterfaceIdNamespaceMask. The counter goes back to 1 at the mask, so
    // earlier ids come round again and those still in the map must be skipped.
    do {
      if (next_interface_id_value_ >= kInterfaceIdNamespaceMask)
        next_interface_id_value_ = 1;
      id = next_interface_id_value_++;
      if (set_interface_id_namespace_bit_)
        id |= kInterfaceIdNamespaceMask;
      // With the namespace bit, the last value would be the invalid id.
    } while (!IsValidInterfaceId(id) || endpoints_.count(id));

    InterfaceEndpoint* endpoint = new InterfaceEndpoint(this, id);
    endpoints_[id] = endpoint;
    // No close report can arrive over a broken pipe, so the peer is marked closed now.
    if (encountered_error_)
      UpdateEndpointStateMayRemove(endpoint, PEER_ENDPOINT_CLOSED);
    endpoint->set_handle_created();
  }

  if (!NotifyAssociation(&handle_to_send, id)) {
    // The pending peer was closed first: close the id at once and tell the
    // peer router, which creates the endpoint from the message.
    {
      MayAutoLock locker(lock_.get());
      // Looked up again because the lock was released after the insert.
      if (InterfaceEndpoint* endpoint = FindEndpoint(id))
        UpdateEndpointStateMayRemove(endpoint, ENDPOINT_CLOSED);
    }
    control_message_proxy_.NotifyPeerEndpointClosed(id, handle_to_send.disconnect_reason());
  }
  return id;
}

// Used for the master and for ids received from the peer. An invalid id, or one whose handle was
// already created, gives an empty handle, so an endpoint in the map has at most one.
ScopedInterfaceEndpointHandle MultiplexRouter::CreateLocalEndpointHandle(InterfaceId id) {
  if (!IsValidInterfaceId(id))
    return ScopedInterfaceEndpointHandle();

  MayAutoLock locker(lock_.get());
  bool inserted = false;
  InterfaceEndpoint* endpoint = FindOrInsertEndpoint(id, &inserted);
  if (inserted) {
    DCHECK(!endpoint->handle_created());
    if (encountered_error_)
      UpdateEndpointStateMayRemove(endpoint, PEER_ENDPOINT_CLOSED);
  } else {
    // An endpoint made by the peer's report that it closed this id is the
    // only one a received id may already have.
    if (endpoint->handle_created() || endpoint->closed() || !endpoint->peer_closed())
      return ScopedInterfaceEndpointHandle();
  }

  endpoint->set_handle_created();
  return CreateScopedInterfaceEndpointHandle(id);
}

void MultiplexRouter::CloseEndpointHandle(InterfaceId id,
                                          const base::Optional<DisconnectReason>& reason) {
  if (!IsValidInterfaceId(id))
    return;

  MayAutoLock locker(lock_.get());
  DCHECK(endpoints_.count(id));
  InterfaceEndpoint* endpoint = endpoints_[id].get();
  DCHECK(!endpoint->client());
  DCHECK(!endpoint->closed());
  // If the peer closed earlier, this erases the entry and may destroy the endpoint, so it is not
  // used below.
  UpdateEndpointStateMayRemove(endpoint, ENDPOINT_CLOSED);

  // The master closed without a reason: the peer learns of it from the
  // pipe closing.
  if (!IsMasterInterfaceId(id) || reason) {
    MayAutoUnlock unlocker(lock_.get());
    control_message_proxy_.NotifyPeerEndpointClosed(id, reason);
  }

  // Messages for this endpoint may have been waiting for a client. Now that it is closed they are
  // dropped as processed, which frees the tasks behind them. Other clients are reached by posting
  // and not from inside this call.
  ProcessTasks(NO_DIRECT_CLIENT_CALLS, nullptr);
}

EndpointController* MultiplexRouter::AttachEndpointClient(
    const ScopedInterfaceEndpointHandle& handle,
    InterfaceEndpointClient* client,
    scoped_refptr<base::SingleThreadTaskRunner> runner) {
  const InterfaceId id = handle.id();

  DCHECK(IsValidInterfaceId(id));
  DCHECK(client);

  MayAutoLock locker(lock_.get());
  DCHECK(endpoints_.count(id));

  InterfaceEndpoint* endpoint = endpoints_[id].get();
  endpoint->AttachClient(client, std::move(runner));

  // The peer closed before there was a client to tell. The task goes to the back, so messages
  // already queued are delivered first.
  if (endpoint->peer_closed())
    tasks_.push_back(Task::CreateNotifyErrorTask(endpoint));
  // The queue may have been waiting for this client. Delivery is posted, so the client is not
  // called from within its own attach call.
  ProcessTasks(NO_DIRECT_CLIENT_CALLS, nullptr);

  return endpoint;
}

// The endpoint stays open and in the map. A queued message for it holds up the queue until a
// client attaches again or the handle is closed.
void MultiplexRouter::DetachEndpointClient(const ScopedInterfaceEndpointHandle& handle) {
  const InterfaceId id = handle.id();

  DCHECK(IsValidInterfaceId(id));

  MayAutoLock locker(lock_.get());
  DCHECK(endpoints_.count(id));

  InterfaceEndpoint* endpoint = endpoints_[id].get();
  endpoint->DetachClient();
}

void MultiplexRouter::RaiseError() {
  if (task_runner_->BelongsToCurrentThread()) {
    connector_.RaiseError();
  } else {
    // The connector is used on the router's own thread. Binding this takes a reference, so the
    // router lives until the posted call has run.
    task_runner_->PostTask(FROM_HERE, base::Bind(&MultiplexRouter::RaiseError, this));
  }
}

void MultiplexRouter::CloseMessagePipe() {
  DCHECK(thread_checker_.CalledOnValidThread());
  connector_.CloseMessagePipe();
  // Marks every endpoint peer-closed and tells the attached clients.
  OnPipeConnectionError();
}

ScopedMessagePipeHandle MultiplexRouter::PassMessagePipe() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // The master endpoint may remain, but an associated one would be left without a pipe.
  DCHECK(!HasAssociatedEndpoints());
  return connector_.PassMessagePipe();
}

bool MultiplexRouter::HasAssociatedEndpoints() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  MayAutoLock locker(lock_.get());

  // Ids are unique, so of two or more endpoints at least one is not the master. A single endpoint
  // counts unless it is the master.
  if (endpoints_.size() > 1)
    return true;
  if (endpoints_.empty())
    return false;
  return !endpoints_.count(kMasterInterfaceId);
}

// False is returned only when the associated handles cannot be read; a message that is dropped
// still counts as accepted.
bool MultiplexRouter::Accept(Message* message) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Dispatching can drop the last outside reference. Declared before the locker, this outlasts the
  // unlock.
  scoped_refptr<MultiplexRouter> protector(this);
  // Optional because the two branches take the lock at different points, yet both keep it to the
  // end of the method.
  base::Optional<MayAutoLock> locker;
  if (message->payload_num_interface_ids() == 0) {
    // Nothing to make: reachability and delivery are judged under one lock.
    locker.emplace(lock_.get());
    if (!IsReachableOnArrivalLocked(*message))
      return true;
  } else {
    // Judged before the message's own handles are made: a message that
    // carries the only handle of its own endpoint, or that names an
    // endpoint nobody here holds, would wait at the head of the queue for
    // a client that can never attach, holding up every later message and
    // error. Making the handles takes the lock itself.
    bool reachable;
    {
      MayAutoLock reachability_locker(lock_.get());
      reachable = IsReachableOnArrivalLocked(*message);
    }
    if (!message->DeserializeAssociatedEndpointHandles(this))
      return false;
    // Dropped by the caller, handles and all, as for an unknown id.
    if (!reachable)
      return true;
    locker.emplace(lock_.get());
  }

  // When the connector is running inside a sync watch, ordinary messages are queued; delivered
  // now, they would run in the middle of a client's blocking call.
  const ClientCallBehavior client_call_behavior = connector_.during_sync_handle_watcher_callback()
                                                      ? ALLOW_DIRECT_CLIENT_CALLS_FOR_SYNC_MESSAGES
                                                      : ALLOW_DIRECT_CLIENT_CALLS;

  // Declared after the locker, so it is destroyed first, while the lock its destructor asserts is
  // still held.
  MessageWrapper message_wrapper(this, std::move(*message));
  // A non-empty queue keeps the order: the message goes behind it.
  bool processed = tasks_.empty() && ProcessIncomingMessage(&message_wrapper, client_call_behavior,
                                                            connector_.task_runner());

  if (!processed) {
    // The flag and the id are read before the move below empties the wrapper.
    const bool is_sync = message_wrapper.value().has_flag(Message::kFlagIsSync);
    const InterfaceId id = message_wrapper.value().interface_id();
    tasks_.push_back(Task::CreateMessageTask(std::move(message_wrapper)));
    if (is_sync) {
      // tasks_ keeps ownership; the index merely points at the task. The signal then wakes a
      // thread that is blocked in SyncWatch for this endpoint.
      sync_message_tasks_[id].push_back(tasks_.back().get());
      if (InterfaceEndpoint* endpoint = FindEndpoint(id))
        endpoint->SignalSyncMessageEvent();
    }
  } else if (!tasks_.empty()) {
    // Dispatching may have queued error tasks.
    ProcessTasks(client_call_behavior, connector_.task_runner());
  }

  // Errors found while dispatching are raised on the pipe explicitly.
  return true;
}

// Control messages are for the router itself and pass. Others need an endpoint that has a handle
// here and is open on both sides.
bool MultiplexRouter::IsReachableOnArrivalLocked(const Message& message) {
  AssertLockAcquired();
  if (PipeControlMessageHandler::IsPipeControlMessage(&message))
    return true;
  // A peer that reported the endpoint closed sends nothing more to it.
  const InterfaceEndpoint* endpoint = FindEndpoint(message.interface_id());
  return endpoint && endpoint->handle_created() && !endpoint->closed() &&
         !endpoint->peer_closed();
}

bool MultiplexRouter::OnPeerAssociatedEndpointClosed(
    InterfaceId id,
    const base::Optional<DisconnectReason>& reason) {
  MayAutoLock locker(lock_.get());
  // The report may come before a message that carries the id. The endpoint made here records the
  // close, and CreateLocalEndpointHandle accepts it later.
  InterfaceEndpoint* endpoint = FindOrInsertEndpoint(id, nullptr);

  if (reason)
    endpoint->set_disconnect_reason(reason);

  // The caller goes on processing the queue.
  if (!endpoint->peer_closed()) {
    // Without a client the news waits: AttachEndpointClient queues the error when it finds the
    // peer closed.
    if (endpoint->client())
      tasks_.push_back(Task::CreateNotifyErrorTask(endpoint));
    UpdateEndpointStateMayRemove(endpoint, PEER_ENDPOINT_CLOSED);
  }
  return true;
}

void MultiplexRouter::OnPipeConnectionError() {
  DCHECK(thread_checker_.CalledOnValidThread());

  scoped_refptr<MultiplexRouter> protector(this);
  MayAutoLock locker(lock_.get());

  // Endpoints created from now on read this flag and start with their peer closed.
  encountered_error_ = true;

  for (auto iter = endpoints_.begin(); iter != endpoints_.end();) {
    InterfaceEndpoint* endpoint = iter->second.get();
    // Advanced first: the update may remove the entry.
    ++iter;

    // Error tasks go to the back, so messages that arrived before the break are delivered first.
    if (endpoint->client())
      tasks_.push_back(Task::CreateNotifyErrorTask(endpoint));

    UpdateEndpointStateMayRemove(endpoint, PEER_ENDPOINT_CLOSED);
  }

  ProcessTasks(connector_.during_sync_handle_watcher_callback()
                   ? ALLOW_DIRECT_CLIENT_CALLS_FOR_SYNC_MESSAGES
                   : ALLOW_DIRECT_CLIENT_CALLS,
               connector_.task_runner());
}

// Runs tasks from the front until one cannot be run here; that one goes back to the front and the
// rest wait behind it. With messages for endpoints 1, 2 and 3 queued and no client on 2, the first
// is delivered and the other two stay. This keeps the order across endpoints.
void MultiplexRouter::ProcessTasks(ClientCallBehavior client_call_behavior,
                                   base::SingleThreadTaskRunner* current_task_runner) {
  AssertLockAcquired();

  // The posted run processes the queue in order.
  if (posted_to_process_tasks_)
    return;

  while (!tasks_.empty()) {
    // Taken out before dispatch, because the lock is released meanwhile and other calls may change
    // the queue.
    std::unique_ptr<Task> task(std::move(tasks_.front()));
    tasks_.pop_front();

    InterfaceId id = kInvalidInterfaceId;
    // A task whose message was taken by ProcessFirstSyncMessageForEndpoint has left the index
    // already, so it must not be popped from it again.
    const bool sync_message = task->IsMessageTask() && !task->message_wrapper.value().IsNull() &&
                              task->message_wrapper.value().has_flag(Message::kFlagIsSync);
    if (sync_message) {
      // Saved now, because the message may be gone after dispatch.
      id = task->message_wrapper.value().interface_id();
      auto& sync_message_queue = sync_message_tasks_[id];
      DCHECK_EQ(task.get(), sync_message_queue.front());
      sync_message_queue.pop_front();
    }

    const bool processed =
        task->IsNotifyErrorTask()
            ? ProcessNotifyErrorTask(task.get(), client_call_behavior, current_task_runner)
            : ProcessIncomingMessage(&task->message_wrapper, client_call_behavior,
                                     current_task_runner);

    if (!processed) {
      if (sync_message) {
        // A task is refused without the lock being released, so putting it back at the front of
        // both queues restores the order exactly.
        auto& sync_message_queue = sync_message_tasks_[id];
        sync_message_queue.push_front(task.get());
      }
      tasks_.push_front(std::move(task));
      break;
    }
    if (sync_message) {
      // Looked up afresh, since dispatch may have released the lock and changed the map.
      auto iter = sync_message_tasks_.find(id);
      if (iter != sync_message_tasks_.end() && iter->second.empty())
        sync_message_tasks_.erase(iter);
    }
  }
}

// Delivers the oldest waiting sync message for the endpoint, ahead of older tasks in the main
// queue, and returns whether more are waiting. OnHandleReady uses the result to decide whether to
// clear the event.
bool MultiplexRouter::ProcessFirstSyncMessageForEndpoint(InterfaceId id) {
  AssertLockAcquired();

  auto iter = sync_message_tasks_.find(id);
  if (iter == sync_message_tasks_.end())
    return false;

  Task* task = iter->second.front();
  iter->second.pop_front();

  DCHECK(task->IsMessageTask());
  // The emptied task stays in the queue, so the order of the rest holds;
  // ProcessTasks counts it as done.
  MessageWrapper message_wrapper = std::move(task->message_wrapper);

  // The null runner does no harm: for a sync message the endpoint's own runner is compared with
  // the current thread.
  bool processed = ProcessIncomingMessage(&message_wrapper,
                                          ALLOW_DIRECT_CLIENT_CALLS_FOR_SYNC_MESSAGES, nullptr);
  DCHECK(processed);

  // Delivery released the lock; the queue may have changed.
  iter = sync_message_tasks_.find(id);
  if (iter == sync_message_tasks_.end())
    return false;
  if (iter->second.empty()) {
    sync_message_tasks_.erase(iter);
    return false;
  }
  return true;
}

bool MultiplexRouter::ProcessNotifyErrorTask(Task* task,
                                             ClientCallBehavior client_call_behavior,
                                             base::SingleThreadTaskRunner* current_task_runner) {
  DCHECK(!current_task_runner || current_task_runner->BelongsToCurrentThread());
  AssertLockAcquired();
  InterfaceEndpoint* endpoint = task->endpoint_to_notify.get();
  // The client detached after the task was queued, so there is no one to tell. If another one
  // attaches, AttachEndpointClient queues a new task.
  if (!endpoint->client())
    return true;

  // An error is not delivered inside a sync watch, nor from a thread other than the client's; it
  // is posted to the client's thread instead.
  if (client_call_behavior != ALLOW_DIRECT_CLIENT_CALLS ||
      endpoint->task_runner() != current_task_runner) {
    MaybePostToProcessTasks(endpoint->task_runner());
    return false;
  }

  DCHECK(endpoint->task_runner()->BelongsToCurrentThread());

  InterfaceEndpointClient* client = endpoint->client();
  // Copied under the lock, because the endpoint may change once the lock is released.
  base::Optional<DisconnectReason> disconnect_reason(endpoint->disconnect_reason());

  {
    // The client runs only on its own thread, so this is safe unlocked.
    MayAutoUnlock unlocker(lock_.get());
    client->NotifyError(disconnect_reason);
  }
  return true;
}

// True means the message is finished with, whether delivered or dropped. False means it was not
// touched and must stay at the front of the queue.
bool MultiplexRouter::ProcessIncomingMessage(MessageWrapper* message_wrapper,
                                             ClientCallBehavior client_call_behavior,
                                             base::SingleThreadTaskRunner* current_task_runner) {
  DCHECK(!current_task_runner || current_task_runner->BelongsToCurrentThread());
  AssertLockAcquired();

  Message* message = &message_wrapper->value();
  // A sync message already dispatched out of order.
  if (message->IsNull())
    return true;

  if (PipeControlMessageHandler::IsPipeControlMessage(message)) {
    bool result = false;
    {
      // The handler calls back into OnPeerAssociatedEndpointClosed, which takes the lock itself
      // and would deadlock if it were held here.
      MayAutoUnlock unlocker(lock_.get());
      result = control_message_handler_.Accept(message);
    }
    if (!result)
      RaiseError();
    return true;
  }

  const InterfaceId id = message->interface_id();
  DCHECK(IsValidInterfaceId(id));

  InterfaceEndpoint* endpoint = FindEndpoint(id);
  // The endpoint may have closed while the message was queued. Dropping the message lets the queue
  // move on.
  if (!endpoint || endpoint->closed())
    return true;

  // The queue waits for the client to attach.
  if (!endpoint->client())
    return false;

  bool can_direct_call;
  // A sync message needs only the right thread, so it may also be delivered inside a sync watch.
  // Other messages need full permission and a caller running on the endpoint's runner.
  if (message->has_flag(Message::kFlagIsSync)) {
    can_direct_call = client_call_behavior != NO_DIRECT_CLIENT_CALLS &&
                      endpoint->task_runner()->BelongsToCurrentThread();
  } else {
    can_direct_call = client_call_behavior == ALLOW_DIRECT_CLIENT_CALLS &&
                      endpoint->task_runner() == current_task_runner;
  }

  if (!can_direct_call) {
    MaybePostToProcessTasks(endpoint->task_runner());
    return false;
  }

  DCHECK(endpoint->task_runner()->BelongsToCurrentThread());

  InterfaceEndpointClient* client = endpoint->client();
  bool result = false;
  {
    // The client runs only on its own thread, so this is safe unlocked.
    MayAutoUnlock unlocker(lock_.get());
    result = client->HandleIncomingMessage(message);
  }
  // A message the client rejects is an error for the whole pipe, not for this endpoint alone. It
  // is used up all the same, so the result is still true.
  if (!result)
    RaiseError();
  return true;
}

// At most one run is waiting at a time. When one is, this does nothing, even for a different
// runner; that run posts again if it meets a task for another thread.
void MultiplexRouter::MaybePostToProcessTasks(base::SingleThreadTaskRunner* task_runner) {
  AssertLockAcquired();
  if (posted_to_process_tasks_)
    return;

  posted_to_process_tasks_ = true;
  posted_to_task_runner_ = task_runner;
  task_runner->PostTask(FROM_HERE, base::Bind(&MultiplexRouter::LockAndCallProcessTasks, this));
}

void MultiplexRouter::LockAndCallProcessTasks() {
  MayAutoLock locker(lock_.get());
  // Cleared first, since ProcessTasks returns at once while it is set.
  posted_to_process_tasks_ = false;
  // Moved out, so a post made during this run can store its own runner.
  scoped_refptr<base::SingleThreadTaskRunner> runner(std::move(posted_to_task_runner_));
  ProcessTasks(ALLOW_DIRECT_CLIENT_CALLS, runner.get());
}

// Call with the lock held. The endpoint may be destroyed on return unless a task or another
// reference still holds it.
void MultiplexRouter::UpdateEndpointStateMayRemove(InterfaceEndpoint* endpoint,
                                                   EndpointStateUpdateType type) {
  if (type == ENDPOINT_CLOSED) {
    endpoint->set_closed();
  } else {
    endpoint->set_peer_closed();
    // A sync watch of the endpoint must notice.
    endpoint->SignalSyncMessageEvent();
  }
  if (endpoint->closed() && endpoint->peer_closed())
    endpoints_.erase(endpoint->id());
}

// A new endpoint starts open on both sides and with no handle. inserted may be null; otherwise it
// must point to false, as it is written only on an insert.
MultiplexRouter::InterfaceEndpoint* MultiplexRouter::FindOrInsertEndpoint(InterfaceId id,
                                                                          bool* inserted) {
  AssertLockAcquired();
  DCHECK(!inserted || !*inserted);

  InterfaceEndpoint* endpoint = FindEndpoint(id);
  if (!endpoint) {
    endpoint = new InterfaceEndpoint(this, id);
    endpoints_[id] = endpoint;
    if (inserted)
      *inserted = true;
  }
  return endpoint;
}

// Null for an unknown id. The pointer is uncounted, so it may dangle once the lock is released and
// the entry is erased.
MultiplexRouter::InterfaceEndpoint* MultiplexRouter::FindEndpoint(InterfaceId id) {
  AssertLockAcquired();
  auto iter = endpoints_.find(id);
  return iter != endpoints_.end() ? iter->second.get() : nullptr;
}

// Without a lock there is nothing to assert, because the router is then used on one thread.
void MultiplexRouter::AssertLockAcquired() {
  if (lock_)
    lock_->AssertAcquired();
}

}  // namespace internal
}  // namespace tether
