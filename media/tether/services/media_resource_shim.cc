/*
 * Wraps each remote stream in an adapter and runs the ready callback once the last adapter has
 * reported. Running it leaves the member null, and GetAllStreams takes that null as the sign that
 * the streams may be handed out.
 */
#include "media/tether/services/media_resource_shim.h"

#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"

namespace media {

MediaResourceShim::MediaResourceShim(
    std::vector<tether::InterfacePtr<tetherm::DemuxerStream>> streams,
    const base::Closure& demuxer_ready_cb)
    : demuxer_ready_cb_(demuxer_ready_cb), weak_factory_(this) {
  DCHECK(!demuxer_ready_cb_.is_null());

  // With no adapter to report, the count would never be compared; the posted task also keeps the
  // callback from running inside the constructor.
  if (streams.empty()) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE,
        base::Bind(&MediaResourceShim::OnAllStreamsReady, weak_factory_.GetWeakPtr()));
    return;
  }

  for (auto& stream : streams) {
    streams_.emplace_back(new TetherDemuxerStreamAdapter(
        std::move(stream),
        base::Bind(&MediaResourceShim::OnStreamReady, weak_factory_.GetWeakPtr())));
  }
}

MediaResourceShim::~MediaResourceShim() = default;

std::vector<DemuxerStream*> MediaResourceShim::GetAllStreams() {
  DCHECK(demuxer_ready_cb_.is_null());
  std::vector<DemuxerStream*> result;
  result.reserve(streams_.size());
  for (const auto& stream : streams_)
    result.push_back(stream.get());
  return result;
}

void MediaResourceShim::SetStreamStatusChangeCB(const StreamStatusChangeCB& /* cb */) {
  NOTIMPLEMENTED();
}

void MediaResourceShim::OnStreamReady() {
  if (++streams_ready_ == streams_.size())
    OnAllStreamsReady();
}

void MediaResourceShim::OnAllStreamsReady() {
  // The member is emptied before the callback runs, so the callback itself may already call
  // GetAllStreams.
  base::ResetAndReturn(&demuxer_ready_cb_).Run();
}

}  // namespace media
