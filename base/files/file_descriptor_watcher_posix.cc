#include "base/files/file_descriptor_watcher_posix.h"

#include "base/bind.h"
#include "base/logging.h"
#include "base/sequenced_task_runner.h"
#include "base/threading/sequenced_task_runner_handle.h"
#include "base/threading/thread_checker.h"
#include "base/threading/thread_local.h"

namespace base {

namespace {

// The I/O loop that watches for the current thread. Made on first use and
// never destroyed.
ThreadLocalPointer<MessageLoopForIO>& RegisteredLoop() {
  static auto* tls_message_loop_for_io = new ThreadLocalPointer<MessageLoopForIO>;
  return *tls_message_loop_for_io;
}

}  // namespace

// Lives on the I/O thread: watches the descriptor and posts each readiness
// to the controller's sequence.
class FileDescriptorWatcher::Controller::Watcher : public MessageLoopForIO::Watcher,
                                                   public MessageLoop::DestructionObserver {
 public:
  Watcher(WeakPtr<Controller> controller, MessageLoopForIO::Mode mode, int fd)
      : fd_controller_(FROM_HERE),
        callback_task_runner_(SequencedTaskRunnerHandle::Get()),
        controller_(controller),
        mode_(mode),
        fd_(fd),
        registered_as_destruction_observer_(false) {
    DCHECK(callback_task_runner_);
    thread_checker_.DetachFromThread();
  }

  ~Watcher() override {
    DCHECK(thread_checker_.CalledOnValidThread());
    // Destruction observers belong to the plain loop: while the loop is
    // being destroyed it is no longer an I/O loop object.
    if (registered_as_destruction_observer_)
      MessageLoop::current()->RemoveDestructionObserver(this);
    // fd_controller_'s destructor stops the watch.
  }

  void StartWatching() {
    DCHECK(thread_checker_.CalledOnValidThread());
    MessageLoopForIO::current()->WatchFileDescriptor(fd_, false, mode_, &fd_controller_, this);
    if (!registered_as_destruction_observer_) {
      MessageLoop::current()->AddDestructionObserver(this);
      registered_as_destruction_observer_ = true;
    }
  }

 private:
  // MessageLoopForIO::Watcher:
  void OnFileCanReadWithoutBlocking(int fd) override {
    DCHECK_EQ(fd_, fd);
    DCHECK_EQ(MessageLoopForIO::WATCH_READ, mode_);
    DCHECK(thread_checker_.CalledOnValidThread());
    // Dropped if the controller is gone by then.
    callback_task_runner_->PostTask(FROM_HERE, Bind(&Controller::RunCallback, controller_));
  }

  void OnFileCanWriteWithoutBlocking(int fd) override {
    DCHECK_EQ(fd_, fd);
    DCHECK_EQ(MessageLoopForIO::WATCH_WRITE, mode_);
    DCHECK(thread_checker_.CalledOnValidThread());
    callback_task_runner_->PostTask(FROM_HERE, Bind(&Controller::RunCallback, controller_));
  }

  // MessageLoop::DestructionObserver:
  void WillDestroyCurrentMessageLoop() override {
    DCHECK(thread_checker_.CalledOnValidThread());
    // The loop goes before the delete task could run.
    delete this;
  }

  MessageLoopForIO::FileDescriptorWatcher fd_controller_;
  const scoped_refptr<SequencedTaskRunner> callback_task_runner_;
  const WeakPtr<Controller> controller_;
  const MessageLoopForIO::Mode mode_;
  const int fd_;
  // Detached: binds to the I/O thread on first use.
  ThreadChecker thread_checker_;
  bool registered_as_destruction_observer_;

  DISALLOW_COPY_AND_ASSIGN(Watcher);
};

// The first start task owns the watcher until it runs: if the I/O loop dies
// first, the watcher never became a destruction observer and would leak.
class FileDescriptorWatcher::Controller::FirstStartTask {
 public:
  explicit FirstStartTask(Watcher* watcher) : watcher_(watcher) {}
  ~FirstStartTask() { delete watcher_; }

  static void Run(FirstStartTask* task) {
    auto* watcher = task->watcher_;
    task->watcher_ = nullptr;
    watcher->StartWatching();
  }

 private:
  Watcher* watcher_;

  DISALLOW_COPY_AND_ASSIGN(FirstStartTask);
};

FileDescriptorWatcher::Controller::Controller(MessageLoopForIO::Mode mode,
                                              int fd,
                                              const Closure& callback)
    : callback_(callback),
      message_loop_for_io_task_runner_(RegisteredLoop().Get()->task_runner()),
      sequence_(SequencedTaskRunnerHandle::Get()),
      weak_factory_(this) {
  DCHECK(!callback_.is_null());
  DCHECK(message_loop_for_io_task_runner_);
  watcher_.reset(new Watcher(weak_factory_.GetWeakPtr(), mode, fd));
  message_loop_for_io_task_runner_->PostTask(
      FROM_HERE, Bind(&FirstStartTask::Run, Owned(new FirstStartTask(watcher_.get()))));
}

FileDescriptorWatcher::Controller::~Controller() {
  DCHECK(sequence_->RunsTasksOnCurrentThread());
  // Safe even if the watcher already deleted itself with its loop: the loop
  // is then gone and refuses the task.
  message_loop_for_io_task_runner_->DeleteSoon(FROM_HERE, watcher_.release());
  // The weak pointers die with the controller: no RunCallback can follow.
}

void FileDescriptorWatcher::Controller::StartWatching() {
  DCHECK(sequence_->RunsTasksOnCurrentThread());
  // Unretained is safe: only a task that the destructor posts later to the
  // same runner deletes the watcher.
  message_loop_for_io_task_runner_->PostTask(
      FROM_HERE, Bind(&Watcher::StartWatching, Unretained(watcher_.get())));
}

void FileDescriptorWatcher::Controller::RunCallback() {
  DCHECK(sequence_->RunsTasksOnCurrentThread());
  WeakPtr<Controller> weak_this = weak_factory_.GetWeakPtr();
  callback_.Run();
  // The callback may have destroyed the controller; otherwise re-arm.
  if (weak_this)
    StartWatching();
}

FileDescriptorWatcher::FileDescriptorWatcher(MessageLoopForIO* message_loop_for_io) {
  DCHECK(message_loop_for_io);
  DCHECK(!RegisteredLoop().Get());
  RegisteredLoop().Set(message_loop_for_io);
}

FileDescriptorWatcher::~FileDescriptorWatcher() {
  RegisteredLoop().Set(nullptr);
}

// static
std::unique_ptr<FileDescriptorWatcher::Controller> FileDescriptorWatcher::WatchReadable(
    int fd,
    const Closure& callback) {
  return std::unique_ptr<Controller>(new Controller(MessageLoopForIO::WATCH_READ, fd, callback));
}

}  // namespace base
