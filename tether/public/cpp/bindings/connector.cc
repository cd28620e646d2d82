#include "tether/public/cpp/bindings/connector.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "tether/public/cpp/bindings/lib/may_auto_lock.h"

namespace tether {

Connector::Connector(ScopedMessagePipeHandle message_pipe,
                     ConnectorConfig config,
                     scoped_refptr<base::SingleThreadTaskRunner> runner)
    : message_pipe_(std::move(message_pipe)),
      task_runner_(std::move(runner)),
      weak_factory_(this) {
  if (config == MULTI_THREAD_SEND)
    lock_.reset(new base::Lock);

  weak_self_ = weak_factory_.GetWeakPtr();
  // Watch at once, so that peer closure is noticed even before a receiver
  // is set.
  WaitToReadMore();
}

Connector::~Connector() {
  {
    base::AutoLock lock(connected_lock_);
    if (!connected_)
      return;
  }
  DCHECK(thread_checker_.CalledOnValidThread());
  CancelWait();
}

void Connector::CloseMessagePipe() {
  // Closing the pipe here runs no error handler.
  PassMessagePipe();
}

ScopedMessagePipeHandle Connector::PassMessagePipe() {
  DCHECK(thread_checker_.CalledOnValidThread());

  CancelWait();
  internal::MayAutoLock locker(lock_.get());
  ScopedMessagePipeHandle message_pipe = std::move(message_pipe_);
  // Posted tasks of this connector die with its weak pointers.
  weak_factory_.InvalidateWeakPtrs();
  sync_handle_watcher_callback_count_ = 0;

  base::AutoLock lock(connected_lock_);
  connected_ = false;
  return message_pipe;
}

void Connector::RaiseError() {
  DCHECK(thread_checker_.CalledOnValidThread());
  HandleError(true, true);
}

void Connector::AllowWokenUpBySyncWatchOnSameThread() {
  DCHECK(thread_checker_.CalledOnValidThread());
  allow_woken_up_by_others_ = true;
  EnsureSyncWatcherExists();
  sync_watcher_->AllowWokenUpBySyncWatchOnSameThread();
}

void Connector::SetWatcherHeapProfilerTag(const char* tag) {
  heap_profiler_tag_ = tag;
  if (handle_watcher_)
    handle_watcher_->set_heap_profiler_tag(tag);
}

bool Connector::Accept(Message* message) {
  DCHECK(lock_ || thread_checker_.CalledOnValidThread());

  // Read without the lock: a write racing with an error may still reach
  // the pipe.
  if (error_)
    return false;

  internal::MayAutoLock locker(lock_.get());

  if (!message_pipe_.is_valid() || drop_writes_)
    return true;

  TetherResult rv = TetherWriteMessageNew(message_pipe_.get().value(),
                                          message->TakeTetherMessage().release().value(),
                                          TETHER_WRITE_MESSAGE_FLAG_NONE);

  switch (rv) {
    case TETHER_RESULT_OK:
      break;
    case TETHER_RESULT_FAILED_PRECONDITION:
      // The peer is gone: go on reading what is still queued before the
      // closure is seen.
      drop_writes_ = true;
      break;
    case TETHER_RESULT_BUSY:
      // One of the message's handles is being sent elsewhere.
      CHECK(false) << "Race condition or other bug detected";
      break;
    default:
      return false;
  }
  return true;
}

void Connector::OnWatcherHandleReady(TetherResult result) {
  OnHandleReadyInternal(result);
}

void Connector::OnSyncHandleWatcherHandleReady(TetherResult result) {
  base::WeakPtr<Connector> weak_self(weak_self_);

  sync_handle_watcher_callback_count_++;
  OnHandleReadyInternal(result);
  // This connector may be gone now.
  if (weak_self) {
    DCHECK_LT(0u, sync_handle_watcher_callback_count_);
    sync_handle_watcher_callback_count_--;
  }
}

void Connector::OnHandleReadyInternal(TetherResult result) {
  DCHECK(thread_checker_.CalledOnValidThread());

  if (result != TETHER_RESULT_OK) {
    HandleError(result != TETHER_RESULT_FAILED_PRECONDITION, false);
    return;
  }
  ReadAllAvailableMessages();
  // This connector may be gone now.
}

void Connector::WaitToReadMore() {
  CHECK(!handle_watcher_);

  handle_watcher_.reset(new Watcher(FROM_HERE, task_runner_));
  if (heap_profiler_tag_)
    handle_watcher_->set_heap_profiler_tag(heap_profiler_tag_);
  TetherResult rv = handle_watcher_->Start(
      message_pipe_.get(), TETHER_HANDLE_SIGNAL_READABLE,
      base::Bind(&Connector::OnWatcherHandleReady, base::Unretained(this)));

  if (rv != TETHER_RESULT_OK) {
    // The error arrives on a later turn and never re-enters the caller.
    task_runner_->PostTask(FROM_HERE,
                           base::Bind(&Connector::OnWatcherHandleReady, weak_self_, rv));
  }

  if (allow_woken_up_by_others_) {
    EnsureSyncWatcherExists();
    sync_watcher_->AllowWokenUpBySyncWatchOnSameThread();
  }
}

bool Connector::ReadSingleMessage(TetherResult* read_result) {
  CHECK(!error_);

  bool receiver_result = false;

  // The receiver may destroy this connector or take its pipe.
  base::WeakPtr<Connector> weak_self = weak_self_;
  Message message;
  const TetherResult rv = ReadMessage(message_pipe_.get(), &message);
  *read_result = rv;

  if (rv == TETHER_RESULT_OK) {
    receiver_result = incoming_receiver_ && incoming_receiver_->Accept(&message);
  }

  if (!weak_self)
    return false;

  if (rv == TETHER_RESULT_SHOULD_WAIT)
    return true;

  if (rv != TETHER_RESULT_OK) {
    HandleError(rv != TETHER_RESULT_FAILED_PRECONDITION, false);
    return false;
  }

  if (!receiver_result) {
    HandleError(true, false);
    return false;
  }
  return true;
}

void Connector::ReadAllAvailableMessages() {
  while (!error_) {
    TetherResult rv;
    if (!ReadSingleMessage(&rv)) {
      // Stop at once: this connector may be gone.
      return;
    }
    if (rv == TETHER_RESULT_SHOULD_WAIT)
      return;
  }
}

void Connector::CancelWait() {
  handle_watcher_.reset();
  sync_watcher_.reset();
}

void Connector::HandleError(bool force_pipe_reset, bool force_async_handler) {
  if (error_ || !message_pipe_.is_valid())
    return;

  if (force_async_handler)
    force_pipe_reset = true;

  CancelWait();

  if (force_pipe_reset) {
    internal::MayAutoLock locker(lock_.get());
    message_pipe_.reset();
    // A stand-in whose peer is closed: the real peer sees the closure, and
    // the stand-in reports it here.
    MessagePipe dummy_pipe;
    message_pipe_ = std::move(dummy_pipe.handle0);
  }

  if (force_async_handler) {
    WaitToReadMore();
  } else {
    error_ = true;
    if (!connection_error_handler_.is_null())
      connection_error_handler_.Run();
  }
}

void Connector::EnsureSyncWatcherExists() {
  if (sync_watcher_)
    return;
  sync_watcher_.reset(new SyncHandleWatcher(
      message_pipe_.get(), TETHER_HANDLE_SIGNAL_READABLE,
      base::Bind(&Connector::OnSyncHandleWatcherHandleReady, base::Unretained(this))));
}

}  // namespace tether
