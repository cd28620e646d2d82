/*
 * Builds and parses the framed messages of a channel. A message is one run of bytes: a header, an
 * optional extra header for Mach names, then the payload; its handles are kept beside it in a
 * vector. To receive, the reader takes room from GetReadBuffer, fills it and calls OnReadComplete,
 * which cuts whole messages out of the buffer, fetches their handles and passes them to the
 * delegate or to OnControlMessage. Incomplete messages stay buffered for the next read. After
 * ShutDown clears the delegate, normal messages are consumed but delivered to nobody.
 */
#include "tether/edk/system/channel.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "base/logging.h"
#include "base/memory/aligned_memory.h"
#include "base/memory/thread_block_cache.h"
#include "tether/edk/system/message_block.h"

namespace tether {
namespace edk {

namespace {

constexpr size_t kReadBufferSize = 4096;
// What a channel that has seen a burst keeps to read the next one with.
constexpr size_t kBurstReadBufferSize = 64 * 1024;
// OnReadComplete refuses a larger declared size before it asks for more room, so a header alone
// cannot make the read buffer grow past this order of size.
constexpr size_t kMaxChannelMessageSize = 256 * 1024 * 1024;
constexpr size_t kMaxAttachedHandles = 128;

bool IsMachHandle(const PlatformHandle& handle) {
  return handle.type == PlatformHandle::Type::MACH ||
         handle.type == PlatformHandle::Type::MACH_NAME;
}

// Where a message's bytes start in the block that holds it.
size_t DataOffset(size_t object_size) {
  // The mask works only for a power-of-two alignment. With an alignment of 8, an object of 41
  // bytes puts the data at offset 48.
  return (object_size + kChannelMessageAlignment - 1) & ~(kChannelMessageAlignment - 1);
}

// Deserialize inverts this by dividing the extra header's size back into a handle count, so a
// change to the layout or rounding here must be matched there.
size_t ExtraHeaderSizeFor(size_t max_handles) {
  if (max_handles == 0)
    return 0;
  size_t size = sizeof(Channel::Message::MachPortsExtraHeader) +
                max_handles * sizeof(Channel::Message::MachPortsEntry);
  return (size + kChannelMessageAlignment - 1) & ~(kChannelMessageAlignment - 1);
}

}  // namespace

// static
Channel::MessagePtr Channel::Message::Create(size_t payload_size,
                                             size_t max_handles,
                                             Header::MessageType message_type) {
  // The count is checked here because the block's size is computed from it before the constructor
  // runs, and the in-block constructor does not check it.
  CHECK_LE(max_handles, kMaxAttachedHandles);
  const size_t data_size = sizeof(Header) + ExtraHeaderSizeFor(max_handles) + payload_size;
  // Object and bytes share one allocation: operator new adds data_size behind the object, and the
  // constructor points data_ there.
  return MessagePtr(new (data_size) Message(InBlock(), payload_size, max_handles, message_type));
}

// static
size_t Channel::Message::SizeInBlock(size_t payload_size, size_t max_handles) {
  // Must add up the same parts as the in-block constructor and Init lay out, since CreateIn writes
  // into memory of this size.
  return DataOffset(sizeof(Message)) + sizeof(Header) + ExtraHeaderSizeFor(max_handles) +
         payload_size;
}

// static
Channel::MessagePtr Channel::Message::CreateIn(void* memory,
                                               size_t payload_size,
                                               size_t max_handles,
                                               Header::MessageType message_type) {
  CHECK_LE(max_handles, kMaxAttachedHandles);
  // The global placement form allocates nothing. The memory must hold SizeInBlock bytes for the
  // same two sizes and be aligned for the object and its data.
  return MessagePtr(::new (memory) Message(InBlock(), payload_size, max_handles, message_type));
}

void* Channel::Message::operator new(size_t object_size) {
  return message_block::Allocate(object_size);
}

void* Channel::Message::operator new(size_t object_size, size_t data_size) {
  static_assert(kChannelMessageAlignment <= 16, "message memory is 16-byte aligned");
  return message_block::Allocate(DataOffset(object_size) + data_size);
}

void Channel::Message::operator delete(void* block) {
  message_block::Free(block);
}

// Pairs with the two-argument operator new: the language calls it if the constructor throws.
void Channel::Message::operator delete(void* block, size_t /* data_size */) {
  message_block::Free(block);
}

// Here the bytes live in a block of their own, which Init allocates and the destructor frees.
Channel::Message::Message(size_t payload_size, size_t max_handles, Header::MessageType message_type)
    : max_handles_(max_handles), data_(nullptr), owns_data_(true) {
  CHECK_LE(max_handles_, kMaxAttachedHandles);
  Init(payload_size, message_type);
}

Channel::Message::Message(InBlock,
                          size_t payload_size,
                          size_t max_handles,
                          Header::MessageType message_type)
    : max_handles_(max_handles),
      data_(reinterpret_cast<char*>(this) + DataOffset(sizeof(Message))),
      owns_data_(false) {
  Init(payload_size, message_type);
}

// Relies on max_handles_ and owns_data_ being set already, and on data_ too when the bytes lie in
// the object's block.
void Channel::Message::Init(size_t payload_size, Header::MessageType message_type) {
  size_t extra_header_size = ExtraHeaderSizeFor(max_handles_);
  DCHECK_EQ(0u, extra_header_size % kChannelMessageAlignment);

  size_ = sizeof(Header) + extra_header_size + payload_size;
  // These limits keep the narrowing casts below exact: the total is stored in 32 bits and the
  // header length in 16.
  CHECK_LE(size_, std::numeric_limits<uint32_t>::max());
  CHECK_LE(sizeof(Header) + extra_header_size, std::numeric_limits<uint16_t>::max());
  if (owns_data_)
    data_ = static_cast<char*>(base::AllocateCachedBlock(size_));
  // The payload is the writer's to fill; only the headers are cleared.
  memset(data_, 0, sizeof(Header) + extra_header_size);
  header_ = reinterpret_cast<Header*>(data_);
  header_->num_bytes = static_cast<uint32_t>(size_);
  header_->num_header_bytes = static_cast<uint16_t>(sizeof(Header) + extra_header_size);
  header_->message_type = message_type;

  // Without room for handles there is no extra header, and writing a port count would land in the
  // payload.
  if (max_handles_ > 0) {
    mach_ports_header_ = reinterpret_cast<MachPortsExtraHeader*>(data_ + sizeof(Header));
    mach_ports_header_->num_ports = 0;
    ResetMachPortEntries();
  }
}

Channel::Message::~Message() {
  // Bytes inside the object's own block go when operator delete frees that block.
  if (owns_data_)
    base::FreeCachedBlock(data_);
}

// static
Channel::MessagePtr Channel::Message::Deserialize(const void* data, size_t data_num_bytes) {
  // Data too short for a header gives null without a log line; the other refusals below are
  // logged.
  if (data_num_bytes < sizeof(Header))
    return nullptr;

  Header header;
  // The input may have any alignment, so the header is copied out before its fields are read.
  memcpy(&header, data, sizeof(header));
  if (header.num_bytes != data_num_bytes) {
    LOG(ERROR) << "Decoding invalid message: " << header.num_bytes << " != " << data_num_bytes;
    return nullptr;
  }
  // Both differences taken below are unsigned: a header length under sizeof(Header) or above the
  // total would wrap into a huge size.
  if (header.num_bytes < header.num_header_bytes || header.num_header_bytes < sizeof(Header)) {
    LOG(ERROR) << "Decoding invalid message: " << header.num_bytes << " < "
               << header.num_header_bytes;
    return nullptr;
  }

  size_t extra_header_size = header.num_header_bytes - sizeof(Header);
  if (extra_header_size > 0 && extra_header_size < sizeof(MachPortsExtraHeader)) {
    LOG(ERROR) << "Decoding invalid message: " << extra_header_size << " < "
               << sizeof(MachPortsExtraHeader);
    return nullptr;
  }
  // Create rounds the extra header up to the alignment, so an unrounded length could not be
  // rebuilt and the copy below would not match the new layout.
  if (extra_header_size % kChannelMessageAlignment != 0) {
    LOG(ERROR) << "Decoding invalid message: extra header size " << extra_header_size
               << " is not a multiple of " << kChannelMessageAlignment;
    return nullptr;
  }
  // The room for handles follows from the length. If the fixed part took 8 bytes and an entry 8,
  // an extra header of 24 would give (24 - 8) / 8 = 2, and a message declaring 3 handles would be
  // refused.
  size_t max_handles =
      extra_header_size == 0
          ? 0
          : (extra_header_size - sizeof(MachPortsExtraHeader)) / sizeof(MachPortsEntry);
  if (header.num_handles > max_handles || max_handles > kMaxAttachedHandles) {
    LOG(ERROR) << "Decoding invalid message:" << header.num_handles << " > " << max_handles;
    return nullptr;
  }

  MessagePtr message = Create(data_num_bytes - header.num_header_bytes, max_handles);
  DCHECK_EQ(message->data_num_bytes(), data_num_bytes);
  DCHECK_EQ(message->extra_header_size(), extra_header_size);
  DCHECK_EQ(message->header_->num_header_bytes, header.num_header_bytes);

  const char* bytes = static_cast<const char*>(data);
  if (message->payload_size() > 0)
    memcpy(message->mutable_payload(), bytes + header.num_header_bytes, message->payload_size());
  if (extra_header_size > 0)
    memcpy(message->mutable_extra_header(), bytes + sizeof(Header), extra_header_size);
  // The bytes carry only the number of handles. No vector is attached yet, so has_mach_ports stays
  // false until SetHandles supplies one.
  message->header_->num_handles = header.num_handles;
  return message;
}

size_t Channel::Message::MemoryFootprint() const {
  // When the bytes share the object's block, this term already covers them.
  size_t footprint = message_block::Footprint(this);
  if (owns_data_)
    footprint += base::CachedBlockFootprint(data_);
  return footprint;
}

const void* Channel::Message::extra_header() const {
  return extra_header_size() == 0 ? nullptr : data_ + sizeof(Header);
}

void* Channel::Message::mutable_extra_header() {
  return extra_header_size() == 0 ? nullptr : data_ + sizeof(Header);
}

size_t Channel::Message::extra_header_size() const {
  return header_->num_header_bytes - sizeof(Header);
}

const void* Channel::Message::payload() const {
  return data_ + header_->num_header_bytes;
}

void* Channel::Message::mutable_payload() {
  return data_ + header_->num_header_bytes;
}

size_t Channel::Message::payload_size() const {
  return size_ - header_->num_header_bytes;
}

bool Channel::Message::has_mach_ports() const {
  if (!has_handles() || !handle_vector_)
    return false;
  for (const PlatformHandle& handle : *handle_vector_) {
    if (IsMachHandle(handle))
      return true;
  }
  return false;
}

// Needs a message with room for handles. Clearing every slot, not just the used ones, keeps old
// port names out of the bytes.
void Channel::Message::ResetMachPortEntries() {
  MachPortsEntry* entries = mach_port_entries();
  for (size_t i = 0; i < max_handles_; ++i) {
    entries[i].index = 0;
    entries[i].mach_port = 0;
  }
}

void Channel::Message::SetHandles(ScopedPlatformHandleVectorPtr new_handles) {
  // A message created without room accepts a null or empty vector and nothing else; with room, a
  // null vector fails the CHECK below.
  if (max_handles_ == 0) {
    CHECK(!new_handles || new_handles->size() == 0);
    return;
  }
  CHECK(new_handles && new_handles->size() <= max_handles_);

  header_->num_handles = static_cast<uint16_t>(new_handles->size());
  // A vector attached earlier ends up in the parameter, whose deleter closes its handles on
  // return.
  std::swap(handle_vector_, new_handles);

  ResetMachPortEntries();
  MachPortsEntry* entries = mach_port_entries();
  uint16_t num_ports = 0;
  for (size_t i = 0; i < handle_vector_->size(); ++i) {
    const PlatformHandle& handle = (*handle_vector_)[i];
    // Entries are packed and remember the position in the vector. For a descriptor, port 7 and
    // port 9, the entries become {1, 7} and {2, 9}, with num_ports 2 and num_handles 3.
    if (IsMachHandle(handle)) {
      entries[num_ports].index = static_cast<uint16_t>(i);
      entries[num_ports].mach_port = handle.port;
      ++num_ports;
    }
  }
  mach_ports_header_->num_ports = num_ports;
}

ScopedPlatformHandleVectorPtr Channel::Message::TakeHandles() {
  // The header must stop announcing handles that the message no longer holds.
  if (mach_ports_header_) {
    ResetMachPortEntries();
    mach_ports_header_->num_ports = 0;
  }
  header_->num_handles = 0;
  return std::move(handle_vector_);
}

ScopedPlatformHandleVectorPtr Channel::Message::TakeHandlesForTransport() {
  // Unlike TakeHandles, this leaves num_handles and the port entries as they are, so the bytes
  // still describe the full set while the caller gets just the descriptors to send beside them.
  if (!handle_vector_)
    return nullptr;
  // The Mach entries are not closed: their names stay in the extra header.
  handle_vector_->erase(
      std::remove_if(handle_vector_->begin(), handle_vector_->end(), IsMachHandle),
      handle_vector_->end());
  return std::move(handle_vector_);
}

// The unconsumed bytes run from num_discarded_bytes_ to num_occupied_bytes_.
// A read is offered all the room past the occupied bytes; once a read has
// filled all it was offered the socket holds more, and the buffer doubles,
// up to kBurstReadBufferSize, so that a burst is read many messages a call.
class Channel::ReadBuffer {
 public:
  ReadBuffer() { data_ = Allocate(size_); }
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;
  ~ReadBuffer() {
    CHECK(data_);
    base::AlignedFree(data_);
  }

  const char* occupied_bytes() const { return data_ + num_discarded_bytes_; }
  size_t num_occupied_bytes() const { return num_occupied_bytes_ - num_discarded_bytes_; }
  size_t size() const { return size_; }
  size_t num_discarded_bytes() const { return num_discarded_bytes_; }

  // At least |num_bytes| of room; |*room| is all there is.
  char* Reserve(size_t num_bytes, size_t* room) {
    // Two traces with size_ 4096 and 200 bytes requested, no burst: with 4000 unconsumed bytes,
    // wanted is 4200 and the buffer moves to 8192. With 3000 consumed and 1000 unconsumed, wanted
    // is 1200 and fits, but 4000 + 200 does not, so Realign shifts the 1000 bytes to the front and
    // leaves room for 3096.
    size_t wanted = num_occupied_bytes() + num_bytes;
    if (last_read_filled_room_ && size_ < kBurstReadBufferSize)
      wanted = std::max(wanted, std::min(size_ * 2, kBurstReadBufferSize));
    if (wanted > size_) {
      Move(std::max(size_ * 2, wanted));
    } else if (num_occupied_bytes_ + num_bytes > size_) {
      // The consumed bytes in front make the room.
      Realign();
    }
    room_ = size_ - num_occupied_bytes_;
    *room = room_;
    return data_ + num_occupied_bytes_;
  }

  void Claim(size_t num_bytes) {
    CHECK_LE(num_occupied_bytes_ + num_bytes, size_);
    num_occupied_bytes_ += num_bytes;
    // A read of 0 bytes never counts as full. Clearing room_ next means a Claim without a new
    // Reserve does not count either.
    last_read_filled_room_ = num_bytes > 0 && num_bytes == room_;
    room_ = 0;
  }

  // Consumed bytes stay in front until a read needs their room.
  void Discard(size_t num_bytes) {
    CHECK_LE(num_discarded_bytes_ + num_bytes, num_occupied_bytes_);
    num_discarded_bytes_ += num_bytes;

    if (num_discarded_bytes_ == num_occupied_bytes_) {
      // With nothing left unconsumed, resetting both offsets regains the whole buffer without
      // moving a byte.
      num_discarded_bytes_ = 0;
      num_occupied_bytes_ = 0;
      // Only what one large message needed is given back; a burst's
      // buffer stays for the next burst.
      if (size_ > kBurstReadBufferSize) {
        // No unconsumed bytes remain to copy, but pointers into the old buffer end here, including
        // the payload last given to a delegate.
        base::AlignedFree(data_);
        size_ = kReadBufferSize;
        data_ = Allocate(size_);
      }
    }
  }

  // Moves the |num_bytes| at the front |misalignment| bytes back, onto an
  // aligned address: they land on consumed bytes, which have room for them
  // since the buffer itself is aligned. The bytes that follow stay put.
  const char* AlignFront(size_t misalignment, size_t num_bytes) {
    if (misalignment) {
      DCHECK_GE(num_discarded_bytes_, misalignment);
      // With an alignment of 8, a message at offset 20 moves to 16. Source and target can overlap,
      // hence memmove.
      memmove(data_ + num_discarded_bytes_ - misalignment, data_ + num_discarded_bytes_,
              num_bytes);
      num_discarded_bytes_ -= misalignment;
    }
    return data_ + num_discarded_bytes_;
  }

  // Moves the unconsumed bytes to the start of the buffer.
  void Realign() {
    size_t num_bytes = num_occupied_bytes();
    memmove(data_, occupied_bytes(), num_bytes);
    num_discarded_bytes_ = 0;
    num_occupied_bytes_ = num_bytes;
  }

 private:
  // AlignFront and Realign both depend on the buffer's start being aligned.
  static char* Allocate(size_t size) {
    return static_cast<char*>(base::AlignedAlloc(size, kChannelMessageAlignment));
  }

  // The unconsumed bytes alone go to a fresh buffer of |new_size|.
  void Move(size_t new_size) {
    // Reserve passes a new_size of at least the unconsumed bytes plus the request, so the copy
    // fits.
    const size_t num_bytes = num_occupied_bytes();
    char* new_data = Allocate(new_size);
    memcpy(new_data, occupied_bytes(), num_bytes);
    base::AlignedFree(data_);
    data_ = new_data;
    size_ = new_size;
    num_discarded_bytes_ = 0;
    num_occupied_bytes_ = num_bytes;
  }

  char* data_ = nullptr;
  size_t size_ = kReadBufferSize;
  size_t num_discarded_bytes_ = 0;
  size_t num_occupied_bytes_ = 0;
  // What the last Reserve offered, and whether the read after it took all.
  size_t room_ = 0;
  bool last_read_filled_room_ = false;
};

Channel::Channel(Delegate* delegate) : delegate_(delegate), read_buffer_(new ReadBuffer) {}

Channel::~Channel() {}

void Channel::ShutDown() {
  // Cleared before ShutDownImpl runs, so callbacks that load the delegate from here on find null
  // and do nothing.
  delegate_ = nullptr;
  ShutDownImpl();
}

char* Channel::GetReadBuffer(size_t* buffer_capacity) {
  CHECK(read_buffer_);
  // The argument goes in as the least room needed, where 0 means kReadBufferSize, and comes out as
  // all the room offered, which may be more.
  size_t required_capacity = *buffer_capacity;
  if (!required_capacity)
    required_capacity = kReadBufferSize;
  return read_buffer_->Reserve(required_capacity, buffer_capacity);
}

// False means the stream cannot be continued. True may leave a partial message, or one waiting for
// its handles, at the front to be parsed again after the next read.
bool Channel::OnReadComplete(size_t bytes_read, size_t* next_read_size_hint) {
  bool did_dispatch_message = false;
  read_buffer_->Claim(bytes_read);
  while (read_buffer_->num_occupied_bytes() >= sizeof(Message::Header)) {
    Message::Header header;
    memcpy(&header, read_buffer_->occupied_bytes(), sizeof(header));
    // The lower bound also keeps the loop moving, since each handled message consumes at least a
    // header.
    if (header.num_bytes < sizeof(Message::Header) || header.num_bytes > kMaxChannelMessageSize) {
      LOG(ERROR) << "Invalid message size: " << header.num_bytes;
      return false;
    }
    const size_t misalignment =
        reinterpret_cast<uintptr_t>(read_buffer_->occupied_bytes()) % kChannelMessageAlignment;
    // If 4096 bytes of a 10000-byte message have arrived, the hint becomes 5904, the room the rest
    // needs.
    if (read_buffer_->num_occupied_bytes() < header.num_bytes) {
      // Only this partial message is left: it moves once, not per read.
      if (misalignment)
        read_buffer_->Realign();
      *next_read_size_hint = header.num_bytes - read_buffer_->num_occupied_bytes();
      return true;
    }
    if (header.num_header_bytes < sizeof(Message::Header) ||
        header.num_header_bytes > header.num_bytes) {
      LOG(ERROR) << "Invalid message header size: " << header.num_header_bytes;
      return false;
    }

    const size_t num_bytes = header.num_bytes;
    const size_t extra_header_size = header.num_header_bytes - sizeof(Message::Header);
    const size_t payload_size = num_bytes - header.num_header_bytes;

    ScopedPlatformHandleVectorPtr handles;
    if (header.num_handles > 0) {
      // The extra header is read by copy, aligned or not.
      const void* extra_header =
          extra_header_size ? read_buffer_->occupied_bytes() + sizeof(Message::Header) : nullptr;
      // False is an error; true with no vector means the handles have not all arrived, and the
      // message then stays unconsumed.
      if (!GetReadPlatformHandles(header.num_handles, extra_header, extra_header_size, &handles))
        return false;
      if (!handles) {
        // The message's descriptors are still on their way.
        break;
      }
    }

    // A misaligned message moves back onto a boundary, into bytes already
    // consumed; the messages after it stay where they are.
    const char* message = read_buffer_->AlignFront(misalignment, num_bytes);
    // This points into the read buffer and is good only until Discard, so a receiver that needs
    // the bytes later must copy them.
    const void* payload = payload_size ? message + header.num_header_bytes : nullptr;
    if (header.message_type != Message::Header::MessageType::NORMAL) {
      if (!OnControlMessage(header.message_type, payload, payload_size, std::move(handles)))
        return false;
      did_dispatch_message = true;
    } else if (Delegate* delegate = delegate_.load()) {
      // Ownership of the handles passes to the delegate. With no delegate, the vector closes them
      // at the end of this iteration.
      delegate->OnChannelMessage(payload, payload_size, std::move(handles));
      did_dispatch_message = true;
    }

    // AlignFront moved the front back, so the gap it left must be skipped too. A 30-byte message
    // moved from offset 20 to 16 discards 34, reaching 50, where the next one starts.
    read_buffer_->Discard(num_bytes + misalignment);
  }

  *next_read_size_hint = did_dispatch_message ? 0 : kReadBufferSize;
  return true;
}

size_t Channel::MaxHandlesOfPartialMessage() const {
  if (!read_buffer_->num_occupied_bytes())
    return 0;
  // The header is not complete enough to tell the count, so the answer is the largest a message
  // may have.
  if (read_buffer_->num_occupied_bytes() < sizeof(Message::Header))
    return kMaxAttachedHandles;
  Message::Header header;
  memcpy(&header, read_buffer_->occupied_bytes(), sizeof(header));
  // This count has not been validated yet, hence the cap.
  return std::min<size_t>(header.num_handles, kMaxAttachedHandles);
}

void Channel::OnError() {
  // The pointer is loaded once, so the test and the call see the same value even if ShutDown
  // clears it between them.
  if (Delegate* delegate = delegate_.load())
    delegate->OnChannelError();
}

bool Channel::OnHoldingHandles(size_t count) {
  Delegate* delegate = delegate_.load();
  // With no delegate left to object, holding the handles is allowed.
  return !delegate || delegate->OnChannelHoldingHandles(count);
}

void Channel::OnHandlesReleased(size_t count) {
  if (Delegate* delegate = delegate_.load())
    delegate->OnChannelHandlesReleased(count);
}

bool Channel::OnControlMessage(Message::Header::MessageType /* message_type */,
                               const void* /* payload */,
                               size_t /* payload_size */,
                               ScopedPlatformHandleVectorPtr /* handles */) {
  // OnReadComplete turns this into a failed read, so a channel that expects control messages has
  // to override it.
  return false;
}

}  // namespace edk
}  // namespace tether
