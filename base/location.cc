/*
 * Records a place in the source and renders it as text, plainly in ToString and with angle
 * brackets escaped for HTML in Write.
 */
#include "base/location.h"

#include "base/compiler_specific.h"
#include "base/strings/stringprintf.h"

namespace tracked_objects {

// Keeps the pointers without copying the strings, which must outlive this object and its copies.
Location::Location(const char* function_name,
                   const char* file_name,
                   int line_number,
                   const void* program_counter)
    : function_name_(function_name),
      file_name_(file_name),
      line_number_(line_number),
      program_counter_(program_counter) {}

Location::Location() : Location("Unknown", "Unknown", -1, nullptr) {}

std::string Location::ToString() const {
  return std::string(function_name_) + "@" + file_name_ + ":" + std::to_string(line_number_);
}

void Location::Write(bool display_filename,
                     bool display_function_name,
                     std::string* output) const {
  base::StringAppendF(output, "%s[%d] ", display_filename ? file_name_ : "line",
                      line_number_);

  if (display_function_name) {
    for (const char* p = function_name_; *p; ++p) {
      switch (*p) {
        case '<':
          output->append("&lt;");
          break;
        case '>':
          output->append("&gt;");
          break;
        default:
          output->push_back(*p);
          break;
      }
    }
    output->push_back(' ');
  }
}

// Must not be inlined: it would then yield the caller's own return address instead of a point
// inside the caller.
NOINLINE const void* GetProgramCounter() {
  return __builtin_extract_return_addr(__builtin_return_address(0));
}

}  // namespace tracked_objects
