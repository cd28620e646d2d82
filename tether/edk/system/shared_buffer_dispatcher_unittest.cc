/*
 * Exercises shared buffers at two levels: directly on the dispatcher, and through the public C
 * functions and system thunks that work on handles. The tests follow a buffer from option checks
 * and creation through mapping and duplication to transit, serialization and platform handle
 * wrapping. The serialization fixture plays the sender and keeps the resulting state and
 * descriptor, which its tests then pass to Deserialize intact or altered. Mappings of real memory
 * show whether two views share one region.
 */
#include "tether/edk/system/shared_buffer_dispatcher.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "base/sys_info.h"
#include "gtest/gtest.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/platform_shared_buffer.h"
#include "tether/public/c/system/functions.h"
#include "tether/public/c/system/thunks.h"

namespace tether {
namespace edk {
namespace {

// Passes no node controller, so these tests need no node set up. A failed creation is recorded but
// does not stop the test, since ASSERT cannot be used in a function that returns a value.
scoped_refptr<SharedBufferDispatcher> CreateDispatcher(uint64_t num_bytes) {
  scoped_refptr<SharedBufferDispatcher> dispatcher;
  EXPECT_EQ(TETHER_RESULT_OK,
            SharedBufferDispatcher::Create(SharedBufferDispatcher::kDefaultCreateOptions, nullptr,
                                           num_bytes, &dispatcher));
  return dispatcher;
}

TEST(SharedBufferDispatcherTest, ValidatesOptions) {
  // |struct_size| tells how much of the struct the caller filled in: 3 does not even cover the
  // four-byte size field, 4 covers it alone, and 8 covers the flags too. Flag 1 separates the two
  // validators, being unknown when creating but the read-only request when duplicating.
  struct Case {
    uint32_t struct_size;
    uint32_t flags;
    TetherResult create;
    TetherResult duplicate;
  } cases[] = {
      {3, 0, TETHER_RESULT_INVALID_ARGUMENT, TETHER_RESULT_INVALID_ARGUMENT},
      {4, 7, TETHER_RESULT_OK, TETHER_RESULT_OK},  // flags not covered: defaults
      {8, 0, TETHER_RESULT_OK, TETHER_RESULT_OK},
      {8, 1, TETHER_RESULT_UNIMPLEMENTED, TETHER_RESULT_OK},
      {8, 2, TETHER_RESULT_UNIMPLEMENTED, TETHER_RESULT_UNIMPLEMENTED},
      {16, 0, TETHER_RESULT_OK, TETHER_RESULT_OK},
  };
  for (const Case& c : cases) {
    // Just two fields exist here, so the row with size 16 also shows that a larger struct is
    // accepted with its known part used.
    TetherCreateSharedBufferOptions create_in = {c.struct_size, c.flags};
    TetherCreateSharedBufferOptions create_out;
    EXPECT_EQ(c.create, SharedBufferDispatcher::ValidateCreateOptions(&create_in, &create_out))
        << c.struct_size << " " << c.flags;
    TetherDuplicateBufferHandleOptions duplicate_in = {c.struct_size, c.flags};
    TetherDuplicateBufferHandleOptions duplicate_out;
    EXPECT_EQ(c.duplicate,
              SharedBufferDispatcher::ValidateDuplicateOptions(&duplicate_in, &duplicate_out))
        << c.struct_size << " " << c.flags;
    // The output is uninitialised until validation succeeds, so it is read only then. For the row
    // {4, 7} the flags must come out as 0, not 7.
    if (c.duplicate == TETHER_RESULT_OK) {
      EXPECT_EQ(c.struct_size >= 8 ? c.flags : 0u, duplicate_out.flags);
    }
  }
}

// The two refusals differ in kind: zero bytes is a bad argument, while 1073741825 bytes, one above
// 1 << 30, exhausts a resource.
TEST(SharedBufferDispatcherTest, CreateRefusesEmptyAndOversizedBuffers) {
  TetherHandle handle = TETHER_HANDLE_INVALID;
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherCreateSharedBuffer(nullptr, 0, &handle));
  EXPECT_EQ(TETHER_RESULT_RESOURCE_EXHAUSTED,
            TetherCreateSharedBuffer(nullptr, (1u << 30) + 1, &handle));
  // Neither failure may write a handle, or a caller could go on to use or close one it never got.
  EXPECT_EQ(TETHER_HANDLE_INVALID, handle);
}

TEST(SharedBufferDispatcherTest, MapsAnyValidRangeAtItsExactByte) {
  // Three granules leave room for a range in the middle; with 4096-byte pages the size is 12288.
  const uint64_t size = 3 * base::SysInfo::VMAllocationGranularity();
  TetherHandle handle = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateSharedBuffer(nullptr, size, &handle));

  // The accepted rows end exactly at |size|. The last row has a valid offset and a valid length,
  // yet its end lies one byte too far, so the two must be checked together.
  struct Case {
    uint64_t offset;
    uint64_t length;
    TetherResult result;
  } cases[] = {
      {0, size, TETHER_RESULT_OK},
      {size - 1, 1, TETHER_RESULT_OK},
      {0, 0, TETHER_RESULT_INVALID_ARGUMENT},
      {size, 1, TETHER_RESULT_INVALID_ARGUMENT},
      {1, size, TETHER_RESULT_INVALID_ARGUMENT},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that a refused mapping leaves null and the unmap below is skipped.
    void* address = nullptr;
    EXPECT_EQ(c.result, TetherMapBuffer(handle, c.offset, c.length, &address, 0))
        << c.offset << "+" << c.length;
    if (address) {
      EXPECT_EQ(TETHER_RESULT_OK, TetherUnmapBuffer(address));
    }
  }

  // A mapping off a page boundary starts at exactly that byte.
  void* whole = nullptr;
  void* part = nullptr;
  ASSERT_EQ(TETHER_RESULT_OK, TetherMapBuffer(handle, 0, size, &whole, 0));
  // mmap takes only page-aligned offsets, so with 4096-byte pages the mapping has to begin at 4096
  // and the returned address has to be moved on by one.
  ASSERT_EQ(TETHER_RESULT_OK, TetherMapBuffer(handle, 4097, 10, &part, 0));
  static_cast<char*>(whole)[4097] = 'x';
  EXPECT_EQ('x', *static_cast<char*>(part));
  // Only the address that the map call returned identifies a mapping. One byte inside it is
  // refused and leaves the mapping in place, as the later unmap of |whole| confirms.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherUnmapBuffer(static_cast<char*>(whole) + 1));
  EXPECT_EQ(TETHER_RESULT_OK, TetherUnmapBuffer(part));
  EXPECT_EQ(TETHER_RESULT_OK, TetherUnmapBuffer(whole));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
}

TEST(SharedBufferDispatcherTest, ReadOnlyDuplicateSeesWritesAndCannotWrite) {
  // The size is deliberately not a multiple of a page, so the duplicate has to carry the byte size
  // itself.
  scoped_refptr<SharedBufferDispatcher> writer = CreateDispatcher(100);
  const TetherDuplicateBufferHandleOptions read_only = {
      8, TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_READ_ONLY};
  scoped_refptr<Dispatcher> reader;
  ASSERT_EQ(TETHER_RESULT_OK, writer->DuplicateBufferHandle(&read_only, &reader));

  std::unique_ptr<PlatformSharedBufferMapping> write_mapping;
  std::unique_ptr<PlatformSharedBufferMapping> read_mapping;
  ASSERT_EQ(TETHER_RESULT_OK, writer->MapBuffer(0, 100, 0, &write_mapping));
  ASSERT_EQ(TETHER_RESULT_OK, reader->MapBuffer(0, 100, 0, &read_mapping));
  // Seven bytes are the six letters and the terminator, which the string comparison through the
  // other mapping relies on.
  memcpy(write_mapping->GetBase(), "shared", 7);
  EXPECT_STREQ("shared", static_cast<const char*>(read_mapping->GetBase()));

  // The read-only side's pages refuse writes.
  EXPECT_NE(0,
            mprotect(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(read_mapping->GetBase()) &
                                             ~(base::SysInfo::VMAllocationGranularity() - 1)),
                     100, PROT_READ | PROT_WRITE));

  // A read-only duplicate of a read-only buffer shares it.
  scoped_refptr<Dispatcher> again;
  // Null options do not ask for read-only, but a duplicate of a read-only buffer must not regain
  // write access.
  ASSERT_EQ(TETHER_RESULT_OK, reader->DuplicateBufferHandle(nullptr, &again));
  // The cast holds because a shared buffer's duplicate is itself a SharedBufferDispatcher. Passing
  // the region out empties both dispatchers, which is why just |writer| is closed at the end.
  scoped_refptr<PlatformSharedBuffer> first =
      static_cast<SharedBufferDispatcher*>(reader.get())->PassPlatformSharedBuffer();
  scoped_refptr<PlatformSharedBuffer> second =
      static_cast<SharedBufferDispatcher*>(again.get())->PassPlatformSharedBuffer();
  // Compares pointers: both dispatchers must refer to the same object, not to two regions with
  // equal contents.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->IsReadOnly());
  writer->Close();
}

TEST(SharedBufferDispatcherTest, TransitBlocksUseUntilCancelled) {
  scoped_refptr<SharedBufferDispatcher> dispatcher = CreateDispatcher(64);
  ASSERT_TRUE(dispatcher->BeginTransit());
  // Transits do not nest, so the one CancelTransit below is enough to undo the first call.
  EXPECT_FALSE(dispatcher->BeginTransit());
  std::unique_ptr<PlatformSharedBufferMapping> mapping;
  scoped_refptr<Dispatcher> duplicate;
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, dispatcher->MapBuffer(0, 64, 0, &mapping));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, dispatcher->DuplicateBufferHandle(nullptr, &duplicate));
  // Closing is refused too, since the transit still needs the region; it has to be completed or
  // cancelled first.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, dispatcher->Close());

  dispatcher->CancelTransit();
  // The same call that failed during transit now succeeds, so cancelling lost nothing of the
  // buffer.
  EXPECT_EQ(TETHER_RESULT_OK, dispatcher->MapBuffer(0, 64, 0, &mapping));
  EXPECT_EQ(TETHER_RESULT_OK, dispatcher->Close());
}

// Holds what a message would carry between two processes: the state bytes and one raw descriptor.
class SharedBufferSerializationTest : public testing::Test {
 protected:
  // Serializes a buffer of |size| bytes with |text| written at its start.
  void Serialize(uint64_t size, const char* text) {
    scoped_refptr<SharedBufferDispatcher> dispatcher = CreateDispatcher(size);
    std::unique_ptr<PlatformSharedBufferMapping> mapping;
    // A failed ASSERT returns from this helper only; the calling test runs on with whatever
    // |state_| and |handle_| hold.
    ASSERT_EQ(TETHER_RESULT_OK, dispatcher->MapBuffer(0, size, 0, &mapping));
    // |text| and its terminator must fit in |size| bytes: "across" takes 7 of 32. The mapping ends
    // with this function, but the contents live on in the region that the descriptor refers to.
    strcpy(static_cast<char*>(mapping->GetBase()), text);

    uint32_t num_bytes, num_ports, num_handles;
    // The sizes come first, because a sender has to reserve the space that EndSerialize fills.
    dispatcher->StartSerialize(&num_bytes, &num_ports, &num_handles);
    ASSERT_EQ(16u, num_bytes);
    ASSERT_EQ(0u, num_ports);
    ASSERT_EQ(1u, num_handles);
    // EndSerialize runs inside the transit, when no other call can close the buffer or change it.
    ASSERT_TRUE(dispatcher->BeginTransit());
    ASSERT_TRUE(dispatcher->EndSerialize(&state_, nullptr, &handle_));
    // Closes the dispatcher as well, so there is no Close here. The descriptor in |handle_| stays
    // open and belongs to the fixture.
    dispatcher->CompleteTransitAndClose();
  }

  // Closes the descriptor unless Deserialize took it, in which case |handle_| is already invalid.
  ~SharedBufferSerializationTest() override { handle_.CloseIfNecessary(); }

  SharedBufferDispatcher::SerializedState state_ = {};
  PlatformHandle handle_;
};

TEST_F(SharedBufferSerializationTest, RoundTripsTheRegion) {
  Serialize(32, "across");
  EXPECT_EQ(32u, state_.num_bytes);
  // No flag is set because the buffer was created writable.
  EXPECT_EQ(0u, state_.flags);
  EXPECT_EQ(0u, state_.padding);

  scoped_refptr<SharedBufferDispatcher> received =
      SharedBufferDispatcher::Deserialize(&state_, sizeof(state_), nullptr, 0, &handle_, 1);
  ASSERT_TRUE(received);
  EXPECT_FALSE(handle_.is_valid());  // taken
  std::unique_ptr<PlatformSharedBufferMapping> mapping;
  // Mapping the full 32 bytes shows that the size arrived, and the text below shows that it is the
  // same memory and not a fresh region.
  ASSERT_EQ(TETHER_RESULT_OK, received->MapBuffer(0, 32, 0, &mapping));
  EXPECT_STREQ("across", static_cast<const char*>(mapping->GetBase()));
  received->Close();
}

TEST_F(SharedBufferSerializationTest, RefusesMalformedStates) {
  Serialize(4096, "x");
  SharedBufferDispatcher::SerializedState zero = state_;
  zero.num_bytes = 0;
  // A peer claiming more than the region holds would fault the mapper.
  SharedBufferDispatcher::SerializedState oversized = state_;
  // Claims 8192 bytes for a region of 4096.
  oversized.num_bytes = 4096 * 2;
  // Two copies of one descriptor number; no second descriptor is opened.
  PlatformHandle two[] = {handle_, handle_};

  // The rows differ from the valid message in one respect each: a state one byte short of 16, a
  // zero size, one descriptor too many, none at all, and a size beyond the region.
  struct Case {
    const SharedBufferDispatcher::SerializedState* state;
    size_t num_bytes;
    PlatformHandle* handles;
    size_t num_handles;
  } cases[] = {
      {&state_, 15, &handle_, 1},
      {&zero, sizeof(zero), &handle_, 1},
      {&state_, sizeof(state_), two, 2},
      {&state_, sizeof(state_), nullptr, 0},
      {&oversized, sizeof(oversized), &handle_, 1},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(SharedBufferDispatcher::Deserialize(c.state, c.num_bytes, nullptr, 0, c.handles,
                                                     c.num_handles));
  }
}

// A region its sender could still shrink would fault the receiver's
// mapping later: refused, as a region smaller than claimed is.
TEST_F(SharedBufferSerializationTest, RefusesARegionTheSenderCouldResize) {
  // Supplies a valid state of 4096 bytes, so that the descriptor passed with it is the only thing
  // wrong.
  Serialize(4096, "x");
  // Without MFD_ALLOW_SEALING the file can take no size seals, so whoever holds a descriptor can
  // still resize it.
  PlatformHandle plain(memfd_create("plain", 0));
  ASSERT_TRUE(plain.is_valid());
  // Matches the claimed size exactly, which rules out a size mismatch as the reason for the
  // refusal.
  ASSERT_EQ(0, ftruncate(plain.handle, 4096));
  EXPECT_FALSE(SharedBufferDispatcher::Deserialize(&state_, sizeof(state_), nullptr, 0, &plain, 1));
  EXPECT_FALSE(plain.is_valid());  // taken and closed

  // What a buffer is made of cannot be resized by any holder.
  EXPECT_NE(0, ftruncate(handle_.handle, 100));
  // Growing is blocked as well as shrinking; the size is fixed in both directions.
  EXPECT_NE(0, ftruncate(handle_.handle, 8192));
}

TEST(SharedBufferWrapTest, WrapRefusesARegionSmallerThanDeclared) {
  scoped_refptr<PlatformSharedBuffer> buffer(PlatformSharedBuffer::Create(4096));
  ASSERT_TRUE(buffer);
  ScopedPlatformHandle handle = buffer->DuplicatePlatformHandle();
  // release() ends the scoped ownership, so from here on the descriptor is a bare number inside
  // the record.
  const TetherPlatformHandle record = {sizeof(TetherPlatformHandle),
                                       TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR,
                                       static_cast<uint64_t>(handle.release().handle)};
  const TetherSystemThunks thunks = MakeSystemThunks();
  TetherHandle wrapped = TETHER_HANDLE_INVALID;
  // The record declares 8192 bytes over a 4096-byte region. The arguments are well formed and only
  // the region contradicts them, hence a different code from the zero size below.
  EXPECT_EQ(TETHER_RESULT_UNKNOWN,
            thunks.WrapPlatformSharedBufferHandle(
                &record, 8192, TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_NONE, &wrapped));

  // No size at all is the caller's mistake, reported as such.
  ScopedPlatformHandle other = buffer->DuplicatePlatformHandle();
  // Needs its own duplicate, since the first descriptor was already given away.
  const TetherPlatformHandle other_record = {sizeof(TetherPlatformHandle),
                                             TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR,
                                             static_cast<uint64_t>(other.release().handle)};
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            thunks.WrapPlatformSharedBufferHandle(
                &other_record, 0, TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_NONE, &wrapped));
}

TEST(SharedBufferWrapTest, WrapAndUnwrapKeepSizeAndAccess) {
  const TetherSystemThunks thunks = MakeSystemThunks();
  TetherHandle handle = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateSharedBuffer(nullptr, 512, &handle));
  TetherHandle read_only = TETHER_HANDLE_INVALID;
  const TetherDuplicateBufferHandleOptions options = {
      8, TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_READ_ONLY};
  ASSERT_EQ(TETHER_RESULT_OK, TetherDuplicateBufferHandle(handle, &options, &read_only));

  // The caller sets the struct size before the call; type and value are zero until unwrapping
  // fills them in.
  TetherPlatformHandle record = {sizeof(TetherPlatformHandle), 0, 0};
  size_t size = 0;
  TetherPlatformSharedBufferHandleFlags flags = 0;
  ASSERT_EQ(TETHER_RESULT_OK,
            thunks.UnwrapPlatformSharedBufferHandle(read_only, &record, &size, &flags));
  EXPECT_EQ(512u, size);
  EXPECT_EQ(TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_READ_ONLY, flags);
  EXPECT_EQ(TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR, record.type);

  TetherHandle rewrapped = TETHER_HANDLE_INVALID;
  // Feeds size and flags back exactly as unwrapping reported them, so an error in either would
  // surface in this call or in the mapping below.
  ASSERT_EQ(TETHER_RESULT_OK,
            thunks.WrapPlatformSharedBufferHandle(&record, size, flags, &rewrapped));
  void* address = nullptr;
  // Flags of 0 also map a read-only buffer; the access comes from the buffer and is not requested
  // here.
  ASSERT_EQ(TETHER_RESULT_OK, TetherMapBuffer(rewrapped, 0, 512, &address, 0));
  EXPECT_EQ(TETHER_RESULT_OK, TetherUnmapBuffer(address));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(rewrapped));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
}

}  // namespace
}  // namespace edk
}  // namespace tether
