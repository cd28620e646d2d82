#ifndef MEDIA_BASE_AUDIO_VIDEO_METADATA_EXTRACTOR_H_
#define MEDIA_BASE_AUDIO_VIDEO_METADATA_EXTRACTOR_H_

#include <map>
#include <string>
#include <vector>

#include "base/macros.h"

struct AVDictionary;

namespace media {

class DataSource;

// Reads the descriptive metadata of a media file once: common tags,
// duration, largest picture size, rotation, one record per stream and,
// optionally, embedded cover images. Only the container is probed.
class AudioVideoMetadataExtractor {
 public:
  typedef std::map<std::string, std::string> TagDictionary;

  struct StreamInfo {
    StreamInfo();
    StreamInfo(const StreamInfo& other);
    ~StreamInfo();
    // The container's format name for the first record, else the codec name.
    std::string type;
    TagDictionary tags;
  };
  typedef std::vector<StreamInfo> StreamInfoVector;

  AudioVideoMetadataExtractor();
  ~AudioVideoMetadataExtractor();

  // Reads |source| synchronously; a second call fails. Before a successful
  // Extract the accessors below give their empty values.
  bool Extract(DataSource* source, bool extract_attached_images);

  // Whole seconds, or -1 when unknown.
  double duration() const;
  // The largest picture, or -1.
  int width() const;
  int height() const;
  // Clockwise degrees (0, 90, 180 or 270), or -1 when the file states none.
  int rotation() const;

  const std::string& album() const;
  const std::string& artist() const;
  const std::string& comment() const;
  const std::string& copyright() const;
  const std::string& date() const;
  int disc() const;
  const std::string& encoder() const;
  const std::string& encoded_by() const;
  const std::string& genre() const;
  const std::string& language() const;
  const std::string& title() const;
  int track() const;

  // The container first, then one record per stream in stream order.
  const StreamInfoVector& stream_infos() const;

  const std::vector<std::string>& attached_images_bytes() const;

 private:
  void ExtractDictionary(AVDictionary* metadata, TagDictionary* raw_tags);

  bool extracted_;

  int duration_;
  int width_;
  int height_;

  std::string album_;
  std::string artist_;
  std::string comment_;
  std::string copyright_;
  std::string date_;
  int disc_;
  std::string encoder_;
  std::string encoded_by_;
  std::string genre_;
  std::string language_;
  int rotation_;
  std::string title_;
  int track_;

  StreamInfoVector stream_infos_;
  std::vector<std::string> attached_images_bytes_;

  DISALLOW_COPY_AND_ASSIGN(AudioVideoMetadataExtractor);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_VIDEO_METADATA_EXTRACTOR_H_
