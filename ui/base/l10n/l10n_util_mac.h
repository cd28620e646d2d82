#ifndef UI_BASE_L10N_L10N_UTIL_MAC_H_
#define UI_BASE_L10N_L10N_UTIL_MAC_H_

#import <Foundation/Foundation.h>

#include "base/strings/string16.h"

namespace l10n_util {

// A label written with Windows mnemonics as a Cocoa title: "&&" gives "&",
// a lone "&" is dropped, "..." becomes an ellipsis and a "(&X)" suffix
// goes. Autoreleased.
NSString* FixUpWindowsStyleLabel(const base::string16& label);

}  // namespace l10n_util

#endif  // UI_BASE_L10N_L10N_UTIL_MAC_H_
