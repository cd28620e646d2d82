/*
 * Lets a test put the code it checks between a mocked caller and mocked collaborators. On the
 * playback side, requests carry callbacks that a mock merely receives: unless a test's action runs
 * the callback, the request stays pending. On the decryption side, MockCdmFactory makes a MockCdm,
 * whose operations answer through promises and whose events can be bound to a MockCdmClient. Where
 * a mock stores a value instead of expecting a call, the test sets it and the code under test
 * reads it back.
 */
#ifndef MEDIA_BASE_MOCK_FILTERS_H_
#define MEDIA_BASE_MOCK_FILTERS_H_

// gmock doubles of the pipeline's collaborators and of the content-
// decryption interfaces. They hold no media logic: tests state the calls
// they expect and what each call does (usually with the actions of
// gmock_callback_support.h).
//
// Operations with move-only arguments are mocked in a pointer or reference
// form (MockPipeline::Start takes std::unique_ptr<Renderer>*, MockCdm::
// OnUpdateSession the promise by reference); the interface operation
// forwards to it, so expectations are written against that form.

#include <stdint.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_vector.h"
#include "base/optional.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "media/base/audio_decoder.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/audio_renderer.h"
#include "media/base/cdm_context.h"
#include "media/base/cdm_factory.h"
#include "media/base/cdm_key_information.h"
#include "media/base/cdm_promise.h"
#include "media/base/content_decryption_module.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decryptor.h"
#include "media/base/demuxer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/pipeline.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer.h"
#include "media/base/renderer_client.h"
#include "media/base/stream_parser.h"
#include "media/base/text_track.h"
#include "media/base/time_source.h"
#include "media/base/video_decoder.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_renderer.h"

namespace media {

// Receives what a pipeline tells its owner. The methods return nothing, so on a plain mock an
// unexpected event causes no more than a gmock warning; use StrictMock where it must fail the
// test.
class MockPipelineClient : public Pipeline::Client {
 public:
  MockPipelineClient();
  ~MockPipelineClient();

  MOCK_METHOD(void, OnError, (PipelineStatus), (override));
  MOCK_METHOD(void, OnEnded, (), (override));
  MOCK_METHOD(void, OnMetadata, (PipelineMetadata), (override));
  MOCK_METHOD(void, OnBufferingStateChange, (BufferingState), (override));
  MOCK_METHOD(void, OnDurationChange, (), (override));
  // The mock does not run the done callback. An action has to, if the code under test waits for
  // its text track.
  MOCK_METHOD(void, OnAddTextTrack, (const TextTrackConfig&, const AddTextTrackDoneCB&),
              (override));
  MOCK_METHOD(void, OnWaitingForDecryptionKey, (), (override));
  MOCK_METHOD(void, OnVideoNaturalSizeChange, (const gfx::Size&), (override));
  MOCK_METHOD(void, OnVideoOpacityChange, (bool), (override));
  MOCK_METHOD(void, OnVideoAverageKeyframeDistanceUpdate, (), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockPipelineClient);
};

// A pipeline that plays nothing. Its queries give gmock's defaults (false, 0 or a default-built
// value) until a test sets others, and calls such as SetVolume() do not change what GetVolume()
// returns.
class MockPipeline : public Pipeline {
 public:
  MockPipeline();
  ~MockPipeline() override;

  // The renderer travels as the address of the interface call's own
  // parameter: an action may move it out, else it goes when the call returns.
  void Start(Demuxer* demuxer, std::unique_ptr<Renderer> renderer, Client* client,
             const PipelineStatusCB& seek_cb) override {
    // The address has a pointer type, so overload resolution picks the mocked Start() and not this
    // one again.
    Start(demuxer, &renderer, client, seek_cb);
  }
  // Only this overload has gmock support behind it, so Start(_, _, _, _) in an expectation is not
  // ambiguous.
  MOCK_METHOD(void, Start,
              (Demuxer*, std::unique_ptr<Renderer>*, Client*, const PipelineStatusCB&));
  MOCK_METHOD(void, OnEnabledAudioTracksChanged, (const std::vector<MediaTrack::Id>&),
              (override));
  MOCK_METHOD(void, OnSelectedVideoTrackChanged, (base::Optional<MediaTrack::Id>),
              (override));
  MOCK_METHOD(void, Stop, (), (override));
  // A seek finishes only when an action runs the callback, for instance with PIPELINE_OK; holding
  // it back keeps the seek pending.
  MOCK_METHOD(void, Seek, (base::TimeDelta, const PipelineStatusCB&), (override));
  MOCK_METHOD(void, Suspend, (const PipelineStatusCB&), (override));
  void Resume(std::unique_ptr<Renderer> renderer, base::TimeDelta timestamp,
              const PipelineStatusCB& seek_cb) override {
    // An action that stores this pointer instead of moving the renderer out is left pointing at a
    // dead parameter.
    Resume(&renderer, timestamp, seek_cb);
  }
  MOCK_METHOD(void, Resume, (std::unique_ptr<Renderer>*, base::TimeDelta, const PipelineStatusCB&));
  MOCK_METHOD(bool, IsRunning, (), (const, override));
  // Gives 0 by default, not the 1 of normal playback, so code that depends on the rate needs an
  // explicit Return(1.0).
  MOCK_METHOD(double, GetPlaybackRate, (), (const, override));
  MOCK_METHOD(void, SetPlaybackRate, (double), (override));
  MOCK_METHOD(float, GetVolume, (), (const, override));
  MOCK_METHOD(void, SetVolume, (float), (override));
  MOCK_METHOD(base::TimeDelta, GetMediaTime, (), (const, override));
  // Default-built and therefore empty unless an action returns ranges.
  MOCK_METHOD(Ranges<base::TimeDelta>, GetBufferedTimeRanges, (), (const, override));
  MOCK_METHOD(base::TimeDelta, GetMediaDuration, (), (const, override));
  MOCK_METHOD(bool, DidLoadingProgress, (), (override));
  MOCK_METHOD(PipelineStatistics, GetStatistics, (), (const, override));
  // The context is not kept, and the caller learns that the CDM is attached only if an action runs
  // the callback.
  MOCK_METHOD(void, SetCdm, (CdmContext*, const CdmAttachedCB&), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockPipeline);
};

// A demuxer driven by expectations. It has no streams, times or duration of its own, so a test
// supplies whatever the code under test will ask for.
class MockDemuxer : public Demuxer {
 public:
  MockDemuxer();
  ~MockDemuxer() override;

  // Implemented, not mocked, so asking for the name needs no expectation even on a strict mock.
  std::string GetDisplayName() const override;

  // Empty by default. A test returns pointers to streams it owns, such as MockDemuxerStream
  // objects, and must keep them alive while they are in use.
  MOCK_METHOD(std::vector<DemuxerStream*>, GetAllStreams, (), (override));
  // To announce a stream change later, a test saves this callback and runs it.
  MOCK_METHOD(void, SetStreamStatusChangeCB, (const StreamStatusChangeCB&), (override));
  // An action can report to the host first, for example a duration, and then run the status
  // callback.
  MOCK_METHOD(void, Initialize, (DemuxerHost*, const PipelineStatusCB&, bool), (override));
  MOCK_METHOD(void, AbortPendingReads, (), (override));
  MOCK_METHOD(void, StartWaitingForSeek, (base::TimeDelta), (override));
  MOCK_METHOD(void, CancelPendingSeek, (base::TimeDelta), (override));
  MOCK_METHOD(void, Seek, (base::TimeDelta, const PipelineStatusCB&), (override));
  MOCK_METHOD(void, Stop, (), (override));
  MOCK_METHOD(base::TimeDelta, GetStartTime, (), (const, override));
  // The default is a null time, which means no timeline offset.
  MOCK_METHOD(base::Time, GetTimelineOffset, (), (const, override));
  MOCK_METHOD(int64_t, GetMemoryUsage, (), (const, override));
  MOCK_METHOD(void, OnEnabledAudioTracksChanged,
              (const std::vector<MediaTrack::Id>&, base::TimeDelta), (override));
  MOCK_METHOD(void, OnSelectedVideoTrackChanged,
              (base::Optional<MediaTrack::Id>, base::TimeDelta), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockDemuxer);
};

// A stream whose type is fixed at construction and whose description is stored, while the
// operations that act on it are mocked. To imitate a config change, a test sets the new config
// before its Read() action reports the change, because the reader then fetches the config from
// here.
class MockDemuxerStream : public DemuxerStream {
 public:
  explicit MockDemuxerStream(DemuxerStream::Type type);
  ~MockDemuxerStream() override;

  // No buffer is delivered unless an action runs the callback, either at once or later if the
  // action saved it.
  MOCK_METHOD(void, Read, (const ReadCB&), (override));
  MOCK_METHOD(void, EnableBitstreamConverter, (), (override));
  // False unless a test says otherwise.
  MOCK_METHOD(bool, SupportsConfigChanges, (), (override));

  Type type() const override;
  Liveness liveness() const override;
  // Returned by value, so a config fetched earlier does not follow a later change.
  AudioDecoderConfig audio_decoder_config() override;
  VideoDecoderConfig video_decoder_config() override;
  VideoRotation video_rotation() override;

  // The stream must be of the matching type, which a CHECK enforces for both config setters. A
  // later call replaces the earlier config.
  void set_audio_decoder_config(const AudioDecoderConfig& config);
  void set_video_decoder_config(const VideoDecoderConfig& config);
  // Works for a stream of any type; before the first call LIVENESS_UNKNOWN is reported.
  void set_liveness(Liveness liveness);

 private:
  // Decides which of the two configs below may be read or set; the other one stays default-built.
  Type type_;
  Liveness liveness_;
  AudioDecoderConfig audio_decoder_config_;
  VideoDecoderConfig video_decoder_config_;

  DISALLOW_COPY_AND_ASSIGN(MockDemuxerStream);
};

// A video decoder that makes no frames. Output appears only when a test runs the callback that
// Initialize() received.
class MockVideoDecoder : public VideoDecoder {
 public:
  // CanReadWithoutStalling() answers true unless an expectation says else.
  MockVideoDecoder();
  ~MockVideoDecoder() override;

  std::string GetDisplayName() const override;

  // The output callback is handed over here and not with each buffer, so a test that wants frames
  // later must save it now, besides answering InitCB.
  MOCK_METHOD(void, Initialize,
              (const VideoDecoderConfig&, bool, CdmContext*, const InitCB&, const OutputCB&),
              (override));
  // Holding the DecodeCB back imitates a slow decoder; running it tells the caller that the buffer
  // has been dealt with.
  MOCK_METHOD(void, Decode, (const scoped_refptr<DecoderBuffer>&, const DecodeCB&), (override));
  MOCK_METHOD(void, Reset, (const base::Closure&), (override));
  MOCK_METHOD(bool, CanReadWithoutStalling, (), (const, override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockVideoDecoder);
};

// The audio counterpart of MockVideoDecoder. No answer is preset here, so initialisation, decoding
// and reset stay pending until actions run their callbacks.
class MockAudioDecoder : public AudioDecoder {
 public:
  MockAudioDecoder();
  ~MockAudioDecoder() override;

  std::string GetDisplayName() const override;

  MOCK_METHOD(void, Initialize,
              (const AudioDecoderConfig&, CdmContext*, const InitCB&, const OutputCB&),
              (override));
  MOCK_METHOD(void, Decode, (const scoped_refptr<DecoderBuffer>&, const DecodeCB&), (override));
  // A test can save the closure to see how the caller behaves in the middle of a reset.
  MOCK_METHOD(void, Reset, (const base::Closure&), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockAudioDecoder);
};

// Receives what a renderer reports upwards. It resembles MockPipelineClient, but here a duration
// change carries the new value and statistics arrive too.
class MockRendererClient : public RendererClient {
 public:
  MockRendererClient();
  ~MockRendererClient();

  MOCK_METHOD(void, OnError, (PipelineStatus), (override));
  MOCK_METHOD(void, OnEnded, (), (override));
  // The statistics are passed by reference, so an action that needs them after the call must copy
  // them.
  MOCK_METHOD(void, OnStatisticsUpdate, (const PipelineStatistics&), (override));
  MOCK_METHOD(void, OnBufferingStateChange, (BufferingState), (override));
  MOCK_METHOD(void, OnWaitingForDecryptionKey, (), (override));
  MOCK_METHOD(void, OnVideoNaturalSizeChange, (const gfx::Size&), (override));
  MOCK_METHOD(void, OnVideoOpacityChange, (bool), (override));
  MOCK_METHOD(void, OnDurationChange, (base::TimeDelta), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockRendererClient);
};

// The video half of a renderer. It offers no clock: Initialize() is given a WallClockTimeCB for
// time questions, whereas MockAudioRenderer can hand out a TimeSource.
class MockVideoRenderer : public VideoRenderer {
 public:
  MockVideoRenderer();
  ~MockVideoRenderer() override;

  // The stream, context and client are borrowed and not kept. An action that wants to send the
  // client events later has to save that pointer.
  MOCK_METHOD(void, Initialize,
              (DemuxerStream*, CdmContext*, RendererClient*, const WallClockTimeCB&,
               const PipelineStatusCB&),
              (override));
  // The flush lasts until the closure is run.
  MOCK_METHOD(void, Flush, (const base::Closure&), (override));
  MOCK_METHOD(void, StartPlayingFrom, (base::TimeDelta), (override));
  MOCK_METHOD(void, OnTimeProgressing, (), (override));
  MOCK_METHOD(void, OnTimeStopped, (), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockVideoRenderer);
};

// The audio half of a renderer, and the one that can supply the clock.
class MockAudioRenderer : public AudioRenderer {
 public:
  MockAudioRenderer();
  ~MockAudioRenderer() override;

  MOCK_METHOD(void, Initialize,
              (DemuxerStream*, CdmContext*, RendererClient*, const PipelineStatusCB&),
              (override));
  // Null by default. A test returns a source it owns, such as a MockTimeSource, before the code
  // under test needs the clock.
  MOCK_METHOD(TimeSource*, GetTimeSource, (), (override));
  MOCK_METHOD(void, Flush, (const base::Closure&), (override));
  MOCK_METHOD(void, StartPlaying, (), (override));
  MOCK_METHOD(void, SetVolume, (float), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockAudioRenderer);
};

// A whole renderer as a pipeline sees it: it is given a MediaResource and not a single stream, so
// one initialisation covers audio and video together.
class MockRenderer : public Renderer {
 public:
  MockRenderer();
  ~MockRenderer() override;

  // The callback carries the result of initialisation; later errors and events go to the client,
  // so an action saves the second argument in order to send them.
  MOCK_METHOD(void, Initialize, (MediaResource*, RendererClient*, const PipelineStatusCB&),
              (override));
  MOCK_METHOD(void, SetCdm, (CdmContext*, const CdmAttachedCB&), (override));
  MOCK_METHOD(void, Flush, (const base::Closure&), (override));
  MOCK_METHOD(void, StartPlayingFrom, (base::TimeDelta), (override));
  MOCK_METHOD(void, SetPlaybackRate, (double), (override));
  MOCK_METHOD(void, SetVolume, (float), (override));
  // Stays at zero unless an action returns something else; a test of progress has to supply rising
  // values itself.
  MOCK_METHOD(base::TimeDelta, GetMediaTime, (), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockRenderer);
};

// A clock that does not run. StartTicking() and SetMediaTime() have no effect on
// CurrentMediaTime(), which gives zero until a test sets an answer.
class MockTimeSource : public TimeSource {
 public:
  MockTimeSource();
  ~MockTimeSource() override;

  MOCK_METHOD(void, StartTicking, (), (override));
  MOCK_METHOD(void, StopTicking, (), (override));
  MOCK_METHOD(void, SetPlaybackRate, (double), (override));
  MOCK_METHOD(void, SetMediaTime, (base::TimeDelta), (override));
  MOCK_METHOD(base::TimeDelta, CurrentMediaTime, (), (override));
  // By default this returns false and leaves the output vector untouched. A test that returns true
  // should also fill the vector, for example with SetArgPointee<1>.
  MOCK_METHOD(bool, GetWallClockTimes,
              (const std::vector<base::TimeDelta>&, std::vector<base::TimeTicks>*), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockTimeSource);
};

// Receives text cues. The mock stores none, so a test matches the times and strings in the
// expectation itself.
class MockTextTrack : public TextTrack {
 public:
  MockTextTrack();
  ~MockTextTrack() override;

  MOCK_METHOD(void, addWebVTTCue,
              (const base::TimeDelta&, const base::TimeDelta&, const std::string&,
               const std::string&, const std::string&),
              (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockTextTrack);
};

// A parser that never looks at its input. To imitate parsing, a test saves the callbacks given to
// Init() and runs them itself, typically from a Parse() action.
class MockStreamParser : public StreamParser {
 public:
  MockStreamParser();
  ~MockStreamParser() override;

  // Saving a callback goes by its position, counted from 0: the new-config one is argument 1, the
  // new-buffers one 2, and the two segment ones 5 and 6.
  MOCK_METHOD(void, Init,
              (const InitCB&, const NewConfigCB&, const NewBuffersCB&, bool,
               const EncryptedMediaInitDataCB&, const NewMediaSegmentCB&,
               const EndMediaSegmentCB&, const scoped_refptr<MediaLog>&),
              (override));
  MOCK_METHOD(void, Flush, (), (override));
  // The default is false, which a caller takes as a parse error, so success needs Return(true).
  MOCK_METHOD(bool, Parse, (const uint8_t*, int), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockStreamParser);
};

// Receives a CDM's session events; tests bind its operations (unretained)
// as the CDM's callbacks. Key changes are expected through
// OnSessionKeysChangeCalled; the keys themselves stay in keys_info().
class MockCdmClient {
 public:
  MockCdmClient();
  virtual ~MockCdmClient();

  MOCK_METHOD(void, OnSessionMessage,
              (const std::string&, ContentDecryptionModule::MessageType,
               const std::vector<uint8_t>&));
  MOCK_METHOD(void, OnSessionClosed, (const std::string&));
  MOCK_METHOD(void, OnSessionKeysChangeCalled, (const std::string&, bool));
  MOCK_METHOD(void, OnSessionExpirationUpdate, (const std::string&, base::Time));

  // Keeps |keys_info| (freeing the list kept before), then reports the call.
  void OnSessionKeysChange(const std::string& session_id, bool has_additional_usable_key,
                           CdmKeysInfo keys_info);

  // Empty before the first key change. The next one replaces the contents, so look at the keys
  // before causing another.
  const CdmKeysInfo& keys_info() const { return keys_info_; }

 private:
  CdmKeysInfo keys_info_;

  DISALLOW_COPY_AND_ASSIGN(MockCdmClient);
};

// Covers plain decryption as well as decryption with decoding. Methods that serve both media kinds
// take a StreamType, so an expectation can be limited to audio or video.
class MockDecryptor : public Decryptor {
 public:
  MockDecryptor();
  ~MockDecryptor() override;

  // To imitate a key that arrives late, a test saves this callback and runs it after a decryption
  // that lacked the key.
  MOCK_METHOD(void, RegisterNewKeyCB, (StreamType, const NewKeyCB&), (override));
  MOCK_METHOD(void, Decrypt, (StreamType, const scoped_refptr<DecoderBuffer>&, const DecryptCB&),
              (override));
  // Cancelling does not run a DecryptCB that a test has saved; an action here must do so if the
  // caller is waiting for it.
  MOCK_METHOD(void, CancelDecrypt, (StreamType), (override));
  MOCK_METHOD(void, InitializeAudioDecoder, (const AudioDecoderConfig&, const DecoderInitCB&),
              (override));
  MOCK_METHOD(void, InitializeVideoDecoder, (const VideoDecoderConfig&, const DecoderInitCB&),
              (override));
  MOCK_METHOD(void, DecryptAndDecodeAudio,
              (const scoped_refptr<DecoderBuffer>&, const AudioDecodeCB&), (override));
  MOCK_METHOD(void, DecryptAndDecodeVideo,
              (const scoped_refptr<DecoderBuffer>&, const VideoDecodeCB&), (override));
  // The same holds for decode callbacks still pending at a reset.
  MOCK_METHOD(void, ResetDecoder, (StreamType), (override));
  MOCK_METHOD(void, DeinitializeDecoder, (StreamType), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockDecryptor);
};

// The decryptor is mocked but the CDM id is a stored value, so reading the id needs no
// expectation.
class MockCdmContext : public CdmContext {
 public:
  MockCdmContext();
  ~MockCdmContext() override;

  // Null by default, which the caller sees as having no decryptor.
  MOCK_METHOD(Decryptor*, GetDecryptor, (), (override));
  int GetCdmId() const override;

  void set_cdm_id(int cdm_id);

 private:
  int cdm_id_;

  DISALLOW_COPY_AND_ASSIGN(MockCdmContext);
};

// A promise that checks its own outcome: with |expect_success| it must be
// resolved once and never rejected, else rejected once with a non-empty
// message. gmock reports the outcome when the promise is destroyed.
class MockCdmPromise : public SimpleCdmPromise {
 public:
  // The expectations are set here, on the promise itself, so a test only creates it and hands it
  // over.
  explicit MockCdmPromise(bool expect_success);
  ~MockCdmPromise() override;

  MOCK_METHOD(void, resolve, (), (override));
  MOCK_METHOD(void, reject, (CdmPromise::Exception, uint32_t, const std::string&), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockCdmPromise);
};

// As MockCdmPromise; on success the session id is stored in
// |*new_session_id|.
class MockCdmSessionPromise : public NewSessionCdmPromise {
 public:
  // The string is written only on resolve: until then, and whenever failure is expected, it keeps
  // its old value.
  MockCdmSessionPromise(bool expect_success, std::string* new_session_id);
  ~MockCdmSessionPromise() override;

  MOCK_METHOD(void, resolve, (const std::string&), (override));
  MOCK_METHOD(void, reject, (CdmPromise::Exception, uint32_t, const std::string&), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockCdmSessionPromise);
};

// A CDM double in two halves. Operations coming in through the interface end in the On... mocks,
// and the Call... methods send events out through the stored callbacks. The halves are not linked
// and no list of sessions is kept, so a test decides which events follow an operation.
class MockCdm : public ContentDecryptionModule {
 public:
  MockCdm(const SessionMessageCB& session_message_cb,
          const SessionClosedCB& session_closed_cb,
          const SessionKeysChangeCB& session_keys_change_cb,
          const SessionExpirationUpdateCB& session_expiration_update_cb);

  // The session operations hand the promise to the mocked form by reference
  // to its holder, so an action may settle it, take it over or leave it to
  // be destroyed when the call returns.
  void SetServerCertificate(const std::vector<uint8_t>& certificate,
                            std::unique_ptr<SimpleCdmPromise> promise) override;
  // This promise and that of LoadSession() resolve with a session id, while those of the other
  // operations resolve without a value.
  void CreateSessionAndGenerateRequest(CdmSessionType session_type,
                                       EmeInitDataType init_data_type,
                                       const std::vector<uint8_t>& init_data,
                                       std::unique_ptr<NewSessionCdmPromise> promise) override;
  void LoadSession(CdmSessionType session_type, const std::string& session_id,
                   std::unique_ptr<NewSessionCdmPromise> promise) override;
  void UpdateSession(const std::string& session_id, const std::vector<uint8_t>& response,
                     std::unique_ptr<SimpleCdmPromise> promise) override;
  void CloseSession(const std::string& session_id,
                    std::unique_ptr<SimpleCdmPromise> promise) override;
  void RemoveSession(const std::string& session_id,
                     std::unique_ptr<SimpleCdmPromise> promise) override;

  // Expectations name these methods. An action finds the promise by its position, counted from 0:
  // argument 1 here and for closing or removing, 2 for loading or updating, and 3 for creating a
  // session.
  MOCK_METHOD(void, OnSetServerCertificate,
              (const std::vector<uint8_t>&, std::unique_ptr<SimpleCdmPromise>&));
  MOCK_METHOD(void, OnCreateSessionAndGenerateRequest,
              (CdmSessionType, EmeInitDataType, const std::vector<uint8_t>&,
               std::unique_ptr<NewSessionCdmPromise>&));
  MOCK_METHOD(void, OnLoadSession,
              (CdmSessionType, const std::string&, std::unique_ptr<NewSessionCdmPromise>&));
  MOCK_METHOD(void, OnUpdateSession,
              (const std::string&, const std::vector<uint8_t>&,
               std::unique_ptr<SimpleCdmPromise>&));
  MOCK_METHOD(void, OnCloseSession, (const std::string&, std::unique_ptr<SimpleCdmPromise>&));
  MOCK_METHOD(void, OnRemoveSession, (const std::string&, std::unique_ptr<SimpleCdmPromise>&));

  // Returns null unless told otherwise. A CDM from MockCdmFactory already expects one call; a
  // newer EXPECT_CALL would be matched first and leave that one unmet, whereas ON_CALL supplies a
  // return value without disturbing it.
  MOCK_METHOD(CdmContext*, GetCdmContext, (), (override));

  // Make the CDM report a session event now.
  void CallSessionMessageCB(const std::string& session_id,
                            ContentDecryptionModule::MessageType message_type,
                            const std::vector<uint8_t>& message);
  // The id is passed on unchecked, so even a session that was never created can be reported
  // closed.
  void CallSessionClosedCB(const std::string& session_id);
  void CallSessionKeysChangeCB(const std::string& session_id, bool has_additional_usable_key,
                               CdmKeysInfo keys_info);
  void CallSessionExpirationUpdateCB(const std::string& session_id, base::Time new_expiry_time);

 protected:
  // Protected because the CDM is reference-counted: it goes with its last reference, not by a
  // delete through a MockCdm pointer.
  ~MockCdm() override;

 private:
  // Fixed at construction. An object bound unretained to one of these must live for as long as a
  // test fires events.
  SessionMessageCB session_message_cb_;
  SessionClosedCB session_closed_cb_;
  SessionKeysChangeCB session_keys_change_cb_;
  SessionExpirationUpdateCB session_expiration_update_cb_;

  DISALLOW_COPY_AND_ASSIGN(MockCdm);
};

// A factory whose Create() really works, so a test sets no expectations on the factory itself but
// on the CDM it makes. It can create several CDMs and remembers only the last.
class MockCdmFactory : public CdmFactory {
 public:
  MockCdmFactory();
  ~MockCdmFactory() override;

  // Answers a null CDM with "CDM creation failed" for an empty key system;
  // otherwise makes a strict MockCdm that expects GetCdmContext() once.
  void Create(const std::string& key_system, const VURL& security_origin,
              const CdmConfig& cdm_config, const SessionMessageCB& session_message_cb,
              const SessionClosedCB& session_closed_cb,
              const SessionKeysChangeCB& session_keys_change_cb,
              const SessionExpirationUpdateCB& session_expiration_update_cb,
              const CdmCreatedCB& cdm_created_cb) override;

  // The CDM created last, or null. The factory keeps a reference to it.
  MockCdm* GetCreatedCdm();

  // |before_creation_cb| runs at the start of each successful Create; a null
  // closure switches it off.
  void SetBeforeCreationCB(const base::Closure& before_creation_cb);

 private:
  // Null until the first success. gmock checks a CDM's expectations when it is destroyed, so this
  // reference can delay that check until the CDM is replaced or the factory goes.
  scoped_refptr<MockCdm> created_cdm_;
  base::Closure before_creation_cb_;

  DISALLOW_COPY_AND_ASSIGN(MockCdmFactory);
};

}  // namespace media

#endif  // MEDIA_BASE_MOCK_FILTERS_H_
