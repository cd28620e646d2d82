/*
 * Runs an I/O message loop on its own thread from construction to destruction and lets another
 * thread hand it a task and block until that task is done.
 */
#include "tether/edk/test/test_io_thread.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/synchronization/waitable_event.h"

namespace tether {
namespace edk {
namespace test {

namespace {

void RunAndSignal(const base::Closure& task, base::WaitableEvent* done) {
  task.Run();
  done->Signal();
}

}  // namespace

TestIOThread::TestIOThread() : thread_("tether_test_io") {
  base::Thread::Options options;
  options.message_loop_type = base::MessageLoop::TYPE_IO;
  CHECK(thread_.StartWithOptions(options));
}

TestIOThread::~TestIOThread() {
  thread_.Stop();
}

// Must not be called on the I/O thread itself, which would wait for a task it can no longer run.
// The wait also keeps |done| alive until it is signalled.
void TestIOThread::PostTaskAndWait(const base::Closure& task) {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  task_runner()->PostTask(FROM_HERE, base::Bind(&RunAndSignal, task, &done));
  done.Wait();
}

}  // namespace test
}  // namespace edk
}  // namespace tether
