/*
 * Lets a test play a file through Media Source appends, with the pipeline reading from a
 * ChunkDemuxer. A test sets the failure callback, takes the demuxer with GetDemuxer, starts the
 * pipeline on it, and then appends, removes or ends the stream between pipeline calls. A seek
 * takes two calls: Seek here first, then the pipeline's own.
 */
#ifndef MEDIA_TEST_MOCK_MEDIA_SOURCE_H_
#define MEDIA_TEST_MOCK_MEDIA_SOURCE_H_

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "gmock/gmock.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer.h"
#include "media/base/eme_constants.h"
#include "media/base/media_tracks.h"
#include "media/base/pipeline_status.h"
#include "media/filters/chunk_demuxer.h"

namespace media {

// Adds a test failure for each track whose id an earlier track has.
void ExpectUniqueTrackIds(const MediaTracks& tracks);

// Feeds a ChunkDemuxer, in appends, from one test file under one source id.
class MockMediaSource {
 public:
  // Appends the whole file at once.
  static constexpr size_t kAppendEntireFile = std::numeric_limits<size_t>::max();

  MockMediaSource(const std::string& filename,
                  const std::string& mime_type,
                  size_t initial_append_size);
  virtual ~MockMediaSource();

  std::unique_ptr<Demuxer> GetDemuxer();

  void set_demuxer_failure_cb(const PipelineStatusCB& demuxer_failure_cb) {
    demuxer_failure_cb_ = demuxer_failure_cb;
  }
  // Tests set this after Pipeline::Start but before they run the loop.
  void set_encrypted_media_init_data_cb(
      const base::Callback<void(EmeInitDataType, const std::vector<uint8_t>&)>& cb) {
    encrypted_media_init_data_cb_ = cb;
  }

  // Gives kNotSupported for a mime type the demuxer refuses, such as VP9 in MP4 without its
  // switch.
  ChunkDemuxer::Status AddId();
  void AppendData(size_t size);
  void Seek(base::TimeDelta seek_time, size_t new_position, size_t seek_append_size);
  // Takes no append, for tests that have buffered the target already or append it themselves next.
  void Seek(base::TimeDelta seek_time);
  // False means the append was refused, and playback then ends in an error.
  bool AppendAtTime(base::TimeDelta timestamp_offset, const uint8_t* data, int size);
  void AppendAtTimeWithWindow(base::TimeDelta timestamp_offset,
                              base::TimeDelta append_window_start,
                              base::TimeDelta append_window_end,
                              const uint8_t* data,
                              int size);
  void SetMemoryLimits(size_t limit_bytes);
  // Goes before the append, with that append's size, so room is made first.
  void EvictCodedFrames(base::TimeDelta currentMediaTime, size_t newDataSize);
  void Remove(base::TimeDelta start, base::TimeDelta end);
  void MarkEndOfStream();
  void Shutdown();

  base::TimeDelta last_timestamp_offset() const { return last_timestamp_offset_; }

  MOCK_METHOD1(InitSegmentReceivedMock, void(std::unique_ptr<MediaTracks>&));

 private:
  void DemuxerOpened();
  void DemuxerOpenedTask();
  void InitSegmentReceived(std::unique_ptr<MediaTracks> tracks);
  void OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                const std::vector<uint8_t>& init_data);

  scoped_refptr<DecoderBuffer> file_data_;
  size_t current_position_;
  size_t initial_append_size_;
  std::string mime_type_;
  // Not owning: whoever holds the pointer from GetDemuxer decides how long this stays valid.
  ChunkDemuxer* chunk_demuxer_;
  std::unique_ptr<Demuxer> owned_demuxer_;
  PipelineStatusCB demuxer_failure_cb_;
  base::Callback<void(EmeInitDataType, const std::vector<uint8_t>&)> encrypted_media_init_data_cb_;
  base::TimeDelta last_timestamp_offset_;

  DISALLOW_COPY_AND_ASSIGN(MockMediaSource);
};

}  // namespace media

#endif  // MEDIA_TEST_MOCK_MEDIA_SOURCE_H_
