/*
 * Gives the defaults: no CdmContext, and a last release that passes through the traits to a
 * virtual call, which deletes on the calling thread.
 */
#include "media/base/content_decryption_module.h"

namespace media {

ContentDecryptionModule::ContentDecryptionModule() = default;

ContentDecryptionModule::~ContentDecryptionModule() = default;

CdmContext* ContentDecryptionModule::GetCdmContext() {
  return nullptr;
}

void ContentDecryptionModule::DeleteOnCorrectThread() const {
  delete this;
}

// static
void ContentDecryptionModuleTraits::Destruct(const ContentDecryptionModule* cdm) {
  cdm->DeleteOnCorrectThread();
}

}  // namespace media
