/*
 * Maps the serializer's settings to JSONWriter option bits in SerializeInternal, where both public
 * calls meet, and has the writer fill the caller's string.
 */
#include "base/json/json_string_value_serializer.h"

#include "base/json/json_writer.h"

namespace base {

// Keeps just the pointer, so the string must stay alive for as long as Serialize may be called.
JSONStringValueSerializer::JSONStringValueSerializer(std::string* json_string)
    : json_string_(json_string), pretty_print_(false) {}

JSONStringValueSerializer::~JSONStringValueSerializer() {}

bool JSONStringValueSerializer::Serialize(const Value& root) {
  return SerializeInternal(root, false);
}

bool JSONStringValueSerializer::SerializeAndOmitBinaryValues(const Value& root) {
  return SerializeInternal(root, true);
}

bool JSONStringValueSerializer::SerializeInternal(const Value& root, bool omit_binary_values) {
  if (!json_string_)
    return false;

  // The two bits are independent and may be combined.
  int options = 0;
  if (omit_binary_values)
    options |= JSONWriter::WRITE_OMIT_BINARY_VALUES;
  if (pretty_print_)
    options |= JSONWriter::WRITE_PRETTY_PRINT;

  return JSONWriter::WriteWithOptions(root, options, json_string_);
}

}  // namespace base
