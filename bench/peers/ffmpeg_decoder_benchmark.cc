// The decoding libraries driven directly over the packets our decoder
// benchmarks (media/filters/decoder_benchmark.cc) decode: a bare send and
// receive loop, or vpx_codec_decode, with the same thread count, into the
// libraries' own buffers.

extern "C" {
#include <libavcodec/avcodec.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
}

#include <stdint.h>

#include "bench/decoder_inputs.h"
#include "benchmark/benchmark.h"

namespace {

// Every packet and then the drain. Out of line, so that a profile can pick
// out the measured part.
__attribute__((noinline)) void DecodePass(AVCodecContext* context, AVPacket* packet,
                                          AVFrame* frame, const bench::DecoderInput& input,
                                          int64_t* frames) {
  for (const auto& data : input.packets) {
    // The packet only borrows the input's bytes. Each stored packet ends in
    // AV_INPUT_BUFFER_PADDING_SIZE extra bytes that the decoder may read past the end, so they
    // stay in the buffer but are left out of the size.
    packet->data = const_cast<uint8_t*>(data.data());
    packet->size = static_cast<int>(data.size() - AV_INPUT_BUFFER_PADDING_SIZE);
    avcodec_send_packet(context, packet);
    // One packet may yield no frame or several. Taking them until the decoder wants more input
    // leaves it ready to accept the next send.
    while (avcodec_receive_frame(context, frame) == 0) {
      ++*frames;
      av_frame_unref(frame);
    }
  }
  // A null packet starts the drain, which brings out frames held back for reordering or by frame
  // threads. The decoder then takes no more input until it is flushed or reopened, which the
  // caller does between passes.
  avcodec_send_packet(context, nullptr);
  while (avcodec_receive_frame(context, frame) == 0) {
    ++*frames;
    av_frame_unref(frame);
  }
}

void BM_Peer_FFmpegDecode(benchmark::State& state, const char* file, AVMediaType type) {
  bench::DecoderInput input;
  if (!bench::ReadDecoderInput(file, type, &input)) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  const AVCodec* codec = avcodec_find_decoder(input.parameters->codec_id);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(context, input.parameters);
  // Only the video registrations pass an Arg, so range(0) may be read only here. The thread
  // settings must be in place before avcodec_open2, which starts the threads.
  if (type == AVMEDIA_TYPE_VIDEO) {
    context->thread_count = static_cast<int>(state.range(0));
    context->thread_type = FF_THREAD_SLICE | FF_THREAD_FRAME;
  }
  // A missing decoder is caught here too: avcodec_alloc_context3 accepts a null codec, so the
  // context exists either way and is freed.
  if (!codec || avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    state.SkipWithError("FFmpeg refuses the stream");
    return;
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int64_t frames = 0;
  for (auto _ : state) {
    DecodePass(context, packet, frame, input, &frames);
    state.PauseTiming();
    if (type == AVMEDIA_TYPE_AUDIO) {
      // FFmpegAudioDecoder's Reset opens its codec afresh (a flush keeps
      // state that changes the samples after a seek), so each of its passes
      // starts from new, cold codec state; the peer starts its passes alike.
      avcodec_free_context(&context);
      context = avcodec_alloc_context3(codec);
      avcodec_parameters_to_context(context, input.parameters);
      if (avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("FFmpeg refuses the stream");
        break;
      }
    } else {
      // Ends the drained state, so that the next pass can send its packets from the start of the
      // stream again.
      avcodec_flush_buffers(context);
    }
    state.ResumeTiming();
  }
  // The last bytes pointed to belong to input, so the packet lets go of them before it is freed.
  packet->data = nullptr;
  packet->size = 0;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  benchmark::DoNotOptimize(frames);
  state.SetItemsProcessed(state.iterations() * input.packets.size());
  // frames adds up over all passes: 3 passes of 80 frames count 240 and report 80.
  state.counters["outputs_per_pass"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void BM_Peer_LibvpxDecode(benchmark::State& state, const char* file) {
  bench::DecoderInput input;
  if (!bench::ReadDecoderInput(file, AVMEDIA_TYPE_VIDEO, &input)) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  vpx_codec_dec_cfg_t config = {};
  config.threads = static_cast<unsigned>(state.range(0));
  config.w = input.parameters->width;
  config.h = input.parameters->height;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vpx_codec_ctx_t context;
    // Each pass gets a new decoder, set up and destroyed with the clock stopped, so only decoding
    // and fetching frames is timed.
    if (vpx_codec_dec_init(&context, vpx_codec_vp9_dx(), &config, 0) != VPX_CODEC_OK) {
      state.SkipWithError("libvpx refuses the stream");
      return;
    }
    state.ResumeTiming();
    for (const auto& data : input.packets) {
      vpx_codec_decode(&context, data.data(),
                       static_cast<unsigned>(data.size() - AV_INPUT_BUFFER_PADDING_SIZE), nullptr,
                       0);
      // A null iterator starts a new walk over the frames of the packet just decoded, so it is
      // reset for each packet. The frames belong to the context and are not released here.
      vpx_codec_iter_t iter = nullptr;
      while (vpx_codec_get_frame(&context, &iter))
        ++frames;
    }
    state.PauseTiming();
    vpx_codec_destroy(&context);
    // The clock must run again before the loop condition, which stops it itself after the last
    // pass.
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(frames);
  state.SetItemsProcessed(state.iterations() * input.packets.size());
}

// The argument is the decoder's thread count. Real time is reported because work on the decoder's
// own threads does not show in the calling thread's CPU time.
BENCHMARK_CAPTURE(BM_Peer_FFmpegDecode, H264_720p, "bear-1280x720.mp4", AVMEDIA_TYPE_VIDEO)
    ->Arg(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Peer_FFmpegDecode, VP8_320x240, "test-25fps.vp8", AVMEDIA_TYPE_VIDEO)
    ->Arg(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Peer_LibvpxDecode, VP9_720p, "test-1280x720.vp9")->Arg(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_Peer_FFmpegDecode, AAC, "sfx.m4a", AVMEDIA_TYPE_AUDIO)->UseRealTime();
BENCHMARK_CAPTURE(BM_Peer_FFmpegDecode, Opus, "bear-opus.ogg", AVMEDIA_TYPE_AUDIO)->UseRealTime();
BENCHMARK_CAPTURE(BM_Peer_FFmpegDecode, Vorbis, "sfx.ogg", AVMEDIA_TYPE_AUDIO)->UseRealTime();

}  // namespace
