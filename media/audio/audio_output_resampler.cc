/*
 * Lets clients play audio in their own format while the device runs in another. Opening, starting
 * and stopping go to an inner dispatcher that handles the physical streams, and each started proxy
 * gets a converter that sits between the stream and the client's source. Data is pulled: the
 * stream asks the converter for a buffer, and the converter asks the source for as many input
 * buffers as it needs. If the low latency device fails before it has ever opened, a fake output
 * takes its place, and a timer restores the first parameters once all proxies have closed.
 */
#include "media/audio/audio_output_resampler.h"

#include <algorithm>

#include "base/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/sparse_histogram.h"
#include "base/trace_event/trace_event.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_output_proxy.h"
#include "media/audio/sample_rates.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {

// Pulls the client's source at the input parameters and converts what it
// renders to the physical stream's parameters.
class OnMoreDataConverter : public AudioOutputStream::AudioSourceCallback,
                            public AudioConverter::InputCallback {
 public:
  OnMoreDataConverter(const AudioParameters& input_params, const AudioParameters& output_params);
  ~OnMoreDataConverter() override;

  int OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                 int prior_frames_skipped, AudioBus* dest) override;
  void OnError(AudioOutputStream* stream) override;

  void Start(AudioOutputStream::AudioSourceCallback* callback);
  void Stop();

  bool started() const { return source_callback_ != nullptr; }
  bool error_occurred() const { return error_occurred_; }

 private:
  // Called back by audio_converter_ from inside Convert(), not by the stream. The return value is
  // the volume the converter applies to this input.
  double ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) override;

  // Not owned. Null means stopped, and ProvideInput() and OnError() dereference it unchecked, so
  // the stream may call in only between Start() and Stop().
  AudioOutputStream::AudioSourceCallback* source_callback_ = nullptr;
  // Holds the delay of the OnMoreData() call in progress, so that ProvideInput(), which is reached
  // through the converter, can add to it.
  base::TimeDelta current_delay_;
  base::TimeTicks current_delay_timestamp_;
  const int input_sample_rate_;
  AudioConverter audio_converter_;
  // Set by OnError() and cleared by neither Start() nor Stop(), so it can still be read after the
  // source is detached.
  bool error_occurred_ = false;
  const int input_buffer_size_;
  const int output_buffer_size_;

  DISALLOW_COPY_AND_ASSIGN(OnMoreDataConverter);
};

namespace {

// Linear histograms of counts up to 32, as the hardware facts are.
void RecordLinear(const char* name, int sample, int max) {
  // The factory is used because the UMA macros cache one histogram per call site, while the name
  // here changes from call to call. With max + 1 buckets, 0 lands in the underflow bucket, 1 to
  // max - 1 get one each, and max and above share the last.
  base::LinearHistogram::FactoryGet(name, 1, max, max + 1, base::HistogramBase::kFlagUma)
      ->Add(sample);
}

void RecordHardwareFacts(const AudioParameters& params, const char* bits, const char* layout,
                         const char* channels, const char* rate, const char* other_rate) {
  RecordLinear(bits, params.bits_per_sample(), 32);
  RecordLinear(layout, params.channel_layout(), 32);
  RecordLinear(channels, params.channels(), 32);
  AudioSampleRate asr;
  if (ToAudioSampleRate(params.sample_rate(), &asr)) {
    // The limit is one above kAudioSampleRateMax, which keeps that value out of the overflow
    // bucket.
    RecordLinear(rate, asr, kAudioSampleRateMax + 1);
  } else {
    base::Histogram::FactoryGet(other_rate, 1, 1000000, 50, base::HistogramBase::kFlagUma)
        ->Add(params.sample_rate());
  }
}

void RecordStats(const AudioParameters& params) {
  RecordHardwareFacts(params, "Media.HardwareAudioBitsPerChannel",
                      "Media.HardwareAudioChannelLayout", "Media.HardwareAudioChannelCount",
                      "Media.HardwareAudioSamplesPerSecond",
                      "Media.HardwareAudioSamplesPerSecondUnexpected");
}

void RecordFallbackStats(const AudioParameters& params) {
  UMA_HISTOGRAM_BOOLEAN("Media.FallbackToHighLatencyAudioPath", true);
  RecordHardwareFacts(params, "Media.FallbackHardwareAudioBitsPerChannel",
                      "Media.FallbackHardwareAudioChannelLayout",
                      "Media.FallbackHardwareAudioChannelCount",
                      "Media.FallbackHardwareAudioSamplesPerSecond",
                      "Media.FallbackHardwareAudioSamplesPerSecondUnexpected");
}

// How regularly a client is called back when |input| frames are pulled to
// fill |output|: even values mean exactly value / 2 + 1 pulls per output
// buffer, odd values a varying count, -1 a varying buffer split.
int CallbackRegularity(int input_buffer_size, int output_buffer_size) {
  CHECK_NE(0, input_buffer_size);
  CHECK_NE(0, output_buffer_size);
  int value;
  if (input_buffer_size < output_buffer_size) {
    // For example, 128 into 512 gives 2 * 4 - 2 = 6, meaning four pulls. 128 into 480 gives 2 * 3
    // - 2 = 4, and the remainder of 96 makes it 5: three pulls for some buffers, four for others.
    value = 2 * (output_buffer_size / input_buffer_size) - 2;
    if (output_buffer_size % input_buffer_size)
      ++value;
  } else {
    // Equal sizes give 0, as does an input that is an exact multiple, such as 1024 for 512. 768
    // for 512 gives -1.
    value = input_buffer_size % output_buffer_size ? -1 : 0;
  }
  // A ratio of 32 gives 62, or 63 with a remainder; larger ratios all collapse into 63.
  return std::min(value, 63);
}

void RecordCallbackRegularity(const AudioParameters& input_params, int value) {
  const char* name = nullptr;
  switch (input_params.latency_tag()) {
    case 0:
      name = "Media.Audio.Render.BrowserCallbackRegularity.LatencyExactMs";
      break;
    case 1:
      name = "Media.Audio.Render.BrowserCallbackRegularity.LatencyInteractive";
      break;
    case 2:
      name = "Media.Audio.Render.BrowserCallbackRegularity.LatencyRtc";
      break;
    case 3:
      name = "Media.Audio.Render.BrowserCallbackRegularity.LatencyPlayback";
      break;
    default:
      DVLOG(1) << "Latency tag is not set";
      return;
  }
  // A sparse histogram keeps exact values, so -1 is recorded as itself rather than falling into an
  // underflow bucket.
  base::SparseHistogram::FactoryGet(name, base::HistogramBase::kFlagUma)->Add(value);
}


}  // namespace

OnMoreDataConverter::OnMoreDataConverter(const AudioParameters& input_params,
                                         const AudioParameters& output_params)
    : input_sample_rate_(input_params.sample_rate()),
      audio_converter_(input_params, output_params, false),
      input_buffer_size_(input_params.frames_per_buffer()),
      output_buffer_size_(output_params.frames_per_buffer()) {
  RecordCallbackRegularity(input_params,
                           CallbackRegularity(input_buffer_size_, output_buffer_size_));
}

OnMoreDataConverter::~OnMoreDataConverter() {
  // The owner must call Stop() first, since a running stream still holds a pointer to this
  // converter.
  CHECK(!source_callback_);
}

void OnMoreDataConverter::Start(AudioOutputStream::AudioSourceCallback* callback) {
  CHECK(!source_callback_);
  source_callback_ = callback;
  audio_converter_.AddInput(this);
}

void OnMoreDataConverter::Stop() {
  CHECK(source_callback_);
  source_callback_ = nullptr;
  // Drops what the converter buffered, so it never plays after a restart.
  audio_converter_.RemoveInput(this);
}

int OnMoreDataConverter::OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                                    int /*prior_frames_skipped*/, AudioBus* dest) {
  TRACE_EVENT2("audio", "OnMoreDataConverter::OnMoreData", "input buffer size",
               input_buffer_size_, "output buffer size", output_buffer_size_);
  current_delay_ = delay;
  current_delay_timestamp_ = delay_timestamp;
  // Runs ProvideInput() synchronously as often as needed, possibly not at all when enough
  // converted input is still buffered. Both delay fields must be set before this call.
  audio_converter_.Convert(dest);
  // The full size is reported even when the source ran short, because the missing part has been
  // filled with silence.
  return dest->frames();
}

double OnMoreDataConverter::ProvideInput(AudioBus* dest, uint32_t frames_delayed) {
  // Input already queued in the converter plays before this buffer does, so its duration is added.
  // With a 20 ms device delay and 480 frames queued at 48000 Hz, the source is told 30 ms.
  const base::TimeDelta new_delay =
      current_delay_ + AudioTimestampHelper::FramesToTime(frames_delayed, input_sample_rate_);
  const int frames =
      source_callback_->OnMoreData(new_delay, current_delay_timestamp_, 0, dest);
  // If the source delivers 100 of 128 frames, the last 28 are zeroed so stale samples are not
  // played. With no frames at all, the returned volume of 0 mutes the whole buffer instead.
  if (frames > 0 && frames < dest->frames())
    dest->ZeroFramesPartial(frames, dest->frames() - frames);
  return frames > 0 ? 1 : 0;
}

void OnMoreDataConverter::OnError(AudioOutputStream* stream) {
  error_occurred_ = true;
  source_callback_->OnError(stream);
}

// The timer can use an unretained pointer because it is a member and its pending task dies with
// it. initial_output_params_ keeps the requested parameters for use after a fallback has changed
// output_params_.
AudioOutputResampler::AudioOutputResampler(AudioManager* audio_manager,
                                           const AudioParameters& input_params,
                                           const AudioParameters& output_params,
                                           const std::string& output_device_id,
                                           const base::TimeDelta& close_delay)
    : AudioOutputDispatcher(audio_manager, input_params, output_device_id),
      close_delay_(close_delay),
      output_params_(output_params),
      initial_output_params_(output_params),
      reinitialize_timer_(FROM_HERE, close_delay_,
                          base::Bind(&AudioOutputResampler::Reinitialize, base::Unretained(this)),
                          false),
      weak_ptr_factory_(this) {
  CHECK(input_params.IsValid());
  CHECK(output_params.IsValid());
  CHECK_EQ(output_params_.format(), AudioParameters::AUDIO_PCM_LOW_LATENCY);
  RecordStats(output_params);
  Initialize();
}

// Converters must be stopped before the map destroys them, as their destructor checks for it.
AudioOutputResampler::~AudioOutputResampler() {
  for (const auto& item : callbacks_) {
    if (item.second->started())
      StopStreamInternal(item);
  }
}

// Replaces the inner dispatcher with one built for the current output_params_. No converter may
// exist at this point, because each is tied to the output parameters it was created with.
void AudioOutputResampler::Initialize() {
  CHECK(!streams_opened_);
  CHECK(callbacks_.empty());
  inner_dispatcher_.reset(
      new AudioOutputDispatcherImpl(audio_manager(), output_params_, device_id(), close_delay_));
}

void AudioOutputResampler::Reinitialize() {
  CHECK(task_runner()->BelongsToCurrentThread());
  CHECK(streams_opened_);
  // A proxy opened after the timer started: try again at its close.
  if (inner_dispatcher_->HasOutputProxies())
    return;
  TRACE_EVENT0("audio", "AudioOutputResampler::Reinitialize");
  output_params_ = initial_output_params_;
  // Must be cleared before Initialize(), which checks it. This also allows the next OpenStream()
  // to fall back again if the device still fails.
  streams_opened_ = false;
  Initialize();
}

AudioOutputProxy* AudioOutputResampler::CreateStreamProxy() {
  CHECK(task_runner()->BelongsToCurrentThread());
  // The proxy holds a weak pointer, so it may outlive this dispatcher.
  return new AudioOutputProxy(weak_ptr_factory_.GetWeakPtr());
}

bool AudioOutputResampler::OpenStream() {
  CHECK(task_runner()->BelongsToCurrentThread());
  if (inner_dispatcher_->OpenStream()) {
    if (!streams_opened_ &&
        output_params_.format() == AudioParameters::AUDIO_PCM_LOW_LATENCY) {
      UMA_HISTOGRAM_BOOLEAN("Media.FallbackToHighLatencyAudioPath", false);
    }
    streams_opened_ = true;
    return true;
  }

  // Fall back only when the device never worked since (re)initialisation.
  if (output_params_.format() != AudioParameters::AUDIO_PCM_LOW_LATENCY || streams_opened_ ||
      !callbacks_.empty()) {
    return false;
  }

  RecordFallbackStats(output_params_);
  LOG(ERROR) << "Unable to open audio device in high latency mode.  Falling "
             << "back to fake audio output.";
  // The fake output takes the client's own parameters, changing only the format. That format also
  // stops a later failed open from falling back a second time.
  output_params_ = stream_params();
  output_params_.set_format(AudioParameters::AUDIO_FAKE);
  Initialize();
  if (inner_dispatcher_->OpenStream()) {
    streams_opened_ = true;
    return true;
  }
  return false;
}

bool AudioOutputResampler::StartStream(AudioOutputStream::AudioSourceCallback* callback,
                                       AudioOutputProxy* stream_proxy) {
  CHECK(task_runner()->BelongsToCurrentThread());
  // Creates an empty entry on a proxy's first start. The converter then stays until CloseStream(),
  // so a stop and restart reuses it.
  std::unique_ptr<OnMoreDataConverter>& converter = callbacks_[stream_proxy];
  if (!converter)
    converter.reset(new OnMoreDataConverter(stream_params(), output_params_));
  // The source must be attached before the stream starts, since the stream may ask for data at
  // once. A failed start is undone below, leaving the converter stopped but still in the map.
  converter->Start(callback);
  const bool started = inner_dispatcher_->StartStream(converter.get(), stream_proxy);
  if (!started)
    converter->Stop();
  return started;
}

void AudioOutputResampler::StreamVolumeSet(AudioOutputProxy* stream_proxy, double volume) {
  CHECK(task_runner()->BelongsToCurrentThread());
  inner_dispatcher_->StreamVolumeSet(stream_proxy, volume);
}

void AudioOutputResampler::StopStream(AudioOutputProxy* stream_proxy) {
  CHECK(task_runner()->BelongsToCurrentThread());
  auto it = callbacks_.find(stream_proxy);
  CHECK(it != callbacks_.end());
  StopStreamInternal(*it);
}

void AudioOutputResampler::StopStreamInternal(const CallbackMap::value_type& item) {
  OnMoreDataConverter* callback = item.second.get();
  CHECK(callback->started());
  // The stream is stopped before the source is detached; in the reverse order it could still call
  // a converter whose source is null.
  inner_dispatcher_->StopStream(item.first);
  callback->Stop();
  // A stream that reported an error is not reused.
  if (callback->error_occurred())
    inner_dispatcher_->CloseAllIdleStreams();
}

void AudioOutputResampler::CloseStream(AudioOutputProxy* stream_proxy) {
  CHECK(task_runner()->BelongsToCurrentThread());
  // The converter is erased only after the inner dispatcher has let go of the proxy.
  inner_dispatcher_->CloseStream(stream_proxy);
  callbacks_.erase(stream_proxy);
  if (!inner_dispatcher_->HasOutputProxies() && callbacks_.empty() &&
      !output_params_.Equals(initial_output_params_)) {
    // Reached only when the last proxy has closed after a fallback. Reset() restarts the full
    // delay, so each such close postpones the return to the first parameters.
    reinitialize_timer_.Reset();
  }
}

}  // namespace media
