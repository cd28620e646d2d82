/*
 * Runs one remoting session on behalf of several clients, keeping a single state that client
 * requests and notifications from the service both move. A start or stop goes out through remoter_
 * and its outcome comes back later through OnStarted(), OnStartFailed() or OnStopped(), which tell
 * the clients. RPC messages leave from rpc_broker_ by way of SendMessageToSink() and come in
 * through OnMessageFromSink(). Once connection_lost_ is set, no messages or data streams are
 * passed to the remoter and new sinks are ignored.
 */
#include "media/remoting/shared_session.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/tether/remoting_enum_printers.h"

namespace media {
namespace remoting {

SharedSession::SharedSession(tetherm::RemotingSourceRequest source_request,
                             tetherm::RemoterPtr remoter)
    : rpc_broker_(base::Bind(&SharedSession::SendMessageToSink, base::Unretained(this))),
      binding_(this, std::move(source_request), base::ThreadTaskRunnerHandle::Get()),
      remoter_(std::move(remoter)) {
  DCHECK(remoter_);
  // Unretained: both pipes are members, so their handlers die with this.
  if (binding_.is_bound()) {
    binding_.set_connection_error_handler(
        base::Bind(&SharedSession::OnConnectionError, base::Unretained(this)));
  }
  // Both pipes report to the same handler, so one lost service may call it twice; connection_lost_
  // makes the second call do nothing.
  remoter_.set_connection_error_handler(
      base::Bind(&SharedSession::OnConnectionError, base::Unretained(this)));
}

SharedSession::~SharedSession() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Clients that are still registered are told of the end while the members are intact. With no
  // clients there is nothing to stop, because RemoveClient() already did so for the last one.
  if (!clients_.empty()) {
    Shutdown();
    clients_.clear();
  }
}

void SharedSession::UpdateAndNotifyState(SessionState state) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // A repeated state is not announced, so OnSessionStateChanged() stands for a real change.
  if (state_ == state)
    return;
  // Set before the loop so that clients see the new state from inside the call. If the first of
  // two clients calls Shutdown() there, the nested pass tells both, and the outer pass then tells
  // the second once more, with the final state.
  state_ = state;
  // By index: a client may shut the session down from inside, which
  // starts a nested pass; the list itself never changes during a pass.
  for (size_t i = 0; i < clients_.size(); ++i)
    clients_[i]->OnSessionStateChanged();
}

// Joining neither starts the session nor reports its present state. The entry is called through
// until RemoveClient(), so a client must remove itself before it is destroyed.
void SharedSession::AddClient(Client* client) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(std::find(clients_.begin(), clients_.end(), client) == clients_.end());
  clients_.push_back(client);
}

void SharedSession::RemoveClient(Client* client) {
  DCHECK(thread_checker_.CalledOnValidThread());
  auto it = std::find(clients_.begin(), clients_.end(), client);
  DCHECK(it != clients_.end());
  if (it == clients_.end())
    return;
  clients_.erase(it);
  // The last client to leave ends a session that is starting or running. The state then waits in
  // SESSION_STOPPING for OnStopped().
  if (clients_.empty() && (state_ == SESSION_STARTING || state_ == SESSION_STARTED)) {
    remoter_->Stop(tetherm::RemotingStopReason::SOURCE_GONE);
    state_ = SESSION_STOPPING;  // Nobody is left to tell.
  }
}

void SharedSession::StartRemoting(Client* client) {
  DCHECK(std::find(clients_.begin(), clients_.end(), client) != clients_.end());
  switch (state_) {
    case SESSION_CAN_START:
      // Cannot happen on a lost connection: OnConnectionError() leaves this state and
      // OnSinkAvailable() does not return to it afterwards.
      remoter_->Start();
      UpdateAndNotifyState(SESSION_STARTING);
      break;
    case SESSION_STARTING:
      // The answer reaches every client when the remoter gives it.
      break;
    case SESSION_STARTED:
      // Answers only the client that asked; the others heard when the session started.
      client->OnStarted(true);
      break;
    case SESSION_UNAVAILABLE:
    case SESSION_STOPPING:
    case SESSION_PERMANENTLY_STOPPED:
      // The request is refused, not queued: the client has to ask again once the session can
      // start.
      client->OnStarted(false);
      break;
  }
}

void SharedSession::StopRemoting(Client* client) {
  DCHECK(std::find(clients_.begin(), clients_.end(), client) != clients_.end());
  VLOG(1) << "SharedSession::StopRemoting: " << state_;
  if (state_ != SESSION_STARTING && state_ != SESSION_STARTED)
    return;
  // The session counts as stopped only when OnStopped() arrives; until then new starts are
  // refused.
  remoter_->Stop(tetherm::RemotingStopReason::LOCAL_PLAYBACK);
  UpdateAndNotifyState(SESSION_STOPPING);
}

// Runs done_callback once, before returning. Each pipe is split: its consumer end goes to the
// remoter and its producer end to the caller. With audio alone, the video sender and producer
// passed on are empty.
void SharedSession::StartDataPipe(std::unique_ptr<tether::DataPipe> audio_data_pipe,
                                  std::unique_ptr<tether::DataPipe> video_data_pipe,
                                  const DataPipeStartCallback& done_callback) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!done_callback.is_null());
  if (!audio_data_pipe && !video_data_pipe) {
    LOG(ERROR) << "No audio nor video to establish data pipe";
    done_callback.Run(tetherm::RemotingDataStreamSenderPtrInfo(),
                      tetherm::RemotingDataStreamSenderPtrInfo(),
                      tether::ScopedDataPipeProducerHandle(),
                      tether::ScopedDataPipeProducerHandle());
    return;
  }
  tetherm::RemotingDataStreamSenderPtr audio_stream_sender;
  tetherm::RemotingDataStreamSenderPtr video_stream_sender;
  tether::ScopedDataPipeConsumerHandle audio_consumer;
  tether::ScopedDataPipeConsumerHandle video_consumer;
  tetherm::RemotingDataStreamSenderRequest audio_request;
  tetherm::RemotingDataStreamSenderRequest video_request;
  tether::ScopedDataPipeProducerHandle audio_producer;
  tether::ScopedDataPipeProducerHandle video_producer;
  if (audio_data_pipe) {
    audio_consumer = std::move(audio_data_pipe->consumer_handle);
    // Makes the two ends of one interface: the request goes to the remoter and the sender goes to
    // the callback.
    audio_request = tether::MakeRequest(&audio_stream_sender, base::ThreadTaskRunnerHandle::Get());
    audio_producer = std::move(audio_data_pipe->producer_handle);
  }
  if (video_data_pipe) {
    video_consumer = std::move(video_data_pipe->consumer_handle);
    video_request = tether::MakeRequest(&video_stream_sender, base::ThreadTaskRunnerHandle::Get());
    video_producer = std::move(video_data_pipe->producer_handle);
  }
  // After a lost connection the requests are dropped, which closes the
  // senders' pipes: their users see the error instead of waiting forever.
  if (!connection_lost_) {
    remoter_->StartDataStreams(std::move(audio_consumer), std::move(video_consumer),
                               std::move(audio_request), std::move(video_request));
  }
  done_callback.Run(audio_stream_sender.PassInterface(), video_stream_sender.PassInterface(),
                    std::move(audio_producer), std::move(video_producer));
}

// Ends the session for all clients. A second call changes nothing, since the state is then already
// the final one and is not announced again.
void SharedSession::Shutdown() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (state_ == SESSION_STARTING || state_ == SESSION_STARTED)
    remoter_->Stop(tetherm::RemotingStopReason::UNEXPECTED_FAILURE);
  UpdateAndNotifyState(SESSION_PERMANENTLY_STOPPED);
}

void SharedSession::SendMessageToSink(std::unique_ptr<std::vector<uint8_t>> message) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Messages sent after the connection is lost are dropped without telling the sender.
  if (!connection_lost_)
    remoter_->SendMessageToSink(*message);
}

void SharedSession::OnSinkAvailable(tetherm::RemotingSinkCapabilities capabilities) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (capabilities == tetherm::RemotingSinkCapabilities::NONE) {
    OnSinkGone();
    return;
  }
  if (connection_lost_)
    return;
  // Recorded in every state, but only SESSION_UNAVAILABLE moves on. A sink reported during
  // SESSION_STOPPING therefore does not make the session startable.
  sink_capabilities_ = capabilities;
  if (state_ == SESSION_UNAVAILABLE)
    UpdateAndNotifyState(SESSION_CAN_START);
}

void SharedSession::OnSinkGone() {
  DCHECK(thread_checker_.CalledOnValidThread());
  sink_capabilities_ = tetherm::RemotingSinkCapabilities::NONE;
  if (state_ == SESSION_STARTING || state_ == SESSION_STARTED) {
    VLOG(1) << "Sink is gone in a remoting session.";
    // Sends no Stop() of its own; the move to SESSION_UNAVAILABLE comes with OnStopped().
    UpdateAndNotifyState(SESSION_STOPPING);
  } else if (state_ == SESSION_CAN_START) {
    UpdateAndNotifyState(SESSION_UNAVAILABLE);
  }
}

void SharedSession::OnStarted() {
  DCHECK(thread_checker_.CalledOnValidThread());
  VLOG(1) << "Remoting started successfully.";
  if (clients_.empty())
    return;
  // A start may be answered after it was given up. If a client calls StopRemoting() while the
  // session is starting, the state is SESSION_STOPPING when this arrives, and the clients hear
  // false.
  const bool success = state_ != SESSION_STOPPING && state_ != SESSION_PERMANENTLY_STOPPED;
  for (size_t i = 0; i < clients_.size(); ++i)
    clients_[i]->OnStarted(success);
  // Silent: the clients just heard the outcome.
  if (success)
    state_ = SESSION_STARTED;
}

void SharedSession::OnStartFailed(tetherm::RemotingStartFailReason reason) {
  DCHECK(thread_checker_.CalledOnValidThread());
  VLOG(1) << "Failed to start remoting:" << reason;
  for (size_t i = 0; i < clients_.size(); ++i)
    clients_[i]->OnStarted(false);
  // Changed without OnSessionStateChanged(), as OnStarted(false) has already told the clients. The
  // next available sink makes the session startable again.
  if (state_ != SESSION_PERMANENTLY_STOPPED)
    state_ = SESSION_UNAVAILABLE;
}

void SharedSession::OnMessageFromSink(const std::vector<uint8_t>& message) {
  DCHECK(thread_checker_.CalledOnValidThread());
  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  // An empty message does parse, since no field is required; it reads as handle 0. Bytes that do
  // not parse end the session for every client.
  if (!rpc->ParseFromArray(message.data(), static_cast<int>(message.size()))) {
    VLOG(1) << "corrupted Rpc message";
    Shutdown();
    return;
  }
  rpc_broker_.ProcessMessageFromRemote(std::move(rpc));
}

void SharedSession::OnStopped(tetherm::RemotingStopReason reason) {
  DCHECK(thread_checker_.CalledOnValidThread());
  VLOG(1) << "Remoting stopped: " << reason;
  // Shutdown() itself sends a Stop(), and the answer to it must not turn the final state back into
  // one that can start again.
  if (state_ == SESSION_PERMANENTLY_STOPPED)
    return;
  UpdateAndNotifyState(SESSION_UNAVAILABLE);
}

void SharedSession::OnConnectionError() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (connection_lost_)
    return;
  VLOG(1) << "Remoting connection lost.";
  // Set before any client is called, so that whatever a client sends from its callback is dropped
  // and not written to the lost pipe.
  connection_lost_ = true;
  sink_capabilities_ = tetherm::RemotingSinkCapabilities::NONE;
  if (state_ == SESSION_PERMANENTLY_STOPPED)
    return;
  // A start in flight will never be answered.
  if (state_ == SESSION_STARTING) {
    for (size_t i = 0; i < clients_.size(); ++i)
      clients_[i]->OnStarted(false);
  }
  // As a stop reported by the service.
  UpdateAndNotifyState(SESSION_UNAVAILABLE);
}

}  // namespace remoting
}  // namespace media
