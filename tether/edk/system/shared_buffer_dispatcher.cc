/*
 * Puts a PlatformSharedBuffer behind a dispatcher that can duplicate it, map it and send it in a
 * message. lock_ guards the buffer, the in_transit_ flag and the descriptor duplicated for
 * sending. A transfer starts with BeginTransit, has its sizes from StartSerialize and its content
 * from EndSerialize, and ends in either CompleteTransitAndClose or CancelTransit; meanwhile the
 * other operations on the buffer are refused. Deserialize rebuilds a dispatcher from the record
 * and descriptor that EndSerialize wrote.
 */
#include "tether/edk/system/shared_buffer_dispatcher.h"

#include <string.h>

#include <limits>
#include <utility>

#include "base/logging.h"
#include "tether/edk/embedder/configuration.h"

namespace tether {
namespace edk {

namespace {

template <typename Options>
bool IsAlignedFor(const Options* options) {
  return reinterpret_cast<uintptr_t>(options) % TETHER_ALIGNOF(Options) == 0;
}

// Shared by both records: a u32 size and a u32 flag word.
template <typename Options>
TetherResult ValidateOptions(const Options* in, uint32_t known_flags, Options* out) {
  // The defaults go in first, so a null or short record still leaves *out complete. struct_size
  // becomes the size known here, not the caller's.
  out->struct_size = sizeof(Options);
  out->flags = 0;
  if (!in)
    return TETHER_RESULT_OK;
  CHECK(in && IsAlignedFor(in)) << "options && IsAligned<TETHER_ALIGNOF(Options)>(options)";
  // A record under 4 bytes cannot even hold its own size field.
  if (in->struct_size < sizeof(uint32_t))
    return TETHER_RESULT_INVALID_ARGUMENT;
  // The flag word ends at byte 8, so a record of 4 to 7 bytes has none to read and keeps the
  // default.
  if (in->struct_size < offsetof(Options, flags) + sizeof(in->flags))
    return TETHER_RESULT_OK;
  if (in->flags & ~known_flags)
    return TETHER_RESULT_UNIMPLEMENTED;
  out->flags = in->flags;
  return TETHER_RESULT_OK;
}

}  // namespace

const TetherCreateSharedBufferOptions SharedBufferDispatcher::kDefaultCreateOptions = {
    static_cast<uint32_t>(sizeof(TetherCreateSharedBufferOptions)),
    TETHER_CREATE_SHARED_BUFFER_OPTIONS_FLAG_NONE};

// static
TetherResult SharedBufferDispatcher::ValidateCreateOptions(
    const TetherCreateSharedBufferOptions* in,
    TetherCreateSharedBufferOptions* out) {
  // No flag is known for creation, so a record with any flag bit set gets UNIMPLEMENTED.
  return ValidateOptions(in, 0u, out);
}

// static
TetherResult SharedBufferDispatcher::ValidateDuplicateOptions(
    const TetherDuplicateBufferHandleOptions* in,
    TetherDuplicateBufferHandleOptions* out) {
  return ValidateOptions(in, TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_READ_ONLY, out);
}

// static
TetherResult SharedBufferDispatcher::Create(const TetherCreateSharedBufferOptions&,
                                            NodeController* /* node_controller */,
                                            uint64_t num_bytes,
                                            scoped_refptr<SharedBufferDispatcher>* result) {
  if (!num_bytes)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // Compared while num_bytes is still 64 bits wide. Where size_t has 32, a request for 2^32 + 1
  // bytes would otherwise narrow to 1.
  if (num_bytes > GetConfiguration().max_shared_memory_num_bytes)
    return TETHER_RESULT_RESOURCE_EXHAUSTED;

  // One node per process: the region is made here.
  scoped_refptr<PlatformSharedBuffer> shared_buffer(
      PlatformSharedBuffer::Create(static_cast<size_t>(num_bytes)));
  if (!shared_buffer)
    return TETHER_RESULT_RESOURCE_EXHAUSTED;

  *result = new SharedBufferDispatcher(std::move(shared_buffer));
  return TETHER_RESULT_OK;
}

// static
TetherResult SharedBufferDispatcher::CreateFromPlatformSharedBuffer(
    const scoped_refptr<PlatformSharedBuffer>& shared_buffer,
    scoped_refptr<SharedBufferDispatcher>* result) {
  if (!shared_buffer)
    return TETHER_RESULT_INVALID_ARGUMENT;
  *result = new SharedBufferDispatcher(shared_buffer);
  return TETHER_RESULT_OK;
}

// static
scoped_refptr<SharedBufferDispatcher> SharedBufferDispatcher::Deserialize(
    const void* bytes,
    size_t num_bytes,
    const ports::PortName*,
    size_t num_ports,
    PlatformHandle* platform_handles,
    size_t num_platform_handles) {
  if (num_bytes != sizeof(SerializedState)) {
    LOG(ERROR) << "Invalid serialized shared buffer dispatcher (bad size)";
    return nullptr;
  }
  SerializedState state;
  // Copied out because the bytes need not be aligned for SerializedState.
  memcpy(&state, bytes, sizeof(state));
  // The size comes from the message: zero is refused, and so is one that the cast to size_t below
  // would cut short.
  if (!state.num_bytes || state.num_bytes > std::numeric_limits<size_t>::max()) {
    LOG(ERROR) << "Invalid serialized shared buffer dispatcher (invalid num_bytes)";
    return nullptr;
  }
  if (!platform_handles || num_platform_handles != 1 || num_ports) {
    LOG(ERROR) << "Invalid serialized shared buffer dispatcher (missing handles)";
    return nullptr;
  }

  // Ownership moves here, after the checks, so the earlier returns leave the descriptor with the
  // caller. Blanking the slot keeps the caller from closing it a second time.
  ScopedPlatformHandle handle(platform_handles[0]);
  platform_handles[0] = PlatformHandle();
  const bool read_only = state.flags & kSerializedStateFlagsReadOnly;
  scoped_refptr<PlatformSharedBuffer> shared_buffer(PlatformSharedBuffer::CreateFromPlatformHandle(
      static_cast<size_t>(state.num_bytes), read_only, std::move(handle)));
  if (!shared_buffer) {
    LOG(ERROR) << "Invalid serialized shared buffer dispatcher (invalid num_bytes?)";
    return nullptr;
  }
  return new SharedBufferDispatcher(std::move(shared_buffer));
}

SharedBufferDispatcher::SharedBufferDispatcher(scoped_refptr<PlatformSharedBuffer> shared_buffer)
    : shared_buffer_(std::move(shared_buffer)) {
  CHECK(shared_buffer_);
}

SharedBufferDispatcher::~SharedBufferDispatcher() {
  // The buffer has to be gone by now, through Close, PassPlatformSharedBuffer or
  // CompleteTransitAndClose; dropping the last reference without one of these ends the process.
  CHECK(!shared_buffer_ && !in_transit_);
}

scoped_refptr<PlatformSharedBuffer> SharedBufferDispatcher::PassPlatformSharedBuffer() {
  base::AutoLock lock(lock_);
  if (!shared_buffer_ || in_transit_)
    return nullptr;
  // The move leaves shared_buffer_ null, so later duplicates and maps fail as they do after Close.
  return std::move(shared_buffer_);
}

Dispatcher::Type SharedBufferDispatcher::GetType() const {
  return Type::SHARED_BUFFER;
}

TetherResult SharedBufferDispatcher::Close() {
  base::AutoLock lock(lock_);
  // The transfer still needs the buffer, and a cancelled one has to hand it back intact.
  if (in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  shared_buffer_ = nullptr;
  return TETHER_RESULT_OK;
}

TetherResult SharedBufferDispatcher::DuplicateBufferHandle(
    const TetherDuplicateBufferHandleOptions* options,
    scoped_refptr<Dispatcher>* new_dispatcher) {
  TetherDuplicateBufferHandleOptions validated_options;
  TetherResult result = ValidateDuplicateOptions(options, &validated_options);
  if (result != TETHER_RESULT_OK)
    return result;

  base::AutoLock lock(lock_);
  if (in_transit_ || !shared_buffer_)
    return TETHER_RESULT_INVALID_ARGUMENT;

  // Only a read-only request on a writable buffer needs a new platform buffer. Otherwise both
  // dispatchers share the same one, so a duplicate of a read-only buffer is read-only even when
  // the flag is not set.
  if ((validated_options.flags & TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_READ_ONLY) &&
      !shared_buffer_->IsReadOnly()) {
    scoped_refptr<PlatformSharedBuffer> read_only_buffer =
        shared_buffer_->CreateReadOnlyDuplicate();
    if (!read_only_buffer)
      return TETHER_RESULT_FAILED_PRECONDITION;
    CHECK(read_only_buffer->IsReadOnly());
    *new_dispatcher = new SharedBufferDispatcher(std::move(read_only_buffer));
    return TETHER_RESULT_OK;
  }

  *new_dispatcher = new SharedBufferDispatcher(shared_buffer_);
  return TETHER_RESULT_OK;
}

TetherResult SharedBufferDispatcher::MapBuffer(
    uint64_t offset,
    uint64_t num_bytes,
    TetherMapBufferFlags,
    std::unique_ptr<PlatformSharedBufferMapping>* mapping) {
  base::AutoLock lock(lock_);
  if (in_transit_ || !shared_buffer_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // The range checks come before the casts, which could otherwise turn a huge offset into a small
  // valid one where size_t has 32 bits. MapNoCheck relies on IsValidMap having accepted the range.
  if (offset > std::numeric_limits<size_t>::max() ||
      num_bytes > std::numeric_limits<size_t>::max() ||
      !shared_buffer_->IsValidMap(static_cast<size_t>(offset), static_cast<size_t>(num_bytes)))
    return TETHER_RESULT_INVALID_ARGUMENT;

  *mapping = shared_buffer_->MapNoCheck(static_cast<size_t>(offset),
                                        static_cast<size_t>(num_bytes));
  if (!*mapping) {
    LOG(ERROR) << "Unable to map: read_only" << shared_buffer_->IsReadOnly();
    return TETHER_RESULT_RESOURCE_EXHAUSTED;
  }
  return TETHER_RESULT_OK;
}

// The sizes are the same for any buffer, so no lock is taken. Deserialize insists on exactly
// these: one record, no ports, one descriptor.
void SharedBufferDispatcher::StartSerialize(uint32_t* num_bytes,
                                            uint32_t* num_ports,
                                            uint32_t* num_platform_handles) {
  *num_bytes = sizeof(SerializedState);
  *num_ports = 0;
  *num_platform_handles = 1;
}

bool SharedBufferDispatcher::EndSerialize(void* destination,
                                          ports::PortName*,
                                          PlatformHandle* handles) {
  base::AutoLock lock(lock_);
  if (!shared_buffer_)
    return false;
  SerializedState state;
  state.num_bytes = shared_buffer_->GetNumBytes();
  state.flags = shared_buffer_->IsReadOnly() ? kSerializedStateFlagsReadOnly : 0;
  // Set so that no uninitialized stack bytes go out with the record.
  state.padding = 0;
  memcpy(destination, &state, sizeof(state));

  // The message gets a duplicate, so the buffer keeps its own descriptor in case the transfer is
  // cancelled.
  serialized_handle_ = shared_buffer_->DuplicatePlatformHandle();
  if (!serialized_handle_.is_valid()) {
    shared_buffer_ = nullptr;
    return false;
  }
  // Lends the raw descriptor; serialized_handle_ owns it until the transfer completes or is
  // cancelled.
  handles[0] = serialized_handle_.get();
  return true;
}

bool SharedBufferDispatcher::BeginTransit() {
  base::AutoLock lock(lock_);
  if (in_transit_)
    return false;
  // A dispatcher without a buffer stays out of transit and the call returns false, so a closed one
  // cannot be sent.
  in_transit_ = static_cast<bool>(shared_buffer_);
  return in_transit_;
}

// Giving up the buffer here also meets the destructor's check, so no separate Close is needed
// after a send.
void SharedBufferDispatcher::CompleteTransitAndClose() {
  base::AutoLock lock(lock_);
  in_transit_ = false;
  shared_buffer_ = nullptr;
  // The message owns the descriptor now.
  serialized_handle_.release();
}

// Closes the duplicate and keeps the buffer, so the dispatcher can be used or sent again. The copy
// placed in handles[0] is no longer valid afterwards.
void SharedBufferDispatcher::CancelTransit() {
  base::AutoLock lock(lock_);
  in_transit_ = false;
  serialized_handle_.reset();
}

}  // namespace edk
}  // namespace tether
