#ifndef MEDIA_AUDIO_AUDIO_DEBUG_FILE_WRITER_H_
#define MEDIA_AUDIO_AUDIO_DEBUG_FILE_WRITER_H_

#include <stdint.h>

#include <atomic>
#include <memory>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/sequence_checker.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"

namespace media {

// Records a copy of an audio stream into a 16-bit PCM WAV file. The client
// only posts work; every file operation runs on the file task runner.
class AudioDebugFileWriter {
 public:
  AudioDebugFileWriter(const AudioParameters& params,
                       scoped_refptr<base::SingleThreadTaskRunner> file_task_runner);
  // Ends a recording in progress as Stop() does; may run on any sequence.
  ~AudioDebugFileWriter();

  // Only 16-bit streams are recorded; Start() does nothing (but log) for
  // other sample sizes, and while a recording is already started.
  void Start(const base::FilePath& file);
  void Stop();
  // Drops `data` while no recording is started.
  void Write(std::unique_ptr<AudioBus> data);
  // True between Start() and Stop(): lets callers skip copying audio.
  bool WillWrite() const;

 private:
  class AudioFileWriter;

  // Posts the deletion to the file task runner, so that it runs after every
  // task already queued for the writer.
  struct OnFileTaskRunnerDeleter {
    OnFileTaskRunnerDeleter();
    explicit OnFileTaskRunnerDeleter(scoped_refptr<base::SingleThreadTaskRunner> task_runner);
    OnFileTaskRunnerDeleter(OnFileTaskRunnerDeleter&&);
    OnFileTaskRunnerDeleter& operator=(OnFileTaskRunnerDeleter&&);
    ~OnFileTaskRunnerDeleter();
    void operator()(const AudioFileWriter* writer) const;
    scoped_refptr<base::SingleThreadTaskRunner> task_runner;
  };
  using AudioFileWriterUniquePtr = std::unique_ptr<AudioFileWriter, OnFileTaskRunnerDeleter>;

  AudioFileWriterUniquePtr file_writer_;
  const AudioParameters params_;
  base::SequenceChecker client_sequence_checker_;
  const scoped_refptr<base::SingleThreadTaskRunner> file_task_runner_;
  // Mirrors whether file_writer_ is set, for WillWrite() on a capture thread.
  std::atomic<bool> will_write_{false};

  DISALLOW_COPY_AND_ASSIGN(AudioDebugFileWriter);
};

// The 44-byte header of a 16-bit PCM WAV file holding |samples| samples.
// Past what 32-bit sizes can say, the data size is clipped to the whole
// frames that fit, so that the header stays valid (an even chunk of whole
// frames): the data beyond shows as trailing junk.
void BuildWavHeader(char* header, int channels, int sample_rate, int64_t samples);

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_DEBUG_FILE_WRITER_H_
