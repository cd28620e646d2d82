/*
 * Supplies the defaults: no class identifier, and an attachment callback that drops its result.
 */
#include "media/base/cdm_context.h"

namespace media {

CdmContext::CdmContext() = default;

CdmContext::~CdmContext() = default;

void* CdmContext::GetClassIdentifier() const {
  return nullptr;
}

void IgnoreCdmAttached(bool /* success */) {}

}  // namespace media
