/*
 * Lets tests set gmock expectations on the calls an output stream makes to its audio source.
 */
#ifndef MEDIA_AUDIO_MOCK_AUDIO_SOURCE_CALLBACK_H_
#define MEDIA_AUDIO_MOCK_AUDIO_SOURCE_CALLBACK_H_

#include "base/macros.h"
#include "media/audio/audio_io.h"
#include "gmock/gmock.h"

namespace media {

class MockAudioSourceCallback : public AudioOutputStream::AudioSourceCallback {
 public:
  MockAudioSourceCallback();
  ~MockAudioSourceCallback() override;

  // Returns 0 unless the test sets an action, gmock's default for an int.
  MOCK_METHOD4(OnMoreData, int(base::TimeDelta, base::TimeTicks, int, AudioBus*));
  MOCK_METHOD1(OnError, void(AudioOutputStream* stream));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockAudioSourceCallback);
};

}  // namespace media

#endif  // MEDIA_AUDIO_MOCK_AUDIO_SOURCE_CALLBACK_H_
