#ifndef MEDIA_BASE_MOCK_AUDIO_RENDERER_SINK_H_
#define MEDIA_BASE_MOCK_AUDIO_RENDERER_SINK_H_

#include <string>

#include "base/macros.h"
#include "gmock/gmock.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/output_device_info.h"

namespace media {

// A mock device-switching sink with a fixed device description. It keeps
// the render callback it was given so that a test can drive it.
class MockAudioRendererSink : public SwitchableAudioRendererSink {
 public:
  MockAudioRendererSink();
  MockAudioRendererSink(const std::string& device_id, OutputDeviceStatus device_status);

  MOCK_METHOD0(Start, void());
  MOCK_METHOD0(Stop, void());
  MOCK_METHOD0(Pause, void());
  MOCK_METHOD0(Play, void());
  MOCK_METHOD1(SetVolume, bool(double volume));
  MOCK_METHOD0(CurrentThreadIsRenderingThread, bool());

  void Initialize(const AudioParameters& params, RenderCallback* renderer) override;
  OutputDeviceInfo GetOutputDeviceInfo() override;

  // Answers at once with the description's status; the device stays.
  void SwitchOutputDevice(const std::string& device_id, const url::Origin& security_origin,
                          const OutputDeviceStatusCB& callback) override;

  RenderCallback* callback() { return callback_; }

 protected:
  ~MockAudioRendererSink() override;

 private:
  RenderCallback* callback_;
  OutputDeviceInfo output_device_info_;

  DISALLOW_COPY_AND_ASSIGN(MockAudioRendererSink);
};

}  // namespace media

#endif  // MEDIA_BASE_MOCK_AUDIO_RENDERER_SINK_H_
