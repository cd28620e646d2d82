/*
 * Implements a movable endpoint handle as a thin shell over a reference-counted State, which does
 * the work. Pending states point at each other: NotifyAssociation() on one end gives the other its
 * id and controller, while Close() on one tells the other that no association will come. Methods
 * that call the peer, the controller or the handler first change their own state under the lock,
 * take out what they need, and call after releasing it. A handler runs at most once, on the thread
 * that set it.
 */
#include "tether/public/cpp/bindings/scoped_interface_endpoint_handle.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_task_runner_handle.h"
#include "tether/public/cpp/bindings/associated_group_controller.h"
#include "tether/public/cpp/bindings/lib/may_auto_lock.h"

namespace tether {

// Shared by the two ends of a pending pair, which may live on different
// threads; only then does it have a lock. No lock is held while calling out.
class ScopedInterfaceEndpointHandle::State : public base::RefCountedThreadSafe<State> {
 public:
  State() = default;
  State(InterfaceId id, scoped_refptr<AssociatedGroupController> group_controller)
      : id_(id), group_controller_(std::move(group_controller)) {}

  // The two pending states hold references to each other, a cycle broken by Close(),
  // NotifyAssociation() or a call from the peer. This must run before the state is shared, as it
  // creates the lock itself.
  void InitPendingState(scoped_refptr<State> peer) {
    DCHECK(!lock_);
    DCHECK(!pending_association_);
    lock_.reset(new base::Lock);
    pending_association_ = true;
    peer_state_ = std::move(peer);
  }

  // Has no one to tell on an invalid or already closed state: with neither an id nor the pending
  // flag, nothing is cached below.
  void Close(const base::Optional<DisconnectReason>& reason) {
    scoped_refptr<AssociatedGroupController> cached_group_controller;
    InterfaceId cached_id = kInvalidInterfaceId;
    scoped_refptr<State> cached_peer_state;
    {
      internal::MayAutoLock locker(lock_.get());
      // Clearing runner_ also turns a task already posted into a no-op, because
      // RunAssociationEventHandler() then finds no matching runner.
      if (!association_event_handler_.is_null()) {
        association_event_handler_.Reset();
        runner_ = nullptr;
      }
      if (!pending_association_) {
        if (IsValidInterfaceId(id_)) {
          // The controller stays, so it can still be asked for.
          cached_group_controller = group_controller_;
          cached_id = id_;
          id_ = kInvalidInterfaceId;
        }
      } else {
        pending_association_ = false;
        cached_peer_state = std::move(peer_state_);
      }
    }

    // The peer takes its own lock in OnPeerClosedBeforeAssociation(). If this were called under
    // the lock, two ends closing at once could each hold one lock and wait for the other.
    if (cached_group_controller)
      cached_group_controller->CloseEndpointHandle(cached_id, reason);
    else if (cached_peer_state)
      cached_peer_state->OnPeerClosedBeforeAssociation(reason);
  }

  void SetAssociationEventHandler(AssociationEventCallback handler) {
    internal::MayAutoLock locker(lock_.get());
    // An invalid handle has no event to wait for, so the handler is dropped without being run.
    if (!pending_association_ && !IsValidInterfaceId(id_))
      return;

    association_event_handler_ = std::move(handler);
    if (association_event_handler_.is_null()) {
      runner_ = nullptr;
      return;
    }

    runner_ = base::ThreadTaskRunnerHandle::Get();
    // The event may already have happened and is then posted. Pending without a peer means the
    // peer closed first, as OnPeerClosedBeforeAssociation() clears peer_state_ but leaves the
    // pending flag set.
    if (!pending_association_) {
      runner_->PostTask(FROM_HERE, base::Bind(&State::RunAssociationEventHandler, this, runner_,
                                              ASSOCIATED));
    } else if (!peer_state_) {
      runner_->PostTask(FROM_HERE, base::Bind(&State::RunAssociationEventHandler, this, runner_,
                                              PEER_CLOSED_BEFORE_ASSOCIATION));
    }
  }

  bool NotifyAssociation(InterfaceId id, scoped_refptr<AssociatedGroupController> controller) {
    scoped_refptr<State> cached_peer_state;
    {
      internal::MayAutoLock locker(lock_.get());
      // Called on the end being sent. The id goes to the peer, not to this state, which becomes
      // invalid. The result is false if the peer had already closed.
      DCHECK(pending_association_);
      pending_association_ = false;
      cached_peer_state = std::move(peer_state_);
    }
    if (cached_peer_state) {
      cached_peer_state->OnAssociated(id, std::move(controller));
      return true;
    }
    return false;
  }

  bool is_valid() const {
    internal::MayAutoLock locker(lock_.get());
    // A pending handle counts as valid though its id() is still kInvalidInterfaceId.
    return pending_association_ || IsValidInterfaceId(id_);
  }
  bool pending_association() const {
    internal::MayAutoLock locker(lock_.get());
    return pending_association_;
  }
  InterfaceId id() const {
    internal::MayAutoLock locker(lock_.get());
    return id_;
  }
  AssociatedGroupController* group_controller() const {
    internal::MayAutoLock locker(lock_.get());
    return group_controller_.get();
  }
  const base::Optional<DisconnectReason>& disconnect_reason() const {
    internal::MayAutoLock locker(lock_.get());
    return disconnect_reason_;
  }

 private:
  friend class base::RefCountedThreadSafe<State>;

  ~State() {
    // Close() clears whichever of the two was set, so it has to come before the last reference
    // goes.
    DCHECK(!pending_association_);
    DCHECK(!IsValidInterfaceId(id_));
  }

  void OnAssociated(InterfaceId id, scoped_refptr<AssociatedGroupController> group_controller) {
    AssociationEventCallback handler;
    {
      internal::MayAutoLock locker(lock_.get());
      // Closed on another thread meanwhile.
      if (!pending_association_)
        return;
      pending_association_ = false;
      peer_state_ = nullptr;
      id_ = id;
      group_controller_ = std::move(group_controller);
      handler = TakeHandlerOrPost(ASSOCIATED);
    }
    if (!handler.is_null())
      std::move(handler).Run(ASSOCIATED);
  }

  void OnPeerClosedBeforeAssociation(const base::Optional<DisconnectReason>& reason) {
    AssociationEventCallback handler;
    {
      internal::MayAutoLock locker(lock_.get());
      // Does nothing if this end was closed or sent meanwhile. Otherwise the pending flag stays
      // set, so is_valid() remains true until this end is itself closed or sent.
      if (!pending_association_)
        return;
      disconnect_reason_ = reason;
      peer_state_ = nullptr;
      handler = TakeHandlerOrPost(PEER_CLOSED_BEFORE_ASSOCIATION);
    }
    if (!handler.is_null())
      std::move(handler).Run(PEER_CLOSED_BEFORE_ASSOCIATION);
  }

  // Under the lock: the handler to run now on this thread, or null after
  // posting it to its own thread.
  AssociationEventCallback TakeHandlerOrPost(AssociationEvent event) {
    // With no handler yet, the state just changed is enough for SetAssociationEventHandler() to
    // post the event later.
    if (association_event_handler_.is_null())
      return AssociationEventCallback();
    if (runner_->BelongsToCurrentThread()) {
      runner_ = nullptr;
      return std::move(association_event_handler_);
    }
    // The handler stays in place until the task runs, so it can still be replaced or cleared on
    // the way. Binding this keeps the state alive for the task.
    runner_->PostTask(FROM_HERE,
                      base::Bind(&State::RunAssociationEventHandler, this, runner_, event));
    return AssociationEventCallback();
  }

  void RunAssociationEventHandler(scoped_refptr<base::SingleThreadTaskRunner> posted_to_runner,
                                  AssociationEvent event) {
    AssociationEventCallback handler;
    {
      internal::MayAutoLock locker(lock_.get());
      // Setting a handler twice on one thread of an associated handle posts two tasks; the first
      // runs the newer handler and clears runner_, so the second matches nothing.
      if (posted_to_runner == runner_) {
        runner_ = nullptr;
        handler = std::move(association_event_handler_);
      }
    }
    if (!handler.is_null())
      std::move(handler).Run(event);
  }

  std::unique_ptr<base::Lock> lock_;
  bool pending_association_ = false;
  base::Optional<DisconnectReason> disconnect_reason_;
  scoped_refptr<State> peer_state_;
  AssociationEventCallback association_event_handler_;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  InterfaceId id_ = kInvalidInterfaceId;
  scoped_refptr<AssociatedGroupController> group_controller_;
};

// static
void ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(
    ScopedInterfaceEndpointHandle* handle0,
    ScopedInterfaceEndpointHandle* handle1) {
  ScopedInterfaceEndpointHandle result0;
  ScopedInterfaceEndpointHandle result1;
  result0.state_->InitPendingState(result1.state_);
  result1.state_->InitPendingState(result0.state_);

  *handle0 = std::move(result0);
  *handle1 = std::move(result1);
}

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle() : state_(new State) {}

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle(
    ScopedInterfaceEndpointHandle&& other)
    : state_(new State) {
  // The new invalid state goes to the other handle, so neither state_ is left null and the methods
  // need no check.
  state_.swap(other.state_);
}

ScopedInterfaceEndpointHandle::~ScopedInterfaceEndpointHandle() {
  state_->Close(base::nullopt);
}

ScopedInterfaceEndpointHandle& ScopedInterfaceEndpointHandle::operator=(
    ScopedInterfaceEndpointHandle&& other) {
  // Closes the endpoint held so far; the other handle then receives the fresh invalid state.
  reset();
  state_.swap(other.state_);
  return *this;
}

bool ScopedInterfaceEndpointHandle::is_valid() const {
  return state_->is_valid();
}

bool ScopedInterfaceEndpointHandle::pending_association() const {
  return state_->pending_association();
}

InterfaceId ScopedInterfaceEndpointHandle::id() const {
  return state_->id();
}

AssociatedGroupController* ScopedInterfaceEndpointHandle::group_controller() const {
  return state_->group_controller();
}

const base::Optional<DisconnectReason>& ScopedInterfaceEndpointHandle::disconnect_reason() const {
  return state_->disconnect_reason();
}

void ScopedInterfaceEndpointHandle::SetAssociationEventHandler(
    AssociationEventCallback handler) {
  state_->SetAssociationEventHandler(std::move(handler));
}

void ScopedInterfaceEndpointHandle::ResetWithReason(uint32_t custom_reason,
                                                    const std::string& description) {
  ResetInternal(DisconnectReason(custom_reason, description));
}

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle(
    InterfaceId id,
    scoped_refptr<AssociatedGroupController> group_controller)
    : state_(new State(id, std::move(group_controller))) {
  // A valid id needs a controller, since Close() reports through it.
  DCHECK(!IsValidInterfaceId(state_->id()) || state_->group_controller());
}

bool ScopedInterfaceEndpointHandle::NotifyAssociation(
    InterfaceId id,
    scoped_refptr<AssociatedGroupController> peer_group_controller) {
  return state_->NotifyAssociation(id, std::move(peer_group_controller));
}

void ScopedInterfaceEndpointHandle::ResetInternal(const base::Optional<DisconnectReason>& reason) {
  // The state is replaced, not reused, so one that a peer or a posted task still references stays
  // closed.
  scoped_refptr<State> new_state(new State);
  state_->Close(reason);
  state_.swap(new_state);
}

}  // namespace tether
