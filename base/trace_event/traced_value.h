#ifndef BASE_TRACE_EVENT_TRACED_VALUE_H_
#define BASE_TRACE_EVENT_TRACED_VALUE_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "base/pickle.h"
#include "base/strings/string_piece.h"
#include "base/trace_event/trace_event_impl.h"

namespace base {

class Value;

namespace trace_event {

// A structured trace argument: dictionaries, lists and scalars recorded as
// a flat stream of typed records and turned into JSON only at flush time.
// The outermost container is an implicit dictionary.
class TracedValue : public ConvertableToTraceFormat {
 public:
  TracedValue();
  ~TracedValue() override;

  void EndDictionary();
  void EndArray();

  // Keys are copied, so any string will do.
  void SetInteger(const char* name, int value);
  void SetDouble(const char* name, double value);
  void SetBoolean(const char* name, bool value);
  void SetString(const char* name, StringPiece value);
  void BeginDictionary(const char* name);
  void BeginArray(const char* name);

  void AppendInteger(int value);
  void AppendDouble(double value);
  void AppendBoolean(bool value);
  void AppendString(StringPiece value);
  void BeginArray();
  void BeginDictionary();

  std::unique_ptr<Value> ToBaseValue() const;

  // ConvertableToTraceFormat:
  void AppendAsTraceFormat(std::string* out) const override;
  void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) override;

 private:
  void WriteKeyName(const char* name);

  Pickle pickle_;

  DISALLOW_COPY_AND_ASSIGN(TracedValue);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACED_VALUE_H_
