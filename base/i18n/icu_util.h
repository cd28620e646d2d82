#ifndef BASE_I18N_ICU_UTIL_H_
#define BASE_I18N_ICU_UTIL_H_

namespace base {
namespace i18n {

// The name of ICU's data file.
extern const char kIcuDataFileName[];

// Makes ICU's data usable; called once per process at start-up. A data
// file named kIcuDataFileName beside the executable is mapped and given to
// ICU; without one ICU uses the data built into the system library.
// Returns whether ICU can use its data.
bool InitializeICU();

// Lets tests call InitializeICU() more than once.
void AllowMultipleInitializeCallsForTesting();

}  // namespace i18n
}  // namespace base

#endif  // BASE_I18N_ICU_UTIL_H_
