/*
 * Declares a stateless log factory for managers that must be given one although nobody reads the
 * events; each log belongs to the caller, not to the factory.
 */
#ifndef MEDIA_AUDIO_FAKE_AUDIO_LOG_FACTORY_H_
#define MEDIA_AUDIO_FAKE_AUDIO_LOG_FACTORY_H_

#include <memory>

#include "base/macros.h"
#include "media/audio/audio_logging.h"

namespace media {

// Makes logs that ignore every notification.
class FakeAudioLogFactory : public AudioLogFactory {
 public:
  FakeAudioLogFactory();
  std::unique_ptr<AudioLog> CreateAudioLog(AudioComponent component) override;
  ~FakeAudioLogFactory() override;

 private:
  DISALLOW_COPY_AND_ASSIGN(FakeAudioLogFactory);
};

}  // namespace media

#endif  // MEDIA_AUDIO_FAKE_AUDIO_LOG_FACTORY_H_
