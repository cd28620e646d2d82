/*
 * Keeps a process-wide pointer, neither owned nor locked, to the audio system registered last.
 */
#include "media/audio/audio_system.h"

#include "base/logging.h"

namespace media {

namespace {

AudioSystem* g_last_created = nullptr;

}  // namespace

AudioSystem::~AudioSystem() {}

// static
AudioSystem* AudioSystem::Get() {
  return g_last_created;
}

// static
void AudioSystem::SetInstance(AudioSystem* audio_system) {
  CHECK(audio_system);
  LOG_IF(WARNING, g_last_created) << "Multiple instances of AudioSystem detected";
  g_last_created = audio_system;
}

// static
void AudioSystem::ClearInstance(const AudioSystem* audio_system) {
  CHECK(audio_system);
  // An older instance going away must not unregister a newer one. Clearing the registered one
  // leaves null, not its predecessor.
  if (g_last_created != audio_system)
    LOG(WARNING) << "Multiple instances of AudioSystem detected";
  else
    g_last_created = nullptr;
}

}  // namespace media
