#ifndef TETHER_EDK_SYSTEM_CHANNEL_H_
#define TETHER_EDK_SYSTEM_CHANNEL_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <memory>

#include "base/memory/ref_counted.h"
#include "base/task_runner.h"
#include "tether/edk/embedder/platform_handle.h"
#include "tether/edk/embedder/scoped_platform_handle.h"

namespace tether {
namespace edk {

constexpr size_t kChannelMessageAlignment = 8;

// A framed, bidirectional transport between two nodes over one socket. The
// base owns the read side: it cuts the byte stream into messages, attaches
// received handles and dispatches. The transport moves the bytes.
class Channel : public base::RefCountedThreadSafe<Channel> {
 public:
  struct Message;
  using MessagePtr = std::unique_ptr<Message>;

  // One framed unit: a 16-byte header, an extra header listing the Mach
  // ports among the handles (present only when room for handles was
  // reserved), and the payload.
  struct Message {
#pragma pack(push, 1)
    struct Header {
      enum class MessageType : uint16_t {
        NORMAL = 0,
        // Transport control: the payload lists, as 32-bit integers, the
        // descriptor numbers that went out with the previous message.
        HANDLES_SENT = 1,
        // Echo of HANDLES_SENT: the sender may now close those descriptors.
        HANDLES_SENT_ACK = 2,
      };

      // The whole message: header, extra header and payload.
      uint32_t num_bytes;
      // 16 plus the extra header.
      uint16_t num_header_bytes;
      uint16_t num_handles;
      MessageType message_type;
      char padding[6];
    };

    struct MachPortsEntry {
      // Position of the port in the message's handle list.
      uint16_t index;
      uint32_t mach_port;
    };

    // Followed by one MachPortsEntry per handle of room.
    struct MachPortsExtraHeader {
      uint16_t num_ports;
    };
#pragma pack(pop)
    static_assert(sizeof(Header) == 16, "header is 16 bytes");
    static_assert(sizeof(MachPortsEntry) == 6, "entries are 6 bytes");
    static_assert(sizeof(MachPortsExtraHeader) == 2, "extra header starts with 2 bytes");

    // The message allocates its bytes apart from itself.
    Message(size_t payload_size,
            size_t max_handles,
            Header::MessageType message_type = Header::MessageType::NORMAL);
    // The message and its bytes are one allocation.
    static MessagePtr Create(size_t payload_size,
                             size_t max_handles,
                             Header::MessageType message_type = Header::MessageType::NORMAL);
    // The bytes Create would take for the message and its bytes.
    static size_t SizeInBlock(size_t payload_size, size_t max_handles);
    // As Create, in |memory| of SizeInBlock bytes from message_block.h,
    // which the message then owns.
    static MessagePtr CreateIn(void* memory,
                               size_t payload_size,
                               size_t max_handles,
                               Header::MessageType message_type = Header::MessageType::NORMAL);
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message();
    static void* operator new(size_t object_size);
    static void operator delete(void* block);

    // Rebuilds a message from its wire bytes, without handles; null when the
    // bytes are not a message some sender could have built.
    static MessagePtr Deserialize(const void* data, size_t data_num_bytes);

    const void* data() const { return data_; }
    size_t data_num_bytes() const { return size_; }

    const void* extra_header() const;
    void* mutable_extra_header();
    size_t extra_header_size() const;

    const void* payload() const;
    void* mutable_payload();
    size_t payload_size() const;

    size_t num_handles() const { return header_->num_handles; }
    bool has_handles() const { return header_->num_handles > 0; }
    bool has_mach_ports() const;

    const Header* header() const { return header_; }

    // What the message takes in memory: its block, and its bytes' block
    // when apart; not its handles.
    size_t MemoryFootprint() const;

    // Attaches the handles; the ones held before are handed back to the
    // caller through the swap and closed when it drops them.
    void SetHandles(ScopedPlatformHandleVectorPtr new_handles);
    // The message no longer owns or declares any handle.
    ScopedPlatformHandleVectorPtr TakeHandles();
    // The descriptors only (Mach entries stay declared in the extra header,
    // and the count stays, so the receiver learns the full list).
    ScopedPlatformHandleVectorPtr TakeHandlesForTransport();

   private:
    struct InBlock {};
    // The bytes follow the message in the block operator new(size_t, size_t)
    // made for both.
    Message(InBlock, size_t payload_size, size_t max_handles, Header::MessageType message_type);
    static void* operator new(size_t object_size, size_t data_size);
    static void operator delete(void* block, size_t data_size);

    MachPortsEntry* mach_port_entries() {
      return reinterpret_cast<MachPortsEntry*>(mach_ports_header_ + 1);
    }
    // Builds the headers in |data_| (allocating it first when owned).
    void Init(size_t payload_size, Header::MessageType message_type);
    void ResetMachPortEntries();

    size_t size_;
    size_t max_handles_;
    char* data_;
    // False when |data_| is in the message's own block.
    bool owns_data_;
    Header* header_;
    ScopedPlatformHandleVectorPtr handle_vector_;
    MachPortsExtraHeader* mach_ports_header_ = nullptr;
  };

  class Delegate {
   public:
    virtual ~Delegate() {}
    // |payload| is borrowed and null when |payload_size| is 0.
    virtual void OnChannelMessage(const void* payload,
                                  size_t payload_size,
                                  ScopedPlatformHandleVectorPtr handles) = 0;
    virtual void OnChannelError() = 0;
    // The channel has received |count| more descriptors, which it holds
    // until their message is read whole; false refuses them, and the read
    // fails. Then |count| of those it held are taken or closed.
    virtual bool OnChannelHoldingHandles(size_t /* count */) { return true; }
    virtual void OnChannelHandlesReleased(size_t /* count */) {}
  };

  // The POSIX transport over |platform_handle|; reading and writing happen on
  // |io_task_runner|.
  static scoped_refptr<Channel> Create(Delegate* delegate,
                                       ScopedPlatformHandle platform_handle,
                                       scoped_refptr<base::TaskRunner> io_task_runner);

  // Caps on what may wait in memory for peers that do not read: for one
  // channel, and for all channels of this process together; 0 restores
  // the default.
  static void SetQueueLimitsForTesting(size_t per_channel, size_t node_wide);
  // What all channels of this process hold queued, as those caps count it.
  static size_t QueuedBytesForTesting();

  virtual void Start() = 0;
  // No delegate call is made once this returns; later messages are dropped.
  void ShutDown();
  virtual void ShutDownImpl() = 0;
  // Any thread.
  virtual void Write(MessagePtr message) = 0;
  // Leave the socket open at shutdown.
  virtual void LeakHandle() = 0;

 protected:
  explicit Channel(Delegate* delegate);
  virtual ~Channel();

  // Where the transport reads to; |*buffer_capacity| 0 asks for 4096 bytes.
  char* GetReadBuffer(size_t* buffer_capacity);
  // Frames and dispatches what has been read; false on a malformed stream.
  bool OnReadComplete(size_t bytes_read, size_t* next_read_size_hint);
  void OnError();
  // What the transport holds for messages not yet read whole, told to the
  // delegate; true without one.
  bool OnHoldingHandles(size_t count);
  void OnHandlesReleased(size_t count);

  // How many descriptors may already have come for the partly read message
  // at the head of the buffer: none when nothing is buffered, its declared
  // count (at most the most any message carries) once its header is in,
  // else the most any message carries.
  size_t MaxHandlesOfPartialMessage() const;

  // True with no vector: the message's descriptors have not all arrived.
  virtual bool GetReadPlatformHandles(size_t num_handles,
                                      const void* extra_header,
                                      size_t extra_header_size,
                                      ScopedPlatformHandleVectorPtr* handles) = 0;
  virtual bool OnControlMessage(Message::Header::MessageType message_type,
                                const void* payload,
                                size_t payload_size,
                                ScopedPlatformHandleVectorPtr handles);

 private:
  friend class base::RefCountedThreadSafe<Channel>;
  friend class ChannelTest;

  class ReadBuffer;

  // Cleared by ShutDown on any thread while the I/O thread may read it.
  std::atomic<Delegate*> delegate_;
  const std::unique_ptr<ReadBuffer> read_buffer_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_CHANNEL_H_
