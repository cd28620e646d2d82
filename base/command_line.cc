/*
 * Holds a command line in two forms: argv_ keeps the elements in order, and switches_ maps names
 * without prefix to values, with switches_by_piece_ as an index into it for lookups by
 * StringPiece. Parsing goes through InitFromArgv, which sets the program and then feeds each
 * element to AppendSwitchNative or AppendArg, the same calls a user makes later. begin_args_ marks
 * where switches end in argv_, so code that inserts ahead of the arguments must move it. The
 * process-wide instance is a plain static pointer without a lock.
 */
#include "base/command_line.h"

#include <algorithm>

#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace base {

CommandLine* CommandLine::current_process_commandline_ = nullptr;

namespace {

const CommandLine::CharType kSwitchTerminator[] = "--";
const CommandLine::CharType kSwitchValueSeparator[] = "=";

// Tested in this order, so "--" wins over "-".
const CommandLine::CharType* const kSwitchPrefixes[] = {"--", "-"};

// Returns 2 for "--foo", 1 for "-foo" and 0 for "foo".
size_t GetSwitchPrefixLength(const CommandLine::StringType& string) {
  for (const CommandLine::CharType* prefix : kSwitchPrefixes) {
    CommandLine::StringType prefix_str(prefix);
    if (string.compare(0, prefix_str.length(), prefix_str) == 0)
      return prefix_str.length();
  }
  return 0;
}

// Splits a switch element into its switch text (prefix kept) and value.
bool IsSwitch(const CommandLine::StringType& string,
              CommandLine::StringType* switch_string,
              CommandLine::StringType* switch_value) {
  switch_string->clear();
  switch_value->clear();
  size_t prefix_length = GetSwitchPrefixLength(string);
  // A bare "-" or "--" has a prefix but no name, so it counts as an argument.
  if (prefix_length == 0 || prefix_length == string.length())
    return false;

  // The first "=" splits, so "--a=b=c" gives "--a" and "b=c". Without one, npos makes substr take
  // the whole string.
  const size_t equals_position = string.find(kSwitchValueSeparator);
  *switch_string = string.substr(0, equals_position);
  if (equals_position != CommandLine::StringType::npos)
    *switch_value = string.substr(equals_position + 1);
  return true;
}

void AppendSwitchesAndArguments(CommandLine* command_line, const CommandLine::StringVector& argv) {
  bool parse_switches = true;
  // Element 0 is the program, which InitFromArgv has already stored.
  for (size_t i = 1; i < argv.size(); ++i) {
    CommandLine::StringType arg = argv[i];
    TrimWhitespaceASCII(arg, kTrimBoth, &arg);

    CommandLine::StringType switch_string;
    CommandLine::StringType switch_value;
    // Once "--" is seen this stays false for the rest of the loop, so the terminator itself and
    // whatever follows become arguments, even "--baz".
    parse_switches &= (arg != kSwitchTerminator);
    if (parse_switches && IsSwitch(arg, &switch_string, &switch_value)) {
      command_line->AppendSwitchNative(switch_string, switch_value);
    } else {
      command_line->AppendArg(arg);
    }
  }
}

}  // namespace

// Slot 0 is reserved for the program even when there is none, so argv_[0] exists and arguments
// begin at 1.
CommandLine::CommandLine(NoProgram /* no_program */) : argv_(1), begin_args_(1) {}

CommandLine::CommandLine(const FilePath& program) : argv_(1), begin_args_(1) {
  SetProgram(program);
}

CommandLine::CommandLine(int argc, const CommandLine::CharType* const* argv)
    : argv_(1), begin_args_(1) {
  InitFromArgv(argc, argv);
}

CommandLine::CommandLine(const StringVector& argv) : argv_(1), begin_args_(1) {
  InitFromArgv(argv);
}

// The index is rebuilt, not copied: its keys and pointers refer to the other object's switches_
// and would dangle once that object is gone.
CommandLine::CommandLine(const CommandLine& other)
    : argv_(other.argv_), switches_(other.switches_), begin_args_(other.begin_args_) {
  ResetStringPieces();
}

CommandLine& CommandLine::operator=(const CommandLine& other) {
  if (this != &other) {
    argv_ = other.argv_;
    switches_ = other.switches_;
    begin_args_ = other.begin_args_;
  }
  ResetStringPieces();
  return *this;
}

CommandLine::~CommandLine() = default;

// static
bool CommandLine::Init(int argc, const char* const* argv) {
  if (current_process_commandline_) {
    // Later calls are harmless: the first one set the process command line.
    return false;
  }
  current_process_commandline_ = new CommandLine(NO_PROGRAM);
  current_process_commandline_->InitFromArgv(argc, argv);
  return true;
}

// static
void CommandLine::Reset() {
  DCHECK(current_process_commandline_);
  delete current_process_commandline_;
  current_process_commandline_ = nullptr;
}

// static
CommandLine* CommandLine::ForCurrentProcess() {
  DCHECK(current_process_commandline_);
  return current_process_commandline_;
}

// static
bool CommandLine::InitializedForCurrentProcess() {
  return !!current_process_commandline_;
}

void CommandLine::InitFromArgv(int argc, const CommandLine::CharType* const* argv) {
  StringVector new_argv;
  // With argc 0 the array is not read, so argv may be null; the program is then an empty path.
  for (int i = 0; i < argc; ++i)
    new_argv.push_back(argv[i]);
  InitFromArgv(new_argv);
}

void CommandLine::InitFromArgv(const StringVector& argv) {
  argv_ = StringVector(1);
  switches_.clear();
  switches_by_piece_.clear();
  begin_args_ = 1;
  SetProgram(argv.empty() ? FilePath() : FilePath(argv[0]));
  AppendSwitchesAndArguments(this, argv);
}

FilePath CommandLine::GetProgram() const {
  return FilePath(argv_[0]);
}

void CommandLine::SetProgram(const FilePath& program) {
  TrimWhitespaceASCII(program.value(), kTrimBoth, &argv_[0]);
}

bool CommandLine::HasSwitch(const StringPiece& switch_string) const {
  // Switch names are stored with their case. "--Mixed" can therefore be found through
  // GetSwitches() but not by a query here, which debug checks reject.
  DCHECK_EQ(ToLowerASCII(switch_string), switch_string);
  return switches_by_piece_.find(switch_string) != switches_by_piece_.end();
}

bool CommandLine::HasSwitch(const char* switch_constant) const {
  return HasSwitch(StringPiece(switch_constant));
}

std::string CommandLine::GetSwitchValueASCII(const StringPiece& switch_string) const {
  StringType value = GetSwitchValueNative(switch_string);
  if (!IsStringASCII(value)) {
    LOG(WARNING) << "Value of switch (" << switch_string << ") must be ASCII.";
    return std::string();
  }
  return value;
}

FilePath CommandLine::GetSwitchValuePath(const StringPiece& switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

// Returns an empty string both for a missing switch and for one without a value; HasSwitch tells
// them apart.
CommandLine::StringType CommandLine::GetSwitchValueNative(const StringPiece& switch_string) const {
  DCHECK_EQ(ToLowerASCII(switch_string), switch_string);
  auto result = switches_by_piece_.find(switch_string);
  return result == switches_by_piece_.end() ? StringType() : *(result->second);
}

void CommandLine::AppendSwitch(const std::string& switch_string) {
  AppendSwitchNative(switch_string, StringType());
}

void CommandLine::AppendSwitchPath(const std::string& switch_string, const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

void CommandLine::AppendSwitchNative(const std::string& switch_string,
                                     const CommandLine::StringType& value) {
  // Keys keep their case; queries must be lower case.
  const size_t prefix_length = GetSwitchPrefixLength(switch_string);
  const std::string switch_key = switch_string.substr(prefix_length);
  // A repeated switch keeps one map entry holding the last value, while argv_ gains another
  // element each time.
  auto insertion = switches_.insert(make_pair(switch_key, value));
  if (!insertion.second)
    insertion.first->second = value;
  // Views the key stored in the map, not the local switch_key, which dies on return. std::map does
  // not move its nodes, so these pointers survive later insertions.
  switches_by_piece_[StringPiece(insertion.first->first)] = &(insertion.first->second);

  StringType combined_switch_string(switch_string);
  // Given a name without prefix, "--" is added; an existing "-" or "--" is kept. An empty value
  // leaves out the "=", so a parsed "--a=" appears in argv_ as "--a".
  if (prefix_length == 0)
    combined_switch_string = kSwitchPrefixes[0] + combined_switch_string;
  if (!value.empty())
    combined_switch_string += kSwitchValueSeparator + value;
  // Switches go before the first argument, whatever the order of appending.
  argv_.insert(argv_.begin() + static_cast<ptrdiff_t>(begin_args_++), combined_switch_string);
}

void CommandLine::AppendSwitchASCII(const std::string& switch_string,
                                    const std::string& value_string) {
  AppendSwitchNative(switch_string, value_string);
}

CommandLine::StringVector CommandLine::GetArgs() const {
  // The terminator "--" is kept: it is an argument like any other.
  return StringVector(argv_.begin() + static_cast<ptrdiff_t>(begin_args_), argv_.end());
}

void CommandLine::AppendArg(const std::string& value) {
  argv_.push_back(value);
}

void CommandLine::PrependWrapper(const CommandLine::StringType& wrapper) {
  if (wrapper.empty())
    return;
  // Splitting keeps empty pieces, so two spaces in a row produce an empty element.
  StringVector wrapper_argv = SplitString(wrapper, " ", kTrimWhitespace, kSplitAll);
  argv_.insert(argv_.begin(), wrapper_argv.begin(), wrapper_argv.end());
  // Everything moved back by the number of pieces, and the boundary must follow or the next switch
  // would be inserted too early.
  begin_args_ += wrapper_argv.size();
}

CommandLine::StringType CommandLine::GetCommandLineStringInternal(bool quote_placeholders) const {
  StringType string(argv_[0]);
  StringType params(GetArgumentsStringInternal(quote_placeholders));
  if (!params.empty()) {
    string.append(" ");
    string.append(params);
  }
  return string;
}

// Joins the elements from index 1 on with single spaces. After PrependWrapper that range includes
// the wrapper's later pieces and the program.
CommandLine::StringType CommandLine::GetArgumentsStringInternal(
    bool /* quote_placeholders */) const {
  StringType params;
  bool parse_switches = true;
  for (size_t i = 1; i < argv_.size(); ++i) {
    StringType arg = argv_[i];
    StringType switch_string;
    StringType switch_value;
    parse_switches &= arg != kSwitchTerminator;
    if (i > 1)
      params.append(" ");
    if (parse_switches && IsSwitch(arg, &switch_string, &switch_value)) {
      params.append(switch_string);
      if (!switch_value.empty()) {
        params.append(kSwitchValueSeparator);
        params.append(switch_value);
      }
    } else {
      params.append(arg);
    }
  }
  return params;
}

void CommandLine::ResetStringPieces() {
  switches_by_piece_.clear();
  for (const auto& entry : switches_)
    switches_by_piece_[StringPiece(entry.first)] = &(entry.second);
}

}  // namespace base
