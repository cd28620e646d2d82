// The channel transport over a UNIX-domain stream socket.

#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <unordered_set>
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
// Messages written with one writev at most.
constexpr size_t kMaxWriteBatch = 64;

// Past this much memory queued behind a full socket the peer is taken not
// to read; one message of the largest size always fits.
constexpr size_t kDefaultMaxQueuedPerChannel = 256 * 1024 * 1024;
// All channels together: twice what one peer may hold, so that one slow
// peer never crowds the others out, while any number of peers that stop
// reading cannot make the process hold more than half a gigabyte. When it
// is passed, the channel holding the most is dropped.
constexpr size_t kDefaultMaxQueuedNodeWide = 512 * 1024 * 1024;

std::atomic<size_t> g_max_queued_per_channel{kDefaultMaxQueuedPerChannel};
std::atomic<size_t> g_max_queued_node_wide{kDefaultMaxQueuedNodeWide};

// What the C allocator adds to a block, about: its header and rounding.
constexpr size_t kAllocationOverhead = 16;

size_t RoundUpToAllocation(size_t size) {
  return (size + kAllocationOverhead - 1) / kAllocationOverhead * kAllocationOverhead +
         kAllocationOverhead;
}

class ChannelPosix;

// The channels of this process and what they hold queued together.
class QueueBudget {
 public:
  static QueueBudget* Get() {
    static QueueBudget* budget = new QueueBudget;
    return budget;
  }

  void Register(ChannelPosix* channel) {
    base::AutoLock lock(lock_);
    channels_.insert(channel);
  }
  void Unregister(ChannelPosix* channel) {
    base::AutoLock lock(lock_);
    channels_.erase(channel);
  }

  // The node-wide total after the change.
  size_t Add(size_t cost) { return total_.fetch_add(cost) + cost; }
  void Remove(size_t cost) { total_.fetch_sub(cost); }
  size_t total() const { return total_.load(); }

  // Drops the channel that holds the most while the total is past its cap.
  void ShedLargest();

 private:
  base::Lock lock_;
  std::unordered_set<ChannelPosix*> channels_;
  std::atomic<size_t> total_{0};
};

// A queued message and how much of it has gone out.
class MessageView {
 public:
  MessageView() = default;
  MessageView(Channel::MessagePtr message, size_t offset)
      : message_(std::move(message)),
        offset_(offset),
        handles_(message_->TakeHandlesForTransport()) {
    DCHECK_GT(message_->data_num_bytes(), offset_);
    // The view itself, the blocks the message takes as the block cache made
    // them, and the handle list: a tiny message costs several times its
    // bytes, and one just past a size class nearly twice.
    memory_cost_ = sizeof(MessageView) + message_->MemoryFootprint();
    if (handles_) {
      memory_cost_ += RoundUpToAllocation(sizeof(PlatformHandleVector)) +
                      RoundUpToAllocation(handles_->capacity() * sizeof(PlatformHandle));
    }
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

  bool has_handles() const { return handles_ && !handles_->empty(); }
  ScopedPlatformHandleVectorPtr TakeHandles() { return std::move(handles_); }
  void SetHandles(ScopedPlatformHandleVectorPtr handles) { handles_ = std::move(handles); }

  // What the view holds in memory while queued.
  size_t memory_cost() const { return memory_cost_; }

 private:
  Channel::MessagePtr message_;
  size_t offset_ = 0;
  ScopedPlatformHandleVectorPtr handles_;
  size_t memory_cost_ = 0;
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
        io_task_runner_(std::move(io_task_runner)) {
    QueueBudget::Get()->Register(this);
  }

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
    bool dropped = false;
    bool over_node_limit = false;
    std::deque<MessageView> batch;
    {
      base::AutoLock lock(write_lock_);
      if (writes_rejected_)
        return;
      if (!writing_ && write_queue_.empty() && !handle_.get().needs_connection) {
        // An idle channel: this thread writes, without the lock.
        writing_ = true;
        batch.emplace_back(std::move(message), 0);
      } else if (queued_cost_ > g_max_queued_per_channel) {
        // A peer that stops reading must not make us queue without end.
        LOG(ERROR) << "Peer reads nothing; dropping it with " << queued_cost_
                   << " bytes of memory queued";
        DropPeerNoLock();
        dropped = write_error = true;
      } else {
        // Behind a full socket, or another thread's writes, which take it
        // along.
        over_node_limit = PushBackNoLock(MessageView(std::move(message), 0));
      }
    }
    if (!batch.empty()) {
      write_error = !WriteBatches(&batch);
      over_node_limit = QueueBudget::Get()->total() > g_max_queued_node_wide;
    }
    if (dropped)
      StopReadingDroppedPeer();
    if (write_error) {
      // Errors are reported on the I/O thread, never to the writer.
      io_task_runner_->PostTask(FROM_HERE, base::Bind(&ChannelPosix::OnError, this));
    }
    if (over_node_limit)
      QueueBudget::Get()->ShedLargest();
  }

  size_t queued_cost() const { return queued_cost_; }

  // The process holds too much for peers that do not read, and this
  // channel holds the most of it.
  void DropForOverload() {
    {
      base::AutoLock lock(write_lock_);
      if (writes_rejected_)
        return;
      LOG(ERROR) << "Peers read too little; dropping the one with " << queued_cost_
                 << " bytes of memory queued";
      DropPeerNoLock();
    }
    StopReadingDroppedPeer();
    io_task_runner_->PostTask(FROM_HERE, base::Bind(&ChannelPosix::OnError, this));
  }

  void LeakHandle() override {
    DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
    leak_handle_on_shutdown_ = true;
  }

  bool GetReadPlatformHandles(size_t num_handles,
                              const void* extra_header,
                              size_t extra_header_size,
                              ScopedPlatformHandleVectorPtr* handles) override {
    const bool result =
        TakeReadPlatformHandles(num_handles, extra_header, extra_header_size, handles);
    // Before the message goes on, where its descriptors are counted anew.
    ReleaseHandlesTaken();
    return result;
  }

  bool TakeReadPlatformHandles(size_t num_handles,
                               const void* extra_header,
                               size_t extra_header_size,
                               ScopedPlatformHandleVectorPtr* handles) {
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
        MessagePtr message =
            Message::Create(payload_size, 0, Message::Header::MessageType::HANDLES_SENT_ACK);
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
    base::MessageLoop::current()->AddDestructionObserver(this);
    // Dropped before it started: its socket is gone.
    if (peer_dropped_)
      return;
    read_watcher_.reset(new base::MessageLoopForIO::FileDescriptorWatcher(FROM_HERE));
    if (handle_.get().needs_connection) {
      base::MessageLoopForIO::current()->WatchFileDescriptor(handle_.get().handle, false,
                                                             base::MessageLoopForIO::WATCH_READ,
                                                             read_watcher_.get(), this);
      return;
    }
    {
      // Writers on other threads look at it to know whether to wait.
      base::AutoLock lock(write_lock_);
      write_watcher_.reset(new base::MessageLoopForIO::FileDescriptorWatcher(FROM_HERE));
    }
    base::MessageLoopForIO::current()->WatchFileDescriptor(handle_.get().handle, true,
                                                           base::MessageLoopForIO::WATCH_READ,
                                                           read_watcher_.get(), this);
    if (!FlushQueue())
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
    {
      // A late Write finds the channel closed instead of a dead socket.
      base::AutoLock lock(write_lock_);
      write_watcher_.reset();
      writes_rejected_ = true;
      DropQueueNoLock();
      // A writer outside the lock still uses the socket: it closes it.
      if (writing_)
        close_when_written_ = true;
      else
        CloseSocketNoLock();
    }
    QueueBudget::Get()->Unregister(this);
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
    if (peer_dropped_) {
      // Dropped by another thread; the task that closes the socket is
      // still to come.
      CloseDroppedPeerOnIOThread();
      return;
    }
    if (handle_.get().needs_connection) {
      read_watcher_.reset();
      base::MessageLoop::current()->RemoveDestructionObserver(this);

      ScopedPlatformHandle accept_fd;
      ServerAcceptConnection(handle_.get(), &accept_fd, true);
      if (!accept_fd.is_valid()) {
        OnError();
        return;
      }
      {
        base::AutoLock lock(write_lock_);
        handle_ = std::move(accept_fd);
      }
      StartOnIOThread();
      return;
    }

    bool read_error = false;
    size_t next_read_size = 0;
    size_t buffer_capacity = 0;
    size_t total_bytes_read = 0;
    size_t bytes_read = 0;
    reading_ = true;
    do {
      buffer_capacity = next_read_size;
      char* buffer = GetReadBuffer(&buffer_capacity);
      DCHECK_GT(buffer_capacity, 0u);

      ssize_t read_result = PlatformChannelRecvmsg(handle_.get(), buffer, buffer_capacity,
                                                   &incoming_platform_handles_, false);
      if (read_result > 0) {
        bytes_read = static_cast<size_t>(read_result);
        total_bytes_read += bytes_read;
        // Descriptors of messages not yet read whole are the process's
        // too: the delegate counts them against the peer.
        if (incoming_platform_handles_.size() > handles_held_) {
          if (!OnHoldingHandles(incoming_platform_handles_.size() - handles_held_)) {
            CloseIncomingHandles();
            read_error = true;
            break;
          }
          handles_held_ = incoming_platform_handles_.size();
        }
        if (!OnReadComplete(bytes_read, &next_read_size)) {
          read_error = true;
          break;
        }
        // What it sent made us drop it (its echoes filled the queue).
        if (peer_dropped_)
          break;
        // Descriptors beyond what the messages read so far declare are a
        // peer's fault; queued, they would exhaust our descriptors.
        if (incoming_platform_handles_.size() > MaxHandlesOfPartialMessage()) {
          LOG(ERROR) << "Descriptors received beyond those their messages declare";
          CloseIncomingHandles();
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
    reading_ = false;

    if (peer_dropped_) {
      // The drop has reported the error.
      CloseDroppedPeerOnIOThread();
      return;
    }
    if (read_error) {
      // Stop receiving notifications; the delegate shuts the channel down.
      read_watcher_.reset();
      OnError();
    }
  }

  // What the delegate was told is held and is no longer.
  void ReleaseHandlesTaken() {
    if (incoming_platform_handles_.size() >= handles_held_)
      return;
    OnHandlesReleased(handles_held_ - incoming_platform_handles_.size());
    handles_held_ = incoming_platform_handles_.size();
  }

  void CloseIncomingHandles() {
    for (PlatformHandle& handle : incoming_platform_handles_)
      handle.CloseIfNecessary();
    incoming_platform_handles_.clear();
    ReleaseHandlesTaken();
  }

  // The peer is not served any more: nothing is queued or written for it,
  // and the socket is shut at once, whichever thread finds it out, so that
  // the peer's writes fail and it reads the end.
  void DropPeerNoLock() {
    writes_rejected_ = true;
    peer_dropped_ = true;
    DropQueueNoLock();
    if (handle_.is_valid())
      shutdown(handle_.get().handle, SHUT_RDWR);
  }

  // After a drop: the read watch stops and the socket closes on the I/O
  // thread, at once when this is it, after the read in progress when that
  // made the drop.
  void StopReadingDroppedPeer() {
    if (!io_task_runner_->RunsTasksOnCurrentThread()) {
      io_task_runner_->PostTask(FROM_HERE,
                                base::Bind(&ChannelPosix::CloseDroppedPeerOnIOThread, this));
    } else if (!reading_) {
      CloseDroppedPeerOnIOThread();
    }
  }

  void CloseDroppedPeerOnIOThread() {
    read_watcher_.reset();
    base::AutoLock lock(write_lock_);
    write_watcher_.reset();
    write_wait_pending_ = false;
    // A writer outside the lock still uses the socket: it closes it.
    if (writing_)
      close_when_written_ = true;
    else
      CloseSocketNoLock();
  }

  void OnFileCanWriteWithoutBlocking(int /* fd */) override {
    {
      base::AutoLock lock(write_lock_);
      write_wait_pending_ = false;
    }
    if (!FlushQueue())
      OnError();
  }

  // Writes what is queued once the socket may take more (at start, or
  // when it became writable), unless another thread is writing. False on a
  // write error.
  bool FlushQueue() {
    std::deque<MessageView> batch;
    {
      base::AutoLock lock(write_lock_);
      if (writing_ || writes_rejected_ || write_queue_.empty() ||
          handle_.get().needs_connection) {
        return true;
      }
      writing_ = true;
      TakeBatchNoLock(&batch);
    }
    return WriteBatches(&batch);
  }

  // The writer's turn, held by this thread: writes |batch|, then whatever
  // other threads queued meanwhile, never holding the lock across a
  // system call. False on a write error.
  bool WriteBatches(std::deque<MessageView>* batch) {
    for (;;) {
      bool would_block = false;
      const bool ok = WriteBatchUnlocked(batch, &would_block);
      base::AutoLock lock(write_lock_);
      if (!ok || writes_rejected_) {
        writes_rejected_ = true;
        batch->clear();
        DropQueueNoLock();
      } else if (would_block) {
        // What is left goes back in front of what queued meanwhile.
        while (!batch->empty()) {
          PushFrontNoLock(std::move(batch->back()));
          batch->pop_back();
        }
        WaitForWriteOnIOThreadNoLock();
      } else if (!write_queue_.empty()) {
        TakeBatchNoLock(batch);
        continue;
      }
      writing_ = false;
      if (close_when_written_)
        CloseSocketNoLock();
      return ok;
    }
  }

  // Writes |batch| from the front as far as the socket takes it: runs of
  // plain messages with one writev each, a message with descriptors alone
  // with its descriptors, followed at once by the HANDLES_SENT that lists
  // them. Sets |would_block| when the socket is full. False on a write
  // error. Called with the writer's turn, without the lock.
  bool WriteBatchUnlocked(std::deque<MessageView>* batch, bool* would_block) {
    const PlatformHandle socket = handle_.get();
    while (!batch->empty()) {
      MessageView& front = batch->front();
      ssize_t result;
      if (front.has_handles()) {
        ScopedPlatformHandleVectorPtr handles = front.TakeHandles();
        iovec iov = {const_cast<void*>(front.data()), front.data_num_bytes()};
        result = PlatformChannelSendmsgWithHandles(socket, &iov, 1, handles->data(),
                                                   handles->size());
        if (result >= 0) {
          MessagePtr fds_message = Message::Create(sizeof(int) * handles->size(), 0,
                                                   Message::Header::MessageType::HANDLES_SENT);
          char* fds = static_cast<char*>(fds_message->mutable_payload());
          for (size_t i = 0; i < handles->size(); ++i) {
            int fd = (*handles)[i].handle;
            memcpy(fds + i * sizeof(int), &fd, sizeof(int));
          }
          {
            base::AutoLock lock(sent_handles_lock_);
            sent_handles_.insert(sent_handles_.end(), handles->begin(), handles->end());
          }
          // Kept open until the peer acknowledges them.
          handles->clear();
          batch->emplace(batch->begin() + 1, std::move(fds_message), 0);
        } else {
          batch->front().SetHandles(std::move(handles));
        }
      } else {
        iovec iov[kMaxWriteBatch];
        size_t num_iov = 0;
        for (const MessageView& view : *batch) {
          if (num_iov == kMaxWriteBatch || view.has_handles())
            break;
          iov[num_iov].iov_base = const_cast<void*>(view.data());
          iov[num_iov].iov_len = view.data_num_bytes();
          ++num_iov;
        }
        result = num_iov == 1 ? PlatformChannelWrite(socket, iov[0].iov_base, iov[0].iov_len)
                              : PlatformChannelWritev(socket, iov, num_iov);
      }

      if (result < 0) {
        // EMSGSIZE is retried like a full socket once it can take more.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EMSGSIZE)
          return false;
        *would_block = true;
        return true;
      }
      // Drop what went out whole; the first that did not resumes where the
      // socket stopped.
      size_t written = static_cast<size_t>(result);
      while (!batch->empty() && written >= batch->front().data_num_bytes()) {
        written -= batch->front().data_num_bytes();
        batch->pop_front();
      }
      if (written > 0)
        batch->front().advance_data_offset(written);
    }
    return true;
  }

  // Moves the front of the queue, up to one writev's worth, to |batch|.
  void TakeBatchNoLock(std::deque<MessageView>* batch) {
    size_t cost = 0;
    while (!write_queue_.empty() && batch->size() < kMaxWriteBatch) {
      cost += write_queue_.front().memory_cost();
      batch->push_back(std::move(write_queue_.front()));
      write_queue_.pop_front();
    }
    SetQueuedCostNoLock(queued_cost_ - cost);
  }

  // True when the node's total is past its cap.
  bool PushBackNoLock(MessageView view) {
    const size_t cost = view.memory_cost();
    write_queue_.push_back(std::move(view));
    queued_cost_ += cost;
    return QueueBudget::Get()->Add(cost) > g_max_queued_node_wide;
  }

  void PushFrontNoLock(MessageView view) {
    const size_t cost = view.memory_cost();
    write_queue_.push_front(std::move(view));
    queued_cost_ += cost;
    QueueBudget::Get()->Add(cost);
  }

  void CloseSocketNoLock() {
    close_when_written_ = false;
    if (leak_handle_on_shutdown_)
      ignore_result(handle_.release());
    handle_.reset();
  }

  void SetQueuedCostNoLock(size_t cost) {
    if (cost > queued_cost_)
      QueueBudget::Get()->Add(cost - queued_cost_);
    else
      QueueBudget::Get()->Remove(queued_cost_ - cost);
    queued_cost_ = cost;
  }

  // What will never be sent goes at once, with its descriptors.
  void DropQueueNoLock() {
    write_queue_.clear();
    SetQueuedCostNoLock(0);
  }

  // Keeps the channel alive until ShutDownOnIOThread has run.
  scoped_refptr<Channel> self_ref_;

  ScopedPlatformHandle handle_;
  scoped_refptr<base::TaskRunner> io_task_runner_;

  // I/O thread only.
  std::unique_ptr<base::MessageLoopForIO::FileDescriptorWatcher> read_watcher_;
  // Inside the read loop of a read notification.
  bool reading_ = false;
  // Made and dropped on the I/O thread under |write_lock_|, which writers
  // hold when they look at it.
  std::unique_ptr<base::MessageLoopForIO::FileDescriptorWatcher> write_watcher_;
  std::deque<PlatformHandle> incoming_platform_handles_;
  // How many of them the delegate has been told of.
  size_t handles_held_ = 0;

  base::Lock write_lock_;
  bool write_wait_pending_ = false;
  bool writes_rejected_ = false;
  // Set under |write_lock_| when the peer is dropped for what waits for it;
  // read on the I/O thread without it.
  std::atomic<bool> peer_dropped_{false};
  // One thread at a time writes to the socket, without the lock; others
  // queue behind it and it takes their messages along.
  bool writing_ = false;
  // Shut down while a writer had the socket: the writer closes it.
  bool close_when_written_ = false;
  std::deque<MessageView> write_queue_;
  // The memory |write_queue_| holds, as counted in the node-wide budget.
  // Written under |write_lock_|, read by the budget without it.
  std::atomic<size_t> queued_cost_{0};

  bool leak_handle_on_shutdown_ = false;

  // Sent and not yet acknowledged, in send order. Taken inside write_lock_.
  base::Lock sent_handles_lock_;
  PlatformHandleVector sent_handles_;
};

void QueueBudget::ShedLargest() {
  scoped_refptr<ChannelPosix> largest;
  {
    base::AutoLock lock(lock_);
    if (total() <= g_max_queued_node_wide)
      return;
    size_t largest_cost = 0;
    for (ChannelPosix* channel : channels_) {
      if (channel->queued_cost() > largest_cost) {
        largest_cost = channel->queued_cost();
        // Registered channels are alive: they leave the set before their
        // own reference goes.
        largest = channel;
      }
    }
  }
  if (largest)
    largest->DropForOverload();
}

}  // namespace

// static
void Channel::SetQueueLimitsForTesting(size_t per_channel, size_t node_wide) {
  g_max_queued_per_channel = per_channel ? per_channel : kDefaultMaxQueuedPerChannel;
  g_max_queued_node_wide = node_wide ? node_wide : kDefaultMaxQueuedNodeWide;
}

// static
size_t Channel::QueuedBytesForTesting() {
  return QueueBudget::Get()->total();
}

// static
scoped_refptr<Channel> Channel::Create(Delegate* delegate,
                                       ScopedPlatformHandle platform_handle,
                                       scoped_refptr<base::TaskRunner> io_task_runner) {
  return new ChannelPosix(delegate, std::move(platform_handle), std::move(io_task_runner));
}

}  // namespace edk
}  // namespace tether
