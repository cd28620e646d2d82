#ifndef MEDIA_TEST_PIPELINE_INTEGRATION_TEST_BASE_H_
#define MEDIA_TEST_PIPELINE_INTEGRATION_TEST_BASE_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/md5.h"
#include "base/memory/scoped_vector.h"
#include "base/message_loop/message_loop.h"
#include "base/time/tick_clock.h"
#include "gmock/gmock.h"
#include "media/audio/clockless_audio_sink.h"
#include "media/audio/null_audio_sink.h"
#include "media/base/audio_decoder.h"
#include "media/base/demuxer.h"
#include "media/base/eme_constants.h"
#include "media/base/media_log.h"
#include "media/base/null_video_sink.h"
#include "media/base/pipeline_impl.h"
#include "media/base/pipeline_status.h"
#include "media/base/text_track.h"
#include "media/base/text_track_config.h"
#include "media/base/video_decoder.h"
#include "media/base/video_frame.h"

namespace media {

class CdmContext;
class DataSource;
class MediaTracks;
class Renderer;

// The MD5 of no input, and the audio hash of no audio.
extern const char kNullVideoHash[];
extern const char kNullAudioHash[];

// A tick clock that jumps 60 s on every read.
class DummyTickClock : public base::TickClock {
 public:
  DummyTickClock() = default;
  ~DummyTickClock() override = default;
  base::TimeTicks NowTicks() override;

 private:
  base::TimeTicks now_;
};

// Plays test files through a real PipelineImpl with the FFmpeg demuxer (or,
// through MockMediaSource, a ChunkDemuxer), the software decoders and the
// renderers, into null or clockless sinks, all on the test's own thread.
// Every step blocks on the loop until the pipeline has reported it.
class PipelineIntegrationTestBase : public Pipeline::Client {
 public:
  // Flags of a start, combined with |.
  enum TestTypeFlags : uint8_t {
    kNormal = 0,
    kHashed = 1,
    kClockless = 2,
    kExpectDemuxerFailure = 4,
    kUnreliableDuration = 8,
  };

  PipelineIntegrationTestBase();
  virtual ~PipelineIntegrationTestBase();

  PipelineStatus Start(const std::string& filename);
  PipelineStatus Start(const std::string& filename, CdmContext* cdm_context);
  PipelineStatus Start(const std::string& filename,
                       uint8_t test_type,
                       ScopedVector<VideoDecoder> prepend_video_decoders = ScopedVector<VideoDecoder>(),
                       ScopedVector<AudioDecoder> prepend_audio_decoders = ScopedVector<AudioDecoder>());

  bool WaitUntilOnEnded();
  PipelineStatus WaitUntilEndedOrError();
  bool WaitUntilCurrentTimeIsAfter(const base::TimeDelta& wait_time);

  void Play();
  void Pause();
  bool Seek(base::TimeDelta seek_time);
  bool Suspend();
  bool Resume(base::TimeDelta seek_time);
  void Stop();

  // The MD5 of every frame painted since the last ResetVideoHash, as 32 hex
  // digits; it ends the running hash.
  std::string GetVideoHash();
  void ResetVideoHash();

  // The audio sink's hash of what it rendered.
  std::string GetAudioHash();

 protected:
  PipelineStatus StartWithFile(const std::string& filename,
                               CdmContext* cdm_context,
                               uint8_t test_type,
                               ScopedVector<VideoDecoder> prepend_video_decoders,
                               ScopedVector<AudioDecoder> prepend_audio_decoders);
  PipelineStatus StartInternal(std::unique_ptr<DataSource> data_source,
                               CdmContext* cdm_context,
                               uint8_t test_type,
                               ScopedVector<VideoDecoder> prepend_video_decoders,
                               ScopedVector<AudioDecoder> prepend_audio_decoders);

  void CreateDemuxer(std::unique_ptr<DataSource> data_source);
  virtual std::unique_ptr<Renderer> CreateRenderer(
      ScopedVector<VideoDecoder> prepend_video_decoders,
      ScopedVector<AudioDecoder> prepend_audio_decoders);

  void OnStatusCallback(PipelineStatus status);
  void OnSeeked(base::TimeDelta seek_time, PipelineStatus status);
  void QuitAfterCurrentTimeTask(const base::TimeDelta& quit_time);
  void DemuxerEncryptedMediaInitDataCB(EmeInitDataType type, const std::vector<uint8_t>& init_data);
  void DemuxerMediaTracksUpdatedCB(std::unique_ptr<MediaTracks> tracks);
  void OnVideoFramePaint(const scoped_refptr<VideoFrame>& frame);
  void CheckDuration();

  // Pipeline::Client.
  void OnError(PipelineStatus status) override;
  void OnEnded() override;
  MOCK_METHOD1(OnMetadata, void(PipelineMetadata));
  MOCK_METHOD1(OnBufferingStateChange, void(BufferingState));
  MOCK_METHOD0(OnDurationChange, void());
  MOCK_METHOD2(OnAddTextTrack, void(const TextTrackConfig& config, const AddTextTrackDoneCB& done_cb));
  MOCK_METHOD0(OnWaitingForDecryptionKey, void());
  MOCK_METHOD1(OnVideoNaturalSizeChange, void(const gfx::Size&));
  MOCK_METHOD1(OnVideoOpacityChange, void(bool));
  MOCK_METHOD0(OnVideoAverageKeyframeDistanceUpdate, void());
  MOCK_METHOD1(DecryptorAttached, void(bool));

  base::MessageLoop message_loop_;
  base::MD5Context md5_context_;
  bool hashing_enabled_;
  bool clockless_playback_;
  std::unique_ptr<Demuxer> demuxer_;
  std::unique_ptr<DataSource> data_source_;
  scoped_refptr<MediaLog> media_log_;
  std::unique_ptr<PipelineImpl> pipeline_;
  scoped_refptr<NullAudioSink> audio_sink_;
  scoped_refptr<ClocklessAudioSink> clockless_audio_sink_;
  std::unique_ptr<NullVideoSink> video_sink_;
  bool ended_;
  PipelineStatus pipeline_status_;
  // What the last start, suspend or demuxer-failure callback reported.
  PipelineStatus reported_status_;
  base::Callback<void(EmeInitDataType, const std::vector<uint8_t>&)> encrypted_media_init_data_cb_;
  VideoPixelFormat last_video_frame_format_;
  ColorSpace last_video_frame_color_space_;
  DummyTickClock dummy_clock_;
  PipelineMetadata metadata_;
  scoped_refptr<VideoFrame> last_frame_;
  base::TimeDelta current_duration_;

 private:
  DISALLOW_COPY_AND_ASSIGN(PipelineIntegrationTestBase);
};

}  // namespace media

#endif  // MEDIA_TEST_PIPELINE_INTEGRATION_TEST_BASE_H_
