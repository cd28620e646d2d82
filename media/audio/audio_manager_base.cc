#include "media/audio/audio_manager_base.h"

#include <algorithm>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "media/audio/audio_output_dispatcher_impl.h"
#include "media/audio/audio_output_proxy.h"
#include "media/audio/audio_output_resampler.h"
#include "media/audio/fake_audio_input_stream.h"
#include "media/audio/fake_audio_output_stream.h"

namespace media {
namespace {

const int kDefaultMaxOutputStreams = 32;
const int kDefaultMaxInputStreams = 32;

// Only mono to three channels are captured.
const int kMaxInputChannels = 3;

const char kAudioBufferSizeSwitch[] = "audio-buffer-size";

// Idle physical streams are kept this long so that clients reopening at
// once do not reopen the device.
const int kCloseDelaySeconds = 5;


}  // namespace

struct AudioManagerBase::DispatcherParams {
  DispatcherParams(const AudioParameters& input, const AudioParameters& output,
                   const std::string& output_device_id)
      : input_params(input), output_params(output), output_device_id(output_device_id) {}

  AudioParameters input_params;
  AudioParameters output_params;
  std::string output_device_id;
  std::unique_ptr<AudioOutputDispatcher> dispatcher;

  DISALLOW_COPY_AND_ASSIGN(DispatcherParams);
};

// Matches the cached dispatcher of the same configuration as |dispatcher|.
class AudioManagerBase::CompareByParams {
 public:
  explicit CompareByParams(const DispatcherParams* dispatcher) : dispatcher_(dispatcher) {}

  bool operator()(const std::unique_ptr<DispatcherParams>& other) const {
    return dispatcher_->input_params.Equals(other->input_params) &&
           dispatcher_->output_params.Equals(other->output_params) &&
           dispatcher_->output_device_id == other->output_device_id;
  }

 private:
  const DispatcherParams* dispatcher_;
};

AudioManagerBase::AudioManagerBase(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                   scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
                                   AudioLogFactory* audio_log_factory)
    : AudioManager(std::move(task_runner), std::move(worker_task_runner)),
      max_num_output_streams_(kDefaultMaxOutputStreams),
      max_num_input_streams_(kDefaultMaxInputStreams),
      num_output_streams_(0),
      audio_log_factory_(audio_log_factory) {}

AudioManagerBase::~AudioManagerBase() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK_EQ(0, num_output_streams_);
  CHECK(input_streams_.empty());
}

std::string AudioManagerBase::GetAudioInputDeviceModel() {
  return std::string();
}

void AudioManagerBase::ShowAudioInputSettings() {}

void AudioManagerBase::GetAudioInputDeviceDescriptions(
    AudioDeviceDescriptions* device_descriptions) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  AudioDeviceNames names;
  GetAudioInputDeviceNames(&names);
  for (const AudioDeviceName& name : names) {
    const std::string associated = GetAssociatedOutputDeviceID(name.unique_id);
    const std::string group_id =
        associated.empty() ? name.unique_id + "input" : GetGroupIDOutput(associated);
    device_descriptions->emplace_back(name.device_name, name.unique_id, group_id);
  }
}

void AudioManagerBase::GetAudioOutputDeviceDescriptions(
    AudioDeviceDescriptions* device_descriptions) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  AudioDeviceNames names;
  GetAudioOutputDeviceNames(&names);
  for (const AudioDeviceName& name : names) {
    device_descriptions->emplace_back(name.device_name, name.unique_id,
                                      GetGroupIDOutput(name.unique_id));
  }
}

AudioOutputStream* AudioManagerBase::MakeAudioOutputStream(const AudioParameters& params,
                                                           const std::string& device_id,
                                                           const LogCallback& log_callback) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  if (!params.IsValid()) {
    LOG(ERROR) << "Audio parameters are invalid";
    return nullptr;
  }
  if (num_output_streams_ >= max_num_output_streams_) {
    LOG(ERROR) << "Number of opened output audio streams " << num_output_streams_
               << " exceed the max allowed number " << max_num_output_streams_;
    return nullptr;
  }

  AudioOutputStream* stream = nullptr;
  switch (params.format()) {
    case AudioParameters::AUDIO_PCM_LINEAR:
      CHECK(AudioDeviceDescription::IsDefaultDevice(device_id))
          << "AUDIO_PCM_LINEAR supports only the default device.";
      stream = MakeLinearOutputStream(params, log_callback);
      break;
    case AudioParameters::AUDIO_PCM_LOW_LATENCY:
      stream = MakeLowLatencyOutputStream(params, device_id, log_callback);
      break;
    case AudioParameters::AUDIO_FAKE:
      stream = FakeAudioOutputStream::MakeFakeStream(this, params);
      break;
    default:
      // The two formats between low latency and fake are never made here.
      CHECK(params.format() > AudioParameters::AUDIO_FAKE ||
            params.format() < AudioParameters::AUDIO_PCM_LINEAR);
      break;
  }
  if (stream)
    ++num_output_streams_;
  return stream;
}

AudioOutputStream* AudioManagerBase::MakeAudioOutputStreamProxy(const AudioParameters& params,
                                                                const std::string& device_id) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  const std::string output_device_id =
      AudioDeviceDescription::IsDefaultDevice(device_id) ? GetDefaultOutputDeviceID() : device_id;

  AudioParameters output_params(params);
  if (params.format() == AudioParameters::AUDIO_PCM_LOW_LATENCY) {
    output_params = GetPreferredOutputStreamParameters(output_device_id, params);
    if (output_params.IsValid()) {
      // A device effect survives only when it was asked for.
      if (output_params.effects() != params.effects())
        output_params.set_effects(params.effects() & output_params.effects());
    } else {
      LOG(ERROR) << "Invalid audio output parameters received; using fake "
                 << "audio path. Channels: " << output_params.channels() << ", "
                 << "Sample Rate: " << output_params.sample_rate() << ", "
                 << "Bits Per Sample: " << output_params.bits_per_sample()
                 << ", Frames Per Buffer: " << output_params.frames_per_buffer();
      output_params = params;
      output_params.set_format(AudioParameters::AUDIO_FAKE);
    }
  }

  std::unique_ptr<DispatcherParams> entry(
      new DispatcherParams(params, output_params, output_device_id));
  const auto cached = std::find_if(output_dispatchers_.begin(), output_dispatchers_.end(),
                                   CompareByParams(entry.get()));
  if (cached != output_dispatchers_.end())
    return (*cached)->dispatcher->CreateStreamProxy();

  const base::TimeDelta close_delay = base::TimeDelta::FromSeconds(kCloseDelaySeconds);
  // The resampler serves low-latency devices only; a linear request keeps
  // its own parameters on a plain dispatcher.
  if (output_params.format() == AudioParameters::AUDIO_PCM_LOW_LATENCY) {
    entry->dispatcher.reset(
        new AudioOutputResampler(this, params, output_params, output_device_id, close_delay));
  } else {
    entry->dispatcher.reset(
        new AudioOutputDispatcherImpl(this, output_params, output_device_id, close_delay));
  }
  AudioOutputDispatcher* dispatcher = entry->dispatcher.get();
  output_dispatchers_.push_back(std::move(entry));
  return dispatcher->CreateStreamProxy();
}

AudioInputStream* AudioManagerBase::MakeAudioInputStream(const AudioParameters& params,
                                                         const std::string& device_id,
                                                         const LogCallback& log_callback) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  if (!params.IsValid() || params.channels() > kMaxInputChannels || device_id.empty()) {
    LOG(ERROR) << "Audio parameters are invalid for device " << device_id;
    return nullptr;
  }
  if (input_stream_count() >= max_num_input_streams_) {
    LOG(ERROR) << "Number of opened input audio streams " << input_stream_count()
               << " exceed the max allowed number " << max_num_input_streams_;
    return nullptr;
  }
  VLOG(2) << "Creating a new AudioInputStream with buffer size = "
          << params.frames_per_buffer();

  AudioInputStream* stream = nullptr;
  switch (params.format()) {
    case AudioParameters::AUDIO_PCM_LINEAR:
      stream = MakeLinearInputStream(params, device_id, log_callback);
      break;
    case AudioParameters::AUDIO_PCM_LOW_LATENCY:
      stream = MakeLowLatencyInputStream(params, device_id, log_callback);
      break;
    case AudioParameters::AUDIO_FAKE:
      stream = FakeAudioInputStream::MakeFakeStream(this, params);
      break;
    default:
      break;
  }
  if (stream)
    input_streams_.insert(stream);
  return stream;
}

void AudioManagerBase::AddOutputDeviceChangeListener(AudioDeviceListener* listener) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK(listener);
  CHECK(!output_listeners_.HasObserver(listener)) << "Observers can only be added once!";
  output_listeners_.AddObserver(listener);
}

void AudioManagerBase::RemoveOutputDeviceChangeListener(AudioDeviceListener* listener) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK(listener);
  output_listeners_.RemoveObserver(listener);
}

void AudioManagerBase::NotifyAllOutputDeviceChangeListeners() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  VLOG(1) << "Firing OnDeviceChange() notifications.";
  for (AudioDeviceListener& listener : output_listeners_)
    listener.OnDeviceChange();
}

AudioParameters AudioManagerBase::GetDefaultOutputStreamParameters() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return GetPreferredOutputStreamParameters(GetDefaultOutputDeviceID(), AudioParameters());
}

AudioParameters AudioManagerBase::GetOutputStreamParameters(const std::string& device_id) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return GetPreferredOutputStreamParameters(device_id, AudioParameters());
}

AudioParameters AudioManagerBase::GetInputStreamParameters(const std::string& /*device_id*/) {
  CHECK(false) << "Subclasses report their input parameters";
  return AudioParameters();
}

std::string AudioManagerBase::GetAssociatedOutputDeviceID(
    const std::string& /*input_device_id*/) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return std::string();
}

std::unique_ptr<AudioLog> AudioManagerBase::CreateAudioLog(
    AudioLogFactory::AudioComponent component) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return audio_log_factory_->CreateAudioLog(component);
}

void AudioManagerBase::SetMaxStreamCountForTesting(int max_input, int max_output) {
  max_num_input_streams_ = max_input;
  max_num_output_streams_ = max_output;
}

void AudioManagerBase::ReleaseOutputStream(AudioOutputStream* stream) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK(stream);
  CHECK(num_output_streams_ > 0);
  --num_output_streams_;
  delete stream;
}

void AudioManagerBase::ReleaseInputStream(AudioInputStream* stream) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK(stream);
  CHECK(1u == input_streams_.erase(stream));
  delete stream;
}

void AudioManagerBase::Shutdown() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  output_dispatchers_.clear();
  // Close() removes the stream from the set, so step past it first.
  for (auto it = input_streams_.begin(); it != input_streams_.end();) {
    AudioInputStream* stream = *it++;
    stream->Close();
  }
  CHECK(input_streams_.empty());
}

// static
int AudioManagerBase::GetUserBufferSize() {
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  int buffer_size = 0;
  const std::string value = command_line->GetSwitchValueASCII(kAudioBufferSizeSwitch);
  if (base::StringToInt(value, &buffer_size) && buffer_size >= 0)
    return buffer_size;
  return 0;
}

void AudioManagerBase::GetAudioInputDeviceNames(AudioDeviceNames* /*device_names*/) {}

void AudioManagerBase::GetAudioOutputDeviceNames(AudioDeviceNames* /*device_names*/) {}

std::string AudioManagerBase::GetDefaultOutputDeviceID() {
  return std::string();
}

std::string AudioManagerBase::GetGroupIDOutput(const std::string& output_device_id) {
  if (output_device_id == AudioDeviceDescription::kDefaultDeviceId) {
    std::string default_id = GetDefaultOutputDeviceID();
    if (!default_id.empty())
      return default_id;
  }
  return output_device_id;
}

}  // namespace media
