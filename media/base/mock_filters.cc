/*
 * Holds the hand-written behaviour behind the mocks: stored answers, promises that check
 * themselves and a CDM whose events a test can fire. MockCdm passes its operations on to mocked
 * methods, while its callbacks, saved at construction, run only when a test asks. MockCdmFactory
 * ties these together: Create() builds a CDM, remembers it, sets an expectation on it and only
 * then reports it. That order matters, because gmock needs an expectation to be in place before
 * the call it covers.
 */
#include "media/base/mock_filters.h"

#include <utility>

#include "base/logging.h"

using ::testing::_;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

MockPipelineClient::MockPipelineClient() = default;
MockPipelineClient::~MockPipelineClient() = default;

MockPipeline::MockPipeline() = default;
MockPipeline::~MockPipeline() = default;

MockDemuxer::MockDemuxer() = default;
MockDemuxer::~MockDemuxer() = default;

std::string MockDemuxer::GetDisplayName() const {
  return "MockDemuxer";
}

// Both configs start default-built, so a test sets the one that matches |type| before the code
// under test reads it.
MockDemuxerStream::MockDemuxerStream(DemuxerStream::Type type)
    : type_(type), liveness_(LIVENESS_UNKNOWN) {}

MockDemuxerStream::~MockDemuxerStream() = default;

DemuxerStream::Type MockDemuxerStream::type() const {
  return type_;
}

DemuxerStream::Liveness MockDemuxerStream::liveness() const {
  return liveness_;
}

AudioDecoderConfig MockDemuxerStream::audio_decoder_config() {
  // CHECK also fires in release builds: asking a stream of another type for its audio config ends
  // the process instead of returning a default one.
  CHECK(type_ == DemuxerStream::AUDIO);
  return audio_decoder_config_;
}

VideoDecoderConfig MockDemuxerStream::video_decoder_config() {
  CHECK(type_ == DemuxerStream::VIDEO);
  return video_decoder_config_;
}

void MockDemuxerStream::set_audio_decoder_config(const AudioDecoderConfig& config) {
  // The setter refuses the same mismatch as the getter, so a wrong config is caught where the test
  // sets it.
  CHECK(type_ == DemuxerStream::AUDIO);
  audio_decoder_config_ = config;
}

void MockDemuxerStream::set_video_decoder_config(const VideoDecoderConfig& config) {
  CHECK(type_ == DemuxerStream::VIDEO);
  video_decoder_config_ = config;
}

void MockDemuxerStream::set_liveness(DemuxerStream::Liveness liveness) {
  liveness_ = liveness;
}

VideoRotation MockDemuxerStream::video_rotation() {
  // Unlike the configs, this is answered for a stream of any type.
  return VIDEO_ROTATION_0;
}

MockVideoDecoder::MockVideoDecoder() {
  // ON_CALL gives a default without expecting a call, so a test in which nobody asks still passes.
  // Without it gmock would answer false, its default for bool.
  ON_CALL(*this, CanReadWithoutStalling()).WillByDefault(Return(true));
}

MockVideoDecoder::~MockVideoDecoder() = default;

std::string MockVideoDecoder::GetDisplayName() const {
  return "MockVideoDecoder";
}

MockAudioDecoder::MockAudioDecoder() = default;
MockAudioDecoder::~MockAudioDecoder() = default;

std::string MockAudioDecoder::GetDisplayName() const {
  return "MockAudioDecoder";
}

MockRendererClient::MockRendererClient() = default;
MockRendererClient::~MockRendererClient() = default;

MockVideoRenderer::MockVideoRenderer() = default;
MockVideoRenderer::~MockVideoRenderer() = default;

MockAudioRenderer::MockAudioRenderer() = default;
MockAudioRenderer::~MockAudioRenderer() = default;

MockRenderer::MockRenderer() = default;
MockRenderer::~MockRenderer() = default;

MockTimeSource::MockTimeSource() = default;
MockTimeSource::~MockTimeSource() = default;

MockTextTrack::MockTextTrack() = default;
MockTextTrack::~MockTextTrack() = default;

MockStreamParser::MockStreamParser() = default;
MockStreamParser::~MockStreamParser() = default;

MockCdmClient::MockCdmClient() = default;
MockCdmClient::~MockCdmClient() = default;

void MockCdmClient::OnSessionKeysChange(const std::string& session_id,
                                        bool has_additional_usable_key,
                                        CdmKeysInfo keys_info) {
  // The list kept before leaves with |keys_info| and goes when it does.
  keys_info_.swap(keys_info);
  // Called after the swap, so an action on this mock already sees the new keys through
  // keys_info().
  OnSessionKeysChangeCalled(session_id, has_additional_usable_key);
}

MockDecryptor::MockDecryptor() = default;
MockDecryptor::~MockDecryptor() = default;

// Until set_cdm_id() is called the context reports the invalid id.
MockCdmContext::MockCdmContext() : cdm_id_(CdmContext::kInvalidCdmId) {}
MockCdmContext::~MockCdmContext() = default;

int MockCdmContext::GetCdmId() const {
  return cdm_id_;
}

void MockCdmContext::set_cdm_id(int cdm_id) {
  cdm_id_ = cdm_id;
}

MockCdmPromise::MockCdmPromise(bool expect_success) {
  if (expect_success) {
    // An EXPECT_CALL without Times() means exactly one call. The Times(0) below is needed too:
    // without it a stray reject on a plain mock would only be logged as uninteresting and would
    // not fail the test.
    EXPECT_CALL(*this, resolve());
    EXPECT_CALL(*this, reject(_, _, _)).Times(0);
  } else {
    EXPECT_CALL(*this, resolve()).Times(0);
    // The exception and the number may be anything, but the message needs text: a reject with ""
    // matches no expectation and fails.
    EXPECT_CALL(*this, reject(_, _, Not(IsEmpty())));
  }
}

MockCdmPromise::~MockCdmPromise() {
  // The mocked resolve and reject do not settle the promise; the outcome is
  // judged by the expectations alone.
  MarkPromiseSettled();
}

MockCdmSessionPromise::MockCdmSessionPromise(bool expect_success, std::string* new_session_id) {
  if (expect_success) {
    // SaveArg copies the id through the pointer when the promise is resolved, so the string must
    // still exist then. In the other branch the pointer is not used and may be null.
    EXPECT_CALL(*this, resolve(_)).WillOnce(SaveArg<0>(new_session_id));
    EXPECT_CALL(*this, reject(_, _, _)).Times(0);
  } else {
    EXPECT_CALL(*this, resolve(_)).Times(0);
    EXPECT_CALL(*this, reject(_, _, Not(IsEmpty())));
  }
}

MockCdmSessionPromise::~MockCdmSessionPromise() {
  // Needed for the same reason as in MockCdmPromise: the mocked methods leave the base promise
  // unsettled.
  MarkPromiseSettled();
}

MockCdm::MockCdm(const SessionMessageCB& session_message_cb,
                 const SessionClosedCB& session_closed_cb,
                 const SessionKeysChangeCB& session_keys_change_cb,
                 const SessionExpirationUpdateCB& session_expiration_update_cb)
    : session_message_cb_(session_message_cb),
      session_closed_cb_(session_closed_cb),
      session_keys_change_cb_(session_keys_change_cb),
      session_expiration_update_cb_(session_expiration_update_cb) {}

MockCdm::~MockCdm() = default;

void MockCdm::SetServerCertificate(const std::vector<uint8_t>& certificate,
                                   std::unique_ptr<SimpleCdmPromise> promise) {
  // The reference is to this method's own parameter. An action that wants to settle the promise
  // later must move it out; a kept reference would dangle once this method returns.
  OnSetServerCertificate(certificate, promise);
}

void MockCdm::CreateSessionAndGenerateRequest(CdmSessionType session_type,
                                              EmeInitDataType init_data_type,
                                              const std::vector<uint8_t>& init_data,
                                              std::unique_ptr<NewSessionCdmPromise> promise) {
  OnCreateSessionAndGenerateRequest(session_type, init_data_type, init_data, promise);
}

void MockCdm::LoadSession(CdmSessionType session_type, const std::string& session_id,
                          std::unique_ptr<NewSessionCdmPromise> promise) {
  OnLoadSession(session_type, session_id, promise);
}

void MockCdm::UpdateSession(const std::string& session_id, const std::vector<uint8_t>& response,
                            std::unique_ptr<SimpleCdmPromise> promise) {
  // An update causes no key event by itself; a test that wants one calls
  // CallSessionKeysChangeCB().
  OnUpdateSession(session_id, response, promise);
}

void MockCdm::CloseSession(const std::string& session_id,
                           std::unique_ptr<SimpleCdmPromise> promise) {
  // Likewise no closed event follows from this, only from CallSessionClosedCB().
  OnCloseSession(session_id, promise);
}

void MockCdm::RemoveSession(const std::string& session_id,
                            std::unique_ptr<SimpleCdmPromise> promise) {
  OnRemoveSession(session_id, promise);
}

void MockCdm::CallSessionMessageCB(const std::string& session_id,
                                   ContentDecryptionModule::MessageType message_type,
                                   const std::vector<uint8_t>& message) {
  // Runs at once on the calling thread. The callback given at construction must not be null, since
  // running a null base::Callback crashes.
  session_message_cb_.Run(session_id, message_type, message);
}

void MockCdm::CallSessionClosedCB(const std::string& session_id) {
  session_closed_cb_.Run(session_id);
}

void MockCdm::CallSessionKeysChangeCB(const std::string& session_id,
                                      bool has_additional_usable_key,
                                      CdmKeysInfo keys_info) {
  // Moved, so the callback gets the list itself, which MockCdmClient then keeps.
  session_keys_change_cb_.Run(session_id, has_additional_usable_key, std::move(keys_info));
}

void MockCdm::CallSessionExpirationUpdateCB(const std::string& session_id,
                                            base::Time new_expiry_time) {
  session_expiration_update_cb_.Run(session_id, new_expiry_time);
}

MockCdmFactory::MockCdmFactory() = default;
MockCdmFactory::~MockCdmFactory() = default;

void MockCdmFactory::Create(const std::string& key_system,
                            const VURL& /* security_origin */,
                            const CdmConfig& /* cdm_config */,
                            const SessionMessageCB& session_message_cb,
                            const SessionClosedCB& session_closed_cb,
                            const SessionKeysChangeCB& session_keys_change_cb,
                            const SessionExpirationUpdateCB& session_expiration_update_cb,
                            const CdmCreatedCB& cdm_created_cb) {
  // An empty key system stands for a creation that fails.
  if (key_system.empty()) {
    // Reported inside the call. |created_cdm_| is left alone, so after a failure GetCreatedCdm()
    // still gives the CDM of an earlier success.
    cdm_created_cb.Run(nullptr, "CDM creation failed");
    return;
  }

  // Runs before |created_cdm_| changes, so within the hook GetCreatedCdm() gives the previous CDM
  // or null.
  if (!before_creation_cb_.is_null())
    before_creation_cb_.Run();

  // StrictMock turns a call without an expectation into a failure, so a test must expect each
  // session operation it causes, such as OnUpdateSession().
  scoped_refptr<MockCdm> cdm = new StrictMock<MockCdm>(
      session_message_cb, session_closed_cb, session_keys_change_cb, session_expiration_update_cb);
  // Stored before the callback runs, so code reached from it can already use GetCreatedCdm(). The
  // reference to the previous CDM is dropped here.
  created_cdm_ = cdm;

  // The code under test is expected to ask for the context once.
  EXPECT_CALL(*created_cdm_.get(), GetCdmContext());

  // Runs before Create() returns, and the receiver may ask for the context straight away, so the
  // expectation above has to come first.
  cdm_created_cb.Run(cdm, "");
}

MockCdm* MockCdmFactory::GetCreatedCdm() {
  // A borrowed pointer. Without a reference of its own, a caller may use it only until the next
  // successful Create() or the end of the factory.
  return created_cdm_.get();
}

void MockCdmFactory::SetBeforeCreationCB(const base::Closure& before_creation_cb) {
  before_creation_cb_ = before_creation_cb;
}

}  // namespace media
