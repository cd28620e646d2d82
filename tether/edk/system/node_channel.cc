/*
 * Frames and parses the control messages that two nodes exchange over one Channel. Each sending
 * method builds a header plus data, adds handles where the type carries them, and goes through
 * WriteChannelMessage, which drops the message once the transport is gone. Incoming payloads
 * arrive at OnChannelMessage on the IO thread, are checked against the layout for their type, and
 * are passed to the delegate under the peer's current name; a payload that fails the checks is
 * reported to the delegate as a channel error. The channel also keeps a count of handles charged
 * to the peer, so that shutting down gives the outstanding ones back exactly once. Separate locks
 * guard the transport, that count and the remote process handle, and delegate calls are made with
 * none of them held.
 */
#include "tether/edk/system/node_channel.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "tether/edk/system/mach_port_relay.h"
#include "tether/edk/system/request_context.h"

namespace tether {
namespace edk {

namespace {

// The node-channel wire format: an 8-byte header, then the message's data.
// Integers in host order; names are 16 bytes.
enum class MessageType : uint32_t {
  // These values travel on the wire, so both ends must agree on them. Renumbering an entry would
  // make a peer read one message as another; a new type needs an unused number.
  ACCEPT_CHILD = 0,
  ACCEPT_PARENT = 1,
  ADD_BROKER_CLIENT = 2,
  BROKER_CLIENT_ADDED = 3,
  ACCEPT_BROKER_CLIENT = 4,
  PORTS_MESSAGE = 5,
  REQUEST_PORT_MERGE = 6,
  REQUEST_INTRODUCTION = 7,
  INTRODUCE = 8,
  RELAY_PORTS_MESSAGE = 9,
  BROADCAST = 10,
  PORTS_MESSAGE_FROM_RELAY = 11,
  ACCEPT_PEER = 12,
};

// Eight bytes, so the data starts at offset 8 of the payload. A broadcast or relayed message is
// embedded after this header and brings its own bytes along.
struct Header {
  MessageType type;
  uint32_t padding;
};
// The structs are copied to and from the wire as raw memory, so their sizes are part of the
// format. The asserts stop a build in which a changed field or compiler padding would shift what
// follows.
static_assert(sizeof(Header) == 8, "node-channel header is 8 bytes");

struct AcceptChildData {
  ports::NodeName parent_name;
  ports::NodeName token;
};

struct AcceptParentData {
  ports::NodeName token;
  ports::NodeName child_name;
};

// The explicit padding rounds 16 + 4 bytes up to 24, so a capabilities trailer after it starts on
// a multiple of eight.
struct AddBrokerClientData {
  ports::NodeName client_name;
  int32_t process_handle;
  uint32_t padding;
};

// Shared by several types, and the meaning of the name depends on which: the client, the broker,
// the node being asked for or introduced, or, as a prefix to a relayed message, its destination or
// source.
struct NameData {
  ports::NodeName name;
};

// The token follows directly, with neither a length field nor a terminator; the receiver works its
// length out from the payload size.
struct RequestPortMergeData {
  ports::PortName connector_port_name;
};

struct AcceptPeerData {
  ports::NodeName token;
  ports::NodeName peer_name;
  ports::PortName port_name;
};

// After the fixed fields of a handshake message, when the sender has
// anything to say: readers of the basic wire take only what they need.
struct CapabilitiesData {
  // Zero is never written as a trailer, so a reader cannot tell a sender without capabilities from
  // one that predates the trailer, and need not.
  uint32_t flags;
  uint32_t padding;
};

static_assert(sizeof(AcceptChildData) == 32, "AcceptChild data");
static_assert(sizeof(AddBrokerClientData) == 24, "AddBrokerClient data");
static_assert(sizeof(AcceptPeerData) == 48, "AcceptPeer data");

// Writes the header of a message of |type|; its data follows.
Channel::MessagePtr InitMessage(Channel::MessagePtr message, MessageType type, void** out_data) {
  // Requires room for at least a Header in the payload. The data after it is not cleared here, so
  // whoever fills the message must write every byte of it.
  Header* header = static_cast<Header*>(message->mutable_payload());
  header->type = type;
  header->padding = 0;
  *out_data = header + 1;
  return message;
}

// A message of |type| with |data_size| bytes of data after the header.
Channel::MessagePtr CreateMessage(MessageType type,
                                  size_t data_size,
                                  size_t num_handles,
                                  void** out_data) {
  // Overloads differ in what the second argument means: here it is the data size, in the templates
  // below it is the number of handles. Passing a void** for the data selects this one.
  return InitMessage(Channel::Message::Create(sizeof(Header) + data_size, num_handles), type,
                     out_data);
}

// With |capabilities| after the data, unless there are none.
template <typename Data>
Channel::MessagePtr CreateMessage(MessageType type,
                                  size_t num_handles,
                                  uint32_t capabilities,
                                  Data** out_data) {
  void* data;
  // For AcceptChildData this gives 32 bytes without capabilities and 32 + 8 = 40 with them, so
  // payloads of 40 and 48 once the header is counted.
  const size_t num_bytes = sizeof(Data) + (capabilities ? sizeof(CapabilitiesData) : 0);
  Channel::MessagePtr message = CreateMessage(type, num_bytes, num_handles, &data);
  // Clears the padding and any field the caller leaves unset, so that leftover memory of this
  // process is not sent to the peer.
  memset(data, 0, num_bytes);
  if (capabilities) {
    const CapabilitiesData trailer = {capabilities, 0};
    // Copied rather than assigned through a cast pointer, so the trailer's place after Data need
    // not be aligned for it.
    memcpy(static_cast<char*>(data) + sizeof(Data), &trailer, sizeof(trailer));
  }
  *out_data = static_cast<Data*>(data);
  return message;
}

template <typename Data>
Channel::MessagePtr CreateMessage(MessageType type, size_t num_handles, Data** out_data) {
  return CreateMessage(type, num_handles, 0, out_data);
}

// The capabilities written after |Data|; 0 when the sender wrote none.
template <typename Data>
uint32_t GetCapabilities(const void* payload, size_t payload_size) {
  CapabilitiesData trailer;
  // For NameData the trailer needs 8 + 16 + 8 = 32 bytes of payload. A payload of 24 to 31 still
  // passes GetData and simply counts as having no capabilities. Bytes beyond the trailer are
  // ignored.
  if (payload_size < sizeof(Header) + sizeof(Data) + sizeof(trailer))
    return 0;
  memcpy(&trailer, static_cast<const char*>(payload) + sizeof(Header) + sizeof(Data),
         sizeof(trailer));
  return trailer.flags;
}

// Copies the fixed part of a message's data; false when it is too short.
template <typename Data>
bool GetData(const void* payload, size_t payload_size, Data* data) {
  // A longer payload is accepted, which is what lets the trailer, a token or an embedded message
  // follow the fixed part. On false, the output is left untouched.
  if (payload_size < sizeof(Header) + sizeof(Data))
    return false;
  memcpy(data, static_cast<const char*>(payload) + sizeof(Header), sizeof(Data));
  return true;
}

// Ownership moves from the scoped handle to the vector: release() gives up the descriptor so that
// the argument's destructor does not close it.
ScopedPlatformHandleVectorPtr SingleHandle(ScopedPlatformHandle handle) {
  ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector{handle.release()});
  return handles;
}

}  // namespace

// static
scoped_refptr<NodeChannel> NodeChannel::Create(Delegate* delegate,
                                               ScopedPlatformHandle platform_handle,
                                               scoped_refptr<base::TaskRunner> io_task_runner,
                                               const BadMessageCallback& bad_message_callback) {
  return new NodeChannel(delegate, std::move(platform_handle), std::move(io_task_runner),
                         bad_message_callback);
}

// static
Channel::MessagePtr NodeChannel::CreatePortsMessage(size_t num_bytes,
                                                    void** data,
                                                    size_t num_handles) {
  return CreateMessage(MessageType::PORTS_MESSAGE, num_bytes, num_handles, data);
}

// static
size_t NodeChannel::PortsMessageSizeInBlock(size_t num_bytes, size_t num_handles) {
  // Gives the space to reserve before calling CreatePortsMessageIn with the same two arguments.
  // Both add the Header to num_bytes, so a change to one must be made in the other.
  return Channel::Message::SizeInBlock(sizeof(Header) + num_bytes, num_handles);
}

// static
Channel::MessagePtr NodeChannel::CreatePortsMessageIn(void* memory,
                                                      size_t num_bytes,
                                                      void** data,
                                                      size_t num_handles) {
  return InitMessage(Channel::Message::CreateIn(memory, sizeof(Header) + num_bytes, num_handles),
                     MessageType::PORTS_MESSAGE, data);
}

// static
void NodeChannel::GetPortsMessageData(Channel::Message* message,
                                      void** data,
                                      size_t* num_data_bytes) {
  *data = static_cast<Header*>(message->mutable_payload()) + 1;
  *num_data_bytes = message->payload_size() - sizeof(Header);
}

// The transport gets this object as its delegate while the object is still being constructed. It
// is started separately, by Start().
NodeChannel::NodeChannel(Delegate* delegate,
                         ScopedPlatformHandle platform_handle,
                         scoped_refptr<base::TaskRunner> io_task_runner,
                         const BadMessageCallback& bad_message_callback)
    : delegate_(delegate),
      io_task_runner_(io_task_runner),
      bad_message_callback_(bad_message_callback),
      transport_(Channel::Create(this, std::move(platform_handle), io_task_runner)) {}

// Shutting down may still call the delegate to give back held handles, so the delegate has to
// outlive this channel.
NodeChannel::~NodeChannel() {
  ShutDown();
}

void NodeChannel::Start() {
  // After ShutDown() the transport is null and starting does nothing; a channel cannot be revived.
  base::AutoLock lock(transport_lock_);
  if (transport_)
    transport_->Start();
}

void NodeChannel::ShutDown() {
  {
    base::AutoLock lock(transport_lock_);
    if (transport_) {
      transport_->ShutDown();
      // Clearing the pointer makes a repeated ShutDown() skip the transport and makes later writes
      // drop their message.
      transport_ = nullptr;
    }
  }
  // Done after the transport lock is let go, because this calls out to the delegate.
  ReleaseHeldHandles();
}

void NodeChannel::ReleaseHeldHandles() {
  size_t held;
  ports::NodeName holder;
  {
    base::AutoLock lock(held_handles_lock_);
    // From here on, OnChannelHoldingHandles refuses new handles and OnChannelHandlesReleased does
    // nothing. Taking the count and zeroing it under the same lock means a second call finds
    // nothing to give back.
    handles_released_ = true;
    held = held_handles_;
    held_handles_ = 0;
    holder = handles_holder_;
  }
  if (held)
    delegate_->OnPeerHandlesReleased(holder, held);
}

// Asks the delegate whether the peer may hold count more handles, and records them if so. False
// means that nothing stays charged, either because the delegate refused or because the channel was
// shut down before or during the question.
bool NodeChannel::OnChannelHoldingHandles(size_t count) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  ports::NodeName holder;
  {
    base::AutoLock lock(held_handles_lock_);
    if (handles_released_)
      return false;
    // The name is fixed while anything is held, so a rename cannot split the account. If 2 are
    // charged to A, the peer is renamed B and 3 more arrive, all 5 are charged to A and released
    // against A; B is used from the next batch after the count returns to zero.
    if (!held_handles_)
      handles_holder_ = peer_node_name_;
    holder = handles_holder_;
  }
  // The delegate may drop peers: no lock of ours is held across it.
  if (!delegate_->OnPeerHoldingHandles(holder, count))
    return false;
  {
    base::AutoLock lock(held_handles_lock_);
    // Checked again because ShutDown() may have run while the lock was free. It would have
    // returned only the count it saw, without this batch, so the batch must be handed back
    // separately below.
    if (!handles_released_) {
      held_handles_ += count;
      return true;
    }
  }
  // Shut down meanwhile.
  delegate_->OnPeerHandlesReleased(holder, count);
  return false;
}

void NodeChannel::OnChannelHandlesReleased(size_t count) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  ports::NodeName holder;
  {
    base::AutoLock lock(held_handles_lock_);
    // ReleaseHeldHandles has already returned the whole count, so passing this release on would
    // credit the peer twice.
    if (handles_released_)
      return;
    DCHECK_GE(held_handles_, count);
    // The count is unsigned: with 3 held and 5 reported, an unclamped subtraction would wrap to a
    // huge number where DCHECKs are compiled out. Clamped, 3 are released and the count reaches
    // zero.
    count = std::min(count, held_handles_);
    held_handles_ -= count;
    holder = handles_holder_;
  }
  if (count)
    delegate_->OnPeerHandlesReleased(holder, count);
}

void NodeChannel::SetRemoteNodeName(const ports::NodeName& name) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  // Has no lock, because it is read and written on the IO thread. Until it is set, delegate calls
  // carry the default name.
  peer_node_name_ = name;
}

bool NodeChannel::SetRemoteProcessHandle(base::ProcessHandle process_handle) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  base::AutoLock lock(remote_process_lock_);
  // The peer names the process; it may not claim to be this one.
  if (remote_process_handle_ != base::kNullProcessHandle ||
      process_handle == base::GetCurrentProcessHandle()) {
    // The handle can be set once. A later call fails and keeps the first value, even if it names
    // the same process.
    return false;
  }
  remote_process_handle_ = process_handle;
  return true;
}

base::ProcessHandle NodeChannel::CopyRemoteProcessHandle() {
  base::AutoLock lock(remote_process_lock_);
  // Returns the stored value without duplicating it, or the null handle if none has been set.
  return remote_process_handle_;
}

void NodeChannel::NotifyBadMessage(const std::string& error) {
  if (!bad_message_callback_.is_null())
    bad_message_callback_.Run("Received bad user message: " + error);
}

void NodeChannel::AcceptChild(const ports::NodeName& parent_name,
                              const ports::NodeName& token,
                              uint32_t capabilities) {
  AcceptChildData* data;
  Channel::MessagePtr message = CreateMessage(MessageType::ACCEPT_CHILD, 0, capabilities, &data);
  data->parent_name = parent_name;
  data->token = token;
  WriteChannelMessage(std::move(message));
}

void NodeChannel::AcceptParent(const ports::NodeName& token,
                               const ports::NodeName& child_name,
                               uint32_t capabilities) {
  AcceptParentData* data;
  Channel::MessagePtr message = CreateMessage(MessageType::ACCEPT_PARENT, 0, capabilities, &data);
  data->token = token;
  data->child_name = child_name;
  WriteChannelMessage(std::move(message));
}

void NodeChannel::AcceptPeer(const ports::NodeName& token,
                             const ports::NodeName& peer_name,
                             const ports::PortName& port_name,
                             uint32_t capabilities) {
  AcceptPeerData* data;
  Channel::MessagePtr message = CreateMessage(MessageType::ACCEPT_PEER, 0, capabilities, &data);
  data->token = token;
  data->peer_name = peer_name;
  data->port_name = port_name;
  WriteChannelMessage(std::move(message));
}

void NodeChannel::AddBrokerClient(const ports::NodeName& client_name,
                                  base::ProcessHandle process_handle,
                                  uint32_t capabilities) {
  AddBrokerClientData* data;
  Channel::MessagePtr message =
      CreateMessage(MessageType::ADD_BROKER_CLIENT, 1, capabilities, &data);
  data->client_name = client_name;
  data->process_handle = process_handle;
  message->SetHandles(ScopedPlatformHandleVectorPtr(new PlatformHandleVector));
  WriteChannelMessage(std::move(message));
}

void NodeChannel::BrokerClientAdded(const ports::NodeName& client_name,
                                    ScopedPlatformHandle broker_channel) {
  // The name goes out zero-filled and is then overwritten; this message has no capabilities
  // trailer, so the three-argument CreateMessage is used.
  NameData* data;
  Channel::MessagePtr message =
      CreateMessage(MessageType::BROKER_CLIENT_ADDED, broker_channel.is_valid() ? 1 : 0, &data);
  data->name = client_name;
  if (broker_channel.is_valid())
    message->SetHandles(SingleHandle(std::move(broker_channel)));
  WriteChannelMessage(std::move(message));
}

void NodeChannel::AcceptBrokerClient(const ports::NodeName& broker_name,
                                     ScopedPlatformHandle broker_channel,
                                     uint32_t capabilities) {
  // With an invalid broker_channel the message goes out without a handle, and the receiving side
  // still calls OnAcceptBrokerClient, with an empty one.
  NameData* data;
  Channel::MessagePtr message = CreateMessage(
      MessageType::ACCEPT_BROKER_CLIENT, broker_channel.is_valid() ? 1 : 0, capabilities, &data);
  data->name = broker_name;
  if (broker_channel.is_valid())
    message->SetHandles(SingleHandle(std::move(broker_channel)));
  WriteChannelMessage(std::move(message));
}

void NodeChannel::PortsMessage(Channel::MessagePtr message) {
  WriteChannelMessage(std::move(message));
}

void NodeChannel::RequestPortMerge(const ports::PortName& connector_port_name,
                                   const std::string& token) {
  // A three-character token gives a payload of 8 + 16 + 3 = 27 bytes, from which the receiver
  // recovers 27 - 8 - 16 = 3. An empty token would give 24, which the receiver rejects.
  void* data;
  Channel::MessagePtr message = CreateMessage(
      MessageType::REQUEST_PORT_MERGE, sizeof(RequestPortMergeData) + token.size(), 0, &data);
  RequestPortMergeData merge = {connector_port_name};
  memcpy(data, &merge, sizeof(merge));
  memcpy(static_cast<char*>(data) + sizeof(merge), token.data(), token.size());
  WriteChannelMessage(std::move(message));
}

void NodeChannel::RequestIntroduction(const ports::NodeName& name) {
  NameData* data;
  Channel::MessagePtr message = CreateMessage(MessageType::REQUEST_INTRODUCTION, 0, &data);
  data->name = name;
  WriteChannelMessage(std::move(message));
}

void NodeChannel::Introduce(const ports::NodeName& name,
                            ScopedPlatformHandle channel_handle,
                            uint32_t capabilities) {
  // Sent even when there is no channel to offer: the receiver then calls OnIntroduce with an empty
  // handle, so the requester still gets an answer.
  NameData* data;
  Channel::MessagePtr message = CreateMessage(
      MessageType::INTRODUCE, channel_handle.is_valid() ? 1 : 0, capabilities, &data);
  data->name = name;
  if (channel_handle.is_valid())
    message->SetHandles(SingleHandle(std::move(channel_handle)));
  WriteChannelMessage(std::move(message));
}

void NodeChannel::Broadcast(Channel::MessagePtr message) {
  DCHECK(!message->has_handles());
  void* data;
  Channel::MessagePtr broadcast =
      CreateMessage(MessageType::BROADCAST, message->data_num_bytes(), 0, &data);
  // Embeds the complete serialized message, not just its payload, because the receiver rebuilds it
  // with Deserialize. Handles could not be carried this way, hence the DCHECK above.
  memcpy(data, message->data(), message->data_num_bytes());
  WriteChannelMessage(std::move(broadcast));
}

void NodeChannel::RelayPortsMessage(const ports::NodeName& destination,
                                    Channel::MessagePtr message) {
  DCHECK(message->has_mach_ports());
  // The handles ride in the outer message; the embedded one declares none.
  ScopedPlatformHandleVectorPtr handles = message->TakeHandles();
  void* data;
  Channel::MessagePtr relay =
      CreateMessage(MessageType::RELAY_PORTS_MESSAGE, sizeof(NameData) + message->data_num_bytes(),
                    handles ? handles->size() : 0, &data);
  // The destination goes in front of the serialized message, so the receiver can read it with
  // GetData and deserialize the rest.
  NameData name = {destination};
  memcpy(data, &name, sizeof(name));
  memcpy(static_cast<char*>(data) + sizeof(name), message->data(), message->data_num_bytes());
  if (handles)
    relay->SetHandles(std::move(handles));
  WriteChannelMessage(std::move(relay));
}

void NodeChannel::PortsMessageFromRelay(const ports::NodeName& source,
                                        Channel::MessagePtr message) {
  // Unlike RelayPortsMessage, this embeds only the payload. The receiver creates a fresh message
  // around it and attaches the handles that came with the outer one.
  ScopedPlatformHandleVectorPtr handles = message->TakeHandles();
  void* data;
  Channel::MessagePtr relayed = CreateMessage(MessageType::PORTS_MESSAGE_FROM_RELAY,
                                              sizeof(NameData) + message->payload_size(),
                                              handles ? handles->size() : 0, &data);
  NameData name = {source};
  memcpy(data, &name, sizeof(name));
  if (message->payload_size())
    memcpy(static_cast<char*>(data) + sizeof(name), message->payload(), message->payload_size());
  if (handles)
    relayed->SetHandles(std::move(handles));
  WriteChannelMessage(std::move(relayed));
}

void NodeChannel::OnChannelMessage(const void* payload,
                                   size_t payload_size,
                                   ScopedPlatformHandleVectorPtr handles) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  RequestContext request_context(RequestContext::Source::SYSTEM);
  // The delegate may drop this channel while it handles the message.
  scoped_refptr<NodeChannel> keepalive(this);

  if (handles && !MachPortRelay::ReceivePorts(handles.get())) {
    // No Mach port can be received here: a message that names one is
    // malformed, and nothing past this point expects anything but
    // descriptors.
    LOG(ERROR) << "Error receiving mach ports.";
    delegate_->OnChannelError(peer_node_name_, this);
    return;
  }

  // Also turns away a bare header: every type carries data, so 8 bytes are too few and 9 are the
  // least that reach the switch. Later subtractions of the header size rely on this.
  if (payload_size <= sizeof(Header)) {
    delegate_->OnChannelError(peer_node_name_, this);
    return;
  }

  Header header;
  memcpy(&header, payload, sizeof(header));
  const char* bytes = static_cast<const char*>(payload);
  // Taken now because some cases move the vector away or clear it.
  size_t num_handles = handles ? handles->size() : 0;
  // Stays false until a case has accepted the message. A new case must set it, or the channel is
  // reported as failed after the message was handled.
  bool valid = false;

  switch (header.type) {
    case MessageType::ACCEPT_CHILD: {
      AcceptChildData data;
      if (GetData(payload, payload_size, &data)) {
        delegate_->OnAcceptChild(peer_node_name_, data.parent_name, data.token,
                                 GetCapabilities<AcceptChildData>(payload, payload_size));
        valid = true;
      }
      break;
    }
    case MessageType::ACCEPT_PARENT: {
      AcceptParentData data;
      if (GetData(payload, payload_size, &data)) {
        delegate_->OnAcceptParent(peer_node_name_, data.token, data.child_name,
                                  GetCapabilities<AcceptParentData>(payload, payload_size));
        valid = true;
      }
      break;
    }
    case MessageType::ADD_BROKER_CLIENT: {
      AddBrokerClientData data;
      if (GetData(payload, payload_size, &data)) {
        if (num_handles > 0) {
          LOG(ERROR) << "Dropping invalid AddBrokerClient message.";
        } else {
          delegate_->OnAddBrokerClient(
              peer_node_name_, data.client_name, data.process_handle,
              GetCapabilities<AddBrokerClientData>(payload, payload_size));
          valid = true;
        }
      }
      break;
    }
    case MessageType::BROKER_CLIENT_ADDED: {
      NameData data;
      if (GetData(payload, payload_size, &data)) {
        // Exactly one handle is required here, while ACCEPT_BROKER_CLIENT and INTRODUCE also
        // accept none.
        if (num_handles != 1) {
          LOG(ERROR) << "Dropping invalid BrokerClientAdded message.";
        } else {
          ScopedPlatformHandle handle(handles->at(0));
          // Removes the raw value from the vector once the scoped handle owns it, so that the
          // descriptor does not have two owners.
          handles->clear();
          delegate_->OnBrokerClientAdded(peer_node_name_, data.name, std::move(handle));
          valid = true;
        }
      }
      break;
    }
    case MessageType::ACCEPT_BROKER_CLIENT: {
      NameData data;
      if (GetData(payload, payload_size, &data)) {
        if (num_handles > 1) {
          LOG(ERROR) << "Dropping invalid AcceptBrokerClient message.";
        } else {
          ScopedPlatformHandle handle;
          if (num_handles == 1) {
            handle.reset(handles->at(0));
            handles->clear();
          }
          delegate_->OnAcceptBrokerClient(peer_node_name_, data.name, std::move(handle),
                                          GetCapabilities<NameData>(payload, payload_size));
          valid = true;
        }
      }
      break;
    }
    case MessageType::PORTS_MESSAGE: {
      // The copy keeps the Header in front, because GetPortsMessageData skips one when it looks
      // for the data.
      Channel::MessagePtr message = Channel::Message::Create(payload_size, num_handles);
      memcpy(message->mutable_payload(), payload, payload_size);
      if (handles)
        message->SetHandles(std::move(handles));
      delegate_->OnPortsMessage(peer_node_name_, std::move(message));
      valid = true;
      break;
    }
    case MessageType::REQUEST_PORT_MERGE: {
      RequestPortMergeData data;
      // The token may not be empty.
      if (payload_size > sizeof(Header) + sizeof(data) &&
          GetData(payload, payload_size, &data)) {
        const char* token = bytes + sizeof(Header) + sizeof(data);
        std::string token_string(token, payload_size - sizeof(Header) - sizeof(data));
        delegate_->OnRequestPortMerge(peer_node_name_, data.connector_port_name, token_string);
        valid = true;
      }
      break;
    }
    case MessageType::REQUEST_INTRODUCTION: {
      NameData data;
      if (GetData(payload, payload_size, &data)) {
        delegate_->OnRequestIntroduction(peer_node_name_, data.name);
        valid = true;
      }
      break;
    }
    case MessageType::INTRODUCE: {
      NameData data;
      if (GetData(payload, payload_size, &data)) {
        if (num_handles > 1) {
          LOG(ERROR) << "Dropping invalid introduction message.";
        } else {
          ScopedPlatformHandle handle;
          if (num_handles == 1) {
            handle.reset(handles->at(0));
            handles->clear();
          }
          delegate_->OnIntroduce(peer_node_name_, data.name, std::move(handle),
                                 GetCapabilities<NameData>(payload, payload_size));
          valid = true;
        }
      }
      break;
    }
    case MessageType::RELAY_PORTS_MESSAGE: {
      NameData data;
      if (payload_size > sizeof(Header) + sizeof(data) && GetData(payload, payload_size, &data)) {
        Channel::MessagePtr message =
            Channel::Message::Deserialize(bytes + sizeof(Header) + sizeof(data),
                                          payload_size - sizeof(Header) - sizeof(data));
        if (!message) {
          LOG(ERROR) << "Dropping invalid relay message.";
        } else if (!delegate_->GetMachPortRelay()) {
          // Only a root node with a relay moves Mach ports, and there are
          // none on this platform.
          LOG(ERROR) << "Receiving mach ports without a port relay from " << peer_node_name_
                     << ". Dropping message.";
        }
      }
      break;
    }
    case MessageType::BROADCAST: {
      // At least one byte is left for Deserialize, thanks to the size check before the switch. A
      // null result means the embedded bytes were not a well-formed message.
      Channel::MessagePtr message =
          Channel::Message::Deserialize(bytes + sizeof(Header), payload_size - sizeof(Header));
      if (!message || message->has_handles()) {
        LOG(ERROR) << "Dropping invalid broadcast message.";
        break;
      }
      delegate_->OnBroadcast(peer_node_name_, std::move(message));
      valid = true;
      break;
    }
    case MessageType::PORTS_MESSAGE_FROM_RELAY: {
      NameData data;
      if (GetData(payload, payload_size, &data)) {
        // Cannot wrap, since GetData has checked for 8 + 16 = 24 bytes. A payload of exactly 24
        // gives an empty message and skips the copy.
        size_t num_bytes = payload_size - sizeof(Header) - sizeof(data);
        Channel::MessagePtr message = Channel::Message::Create(num_bytes, num_handles);
        if (num_bytes)
          memcpy(message->mutable_payload(), bytes + sizeof(Header) + sizeof(data), num_bytes);
        if (handles)
          message->SetHandles(std::move(handles));
        delegate_->OnPortsMessageFromRelay(peer_node_name_, data.name, std::move(message));
        valid = true;
      }
      break;
    }
    case MessageType::ACCEPT_PEER: {
      AcceptPeerData data;
      if (GetData(payload, payload_size, &data)) {
        delegate_->OnAcceptPeer(peer_node_name_, data.token, data.peer_name, data.port_name,
                                GetCapabilities<AcceptPeerData>(payload, payload_size));
        valid = true;
      }
      break;
    }
    // The type comes straight from the wire and may be a number outside the enum; it ends up here
    // and is treated as invalid.
    default:
      break;
  }

  // Short data, a wrong number of handles and unknown types all meet here. The peer name is read
  // again after the switch, so it is the one in force once the delegate has run.
  if (!valid) {
    LOG(ERROR) << "Received invalid message. Closing channel.";
    delegate_->OnChannelError(peer_node_name_, this);
  }
}

void NodeChannel::OnChannelError() {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  RequestContext request_context(RequestContext::Source::SYSTEM);
  scoped_refptr<NodeChannel> keepalive(this);
  // Comes before the delegate is told, so the held handles are already given back and anything it
  // tries to send on this channel is dropped.
  ShutDown();
  // |peer_node_name_| is copied: the delegate may drop this channel.
  ports::NodeName node_name = peer_node_name_;
  delegate_->OnChannelError(node_name, this);
}

void NodeChannel::WriteChannelMessage(Channel::MessagePtr message) {
  // The write may reach the socket: no lock of ours is held across it.
  scoped_refptr<Channel> transport;
  {
    base::AutoLock lock(transport_lock_);
    // The local reference keeps the transport alive through the write, even if ShutDown() clears
    // the member on another thread in the meantime.
    transport = transport_;
  }
  if (!transport) {
    LOG(ERROR) << "Dropping message on closed channel.";
    return;
  }
  transport->Write(std::move(message));
}

}  // namespace edk
}  // namespace tether
