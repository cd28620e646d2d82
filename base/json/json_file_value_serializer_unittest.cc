/*
 * Runs the serializer on real files in a temporary directory, checking the exact text, the
 * treatment of binary values and a path that cannot be opened.
 */
#include "base/json/json_file_value_serializer.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {

TEST(JSONFileValueSerializerTest, WritesPrettyJSON) {
  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const FilePath path = temp_dir.GetPath().AppendASCII("summary.json");

  DictionaryValue dict;
  dict.SetInteger("a", 1);
  dict.SetString("b", "x");
  // With content already in the file, the comparison below would fail if the new text were
  // appended.
  ASSERT_TRUE(WriteFile(path, "old text that is longer", 23) == 23);
  EXPECT_TRUE(JSONFileValueSerializer(path).Serialize(dict));

  std::string contents;
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("{\n   \"a\": 1,\n   \"b\": \"x\"\n}\n", contents);

  // One binary value makes Serialize() refuse the whole dictionary, while the omitting variant
  // still succeeds.
  dict.Set("bin", Value::CreateWithCopiedBuffer("z", 1));
  EXPECT_FALSE(JSONFileValueSerializer(path).Serialize(dict));
  EXPECT_TRUE(JSONFileValueSerializer(path).SerializeAndOmitBinaryValues(dict));
}

TEST(JSONFileValueSerializerTest, FailsWhenTheFileCannotBeCreated) {
  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  // The "missing" directory is never created, so the file cannot be either.
  const FilePath path = temp_dir.GetPath().AppendASCII("missing").AppendASCII("out.json");
  EXPECT_FALSE(JSONFileValueSerializer(path).Serialize(DictionaryValue()));
}

}  // namespace base
