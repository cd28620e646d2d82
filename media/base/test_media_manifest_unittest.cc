#include "media/base/test_media_manifest.h"

#include <openssl/evp.h>

#include <ctype.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "base/values.h"
#include "media/base/test_data_util.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"

namespace media {

namespace {

// The committed media must stay small enough to ship with the sources.
constexpr int64_t kMaxTotalBytes = 15 * 1024 * 1024;

std::string Sha256Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(1, EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr));
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

const base::DictionaryValue& Files() {
  const base::Value* files = nullptr;
  const base::DictionaryValue* dict = nullptr;
  CHECK(GetTestDataManifest().GetWithoutPathExpansion("files", &files) &&
        files->GetAsDictionary(&dict));
  return *dict;
}

const base::DictionaryValue* Child(const base::DictionaryValue& dict, const std::string& key) {
  const base::Value* value = nullptr;
  const base::DictionaryValue* child = nullptr;
  if (!dict.GetWithoutPathExpansion(key, &value) || !value->GetAsDictionary(&child))
    return nullptr;
  return child;
}

// The (file, key) pairs of the manifest reads in |source| that name both
// as string literals, e.g. GetTestFileInt("sfx.mp3", "id3_tag_bytes").
std::vector<std::pair<std::string, std::string>> LiteralReads(const std::string& source) {
  std::vector<std::pair<std::string, std::string>> reads;
  static const char kCall[] = "GetTestFile";
  for (size_t pos = source.find(kCall); pos != std::string::npos;
       pos = source.find(kCall, pos + 1)) {
    size_t at = pos + sizeof(kCall) - 1;
    while (at < source.size() && isalpha(static_cast<unsigned char>(source[at])))
      ++at;
    // Reads a separator (skipping white space around it) and a string literal.
    auto literal = [&](char separator, std::string* out) {
      while (at < source.size() && isspace(static_cast<unsigned char>(source[at])))
        ++at;
      if (at >= source.size() || source[at++] != separator)
        return false;
      while (at < source.size() && isspace(static_cast<unsigned char>(source[at])))
        ++at;
      if (at >= source.size() || source[at++] != '"')
        return false;
      const size_t end = source.find('"', at);
      if (end == std::string::npos)
        return false;
      *out = source.substr(at, end - at);
      at = end + 1;
      return true;
    };
    std::string file, key;
    if (literal('(', &file) && literal(',', &key))
      reads.emplace_back(file, key);
  }
  return reads;
}

}  // namespace

// Each committed file matches its manifest entry byte for byte, and nothing
// in the folder is left without one.
TEST(TestDataManifestTest, EveryFileMatchesItsEntry) {
  const base::DictionaryValue& files = Files();
  ASSERT_FALSE(files.empty());

  std::set<std::string> on_disk;
  base::FileEnumerator enumerator(GetTestDataFilePath(""), false,
                                  base::FileEnumerator::INCLUDE_FILES);
  for (base::FilePath path = enumerator.Next(); !path.empty(); path = enumerator.Next()) {
    const std::string name = path.BaseName().value();
    if (name != "generate.sh" && name != "manifest.json")
      on_disk.insert(name);
  }

  // Every entry names a recipe the generator defines, so each file can be
  // rebuilt.
  std::string generator;
  ASSERT_TRUE(base::ReadFileToString(GetTestDataFilePath("generate.sh"), &generator));

  int64_t total = 0;
  std::set<std::string> listed;
  for (base::DictionaryValue::Iterator it(files); !it.IsAtEnd(); it.Advance()) {
    const std::string& name = it.key();
    SCOPED_TRACE(name);
    listed.insert(name);
    const base::DictionaryValue* entry = nullptr;
    ASSERT_TRUE(it.value().GetAsDictionary(&entry));

    std::string recipe;
    ASSERT_TRUE(entry->GetString("recipe", &recipe));
    EXPECT_EQ(0u, recipe.find("gen_"));
    EXPECT_NE(std::string::npos, generator.find("\n" + recipe + "() {")) << recipe;

    std::string contents;
    ASSERT_TRUE(base::ReadFileToString(GetTestDataFilePath(name), &contents)) << "missing";
    int size = -1;
    ASSERT_TRUE(entry->GetIntegerWithoutPathExpansion("size", &size));
    EXPECT_EQ(static_cast<size_t>(size), contents.size());
    std::string sha256;
    ASSERT_TRUE(entry->GetString("sha256", &sha256));
    EXPECT_EQ(sha256, Sha256Hex(contents));
    total += static_cast<int64_t>(contents.size());

    const base::DictionaryValue* values = Child(*entry, "values");
    ASSERT_TRUE(values);
    for (base::DictionaryValue::Iterator v(*values); !v.IsAtEnd(); v.Advance()) {
      SCOPED_TRACE(v.key());
      const base::DictionaryValue* record = nullptr;
      ASSERT_TRUE(v.value().GetAsDictionary(&record));
      std::string kind;
      ASSERT_TRUE(record->GetString("kind", &kind));
      EXPECT_TRUE(kind == "G" || kind == "R" || kind == "F") << kind;
      EXPECT_TRUE(record->HasKey("value"));
    }
  }

  EXPECT_EQ(on_disk, listed);
  EXPECT_LE(total, kMaxTotalBytes);
}

// Every value a test reads by literal file and key is in the manifest, so a
// regenerated manifest that drops one fails here rather than in a crash of
// the test that reads it. This file's own reads include deliberately missing
// ones and are left out.
TEST(TestDataManifestTest, EveryKeyTestsReadIsRecorded) {
  const base::DictionaryValue& files = Files();
  base::FilePath root;
  ASSERT_TRUE(base::PathService::Get(base::DIR_SOURCE_ROOT, &root));
  int reads = 0;
  base::FileEnumerator top(root, false, base::FileEnumerator::INCLUDE_DIRECTORIES);
  for (base::FilePath dir = top.Next(); !dir.empty(); dir = top.Next()) {
    const std::string dir_name = dir.BaseName().value();
    if (dir_name == "out" || dir_name[0] == '.')
      continue;
    base::FileEnumerator sources(dir, true, base::FileEnumerator::INCLUDE_FILES);
    for (base::FilePath path = sources.Next(); !path.empty(); path = sources.Next()) {
      const std::string name = path.BaseName().value();
      const std::string extension = path.Extension();
      if ((extension != ".cc" && extension != ".h") || name == "test_media_manifest_unittest.cc")
        continue;
      std::string source;
      ASSERT_TRUE(base::ReadFileToString(path, &source)) << path.value();
      for (const auto& read : LiteralReads(source)) {
        SCOPED_TRACE(path.value() + ": " + read.first + " " + read.second);
        ++reads;
        const base::DictionaryValue* entry = Child(files, read.first);
        ASSERT_TRUE(entry) << "no such file in the manifest";
        const base::DictionaryValue* values = Child(*entry, "values");
        ASSERT_TRUE(values);
        EXPECT_TRUE(values->HasKey(read.second)) << "no such key";
      }
    }
  }
  // The scan must see the parser tests' reads, or it checks nothing.
  EXPECT_GT(reads, 0);
}

TEST(TestDataManifestTest, ReadsRecordedValues) {
  // The WAV data chunk's length is recorded by the generator's reader; the
  // header in front of it is the 44 bytes of a plain PCM WAV file.
  const int data_bytes = GetTestFileInt("sfx_s16le.wav", "data_bytes");
  EXPECT_EQ(GetTestFileInt("sfx_s16le.wav", "frames") * 2, data_bytes);
  EXPECT_EQ(ReadTestDataFile("sfx_s16le.wav")->data_size(), static_cast<size_t>(data_bytes) + 44);
  EXPECT_DOUBLE_EQ(44100.0, GetTestFileDouble("sfx_s16le.wav", "sample_rate"));
  EXPECT_EQ("pcm_s16le", GetTestFileString("sfx_s16le.wav", "codec"));
}

TEST(TestDataManifestTest, MissingOrMistypedValuesEndTheProcess) {
  struct {
    const char* file;
    const char* key;
  } const kCases[] = {
      {"no-such-file.webm", "duration_us"},
      {"sfx_s16le.wav", "no_such_key"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key);
    EXPECT_DEATH(GetTestFileInt(c.file, c.key), "manifest.json has no");
  }
  EXPECT_DEATH(GetTestFileInt("sfx_s16le.wav", "codec"), "is no integer");
  EXPECT_DEATH(GetTestFileString("sfx_s16le.wav", "frames"), "is no string");
}

}  // namespace media
