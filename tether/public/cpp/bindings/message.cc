/*
 * Moves a message between its wire form and its C++ form, and tracks which message a thread is
 * dispatching. ReadMessage fills a Message from a pipe; DeserializeAssociatedEndpointHandles then
 * turns its interface ids into handles. In the other direction, SerializeAssociatedEndpointHandles
 * must run before TakeTetherMessage, which expects no associated handles to be left. Plain handles
 * belong to the Message until they are passed on, and are closed with it otherwise. A
 * MessageDispatchContext on the stack lets ReportBadMessage find the current message through
 * thread-local storage.
 */
#include "tether/public/cpp/bindings/message.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/lazy_instance.h"
#include "base/threading/thread_local.h"
#include "tether/public/cpp/bindings/associated_group_controller.h"
#include "tether/public/cpp/bindings/lib/array_internal.h"

namespace tether {

namespace {

// Each thread has its own innermost context. Leaky means the holder is not destroyed at exit, so
// threads still running then can go on using it.
base::LazyInstance<base::ThreadLocalPointer<internal::MessageDispatchContext>>::Leaky
    g_tls_message_dispatch_context = LAZY_INSTANCE_INITIALIZER;

// Takes the message by value, so the message and any handles left in it are released when the call
// returns.
void DoNotifyBadMessage(Message message, const std::string& error) {
  message.NotifyBadMessage(error);
}

}  // namespace

Message::Message() = default;

Message::Message(Message&& other)
    : buffer_(std::move(other.buffer_)),
      handles_(std::move(other.handles_)),
      associated_endpoint_handles_(std::move(other.associated_endpoint_handles_)) {}

Message& Message::operator=(Message&& other) {
  // Closes what this message held before the swaps; otherwise the old contents would move into
  // |other| and live on there.
  Reset();
  std::swap(other.buffer_, buffer_);
  std::swap(other.handles_, handles_);
  std::swap(other.associated_endpoint_handles_, associated_endpoint_handles_);
  return *this;
}

Message::~Message() {
  CloseHandles();
}

// Handles are closed before the vector is cleared, because a Handle is a plain value and clearing
// it closes nothing.
void Message::Reset() {
  CloseHandles();
  handles_.clear();
  // Last first, as a vector's own destruction would not promise.
  while (!associated_endpoint_handles_.empty())
    associated_endpoint_handles_.pop_back();
  buffer_.reset();
}

void Message::Initialize(size_t capacity, bool zero_initialized) {
  DCHECK(!buffer_);
  buffer_.reset(new internal::MessageBuffer(capacity, zero_initialized));
}

void Message::InitializeFromTetherMessage(ScopedMessageHandle message,
                                          uint32_t num_bytes,
                                          std::vector<Handle>* handles) {
  DCHECK(!buffer_);
  buffer_.reset(new internal::MessageBuffer(std::move(message), num_bytes));
  // A swap hands over ownership without copying. The caller's vector receives what handles_ held,
  // which is nothing for a fresh message.
  handles_.swap(*handles);
}

// Before version 2 the payload follows the header directly; from version 2 on the header holds a
// pointer to it.
const uint8_t* Message::payload() const {
  if (version() < 2)
    return data() + header()->num_bytes;
  return static_cast<const uint8_t*>(header_v2()->payload.Get());
}

// Before version 2 this is everything after the header: 40 bytes of data with a 24-byte header
// give 16. From version 2 on it is the distance from the payload to the id array, or to the end of
// the data when there is none: a payload at byte 64 with ids at byte 96 gives 32. The id array
// must therefore be placed after the payload.
uint32_t Message::payload_num_bytes() const {
  DCHECK(data_num_bytes() >= header()->num_bytes);
  size_t num_bytes;
  if (version() < 2) {
    num_bytes = data_num_bytes() - header()->num_bytes;
  } else {
    auto payload_begin = reinterpret_cast<uintptr_t>(header_v2()->payload.Get());
    if (!payload_begin)
      return 0;
    auto payload_end = reinterpret_cast<uintptr_t>(header_v2()->payload_interface_ids.Get());
    if (!payload_end)
      payload_end = reinterpret_cast<uintptr_t>(data() + data_num_bytes());
    DCHECK(payload_end >= payload_begin);
    num_bytes = payload_end - payload_begin;
  }
  DCHECK(num_bytes <= std::numeric_limits<uint32_t>::max());
  return static_cast<uint32_t>(num_bytes);
}

// Returns 0 both for versions without an id array and for a null array, so callers need not look
// at the version first.
uint32_t Message::payload_num_interface_ids() const {
  auto* array_pointer = version() < 2 ? nullptr : header_v2()->payload_interface_ids.Get();
  return array_pointer ? static_cast<uint32_t>(array_pointer->size()) : 0;
}

const uint32_t* Message::payload_interface_ids() const {
  auto* array_pointer = version() < 2 ? nullptr : header_v2()->payload_interface_ids.Get();
  return array_pointer ? array_pointer->storage() : nullptr;
}

ScopedMessageHandle Message::TakeTetherMessage() {
  // Associated handles have no place in a core message; they must have become ids by now.
  DCHECK(associated_endpoint_handles_.empty());
  if (handles_.empty())
    return buffer_->TakeMessage();

  // Handles are attached when the core message is allocated, so the bytes
  // move into a new one that carries them.
  ScopedMessageHandle new_message;
  TetherResult rv =
      AllocMessage(data_num_bytes(), reinterpret_cast<const TetherHandle*>(handles_.data()),
                   handles_.size(), TETHER_ALLOC_MESSAGE_FLAG_NONE, &new_message);
  CHECK_EQ(rv, TETHER_RESULT_OK);
  // The new message owns the handles from here on. They are dropped without being closed, or the
  // destructor would close handles that were given away.
  handles_.clear();

  void* new_buffer = nullptr;
  rv = GetMessageBuffer(new_message.get(), &new_buffer);
  CHECK_EQ(rv, TETHER_RESULT_OK);
  // data() still reads the old buffer, so the copy has to come before buffer_ is reset.
  memcpy(new_buffer, data(), data_num_bytes());
  buffer_.reset();
  return new_message;
}

void Message::NotifyBadMessage(const std::string& error) {
  DCHECK(buffer_);
  buffer_->NotifyBadMessage(error);
}

// Leaves the closed values in handles_, so a caller that goes on using the message must clear the
// vector, as Reset() does.
void Message::CloseHandles() {
  for (Handle handle : handles_) {
    if (handle.is_valid())
      TetherClose(handle.value());
  }
}

void Message::SerializeAssociatedEndpointHandles(AssociatedGroupController* group_controller) {
  if (associated_endpoint_handles_.empty())
    return;

  DCHECK(version() >= 2u);
  // The array is written once; a second call with new handles would replace the ids already
  // stored.
  DCHECK(header_v2()->payload_interface_ids.is_null());

  const size_t size = associated_endpoint_handles_.size();
  auto* data = internal::Array_Data<uint32_t>::New(size, buffer());
  header_v2()->payload_interface_ids.Set(data);

  for (size_t i = 0; i < size; ++i) {
    ScopedInterfaceEndpointHandle& handle = associated_endpoint_handles_[i];
    DCHECK(handle.pending_association());
    // The id takes the same position as its handle, so an index into the handles stays valid as an
    // index into the ids.
    data->storage()[i] = group_controller->AssociateInterface(std::move(handle));
  }
  associated_endpoint_handles_.clear();
}

bool Message::DeserializeAssociatedEndpointHandles(AssociatedGroupController* group_controller) {
  associated_endpoint_handles_.clear();

  const uint32_t num_ids = payload_num_interface_ids();
  if (num_ids == 0)
    return true;

  associated_endpoint_handles_.reserve(num_ids);
  uint32_t* ids = header_v2()->payload_interface_ids.Get()->storage();
  bool result = true;
  for (uint32_t i = 0; i < num_ids; ++i) {
    auto handle = group_controller->CreateLocalEndpointHandle(ids[i]);
    // An id that is itself invalid is no failure; what counts is a valid id for which no handle
    // came back.
    if (IsValidInterfaceId(ids[i]) && !handle.is_valid()) {
      // Later ids are still consumed.
      result = false;
    }
    // Failed handles are stored too, which keeps handle i in line with id i.
    associated_endpoint_handles_.push_back(std::move(handle));
    // Wipes the id so that a second pass over the message cannot create another handle from it.
    ids[i] = kInvalidInterfaceId;
  }
  return result;
}

PassThroughFilter::PassThroughFilter() = default;

PassThroughFilter::~PassThroughFilter() = default;

bool PassThroughFilter::Accept(Message*) {
  return true;
}

TetherResult ReadMessage(MessagePipeHandle handle, Message* message) {
  TetherResult rv;

  std::vector<Handle> handles;
  TetherMessageHandle raw_message = 0;
  uint32_t num_bytes = 0, num_handles = 0;
  // The first read offers no room for handles. A message without any is delivered at once; one
  // with 3 yields RESOURCE_EXHAUSTED and num_handles 3, and the second read then supplies a vector
  // of that size.
  rv = TetherReadMessageNew(handle.value(), &raw_message, &num_bytes, nullptr, &num_handles,
                            TETHER_READ_MESSAGE_FLAG_NONE);
  if (rv == TETHER_RESULT_RESOURCE_EXHAUSTED) {
    DCHECK(num_handles > 0u);
    handles.resize(num_handles);
    rv = TetherReadMessageNew(handle.value(), &raw_message, &num_bytes,
                              reinterpret_cast<TetherHandle*>(handles.data()), &num_handles,
                              TETHER_READ_MESSAGE_FLAG_NONE);
  }

  if (rv != TETHER_RESULT_OK)
    return rv;

  message->InitializeFromTetherMessage(ScopedMessageHandle(MessageHandle(raw_message)), num_bytes,
                                       &handles);
  return TETHER_RESULT_OK;
}

void ReportBadMessage(const std::string& error) {
  internal::MessageDispatchContext* context = internal::MessageDispatchContext::current();
  // Outside a dispatch there is no context, and the next line would dereference null.
  DCHECK(context);
  context->GetBadMessageCallback().Run(error);
}

namespace internal {

// Remembers the context that was current and takes its place, so nested dispatches form a chain
// through the stack.
MessageDispatchContext::MessageDispatchContext(Message* message)
    : outer_context_(current()), message_(message) {
  g_tls_message_dispatch_context.Get().Set(this);
}

MessageDispatchContext::~MessageDispatchContext() {
  // Contexts must end in the reverse order of their creation, on the same thread; otherwise
  // restoring the outer one would leave a wrong pointer behind.
  DCHECK(current() == this);
  g_tls_message_dispatch_context.Get().Set(outer_context_);
}

// static
MessageDispatchContext* MessageDispatchContext::current() {
  return g_tls_message_dispatch_context.Get().Get();
}

const ReportBadMessageCallback& MessageDispatchContext::GetBadMessageCallback() {
  if (bad_message_callback_.is_null()) {
    // Moves the contents out of the dispatched message, which is empty for the dispatcher
    // afterwards. Binding them lets the report be made after the dispatch has ended. base::Passed
    // gives the message up when the callback runs, so the callback, copies included, is good for
    // one run.
    bad_message_callback_ =
        base::Bind(&DoNotifyBadMessage, base::Passed(std::move(*message_)));
  }
  return bad_message_callback_;
}

}  // namespace internal

}  // namespace tether
