/*
 * Gathers descriptions of video, audio and text tracks and turns them into one serialized Tracks
 * element. The three public Add methods differ only in which values they take, and each
 * description is held as a Track in a shared list until Finish() is called. An EBML element states
 * its payload size ahead of the payload, which is why both the builder and Track pair their write
 * method with size methods.
 */
#ifndef MEDIA_FORMATS_WEBM_TRACKS_BUILDER_H_
#define MEDIA_FORMATS_WEBM_TRACKS_BUILDER_H_

#include <stdint.h>

#include <list>
#include <string>
#include <vector>

#include "base/macros.h"

namespace media {

// Writes the bytes of one Tracks element for tests, every size in the fewest
// bytes. Unless built to allow invalid values, track descriptions that no
// valid file could hold are fatal.
class TracksBuilder {
 public:
  explicit TracksBuilder(bool allow_invalid_values);
  TracksBuilder();  // Sets |allow_invalid_values| to false.
  ~TracksBuilder();

  // Each negative value (and a frequency below 0) is left out.
  void AddVideoTrack(int track_num,
                     uint64_t track_uid,
                     const std::string& codec_id,
                     const std::string& name,
                     const std::string& language,
                     int default_duration,
                     int video_pixel_width,
                     int video_pixel_height);
  void AddAudioTrack(int track_num,
                     uint64_t track_uid,
                     const std::string& codec_id,
                     const std::string& name,
                     const std::string& language,
                     int default_duration,
                     int audio_channels,
                     double audio_sampling_frequency);
  // There is no duration, picture or sound value to pass here, though AddTrackInternal() takes
  // them for every kind of track; a negative one means absent.
  void AddTextTrack(int track_num,
                    uint64_t track_uid,
                    const std::string& codec_id,
                    const std::string& name,
                    const std::string& language);

  // The bytes are returned by value, so they outlive the builder.
  std::vector<uint8_t> Finish();

 private:
  void AddTrackInternal(int track_num,
                        int track_type,
                        uint64_t track_uid,
                        const std::string& codec_id,
                        const std::string& name,
                        const std::string& language,
                        int default_duration,
                        int video_pixel_width,
                        int video_pixel_height,
                        int audio_channels,
                        double audio_sampling_frequency);
  // Counts the ID and size field as well as the payload: 126 payload bytes give 4 + 1 + 126 = 131,
  // but 127 give 4 + 2 + 127 = 133, since a one-byte size of all ones is reserved for "unknown".
  int GetTracksSize() const;
  int GetTracksPayloadSize() const;
  void WriteTracks(uint8_t* buffer, int buffer_size) const;

  class Track {
   public:
    // |allow_invalid_values| has no field in Track, so it can matter only during construction.
    Track(int track_num,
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
          bool allow_invalid_values);

    int GetSize() const;
    // Both arguments are pointers so that the position and the space left can carry over from one
    // track to the next.
    void Write(uint8_t** buf, int* buf_size) const;

   private:
    // Must agree byte for byte with what Write() puts after the size field, or a reader would lose
    // its place.
    int GetPayloadSize() const;
    int GetVideoPayloadSize() const;
    int GetAudioPayloadSize() const;

    int track_num_;
    int track_type_;
    int track_uid_;
    // The strings are copies, so the caller's need not last until Finish().
    std::string codec_id_;
    std::string name_;
    std::string language_;
    // Signed, as are the values below, so that a negative can stand for an absent element.
    int default_duration_;
    int video_pixel_width_;
    int video_pixel_height_;
    int audio_channels_;
    double audio_sampling_frequency_;
  };

  typedef std::list<Track> TrackList;
  TrackList tracks_;
  bool allow_invalid_values_;

  DISALLOW_COPY_AND_ASSIGN(TracksBuilder);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_TRACKS_BUILDER_H_
