#ifndef BASE_ENVIRONMENT_H_
#define BASE_ENVIRONMENT_H_

#include <map>
#include <memory>
#include <string>

#include "base/strings/string_piece.h"

namespace base {

// Reads and changes the variables of the current process. Names are passed
// to the C library as they are: they must be followed by a zero byte.
class Environment {
 public:
  virtual ~Environment();

  static std::unique_ptr<Environment> Create();

  // A name in one case also finds the variable in the other case ("home"
  // finds HOME); the first character decides the direction. |result| may be
  // null.
  virtual bool GetVar(StringPiece variable_name, std::string* result) = 0;
  virtual bool HasVar(StringPiece variable_name);
  virtual bool SetVar(StringPiece variable_name, const std::string& new_value) = 0;
  virtual bool UnSetVar(StringPiece variable_name) = 0;
};

// Variable name to value; an empty value removes the variable.
typedef std::map<std::string, std::string> EnvironmentMap;

// A new null-terminated environment array built from |env| with |changes|
// applied: changed or removed variables are dropped from their place and the
// non-empty changes are appended in key order. The result is one block,
// freed with delete[].
std::unique_ptr<char*[]> AlterEnvironment(const char* const* env, const EnvironmentMap& changes);

}  // namespace base

#endif  // BASE_ENVIRONMENT_H_
