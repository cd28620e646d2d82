#include "media/remoting/fake_courier_renderer_controller.h"

#include <utility>

#include "skia/include/core/SkBitmap.h"

namespace media {
namespace remoting {

FakeCourierRendererController::FakeCourierRendererController(
    scoped_refptr<SharedSession> session,
    const gfx::Size& natural_size)
    : session_(std::move(session)), natural_size_(natural_size), weak_factory_(this) {}

FakeCourierRendererController::~FakeCourierRendererController() = default;

void FakeCourierRendererController::ShowInterstitial(InterstitialType type) {
  if (!show_interstitial_cb_.is_null())
    show_interstitial_cb_.Run(SkBitmap(), natural_size_, type);
}

base::WeakPtr<RpcBroker> FakeCourierRendererController::GetRpcBroker() const {
  return session_->rpc_broker()->GetWeakPtr();
}

void FakeCourierRendererController::StartDataPipe(
    std::unique_ptr<tether::DataPipe> audio_data_pipe,
    std::unique_ptr<tether::DataPipe> video_data_pipe,
    const DataPipeStartCallback& done) {
  session_->StartDataPipe(std::move(audio_data_pipe), std::move(video_data_pipe), done);
}

void FakeCourierRendererController::SetShowInterstitialCallback(
    const ShowInterstitialCallback& cb) {
  show_interstitial_cb_ = cb;
  ShowInterstitial(BETWEEN_SESSIONS);
}

void FakeCourierRendererController::OnRendererFatalError(StopTrigger stop_trigger) {
  fatal_errors_.push_back(stop_trigger);
}

}  // namespace remoting
}  // namespace media
