/*
 * Checks the test data helpers: where file paths point, that a file is read whole or the process
 * dies, and which key belongs to which key id. The key tests build their ids and expected keys
 * with RotatedLeft, independently of the lookup's own stepwise rotation.
 */
#include "media/base/test_data_util.h"

#include <algorithm>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"

namespace media {

TEST(TestDataUtilTest, GetTestDataFilePathIsUnderTheSourceRoot) {
  base::FilePath root;
  ASSERT_TRUE(base::PathService::Get(base::DIR_SOURCE_ROOT, &root));
  EXPECT_EQ(root.AppendASCII("media").AppendASCII("test").AppendASCII("data").AppendASCII(
                "bear.ogv"),
            GetTestDataFilePath("bear.ogv"));
}

TEST(TestDataUtilTest, ReadTestDataFileReadsTheWholeFile) {
  // The size is asked of the file system separately, so the buffer is not checked against its own
  // figure.
  int64_t file_size = 0;
  ASSERT_TRUE(base::GetFileSize(GetTestDataFilePath("sfx_f32le.wav"), &file_size));
  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile("sfx_f32le.wav");
  ASSERT_EQ(static_cast<size_t>(file_size), buffer->data_size());
  // A WAV file begins with "RIFF", which shows that the contents were read and not just a buffer
  // of the right size allocated. The explicit length is needed as the data is not a terminated
  // string.
  EXPECT_EQ("RIFF", std::string(reinterpret_cast<const char*>(buffer->data()), 4));
}

TEST(TestDataUtilDeathTest, ReadingAMissingFileIsFatal) {
  EXPECT_DEATH(ReadTestDataFile("no-such-file"), "Failed to get file size for 'no-such-file'");
}

// The array reference admits only 16-byte arrays, and |by| must not exceed 16. The byte at index
// |by| becomes the first.
std::vector<uint8_t> RotatedLeft(const uint8_t (&bytes)[16], size_t by) {
  std::vector<uint8_t> v(std::begin(bytes), std::end(bytes));
  std::rotate(v.begin(), v.begin() + by, v.end());
  return v;
}

TEST(TestDataUtilTest, LookupTestKeyVector) {
  const std::vector<uint8_t> kNoKey;
  struct Case {
    std::vector<uint8_t> key_id;
    bool allow_rotation;
    bool found;
    std::vector<uint8_t> key;
  };
  // One byte short of the id, so it matches no rotation, as vectors of different lengths are never
  // equal.
  std::vector<uint8_t> short_id(std::begin(kTestKeyId), std::end(kTestKeyId) - 1);
  // The id's rotation accumulates 0, 1, 3, 6, ... over the steps while the
  // key turns by the step alone.
  const Case kCases[] = {
      {RotatedLeft(kTestKeyId, 0), false, true, RotatedLeft(kSecretKey, 0)},
      {RotatedLeft(kTestKeyId, 0), true, true, RotatedLeft(kSecretKey, 0)},
      {RotatedLeft(kTestKeyId, 1), true, true, RotatedLeft(kSecretKey, 1)},
      {RotatedLeft(kTestKeyId, 3), true, true, RotatedLeft(kSecretKey, 2)},
      {RotatedLeft(kTestKeyId, 8), true, true, RotatedLeft(kSecretKey, 15)},
      {RotatedLeft(kTestKeyId, 1), false, false, kNoKey},
      {short_id, true, false, kNoKey},
      {std::vector<uint8_t>(16, 'x'), true, false, kNoKey},
  };
  // For the id turned by 8, the match comes at step 15: 15 * 16 / 2 = 120, and 120 mod 16 = 8,
  // hence the key turned by 15. A failed lookup must leave |key| empty.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    std::vector<uint8_t> key;
    EXPECT_EQ(kCases[i].found, LookupTestKeyVector(kCases[i].key_id, kCases[i].allow_rotation,
                                                   &key))
        << "case " << i;
    EXPECT_EQ(kCases[i].key, key) << "case " << i;
  }
}

// Over the sixteen steps every rotation of the id matches exactly once.
TEST(TestDataUtilTest, EveryRotationOfTheIdFindsADistinctKey) {
  std::vector<std::vector<uint8_t>> keys;
  for (size_t r = 0; r < 16; ++r) {
    std::vector<uint8_t> key;
    ASSERT_TRUE(LookupTestKeyVector(RotatedLeft(kTestKeyId, r), true, &key)) << r;
    keys.push_back(key);
  }
  // std::unique only drops neighbouring duplicates, so the keys are sorted first. It returns the
  // end when it found none.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys.end(), std::unique(keys.begin(), keys.end()));
}

}  // namespace media
