// A hostile peer on the other end of a node's socket: frames of any bytes,
// any declared handle counts and any descriptors attached. Whatever it
// sends, the node must not crash, must keep serving a good peer connected
// beside it, must hold no more ports, parked messages or descriptors than
// the bytes and descriptors it was sent justify, and once the hostile peer
// is gone nothing it sent may be left behind: no descriptor open, no port.
//
// Input: records of [length: 2 bytes][descriptors: 1 byte][length bytes],
// each written with that many descriptors (pipe ends) attached. As a real
// peer would read them from the node's AcceptPeer, the 16 bytes
// "NODENAMENODENAME" become the node's name and "PORTNAMEPORTNAME" the
// name of the port it offers to merge.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/embedder/platform_channel_utils_posix.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/test/open_descriptors.h"

namespace {

// Every refused input logs; the logs would swamp the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
// A failed check aborts, so that the fuzzer keeps the input that caused it.
const bool kAbortOnFatal =
    (logging::SetLogAssertHandler([](const std::string&) { abort(); }), true);

void RunUntilIdle() {
  // Twice: a task run may make a socket readable again.
  base::RunLoop().RunUntilIdle();
  base::RunLoop().RunUntilIdle();
}

constexpr char kNodeNameMark[] = "NODENAMENODENAME";
constexpr char kPortNameMark[] = "PORTNAMEPORTNAME";

// The names in the AcceptPeer the node wrote first to |peer|, or zeros.
void ReadAcceptPeer(const tether::edk::ScopedPlatformHandle& peer, char node_name[16],
                    char port_name[16]) {
  memset(node_name, 0, 16);
  memset(port_name, 0, 16);
  // A 16-byte frame header, an 8-byte node header, then token, node name
  // and port name, and what the node reads beyond the basic wire.
  char frame[16 + 8 + 48 + 8];
  if (recv(peer.get().handle, frame, sizeof(frame), MSG_DONTWAIT) < 16 + 8 + 48)
    return;
  memcpy(node_name, frame + 16 + 8 + 16, 16);
  memcpy(port_name, frame + 16 + 8 + 32, 16);
}

void ReplaceMark(std::string* bytes, const char* mark, const char name[16]) {
  for (size_t at = bytes->find(mark, 0, 16); at != std::string::npos;
       at = bytes->find(mark, at + 16, 16)) {
    bytes->replace(at, 16, name, 16);
  }
}

constexpr size_t kMaxPeerDescriptors = 64;
// What a channel may hold for a message whose bytes have not all come.
constexpr size_t kMaxDescriptorsOfPartialMessage = 128;

// Every port a peer makes here comes with a descriptor of its own.
constexpr size_t kBytesPerMadePort = sizeof(tether::edk::ports::PortDescriptor);

// A node and a good peer, each with its end of a pipe between them.
struct GoodPipe {
  tether::edk::NodeController* node;
  tether::edk::ports::PortRef node_end;
  tether::edk::NodeController* peer;
  tether::edk::ports::PortRef peer_end;
};

// The next message on |port|, waiting for the loop to bring it.
std::string Read(tether::edk::NodeController* controller, const tether::edk::ports::PortRef& port) {
  for (int i = 0; i < 100; ++i) {
    tether::edk::ports::ScopedMessage message;
    CHECK_EQ(tether::edk::ports::OK, controller->node()->GetMessage(port, &message, nullptr))
        << "the good pipe broke";
    if (message) {
      return std::string(static_cast<const char*>(message->payload_bytes()),
                         message->num_payload_bytes());
    }
    RunUntilIdle();
  }
  LOG(FATAL) << "the good peer's message never came";
  return std::string();
}

void Write(tether::edk::NodeController* controller,
           const tether::edk::ports::PortRef& port,
           const std::string& text) {
  std::unique_ptr<tether::edk::PortsMessage> message =
      tether::edk::PortsMessage::NewUserMessage(text.size(), 0, 0);
  memcpy(message->mutable_payload_bytes(), text.data(), text.size());
  CHECK_EQ(tether::edk::ports::OK, controller->SendMessage(port, std::move(message)));
}

// The good peer is still served, both ways.
void CheckRoundTrip(const GoodPipe& pipe, size_t n) {
  const std::string text = "good " + std::to_string(n);
  Write(pipe.peer, pipe.peer_end, text);
  CHECK_EQ(text, Read(pipe.node, pipe.node_end));
  Write(pipe.node, pipe.node_end, text);
  CHECK_EQ(text, Read(pipe.peer, pipe.peer_end));
}

void RunSession(const uint8_t* data, size_t size, int open_before) {
  static base::MessageLoopForIO* loop = new base::MessageLoopForIO;
  {
    tether::edk::NodeController controller(nullptr);
    tether::edk::NodeController good_peer(nullptr);
    controller.SetIOTaskRunner(loop->task_runner());
    // Low, so that short inputs reach it whatever the process's limit.
    controller.SetMaxDescriptorsPerPeerForTesting(kMaxPeerDescriptors);
    good_peer.SetIOTaskRunner(loop->task_runner());

    GoodPipe good{&controller, {}, &good_peer, {}};
    tether::edk::ports::PortRef node_connection, peer_connection;
    CHECK_EQ(tether::edk::ports::OK,
             controller.node()->CreatePortPair(&good.node_end, &node_connection));
    CHECK_EQ(tether::edk::ports::OK,
             good_peer.node()->CreatePortPair(&good.peer_end, &peer_connection));
    tether::edk::PlatformChannelPair good_channel;
    controller.ConnectToPeer(good_channel.PassServerHandle(), node_connection, "good");
    good_peer.ConnectToPeer(good_channel.PassClientHandle(), peer_connection, "good");

    tether::edk::ports::PortRef user_port, connection_port;
    CHECK_EQ(tether::edk::ports::OK,
             controller.node()->CreatePortPair(&user_port, &connection_port));
    tether::edk::PlatformChannelPair pair;
    tether::edk::ScopedPlatformHandle peer = pair.PassClientHandle();
    controller.ConnectToPeer(pair.PassServerHandle(), connection_port, "fuzz");
    RunUntilIdle();
    CheckRoundTrip(good, 0);

    char node_name[16], port_name[16];
    ReadAcceptPeer(peer, node_name, port_name);

    const size_t ports_before = controller.node()->GetPortCount();
    const int descriptors_before = tether::edk::test::CountOpenDescriptors();
    size_t bytes_sent = 0, descriptors_sent = 0;
    size_t pos = 0;
    while (pos + 3 <= size) {
      const size_t length = std::min<size_t>(data[pos] | data[pos + 1] << 8, size - pos - 3);
      const size_t num_fds = data[pos + 2] % 8;
      std::string bytes(reinterpret_cast<const char*>(data + pos + 3), length);
      pos += 3 + length;
      ReplaceMark(&bytes, kNodeNameMark, node_name);
      ReplaceMark(&bytes, kPortNameMark, port_name);
      if (bytes.empty())
        bytes.push_back(0);

      std::vector<tether::edk::PlatformHandle> fds;
      for (size_t i = 0; i < num_fds; ++i) {
        int ends[2];
        CHECK_EQ(0, pipe(ends));
        close(ends[0]);
        fds.emplace_back(ends[1]);
      }
      iovec iov = {&bytes[0], bytes.size()};
      if (fds.empty()) {
        tether::edk::PlatformChannelWrite(peer.get(), iov.iov_base, iov.iov_len);
      } else {
        tether::edk::PlatformChannelSendmsgWithHandles(peer.get(), &iov, 1, fds.data(),
                                                       fds.size());
      }
      for (tether::edk::PlatformHandle& fd : fds)
        fd.CloseIfNecessary();
      bytes_sent += iov.iov_len;
      descriptors_sent += num_fds;
      RunUntilIdle();

      // What the node holds is paid for by what it was sent.
      CHECK_LE(controller.node()->GetPortCount(), ports_before + bytes_sent / kBytesPerMadePort)
          << "more ports than the peer's bytes describe";
      const tether::edk::ports::Backlog::Usage parked =
          controller.node()->GetTotalOutOfOrderBacklog();
      CHECK_LE(parked.bytes, bytes_sent) << "parked more than was sent";
      CHECK_LE(parked.handles, descriptors_sent) << "parked more descriptors than were sent";
      CHECK_LE(tether::edk::test::CountOpenDescriptors(), descriptors_before + static_cast<int>(descriptors_sent))
          << "more descriptors open than the peer sent";
      // Unread, the peer's descriptors stay, up to its limit and what the
      // channel holds of a message not yet whole.
      constexpr int kMaxHeld = kMaxPeerDescriptors + kMaxDescriptorsOfPartialMessage;
      CHECK_LE(tether::edk::test::CountOpenDescriptors(), descriptors_before + kMaxHeld)
          << "the peer holds more descriptors than its limit";
      // Without a broker no node can be introduced: nothing may wait for one.
      CHECK_EQ(0u, controller.GetQueuedPeerMessageCount())
          << "messages held for a node nothing can reach";
      CheckRoundTrip(good, pos);
    }

    // The peer goes; so must everything it left.
    peer.reset();
    RunUntilIdle();
    CHECK_EQ(0u, controller.node()->GetTotalOutOfOrderBacklog().messages)
        << "messages parked by a peer that has gone";
    CheckRoundTrip(good, size + 1);
    CHECK_EQ(0u, controller.GetQueuedPeerMessageCount()) << "messages left for nodes never reached";
    controller.ClosePort(user_port);
    controller.ClosePort(good.node_end);
    good_peer.ClosePort(good.peer_end);
    good = GoodPipe();
    RunUntilIdle();
    controller.DropAllPeers();
    good_peer.DropAllPeers();
    RunUntilIdle();
    CHECK(controller.node()->CanShutdownCleanly(
        tether::edk::ports::Node::ShutdownPolicy::DISALLOW_LOCAL_PORTS))
        << "ports left behind by a peer that has gone";
    CHECK_EQ(0u, controller.node()->GetTotalOutOfOrderBacklog().messages);
  }
  RunUntilIdle();
  if (open_before >= 0)
    CHECK_EQ(open_before, tether::edk::test::CountOpenDescriptors()) << "descriptors left behind by a peer";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loop opens what it needs in its first session.
  static const bool kWarm = (RunSession(nullptr, 0, -1), true);
  (void)kWarm;
  RunSession(data, size, tether::edk::test::CountOpenDescriptors());
  return 0;
}
