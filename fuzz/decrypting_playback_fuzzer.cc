// The decrypting path of playback: encrypted media appended to a Media
// Source, each sample decrypted by the Clear Key CDM with the right key, a
// wrong one or none, and what comes out fed to the FFmpeg decoders, as a
// wrong key or a damaged file would feed them.
//
// Input: byte 0 picks the key (bits 0-1: 0 or 3 the right key, 1 a wrong
// one, 2 none) and the source (bits 2-3: H.264 in MP4, AAC in MP4, VP8 and
// Vorbis in WebM, H.264 and AAC in MP4); the rest is the file, appended in
// one piece. The key is the one every encrypted kit file carries
// (media/test/data/generate.sh).

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/cdm/aes_decryptor.h"
#include "media/cdm/cdm_callback_promise.h"
#include "media/cdm/json_web_key.h"
#include "media/filters/chunk_demuxer.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "url/vurl.h"

namespace {

// Runs one input through the whole chain from demuxer to decryptor to decoder on a single thread.
// The entry point builds the decryptor and the demuxer, appends the file, marks the end and seeks
// to zero; Play then pulls each audio or video stream in turn. Callbacks leave their answers in
// flags or in a ReadResult, and the code runs the message loop until idle before it looks at them.
// That order matters: a flag read before the loop has run may still hold its starting value.
// Nothing is asserted about the output; decoded frames are dropped.
const uint8_t kKeyId[] = {'o', 'r', 'b', 'e', 'l', 'l', 'e', '-',
                          't', 'e', 's', 't', '-', 'k', 'i', 'd'};
const uint8_t kKey[] = {0x3a, 0x91, 0xc0, 0x5e, 0x7b, 0x24, 0xf8, 0xd6,
                        0x09, 0x3e, 0x5c, 0x1a, 0x7f, 0x42, 0xb8, 0xd5};

// Reads past this many buffers of a stream are not what is fuzzed.
const int kMaxReadsPerStream = 400;

class NullHost : public media::DemuxerHost {
 public:
  void OnBufferedTimeRangesChanged(const media::Ranges<base::TimeDelta>&) override {}
  void SetDuration(base::TimeDelta) override {}
  void OnDemuxerError(media::PipelineStatus) override {}
  void AddTextStream(media::DemuxerStream*, const media::TextTrackConfig&) override {}
  void RemoveTextStream(media::DemuxerStream*) override {}
};

void OnMessage(const std::string&, media::ContentDecryptionModule::MessageType,
               const std::vector<uint8_t>&) {}
void OnClosed(const std::string&) {}
void OnKeysChange(const std::string&, bool, media::CdmKeysInfo) {}
void OnResolve() {}
void OnSession(std::string* out, const std::string& session_id) {
  *out = session_id;
}
void OnReject(media::CdmPromise::Exception, uint32_t, const std::string&) {}
void OnStatus(media::PipelineStatus) {}
void OnInitDone(bool* initialized, media::PipelineStatus status) {
  *initialized = status == media::PIPELINE_OK;
}
void OnInitData(media::EmeInitDataType, const std::vector<uint8_t>&) {}
void OnTracks(std::unique_ptr<media::MediaTracks>) {}
void OnBool(bool* out, bool value) {
  *out = value;
}
void OnDecoded(media::DecodeStatus) {}
void OnAudio(const scoped_refptr<media::AudioBuffer>&) {}
void OnVideo(const scoped_refptr<media::VideoFrame>&) {}

// Held by the callback too: a read still pending when its stream is left
// is answered at shutdown.
struct ReadResult : public base::RefCounted<ReadResult> {
  // OnRead sets this for any answer, whatever its status, while OnDecrypted sets it only on
  // success. For a decrypt, false therefore covers both a failure and a missing key.
  bool done = false;
  media::DemuxerStream::Status status = media::DemuxerStream::kAborted;
  scoped_refptr<media::DecoderBuffer> buffer;

 private:
  friend class base::RefCounted<ReadResult>;
  ~ReadResult() = default;
};
void OnRead(const scoped_refptr<ReadResult>& out,
            media::DemuxerStream::Status status,
            const scoped_refptr<media::DecoderBuffer>& buffer) {
  out->done = true;
  out->status = status;
  out->buffer = buffer;
}
void OnDecrypted(const scoped_refptr<ReadResult>& out,
                 media::Decryptor::Status status,
                 const scoped_refptr<media::DecoderBuffer>& buffer) {
  // The status field is left at kAborted here, so after a decrypt only done tells the outcome.
  out->done = status == media::Decryptor::kSuccess;
  out->buffer = buffer;
}

// Builds the decryptor for one run. Modes 0 and 3 load the right key, mode 1 a key of the same
// length with one bit flipped, and mode 2 returns before any session exists, so there is no key to
// find.
scoped_refptr<media::AesDecryptor> MakeDecryptor(int key_mode) {
  scoped_refptr<media::AesDecryptor> cdm(new media::AesDecryptor(
      VURL::EmptyVURL(), base::Bind(&OnMessage), base::Bind(&OnClosed),
      base::Bind(&OnKeysChange)));
  if (key_mode == 2)
    return cdm;
  std::string session_id;
  // The promise writes the session id through a pointer to the local above. UpdateSession uses
  // that id without the message loop running in between, so the promise has to be resolved inside
  // this call.
  cdm->CreateSessionAndGenerateRequest(
      media::CdmSessionType::TEMPORARY_SESSION, media::EmeInitDataType::WEBM,
      std::vector<uint8_t>(kKeyId, kKeyId + sizeof(kKeyId)),
      std::unique_ptr<media::NewSessionCdmPromise>(new media::CdmCallbackPromise<std::string>(
          base::Bind(&OnSession, &session_id), base::Bind(&OnReject))));
  uint8_t key[sizeof(kKey)];
  std::copy(kKey, kKey + sizeof(kKey), key);
  if (key_mode == 1)
    key[5] ^= 0x40;
  // The key set names the same key id in every mode that gets here, so a wrong key is still found
  // by its id and used.
  const std::string jwk_set = media::GenerateJWKSet(key, sizeof(key), kKeyId, sizeof(kKeyId));
  cdm->UpdateSession(
      session_id, std::vector<uint8_t>(jwk_set.begin(), jwk_set.end()),
      std::unique_ptr<media::SimpleCdmPromise>(
          new media::CdmCallbackPromise<>(base::Bind(&OnResolve), base::Bind(&OnReject))));
  return cdm;
}

// Reads |stream| to its end, decrypting what is encrypted and decoding all
// that comes out.
void Play(media::DemuxerStream* stream,
          media::Decryptor* decryptor,
          const scoped_refptr<media::MediaLog>& media_log) {
  const bool audio = stream->type() == media::DemuxerStream::AUDIO;
  std::unique_ptr<media::FFmpegAudioDecoder> audio_decoder;
  std::unique_ptr<media::FFmpegVideoDecoder> video_decoder;
  bool initialized = false;
  // Makes a fresh decoder from the stream's current config, at the start and again after each
  // config change. The flag is cleared first, so a config the decoder refuses leaves it false even
  // if the previous decoder was working.
  const auto initialize = [&]() {
    initialized = false;
    if (audio) {
      media::AudioDecoderConfig config = stream->audio_decoder_config();
      // The decoder is given buffers that are already decrypted and gets no CDM, so its copy of
      // the config is marked as clear.
      if (config.is_encrypted())
        config.SetIsEncrypted(false);
      audio_decoder.reset(
          new media::FFmpegAudioDecoder(base::ThreadTaskRunnerHandle::Get(), media_log));
      audio_decoder->Initialize(config, nullptr, base::Bind(&OnBool, &initialized),
                                base::Bind(&OnAudio));
    } else {
      media::VideoDecoderConfig config = stream->video_decoder_config();
      if (config.is_encrypted())
        config.SetIsEncrypted(false);
      video_decoder.reset(new media::FFmpegVideoDecoder());
      video_decoder->Initialize(config, false, nullptr, base::Bind(&OnBool, &initialized),
                                base::Bind(&OnVideo));
    }
    base::RunLoop().RunUntilIdle();
  };
  initialize();

  for (int i = 0; i < kMaxReadsPerStream; ++i) {
    // A new result for each read, shared with the callback, so a late answer cannot write into the
    // result of another read or into freed memory.
    scoped_refptr<ReadResult> read(new ReadResult());
    stream->Read(base::Bind(&OnRead, read));
    base::RunLoop().RunUntilIdle();
    // After the loop has gone idle, an unanswered read means the stream has no more to give for
    // now, and waiting would not help.
    if (!read->done || read->status == media::DemuxerStream::kAborted)
      return;
    if (read->status == media::DemuxerStream::kConfigChanged) {
      // A config change brings no buffer to decode. It still uses up one of the permitted reads,
      // so a file full of changes cannot loop forever.
      initialize();
      continue;
    }
    scoped_refptr<media::DecoderBuffer> buffer = read->buffer;
    // The end-of-stream test comes first because such a buffer has no decrypt config to ask for.
    // It skips decryption and goes on to the decoder.
    if (!buffer->end_of_stream() && buffer->decrypt_config()) {
      scoped_refptr<ReadResult> decrypted(new ReadResult());
      decryptor->Decrypt(audio ? media::Decryptor::kAudio : media::Decryptor::kVideo, buffer,
                         base::Bind(&OnDecrypted, decrypted));
      base::RunLoop().RunUntilIdle();
      // A sample that could not be decrypted is dropped and reading goes on. With no key, clear
      // samples in the same stream still reach the decoder.
      if (!decrypted->done)
        continue;
      buffer = decrypted->buffer;
    }
    // If the decoder refused its config, reading and decrypting continue without it, and a later
    // config change may bring a working decoder.
    if (initialized) {
      if (audio)
        audio_decoder->Decode(buffer, base::Bind(&OnDecoded));
      else
        video_decoder->Decode(buffer, base::Bind(&OnDecoded));
      base::RunLoop().RunUntilIdle();
    }
    // Tested after decoding, so the decoder receives the end-of-stream buffer too and can flush
    // the frames it holds.
    if (buffer->end_of_stream())
      return;
  }
}

}  // namespace

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
const bool kMediaInitialized = (media::InitializeMediaLibrary(), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One byte for the choices and at least one for the file, so the append below is never empty.
  if (size < 2)
    return 0;
  // Made on the first input and kept for the life of the process. The decoders' task runner and
  // the posted callbacks depend on it.
  static base::MessageLoop* message_loop = [] {
    base::CommandLine::Init(0, nullptr);
    return new base::MessageLoop();
  }();
  (void)message_loop;

  static const struct {
    const char* type;
    const char* codecs;
  } kSources[] = {
      {"video/mp4", "avc1.64001F"},
      {"audio/mp4", "mp4a.40.2"},
      {"video/webm", "vp8,vorbis"},
      {"video/mp4", "avc1.64001F,mp4a.40.2"},
  };
  // Both fields are two bits wide, so the source index stays within the four table entries. A
  // first byte of 13 (binary 1101) gives key mode 1, the wrong key, and source 3, H.264 with AAC.
  const int key_mode = data[0] & 3;
  const auto& source = kSources[(data[0] >> 2) & 3];

  scoped_refptr<media::MediaLog> media_log(new media::MediaLog());
  scoped_refptr<media::AesDecryptor> decryptor = MakeDecryptor(key_mode);
  NullHost host;
  std::unique_ptr<media::ChunkDemuxer> demuxer(
      new media::ChunkDemuxer(base::Bind([]() {}), base::Bind(&OnInitData), media_log));
  bool initialized = false;
  demuxer->Initialize(&host, base::Bind(&OnInitDone, &initialized), true);
  const std::string id = "source";
  if (demuxer->AddId(id, source.type, source.codecs) != media::ChunkDemuxer::kOk)
    return 0;
  demuxer->SetTracksWatcher(id, base::Bind(&OnTracks));
  base::TimeDelta timestamp_offset;
  demuxer->AppendData(id, data + 1, size - 1, base::TimeDelta(), media::kInfiniteDuration,
                      &timestamp_offset);
  // Without the end mark, a read past the last buffer would stay pending instead of returning end
  // of stream.
  demuxer->MarkEndOfStream(media::PIPELINE_OK);
  base::RunLoop().RunUntilIdle();

  // Stays false when the file yields no usable initialization; there are then no streams to seek
  // or play.
  if (initialized) {
    // The demuxer has to be told of the coming seek before Seek itself is called.
    demuxer->StartWaitingForSeek(base::TimeDelta());
    demuxer->Seek(base::TimeDelta(), base::Bind(&OnStatus));
    base::RunLoop().RunUntilIdle();
    for (media::DemuxerStream* stream : demuxer->GetAllStreams()) {
      if (stream->type() == media::DemuxerStream::AUDIO ||
          stream->type() == media::DemuxerStream::VIDEO) {
        Play(stream, decryptor.get(), media_log);
      }
    }
  }
  // Shutdown comes while the host and the flag are still alive, and the loop runs once more to
  // deliver callbacks that it posted.
  demuxer->Shutdown();
  base::RunLoop().RunUntilIdle();
  return 0;
}
