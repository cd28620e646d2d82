// The channel transport over a UNIX-domain stream socket.

#include <errno.h>
#include <string.h>
#include <sys/uio.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/synchronization/lock.h"
#include "tether/edk/embedder/platform_channel_utils_posix.h"
#include "tether/edk/system/channel.h"

namespace tether {
namespace edk {

namespace {

// One read notification reads at most this much before yielding.
constexpr size_t kMaxBatchReadCapacity = 256 * 1024;
constexpr size_t kMaxAttachedHandles = 128;
// Past this much queued behind a full socket the peer is taken not to read;
// one message of the largest size always fits.
constexpr size_t kMaxQueuedBytes = 256 * 1024 * 1024;

// A queued message and how much of it has gone out.
class MessageView {
 public:
  MessageView() = default;
  MessageView(Channel::MessagePtr message, size_t offset)
      : message_(std::move(message)),
        offset_(offset),
        handles_(message_->TakeHandlesForTransport()) {
    DCHECK_GT(message_->data_num_bytes(), offset_);
  }
  MessageView(MessageView&&) = default;
  MessageView& operator=(MessageView&&) = default;
  MessageView(const MessageView&) = delete;
  MessageView& operator=(const MessageView&) = delete;

  const void* data() const { return static_cast<const char*>(message_->data()) + offset_; }
  size_t data_num_bytes() const { return message_->data_num_bytes() - offset_; }

  void advance_data_offset(size_t num_bytes) {
    DCHECK_GT(message_->data_num_bytes(), offset_ + num_bytes);
    offset_ += num_bytes;
  }

  ScopedPlatformHandleVectorPtr TakeHandles() { return std::move(handles_); }
  void SetHandles(ScopedPlatformHandleVectorPtr handles) { handles_ = std::move(handles); }

 private:
  Channel::MessagePtr message_;
  size_t offset_ = 0;
  ScopedPlatformHandleVectorPtr handles_;
};

class ChannelPosix : public Channel,
                     public base::MessageLoop::DestructionObserver,
                     public base::MessageLoopForIO::Watcher {
 public:
  ChannelPosix(Delegate* delegate,
               ScopedPlatformHandle handle,
               scoped_refptr<base::TaskRunner> io_task_runner)
      : Channel(delegate),
        self_ref_(this),
        handle_(std::move(handle)),
        io_task_runner_(std::move(io_task_runner)) {}

  void Start() override {
    if (io_task_runner_->RunsTasksOnCurrentThread()) {
      StartOnIOThread();
    } else {
      io_task_runner_->PostTask(FROM_HERE, base::Bind(&ChannelPosix::StartOnIOThread, this));
    }
  }

  void ShutDownImpl() override {
    // Always a later task, so that a shutdown from inside a read does not
    // pull the socket from under the reader.
    io_task_runner_->PostTask(FROM_HERE, base::Bind(&ChannelPosix::ShutDownOnIOThread, this));
  }

  void Write(MessagePtr message) override {
    bool write_error = false;
    {
      base::AutoLock lock(write_lock_);
      if (writes_rejected_)
        return;
      if (write_queue_.empty()) {
        if (!WriteNoLock(MessageView(std::move(message), 0)))
          writes_rejected_ = write_error = true;
        RecountQueuedBytesNoLock();
      } else if (queued_bytes_ > kMaxQueuedBytes) {
        // A peer that stops reading must not make us queue without end.
        LOG(ERROR) << "Peer reads nothing; dropping it with " << queued_bytes_ << " bytes queued";
        writes_rejected_ = write_error = true;
      } else {
        queued_bytes_ += message->data_num_bytes();
        write_queue_.emplace_back(std::move(message), 0);
      }
    }
    if (write_error) {
      // Errors are reported on the I/O thread, never to the writer.
      io_task_runner_->PostTask(FROM_HERE, base::Bind(&ChannelPosix::OnError, this));
    }
  }

  void LeakHandle() override {
    DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
    leak_handle_on_shutdown_ = true;
  }

  bool GetReadPlatformHandles(size_t num_handles,
                              const void* extra_header,
                              size_t extra_header_size,
                              ScopedPlatformHandleVectorPtr* handles) override {
    // No sender attaches more; the message could not even be rebuilt.
    if (num_handles > kMaxAttachedHandles)
      return false;
    const size_t needed =
        sizeof(Message::MachPortsExtraHeader) + num_handles * sizeof(Message::MachPortsEntry);
    if (!extra_header || extra_header_size < needed)
      return false;
    Message::MachPortsExtraHeader mach_ports_header;
    memcpy(&mach_ports_header, extra_header, sizeof(mach_ports_header));
    size_t num_mach_ports = mach_ports_header.num_ports;
    if (num_mach_ports > num_handles)
      return false;
    // A message's descriptors travel with its first bytes: once it is read
    // whole, any that have not come never will.
    if (incoming_platform_handles_.size() + num_mach_ports < num_handles)
      return false;

    const char* entries =
        static_cast<const char*>(extra_header) + sizeof(Message::MachPortsExtraHeader);
    handles->reset(new PlatformHandleVector(num_handles));
    size_t mach_port_index = 0;
    for (size_t i = 0; i < num_handles; ++i) {
      Message::MachPortsEntry entry = {};
      if (mach_port_index < num_mach_ports) {
        memcpy(&entry, entries + mach_port_index * sizeof(entry), sizeof(entry));
      }
      if (mach_port_index < num_mach_ports && entry.index == i) {
        (*handles)->at(i).type = PlatformHandle::Type::MACH_NAME;
        (*handles)->at(i).port = entry.mach_port;
        ++mach_port_index;
      } else {
        if (incoming_platform_handles_.empty())
          return false;
        (*handles)->at(i) = incoming_platform_handles_.front();
        incoming_platform_handles_.pop_front();
      }
    }
    return true;
  }

  bool OnControlMessage(Message::Header::MessageType message_type,
                        const void* payload,
                        size_t payload_size,
                        ScopedPlatformHandleVectorPtr /* handles */) override {
    switch (message_type) {
      case Message::Header::MessageType::HANDLES_SENT: {
        if (payload_size == 0)
          return false;
        MessagePtr message(
            new Message(payload_size, 0, Message::Header::MessageType::HANDLES_SENT_ACK));
        memcpy(message->mutable_payload(), payload, payload_size);
        Write(std::move(message));
        return true;
      }
      case Message::Header::MessageType::HANDLES_SENT_ACK: {
        if (payload_size < sizeof(int) || payload_size % sizeof(int) != 0)
          return false;
        const char* fds = static_cast<const char*>(payload);
        size_t num_fds = payload_size / sizeof(int);
        auto fd_at = [fds](size_t i) {
          int fd;
          memcpy(&fd, fds + i * sizeof(int), sizeof(int));
          return fd;
        };

        base::AutoLock lock(sent_handles_lock_);
        auto start = std::find_if(sent_handles_.begin(), sent_handles_.end(),
                                  [&](const PlatformHandle& h) { return h.handle == fd_at(0); });
        if (start == sent_handles_.end())
          return false;
        auto it = start;
        for (size_t i = 0; i < num_fds; ++i, ++it) {
          if (it == sent_handles_.end() || it->handle != fd_at(i))
            return false;
          it->CloseIfNecessary();
        }
        sent_handles_.erase(start, it);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  ~ChannelPosix() override {
    DCHECK(!read_watcher_);
    DCHECK(!write_watcher_);
    for (PlatformHandle& handle : incoming_platform_handles_)
      handle.CloseIfNecessary();
    for (PlatformHandle& handle : sent_handles_)
      handle.CloseIfNecessary();
  }

  void StartOnIOThread() {
    DCHECK(!read_watcher_);
    DCHECK(!write_watcher_);
    read_watcher_.reset(new base::MessageLoopForIO::FileDescriptorWatcher(FROM_HERE));
    base::MessageLoop::current()->AddDestructionObserver(this);
    if (handle_.get().needs_connection) {
      base::MessageLoopForIO::current()->WatchFileDescriptor(handle_.get().handle, false,
                                                             base::MessageLoopForIO::WATCH_READ,
                                                             read_watcher_.get(), this);
      return;
    }
    write_watcher_.reset(new base::MessageLoopForIO::FileDescriptorWatcher(FROM_HERE));
    base::MessageLoopForIO::current()->WatchFileDescriptor(handle_.get().handle, true,
                                                           base::MessageLoopForIO::WATCH_READ,
                                                           read_watcher_.get(), this);
    bool write_error = false;
    {
      base::AutoLock lock(write_lock_);
      if (!FlushOutgoingMessagesNoLock())
        writes_rejected_ = write_error = true;
      RecountQueuedBytesNoLock();
    }
    if (write_error)
      OnError();
  }

  void WaitForWriteOnIOThread() {
    base::AutoLock lock(write_lock_);
    WaitForWriteOnIOThreadNoLock();
  }

  void WaitForWriteOnIOThreadNoLock() {
    if (write_wait_pending_)
      return;
    if (!write_watcher_)
      return;
    if (io_task_runner_->RunsTasksOnCurrentThread()) {
      write_wait_pending_ = true;
      base::MessageLoopForIO::current()->WatchFileDescriptor(handle_.get().handle, false,
                                                             base::MessageLoopForIO::WATCH_WRITE,
                                                             write_watcher_.get(), this);
    } else {
      io_task_runner_->PostTask(FROM_HERE,
                                base::Bind(&ChannelPosix::WaitForWriteOnIOThread, this));
    }
  }

  void ShutDownOnIOThread() {
    if (!self_ref_)
      return;
    // A channel that never started may be shut down off any loop.
    if (base::MessageLoop::current())
      base::MessageLoop::current()->RemoveDestructionObserver(this);
    read_watcher_.reset();
    write_watcher_.reset();
    {
      // A late Write finds the channel closed instead of a dead socket.
      base::AutoLock lock(write_lock_);
      writes_rejected_ = true;
      if (leak_handle_on_shutdown_)
        ignore_result(handle_.release());
      handle_.reset();
    }
    {
      base::AutoLock lock(sent_handles_lock_);
      for (PlatformHandle& handle : sent_handles_)
        handle.CloseIfNecessary();
      sent_handles_.clear();
    }
    // May destroy this channel.
    self_ref_ = nullptr;
  }

  // base::MessageLoop::DestructionObserver:
  void WillDestroyCurrentMessageLoop() override {
    DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
    if (self_ref_)
      ShutDownOnIOThread();
  }

  // base::MessageLoopForIO::Watcher:
  void OnFileCanReadWithoutBlocking(int fd) override {
    CHECK_EQ(fd, handle_.get().handle);
    if (handle_.get().needs_connection) {
      read_watcher_.reset();
      base::MessageLoop::current()->RemoveDestructionObserver(this);

      ScopedPlatformHandle accept_fd;
      ServerAcceptConnection(handle_.get(), &accept_fd, true);
      if (!accept_fd.is_valid()) {
        OnError();
        return;
      }
      handle_ = std::move(accept_fd);
      StartOnIOThread();
      return;
    }

    bool read_error = false;
    size_t next_read_size = 0;
    size_t buffer_capacity = 0;
    size_t total_bytes_read = 0;
    size_t bytes_read = 0;
    do {
      buffer_capacity = next_read_size;
      char* buffer = GetReadBuffer(&buffer_capacity);
      DCHECK_GT(buffer_capacity, 0u);

      ssize_t read_result = PlatformChannelRecvmsg(handle_.get(), buffer, buffer_capacity,
                                                   &incoming_platform_handles_, false);
      if (read_result > 0) {
        bytes_read = static_cast<size_t>(read_result);
        total_bytes_read += bytes_read;
        if (!OnReadComplete(bytes_read, &next_read_size)) {
          read_error = true;
          break;
        }
        // Descriptors beyond what the messages read so far declare are a
        // peer's fault; queued, they would exhaust our descriptors.
        if (incoming_platform_handles_.size() > MaxHandlesOfPartialMessage()) {
          LOG(ERROR) << "Descriptors received beyond those their messages declare";
          for (PlatformHandle& handle : incoming_platform_handles_)
            handle.CloseIfNecessary();
          incoming_platform_handles_.clear();
          read_error = true;
          break;
        }
      } else if (read_result == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        read_error = true;
        break;
      } else {
        break;
      }
    } while (bytes_read == buffer_capacity && total_bytes_read < kMaxBatchReadCapacity &&
             next_read_size > 0);

    if (read_error) {
      // Stop receiving notifications; the delegate shuts the channel down.
      read_watcher_.reset();
      OnError();
    }
  }

  void OnFileCanWriteWithoutBlocking(int /* fd */) override {
    bool write_error = false;
    {
      base::AutoLock lock(write_lock_);
      write_wait_pending_ = false;
      if (!FlushOutgoingMessagesNoLock())
        writes_rejected_ = write_error = true;
      RecountQueuedBytesNoLock();
    }
    if (write_error)
      OnError();
  }

  // Writes as much of |message_view| as the socket takes; the rest goes back
  // to the front of the queue. False on a write error.
  bool WriteNoLock(MessageView message_view) {
    if (handle_.get().needs_connection) {
      write_queue_.emplace_front(std::move(message_view));
      return true;
    }
    size_t bytes_written = 0;
    do {
      message_view.advance_data_offset(bytes_written);

      ssize_t result;
      ScopedPlatformHandleVectorPtr handles = message_view.TakeHandles();
      if (handles && !handles->empty()) {
        iovec iov = {const_cast<void*>(message_view.data()), message_view.data_num_bytes()};
        result = PlatformChannelSendmsgWithHandles(handle_.get(), &iov, 1, handles->data(),
                                                   handles->size());
        if (result >= 0) {
          MessagePtr fds_message(new Message(
              sizeof(int) * handles->size(), 0, Message::Header::MessageType::HANDLES_SENT));
          char* fds = static_cast<char*>(fds_message->mutable_payload());
          for (size_t i = 0; i < handles->size(); ++i) {
            int fd = (*handles)[i].handle;
            memcpy(fds + i * sizeof(int), &fd, sizeof(int));
          }
          {
            base::AutoLock lock(sent_handles_lock_);
            sent_handles_.insert(sent_handles_.end(), handles->begin(), handles->end());
          }
          write_queue_.emplace_back(std::move(fds_message), 0);
          // Kept open until the peer acknowledges them.
          handles->clear();
        }
      } else {
        result = PlatformChannelWrite(handle_.get(), message_view.data(),
                                      message_view.data_num_bytes());
      }

      if (result < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EMSGSIZE)
          return false;
        if (handles && !handles->empty())
          message_view.SetHandles(std::move(handles));
        write_queue_.emplace_front(std::move(message_view));
        WaitForWriteOnIOThreadNoLock();
        return true;
      }
      bytes_written = static_cast<size_t>(result);
    } while (bytes_written < message_view.data_num_bytes());

    return FlushOutgoingMessagesNoLock();
  }

  void RecountQueuedBytesNoLock() {
    queued_bytes_ = 0;
    for (const MessageView& view : write_queue_)
      queued_bytes_ += view.data_num_bytes();
  }

  bool FlushOutgoingMessagesNoLock() {
    std::deque<MessageView> messages;
    std::swap(write_queue_, messages);
    while (!messages.empty()) {
      if (!WriteNoLock(std::move(messages.front())))
        return false;
      messages.pop_front();
      if (!write_queue_.empty()) {
        // The socket is full or control messages were queued: what is
        // queued now goes first, then the rest in order.
        while (!messages.empty()) {
          write_queue_.emplace_back(std::move(messages.front()));
          messages.pop_front();
        }
        return true;
      }
    }
    return true;
  }

  // Keeps the channel alive until ShutDownOnIOThread has run.
  scoped_refptr<Channel> self_ref_;

  ScopedPlatformHandle handle_;
  scoped_refptr<base::TaskRunner> io_task_runner_;

  // I/O thread only.
  std::unique_ptr<base::MessageLoopForIO::FileDescriptorWatcher> read_watcher_;
  std::unique_ptr<base::MessageLoopForIO::FileDescriptorWatcher> write_watcher_;
  std::deque<PlatformHandle> incoming_platform_handles_;

  base::Lock write_lock_;
  bool write_wait_pending_ = false;
  bool writes_rejected_ = false;
  std::deque<MessageView> write_queue_;
  // About what |write_queue_| holds: exact after each flush, counted up as
  // messages queue behind a full socket.
  size_t queued_bytes_ = 0;

  bool leak_handle_on_shutdown_ = false;

  // Sent and not yet acknowledged, in send order. Taken inside write_lock_.
  base::Lock sent_handles_lock_;
  PlatformHandleVector sent_handles_;
};

}  // namespace

// static
scoped_refptr<Channel> Channel::Create(Delegate* delegate,
                                       ScopedPlatformHandle platform_handle,
                                       scoped_refptr<base::TaskRunner> io_task_runner) {
  return new ChannelPosix(delegate, std::move(platform_handle), std::move(io_task_runner));
}

}  // namespace edk
}  // namespace tether
