#ifndef MEDIA_TETHER_MEDIA_TYPE_CONVERTERS_H_
#define MEDIA_TETHER_MEDIA_TYPE_CONVERTERS_H_

// Conversions between the media library's values and the structs of the
// media interfaces. Conversions from a struct read a peer's values: where the
// media type would refuse one with a check, they return null instead, and
// the caller fails the message.

#include <memory>

#include "base/memory/ref_counted.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/cdm_config.h"
#include "media/base/cdm_key_information.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/encryption_scheme.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/media_types.tetherm.h"
#include "tether/public/cpp/bindings/type_converter.h"

namespace tether {

template <>
struct TypeConverter<media::tetherm::PatternPtr, media::EncryptionScheme::Pattern> {
  static media::tetherm::PatternPtr Convert(const media::EncryptionScheme::Pattern& input);
};
template <>
struct TypeConverter<media::EncryptionScheme::Pattern, media::tetherm::PatternPtr> {
  // A null pattern reads as (0, 0): every block encrypted.
  static media::EncryptionScheme::Pattern Convert(const media::tetherm::PatternPtr& input);
};

template <>
struct TypeConverter<media::tetherm::EncryptionSchemePtr, media::EncryptionScheme> {
  static media::tetherm::EncryptionSchemePtr Convert(const media::EncryptionScheme& input);
};
template <>
struct TypeConverter<media::EncryptionScheme, media::tetherm::EncryptionSchemePtr> {
  static media::EncryptionScheme Convert(const media::tetherm::EncryptionSchemePtr& input);
};

template <>
struct TypeConverter<media::tetherm::DecryptConfigPtr, media::DecryptConfig> {
  static media::tetherm::DecryptConfigPtr Convert(const media::DecryptConfig& input);
};
template <>
struct TypeConverter<std::unique_ptr<media::DecryptConfig>, media::tetherm::DecryptConfigPtr> {
  // Null for an empty key id or an IV neither empty nor 16 bytes.
  static std::unique_ptr<media::DecryptConfig> Convert(
      const media::tetherm::DecryptConfigPtr& input);
};

template <>
struct TypeConverter<media::tetherm::DecoderBufferPtr, scoped_refptr<media::DecoderBuffer>> {
  // The metadata only: the payload travels outside the message.
  static media::tetherm::DecoderBufferPtr Convert(
      const scoped_refptr<media::DecoderBuffer>& input);
};
template <>
struct TypeConverter<scoped_refptr<media::DecoderBuffer>, media::tetherm::DecoderBufferPtr> {
  // A buffer of data_size unset bytes for the caller to fill, or an
  // end-of-stream buffer. Null for a negative or infinite duration or a
  // decrypt config that does not convert.
  static scoped_refptr<media::DecoderBuffer> Convert(
      const media::tetherm::DecoderBufferPtr& input);
};

template <>
struct TypeConverter<media::tetherm::AudioDecoderConfigPtr, media::AudioDecoderConfig> {
  static media::tetherm::AudioDecoderConfigPtr Convert(const media::AudioDecoderConfig& input);
};
template <>
struct TypeConverter<media::AudioDecoderConfig, media::tetherm::AudioDecoderConfigPtr> {
  // Not checked for validity: the decoder that takes it decides.
  static media::AudioDecoderConfig Convert(const media::tetherm::AudioDecoderConfigPtr& input);
};

template <>
struct TypeConverter<media::tetherm::VideoDecoderConfigPtr, media::VideoDecoderConfig> {
  static media::tetherm::VideoDecoderConfigPtr Convert(const media::VideoDecoderConfig& input);
};
template <>
struct TypeConverter<media::VideoDecoderConfig, media::tetherm::VideoDecoderConfigPtr> {
  static media::VideoDecoderConfig Convert(const media::tetherm::VideoDecoderConfigPtr& input);
};

template <>
struct TypeConverter<media::tetherm::AudioBufferPtr, scoped_refptr<media::AudioBuffer>> {
  static media::tetherm::AudioBufferPtr Convert(const scoped_refptr<media::AudioBuffer>& input);
};
template <>
struct TypeConverter<scoped_refptr<media::AudioBuffer>, media::tetherm::AudioBufferPtr> {
  // Null unless the format, layout, counts and rate describe a buffer that
  // the data holds in full.
  static scoped_refptr<media::AudioBuffer> Convert(const media::tetherm::AudioBufferPtr& input);
};

template <>
struct TypeConverter<media::tetherm::VideoFramePtr, scoped_refptr<media::VideoFrame>> {
  // An end-of-stream frame, or a TetherSharedBufferVideoFrame, whose handle
  // is duplicated into the struct.
  static media::tetherm::VideoFramePtr Convert(const scoped_refptr<media::VideoFrame>& input);
};
template <>
struct TypeConverter<scoped_refptr<media::VideoFrame>, media::tetherm::VideoFramePtr> {
  // Moves the struct's handle into the new frame. Null when the layout does
  // not fit the buffer (see TetherSharedBufferVideoFrame::Create).
  static scoped_refptr<media::VideoFrame> Convert(const media::tetherm::VideoFramePtr& input);
};

template <>
struct TypeConverter<media::tetherm::CdmConfigPtr, media::CdmConfig> {
  static media::tetherm::CdmConfigPtr Convert(const media::CdmConfig& input);
};
template <>
struct TypeConverter<media::CdmConfig, media::tetherm::CdmConfigPtr> {
  static media::CdmConfig Convert(const media::tetherm::CdmConfigPtr& input);
};

template <>
struct TypeConverter<media::tetherm::CdmKeyInformationPtr, media::CdmKeyInformation> {
  static media::tetherm::CdmKeyInformationPtr Convert(const media::CdmKeyInformation& input);
};
template <>
struct TypeConverter<std::unique_ptr<media::CdmKeyInformation>,
                     media::tetherm::CdmKeyInformationPtr> {
  static std::unique_ptr<media::CdmKeyInformation> Convert(
      const media::tetherm::CdmKeyInformationPtr& input);
};

}  // namespace tether

#endif  // MEDIA_TETHER_MEDIA_TYPE_CONVERTERS_H_
