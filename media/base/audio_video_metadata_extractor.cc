/*
 * Opens a data source with FFmpeg and copies its descriptive fields into members, so the accessors
 * work without the source. Extract reads the container's dictionary first and then each stream's,
 * and ExtractDictionary offers every tag both to that record's raw map and to the typed fields. A
 * typed field keeps the first usable value it gets, so this order gives the container precedence.
 * The helpers take -1 or an empty string as not yet found.
 */
#include "media/base/audio_video_metadata_extractor.h"

#include <cmath>

#include "base/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/blocking_url_protocol.h"
#include "media/filters/ffmpeg_glue.h"

extern "C" {
#include <libavutil/display.h>
}

namespace media {

namespace {

void OnError(bool* succeeded) {
  *succeeded = false;
}

// Attached images larger than this are skipped.
const int kAttachedImageSizeLimit = 4 * 1024 * 1024;

// Returns whether the key matched, not whether the value was stored. |expected_key| must be lower
// case, since only the tag's key is folded.
bool ExtractString(AVDictionaryEntry* tag, const char* expected_key, std::string* destination) {
  if (!base::LowerCaseEqualsASCII(std::string(tag->key), expected_key))
    return false;
  if (destination->empty())
    *destination = tag->value;
  return true;
}

bool ExtractInt(AVDictionaryEntry* tag, const char* expected_key, int* destination) {
  if (!base::LowerCaseEqualsASCII(std::string(tag->key), expected_key))
    return false;
  int temporary = -1;
  // The whole value has to parse as a number of at least 0; otherwise the field stays unset and a
  // later tag may still fill it.
  if (*destination < 0 && base::StringToInt(tag->value, &temporary) && temporary >= 0)
    *destination = temporary;
  return true;
}

// The clockwise quarter turn a display matrix states, or -1.
int RotationFromDisplayMatrix(const AVStream* stream) {
  size_t size = 0;
  const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  // The matrix is nine 32-bit integers, 36 bytes; a shorter block must not reach the reader below.
  if (!matrix || size < 9 * sizeof(int32_t))
    return -1;
  const double counter_clockwise =
      av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
  // NaN marks a matrix without a usable rotation, and lround has no defined result for it.
  if (std::isnan(counter_clockwise))
    return -1;
  const long quarter_turns = std::lround(-counter_clockwise / 90.0);
  // Up to one degree of error is accepted: 89.5 counts as 90, while 45 rounds to one turn, is 45
  // degrees off and gives -1.
  if (std::fabs(-counter_clockwise - quarter_turns * 90.0) > 1.0)
    return -1;
  // In C++ -1 % 4 is -1, so 4 is added first: 90 degrees counter-clockwise is -1 turn, then 3,
  // then 270.
  return static_cast<int>(((quarter_turns % 4) + 4) % 4) * 90;
}

}  // namespace

AudioVideoMetadataExtractor::StreamInfo::StreamInfo() {}
AudioVideoMetadataExtractor::StreamInfo::StreamInfo(const StreamInfo& other) = default;
AudioVideoMetadataExtractor::StreamInfo::~StreamInfo() {}

AudioVideoMetadataExtractor::AudioVideoMetadataExtractor()
    : extracted_(false),
      duration_(-1),
      width_(-1),
      height_(-1),
      disc_(-1),
      rotation_(-1),
      track_(-1) {}

AudioVideoMetadataExtractor::~AudioVideoMetadataExtractor() {}

bool AudioVideoMetadataExtractor::Extract(DataSource* source, bool extract_attached_images) {
  // One extraction per object; a second would mix two files' fields.
  if (extracted_)
    return false;

  bool read_ok = true;
  // Declared after |read_ok|, so the protocol that can set the flag is destroyed before it.
  BlockingUrlProtocol protocol(source, base::Bind(&OnError, &read_ok));
  FFmpegGlue glue(&protocol);
  AVFormatContext* format_context = glue.format_context();

  if (!glue.OpenContext() || !read_ok)
    return false;
  format_context = glue.format_context();
  if (!format_context->iformat)
    return false;
  if (avformat_find_stream_info(format_context, nullptr) < 0)
    return false;

  // AV_TIME_BASE is one million units a second; the integer division drops the fraction, so
  // 2900000 gives 2.
  if (format_context->duration != AV_NOPTS_VALUE)
    duration_ = static_cast<int>(format_context->duration / AV_TIME_BASE);

  stream_infos_.push_back(StreamInfo());
  StreamInfo& container_info = stream_infos_.back();
  container_info.type = format_context->iformat->name;
  // |container_info| must not be used after this: the push_back in the loop may move the records.
  ExtractDictionary(format_context->metadata, &container_info.tags);

  for (unsigned int i = 0; i < format_context->nb_streams; ++i) {
    // Added before any check, so stream i is record i + 1 even when the stream is skipped.
    stream_infos_.push_back(StreamInfo());
    StreamInfo& info = stream_infos_.back();

    AVStream* stream = format_context->streams[i];
    if (!stream)
      continue;

    ExtractDictionary(stream->metadata, &info.tags);

    if (!stream->codecpar)
      continue;
    info.type = avcodec_get_name(stream->codecpar->codec_id);

    // FFmpeg 5.1 states rotation only in the display matrix, no longer as
    // a "rotate" tag; a tag, where one is found, still wins.
    if (rotation_ < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
      rotation_ = RotationFromDisplayMatrix(stream);

    // The first stream larger in both dimensions wins.
    if (stream->codecpar->width > 0 && stream->codecpar->width > width_ &&
        stream->codecpar->height > 0 && stream->codecpar->height > height_) {
      // Both sizes come from one stream: after 640x480, a stream of 800x400 changes nothing. Cover
      // pictures take part too, even when their bytes are not requested.
      width_ = stream->codecpar->width;
      height_ = stream->codecpar->height;
    }

    if (extract_attached_images && stream->disposition == AV_DISPOSITION_ATTACHED_PIC &&
        stream->attached_pic.data && stream->attached_pic.size > 0 &&
        stream->attached_pic.size <= kAttachedImageSizeLimit) {
      attached_images_bytes_.push_back(
          std::string(reinterpret_cast<const char*>(stream->attached_pic.data),
                      stream->attached_pic.size));
    }
  }

  // Every failing exit lies above the first write to a member, so a failed call leaves the object
  // as it was and may be repeated.
  extracted_ = true;
  return true;
}

double AudioVideoMetadataExtractor::duration() const {
  return duration_;
}

int AudioVideoMetadataExtractor::width() const {
  return width_;
}

int AudioVideoMetadataExtractor::height() const {
  return height_;
}

int AudioVideoMetadataExtractor::rotation() const {
  return rotation_;
}

const std::string& AudioVideoMetadataExtractor::album() const {
  return album_;
}

const std::string& AudioVideoMetadataExtractor::artist() const {
  return artist_;
}

const std::string& AudioVideoMetadataExtractor::comment() const {
  return comment_;
}

const std::string& AudioVideoMetadataExtractor::copyright() const {
  return copyright_;
}

const std::string& AudioVideoMetadataExtractor::date() const {
  return date_;
}

int AudioVideoMetadataExtractor::disc() const {
  return disc_;
}

const std::string& AudioVideoMetadataExtractor::encoder() const {
  return encoder_;
}

const std::string& AudioVideoMetadataExtractor::encoded_by() const {
  return encoded_by_;
}

const std::string& AudioVideoMetadataExtractor::genre() const {
  return genre_;
}

const std::string& AudioVideoMetadataExtractor::language() const {
  return language_;
}

const std::string& AudioVideoMetadataExtractor::title() const {
  return title_;
}

int AudioVideoMetadataExtractor::track() const {
  return track_;
}

const AudioVideoMetadataExtractor::StreamInfoVector& AudioVideoMetadataExtractor::stream_infos()
    const {
  return stream_infos_;
}

const std::vector<std::string>& AudioVideoMetadataExtractor::attached_images_bytes() const {
  return attached_images_bytes_;
}

void AudioVideoMetadataExtractor::ExtractDictionary(AVDictionary* metadata,
                                                    TagDictionary* raw_tags) {
  if (!metadata)
    return;

  AVDictionaryEntry* tag = nullptr;
  // Passing the last entry back makes the search go on after it; null starts at the first entry
  // and also ends the loop.
  while ((tag = av_dict_get(metadata, "", tag, AV_DICT_IGNORE_SUFFIX))) {
    if (raw_tags->find(tag->key) == raw_tags->end())
      (*raw_tags)[tag->key] = tag->value;

    // A matching key ends the comparisons even if its value was rejected or came too late.
    if (ExtractInt(tag, "rotate", &rotation_))
      continue;
    if (ExtractString(tag, "album", &album_))
      continue;
    if (ExtractString(tag, "artist", &artist_))
      continue;
    if (ExtractString(tag, "comment", &comment_))
      continue;
    if (ExtractString(tag, "copyright", &copyright_))
      continue;
    if (ExtractString(tag, "date", &date_))
      continue;
    if (ExtractInt(tag, "disc", &disc_))
      continue;
    if (ExtractString(tag, "encoder", &encoder_))
      continue;
    if (ExtractString(tag, "encoded_by", &encoded_by_))
      continue;
    if (ExtractString(tag, "genre", &genre_))
      continue;
    if (ExtractString(tag, "language", &language_))
      continue;
    if (ExtractString(tag, "title", &title_))
      continue;
    if (ExtractInt(tag, "track", &track_))
      continue;
  }
}

}  // namespace media
