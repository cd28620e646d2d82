#include "base/json/json_parser.h"

#include <string.h>

#include <memory>
#include <string>

#include "base/json/json_writer.h"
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
  EXPECT_EQ(JSONParser::PARSE_NO_ERROR, parser.error_code()) << input;
  std::string json;
  EXPECT_TRUE(JSONWriter::Write(*value, &json));
  return json;
}

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace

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

  EXPECT_EQ(Nested(199), ParseToJSON(Nested(199)));
}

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
  EXPECT_FALSE(parser.Parse(Nested(200)));
  EXPECT_EQ(JSONParser::PARSE_TOO_DEEP, parser.error_code());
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
  EXPECT_EQ(4, parser.error_column());
  EXPECT_FALSE(parser.Parse("{\"a\" 1}"));
  EXPECT_EQ(6, parser.error_column());

  // A later success clears the error.
  EXPECT_TRUE(parser.Parse("[1]"));
  EXPECT_EQ(JSONParser::PARSE_NO_ERROR, parser.error_code());
  EXPECT_EQ(0, parser.error_line());
  EXPECT_EQ(0, parser.error_column());
}

TEST(JSONParserTest, Options) {
  EXPECT_EQ("[1,2]", ParseToJSON("[1,2,]", JSONParser::OPTION_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ("{\"a\":1}", ParseToJSON("{\"a\":1,}", JSONParser::OPTION_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ("FAIL", ParseToJSON("[1,,]", JSONParser::OPTION_ALLOW_TRAILING_COMMAS));

  const int kReplace = JSONParser::OPTION_REPLACE_INVALID_CHARACTERS;
  EXPECT_EQ("\"a\xEF\xBF\xBD" "b\"", ParseToJSON("\"a\xFF" "b\"", kReplace));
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
    std::unique_ptr<char[]> copy(new char[length ? length : 1]);
    memcpy(copy.get(), document.data(), length);
    JSONParser parser(0);
    std::unique_ptr<Value> value = parser.Parse(StringPiece(copy.get(), length));
    if (length == document.size()) {
      EXPECT_TRUE(value);
    }
  }
}

}  // namespace internal
}  // namespace base
