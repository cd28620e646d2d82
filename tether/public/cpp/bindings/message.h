#ifndef TETHER_PUBLIC_CPP_BINDINGS_MESSAGE_H_
#define TETHER_PUBLIC_CPP_BINDINGS_MESSAGE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/logging.h"
#include "tether/public/cpp/bindings/lib/message_buffer.h"
#include "tether/public/cpp/bindings/lib/message_internal.h"
#include "tether/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "tether/public/cpp/system/message.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace tether {

class AssociatedGroupController;

using ReportBadMessageCallback = base::Callback<void(const std::string& error)>;

// One bindings message: a header, the serialized parameters, the handles it
// carries and, around sending and receipt, its associated endpoint handles.
// The bytes live in a core message so that sending copies nothing unless
// handles must be attached.
class Message {
 public:
  static const uint32_t kFlagExpectsResponse = 1 << 0;
  static const uint32_t kFlagIsResponse = 1 << 1;
  static const uint32_t kFlagIsSync = 1 << 2;

  Message();
  Message(Message&& other);
  Message& operator=(Message&& other);
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message();

  // Closes the handles and drops the bytes.
  void Reset();

  void Initialize(size_t capacity, bool zero_initialized);
  // Takes a received core message; |handles| comes back empty.
  void InitializeFromTetherMessage(ScopedMessageHandle message,
                                   uint32_t num_bytes,
                                   std::vector<Handle>* handles);

  bool IsNull() const { return !buffer_; }

  uint32_t data_num_bytes() const { return static_cast<uint32_t>(buffer_->size()); }
  const uint8_t* data() const { return static_cast<const uint8_t*>(buffer_->data()); }
  uint8_t* mutable_data() const { return static_cast<uint8_t*>(buffer_->data()); }

  const internal::MessageHeader* header() const {
    return static_cast<const internal::MessageHeader*>(buffer_->data());
  }
  internal::MessageHeader* header() {
    return static_cast<internal::MessageHeader*>(buffer_->data());
  }
  const internal::MessageHeaderV1* header_v1() const {
    DCHECK(version() >= 1u);
    return static_cast<const internal::MessageHeaderV1*>(buffer_->data());
  }
  internal::MessageHeaderV1* header_v1() {
    DCHECK(version() >= 1u);
    return static_cast<internal::MessageHeaderV1*>(buffer_->data());
  }
  const internal::MessageHeaderV2* header_v2() const {
    DCHECK(version() >= 2u);
    return static_cast<const internal::MessageHeaderV2*>(buffer_->data());
  }
  internal::MessageHeaderV2* header_v2() {
    DCHECK(version() >= 2u);
    return static_cast<internal::MessageHeaderV2*>(buffer_->data());
  }

  uint32_t version() const { return header()->version; }
  uint32_t interface_id() const { return header()->interface_id; }
  void set_interface_id(uint32_t id) { header()->interface_id = id; }
  uint32_t name() const { return header()->name; }
  bool has_flag(uint32_t flag) const { return !!(header()->flags & flag); }

  uint64_t request_id() const { return header_v1()->request_id; }
  void set_request_id(uint64_t request_id) { header_v1()->request_id = request_id; }

  const uint8_t* payload() const;
  uint8_t* mutable_payload() { return const_cast<uint8_t*>(payload()); }
  uint32_t payload_num_bytes() const;
  uint32_t payload_num_interface_ids() const;
  const uint32_t* payload_interface_ids() const;

  const std::vector<Handle>* handles() const { return &handles_; }
  std::vector<Handle>* mutable_handles() { return &handles_; }

  const std::vector<ScopedInterfaceEndpointHandle>* associated_endpoint_handles() const {
    return &associated_endpoint_handles_;
  }
  std::vector<ScopedInterfaceEndpointHandle>* mutable_associated_endpoint_handles() {
    return &associated_endpoint_handles_;
  }

  // The core message to write; the message is spent afterwards.
  ScopedMessageHandle TakeTetherMessage();

  // Reports this received message as bad to the core.
  void NotifyBadMessage(const std::string& error);

  // Turns pending associated handles into ids in the header's id array.
  void SerializeAssociatedEndpointHandles(AssociatedGroupController* group_controller);
  // Turns the ids of a received message back into handles; false when one
  // could not be created (every id is consumed all the same).
  bool DeserializeAssociatedEndpointHandles(AssociatedGroupController* group_controller);

  internal::MessageBuffer* buffer() { return buffer_.get(); }

 private:
  void CloseHandles();

  std::unique_ptr<internal::MessageBuffer> buffer_;
  std::vector<Handle> handles_;
  std::vector<ScopedInterfaceEndpointHandle> associated_endpoint_handles_;
};

class MessageReceiver {
 public:
  virtual ~MessageReceiver() {}

  // False when the message is not acceptable (it then belongs to nobody).
  virtual bool Accept(Message* message) = 0;
};

class MessageReceiverWithResponder : public MessageReceiver {
 public:
  ~MessageReceiverWithResponder() override {}

  // |responder| is owned by the callee from now on.
  virtual bool AcceptWithResponder(Message* message,
                                   std::unique_ptr<MessageReceiver> responder) = 0;
};

// A responder that can tell whether its pipe is still usable.
class MessageReceiverWithStatus : public MessageReceiver {
 public:
  ~MessageReceiverWithStatus() override {}

  virtual bool IsValid() = 0;
  // Fails with |message| unless the responder can no longer be used.
  virtual void DCheckInvalid(const std::string& message) = 0;
};

class MessageReceiverWithResponderStatus : public MessageReceiver {
 public:
  ~MessageReceiverWithResponderStatus() override {}

  virtual bool AcceptWithResponder(Message* message,
                                   std::unique_ptr<MessageReceiverWithStatus> responder) = 0;
};

class PassThroughFilter : public MessageReceiver {
 public:
  PassThroughFilter();
  ~PassThroughFilter() override;

  bool Accept(Message* message) override;
};

namespace internal {

// The message being dispatched to an implementation on this thread; nested
// dispatches stack.
class MessageDispatchContext {
 public:
  explicit MessageDispatchContext(Message* message);
  MessageDispatchContext(const MessageDispatchContext&) = delete;
  MessageDispatchContext& operator=(const MessageDispatchContext&) = delete;
  ~MessageDispatchContext();

  static MessageDispatchContext* current();

  // Takes the dispatched message into the callback on first use.
  const ReportBadMessageCallback& GetBadMessageCallback();

 private:
  MessageDispatchContext* outer_context_;
  Message* message_;
  ReportBadMessageCallback bad_message_callback_;
};

}  // namespace internal

// Only from inside a dispatch to an implementation.
void ReportBadMessage(const std::string& error);

// Reads one message; on failure |message| is left as it was.
TetherResult ReadMessage(MessagePipeHandle handle, Message* message);

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_MESSAGE_H_
