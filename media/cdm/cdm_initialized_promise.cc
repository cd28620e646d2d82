/*
 * Turns the end of a CDM's asynchronous setup into a single run of the creation callback, whether
 * the promise is resolved, rejected or destroyed unsettled.
 */
#include "media/cdm/cdm_initialized_promise.h"

namespace media {

CdmInitializedPromise::CdmInitializedPromise(const CdmCreatedCB& cdm_created_cb,
                                             const scoped_refptr<ContentDecryptionModule>& cdm)
    : cdm_created_cb_(cdm_created_cb), cdm_(cdm) {}

CdmInitializedPromise::~CdmInitializedPromise() {
  // Done here because in a base destructor |cdm_created_cb_| and this class's reject() would
  // already be gone.
  if (!IsPromiseSettled())
    RejectPromiseOnDestruction();
}

void CdmInitializedPromise::resolve() {
  MarkPromiseSettled();
  cdm_created_cb_.Run(cdm_, "");
}

void CdmInitializedPromise::reject(CdmPromise::Exception /* exception */,
                                   uint32_t /* system_code */,
                                   const std::string& error_message) {
  MarkPromiseSettled();
  cdm_created_cb_.Run(nullptr, error_message);
}

}  // namespace media
