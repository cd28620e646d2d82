/*
 * Streams audio into a WAV file whose header can only be completed when the recording ends. The
 * client object checks its calls and posts the opening, each buffer and finally the deletion of an
 * inner writer to the file task runner. That runner's first-in, first-out order is what lets the
 * tasks hold raw pointers to the inner writer. The inner writer starts the file with a header for
 * zero samples, appends interleaved samples while counting them, and rewrites the header from its
 * destructor.
 */
#include "media/audio/audio_debug_file_writer.h"

#include <algorithm>
#include <cstring>

#include "base/bind.h"
#include "base/logging.h"

namespace media {

namespace {

const int kBytesPerSample = 2;
const int kWavHeaderSize = 44;
// The largest data size for which the RIFF size (data size + 36) still fits
// in 32 bits.
const uint32_t kMaxDataSize = 0xFFFFFFFF - (kWavHeaderSize - 8);

// kMaxDataSize is odd: a clip there would end the data chunk inside a
// sample. The clip keeps whole frames of |channels|.
int64_t MaxWholeFrameDataSize(int channels) {
  // Taking at least one channel keeps the division below from being by zero. With three channels a
  // frame is 6 bytes, and 0xFFFFFFDB rounds down to 0xFFFFFFD8.
  const int64_t block_align = std::max(channels, 1) * kBytesPerSample;
  return kMaxDataSize / block_align * block_align;
}

// Shifting makes the result independent of the host's byte order: 44100 (0xAC44) is stored as 44
// AC.
void WriteLE16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

void WriteLE32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// |header| must have room for 44 bytes, and |samples| counts the values of all channels together.
// For 1000 samples of 48000 Hz stereo the data size is 2000, the RIFF size 2036, the block 4 bytes
// and the byte rate 192000.
void BuildWavHeader(char* header, int channels, int sample_rate, int64_t samples) {
  const int64_t bytes = samples * kBytesPerSample;
  // The limit is applied in 64 bits, before the cast: cast alone, 0x80000000 samples (2^32 bytes)
  // would become a size of 0.
  const uint32_t data_size =
      static_cast<uint32_t>(std::min(bytes, MaxWholeFrameDataSize(channels)));
  const int block_align = channels * kBytesPerSample;
  memcpy(header, "RIFF", 4);
  WriteLE32(header + 4, data_size + kWavHeaderSize - 8);
  memcpy(header + 8, "WAVEfmt ", 8);
  WriteLE32(header + 16, 16);
  WriteLE16(header + 20, 1);  // Integer PCM.
  WriteLE16(header + 22, static_cast<uint16_t>(channels));
  WriteLE32(header + 24, static_cast<uint32_t>(sample_rate));
  WriteLE32(header + 28, static_cast<uint32_t>(sample_rate * block_align));
  WriteLE16(header + 32, static_cast<uint16_t>(block_align));
  WriteLE16(header + 34, kBytesPerSample * 8);
  memcpy(header + 36, "data", 4);
  WriteLE32(header + 40, data_size);
}

// Owns the file; lives on, and dies on, the file task runner.
class AudioDebugFileWriter::AudioFileWriter {
 public:
  static AudioFileWriterUniquePtr Create(
      const base::FilePath& file_name,
      const AudioParameters& params,
      scoped_refptr<base::SingleThreadTaskRunner> task_runner);

  ~AudioFileWriter();

  void Write(const AudioBus* data);

 private:
  AudioFileWriter(const AudioParameters& params,
                  scoped_refptr<base::SingleThreadTaskRunner> task_runner);

  void CreateRecordingFile(const base::FilePath& file_name);
  void WriteHeader();

  base::File file_;
  // Values written over all channels, not frames. A long recording can pass what 32 bits hold.
  int64_t samples_ = 0;
  const AudioParameters params_;
  // Scratch space for Write(), kept between calls and replaced only when a larger buffer arrives.
  std::unique_ptr<int16_t[]> interleaved_data_;
  int interleaved_data_size_ = 0;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  DISALLOW_COPY_AND_ASSIGN(AudioFileWriter);
};

// Runs on the client's sequence, so it only builds the object and leaves the opening of the file
// to the runner. The deleter gets that same runner, which puts the deletion behind the opening.
AudioDebugFileWriter::AudioFileWriterUniquePtr AudioDebugFileWriter::AudioFileWriter::Create(
    const base::FilePath& file_name,
    const AudioParameters& params,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  AudioFileWriterUniquePtr writer(new AudioFileWriter(params, task_runner),
                                  OnFileTaskRunnerDeleter(task_runner));
  // Unretained is safe: the writer's deletion is posted to the same runner
  // after this task.
  task_runner->PostTask(FROM_HERE, base::Bind(&AudioFileWriter::CreateRecordingFile,
                                              base::Unretained(writer.get()), file_name));
  return writer;
}

AudioDebugFileWriter::AudioFileWriter::AudioFileWriter(
    const AudioParameters& params,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : params_(params), task_runner_(std::move(task_runner)) {
  // Start() turns other sample sizes away before it gets here.
  CHECK_EQ(params.bits_per_sample(), kBytesPerSample * 8);
}

// The count is final by now, because the deletion was queued behind the last Write(). A file that
// never opened gets no header.
AudioDebugFileWriter::AudioFileWriter::~AudioFileWriter() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (file_.IsValid())
    WriteHeader();
}

void AudioDebugFileWriter::AudioFileWriter::Write(const AudioBus* data) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (!file_.IsValid())
    return;

  // A stereo buffer of 441 frames is 882 values, or 1764 bytes.
  const int data_size = data->channels() * data->frames();
  if (!interleaved_data_ || interleaved_data_size_ < data_size) {
    interleaved_data_.reset(new int16_t[data_size]);
    interleaved_data_size_ = data_size;
  }
  samples_ += data_size;
  data->ToInterleaved(data->frames(), kBytesPerSample, interleaved_data_.get());
  file_.WriteAtCurrentPos(reinterpret_cast<const char*>(interleaved_data_.get()),
                          data_size * kBytesPerSample);
}

// Empties any file already at the path and writes a header for zero samples, which reserves the
// first 44 bytes. If opening fails, file_ stays invalid and the later writes return early.
void AudioDebugFileWriter::AudioFileWriter::CreateRecordingFile(
    const base::FilePath& file_name) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!file_.IsValid());

  file_.Initialize(file_name, base::File::FLAG_CREATE_OR_TRUNCATE | base::File::FLAG_WRITE);
  if (file_.IsValid()) {
    WriteHeader();
    return;
  }
  PLOG(ERROR) << "Could not open debug recording file, error=" << file_.error_details();
}

void AudioDebugFileWriter::AudioFileWriter::WriteHeader() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (!file_.IsValid())
    return;

  const int64_t bytes = samples_ * kBytesPerSample;
  const int64_t max_data_size = MaxWholeFrameDataSize(params_.channels());
  if (LOG_IS_ON(WARNING) && bytes > max_data_size) {
    LOG(WARNING) << "Number of samples is too large and will be clipped by Wave header,"
                 << " all the data above " << max_data_size << " bytes will appear as junk";
  }
  char header[kWavHeaderSize];
  BuildWavHeader(header, params_.channels(), params_.sample_rate(), samples_);
  // A positional write keeps the append position; the seek puts it back past
  // the header for the placeholder case.
  file_.Write(0, header, kWavHeaderSize);
  file_.Seek(base::File::SEEK_FROM_BEGIN, kWavHeaderSize);
}

// This deleter has no runner, which is fine while file_writer_ is null, as unique_ptr does not
// call its deleter then. Start() moves in one that has a runner.
AudioDebugFileWriter::OnFileTaskRunnerDeleter::OnFileTaskRunnerDeleter() = default;
AudioDebugFileWriter::OnFileTaskRunnerDeleter::OnFileTaskRunnerDeleter(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : task_runner(std::move(task_runner)) {}
AudioDebugFileWriter::OnFileTaskRunnerDeleter::OnFileTaskRunnerDeleter(
    OnFileTaskRunnerDeleter&&) = default;
AudioDebugFileWriter::OnFileTaskRunnerDeleter&
AudioDebugFileWriter::OnFileTaskRunnerDeleter::operator=(OnFileTaskRunnerDeleter&&) = default;
AudioDebugFileWriter::OnFileTaskRunnerDeleter::~OnFileTaskRunnerDeleter() = default;

void AudioDebugFileWriter::OnFileTaskRunnerDeleter::operator()(
    const AudioFileWriter* writer) const {
  task_runner->DeleteSoon(FROM_HERE, writer);
}

AudioDebugFileWriter::AudioDebugFileWriter(
    const AudioParameters& params,
    scoped_refptr<base::SingleThreadTaskRunner> file_task_runner)
    : params_(params), file_task_runner_(std::move(file_task_runner)) {
  // The object may be built on one sequence and used on another; the checker binds again at the
  // next checked call.
  client_sequence_checker_.DetachFromSequence();
}

AudioDebugFileWriter::~AudioDebugFileWriter() {
  // The deleter posts the file writer's deletion, which finalises the file.
}

void AudioDebugFileWriter::Start(const base::FilePath& file) {
  DCHECK(client_sequence_checker_.CalledOnValidSequence());
  if (params_.bits_per_sample() != kBytesPerSample * 8) {
    LOG(ERROR) << "Debug recording of a " << params_.bits_per_sample()
               << "-bit stream is not supported";
    return;
  }
  if (file_writer_) {
    LOG(ERROR) << "Debug recording is already started";
    return;
  }
  // The file is not open yet at this point. A failure to open it shows only in the log, and
  // WillWrite() turns true regardless.
  file_writer_ = AudioFileWriter::Create(file, params_, file_task_runner_);
  will_write_ = true;
}

void AudioDebugFileWriter::Stop() {
  DCHECK(client_sequence_checker_.CalledOnValidSequence());
  // The flag drops before the writer is given up. The reset then queues the final header behind
  // the buffers already posted, and detaching lets the next recording start on another sequence.
  will_write_ = false;
  file_writer_.reset();
  client_sequence_checker_.DetachFromSequence();
}

void AudioDebugFileWriter::Write(std::unique_ptr<AudioBus> data) {
  DCHECK(client_sequence_checker_.CalledOnValidSequence());
  if (!file_writer_)
    return;
  // The bus is owned by the task and destroyed with it.
  file_task_runner_->PostTask(
      FROM_HERE, base::Bind(&AudioFileWriter::Write, base::Unretained(file_writer_.get()),
                            base::Owned(data.release())));
}

// Has no sequence check, since it reads nothing but the atomic flag.
bool AudioDebugFileWriter::WillWrite() const {
  return will_write_;
}

}  // namespace media
