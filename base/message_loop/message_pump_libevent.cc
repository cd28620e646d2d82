#include "base/message_loop/message_pump_libevent.h"

#include <errno.h>
#include <unistd.h>

#include <memory>

#include <event2/event.h>
#include <event2/event_compat.h>
#include <event2/event_struct.h>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/posix/eintr_wrapper.h"
#include "base/trace_event/heap_profiler.h"
#include "base/trace_event/trace_event.h"

namespace base {

namespace {

// Ends a wait that has reached the next delayed task's time.
void timer_callback(int, short, void* context) {
  event_base_loopbreak(static_cast<event_base*>(context));
}

}  // namespace

MessagePumpLibevent::FileDescriptorWatcher::FileDescriptorWatcher(
    const tracked_objects::Location& from_here)
    : event_(nullptr),
      pump_(nullptr),
      watcher_(nullptr),
      was_destroyed_(nullptr),
      created_from_location_(from_here) {}

MessagePumpLibevent::FileDescriptorWatcher::~FileDescriptorWatcher() {
  if (event_) {
    event_del(event_);
    delete event_;
    event_ = nullptr;
    pump_ = nullptr;
    watcher_ = nullptr;
  }
  if (was_destroyed_) {
    DCHECK(!*was_destroyed_);
    *was_destroyed_ = true;
  }
}

void MessagePumpLibevent::FileDescriptorWatcher::Init(event* e) {
  DCHECK(e);
  DCHECK(!event_);
  event_ = e;
}

event* MessagePumpLibevent::FileDescriptorWatcher::ReleaseEvent() {
  event* e = event_;
  event_ = nullptr;
  return e;
}

void MessagePumpLibevent::FileDescriptorWatcher::OnFileCanReadWithoutBlocking(
    int fd,
    MessagePumpLibevent*) {
  // The watch may have been stopped by an earlier handler of this event.
  if (!watcher_)
    return;
  watcher_->OnFileCanReadWithoutBlocking(fd);
}

void MessagePumpLibevent::FileDescriptorWatcher::OnFileCanWriteWithoutBlocking(
    int fd,
    MessagePumpLibevent*) {
  DCHECK(watcher_);
  watcher_->OnFileCanWriteWithoutBlocking(fd);
}

MessagePumpLibevent::MessagePumpLibevent()
    : keep_going_(true),
      in_run_(false),
      processed_io_(false),
      event_base_(event_base_new()),
      wakeup_pipe_out_(-1),
      wakeup_pipe_in_(-1),
      wakeup_event_(nullptr),
      wakeup_pending_(false),
      own_event_count_(0),
      has_watches_(false) {
  if (!Init())
    NOTREACHED();
}

MessagePumpLibevent::~MessagePumpLibevent() {
  DCHECK(wakeup_event_);
  DCHECK(event_base_);
  event_del(wakeup_event_);
  delete wakeup_event_;
  for (int fd : {wakeup_pipe_in_, wakeup_pipe_out_}) {
    // An interrupted close has still closed the descriptor.
    if (fd >= 0 && IGNORE_EINTR(close(fd)) < 0)
      DPLOG(ERROR) << "close";
  }
  event_base_free(event_base_);
}

bool MessagePumpLibevent::WatchFileDescriptor(int fd,
                                              bool persistent,
                                              int mode,
                                              FileDescriptorWatcher* controller,
                                              Watcher* delegate) {
  DCHECK_GE(fd, 0);
  DCHECK(controller);
  DCHECK(delegate);
  DCHECK(mode == WATCH_READ || mode == WATCH_WRITE || mode == WATCH_READ_WRITE);
  DCHECK(watch_file_descriptor_caller_checker_.CalledOnValidThread());

  short event_mask = persistent ? EV_PERSIST : 0;
  if (mode & WATCH_READ)
    event_mask |= EV_READ;
  if (mode & WATCH_WRITE)
    event_mask |= EV_WRITE;

  std::unique_ptr<event> evt(controller->ReleaseEvent());
  if (!evt) {
    evt.reset(new event);
  } else {
    // Watching again: keep the earlier interest too.
    event_mask |= evt->ev_events & (EV_READ | EV_WRITE | EV_PERSIST);
    event_del(evt.get());
    if (EVENT_FD(evt.get()) != fd) {
      NOTREACHED() << "FDs don't match" << EVENT_FD(evt.get()) << "!=" << fd;
      return false;
    }
  }

  event_set(evt.get(), fd, event_mask, OnLibeventNotification, controller);
  if (event_base_set(event_base_, evt.get()) != 0)
    return false;
  if (event_add(evt.get(), nullptr) != 0)
    return false;

  has_watches_ = true;
  controller->Init(evt.release());
  controller->set_watcher(delegate);
  controller->set_pump(this);
  return true;
}

// static
void MessagePumpLibevent::OnLibeventNotification(int fd, short flags, void* context) {
  FileDescriptorWatcher* controller = static_cast<FileDescriptorWatcher*>(context);
  DCHECK(controller);
  TRACE_EVENT2("toplevel", "MessagePumpLibevent::OnLibeventNotification", "src_file",
               controller->created_from_location().file_name(), "src_func",
               controller->created_from_location().function_name());
  trace_event::HeapProfilerScopedTaskExecutionTracker heap_profiler_context(
      controller->created_from_location().file_name());

  MessagePumpLibevent* pump = controller->pump();
  pump->processed_io_ = true;

  if ((flags & (EV_READ | EV_WRITE)) == (EV_READ | EV_WRITE)) {
    // The write handler may destroy the controller; then the read handler
    // must not run.
    bool controller_was_destroyed = false;
    controller->was_destroyed_ = &controller_was_destroyed;
    controller->OnFileCanWriteWithoutBlocking(fd, pump);
    if (!controller_was_destroyed)
      controller->OnFileCanReadWithoutBlocking(fd, pump);
    if (!controller_was_destroyed)
      controller->was_destroyed_ = nullptr;
  } else if (flags & EV_WRITE) {
    controller->OnFileCanWriteWithoutBlocking(fd, pump);
  } else if (flags & EV_READ) {
    controller->OnFileCanReadWithoutBlocking(fd, pump);
  }
}

// static
void MessagePumpLibevent::OnWakeup(int socket, short, void* context) {
  MessagePumpLibevent* that = static_cast<MessagePumpLibevent*>(context);
  DCHECK(that->wakeup_pipe_out_ == socket);

  // Cleared before the byte is taken: a ScheduleWork that comes after
  // writes another one.
  that->wakeup_pending_.store(false);
  char buf;
  int nread = HANDLE_EINTR(read(socket, &buf, 1));
  DCHECK_EQ(nread, 1);
  that->processed_io_ = true;
  // Back to Run to do the posted work.
  event_base_loopbreak(that->event_base_);
}

bool MessagePumpLibevent::Init() {
  int fds[2];
  if (!CreateLocalNonBlockingPipe(fds)) {
    DPLOG(ERROR) << "pipe creation failed";
    return false;
  }
  wakeup_pipe_out_ = fds[0];
  wakeup_pipe_in_ = fds[1];

  wakeup_event_ = new event;
  event_set(wakeup_event_, wakeup_pipe_out_, EV_READ | EV_PERSIST, OnWakeup, this);
  event_base_set(event_base_, wakeup_event_);
  if (event_add(wakeup_event_, nullptr) != 0)
    return false;
  own_event_count_ = EventCount();
  return true;
}

int MessagePumpLibevent::EventCount() const {
  return event_base_get_num_events(event_base_, EVENT_BASE_COUNT_ADDED | EVENT_BASE_COUNT_ACTIVE);
}

bool MessagePumpLibevent::MayHaveReadyEvents() const {
  // With no descriptor watched but the wake-up pipe, and no wake-up byte
  // sent, a non-blocking pass could find nothing: spare its system call.
  return has_watches_ || wakeup_pending_.load();
}

void MessagePumpLibevent::UpdateHasWatches() {
  has_watches_ = EventCount() > own_event_count_;
}

void MessagePumpLibevent::Run(Delegate* delegate) {
  bool old_keep_going = keep_going_;
  bool old_in_run = in_run_;
  keep_going_ = true;
  in_run_ = true;

  // One timer event serves every wait of this run.
  std::unique_ptr<event> timer_event(new event);

  for (;;) {
    bool did_work = delegate->DoWork();
    if (!keep_going_)
      break;

    if (MayHaveReadyEvents()) {
      event_base_loop(event_base_, EVLOOP_NONBLOCK);
      UpdateHasWatches();
    }
    did_work |= processed_io_;
    processed_io_ = false;
    if (!keep_going_)
      break;

    did_work |= delegate->DoDelayedWork(&next_delayed_time_);
    if (!keep_going_)
      break;

    if (did_work)
      continue;

    did_work = delegate->DoIdleWork();
    if (!keep_going_)
      break;

    if (did_work)
      continue;

    // Nothing to do: wait for a descriptor, a wake-up or the next delayed
    // task.
    if (next_delayed_time_.is_null()) {
      event_base_loop(event_base_, EVLOOP_ONCE);
      UpdateHasWatches();
    } else {
      TimeDelta delay = next_delayed_time_ - TimeTicks::Now();
      if (delay > TimeDelta()) {
        struct timeval poll_tv;
        poll_tv.tv_sec = static_cast<time_t>(delay.InSeconds());
        poll_tv.tv_usec =
            static_cast<suseconds_t>(delay.InMicroseconds() % Time::kMicrosecondsPerSecond);
        event_set(timer_event.get(), -1, 0, timer_callback, event_base_);
        event_base_set(event_base_, timer_event.get());
        event_add(timer_event.get(), &poll_tv);
        event_base_loop(event_base_, EVLOOP_ONCE);
        event_del(timer_event.get());
        UpdateHasWatches();
      } else {
        // Already due: the next pass runs it without waiting.
        next_delayed_time_ = TimeTicks();
      }
    }

    if (!keep_going_)
      break;
  }

  keep_going_ = old_keep_going;
  in_run_ = old_in_run;
}

void MessagePumpLibevent::Quit() {
  DCHECK(in_run_) << "Quit was called outside of Run!";
  keep_going_ = false;
  // A blocked wait returns.
  ScheduleWork();
}

void MessagePumpLibevent::ScheduleWork() {
  // Any thread. A byte not yet taken, or a full pipe, already guarantees a
  // wake-up.
  if (wakeup_pending_.exchange(true))
    return;
  char buf = 0;
  int nwrite = HANDLE_EINTR(write(wakeup_pipe_in_, &buf, 1));
  DCHECK(nwrite == 1 || errno == EAGAIN) << "[nwrite:" << nwrite << "] [errno:" << errno << "]";
}

void MessagePumpLibevent::ScheduleDelayedWork(const TimeTicks& delayed_work_time) {
  // Only the pump's thread calls this, and it is not waiting when it does.
  next_delayed_time_ = delayed_work_time;
}

}  // namespace base
