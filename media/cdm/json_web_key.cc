/*
 * Turns Clear Key ids and keys into JSON text and back. Both readers take one path: an ASCII
 * check, a JSON parse, a scan that only whitespace follows the root object, then a walk over one
 * list that fills a local container, swapped into the caller's once the last entry has passed.
 * Both writers build a tree of base values and serialise it. The two directions share the tag
 * names and one base64url convention, and no state is kept between calls.
 */
#include "media/cdm/json_web_key.h"

#include <memory>

#include "base/base64url.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "media/base/decrypt_config.h"

namespace media {

namespace {

const char kKeysTag[] = "keys";
const char kKeyTypeTag[] = "kty";
const char kKeyTypeOct[] = "oct";  // Octet sequence: a symmetric key.
const char kKeyTag[] = "k";
const char kKeyIdTag[] = "kid";
const char kKeyIdsTag[] = "kids";
const char kTypeTag[] = "type";

// Leaves out the '=' signs that DecodeBase64Url() refuses, so what is written here can be read
// back. The explicit size lets the bytes hold zeros.
std::string EncodeBase64Url(const uint8_t* data, size_t size) {
  std::string encoded;
  base::Base64UrlEncode(
      base::StringPiece(reinterpret_cast<const char*>(data), size),
      base::Base64UrlEncodePolicy::OMIT_PADDING, &encoded);
  return encoded;
}

// Text with padding fails: "AQ" decodes to the one byte 1, "AQ==" does not decode. An empty text
// does decode, to no bytes, which is why callers check the length as well.
bool DecodeBase64Url(const std::string& encoded, std::string* decoded) {
  return base::Base64UrlDecode(encoded, base::Base64UrlDecodePolicy::DISALLOW_PADDING, decoded);
}

// False both for a missing member and for one that is not a string; callers cannot tell the two
// apart.
bool GetString(const base::DictionaryValue& dictionary, const char* key, std::string* out) {
  const base::Value* value = nullptr;
  return dictionary.GetWithoutPathExpansion(key, &value) && value->GetAsString(out);
}

// The reader passes over one stray character after the root value; a text
// from outside must be one JSON object with nothing but whitespace after it.
// |json| has already been read as an object, so its strings and comments are
// well formed and a walk over the brackets finds where the root ends.
bool EndsWithRootObject(const std::string& json) {
  size_t i = 0;
  int depth = 0;
  const size_t size = json.size();
  while (i < size) {
    const char c = json[i];
    if (c == '"') {
      for (++i; i < size && json[i] != '"'; ++i) {
        // Steps over the escaped character, so that \" does not end the string early and expose
        // its brackets to the count.
        if (json[i] == '\\')
          ++i;
      }
    } else if (c == '/' && i + 1 < size && json[i + 1] == '/') {
      while (i < size && json[i] != '\n' && json[i] != '\r')
        ++i;
      continue;
    } else if (c == '/' && i + 1 < size && json[i + 1] == '*') {
      const size_t close = json.find("*/", i + 2);
      if (close == std::string::npos)
        return false;
      i = close + 1;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      // Leaves |i| on the bracket that closes the root, since the break skips the ++i below. In
      // {"a":[1]} x the depth runs 1, 2, 1, 0 and |i| stops at 8; the search then starts at 9,
      // finds the x and the text is refused.
      if (--depth == 0)
        break;
    }
    ++i;
  }
  if (depth != 0 || i >= size)
    return false;
  // A comment behind the root fails as well, as '/' is not whitespace.
  return json.find_first_not_of(" \t\r\n", i + 1) == std::string::npos;
}

bool IsValidKeyIdLength(size_t length) {
  return length >= kMinKeyIdLength && length <= kMaxKeyIdLength;
}

// Reads one JSON Web Key; the messages name the key by its place only.
bool ReadJWK(const base::DictionaryValue& jwk,
             size_t index,
             KeyIdAndKeyPair* key_pair,
             std::string* error_message) {
  const std::string where = "JSON Web Key " + base::SizeTToString(index);
  std::string type;
  if (!GetString(jwk, kKeyTypeTag, &type) || type != kKeyTypeOct) {
    *error_message = where + ": '" + kKeyTypeTag + "' is not \"" + kKeyTypeOct + "\".";
    return false;
  }
  std::string encoded_key_id, key_id;
  if (!GetString(jwk, kKeyIdTag, &encoded_key_id) ||
      !DecodeBase64Url(encoded_key_id, &key_id) || !IsValidKeyIdLength(key_id.size())) {
    *error_message = where + ": '" + kKeyIdTag + "' is not a base64url key id of 1 to " +
                     base::SizeTToString(kMaxKeyIdLength) + " bytes.";
    return false;
  }
  std::string encoded_key, key;
  // The length must match exactly: 22 base64url digits carry the 16 bytes wanted, while 15 or 17
  // bytes are refused.
  if (!GetString(jwk, kKeyTag, &encoded_key) ||
      !DecodeBase64Url(encoded_key, &key) ||
      key.size() != static_cast<size_t>(DecryptConfig::kDecryptionKeySize)) {
    *error_message = where + ": '" + kKeyTag + "' is not a base64url key of " +
                     base::IntToString(DecryptConfig::kDecryptionKeySize) + " bytes.";
    return false;
  }
  // Reached only when id and key have both passed, so a refused key leaves |key_pair| as it was.
  key_pair->first.swap(key_id);
  key_pair->second.swap(key);
  return true;
}

// Gives the "type" text that CreateLicenseRequest() writes and ExtractKeysFromJWKSet() compares
// with. The switch has no default, so a value that is none of the enumerators also comes out as
// "temporary".
const char* SessionTypeName(CdmSessionType session_type) {
  switch (session_type) {
    case CdmSessionType::PERSISTENT_LICENSE_SESSION:
      return "persistent-license";
    case CdmSessionType::PERSISTENT_RELEASE_MESSAGE_SESSION:
      return "persistent-release-message";
    case CdmSessionType::TEMPORARY_SESSION:
      break;
  }
  return "temporary";
}

}  // namespace

// Members are set as kty, k, kid but come out sorted by name, k first. Lengths are not checked: an
// empty key or id is written as "", and ExtractKeysFromJWKSet() then refuses the set.
std::string GenerateJWKSet(const uint8_t* key,
                           size_t key_length,
                           const uint8_t* key_id,
                           size_t key_id_length) {
  std::unique_ptr<base::DictionaryValue> jwk(new base::DictionaryValue());
  jwk->SetStringWithoutPathExpansion(kKeyTypeTag, kKeyTypeOct);
  jwk->SetStringWithoutPathExpansion(kKeyTag, EncodeBase64Url(key, key_length));
  jwk->SetStringWithoutPathExpansion(kKeyIdTag, EncodeBase64Url(key_id, key_id_length));
  std::unique_ptr<base::ListValue> list(new base::ListValue());
  list->Append(std::move(jwk));
  base::DictionaryValue jwk_set;
  jwk_set.SetWithoutPathExpansion(kKeysTag, std::move(list));
  std::string json;
  base::JSONWriter::Write(jwk_set, &json);
  return json;
}

bool ExtractKeysFromJWKSet(const std::string& jwk_set,
                           KeyIdAndKeyPairs* keys,
                           std::string* error_message) {
  if (!base::IsStringASCII(jwk_set)) {
    *error_message = "The JSON Web Key set is not ASCII.";
    return false;
  }
  base::JSONReader reader;
  std::unique_ptr<base::Value> root = reader.ReadToValue(jwk_set);
  const base::DictionaryValue* dictionary = nullptr;
  // |dictionary| points into |root|, which has to stay alive until the keys are copied out. The
  // bracket scan comes last because it relies on the parse having succeeded.
  if (!root || !root->GetAsDictionary(&dictionary) || !EndsWithRootObject(jwk_set)) {
    *error_message = "The JSON Web Key set is not a JSON object.";
    return false;
  }
  // Only temporary sessions take keys from a set: one that says it is for
  // another kind of session, or whose "type" is no name at all, is refused.
  const base::Value* type = nullptr;
  std::string type_name;
  const char* const temporary = SessionTypeName(CdmSessionType::TEMPORARY_SESSION);
  // A set with no "type" passes. The comparison is exact, so "Temporary" is refused.
  if (dictionary->GetWithoutPathExpansion(kTypeTag, &type) &&
      (!type->GetAsString(&type_name) || type_name != temporary)) {
    *error_message = std::string("'") + kTypeTag + "' is not \"" + temporary + "\".";
    return false;
  }
  const base::Value* value = nullptr;
  const base::ListValue* list = nullptr;
  // An empty list is accepted and gives no keys.
  if (!dictionary->GetWithoutPathExpansion(kKeysTag, &value) || !value->GetAsList(&list)) {
    *error_message = std::string("Missing '") + kKeysTag + "' parameter or not a list.";
    return false;
  }
  KeyIdAndKeyPairs pairs;
  for (size_t i = 0; i < list->GetSize(); ++i) {
    const base::DictionaryValue* jwk = nullptr;
    if (!list->GetDictionary(i, &jwk)) {
      *error_message = "JSON Web Key " + base::SizeTToString(i) + " is not an object.";
      return false;
    }
    KeyIdAndKeyPair pair;
    if (!ReadJWK(*jwk, i, &pair, error_message))
      return false;
    // Order and duplicates are kept as in the set.
    pairs.push_back(std::move(pair));
  }
  keys->swap(pairs);
  return true;
}

// Follows the steps of ExtractKeysFromJWKSet(), but its messages may quote the input, and a "type"
// member is not looked at. That lets it read a licence request whatever its session type.
bool ExtractKeyIdsFromKeyIdsInitData(const std::string& input,
                                     KeyIdList* key_ids,
                                     std::string* error_message) {
  if (!base::IsStringASCII(input)) {
    *error_message = "Non ASCII: " + input;
    return false;
  }
  base::JSONReader reader;
  std::unique_ptr<base::Value> root = reader.ReadToValue(input);
  const base::DictionaryValue* dictionary = nullptr;
  if (!root || !root->GetAsDictionary(&dictionary) || !EndsWithRootObject(input)) {
    *error_message = "Not valid JSON: " + input;
    return false;
  }
  const base::Value* value = nullptr;
  const base::ListValue* list = nullptr;
  if (!dictionary->GetWithoutPathExpansion(kKeyIdsTag, &value) || !value->GetAsList(&list)) {
    *error_message = std::string("Missing '") + kKeyIdsTag + "' parameter or not a list";
    return false;
  }
  KeyIdList ids;
  for (size_t i = 0; i < list->GetSize(); ++i) {
    const std::string where = std::string("'") + kKeyIdsTag + "'[" + base::SizeTToString(i) + "]";
    std::string encoded_key_id, key_id;
    if (!list->GetString(i, &encoded_key_id)) {
      *error_message = where + " is not a string.";
      return false;
    }
    if (!DecodeBase64Url(encoded_key_id, &key_id)) {
      *error_message = where + " is not valid base64url: " + encoded_key_id;
      return false;
    }
    // An id of "" gets this far, since it decodes, and is refused here for having 0 bytes.
    if (!IsValidKeyIdLength(key_id.size())) {
      *error_message = where + " is not 1 to " + base::SizeTToString(kMaxKeyIdLength) +
                       " bytes long.";
      return false;
    }
    ids.emplace_back(key_id.begin(), key_id.end());
  }
  key_ids->swap(ids);
  return true;
}

// Ids are written in the order given; an empty |key_ids| gives "kids":[]. The old content of
// |license| is replaced.
void CreateLicenseRequest(const KeyIdList& key_ids,
                          CdmSessionType session_type,
                          std::vector<uint8_t>* license) {
  std::unique_ptr<base::ListValue> list(new base::ListValue());
  for (const std::vector<uint8_t>& key_id : key_ids)
    list->AppendString(EncodeBase64Url(key_id.data(), key_id.size()));
  base::DictionaryValue request;
  request.SetWithoutPathExpansion(kKeyIdsTag, std::move(list));
  request.SetStringWithoutPathExpansion(kTypeTag, SessionTypeName(session_type));
  std::string json;
  base::JSONWriter::Write(request, &json);
  license->assign(json.begin(), json.end());
}

}  // namespace media
