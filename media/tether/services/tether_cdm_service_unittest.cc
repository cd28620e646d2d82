/*
 * Drives the service as a remote client would: calls go through an interface pointer and a pipe,
 * and replies are saved by bound functions into variables of the test. Nothing arrives until the
 * message loop runs, so each check follows a RunUntilIdle. The default factory supplies a real
 * Clear Key CDM, the mock factory one without a decryptor, and the held factory lets a test act
 * while a creation is pending.
 */
#include "media/tether/services/tether_cdm_service.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/cdm_context.h"
#include "media/base/mock_filters.h"
#include "media/cdm/default_cdm_factory.h"
#include "tether/public/cpp/bindings/binding.h"

using testing::_;

namespace media {
namespace {

const char kClearKey[] = "org.w3.clearkey";
const char kOrigin[] = "https://example.com";

struct InitReply {
  // Tells a reply that has not come from one that reports failure.
  bool called = false;
  tetherm::CdmPromiseResultPtr result;
  int cdm_id = -1;
  tetherm::DecryptorPtr decryptor;
};

// |reply| is bound as a raw pointer, so it has to outlive the loop run that delivers the answer.
void SaveInitReply(InitReply* reply,
                   tetherm::CdmPromiseResultPtr result,
                   int32_t cdm_id,
                   tetherm::DecryptorPtr decryptor) {
  reply->called = true;
  reply->result = std::move(result);
  reply->cdm_id = cdm_id;
  reply->decryptor = std::move(decryptor);
}

void SaveResult(tetherm::CdmPromiseResultPtr* out, tetherm::CdmPromiseResultPtr result) {
  *out = std::move(result);
}

// Drops the session id, so that calls answering with one can be collected beside those that answer
// with a result alone.
void SaveSessionResult(tetherm::CdmPromiseResultPtr* out,
                       tetherm::CdmPromiseResultPtr result,
                       const std::string&) {
  *out = std::move(result);
}

// Holds the creation until the test answers it, with a plain MockCdm.
class HeldCdmFactory : public CdmFactory {
 public:
  void Create(const std::string&,
              const VURL&,
              const CdmConfig&,
              const SessionMessageCB& session_message_cb,
              const SessionClosedCB& session_closed_cb,
              const SessionKeysChangeCB& session_keys_change_cb,
              const SessionExpirationUpdateCB& session_expiration_update_cb,
              const CdmCreatedCB& cdm_created_cb) override {
    // Keeps the CDM and the callback and returns without answering, so the service stays in its
    // pending state until Answer. Create has to come first.
    cdm_ = new MockCdm(session_message_cb, session_closed_cb, session_keys_change_cb,
                       session_expiration_update_cb);
    cdm_created_cb_ = cdm_created_cb;
  }

  // Passes a valid CDM and no error text, so a refusal seen afterwards must come from the service
  // itself.
  void Answer() { cdm_created_cb_.Run(cdm_, std::string()); }

 private:
  scoped_refptr<MockCdm> cdm_;
  CdmCreatedCB cdm_created_cb_;
};

// One service over a real pipe, driven through its interface pointer.
class TetherCdmServiceTest : public testing::Test {
 protected:
  // Members are destroyed in reverse order: the pointer, then the binding, then the service. The
  // binding refers to the service without owning it and so must go first.
  struct Connection {
    std::unique_ptr<TetherCdmService> service;
    std::unique_ptr<tether::Binding<tetherm::ContentDecryptionModule>> binding;
    tetherm::ContentDecryptionModulePtr ptr;
  };

  // Each connection has its own service, but the services of a test share the fixture's context.
  std::unique_ptr<Connection> Connect(CdmFactory* factory) {
    std::unique_ptr<Connection> connection(new Connection);
    connection->service.reset(new TetherCdmService(context_->GetWeakPtr(), factory));
    connection->binding.reset(new tether::Binding<tetherm::ContentDecryptionModule>(
        connection->service.get(), tether::MakeRequest(&connection->ptr)));
    return connection;
  }

  void Initialize(Connection* connection,
                  const std::string& key_system,
                  const std::string& origin,
                  InitReply* reply) {
    connection->ptr->Initialize(key_system, origin, tetherm::CdmConfig::New(),
                                base::Bind(&SaveInitReply, reply));
    // Carries the call to the service and the reply back. With the held factory it returns with no
    // reply, as none has been sent yet.
    base::RunLoop().RunUntilIdle();
  }

  // Declared first and so destroyed last, after the objects that may still rely on a message loop.
  base::TestMessageLoop message_loop_;
  // Kept on the heap so that a test can destroy the context while a service is still alive.
  std::unique_ptr<TetherCdmServiceContext> context_{new TetherCdmServiceContext};
  DefaultCdmFactory default_factory_;
  MockCdmFactory mock_factory_;
};

void ExpectFailure(const InitReply& reply,
                   CdmPromise::Exception exception,
                   const std::string& message) {
  // Guards the uses of |result| below, which is null without a reply. A failed ASSERT leaves this
  // helper only, and the calling test goes on.
  ASSERT_TRUE(reply.called);
  EXPECT_FALSE(reply.result->success);
  EXPECT_EQ(exception, reply.result->exception);
  EXPECT_EQ(0u, reply.result->system_code);
  EXPECT_EQ(message, reply.result->error_message);
  EXPECT_EQ(CdmContext::kInvalidCdmId, reply.cdm_id);
  EXPECT_FALSE(reply.decryptor.is_bound());
}

TEST_F(TetherCdmServiceTest, FailedCreationsAnswerTheFactorysText) {
  const struct {
    const char* key_system;
    const char* origin;
    const char* message;
  } kCases[] = {
      {"com.example.unknown", kOrigin, "Unsupported key system."},
      {kClearKey, "not a url", "Invalid origin."},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.message);
    // A fresh connection for each case, since a service accepts a single Initialize, even after a
    // failure.
    std::unique_ptr<Connection> connection = Connect(&default_factory_);
    InitReply reply;
    Initialize(connection.get(), test_case.key_system, test_case.origin, &reply);
    ExpectFailure(reply, CdmPromise::NOT_SUPPORTED_ERROR, test_case.message);
    EXPECT_FALSE(connection->service->GetCdm());
  }
}

// Ids are process-wide, so only their steps are known here.
TEST_F(TetherCdmServiceTest, IdsCountUpAndAFailedCreationTakesNone) {
  std::unique_ptr<Connection> first = Connect(&default_factory_);
  std::unique_ptr<Connection> failing = Connect(&default_factory_);
  std::unique_ptr<Connection> second = Connect(&default_factory_);
  InitReply first_reply, failing_reply, second_reply;
  Initialize(first.get(), kClearKey, kOrigin, &first_reply);
  // The failing creation runs between the two good ones, so an id used up by it would show as a
  // gap.
  Initialize(failing.get(), "", kOrigin, &failing_reply);
  Initialize(second.get(), kClearKey, kOrigin, &second_reply);

  ASSERT_TRUE(first_reply.result->success);
  EXPECT_GT(first_reply.cdm_id, CdmContext::kInvalidCdmId);
  EXPECT_FALSE(failing_reply.result->success);
  ASSERT_TRUE(second_reply.result->success);
  // If the first service got 4, the second must get 5; a result of 6 would mean that the failure
  // took an id.
  EXPECT_EQ(first_reply.cdm_id + 1, second_reply.cdm_id);
  // Clear Key decrypts, so the reply carries a decryptor.
  EXPECT_TRUE(first_reply.decryptor.is_bound());
}

TEST_F(TetherCdmServiceTest, ContextFindsTheCdmUntilItsServiceGoes) {
  std::unique_ptr<Connection> connection = Connect(&default_factory_);
  InitReply reply;
  Initialize(connection.get(), kClearKey, kOrigin, &reply);
  ASSERT_TRUE(reply.result->success);
  EXPECT_EQ(connection->service->GetCdm(), context_->GetCdm(reply.cdm_id));
  // Without this check the comparison above would also hold for two null pointers.
  EXPECT_TRUE(context_->GetCdm(reply.cdm_id));

  // Destroys the service, whose destructor removes the id from the context.
  connection.reset();
  EXPECT_FALSE(context_->GetCdm(reply.cdm_id));
}

TEST_F(TetherCdmServiceTest, ACdmArrivingAfterTheContextWentIsRefused) {
  // Declared before the connection, so it outlives the service that points to it.
  HeldCdmFactory factory;
  std::unique_ptr<Connection> connection = Connect(&factory);
  InitReply reply;
  Initialize(connection.get(), kClearKey, kOrigin, &reply);
  // Proves that the creation is still open; otherwise the context would go only after the reply
  // and the test would miss its case.
  ASSERT_FALSE(reply.called);

  context_.reset();
  // The service now gets a CDM but finds its context gone, and refuses. The refusal still has to
  // cross the pipe, hence another run of the loop.
  factory.Answer();
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(reply.called);
  EXPECT_FALSE(reply.result->success);
  EXPECT_EQ(CdmContext::kInvalidCdmId, reply.cdm_id);
  EXPECT_FALSE(connection->service->GetCdm());
}

// A service makes one CDM: a second Initialize, while the first is pending
// or after it, is refused without a second id.
TEST_F(TetherCdmServiceTest, ASecondInitializeIsRejected) {
  std::unique_ptr<Connection> connection = Connect(&default_factory_);
  InitReply first, overlapping, later;
  // Both calls are queued before the loop runs, so the service takes the second without the client
  // having seen the first reply.
  connection->ptr->Initialize(kClearKey, kOrigin, tetherm::CdmConfig::New(),
                              base::Bind(&SaveInitReply, &first));
  connection->ptr->Initialize(kClearKey, kOrigin, tetherm::CdmConfig::New(),
                              base::Bind(&SaveInitReply, &overlapping));
  base::RunLoop().RunUntilIdle();
  Initialize(connection.get(), kClearKey, kOrigin, &later);

  ASSERT_TRUE(first.called);
  EXPECT_TRUE(first.result->success);
  ExpectFailure(overlapping, CdmPromise::INVALID_STATE_ERROR, "CDM already initialized.");
  ExpectFailure(later, CdmPromise::INVALID_STATE_ERROR, "CDM already initialized.");
  // The refused calls must leave the first CDM registered under its id.
  EXPECT_EQ(connection->service->GetCdm(), context_->GetCdm(first.cdm_id));
}

TEST_F(TetherCdmServiceTest, SessionCallsWithoutACdmAreRejected) {
  std::unique_ptr<Connection> connection = Connect(&mock_factory_);
  // One slot for each session call. They start out null, so a slot still null after the loop has
  // run marks a call that was never answered.
  std::vector<tetherm::CdmPromiseResultPtr> results(6);
  tetherm::ContentDecryptionModulePtr& cdm = connection->ptr;
  // Initialize is not called in this test, so the service has no CDM and the factory is never
  // asked for one.
  cdm->SetServerCertificate({1}, base::Bind(&SaveResult, &results[0]));
  cdm->CreateSessionAndGenerateRequest(TEMPORARY_SESSION, EmeInitDataType::WEBM, {1},
                                       base::Bind(&SaveSessionResult, &results[1]));
  cdm->LoadSession(PERSISTENT_LICENSE_SESSION, "s", base::Bind(&SaveSessionResult, &results[2]));
  cdm->UpdateSession("s", {1}, base::Bind(&SaveResult, &results[3]));
  cdm->CloseSession("s", base::Bind(&SaveResult, &results[4]));
  cdm->RemoveSession("s", base::Bind(&SaveResult, &results[5]));
  base::RunLoop().RunUntilIdle();

  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(results[i].is_null());
    EXPECT_FALSE(results[i]->success);
    EXPECT_EQ(CdmPromise::INVALID_STATE_ERROR, results[i]->exception);
    EXPECT_EQ("CDM not available.", results[i]->error_message);
  }
}

TEST_F(TetherCdmServiceTest, APromiseTheCdmDropsStillAnswers) {
  std::unique_ptr<Connection> connection = Connect(&mock_factory_);
  InitReply reply;
  Initialize(connection.get(), kClearKey, kOrigin, &reply);
  ASSERT_TRUE(reply.result->success);
  // The mock has no CDM context: no decryptor service.
  EXPECT_FALSE(reply.decryptor.is_bound());

  // The mock only notes the call and lets the promise go, which makes the promise reject itself as
  // it is destroyed. The text expected below therefore shows that the call reached the CDM and was
  // not refused by the service.
  EXPECT_CALL(*mock_factory_.GetCreatedCdm(), OnSetServerCertificate(_, _));
  tetherm::CdmPromiseResultPtr result;
  connection->ptr->SetServerCertificate({1, 2}, base::Bind(&SaveResult, &result));
  base::RunLoop().RunUntilIdle();
  ASSERT_FALSE(result.is_null());
  EXPECT_FALSE(result->success);
  EXPECT_EQ(CdmPromise::INVALID_STATE_ERROR, result->exception);
  EXPECT_EQ("Unfulfilled promise rejected automatically during destruction.",
            result->error_message);
}

TEST_F(TetherCdmServiceTest, ClosingTheDecryptorLeavesTheCdmUsable) {
  std::unique_ptr<Connection> connection = Connect(&default_factory_);
  InitReply reply;
  Initialize(connection.get(), kClearKey, kOrigin, &reply);
  ASSERT_TRUE(reply.decryptor.is_bound());

  // Closes the client's end. The loop has to run before the service notices and drops its
  // decryptor service.
  reply.decryptor.reset();
  base::RunLoop().RunUntilIdle();

  tetherm::CdmPromiseResultPtr result;
  // Any answer from the CDM will do, so the test only rules out the text the service uses when it
  // has no CDM.
  connection->ptr->CloseSession("unknown", base::Bind(&SaveResult, &result));
  base::RunLoop().RunUntilIdle();
  // Answered by the CDM itself: Clear Key knows no such session.
  ASSERT_FALSE(result.is_null());
  EXPECT_NE("CDM not available.", result->error_message);
  EXPECT_EQ(connection->service->GetCdm(), context_->GetCdm(reply.cdm_id));
}

}  // namespace
}  // namespace media
