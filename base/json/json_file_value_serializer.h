#ifndef BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_
#define BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_

#include "base/files/file_path.h"
#include "base/macros.h"
#include "base/values.h"

namespace base {

// Writes values as pretty-printed JSON (with a final line break) into a
// file, creating or truncating it.
class JSONFileValueSerializer : public ValueSerializer {
 public:
  explicit JSONFileValueSerializer(const FilePath& json_file_path);
  ~JSONFileValueSerializer() override;

  // True only when the whole text was written.
  bool Serialize(const Value& root) override;
  // As Serialize, skipping binary values instead of failing on them.
  bool SerializeAndOmitBinaryValues(const Value& root);

 private:
  bool SerializeInternal(const Value& root, bool omit_binary_values);

  const FilePath json_file_path_;

  DISALLOW_COPY_AND_ASSIGN(JSONFileValueSerializer);
};

}  // namespace base

#endif  // BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_
