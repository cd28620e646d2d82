/*
 * Drives the two recorders with made-up events and checks which samples reach the UMA histograms.
 * As those are shared by the whole process, a HistogramDelta takes a snapshot when it is
 * constructed and then reports only what was added since. Its place in a test therefore matters:
 * whatever happens before it is left out of the counts. AudioConfig and Metadata build the
 * pipeline descriptions that the session tests feed in, before or during a session.
 */
#include "media/remoting/metrics.h"

#include <stdint.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/statistics_recorder.h"
#include "media/audio/sample_rates.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_util.h"
#include "media/base/pipeline_metadata.h"
#include "media/base/test_helpers.h"
#include "media/base/video_decoder_config.h"
#include "gtest/gtest.h"

namespace media {
namespace remoting {
namespace {

// Histograms are process-wide and outlive a test: each test counts the
// samples added since it began.
class HistogramDelta {
 public:
  // A histogram is registered only when it is first used, so some may not exist yet. Those get no
  // entry in before_, and all their later samples count as new.
  HistogramDelta() {
    for (const char* name : kNames) {
      if (base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(name))
        before_[name] = histogram->SnapshotSamples();
    }
  }

  // A histogram that was never created counts as 0, so a test can expect no samples without
  // knowing whether an earlier test used it.
  int Total(const std::string& name) const {
    std::unique_ptr<base::HistogramSamples> samples = Delta(name);
    return samples ? samples->TotalCount() : 0;
  }

  // Counts the whole bucket that holds |sample|. For an enumeration that is the exact value; for
  // times and counts, neighbouring values may share the bucket.
  int Count(const std::string& name, int sample) const {
    std::unique_ptr<base::HistogramSamples> samples = Delta(name);
    return samples ? samples->GetCount(sample) : 0;
  }

  // Samples of every remoting histogram together.
  int TotalOfAll() const {
    int total = 0;
    for (const char* name : kNames)
      total += Total(name);
    return total;
  }

 private:
  // Null if the histogram does not exist. The snapshot is a copy, so subtracting from it leaves
  // the real histogram alone.
  std::unique_ptr<base::HistogramSamples> Delta(const std::string& name) const {
    base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(name);
    if (!histogram)
      return nullptr;
    std::unique_ptr<base::HistogramSamples> samples = histogram->SnapshotSamples();
    auto it = before_.find(name);
    // Without an entry nothing is subtracted. That is right for a histogram created after the
    // snapshot, but a name missing from kNames would also count samples of earlier tests.
    if (it != before_.end())
      samples->Subtract(*it->second);
    return samples;
  }

  // A new remoting histogram has to be added here: the constructor takes snapshots of these names
  // only, and TotalOfAll would miss any other.
  static constexpr const char* kNames[] = {
      "Media.Remoting.SessionStartTrigger",
      "Media.Remoting.SessionStopTrigger",
      "Media.Remoting.SessionDuration",
      "Media.Remoting.AllowedByPage",
      "Media.Remoting.PosterDownloadDuration.Success",
      "Media.Remoting.PosterDownloadDuration.Fail",
      "Media.Remoting.AudioCodec",
      "Media.Remoting.AudioChannelLayout",
      "Media.Remoting.AudioSamplesPerSecond",
      "Media.Remoting.AudioSamplesPerSecondUnexpected",
      "Media.Remoting.VideoCodec",
      "Media.Remoting.VideoCodecProfile",
      "Media.Remoting.VideoNaturalWidth",
      "Media.Remoting.VideoAspectRatio",
      "Media.Remoting.TrackConfiguration",
      "Media.Remoting.TimeUntilRemoteInitialized",
      "Media.Remoting.TimeUntilFirstPlayout",
      "Media.Remoting.AudioBitrate",
      "Media.Remoting.VideoBitrate",
  };

  // Samples at construction, by histogram name; only names whose histogram existed then have an
  // entry.
  std::map<std::string, std::unique_ptr<base::HistogramSamples>> before_;
};

// The range-based loops bind a reference to the array, and before C++17 that requires a definition
// outside the class besides the declaration within it.
constexpr const char* HistogramDelta::kNames[];

// Codec, sample format and channel layout are fixed, so between two of these configurations only
// the sample rate can differ.
AudioDecoderConfig AudioConfig(int samples_per_second) {
  return AudioDecoderConfig(kCodecAAC, kSampleFormatS16, CHANNEL_LAYOUT_STEREO,
                            samples_per_second, EmptyExtraData(), Unencrypted());
}

// A track that is left out keeps a default decoder configuration, which is not valid. The natural
// size is set even without video; the recorder then ignores it.
PipelineMetadata Metadata(bool audio, bool video, const gfx::Size& natural_size) {
  PipelineMetadata metadata;
  metadata.has_audio = audio;
  metadata.has_video = video;
  if (audio)
    metadata.audio_decoder_config = AudioConfig(44100);
  if (video)
    metadata.video_decoder_config = TestVideoConfig::Normal();
  metadata.natural_size = natural_size;
  return metadata;
}

// The first stop comes before any session and the last after it was closed, so only the middle one
// counts.
TEST(SessionMetricsRecorderTest, StopWithoutStartRecordsNothing) {
  HistogramDelta delta;
  SessionMetricsRecorder recorder;
  recorder.WillStopSession(EXITED_FULLSCREEN);
  recorder.WillStartSession(ENTERED_FULLSCREEN);
  recorder.WillStopSession(EXITED_FULLSCREEN);
  recorder.WillStopSession(SESSION_LOST);  // a second stop
  EXPECT_EQ(1, delta.Total("Media.Remoting.SessionStopTrigger"));
  EXPECT_EQ(1, delta.Count("Media.Remoting.SessionStopTrigger", EXITED_FULLSCREEN));
  EXPECT_EQ(1, delta.Total("Media.Remoting.SessionDuration"));
  // Stopped before it started: no start trigger.
  EXPECT_EQ(0, delta.Total("Media.Remoting.SessionStartTrigger"));
}

// The expected values are written out as numbers, so renumbering an enumerator fails here.
// Collected samples are stored by number, and a changed value would mix old and new meanings in
// one histogram.
TEST(SessionMetricsRecorderTest, RecordsEachTriggerUnderItsValue) {
  const struct {
    StartTrigger start;
    StopTrigger stop;
    int start_value;
    int stop_value;
  } kCases[] = {
      {ENTERED_FULLSCREEN, EXITED_FULLSCREEN, 1, 3},
      {SINK_AVAILABLE, SESSION_LOST, 4, 1},
      {AUDIO_AND_VIDEO_CODECS_SUPPORTED, AUDIO_AND_VIDEO_CODECS_UNSUPPORTED, 8, 9},
      {REMOTING_CDM_SET, TETHER_PIPE_ERROR, 9, 18},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.start_value);
    // A new snapshot for each case, so that the totals of 1 are not raised by the cases before it.
    HistogramDelta delta;
    SessionMetricsRecorder recorder;
    recorder.WillStartSession(c.start);
    recorder.DidStartSession();
    recorder.WillStopSession(c.stop);
    EXPECT_EQ(1, delta.Count("Media.Remoting.SessionStartTrigger", c.start_value));
    EXPECT_EQ(1, delta.Total("Media.Remoting.SessionStartTrigger"));
    EXPECT_EQ(1, delta.Count("Media.Remoting.SessionStopTrigger", c.stop_value));
    EXPECT_EQ(1, delta.Total("Media.Remoting.SessionStopTrigger"));
    // A session far shorter than the 15-second minimum still has a duration.
    EXPECT_EQ(1, delta.Total("Media.Remoting.SessionDuration"));
  }
}

// Covers all four combinations of tracks; the expected value has 1 for audio and 2 for video,
// added up.
TEST(SessionMetricsRecorderTest, StartRecordsTheKnownTracks) {
  const struct {
    bool audio;
    bool video;
    int track_configuration;
  } kCases[] = {
      {false, false, 0},
      {true, false, 1},
      {false, true, 2},
      {true, true, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.track_configuration);
    HistogramDelta delta;
    SessionMetricsRecorder recorder;
    // Seen while idle: recorded only once the session starts.
    recorder.OnPipelineMetadataChanged(Metadata(c.audio, c.video, gfx::Size(1920, 1080)));
    // Without an open session the configuration is stored and not one of the histograms gets a
    // sample.
    EXPECT_EQ(0, delta.TotalOfAll());
    recorder.WillStartSession(ENTERED_FULLSCREEN);
    recorder.DidStartSession();

    EXPECT_EQ(1, delta.Count("Media.Remoting.TrackConfiguration", c.track_configuration));
    EXPECT_EQ(1, delta.Total("Media.Remoting.TrackConfiguration"));
    // An absent track must leave its histograms untouched rather than record an unknown codec, so
    // the expected count is 0 and not a sample of another value.
    const int audio = c.audio ? 1 : 0;
    EXPECT_EQ(audio, delta.Count("Media.Remoting.AudioCodec", kCodecAAC));
    EXPECT_EQ(audio, delta.Count("Media.Remoting.AudioChannelLayout", CHANNEL_LAYOUT_STEREO));
    EXPECT_EQ(audio, delta.Count("Media.Remoting.AudioSamplesPerSecond", k44100Hz));
    EXPECT_EQ(audio, delta.Total("Media.Remoting.AudioCodec"));
    const int video = c.video ? 1 : 0;
    EXPECT_EQ(video, delta.Count("Media.Remoting.VideoCodec",
                                 TestVideoConfig::Normal().codec()));
    // The unknown profile (-1) lands in the underflow bucket.
    EXPECT_EQ(video, delta.Count("Media.Remoting.VideoCodecProfile",
                                 std::max<int>(0, TestVideoConfig::Normal().profile())));
    // 1920 is a listed width with its own bucket, and 1920 * 100 / 1080 is 177 after truncation.
    EXPECT_EQ(video, delta.Count("Media.Remoting.VideoNaturalWidth", 1920));
    EXPECT_EQ(video, delta.Count("Media.Remoting.VideoAspectRatio", 177));
    EXPECT_EQ(video, delta.Total("Media.Remoting.VideoCodec"));
  }
}

TEST(SessionMetricsRecorderTest, AspectRatio) {
  const struct {
    gfx::Size natural_size;
    int aspect_ratio_100;
  } kCases[] = {
      {gfx::Size(1920, 1080), 177},
      {gfx::Size(640, 480), 133},
      {gfx::Size(1920, 0), 99999},
      // Width times 100 passes the largest int: the bucket past the table.
      {gfx::Size(INT32_MAX, 1), 100000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.natural_size.ToString());
    SessionMetricsRecorder recorder;
    recorder.WillStartSession(ENTERED_FULLSCREEN);
    recorder.DidStartSession();
    // Taken after the session has started, so the metadata below is the only source of samples. It
    // is recorded at once, because the new recorder goes from an unknown codec to a known one
    // within a session.
    HistogramDelta delta;
    recorder.OnPipelineMetadataChanged(Metadata(false, true, c.natural_size));
    // For the widest case the ratio is capped at the largest int, which falls in the bucket that
    // starts at 100000. Looking up 100000 finds it there, apart from the 99999 used for a height
    // of 0.
    EXPECT_EQ(1, delta.Count("Media.Remoting.VideoAspectRatio", c.aspect_ratio_100));
    EXPECT_EQ(1, delta.Total("Media.Remoting.VideoAspectRatio"));
    // Samples are looked up by a value below the largest int.
    EXPECT_EQ(1, delta.Count("Media.Remoting.VideoNaturalWidth",
                             std::min(c.natural_size.width(), INT32_MAX - 1)));
  }
}

// Checks each rate twice: through ToAudioSampleRate directly, then through the recorder. The
// numbers are spelled out because they are the values stored in the histogram.
TEST(SessionMetricsRecorderTest, SampleRates) {
  // -1: not a listed rate; the raw rate goes to the counts histogram.
  const struct {
    int rate;
    int mapped;
  } kCases[] = {
      {8000, 0},   {16000, 1},  {32000, 2},  {48000, 3},  {96000, 4},
      {11025, 5},  {22050, 6},  {44100, 7},  {88200, 8},  {176400, 9},
      {192000, 10}, {24000, 11}, {384000, 12}, {12345, -1}, {44101, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rate);
    // Given a value up front because the call is expected to fail for unlisted rates; the result
    // is compared only when the rate is listed.
    AudioSampleRate asr = k8000Hz;
    EXPECT_EQ(c.mapped >= 0, ToAudioSampleRate(c.rate, &asr));
    if (c.mapped >= 0) {
      EXPECT_EQ(c.mapped, asr);
    }

    HistogramDelta delta;
    SessionMetricsRecorder recorder;
    PipelineMetadata metadata;
    metadata.has_audio = true;
    metadata.audio_decoder_config = AudioConfig(c.rate);
    // Arrives before the session, so it is DidStartSession that records the rate.
    recorder.OnPipelineMetadataChanged(metadata);
    recorder.WillStartSession(STARTED_PLAYING);
    recorder.DidStartSession();
    if (c.mapped >= 0) {
      EXPECT_EQ(1, delta.Count("Media.Remoting.AudioSamplesPerSecond", c.mapped));
      EXPECT_EQ(1, delta.Total("Media.Remoting.AudioSamplesPerSecond"));
      EXPECT_EQ(0, delta.Total("Media.Remoting.AudioSamplesPerSecondUnexpected"));
    } else {
      // The two histograms exclude each other: a rate adds a sample to one and leaves the other as
      // it was.
      EXPECT_EQ(0, delta.Total("Media.Remoting.AudioSamplesPerSecond"));
      EXPECT_EQ(1, delta.Count("Media.Remoting.AudioSamplesPerSecondUnexpected", c.rate));
      EXPECT_EQ(1, delta.Total("Media.Remoting.AudioSamplesPerSecondUnexpected"));
    }
  }
}

TEST(SessionMetricsRecorderTest, InSessionRecordsChangesOnlyButTracksEveryUpdate) {
  SessionMetricsRecorder recorder;
  recorder.WillStartSession(ENTERED_FULLSCREEN);
  recorder.DidStartSession();
  // Placed after DidStartSession, which has already recorded a track sample of 0 for a session
  // without known tracks.
  HistogramDelta delta;
  const PipelineMetadata metadata = Metadata(true, true, gfx::Size(1280, 720));
  recorder.OnPipelineMetadataChanged(metadata);
  recorder.OnPipelineMetadataChanged(metadata);
  EXPECT_EQ(1, delta.Total("Media.Remoting.AudioCodec"));
  EXPECT_EQ(1, delta.Total("Media.Remoting.VideoCodec"));
  // The second, identical update adds no codec sample but does add a track sample, so two updates
  // give two.
  EXPECT_EQ(2, delta.Count("Media.Remoting.TrackConfiguration", 3));

  // A new size is a new video configuration; audio is unchanged.
  recorder.OnPipelineMetadataChanged(Metadata(true, true, gfx::Size(640, 360)));
  EXPECT_EQ(1, delta.Total("Media.Remoting.AudioCodec"));
  EXPECT_EQ(2, delta.Total("Media.Remoting.VideoCodec"));
  EXPECT_EQ(1, delta.Count("Media.Remoting.VideoNaturalWidth", 640));

  // Losing the video records no video configuration, only the tracks.
  recorder.OnPipelineMetadataChanged(Metadata(true, false, gfx::Size()));
  // Still 2: clearing the stored video is not a new configuration. The track sample drops from 3
  // to 1, audio alone.
  EXPECT_EQ(2, delta.Total("Media.Remoting.VideoCodec"));
  EXPECT_EQ(1, delta.Count("Media.Remoting.TrackConfiguration", 1));

  // After the session nothing is recorded.
  recorder.WillStopSession(EXITED_FULLSCREEN);
  // A second snapshot is needed because |delta| already holds the samples of the session above.
  // The new metadata differs from what was stored, so only the closed session can be what keeps it
  // from being recorded.
  HistogramDelta after_stop;
  recorder.OnPipelineMetadataChanged(Metadata(true, true, gfx::Size(1920, 1080)));
  EXPECT_EQ(0, after_stop.TotalOfAll());
}

TEST(SessionMetricsRecorderTest, AllowedByPageRecordsChangesOnly) {
  HistogramDelta delta;
  SessionMetricsRecorder recorder;
  // Playback starts out as not disabled, so this call changes nothing.
  recorder.OnRemotePlaybackDisabled(false);
  EXPECT_EQ(0, delta.Total("Media.Remoting.AllowedByPage"));
  recorder.OnRemotePlaybackDisabled(true);
  recorder.OnRemotePlaybackDisabled(true);
  // Two equal calls give one sample, and it is 0 because the histogram tells whether playback is
  // allowed, not whether it is disabled.
  EXPECT_EQ(1, delta.Count("Media.Remoting.AllowedByPage", 0));
  recorder.OnRemotePlaybackDisabled(false);
  EXPECT_EQ(1, delta.Count("Media.Remoting.AllowedByPage", 1));
  EXPECT_EQ(2, delta.Total("Media.Remoting.AllowedByPage"));
}

TEST(SessionMetricsRecorderTest, PosterDownloadDurationBySuccess) {
  HistogramDelta delta;
  SessionMetricsRecorder recorder;
  recorder.OnPosterImageDownloaded(base::TimeDelta::FromMilliseconds(250), true);
  recorder.OnPosterImageDownloaded(base::TimeDelta::FromMilliseconds(40), false);
  recorder.OnPosterImageDownloaded(base::TimeDelta::FromMilliseconds(90), false);
  // Looks up the bucket that contains 250 ms. The total on the next line makes sure that neither
  // failure was filed as a success.
  EXPECT_EQ(1, delta.Count("Media.Remoting.PosterDownloadDuration.Success", 250));
  EXPECT_EQ(1, delta.Total("Media.Remoting.PosterDownloadDuration.Success"));
  EXPECT_EQ(2, delta.Total("Media.Remoting.PosterDownloadDuration.Fail"));
}

// The recorder is used only moments after its construction, so the delays may be below the 10 ms
// minimum. They still count in the underflow bucket, which is why only totals are checked for
// them.
TEST(RendererMetricsRecorderTest, RecordsFirstPlayoutOnceAndEveryRate) {
  HistogramDelta delta;
  RendererMetricsRecorder recorder;
  recorder.OnRendererInitialized();
  // Evidence of playout can come repeatedly; three calls must leave a single sample, while each
  // rate estimate below adds its own.
  for (int i = 0; i < 3; ++i)
    recorder.OnEvidenceOfPlayoutAtReceiver();
  recorder.OnAudioRateEstimate(128);
  recorder.OnVideoRateEstimate(5000);
  recorder.OnVideoRateEstimate(6000);
  EXPECT_EQ(1, delta.Total("Media.Remoting.TimeUntilRemoteInitialized"));
  EXPECT_EQ(1, delta.Total("Media.Remoting.TimeUntilFirstPlayout"));
  EXPECT_EQ(1, delta.Count("Media.Remoting.AudioBitrate", 128));
  EXPECT_EQ(2, delta.Total("Media.Remoting.VideoBitrate"));
  // A second renderer has its own first playout.
  RendererMetricsRecorder second;
  // The flag belongs to the recorder and not to the process, so the total rises to 2, counted from
  // the same snapshot.
  second.OnEvidenceOfPlayoutAtReceiver();
  EXPECT_EQ(2, delta.Total("Media.Remoting.TimeUntilFirstPlayout"));
}

}  // namespace
}  // namespace remoting
}  // namespace media
