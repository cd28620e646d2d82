/*
 * Produces captured audio from a generated or file source instead of a device. Control calls run
 * on the manager's task runner, while each worker tick has the source fill the one bus and passes
 * that bus to the callback. The two sides share callback_, which is set before the worker starts
 * and cleared after it stops. Stop() must therefore come before Close() on a started stream.
 */
#include "media/audio/fake_audio_input_stream.h"

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "media/audio/audio_manager_base.h"
#include "media/audio/simple_sources.h"
#include "media/base/media_switches.h"

namespace media {

// static
AudioInputStream* FakeAudioInputStream::MakeFakeStream(AudioManagerBase* manager,
                                                       const AudioParameters& params) {
  return new FakeAudioInputStream(manager, params);
}

FakeAudioInputStream::FakeAudioInputStream(AudioManagerBase* manager,
                                           const AudioParameters& params)
    : audio_manager_(manager),
      fake_audio_worker_(manager->GetWorkerTaskRunner(), params),
      params_(params),
      audio_bus_(AudioBus::Create(params)) {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
}

FakeAudioInputStream::~FakeAudioInputStream() {
  // Only Stop() clears callback_, so this catches a started stream that is destroyed without it.
  CHECK(!callback_);
}

bool FakeAudioInputStream::Open() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  // The bus must begin as silence, because ReadAudioFromSource() sends it on even when the source
  // has written nothing.
  audio_bus_->Zero();
  return true;
}

void FakeAudioInputStream::Start(AudioInputCallback* callback) {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  // Set before the worker starts, since the first tick CHECKs it.
  callback_ = callback;
  // Unretained relies on the destructor's CHECK: the stream cannot go away before Stop() has ended
  // the ticks.
  fake_audio_worker_.Start(
      base::Bind(&FakeAudioInputStream::ReadAudioFromSource, base::Unretained(this)));
}

void FakeAudioInputStream::Stop() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  // No tick runs once the worker has stopped, so the callback can go.
  fake_audio_worker_.Stop();
  callback_ = nullptr;
}

void FakeAudioInputStream::Close() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  CHECK(!callback_);
  // The manager takes the stream back here, so this has to be the last step.
  audio_manager_->ReleaseInputStream(this);
}

double FakeAudioInputStream::GetMaxVolume() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  return 1.0;
}

void FakeAudioInputStream::SetVolume(double /*volume*/) {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
}

double FakeAudioInputStream::GetVolume() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  return 1.0;
}

bool FakeAudioInputStream::SetAutomaticGainControl(bool /*enabled*/) {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  return false;
}

bool FakeAudioInputStream::GetAutomaticGainControl() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  return false;
}

bool FakeAudioInputStream::IsMuted() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  return false;
}

void FakeAudioInputStream::ReadAudioFromSource() {
  CHECK(audio_manager_->GetWorkerTaskRunner()->BelongsToCurrentThread());
  CHECK(callback_);
  // Choosing at the tick rather than in the constructor puts the source's creation on the worker
  // runner, as ChooseSource() requires.
  if (!audio_source_)
    audio_source_ = ChooseSource();
  // The bus goes out as the source left it, whatever count it reports.
  audio_source_->OnMoreData(base::TimeDelta(), base::TimeTicks::Now(), 0, audio_bus_.get());
  // The volume of 1.0 agrees with what GetVolume() reports.
  callback_->OnData(this, audio_bus_.get(), 0, 1.0);
}

std::unique_ptr<AudioOutputStream::AudioSourceCallback> FakeAudioInputStream::ChooseSource() {
  CHECK(audio_manager_->GetWorkerTaskRunner()->BelongsToCurrentThread());
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  if (!command_line->HasSwitch(switches::kUseFileForFakeAudioCapture))
    return std::unique_ptr<AudioOutputStream::AudioSourceCallback>(new BeepingSource(params_));

  // Pieces are trimmed and empty ones dropped: "a.wav % noloop" gives "a.wav" and "noloop", while
  // "a.wav%" gives just the file and so loops. A value of "%" leaves no piece at all and fails the
  // CHECK below.
  const std::vector<std::string> parameters =
      base::SplitString(command_line->GetSwitchValueASCII(switches::kUseFileForFakeAudioCapture),
                        "%", base::kTrimWhitespace, base::kSplitNonEmpty);
  CHECK(parameters.size() > 0) << "You must pass <file>[%noloop] to  --"
                               << switches::kUseFileForFakeAudioCapture << ".";
  const base::FilePath path(parameters[0]);
  bool looping = true;
  if (parameters.size() == 2) {
    CHECK(parameters[1] == "noloop") << "Unknown parameter " << parameters[1] << " to "
                                     << switches::kUseFileForFakeAudioCapture << ".";
    looping = false;
  }
  return std::unique_ptr<AudioOutputStream::AudioSourceCallback>(
      new FileSource(params_, path, looping));
}

}  // namespace media
