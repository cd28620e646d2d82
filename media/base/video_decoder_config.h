#ifndef MEDIA_BASE_VIDEO_DECODER_CONFIG_H_
#define MEDIA_BASE_VIDEO_DECODER_CONFIG_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/optional.h"
#include "media/base/encryption_scheme.h"
#include "media/base/hdr_metadata.h"
#include "media/base/video_codecs.h"
#include "media/base/video_types.h"
#include "ui/gfx/color_space.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// Describes one compressed video stream well enough to pick and set up a
// decoder and to size its output. Validity is checked by the user with
// IsValidConfig().
class VideoDecoderConfig {
 public:
  // An invalid config.
  VideoDecoderConfig();

  VideoDecoderConfig(VideoCodec codec,
                     VideoCodecProfile profile,
                     VideoPixelFormat format,
                     ColorSpace color_space,
                     const gfx::Size& coded_size,
                     const gfx::Rect& visible_rect,
                     const gfx::Size& natural_size,
                     const std::vector<uint8_t>& extra_data,
                     const EncryptionScheme& encryption_scheme);

  VideoDecoderConfig(const VideoDecoderConfig& other);
  VideoDecoderConfig& operator=(const VideoDecoderConfig& other);
  ~VideoDecoderConfig();

  // Stores every value; a known |color_space| also sets the colour-space
  // info, an unspecified one leaves it as it was.
  void Initialize(VideoCodec codec,
                  VideoCodecProfile profile,
                  VideoPixelFormat format,
                  ColorSpace color_space,
                  const gfx::Size& coded_size,
                  const gfx::Rect& visible_rect,
                  const gfx::Size& natural_size,
                  const std::vector<uint8_t>& extra_data,
                  const EncryptionScheme& encryption_scheme);

  bool IsValidConfig() const;

  // Field-by-field equality; the legacy colour-space code takes no part.
  bool Matches(const VideoDecoderConfig& config) const;

  // One line of name: value pairs, for logs.
  std::string AsHumanReadableString() const;

  VideoCodec codec() const { return codec_; }
  VideoCodecProfile profile() const { return profile_; }

  // Pixel format of the decoded frames.
  VideoPixelFormat format() const { return format_; }

  ColorSpace color_space() const { return color_space_; }

  // Size of the decoded picture buffers.
  const gfx::Size& coded_size() const { return coded_size_; }

  // The part of the coded picture that is shown.
  const gfx::Rect& visible_rect() const { return visible_rect_; }

  // Display size after the pixel aspect ratio.
  const gfx::Size& natural_size() const { return natural_size_; }

  // Codec set-up bytes, such as an avcC record.
  const std::vector<uint8_t>& extra_data() const { return extra_data_; }

  const EncryptionScheme& encryption_scheme() const { return encryption_scheme_; }
  bool is_encrypted() const { return encryption_scheme_.is_encrypted(); }

  void set_color_space_info(const gfx::ColorSpace& color_space_info);
  gfx::ColorSpace color_space_info() const;

  void set_hdr_metadata(const HDRMetadata& hdr_metadata);
  base::Optional<HDRMetadata> hdr_metadata() const;

  void SetExtraData(const std::vector<uint8_t>& extra_data);

  // Marks the config encrypted (AES-CTR) or clear; asking for the state it
  // is already in is a programming error.
  void SetIsEncrypted(bool is_encrypted);

 private:
  VideoCodec codec_;
  VideoCodecProfile profile_;
  VideoPixelFormat format_;
  ColorSpace color_space_;
  gfx::Size coded_size_;
  gfx::Rect visible_rect_;
  gfx::Size natural_size_;
  std::vector<uint8_t> extra_data_;
  EncryptionScheme encryption_scheme_;
  gfx::ColorSpace color_space_info_;
  base::Optional<HDRMetadata> hdr_metadata_;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_DECODER_CONFIG_H_
