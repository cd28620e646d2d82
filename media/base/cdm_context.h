#ifndef MEDIA_BASE_CDM_CONTEXT_H_
#define MEDIA_BASE_CDM_CONTEXT_H_

#include "base/macros.h"

namespace media {

class Decryptor;

// What a content decryption module offers the media pipeline. Decoders get
// one at initialisation, null for clear streams.
class CdmContext {
 public:
  // The id of no CDM.
  static constexpr int kInvalidCdmId = 0;

  virtual ~CdmContext();

  // The decryptor, or null when the CDM has none.
  virtual Decryptor* GetDecryptor() = 0;

  // The id by which a remote CDM is found, or kInvalidCdmId.
  virtual int GetCdmId() const = 0;

  // Lets a caller recognise its own implementation; null by default.
  virtual void* GetClassIdentifier() const;

 protected:
  CdmContext();

 private:
  DISALLOW_COPY_AND_ASSIGN(CdmContext);
};

// The completion of a CDM attachment whose result nobody needs.
void IgnoreCdmAttached(bool success);

}  // namespace media

#endif  // MEDIA_BASE_CDM_CONTEXT_H_
