/*
 * Checks JSONReader from the caller's side: reading typed values out of a parsed tree, using a
 * reader again after a failure, and sending documents through JSONWriter and back.
 */
#include "base/json/json_reader.h"

#include <memory>
#include <string>

#include "base/json/json_writer.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {

TEST(JSONReaderTest, ReadsATree) {
  JSONReader reader;
  std::unique_ptr<Value> root = reader.ReadToValue(
      "{\"kids\": [\"AAECAw\", \"BAUGBw\"], \"type\": \"temporary\", \"n\": 2.5}");
  ASSERT_TRUE(root);
  // The dictionary and list pointers refer into the tree, so root must outlive them.
  const DictionaryValue* dict = nullptr;
  ASSERT_TRUE(root->GetAsDictionary(&dict));
  const ListValue* kids = nullptr;
  ASSERT_TRUE(dict->GetList("kids", &kids));
  std::string kid;
  EXPECT_TRUE(kids->GetString(1, &kid));
  EXPECT_EQ("BAUGBw", kid);
  std::string type;
  EXPECT_TRUE(dict->GetString("type", &type));
  EXPECT_EQ("temporary", type);
  double n = 0;
  EXPECT_TRUE(dict->GetDoubleWithoutPathExpansion("n", &n));
  EXPECT_EQ(2.5, n);

  // The reader can be reused.
  EXPECT_FALSE(reader.ReadToValue("{\"kids\": }"));
  EXPECT_TRUE(reader.ReadToValue("[]"));
}

TEST(JSONReaderTest, RoundTrips) {
  static const char* const kDocuments[] = {
      "{\"\":\"\",\"a\":[1,-2,3.5,\"x\\\"y\\u003C\",true,false,null,{}],\"b\":{\"c\":[]}}",
      "[\"\xC3\xA9\\u0000\\u2028\",1e+300,-1e-300,0.1]",
  };
  for (const char* document : kDocuments) {
    std::unique_ptr<Value> value = JSONReader().ReadToValue(document);
    ASSERT_TRUE(value) << document;
    std::string written;
    EXPECT_TRUE(JSONWriter::Write(*value, &written));
    EXPECT_EQ(document, written);

    std::string pretty;
    EXPECT_TRUE(JSONWriter::WriteWithOptions(*value, JSONWriter::WRITE_PRETTY_PRINT, &pretty));
    std::unique_ptr<Value> reread = JSONReader().ReadToValue(pretty);
    ASSERT_TRUE(reread) << pretty;
    // Reuses the filled string, so the comparison also needs Write to replace the old content
    // rather than append.
    EXPECT_TRUE(JSONWriter::Write(*reread, &written));
    EXPECT_EQ(document, written);
  }
}

}  // namespace base
