/*
 * Parses the test data manifest on first use and serves typed lookups from the cached tree. The
 * typed getters share LookUpValue(), which walks from file name to key to recorded value, and then
 * convert what it found. A step that fails hits a CHECK, so a caller gets a real value or the
 * process ends.
 */
#include "media/base/test_media_manifest.h"

#include <memory>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/values.h"
#include "media/base/test_data_util.h"

namespace media {

namespace {

// The returned reference points into the cached manifest, which is never freed, so it stays valid
// after the return.
const base::Value& LookUpValue(const std::string& file, const std::string& key) {
  const base::DictionaryValue& manifest = GetTestDataManifest();
  const base::Value* files = nullptr;
  const base::DictionaryValue* files_dict = nullptr;
  CHECK(manifest.GetWithoutPathExpansion("files", &files) && files->GetAsDictionary(&files_dict));
  // File names hold dots, so every step takes its key literally.
  const base::Value* entry = nullptr;
  const base::DictionaryValue* entry_dict = nullptr;
  CHECK(files_dict->GetWithoutPathExpansion(file, &entry) && entry->GetAsDictionary(&entry_dict))
      << "manifest.json has no entry for '" << file << "'";
  const base::Value* values = nullptr;
  const base::DictionaryValue* values_dict = nullptr;
  CHECK(entry_dict->GetWithoutPathExpansion("values", &values) &&
        values->GetAsDictionary(&values_dict));
  const base::Value* record = nullptr;
  const base::DictionaryValue* record_dict = nullptr;
  CHECK(values_dict->GetWithoutPathExpansion(key, &record) && record->GetAsDictionary(&record_dict))
      << "manifest.json has no value '" << key << "' for '" << file << "'";
  const base::Value* value = nullptr;
  // The type of the value is left open here; the calling getter checks it.
  CHECK(record_dict->GetWithoutPathExpansion("value", &value));
  return *value;
}

}  // namespace

const base::DictionaryValue& GetTestDataManifest() {
  // The lambda runs once, on the first call, and later calls reuse its result.
  static const base::DictionaryValue* const manifest = [] {
    std::string json;
    CHECK(base::ReadFileToString(GetTestDataFilePath("manifest.json"), &json));
    std::unique_ptr<base::Value> root = base::JSONReader().ReadToValue(json);
    base::DictionaryValue* dict = nullptr;
    CHECK(root && root->GetAsDictionary(&dict)) << "manifest.json is not a JSON object";
    // |dict| points at the object |root| owns. Without the release, |root| would delete it on
    // return and leave the static pointer dangling.
    root.release();
    return dict;
  }();
  return *manifest;
}

int GetTestFileInt(const std::string& file, const std::string& key) {
  int out = 0;
  CHECK(LookUpValue(file, key).GetAsInteger(&out)) << file << " " << key << " is no integer";
  return out;
}

double GetTestFileDouble(const std::string& file, const std::string& key) {
  double out = 0;
  // GetAsDouble() also accepts an integer, so a value recorded as 44100 reads as 44100.0.
  CHECK(LookUpValue(file, key).GetAsDouble(&out)) << file << " " << key << " is no number";
  return out;
}

std::string GetTestFileString(const std::string& file, const std::string& key) {
  std::string out;
  CHECK(LookUpValue(file, key).GetAsString(&out)) << file << " " << key << " is no string";
  return out;
}

}  // namespace media
