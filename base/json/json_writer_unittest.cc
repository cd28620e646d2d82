/*
 * Compares the exact text of JSONWriter with expected strings for scalars, doubles, containers,
 * escaped strings and binary values, then drives JSONStringValueSerializer with a binary entry.
 * Several tests pass one string to successive writes, which works because WriteWithOptions clears
 * it first. The result is checked along with the text, since a write that returns false can still
 * leave usable JSON behind.
 */
#include "base/json/json_writer.h"

#include <math.h>

#include <memory>
#include <string>
#include <utility>

#include "base/json/json_string_value_serializer.h"
#include "base/memory/ptr_util.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// A failed write is recorded, but the text is still returned for comparison.
std::string WriteDouble(double value, int options = 0) {
  std::string json;
  EXPECT_TRUE(JSONWriter::WriteWithOptions(Value(value), options, &json));
  return json;
}

}  // namespace

TEST(JSONWriterTest, Scalars) {
  std::string json;
  EXPECT_TRUE(JSONWriter::Write(*Value::CreateNullValue(), &json));
  EXPECT_EQ("null", json);
  EXPECT_TRUE(JSONWriter::Write(Value(true), &json));
  EXPECT_EQ("true", json);
  EXPECT_TRUE(JSONWriter::Write(Value(-42), &json));
  EXPECT_EQ("-42", json);
  EXPECT_TRUE(JSONWriter::Write(Value("a/b"), &json));
  EXPECT_EQ("\"a/b\"", json);
}

TEST(JSONWriterTest, Doubles) {
  const int kIntegral = JSONWriter::WRITE_INTEGRAL_DOUBLES_AS_INTEGERS;
  // The last two rows sit at the edges of int64_t. 2^63 is out of range, so it takes the double
  // path and gains ".0" for want of a point or exponent; -2^63 is in range and prints as an
  // integer. 1000000.0 needs no ".0" because "1e+06" has an exponent, and -0.0 loses its sign in
  // the integer form.
  static const struct {
    double value;
    int options;
    const char* json;
  } kCases[] = {
      {1.0, 0, "1.0"},
      {2.0, 0, "2.0"},
      {0.5, 0, "0.5"},
      {-0.25, 0, "-0.25"},
      {1.5, 0, "1.5"},
      {1000000.0, 0, "1e+06"},
      {-0.0, 0, "-0.0"},
      {1e-7, 0, "1e-07"},
      {1e300, 0, "1e+300"},
      {3.0, kIntegral, "3"},
      {2.0, kIntegral, "2"},
      {-0.0, kIntegral, "0"},
      {0.5, kIntegral, "0.5"},
      {1e300, kIntegral, "1e+300"},
      {9223372036854775808.0, kIntegral, "9223372036854776000.0"},
      {-9223372036854775808.0, kIntegral, "-9223372036854775808"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.json, WriteDouble(c.value, c.options)) << c.value;
}

TEST(JSONWriterTest, CompactContainers) {
  DictionaryValue dict;
  // Inserted ahead of "a", yet expected after it: output follows key order, not insertion order.
  dict.SetInteger("b", 2);
  std::unique_ptr<ListValue> list(new ListValue);
  list->AppendBoolean(true);
  list->Append(Value::CreateNullValue());
  dict.Set("a", std::move(list));
  dict.Set("c", MakeUnique<DictionaryValue>());
  dict.Set("d", MakeUnique<ListValue>());

  std::string json;
  EXPECT_TRUE(JSONWriter::Write(dict, &json));
  EXPECT_EQ("{\"a\":[true,null],\"b\":2,\"c\":{},\"d\":[]}", json);
}

TEST(JSONWriterTest, PrettyPrint) {
  DictionaryValue dict;
  dict.SetInteger("a", 1);
  std::unique_ptr<ListValue> list(new ListValue);
  list->AppendInteger(1);
  list->AppendInteger(2);
  dict.Set("b", std::move(list));
  // The dot is a path separator here, so this creates a dictionary "c" holding "d", which
  // exercises the second indentation level of six spaces.
  dict.SetBoolean("c.d", true);
  dict.Set("e", MakeUnique<ListValue>());

  std::string json;
  EXPECT_TRUE(JSONWriter::WriteWithOptions(dict, JSONWriter::WRITE_PRETTY_PRINT, &json));
  EXPECT_EQ(
      "{\n"
      "   \"a\": 1,\n"
      "   \"b\": [ 1, 2 ],\n"
      "   \"c\": {\n"
      "      \"d\": true\n"
      "   },\n"
      "   \"e\": [  ]\n"
      "}\n",
      json);

  EXPECT_TRUE(
      JSONWriter::WriteWithOptions(DictionaryValue(), JSONWriter::WRITE_PRETTY_PRINT, &json));
  // One line break follows the opening brace, one precedes the closing brace and one ends the
  // text.
  EXPECT_EQ("{\n\n}\n", json);
}

TEST(JSONWriterTest, EscapesStrings) {
  DictionaryValue dict;
  // The bytes E2 80 A8 encode U+2028. DEL and the slash are expected to pass through unescaped.
  dict.SetString("k\"<", "\t\"<\xE2\x80\xA8\x01\x7F/\\");
  std::string json;
  EXPECT_TRUE(JSONWriter::Write(dict, &json));
  EXPECT_EQ("{\"k\\\"\\u003C\":\"\\t\\\"\\u003C\\u2028\\u0001\x7F/\\\\\"}", json);
}

TEST(JSONWriterTest, BinaryValues) {
  const char kBytes[] = "xyz";
  ListValue list;
  // The binary value sits between two integers, and first in the dictionary below, so a stray
  // comma would show in either container.
  list.AppendInteger(1);
  list.Append(Value::CreateWithCopiedBuffer(kBytes, 3));
  list.AppendInteger(2);
  DictionaryValue dict;
  dict.Set("a", Value::CreateWithCopiedBuffer(kBytes, 3));
  dict.SetInteger("b", 2);

  // Without the option the write fails, and the rest is still written as
  // valid JSON.
  std::string json;
  EXPECT_FALSE(JSONWriter::Write(list, &json));
  EXPECT_EQ("[1,2]", json);
  EXPECT_FALSE(JSONWriter::Write(dict, &json));
  EXPECT_EQ("{\"b\":2}", json);
  EXPECT_FALSE(JSONWriter::Write(*Value::CreateWithCopiedBuffer(kBytes, 3), &json));
  EXPECT_EQ("", json);

  const int kOmit = JSONWriter::WRITE_OMIT_BINARY_VALUES;
  EXPECT_TRUE(JSONWriter::WriteWithOptions(list, kOmit, &json));
  EXPECT_EQ("[1,2]", json);
  EXPECT_TRUE(JSONWriter::WriteWithOptions(dict, kOmit, &json));
  EXPECT_EQ("{\"b\":2}", json);
  EXPECT_TRUE(JSONWriter::WriteWithOptions(*Value::CreateWithCopiedBuffer(kBytes, 3), kOmit,
                                           &json));
  EXPECT_EQ("", json);
}

TEST(JSONStringValueSerializerTest, Serialize) {
  DictionaryValue dict;
  dict.SetInteger("a", 1);
  dict.Set("bin", Value::CreateWithCopiedBuffer("x", 1));

  // With no string to write to, the serializer reports failure.
  EXPECT_FALSE(JSONStringValueSerializer(nullptr).Serialize(dict));

  std::string json;
  JSONStringValueSerializer serializer(&json);
  EXPECT_FALSE(serializer.Serialize(dict));
  EXPECT_TRUE(serializer.SerializeAndOmitBinaryValues(dict));
  EXPECT_EQ("{\"a\":1}", json);

  serializer.set_pretty_print(true);
  EXPECT_TRUE(serializer.SerializeAndOmitBinaryValues(dict));
  EXPECT_EQ("{\n   \"a\": 1\n}\n", json);
}

}  // namespace base
