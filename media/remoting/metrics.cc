/*
 * Turns the events of a remoting session and of its renderer into UMA histogram samples.
 * SessionMetricsRecorder keeps the latest audio and video configuration at all times but records
 * it only while a session is open, which is exactly while start_trigger_ holds a value.
 * WillStartSession opens the session, DidStartSession records the trigger and whatever
 * configuration is known by then, and WillStopSession records the end and closes it.
 * RendererMetricsRecorder is independent of that state and measures its delays from its own
 * construction.
 */
#include "media/remoting/metrics.h"

#include <stdint.h>

#include <algorithm>

#include "base/logging.h"
#include "base/macros.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/histogram_macros.h"
#include "media/audio/sample_rates.h"
#include "media/base/pipeline_metadata.h"

namespace media {
namespace remoting {

namespace {

// Natural widths that get a bucket each, in pixels.
const int kVideoWidthBuckets[] = {180,  240,  320,  480,  640,  720,  872,  940, 1280,
                                  1440, 1600, 1760, 1920, 2560, 3840, 7680, 16384};

// Common width:height ratios times 100; the same table as the demuxer's,
// kept here so that the two histograms cannot drift apart silently.
const int kCommonAspectRatios100[] = {100, 115, 133, 137, 143, 150,  155,  160,  166,
                                      175, 177, 185, 200, 210, 220,  221,  235,  237,
                                      240, 255, 259, 266, 276, 293,  400,  1200, 99999};

// An aspect ratio for a frame with no height.
const int kInfiniteRatio = 99999;

// Bits of one sample: 0 is no track, 3 is both. The histogram's bound is therefore 3 + 1, as the
// bound itself is exclusive.
const int kTrackAudio = 1;
const int kTrackVideo = 2;
const int kTrackConfigurationMax = kTrackAudio | kTrackVideo;

}  // namespace

SessionMetricsRecorder::SessionMetricsRecorder() = default;

SessionMetricsRecorder::~SessionMetricsRecorder() = default;

// The session counts as open from here on, before DidStartSession, and its duration is measured
// from this moment.
void SessionMetricsRecorder::WillStartSession(StartTrigger trigger) {
  DCHECK(!start_trigger_);
  start_trigger_ = trigger;
  session_start_time_ = base::TimeTicks::Now();
}

// Needs a preceding WillStartSession, since it reads the trigger stored there. Metadata that
// arrived while idle was kept without being recorded, so it is recorded here; an unknown codec
// stands for a track that is absent or has no valid configuration.
void SessionMetricsRecorder::DidStartSession() {
  UMA_HISTOGRAM_ENUMERATION("Media.Remoting.SessionStartTrigger", start_trigger_.value(),
                            START_TRIGGER_MAX + 1);
  if (audio_codec_ != kUnknownAudioCodec)
    RecordAudioConfiguration();
  if (video_codec_ != kUnknownVideoCodec)
    RecordVideoConfiguration();
  RecordTrackConfiguration();
}

// A session that was opened but never reached DidStartSession still records its stop trigger and
// duration, though no start trigger.
void SessionMetricsRecorder::WillStopSession(StopTrigger trigger) {
  if (!start_trigger_)
    return;
  UMA_HISTOGRAM_ENUMERATION("Media.Remoting.SessionStopTrigger", trigger,
                            STOP_TRIGGER_MAX + 1);
  // Durations outside the range are still counted: one of 3 seconds goes to the underflow bucket.
  UMA_HISTOGRAM_CUSTOM_TIMES("Media.Remoting.SessionDuration",
                             base::TimeTicks::Now() - session_start_time_,
                             base::TimeDelta::FromSeconds(15), base::TimeDelta::FromHours(12),
                             50);
  // Closes the session: later metadata is only stored, a second stop returns early, and the next
  // WillStartSession passes its DCHECK.
  start_trigger_.reset();
}

void SessionMetricsRecorder::OnPipelineMetadataChanged(const PipelineMetadata& metadata) {
  const bool in_session = !!start_trigger_;

  if (metadata.has_audio && metadata.audio_decoder_config.IsValidConfig()) {
    const AudioDecoderConfig& config = metadata.audio_decoder_config;
    // Compared before the fields below are overwritten; afterwards nothing would ever look
    // changed.
    const bool changed = config.codec() != audio_codec_ ||
                         config.channel_layout() != channel_layout_ ||
                         config.samples_per_second() != samples_per_second_;
    audio_codec_ = config.codec();
    channel_layout_ = config.channel_layout();
    samples_per_second_ = config.samples_per_second();
    if (in_session && changed)
      RecordAudioConfiguration();
  } else {
    // Forgetting the track makes the same configuration count as changed when it comes back, so it
    // is recorded again.
    audio_codec_ = kUnknownAudioCodec;
    channel_layout_ = CHANNEL_LAYOUT_NONE;
    samples_per_second_ = 0;
  }

  if (metadata.has_video && metadata.video_decoder_config.IsValidConfig()) {
    const VideoDecoderConfig& config = metadata.video_decoder_config;
    // The size compared is the pipeline's natural size, not the one in the decoder configuration,
    // so a resize alone counts as a change.
    const bool changed = config.codec() != video_codec_ || config.profile() != video_profile_ ||
                         metadata.natural_size != natural_size_;
    video_codec_ = config.codec();
    video_profile_ = config.profile();
    natural_size_ = metadata.natural_size;
    if (in_session && changed)
      RecordVideoConfiguration();
  } else {
    video_codec_ = kUnknownVideoCodec;
    video_profile_ = VIDEO_CODEC_PROFILE_UNKNOWN;
    natural_size_ = gfx::Size();
  }

  // Recorded on every update during a session, changed or not, and after both codecs are up to
  // date, because the sample is derived from them.
  if (in_session)
    RecordTrackConfiguration();
}

// The flag starts out false, so a first call with false records nothing. The sample is the
// opposite of the argument: disabling records 0, enabling again records 1.
void SessionMetricsRecorder::OnRemotePlaybackDisabled(bool disabled) {
  if (disabled == remote_playback_disabled_)
    return;
  UMA_HISTOGRAM_BOOLEAN("Media.Remoting.AllowedByPage", !disabled);
  remote_playback_disabled_ = disabled;
}

void SessionMetricsRecorder::OnPosterImageDownloaded(base::TimeDelta download_duration,
                                                     bool success) {
  // A function and not the UMA macro, because the name varies: the macro keeps the histogram it
  // first looked up at a call site, and successes and failures would end up in the same one.
  base::UmaHistogramCustomTimes(success ? "Media.Remoting.PosterDownloadDuration.Success"
                                        : "Media.Remoting.PosterDownloadDuration.Fail",
                                download_duration, base::TimeDelta::FromMilliseconds(10),
                                base::TimeDelta::FromSeconds(30), 50);
}

void SessionMetricsRecorder::RecordAudioConfiguration() {
  UMA_HISTOGRAM_ENUMERATION("Media.Remoting.AudioCodec", audio_codec_, kAudioCodecMax + 1);
  UMA_HISTOGRAM_ENUMERATION("Media.Remoting.AudioChannelLayout", channel_layout_,
                            CHANNEL_LAYOUT_MAX + 1);
  AudioSampleRate asr;
  // The enumeration has a bucket only for listed rates. Any other, such as 44101, goes as a raw
  // number to a separate histogram instead of being lost.
  if (ToAudioSampleRate(samples_per_second_, &asr)) {
    UMA_HISTOGRAM_ENUMERATION("Media.Remoting.AudioSamplesPerSecond", asr,
                              kAudioSampleRateMax + 1);
  } else {
    UMA_HISTOGRAM_COUNTS("Media.Remoting.AudioSamplesPerSecondUnexpected", samples_per_second_);
  }
}

void SessionMetricsRecorder::RecordVideoConfiguration() {
  UMA_HISTOGRAM_ENUMERATION("Media.Remoting.VideoCodec", video_codec_, kVideoCodecMax + 1);
  UMA_HISTOGRAM_ENUMERATION("Media.Remoting.VideoCodecProfile", video_profile_,
                            VIDEO_CODEC_PROFILE_MAX + 1);
  // ArrayToCustomRanges adds a boundary one above each listed value, so 1920 has a bucket to
  // itself and 1921 to 2559 share the next.
  UMA_HISTOGRAM_CUSTOM_ENUMERATION(
      "Media.Remoting.VideoNaturalWidth", natural_size_.width(),
      base::CustomHistogram::ArrayToCustomRanges(kVideoWidthBuckets,
                                                 arraysize(kVideoWidthBuckets)));
  // In 64 bits, saturated: a file's natural width times 100 can pass the
  // largest int.
  int aspect_ratio_100 = kInfiniteRatio;
  // The division truncates, as the table's entries do: 1920x1080 gives 177 and 640x480 gives 133.
  // A height of 0 skips it and keeps 99999, which has its own bucket; larger ratios fall in the
  // one above, from 100000.
  if (natural_size_.height()) {
    const int64_t ratio =
        static_cast<int64_t>(natural_size_.width()) * 100 / natural_size_.height();
    aspect_ratio_100 = static_cast<int>(std::min<int64_t>(ratio, INT32_MAX));
  }
  UMA_HISTOGRAM_CUSTOM_ENUMERATION(
      "Media.Remoting.VideoAspectRatio", aspect_ratio_100,
      base::CustomHistogram::ArrayToCustomRanges(kCommonAspectRatios100,
                                                 arraysize(kCommonAspectRatios100)));
}

// Reads the stored codecs, so callers must update both before calling it.
void SessionMetricsRecorder::RecordTrackConfiguration() {
  int config = 0;
  if (audio_codec_ != kUnknownAudioCodec)
    config |= kTrackAudio;
  if (video_codec_ != kUnknownVideoCodec)
    config |= kTrackVideo;
  UMA_HISTOGRAM_ENUMERATION("Media.Remoting.TrackConfiguration", config,
                            kTrackConfigurationMax + 1);
}

RendererMetricsRecorder::RendererMetricsRecorder()
    : construction_time_(base::TimeTicks::Now()) {}

RendererMetricsRecorder::~RendererMetricsRecorder() = default;

// Counted from this object's construction, so the recorder should be created together with the
// renderer it measures. Unlike the first playout, there is no guard: each call adds a sample.
void RendererMetricsRecorder::OnRendererInitialized() {
  UMA_HISTOGRAM_CUSTOM_TIMES("Media.Remoting.TimeUntilRemoteInitialized",
                             base::TimeTicks::Now() - construction_time_,
                             base::TimeDelta::FromMilliseconds(10),
                             base::TimeDelta::FromSeconds(30), 50);
}

void RendererMetricsRecorder::OnEvidenceOfPlayoutAtReceiver() {
  if (first_playout_recorded_)
    return;
  UMA_HISTOGRAM_CUSTOM_TIMES("Media.Remoting.TimeUntilFirstPlayout",
                             base::TimeTicks::Now() - construction_time_,
                             base::TimeDelta::FromMilliseconds(10),
                             base::TimeDelta::FromSeconds(30), 50);
  // Later evidence would only measure how long playback has been going on, so the flag keeps it
  // out for the life of this recorder.
  first_playout_recorded_ = true;
}

// Every estimate is a sample. A rate of 0 goes to the underflow bucket and one of 1024 or more to
// the overflow bucket.
void RendererMetricsRecorder::OnAudioRateEstimate(int kilobits_per_second) {
  UMA_HISTOGRAM_CUSTOM_COUNTS("Media.Remoting.AudioBitrate", kilobits_per_second, 1, 1024, 50);
}

void RendererMetricsRecorder::OnVideoRateEstimate(int kilobits_per_second) {
  UMA_HISTOGRAM_CUSTOM_COUNTS("Media.Remoting.VideoBitrate", kilobits_per_second, 1, 16384,
                              50);
}

}  // namespace remoting
}  // namespace media
