// Licence responses and key sets arrive as JSON from outside.

#include <stddef.h>
#include <stdint.h>

#include <string.h>

#include <memory>
#include <string>

#include "base/json/json_parser.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exactly sized copy, so that a sanitizer sees any read past the end.
  std::unique_ptr<char[]> input(new char[size ? size : 1]);
  if (size)
    memcpy(input.get(), data, size);

  using base::internal::JSONParser;
  for (int options : {0, JSONParser::OPTION_ALLOW_TRAILING_COMMAS |
                             JSONParser::OPTION_REPLACE_INVALID_CHARACTERS}) {
    JSONParser parser(options);
    std::unique_ptr<base::Value> value = parser.Parse(base::StringPiece(input.get(), size));
    if (!value)
      continue;

    // What was read writes as JSON that reads back to the same tree.
    std::string written;
    CHECK(base::JSONWriter::Write(*value, &written));
    JSONParser reparser(0);
    std::unique_ptr<base::Value> reread = reparser.Parse(written);
    CHECK(reread);
    std::string rewritten;
    CHECK(base::JSONWriter::Write(*reread, &rewritten));
    CHECK_EQ(written, rewritten);
  }
  return 0;
}
