/*
 * Keeps a map from CDM id to the service registered under it, and answers a lookup by asking that
 * service for its CDM at the time of the call.
 */
#include "media/tether/services/tether_cdm_service_context.h"

#include "base/logging.h"

namespace media {

TetherCdmServiceContext::TetherCdmServiceContext() : weak_ptr_factory_(this) {}

TetherCdmServiceContext::~TetherCdmServiceContext() = default;

base::WeakPtr<TetherCdmServiceContext> TetherCdmServiceContext::GetWeakPtr() {
  return weak_ptr_factory_.GetWeakPtr();
}

void TetherCdmServiceContext::RegisterCdm(int cdm_id, CdmService* cdm_service) {
  DCHECK(!cdm_services_.count(cdm_id));
  DCHECK(cdm_service);
  cdm_services_[cdm_id] = cdm_service;
}

void TetherCdmServiceContext::UnregisterCdm(int cdm_id) {
  DCHECK(cdm_services_.count(cdm_id));
  // Removes the entry alone: the service is not owned here, and its CDM lives on as long as others
  // hold references.
  cdm_services_.erase(cdm_id);
}

scoped_refptr<ContentDecryptionModule> TetherCdmServiceContext::GetCdm(int cdm_id) {
  auto it = cdm_services_.find(cdm_id);
  if (it == cdm_services_.end()) {
    LOG(ERROR) << "CDM service not found: " << cdm_id;
    return nullptr;
  }
  return it->second->GetCdm();
}

}  // namespace media
