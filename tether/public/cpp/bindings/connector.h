#ifndef TETHER_PUBLIC_CPP_BINDINGS_CONNECTOR_H_
#define TETHER_PUBLIC_CPP_BINDINGS_CONNECTOR_H_

#include <stddef.h>

#include <atomic>
#include <memory>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/cpp/bindings/sync_handle_watcher.h"
#include "tether/public/cpp/system/message_pipe.h"
#include "tether/public/cpp/system/watcher.h"

namespace tether {

// Owns one message pipe: writes outgoing messages into it, reads every
// ready message and hands it to the incoming receiver, and turns read
// errors and peer closure into one connection-error notification.
class Connector : public MessageReceiver {
 public:
  enum ConnectorConfig {
    // Accept is called on the connector's thread only.
    SINGLE_THREAD_SEND,
    // Accept may be called from any thread.
    MULTI_THREAD_SEND,
  };

  Connector(ScopedMessagePipeHandle message_pipe,
            ConnectorConfig config,
            scoped_refptr<base::SingleThreadTaskRunner> runner);
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;
  ~Connector() override;

  void set_incoming_receiver(MessageReceiver* receiver) {
    DCHECK(thread_checker_.CalledOnValidThread());
    incoming_receiver_ = receiver;
  }

  void set_connection_error_handler(const base::Closure& error_handler) {
    DCHECK(thread_checker_.CalledOnValidThread());
    connection_error_handler_ = error_handler;
  }

  bool encountered_error() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return error_;
  }

  bool is_valid() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return message_pipe_.is_valid();
  }

  MessagePipeHandle handle() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return message_pipe_.get();
  }

  // Whether a sync-watcher callback of this connector is on the stack.
  bool during_sync_handle_watcher_callback() const {
    return sync_handle_watcher_callback_count_ > 0u;
  }

  base::SingleThreadTaskRunner* task_runner() const { return task_runner_.get(); }

  void CloseMessagePipe();
  ScopedMessagePipeHandle PassMessagePipe();

  // Breaks the pipe now and reports the error on a later turn.
  void RaiseError();

  void AllowWokenUpBySyncWatchOnSameThread();

  // |tag| is a string literal.
  void SetWatcherHeapProfilerTag(const char* tag);

  // MessageReceiver:
  bool Accept(Message* message) override;

 private:
  void OnWatcherHandleReady(TetherResult result);
  void OnSyncHandleWatcherHandleReady(TetherResult result);
  void OnHandleReadyInternal(TetherResult result);
  void WaitToReadMore();
  // False when the caller must stop: an error, or this was destroyed.
  bool ReadSingleMessage(TetherResult* read_result);
  void ReadAllAvailableMessages();
  void HandleError(bool force_pipe_reset, bool force_async_handler);
  void CancelWait();
  void EnsureSyncWatcherExists();

  base::Closure connection_error_handler_;
  ScopedMessagePipeHandle message_pipe_;
  MessageReceiver* incoming_receiver_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<Watcher> handle_watcher_;
  // Read by senders on other threads without the lock.
  std::atomic<bool> error_{false};
  bool drop_writes_ = false;
  // Only with MULTI_THREAD_SEND; guards |message_pipe_| and |drop_writes_|.
  std::unique_ptr<base::Lock> lock_;
  std::unique_ptr<SyncHandleWatcher> sync_watcher_;
  bool allow_woken_up_by_others_ = false;
  size_t sync_handle_watcher_callback_count_ = 0;
  base::ThreadChecker thread_checker_;
  // Read by a destructor that may run on another thread once detached.
  base::Lock connected_lock_;
  bool connected_ = true;
  const char* heap_profiler_tag_ = nullptr;
  base::WeakPtr<Connector> weak_self_;
  base::WeakPtrFactory<Connector> weak_factory_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_CONNECTOR_H_
