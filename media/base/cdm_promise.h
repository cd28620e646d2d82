#ifndef MEDIA_BASE_CDM_PROMISE_H_
#define MEDIA_BASE_CDM_PROMISE_H_

#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "base/macros.h"

namespace media {

// The answer to one asynchronous request to a content decryption module:
// settled exactly once, by resolve() or reject().
class CdmPromise {
 public:
  // Why a promise was rejected. The values travel over IPC and the remoting
  // wire format.
  enum Exception {
    NOT_SUPPORTED_ERROR,
    INVALID_STATE_ERROR,
    INVALID_ACCESS_ERROR,
    QUOTA_EXCEEDED_ERROR,
    UNKNOWN_ERROR,
    CLIENT_ERROR,
    OUTPUT_ERROR,
    EXCEPTION_MAX = OUTPUT_ERROR
  };

  // What resolve() takes, so that holders of a CdmPromise* can tell the
  // kinds apart. The numbers are fixed: 1 is not used.
  enum ResolveParameterType {
    VOID_TYPE = 0,
    STRING_TYPE = 2,
  };

  CdmPromise();
  virtual ~CdmPromise();

  // |system_code| is the CDM's own error code, 0 when there is none.
  virtual void reject(Exception exception,
                      uint32_t system_code,
                      const std::string& error_message) = 0;

  virtual ResolveParameterType GetResolveParameterType() const = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(CdmPromise);
};

namespace internal {

template <typename... T>
struct CdmPromiseTraits {};

template <>
struct CdmPromiseTraits<> {
  static const CdmPromise::ResolveParameterType kType = CdmPromise::VOID_TYPE;
};

template <>
struct CdmPromiseTraits<std::string> {
  static const CdmPromise::ResolveParameterType kType = CdmPromise::STRING_TYPE;
};

}  // namespace internal

// A promise resolved with values of types T...; it must be settled before
// it is destroyed.
template <typename... T>
class CdmPromiseTemplate : public CdmPromise {
 public:
  CdmPromiseTemplate() : is_settled_(false) {}

  virtual ~CdmPromiseTemplate() { DCHECK(is_settled_); }

  virtual void resolve(const T&... result) = 0;

  ResolveParameterType GetResolveParameterType() const final {
    return internal::CdmPromiseTraits<T...>::kType;
  }

 protected:
  bool IsPromiseSettled() const { return is_settled_; }

  // Called by every implementation of resolve() and reject().
  void MarkPromiseSettled() {
    DCHECK(!is_settled_);
    is_settled_ = true;
  }

  // For destructors of implementations that may go unsettled: rejects
  // through reject(), so the holder of the callbacks still hears an answer.
  void RejectPromiseOnDestruction() {
    DCHECK(!is_settled_);
    static const char kMessage[] = "Unfulfilled promise rejected automatically during destruction.";
    DVLOG(1) << kMessage;
    reject(INVALID_STATE_ERROR, 0, kMessage);
    DCHECK(is_settled_);
  }

 private:
  bool is_settled_;

  DISALLOW_COPY_AND_ASSIGN(CdmPromiseTemplate);
};

typedef CdmPromiseTemplate<> SimpleCdmPromise;
typedef CdmPromiseTemplate<std::string> NewSessionCdmPromise;

}  // namespace media

#endif  // MEDIA_BASE_CDM_PROMISE_H_
