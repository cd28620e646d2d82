/*
 * Records generated audio through a real file thread and reads the WAV files back from disk. The
 * fixture makes the source samples from the test parameters, feeds them to the writer one buffer
 * at a time, and waits for the file thread to drain before it opens the result, because the header
 * is completed there only after the recording ends. Other tests cover the writer's lifetime,
 * rejected starts and failed opens. The header builder is also tested alone, with sizes too large
 * to record.
 */
#include "media/audio/audio_debug_file_writer.h"

#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/bind.h"
#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/message_loop/message_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/test_helpers.h"

namespace media {

namespace {

const int kWavHeaderSize = 44;
const int kPcmEncoding = 1;
const int kBytesPerSample = 2;

// Goes through uint8_t because char may be signed, and a byte of 0x80 or more would then spread
// its sign over the result.
uint16_t ReadLE2(const char* buf) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(buf);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t ReadLE4(const char* buf) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(buf);
  // The top byte is made unsigned before the shift, since as an int it could run into the sign
  // bit.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// Run as a task on the file thread, it holds back the tasks queued behind it until the event is
// signalled.
void WaitOn(base::WaitableEvent* event) {
  event->Wait();
}

}  // namespace

// Channel layout, sample rate, frames per buffer, number of writes.
using AudioDebugFileWriterTestData = std::tuple<ChannelLayout, int, int, int>;

class AudioDebugFileWriterTest
    : public testing::TestWithParam<AudioDebugFileWriterTestData> {
 public:
  AudioDebugFileWriterTest()
      : file_thread_("FileThread"),
        params_(AudioParameters::AUDIO_PCM_LINEAR,
                std::get<0>(GetParam()),
                std::get<1>(GetParam()),
                kBytesPerSample * 8,
                std::get<2>(GetParam())),
        writes_(std::get<3>(GetParam())),
        source_samples_(params_.frames_per_buffer() * params_.channels() * writes_) {
    file_thread_.StartAndWaitForTesting();
    // A ramp over the whole 16-bit range, so every sample is distinct.
    const int step = source_samples_ ? 65535 / source_samples_ : 0;
    source_interleaved_.resize(source_samples_);
    for (int i = 0; i < source_samples_; ++i)
      source_interleaved_[i] = static_cast<int16_t>(-32768 + i * step);
  }

 protected:
  void CreateWriter() {
    debug_writer_.reset(new AudioDebugFileWriter(params_, file_thread_.task_runner()));
  }

  void DoDebugRecording() {
    const int samples_per_buffer = params_.frames_per_buffer() * params_.channels();
    for (int i = 0; i < writes_; ++i) {
      std::unique_ptr<AudioBus> bus = AudioBus::Create(params_);
      // Buffer |i| starts |i| whole buffers into the source: with 441 mono samples per buffer, the
      // third one starts at index 882. With no writes the loop never indexes the empty vector.
      bus->FromInterleaved(&source_interleaved_[i * samples_per_buffer],
                           params_.frames_per_buffer(), kBytesPerSample);
      debug_writer_->Write(std::move(bus));
    }
  }

  // Every task posted to the file thread before this one, the finalisation
  // of the last recording included, has run when it returns.
  void WaitForRecordingCompletion() {
    WaitableMessageLoopEvent event;
    file_thread_.task_runner()->PostTask(FROM_HERE, event.GetClosure());
    event.RunAndWait();
  }

  // An ASSERT here ends only this helper, so callers that go on must look at HasFailure().
  void VerifyRecording(const base::FilePath& path) {
    base::File file(path, base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
    ASSERT_TRUE(file.IsValid());
    const int64_t length = file.GetLength();

    char header[kWavHeaderSize];
    ASSERT_EQ(kWavHeaderSize, file.Read(0, header, kWavHeaderSize));
    const uint32_t data_size = source_samples_ * kBytesPerSample;
    const int block_align = params_.channels() * kBytesPerSample;

    EXPECT_EQ("RIFF", std::string(header, 4));
    ASSERT_GT(length, 8);
    // Tied to the real file length as well as to the expected size below, so missing or extra
    // bytes both show. One buffer of 441 mono samples gives 882 data bytes, a file of 926 and a
    // RIFF size of 918.
    EXPECT_EQ(length - 8, ReadLE4(header + 4));
    EXPECT_EQ(data_size + kWavHeaderSize - 8, ReadLE4(header + 4));
    EXPECT_EQ("WAVEfmt ", std::string(header + 8, 8));
    EXPECT_EQ(16u, ReadLE4(header + 16));
    EXPECT_EQ(kPcmEncoding, ReadLE2(header + 20));
    EXPECT_EQ(params_.channels(), ReadLE2(header + 22));
    EXPECT_EQ(static_cast<uint32_t>(params_.sample_rate()), ReadLE4(header + 24));
    EXPECT_EQ(static_cast<uint32_t>(params_.sample_rate() * block_align), ReadLE4(header + 28));
    EXPECT_EQ(block_align, ReadLE2(header + 32));
    EXPECT_EQ(kBytesPerSample * 8, ReadLE2(header + 34));
    EXPECT_EQ("data", std::string(header + 36, 4));
    EXPECT_EQ(data_size, ReadLE4(header + 40));

    // A recording without writes is a header alone, with no samples to compare.
    if (source_samples_ == 0)
      return;
    std::vector<int16_t> result(source_samples_);
    const int read = file.Read(kWavHeaderSize, reinterpret_cast<char*>(result.data()),
                               source_samples_ * kBytesPerSample);
    // The read asks for just the expected samples, so it matches the rest of the file only if
    // nothing is missing or left over.
    ASSERT_EQ(length - kWavHeaderSize, read);
    for (int i = 0; i < source_samples_; ++i) {
      // The samples pass through the floats of an AudioBus and back, so a rounding difference of 1
      // is accepted.
      EXPECT_LE(std::abs(source_interleaved_[i] - result[i]), 1)
          << "i = " << i << " source " << source_interleaved_[i] << " result " << result[i];
      // Stops at the first mismatch instead of logging thousands. A failed header check above ends
      // the loop after one sample too.
      if (HasFailure())
        break;
    }
  }

  void FinishAndVerify(const base::FilePath& path) {
    WaitForRecordingCompletion();
    VerifyRecording(path);
    if (HasFailure()) {
      LOG(ERROR) << "Test failed; keeping recording(s) at [" << path.value() << "].";
      return;
    }
    EXPECT_TRUE(base::DeleteFile(path, false));
  }

  void RecordAndVerifyOnce() {
    base::FilePath path;
    // This creates the file, and the recording then truncates and reuses it.
    ASSERT_TRUE(base::CreateTemporaryFile(&path));
    debug_writer_->Start(path);
    DoDebugRecording();
    debug_writer_->Stop();
    FinishAndVerify(path);
  }

  // Declared before debug_writer_ and so destroyed after it: a writer still alive at teardown
  // posts its last task to this thread.
  base::Thread file_thread_;
  // Lets the test thread run a loop while it waits for the file thread in
  // WaitForRecordingCompletion().
  base::MessageLoop message_loop_;
  std::unique_ptr<AudioDebugFileWriter> debug_writer_;
  // The order of the next three matters: members are initialised as declared, and source_samples_
  // is computed from the two before it.
  const AudioParameters params_;
  const int writes_;
  const int source_samples_;
  std::vector<int16_t> source_interleaved_;
};

// A fixture name of its own lets these tests run with a single parameter set instead of all those
// of the recording test.
class AudioDebugFileWriterBehavioralTest : public AudioDebugFileWriterTest {};

TEST_P(AudioDebugFileWriterTest, WaveRecordingTest) {
  CreateWriter();
  RecordAndVerifyOnce();
}

TEST_P(AudioDebugFileWriterBehavioralTest, DeletedBeforeRecordingFinishedOnFileThread) {
  CreateWriter();
  base::FilePath path;
  ASSERT_TRUE(base::CreateTemporaryFile(&path));

  // Hold the file thread so that nothing of the recording runs before the
  // client object is gone.
  base::WaitableEvent wait_for_deletion(base::WaitableEvent::ResetPolicy::MANUAL,
                                        base::WaitableEvent::InitialState::NOT_SIGNALED);
  file_thread_.task_runner()->PostTask(FROM_HERE,
                                       base::Bind(&WaitOn, base::Unretained(&wait_for_deletion)));
  debug_writer_->Start(path);
  DoDebugRecording();
  // Destroys the client without Stop(). The opening, the writes and the deletion of the inner
  // writer are all still queued, and none of them may touch the client object.
  debug_writer_.reset();
  // Has to come before the wait below, which would otherwise never end with the file thread
  // blocked.
  wait_for_deletion.Signal();

  FinishAndVerify(path);
}

// With an empty path the open fails on the file thread, after Start() has returned. The queued
// writes and the final deletion must then cope with an invalid file; getting to the end is the
// whole check.
TEST_P(AudioDebugFileWriterBehavioralTest, FileCreationError) {
  CreateWriter();
  debug_writer_->Start(base::FilePath());
  DoDebugRecording();
  debug_writer_.reset();
  WaitForRecordingCompletion();
}

// Each Start() after a Stop() makes a new inner writer, so the sample count of the first recording
// must not leak into the second header.
TEST_P(AudioDebugFileWriterBehavioralTest, StartStopStartStop) {
  CreateWriter();
  RecordAndVerifyOnce();
  RecordAndVerifyOnce();
}

TEST_P(AudioDebugFileWriterBehavioralTest, WillWriteOnlyWhileRecording) {
  CreateWriter();
  EXPECT_FALSE(debug_writer_->WillWrite());
  base::FilePath path;
  ASSERT_TRUE(base::CreateTemporaryFile(&path));
  debug_writer_->Start(path);
  EXPECT_TRUE(debug_writer_->WillWrite());
  debug_writer_->Stop();
  EXPECT_FALSE(debug_writer_->WillWrite());
  // Dropped: no recording is started.
  debug_writer_->Write(AudioBus::Create(params_));
  WaitForRecordingCompletion();
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(path, &size));
  // Only the header is there: it is written on opening and again at the same place on deletion,
  // and the dropped buffer adds nothing.
  EXPECT_EQ(kWavHeaderSize, size);
  EXPECT_TRUE(base::DeleteFile(path, false));
}

TEST_P(AudioDebugFileWriterBehavioralTest, OtherSampleSizesAreNotRecorded) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // A path in a new directory, since CreateTemporaryFile() would create the file whose absence is
  // checked below.
  const base::FilePath path = dir.GetPath().AppendASCII("recording.wav");
  for (int bits : {8, 24, 32}) {
    SCOPED_TRACE(bits);
    AudioParameters params = params_;
    params.Reset(params_.format(), params_.channel_layout(), params_.sample_rate(), bits,
                 params_.frames_per_buffer());
    debug_writer_.reset(new AudioDebugFileWriter(params, file_thread_.task_runner()));
    // Returns before an inner writer exists, so neither the sample size CHECK nor the opening of
    // the file is reached.
    debug_writer_->Start(path);
    EXPECT_FALSE(debug_writer_->WillWrite());
    debug_writer_->Write(AudioBus::Create(params));
    debug_writer_->Stop();
    debug_writer_.reset();
    WaitForRecordingCompletion();
    EXPECT_FALSE(base::PathExists(path));
  }
}

TEST_P(AudioDebugFileWriterBehavioralTest, SecondStartKeepsTheFirstRecording) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath first = dir.GetPath().AppendASCII("first.wav");
  const base::FilePath second = dir.GetPath().AppendASCII("second.wav");
  CreateWriter();
  debug_writer_->Start(first);
  // Logs an error and returns, leaving the first inner writer in place. The second path is never
  // opened.
  debug_writer_->Start(second);
  EXPECT_TRUE(debug_writer_->WillWrite());
  DoDebugRecording();
  debug_writer_->Stop();
  WaitForRecordingCompletion();
  VerifyRecording(first);
  EXPECT_FALSE(base::PathExists(second));
}

// No inner writer was made, so nothing is posted to the file thread.
TEST_P(AudioDebugFileWriterBehavioralTest, DestroyNotStarted) {
  CreateWriter();
  debug_writer_.reset();
}

TEST_P(AudioDebugFileWriterBehavioralTest, DestroyStarted) {
  CreateWriter();
  base::FilePath path;
  ASSERT_TRUE(base::CreateTemporaryFile(&path));
  debug_writer_->Start(path);
  // Destruction alone must finish the file, as Stop() would; without buffers that leaves the 44
  // header bytes.
  debug_writer_.reset();
  WaitForRecordingCompletion();
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(path, &size));
  EXPECT_EQ(kWavHeaderSize, size);
  EXPECT_TRUE(base::DeleteFile(path, false));
}

TEST(WavHeaderTest, SizesPastThirtyTwoBitsAreClippedAndTheHeaderStaysValid) {
  const auto le32 = [](const char* p) {
    uint32_t v = 0;
    // Starts from the last byte, the most significant one, and shifts the others in below it.
    for (int i = 3; i >= 0; --i)
      v = (v << 8) | static_cast<uint8_t>(p[i]);
    return v;
  };
  // The RIFF size (data + 36) must fit in 32 bits, which leaves at most
  // 0xFFFFFFDB data bytes; the clip keeps whole frames below that.
  const struct {
    int channels;
    // Counted over all channels: 1000 stereo samples are 500 frames and 2000 bytes.
    int64_t samples;
    // The size after the clip. In stereo, 0x7FFFFFEC samples are exactly 0xFFFFFFD8 bytes and just
    // fit, while 0x7FFFFFEE would need 0xFFFFFFDC and are cut back to the same size.
    uint32_t data_size;
  } kCases[] = {
      {2, 0, 0},
      {2, 1000, 2000},
      {2, 0x7FFFFFEC, 0xFFFFFFD8},
      {2, 0x7FFFFFEE, 0xFFFFFFD8},
      {2, int64_t{1} << 40, 0xFFFFFFD8},
      {1, 0x7FFFFFED, 0xFFFFFFDA},
      {1, 0x80000000, 0xFFFFFFDA},
      {3, 0x80000000, 0xFFFFFFD8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.samples << " samples");
    char header[44];
    BuildWavHeader(header, c.channels, 48000, c.samples);
    EXPECT_EQ(0, memcmp(header, "RIFF", 4));
    // The sum cannot wrap: the largest size in the table, 0xFFFFFFDA, gives 0xFFFFFFFE.
    EXPECT_EQ(c.data_size + 36, le32(header + 4));
    EXPECT_EQ(0, memcmp(header + 36, "data", 4));
    EXPECT_EQ(c.data_size, le32(header + 40));
    // A frame is two bytes per channel, so the size must divide evenly even after a clip; three
    // channels need a multiple of 6.
    EXPECT_EQ(0u, c.data_size % (c.channels * 2));
  }
}

// The last number is the count of writes; 0 covers a recording that holds nothing but its header.
INSTANTIATE_TEST_SUITE_P(
    AudioDebugFileWriterTest,
    AudioDebugFileWriterTest,
    testing::Values(std::make_tuple(CHANNEL_LAYOUT_MONO, 44100, 441, 0),
                    std::make_tuple(CHANNEL_LAYOUT_MONO, 44100, 441, 1),
                    std::make_tuple(CHANNEL_LAYOUT_MONO, 44100, 441, 100),
                    std::make_tuple(CHANNEL_LAYOUT_MONO, 48000, 480, 100),
                    std::make_tuple(CHANNEL_LAYOUT_STEREO, 44100, 441, 100),
                    std::make_tuple(CHANNEL_LAYOUT_STEREO, 48000, 480, 1500)));

INSTANTIATE_TEST_SUITE_P(AudioDebugFileWriterBehavioralTest,
                        AudioDebugFileWriterBehavioralTest,
                        testing::Values(std::make_tuple(CHANNEL_LAYOUT_MONO, 44100, 441, 100)));

}  // namespace media
