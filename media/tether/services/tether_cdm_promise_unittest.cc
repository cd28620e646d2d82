/*
 * Checks that a TetherCdmPromise runs its callback exactly once, whether it is resolved, rejected
 * or dropped. One table of cases drives both the form without a value and the one with a string.
 * Each test settles a promise, destroys it and only then compares what the callback stored in a
 * Reply.
 */
#include "media/tether/services/tether_cdm_promise.h"

#include <memory>
#include <string>

#include "base/bind.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// Has to match word for word the message a promise gives when it rejects itself on destruction.
constexpr char kDestructionMessage[] =
    "Unfulfilled promise rejected automatically during destruction.";

struct Reply {
  int runs = 0;
  bool success = false;
  CdmPromise::Exception exception = CdmPromise::NOT_SUPPORTED_ERROR;
  uint32_t system_code = 0;
  std::string error_message;
  std::string session_id;
};

// The callback holds a bare pointer to the reply, which must therefore outlive the promise, since
// destroying the promise may run it.
void Record(Reply* reply, tetherm::CdmPromiseResultPtr result) {
  ++reply->runs;
  reply->success = result->success;
  reply->exception = result->exception;
  reply->system_code = result->system_code;
  reply->error_message = result->error_message;
}

void RecordWithSessionId(Reply* reply,
                         tetherm::CdmPromiseResultPtr result,
                         const std::string& session_id) {
  Record(reply, std::move(result));
  reply->session_id = session_id;
}

// kDrop matches neither branch in the tests, so the promise is destroyed unsettled.
enum class Settle { kResolve, kReject, kDrop };

struct Case {
  Settle settle;
  bool success;
  // Resolving sets only the success flag, so that case expects the values a new CdmPromiseResult
  // starts with.
  CdmPromise::Exception exception;
  uint32_t system_code;
  const char* error_message;
  // Empty for the failures, because reject() passes a default-made value in place of a result.
  const char* session_id;  // what the string form passes
};

// Each way of settling answers exactly once, and destroying a settled
// promise sends nothing more.
const Case kCases[] = {
    {Settle::kResolve, true, CdmPromise::NOT_SUPPORTED_ERROR, 0, "", "session-7"},
    {Settle::kReject, false, CdmPromise::QUOTA_EXCEEDED_ERROR, 42, "no room", ""},
    {Settle::kDrop, false, CdmPromise::INVALID_STATE_ERROR, 0, kDestructionMessage, ""},
};

void ExpectReply(const Case& c, const Reply& reply, bool with_session_id) {
  EXPECT_EQ(1, reply.runs);
  EXPECT_EQ(c.success, reply.success);
  EXPECT_EQ(c.exception, reply.exception);
  EXPECT_EQ(c.system_code, reply.system_code);
  EXPECT_EQ(c.error_message, reply.error_message);
  // Record() gets no session id, so the table's "session-7" can be compared only for the string
  // form.
  if (with_session_id) {
    EXPECT_EQ(c.session_id, reply.session_id);
  }
}

TEST(TetherCdmPromiseTest, SimplePromiseAnswersOnce) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.settle));
    Reply reply;
    auto promise = std::make_unique<TetherCdmPromise<>>(base::Bind(&Record, &reply));
    if (c.settle == Settle::kResolve)
      promise->resolve();
    else if (c.settle == Settle::kReject)
      promise->reject(c.exception, c.system_code, c.error_message);
    // Must come before the check: it brings the answer for kDrop, and would expose a second run
    // for the other two.
    promise.reset();
    ExpectReply(c, reply, false);
  }
}

TEST(TetherCdmPromiseTest, SessionPromiseAnswersOnceWithItsSessionId) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.settle));
    Reply reply;
    auto promise = std::make_unique<TetherCdmPromise<std::string>>(
        base::Bind(&RecordWithSessionId, &reply));
    // The type is derived from the template argument.
    EXPECT_EQ(CdmPromise::STRING_TYPE, promise->GetResolveParameterType());
    if (c.settle == Settle::kResolve)
      promise->resolve(c.session_id);
    else if (c.settle == Settle::kReject)
      promise->reject(c.exception, c.system_code, c.error_message);
    promise.reset();
    ExpectReply(c, reply, true);
  }
}

}  // namespace

}  // namespace media
