/*
 * Declares the stateless functions that turn an enumerator of one side into its namesake on the
 * other, with base::Optional making a missing match visible in the return type. Most enumerations
 * have a function for each direction; buffering state and demuxer status have one. proto_utils.cc
 * builds its conversions of configs, keys and promises out of these.
 */
#ifndef MEDIA_REMOTING_PROTO_ENUM_UTILS_H_
#define MEDIA_REMOTING_PROTO_ENUM_UTILS_H_

#include "base/optional.h"
#include "media/base/audio_codecs.h"
#include "media/base/buffering_state.h"
#include "media/base/cdm_key_information.h"
#include "media/base/cdm_promise.h"
#include "media/base/channel_layout.h"
#include "media/base/demuxer_stream.h"
#include "media/base/encryption_scheme.h"
#include "media/base/sample_format.h"
#include "media/base/video_codecs.h"
#include "media/base/video_types.h"
#include "media/remoting/proto/rpc.pb.h"

namespace media {
namespace remoting {

// Between the media enumerations and their copies in the RPC messages. Each
// pair shares its numbers; a number outside the enumeration gives no value.

base::Optional<EncryptionScheme::CipherMode> ToMediaEncryptionSchemeCipherMode(
    pb::EncryptionScheme::CipherMode value);
base::Optional<pb::EncryptionScheme::CipherMode> ToProtoEncryptionSchemeCipherMode(
    EncryptionScheme::CipherMode value);

base::Optional<AudioCodec> ToMediaAudioCodec(pb::AudioDecoderConfig::Codec value);
base::Optional<pb::AudioDecoderConfig::Codec> ToProtoAudioDecoderConfigCodec(AudioCodec value);

base::Optional<SampleFormat> ToMediaSampleFormat(pb::AudioDecoderConfig::SampleFormat value);
base::Optional<pb::AudioDecoderConfig::SampleFormat> ToProtoAudioDecoderConfigSampleFormat(
    SampleFormat value);

base::Optional<ChannelLayout> ToMediaChannelLayout(pb::AudioDecoderConfig::ChannelLayout value);
base::Optional<pb::AudioDecoderConfig::ChannelLayout> ToProtoAudioDecoderConfigChannelLayout(
    ChannelLayout value);

base::Optional<VideoCodec> ToMediaVideoCodec(pb::VideoDecoderConfig::Codec value);
base::Optional<pb::VideoDecoderConfig::Codec> ToProtoVideoDecoderConfigCodec(VideoCodec value);

// Profiles run from -1 to 18, so a negative number can be valid here, and 0 is a specific profile
// rather than the unknown one.
base::Optional<VideoCodecProfile> ToMediaVideoCodecProfile(pb::VideoDecoderConfig::Profile value);
base::Optional<pb::VideoDecoderConfig::Profile> ToProtoVideoDecoderConfigProfile(
    VideoCodecProfile value);

base::Optional<VideoPixelFormat> ToMediaVideoPixelFormat(pb::VideoDecoderConfig::Format value);
base::Optional<pb::VideoDecoderConfig::Format> ToProtoVideoDecoderConfigFormat(
    VideoPixelFormat value);

base::Optional<ColorSpace> ToMediaColorSpace(pb::VideoDecoderConfig::ColorSpace value);
base::Optional<pb::VideoDecoderConfig::ColorSpace> ToProtoVideoDecoderConfigColorSpace(
    ColorSpace value);

// There is no function for the opposite direction.
base::Optional<BufferingState> ToMediaBufferingState(
    pb::RendererClientOnBufferingStateChange::State value);

base::Optional<CdmKeyInformation::KeyStatus> ToMediaCdmKeyInformationKeyStatus(
    pb::CdmKeyInformation::KeyStatus value);
// Converts only the status of a key, not a whole CdmKeyInformation.
base::Optional<pb::CdmKeyInformation::KeyStatus> ToProtoCdmKeyInformation(
    CdmKeyInformation::KeyStatus value);

base::Optional<CdmPromise::Exception> ToCdmPromiseException(pb::CdmException value);
// Enumerator names differ between the two sides here, the RPC ones being prefixed, so the
// implementation pairs them explicitly.
base::Optional<pb::CdmException> ToProtoCdmException(CdmPromise::Exception value);

// Goes towards the RPC message only; nothing here turns a received status back into a
// DemuxerStream one.
base::Optional<pb::DemuxerStreamReadUntilCallback::Status> ToProtoDemuxerStreamStatus(
    DemuxerStream::Status value);

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_PROTO_ENUM_UTILS_H_
