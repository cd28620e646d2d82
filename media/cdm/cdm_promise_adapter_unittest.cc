/*
 * Checks that a promise runs one callback once, however it ends. Outcome records what the
 * callbacks of a CdmCallbackPromise heard; the adapter tests save such promises, settle them by id
 * and read the Outcomes. The last test does the same for CdmInitializedPromise, with Created as
 * the recorder and NullCdm as the object handed over.
 */
#include "media/cdm/cdm_promise_adapter.h"

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/cdm/cdm_callback_promise.h"
#include "media/cdm/cdm_initialized_promise.h"

namespace media {

namespace {

// What a promise's callbacks heard.
struct Outcome {
  int resolved = 0;
  std::string value;
  int rejected = 0;
  // This and the 99 below are values no test expects from a rejection, so a callback that never
  // ran cannot pass for one that did.
  CdmPromise::Exception exception = CdmPromise::NOT_SUPPORTED_ERROR;
  uint32_t system_code = 99;
  std::string message;

  void OnResolve() { ++resolved; }
  void OnResolveWith(const std::string& result) {
    ++resolved;
    value = result;
  }
  void OnReject(CdmPromise::Exception e, uint32_t code, const std::string& error_message) {
    ++rejected;
    exception = e;
    system_code = code;
    message = error_message;
  }
};

// The callbacks keep |outcome| as a raw pointer, so it must outlive the promise. Tests with an
// adapter declare their Outcomes before it, because its destructor may still reject.
std::unique_ptr<SimpleCdmPromise> SimplePromise(Outcome* outcome) {
  return std::unique_ptr<SimpleCdmPromise>(
      new CdmCallbackPromise<>(base::Bind(&Outcome::OnResolve, base::Unretained(outcome)),
                               base::Bind(&Outcome::OnReject, base::Unretained(outcome))));
}

// Resolves with a string, where SimplePromise() resolves with nothing; the adapter tests use the
// pair to tell the two types apart.
std::unique_ptr<NewSessionCdmPromise> SessionPromise(Outcome* outcome) {
  return std::unique_ptr<NewSessionCdmPromise>(new CdmCallbackPromise<std::string>(
      base::Bind(&Outcome::OnResolveWith, base::Unretained(outcome)),
      base::Bind(&Outcome::OnReject, base::Unretained(outcome))));
}

}  // namespace

TEST(CdmCallbackPromiseTest, RunsOneCallback) {
  Outcome resolved, rejected;
  std::unique_ptr<NewSessionCdmPromise> promise = SessionPromise(&resolved);
  EXPECT_EQ(CdmPromise::STRING_TYPE, promise->GetResolveParameterType());
  promise->resolve("7");
  // Destroying a promise that has settled must not reject it as well; the zero count of rejections
  // below depends on this.
  promise.reset();
  EXPECT_EQ(1, resolved.resolved);
  EXPECT_EQ("7", resolved.value);
  EXPECT_EQ(0, resolved.rejected);

  SimplePromise(&rejected)->reject(CdmPromise::QUOTA_EXCEEDED_ERROR, 5, "full");
  EXPECT_EQ(0, rejected.resolved);
  EXPECT_EQ(1, rejected.rejected);
  EXPECT_EQ(CdmPromise::QUOTA_EXCEEDED_ERROR, rejected.exception);
  EXPECT_EQ(5u, rejected.system_code);
  EXPECT_EQ("full", rejected.message);
}

TEST(CdmCallbackPromiseTest, DestroyedUnsettledRejects) {
  Outcome outcome;
  // The temporary promise dies unsettled at the end of this statement, so OnReject has run before
  // the next line.
  EXPECT_EQ(CdmPromise::VOID_TYPE, SimplePromise(&outcome)->GetResolveParameterType());
  EXPECT_EQ(1, outcome.rejected);
  EXPECT_EQ(CdmPromise::INVALID_STATE_ERROR, outcome.exception);
  EXPECT_EQ(0u, outcome.system_code);
  EXPECT_EQ("Unfulfilled promise rejected automatically during destruction.", outcome.message);
}

TEST(CdmCallbackPromiseDeathTest, SettledTwice) {
  Outcome outcome;
  std::unique_ptr<SimpleCdmPromise> promise = SimplePromise(&outcome);
  promise->resolve();
  // The statement runs in a child process, whose error output has to contain the text of the
  // failed check.
  EXPECT_DEATH(promise->resolve(), "!is_settled_");
}

TEST(CdmPromiseAdapterTest, SettlesById) {
  Outcome first, second, third;
  CdmPromiseAdapter adapter;
  EXPECT_EQ(1u, adapter.SavePromise(SimplePromise(&first)));
  EXPECT_EQ(2u, adapter.SavePromise(SessionPromise(&second)));
  EXPECT_EQ(3u, adapter.SavePromise(SimplePromise(&third)));

  // The string type is spelled out because the template deduces its types from the arguments: a
  // bare literal would deduce a char array, not std::string.
  adapter.ResolvePromise(2, std::string("session"));
  EXPECT_EQ("session", second.value);
  adapter.RejectPromise(1, CdmPromise::CLIENT_ERROR, 3, "no");
  EXPECT_EQ(1, first.rejected);
  EXPECT_EQ(CdmPromise::CLIENT_ERROR, first.exception);
  adapter.ResolvePromise(3);
  EXPECT_EQ(1, third.resolved);

  // Each id settles once; unknown ids change nothing.
  adapter.ResolvePromise(3);
  // Id 2 left the table when it resolved, so this late rejection finds no promise and
  // |second.rejected| stays 0.
  adapter.RejectPromise(2, CdmPromise::CLIENT_ERROR, 0, "late");
  adapter.ResolvePromise(0);
  EXPECT_EQ(1, third.resolved);
  EXPECT_EQ(0, second.rejected);
  // Ids of settled promises are not handed out again, and the failed lookups did not move the
  // counter: after 1, 2 and 3 comes 4.
  EXPECT_EQ(4u, adapter.SavePromise(SimplePromise(&first)));
  // Rejects promise 4, which reports to |first| a second time; the checks on |first| are already
  // done.
  adapter.Clear();
}

TEST(CdmPromiseAdapterTest, ResolveWithTheWrongTypeRejects) {
  Outcome outcome;
  CdmPromiseAdapter adapter;
  const uint32_t id = adapter.SavePromise(SessionPromise(&outcome));
  // No arguments means a void promise, but the saved one resolves with a string, so the adapter
  // rejects it instead of casting it to the wrong type.
  adapter.ResolvePromise(id);
  EXPECT_EQ(0, outcome.resolved);
  EXPECT_EQ(1, outcome.rejected);
  // The mismatch used up the id, so even the right type now finds nothing.
  adapter.ResolvePromise(id, std::string("session"));
  EXPECT_EQ(0, outcome.resolved);
}

TEST(CdmPromiseAdapterTest, ClearAndDestructionReject) {
  Outcome cleared[2], destroyed;
  {
    CdmPromiseAdapter adapter;
    adapter.SavePromise(SimplePromise(&cleared[0]));
    adapter.SavePromise(SessionPromise(&cleared[1]));
    adapter.Clear();
    // Clear() has already dropped id 1, so this must not add a resolve to |cleared[0]|.
    adapter.ResolvePromise(1);
    // Left pending on purpose: the adapter's destructor rejects it at the closing brace.
    adapter.SavePromise(SimplePromise(&destroyed));
  }
  for (const Outcome& outcome : cleared) {
    EXPECT_EQ(0, outcome.resolved);
    EXPECT_EQ(1, outcome.rejected);
    EXPECT_EQ(CdmPromise::UNKNOWN_ERROR, outcome.exception);
    EXPECT_EQ(0u, outcome.system_code);
    EXPECT_EQ("Operation aborted.", outcome.message);
  }
  EXPECT_EQ(1, destroyed.rejected);
  EXPECT_EQ("Operation aborted.", destroyed.message);
}

namespace {

// Does nothing in any method; the test below only needs a reference-counted CDM to pass around.
class NullCdm : public ContentDecryptionModule {
 public:
  void SetServerCertificate(const std::vector<uint8_t>&,
                            std::unique_ptr<SimpleCdmPromise>) override {}
  void CreateSessionAndGenerateRequest(CdmSessionType,
                                       EmeInitDataType,
                                       const std::vector<uint8_t>&,
                                       std::unique_ptr<NewSessionCdmPromise>) override {}
  void LoadSession(CdmSessionType,
                   const std::string&,
                   std::unique_ptr<NewSessionCdmPromise>) override {}
  void UpdateSession(const std::string&,
                     const std::vector<uint8_t>&,
                     std::unique_ptr<SimpleCdmPromise>) override {}
  void CloseSession(const std::string&, std::unique_ptr<SimpleCdmPromise>) override {}
  void RemoveSession(const std::string&, std::unique_ptr<SimpleCdmPromise>) override {}

 private:
  // Private, so that a NullCdm cannot be put on the stack or deleted directly: it goes when its
  // last reference does.
  ~NullCdm() override = default;
};

struct Created {
  int calls = 0;
  scoped_refptr<ContentDecryptionModule> cdm;
  std::string message;

  // Keeps a reference to |created|, which matters to the reference count checked at the end of the
  // test.
  void OnCreated(const scoped_refptr<ContentDecryptionModule>& created,
                 const std::string& error_message) {
    ++calls;
    cdm = created;
    message = error_message;
  }
};

}  // namespace

TEST(CdmInitializedPromiseTest, HandsOverTheCdmOrTheError) {
  scoped_refptr<ContentDecryptionModule> cdm(new NullCdm());
  Created resolved, rejected, dropped;
  // The promise is a temporary, destroyed right after resolve(); a count of 1 shows that its
  // destructor did not run the callback again.
  CdmInitializedPromise(base::Bind(&Created::OnCreated, base::Unretained(&resolved)), cdm)
      .resolve();
  EXPECT_EQ(1, resolved.calls);
  EXPECT_EQ(cdm, resolved.cdm);
  EXPECT_EQ("", resolved.message);

  CdmInitializedPromise(base::Bind(&Created::OnCreated, base::Unretained(&rejected)), cdm)
      .reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, "no library");
  EXPECT_EQ(1, rejected.calls);
  EXPECT_EQ(nullptr, rejected.cdm);
  EXPECT_EQ("no library", rejected.message);

  { CdmInitializedPromise(base::Bind(&Created::OnCreated, base::Unretained(&dropped)), cdm); }
  // Dropping the promise unsettled counts as a rejection: the callback still runs once, with a
  // null CDM.
  EXPECT_EQ(1, dropped.calls);
  EXPECT_EQ(nullptr, dropped.cdm);

  // The promise held the last reference but one.
  resolved.cdm = nullptr;
  // The three promises are gone and the other two recorders hold null, which leaves the local
  // |cdm| as the one reference.
  EXPECT_TRUE(cdm->HasOneRef());
}

}  // namespace media
