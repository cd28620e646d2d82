/*
 * Serialises a WebM Tracks element from track descriptions collected beforehand. It works in two
 * passes over the same data: the size functions add up how many bytes each element takes, then the
 * write functions fill a buffer of exactly that length, moving a shared pointer and remaining
 * count along. The passes are needed because each master element states its payload size ahead of
 * its children. Arguments are checked when a track is added, unless the builder was told to allow
 * invalid values.
 */
#include "media/formats/webm/tracks_builder.h"

#include <string.h>

#include "base/logging.h"
#include "media/formats/webm/webm_constants.h"

namespace media {

namespace {

// Returns size of an integer, formatted using Matroska serialization.
int GetUIntMkvSize(uint64_t value) {
  // Each byte of the coded form carries 7 value bits. The limits lie one below a full field
  // because all ones means an unknown size: 126 takes one byte, 127 takes two.
  if (value < 0x07FULL)
    return 1;
  if (value < 0x03FFFULL)
    return 2;
  if (value < 0x01FFFFFULL)
    return 3;
  if (value < 0x0FFFFFFFULL)
    return 4;
  if (value < 0x07FFFFFFFFULL)
    return 5;
  if (value < 0x03FFFFFFFFFFULL)
    return 6;
  if (value < 0x01FFFFFFFFFFFFULL)
    return 7;
  return 8;
}

// The byte count of an unsigned value, as few as it needs.
int GetUIntSize(uint64_t value) {
  // Plain bytes without a length marker: 255 takes one, 256 takes two, and 0 still takes one.
  if (value < 0x0100ULL)
    return 1;
  if (value < 0x010000ULL)
    return 2;
  if (value < 0x01000000ULL)
    return 3;
  if (value < 0x0100000000ULL)
    return 4;
  if (value < 0x010000000000ULL)
    return 5;
  if (value < 0x01000000000000ULL)
    return 6;
  if (value < 0x0100000000000000ULL)
    return 7;
  return 8;
}

int IdSize(int element_id) {
  // IDs carry their own length marker, so their width is simply the bytes up to the highest one
  // that is not zero: 0xAE is one byte, 0x1654AE6B four.
  int size = 1;
  for (int id = element_id; id > 0xff; id >>= 8)
    ++size;
  return size;
}

int MasterElementSize(int element_id, int payload_size) {
  // Header plus payload: with a one-byte ID and 200 payload bytes, 1 + 2 + 200 = 203.
  return IdSize(element_id) + GetUIntMkvSize(payload_size) + payload_size;
}

int UIntElementSize(int element_id, int64_t value) {
  // The 1 is the size field, which fits one byte since a value takes at most 8.
  return IdSize(element_id) + 1 + GetUIntSize(static_cast<uint64_t>(value));
}

int DoubleElementSize(int element_id) {
  return IdSize(element_id) + 1 + 8;
}

int StringElementSize(int element_id, const std::string& value) {
  return IdSize(element_id) + GetUIntMkvSize(value.length()) + static_cast<int>(value.length());
}

// Writes the low |size| bytes of |value|, most significant first, and moves the caller's pointer
// and remaining count along, so that calls can be chained. The caller must have |size| bytes left;
// the sizing functions above provide for that.
void SerializeInt(uint8_t** buf_ptr, int* buf_size_ptr, int64_t value, int size) {
  uint8_t*& buf = *buf_ptr;
  int& buf_size = *buf_size_ptr;

  // For 0x1234 in two bytes the shifts are 8 and 0, giving 12 34.
  for (int idx = 1; idx <= size; ++idx) {
    *buf++ = static_cast<uint8_t>(value >> ((size - idx) * 8));
    --buf_size;
  }
}

void SerializeDouble(uint8_t** buf_ptr, int* buf_size_ptr, double value) {
  // Write the IEEE-754 bits, most significant byte first.
  uint64_t bits;
  memcpy(&bits, &value, sizeof(bits));
  SerializeInt(buf_ptr, buf_size_ptr, static_cast<int64_t>(bits), 8);
}

void WriteElementId(uint8_t** buf, int* buf_size, int element_id) {
  SerializeInt(buf, buf_size, element_id, IdSize(element_id));
}

void WriteUInt(uint8_t** buf, int* buf_size, uint64_t value) {
  const int size = GetUIntMkvSize(value);
  // The marker bit sits just above the 7 * size value bits: 5 becomes 0x85, and 200 becomes 0x4000
  // | 0xC8 = 0x40C8.
  value |= (1ULL << (size * 7));  // Matroska formatting
  SerializeInt(buf, buf_size, static_cast<int64_t>(value), size);
}

// Writes just the ID and size; the caller must follow with exactly |payload_size| bytes of child
// elements.
void WriteMasterElement(uint8_t** buf, int* buf_size, int element_id, int payload_size) {
  WriteElementId(buf, buf_size, element_id);
  WriteUInt(buf, buf_size, payload_size);
}

void WriteUIntElement(uint8_t** buf, int* buf_size, int element_id, int64_t value) {
  WriteElementId(buf, buf_size, element_id);

  // Must pick the same width as UIntElementSize(). The value 640 gives the size byte 0x82 and then
  // 02 80.
  const int size = GetUIntSize(static_cast<uint64_t>(value));
  WriteUInt(buf, buf_size, size);

  SerializeInt(buf, buf_size, value, size);
}

void WriteDoubleElement(uint8_t** buf, int* buf_size, int element_id, double value) {
  WriteElementId(buf, buf_size, element_id);
  WriteUInt(buf, buf_size, 8);
  SerializeDouble(buf, buf_size, value);
}

void WriteStringElement(uint8_t** buf_ptr,
                        int* buf_size_ptr,
                        int element_id,
                        const std::string& value) {
  uint8_t*& buf = *buf_ptr;
  int& buf_size = *buf_size_ptr;

  WriteElementId(&buf, &buf_size, element_id);

  const uint64_t size = value.length();
  WriteUInt(&buf, &buf_size, size);

  memcpy(buf, value.data(), size);
  buf += size;
  buf_size -= static_cast<int>(size);
}

}  // namespace

TracksBuilder::TracksBuilder(bool allow_invalid_values)
    : allow_invalid_values_(allow_invalid_values) {}
TracksBuilder::TracksBuilder() : allow_invalid_values_(false) {}
TracksBuilder::~TracksBuilder() = default;

void TracksBuilder::AddVideoTrack(int track_num,
                                  uint64_t track_uid,
                                  const std::string& codec_id,
                                  const std::string& name,
                                  const std::string& language,
                                  int default_duration,
                                  int video_pixel_width,
                                  int video_pixel_height) {
  // -1 marks the audio fields as absent: the track's checks demand it and its writer leaves such
  // elements out.
  AddTrackInternal(track_num, kWebMTrackTypeVideo, track_uid, codec_id, name, language,
                   default_duration, video_pixel_width, video_pixel_height, -1, -1);
}

void TracksBuilder::AddAudioTrack(int track_num,
                                  uint64_t track_uid,
                                  const std::string& codec_id,
                                  const std::string& name,
                                  const std::string& language,
                                  int default_duration,
                                  int audio_channels,
                                  double audio_sampling_frequency) {
  AddTrackInternal(track_num, kWebMTrackTypeAudio, track_uid, codec_id, name, language,
                   default_duration, -1, -1, audio_channels, audio_sampling_frequency);
}

void TracksBuilder::AddTextTrack(int track_num,
                                 uint64_t track_uid,
                                 const std::string& codec_id,
                                 const std::string& name,
                                 const std::string& language) {
  AddTrackInternal(track_num, kWebMTrackTypeSubtitlesOrCaptions, track_uid, codec_id, name,
                   language, -1, -1, -1, -1, -1);
}

std::vector<uint8_t> TracksBuilder::Finish() {
  // Allocate the storage
  std::vector<uint8_t> buffer;
  // Even without tracks there is an ID and a size, so the buffer is never empty and its first
  // element can be addressed below. |tracks_| is kept, so a second call returns the same tracks
  // again.
  buffer.resize(GetTracksSize());

  // Populate the storage with a tracks header
  WriteTracks(&buffer[0], static_cast<int>(buffer.size()));

  return buffer;
}

void TracksBuilder::AddTrackInternal(int track_num,
                                     int track_type,
                                     uint64_t track_uid,
                                     const std::string& codec_id,
                                     const std::string& name,
                                     const std::string& language,
                                     int default_duration,
                                     int video_pixel_width,
                                     int video_pixel_height,
                                     int audio_channels,
                                     double audio_sampling_frequency) {
  // The Track constructor does the argument checks, so a bad track is fatal here and not in
  // Finish().
  tracks_.push_back(Track(track_num, track_type, track_uid, codec_id, name, language,
                          default_duration, video_pixel_width, video_pixel_height,
                          audio_channels, audio_sampling_frequency, allow_invalid_values_));
}

int TracksBuilder::GetTracksSize() const {
  return MasterElementSize(kWebMIdTracks, GetTracksPayloadSize());
}

int TracksBuilder::GetTracksPayloadSize() const {
  int payload_size = 0;

  for (const auto& track : tracks_)
    payload_size += track.GetSize();

  return payload_size;
}

void TracksBuilder::WriteTracks(uint8_t* buf, int buf_size) const {
  // The parameters are local copies, so their addresses can be passed on and advance through the
  // tracks in the order they were added.
  WriteMasterElement(&buf, &buf_size, kWebMIdTracks, GetTracksPayloadSize());

  for (const auto& track : tracks_)
    track.Write(&buf, &buf_size);
}

TracksBuilder::Track::Track(int track_num,
                            int track_type,
                            uint64_t track_uid,
                            const std::string& codec_id,
                            const std::string& name,
                            const std::string& language,
                            int default_duration,
                            int video_pixel_width,
                            int video_pixel_height,
                            int audio_channels,
                            double audio_sampling_frequency,
                            bool allow_invalid_values)
    : track_num_(track_num),
      track_type_(track_type),
      track_uid_(static_cast<int>(static_cast<uint32_t>(track_uid))),
      codec_id_(codec_id),
      name_(name),
      language_(language),
      default_duration_(default_duration),
      video_pixel_width_(video_pixel_width),
      video_pixel_height_(video_pixel_height),
      audio_channels_(audio_channels),
      audio_sampling_frequency_(audio_sampling_frequency) {
  // When invalid values are allowed nothing is checked, and malformed tracks can be built; the
  // size and write steps still leave out optional numbers below 0.
  if (!allow_invalid_values) {
    CHECK_GT(track_num_, 0);
    CHECK_GT(track_type_, 0);
    CHECK_LT(track_type_, 255);
    CHECK_GT(track_uid_, 0);
    if (track_type != kWebMTrackTypeVideo && track_type != kWebMTrackTypeAudio) {
      CHECK_EQ(default_duration_, -1);
    } else {
      // 0 is refused here, but with the checks off it is written, since the writer omits just
      // negative values.
      CHECK(default_duration_ == -1 || default_duration_ > 0);
    }

    if (track_type == kWebMTrackTypeVideo) {
      CHECK_GT(video_pixel_width_, 0);
      CHECK_GT(video_pixel_height_, 0);
    } else {
      CHECK_EQ(video_pixel_width_, -1);
      CHECK_EQ(video_pixel_height_, -1);
    }

    if (track_type == kWebMTrackTypeAudio) {
      CHECK_GT(audio_channels_, 0);
      CHECK_GT(audio_sampling_frequency_, 0.0);
    } else {
      CHECK_EQ(audio_channels_, -1);
      CHECK_EQ(audio_sampling_frequency_, -1.0);
    }
  }
}

int TracksBuilder::Track::GetSize() const {
  return MasterElementSize(kWebMIdTrackEntry, GetPayloadSize());
}

int TracksBuilder::Track::GetVideoPayloadSize() const {
  // Stays 0 when neither dimension is set, which makes the callers leave out the whole Video
  // element. For 640x360 it is 4 + 4 = 8: an ID byte, a size byte and two value bytes each.
  int payload_size = 0;

  if (video_pixel_width_ >= 0)
    payload_size += UIntElementSize(kWebMIdPixelWidth, video_pixel_width_);
  if (video_pixel_height_ >= 0)
    payload_size += UIntElementSize(kWebMIdPixelHeight, video_pixel_height_);

  return payload_size;
}

int TracksBuilder::Track::GetAudioPayloadSize() const {
  // For 2 channels this is 3 + 10 = 13, whatever the rate, as the frequency is written as an
  // 8-byte double.
  int payload_size = 0;

  if (audio_channels_ >= 0)
    payload_size += UIntElementSize(kWebMIdChannels, audio_channels_);
  if (audio_sampling_frequency_ >= 0)
    payload_size += DoubleElementSize(kWebMIdSamplingFrequency);

  return payload_size;
}

// Must count the same elements under the same conditions as Write(): this size goes into the
// TrackEntry header and the buffer allocation before any element is written. A field added to just
// one of the two would make the stated size wrong and the writes miss the end of the buffer.
int TracksBuilder::Track::GetPayloadSize() const {
  int size = 0;

  // These three are written for every track. A negative number, possible when checks are off, is
  // widened to 64 bits and takes 8 bytes.
  size += UIntElementSize(kWebMIdTrackNumber, track_num_);
  size += UIntElementSize(kWebMIdTrackType, track_type_);
  size += UIntElementSize(kWebMIdTrackUID, track_uid_);

  if (default_duration_ >= 0)
    size += UIntElementSize(kWebMIdDefaultDuration, default_duration_);

  // An empty string means the element is absent, not present with length 0.
  if (!codec_id_.empty())
    size += StringElementSize(kWebMIdCodecID, codec_id_);

  if (!name_.empty())
    size += StringElementSize(kWebMIdName, name_);

  if (!language_.empty())
    size += StringElementSize(kWebMIdLanguage, language_);

  if (GetVideoPayloadSize() > 0) {
    size += MasterElementSize(kWebMIdVideo, GetVideoPayloadSize());
  }

  if (GetAudioPayloadSize() > 0) {
    size += MasterElementSize(kWebMIdAudio, GetAudioPayloadSize());
  }

  return size;
}

void TracksBuilder::Track::Write(uint8_t** buf, int* buf_size) const {
  WriteMasterElement(buf, buf_size, kWebMIdTrackEntry, GetPayloadSize());

  WriteUIntElement(buf, buf_size, kWebMIdTrackNumber, track_num_);
  WriteUIntElement(buf, buf_size, kWebMIdTrackType, track_type_);
  WriteUIntElement(buf, buf_size, kWebMIdTrackUID, track_uid_);

  if (default_duration_ >= 0)
    WriteUIntElement(buf, buf_size, kWebMIdDefaultDuration, default_duration_);

  if (!codec_id_.empty())
    WriteStringElement(buf, buf_size, kWebMIdCodecID, codec_id_);

  if (!name_.empty())
    WriteStringElement(buf, buf_size, kWebMIdName, name_);

  if (!language_.empty())
    WriteStringElement(buf, buf_size, kWebMIdLanguage, language_);

  // The stated size must match the children that follow, hence the same per-field tests as in
  // GetVideoPayloadSize().
  if (GetVideoPayloadSize() > 0) {
    WriteMasterElement(buf, buf_size, kWebMIdVideo, GetVideoPayloadSize());

    if (video_pixel_width_ >= 0)
      WriteUIntElement(buf, buf_size, kWebMIdPixelWidth, video_pixel_width_);

    if (video_pixel_height_ >= 0)
      WriteUIntElement(buf, buf_size, kWebMIdPixelHeight, video_pixel_height_);
  }

  if (GetAudioPayloadSize() > 0) {
    WriteMasterElement(buf, buf_size, kWebMIdAudio, GetAudioPayloadSize());

    if (audio_channels_ >= 0)
      WriteUIntElement(buf, buf_size, kWebMIdChannels, audio_channels_);

    if (audio_sampling_frequency_ >= 0)
      WriteDoubleElement(buf, buf_size, kWebMIdSamplingFrequency, audio_sampling_frequency_);
  }
}

}  // namespace media
