#import "ui/base/l10n/l10n_util_mac.h"

#include "base/strings/sys_string_conversions_ns.h"

namespace l10n_util {

NSString* FixUpWindowsStyleLabel(const base::string16& label) {
  const base::char16 kEllipsis = 0x2026;
  base::string16 result;
  result.reserve(label.size());
  const size_t size = label.size();
  for (size_t i = 0; i < size; ++i) {
    const base::char16 c = label[i];
    if (c == '&') {
      // "&&" is a literal ampersand; a single one marks the mnemonic.
      if (i + 1 < size && label[i + 1] == '&') {
        result.push_back(c);
        ++i;
      }
    } else if (c == '.' && i + 2 < size && label[i + 1] == '.' && label[i + 2] == '.') {
      result.push_back(kEllipsis);
      i += 2;
    } else if (c == '(' && i + 3 < size && label[i + 1] == '&' && label[i + 3] == ')') {
      // A mnemonic suffix such as "(&F)" of a translated label.
      i += 3;
    } else {
      result.push_back(c);
    }
  }
  return base::SysUTF16ToNSString(result);
}

}  // namespace l10n_util
