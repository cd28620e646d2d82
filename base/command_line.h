#ifndef BASE_COMMAND_LINE_H_
#define BASE_COMMAND_LINE_H_

#include <stddef.h>

#include <map>
#include <string>
#include <vector>

#include "base/strings/string_piece.h"

namespace base {

class FilePath;

// A program, its switches ("--name" or "--name=value") and its plain
// arguments. Switches always stay ahead of the arguments in argv().
class CommandLine {
 public:
  typedef std::string StringType;
  typedef StringType::value_type CharType;
  typedef std::vector<StringType> StringVector;
  typedef std::map<std::string, StringType> SwitchMap;
  typedef std::map<StringPiece, const StringType*> StringPieceSwitchMap;

  enum NoProgram { NO_PROGRAM };
  explicit CommandLine(NoProgram no_program);
  explicit CommandLine(const FilePath& program);
  CommandLine(int argc, const CharType* const* argv);
  explicit CommandLine(const StringVector& argv);
  CommandLine(const CommandLine& other);
  CommandLine& operator=(const CommandLine& other);
  ~CommandLine();

  // Creates the process-wide instance; false (and no change) when it exists.
  static bool Init(int argc, const char* const* argv);
  static void Reset();
  static CommandLine* ForCurrentProcess();
  static bool InitializedForCurrentProcess();

  void InitFromArgv(int argc, const CharType* const* argv);
  void InitFromArgv(const StringVector& argv);

  // Nothing is quoted: an element holding spaces reads as several.
  StringType GetCommandLineString() const { return GetCommandLineStringInternal(false); }
  StringType GetArgumentsString() const { return GetArgumentsStringInternal(false); }

  const StringVector& argv() const { return argv_; }

  FilePath GetProgram() const;
  void SetProgram(const FilePath& program);

  // Names are given without prefix and must be lower case.
  bool HasSwitch(const StringPiece& switch_string) const;
  bool HasSwitch(const char* switch_constant) const;
  std::string GetSwitchValueASCII(const StringPiece& switch_string) const;
  FilePath GetSwitchValuePath(const StringPiece& switch_string) const;
  StringType GetSwitchValueNative(const StringPiece& switch_string) const;

  const SwitchMap& GetSwitches() const { return switches_; }

  void AppendSwitch(const std::string& switch_string);
  void AppendSwitchPath(const std::string& switch_string, const FilePath& path);
  void AppendSwitchNative(const std::string& switch_string, const StringType& value);
  void AppendSwitchASCII(const std::string& switch_string, const std::string& value_string);

  StringVector GetArgs() const;
  void AppendArg(const std::string& value);

  // Splits |wrapper| at spaces and puts the pieces before the program.
  void PrependWrapper(const StringType& wrapper);

 private:
  CommandLine() = delete;

  // The flag has no effect here: nothing is ever quoted.
  StringType GetCommandLineStringInternal(bool quote_placeholders) const;
  StringType GetArgumentsStringInternal(bool quote_placeholders) const;

  // Rebuilds the lookup index after |switches_| was copied.
  void ResetStringPieces();

  static CommandLine* current_process_commandline_;

  StringVector argv_;
  SwitchMap switches_;
  // Points into |switches_|.
  StringPieceSwitchMap switches_by_piece_;
  // Index of the first plain argument in |argv_|.
  size_t begin_args_;
};

}  // namespace base

#endif  // BASE_COMMAND_LINE_H_
