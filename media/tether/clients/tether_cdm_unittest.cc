/*
 * Checks that a session call is settled exactly once and that session events reach the client,
 * whether the far end succeeds, refuses, stays silent or disconnects. Initialize builds the
 * connected pair and has to succeed before RunOperation, which scripts the far end, makes the
 * client call and pumps the message loop. RecordingPromise writes the settlement into an Outcome,
 * and the test body compares that with the scenario. Client and service share one thread, so a
 * message sent by either is handled only once a RunLoop spins.
 */
#include "media/tether/clients/tether_cdm.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/cdm_config.h"
#include "media/base/mock_filters.h"
#include "media/tether/services/tether_cdm_service.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "tether/public/cpp/bindings/binding.h"
#include "url/vurl.h"

using testing::_;
using testing::StrictMock;

namespace media {
namespace {

const char kClearKeyKeySystem[] = "org.w3.clearkey";
const char kTestSecurityOrigin[] = "https://www.example.com";
const uint8_t kKeyId[] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                          0x98, 0xa9, 0xba, 0xcb, 0xdc, 0xed, 0xfe, 0x0f};

// The values index kPrefixes in SessionIdFor and kNames in OperationName, so a new operation needs
// an entry at the same position in both tables, a case in both switches of RunOperation and a
// place in the Sessions instantiation.
enum class Operation {
  kSetServerCertificate,
  kCreateSession,
  kLoadSession,
  kUpdateSession,
  kCloseSession,
  kRemoveSession,
};

// What the far end does with the call. The order matters: kSuffixes in SessionIdFor and kNames in
// ResultName are indexed by it. BEFORE closes the pipe ahead of the client call; DURING closes it
// while the far end is handling that call.
enum ExpectedResult {
  SUCCESS,
  FAILURE,
  PENDING,
  CONNECTION_ERROR_BEFORE,
  CONNECTION_ERROR_DURING,
};

// How the client's promise of one session call was settled.
struct Outcome {
  // Counters rather than flags, so that a promise settled twice shows up as 2.
  int resolved = 0;
  int rejected = 0;
  // Starts at a value that no scenario expects, so an exception check cannot pass on a promise
  // that was never rejected.
  CdmPromise::Exception exception = CdmPromise::NOT_SUPPORTED_ERROR;
  uint32_t system_code = 0;
  std::string error_message;
  std::string session_id;
};

// Serves both promise kinds. With an empty pack it is a SimpleCdmPromise and resolve() takes
// nothing; with std::string it is a NewSessionCdmPromise and resolve() takes the session id.
template <typename... T>
class RecordingPromise : public CdmPromiseTemplate<T...> {
 public:
  explicit RecordingPromise(Outcome* outcome) : outcome_(outcome) {}
  ~RecordingPromise() override {
    // A promise dropped unsettled is rejected here, which counts in the Outcome like any other
    // rejection. It has to happen in this destructor: once the base destructor runs, a virtual
    // call no longer reaches this class's reject().
    if (!this->IsPromiseSettled())
      this->RejectPromiseOnDestruction();
  }

  void resolve(const T&... session_id) override {
    this->MarkPromiseSettled();
    ++outcome_->resolved;
    // Overload resolution on the expanded pack picks the Store: the empty pack calls the one that
    // does nothing, a session id the one that records it.
    Store(session_id...);
  }
  void reject(CdmPromise::Exception exception,
              uint32_t system_code,
              const std::string& error_message) override {
    this->MarkPromiseSettled();
    ++outcome_->rejected;
    outcome_->exception = exception;
    outcome_->system_code = system_code;
    outcome_->error_message = error_message;
  }

 private:
  void Store() {}
  void Store(const std::string& session_id) { outcome_->session_id = session_id; }

  // Not owned. The Outcome has to outlive the promise, and the tests keep it as a local while the
  // CDM is a fixture member that lives longer, so every scenario settles its promise before the
  // test body returns.
  Outcome* const outcome_;
};

// TetherCdm against a real TetherCdmService over a real pipe, one thread,
// with a MockCdm at the far end and a strict client for the events.
class TetherCdmTest : public testing::Test {
 protected:
  TetherCdmTest()
      : tether_cdm_service_(new TetherCdmService(tether_cdm_service_context_.GetWeakPtr(),
                                                 &cdm_factory_)),
        cdm_binding_(tether_cdm_service_.get()) {}

  // Creates the client CDM and spins until the result has come back through OnCdmCreated. PENDING
  // is refused because there is no scenario in which creation is left unanswered.
  void Initialize(ExpectedResult expected_result) {
    ASSERT_NE(PENDING, expected_result);
    tetherm::ContentDecryptionModulePtr remote_cdm;
    // Bound before the scenarios split, so that in CONNECTION_ERROR_BEFORE there is a live pipe to
    // close and Create receives a pointer whose peer is already gone.
    cdm_binding_.Bind(tether::MakeRequest(&remote_cdm));

    std::string key_system;
    if (expected_result == CONNECTION_ERROR_BEFORE) {
      ForceConnectionError();
    } else if (expected_result != FAILURE) {
      key_system = kClearKeyKeySystem;
      if (expected_result == CONNECTION_ERROR_DURING) {
        // Drops the pipe from inside the factory, that is, after the service has received the
        // request to initialize and before it can answer.
        cdm_factory_.SetBeforeCreationCB(
            base::Bind(&TetherCdmTest::ForceConnectionError, base::Unretained(this)));
      }
    }

    TetherCdm::Create(
        key_system, VURL(kTestSecurityOrigin), CdmConfig(), std::move(remote_cdm),
        base::Bind(&MockCdmClient::OnSessionMessage, base::Unretained(&cdm_client_)),
        base::Bind(&MockCdmClient::OnSessionClosed, base::Unretained(&cdm_client_)),
        base::Bind(&MockCdmClient::OnSessionKeysChange, base::Unretained(&cdm_client_)),
        base::Bind(&MockCdmClient::OnSessionExpirationUpdate, base::Unretained(&cdm_client_)),
        base::Bind(&TetherCdmTest::OnCdmCreated, base::Unretained(this), expected_result));
    base::RunLoop().RunUntilIdle();
  }

  void ForceConnectionError() {
    cdm_binding_.CloseWithReason(2, "Test closed connection.");
    // Delivers the disconnect to the client before returning. When called from a mock action or
    // the factory this is a nested loop, so the client has already seen the loss when the far end
    // carries on.
    base::RunLoop().RunUntilIdle();
  }

  void OnCdmCreated(ExpectedResult expected_result,
                    const scoped_refptr<ContentDecryptionModule>& cdm,
                    const std::string& error_message) {
    created_error_message_ = error_message;
    if (!cdm) {
      // A null CDM is right for every scenario but SUCCESS. tether_cdm_ and remote_cdm_ then stay
      // null, which is why RunOperation may only follow a successful Initialize.
      EXPECT_NE(SUCCESS, expected_result);
      return;
    }
    EXPECT_EQ(SUCCESS, expected_result);
    tether_cdm_ = cdm;
    // A borrowed pointer to the mock behind the service, used to set expectations and to fire
    // events from the far end.
    remote_cdm_ = cdm_factory_.GetCreatedCdm();
  }

  // Plays the far end's part with the promise the mock received. The pack is empty for simple
  // promises and holds the session id for new-session ones, so one body serves all six operations.
  template <typename... T>
  void HandlePromise(std::unique_ptr<CdmPromiseTemplate<T...>>* promise,
                     std::unique_ptr<CdmPromiseTemplate<T...>>* pending,
                     ExpectedResult expected_result,
                     const T&... session_id) {
    switch (expected_result) {
      case SUCCESS:
        (*promise)->resolve(session_id...);
        break;
      case FAILURE:
        (*promise)->reject(CdmPromise::UNKNOWN_ERROR, 0, "Promise rejected");
        break;
      case PENDING:
        *pending = std::move(*promise);
        // Parking the promise in the fixture keeps it alive and unsettled. If it were left to die
        // with the mock call, its destruction could count as an answer.
        break;
      case CONNECTION_ERROR_BEFORE:
        ADD_FAILURE() << "The remote CDM is not called once the connection is lost.";
        break;
      case CONNECTION_ERROR_DURING:
        // The client has lost the connection by the time the promise is resolved, so this success
        // comes too late: the test expects a single rejection and no resolution.
        ForceConnectionError();
        (*promise)->resolve(session_id...);
        break;
    }
  }

  // One scenario of one operation; returns how the client's promise ended.
  void RunOperation(Operation operation, ExpectedResult expected_result, Outcome* outcome);

  // Declared first and so destroyed last: the members below are created and torn down while the
  // thread still has its loop.
  base::TestMessageLoop message_loop_;
  MockCdm* remote_cdm_ = nullptr;
  MockCdmFactory cdm_factory_;
  TetherCdmServiceContext tether_cdm_service_context_;
  // Strict, so an event without an expectation fails the test. It is declared before tether_cdm_
  // and thus outlives it, which the Unretained callbacks rely on: releasing the CDM can still
  // report sessions closed.
  StrictMock<MockCdmClient> cdm_client_;
  std::unique_ptr<SimpleCdmPromise> pending_simple_cdm_promise_;
  std::unique_ptr<NewSessionCdmPromise> pending_new_session_cdm_promise_;
  // Has to stay above cdm_binding_, whose initializer takes this pointer, and below the context
  // and the factory it is built from, because members are initialized in declaration order.
  std::unique_ptr<TetherCdmService> tether_cdm_service_;
  tether::Binding<tetherm::ContentDecryptionModule> cdm_binding_;
  scoped_refptr<ContentDecryptionModule> tether_cdm_;
  std::string created_error_message_;
};

// The argument of each scenario: a certificate or a session id.
std::string SessionIdFor(Operation operation, ExpectedResult expected_result) {
  static const char* const kPrefixes[] = {"", "create", "load", "update", "close", "remove"};
  static const char kSuffixes[] = {'1', '2', '2', '3', '4'};
  // For example, kLoadSession with PENDING gives "load" + '2' = "load2", and kCreateSession with
  // SUCCESS gives "create1". FAILURE and PENDING share a suffix, which does no harm since each
  // test runs one of them on a fresh fixture.
  return std::string(kPrefixes[static_cast<int>(operation)]) + kSuffixes[expected_result];
}

std::vector<uint8_t> CertificateFor(ExpectedResult expected_result) {
  switch (expected_result) {
    case SUCCESS:
      return {0, 1, 2};
    case FAILURE:
    case PENDING:
      return {1, 2, 3, 4, 5};
    case CONNECTION_ERROR_BEFORE:
      return {3, 4};
    case CONNECTION_ERROR_DURING:
      return {10, 11, 12};
  }
  // Reached by no enumerator; it only gives the function a return on every path.
  return {};
}

void TetherCdmTest::RunOperation(Operation operation,
                                 ExpectedResult expected_result,
                                 Outcome* outcome) {
  const std::string session_id = SessionIdFor(operation, expected_result);
  const std::vector<uint8_t> certificate = CertificateFor(expected_result);
  // WebM initialization data is a bare key id, so the 16 bytes are passed as they are.
  const std::vector<uint8_t> init_data(kKeyId, kKeyId + sizeof(kKeyId));
  const std::vector<uint8_t> response = {1, 2, 3, 4, 5, 6};

  auto simple = [this, expected_result](std::unique_ptr<SimpleCdmPromise>& promise) {
    HandlePromise(&promise, &pending_simple_cdm_promise_, expected_result);
  };
  // The id is captured by value and handed back by the far end, so the id in the Outcome can be
  // compared with the one the scenario started from.
  auto new_session = [this, expected_result,
                      session_id](std::unique_ptr<NewSessionCdmPromise>& promise) {
    HandlePromise(&promise, &pending_new_session_cdm_promise_, expected_result, session_id);
  };

  if (expected_result == CONNECTION_ERROR_BEFORE) {
    // No expectation is set on this path: the call is to be refused on the client's side without
    // reaching the mock.
    ForceConnectionError();
  } else {
    // Expectations come before the client call, as gmock requires. WithArg picks out the promise
    // by its position in each mock method, for instance index 3 for session creation and index 1
    // for closing, and must follow any change of signature.
    switch (operation) {
      case Operation::kSetServerCertificate:
        EXPECT_CALL(*remote_cdm_, OnSetServerCertificate(certificate, _))
            .WillOnce(testing::WithArg<1>(testing::Invoke(simple)));
        break;
      case Operation::kCreateSession:
        EXPECT_CALL(*remote_cdm_, OnCreateSessionAndGenerateRequest(
                                      TEMPORARY_SESSION, EmeInitDataType::WEBM, init_data, _))
            .WillOnce(testing::WithArg<3>(testing::Invoke(new_session)));
        break;
      case Operation::kLoadSession:
        EXPECT_CALL(*remote_cdm_, OnLoadSession(PERSISTENT_LICENSE_SESSION, session_id, _))
            .WillOnce(testing::WithArg<2>(testing::Invoke(new_session)));
        break;
      case Operation::kUpdateSession:
        EXPECT_CALL(*remote_cdm_, OnUpdateSession(session_id, response, _))
            .WillOnce(testing::WithArg<2>(testing::Invoke(simple)));
        break;
      case Operation::kCloseSession:
        EXPECT_CALL(*remote_cdm_, OnCloseSession(session_id, _))
            .WillOnce(testing::WithArg<1>(testing::Invoke(simple)));
        break;
      case Operation::kRemoveSession:
        EXPECT_CALL(*remote_cdm_, OnRemoveSession(session_id, _))
            .WillOnce(testing::WithArg<1>(testing::Invoke(simple)));
        break;
    }
  }

  // Factories instead of ready-made promises: a promise that was built but not used would reject
  // itself on destruction and add a false rejection to the Outcome.
  auto simple_promise = [outcome] {
    return std::unique_ptr<SimpleCdmPromise>(new RecordingPromise<>(outcome));
  };
  auto session_promise = [outcome] {
    return std::unique_ptr<NewSessionCdmPromise>(new RecordingPromise<std::string>(outcome));
  };
  // With a live pipe these calls only send a message; the mock runs, and the reply travels back,
  // in the loop at the end.
  switch (operation) {
    case Operation::kSetServerCertificate:
      tether_cdm_->SetServerCertificate(certificate, simple_promise());
      break;
    case Operation::kCreateSession:
      tether_cdm_->CreateSessionAndGenerateRequest(TEMPORARY_SESSION, EmeInitDataType::WEBM,
                                                   init_data, session_promise());
      break;
    case Operation::kLoadSession:
      tether_cdm_->LoadSession(PERSISTENT_LICENSE_SESSION, session_id, session_promise());
      break;
    case Operation::kUpdateSession:
      tether_cdm_->UpdateSession(session_id, response, simple_promise());
      break;
    case Operation::kCloseSession:
      tether_cdm_->CloseSession(session_id, simple_promise());
      break;
    case Operation::kRemoveSession:
      tether_cdm_->RemoveSession(session_id, simple_promise());
      break;
  }
  // A lost connection answers inside the call.
  if (expected_result == CONNECTION_ERROR_BEFORE) {
    // Checked before the loop spins, which proves that the rejection was synchronous and not a
    // later reply.
    EXPECT_EQ(1, outcome->rejected);
  }
  base::RunLoop().RunUntilIdle();
}


// The names end up in the generated test names, so they may hold only letters, digits and
// underscores.
const char* OperationName(Operation operation) {
  static const char* const kNames[] = {"SetServerCertificate", "CreateSession", "LoadSession",
                                       "UpdateSession",        "CloseSession",  "RemoveSession"};
  return kNames[static_cast<int>(operation)];
}

const char* ResultName(ExpectedResult expected_result) {
  static const char* const kNames[] = {"Success", "Failure", "Pending", "ConnectionErrorBefore",
                                       "ConnectionErrorDuring"};
  return kNames[expected_result];
}

class TetherCdmSessionTest
    : public TetherCdmTest,
      public testing::WithParamInterface<std::tuple<Operation, ExpectedResult>> {};

// One body for every pairing of operation and result. The SUCCESS branch returns early; the others
// fall through to the shared checks that nothing was resolved and that the system code is 0.
TEST_P(TetherCdmSessionTest, Operation) {
  const Operation operation = std::get<0>(GetParam());
  const ExpectedResult expected_result = std::get<1>(GetParam());
  const std::string session_id = SessionIdFor(operation, expected_result);
  Initialize(SUCCESS);
  ASSERT_TRUE(tether_cdm_);

  // A created session stays tracked and is reported closed when the CDM goes.
  if (operation == Operation::kCreateSession && expected_result == SUCCESS)
    EXPECT_CALL(cdm_client_, OnSessionClosed(session_id));

  Outcome outcome;
  RunOperation(operation, expected_result, &outcome);

  switch (expected_result) {
    case SUCCESS:
      EXPECT_EQ(1, outcome.resolved);
      EXPECT_EQ(0, outcome.rejected);
      if (operation == Operation::kCreateSession || operation == Operation::kLoadSession) {
        EXPECT_EQ(session_id, outcome.session_id);
      }
      if (operation == Operation::kLoadSession) {
        // Closed by the remote CDM: reported once, and not again at teardown.
        EXPECT_CALL(cdm_client_, OnSessionClosed(session_id));
        // Fired from the far end so that the event crosses the pipe. The strict client then also
        // guards the teardown: a second OnSessionClosed for this id would exceed the expectation.
        remote_cdm_->CallSessionClosedCB(session_id);
        base::RunLoop().RunUntilIdle();
      }
      return;
    case FAILURE:
      EXPECT_EQ(0, outcome.resolved);
      ASSERT_EQ(1, outcome.rejected);
      EXPECT_EQ(CdmPromise::UNKNOWN_ERROR, outcome.exception);
      EXPECT_EQ("Promise rejected", outcome.error_message);
      break;
    case PENDING:
      EXPECT_EQ(0, outcome.resolved + outcome.rejected);
      // Releasing the CDM is what settles the promise here; the far end still holds its own side
      // unanswered.
      tether_cdm_ = nullptr;
      base::RunLoop().RunUntilIdle();
      ASSERT_EQ(1, outcome.rejected);
      EXPECT_EQ(CdmPromise::UNKNOWN_ERROR, outcome.exception);
      EXPECT_EQ("Operation aborted.", outcome.error_message);
      break;
    case CONNECTION_ERROR_BEFORE:
      ASSERT_EQ(1, outcome.rejected);
      EXPECT_EQ(CdmPromise::INVALID_STATE_ERROR, outcome.exception);
      EXPECT_EQ("CDM connection lost.", outcome.error_message);
      break;
    case CONNECTION_ERROR_DURING:
      ASSERT_EQ(1, outcome.rejected);
      // Differs from the BEFORE case: a call already under way is aborted with UNKNOWN_ERROR,
      // while a call made after the loss is refused with INVALID_STATE_ERROR.
      EXPECT_EQ(CdmPromise::UNKNOWN_ERROR, outcome.exception);
      EXPECT_EQ("Operation aborted.", outcome.error_message);
      break;
  }
  EXPECT_EQ(0, outcome.resolved);
  EXPECT_EQ(0u, outcome.system_code);
}

// Six operations times five results give 30 tests, named like CloseSession_ConnectionErrorBefore.
INSTANTIATE_TEST_SUITE_P(
    Sessions,
    TetherCdmSessionTest,
    testing::Combine(testing::Values(Operation::kSetServerCertificate,
                                     Operation::kCreateSession,
                                     Operation::kLoadSession,
                                     Operation::kUpdateSession,
                                     Operation::kCloseSession,
                                     Operation::kRemoveSession),
                     testing::Values(SUCCESS,
                                     FAILURE,
                                     PENDING,
                                     CONNECTION_ERROR_BEFORE,
                                     CONNECTION_ERROR_DURING)),
    [](const testing::TestParamInfo<std::tuple<Operation, ExpectedResult>>& info) {
      return std::string(OperationName(std::get<0>(info.param))) + "_" +
             ResultName(std::get<1>(info.param));
    });

class TetherCdmCreateTest : public TetherCdmTest,
                            public testing::WithParamInterface<ExpectedResult> {};

TEST_P(TetherCdmCreateTest, Create) {
  const ExpectedResult expected_result = GetParam();
  Initialize(expected_result);
  switch (expected_result) {
    case SUCCESS:
      ASSERT_TRUE(tether_cdm_);
      EXPECT_TRUE(remote_cdm_);
      EXPECT_NE(CdmContext::kInvalidCdmId, tether_cdm_->GetCdmContext()->GetCdmId());
      // The MockCdm has no CDM context, so there is no decryptor.
      EXPECT_FALSE(tether_cdm_->GetCdmContext()->GetDecryptor());
      break;
    case FAILURE:
      EXPECT_FALSE(tether_cdm_);
      EXPECT_EQ("CDM creation failed", created_error_message_);
      break;
    default:
      EXPECT_FALSE(tether_cdm_);
      // Both lost-connection cases land here. The text is the same as for a success without an id,
      // tested below, and differs from the FAILURE text.
      EXPECT_EQ("Tether CDM creation failed.", created_error_message_);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Creation,
                         TetherCdmCreateTest,
                         testing::Values(SUCCESS,
                                         FAILURE,
                                         CONNECTION_ERROR_BEFORE,
                                         CONNECTION_ERROR_DURING),
                         [](const testing::TestParamInfo<ExpectedResult>& info) {
                           return std::string(ResultName(info.param));
                         });

TEST_F(TetherCdmTest, SessionMessageCB_Success) {
  Initialize(SUCCESS);
  const std::vector<uint8_t> message = {0, 1, 2};
  EXPECT_CALL(cdm_client_, OnSessionMessage("message", ContentDecryptionModule::LICENSE_REQUEST,
                                            message));
  // "message" is a session id that was never created: events are passed on without the session
  // being known to the client.
  remote_cdm_->CallSessionMessageCB("message", ContentDecryptionModule::LICENSE_REQUEST, message);
  base::RunLoop().RunUntilIdle();
}

TEST_F(TetherCdmTest, SessionExpirationChangeCB_Success) {
  const base::Time now = base::Time::Now();
  Initialize(SUCCESS);
  // The expiry crosses the interface as a double in seconds, so this also checks that a base::Time
  // survives the conversion both ways.
  EXPECT_CALL(cdm_client_, OnSessionExpirationUpdate("expiration", now));
  remote_cdm_->CallSessionExpirationUpdateCB("expiration", now);
  base::RunLoop().RunUntilIdle();
}

TEST_F(TetherCdmTest, SessionKeysChangeCB_Success) {
  Initialize(SUCCESS);
  EXPECT_CALL(cdm_client_, OnSessionKeysChangeCalled("change", true));
  // The key list is empty on purpose; the expectation on the flag is what shows that the event
  // arrived.
  remote_cdm_->CallSessionKeysChangeCB("change", true, CdmKeysInfo());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(cdm_client_.keys_info().empty());
}

// The callbacks the destructor runs may call back into the CDM: they run
// outside its lock, which is not re-entrant.
TEST_F(TetherCdmTest, DestructionCallbacksMayCallBack) {
  Initialize(SUCCESS);
  ASSERT_TRUE(tether_cdm_);
  Outcome created;
  RunOperation(Operation::kCreateSession, SUCCESS, &created);
  Outcome pending;
  RunOperation(Operation::kCloseSession, PENDING, &pending);

  // A raw pointer, used below while the destructor is running. That works because the callback is
  // run from inside the destructor, before the object is gone.
  CdmContext* const cdm_context = tether_cdm_->GetCdmContext();
  const int cdm_id = cdm_context->GetCdmId();
  int ids_read = 0;
  EXPECT_CALL(cdm_client_, OnSessionClosed("create1")).WillOnce(testing::Invoke([&](const std::string&) {
    // The id has to be still unchanged at this point, so the destructor may not clear it before it
    // has run the callbacks.
    EXPECT_EQ(cdm_id, cdm_context->GetCdmId());
    ++ids_read;
  }));
  tether_cdm_ = nullptr;
  // No loop is spun after the release: both the closed event and the rejection of the pending
  // close have to happen within the destructor itself.
  EXPECT_EQ(1, ids_read);
  EXPECT_EQ(1, pending.rejected);
}

// Answers Initialize with success but without a CDM id, as no correct
// service does.
class IdlessRemoteCdm : public tetherm::ContentDecryptionModule {
 public:
  void SetClient(tetherm::ContentDecryptionModuleClientPtr) override {}
  void Initialize(const std::string&,
                  const std::string&,
                  tetherm::CdmConfigPtr,
                  const InitializeCallback& callback) override {
    tetherm::CdmPromiseResultPtr result = tetherm::CdmPromiseResult::New();
    result->success = true;
    // Replies inside the call with a success that carries the invalid id and a null decryptor.
    callback.Run(std::move(result), CdmContext::kInvalidCdmId, tetherm::DecryptorPtr());
  }
  void SetServerCertificate(const std::vector<uint8_t>&,
                            const SetServerCertificateCallback&) override {}
  void CreateSessionAndGenerateRequest(CdmSessionType,
                                       EmeInitDataType,
                                       const std::vector<uint8_t>&,
                                       const CreateSessionAndGenerateRequestCallback&) override {}
  void LoadSession(CdmSessionType, const std::string&, const LoadSessionCallback&) override {}
  void UpdateSession(const std::string&,
                     const std::vector<uint8_t>&,
                     const UpdateSessionCallback&) override {}
  void CloseSession(const std::string&, const CloseSessionCallback&) override {}
  void RemoveSession(const std::string&, const RemoveSessionCallback&) override {}
};

// The id comes from the peer: a success without one fails the creation
// instead of a check.
TEST_F(TetherCdmTest, ASuccessWithoutAnIdFailsTheCreation) {
  // Declared before the binding that points to it, so the binding is destroyed first.
  IdlessRemoteCdm remote;
  tetherm::ContentDecryptionModulePtr remote_cdm;
  tether::Binding<tetherm::ContentDecryptionModule> binding(&remote,
                                                            tether::MakeRequest(&remote_cdm));
  // OnCdmCreated is a protected member of the fixture, and the body of a TEST_F belongs to a
  // generated subclass. C++ lets a subclass form a pointer to such a member only through its own
  // type, hence the remove_pointer of decltype(this).
  TetherCdm::Create(
      kClearKeyKeySystem, VURL(kTestSecurityOrigin), CdmConfig(), std::move(remote_cdm),
      base::Bind(&MockCdmClient::OnSessionMessage, base::Unretained(&cdm_client_)),
      base::Bind(&MockCdmClient::OnSessionClosed, base::Unretained(&cdm_client_)),
      base::Bind(&MockCdmClient::OnSessionKeysChange, base::Unretained(&cdm_client_)),
      base::Bind(&MockCdmClient::OnSessionExpirationUpdate, base::Unretained(&cdm_client_)),
      base::Bind(&std::remove_pointer<decltype(this)>::type::OnCdmCreated, base::Unretained(this),
                 FAILURE));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(tether_cdm_);
  EXPECT_EQ("Tether CDM creation failed.", created_error_message_);
}

}  // namespace
}  // namespace media
