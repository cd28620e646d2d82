// A script of client calls on a pipeline and its renderer, over a scripted
// video stream with the fake decoder and an audio stream of silence,
// rendered when the script asks: start, seek, suspend, resume and stop in
// any order (out-of-order calls are refused by the pipeline), demuxer errors
// at any moment (a failed start among them), tracks switched off and on,
// rates and volumes of any value (NaN, infinities, denormals included),
// with the media thread running between calls.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/memory/scoped_vector.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_decoder.h"
#include "media/base/audio_renderer.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer.h"
#include "media/base/fake_audio_renderer_sink.h"
#include "media/base/fake_demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/media_util.h"
#include "media/base/null_video_sink.h"
#include "media/base/pipeline_impl.h"
#include "media/base/video_renderer.h"
#include "media/filters/fake_video_decoder.h"
#include "media/renderers/audio_renderer_impl.h"
#include "media/renderers/renderer_impl.h"
#include "media/renderers/video_renderer_impl.h"

namespace media {
namespace {

// Turns the input into a script of up to 200 operations on one pipeline, which plays a fake
// demuxer's streams through the real renderers. Session holds all the parts on a single message
// loop. The demuxer and audio decoder here answer by posting to that loop, so their replies wait
// until an operation runs it. Input supplies the operation codes and arguments, and Client drops
// the events. No output is compared: a run fails by a crash or a failed check in the code it
// drives.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
// A failed check aborts, so that the fuzzer keeps the input that caused it.
const bool kAbortOnFatal =
    (logging::SetLogAssertHandler([](const std::string&) { abort(); }), true);
// The pipeline reads its switches.
const bool kCommandLine = base::CommandLine::Init(0, nullptr);

// Past the end each read gives zero, so an operation cut short still gets arguments.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  // Puts eight bytes together, lowest first, and takes them as the bits of a double, so any value
  // can come out, denormals and NaNs included.
  double Double() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits |= static_cast<uint64_t>(Byte()) << (8 * i);
    double value;
    memcpy(&value, &bits, sizeof(value));
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Bytes below 208 pick from the table, 16 byte values to each entry; the other 48 take a raw
// double from the next eight bytes. So 27 gives 27 % 13 = 1, a rate of 1.0. The 13 must match the
// table's length.
double Rate(Input* input) {
  const double kRates[] = {0.0,
                           1.0,
                           0.5,
                           2.0,
                           4.5e-6,
                           1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           -1.0};
  const uint8_t choice = input->Byte();
  return choice < 13 * 16 ? kRates[choice % 13] : input->Double();
}

// Covers values outside 0 to 1 as well: a byte of 10 gives index 3, which is -1.0. The 7 must
// match the table's length.
float Volume(Input* input) {
  const float kVolumes[] = {0.0f, 1.0f, 0.5f, -1.0f, 1.5f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
  return kVolumes[input->Byte() % 7];
}

const int kAudioRate = 8000;
// SilenceDecoder makes kAudioRate / 100 frames for each buffer, 80 at 8000 Hz, which lasts just
// this long. The two must change together.
const base::TimeDelta kAudioBufferDuration = base::TimeDelta::FromMilliseconds(10);

// A second of stereo audio in 10 ms buffers, then end of stream.
class AudioStream : public DemuxerStream {
 public:
  void Read(const ReadCB& read_cb) override {
    scoped_refptr<DecoderBuffer> buffer;
    // Timestamps run from 0 to 990 ms, 100 buffers in all. After that each read gets end of
    // stream, until SeekToStart().
    if (next_ >= base::TimeDelta::FromSeconds(1)) {
      buffer = DecoderBuffer::CreateEOSBuffer();
    } else {
      // The four bytes carry no meaning, as SilenceDecoder uses only the timestamp.
      buffer = new DecoderBuffer(4);
      buffer->set_timestamp(next_);
      buffer->set_duration(kAudioBufferDuration);
      next_ += kAudioBufferDuration;
    }
    // Posted, not run here, so that the reader is not called back from inside its own Read().
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, base::Bind(read_cb, kOk, buffer));
  }
  AudioDecoderConfig audio_decoder_config() override {
    // The codec is only a name here: SilenceDecoder accepts any config.
    return AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                              kAudioRate, EmptyExtraData(), Unencrypted());
  }
  VideoDecoderConfig video_decoder_config() override { return VideoDecoderConfig(); }
  Type type() const override { return AUDIO; }
  bool SupportsConfigChanges() override { return false; }
  VideoRotation video_rotation() override { return VIDEO_ROTATION_0; }
  // A read answered before this still delivers the buffer already bound to its task.
  void SeekToStart() { next_ = base::TimeDelta(); }

 private:
  base::TimeDelta next_;
};

// Silence for every buffer, stamped as the buffer was.
class SilenceDecoder : public AudioDecoder {
 public:
  std::string GetDisplayName() const override { return "SilenceDecoder"; }
  void Initialize(const AudioDecoderConfig&, CdmContext*, const InitCB& init_cb,
                  const OutputCB& output_cb) override {
    // Kept because each later Decode() sends its output through it.
    output_cb_ = output_cb;
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, base::Bind(init_cb, true));
  }
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override {
    if (!buffer->end_of_stream()) {
      // The output is delivered before the completion is posted, so the caller has the audio by
      // the time it hears OK. End of stream gives no output but still completes.
      output_cb_.Run(AudioBuffer::CreateEmptyBuffer(CHANNEL_LAYOUT_STEREO, 2, kAudioRate,
                                                    kAudioRate / 100, buffer->timestamp()));
    }
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                  base::Bind(decode_cb, DecodeStatus::OK));
  }
  // No buffer is held back between calls, so there is nothing to drop. Completions posted earlier
  // run before this closure.
  void Reset(const base::Closure& closure) override {
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, closure);
  }

 private:
  OutputCB output_cb_;
};

// One video and one audio stream, seekable to their start.
class ScriptedDemuxer : public Demuxer {
 public:
  ScriptedDemuxer() : stream_(1, 30, false) {}

  std::string GetDisplayName() const override { return "ScriptedDemuxer"; }
  void Initialize(DemuxerHost* host, const PipelineStatusCB& status_cb, bool) override {
    host_ = host;
    // Matches the length of the audio stream.
    host->SetDuration(base::TimeDelta::FromSeconds(1));
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, base::Bind(status_cb, PIPELINE_OK));
  }
  // The audio stream needs no reset: it answers each read at once with a posted task and so never
  // keeps one waiting.
  void AbortPendingReads() override { stream_.Reset(); }
  void StartWaitingForSeek(base::TimeDelta) override {}
  void CancelPendingSeek(base::TimeDelta) override {}
  // The target time is ignored: both streams go back to zero even for a seek to 1400 ms, and the
  // renderers get buffers from before the target.
  void Seek(base::TimeDelta, const PipelineStatusCB& status_cb) override {
    stream_.SeekToStart();
    audio_.SeekToStart();
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, base::Bind(status_cb, PIPELINE_OK));
  }
  void Stop() override { stream_.Reset(); }
  // The demuxer's own failure, as a host hears of it.
  void Fail() {
    // No host is known until Initialize() has run, so an earlier failure is dropped.
    if (host_)
      host_->OnDemuxerError(PIPELINE_ERROR_READ);
  }
  base::TimeDelta GetStartTime() const override { return base::TimeDelta(); }
  base::Time GetTimelineOffset() const override { return base::Time(); }
  int64_t GetMemoryUsage() const override { return 0; }
  // A track switched off or on restarts its stream in the renderer.
  void OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& ids,
                                   base::TimeDelta time) override {
    // The ids are not matched against anything: an empty list means off, any other means on.
    ReportStatus(&audio_, !ids.empty(), time);
  }
  void OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> id,
                                   base::TimeDelta time) override {
    ReportStatus(&stream_, !!id, time);
  }
  // These point at members, so the demuxer must outlive the pipeline that reads from them.
  std::vector<DemuxerStream*> GetAllStreams() override { return {&stream_, &audio_}; }
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) override { status_cb_ = cb; }

 private:
  // Does nothing until a callback is set. The callback is copied into the task, so replacing it
  // later does not affect reports already posted.
  void ReportStatus(DemuxerStream* stream, bool enabled, base::TimeDelta time) {
    if (!status_cb_.is_null()) {
      base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                    base::Bind(status_cb_, stream, enabled, time));
    }
  }

  DemuxerHost* host_ = nullptr;
  StreamStatusChangeCB status_cb_;
  FakeDemuxerStream stream_;
  AudioStream audio_;
};

// Drops the events, so the script is steered by the input alone and not by what the pipeline
// reports.
class Client : public Pipeline::Client {
 public:
  void OnError(PipelineStatus) override {}
  void OnEnded() override {}
  void OnMetadata(PipelineMetadata) override {}
  void OnBufferingStateChange(BufferingState) override {}
  void OnDurationChange() override {}
  void OnAddTextTrack(const TextTrackConfig&, const AddTextTrackDoneCB&) override {}
  void OnWaitingForDecryptionKey() override {}
  void OnVideoNaturalSizeChange(const gfx::Size&) override {}
  void OnVideoOpacityChange(bool) override {}
  void OnVideoAverageKeyframeDistanceUpdate() override {}
};

// The order of the members matters. The loop comes first because the sink and the pipeline take
// its task runner, and the demuxer's and decoder's posts need a loop on this thread. Members are
// destroyed in reverse, so the loop goes last.
struct Session {
  base::MessageLoop loop;
  scoped_refptr<MediaLog> media_log = new MediaLog();
  NullVideoSink sink{false, base::TimeDelta::FromMilliseconds(16), NullVideoSink::NewFrameCB(),
                     loop.task_runner()};
  ScriptedDemuxer demuxer;
  Client client;
  // Each renderer's sink, kept until the pipeline is gone.
  std::vector<scoped_refptr<FakeAudioRendererSink>> audio_sinks;
  std::unique_ptr<PipelineImpl> owned_pipeline{
      new PipelineImpl(loop.task_runner(), media_log.get())};
  // Valid until the destructor resets the owner.
  PipelineImpl& pipeline = *owned_pipeline;

  // The pipeline hands parts of itself to the loop to delete.
  ~Session() {
    // Reset by hand, while the loop and all that the pipeline points to are still alive. Left to
    // member destruction, the pipeline would go with no further turn of the loop for the deletions
    // it posts.
    owned_pipeline.reset();
    base::RunLoop().RunUntilIdle();
  }

  // Builds a complete renderer for each call, as ownership passes to the pipeline. The video sink
  // is shared by all of them.
  std::unique_ptr<Renderer> NewRenderer() {
    ScopedVector<VideoDecoder> decoders;
    decoders.push_back(new FakeVideoDecoder(2, 1, base::Bind([](int) {})));
    std::unique_ptr<VideoRenderer> video(new VideoRendererImpl(
        loop.task_runner(), loop.task_runner(), &sink, std::move(decoders), true, nullptr,
        media_log));
    // A sink initialises once: each renderer has its own.
    audio_sinks.push_back(new FakeAudioRendererSink(AudioParameters(
        AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, 16000, 32, 160)));
    ScopedVector<AudioDecoder> audio_decoders;
    audio_decoders.push_back(new SilenceDecoder);
    std::unique_ptr<AudioRenderer> audio(new AudioRendererImpl(
        loop.task_runner(), audio_sinks.back().get(), std::move(audio_decoders), media_log));
    return std::unique_ptr<Renderer>(
        new RendererImpl(loop.task_runner(), std::move(audio), std::move(video)));
  }

  // What the audio device would ask for; only a playing sink renders.
  void Render(int frames) {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(2, frames);
    // Asks the sinks of earlier renderers too, not just the newest. They all write to the same
    // bus, whose contents are dropped.
    for (const auto& sink : audio_sinks) {
      int written = 0;
      sink->Render(bus.get(), base::TimeDelta(), &written);
    }
  }

  // The status is ignored, since a refused or failed call is an expected result.
  static void Done(PipelineStatus) {}
};

}  // namespace
}  // namespace media

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using media::Session;
  media::Input input(data, size);
  Session s;
  const media::PipelineStatusCB done = base::Bind(&Session::Done);
  // The loop has not run yet, so the first operations can reach a pipeline that is still starting.
  s.pipeline.Start(&s.demuxer, s.NewRenderer(), &s.client, done);

  // The cap bounds the time a long input can take.
  for (int op = 0; op < 200 && !input.empty(); ++op) {
    // Remainder 13 falls to the default, which runs the loop: a byte of 27 does so.
    switch (input.Byte() % 14) {
      case 0:
        // Targets go up to 1499 ms, beyond the one second the demuxer reports: a word of 2700
        // seeks to 1200 ms.
        s.pipeline.Seek(base::TimeDelta::FromMilliseconds(input.Word() % 1500), done);
        break;
      case 1:
        s.pipeline.Suspend(done);
        break;
      case 2:
        s.pipeline.Resume(s.NewRenderer(), base::TimeDelta::FromMilliseconds(input.Word() % 1500),
                          done);
        break;
      case 3:
      case 4:
        s.pipeline.SetPlaybackRate(media::Rate(&input));
        break;
      case 5:
        s.pipeline.SetVolume(media::Volume(&input));
        break;
      case 6:
        // The script goes on after a stop, so later operations meet a stopped pipeline.
        s.pipeline.Stop();
        break;
      case 7:
        s.Render(1 + input.Word() % 2048);
        break;
      case 8:
        // Queried at any moment, before the start completes or after a stop too; the answers are
        // dropped.
        s.pipeline.GetMediaTime();
        s.pipeline.GetBufferedTimeRanges();
        s.pipeline.GetStatistics();
        s.pipeline.DidLoadingProgress();
        break;
      case 9:
        // Started once already: every further start is refused.
        switch (input.Byte() % 3) {
          case 0:
            s.pipeline.Start(&s.demuxer, s.NewRenderer(), &s.client, done);
            break;
          case 1:
            s.pipeline.Start(&s.demuxer, nullptr, &s.client, done);
            break;
          default:
            s.pipeline.SetCdm(nullptr, base::Bind([](bool) {}));
            break;
        }
        break;
      case 10:
        s.demuxer.Fail();
        break;
      case 11:
        // The demuxer looks only at whether an id is present, so its text does not matter there.
        if (input.Byte() % 2)
          s.pipeline.OnSelectedVideoTrackChanged(media::MediaTrack::Id("1"));
        else
          s.pipeline.OnSelectedVideoTrackChanged(base::nullopt);
        break;
      case 12:
        if (input.Byte() % 2)
          s.pipeline.OnEnabledAudioTracksChanged({media::MediaTrack::Id("2")});
        else
          s.pipeline.OnEnabledAudioTracksChanged({});
        break;
      default:
        // Operations between two of these reach the pipeline with earlier work still queued.
        base::RunLoop().RunUntilIdle();
        break;
    }
  }
  // Work still queued is finished first. Then the pipeline is stopped, whatever the script did,
  // and the loop runs again for what the stop posts, before Session is torn down.
  base::RunLoop().RunUntilIdle();
  s.pipeline.Stop();
  base::RunLoop().RunUntilIdle();
  return 0;
}
