#ifndef MEDIA_REMOTING_COURIER_RENDERER_CONTROLLER_H_
#define MEDIA_REMOTING_COURIER_RENDERER_CONTROLLER_H_

#include <memory>

#include "base/callback.h"
#include "base/memory/weak_ptr.h"
#include "media/remoting/interstitial.h"
#include "media/remoting/triggers.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "tether/public/cpp/system/data_pipe.h"

class SkBitmap;

namespace gfx {
class Size;
}

namespace media {
namespace remoting {

class RpcBroker;

// What a CourierRenderer needs of the controller that decided to remote: the
// session's broker, its data streams to the sink, the interstitial and a
// place to report that remoting failed for good. Lives on the main thread;
// the renderer reaches it by tasks bound to a weak pointer.
class CourierRendererController {
 public:
  using DataPipeStartCallback =
      base::Callback<void(tetherm::RemotingDataStreamSenderPtrInfo audio_sender,
                          tetherm::RemotingDataStreamSenderPtrInfo video_sender,
                          tether::ScopedDataPipeProducerHandle audio_producer_handle,
                          tether::ScopedDataPipeProducerHandle video_producer_handle)>;
  using ShowInterstitialCallback = base::Callback<
      void(const SkBitmap& background, const gfx::Size& natural_size, InterstitialType type)>;

  virtual base::WeakPtr<RpcBroker> GetRpcBroker() const = 0;

  // Either pipe may be null. |done| runs before this returns, with invalid
  // values for a missing pipe.
  virtual void StartDataPipe(std::unique_ptr<tether::DataPipe> audio_data_pipe,
                             std::unique_ptr<tether::DataPipe> video_data_pipe,
                             const DataPipeStartCallback& done) = 0;

  // Runs |cb| whenever the picture to show changes, possibly within this
  // call; an empty |cb| stops that.
  virtual void SetShowInterstitialCallback(const ShowInterstitialCallback& cb) = 0;

  virtual void OnRendererFatalError(StopTrigger stop_trigger) = 0;

 protected:
  virtual ~CourierRendererController() = default;
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_COURIER_RENDERER_CONTROLLER_H_
