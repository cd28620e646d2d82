/*
 * Turns a tree of values into JSON text by recursive descent. WriteWithOptions empties the
 * caller's string and runs BuildJSONString on the root, which calls itself for list elements and
 * dictionary entries; all levels append to that one string in output order. A binary value without
 * the omit option makes the result false, and containers pass that upwards while still writing the
 * remaining entries. The depth travels down the recursion for the sake of IndentLine.
 */
#include "base/json/json_writer.h"

#include <stdint.h>

#include <algorithm>
#include <cmath>

#include "base/json/string_escape.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"

namespace base {

namespace {

const char kPrettyPrintLineEnding[] = "\n";

// Spaces per dictionary nesting level.
const size_t kIndentWidth = 3;

}  // namespace

// static
bool JSONWriter::Write(const Value& node, std::string* json) {
  return WriteWithOptions(node, 0, json);
}

// static
bool JSONWriter::WriteWithOptions(const Value& node, int options, std::string* json) {
  json->clear();
  json->reserve(1024);

  JSONWriter writer(options, json);
  const bool result = writer.BuildJSONString(node, 0U);

  // Appended whatever the result, so a failed pretty write also ends in a line break.
  if (options & WRITE_PRETTY_PRINT)
    json->append(kPrettyPrintLineEnding);

  return result;
}

// Unpacks the option bits once into constant flags. The string is borrowed, not owned, and must
// outlive the writer.
JSONWriter::JSONWriter(int options, std::string* json)
    : omit_binary_values_((options & WRITE_OMIT_BINARY_VALUES) != 0),
      omit_double_type_preservation_((options & WRITE_INTEGRAL_DOUBLES_AS_INTEGERS) != 0),
      pretty_print_((options & WRITE_PRETTY_PRINT) != 0),
      json_string_(json) {
  DCHECK(json);
}

bool JSONWriter::BuildJSONString(const Value& node, size_t depth) {
  switch (node.GetType()) {
    case Value::Type::NULL_TYPE:
      json_string_->append("null");
      return true;

    case Value::Type::BOOLEAN: {
      bool value;
      const bool result = node.GetAsBoolean(&value);
      DCHECK(result);
      json_string_->append(value ? "true" : "false");
      return result;
    }

    case Value::Type::INTEGER: {
      int value;
      const bool result = node.GetAsInteger(&value);
      DCHECK(result);
      json_string_->append(IntToString(value));
      return result;
    }

    case Value::Type::DOUBLE: {
      double value;
      const bool result = node.GetAsDouble(&value);
      DCHECK(result);
      // The range test guards the cast, which is undefined outside int64_t. The upper bound is
      // exclusive because 2^63 is one past the largest int64_t, which a double can't hold exactly.
      // So 3.0 gives "3" and -0.0 gives "0", while 1e300 falls through to the general form.
      if (omit_double_type_preservation_ && value >= -9223372036854775808.0 &&
          value < 9223372036854775808.0 && std::floor(value) == value) {
        json_string_->append(Int64ToString(static_cast<int64_t>(value)));
        return result;
      }
      std::string real = DoubleToString(value);
      // Keep a decimal point or exponent so that the text reads back as a
      // double, and a digit before a leading point ("0.5", "-0.5"), which
      // JSON requires.
      if (std::none_of(real.begin(), real.end(),
                       [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        real.append(".0");
      }
      if (real[0] == '.')
        real.insert(static_cast<size_t>(0), static_cast<size_t>(1), '0');
      else if (real.length() > 1 && real[0] == '-' && real[1] == '.')
        real.insert(static_cast<size_t>(1), static_cast<size_t>(1), '0');
      json_string_->append(real);
      return result;
    }

    case Value::Type::STRING:
      // The false that invalid UTF-8 yields is ignored: the replacement characters are still valid
      // JSON, so the write counts as a success.
      EscapeJSONString(node.string_value_, true, json_string_);
      return true;

    case Value::Type::LIST: {
      json_string_->push_back('[');
      if (pretty_print_)
        json_string_->push_back(' ');

      const ListValue* list = nullptr;
      // Tracks written elements, not visited ones, so that a skipped binary at the front gets no
      // comma after it: binary, 1, 2 becomes "[1,2]".
      bool first_value_has_been_output = false;
      bool result = node.GetAsList(&list);
      DCHECK(result);
      for (const auto& value : *list) {
        // A binary element leaves no trace, so the text stays valid JSON.
        if (value->GetType() == Value::Type::BINARY) {
          if (!BuildJSONString(*value, depth))
            result = false;
          continue;
        }

        if (first_value_has_been_output) {
          json_string_->push_back(',');
          if (pretty_print_)
            json_string_->push_back(' ');
        }

        // Elements keep the list's depth because a list adds no indentation; a dictionary inside
        // it closes at the indentation of the line holding the list.
        if (!BuildJSONString(*value, depth))
          result = false;

        first_value_has_been_output = true;
      }

      if (pretty_print_)
        json_string_->push_back(' ');
      json_string_->push_back(']');
      return result;
    }

    case Value::Type::DICTIONARY: {
      json_string_->push_back('{');
      if (pretty_print_)
        json_string_->append(kPrettyPrintLineEnding);

      const DictionaryValue* dict = nullptr;
      bool first_value_has_been_output = false;
      bool result = node.GetAsDictionary(&dict);
      DCHECK(result);
      for (DictionaryValue::Iterator itr(*dict); !itr.IsAtEnd(); itr.Advance()) {
        // A binary entry leaves no trace, key included.
        if (itr.value().GetType() == Value::Type::BINARY) {
          // Writes no text; the call is made for its result and its error message.
          if (!BuildJSONString(itr.value(), depth + 1U))
            result = false;
          continue;
        }

        if (first_value_has_been_output) {
          json_string_->push_back(',');
          if (pretty_print_)
            json_string_->append(kPrettyPrintLineEnding);
        }

        if (pretty_print_)
          IndentLine(depth + 1U);

        EscapeJSONString(itr.key(), true, json_string_);
        json_string_->push_back(':');
        if (pretty_print_)
          json_string_->push_back(' ');

        if (!BuildJSONString(itr.value(), depth + 1U))
          result = false;

        first_value_has_been_output = true;
      }

      // An empty dictionary gets this line break as well as the one after its brace, giving "{", a
      // blank line and "}".
      if (pretty_print_) {
        json_string_->append(kPrettyPrintLineEnding);
        IndentLine(depth);
      }

      json_string_->push_back('}');
      return result;
    }

    case Value::Type::BINARY:
      // Binary values have no JSON form.
      if (!omit_binary_values_)
        LOG(ERROR) << "Cannot serialize binary value.";
      // Omission counts as success, so the flag is itself the result.
      return omit_binary_values_;
  }
  NOTREACHED();
  return false;
}

void JSONWriter::IndentLine(size_t depth) {
  json_string_->append(depth * kIndentWidth, ' ');
}

}  // namespace base
