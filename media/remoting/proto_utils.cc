/*
 * Converts media objects to and from RPC messages, and packs a DecoderBuffer into one byte array.
 * A packed buffer is a zero byte, a 16-bit message length, the serialized pb::DecoderBuffer, a
 * 32-bit payload length and the payload, with both lengths big-endian; DecoderBufferToByteArray
 * writes this and ByteArrayToDecoderBuffer reads it back, each leaving the fields to a helper in
 * the unnamed namespace. The config, key and promise functions fill in a message or object that
 * the caller owns, using the enumeration mappings of proto_enum_utils. The functions share no
 * state, so a change to a field or to the layout must be made in both directions.
 */
#include "media/remoting/proto_utils.h"

#include <limits>
#include <memory>
#include <utility>

#include "base/big_endian.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "media/base/timestamp_constants.h"
#include "media/remoting/proto_enum_utils.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {
namespace remoting {

namespace {

// The leading byte and the two length fields.
constexpr size_t kFrameOverhead = 1 + 2 + 4;

// Fills in everything except the payload, which DecoderBufferToByteArray appends after the message
// so that it is not copied through protobuf.
void ConvertDecoderBufferToProto(const DecoderBuffer& decoder_buffer,
                                 pb::DecoderBuffer* buffer_message) {
  // An end-of-stream buffer has no timestamps or data to read, so the flag is the whole message
  // and the accessors below must not be reached.
  if (decoder_buffer.end_of_stream()) {
    buffer_message->set_is_eos(true);
    return;
  }

  VLOG(3) << "timestamp:" << decoder_buffer.timestamp().InMicroseconds()
          << " duration:" << decoder_buffer.duration().InMicroseconds();
  buffer_message->set_timestamp_usec(decoder_buffer.timestamp().InMicroseconds());
  buffer_message->set_duration_usec(decoder_buffer.duration().InMicroseconds());
  buffer_message->set_is_key_frame(decoder_buffer.is_key_frame());

  // The sub-message is created only for an encrypted buffer; its absence is what tells the reader
  // that the buffer is clear.
  if (const DecryptConfig* decrypt_config = decoder_buffer.decrypt_config()) {
    pb::DecryptConfig* config_message = buffer_message->mutable_decrypt_config();
    config_message->set_key_id(decrypt_config->key_id());
    // Set even when the IV is empty: the field then still counts as present, which the reader
    // requires before it looks at the config.
    config_message->set_iv(decrypt_config->iv());
    // The order of the entries matters, as each describes the run of clear and encrypted bytes
    // that follows the one before.
    for (const SubsampleEntry& entry : decrypt_config->subsamples()) {
      pb::DecryptConfig_SubSample* sub_sample = config_message->add_sub_samples();
      sub_sample->set_clear_bytes(entry.clear_bytes);
      sub_sample->set_cypher_bytes(entry.cypher_bytes);
    }
  }

  // The pair holds the time to drop at the front first and at the back second; the reader rebuilds
  // it in the same order.
  buffer_message->set_front_discard_usec(decoder_buffer.discard_padding().first.InMicroseconds());
  buffer_message->set_back_discard_usec(decoder_buffer.discard_padding().second.InMicroseconds());
  buffer_message->set_splice_timestamp_usec(decoder_buffer.splice_timestamp().InMicroseconds());

  if (decoder_buffer.side_data_size()) {
    buffer_message->set_side_data(decoder_buffer.side_data(), decoder_buffer.side_data_size());
  }
}

// Null when the message describes a buffer DecoderBuffer and DecryptConfig
// would refuse with a fatal check.
scoped_refptr<DecoderBuffer> ConvertProtoToDecoderBuffer(const pb::DecoderBuffer& buffer_message,
                                                         scoped_refptr<DecoderBuffer> buffer) {
  // Nothing else in the message is read, and the buffer passed in is dropped in favour of a new
  // one.
  if (buffer_message.is_eos()) {
    VLOG(1) << "EOS data";
    return DecoderBuffer::CreateEOSBuffer();
  }

  // A field that is not present leaves the value the buffer was created with, rather than
  // overwriting it with the protobuf default.
  if (buffer_message.has_timestamp_usec()) {
    buffer->set_timestamp(base::TimeDelta::FromMicroseconds(buffer_message.timestamp_usec()));
  }
  if (buffer_message.has_duration_usec()) {
    const base::TimeDelta duration =
        base::TimeDelta::FromMicroseconds(buffer_message.duration_usec());
    // kNoTimestamp is the lowest TimeDelta and so is itself negative; it has to be let through
    // before the sign test. A duration of 0 is accepted, while -5 microseconds and
    // kInfiniteDuration are refused.
    if (duration != kNoTimestamp &&
        (duration < base::TimeDelta() || duration == kInfiniteDuration)) {
      return nullptr;
    }
    buffer->set_duration(duration);
  }
  VLOG(3) << "timestamp:" << buffer_message.timestamp_usec()
          << " duration:" << buffer_message.duration_usec();

  if (buffer_message.has_is_key_frame())
    buffer->set_is_key_frame(buffer_message.is_key_frame());

  if (buffer_message.has_decrypt_config()) {
    const pb::DecryptConfig& config_message = buffer_message.decrypt_config();
    if (config_message.has_key_id() && config_message.has_iv()) {
      // An empty IV passes, but any other IV must be exactly kDecryptionKeySize bytes long, and
      // the key id may not be empty. The test has to come before DecryptConfig is constructed,
      // since its constructor checks the same things fatally.
      if (config_message.key_id().empty() ||
          (!config_message.iv().empty() &&
           config_message.iv().size() != static_cast<size_t>(DecryptConfig::kDecryptionKeySize))) {
        return nullptr;
      }
      std::vector<SubsampleEntry> entries;
      entries.reserve(config_message.sub_samples_size());
      for (const pb::DecryptConfig_SubSample& sub_sample : config_message.sub_samples())
        entries.emplace_back(sub_sample.clear_bytes(), sub_sample.cypher_bytes());
      buffer->set_decrypt_config(
          std::make_unique<DecryptConfig>(config_message.key_id(), config_message.iv(), entries));
    }
  }

  // One field is enough to set the pair; the side that was not sent is read as the protobuf
  // default.
  if (buffer_message.has_front_discard_usec() || buffer_message.has_back_discard_usec()) {
    buffer->set_discard_padding(DecoderBuffer::DiscardPadding(
        base::TimeDelta::FromMicroseconds(buffer_message.front_discard_usec()),
        base::TimeDelta::FromMicroseconds(buffer_message.back_discard_usec())));
  }

  if (buffer_message.has_splice_timestamp_usec()) {
    buffer->set_splice_timestamp(
        base::TimeDelta::FromMicroseconds(buffer_message.splice_timestamp_usec()));
  }

  if (buffer_message.has_side_data()) {
    const std::string& side_data = buffer_message.side_data();
    buffer->CopySideDataFrom(reinterpret_cast<const uint8_t*>(side_data.data()),
                             side_data.size());
  }
  return buffer;
}

// Protobuf holds a bytes field in a std::string. The iterator range copies by length, so zero
// bytes inside the data do not cut it short.
std::string ToBytes(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Undoes ToBytes. Conversion to uint8_t is modulo 256, so a char of -1 comes back as 255 whether
// or not char is signed.
std::vector<uint8_t> ToVector(const std::string& bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

// A result that nobody has filled in counts as a failure, never as a success.
CdmPromiseResult::CdmPromiseResult()
    : CdmPromiseResult(CdmPromise::UNKNOWN_ERROR, 0, std::string()) {}

// Always builds a failure, whatever the exception; SuccessResult is the place that turns success_
// on.
CdmPromiseResult::CdmPromiseResult(CdmPromise::Exception exception,
                                   uint32_t system_code,
                                   const std::string& error_message)
    : success_(false),
      exception_(exception),
      system_code_(system_code),
      error_message_(error_message) {}

CdmPromiseResult::CdmPromiseResult(const CdmPromiseResult& other) = default;

CdmPromiseResult& CdmPromiseResult::operator=(const CdmPromiseResult& other) = default;

CdmPromiseResult::~CdmPromiseResult() = default;

CdmPromiseResult CdmPromiseResult::SuccessResult() {
  // The 0 is only a filler for the exception: ConvertCdmPromiseToProto does not read the
  // exception, code or text of a successful result.
  CdmPromiseResult result(static_cast<CdmPromise::Exception>(0), 0, std::string());
  result.success_ = true;
  return result;
}

// Returns an empty vector when the buffer cannot be framed. That cannot be mistaken for a frame,
// which has at least the 7 bytes of kFrameOverhead even for an end-of-stream buffer.
std::vector<uint8_t> DecoderBufferToByteArray(const DecoderBuffer& decoder_buffer) {
  pb::DecoderBuffer buffer_message;
  ConvertDecoderBufferToProto(decoder_buffer, &buffer_message);

  // Besides giving the length, this call stores the nested sizes that
  // SerializeWithCachedSizesToArray relies on, so the message must not change between the two.
  const size_t message_size = buffer_message.ByteSizeLong();
  // The data size is not asked of an end-of-stream buffer; its frame carries a payload length of
  // 0.
  const size_t payload_size = decoder_buffer.end_of_stream() ? 0 : decoder_buffer.data_size();
  // A longer message would leave only the low bits of its length in the
  // frame, and the reader would take the rest for the payload.
  if (message_size > kMaxFrameHeaderSize ||
      payload_size > std::numeric_limits<uint32_t>::max()) {
    VLOG(1) << __func__ << ": a buffer with a " << message_size << "-byte header and "
            << payload_size << " bytes of data cannot be framed";
    return std::vector<uint8_t>();
  }

  // One allocation; the payload is copied once and never zeroed first.
  std::vector<uint8_t> frame;
  frame.reserve(kFrameOverhead + message_size + payload_size);
  // Only the part before the payload gets a size here, so that the writer has bytes to fill. With
  // a 20-byte message and 100 bytes of data, 127 bytes are reserved and 27 are sized: bytes 0 to 2
  // for the zero and the length, 3 to 22 for the message, 23 to 26 for the payload length.
  frame.resize(kFrameOverhead + message_size);
  base::BigEndianWriter writer(reinterpret_cast<char*>(frame.data()), frame.size());
  // The && chain fixes the order of the writes. Serializing goes straight to memory at
  // writer.ptr() and does not move the writer, so Skip has to follow before the payload length is
  // written. The returned end pointer confirms that exactly message_size bytes were produced.
  const bool written =
      writer.WriteU8(0) && writer.WriteU16(static_cast<uint16_t>(message_size)) &&
      // The size pass above cached the sizes; serializing again would redo it.
      buffer_message.SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t*>(writer.ptr())) ==
          reinterpret_cast<uint8_t*>(writer.ptr()) + message_size &&
      writer.Skip(message_size) && writer.WriteU32(static_cast<uint32_t>(payload_size));
  if (!written) {
    NOTREACHED();
    return std::vector<uint8_t>();
  }
  // The space is already reserved, so this appends without reallocating.
  if (payload_size)
    frame.insert(frame.end(), decoder_buffer.data(), decoder_buffer.data() + payload_size);
  return frame;
}

// Returns null for a frame that is cut short, starts with a byte other than 0, holds an unparsable
// message or describes a refused buffer. Bytes beyond the stated payload are ignored.
scoped_refptr<DecoderBuffer> ByteArrayToDecoderBuffer(const uint8_t* data, uint32_t size) {
  base::BigEndianReader reader(reinterpret_cast<const char*>(data), size);
  uint8_t leading_byte = 0;
  uint16_t message_size = 0;
  // The comparison is strict because the payload length must still follow the message. With a
  // 20-byte message, 20 remaining bytes fail here, while 21 to 23 pass and fail at ReadU32 below.
  if (!reader.ReadU8(&leading_byte) || leading_byte != 0 || !reader.ReadU16(&message_size) ||
      reader.remaining() <= message_size) {
    return nullptr;
  }

  pb::DecoderBuffer buffer_message;
  if (!buffer_message.ParseFromArray(reader.ptr(), message_size))
    return nullptr;
  // Parsing took the bytes from reader.ptr() without moving the reader, so it has to step over
  // them now.
  reader.Skip(message_size);

  uint32_t payload_size = 0;
  // The length is compared with what is really left before any copy is made, so a length larger
  // than the frame never reaches CopyFrom.
  if (!reader.ReadU32(&payload_size) || reader.remaining() < payload_size)
    return nullptr;

  // CopyFrom takes its own copy of the payload, so the caller may release |data| once this
  // returns.
  return ConvertProtoToDecoderBuffer(
      buffer_message,
      DecoderBuffer::CopyFrom(reinterpret_cast<const uint8_t*>(reader.ptr()), payload_size));
}

void ConvertEncryptionSchemeToProto(const EncryptionScheme& encryption_scheme,
                                    pb::EncryptionScheme* message) {
  DCHECK(message);
  message->set_mode(ToProtoEncryptionSchemeCipherMode(encryption_scheme.mode()).value());
  // The pattern is sent as two block counts, whatever the mode.
  message->set_encrypt_blocks(encryption_scheme.pattern().encrypt_blocks());
  message->set_skip_blocks(encryption_scheme.pattern().skip_blocks());
}

EncryptionScheme ConvertProtoToEncryptionScheme(const pb::EncryptionScheme& message) {
  return EncryptionScheme(
      ToMediaEncryptionSchemeCipherMode(message.mode()).value(),
      EncryptionScheme::Pattern(message.encrypt_blocks(), message.skip_blocks()));
}

// Needs a valid config. Extra data and encryption scheme are left out of the message when there is
// nothing to say, and the reader then sees the protobuf defaults for them.
void ConvertAudioDecoderConfigToProto(const AudioDecoderConfig& audio_config,
                                      pb::AudioDecoderConfig* audio_message) {
  DCHECK(audio_config.IsValidConfig());
  DCHECK(audio_message);

  audio_message->set_codec(ToProtoAudioDecoderConfigCodec(audio_config.codec()).value());
  audio_message->set_sample_format(
      ToProtoAudioDecoderConfigSampleFormat(audio_config.sample_format()).value());
  audio_message->set_channel_layout(
      ToProtoAudioDecoderConfigChannelLayout(audio_config.channel_layout()).value());
  audio_message->set_samples_per_second(audio_config.samples_per_second());
  // Sent in whole microseconds, whereas codec_delay below is passed on as the plain number it is
  // in the config.
  audio_message->set_seek_preroll_usec(audio_config.seek_preroll().InMicroseconds());
  audio_message->set_codec_delay(audio_config.codec_delay());

  if (!audio_config.extra_data().empty())
    audio_message->set_extra_data(ToBytes(audio_config.extra_data()));

  if (audio_config.is_encrypted()) {
    ConvertEncryptionSchemeToProto(audio_config.encryption_scheme(),
                                   audio_message->mutable_encryption_scheme());
  }
}

bool ConvertProtoToAudioDecoderConfig(const pb::AudioDecoderConfig& audio_message,
                                      AudioDecoderConfig* audio_config) {
  DCHECK(audio_config);
  audio_config->Initialize(ToMediaAudioCodec(audio_message.codec()).value(),
                           ToMediaSampleFormat(audio_message.sample_format()).value(),
                           ToMediaChannelLayout(audio_message.channel_layout()).value(),
                           audio_message.samples_per_second(),
                           ToVector(audio_message.extra_data()),
                           ConvertProtoToEncryptionScheme(audio_message.encryption_scheme()),
                           base::TimeDelta::FromMicroseconds(audio_message.seek_preroll_usec()),
                           audio_message.codec_delay());
  // False means that the received values do not form a usable config. |audio_config| has been
  // overwritten by then, so the caller cannot fall back on its former contents.
  return audio_config->IsValidConfig();
}

void ConvertVideoDecoderConfigToProto(const VideoDecoderConfig& video_config,
                                      pb::VideoDecoderConfig* video_message) {
  DCHECK(video_config.IsValidConfig());
  DCHECK(video_message);

  video_message->set_codec(ToProtoVideoDecoderConfigCodec(video_config.codec()).value());
  video_message->set_profile(ToProtoVideoDecoderConfigProfile(video_config.profile()).value());
  video_message->set_format(ToProtoVideoDecoderConfigFormat(video_config.format()).value());
  video_message->set_color_space(
      ToProtoVideoDecoderConfigColorSpace(video_config.color_space()).value());

  // Each mutable_ call creates the sub-message inside |video_message|, which owns it; the pointer
  // is only for filling it in.
  pb::Size* coded_size = video_message->mutable_coded_size();
  coded_size->set_width(video_config.coded_size().width());
  coded_size->set_height(video_config.coded_size().height());

  pb::Rect* visible_rect = video_message->mutable_visible_rect();
  visible_rect->set_x(video_config.visible_rect().x());
  visible_rect->set_y(video_config.visible_rect().y());
  visible_rect->set_width(video_config.visible_rect().width());
  visible_rect->set_height(video_config.visible_rect().height());

  pb::Size* natural_size = video_message->mutable_natural_size();
  natural_size->set_width(video_config.natural_size().width());
  natural_size->set_height(video_config.natural_size().height());

  // An empty vector needs no field: an absent one is read back as an empty string, and ToVector
  // makes an empty vector of that.
  if (!video_config.extra_data().empty())
    video_message->set_extra_data(ToBytes(video_config.extra_data()));

  if (video_config.is_encrypted()) {
    ConvertEncryptionSchemeToProto(video_config.encryption_scheme(),
                                   video_message->mutable_encryption_scheme());
  }
}

bool ConvertProtoToVideoDecoderConfig(const pb::VideoDecoderConfig& video_message,
                                      VideoDecoderConfig* video_config) {
  DCHECK(video_config);
  const pb::Rect& visible_rect = video_message.visible_rect();
  video_config->Initialize(
      ToMediaVideoCodec(video_message.codec()).value(),
      ToMediaVideoCodecProfile(video_message.profile()).value(),
      ToMediaVideoPixelFormat(video_message.format()).value(),
      ToMediaColorSpace(video_message.color_space()).value(),
      gfx::Size(video_message.coded_size().width(), video_message.coded_size().height()),
      gfx::Rect(visible_rect.x(), visible_rect.y(), visible_rect.width(), visible_rect.height()),
      gfx::Size(video_message.natural_size().width(), video_message.natural_size().height()),
      ToVector(video_message.extra_data()),
      ConvertProtoToEncryptionScheme(video_message.encryption_scheme()));
  // As with audio, the config has already been replaced when this returns false.
  return video_config->IsValidConfig();
}

void ConvertProtoToPipelineStatistics(const pb::PipelineStatistics& stats_message,
                                      PipelineStatistics* stats) {
  stats->audio_bytes_decoded = stats_message.audio_bytes_decoded();
  stats->video_bytes_decoded = stats_message.video_bytes_decoded();
  stats->video_frames_decoded = stats_message.video_frames_decoded();
  stats->video_frames_dropped = stats_message.video_frames_dropped();
  stats->audio_memory_usage = stats_message.audio_memory_usage();
  stats->video_memory_usage = stats_message.video_memory_usage();
  // Not read from the message; the largest TimeDelta is set so that the field never keeps a stale
  // value from the caller.
  stats->video_average_keyframe_distance = base::TimeDelta::Max();
}

void ConvertCdmKeyInfoToProto(const CdmKeysInfo& keys_information,
                              pb::CdmClientOnSessionKeysChange* key_change_message) {
  for (const CdmKeyInformation* info : keys_information) {
    pb::CdmKeyInformation* key = key_change_message->add_key_information();
    key->set_key_id(ToBytes(info->key_id));
    key->set_status(ToProtoCdmKeyInformation(info->status).value());
    key->set_system_code(info->system_code);
  }
}

// Appends to |key_information| and leaves its earlier entries in place; a caller that wants only
// the new keys has to pass an empty list.
void ConvertProtoToCdmKeyInfo(const pb::CdmClientOnSessionKeysChange& keychange_message,
                              CdmKeysInfo* key_information) {
  DCHECK(key_information);
  // Counts the existing entries too, because reserve takes a total: 2 present and 3 received need
  // room for 5.
  key_information->reserve(key_information->size() + keychange_message.key_information_size());
  for (const pb::CdmKeyInformation& key : keychange_message.key_information()) {
    key_information->push_back(std::make_unique<CdmKeyInformation>(
        key.key_id(), ToMediaCdmKeyInformationKeyStatus(key.status()).value(),
        key.system_code()));
  }
}

void ConvertCdmPromiseToProto(const CdmPromiseResult& result, pb::CdmPromise* promise_message) {
  promise_message->set_success(result.success());
  // The error fields stay unset for a success, so |promise_message| should be a fresh message, as
  // nothing here clears old ones.
  if (!result.success()) {
    promise_message->set_exception(ToProtoCdmException(result.exception()).value());
    promise_message->set_system_code(result.system_code());
    promise_message->set_error_message(result.error_message());
  }
}

void ConvertCdmPromiseWithSessionIdToProto(const CdmPromiseResult& result,
                                           const std::string& session_id,
                                           pb::CdmPromise* promise_message) {
  ConvertCdmPromiseToProto(result, promise_message);
  // Set for failures as well as successes, after the shared part has been filled in.
  promise_message->set_session_id(session_id);
}

void ConvertCdmPromiseWithCdmIdToProto(const CdmPromiseResult& result,
                                       int cdm_id,
                                       pb::CdmPromise* promise_message) {
  ConvertCdmPromiseToProto(result, promise_message);
  promise_message->set_cdm_id(cdm_id);
}

// The return value says whether the message could be read, not whether the promise succeeded.
// Without a success field it is false and |result| is untouched.
bool ConvertProtoToCdmPromise(const pb::CdmPromise& promise_message, CdmPromiseResult* result) {
  if (!promise_message.has_success())
    return false;
  if (promise_message.success()) {
    *result = CdmPromiseResult::SuccessResult();
    return true;
  }
  *result = CdmPromiseResult(ToCdmPromiseException(promise_message.exception()).value(),
                             promise_message.system_code(), promise_message.error_message());
  // A rejected promise also returns true; the caller finds the rejection in result->success().
  return true;
}

// |cdm_id| and |session_id| may be null when the caller does not need them, but |result| may not.
// When this returns false, none of the three has been written.
bool ConvertProtoToCdmPromiseWithCdmIdSessionId(const pb::RpcMessage& rpc,
                                                CdmPromiseResult* result,
                                                int* cdm_id,
                                                std::string* session_id) {
  // The messages of an RPC share a oneof, so the case must be checked first: reading cdm_promise()
  // while another is set would give a default message rather than an error.
  if (rpc.rpc_oneof_case() != pb::RpcMessage::kCdmPromise)
    return false;
  const pb::CdmPromise& promise_message = rpc.cdm_promise();
  if (!ConvertProtoToCdmPromise(promise_message, result))
    return false;
  if (cdm_id)
    *cdm_id = promise_message.cdm_id();
  if (session_id)
    *session_id = promise_message.session_id();
  return true;
}

}  // namespace remoting
}  // namespace media
