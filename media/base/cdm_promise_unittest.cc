/*
 * Checks that a promise settles exactly once and reports its resolve kind, and that a
 * reference-counted decryption module is deleted through its own hook. A recording promise and a
 * module with empty operations stand in for real ones. Promises must be settled before they leave
 * scope, so tests resolve even those they only query.
 */
#include "media/base/cdm_promise.h"

#include <memory>

#include "gtest/gtest.h"
#include "media/base/content_decryption_module.h"

namespace media {

namespace {

class TestPromise : public NewSessionCdmPromise {
 public:
  void resolve(const std::string& session_id) override {
    // Marking comes first, so a second settlement stops at the check before it can overwrite the
    // recorded outcome.
    MarkPromiseSettled();
    result = session_id;
  }
  void reject(Exception exception, uint32_t, const std::string&) override {
    MarkPromiseSettled();
    this->exception = exception;
  }

  std::string result;
  Exception exception = NOT_SUPPORTED_ERROR;
};

// Counts its destruction, which must go through DeleteOnCorrectThread().
class TestCdm : public ContentDecryptionModule {
 public:
  explicit TestCdm(int* deletions) : deletions_(deletions) {}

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

  // Counts in an int owned by the test, which can still be read once the object is gone. The count
  // is raised before the base call, and no member is touched after it.
  void DeleteOnCorrectThread() const override {
    ++*deletions_;
    ContentDecryptionModule::DeleteOnCorrectThread();
  }

 private:
  // Private, so a test cannot delete the module directly or put it on the stack; it has to go
  // through the reference count.
  ~TestCdm() override = default;

  int* const deletions_;
};

}  // namespace

TEST(CdmPromiseTest, SettledOnce) {
  TestPromise promise;
  EXPECT_EQ(CdmPromise::STRING_TYPE, promise.GetResolveParameterType());
  promise.resolve("session");
  EXPECT_EQ("session", promise.result);
  // The death statement runs in a child process, so the promise in this process stays resolved and
  // is destroyed normally.
  EXPECT_DEATH(promise.reject(CdmPromise::UNKNOWN_ERROR, 0, "late"), "!is_settled_");
}

// The numbers of the resolve kinds are fixed; holders compare them as numbers.
TEST(CdmPromiseTest, ResolveParameterTypeNumbers) {
  TestPromise string_promise;
  EXPECT_EQ(2, static_cast<int>(string_promise.GetResolveParameterType()));
  string_promise.resolve("session");

  class VoidPromise : public SimpleCdmPromise {
   public:
    void resolve() override { MarkPromiseSettled(); }
    void reject(Exception, uint32_t, const std::string&) override { MarkPromiseSettled(); }
  } void_promise;
  EXPECT_EQ(0, static_cast<int>(void_promise.GetResolveParameterType()));
  void_promise.resolve();
}

TEST(CdmPromiseDeathTest, NeverSettled) {
  // Nothing settles the promise, so its destructor's check fails at the closing brace.
  EXPECT_DEATH({ TestPromise promise; }, "is_settled_");
}

TEST(ContentDecryptionModuleTest, LastReleaseDeletesThroughTheCdm) {
  int deletions = 0;
  scoped_refptr<ContentDecryptionModule> cdm(new TestCdm(&deletions));
  EXPECT_EQ(nullptr, cdm->GetCdmContext());
  scoped_refptr<ContentDecryptionModule> second = cdm;
  // Drops one of two references; the count must stay 0 until the second goes as well.
  cdm = nullptr;
  EXPECT_EQ(0, deletions);
  second = nullptr;
  EXPECT_EQ(1, deletions);
}

}  // namespace media
