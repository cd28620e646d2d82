/*
 * Copies media values into message structs and builds media values back out of them, with one
 * converter for each direction. Larger types convert their nested parts through ConvertTo: a
 * decoder buffer pulls in its decrypt config, a decoder config its encryption scheme, and a scheme
 * its pattern. Bulk data is handled by type: a decoder buffer sends just the size of its payload,
 * an audio buffer copies its samples, and a video frame shares its memory through a handle. On the
 * way out a broken assumption stops the process with a CHECK, while on the way in a null struct
 * gives null or a default value.
 */
#include "media/tether/media_type_converters.h"

#include <limits>
#include <utility>

#include "base/logging.h"
#include "media/base/limits.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame_metadata.h"
#include "media/tether/tether_shared_buffer_video_frame.h"

namespace tether {

using media::tetherm::AudioBufferPtr;
using media::tetherm::AudioDecoderConfigPtr;
using media::tetherm::CdmConfigPtr;
using media::tetherm::CdmKeyInformationPtr;
using media::tetherm::DecoderBufferPtr;
using media::tetherm::DecryptConfigPtr;
using media::tetherm::EncryptionSchemePtr;
using media::tetherm::PatternPtr;
using media::tetherm::VideoDecoderConfigPtr;
using media::tetherm::VideoFramePtr;

PatternPtr TypeConverter<PatternPtr, media::EncryptionScheme::Pattern>::Convert(
    const media::EncryptionScheme::Pattern& input) {
  PatternPtr output = media::tetherm::Pattern::New();
  output->encrypt_blocks = input.encrypt_blocks();
  output->skip_blocks = input.skip_blocks();
  return output;
}

media::EncryptionScheme::Pattern TypeConverter<media::EncryptionScheme::Pattern, PatternPtr>::Convert(
    const PatternPtr& input) {
  // The scheme converter hands its pattern over without testing it, so a scheme that arrives
  // without a pattern still converts because of this branch.
  if (input.is_null())
    return media::EncryptionScheme::Pattern();
  // The argument order matters: a struct with encrypt_blocks 1 and skip_blocks 9 becomes
  // Pattern(1, 9), and swapping the two would describe a different encryption.
  return media::EncryptionScheme::Pattern(input->encrypt_blocks, input->skip_blocks);
}

EncryptionSchemePtr TypeConverter<EncryptionSchemePtr, media::EncryptionScheme>::Convert(
    const media::EncryptionScheme& input) {
  EncryptionSchemePtr output = media::tetherm::EncryptionScheme::New();
  output->mode = input.mode();
  // The pattern is a struct of its own inside the scheme, so it goes through its own converter and
  // is set even when both of its counts are zero.
  output->pattern = ConvertTo<PatternPtr>(input.pattern());
  return output;
}

media::EncryptionScheme TypeConverter<media::EncryptionScheme, EncryptionSchemePtr>::Convert(
    const EncryptionSchemePtr& input) {
  // A null scheme yields a default-constructed one rather than a failure, so the decoder config
  // converters need no null test of their own.
  if (input.is_null())
    return media::EncryptionScheme();
  return media::EncryptionScheme(input->mode,
                                 ConvertTo<media::EncryptionScheme::Pattern>(input->pattern));
}

DecryptConfigPtr TypeConverter<DecryptConfigPtr, media::DecryptConfig>::Convert(
    const media::DecryptConfig& input) {
  DecryptConfigPtr output = media::tetherm::DecryptConfig::New();
  // The three fields are copied as they are. The rules on key id and IV length are applied when
  // the struct is read back.
  output->key_id = input.key_id();
  output->iv = input.iv();
  output->subsamples = input.subsamples();
  return output;
}

std::unique_ptr<media::DecryptConfig>
TypeConverter<std::unique_ptr<media::DecryptConfig>, DecryptConfigPtr>::Convert(
    const DecryptConfigPtr& input) {
  // These tests come before the constructor call, so a refused value never reaches the media type.
  // An empty IV passes, and so does one of kDecryptionKeySize bytes, but one of 8 or 17 bytes
  // gives null.
  if (input.is_null() || input->key_id.empty() ||
      (!input->iv.empty() &&
       input->iv.size() != static_cast<size_t>(media::DecryptConfig::kDecryptionKeySize))) {
    return nullptr;
  }
  return std::make_unique<media::DecryptConfig>(input->key_id, input->iv, input->subsamples);
}

DecoderBufferPtr TypeConverter<DecoderBufferPtr, scoped_refptr<media::DecoderBuffer>>::Convert(
    const scoped_refptr<media::DecoderBuffer>& input) {
  // A null buffer is a mistake of the local caller and stops here. End of stream has its own
  // buffer object and is never expressed by a null pointer.
  CHECK(input);
  DecoderBufferPtr output = media::tetherm::DecoderBuffer::New();
  // End of stream is carried by the flag alone. The remaining fields keep the struct's defaults,
  // and the reader returns before looking at them.
  if (input->end_of_stream()) {
    output->is_end_of_stream = true;
    return output;
  }
  output->timestamp = input->timestamp();
  output->duration = input->duration();
  output->is_key_frame = input->is_key_frame();
  // The struct holds the size in 32 bits. Without this check the cast would drop the high bits,
  // and the reader would allocate a buffer smaller than the payload.
  CHECK_LE(input->data_size(), std::numeric_limits<uint32_t>::max());
  output->data_size = static_cast<uint32_t>(input->data_size());
  output->front_discard = input->discard_padding().first;
  output->back_discard = input->discard_padding().second;
  output->splice_timestamp = input->splice_timestamp();
  // Side data travels inside the struct, unlike the payload. A non-null pointer must come with a
  // size above zero, because the reader takes an empty vector to mean that there is no side data.
  if (input->side_data()) {
    CHECK_GT(input->side_data_size(), 0u);
    output->side_data.assign(input->side_data(), input->side_data() + input->side_data_size());
  }
  // Left null for a buffer without a decrypt config, which the reader tells apart from a config
  // that fails to convert.
  if (input->decrypt_config())
    output->decrypt_config = ConvertTo<DecryptConfigPtr>(*input->decrypt_config());
  return output;
}

scoped_refptr<media::DecoderBuffer>
TypeConverter<scoped_refptr<media::DecoderBuffer>, DecoderBufferPtr>::Convert(
    const DecoderBufferPtr& input) {
  if (input.is_null())
    return nullptr;
  // Must precede the duration and decrypt config tests, since an end-of-stream struct carries
  // nothing for them to judge.
  if (input->is_end_of_stream)
    return media::DecoderBuffer::CreateEOSBuffer();

  // The media buffer takes no negative or infinite duration.
  if (input->duration != media::kNoTimestamp &&
      (input->duration < base::TimeDelta() || input->duration == media::kInfiniteDuration)) {
    return nullptr;
  }
  // Converted before the buffer is allocated, so that a bad config costs no allocation of
  // data_size bytes.
  std::unique_ptr<media::DecryptConfig> decrypt_config;
  if (!input->decrypt_config.is_null()) {
    decrypt_config = ConvertTo<std::unique_ptr<media::DecryptConfig>>(input->decrypt_config);
    // The struct was present, so null here means its values were refused. Going on would turn an
    // encrypted buffer into one that looks unencrypted.
    if (!decrypt_config)
      return nullptr;
  }

  scoped_refptr<media::DecoderBuffer> buffer(new media::DecoderBuffer(input->data_size));
  if (!input->side_data.empty())
    buffer->CopySideDataFrom(input->side_data.data(), input->side_data.size());
  buffer->set_timestamp(input->timestamp);
  buffer->set_duration(input->duration);
  buffer->set_is_key_frame(input->is_key_frame);
  if (decrypt_config)
    buffer->set_decrypt_config(std::move(decrypt_config));
  buffer->set_discard_padding(
      media::DecoderBuffer::DiscardPadding(input->front_discard, input->back_discard));
  buffer->set_splice_timestamp(input->splice_timestamp);
  return buffer;
}

AudioDecoderConfigPtr TypeConverter<AudioDecoderConfigPtr, media::AudioDecoderConfig>::Convert(
    const media::AudioDecoderConfig& input) {
  AudioDecoderConfigPtr output = media::tetherm::AudioDecoderConfig::New();
  output->codec = input.codec();
  output->sample_format = input.sample_format();
  output->channel_layout = input.channel_layout();
  output->samples_per_second = input.samples_per_second();
  output->extra_data = input.extra_data();
  output->seek_preroll = input.seek_preroll();
  output->codec_delay = input.codec_delay();
  // Nested conversion; the other fields are plain copies.
  output->encryption_scheme = ConvertTo<EncryptionSchemePtr>(input.encryption_scheme());
  return output;
}

media::AudioDecoderConfig TypeConverter<media::AudioDecoderConfig, AudioDecoderConfigPtr>::Convert(
    const AudioDecoderConfigPtr& input) {
  media::AudioDecoderConfig config;
  if (input.is_null())
    return config;
  // Initialize derives further values, such as the bytes per frame, from these arguments, which is
  // why the struct does not carry them. Note that the scheme comes before the preroll and the
  // delay here, unlike the order in which the struct is filled.
  config.Initialize(input->codec, input->sample_format, input->channel_layout,
                    input->samples_per_second, input->extra_data,
                    ConvertTo<media::EncryptionScheme>(input->encryption_scheme),
                    input->seek_preroll, input->codec_delay);
  return config;
}

VideoDecoderConfigPtr TypeConverter<VideoDecoderConfigPtr, media::VideoDecoderConfig>::Convert(
    const media::VideoDecoderConfig& input) {
  VideoDecoderConfigPtr output = media::tetherm::VideoDecoderConfig::New();
  output->codec = input.codec();
  output->profile = input.profile();
  output->format = input.format();
  output->color_space = input.color_space();
  output->coded_size = input.coded_size();
  output->visible_rect = input.visible_rect();
  output->natural_size = input.natural_size();
  output->extra_data = input.extra_data();
  output->encryption_scheme = ConvertTo<EncryptionSchemePtr>(input.encryption_scheme());
  return output;
}

media::VideoDecoderConfig TypeConverter<media::VideoDecoderConfig, VideoDecoderConfigPtr>::Convert(
    const VideoDecoderConfigPtr& input) {
  media::VideoDecoderConfig config;
  if (input.is_null())
    return config;
  // Coded size, visible rectangle and natural size are passed in that order. Both sizes have the
  // same type, so the compiler would not notice if they were exchanged.
  config.Initialize(input->codec, input->profile, input->format, input->color_space,
                    input->coded_size, input->visible_rect, input->natural_size,
                    input->extra_data,
                    ConvertTo<media::EncryptionScheme>(input->encryption_scheme));
  return config;
}

AudioBufferPtr TypeConverter<AudioBufferPtr, scoped_refptr<media::AudioBuffer>>::Convert(
    const scoped_refptr<media::AudioBuffer>& input) {
  AudioBufferPtr output = media::tetherm::AudioBuffer::New();
  output->sample_format = input->sample_format();
  output->channel_layout = input->channel_layout();
  output->channel_count = input->channel_count();
  output->sample_rate = input->sample_rate();
  output->frame_count = input->frame_count();
  output->end_of_stream = input->end_of_stream();
  output->timestamp = input->timestamp();
  // There is no channel data both for end of stream and for an empty buffer, and the flag
  // separates the two below. An empty stereo buffer of 480 frames with 4-byte samples becomes 480
  // * 2 * 4 = 3840 zero bytes.
  if (!input->channel_data().empty()) {
    CHECK_GT(input->data_size(), 0u);
    // Copying data_size() bytes from the first channel's pointer takes in all channels, which
    // relies on planar channels lying one after another in a single block.
    const uint8_t* block = input->channel_data()[0];
    output->data.assign(block, block + input->data_size());
  } else if (!input->end_of_stream()) {
    // An empty buffer is silence without storage, which the far side cannot
    // rebuild from no samples: it crosses as that many zero float samples.
    output->data.assign(
        static_cast<size_t>(input->frame_count()) * static_cast<size_t>(input->channel_count()) *
            static_cast<size_t>(media::SampleFormatToBytesPerChannel(input->sample_format())),
        0);
  }
  return output;
}

scoped_refptr<media::AudioBuffer>
TypeConverter<scoped_refptr<media::AudioBuffer>, AudioBufferPtr>::Convert(
    const AudioBufferPtr& input) {
  if (input.is_null())
    return nullptr;
  // Answered before the validation below, which would refuse an end-of-stream struct whose counts
  // are zero.
  if (input->end_of_stream)
    return media::AudioBuffer::CreateEOSBuffer();

  const int channels = input->channel_count;
  const int bytes_per_channel = media::SampleFormatToBytesPerChannel(input->sample_format);
  const bool planar = media::IsPlanar(input->sample_format);
  // These tests guard the arithmetic that follows: a channel count of zero would divide by zero,
  // and a negative one would become huge when cast to size_t. A discrete layout implies no channel
  // count, so it alone is exempt from the comparison; a mono layout with 2 channels is refused.
  if (channels <= 0 || channels > media::limits::kMaxChannels || input->frame_count <= 0 ||
      input->sample_rate <= 0 || bytes_per_channel <= 0 ||
      (!planar && !media::IsInterleaved(input->sample_format)) ||
      (input->channel_layout != media::CHANNEL_LAYOUT_DISCRETE &&
       media::ChannelLayoutToChannelCount(input->channel_layout) != channels)) {
    return nullptr;
  }
  const size_t size = input->data.size();
  // For planar data this is the distance between channels. It may exceed the bytes the frames
  // need, since the test below asks only that each part be large enough.
  const size_t per_channel = size / static_cast<size_t>(channels);
  // Computed in 64 bits because the frame count is a peer's value: the largest int times 4 bytes
  // would overflow an int. The limit on frame_bytes is tested before the multiplication by
  // channels, so that product stays in range too. For 16-bit stereo, 4 frames need 4 * 2 * 2 = 16
  // bytes, and 5 frames need 20.
  const uint64_t frame_bytes =
      static_cast<uint64_t>(input->frame_count) * static_cast<uint64_t>(bytes_per_channel);
  // Each channel's part must hold every frame the peer announced.
  if (size % static_cast<size_t>(channels) != 0 ||
      frame_bytes > static_cast<uint64_t>(std::numeric_limits<int>::max()) ||
      (planar ? frame_bytes > per_channel : frame_bytes * static_cast<uint64_t>(channels) > size)) {
    return nullptr;
  }

  // With 32 bytes of planar stereo the pointers are at offsets 0 and 16. For interleaved data the
  // first pointer already covers the whole block.
  std::vector<const uint8_t*> channel_ptrs(static_cast<size_t>(channels));
  for (int i = 0; i < channels; ++i)
    channel_ptrs[static_cast<size_t>(i)] = input->data.data() + static_cast<size_t>(i) * per_channel;
  return media::AudioBuffer::CopyFrom(input->sample_format, input->channel_layout, channels,
                                      input->sample_rate, input->frame_count,
                                      channel_ptrs.data(), input->timestamp);
}

VideoFramePtr TypeConverter<VideoFramePtr, scoped_refptr<media::VideoFrame>>::Convert(
    const scoped_refptr<media::VideoFrame>& input) {
  VideoFramePtr output = media::tetherm::VideoFrame::New();
  // End of stream is marked in the frame's metadata. Such a frame returns early, because it has no
  // shared buffer and would fail the storage check.
  output->end_of_stream = input->metadata()->IsTrue(media::VideoFrameMetadata::END_OF_STREAM);
  if (output->end_of_stream)
    return output;

  // The static_cast below is valid only for this storage type, so the check has to come first.
  CHECK_EQ(media::VideoFrame::STORAGE_TETHER_SHARED_BUFFER, input->storage_type());
  const media::TetherSharedBufferVideoFrame* frame =
      static_cast<const media::TetherSharedBufferVideoFrame*>(input.get());
  // Cloning leaves the source frame with its own handle, and the struct owns the duplicate. The
  // pixels are not copied, so both sides see the same memory.
  tether::ScopedSharedBufferHandle duplicated_handle = frame->Handle()->Clone();
  CHECK(duplicated_handle.is_valid());

  output->format = input->format();
  output->coded_size = input->coded_size();
  output->visible_rect = input->visible_rect();
  output->natural_size = input->natural_size();
  output->timestamp = input->timestamp();
  output->frame_data = std::move(duplicated_handle);
  // The mapped size, strides and offsets are what the receiver needs to find the three planes in
  // the shared buffer again.
  output->frame_data_size = frame->MappedSize();
  output->y_stride = input->stride(media::VideoFrame::kYPlane);
  output->u_stride = input->stride(media::VideoFrame::kUPlane);
  output->v_stride = input->stride(media::VideoFrame::kVPlane);
  output->y_offset = frame->PlaneOffset(media::VideoFrame::kYPlane);
  output->u_offset = frame->PlaneOffset(media::VideoFrame::kUPlane);
  output->v_offset = frame->PlaneOffset(media::VideoFrame::kVPlane);
  // Travels with the frame because the duplicated handle has a different value and cannot tell the
  // sender which buffer is meant.
  output->release_token = frame->release_token();
  return output;
}

scoped_refptr<media::VideoFrame>
TypeConverter<scoped_refptr<media::VideoFrame>, VideoFramePtr>::Convert(
    const VideoFramePtr& input) {
  if (input.is_null())
    return nullptr;
  if (input->end_of_stream)
    return media::VideoFrame::CreateEOSFrame();
  // The handle moves into the frame: the struct is spent after this.
  tether::ScopedSharedBufferHandle handle =
      std::move(const_cast<media::tetherm::VideoFrame&>(*input).frame_data);
  // The handle is gone from the struct whether or not this succeeds, so a failed conversion cannot
  // be tried again with the same struct.
  scoped_refptr<media::TetherSharedBufferVideoFrame> frame =
      media::TetherSharedBufferVideoFrame::Create(
          input->format, input->coded_size, input->visible_rect, input->natural_size,
          std::move(handle), input->frame_data_size, input->y_offset, input->u_offset,
          input->v_offset, input->y_stride, input->u_stride, input->v_stride, input->timestamp);
  // Create returns null when it refuses the layout; that null is then passed on to the caller.
  if (frame)
    frame->set_release_token(input->release_token);
  return frame;
}

CdmConfigPtr TypeConverter<CdmConfigPtr, media::CdmConfig>::Convert(
    const media::CdmConfig& input) {
  CdmConfigPtr output = media::tetherm::CdmConfig::New();
  output->allow_distinctive_identifier = input.allow_distinctive_identifier;
  output->allow_persistent_state = input.allow_persistent_state;
  output->use_hw_secure_codecs = input.use_hw_secure_codecs;
  return output;
}

media::CdmConfig TypeConverter<media::CdmConfig, CdmConfigPtr>::Convert(
    const CdmConfigPtr& input) {
  media::CdmConfig output;
  // A null struct gives a default config, so the caller cannot tell it from a struct that holds
  // the default values.
  if (input.is_null())
    return output;
  output.allow_distinctive_identifier = input->allow_distinctive_identifier;
  output.allow_persistent_state = input->allow_persistent_state;
  output.use_hw_secure_codecs = input->use_hw_secure_codecs;
  return output;
}

CdmKeyInformationPtr TypeConverter<CdmKeyInformationPtr, media::CdmKeyInformation>::Convert(
    const media::CdmKeyInformation& input) {
  CdmKeyInformationPtr output = media::tetherm::CdmKeyInformation::New();
  output->key_id = input.key_id;
  output->status = input.status;
  output->system_code = input.system_code;
  return output;
}

std::unique_ptr<media::CdmKeyInformation>
TypeConverter<std::unique_ptr<media::CdmKeyInformation>, CdmKeyInformationPtr>::Convert(
    const CdmKeyInformationPtr& input) {
  // Here null does reach the caller, since the result is a pointer, unlike the CdmConfig
  // conversion.
  if (input.is_null())
    return nullptr;
  return std::make_unique<media::CdmKeyInformation>(input->key_id, input->status,
                                                   input->system_code);
}

}  // namespace tether
