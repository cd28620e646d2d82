#ifndef BASE_LOCATION_H_
#define BASE_LOCATION_H_

#include <string>

namespace tracked_objects {

// The place in the source a task was posted from. The strings are static
// and identified by address, never compared by content.
class Location {
 public:
  Location(const char* function_name,
           const char* file_name,
           int line_number,
           const void* program_counter);

  // "Unknown" function and file, line -1, no program counter.
  Location();

  Location(const Location& other) = default;
  Location& operator=(const Location& other) = default;

  // Same place: same function, file and line (by address).
  bool operator==(const Location& other) const {
    return line_number_ == other.line_number_ && file_name_ == other.file_name_ &&
           function_name_ == other.function_name_;
  }
  bool operator!=(const Location& other) const { return !(*this == other); }

  // An arbitrary but stable order, for keys of ordered containers.
  bool operator<(const Location& other) const {
    if (line_number_ != other.line_number_)
      return line_number_ < other.line_number_;
    if (file_name_ != other.file_name_)
      return file_name_ < other.file_name_;
    return function_name_ < other.function_name_;
  }

  const char* function_name() const { return function_name_; }
  const char* file_name() const { return file_name_; }
  int line_number() const { return line_number_; }
  const void* program_counter() const { return program_counter_; }

  // "function@file:line".
  std::string ToString() const;

  // Appends "file[line] " (the word "line" in place of the file name when
  // it is not displayed) and then, if asked, the function name made safe
  // for HTML and a blank.
  void Write(bool display_filename, bool display_function_name, std::string* output) const;

 private:
  const char* function_name_;
  const char* file_name_;
  int line_number_;
  const void* program_counter_;
};

// The address in the caller just after the call.
const void* GetProgramCounter();

}  // namespace tracked_objects

#define FROM_HERE FROM_HERE_WITH_EXPLICIT_FUNCTION(__func__)

#define FROM_HERE_WITH_EXPLICIT_FUNCTION(function_name)                        \
  ::tracked_objects::Location(function_name, __FILE__, __LINE__, \
                              ::tracked_objects::GetProgramCounter())

#endif  // BASE_LOCATION_H_
