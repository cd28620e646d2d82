/*
 * Reports null or invalid values met while generated code writes or reads messages.
 */
#include "tether/public/cpp/bindings/lib/generated_serialization.h"

namespace tether {
namespace internal {

void ReportNullOrInvalidField(ValidationError error, const char* description) {
  // With FATAL logging off, this returns before ReportSerializationWarning, so an observer is not
  // told either.
  if (!LOG_IS_ON(FATAL))
    return;
  if (ReportSerializationWarning(error))
    return;
  LOG(FATAL) << "The outgoing message will trigger " << ValidationErrorToString(error)
             << " at the receiving side (" << description << ").";
}

bool CallSetToNullIfExists() {
  LOG(ERROR) << "A null value is received. But the Struct/Array/StringTraits "
             << "class doesn't define a SetToNull() function and therefore is "
             << "unable to deserialize the value.";
  // The constant false lets a caller return this call's result as its own failure.
  return false;
}

}  // namespace internal
}  // namespace tether
