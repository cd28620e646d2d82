/*
 * Implements the parts of the test sink that carry state, leaving the playback controls to gmock.
 * callback() is null until Initialize() has run, and the description built at construction decides
 * what a device switch reports.
 */
#include "media/base/mock_audio_renderer_sink.h"

namespace media {

MockAudioRendererSink::MockAudioRendererSink()
    : MockAudioRendererSink(std::string(), OUTPUT_DEVICE_STATUS_OK) {}

// The audio parameters are the same whatever the status, so a sink with a failing device still
// describes a format.
MockAudioRendererSink::MockAudioRendererSink(const std::string& device_id,
                                             OutputDeviceStatus device_status)
    : callback_(nullptr),
      output_device_info_(device_id, device_status,
                          AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO,
                                          8000, 16, 1)) {}

MockAudioRendererSink::~MockAudioRendererSink() = default;

void MockAudioRendererSink::Initialize(const AudioParameters& /*params*/,
                                       RenderCallback* renderer) {
  // A borrowed pointer: the renderer must outlive its use through callback().
  callback_ = renderer;
}

OutputDeviceInfo MockAudioRendererSink::GetOutputDeviceInfo() {
  return output_device_info_;
}

void MockAudioRendererSink::SwitchOutputDevice(const std::string& /*device_id*/,
                                               const url::Origin& /*security_origin*/,
                                               const OutputDeviceStatusCB& callback) {
  // Runs inside the call, so the caller must be ready for re-entry.
  callback.Run(output_device_info_.device_status());
}

}  // namespace media
