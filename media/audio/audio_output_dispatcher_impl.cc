/*
 * Lends physical streams to proxies and takes them back for reuse. Opening makes sure an idle
 * stream exists and counts the proxy as idle; starting moves a stream from the idle list into the
 * map of playing proxies, and stopping moves it back. The idle count covers proxies that are open
 * but not playing, so count, list and map have to change together. A successful open or start, and
 * each stop or close, restarts the timer that closes the streams still idle after the delay.
 */
#include "media/audio/audio_output_dispatcher_impl.h"

#include "base/bind.h"
#include "base/logging.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_output_proxy.h"

namespace media {

AudioOutputDispatcherImpl::AudioOutputDispatcherImpl(AudioManager* audio_manager,
                                                     const AudioParameters& params,
                                                     const std::string& output_device_id,
                                                     const base::TimeDelta& close_delay)
    : AudioOutputDispatcher(audio_manager, params, output_device_id),
      idle_close_timer_(FROM_HERE_WITH_EXPLICIT_FUNCTION("AudioOutputDispatcherImpl"),
                        close_delay, this, &AudioOutputDispatcherImpl::CloseAllIdleStreams),
      output_log_(audio_manager->CreateAudioLog(AudioLogFactory::AUDIO_OUTPUT_STREAM)),
      weak_ptr_factory_(this) {}

AudioOutputDispatcherImpl::~AudioOutputDispatcherImpl() {
  CHECK(task_runner()->BelongsToCurrentThread());
  // The proxies are not told: their weak pointers go with this object.
  for (const auto& entry : proxy_to_physical_map_)
    StopPhysicalStream(entry.second);
  // The loop above put the playing streams on the idle list, so this call closes those too.
  CloseAllIdleStreams();
  CHECK(idle_streams_.empty());
}

AudioOutputProxy* AudioOutputDispatcherImpl::CreateStreamProxy() {
  CHECK(task_runner()->BelongsToCurrentThread());
  return new AudioOutputProxy(weak_ptr_factory_.GetWeakPtr());
}

bool AudioOutputDispatcherImpl::OpenStream() {
  CHECK(task_runner()->BelongsToCurrentThread());
  // One idle stream serves any number of opened proxies; a further one is made only when a start
  // finds the list empty.
  if (idle_streams_.empty() && !CreateAndOpenStream())
    return false;
  ++idle_proxies_;
  idle_close_timer_.Reset();
  return true;
}

bool AudioOutputDispatcherImpl::StartStream(AudioOutputStream::AudioSourceCallback* callback,
                                            AudioOutputProxy* stream_proxy) {
  CHECK(task_runner()->BelongsToCurrentThread());
  CHECK(proxy_to_physical_map_.find(stream_proxy) == proxy_to_physical_map_.end());
  // The idle stream may have gone to another proxy or been closed by the timer since the open. If
  // a new one fails, the proxy stays counted as idle until it is closed.
  if (idle_streams_.empty() && !CreateAndOpenStream())
    return false;

  AudioOutputStream* physical_stream = idle_streams_.back();
  idle_streams_.pop_back();
  CHECK_GT(idle_proxies_, 0u);
  --idle_proxies_;

  // A reused stream may still have the volume of the last proxy it played for.
  double volume = 0;
  stream_proxy->GetVolume(&volume);
  physical_stream->SetVolume(volume);
  const int stream_id = audio_stream_ids_[physical_stream];
  output_log_->OnSetVolume(stream_id, volume);

  physical_stream->Start(callback);
  output_log_->OnStarted(stream_id);
  proxy_to_physical_map_[stream_proxy] = physical_stream;
  idle_close_timer_.Reset();
  return true;
}

void AudioOutputDispatcherImpl::StopStream(AudioOutputProxy* stream_proxy) {
  CHECK(task_runner()->BelongsToCurrentThread());
  auto it = proxy_to_physical_map_.find(stream_proxy);
  CHECK(it != proxy_to_physical_map_.end());
  StopPhysicalStream(it->second);
  proxy_to_physical_map_.erase(it);
  ++idle_proxies_;
}

void AudioOutputDispatcherImpl::StreamVolumeSet(AudioOutputProxy* stream_proxy, double volume) {
  CHECK(task_runner()->BelongsToCurrentThread());
  auto it = proxy_to_physical_map_.find(stream_proxy);
  // A proxy that is not playing has no stream; its volume is read at the next start.
  if (it == proxy_to_physical_map_.end())
    return;
  it->second->SetVolume(volume);
  output_log_->OnSetVolume(audio_stream_ids_[it->second], volume);
}

void AudioOutputDispatcherImpl::CloseStream(AudioOutputProxy* /*stream_proxy*/) {
  CHECK(task_runner()->BelongsToCurrentThread());
  CHECK_GT(idle_proxies_, 0u);
  // With two idle proxies and two idle streams, this close leaves a count of 1 and closes one
  // stream. The next leaves 0, yet one stream stays until the timer fires.
  --idle_proxies_;
  // Keep a stream for each idle proxy, and one for a quick reopen.
  CloseIdleStreams(std::max(idle_proxies_, static_cast<uint64_t>(1)));
  idle_close_timer_.Reset();
}

void AudioOutputDispatcherImpl::CloseAllIdleStreams() {
  CHECK(task_runner()->BelongsToCurrentThread());
  CloseIdleStreams(0);
}

bool AudioOutputDispatcherImpl::HasOutputProxies() const {
  CHECK(task_runner()->BelongsToCurrentThread());
  return idle_proxies_ || !proxy_to_physical_map_.empty();
}

bool AudioOutputDispatcherImpl::CreateAndOpenStream() {
  const int stream_id = next_stream_id_++;
  // The stream's log callback holds a bare pointer to output_log_, so streams must be closed
  // before that member goes, as the destructor does.
  AudioOutputStream* stream = audio_manager()->MakeAudioOutputStream(
      stream_params(), device_id(),
      base::Bind(&AudioLog::OnLogMessage, base::Unretained(output_log_.get()), stream_id));
  if (!stream)
    return false;
  if (!stream->Open()) {
    stream->Close();
    return false;
  }
  audio_stream_ids_[stream] = stream_id;
  output_log_->OnCreated(stream_id, stream_params(), device_id());
  idle_streams_.push_back(stream);
  return true;
}

void AudioOutputDispatcherImpl::StopPhysicalStream(AudioOutputStream* stream) {
  stream->Stop();
  output_log_->OnStopped(audio_stream_ids_[stream]);
  idle_streams_.push_back(stream);
  idle_close_timer_.Reset();
}

void AudioOutputDispatcherImpl::CloseIdleStreams(size_t keep_alive) {
  // Without this return, the resize below would pad a shorter list with null streams.
  if (idle_streams_.size() <= keep_alive)
    return;
  // The oldest idle streams stay open.
  for (size_t i = keep_alive; i < idle_streams_.size(); ++i) {
    AudioOutputStream* stream = idle_streams_[i];
    stream->Close();
    auto it = audio_stream_ids_.find(stream);
    CHECK(it != audio_stream_ids_.end());
    output_log_->OnClosed(it->second);
    audio_stream_ids_.erase(it);
  }
  idle_streams_.resize(keep_alive);
}

}  // namespace media
