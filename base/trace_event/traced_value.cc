/*
 * Records nested dictionaries, lists and scalars as one flat pickle of tagged records and rebuilds
 * them as a Value tree when output is wanted. A writer puts down a one-byte marker, then the
 * payload if there is one, then the key if the item is named. ToBaseValue replays the stream in
 * that order with a stack of open containers, and AppendAsTraceFormat renders the tree as JSON.
 * Writers do not check nesting, so callers must balance Begin and End calls, using named calls
 * inside dictionaries and unnamed ones inside lists.
 */
#include "base/trace_event/traced_value.h"

#include <utility>
#include <vector>

#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/trace_event/trace_event_memory_overhead.h"
#include "base/values.h"

namespace base {
namespace trace_event {

namespace {

const char kTypeStartDict = '{';
const char kTypeEndDict = '}';
const char kTypeStartArray = '[';
const char kTypeEndArray = ']';
const char kTypeBool = 'b';
const char kTypeInt = 'i';
const char kTypeDouble = 'd';
const char kTypeString = 's';

// Keys are always copied into the stream: a key's memory may be gone by
// the time the trace is flushed.
const char kTypeKey = 's';

void WriteMarker(Pickle* pickle, char marker) {
  pickle->WriteBytes(&marker, 1);
}

// Returns false once the stream is exhausted, which is how the loop in ToBaseValue ends.
bool ReadMarker(PickleIterator* it, char* marker) {
  const char* data;
  if (!it->ReadBytes(&data, 1))
    return false;
  *marker = *data;
  return true;
}

// Call this only after the payload has been read, since the key is the last part of a named
// record. A stream that ends before the key fails the CHECK.
std::string ReadKeyName(PickleIterator* it) {
  char marker = 0;
  bool res = ReadMarker(it, &marker);
  CHECK(res);
  std::string key;
  if (marker == kTypeKey) {
    res = it->ReadString(&key);
    CHECK(res);
  }
  return key;
}

}  // namespace

TracedValue::TracedValue() {}

TracedValue::~TracedValue() {}

// Keys share their marker with string values, so only position tells them apart. A named call made
// inside a list would replay its key as an extra string element.
void TracedValue::WriteKeyName(const char* name) {
  WriteMarker(&pickle_, kTypeKey);
  pickle_.WriteString(name);
}

// SetInteger("a", 2) records the marker 'i', the int 2, the marker 's' and then the string "a".
void TracedValue::SetInteger(const char* name, int value) {
  WriteMarker(&pickle_, kTypeInt);
  pickle_.WriteInt(value);
  WriteKeyName(name);
}

void TracedValue::SetDouble(const char* name, double value) {
  WriteMarker(&pickle_, kTypeDouble);
  pickle_.WriteDouble(value);
  WriteKeyName(name);
}

void TracedValue::SetBoolean(const char* name, bool value) {
  WriteMarker(&pickle_, kTypeBool);
  pickle_.WriteBool(value);
  WriteKeyName(name);
}

void TracedValue::SetString(const char* name, StringPiece value) {
  WriteMarker(&pickle_, kTypeString);
  pickle_.WriteString(value);
  WriteKeyName(name);
}

void TracedValue::BeginDictionary(const char* name) {
  WriteMarker(&pickle_, kTypeStartDict);
  WriteKeyName(name);
}

void TracedValue::BeginArray(const char* name) {
  WriteMarker(&pickle_, kTypeStartArray);
  WriteKeyName(name);
}

void TracedValue::AppendInteger(int value) {
  WriteMarker(&pickle_, kTypeInt);
  pickle_.WriteInt(value);
}

void TracedValue::AppendDouble(double value) {
  WriteMarker(&pickle_, kTypeDouble);
  pickle_.WriteDouble(value);
}

void TracedValue::AppendBoolean(bool value) {
  WriteMarker(&pickle_, kTypeBool);
  pickle_.WriteBool(value);
}

void TracedValue::AppendString(StringPiece value) {
  WriteMarker(&pickle_, kTypeString);
  pickle_.WriteString(value);
}

void TracedValue::BeginArray() {
  WriteMarker(&pickle_, kTypeStartArray);
}

void TracedValue::BeginDictionary() {
  WriteMarker(&pickle_, kTypeStartDict);
}

void TracedValue::EndDictionary() {
  WriteMarker(&pickle_, kTypeEndDict);
}

void TracedValue::EndArray() {
  WriteMarker(&pickle_, kTypeEndArray);
}

std::unique_ptr<Value> TracedValue::ToBaseValue() const {
  std::unique_ptr<DictionaryValue> root(new DictionaryValue);
  // Exactly one of cur_dict and cur_list is set at a time, naming the open container; stack holds
  // its ancestors, innermost last. All of these are borrowed pointers into the tree that root
  // owns.
  DictionaryValue* cur_dict = root.get();
  ListValue* cur_list = nullptr;
  std::vector<Value*> stack;
  PickleIterator it(pickle_);
  char marker = 0;

  while (ReadMarker(&it, &marker)) {
    DCHECK((cur_dict && !cur_list) || (cur_list && !cur_dict));
    switch (marker) {
      case kTypeStartDict: {
        std::unique_ptr<DictionaryValue> new_dict(new DictionaryValue);
        // Taken before ownership moves to the parent: new_dict is null afterwards, yet later
        // records must still reach the child.
        DictionaryValue* raw = new_dict.get();
        if (cur_dict) {
          // Without path expansion a key such as "a.b" stays one key instead of becoming nested
          // dictionaries.
          cur_dict->SetWithoutPathExpansion(ReadKeyName(&it), std::move(new_dict));
          stack.push_back(cur_dict);
          cur_dict = raw;
        } else {
          cur_list->Append(std::move(new_dict));
          stack.push_back(cur_list);
          cur_list = nullptr;
          cur_dict = raw;
        }
      } break;

      case kTypeEndArray:
      case kTypeEndDict: {
        // An unbalanced closer is a writer's mistake; stop rather than pop
        // what is not there.
        CHECK(!stack.empty());
        // Either closing marker pops one level, whichever kind is open. The cast that succeeds
        // sets the parent's pointer, and the other pointer must then be cleared.
        if (stack.back()->GetAsDictionary(&cur_dict)) {
          cur_list = nullptr;
        } else if (stack.back()->GetAsList(&cur_list)) {
          cur_dict = nullptr;
        }
        stack.pop_back();
      } break;

      case kTypeStartArray: {
        std::unique_ptr<ListValue> new_list(new ListValue);
        ListValue* raw = new_list.get();
        if (cur_dict) {
          cur_dict->SetWithoutPathExpansion(ReadKeyName(&it), std::move(new_list));
          stack.push_back(cur_dict);
          cur_dict = nullptr;
          cur_list = raw;
        } else {
          cur_list->Append(std::move(new_list));
          stack.push_back(cur_list);
          cur_list = raw;
        }
      } break;

      case kTypeBool: {
        bool value;
        CHECK(it.ReadBool(&value));
        if (cur_dict)
          cur_dict->SetBooleanWithoutPathExpansion(ReadKeyName(&it), value);
        else
          cur_list->AppendBoolean(value);
      } break;

      case kTypeInt: {
        int value;
        CHECK(it.ReadInt(&value));
        if (cur_dict)
          cur_dict->SetIntegerWithoutPathExpansion(ReadKeyName(&it), value);
        else
          cur_list->AppendInteger(value);
      } break;

      case kTypeDouble: {
        double value;
        CHECK(it.ReadDouble(&value));
        if (cur_dict)
          cur_dict->SetDoubleWithoutPathExpansion(ReadKeyName(&it), value);
        else
          cur_list->AppendDouble(value);
      } break;

      case kTypeString: {
        std::string value;
        CHECK(it.ReadString(&value));
        if (cur_dict)
          cur_dict->SetStringWithoutPathExpansion(ReadKeyName(&it), value);
        else
          cur_list->AppendString(value);
      } break;

      default:
        NOTREACHED();
    }
  }
  // A container left open keeps its ancestors on the stack, which trips this check.
  DCHECK(stack.empty());
  return root;
}

void TracedValue::AppendAsTraceFormat(std::string* out) const {
  std::string tmp;
  // Writing to a temporary keeps the text that out already holds. Each call replays the whole
  // stream.
  JSONWriter::Write(*ToBaseValue(), &tmp);
  *out += tmp;
}

void TracedValue::EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) {
  // Passes the allocated size first, then the bytes that the records occupy.
  overhead->Add("TracedValue", pickle_.GetTotalAllocatedSize(), pickle_.size());
}

}  // namespace trace_event
}  // namespace base
