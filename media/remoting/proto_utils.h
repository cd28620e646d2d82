#ifndef MEDIA_REMOTING_PROTO_UTILS_H_
#define MEDIA_REMOTING_PROTO_UTILS_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/cdm_promise.h"
#include "media/base/content_decryption_module.h"
#include "media/base/decoder_buffer.h"
#include "media/base/encryption_scheme.h"
#include "media/base/pipeline_status.h"
#include "media/base/video_decoder_config.h"
#include "media/remoting/proto/rpc.pb.h"

namespace media {
namespace remoting {

// The outcome of a CDM promise as remoting carries it.
class CdmPromiseResult {
 public:
  // A failure: UNKNOWN_ERROR, system code 0, no message.
  CdmPromiseResult();
  CdmPromiseResult(CdmPromise::Exception exception,
                   uint32_t system_code,
                   const std::string& error_message);
  CdmPromiseResult(const CdmPromiseResult& other);
  CdmPromiseResult& operator=(const CdmPromiseResult& other);
  ~CdmPromiseResult();

  static CdmPromiseResult SuccessResult();

  bool success() const { return success_; }
  CdmPromise::Exception exception() const { return exception_; }
  uint32_t system_code() const { return system_code_; }
  const std::string& error_message() const { return error_message_; }

 private:
  bool success_;
  CdmPromise::Exception exception_;
  uint32_t system_code_;
  std::string error_message_;
};

// The largest serialised DecoderBuffer message a frame can hold: its length
// field has 16 bits.
constexpr size_t kMaxFrameHeaderSize = 0xFFFF;

// One data-pipe frame: the byte 0, the length N of the serialised
// pb::DecoderBuffer as a big-endian 16-bit number, that message, the payload
// length as a big-endian 32-bit number and the payload. Empty when the
// buffer cannot be framed: a message of more than kMaxFrameHeaderSize bytes
// (large side data or decrypt config) or a payload of 4 GiB or more.
std::vector<uint8_t> DecoderBufferToByteArray(const DecoderBuffer& decoder_buffer);

// The buffer of the frame at the start of |data|, or null when the bytes are
// not one well-formed frame or describe a buffer the media library does not
// admit (an empty key id, an IV neither empty nor 16 bytes, a negative or
// infinite duration). Bytes after the frame are ignored.
scoped_refptr<DecoderBuffer> ByteArrayToDecoderBuffer(const uint8_t* data, uint32_t size);

void ConvertEncryptionSchemeToProto(const EncryptionScheme& encryption_scheme,
                                    pb::EncryptionScheme* message);
EncryptionScheme ConvertProtoToEncryptionScheme(const pb::EncryptionScheme& message);

// |audio_config| must be valid.
void ConvertAudioDecoderConfigToProto(const AudioDecoderConfig& audio_config,
                                      pb::AudioDecoderConfig* audio_message);
// Returns whether the config made is valid.
bool ConvertProtoToAudioDecoderConfig(const pb::AudioDecoderConfig& audio_message,
                                      AudioDecoderConfig* audio_config);

// |video_config| must be valid. Its colour-space information and HDR
// metadata are not carried.
void ConvertVideoDecoderConfigToProto(const VideoDecoderConfig& video_config,
                                      pb::VideoDecoderConfig* video_message);
// Returns whether the config made is valid.
bool ConvertProtoToVideoDecoderConfig(const pb::VideoDecoderConfig& video_message,
                                      VideoDecoderConfig* video_config);

// The key-frame distance is not carried: it becomes the largest duration.
void ConvertProtoToPipelineStatistics(const pb::PipelineStatistics& stats_message,
                                      PipelineStatistics* stats);

// Appends one entry per key, in order.
void ConvertCdmKeyInfoToProto(const CdmKeysInfo& keys_information,
                              pb::CdmClientOnSessionKeysChange* key_change_message);
// Appends one key per entry, after those already in |key_information|.
void ConvertProtoToCdmKeyInfo(const pb::CdmClientOnSessionKeysChange& keychange_message,
                              CdmKeysInfo* key_information);

void ConvertCdmPromiseToProto(const CdmPromiseResult& result, pb::CdmPromise* promise_message);
void ConvertCdmPromiseWithSessionIdToProto(const CdmPromiseResult& result,
                                           const std::string& session_id,
                                           pb::CdmPromise* promise_message);
void ConvertCdmPromiseWithCdmIdToProto(const CdmPromiseResult& result,
                                       int cdm_id,
                                       pb::CdmPromise* promise_message);

// False, leaving |result| untouched, when the promise has no success flag.
bool ConvertProtoToCdmPromise(const pb::CdmPromise& promise_message, CdmPromiseResult* result);
// False, leaving the outputs untouched, unless |rpc| carries a convertible
// promise. |cdm_id| and |session_id| may be null.
bool ConvertProtoToCdmPromiseWithCdmIdSessionId(const pb::RpcMessage& rpc,
                                                CdmPromiseResult* result,
                                                int* cdm_id,
                                                std::string* session_id);

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_PROTO_UTILS_H_
