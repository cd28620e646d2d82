// The floor under the two-process message-pipe rows: the same messages
// between this process and a forked child over a raw AF_UNIX stream socket
// pair, each message a fixed-size write and read with no framing of its
// own. Two floors do only what a pipe cannot leave out: for a burst, one
// write per message with the reader taking many a read; for a round trip,
// each side's socket read on a thread of its own that hands every message
// to the waiting thread, as a pipe's I/O thread does.

#include <sys/socket.h>
#include <unistd.h>

#include <stdlib.h>
#include <string.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "bench/message_exchanges.h"
#include "benchmark/benchmark.h"

namespace {

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0)
      abort();
    data += written;
    size -= static_cast<size_t>(written);
  }
}

class SocketTransport {
 public:
  SocketTransport() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
      abort();
  }
  ~SocketTransport() {
    if (fds_[1] >= 0)
      close(fds_[1]);
  }

  // The other process keeps this end.
  void CloseEnd(int end) {
    close(fds_[end]);
    fds_[end] = -1;
  }

  void Send(int end, const char* data, size_t size) { WriteAll(fds_[end], data, size); }

  // Messages have the size of the buffer: the stream needs no framing.
  bool Receive(int end, std::vector<char>* buffer) {
    char* data = buffer->data();
    size_t size = buffer->size();
    while (size > 0) {
      const ssize_t got = read(fds_[end], data, size);
      if (got <= 0)
        return false;
      data += got;
      size -= static_cast<size_t>(got);
    }
    return true;
  }

  void Stop() { close(fds_[0]); }

 protected:
  int fds_[2];
};

void BM_Peer_UnixSocketRoundTrip(benchmark::State& state) {
  SocketTransport transport;
  const size_t size = static_cast<size_t>(state.range(0));
  const pid_t child = bench::ForkEnd1([&transport, size] {
    transport.CloseEnd(0);
    bench::EchoUntilStopped(&transport, size);
  });
  transport.CloseEnd(1);
  bench::TimeRoundTrips(state, &transport);
  transport.Stop();
  bench::WaitForEnd1(child);
}
BENCHMARK(BM_Peer_UnixSocketRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

// Bursts from this process to a forked child that acknowledges each one.
template <typename Transport>
void TimeOneWayToChild(benchmark::State& state) {
  Transport transport;
  const size_t size = static_cast<size_t>(state.range(0));
  const pid_t child = bench::ForkEnd1([&transport, size] {
    transport.CloseEnd(0);
    bench::AcknowledgeBursts(&transport, size);
  });
  transport.CloseEnd(1);
  bench::TimeOneWayBursts(state, &transport);
  transport.Stop();
  bench::WaitForEnd1(child);
}

void BM_Peer_UnixSocketOneWay(benchmark::State& state) {
  TimeOneWayToChild<SocketTransport>(state);
}
BENCHMARK(BM_Peer_UnixSocketOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

// One write per message, as a channel makes while the socket takes each
// at once; the reader takes all that has come, up to 64 KiB, per read, as
// a channel's reader does, so that the writer's calls are what is timed.
class BatchReadingSocketTransport : public SocketTransport {
 public:
  BatchReadingSocketTransport() : buffer_(64 * 1024) {}

  bool Receive(int end, std::vector<char>* message) {
    const size_t size = message->size();
    while (end_ - begin_ < size) {
      if (begin_ > 0) {
        memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
      }
      const ssize_t got = read(fds_[end], buffer_.data() + end_, buffer_.size() - end_);
      if (got <= 0)
        return false;
      end_ += static_cast<size_t>(got);
    }
    memcpy(message->data(), buffer_.data() + begin_, size);
    begin_ += size;
    return true;
  }

 private:
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

void BM_Peer_UnixSocketBatchReadOneWay(benchmark::State& state) {
  TimeOneWayToChild<BatchReadingSocketTransport>(state);
}
BENCHMARK(BM_Peer_UnixSocketBatchReadOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

// Each process's end is read by a thread of its own, which queues every
// message and wakes the thread waiting in Receive; Send writes on the
// calling thread. Only the end of the process is used: Start(end) after
// the fork.
class HandoffSocketTransport {
 public:
  explicit HandoffSocketTransport(size_t size) : size_(size) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
      abort();
  }
  ~HandoffSocketTransport() {
    if (reader_.joinable()) {
      shutdown(fds_[end_], SHUT_RDWR);
      reader_.join();
    }
    for (int fd : fds_) {
      if (fd >= 0)
        close(fd);
    }
  }

  // Keeps |end|, closes the other and starts reading.
  void Start(int end) {
    end_ = end;
    close(fds_[1 - end]);
    fds_[1 - end] = -1;
    reader_ = std::thread([this] { ReadUntilClosed(); });
  }

  void Send(int end, const char* data, size_t size) { WriteAll(fds_[end], data, size); }

  bool Receive(int /* end */, std::vector<char>* buffer) {
    std::unique_lock<std::mutex> lock(lock_);
    ready_.wait(lock, [this] { return !queue_.empty() || closed_; });
    if (queue_.empty())
      return false;
    buffer->swap(queue_.front());
    spare_.push_back(std::move(queue_.front()));
    queue_.erase(queue_.begin());
    return true;
  }

  // From end 0: the child reads end of file.
  void Stop() { shutdown(fds_[0], SHUT_RDWR); }

 private:
  void ReadUntilClosed() {
    for (;;) {
      std::vector<char> message;
      {
        std::lock_guard<std::mutex> lock(lock_);
        if (!spare_.empty()) {
          message = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      message.resize(size_);
      size_t got = 0;
      while (got < size_) {
        const ssize_t n = read(fds_[end_], message.data() + got, size_ - got);
        if (n <= 0)
          break;
        got += static_cast<size_t>(n);
      }
      {
        std::lock_guard<std::mutex> lock(lock_);
        if (got < size_)
          closed_ = true;
        else
          queue_.push_back(std::move(message));
      }
      // After the unlock: the woken thread does not wait for the lock.
      ready_.notify_one();
      if (got < size_)
        return;
    }
  }

  const size_t size_;
  int fds_[2];
  int end_ = 0;
  std::thread reader_;
  std::mutex lock_;
  std::condition_variable ready_;
  std::vector<std::vector<char>> queue_;
  std::vector<std::vector<char>> spare_;
  bool closed_ = false;
};

void BM_Peer_UnixSocketHandoffRoundTrip(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  HandoffSocketTransport transport(size);
  const pid_t child = bench::ForkEnd1([&transport, size] {
    transport.Start(1);
    bench::EchoUntilStopped(&transport, size);
  });
  transport.Start(0);
  bench::TimeRoundTrips(state, &transport);
  transport.Stop();
  bench::WaitForEnd1(child);
}
BENCHMARK(BM_Peer_UnixSocketHandoffRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

}  // namespace
