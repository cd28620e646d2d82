#include "media/audio/audio_input_ipc.h"

namespace media {

AudioInputIPCDelegate::~AudioInputIPCDelegate() {}

AudioInputIPC::~AudioInputIPC() {}

}  // namespace media
