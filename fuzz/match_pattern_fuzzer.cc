// Wildcard patterns come from switches and trace category filters.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "base/strings/pattern.h"
#include "base/strings/string_piece.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text before the first NUL is the pattern, the rest the string.
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = memchr(bytes, '\0', size);
  const size_t pattern_size = nul ? static_cast<const char*>(nul) - bytes : size;
  const base::StringPiece pattern(bytes, pattern_size);
  const base::StringPiece text = nul ? base::StringPiece(bytes + pattern_size + 1,
                                                         size - pattern_size - 1)
                                     : base::StringPiece();
  base::MatchPattern(text, pattern);
  base::MatchPattern(pattern, text);
  return 0;
}
