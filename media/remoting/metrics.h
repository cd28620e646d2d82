#ifndef MEDIA_REMOTING_METRICS_H_
#define MEDIA_REMOTING_METRICS_H_

#include "base/optional.h"
#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/base/channel_layout.h"
#include "media/base/video_codecs.h"
#include "media/remoting/triggers.h"
#include "ui/gfx/geometry/size.h"

namespace media {

struct PipelineMetadata;

namespace remoting {

// The histograms of one media element's remoting sessions: why each started
// and stopped, how long it lasted, and what was remoted. One thread only.
class SessionMetricsRecorder {
 public:
  SessionMetricsRecorder();
  ~SessionMetricsRecorder();

  // WillStartSession opens a session (none may be open), WillStopSession
  // closes it; a stop without an open session records nothing.
  void WillStartSession(StartTrigger trigger);
  void DidStartSession();
  void WillStopSession(StopTrigger trigger);

  // Keeps the configuration; during a session also records what changed.
  void OnPipelineMetadataChanged(const PipelineMetadata& metadata);
  void OnRemotePlaybackDisabled(bool disabled);
  void OnPosterImageDownloaded(base::TimeDelta download_duration, bool success);

 private:
  void RecordAudioConfiguration();
  void RecordVideoConfiguration();
  void RecordTrackConfiguration();

  // Holds a value exactly while a session is open.
  base::Optional<StartTrigger> start_trigger_;
  base::TimeTicks session_start_time_;

  AudioCodec audio_codec_ = kUnknownAudioCodec;
  ChannelLayout channel_layout_ = CHANNEL_LAYOUT_NONE;
  int samples_per_second_ = 0;
  VideoCodec video_codec_ = kUnknownVideoCodec;
  VideoCodecProfile video_profile_ = VIDEO_CODEC_PROFILE_UNKNOWN;
  gfx::Size natural_size_;

  bool remote_playback_disabled_ = false;
};

// The histograms of one courier renderer: how soon the receiver answered
// and played, and the data rates sent to it. One thread only.
class RendererMetricsRecorder {
 public:
  RendererMetricsRecorder();
  ~RendererMetricsRecorder();

  void OnRendererInitialized();
  // Records only the first call.
  void OnEvidenceOfPlayoutAtReceiver();
  void OnAudioRateEstimate(int kilobits_per_second);
  void OnVideoRateEstimate(int kilobits_per_second);

 private:
  const base::TimeTicks construction_time_;
  bool first_playout_recorded_ = false;
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_METRICS_H_
