/*
 * Defines the defaulted constructor and destructor of the promise base.
 */
#include "media/base/cdm_promise.h"

namespace media {

CdmPromise::CdmPromise() = default;

CdmPromise::~CdmPromise() = default;

}  // namespace media
