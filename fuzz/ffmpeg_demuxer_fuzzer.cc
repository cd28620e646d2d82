// FFmpegDemuxer over a MemoryDataSource holding the input: initialise, read
// every stream to its end (through the AAC and H.264 packet converters when
// the input's last byte is odd), seek to a time that byte chooses and read
// on, then stop. Every packet read goes to a decoder for its stream, chosen
// as the player would (libvpx, then FFmpeg, for video), so the decoders see
// what the demuxer makes of hostile bytes; their audio is read out through
// AudioBuffer::ReadFrames and every visible byte of their frames is read.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_decoder.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/text_track_config.h"
#include "media/base/video_decoder.h"
#include "media/base/video_frame.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/filters/memory_data_source.h"
#include "media/filters/vpx_video_decoder.h"

namespace {

const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
// A failed check aborts, so that libFuzzer keeps the input.
const bool kAbortOnCheck =
    (logging::SetLogAssertHandler([](const std::string&) { abort(); }), true);
const bool kMediaInitialized = (media::InitializeMediaLibrary(), true);

// Reads per input, over all streams: enough for the seeds, bounded for
// inputs that never end.
const int kMaxReads = 1000;

class NullDemuxerHost : public media::DemuxerHost {
 public:
  void OnBufferedTimeRangesChanged(const media::Ranges<base::TimeDelta>&) override {}
  void SetDuration(base::TimeDelta duration) override { duration_ = duration; }
  void OnDemuxerError(media::PipelineStatus) override {}
  void AddTextStream(media::DemuxerStream*, const media::TextTrackConfig&) override {}
  void RemoveTextStream(media::DemuxerStream*) override {}

  base::TimeDelta duration_;
};

void OnStatus(media::PipelineStatus* out, const base::Closure& quit, media::PipelineStatus status) {
  *out = status;
  quit.Run();
}

void OnRead(bool* ended, scoped_refptr<media::DecoderBuffer>* out, const base::Closure& quit,
            media::DemuxerStream::Status status,
            const scoped_refptr<media::DecoderBuffer>& buffer) {
  *ended = status != media::DemuxerStream::kOk || !buffer || buffer->end_of_stream();
  *out = status == media::DemuxerStream::kOk ? buffer : nullptr;
  quit.Run();
}

void OnTracks(std::unique_ptr<media::MediaTracks> tracks) {
  CHECK(tracks);
}

void OnInitData(media::EmeInitDataType, const std::vector<uint8_t>&) {}

void OnInit(bool* out, const base::Closure& quit, bool success) {
  *out = success;
  quit.Run();
}

void OnDecode(bool* ok, const base::Closure& quit, media::DecodeStatus status) {
  *ok = status == media::DecodeStatus::OK;
  quit.Run();
}

// Sums values so that the compiler keeps the reads and uninitialised bytes
// reach a branch the sanitizers check.
volatile uint32_t g_sink = 0;

// The sanitizers check each copy's whole source range; copying keeps large
// outputs fast where a byte loop under coverage counters would time out.
std::vector<uint8_t>& Scratch() {
  static std::vector<uint8_t>* scratch = new std::vector<uint8_t>();
  return *scratch;
}
void Touch(const void* data, size_t size) {
  if (Scratch().size() < size)
    Scratch().resize(size);
  memcpy(Scratch().data(), data, size);
  if (Scratch()[size / 2] != 0)
    g_sink = g_sink + 1;
}

void OnAudio(const scoped_refptr<media::AudioBuffer>& buffer) {
  if (buffer->frame_count() <= 0 || buffer->channel_count() <= 0)
    return;
  std::unique_ptr<media::AudioBus> bus =
      media::AudioBus::Create(buffer->channel_count(), buffer->frame_count());
  buffer->ReadFrames(buffer->frame_count(), 0, 0, bus.get());
  for (int ch = 0; ch < bus->channels(); ++ch)
    Touch(bus->channel(ch), sizeof(float) * bus->frames());
}

void OnVideo(const scoped_refptr<media::VideoFrame>& frame) {
  if (!frame->IsMappable())
    return;
  const gfx::Rect& visible = frame->visible_rect();
  for (size_t plane = 0; plane < media::VideoFrame::NumPlanes(frame->format()); ++plane) {
    const size_t rows = media::VideoFrame::Rows(plane, frame->format(), visible.height());
    const size_t row_bytes = media::VideoFrame::RowBytes(plane, frame->format(), visible.width());
    const uint8_t* row = frame->visible_data(plane);
    for (size_t y = 0; y < rows && row_bytes; ++y, row += frame->stride(plane))
      Touch(row, row_bytes);
  }
}

// The decoder of one stream, or none when no decoder takes its config.
struct StreamDecoder {
  std::unique_ptr<media::AudioDecoder> audio;
  std::unique_ptr<media::VideoDecoder> video;
  bool failed = false;

  void Decode(const scoped_refptr<media::DecoderBuffer>& buffer) {
    if (failed || (!audio && !video))
      return;
    base::RunLoop run_loop;
    bool ok = false;
    const media::AudioDecoder::DecodeCB done = base::Bind(&OnDecode, &ok, run_loop.QuitClosure());
    if (audio)
      audio->Decode(buffer, done);
    else
      video->Decode(buffer, done);
    run_loop.Run();
    failed = !ok;
  }
};

bool InitializeDecoder(media::AudioDecoder* decoder, const media::AudioDecoderConfig& config) {
  bool ok = false;
  base::RunLoop run_loop;
  decoder->Initialize(config, nullptr, base::Bind(&OnInit, &ok, run_loop.QuitClosure()),
                      base::Bind(&OnAudio));
  run_loop.Run();
  return ok;
}
bool InitializeDecoder(media::VideoDecoder* decoder, const media::VideoDecoderConfig& config) {
  bool ok = false;
  base::RunLoop run_loop;
  decoder->Initialize(config, false, nullptr, base::Bind(&OnInit, &ok, run_loop.QuitClosure()),
                      base::Bind(&OnVideo));
  run_loop.Run();
  return ok;
}

std::unique_ptr<StreamDecoder> CreateDecoder(
    media::DemuxerStream* stream, const scoped_refptr<base::SingleThreadTaskRunner>& runner) {
  std::unique_ptr<StreamDecoder> decoder(new StreamDecoder());
  if (stream->type() == media::DemuxerStream::AUDIO) {
    const media::AudioDecoderConfig config = stream->audio_decoder_config();
    if (!config.IsValidConfig() || config.is_encrypted())
      return decoder;
    decoder->audio.reset(new media::FFmpegAudioDecoder(runner, new media::MediaLog()));
    if (!InitializeDecoder(decoder->audio.get(), config))
      decoder->audio.reset();
  } else if (stream->type() == media::DemuxerStream::VIDEO) {
    const media::VideoDecoderConfig config = stream->video_decoder_config();
    if (!config.IsValidConfig() || config.is_encrypted())
      return decoder;
    decoder->video.reset(new media::VpxVideoDecoder());
    if (!InitializeDecoder(decoder->video.get(), config)) {
      decoder->video.reset(new media::FFmpegVideoDecoder());
      if (!InitializeDecoder(decoder->video.get(), config))
        decoder->video.reset();
    }
  }
  return decoder;
}

// Reads |stream| into |decoder| until its end or until |reads_left| runs out;
// the end of stream goes to the decoder too, which flushes its output.
void ReadToEnd(media::DemuxerStream* stream, StreamDecoder* decoder, int* reads_left) {
  bool ended = false;
  while (!ended && (*reads_left)-- > 0) {
    scoped_refptr<media::DecoderBuffer> buffer;
    base::RunLoop run_loop;
    stream->Read(base::Bind(&OnRead, &ended, &buffer, run_loop.QuitClosure()));
    run_loop.Run();
    if (buffer)
      decoder->Decode(buffer);
  }
}

// Resets every decoder before reading on from a seek, as the player does.
void ResetDecoders(const std::vector<std::unique_ptr<StreamDecoder>>& decoders) {
  for (const std::unique_ptr<StreamDecoder>& decoder : decoders) {
    if (!decoder->audio && !decoder->video)
      continue;
    base::RunLoop run_loop;
    if (decoder->audio)
      decoder->audio->Reset(run_loop.QuitClosure());
    else
      decoder->video->Reset(run_loop.QuitClosure());
    run_loop.Run();
    decoder->failed = false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The decoders read their thread count from the command line.
  static base::MessageLoop* message_loop = [] {
    base::CommandLine::Init(0, nullptr);
    // libvpx's thread for large frames stops within the input that started
    // it, so that the leak check does not find a thread half way through
    // starting or stopping.
    media::VpxVideoDecoder::SetOffloadThreadShutdownDelayForTesting(base::TimeDelta());
    return new base::MessageLoop();
  }();

  media::MemoryDataSource data_source(data, size);
  NullDemuxerHost host;
  std::unique_ptr<media::FFmpegDemuxer> demuxer(new media::FFmpegDemuxer(
      message_loop->task_runner(), &data_source, base::Bind(&OnInitData), base::Bind(&OnTracks),
      new media::MediaLog()));

  media::PipelineStatus status = media::PIPELINE_ERROR_ABORT;
  {
    base::RunLoop run_loop;
    demuxer->Initialize(&host, base::Bind(&OnStatus, &status, run_loop.QuitClosure()), true);
    run_loop.Run();
  }

  if (status == media::PIPELINE_OK) {
    int reads_left = kMaxReads;
    std::vector<media::DemuxerStream*> streams = demuxer->GetAllStreams();
    if (size && (data[size - 1] & 1)) {
      for (media::DemuxerStream* stream : streams)
        stream->EnableBitstreamConverter();
    }
    std::vector<std::unique_ptr<StreamDecoder>> decoders;
    for (media::DemuxerStream* stream : streams)
      decoders.push_back(CreateDecoder(stream, message_loop->task_runner()));
    for (size_t i = 0; i < streams.size(); ++i)
      ReadToEnd(streams[i], decoders[i].get(), &reads_left);

    // A seek to a fraction of the duration, or of ten seconds without one.
    const base::TimeDelta span = host.duration_ > base::TimeDelta() &&
                                         host.duration_ != media::kInfiniteDuration
                                     ? host.duration_
                                     : base::TimeDelta::FromSeconds(10);
    const base::TimeDelta seek_time = span * (size ? data[size - 1] / 255.0 : 0.5);
    {
      base::RunLoop run_loop;
      demuxer->Seek(seek_time, base::Bind(&OnStatus, &status, run_loop.QuitClosure()));
      run_loop.Run();
    }
    ResetDecoders(decoders);
    for (size_t i = 0; i < streams.size(); ++i)
      ReadToEnd(streams[i], decoders[i].get(), &reads_left);
    decoders.clear();
  }

  demuxer->Stop();
  demuxer.reset();
  base::RunLoop().RunUntilIdle();
  return 0;
}
