/*
 * Maps type-name pointers to consecutive small numbers and prints the mapping as a JSON object.
 * Insert() looks only at the address, so equal text at two addresses gets two numbers. The text is
 * read later, in AppendAsTraceFormat(), where it is shortened to a category or directory and
 * escaped. Each non-null pointer must therefore stay valid until the table is written.
 */
#include "base/trace_event/heap_profiler_type_name_deduplicator.h"

#include <string.h>

#include "base/json/string_escape.h"
#include "base/strings/string_piece.h"
#include "base/strings/stringprintf.h"
#include "base/trace_event/trace_event_memory_overhead.h"

namespace base {
namespace trace_event {

namespace {

// A category list keeps its first category without the "disabled" prefix;
// a source path keeps its directory, relative to the source root.
StringPiece ExtractCategoryFromTypeName(const char* type_name) {
  StringPiece result(type_name);
  size_t last_separator = result.find_last_of("\\/");

  if (last_separator == StringPiece::npos) {
    size_t first_comma_position = result.find(',');
    if (first_comma_position != StringPiece::npos)
      result = result.substr(0, first_comma_position);
    // 20 is the length of the prefix: "disabled-by-default-memory-infra,toplevel" ends up as
    // "memory-infra".
    if (result.starts_with("disabled-by-default-"))
      result.remove_prefix(20);
    return result;
  }

  result.remove_suffix(result.length() - last_separator);
  while (result.starts_with(".."))
    result.remove_prefix(3);
  return result;
}

}  // namespace

TypeNameDeduplicator::TypeNameDeduplicator() {
  type_ids_.insert(std::make_pair(nullptr, 0));
}

TypeNameDeduplicator::~TypeNameDeduplicator() {}

int TypeNameDeduplicator::Insert(const char* type_name) {
  auto result = type_ids_.insert(std::make_pair(type_name, 0));
  // The new entry is already counted, so the first real name sees size 2 and gets 1; nullptr holds
  // 0.
  if (result.second)
    result.first->second = static_cast<int>(type_ids_.size()) - 1;
  return result.first->second;
}

void TypeNameDeduplicator::AppendAsTraceFormat(std::string* out) const {
  out->append("{");
  out->append("\"0\":\"[unknown]\"");
  // nullptr sorts first, so ++ skips the entry already printed as "0".
  for (auto it = ++type_ids_.begin(); it != type_ids_.end(); ++it) {
    StringAppendF(out, ",\"%d\":", it->second);
    EscapeJSONString(ExtractCategoryFromTypeName(it->first), true, out);
  }
  out->append("}");
}

void TypeNameDeduplicator::EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) {
  size_t map_size = type_ids_.size() * sizeof(std::pair<const char*, int>);
  overhead->Add("TypeNameDeduplicator", sizeof(TypeNameDeduplicator) + map_size);
}

}  // namespace trace_event
}  // namespace base
