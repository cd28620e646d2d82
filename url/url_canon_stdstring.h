#ifndef URL_URL_CANON_STDSTRING_H_
#define URL_URL_CANON_STDSTRING_H_

#include <string>

#include "base/macros.h"
#include "url/url_canon.h"

namespace url {

// Writes straight into a caller's string, after its current contents. Call
// Complete() once after writing and before reading the string: until then
// the string may hold unused capacity beyond what was written.
class StdStringCanonOutput : public CanonOutput {
 public:
  explicit StdStringCanonOutput(std::string* str);
  ~StdStringCanonOutput() override;

  // Trims the string to what was written.
  void Complete();

  void Resize(int sz) override;

 private:
  std::string* str_;

  DISALLOW_COPY_AND_ASSIGN(StdStringCanonOutput);
};

}  // namespace url

#endif  // URL_URL_CANON_STDSTRING_H_
