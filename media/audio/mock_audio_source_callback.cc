/*
 * Defines the mock's constructor and destructor out of line, once.
 */
#include "media/audio/mock_audio_source_callback.h"

namespace media {

MockAudioSourceCallback::MockAudioSourceCallback() {}
MockAudioSourceCallback::~MockAudioSourceCallback() {}

}  // namespace media
