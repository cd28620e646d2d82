// The peers of the renderer service and of the renderer client live in
// other processes and may send anything. Each input is written, as raw
// messages, into a real pipe whose other end is served by
// TetherRendererService (even first byte: the messages are requests; bit 1
// of the first byte puts the real RendererImpl with FFmpeg decoders behind
// it, else a renderer that answers at once) or read by TetherRenderer (odd
// first byte: replies and RendererClient events, after the client has sent
// its Initialize). Neither may crash, whatever arrives.
//
// After the first byte come records (fuzz/tether_message_records.h): one
// byte whose low two bits give the number of message pipes to attach
// (demuxer streams for the service; bit 2 set closes their far ends at
// once, else bit 3 serves them from a fake video stream, else they stay
// silent) and whose top bit sends the next record in the same batch, a
// little-endian u16 length, then that many bytes of message, header first.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "fuzz/tether_message_records.h"
#include "media/audio/null_audio_sink.h"
#include "media/base/cdm_context.h"
#include "media/base/fake_demuxer_stream.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/base/media_resource.h"
#include "media/base/null_video_sink.h"
#include "media/base/renderer.h"
#include "media/base/renderer_client.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/renderers/audio_renderer_impl.h"
#include "media/renderers/renderer_impl.h"
#include "media/renderers/video_renderer_impl.h"
#include "media/tether/clients/tether_demuxer_stream_impl.h"
#include "media/tether/clients/tether_renderer.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "media/tether/services/tether_renderer_service.h"
#include "tether/edk/embedder/embedder.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/strong_binding.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace {

// Answers at once and reports events, so that the service's replies and
// relays go out too.
class InstantRenderer : public media::Renderer {
 public:
  void Initialize(media::MediaResource* media_resource,
                  media::RendererClient* client,
                  const media::PipelineStatusCB& init_cb) override {
    client_ = client;
    // Touches the streams the shim made, as a renderer would.
    if (media_resource->GetType() == media::MediaResource::STREAM)
      media_resource->GetAllStreams();
    init_cb.Run(media::PIPELINE_OK);
  }
  void SetCdm(media::CdmContext*, const media::CdmAttachedCB& cdm_attached_cb) override {
    cdm_attached_cb.Run(true);
  }
  void Flush(const base::Closure& flush_cb) override {
    client_->OnBufferingStateChange(media::BUFFERING_HAVE_NOTHING);
    flush_cb.Run();
  }
  void StartPlayingFrom(base::TimeDelta time) override {
    media_time_ = time;
    client_->OnBufferingStateChange(media::BUFFERING_HAVE_ENOUGH);
    client_->OnVideoNaturalSizeChange(gfx::Size(16, 16));
  }
  void SetPlaybackRate(double playback_rate) override {
    if (playback_rate > 2)
      client_->OnError(media::PIPELINE_ERROR_DECODE);
    else if (playback_rate == 0)
      client_->OnEnded();
  }
  void SetVolume(float) override {}
  base::TimeDelta GetMediaTime() override { return media_time_; }

 private:
  media::RendererClient* client_ = nullptr;
  base::TimeDelta media_time_;
};

class NullRendererClient : public media::RendererClient {
 public:
  void OnError(media::PipelineStatus) override {}
  void OnEnded() override {}
  void OnStatisticsUpdate(const media::PipelineStatistics&) override {}
  void OnBufferingStateChange(media::BufferingState) override {}
  void OnWaitingForDecryptionKey() override {}
  void OnVideoNaturalSizeChange(const gfx::Size&) override {}
  void OnVideoOpacityChange(bool) override {}
  void OnDurationChange(base::TimeDelta) override {}
};

class NoStreams : public media::MediaResource {
 public:
  std::vector<media::DemuxerStream*> GetAllStreams() override { return {}; }
  void SetStreamStatusChangeCB(const media::StreamStatusChangeCB&) override {}
};

class RemoteCdmContext : public media::CdmContext {
 public:
  media::Decryptor* GetDecryptor() override { return nullptr; }
  int GetCdmId() const override { return 1; }
};

struct Environment {
  Environment() {
    // The real renderer and decoders read switches and use FFmpeg.
    base::CommandLine::Init(0, nullptr);
    media::InitializeMediaLibrary();
    tether::edk::Init();
  }
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
};

// The far ends of the stream pipes a record attaches.
struct StreamEnds {
  std::vector<tether::ScopedMessagePipeHandle> silent;
  std::vector<std::unique_ptr<media::FakeDemuxerStream>> streams;
  std::vector<std::unique_ptr<media::TetherDemuxerStreamImpl>> served;
};

// A record's handles are message pipes; flag 4 closes their far ends, flag
// 8 serves them from a fake video stream.
TetherHandle MakeStreamPipe(uint8_t flags, StreamEnds* ends) {
  tether::MessagePipe stream_pipe;
  if (flags & 4) {
    // Closed as |stream_pipe| goes.
  } else if (flags & 8) {
    ends->streams.emplace_back(new media::FakeDemuxerStream(2, 3, false));
    ends->served.emplace_back(new media::TetherDemuxerStreamImpl(
        ends->streams.back().get(),
        tether::InterfaceRequest<media::tetherm::DemuxerStream>(std::move(stream_pipe.handle1))));
  } else {
    ends->silent.push_back(std::move(stream_pipe.handle1));
  }
  return stream_pipe.handle0.release().value();
}

// The renderer a media service runs: RendererImpl with the FFmpeg decoders,
// playing into null sinks.
std::unique_ptr<media::Renderer> MakeRealRenderer(media::AudioRendererSink* audio_sink,
                                                  media::VideoRendererSink* video_sink) {
  scoped_refptr<base::SingleThreadTaskRunner> runner = base::ThreadTaskRunnerHandle::Get();
  scoped_refptr<media::MediaLog> media_log(new media::MediaLog());
  ScopedVector<media::AudioDecoder> audio_decoders;
  audio_decoders.push_back(new media::FFmpegAudioDecoder(runner, media_log));
  ScopedVector<media::VideoDecoder> video_decoders;
  video_decoders.push_back(new media::FFmpegVideoDecoder());
  return std::unique_ptr<media::Renderer>(new media::RendererImpl(
      runner,
      std::unique_ptr<media::AudioRenderer>(
          new media::AudioRendererImpl(runner, audio_sink, std::move(audio_decoders), media_log)),
      std::unique_ptr<media::VideoRenderer>(new media::VideoRendererImpl(
          runner, runner, video_sink, std::move(video_decoders), true, nullptr, media_log))));
}

void FuzzRendererService(const uint8_t* data, size_t size, bool real_renderer) {
  media::TetherCdmServiceContext context;
  tether::MessagePipe pipe;
  scoped_refptr<base::SingleThreadTaskRunner> runner = base::ThreadTaskRunnerHandle::Get();
  scoped_refptr<media::NullAudioSink> audio_sink(new media::NullAudioSink(runner));
  media::NullVideoSink video_sink(false, base::TimeDelta::FromMilliseconds(16),
                                  media::NullVideoSink::NewFrameCB(), runner);
  std::unique_ptr<media::Renderer> renderer;
  if (real_renderer)
    renderer = MakeRealRenderer(audio_sink.get(), &video_sink);
  else
    renderer.reset(new InstantRenderer());
  base::WeakPtr<tether::StrongBinding<media::tetherm::Renderer>> binding =
      media::TetherRendererService::Create(
          context.GetWeakPtr(), nullptr, nullptr, std::move(renderer),
          base::Bind([] { return base::UnguessableToken::Create(); }),
          tether::InterfaceRequest<media::tetherm::Renderer>(std::move(pipe.handle1)));
  StreamEnds ends;
  fuzz::WriteMessageRecords(
      data, size, pipe.handle0.get(),
      [&](uint8_t flags, size_t) { return MakeStreamPipe(flags, &ends); }, [] {});
  // Closing the pipe ends the service; it goes before the sinks and the
  // streams it reads.
  pipe.handle0.reset();
  base::RunLoop().RunUntilIdle();
  if (binding)
    binding->Close();
  base::RunLoop().RunUntilIdle();
  ends.served.clear();
  ends.streams.clear();
  ends.silent.clear();
  base::RunLoop().RunUntilIdle();
}

// Keeps a flush and a SetCdm outstanding for the service to answer, and
// moves the clock, after each message.
struct ClientDriver {
  media::TetherRenderer* renderer;
  media::CdmContext* cdm_context;
  bool flush_pending = false;
  bool cdm_pending = false;

  void Drive() {
    if (!flush_pending) {
      flush_pending = true;
      renderer->Flush(base::Bind([](bool* pending) { *pending = false; }, &flush_pending));
    }
    if (!cdm_pending) {
      cdm_pending = true;
      renderer->SetCdm(cdm_context,
                       base::Bind([](bool* pending, bool) { *pending = false; }, &cdm_pending));
    }
    renderer->StartPlayingFrom(base::TimeDelta::FromSeconds(1));
    renderer->SetPlaybackRate(1.0);
    renderer->GetMediaTime();
  }
};

void FuzzRendererClient(const uint8_t* data, size_t size) {
  tether::MessagePipe pipe;
  media::tetherm::RendererPtr remote;
  remote.Bind(media::tetherm::RendererPtrInfo(std::move(pipe.handle0), 0u));
  NoStreams resource;
  NullRendererClient client;
  RemoteCdmContext cdm_context;
  std::unique_ptr<media::TetherRenderer> renderer(new media::TetherRenderer(
      base::ThreadTaskRunnerHandle::Get(), nullptr, nullptr, std::move(remote)));
  renderer->Initialize(&resource, &client, base::Bind([](media::PipelineStatus) {}));
  base::RunLoop().RunUntilIdle();

  ClientDriver driver{renderer.get(), &cdm_context};
  StreamEnds ends;
  fuzz::WriteMessageRecords(
      data, size, pipe.handle1.get(),
      [&](uint8_t flags, size_t) { return MakeStreamPipe(flags, &ends); }, [&] { driver.Drive(); });
  renderer.reset();
  base::RunLoop().RunUntilIdle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  if (size < 1 || size > (1 << 16))
    return 0;
  base::MessageLoop loop;
  if (data[0] & 1)
    FuzzRendererClient(data + 1, size - 1);
  else
    FuzzRendererService(data + 1, size - 1, data[0] & 2);
  return 0;
}
