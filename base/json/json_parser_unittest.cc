/*
 * Checks JSONParser by feeding it text and comparing the outcome with a table row or with an
 * independent reference. Accepted input is mostly compared as the compact JSON that JSONWriter
 * makes of the tree, rejected input by error code, line or column. Numbers are held against
 * StringToInt and StringToDouble, and objects against a DictionaryValue filled one entry at a
 * time. Table rows get a fresh parser each, while the depth and position checks reuse one parser
 * and so also depend on Parse resetting its state.
 */
#include "base/json/json_parser.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace internal {

namespace {

// The compact JSON of what |input| parses to, or "FAIL".
std::string ParseToJSON(const std::string& input, int options = 0) {
  JSONParser parser(options);
  std::unique_ptr<Value> value = parser.Parse(input);
  if (!value)
    return "FAIL";
  // A tree returned together with a recorded error is a failure too, so success has to leave the
  // code at PARSE_NO_ERROR.
  EXPECT_EQ(JSONParser::PARSE_NO_ERROR, parser.error_code()) << input;
  std::string json;
  // EXPECT rather than ASSERT, because the gtest ASSERT macros return without a value and do not
  // compile in a function that returns a string.
  EXPECT_TRUE(JSONWriter::Write(*value, &json));
  return json;
}

// Nested(3) is "[[[]]]". This is already compact JSON, so an accepted input equals its own output.
std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace

// Comparing written JSON has consequences for the rows: keys are expected in sorted order whatever
// the input order, a repeated key shows its last value, and a double shows by its form, as "1e2"
// comes out as "100.0" and not "100".
TEST(JSONParserTest, Accepts) {
  static const struct {
    const char* input;
    const char* json;
  } kCases[] = {
      // Any value may be the root.
      {"1", "1"},
      {"\"a\"", "\"a\""},
      {"true", "true"},
      {"null", "null"},
      {"\xEF\xBB\xBF[1]", "[1]"},
      {" \t\r\n[ 1 , 2 ]\n", "[1,2]"},
      {"{\"b\":2,\"a\":[true,null,false]}", "{\"a\":[true,null,false],\"b\":2}"},
      {"{\"a\":1,\"a\":2}", "{\"a\":2}"},
      {"{\"a.b\":{}}", "{\"a.b\":{}}"},
      // Keys with escapes, in nested objects out of order.
      {"{\"\\u0062\":1,\"\\u0061\":{\"\\u0064\":2,\"c\":3,\"\\u0063\":4},\"a\\t\":5}",
       "{\"a\":{\"c\":4,\"d\":2},\"a\\t\":5,\"b\":1}"},
      // Objects of one shape after another, then of others.
      {"[{\"b\":1,\"a\":2,\"c\":3},{\"b\":4,\"a\":5,\"c\":6},{\"c\":7,\"a\":8,\"b\":9},"
       "{\"b\":1,\"a\":2,\"b\":3},{\"b\":4,\"a\":5},{\"b\":6,\"a\":7,\"a\":8}]",
       "[{\"a\":2,\"b\":1,\"c\":3},{\"a\":5,\"b\":4,\"c\":6},{\"a\":8,\"b\":9,\"c\":7},"
       "{\"a\":2,\"b\":3},{\"a\":5,\"b\":4},{\"a\":8,\"b\":6}]"},
      {"{}", "{}"},
      {"[]", "[]"},
      // Numbers: integers when they fit, doubles otherwise.
      {"-0", "0"},
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
      {"2147483648", "2147483648.0"},
      {"1.0", "1.0"},
      {"1e2", "100.0"},
      {"1.5", "1.5"},
      {"-1.25E-2", "-0.0125"},
      {"0.000", "0.0"},
      {"[1e+1]", "[10.0]"},
      // Escapes, including the extensions \x, \v and \/.
      {"\"\\u0041\"", "\"A\""},
      {"\"\\u0000\"", "\"\\u0000\""},
      {"\"\\ud83d\\ude00\"", "\"\xF0\x9F\x98\x80\""},
      {"\"\\xE9\"", "\"\xC3\xA9\""},
      {"\"\\x41\"", "\"A\""},
      {"\"\\v\\/\\b\\f\\n\\r\\t\\\"\\\\\"", "\"\\u000B/\\b\\f\\n\\r\\t\\\"\\\\\""},
      {"\"\x01 raw\"", "\"\\u0001 raw\""},
      {"\"\xC3\xA9t\xC3\xA9\"", "\"\xC3\xA9t\xC3\xA9\""},
      {"\"a\\tb\\u0041c\xC3\xA9\\/d\"", "\"a\\tbAc\xC3\xA9/d\""},
      // Escapes read their digits as HexStringToInt does, prefix and sign
      // included.
      {"\"\\u00e9\\u00E9\"", "\"\xC3\xA9\xC3\xA9\""},
      {"\"\\u0x41\\u0X41\\u+041\"", "\"AAA\""},
      {"\"\\x+9\"", "\"\\t\""},
      // Comments.
      {"[1]//c", "[1]"},
      {"/*x*/[1]", "[1]"},
      {"[1/**/,2]", "[1,2]"},
      {"[1,/2]", "[1,2]"},
      {"1 /* open", "1"},
      {"[1]/", "[1]"},
      {"/**/[1]/***/", "[1]"},
      {"//c\n[1]", "[1]"},
      // One stray character after the root is tolerated.
      {"[1]x", "[1]"},
      {"[1] ,", "[1]"},
      {"truex", "true"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.json, ParseToJSON(c.input)) << c.input;

  // The deepest nesting accepted. A StackMarker raises the depth before IsTooDeep compares it with
  // 200, so the 199th bracket sees 199 and passes, and a 200th would see 200.
  EXPECT_EQ(Nested(199), ParseToJSON(Nested(199)));
}

// The type follows from the way a number is written as well as from its size: "1.0" is a double
// though its value is whole, and 2147483648 is one because it is one past the largest 32-bit int.
TEST(JSONParserTest, NumberTypes) {
  static const struct {
    const char* input;
    Value::Type type;
  } kCases[] = {
      {"5", Value::Type::INTEGER},        {"-0", Value::Type::INTEGER},
      {"2147483648", Value::Type::DOUBLE}, {"1.0", Value::Type::DOUBLE},
      {"1e2", Value::Type::DOUBLE},
  };
  for (const auto& c : kCases) {
    JSONParser parser(0);
    std::unique_ptr<Value> value = parser.Parse(c.input);
    ASSERT_TRUE(value) << c.input;
    EXPECT_EQ(c.type, value->GetType()) << c.input;
  }
}

// Numbers are ints when StringToInt takes their text, else finite doubles
// from StringToDouble, whatever shortcut the parser takes to them.
TEST(JSONParserTest, NumbersReadAsTheConversionsDo) {
  // The fixed texts sit on edges: both ends of the int range and one step beyond, 2^53 and 2^53 +
  // 1 (the latter has no exact double), 2^64, 1e22 and 1e23 (the last power of ten a double holds
  // exactly and the first it does not), subnormals, and exponents that overflow or underflow.
  std::vector<std::string> texts = {
      "0", "-0", "7", "123456789", "-999999999", "1234567890", "2147483647", "-2147483648",
      "2147483648", "-2147483649", "9007199254740992", "9007199254740993", "18446744073709551616",
      "1700000000037.123", "0.1", "0.3", "-0.0", "0e5", "0.000", "5e-1", "1e22", "1e23", "1e-22",
      "1e-23", "1E+0001", "9999999999999999999", "12345678901234567890e-10",
      "123456789012345678901234567890", "0.000000000000000000001", "4.9e-324", "1e-320",
      "2.2250738585072014e-308", "1.7976931348623157e308", "1e309", "-1e-400",
      "1.00000000000000011102230246251565404236316680908203125", "89255.0e-22", "8.9255e-18",
  };
  // A constant seed makes mt19937 give the same sequence in each run, so a failing text can be
  // reproduced.
  std::mt19937 random(20240521);
  // Captures the generator by reference, so that successive calls move one sequence on instead of
  // repeating the same digits. With leading_nonzero the first digit is 1 to 9: a count of 3 gives
  // "100" to "999".
  auto digits = [&random](int count, bool leading_nonzero) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += static_cast<char>('0' + (i == 0 && leading_nonzero ? 1 + random() % 9 : random() % 10));
    return text;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int integer_digits = 1 + static_cast<int>(random() % 20);
    // A lone digit may be 0, but a longer run must not start with it. The parser rejects "01" as a
    // syntax error, which would fail each of the three branches of the comparison below.
    text += integer_digits == 1 ? digits(1, false) : digits(integer_digits, true);
    if (random() % 2)
      text += "." + digits(1 + static_cast<int>(random() % 20), false);
    if (random() % 2) {
      text += random() % 2 ? "e" : "E";
      // Indexing the literal picks one of the two signs. Generated exponents carry a sign and up
      // to three digits, zeros in front included, so they range from e-999 to e+999; unsigned ones
      // come from the fixed texts.
      text += "+-"[random() % 2];
      text += digits(1 + static_cast<int>(random() % 3), false);
    }
    texts.push_back(text);
  }

  for (const std::string& text : texts) {
    JSONParser parser(0);
    // Inside a list the number is ended by ']' rather than by the end of the input.
    std::unique_ptr<Value> value = parser.Parse("[" + text + "]");
    // Points into the tree owned by value and stays null when parsing failed, which is how the
    // first two branches below notice a wrongly refused number.
    const Value* number = nullptr;
    if (value) {
      // The cast is unchecked and relies on the brackets added above, which make the root of a
      // successful parse a list.
      ASSERT_TRUE(static_cast<ListValue*>(value.get())->Get(0, &number));
    }

    int expected_int = 0;
    double expected_double = 0;
    // The order of the branches states the rule: int first, then finite double, then refusal. "5"
    // stops at the first, "2147483648" and "1.0" reach the second, and "1e309" falls to the last.
    if (StringToInt(text, &expected_int)) {
      ASSERT_TRUE(number) << text;
      int actual = 0;
      EXPECT_TRUE(number->GetAsInteger(&actual)) << text;
      EXPECT_EQ(expected_int, actual) << text;
    } else if (StringToDouble(text, &expected_double) && std::isfinite(expected_double)) {
      ASSERT_TRUE(number) << text;
      double actual = 0;
      EXPECT_EQ(Value::Type::DOUBLE, number->GetType()) << text;
      EXPECT_TRUE(number->GetAsDouble(&actual));
      // Compares the bytes, as == would take -0.0 and 0.0 for equal. A result that is off in its
      // last bit fails as well.
      EXPECT_EQ(0, memcmp(&expected_double, &actual, sizeof(actual)))
          << text << ": " << expected_double << " != " << actual;
    } else {
      EXPECT_FALSE(value) << text;
      // A number that is well formed but too large yields null without an error code, so a caller
      // has to test the returned pointer and not error_code().
      EXPECT_EQ(JSONParser::PARSE_NO_ERROR, parser.error_code()) << text;
    }
  }
}

// Runs of plain text are taken over in blocks: a special character at any
// offset of strings of any length must still be seen.
TEST(JSONParserTest, StringsWithASpecialCharacterAnywhere) {
  // The first column is the text placed in the JSON, the second what it must decode to. The raw
  // \x01 and \x7F bytes stand for themselves.
  static const struct {
    const char* written;
    const char* decoded;
  } kSpecials[] = {
      {"\\n", "\n"},       {"\\\"", "\""},   {"\\\\", "\\"},
      {"\xC3\xA9", "\xC3\xA9"}, {"\x01", "\x01"}, {"\x7F", "\x7F"},
      {"\\u20AC", "\xE2\x82\xAC"},
  };
  for (const auto& special : kSpecials) {
    // Lengths 0 to 40 with each offset from 0 to the length make 861 strings per special, 6027 in
    // all. An offset equal to the length puts the special directly before the closing quote.
    for (size_t length = 0; length <= 40; ++length) {
      for (size_t offset = 0; offset <= length; ++offset) {
        std::string plain(length, 'x');
        // Cycling through the alphabet gives neighbouring bytes different values, so a dropped,
        // doubled or shifted byte changes the text, which a run of equal letters could hide.
        for (size_t i = 0; i < length; ++i)
          plain[i] = static_cast<char>('a' + i % 26);
        const std::string input = "\"" + plain.substr(0, offset) + special.written +
                                  plain.substr(offset) + "\"";
        JSONParser parser(0);
        std::unique_ptr<Value> value = parser.Parse(input);
        ASSERT_TRUE(value) << input;
        std::string text;
        ASSERT_TRUE(value->GetAsString(&text));
        EXPECT_EQ(plain.substr(0, offset) + special.decoded + plain.substr(offset), text) << input;
      }
    }
  }
}

// Objects of every size up to past the point where their keys are sorted
// differently, in any order and with repeated keys, hold what setting the
// entries one by one in document order holds.
TEST(JSONParserTest, ObjectsOfAnySizeAndKeyOrder) {
  std::mt19937 random(7);
  // Covers each size from 0 to 70, then 110 and 150.
  for (int size = 0; size <= 150; size += size < 70 ? 1 : 40) {
    std::vector<std::string> keys;
    // Draws from size + 1 names, so larger objects are very likely to repeat some keys.
    for (int i = 0; i < size; ++i)
      keys.push_back(StringPrintf("k%d", static_cast<int>(random() % (size + 1))));
    // Every third size is given in sorted order, which also puts repeated keys side by side. The
    // order is that of strings: "k10" comes before "k2".
    if (size % 3 == 0)
      std::sort(keys.begin(), keys.end());

    std::string document = "{";
    DictionaryValue expected;
    for (int i = 0; i < size; ++i) {
      // The value is the entry's position, which shows which duplicate survived: {"k1":0,"k1":1}
      // has to end up as {"k1":1}.
      document += StringPrintf("%s\"%s\":%d", i ? "," : "", keys[i].c_str(), i);
      expected.SetIntegerWithoutPathExpansion(keys[i], i);
    }
    document += "}";

    JSONParser parser(0);
    std::unique_ptr<Value> value = parser.Parse(document);
    ASSERT_TRUE(value) << document;
    std::string actual_json, expected_json;
    ASSERT_TRUE(JSONWriter::Write(*value, &actual_json));
    ASSERT_TRUE(JSONWriter::Write(expected, &expected_json));
    EXPECT_EQ(expected_json, actual_json) << document;
  }
}

// ReportError keeps the first error only, so each row pins the earliest fault found. In "[1,]"
// that is the trailing comma, not the ']' as an unexpected token.
TEST(JSONParserTest, Rejects) {
  static const struct {
    const char* input;
    JSONParser::ParseError error;
  } kCases[] = {
      {"", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"  ", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"[,1]", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"]", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"[", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"{\"a\":", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {".5", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"+1", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"[1,]", JSONParser::PARSE_TRAILING_COMMA},
      {"{\"a\":1,}", JSONParser::PARSE_TRAILING_COMMA},
      {"{1:2}", JSONParser::PARSE_UNQUOTED_KEY},
      {"{a:2}", JSONParser::PARSE_UNQUOTED_KEY},
      {"{", JSONParser::PARSE_UNQUOTED_KEY},
      {"{\"a\" 1}", JSONParser::PARSE_SYNTAX_ERROR},
      {"{\"a\":1 \"b\":2}", JSONParser::PARSE_SYNTAX_ERROR},
      {"[1 2]", JSONParser::PARSE_SYNTAX_ERROR},
      {"[1 /*", JSONParser::PARSE_SYNTAX_ERROR},
      {"[\"a\" \"b\"]", JSONParser::PARSE_SYNTAX_ERROR},
      {"01", JSONParser::PARSE_SYNTAX_ERROR},
      {"-01", JSONParser::PARSE_SYNTAX_ERROR},
      {"-", JSONParser::PARSE_SYNTAX_ERROR},
      {"1.", JSONParser::PARSE_SYNTAX_ERROR},
      {"1.e5", JSONParser::PARSE_SYNTAX_ERROR},
      {"1e", JSONParser::PARSE_SYNTAX_ERROR},
      {"1e+", JSONParser::PARSE_SYNTAX_ERROR},
      {"1x", JSONParser::PARSE_SYNTAX_ERROR},
      {"[truex]", JSONParser::PARSE_SYNTAX_ERROR},
      {"tru", JSONParser::PARSE_SYNTAX_ERROR},
      {"nul", JSONParser::PARSE_SYNTAX_ERROR},
      {"True", JSONParser::PARSE_UNEXPECTED_TOKEN},
      {"\"abc", JSONParser::PARSE_SYNTAX_ERROR},
      {"\"", JSONParser::PARSE_SYNTAX_ERROR},
      {"\"\\ud83d\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\ude00\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\ud83d\\u0041\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\ud83d\\ud83d\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\uFFFF\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\udbff\\udfff\"", JSONParser::PARSE_BAD_ESCAPE},  // U+10FFFF
      {"\"\\u12\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\u12", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\uzzzz\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\u-041\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\u 041\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\u004g\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\x4\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\xZZ\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\q\"", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\\", JSONParser::PARSE_BAD_ESCAPE},
      {"\"\xFF\"", JSONParser::PARSE_BAD_ENCODING},
      {"\"\xC3\"", JSONParser::PARSE_BAD_ENCODING},
      {"\"\xED\xA0\x80\"", JSONParser::PARSE_BAD_ENCODING},  // a surrogate
      {"\"\xEF\xBF\xBF\"", JSONParser::PARSE_BAD_ENCODING},  // U+FFFF
      {"[1] x y", JSONParser::PARSE_DATA_AFTER_ROOT},
      {"/*/[1]", JSONParser::PARSE_UNEXPECTED_TOKEN},  // "/*/" opens but does not close
      {"\f1", JSONParser::PARSE_UNEXPECTED_TOKEN},      // form feed is not white space
      {"[1\v]", JSONParser::PARSE_SYNTAX_ERROR},
      {"1 2 3", JSONParser::PARSE_SYNTAX_ERROR},
      // Too large for a double: no error code.
      {"1e400", JSONParser::PARSE_NO_ERROR},
      {"-1e400", JSONParser::PARSE_NO_ERROR},
  };
  for (const auto& c : kCases) {
    JSONParser parser(0);
    EXPECT_FALSE(parser.Parse(c.input)) << c.input;
    EXPECT_EQ(c.error, parser.error_code()) << c.input;
  }

  JSONParser parser(0);
  // One bracket more than the deepest nesting that Accepts allows.
  EXPECT_FALSE(parser.Parse(Nested(200)));
  EXPECT_EQ(JSONParser::PARSE_TOO_DEEP, parser.error_code());
  // Objects and lists share one depth count: the outer object is level 1, so the innermost of its
  // 199 lists is level 200.
  EXPECT_FALSE(parser.Parse("{\"a\":" + Nested(199) + "}"));
  EXPECT_EQ(JSONParser::PARSE_TOO_DEEP, parser.error_code());
}

TEST(JSONParserTest, ErrorPosition) {
  static const struct {
    const char* input;
    int line;
  } kCases[] = {
      {"[1,]", 1},
      {"[\n1,\n]", 3},
      {"\n\n[1,]", 3},
      {"\r\n\r\n[1,]", 3},
      {"\r\r[1,]", 3},
      {"[1\n,\n]", 3},                // the number's look-ahead counts no line twice
      {"/* \n\n */ [1,]", 1},        // breaks in comments are not counted
      {"[\"a\n\nb\" 2]", 1},         // nor breaks inside strings
      {"// c\n[1,]", 2},
  };
  for (const auto& c : kCases) {
    JSONParser parser(0);
    EXPECT_FALSE(parser.Parse(c.input)) << c.input;
    EXPECT_EQ(c.line, parser.error_line()) << c.input;
  }

  // The column points at the offending character on the first line.
  JSONParser parser(0);
  EXPECT_FALSE(parser.Parse("[1,]"));
  // Columns count from 1 as well: ']' is the fourth character here, and in the next input the 1 is
  // the sixth.
  EXPECT_EQ(4, parser.error_column());
  EXPECT_FALSE(parser.Parse("{\"a\" 1}"));
  EXPECT_EQ(6, parser.error_column());

  // A later success clears the error.
  EXPECT_TRUE(parser.Parse("[1]"));
  EXPECT_EQ(JSONParser::PARSE_NO_ERROR, parser.error_code());
  EXPECT_EQ(0, parser.error_line());
  EXPECT_EQ(0, parser.error_column());
}

// The trailing comma option allows for a single comma before the closing bracket; a second one
// still fails.
TEST(JSONParserTest, Options) {
  EXPECT_EQ("[1,2]", ParseToJSON("[1,2,]", JSONParser::OPTION_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ("{\"a\":1}", ParseToJSON("{\"a\":1,}", JSONParser::OPTION_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ("FAIL", ParseToJSON("[1,,]", JSONParser::OPTION_ALLOW_TRAILING_COMMAS));

  const int kReplace = JSONParser::OPTION_REPLACE_INVALID_CHARACTERS;
  // The literals are split before the b because it is a hexadecimal digit and would otherwise be
  // read as part of the \x escape.
  EXPECT_EQ("\"a\xEF\xBF\xBD" "b\"", ParseToJSON("\"a\xFF" "b\"", kReplace));
  // The quote after the unfinished sequence must not be swallowed with it: the string still closes
  // and holds one U+FFFD.
  EXPECT_EQ("\"\xEF\xBF\xBD\"", ParseToJSON("\"\xC3\"", kReplace));
  EXPECT_EQ("\"\xEF\xBF\xBD\"", ParseToJSON("\"\xEF\xBF\xBF\"", kReplace));  // U+FFFF
  // Escapes are not covered by the option.
  EXPECT_EQ("FAIL", ParseToJSON("\"\\ud83d\"", kReplace));
}

TEST(JSONParserTest, NeverReadsPastTheInput) {
  // Every prefix of a document that uses every construct, parsed from an
  // exactly sized heap copy so that a sanitizer sees any overread.
  const std::string document =
      "\xEF\xBB\xBF/*c*/{\"k\\u00e9\\ud83d\\ude00\\x41\":[1,-2.5e+3,true,false,null,"
      "\"\xC3\xA9\"],//x\n\"n\":{}}";
  for (size_t length = 0; length <= document.size(); ++length) {
    // At least one byte is allocated for the empty prefix, while the parser is still told a length
    // of 0.
    std::unique_ptr<char[]> copy(new char[length ? length : 1]);
    memcpy(copy.get(), document.data(), length);
    JSONParser parser(0);
    // The copy has no terminating NUL, so the length must be passed; a StringPiece made from the
    // pointer alone would look for one beyond the buffer.
    std::unique_ptr<Value> value = parser.Parse(StringPiece(copy.get(), length));
    // Only the whole document has an asserted result. Shorter prefixes are cut off at each
    // possible place and matter for the reads they cause.
    if (length == document.size()) {
      EXPECT_TRUE(value);
    }
  }
}

}  // namespace internal
}  // namespace base
