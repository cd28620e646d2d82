#ifndef MEDIA_REMOTING_FAKE_COURIER_RENDERER_CONTROLLER_H_
#define MEDIA_REMOTING_FAKE_COURIER_RENDERER_CONTROLLER_H_

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/remoting/courier_renderer_controller.h"
#include "media/remoting/rpc_broker.h"
#include "media/remoting/shared_session.h"
#include "ui/gfx/geometry/size.h"

namespace media {
namespace remoting {

// A controller that remotes over |session| whatever happens: it hands out
// the session's broker and data streams, shows the interstitial of
// |natural_size| as soon as a callback is installed, as a controller does,
// and keeps the fatal errors it is told of.
class FakeCourierRendererController : public CourierRendererController {
 public:
  FakeCourierRendererController(scoped_refptr<SharedSession> session,
                                const gfx::Size& natural_size);
  ~FakeCourierRendererController() override;

  RpcBroker* rpc_broker() { return session_->rpc_broker(); }
  base::WeakPtr<FakeCourierRendererController> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  const std::vector<StopTrigger>& fatal_errors() const { return fatal_errors_; }

  // Shows the interstitial again with |type|, as a session change would.
  void ShowInterstitial(InterstitialType type);

  // CourierRendererController implementation.
  base::WeakPtr<RpcBroker> GetRpcBroker() const override;
  void StartDataPipe(std::unique_ptr<tether::DataPipe> audio_data_pipe,
                     std::unique_ptr<tether::DataPipe> video_data_pipe,
                     const DataPipeStartCallback& done) override;
  void SetShowInterstitialCallback(const ShowInterstitialCallback& cb) override;
  void OnRendererFatalError(StopTrigger stop_trigger) override;

 private:
  const scoped_refptr<SharedSession> session_;
  const gfx::Size natural_size_;
  ShowInterstitialCallback show_interstitial_cb_;
  std::vector<StopTrigger> fatal_errors_;
  base::WeakPtrFactory<FakeCourierRendererController> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(FakeCourierRendererController);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_FAKE_COURIER_RENDERER_CONTROLLER_H_
