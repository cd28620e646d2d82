#ifndef MEDIA_TETHER_SERVICES_MEDIA_RESOURCE_SHIM_H_
#define MEDIA_TETHER_SERVICES_MEDIA_RESOURCE_SHIM_H_

#include <stddef.h>

#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/memory/weak_ptr.h"
#include "media/base/media_resource.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/services/tether_demuxer_stream_adapter.h"
#include "tether/public/cpp/bindings/interface_ptr.h"

namespace media {

// A MediaResource of one TetherDemuxerStreamAdapter per remote stream,
// ready once every adapter is: when each has its Initialize reply or has
// lost its remote stream (such a stream keeps the type UNKNOWN).
class MediaResourceShim : public MediaResource {
 public:
  // |streams| comes from a peer and may be empty: the shim is then ready
  // at once, in a later task.
  MediaResourceShim(std::vector<tether::InterfacePtr<tetherm::DemuxerStream>> streams,
                    const base::Closure& demuxer_ready_cb);
  MediaResourceShim(const MediaResourceShim&) = delete;
  MediaResourceShim& operator=(const MediaResourceShim&) = delete;
  ~MediaResourceShim() override;

  // MediaResource; only once ready. The shim keeps the streams.
  std::vector<DemuxerStream*> GetAllStreams() override;
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) override;

 private:
  void OnStreamReady();
  void OnAllStreamsReady();

  base::Closure demuxer_ready_cb_;
  std::vector<std::unique_ptr<TetherDemuxerStreamAdapter>> streams_;
  size_t streams_ready_ = 0;
  base::WeakPtrFactory<MediaResourceShim> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_MEDIA_RESOURCE_SHIM_H_
