#ifndef BASE_FILES_FILE_DESCRIPTOR_WATCHER_POSIX_H_
#define BASE_FILES_FILE_DESCRIPTOR_WATCHER_POSIX_H_

#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/message_loop/message_loop.h"
#include "base/single_thread_task_runner.h"

namespace base {

// Lets code on any sequence have a closure run whenever a descriptor is
// readable. The watch itself lives on an I/O thread; the closure is posted
// back to the sequence that asked. An object of this class registers, for
// the constructing thread, the I/O loop that does the watching.
class FileDescriptorWatcher {
 public:
  // One watch, owned by the asking sequence; destroying it stops the watch
  // and no callback runs afterwards.
  class Controller {
   public:
    ~Controller();

   private:
    friend class FileDescriptorWatcher;
    class Watcher;
    class FirstStartTask;

    Controller(MessageLoopForIO::Mode mode, int fd, const Closure& callback);

    void StartWatching();
    void RunCallback();

    const Closure callback_;
    const scoped_refptr<SingleThreadTaskRunner> message_loop_for_io_task_runner_;
    // Handed to the I/O thread for deletion.
    std::unique_ptr<Watcher> watcher_;
    // The sequence the controller belongs to.
    const scoped_refptr<SequencedTaskRunner> sequence_;

    WeakPtrFactory<Controller> weak_factory_;

    DISALLOW_COPY_AND_ASSIGN(Controller);
  };

  // `message_loop_for_io` watches for this thread; it may run elsewhere.
  explicit FileDescriptorWatcher(MessageLoopForIO* message_loop_for_io);
  ~FileDescriptorWatcher();

  // Runs `callback` on this sequence each time `fd` is readable, until the
  // controller is destroyed. Each readiness gives one callback; the watch is
  // re-armed once it has run.
  static std::unique_ptr<Controller> WatchReadable(int fd, const Closure& callback);

 private:
  DISALLOW_COPY_AND_ASSIGN(FileDescriptorWatcher);
};

}  // namespace base

#endif  // BASE_FILES_FILE_DESCRIPTOR_WATCHER_POSIX_H_
