#ifndef MEDIA_BASE_TEST_MEDIA_MANIFEST_H_
#define MEDIA_BASE_TEST_MEDIA_MANIFEST_H_

#include <string>

namespace base {
class DictionaryValue;
}

namespace media {

// The values media/test/data/generate.sh measured on each test file, read
// from media/test/data/manifest.json. Tests take file properties (durations,
// byte counts, offsets, packet counts) from here rather than holding them as
// literals, so a regenerated file cannot leave a stale number behind.
//
// Every lookup ends the process when the file or key is missing or of
// another type: a test must never run against a guessed value.
int GetTestFileInt(const std::string& file, const std::string& key);
double GetTestFileDouble(const std::string& file, const std::string& key);
std::string GetTestFileString(const std::string& file, const std::string& key);

// The whole manifest, parsed once: {"files": {name: {"recipe", "size",
// "sha256", "values": {key: {"kind", "value"}}}}}.
const base::DictionaryValue& GetTestDataManifest();

}  // namespace media

#endif  // MEDIA_BASE_TEST_MEDIA_MANIFEST_H_
