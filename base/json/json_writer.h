#ifndef BASE_JSON_JSON_WRITER_H_
#define BASE_JSON_JSON_WRITER_H_

#include <stddef.h>

#include <string>

#include "base/macros.h"

namespace base {

class Value;

// Prints a Value tree as JSON, compact or pretty-printed. Dictionary keys
// come out in ascending byte order.
class JSONWriter {
 public:
  enum Options {
    // Binary values inside containers are skipped (entry and all) and a
    // binary root writes nothing, without failing.
    WRITE_OMIT_BINARY_VALUES = 1 << 0,

    // A double with an integral value that fits in 64 bits is written as an
    // integer (it then reads back as an integer or a double by size).
    WRITE_INTEGRAL_DOUBLES_AS_INTEGERS = 1 << 1,

    // Spaces, line breaks, 3-space indentation per dictionary level and a
    // final line break.
    WRITE_PRETTY_PRINT = 1 << 2,
  };

  // Writes compactly into |json| (cleared first). False when some value
  // could not be written (a binary value); everything else is written.
  static bool Write(const Value& node, std::string* json);
  static bool WriteWithOptions(const Value& node, int options, std::string* json);

 private:
  JSONWriter(int options, std::string* json);

  bool BuildJSONString(const Value& node, size_t depth);
  void IndentLine(size_t depth);

  const bool omit_binary_values_;
  const bool omit_double_type_preservation_;
  const bool pretty_print_;

  std::string* json_string_;

  DISALLOW_COPY_AND_ASSIGN(JSONWriter);
};

}  // namespace base

#endif  // BASE_JSON_JSON_WRITER_H_
