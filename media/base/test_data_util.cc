#include "media/base/test_data_util.h"

#include <limits.h>

#include <algorithm>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "media/base/decoder_buffer.h"

namespace media {

namespace {

const char kTestDataPath[] = "media/test/data";

}  // namespace

// Encrypted test files are made with this id; see media/test/data/generate.sh.
const uint8_t kTestKeyId[16] = {'o', 'r', 'b', 'e', 'l', 'l', 'e', '-',
                                't', 'e', 's', 't', '-', 'k', 'i', 'd'};

const uint8_t kSecretKey[16] = {0x3a, 0x91, 0xc0, 0x5e, 0x7b, 0x24, 0xf8, 0xd6,
                                0x09, 0x3e, 0x5c, 0x1a, 0x7f, 0x42, 0xb8, 0xd5};

base::FilePath GetTestDataFilePath(const std::string& name) {
  base::FilePath file_path;
  CHECK(base::PathService::Get(base::DIR_SOURCE_ROOT, &file_path));
  return file_path.AppendASCII(kTestDataPath).AppendASCII(name);
}

scoped_refptr<DecoderBuffer> ReadTestDataFile(const std::string& name) {
  base::FilePath file_path = GetTestDataFilePath(name);

  int64_t tmp = 0;
  CHECK(base::GetFileSize(file_path, &tmp)) << "Failed to get file size for '" << name << "'";
  CHECK_LE(tmp, INT_MAX) << "'" << name << "' is too large";
  const int file_size = static_cast<int>(tmp);

  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(file_size));
  CHECK(file_size ==
        base::ReadFile(file_path, reinterpret_cast<char*>(buffer->writable_data()), file_size))
      << "Failed to read '" << name << "'";
  return buffer;
}

bool LookupTestKeyVector(const std::vector<uint8_t>& key_id, bool allow_rotation,
                         std::vector<uint8_t>* key) {
  std::vector<uint8_t> test_key_id(std::begin(kTestKeyId), std::end(kTestKeyId));
  const size_t rotations = allow_rotation ? test_key_id.size() : 1;
  // The rotation accumulates from step to step: after step p the id is
  // rotated by p(p+1)/2, which visits each rotation once over 16 steps. The
  // key is rotated by p itself.
  for (size_t p = 0; p < rotations; ++p) {
    std::rotate(test_key_id.begin(), test_key_id.begin() + p, test_key_id.end());
    if (key_id == test_key_id) {
      key->assign(std::begin(kSecretKey), std::end(kSecretKey));
      std::rotate(key->begin(), key->begin() + p, key->end());
      return true;
    }
  }
  return false;
}

}  // namespace media
