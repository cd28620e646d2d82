// Plays one media file to its end as fast as it decodes, through the whole
// playback stack (PipelineImpl, FFmpegDemuxer, the software decoders, the
// renderers, the clockless audio sink and a clockless null video sink), and
// prints the wall and CPU time and the decoder thread counts it used:
//   play_file FILE
// build/playback_benchmark.sh runs it beside ffmpeg and GStreamer.

#include <stdio.h>
#include <sys/resource.h>

#include <memory>
#include <utility>

#include "base/at_exit.h"
#include "base/bind.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/memory/scoped_vector.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/time/time.h"
#include "media/audio/clockless_audio_sink.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/null_video_sink.h"
#include "media/base/output_device_info.h"
#include "media/base/pipeline_impl.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/filters/file_data_source.h"
#include "media/filters/vpx_video_decoder.h"
#include "media/renderers/audio_renderer_impl.h"
#include "media/renderers/renderer_impl.h"
#include "media/renderers/video_renderer_impl.h"

namespace {

class Player : public media::Pipeline::Client {
 public:
  Player() : status_(media::PIPELINE_OK) {}

  void OnError(media::PipelineStatus status) override {
    status_ = status;
    base::MessageLoop::current()->QuitWhenIdle();
  }
  void OnEnded() override { base::MessageLoop::current()->QuitWhenIdle(); }
  void OnMetadata(media::PipelineMetadata /* metadata */) override {}
  void OnBufferingStateChange(media::BufferingState /* state */) override {}
  void OnDurationChange() override {}
  void OnAddTextTrack(const media::TextTrackConfig& /* config */,
                      const media::AddTextTrackDoneCB& /* done_cb */) override {}
  void OnWaitingForDecryptionKey() override {}
  void OnVideoNaturalSizeChange(const gfx::Size& /* size */) override {}
  void OnVideoOpacityChange(bool /* opaque */) override {}
  void OnVideoAverageKeyframeDistanceUpdate() override {}

  void OnStarted(media::PipelineStatus status) {
    status_ = status;
    base::MessageLoop::current()->QuitWhenIdle();
  }

  media::PipelineStatus status() const { return status_; }

 private:
  media::PipelineStatus status_;
};

double CpuSeconds() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  base::AtExitManager at_exit;
  base::CommandLine::Init(argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: play_file FILE\n");
    return 2;
  }
  media::InitializeMediaLibrary();
  base::MessageLoop message_loop;
  const base::TimeTicks start = base::TimeTicks::Now();
  const double cpu_start = CpuSeconds();

  media::FileDataSource data_source;
  if (!data_source.Initialize(base::FilePath(argv[1]))) {
    fprintf(stderr, "play_file: cannot open %s\n", argv[1]);
    return 1;
  }
  scoped_refptr<media::MediaLog> media_log(new media::MediaLog());
  media::FFmpegDemuxer demuxer(
      message_loop.task_runner(), &data_source,
      base::Bind([](media::EmeInitDataType, const std::vector<uint8_t>&) {}),
      base::Bind([](std::unique_ptr<media::MediaTracks>) {}), media_log);

  ScopedVector<media::VideoDecoder> video_decoders;
  video_decoders.push_back(new media::VpxVideoDecoder());
  video_decoders.push_back(new media::FFmpegVideoDecoder());
  media::NullVideoSink video_sink(true, base::TimeDelta::FromMicroseconds(16666),
                                  base::Bind([](const scoped_refptr<media::VideoFrame>&) {}),
                                  message_loop.task_runner());
  std::unique_ptr<media::VideoRenderer> video_renderer(new media::VideoRendererImpl(
      message_loop.task_runner(), message_loop.task_runner().get(), &video_sink,
      std::move(video_decoders), false, nullptr, media_log));

  ScopedVector<media::AudioDecoder> audio_decoders;
  audio_decoders.push_back(new media::FFmpegAudioDecoder(message_loop.task_runner(), media_log));
  scoped_refptr<media::ClocklessAudioSink> audio_sink(new media::ClocklessAudioSink(
      media::OutputDeviceInfo("", media::OUTPUT_DEVICE_STATUS_OK, media::AudioParameters())));
  std::unique_ptr<media::AudioRenderer> audio_renderer(new media::AudioRendererImpl(
      message_loop.task_runner(), audio_sink.get(), std::move(audio_decoders), media_log));

  std::unique_ptr<media::RendererImpl> renderer(new media::RendererImpl(
      message_loop.task_runner(), std::move(audio_renderer), std::move(video_renderer)));
  renderer->DisableUnderflowForTesting();
  renderer->EnableClocklessVideoPlaybackForTesting();

  Player player;
  media::PipelineImpl pipeline(message_loop.task_runner(), media_log.get());
  pipeline.Start(&demuxer, std::move(renderer), &player,
                 base::Bind(&Player::OnStarted, base::Unretained(&player)));
  base::RunLoop().Run();
  int decoder_threads = 0;
  if (media::DemuxerStream* video = demuxer.GetFirstStream(media::DemuxerStream::VIDEO)) {
    const media::VideoDecoderConfig config = video->video_decoder_config();
    decoder_threads = config.codec() == media::kCodecVP9
                          ? media::VpxVideoDecoder::GetThreadCount(config)
                          : media::FFmpegVideoDecoder::GetThreadCount(config);
  }
  if (player.status() == media::PIPELINE_OK) {
    pipeline.SetPlaybackRate(1.0);
    base::RunLoop().Run();
  }
  pipeline.Stop();
  base::RunLoop().RunUntilIdle();

  const double wall = (base::TimeTicks::Now() - start).InSecondsF();
  printf("status %d wall %.3f cpu %.3f video_threads %d\n", player.status(), wall,
         CpuSeconds() - cpu_start, decoder_threads);
  return player.status() == media::PIPELINE_OK ? 0 : 1;
}
