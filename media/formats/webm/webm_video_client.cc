/*
 * Turns the Video element of a WebM track entry into a VideoDecoderConfig. The parser callbacks
 * store each integer in a member where -1 means not seen yet, and a nested Colour element is
 * handed to colour_parser_. InitializeConfig then picks the codec and pixel format, fills in
 * absent values, checks the geometry and writes the config. It stores those defaults back into the
 * same members, so Reset has to run before another Video element is read.
 */
#include "media/formats/webm/webm_video_client.h"

#include "media/base/video_decoder_config.h"
#include "media/formats/webm/webm_constants.h"
#include "ui/gfx/color_space.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {

namespace {

// Larger pictures than this are refused before any size arithmetic.
const int64_t kMaxDimension = 16384;

}  // namespace

WebMVideoClient::WebMVideoClient(const scoped_refptr<MediaLog>& media_log)
    : media_log_(media_log) {
  Reset();
}

WebMVideoClient::~WebMVideoClient() = default;

// The -1 written here is what OnUInt tests to detect a repeated element and what InitializeConfig
// tests to fill in a default. It cannot clash with a value from the stream, because OnUInt refuses
// negative ones.
void WebMVideoClient::Reset() {
  pixel_width_ = -1;
  pixel_height_ = -1;
  crop_bottom_ = -1;
  crop_top_ = -1;
  crop_left_ = -1;
  crop_right_ = -1;
  display_width_ = -1;
  display_height_ = -1;
  display_unit_ = -1;
  alpha_mode_ = -1;
  colour_parser_.Reset();
  colour_parsed_ = false;
}

// Checks run from codec to picture size, crop, display unit and display size, so each step can
// rely on the ranges settled before it. A failure before the Initialize call leaves |config| as it
// was.
bool WebMVideoClient::InitializeConfig(const std::string& codec_id,
                                       const std::vector<uint8_t>& codec_private,
                                       const EncryptionScheme& encryption_scheme,
                                       VideoDecoderConfig* config) {
  DCHECK(config);

  VideoCodec video_codec = kUnknownVideoCodec;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  if (codec_id == "V_VP8") {
    video_codec = kCodecVP8;
    profile = VP8PROFILE_ANY;
  } else if (codec_id == "V_VP9") {
    video_codec = kCodecVP9;
    profile = VP9PROFILE_PROFILE0;
  } else {
    MEDIA_LOG(ERROR, media_log_) << "Unsupported video codec_id " << WebMPrintable(codec_id);
    return false;
  }

  // An absent alpha mode (-1) and any value other than 1 give the format without an alpha plane.
  VideoPixelFormat format = (alpha_mode_ == 1) ? PIXEL_FORMAT_YV12A : PIXEL_FORMAT_YV12;

  // An absent width or height is still -1 and fails here, since neither has a default.
  if (pixel_width_ <= 0 || pixel_height_ <= 0 || pixel_width_ > kMaxDimension ||
      pixel_height_ > kMaxDimension) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid video size " << pixel_width_ << "x"
                                 << pixel_height_;
    return false;
  }

  // Absent crops and display unit are zero.
  if (crop_bottom_ == -1)
    crop_bottom_ = 0;
  if (crop_top_ == -1)
    crop_top_ = 0;
  if (crop_left_ == -1)
    crop_left_ = 0;
  if (crop_right_ == -1)
    crop_right_ = 0;
  if (display_unit_ == -1)
    display_unit_ = 0;

  // Each crop is at most 16384, so the sums cannot overflow. The >= keeps at least one visible
  // pixel in both directions: cropping 8 + 8 from a width of 16 is refused.
  if (crop_left_ + crop_right_ >= pixel_width_ || crop_top_ + crop_bottom_ >= pixel_height_) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid video crop";
    return false;
  }

  gfx::Size coded_size(static_cast<int>(pixel_width_), static_cast<int>(pixel_height_));
  // A coded 1920x1088 with crop_bottom_ 8 gives a visible 1920x1080 at the origin.
  gfx::Rect visible_rect(static_cast<int>(crop_left_), static_cast<int>(crop_top_),
                         static_cast<int>(pixel_width_ - (crop_left_ + crop_right_)),
                         static_cast<int>(pixel_height_ - (crop_top_ + crop_bottom_)));
  if (display_unit_ == 0) {
    // Pixels; the display size defaults to the visible size.
    if (display_width_ <= 0)
      display_width_ = visible_rect.width();
    if (display_height_ <= 0)
      display_height_ = visible_rect.height();
  } else if (display_unit_ == 3) {
    // A display aspect ratio only.
    if (display_width_ <= 0 || display_height_ <= 0) {
      MEDIA_LOG(ERROR, media_log_) << "Invalid display aspect ratio";
      return false;
    }
  } else {
    MEDIA_LOG(ERROR, media_log_) << "Unsupported display unit type " << display_unit_;
    return false;
  }
  if (display_width_ > kMaxDimension || display_height_ > kMaxDimension) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid display size " << display_width_ << "x"
                                 << display_height_;
    return false;
  }

  // The natural size keeps the visible height and the display aspect.
  const int64_t natural_width =
      (visible_rect.height() * display_width_ + display_height_ / 2) / display_height_;
  // With 720x480 visible and a 16:9 aspect the width is (480 * 16 + 4) / 9 = 853. An extremely
  // narrow aspect can round to 0 and is raised to 1. A pixel display size of 640x360 on 1280x720
  // visible still gives 1280x720.
  gfx::Size natural_size(static_cast<int>(natural_width > 0 ? natural_width : 1),
                         visible_rect.height());
  if (display_unit_ == 0 && display_width_ == visible_rect.width() &&
      display_height_ == visible_rect.height()) {
    natural_size = visible_rect.size();
  }

  WebMColourMetadata color_metadata;
  if (colour_parsed_) {
    color_metadata = colour_parser_.GetWebMColourMetadata();
    // VP9 codes RGB unsubsampled, as three full planes G, B, R.
    if (video_codec == kCodecVP9 && format == PIXEL_FORMAT_YV12 &&
        color_metadata.GetColorSpace().matrix() == gfx::ColorSpace::MatrixID::RGB) {
      format = PIXEL_FORMAT_YV24;
    }
  }
  config->Initialize(video_codec, profile, format, COLOR_SPACE_HD_REC709, coded_size,
                     visible_rect, natural_size, codec_private, encryption_scheme);
  // Without a Colour element the config gets only the REC709 value passed to Initialize.
  if (colour_parsed_) {
    config->set_color_space_info(color_metadata.GetColorSpace());
    config->set_hdr_metadata(color_metadata.hdr_metadata);
  }
  return config->IsValidConfig();
}

// Starting a Colour element clears the colour parser, so a second one replaces the first instead
// of mixing with it. Other lists keep sending their values to this object.
WebMParserClient* WebMVideoClient::OnListStart(int id) {
  if (id == kWebMIdColour) {
    colour_parser_.Reset();
    return &colour_parser_;
  }
  return this;
}

// The flag is set at the end of the element, so a Colour that was only begun is not used.
bool WebMVideoClient::OnListEnd(int id) {
  if (id == kWebMIdColour)
    colour_parsed_ = true;
  return true;
}

bool WebMVideoClient::OnUInt(int id, int64_t val) {
  int64_t* dst = nullptr;

  switch (id) {
    case kWebMIdPixelWidth:
      dst = &pixel_width_;
      break;
    case kWebMIdPixelHeight:
      dst = &pixel_height_;
      break;
    case kWebMIdPixelCropTop:
      dst = &crop_top_;
      break;
    case kWebMIdPixelCropBottom:
      dst = &crop_bottom_;
      break;
    case kWebMIdPixelCropLeft:
      dst = &crop_left_;
      break;
    case kWebMIdPixelCropRight:
      dst = &crop_right_;
      break;
    case kWebMIdDisplayWidth:
      dst = &display_width_;
      break;
    case kWebMIdDisplayHeight:
      dst = &display_height_;
      break;
    case kWebMIdDisplayUnit:
      dst = &display_unit_;
      break;
    case kWebMIdAlphaMode:
      dst = &alpha_mode_;
      break;
    default:
      return true;
  }

  // Each element may occur once; a repeat is refused even when it carries the same value.
  if (*dst != -1) {
    MEDIA_LOG(ERROR, media_log_) << "Multiple values for id " << std::hex << id
                                 << " specified (" << *dst << " and " << val << ")";
    return false;
  }

  // Every one of these is a small count; the rest of the 64 bits would only
  // overflow the size arithmetic.
  if (val < 0 || val > kMaxDimension) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid value " << val << " for id " << std::hex << id;
    return false;
  }

  *dst = val;
  return true;
}

bool WebMVideoClient::OnBinary(int /* id */, const uint8_t* /* data */, int /* size */) {
  // ColourSpace is not used.
  return true;
}

bool WebMVideoClient::OnFloat(int /* id */, double /* val */) {
  // GammaValue and FrameRate are not used.
  return true;
}

}  // namespace media
