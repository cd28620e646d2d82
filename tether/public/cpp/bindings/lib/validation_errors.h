/*
 * Numbers the reasons a message can be refused and declares the calls that report them, along with
 * hooks that let a test watch the reports. A validator that finds a fault passes its
 * ValidationContext, one code and perhaps a description to ReportValidationError, then returns
 * false to its own caller. Code that holds a Message but no context has a separate entry point.
 * The two observers hold the latest code handed to them, and both start from
 * VALIDATION_ERROR_NONE.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_

#include <stddef.h>

#include <string>

#include "base/callback.h"
#include "base/logging.h"

namespace tether {

class Message;

namespace internal {

class ValidationContext;

// The values are written out, so a new reason can be added at the end without moving the numbers
// of the others.
enum ValidationError {
  VALIDATION_ERROR_NONE = 0,
  VALIDATION_ERROR_MISALIGNED_OBJECT = 1,
  // Covers a range the context will not grant, and also an out-of-line union whose size field is
  // wrong.
  VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE = 2,
  // Either the stated size is smaller than the header itself or it does not fit the stated
  // version.
  VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER = 3,
  VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER = 4,
  VALIDATION_ERROR_ILLEGAL_HANDLE = 5,
  VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE = 6,
  VALIDATION_ERROR_ILLEGAL_POINTER = 7,
  // Also used for an inlined union that is null where a value is required, though no pointer is
  // involved there.
  VALIDATION_ERROR_UNEXPECTED_NULL_POINTER = 8,
  VALIDATION_ERROR_ILLEGAL_INTERFACE_ID = 9,
  VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID = 10,
  VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS = 11,
  VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID = 12,
  VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD = 13,
  VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP = 14,
  VALIDATION_ERROR_UNKNOWN_UNION_TAG = 15,
  VALIDATION_ERROR_UNKNOWN_ENUM_VALUE = 16,
  VALIDATION_ERROR_DESERIALIZATION_FAILED = 17,
  VALIDATION_ERROR_MAX_RECURSION_DEPTH = 18,
};

const char* ValidationErrorToString(ValidationError error);

// Reports one error: to the test observer when one is set, otherwise to the
// log and, when the context has a message, to the core as a bad message.
void ReportValidationError(ValidationContext* context,
                           ValidationError error,
                           const char* description = nullptr);

void ReportValidationErrorForMessage(Message* message,
                                     ValidationError error,
                                     const char* description = nullptr);

// True when a test observer took the warning; otherwise the sender fails.
bool ReportSerializationWarning(ValidationError error);

// The two numbers are both size_t, so swapped arguments compile without complaint: the array's
// size comes first, then the index.
std::string MakeMessageWithArrayIndex(const char* message, size_t size, size_t index);
std::string MakeMessageWithExpectedArraySize(const char* message, size_t size, size_t expected);

// Test hooks; at most one of each at a time.
class ValidationErrorObserverForTesting {
 public:
  explicit ValidationErrorObserverForTesting(const base::Closure& callback);
  ValidationErrorObserverForTesting(const ValidationErrorObserverForTesting&) = delete;
  ValidationErrorObserverForTesting& operator=(const ValidationErrorObserverForTesting&) = delete;
  ~ValidationErrorObserverForTesting();

  ValidationError last_error() const { return last_error_; }
  // Stores the code before running the callback, so the callback can already read it through
  // last_error(). A later error overwrites an earlier one.
  void set_last_error(ValidationError error) {
    last_error_ = error;
    callback_.Run();
  }

 private:
  ValidationError last_error_ = VALIDATION_ERROR_NONE;
  base::Closure callback_;
};

class SerializationWarningObserverForTesting {
 public:
  SerializationWarningObserverForTesting();
  SerializationWarningObserverForTesting(const SerializationWarningObserverForTesting&) = delete;
  SerializationWarningObserverForTesting& operator=(
      const SerializationWarningObserverForTesting&) = delete;
  ~SerializationWarningObserverForTesting();

  ValidationError last_warning() const { return last_warning_; }
  // Unlike the error observer this has no callback; a test reads last_warning() afterwards.
  void set_last_warning(ValidationError error) { last_warning_ = error; }

 private:
  ValidationError last_warning_ = VALIDATION_ERROR_NONE;
};

// Keeps validation errors out of the log for its lifetime.
class ScopedSuppressValidationErrorLoggingForTests {
 public:
  ScopedSuppressValidationErrorLoggingForTests();
  ScopedSuppressValidationErrorLoggingForTests(
      const ScopedSuppressValidationErrorLoggingForTests&) = delete;
  ScopedSuppressValidationErrorLoggingForTests& operator=(
      const ScopedSuppressValidationErrorLoggingForTests&) = delete;
  ~ScopedSuppressValidationErrorLoggingForTests();

 private:
  const bool was_suppressed_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_
