/*
 * Passes text to one parser, created without options and reused by each ReadToValue call.
 */
#include "base/json/json_reader.h"

#include "base/json/json_parser.h"
#include "base/values.h"

namespace base {

JSONReader::JSONReader() : parser_(new internal::JSONParser(0)) {}

// Defined here because unique_ptr needs the complete JSONParser type to delete it.
JSONReader::~JSONReader() {}

std::unique_ptr<Value> JSONReader::ReadToValue(StringPiece json) {
  return parser_->Parse(json);
}

}  // namespace base
