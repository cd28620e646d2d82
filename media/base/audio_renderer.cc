/*
 * Defines the defaulted constructor and destructor of the abstract audio renderer.
 */
#include "media/base/audio_renderer.h"

namespace media {

AudioRenderer::AudioRenderer() = default;

AudioRenderer::~AudioRenderer() = default;

}  // namespace media
