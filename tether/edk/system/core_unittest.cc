/*
 * Exercises Core through the C entry points and the thunk table, and HandleTable and
 * MessageForTransit directly. The Tether functions and the thunks work on the one Core in
 * internal::g_core, which must exist before these tests run, so handles made by one route are
 * valid in the other. That table is shared by the tests, so each one closes or gives away what it
 * adds. Tests about the lifetime of a Core build their own instead. The death tests change or
 * break state only in the child process that EXPECT_DEATH starts.
 */
#include "tether/edk/system/core.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/handle_table.h"
#include "tether/edk/system/message_for_transit.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/test_waitable_dispatcher.h"
#include "tether/edk/test/test_io_thread.h"
#include "tether/public/c/system/functions.h"
#include "tether/public/c/system/thunks.h"

namespace tether {
namespace edk {
namespace {

// Satisfied now: writable. Still possible: readable or writable. A wait for readable therefore
// times out, while a wait for peer-closed fails at once, since that bit is in neither set.
const HandleSignalsState kWritable(TETHER_HANDLE_SIGNAL_WRITABLE,
                                       TETHER_HANDLE_SIGNAL_READABLE |
                                           TETHER_HANDLE_SIGNAL_WRITABLE);

// Goes to the Core directly, because no C entry point creates a test dispatcher. The table holds
// the only reference, so closing the handle is what releases it.
TetherHandle AddWaitable(const HandleSignalsState& state = kWritable) {
  return internal::g_core->AddDispatcher(new TestWaitableDispatcher(state));
}

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns a handle. On failure the caller gets TETHER_HANDLE_INVALID, and its next step fails
// visibly.
TetherHandle CreateBuffer(uint64_t size) {
  TetherHandle handle = TETHER_HANDLE_INVALID;
  EXPECT_EQ(TETHER_RESULT_OK, TetherCreateSharedBuffer(nullptr, size, &handle));
  return handle;
}

// A stale handle must not reach a newer object. Values start at 1; after 2 is removed the next one
// is 3, and 2 keeps finding nothing. One dispatcher may sit in the table under several values.
TEST(HandleTableTest, IssuesIncreasingValuesAndNeverReusesThem) {
  HandleTable table;
  scoped_refptr<Dispatcher> dispatcher = new TestWaitableDispatcher(kWritable);
  EXPECT_EQ(1u, table.AddDispatcher(dispatcher));
  EXPECT_EQ(2u, table.AddDispatcher(dispatcher));
  scoped_refptr<Dispatcher> removed;
  EXPECT_EQ(TETHER_RESULT_OK, table.GetAndRemoveDispatcher(2, &removed));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, table.GetAndRemoveDispatcher(2, &removed));
  EXPECT_EQ(3u, table.AddDispatcher(dispatcher));
  EXPECT_EQ(nullptr, table.GetDispatcher(2));
  EXPECT_EQ(dispatcher, table.GetDispatcher(3));
  // Closed by hand, as values 1 and 3 are still entries of the local table at this point.
  dispatcher->Close();
}

// Follows the three ways a transit can go: refused for a repeated handle, refused for an unknown
// one, and completed. Both handles name one dispatcher, which shows that the busy mark belongs to
// the table entry and not to the object.
TEST(HandleTableTest, TransitMarksBusyUntilCancelledOrCompleted) {
  HandleTable table;
  scoped_refptr<Dispatcher> dispatcher = new TestWaitableDispatcher(kWritable);
  const TetherHandle a = table.AddDispatcher(dispatcher);
  const TetherHandle b = table.AddDispatcher(dispatcher);

  std::vector<Dispatcher::DispatcherInTransit> transit;
  const TetherHandle twice[] = {a, b, a};
  // The first two entries are marked and collected; the third is |a| again, already busy, so the
  // call stops there with 2 in the list.
  EXPECT_EQ(TETHER_RESULT_BUSY, table.BeginTransit(twice, 3, &transit));
  ASSERT_EQ(2u, transit.size());
  scoped_refptr<Dispatcher> removed;
  EXPECT_EQ(TETHER_RESULT_BUSY, table.GetAndRemoveDispatcher(a, &removed));
  EXPECT_EQ(dispatcher, table.GetDispatcher(a));  // busy handles are still found
  // A refused BeginTransit leaves its marks in place, so the caller has to cancel what was
  // collected. Without this, |b| would still be busy and the next call would answer BUSY instead
  // of INVALID_ARGUMENT.
  table.CancelTransit(transit);

  const TetherHandle unknown[] = {b, 99};
  // Here |b| is marked before 99 turns out to be unknown, so this failure needs a cancel too.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, table.BeginTransit(unknown, 2, &transit));
  table.CancelTransit(transit);

  const TetherHandle one[] = {a};
  EXPECT_EQ(TETHER_RESULT_OK, table.BeginTransit(one, 1, &transit));
  // The list must hold just |a| by now: a |b| left over from the refused call would be removed
  // with it, and the last expectation would fail. The entry for |b| remains although it shares the
  // dispatcher.
  table.CompleteTransitAndClose(transit);
  EXPECT_EQ(nullptr, table.GetDispatcher(a));
  EXPECT_EQ(TETHER_RESULT_OK, table.GetAndRemoveDispatcher(b, &removed));
}

// Closing twice gets the same answer as closing a value that was never valid.
TEST(CoreTest, ClosingAnswersByTableState) {
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(TETHER_HANDLE_INVALID));
  const TetherHandle handle = AddWaitable();
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(handle));
}

TEST(CoreTest, WaitAnswersFromTheHandleState) {
  // 77 is a marker: finding it again after the call proves that an unknown handle leaves the
  // caller's state alone.
  TetherHandleSignalsState state = {77, 77};
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            TetherWait(0x7fffffff, TETHER_HANDLE_SIGNAL_READABLE, 0, &state));
  EXPECT_EQ(77u, state.satisfied_signals);

  const TetherHandle handle = AddWaitable();
  // The indefinite deadline does not block, because the signal is already satisfied when the wait
  // starts.
  EXPECT_EQ(TETHER_RESULT_OK, TetherWait(handle, TETHER_HANDLE_SIGNAL_WRITABLE,
                                         TETHER_DEADLINE_INDEFINITE, &state));
  EXPECT_EQ(kWritable.satisfied_signals, state.satisfied_signals);
  EXPECT_EQ(kWritable.satisfiable_signals, state.satisfiable_signals);
  // Readable is possible but not present, so a deadline of 0 expires at once.
  EXPECT_EQ(TETHER_RESULT_DEADLINE_EXCEEDED,
            TetherWait(handle, TETHER_HANDLE_SIGNAL_READABLE, 0, nullptr));
  // Peer-closed is not among the satisfiable signals, so waiting is pointless and the answer is
  // not a timeout.
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION,
            TetherWait(handle, TETHER_HANDLE_SIGNAL_PEER_CLOSED, 0, nullptr));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));

  // A valid handle whose kind cannot be waited on gets the same answer as an unknown one. The
  // successful close below tells the two apart.
  const TetherHandle buffer = CreateBuffer(16);
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            TetherWait(buffer, TETHER_HANDLE_SIGNAL_READABLE, 0, nullptr));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(buffer));
}

TEST(CoreTest, WaitManyReportsLimitsAndTheFailingIndex) {
  const TetherSystemThunks thunks = MakeSystemThunks();
  const TetherHandle a = AddWaitable();
  // The repeated |a| is deliberate, since waiting on one handle several times is allowed. Only the
  // last value is unknown, so the failing index can be nothing but 3.
  const TetherHandle handles[] = {a, a, a, 0x7ffffffe};
  const TetherHandleSignals signals[] = {TETHER_HANDLE_SIGNAL_READABLE,
                                         TETHER_HANDLE_SIGNAL_READABLE,
                                         TETHER_HANDLE_SIGNAL_READABLE,
                                         TETHER_HANDLE_SIGNAL_READABLE};
  uint32_t index = 0;
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            thunks.WaitMany(handles, signals, 0, 0, &index, nullptr));
  // The arrays have four entries, so this also depends on the count being refused before any entry
  // is read.
  EXPECT_EQ(TETHER_RESULT_RESOURCE_EXHAUSTED,
            thunks.WaitMany(handles, signals, 1000001, 0, &index, nullptr));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            thunks.WaitMany(handles, signals, 4, 0, &index, nullptr));
  EXPECT_EQ(3u, index);

  // The count of 3 leaves the unknown handle out, so this wait runs to its deadline. 42 staying in
  // place shows that a timeout does not write the index.
  index = 42;
  EXPECT_EQ(TETHER_RESULT_DEADLINE_EXCEEDED,
            thunks.WaitMany(handles, signals, 3, 0, &index, nullptr));
  EXPECT_EQ(42u, index);
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(a));
}

TEST(CoreTest, PropertiesAndThunkInstallation) {
  bool value = false;
  EXPECT_EQ(TETHER_RESULT_OK, TetherGetProperty(TETHER_PROPERTY_TYPE_SYNC_CALL_ALLOWED, &value));
  EXPECT_TRUE(value);
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherGetProperty(1, &value));

  // A table too small is ignored: the installed entries keep working.
  TetherSystemThunks small = {};
  // One byte short of the 296 that a full table takes.
  small.size = 295;
  // The required size comes back whether or not the table was taken, so the return value cannot
  // tell the two apart. The property call that follows does: with the zeroed entries installed it
  // could not work.
  EXPECT_EQ(296u, TetherEmbedderSetSystemThunks(&small));
  EXPECT_EQ(TETHER_RESULT_OK, TetherGetProperty(TETHER_PROPERTY_TYPE_SYNC_CALL_ALLOWED, &value));

  const TetherSystemThunks thunks = MakeSystemThunks();
  EXPECT_EQ(296u, TetherEmbedderSetSystemThunks(&thunks));
}

// The handle is valid in each call, but its dispatcher does not support the operation. The close
// at the end succeeds, so a refused operation does not use the handle up.
TEST(CoreTest, UnsupportedOperationsAreInvalidArguments) {
  const TetherHandle waitable = AddWaitable();
  uint32_t num_bytes = 1;
  char byte = 0;
  void* address = nullptr;
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherWriteData(waitable, &byte, &num_bytes, 0));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherReadData(waitable, &byte, &num_bytes, 0));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherMapBuffer(waitable, 0, 1, &address, 0));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(waitable));
}

// Gives each test a fresh pipe. An entry of |fds_| that is not negative belongs to the fixture, so
// a test that hands a descriptor over must set its entry to -1.
class PlatformHandleWrapTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, pipe(fds_)); }
  void TearDown() override {
    // Closing a descriptor that a wrapper already owns would close it twice, and by then the
    // number could stand for some other open file.
    for (int fd : fds_) {
      if (fd >= 0)
        close(fd);
    }
  }

  // Builds a well-formed record. It only copies the number, so ownership of |fd| does not change
  // until a wrap succeeds.
  TetherPlatformHandle Record(int fd) {
    TetherPlatformHandle record = {sizeof(TetherPlatformHandle),
                                   TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR,
                                   static_cast<uint64_t>(fd)};
    return record;
  }

  // Starts at -1 because TearDown runs even when the assertion in SetUp fails, and must then find
  // nothing to close.
  int fds_[2] = {-1, -1};
};

TEST_F(PlatformHandleWrapTest, WrapsAndUnwrapsTheSameDescriptor) {
  const TetherSystemThunks thunks = MakeSystemThunks();
  const TetherPlatformHandle record = Record(fds_[0]);
  TetherHandle wrapper = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, thunks.WrapPlatformHandle(&record, &wrapper));
  // The wrapper owns the descriptor now, so TearDown has to skip it.
  fds_[0] = -1;
  // A wrapper cannot be waited on. The refusal leaves it in the table, as the unwrap below still
  // works.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            TetherWait(wrapper, TETHER_HANDLE_SIGNAL_READABLE, 0, nullptr));

  // The caller fills in struct_size before the call; type and value start at 0 and are the part
  // the call writes.
  TetherPlatformHandle out = {sizeof(TetherPlatformHandle), 0, 0};
  ASSERT_EQ(TETHER_RESULT_OK, thunks.UnwrapPlatformHandle(wrapper, &out));
  EXPECT_EQ(TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR, out.type);
  // Ownership is back with the test, and storing the number here lets TearDown close it.
  fds_[0] = static_cast<int>(out.value);
  EXPECT_EQ(record.value, out.value);
  // Unwrapping removed the handle, so there is nothing left to close.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(wrapper));
}

TEST_F(PlatformHandleWrapTest, RefusesMalformedRecords) {
  const TetherSystemThunks thunks = MakeSystemThunks();
  struct Case {
    uint32_t struct_size;
    // One byte too small, too large, and the right size with an unknown type. The good size is 16:
    // two 32-bit fields and a 64-bit value.
    uint32_t type;
  } cases[] = {{15, TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR},
               {24, TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR},
               {16, 3}};
  for (const Case& c : cases) {
    // Each round reuses the same descriptor: a refused wrap takes no ownership, so |fds_[0]| is
    // left set for TearDown.
    TetherPlatformHandle record = Record(fds_[0]);
    record.struct_size = c.struct_size;
    record.type = c.type;
    TetherHandle wrapper = TETHER_HANDLE_INVALID;
    EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, thunks.WrapPlatformHandle(&record, &wrapper))
        << c.struct_size << " " << c.type;
  }
}

// The caller loses the handle even though nothing was unwrapped. The buffer is therefore not
// closed at the end; the failing close is the proof that it is gone.
TEST_F(PlatformHandleWrapTest, UnwrappingAnotherKindConsumesIt) {
  const TetherSystemThunks thunks = MakeSystemThunks();
  const TetherHandle buffer = CreateBuffer(8);
  TetherPlatformHandle out = {sizeof(TetherPlatformHandle), 0, 0};
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, thunks.UnwrapPlatformHandle(buffer, &out));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(buffer));
}

// Gives each test a connected message pipe in the shared Core: tests write to |pipe0_| and read
// from |pipe1_|.
class CorePipeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &pipe0_, &pipe1_));
  }
  // The results are ignored because a test may have used up either end. Closing a stale value is
  // harmless here, since values are not issued again.
  void TearDown() override {
    TetherClose(pipe0_);
    TetherClose(pipe1_);
  }

  // Reads one message with up to 4 handles from |pipe1_|.
  std::vector<TetherHandle> ReadHandles() {
    char bytes[16];
    uint32_t num_bytes = sizeof(bytes);
    TetherHandle handles[4];
    // Room on the way in, count on the way out: for a message with 2 attachments this comes back
    // as 2, and the vector gets the first two values in the order they were sent.
    uint32_t num_handles = 4;
    EXPECT_EQ(TETHER_RESULT_OK,
              TetherReadMessage(pipe1_, bytes, &num_bytes, handles, &num_handles, 0));
    return std::vector<TetherHandle>(handles, handles + num_handles);
  }

  TetherHandle pipe0_ = TETHER_HANDLE_INVALID;
  TetherHandle pipe1_ = TETHER_HANDLE_INVALID;
};

// Goes through three refusals in a row with the same handles, so a busy mark left by one of them
// would show up in a later step.
TEST_F(CorePipeTest, RefusedAttachmentsStayUsable) {
  const TetherHandle buffer = CreateBuffer(8);
  const TetherHandle twice[] = {buffer, buffer};
  // The second entry finds the buffer already marked by the first, hence BUSY.
  EXPECT_EQ(TETHER_RESULT_BUSY, TetherWriteMessage(pipe0_, "x", 1, twice, 2, 0));

  TetherHandle wait_set = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateWaitSet(&wait_set));
  // A wait set cannot travel in a message, so it is refused even though it is listed once and
  // idle.
  EXPECT_EQ(TETHER_RESULT_BUSY, TetherWriteMessage(pipe0_, "x", 1, &wait_set, 1, 0));
  uint32_t count = 1;
  TetherHandle ready;
  TetherResult result;
  // SHOULD_WAIT is the answer of an empty set. Had the refused write removed the handle, this
  // would be INVALID_ARGUMENT.
  EXPECT_EQ(TETHER_RESULT_SHOULD_WAIT,
            TetherGetReadyHandles(wait_set, &count, &ready, &result, nullptr));

  TetherMessageHandle message = 0;
  // 1048577 is 1024 * 1024 + 1. The list repeats one buffer, yet the answer is not BUSY, so the
  // count is checked before any handle is marked.
  std::vector<TetherHandle> many(1048577, buffer);
  EXPECT_EQ(TETHER_RESULT_RESOURCE_EXHAUSTED,
            TetherAllocMessage(0, many.data(), static_cast<uint32_t>(many.size()), 0, &message));

  // Both are still in the table, not busy, and the pipe still works.
  void* address = nullptr;
  EXPECT_EQ(TETHER_RESULT_OK, TetherMapBuffer(buffer, 0, 8, &address, 0));
  EXPECT_EQ(TETHER_RESULT_OK, TetherUnmapBuffer(address));
  EXPECT_EQ(TETHER_RESULT_OK, TetherWriteMessage(pipe0_, "x", 1, nullptr, 0, 0));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(wait_set));
  // A handle still marked busy could not be removed, so this success also shows that the marks
  // were undone.
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(buffer));
}

// Sends a shared buffer and the write end of an ordinary pipe, then proves that what arrives is
// the same memory and the same pipe, not a copy.
TEST_F(CorePipeTest, SharedBuffersAndPlatformHandlesTravel) {
  const TetherHandle buffer = CreateBuffer(64);
  void* address = nullptr;
  ASSERT_EQ(TETHER_RESULT_OK, TetherMapBuffer(buffer, 0, 64, &address, 0));
  // Written before sending and through the sender's mapping, so that the receiver can only see it
  // if both mappings share memory.
  strcpy(static_cast<char*>(address), "sent");

  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  const TetherPlatformHandle record = {sizeof(TetherPlatformHandle),
                                       TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR,
                                       static_cast<uint64_t>(fds[1])};
  const TetherSystemThunks thunks = MakeSystemThunks();
  TetherHandle wrapper = TETHER_HANDLE_INVALID;
  // From here on the wrapper owns |fds[1]|; the test closes only the read end and whatever it
  // unwraps later.
  ASSERT_EQ(TETHER_RESULT_OK, thunks.WrapPlatformHandle(&record, &wrapper));

  const TetherHandle attached[] = {buffer, wrapper};
  ASSERT_EQ(TETHER_RESULT_OK, TetherWriteMessage(pipe0_, "m", 1, attached, 2, 0));
  // A successful write takes the attachments out of the table, so the old values are dead.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(buffer));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(wrapper));

  const std::vector<TetherHandle> received = ReadHandles();
  ASSERT_EQ(2u, received.size());
  void* received_address = nullptr;
  // The buffer was attached first, so it is received[0] and the wrapper is received[1].
  ASSERT_EQ(TETHER_RESULT_OK, TetherMapBuffer(received[0], 0, 64, &received_address, 0));
  EXPECT_STREQ("sent", static_cast<const char*>(received_address));

  TetherPlatformHandle out = {sizeof(TetherPlatformHandle), 0, 0};
  ASSERT_EQ(TETHER_RESULT_OK, thunks.UnwrapPlatformHandle(received[1], &out));
  EXPECT_EQ(TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR, out.type);
  // Writing through the unwrapped descriptor and reading the byte from |fds[0]| shows that it is
  // still the other end of the original pipe.
  ASSERT_EQ(1, write(static_cast<int>(out.value), "z", 1));
  char byte = 0;
  EXPECT_EQ(1, read(fds[0], &byte, 1));
  EXPECT_EQ('z', byte);
  // Unwrapping made this descriptor the test's own. It also used up received[1], so only
  // received[0] is closed as a handle below.
  close(static_cast<int>(out.value));
  close(fds[0]);

  EXPECT_EQ(TETHER_RESULT_OK, TetherUnmapBuffer(received_address));
  // The first mapping is still valid, although the handle it came from left with the message.
  EXPECT_EQ(TETHER_RESULT_OK, TetherUnmapBuffer(address));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(received[0]));
}

// Contrasts two outcomes for a handle of the wrong kind: fusing and unwrapping use it up, reading
// leaves it alone.
TEST_F(CorePipeTest, WrongKindsAreConsumedOrRefused) {
  const TetherSystemThunks thunks = MakeSystemThunks();
  TetherHandle producer = TETHER_HANDLE_INVALID, consumer = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateDataPipe(nullptr, &producer, &consumer));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, thunks.FuseMessagePipes(pipe0_, producer));
  // |pipe0_| was a proper message pipe and is gone too, because a failed fuse takes both handles
  // and not just the unsuitable one.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(pipe0_));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(producer));

  uint32_t num_bytes = 0;
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            TetherReadMessage(consumer, nullptr, &num_bytes, nullptr, nullptr, 0));
  // Succeeds because the refused read did not touch the handle.
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(consumer));

  TetherPlatformHandle out = {sizeof(TetherPlatformHandle), 0, 0};
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, thunks.UnwrapPlatformHandle(pipe1_, &out));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(pipe1_));
}

// Records the thread that released it: the port holding it goes away with
// its node controller.
class ReleaseRecordingObserver : public NodeController::PortObserver {
 public:
  explicit ReleaseRecordingObserver(base::PlatformThreadId* released_on)
      : released_on_(released_on) {}
  void OnPortStatusChanged() override {}

 private:
  // Runs on whichever thread destroys the port's hold on it, which is the fact the test is after.
  ~ReleaseRecordingObserver() override { *released_on_ = base::PlatformThread::CurrentId(); }
  // Points into the test's frame, so that variable must outlive the controller.
  base::PlatformThreadId* released_on_;
};

// Checks both halves of the handover: the controller survives the Core, and its end happens on the
// I/O thread and not on the thread that destroyed the Core.
TEST(CoreTest, DestroyingCoreLeavesTheNodeControllerToItsIOThread) {
  base::PlatformThreadId released_on = base::kInvalidThreadId;
  base::PlatformThreadId io_thread_id = base::kInvalidThreadId;
  std::unique_ptr<test::TestIOThread> io(new test::TestIOThread);
  // Waiting for the task means that |io_thread_id| is written before this thread goes on.
  io->PostTaskAndWait(base::Bind(
      [](base::PlatformThreadId* id) { *id = base::PlatformThread::CurrentId(); },
      &io_thread_id));

  std::unique_ptr<Core> core(new Core);
  NodeController* controller = core->GetNodeController();
  // Must come before the Core goes away, as this is how the controller gets a thread to be left
  // to.
  controller->SetIOTaskRunner(io->task_runner());
  {
    // The inner scope drops these references before the Core goes. Kept longer, they could hold
    // the port and its observer, and the release would then be recorded on this thread.
    ports::PortRef a, b;
    ASSERT_EQ(ports::OK, controller->node()->CreatePortPair(&a, &b));
    controller->SetPortObserver(a, new ReleaseRecordingObserver(&released_on));
  }

  core.reset();
  // Waits for a task queued after the destructor ran, so that anything it posted earlier has run
  // by the time |released_on| is checked.
  io->PostTaskAndWait(base::Bind(&base::DoNothing));
  EXPECT_EQ(base::kInvalidThreadId, released_on);

  // Ends the message loop, and the controller with it. Reading |released_on| next without a lock
  // relies on the thread having finished when this returns.
  io.reset();
  EXPECT_EQ(io_thread_id, released_on);
}

// A thread remembers the handles it used; a table that went takes what it
// held with it, even when the next one issues the same values at the same
// address.
TEST(CoreTest, HandlesOfAGoneCoreAreNotFoundInTheNextOne) {
  // Satisfied from the start, unlike kWritable, so the two dispatchers answer the same wait
  // differently.
  const HandleSignalsState readable(TETHER_HANDLE_SIGNAL_READABLE,
                                    TETHER_HANDLE_SIGNAL_READABLE);
  std::unique_ptr<Core> core(new Core);
  const TetherHandle first = core->AddDispatcher(new TestWaitableDispatcher(readable));
  // This successful lookup is what makes the thread remember |first|; without it there would be no
  // stale entry to find.
  EXPECT_EQ(TETHER_RESULT_OK, core->Wait(first, TETHER_HANDLE_SIGNAL_READABLE, 0, nullptr));
  // Emptied in a step of its own, so the old Core is freed before the next is allocated and the
  // address can be reused. A single reset(new Core) would allocate while the old one is still
  // alive.
  core.reset();

  core.reset(new Core);
  EXPECT_EQ(first, core->AddDispatcher(new TestWaitableDispatcher(kWritable)));
  // The new dispatcher is not readable, so the poll times out. A remembered reference to the old
  // one would answer OK.
  EXPECT_EQ(TETHER_RESULT_DEADLINE_EXCEEDED,
            core->Wait(first, TETHER_HANDLE_SIGNAL_READABLE, 0, nullptr));
}

TEST(CoreDataPipeOptionsTest, RecordSizeMustBeExact) {
  // Half the record, the exact 16 bytes, and a larger size. The record itself is always 16 bytes,
  // so accepting 24 would mean trusting a size beyond it.
  for (uint32_t struct_size : {8u, 16u, 24u}) {
    const TetherCreateDataPipeOptions options = {struct_size, 0, 1, 0};
    TetherHandle producer = TETHER_HANDLE_INVALID, consumer = TETHER_HANDLE_INVALID;
    const TetherResult result = TetherCreateDataPipe(&options, &producer, &consumer);
    EXPECT_EQ(struct_size == 16u ? TETHER_RESULT_OK : TETHER_RESULT_INVALID_ARGUMENT, result)
        << struct_size;
    if (result == TETHER_RESULT_OK) {
      // Capacity 0 is the default 64 KiB: that much fits at once.
      std::vector<char> bytes(65536, 'a');
      uint32_t num_bytes = static_cast<uint32_t>(bytes.size());
      // ALL_OR_NONE makes this a test of capacity: with even one byte less room the write would
      // fail instead of storing a part.
      EXPECT_EQ(TETHER_RESULT_OK, TetherWriteData(producer, bytes.data(), &num_bytes,
                                                  TETHER_WRITE_DATA_FLAG_ALL_OR_NONE));
      EXPECT_EQ(TETHER_RESULT_OK, TetherClose(producer));
      EXPECT_EQ(TETHER_RESULT_OK, TetherClose(consumer));
    }
  }
}

// The emptied table stays in the child process, so the entry points keep working for other tests.
// The size is set in full because a table that is too small would be ignored, leaving the old
// entries in place. The handle value 1 does not matter, as the call dies before any lookup.
TEST(CoreDeathTest, EntryPointsBeforeInitAreAClearFatalError) {
  EXPECT_DEATH(
      {
        TetherSystemThunks empty = {};
        empty.size = sizeof(empty);
        TetherEmbedderSetSystemThunks(&empty);
        TetherClose(1);
      },
      "TetherClose called before tether::edk::Init");
}

TEST(CoreDeathTest, AMessagesBytesAreAClearFatalErrorOnceItsPortsMessageWasTaken) {
  // One accessor per entry, because a process can die only once: each needs a child of its own to
  // show that it checks.
  const std::function<void(MessageForTransit*)> uses[] = {
      [](MessageForTransit* message) { message->bytes(); },
      [](MessageForTransit* message) { message->mutable_bytes(); },
      [](MessageForTransit* message) { message->num_bytes(); },
  };
  for (const auto& use : uses) {
    std::unique_ptr<MessageForTransit> message;
    ASSERT_EQ(TETHER_RESULT_OK, MessageForTransit::Create(&message, 4, nullptr, 0));
    // Before the message is taken the accessors work, and the count is the 4 payload bytes asked
    // for.
    EXPECT_EQ(4u, message->num_bytes());
    // Moves the ports message out and leaves |message| an empty shell, which still exists but has
    // no bytes to point to.
    std::unique_ptr<PortsMessage> taken = message->TakePortsMessage();
    EXPECT_DEATH(use(message.get()), "Check failed: message_");
  }
}

}  // namespace
}  // namespace edk
}  // namespace tether
