/*
 * Builds the failed reply that TetherCdmPromise sends from reject(); it does not depend on the
 * promise's type parameters, so it can live outside the template.
 */
#include "media/tether/services/tether_cdm_promise.h"

namespace media {

tetherm::CdmPromiseResultPtr GetRejectResult(CdmPromise::Exception exception,
                                             uint32_t system_code,
                                             const std::string& error_message) {
  tetherm::CdmPromiseResultPtr cdm_promise_result = tetherm::CdmPromiseResult::New();
  cdm_promise_result->success = false;
  cdm_promise_result->exception = exception;
  cdm_promise_result->system_code = system_code;
  cdm_promise_result->error_message = error_message;
  return cdm_promise_result;
}

}  // namespace media
