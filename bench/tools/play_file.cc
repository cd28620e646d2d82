// Plays one media file to its end as fast as it decodes, through the whole
// playback stack (PipelineImpl, FFmpegDemuxer, the software decoders, the
// renderers, the clockless audio sink and a clockless null video sink), and
// prints the wall and CPU time, the decoder thread count it used, the CPU
// time of the clockless audio sink's thread and of the media thread, the
// wall time from the start of playback to its end (the media thread runs
// the clockless video sink's render loop throughout), and the CPU time of
// every thread still alive at the end of playback, by name:
//   play_file FILE
// build/playback_benchmark.py runs it beside ffmpeg and GStreamer.

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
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

// CPU seconds used so far by thread |tid| of this process. A thread's CPU
// clock is named by its id as glibc's pthread_getcpuclockid names it, so
// threads this tool did not start (libvpx's, FFmpeg's) can be read too.
double ThreadCpuSeconds(long tid) {
  // CPUCLOCK_SCHED of one thread: (~tid << 3) | per-thread bit | 2.
  const clockid_t clock = static_cast<clockid_t>((~tid << 3) | 4 | 2);
  timespec cpu;
  return clock_gettime(clock, &cpu) == 0 ? cpu.tv_sec + cpu.tv_nsec / 1e9 : 0.0;
}

// Passes everything through to the clockless sink and keeps the CPU time its
// render threads spend outside the Render calls that deliver audio, each
// thread's read just before the pause or stop that ends it. The sink polls
// the renderer in a loop, yielding after every call that finds no audio:
// those empty calls and the yields are the loop's and are reported apart,
// while the calls that render audio count with the rest, as the peers'
// rendering does.
class SinkThreadMeter : public media::AudioRendererSink,
                        public media::AudioRendererSink::RenderCallback {
 public:
  explicit SinkThreadMeter(scoped_refptr<media::AudioRendererSink> sink)
      : sink_(std::move(sink)) {}

  double cpu_seconds() const { return cpu_seconds_; }

  void Initialize(const media::AudioParameters& params,
                  media::AudioRendererSink::RenderCallback* callback) override {
    callback_ = callback;
    sink_->Initialize(params, this);
  }
  void Start() override { sink_->Start(); }
  void Stop() override {
    TakeThreadTime();
    sink_->Stop();
  }
  void Pause() override {
    TakeThreadTime();
    sink_->Pause();
  }
  void Play() override { sink_->Play(); }
  bool SetVolume(double volume) override { return sink_->SetVolume(volume); }
  media::OutputDeviceInfo GetOutputDeviceInfo() override {
    return sink_->GetOutputDeviceInfo();
  }
  bool CurrentThreadIsRenderingThread() override {
    return sink_->CurrentThreadIsRenderingThread();
  }

  int Render(base::TimeDelta delay, base::TimeTicks delay_timestamp, int prior_frames_skipped,
             media::AudioBus* dest) override {
    static thread_local const long tid = syscall(SYS_gettid);
    if (render_thread_.load(std::memory_order_relaxed) != tid)
      render_thread_.store(tid, std::memory_order_relaxed);
    const double before = ThreadCpuSeconds(tid);
    const int frames = callback_->Render(delay, delay_timestamp, prior_frames_skipped, dest);
    if (frames > 0) {
      const double spent = ThreadCpuSeconds(tid) - before;
      rendering_ns_.fetch_add(static_cast<int64_t>(spent * 1e9), std::memory_order_relaxed);
    }
    return frames;
  }
  void OnRenderError() override { callback_->OnRenderError(); }

 private:
  ~SinkThreadMeter() override {}

  void TakeThreadTime() {
    const long tid = render_thread_.exchange(0);
    if (tid)
      cpu_seconds_ += ThreadCpuSeconds(tid);
    cpu_seconds_ -= rendering_ns_.exchange(0) / 1e9;
  }

  const scoped_refptr<media::AudioRendererSink> sink_;
  media::AudioRendererSink::RenderCallback* callback_ = nullptr;
  std::atomic<long> render_thread_{0};
  std::atomic<int64_t> rendering_ns_{0};
  double cpu_seconds_ = 0;
};

// CPU seconds of each live thread of this process, summed by thread name.
std::map<std::string, double> CpuSecondsByThreadName() {
  std::map<std::string, double> by_name;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks)
    return by_name;
  while (const dirent* entry = readdir(tasks)) {
    const long tid = strtol(entry->d_name, nullptr, 10);
    if (tid <= 0)
      continue;
    const std::string comm_path = std::string("/proc/self/task/") + entry->d_name + "/comm";
    char name[64] = "";
    if (FILE* comm = fopen(comm_path.c_str(), "r")) {
      if (!fgets(name, sizeof(name), comm))
        name[0] = '\0';
      fclose(comm);
    }
    std::string thread_name(name);
    while (!thread_name.empty() && (thread_name.back() == '\n' || thread_name.back() == ' '))
      thread_name.pop_back();
    by_name[thread_name] += ThreadCpuSeconds(tid);
  }
  closedir(tasks);
  return by_name;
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
  scoped_refptr<SinkThreadMeter> audio_sink(new SinkThreadMeter(new media::ClocklessAudioSink(
      media::OutputDeviceInfo("", media::OUTPUT_DEVICE_STATUS_OK, media::AudioParameters()))));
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
  const base::TimeTicks play_start = base::TimeTicks::Now();
  if (player.status() == media::PIPELINE_OK) {
    pipeline.SetPlaybackRate(1.0);
    base::RunLoop().Run();
  }
  const double play_wall = (base::TimeTicks::Now() - play_start).InSecondsF();
  // Before the stop ends the decoders' threads.
  const std::map<std::string, double> thread_cpu = CpuSecondsByThreadName();
  // The media thread runs the null video sink, which in clockless mode asks
  // for the next frame as soon as it has one: it never sleeps while playing.
  const double media_thread_cpu = ThreadCpuSeconds(getpid());
  pipeline.Stop();
  base::RunLoop().RunUntilIdle();

  const double wall = (base::TimeTicks::Now() - start).InSecondsF();
  printf("status %d wall %.3f cpu %.3f video_threads %d sink_thread_cpu %.3f "
         "media_thread_cpu %.3f play_wall %.3f\n",
         player.status(), wall, CpuSeconds() - cpu_start, decoder_threads,
         audio_sink->cpu_seconds(), media_thread_cpu, play_wall);
  // One line per thread name (cut to 15 bytes by the kernel) of the threads
  // alive at the end of playback; libvpx's and FFmpeg's workers carry the
  // name of the thread that made them.
  for (const auto& name_and_cpu : thread_cpu)
    printf("thread_cpu %.3f %s\n", name_and_cpu.second, name_and_cpu.first.c_str());
  return player.status() == media::PIPELINE_OK ? 0 : 1;
}
