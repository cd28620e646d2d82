#ifndef MEDIA_FORMATS_WEBM_WEBM_STREAM_PARSER_H_
#define MEDIA_FORMATS_WEBM_WEBM_STREAM_PARSER_H_

#include <stdint.h>

#include <memory>

#include "base/callback_forward.h"
#include "base/macros.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/byte_queue.h"
#include "media/base/stream_parser.h"
#include "media/base/video_decoder_config.h"

namespace media {

class WebMClusterParser;

// The WebM byte stream of Media Source: an EBML header and a Segment whose
// Info and Tracks make the initialisation segment and whose Clusters are the
// media segments. Other top-level elements are skipped.
class WebMStreamParser : public StreamParser {
 public:
  WebMStreamParser();
  ~WebMStreamParser() override;

  // StreamParser implementation.
  void Init(const InitCB& init_cb,
            const NewConfigCB& config_cb,
            const NewBuffersCB& new_buffers_cb,
            bool ignore_text_tracks,
            const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
            const NewMediaSegmentCB& new_segment_cb,
            const EndMediaSegmentCB& end_of_segment_cb,
            const scoped_refptr<MediaLog>& media_log) override;
  void Flush() override;
  bool Parse(const uint8_t* buf, int size) override;

 private:
  enum State {
    kWaitingForInit,
    kParsingHeaders,
    kParsingClusters,
    kError
  };

  void ChangeState(State new_state);

  // Each returns the bytes consumed, 0 when more are needed, -1 on error.
  int ParseInfoAndTracks(const uint8_t* data, int size);
  int ParseCluster(const uint8_t* data, int size);

  void OnEncryptedMediaInitData(const std::string& key_id);

  State state_;
  InitCB init_cb_;
  NewConfigCB config_cb_;
  NewBuffersCB new_buffers_cb_;
  bool ignore_text_tracks_;
  EncryptedMediaInitDataCB encrypted_media_init_data_cb_;

  NewMediaSegmentCB new_segment_cb_;
  EndMediaSegmentCB end_of_segment_cb_;
  scoped_refptr<MediaLog> media_log_;

  // Whether the Segment being read has an unknown size.
  bool unknown_segment_size_;
  // Whether the Segment being read has had its Info.
  bool info_parsed_;
  // Bytes of a skipped element still to come.
  int64_t bytes_to_skip_;
  // The Info of the Segment being read.
  int64_t timecode_scale_;
  double duration_;
  base::Time date_utc_;

  std::unique_ptr<WebMClusterParser> cluster_parser_;
  // Whether the cluster parser is inside a Cluster.
  bool in_cluster_;
  ByteQueue byte_queue_;

  DISALLOW_COPY_AND_ASSIGN(WebMStreamParser);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_STREAM_PARSER_H_
