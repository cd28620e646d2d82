/*
 * Supplies audio logs whose handlers have empty bodies, so that a manager that takes a log factory
 * can run in tests without recording anything.
 */
#include "media/audio/fake_audio_log_factory.h"

#include <string>

namespace media {
namespace {

class FakeAudioLogImpl : public AudioLog {
 public:
  ~FakeAudioLogImpl() override {}
  void OnCreated(int, const AudioParameters&, const std::string&) override {}
  void OnStarted(int) override {}
  void OnStopped(int) override {}
  void OnClosed(int) override {}
  void OnError(int) override {}
  void OnSetVolume(int, double) override {}
  void OnSwitchOutputDevice(int, const std::string&) override {}
  void OnLogMessage(int, const std::string&) override {}
};

}  // namespace

FakeAudioLogFactory::FakeAudioLogFactory() {}
FakeAudioLogFactory::~FakeAudioLogFactory() {}

// Returns a new log for each call, owned by the caller, whatever the component.
std::unique_ptr<AudioLog> FakeAudioLogFactory::CreateAudioLog(AudioComponent /*component*/) {
  return std::unique_ptr<AudioLog>(new FakeAudioLogImpl());
}

}  // namespace media
