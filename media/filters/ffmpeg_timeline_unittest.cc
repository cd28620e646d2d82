// The timeline files' cases beyond what FFmpeg's records say of them (those
// are compared in ffmpeg_reference_unittest.cc): a seek with a read pending,
// an oversized RIFF tag, and one WebM file played from a file and through
// Media Source.

#include <stdint.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/files/file_util.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_demuxer_host.h"
#include "media/base/test_data_util.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame.h"
#include "media/filters/chunk_demuxer.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/filters/file_data_source.h"
#include "media/filters/vpx_video_decoder.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

using ::testing::NiceMock;

namespace media {

namespace {

// The status is written before the quit, so it is in place when the waiting Run() returns. |out|
// is a plain pointer, usually to a caller's local, which must live until the callback has run.
void SaveStatusAndQuit(base::Closure quit, PipelineStatus* out, PipelineStatus status) {
  *out = status;
  quit.Run();
}

// The first three arguments are bound by the caller; the stream supplies the last two. An aborted
// read overwrites |buffer_out| with null, so no older buffer is left behind.
void SaveRead(base::Closure quit, DemuxerStream::Status* status_out,
              scoped_refptr<DecoderBuffer>* buffer_out, DemuxerStream::Status status,
              const scoped_refptr<DecoderBuffer>& buffer) {
  *status_out = status;
  *buffer_out = buffer;
  quit.Run();
}

void IgnoreTracks(std::unique_ptr<MediaTracks>) {}

void IgnoreInitData(EmeInitDataType, const std::vector<uint8_t>&) {}

// Quits no loop, unlike the two savers above: callers run the loop until idle and then look
// whether the value changed.
void SaveBool(bool* out, bool value) {
  *out = value;
}

void SaveDecodeStatus(DecodeStatus* out, DecodeStatus status) {
  *out = status;
}

void AddAudio(std::vector<scoped_refptr<AudioBuffer>>* out,
              const scoped_refptr<AudioBuffer>& buffer) {
  out->push_back(buffer);
}

void AddVideo(std::vector<scoped_refptr<VideoFrame>>* out,
              const scoped_refptr<VideoFrame>& frame) {
  out->push_back(frame);
}

// The peak resident size of this process, from the kernel.
int64_t PeakResidentBytes() {
  // VmHWM is a high-water mark, not current use, so memory that was taken and freed again between
  // two calls still shows. -1 means that the file or the line could not be found.
  std::string status;
  if (!base::ReadFileToString(base::FilePath("/proc/self/status"), &status))
    return -1;
  const size_t at = status.find("VmHWM:");
  if (at == std::string::npos)
    return -1;
  // The 6 is the length of "VmHWM:". strtoll skips the blanks after it and stops at the unit,
  // which is kB: "VmHWM:   2048 kB" gives 2048 * 1024 = 2097152 bytes.
  return std::strtoll(status.c_str() + at + 6, nullptr, 10) * 1024;
}

class FFmpegTimelineTest : public testing::Test {
 protected:
  ~FFmpegTimelineTest() override {
    // The demuxer is stopped, and the tasks left in the loop are run, while the host, the data
    // source and the loop still exist. |demuxer_| is null if a test never called Open().
    if (demuxer_)
      demuxer_->Stop();
    base::RunLoop().RunUntilIdle();
  }

  // Call this once per test: the demuxer is given a plain pointer to the data source, which a
  // second call would replace first.
  PipelineStatus Open(const std::string& name) {
    data_source_.reset(new FileDataSource());
    EXPECT_TRUE(data_source_->Initialize(GetTestDataFilePath(name)));
    demuxer_.reset(new FFmpegDemuxer(message_loop_.task_runner(), data_source_.get(),
                                     EncryptedMediaInitDataCB(),
                                     base::Bind(&IgnoreTracks), new MediaLog()));
    // Starts as an error, so that PIPELINE_OK can only have come from the callback.
    PipelineStatus status = PIPELINE_ERROR_ABORT;
    base::RunLoop run_loop;
    demuxer_->Initialize(&host_, base::Bind(&SaveStatusAndQuit, run_loop.QuitClosure(), &status),
                         false);
    run_loop.Run();
    return status;
  }

  // Gives the first stream of |type|, or null if there is none. The demuxer keeps ownership, so
  // the pointer is good only as long as |demuxer_|.
  DemuxerStream* Stream(DemuxerStream::Type type) {
    for (DemuxerStream* stream : demuxer_->GetAllStreams()) {
      if (stream->type() == type)
        return stream;
    }
    return nullptr;
  }

  // Turns the asynchronous read into a blocking one with a loop of its own. It uses nothing of the
  // fixture's demuxer, so it also serves the Media Source streams.
  DemuxerStream::Status Read(DemuxerStream* stream, scoped_refptr<DecoderBuffer>* buffer) {
    base::RunLoop run_loop;
    DemuxerStream::Status status = DemuxerStream::kAborted;
    stream->Read(base::Bind(&SaveRead, run_loop.QuitClosure(), &status, buffer));
    run_loop.Run();
    return status;
  }

  // Every buffer of |stream| up to its end, the end-of-stream buffer last.
  std::vector<scoped_refptr<DecoderBuffer>> ReadAll(DemuxerStream* stream) {
    std::vector<scoped_refptr<DecoderBuffer>> buffers;
    scoped_refptr<DecoderBuffer> buffer;
    while (Read(stream, &buffer) == DemuxerStream::kOk && buffer) {
      // Stored before the end-of-stream check, so that the last buffer is kept too: the decoders
      // below need it to give out the pictures or samples they still hold.
      buffers.push_back(buffer);
      if (buffer->end_of_stream())
        break;
    }
    EXPECT_TRUE(!buffers.empty() && buffers.back()->end_of_stream());
    return buffers;
  }

  std::vector<scoped_refptr<AudioBuffer>> DecodeAudio(
      const AudioDecoderConfig& config, const std::vector<scoped_refptr<DecoderBuffer>>& input) {
    // Declared before the decoder so as to outlive it: the output callback holds its plain
    // address.
    std::vector<scoped_refptr<AudioBuffer>> output;
    FFmpegAudioDecoder decoder(message_loop_.task_runner(), new MediaLog());
    bool initialized = false;
    decoder.Initialize(config, nullptr, base::Bind(&SaveBool, &initialized),
                       base::Bind(&AddAudio, &output));
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(initialized);
    for (const auto& buffer : input) {
      // Set anew for each buffer, so a decode that is never answered fails the check below instead
      // of passing on the previous buffer's OK.
      DecodeStatus status = DecodeStatus::ABORTED;
      decoder.Decode(buffer, base::Bind(&SaveDecodeStatus, &status));
      base::RunLoop().RunUntilIdle();
      EXPECT_EQ(DecodeStatus::OK, status) << buffer->AsHumanReadableString();
    }
    return output;
  }

  std::vector<scoped_refptr<VideoFrame>> DecodeVideo(
      const VideoDecoderConfig& config, const std::vector<scoped_refptr<DecoderBuffer>>& input) {
    std::vector<scoped_refptr<VideoFrame>> output;
    // VP9 is libvpx's, as in playback.
    std::unique_ptr<VideoDecoder> decoder;
    if (config.codec() == kCodecVP9)
      decoder.reset(new VpxVideoDecoder());
    else
      decoder.reset(new FFmpegVideoDecoder());
    bool initialized = false;
    // The false is |low_delay|, which lets FFmpegVideoDecoder use frame threads. Pictures may then
    // come out some buffers late, so an OK for a buffer does not mean that its own picture is
    // already in |output|.
    decoder->Initialize(config, false, nullptr, base::Bind(&SaveBool, &initialized),
                        base::Bind(&AddVideo, &output));
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(initialized);
    for (const auto& buffer : input) {
      DecodeStatus status = DecodeStatus::ABORTED;
      decoder->Decode(buffer, base::Bind(&SaveDecodeStatus, &status));
      // FFmpegVideoDecoder posts its answer to the current loop, so |status| changes only once the
      // loop runs; the pictures are added directly, inside Decode().
      base::RunLoop().RunUntilIdle();
      EXPECT_EQ(DecodeStatus::OK, status) << buffer->AsHumanReadableString();
    }
    return output;
  }

  // Members are destroyed in reverse order: the demuxer goes before the data source it reads from,
  // and the message loop goes last.
  base::MessageLoop message_loop_;
  NiceMock<MockDemuxerHost> host_;
  std::unique_ptr<FileDataSource> data_source_;
  std::unique_ptr<FFmpegDemuxer> demuxer_;
};

// Channel 0 of the decoded audio, in order.
std::vector<float> Channel0(const std::vector<scoped_refptr<AudioBuffer>>& buffers) {
  // Joining the buffers hides where one ends and the next begins, so two decodes compare by
  // samples alone: buffers of 960 and 312 frames give the same 1272 values as a single one of
  // 1272.
  std::vector<float> samples;
  for (const auto& buffer : buffers) {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(buffer->channel_count(), buffer->frame_count());
    buffer->ReadFrames(buffer->frame_count(), 0, 0, bus.get());
    samples.insert(samples.end(), bus->channel(0), bus->channel(0) + buffer->frame_count());
  }
  return samples;
}

// A read pending when a seek starts belongs to the old position: it is
// answered as aborted, and reading works again once the seek is done.
TEST_F(FFmpegTimelineTest, SeekAnswersPendingReadAsAborted) {
  ASSERT_EQ(PIPELINE_OK, Open("timeline-aac-48000.mp4"));
  DemuxerStream* audio = Stream(DemuxerStream::AUDIO);
  ASSERT_TRUE(audio);

  base::RunLoop read_loop;
  // Starts as kOk, the opposite of what is expected, so kAborted must come from the callback.
  DemuxerStream::Status read_status = DemuxerStream::kOk;
  scoped_refptr<DecoderBuffer> read_buffer;
  // Issued directly because Read() would wait for the answer, and nothing would be pending when
  // the seek starts.
  audio->Read(base::Bind(&SaveRead, read_loop.QuitClosure(), &read_status, &read_buffer));
  PipelineStatus seek_status = PIPELINE_ERROR_ABORT;
  base::RunLoop seek_loop;
  demuxer_->Seek(base::TimeDelta::FromMilliseconds(500),
                 base::Bind(&SaveStatusAndQuit, seek_loop.QuitClosure(), &seek_status));
  // The two answers may come in either order: a RunLoop that was quit before it runs returns at
  // once.
  read_loop.Run();
  seek_loop.Run();

  EXPECT_EQ(DemuxerStream::kAborted, read_status);
  EXPECT_FALSE(read_buffer);
  EXPECT_EQ(PIPELINE_OK, seek_status);

  scoped_refptr<DecoderBuffer> buffer;
  ASSERT_EQ(DemuxerStream::kOk, Read(audio, &buffer));
  ASSERT_TRUE(buffer && !buffer->end_of_stream());
  // Only an upper bound, since a seek may land on a buffer earlier than the time asked for.
  EXPECT_LE(buffer->timestamp(), base::TimeDelta::FromMilliseconds(500));
}

// A 13 KB WAV whose LIST INFO tag claims about 2 GB: the open fails or the
// tag is dropped, and the process never comes near allocating that much.
TEST_F(FFmpegTimelineTest, HugeRiffTagStaysBounded) {
  // The peak covers all that this process did earlier, other tests included, so only its growth
  // across the open is compared.
  const int64_t peak_before = PeakResidentBytes();
  ASSERT_GT(peak_before, 0);
  const PipelineStatus status = Open("timeline-huge-info.wav");
  EXPECT_TRUE(status == PIPELINE_OK || status == DEMUXER_ERROR_COULD_NOT_OPEN ||
              status == DEMUXER_ERROR_COULD_NOT_PARSE)
      << status;
  EXPECT_LT(PeakResidentBytes() - peak_before, 256 * 1024 * 1024);
}

// One WebM file with VP8 and Opus gives the same first video frame and
// first audio sample times, and the same samples, through Media Source as
// from the file (where FFmpeg takes Opus's CodecDelay off the audio; the
// file path's agreement with FFmpeg is FFmpegReferenceTest's).
TEST_F(FFmpegTimelineTest, WebMOpusAlignsAlikeThroughMediaSource) {
  const std::string name = "timeline-vp8-opus.webm";

  ASSERT_EQ(PIPELINE_OK, Open(name));
  DemuxerStream* file_video = Stream(DemuxerStream::VIDEO);
  DemuxerStream* file_audio = Stream(DemuxerStream::AUDIO);
  ASSERT_TRUE(file_video && file_audio);
  const base::TimeDelta file_video_first =
      DecodeVideo(file_video->video_decoder_config(), ReadAll(file_video)).front()->timestamp();
  const std::vector<scoped_refptr<AudioBuffer>> file_audio_output =
      DecodeAudio(file_audio->audio_decoder_config(), ReadAll(file_audio));
  const base::TimeDelta file_audio_first = file_audio_output.front()->timestamp();

  ChunkDemuxer source(base::Bind(&base::DoNothing), base::Bind(&IgnoreInitData), new MediaLog());
  NiceMock<MockDemuxerHost> source_host;
  PipelineStatus init_status = PIPELINE_ERROR_ABORT;
  base::RunLoop init_loop;
  // The loop is not run yet: initialization is answered only after the tracks are known, and those
  // arrive with the append below.
  source.Initialize(&source_host,
                    base::Bind(&SaveStatusAndQuit, init_loop.QuitClosure(), &init_status), false);
  ASSERT_EQ(ChunkDemuxer::kOk, source.AddId("av", "video/webm", "vp8,opus"));
  source.SetTracksWatcher("av", base::Bind(&IgnoreTracks));
  std::string bytes;
  ASSERT_TRUE(base::ReadFileToString(GetTestDataFilePath(name), &bytes));
  base::TimeDelta offset;
  // The whole file goes in as one append, with a window from zero to infinity and a zero offset,
  // so no time is shifted or cut at the end.
  ASSERT_TRUE(source.AppendData("av", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                base::TimeDelta(), kInfiniteDuration, &offset));
  // Without this mark the last read in ReadAll() would wait for more data instead of getting the
  // end-of-stream buffer.
  source.MarkEndOfStream(PIPELINE_OK);
  init_loop.Run();
  ASSERT_EQ(PIPELINE_OK, init_status);
  PipelineStatus seek_status = PIPELINE_ERROR_ABORT;
  base::RunLoop seek_loop;
  // Must come before Seek(), which completes the wait begun here; both are given the same time.
  source.StartWaitingForSeek(base::TimeDelta());
  source.Seek(base::TimeDelta(),
              base::Bind(&SaveStatusAndQuit, seek_loop.QuitClosure(), &seek_status));
  seek_loop.Run();
  ASSERT_EQ(PIPELINE_OK, seek_status);

  DemuxerStream* source_video = nullptr;
  DemuxerStream* source_audio = nullptr;
  // Stream() searches only the fixture's |demuxer_|, so the lookup is repeated for |source|.
  for (DemuxerStream* stream : source.GetAllStreams()) {
    if (stream->type() == DemuxerStream::VIDEO)
      source_video = stream;
    else if (stream->type() == DemuxerStream::AUDIO)
      source_audio = stream;
  }
  ASSERT_TRUE(source_video && source_audio);
  // The helpers and decoders are the same as for the file, so a difference in the results points
  // to the demuxing or the configs.
  const base::TimeDelta source_video_first =
      DecodeVideo(source_video->video_decoder_config(), ReadAll(source_video))
          .front()
          ->timestamp();
  const std::vector<scoped_refptr<AudioBuffer>> source_audio_output =
      DecodeAudio(source_audio->audio_decoder_config(), ReadAll(source_audio));
  const base::TimeDelta source_audio_first = source_audio_output.front()->timestamp();
  // Shut down while |source_host| is still alive; the decoded buffers and times are held
  // separately and stay usable.
  source.Shutdown();
  base::RunLoop().RunUntilIdle();

  EXPECT_EQ(file_video_first, source_video_first);
  EXPECT_EQ(file_audio_first, source_audio_first);
  // Tells a common shift from a loss of sync: video 0 and audio 7 ms against 3 and 10 ms fails
  // both checks above but holds here, at -7 ms each.
  EXPECT_EQ(file_video_first - file_audio_first, source_video_first - source_audio_first);

  // And the same samples from the first on.
  const std::vector<float> file_samples = Channel0(file_audio_output);
  const std::vector<float> source_samples = Channel0(source_audio_output);
  // Fatal, because the loop below indexes both vectors by the first one's size.
  ASSERT_EQ(file_samples.size(), source_samples.size());
  for (size_t i = 0; i < file_samples.size(); ++i)
    ASSERT_EQ(file_samples[i], source_samples[i]) << "sample " << i;
}

}  // namespace

}  // namespace media
