/*
 * Drives a SharedSession from both sides, with recording fakes as the remoter service and as the
 * session's clients, and checks the states, answers and stop reasons that come out. The tests
 * mostly call the session's service-side methods directly, which act before returning, whereas
 * calls the session makes on the remoter cross a pipe and show up in the fake only after
 * RunUntilIdle. Clients register themselves on construction, and a test that keeps its session
 * alive must remove them before they go out of scope. StartedClient is the shortcut for tests that
 * begin with a running session.
 */
#include "media/remoting/shared_session.h"

#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"
#include "media/remoting/proto/rpc.pb.h"
#include "tether/public/cpp/bindings/binding.h"

namespace media {
namespace remoting {
namespace {

using tetherm::RemotingSinkCapabilities;
using tetherm::RemotingStopReason;

// The service side, recording every call the session makes.
class RecordingRemoter : public tetherm::Remoter {
 public:
  explicit RecordingRemoter(tetherm::RemoterRequest request) : binding_(this, std::move(request)) {}

  // Counts and nothing more: the fake never answers a start, so each test decides when OnStarted,
  // OnStartFailed or OnStopped reaches the session.
  void Start() override { ++start_count; }
  void StartDataStreams(tether::ScopedDataPipeConsumerHandle audio_pipe,
                        tether::ScopedDataPipeConsumerHandle video_pipe,
                        tetherm::RemotingDataStreamSenderRequest audio_sender_request,
                        tetherm::RemotingDataStreamSenderRequest video_sender_request) override {
    // Just the validity is kept, in the order audio pipe, video pipe, audio request, video
    // request. An audio-only call leaves {true, false, true, false}, and a vector that stays empty
    // means no call arrived.
    streams = {audio_pipe.is_valid(), video_pipe.is_valid(), audio_sender_request.is_pending(),
               video_sender_request.is_pending()};
  }
  void Stop(RemotingStopReason reason) override { stop_reasons.push_back(reason); }
  void SendMessageToSink(const std::vector<uint8_t>& message) override {
    messages.push_back(message);
  }

  // Closes the service's end of the pipe. The session learns of it through the message loop, so a
  // test must run the loop before it looks at the effect.
  void Close() { binding_.Close(); }

  int start_count = 0;
  std::vector<RemotingStopReason> stop_reasons;
  std::vector<std::vector<uint8_t>> messages;
  // Validity of the audio and video pipes and requests.
  std::vector<bool> streams;

 private:
  tether::Binding<tetherm::Remoter> binding_;
};

// Registers itself when built but does not unregister when destroyed, because the session may be
// gone by then. A test whose session lives on has to call RemoveClient first, or the session keeps
// a dangling pointer that its next notification would use.
class RecordingClient final : public SharedSession::Client {
 public:
  explicit RecordingClient(SharedSession* session) : session_(session) {
    session_->AddClient(this);
  }

  // The state is read inside the callback, which lets a test prove whether the answer comes before
  // or after the state change.
  void OnStarted(bool success) override {
    started.push_back(success);
    state_during_started.push_back(session_->state());
  }
  void OnSessionStateChanged() override {
    states.push_back(session_->state());
    // Re-enters the session in the middle of its notification loop, for the test of nested state
    // changes.
    if (shutdown_on_stopping && session_->state() == SharedSession::SESSION_STOPPING)
      session_->Shutdown();
  }

  std::vector<bool> started;
  std::vector<SharedSession::SessionState> state_during_started;
  std::vector<SharedSession::SessionState> states;
  bool shutdown_on_stopping = false;

 private:
  // A raw pointer on purpose of lifetime: a counted reference would keep the session alive after
  // the fixture drops its own, and the destructor test could not work.
  SharedSession* const session_;
};

class SharedSessionTest : public testing::Test {
 protected:
  // Each MakeRequest ties a local pointer to the request handed to the other side: the session
  // gets the pointer to the fake remoter, and source_ becomes the service's pointer to the
  // session.
  SharedSessionTest() {
    tetherm::RemoterPtr remoter_ptr;
    remoter_.reset(new RecordingRemoter(tether::MakeRequest(&remoter_ptr)));
    session_ = new SharedSession(tether::MakeRequest(&source_), std::move(remoter_ptr));
  }

  // Delivers whatever is queued on the pipes in both directions, including connection errors.
  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // A client of a session that has a sink and runs.
  std::unique_ptr<RecordingClient> StartedClient() {
    // A sink must be reported before the start, since a start without one is refused at once.
    // OnStarted then plays the service's answer.
    std::unique_ptr<RecordingClient> client(new RecordingClient(session_.get()));
    session_->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
    session_->StartRemoting(client.get());
    session_->OnStarted();
    EXPECT_EQ(SharedSession::SESSION_STARTED, session_->state());
    // Setup leaves one answer and the states CAN_START and STARTING in the records; clearing them
    // lets a test compare against only what it caused itself.
    client->started.clear();
    client->state_during_started.clear();
    client->states.clear();
    return client;
  }

  // Members are destroyed in reverse order, so the session goes first and the message loop, which
  // the pipes depend on, goes last.
  base::MessageLoop message_loop_;
  std::unique_ptr<RecordingRemoter> remoter_;
  tetherm::RemotingSourcePtr source_;
  scoped_refptr<SharedSession> session_;
};

// The second request finds a start in flight and joins it, so the service sees one Start while its
// single success answers both clients.
TEST_F(SharedSessionTest, ClientsShareOneStart) {
  RecordingClient first(session_.get());
  RecordingClient second(session_.get());
  session_->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  session_->StartRemoting(&first);
  session_->StartRemoting(&second);
  RunUntilIdle();
  EXPECT_EQ(1, remoter_->start_count);
  EXPECT_EQ(SharedSession::SESSION_STARTING, session_->state());

  session_->OnStarted();
  EXPECT_EQ(std::vector<bool>{true}, first.started);
  EXPECT_EQ(std::vector<bool>{true}, second.started);
  // The state changes silently, after the clients heard the outcome.
  EXPECT_EQ(std::vector<SharedSession::SessionState>{SharedSession::SESSION_STARTING},
            first.state_during_started);
  EXPECT_EQ(SharedSession::SESSION_STARTED, session_->state());
  const std::vector<SharedSession::SessionState> expected_states = {
      SharedSession::SESSION_CAN_START, SharedSession::SESSION_STARTING};
  EXPECT_EQ(expected_states, first.states);
  EXPECT_EQ(expected_states, second.states);

  // A start on a running session is answered at once.
  session_->StartRemoting(&second);
  EXPECT_EQ((std::vector<bool>{true, true}), second.started);
  session_->RemoveClient(&first);
  session_->RemoveClient(&second);
}

// The three failures come from the request without a sink, the request after the shutdown and the
// late success, which is turned into a failure. The service is never asked to start or to stop, as
// no start was ever under way.
TEST_F(SharedSessionTest, StartAnsweredAtOnceWhereNoStartIsPossible) {
  RecordingClient client(session_.get());
  session_->StartRemoting(&client);  // No sink.
  session_->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  session_->StopRemoting(&client);  // Not running: only logs.
  EXPECT_EQ(SharedSession::SESSION_CAN_START, session_->state());
  session_->Shutdown();
  session_->StartRemoting(&client);
  session_->OnStarted();  // Late success after the shutdown.
  EXPECT_EQ((std::vector<bool>{false, false, false}), client.started);
  EXPECT_EQ(SharedSession::SESSION_PERMANENTLY_STOPPED, session_->state());
  RunUntilIdle();
  EXPECT_EQ(0, remoter_->start_count);
  EXPECT_TRUE(remoter_->stop_reasons.empty());
  session_->RemoveClient(&client);
}

// Losing the sink during a start moves the session to STOPPING but leaves the client's request
// open. The success that follows closes it with false and must not bring the session back to
// STARTED.
TEST_F(SharedSessionTest, SuccessAfterTheSinkLeftIsAFailure) {
  RecordingClient client(session_.get());
  session_->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  session_->StartRemoting(&client);
  session_->OnSinkGone();
  EXPECT_EQ(SharedSession::SESSION_STOPPING, session_->state());
  session_->OnStarted();
  EXPECT_EQ(std::vector<bool>{false}, client.started);
  EXPECT_EQ(SharedSession::SESSION_STOPPING, session_->state());
  session_->RemoveClient(&client);
}

// After a failed start the capabilities stay as last reported, yet the state is UNAVAILABLE and a
// new start needs a fresh sink report. That report counts even though it repeats the same
// capabilities.
TEST_F(SharedSessionTest, StartFailureLeavesNoSinkUntilOneIsReported) {
  RecordingClient client(session_.get());
  session_->OnSinkAvailable(RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING);
  session_->StartRemoting(&client);
  client.states.clear();
  session_->OnStartFailed(tetherm::RemotingStartFailReason::ROUTE_TERMINATED);
  EXPECT_EQ(std::vector<bool>{false}, client.started);
  EXPECT_EQ(SharedSession::SESSION_UNAVAILABLE, session_->state());
  // Clients learn of the failure through OnStarted(false) alone; the state change behind it is not
  // announced.
  EXPECT_TRUE(client.states.empty());
  EXPECT_EQ(RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING,
            session_->sink_capabilities());

  session_->OnSinkAvailable(RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING);
  EXPECT_EQ(std::vector<SharedSession::SessionState>{SharedSession::SESSION_CAN_START},
            client.states);
  session_->RemoveClient(&client);
}

// The sink's comings and goings, from each state they act in.
TEST_F(SharedSessionTest, SinkReports) {
  // Every row first gets a RENDERING_ONLY sink, then the row's report. Without a start the report
  // decides between UNAVAILABLE and CAN_START; on a running session NONE stops it, while changed
  // capabilities leave it running.
  struct Case {
    bool start;  // Start (and run) the session first.
    RemotingSinkCapabilities report;
    SharedSession::SessionState expected;
  } const cases[] = {
      {false, RemotingSinkCapabilities::NONE, SharedSession::SESSION_UNAVAILABLE},
      {false, RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING,
       SharedSession::SESSION_CAN_START},
      {true, RemotingSinkCapabilities::NONE, SharedSession::SESSION_STOPPING},
      {true, RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING,
       SharedSession::SESSION_STARTED},
  };
  for (const Case& c : cases) {
    // Each row builds its own session and remoter, so no state carries over from the row before.
    tetherm::RemoterPtr remoter_ptr;
    RecordingRemoter remoter(tether::MakeRequest(&remoter_ptr));
    tetherm::RemotingSourcePtr source;
    scoped_refptr<SharedSession> session(
        new SharedSession(tether::MakeRequest(&source), std::move(remoter_ptr)));
    RecordingClient client(session.get());
    session->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
    if (c.start) {
      session->StartRemoting(&client);
      session->OnStarted();
    }
    session->OnSinkAvailable(c.report);
    EXPECT_EQ(c.expected, session->state()) << c.start << " " << static_cast<int>(c.report);
    EXPECT_EQ(c.report, session->sink_capabilities());
    session->RemoveClient(&client);
  }
}

// The stop has two steps: the request moves the session to STOPPING and tells the clients, and the
// service's OnStopped then moves it to UNAVAILABLE.
TEST_F(SharedSessionTest, StopRequestedByAClient) {
  std::unique_ptr<RecordingClient> client = StartedClient();
  session_->StopRemoting(client.get());
  EXPECT_EQ(std::vector<SharedSession::SessionState>{SharedSession::SESSION_STOPPING},
            client->states);
  session_->OnStopped(RemotingStopReason::LOCAL_PLAYBACK);
  EXPECT_EQ(SharedSession::SESSION_UNAVAILABLE, session_->state());
  RunUntilIdle();
  EXPECT_EQ(std::vector<RemotingStopReason>{RemotingStopReason::LOCAL_PLAYBACK},
            remoter_->stop_reasons);
  session_->RemoveClient(client.get());
}

// The client is taken off the list before the stop, so it hears nothing of STOPPING, and the
// reason sent is SOURCE_GONE rather than LOCAL_PLAYBACK.
TEST_F(SharedSessionTest, LastClientLeavingStopsSilently) {
  std::unique_ptr<RecordingClient> client = StartedClient();
  session_->RemoveClient(client.get());
  EXPECT_EQ(SharedSession::SESSION_STOPPING, session_->state());
  EXPECT_TRUE(client->states.empty());
  RunUntilIdle();
  EXPECT_EQ(std::vector<RemotingStopReason>{RemotingStopReason::SOURCE_GONE},
            remoter_->stop_reasons);
}

// PERMANENTLY_STOPPED is final: neither the service's OnStopped nor a new sink report leaves it,
// and the count of one state shows that neither causes another notification.
TEST_F(SharedSessionTest, CorruptedSinkMessageEndsTheSessionForGood) {
  std::unique_ptr<RecordingClient> client = StartedClient();
  session_->OnMessageFromSink({0xFF});
  EXPECT_EQ(std::vector<SharedSession::SessionState>{SharedSession::SESSION_PERMANENTLY_STOPPED},
            client->states);
  session_->OnStopped(RemotingStopReason::UNEXPECTED_FAILURE);
  session_->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  EXPECT_EQ(SharedSession::SESSION_PERMANENTLY_STOPPED, session_->state());
  EXPECT_EQ(1u, client->states.size());
  RunUntilIdle();
  EXPECT_EQ(std::vector<RemotingStopReason>{RemotingStopReason::UNEXPECTED_FAILURE},
            remoter_->stop_reasons);
  session_->RemoveClient(client.get());
}

// Checks both directions: bytes from the sink are parsed and routed by handle to the registered
// receiver, and a message given to the broker reaches the remoter as exactly its serialized bytes.
TEST_F(SharedSessionTest, RpcMessagesPassThroughTheBroker) {
  RpcBroker* broker = session_->rpc_broker();
  const int handle = broker->GetUniqueHandle();
  std::vector<int> received_procs;
  broker->RegisterMessageReceiverCallback(
      handle, base::Bind(
                  [](std::vector<int>* procs, std::unique_ptr<pb::RpcMessage> message) {
                    procs->push_back(message->proc());
                  },
                  &received_procs));
  pb::RpcMessage message;
  message.set_handle(handle);
  message.set_proc(pb::RpcMessage::RPC_RC_ONENDED);
  std::vector<uint8_t> bytes(message.ByteSizeLong());
  ASSERT_TRUE(message.SerializeToArray(bytes.data(), static_cast<int>(bytes.size())));
  // Sent through source_ and not by a direct call, so the bytes really cross the pipe and arrive
  // only when the loop runs.
  source_->OnMessageFromSink(bytes);
  RunUntilIdle();
  EXPECT_EQ(std::vector<int>{pb::RpcMessage::RPC_RC_ONENDED}, received_procs);

  std::unique_ptr<pb::RpcMessage> reply(new pb::RpcMessage());
  reply->set_handle(7);
  reply->set_proc(pb::RpcMessage::RPC_R_SETVOLUME);
  reply->set_double_value(0.5);
  const std::string expected = reply->SerializeAsString();
  broker->SendMessageToRemote(std::move(reply));
  RunUntilIdle();
  ASSERT_EQ(1u, remoter_->messages.size());
  EXPECT_EQ(expected, std::string(remoter_->messages[0].begin(), remoter_->messages[0].end()));
  // The receiver holds a pointer to the local received_procs, while the session and its broker
  // outlive this test body.
  broker->UnregisterMessageReceiverCallback(handle);
}

// The callback has run by the time StartDataPipe returns, hence the count is checked before the
// loop runs; the remoter's view needs the loop.
TEST_F(SharedSessionTest, DataPipeForOneStream) {
  int calls = 0;
  session_->StartDataPipe(
      std::unique_ptr<tether::DataPipe>(new tether::DataPipe(64)), nullptr,
      base::Bind(
          [](int* calls, tetherm::RemotingDataStreamSenderPtrInfo audio,
             tetherm::RemotingDataStreamSenderPtrInfo video,
             tether::ScopedDataPipeProducerHandle audio_handle,
             tether::ScopedDataPipeProducerHandle video_handle) {
            ++*calls;
            EXPECT_TRUE(audio.is_valid());
            EXPECT_FALSE(video.is_valid());
            EXPECT_TRUE(audio_handle.is_valid());
            EXPECT_FALSE(video_handle.is_valid());
          },
          &calls));
  EXPECT_EQ(1, calls);
  RunUntilIdle();
  EXPECT_EQ((std::vector<bool>{true, false, true, false}), remoter_->streams);

  // Neither stream: answered with nothing, and nothing is sent.
  remoter_->streams.clear();
  session_->StartDataPipe(
      nullptr, nullptr,
      base::Bind(
          [](int* calls, tetherm::RemotingDataStreamSenderPtrInfo audio,
             tetherm::RemotingDataStreamSenderPtrInfo video,
             tether::ScopedDataPipeProducerHandle audio_handle,
             tether::ScopedDataPipeProducerHandle video_handle) {
            ++*calls;
            EXPECT_FALSE(audio.is_valid() || video.is_valid() || audio_handle.is_valid() ||
                         video_handle.is_valid());
          },
          &calls));
  EXPECT_EQ(2, calls);
  RunUntilIdle();
  EXPECT_TRUE(remoter_->streams.empty());
}

// A client may shut the session down from inside a notification; the
// clients after it read the newest state.
TEST_F(SharedSessionTest, NestedShutdownFromANotification) {
  // StartedClient registers the first client before the second exists, so the first is notified
  // first, and that order decides what each one records.
  std::unique_ptr<RecordingClient> first = StartedClient();
  RecordingClient second(session_.get());
  first->shutdown_on_stopping = true;
  session_->OnSinkGone();
  const std::vector<SharedSession::SessionState> first_expected = {
      SharedSession::SESSION_STOPPING, SharedSession::SESSION_PERMANENTLY_STOPPED};
  EXPECT_EQ(first_expected, first->states);
  // The first client's Shutdown runs a complete inner notification, which gives the second client
  // its first entry. The outer loop then resumes and reaches the second client too, but state()
  // already returns the newest value, so STOPPING never appears here.
  const std::vector<SharedSession::SessionState> second_expected = {
      SharedSession::SESSION_PERMANENTLY_STOPPED, SharedSession::SESSION_PERMANENTLY_STOPPED};
  EXPECT_EQ(second_expected, second.states);
  session_->RemoveClient(first.get());
  session_->RemoveClient(&second);
}

// The destructor still notifies registered clients and sends the stop. The client needs no
// RemoveClient, as there is no session left to hold its pointer.
TEST_F(SharedSessionTest, DestroyedWithClientsShutsDown) {
  std::unique_ptr<RecordingClient> client = StartedClient();
  // Drops the only reference, so the destructor runs on this line.
  session_ = nullptr;
  EXPECT_EQ(std::vector<SharedSession::SessionState>{SharedSession::SESSION_PERMANENTLY_STOPPED},
            client->states);
  RunUntilIdle();
  EXPECT_EQ(std::vector<RemotingStopReason>{RemotingStopReason::UNEXPECTED_FAILURE},
            remoter_->stop_reasons);
}

// A closed pipe to the service counts as a stop: the clients hear it, a
// start in flight fails, and no later sink report makes the session
// startable, since nobody could answer a start.
TEST_F(SharedSessionTest, LostConnectionStops) {
  // The rows cover both pipes and, for the remoter pipe, both a running session and one whose
  // start is unanswered.
  struct Case {
    const char* name;
    bool close_remoter;  // Else the service drops its source pointer.
    bool answer_start;   // Else the start is still in flight.
  } const cases[] = {
      {"remoter, running", true, true},
      {"remoter, starting", true, false},
      {"source, running", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tetherm::RemoterPtr remoter_ptr;
    RecordingRemoter remoter(tether::MakeRequest(&remoter_ptr));
    tetherm::RemotingSourcePtr source;
    scoped_refptr<SharedSession> session(
        new SharedSession(tether::MakeRequest(&source), std::move(remoter_ptr)));
    RecordingClient client(session.get());
    session->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
    session->StartRemoting(&client);
    if (c.answer_start)
      session->OnStarted();
    // Drops the states of the setup, so that the single UNAVAILABLE expected below is the one
    // caused by the closed pipe.
    client.states.clear();
    if (c.close_remoter)
      remoter.Close();
    else
      source.reset();
    RunUntilIdle();
    EXPECT_EQ(std::vector<SharedSession::SessionState>{SharedSession::SESSION_UNAVAILABLE},
              client.states);
    // A start already answered keeps its one true; one in flight gets its false from the
    // connection error, so no client is left waiting.
    EXPECT_EQ(c.answer_start ? std::vector<bool>{true} : std::vector<bool>{false},
              client.started);
    EXPECT_EQ(RemotingSinkCapabilities::NONE, session->sink_capabilities());
    // The sink report is ignored after the loss, so the start that follows is refused at once.
    session->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
    session->StartRemoting(&client);
    EXPECT_EQ(SharedSession::SESSION_UNAVAILABLE, session->state());
    EXPECT_EQ(false, client.started.back());
    session->RemoveClient(&client);
  }
}

}  // namespace
}  // namespace remoting
}  // namespace media
