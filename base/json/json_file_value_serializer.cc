/*
 * Builds the whole JSON text in memory and then writes it with one call, so a value that fails to
 * serialize leaves an existing file untouched. Both public methods share SerializeInternal() and
 * differ only in its flag for binary values.
 */
#include "base/json/json_file_value_serializer.h"

#include <limits>
#include <string>

#include "base/files/file_util.h"
#include "base/json/json_string_value_serializer.h"

namespace base {

JSONFileValueSerializer::JSONFileValueSerializer(const FilePath& json_file_path)
    : json_file_path_(json_file_path) {}

JSONFileValueSerializer::~JSONFileValueSerializer() {}

bool JSONFileValueSerializer::Serialize(const Value& root) {
  return SerializeInternal(root, false);
}

bool JSONFileValueSerializer::SerializeAndOmitBinaryValues(const Value& root) {
  return SerializeInternal(root, true);
}

bool JSONFileValueSerializer::SerializeInternal(const Value& root, bool omit_binary_values) {
  std::string json_string;
  JSONStringValueSerializer serializer(&json_string);
  serializer.set_pretty_print(true);
  const bool result = omit_binary_values ? serializer.SerializeAndOmitBinaryValues(root)
                                         : serializer.Serialize(root);
  if (!result)
    return false;

  // WriteFile takes an int count.
  if (json_string.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;
  const int data_size = static_cast<int>(json_string.size());
  // A failed or short write gives a different count and so returns false; by then the old content
  // may already be gone.
  return WriteFile(json_file_path_, json_string.data(), data_size) == data_size;
}

}  // namespace base
