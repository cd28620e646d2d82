/*
 * Turns validation failures into log lines and bad-message notifications, and gives tests hooks to
 * intercept them. An error goes to the registered observer if there is one; otherwise it is
 * logged, unless suppressed, and passed to the context's message if it has one. Serialization
 * warnings go to their own observer or are just declined. The hooks are file-wide globals which
 * scoped objects set on construction and reset on destruction, so their lifetimes decide where
 * reports go.
 */
#include "tether/public/cpp/bindings/lib/validation_errors.h"

#include "base/strings/stringprintf.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/message.h"

namespace tether {
namespace internal {

namespace {

// Not owned: each observer stores its own address here and clears it when destroyed.
ValidationErrorObserverForTesting* g_validation_error_observer = nullptr;
SerializationWarningObserverForTesting* g_serialization_warning_observer = nullptr;
bool g_suppress_logging = false;

}  // namespace

// Returns string literals, so the result stays valid for the whole program and must not be freed.
const char* ValidationErrorToString(ValidationError error) {
  switch (error) {
    case VALIDATION_ERROR_NONE:
      return "VALIDATION_ERROR_NONE";
    case VALIDATION_ERROR_MISALIGNED_OBJECT:
      return "VALIDATION_ERROR_MISALIGNED_OBJECT";
    case VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE:
      return "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE";
    case VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER:
      return "VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER";
    case VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER:
      return "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER";
    case VALIDATION_ERROR_ILLEGAL_HANDLE:
      return "VALIDATION_ERROR_ILLEGAL_HANDLE";
    case VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE:
      return "VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE";
    case VALIDATION_ERROR_ILLEGAL_POINTER:
      return "VALIDATION_ERROR_ILLEGAL_POINTER";
    case VALIDATION_ERROR_UNEXPECTED_NULL_POINTER:
      return "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER";
    case VALIDATION_ERROR_ILLEGAL_INTERFACE_ID:
      return "VALIDATION_ERROR_ILLEGAL_INTERFACE_ID";
    case VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID:
      return "VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID";
    case VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS:
      return "VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS";
    case VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID:
      return "VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID";
    case VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD:
      return "VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD";
    case VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP:
      return "VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP";
    case VALIDATION_ERROR_UNKNOWN_UNION_TAG:
      return "VALIDATION_ERROR_UNKNOWN_UNION_TAG";
    case VALIDATION_ERROR_UNKNOWN_ENUM_VALUE:
      return "VALIDATION_ERROR_UNKNOWN_ENUM_VALUE";
    case VALIDATION_ERROR_DESERIALIZATION_FAILED:
      return "VALIDATION_ERROR_DESERIALIZATION_FAILED";
    case VALIDATION_ERROR_MAX_RECURSION_DEPTH:
      return "VALIDATION_ERROR_MAX_RECURSION_DEPTH";
  }
  // Reached only by a value that matches no case. Without a default label, compilers that check
  // enum switches can point out an enumerator left out above.
  return "Unknown error";
}

void ReportValidationError(ValidationContext* context,
                           ValidationError error,
                           const char* description) {
  // An observer replaces normal reporting entirely: nothing is logged, the message is not
  // notified, and the context is not even read.
  if (g_validation_error_observer) {
    g_validation_error_observer->set_last_error(error);
    return;
  }

  // Only a null description takes the shorter form; an empty one still prints its parentheses.
  if (description) {
    if (!g_suppress_logging)
      LOG(ERROR) << "Invalid message: " << ValidationErrorToString(error) << " (" << description
                 << ")";
    // Suppression covers the log alone, so the message is notified either way. The context may
    // have no message, in which case the log line is the only report.
    if (context->message()) {
      context->message()->NotifyBadMessage(base::StringPrintf(
          "Validation failed for %s [%s (%s)]", context->description().as_string().c_str(),
          ValidationErrorToString(error), description));
    }
  } else {
    if (!g_suppress_logging)
      LOG(ERROR) << "Invalid message: " << ValidationErrorToString(error);
    if (context->message()) {
      context->message()->NotifyBadMessage(base::StringPrintf(
          "Validation failed for %s [%s]", context->description().as_string().c_str(),
          ValidationErrorToString(error)));
    }
  }
}

// For callers that have a message but no validation under way. The temporary context has no bytes
// or handles to claim and exists only to carry the message. The description travels as the
// context's own, so it appears after "Validation failed for" in the notification.
void ReportValidationErrorForMessage(Message* message,
                                     ValidationError error,
                                     const char* description) {
  ValidationContext validation_context(nullptr, 0, 0, 0, message, description);
  ReportValidationError(&validation_context, error);
}

// Returns true only if an observer took the warning. False tells the caller that nobody was
// listening, and nothing is logged here.
bool ReportSerializationWarning(ValidationError error) {
  if (g_serialization_warning_observer) {
    g_serialization_warning_observer->set_last_warning(error);
    return true;
  }
  return false;
}

// For example, "null element" with size 4 and index 2 gives "null element: array size - 4; index -
// 2".
std::string MakeMessageWithArrayIndex(const char* message, size_t size, size_t index) {
  return base::StringPrintf("%s: array size - %zu; index - %zu", message, size, index);
}

std::string MakeMessageWithExpectedArraySize(const char* message, size_t size, size_t expected) {
  return base::StringPrintf("%s: array size - %zu; expected size - %zu", message, size, expected);
}

// Only one observer may exist at a time; a second would overwrite the first's registration, hence
// the check before the assignment.
ValidationErrorObserverForTesting::ValidationErrorObserverForTesting(const base::Closure& callback)
    : callback_(callback) {
  DCHECK(!g_validation_error_observer);
  g_validation_error_observer = this;
}

// Normal logging and notification resume from here on.
ValidationErrorObserverForTesting::~ValidationErrorObserverForTesting() {
  DCHECK(g_validation_error_observer == this);
  g_validation_error_observer = nullptr;
}

// Registered separately from the error observer, so a test can hold one of each at the same time.
SerializationWarningObserverForTesting::SerializationWarningObserverForTesting() {
  DCHECK(!g_serialization_warning_observer);
  g_serialization_warning_observer = this;
}

SerializationWarningObserverForTesting::~SerializationWarningObserverForTesting() {
  DCHECK(g_serialization_warning_observer == this);
  g_serialization_warning_observer = nullptr;
}

// Remembers the earlier setting so that scopes can nest. An outer scope saves false and an inner
// one saves true; when the inner ends, logging stays suppressed, and only the outer turns it back
// on. This needs scopes to end in reverse order of creation.
ScopedSuppressValidationErrorLoggingForTests::ScopedSuppressValidationErrorLoggingForTests()
    : was_suppressed_(g_suppress_logging) {
  g_suppress_logging = true;
}

ScopedSuppressValidationErrorLoggingForTests::~ScopedSuppressValidationErrorLoggingForTests() {
  g_suppress_logging = was_suppressed_;
}

}  // namespace internal
}  // namespace tether
