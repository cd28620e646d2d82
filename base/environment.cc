/*
 * Wraps the C library's environment calls for the current process and builds altered environment
 * arrays for use elsewhere. Lookups try the exact name and then the other case. AlterEnvironment
 * leaves the process's own variables alone: it packs kept and changed entries into one string,
 * remembers where each starts, and copies everything into a single block.
 */
#include "base/environment.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "base/strings/string_util.h"

namespace base {

namespace {

class EnvironmentImpl : public Environment {
 public:
  // The exact name takes precedence. The fallback converts the whole name, so "home" tries "HOME"
  // but "Home" tries "home". On failure the result is left untouched.
  bool GetVar(StringPiece variable_name, std::string* result) override {
    if (GetVarImpl(variable_name, result))
      return true;

    // Try the other case: the first character decides which.
    if (variable_name.empty())
      return false;
    char first_char = variable_name[0];
    std::string alternate_case_var;
    if (first_char >= 'a' && first_char <= 'z')
      alternate_case_var = ToUpperASCII(variable_name);
    else if (first_char >= 'A' && first_char <= 'Z')
      alternate_case_var = ToLowerASCII(variable_name);
    else
      return false;
    return GetVarImpl(alternate_case_var, result);
  }

  bool SetVar(StringPiece variable_name, const std::string& new_value) override {
    // The final 1 makes setenv replace an existing value.
    return !setenv(variable_name.data(), new_value.c_str(), 1);
  }

  bool UnSetVar(StringPiece variable_name) override { return !unsetenv(variable_name.data()); }

 private:
  bool GetVarImpl(StringPiece variable_name, std::string* result) {
    const char* env_value = getenv(variable_name.data());
    if (!env_value)
      return false;
    // HasVar passes null here, as it only wants to know whether the variable exists.
    if (result)
      *result = env_value;
    return true;
  }
};

// The name of an "name=value" entry: everything before the first '='.
StringPiece EntryName(const char* entry) {
  // An entry without '=' counts as a name in full, so a change can still match and remove it.
  const char* equals = strchr(entry, '=');
  return equals ? StringPiece(entry, static_cast<size_t>(equals - entry)) : StringPiece(entry);
}

}  // namespace

Environment::~Environment() = default;

// static
std::unique_ptr<Environment> Environment::Create() {
  return std::unique_ptr<Environment>(new EnvironmentImpl());
}

bool Environment::HasVar(StringPiece variable_name) {
  return GetVar(variable_name, nullptr);
}

std::unique_ptr<char* []> AlterEnvironment(const char* const* const env,
                                           const EnvironmentMap& changes) {
  std::string value_storage;  // The packed "name=value\0" entries.
  // Offsets and not pointers, because the string may move its storage as it grows.
  std::vector<size_t> result_indices;

  for (size_t i = 0; env[i]; i++) {
    StringPiece name = EntryName(env[i]);
    if (changes.find(name.as_string()) == changes.end()) {
      result_indices.push_back(value_storage.size());
      value_storage.append(env[i]);
      value_storage.push_back(0);
    }
  }

  for (const auto& change : changes) {
    // An empty value adds nothing here, and the loop above has already dropped the old entry,
    // which together removes the variable.
    if (!change.second.empty()) {
      result_indices.push_back(value_storage.size());
      value_storage.append(change.first);
      value_storage.push_back('=');
      value_storage.append(change.second);
      value_storage.push_back(0);
    }
  }

  // One block: the pointers, a null, then the text rounded up to whole
  // pointers.
  size_t pointer_count_required =
      result_indices.size() + 1 + (value_storage.size() + sizeof(char*) - 1) / sizeof(char*);
  // Allocating pointers keeps the array aligned and lets one delete[] free the text too. With
  // 8-byte pointers, "A=1" and "B=22" take 4 + 5 = 9 bytes of text, so 2 + 1 + 2 = 5 slots.
  std::unique_ptr<char*[]> result(new char*[pointer_count_required]);

  char* storage_data = reinterpret_cast<char*>(&result.get()[result_indices.size() + 1]);
  if (!value_storage.empty())
    memcpy(storage_data, value_storage.data(), value_storage.size());

  // The block no longer moves, so offsets can now become addresses inside it.
  for (size_t i = 0; i < result_indices.size(); i++)
    result[i] = &storage_data[result_indices[i]];
  result[result_indices.size()] = 0;
  return result;
}

}  // namespace base
