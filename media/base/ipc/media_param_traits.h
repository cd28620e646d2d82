/*
 * Gives the IPC layer a size, a write and a read for each type through specializations of
 * ParamTraits. An enumeration travels as one int with inclusive bounds, and its Read() stores the
 * result only once the value has passed, so a refused read leaves the output as it was. A
 * subsample entry travels as two unsigned counts. For each type GetSize() must add the same fields
 * as Write(), and Read() must take them in the order in which they were written.
 */
#ifndef MEDIA_BASE_IPC_MEDIA_PARAM_TRAITS_H_
#define MEDIA_BASE_IPC_MEDIA_PARAM_TRAITS_H_

// Pickle traits of the media enumerations and of the subsample entry, which
// the media interfaces carry as native types. A sender with a value out of
// range is broken and stops; a receiver refuses such a value.

#include <stdint.h>

#include "base/logging.h"
#include "base/pickle.h"
#include "ipc/ipc_param_traits.h"
#include "media/base/audio_codecs.h"
#include "media/base/buffering_state.h"
#include "media/base/cdm_key_information.h"
#include "media/base/cdm_promise.h"
#include "media/base/channel_layout.h"
#include "media/base/content_decryption_module.h"
#include "media/base/decode_status.h"
#include "media/base/decryptor.h"
#include "media/base/demuxer_stream.h"
#include "media/base/eme_constants.h"
#include "media/base/encryption_scheme.h"
#include "media/base/sample_format.h"
#include "media/base/subsample_entry.h"
#include "media/base/video_codecs.h"
#include "media/base/video_types.h"

namespace media {
namespace internal {

// One unsigned comparison, so a negative value below a minimum of 0 fails.
constexpr bool EnumValueInRange(int value, int min, int max) {
  // Subtracting min moves the range to start at 0, and anything below min wraps round to a huge
  // number. For bounds -1 and 18 the span is 19: -1 becomes 0 and 18 becomes 19, which pass; 19
  // becomes 20 and -2 becomes 0xFFFFFFFF, which fail. The casts come before the subtraction
  // because a signed one could overflow, for instance with the lowest int. Needs min <= max, or
  // the span itself wraps and lets wrong values in.
  return static_cast<uint32_t>(value) - static_cast<uint32_t>(min) <=
         static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
}

}  // namespace internal
}  // namespace media

// The check is spelled out so that a failure names the enumeration's bounds.
#define MEDIA_ENUM_PARAM_TRAITS(Type, Min, Max)                                            \
  namespace IPC {                                                                          \
  template <>                                                                              \
  struct ParamTraits<Type> {                                                               \
    using param_type = Type;                                                               \
    static void GetSize(base::PickleSizer* sizer, const param_type&) { sizer->AddInt(); } \
    static void Write(base::Pickle* m, const param_type& value) {                         \
      CHECK((static_cast<int>(value) >= static_cast<int>(Min) &&                          \
             static_cast<int>(value) <= static_cast<int>(Max)));                          \
      m->WriteInt(static_cast<int>(value));                                                \
    }                                                                                      \
    static bool Read(const base::Pickle*, base::PickleIterator* iter, param_type* r) {    \
      int value;                                                                           \
      if (!iter->ReadInt(&value) ||                                                        \
          !media::internal::EnumValueInRange(value, static_cast<int>(Min),                 \
                                             static_cast<int>(Max))) {                     \
        return false;                                                                      \
      }                                                                                    \
      *r = static_cast<param_type>(value);                                                 \
      return true;                                                                         \
    }                                                                                      \
  };                                                                                       \
  }

// Each maximum is the largest legal value, not a count. An enumerator added beyond it stops the
// sender and is refused by the receiver until the maximum moves too. Only the bounds are compared,
// so a number in a gap between enumerators would pass. The profile enumeration names its own
// minimum because it starts below 0. The macro opens namespace IPC itself, so these lines must
// stay at global scope, and a type may be listed only once.
MEDIA_ENUM_PARAM_TRAITS(media::AudioCodec, 0, media::AudioCodec::kAudioCodecMax)
MEDIA_ENUM_PARAM_TRAITS(media::BufferingState, 0, media::BufferingState::BUFFERING_STATE_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::CdmKeyInformation::KeyStatus, 0,
                        media::CdmKeyInformation::KEY_STATUS_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::ChannelLayout, 0, media::CHANNEL_LAYOUT_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::ColorSpace, 0, media::COLOR_SPACE_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::DecodeStatus, 0, media::DecodeStatus::DECODE_STATUS_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::Decryptor::Status, 0, media::Decryptor::Status::kStatusMax)
MEDIA_ENUM_PARAM_TRAITS(media::Decryptor::StreamType, 0,
                        media::Decryptor::StreamType::kStreamTypeMax)
MEDIA_ENUM_PARAM_TRAITS(media::DemuxerStream::Status, 0, media::DemuxerStream::kStatusMax)
MEDIA_ENUM_PARAM_TRAITS(media::DemuxerStream::Type, 0, media::DemuxerStream::TYPE_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::EmeInitDataType, 0, media::EmeInitDataType::MAX)
MEDIA_ENUM_PARAM_TRAITS(media::EncryptionScheme::CipherMode, 0,
                        media::EncryptionScheme::CipherMode::CIPHER_MODE_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::CdmPromise::Exception, 0, media::CdmPromise::EXCEPTION_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::ContentDecryptionModule::MessageType, 0,
                        media::ContentDecryptionModule::MESSAGE_TYPE_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::CdmSessionType, 0, media::CdmSessionType::SESSION_TYPE_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::SampleFormat, 0, media::kSampleFormatMax)
MEDIA_ENUM_PARAM_TRAITS(media::VideoCodec, 0, media::kVideoCodecMax)
MEDIA_ENUM_PARAM_TRAITS(media::VideoCodecProfile, media::VIDEO_CODEC_PROFILE_MIN,
                        media::VIDEO_CODEC_PROFILE_MAX)
MEDIA_ENUM_PARAM_TRAITS(media::VideoPixelFormat, 0, media::PIXEL_FORMAT_MAX)

#undef MEDIA_ENUM_PARAM_TRAITS

namespace IPC {

// Written by hand because the entry has two fields and no range to check: clear_bytes 10 and
// cypher_bytes 20 go out as the words 10 and 20.
template <>
struct ParamTraits<media::SubsampleEntry> {
  using param_type = media::SubsampleEntry;

  // Two 32-bit words, 8 bytes, to match what Write() adds.
  static void GetSize(base::PickleSizer* sizer, const param_type&) {
    sizer->AddUInt32();
    sizer->AddUInt32();
  }
  static void Write(base::Pickle* m, const param_type& p) {
    m->WriteUInt32(p.clear_bytes);
    m->WriteUInt32(p.cypher_bytes);
  }
  // Fails only when the payload runs out; any pair of counts is accepted. The first count goes
  // straight into the result, so if the second is absent the entry is left half filled, and a
  // caller must not use it after false.
  static bool Read(const base::Pickle*, base::PickleIterator* iter, param_type* r) {
    return iter->ReadUInt32(&r->clear_bytes) && iter->ReadUInt32(&r->cypher_bytes);
  }
};

}  // namespace IPC

#endif  // MEDIA_BASE_IPC_MEDIA_PARAM_TRAITS_H_
