#ifndef MEDIA_REMOTING_SHARED_SESSION_H_
#define MEDIA_REMOTING_SHARED_SESSION_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/threading/thread_checker.h"
#include "media/remoting/rpc_broker.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/interface_ptr.h"
#include "tether/public/cpp/bindings/interface_request.h"
#include "tether/public/cpp/system/data_pipe.h"

namespace media {
namespace remoting {

// The one remoting session of a media element, shared by the renderer
// controller and the remoting CDM controller. It speaks to the remoter
// service over tether, keeps the session state, tells its clients of every
// change, and owns the RPC broker through which all remote-playback
// messages pass. Lives on the thread that created it.
class SharedSession : public tetherm::RemotingSource,
                      public base::RefCountedThreadSafe<SharedSession> {
 public:
  // The numbers appear in logs and test output: never renumber.
  enum SessionState {
    SESSION_UNAVAILABLE = 0,
    SESSION_CAN_START = 1,
    SESSION_STARTING = 2,
    SESSION_STARTED = 3,
    SESSION_STOPPING = 4,
    SESSION_PERMANENTLY_STOPPED = 5,
  };

  // The session never deletes a client.
  class Client {
   public:
    // The answer to this client's start request, or the outcome of a start
    // another client began.
    virtual void OnStarted(bool success) = 0;
    // Read the new state through state().
    virtual void OnSessionStateChanged() = 0;

   protected:
    ~Client() = default;
  };

  using DataPipeStartCallback =
      base::Callback<void(tetherm::RemotingDataStreamSenderPtrInfo audio,
                          tetherm::RemotingDataStreamSenderPtrInfo video,
                          tether::ScopedDataPipeProducerHandle audio_handle,
                          tether::ScopedDataPipeProducerHandle video_handle)>;

  SharedSession(tetherm::RemotingSourceRequest source_request, tetherm::RemoterPtr remoter);

  SessionState state() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return state_;
  }
  tetherm::RemotingSinkCapabilities sink_capabilities() const { return sink_capabilities_; }
  RpcBroker* rpc_broker() { return &rpc_broker_; }

  // A client is registered once, and only outside a notification.
  void AddClient(Client* client);
  void RemoveClient(Client* client);

  // The answer comes through |client|'s OnStarted, at once or later.
  void StartRemoting(Client* client);
  void StopRemoting(Client* client);

  // Opens the data streams to the sink; either pipe may be null. Runs
  // |done_callback| before returning, with unbound senders and invalid
  // handles for a missing stream.
  void StartDataPipe(std::unique_ptr<tether::DataPipe> audio_data_pipe,
                     std::unique_ptr<tether::DataPipe> video_data_pipe,
                     const DataPipeStartCallback& done_callback);

  // Ends the session for good.
  void Shutdown();

  // The broker's transport.
  void SendMessageToSink(std::unique_ptr<std::vector<uint8_t>> message);

  // tetherm::RemotingSource implementation.
  void OnSinkAvailable(tetherm::RemotingSinkCapabilities capabilities) override;
  void OnSinkGone() override;
  void OnStarted() override;
  void OnStartFailed(tetherm::RemotingStartFailReason reason) override;
  void OnMessageFromSink(const std::vector<uint8_t>& message) override;
  void OnStopped(tetherm::RemotingStopReason reason) override;

 protected:
  friend class base::RefCountedThreadSafe<SharedSession>;
  ~SharedSession() override;

 private:
  // Moves to |state| and, when it changed, tells every client.
  void UpdateAndNotifyState(SessionState state);

  // Either pipe to the service closed: nobody will answer or call again.
  void OnConnectionError();

  RpcBroker rpc_broker_;
  tether::Binding<tetherm::RemotingSource> binding_;
  tetherm::RemoterPtr remoter_;
  tetherm::RemotingSinkCapabilities sink_capabilities_ = tetherm::RemotingSinkCapabilities::NONE;
  SessionState state_ = SESSION_UNAVAILABLE;
  std::vector<Client*> clients_;
  // After a lost connection no sink report is believed: the service that
  // would start remoting is unreachable.
  bool connection_lost_ = false;
  base::ThreadChecker thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(SharedSession);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_SHARED_SESSION_H_
