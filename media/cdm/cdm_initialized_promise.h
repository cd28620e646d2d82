#ifndef MEDIA_CDM_CDM_INITIALIZED_PROMISE_H_
#define MEDIA_CDM_CDM_INITIALIZED_PROMISE_H_

#include <stdint.h>

#include <string>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/cdm_factory.h"
#include "media/base/cdm_promise.h"
#include "media/base/content_decryption_module.h"

namespace media {

// Settles the creation of a CDM whose initialisation is asynchronous:
// resolving hands the CDM to |cdm_created_cb|, rejecting hands it null and
// the error message. Holds a reference to the CDM until destroyed.
class CdmInitializedPromise : public SimpleCdmPromise {
 public:
  CdmInitializedPromise(const CdmCreatedCB& cdm_created_cb,
                        const scoped_refptr<ContentDecryptionModule>& cdm);
  ~CdmInitializedPromise() override;

  void resolve() override;
  void reject(CdmPromise::Exception exception,
              uint32_t system_code,
              const std::string& error_message) override;

 private:
  const CdmCreatedCB cdm_created_cb_;
  // The creator may drop its own reference before the promise settles.
  scoped_refptr<ContentDecryptionModule> cdm_;

  DISALLOW_COPY_AND_ASSIGN(CdmInitializedPromise);
};

}  // namespace media

#endif  // MEDIA_CDM_CDM_INITIALIZED_PROMISE_H_
