#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_LIBEVENT_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_LIBEVENT_H_

#include <atomic>

#include "base/location.h"
#include "base/macros.h"
#include "base/message_loop/message_pump.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"

// Defined by libevent.
struct event_base;
struct event;

namespace base {

// The pump of I/O loops: runs tasks and waits on file descriptors in one
// loop over a libevent event base.
class MessagePumpLibevent : public MessagePump {
 public:
  // Receives readiness of a watched descriptor.
  class Watcher {
   public:
    virtual void OnFileCanReadWithoutBlocking(int fd) = 0;
    virtual void OnFileCanWriteWithoutBlocking(int fd) = 0;

   protected:
    virtual ~Watcher() {}
  };

  // The controller of one watch, owned by the caller; destroying it stops
  // the watch. Watching again with the same controller merges the interests.
  class FileDescriptorWatcher {
   public:
    explicit FileDescriptorWatcher(const tracked_objects::Location& from_here);
    ~FileDescriptorWatcher();

    const tracked_objects::Location& created_from_location() const {
      return created_from_location_;
    }

   private:
    friend class MessagePumpLibevent;

    void Init(event* e);
    // Gives up the event without stopping it.
    event* ReleaseEvent();

    void set_pump(MessagePumpLibevent* pump) { pump_ = pump; }
    MessagePumpLibevent* pump() const { return pump_; }
    void set_watcher(Watcher* watcher) { watcher_ = watcher; }

    void OnFileCanReadWithoutBlocking(int fd, MessagePumpLibevent* pump);
    void OnFileCanWriteWithoutBlocking(int fd, MessagePumpLibevent* pump);

    event* event_;
    MessagePumpLibevent* pump_;
    Watcher* watcher_;
    // Points at a flag on the notifying stack frame while both readinesses
    // are delivered; set if the controller dies in the first.
    bool* was_destroyed_;
    const tracked_objects::Location created_from_location_;

    DISALLOW_COPY_AND_ASSIGN(FileDescriptorWatcher);
  };

  enum Mode {
    WATCH_READ = 1 << 0,
    WATCH_WRITE = 1 << 1,
    WATCH_READ_WRITE = WATCH_READ | WATCH_WRITE,
  };

  MessagePumpLibevent();
  ~MessagePumpLibevent() override;

  // Watches `fd` on this thread (always the same one). With `persistent`
  // false the watch ends after the first readiness. Returns false when
  // libevent refuses the watch or `controller` watches another descriptor.
  bool WatchFileDescriptor(int fd,
                           bool persistent,
                           int mode,
                           FileDescriptorWatcher* controller,
                           Watcher* delegate);

  void Run(Delegate* delegate) override;
  void Quit() override;
  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;

 private:
  bool Init();

  static void OnLibeventNotification(int fd, short flags, void* context);
  static void OnWakeup(int socket, short flags, void* context);

  // Events added to or active in the event base.
  int EventCount() const;
  // Whether a non-blocking pass over the event base could handle anything.
  bool MayHaveReadyEvents() const;
  // Re-reads whether any event but the pump's own is added, after a pass
  // over the event base (which may have ended one-shot watches).
  void UpdateHasWatches();

  bool keep_going_;
  bool in_run_;
  // A descriptor event or a wake-up was handled in the last pass.
  bool processed_io_;
  TimeTicks next_delayed_time_;

  event_base* event_base_;

  // A task posted from another thread writes a byte here to wake the loop.
  int wakeup_pipe_out_;
  int wakeup_pipe_in_;
  event* wakeup_event_;
  // A wake-up byte was written and OnWakeup has not taken it yet.
  std::atomic<bool> wakeup_pending_;
  // EventCount() with only the pump's own wake-up event added.
  int own_event_count_;
  // Some event beyond the pump's own may be added: set by every watch, and
  // cleared only by a count after a pass, so a pass over the base is never
  // skipped while a watch is added. Counting on every pass cost more than
  // the rest of the pump's own work per task.
  bool has_watches_;

  ThreadChecker watch_file_descriptor_caller_checker_;

  DISALLOW_COPY_AND_ASSIGN(MessagePumpLibevent);
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_LIBEVENT_H_
