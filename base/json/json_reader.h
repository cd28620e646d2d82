#ifndef BASE_JSON_JSON_READER_H_
#define BASE_JSON_JSON_READER_H_

#include <memory>

#include "base/macros.h"
#include "base/strings/string_piece.h"

namespace base {

class Value;

namespace internal {
class JSONParser;
}

// Turns JSON text into a Value tree. Beyond RFC JSON it accepts comments,
// a leading byte-order mark and the escapes \x, \v and \/; nesting deeper
// than 199 containers is refused. Safe for untrusted input.
class JSONReader {
 public:
  JSONReader();
  ~JSONReader();

  // Null on failure.
  std::unique_ptr<Value> ReadToValue(StringPiece json);

 private:
  std::unique_ptr<internal::JSONParser> parser_;

  DISALLOW_COPY_AND_ASSIGN(JSONReader);
};

}  // namespace base

#endif  // BASE_JSON_JSON_READER_H_
