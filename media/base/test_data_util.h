#ifndef MEDIA_BASE_TEST_DATA_UTIL_H_
#define MEDIA_BASE_TEST_DATA_UTIL_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"

namespace media {

class DecoderBuffer;

// The id under which every encrypted test file carries the test key, and
// that key. Both are 16 bytes.
extern const uint8_t kTestKeyId[16];
extern const uint8_t kSecretKey[16];

// The path of the test file |name| under media/test/data of the source root.
base::FilePath GetTestDataFilePath(const std::string& name);

// The whole of test file |name|, in a buffer of exactly its size.
scoped_refptr<DecoderBuffer> ReadTestDataFile(const std::string& name);

// True, filling |key| with the test key, when |key_id| is the test key id.
// With |allow_rotation| a rotation of the id also matches and answers a
// rotation of the key, so that tests can name several distinct keys.
bool LookupTestKeyVector(const std::vector<uint8_t>& key_id, bool allow_rotation,
                         std::vector<uint8_t>* key);

}  // namespace media

#endif  // MEDIA_BASE_TEST_DATA_UTIL_H_
