#ifndef MEDIA_TETHER_SERVICES_TETHER_CDM_SERVICE_CONTEXT_H_
#define MEDIA_TETHER_SERVICES_TETHER_CDM_SERVICE_CONTEXT_H_

#include <map>

#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/content_decryption_module.h"

namespace media {

// The CDMs that the CDM services of a process have created, by CDM id, so
// that other services (renderer, audio decoder) can find one by the id a
// client names. Services hold it by weak pointer: it may go first.
class TetherCdmServiceContext {
 public:
  // What the registry asks of a registered CDM service.
  class CdmService {
   public:
    // The service's CDM; null before it made one.
    virtual scoped_refptr<ContentDecryptionModule> GetCdm() = 0;

   protected:
    virtual ~CdmService() = default;
  };

  TetherCdmServiceContext();
  TetherCdmServiceContext(const TetherCdmServiceContext&) = delete;
  TetherCdmServiceContext& operator=(const TetherCdmServiceContext&) = delete;
  ~TetherCdmServiceContext();

  base::WeakPtr<TetherCdmServiceContext> GetWeakPtr();

  // Ids come from the services' own counter and are never reused; a
  // service unregisters before it goes.
  void RegisterCdm(int cdm_id, CdmService* cdm_service);
  void UnregisterCdm(int cdm_id);

  // Null, after an error log line, for an id no service holds: the id comes
  // from a peer.
  scoped_refptr<ContentDecryptionModule> GetCdm(int cdm_id);

 private:
  std::map<int, CdmService*> cdm_services_;
  base::WeakPtrFactory<TetherCdmServiceContext> weak_ptr_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_CDM_SERVICE_CONTEXT_H_
