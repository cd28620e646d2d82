#ifndef BASE_JSON_JSON_STRING_VALUE_SERIALIZER_H_
#define BASE_JSON_JSON_STRING_VALUE_SERIALIZER_H_

#include <string>

#include "base/macros.h"
#include "base/values.h"

namespace base {

// Writes values as JSON into a caller's string.
class JSONStringValueSerializer : public ValueSerializer {
 public:
  // |json_string| is not owned and may be null, in which case every
  // Serialize fails.
  explicit JSONStringValueSerializer(std::string* json_string);
  ~JSONStringValueSerializer() override;

  bool Serialize(const Value& root) override;
  // As Serialize, skipping binary values instead of failing on them.
  bool SerializeAndOmitBinaryValues(const Value& root);

  void set_pretty_print(bool new_value) { pretty_print_ = new_value; }
  bool pretty_print() const { return pretty_print_; }

 private:
  bool SerializeInternal(const Value& root, bool omit_binary_values);

  std::string* json_string_;
  bool pretty_print_;

  DISALLOW_COPY_AND_ASSIGN(JSONStringValueSerializer);
};

}  // namespace base

#endif  // BASE_JSON_JSON_STRING_VALUE_SERIALIZER_H_
