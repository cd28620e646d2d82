/*
 * Turns a category filter string and an options string into a trace configuration, and answers
 * whether a category group is to be traced. Parsing sorts each filter entry into one of four
 * lists: included, excluded, explicitly requested disabled-by-default patterns, and synthetic
 * delays. Group queries read the first three, with an empty include list standing for everything
 * that is on by default. The memory dump defaults depend on those lists, so they are set only
 * after parsing. Merging joins two configurations so that the broader include list wins, and event
 * filters carry their own, stricter category matching.
 */
#include "base/trace_event/trace_config.h"

#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/strings/pattern.h"
#include "base/strings/string_split.h"
#include "base/strings/string_tokenizer.h"
#include "base/strings/string_util.h"
#include "base/values.h"

namespace base {
namespace trace_event {

namespace {

const char kRecordUntilFull[] = "record-until-full";
const char kRecordContinuously[] = "record-continuously";
const char kRecordAsMuchAsPossible[] = "record-as-much-as-possible";
const char kTraceToConsole[] = "trace-to-console";
const char kEnableSystrace[] = "enable-systrace";
const char kEnableArgumentFilter[] = "enable-argument-filter";

const char kSyntheticDelayCategoryFilterPrefix[] = "DELAY(";

// The same marker in two forms: the prefix is compared with filter entries while parsing, the
// pattern goes to MatchPattern when a category is queried.
const char kDisabledByDefaultPrefix[] = "disabled-by-default-";
const char kDisabledByDefaultPattern[] = "disabled-by-default-*";
const char kMemoryDumpCategory[] = "disabled-by-default-memory-infra";

const uint32_t kDefaultBreakdownThresholdBytes = 1024;

// A detailed dump every 2000 ms and a light one every 250 ms, both periodic.
const TraceConfig::MemoryDumpConfig::Trigger kDefaultHeavyMemoryDumpTrigger = {2000, 2, 0};
const TraceConfig::MemoryDumpConfig::Trigger kDefaultLightMemoryDumpTrigger = {250, 1, 0};

std::set<uint32_t> GetDefaultAllowedMemoryDumpModes() {
  return std::set<uint32_t>{0, 1, 2};
}

// An empty pattern list matches nothing. Callers that read an empty list as "everything" must
// handle that themselves.
bool MatchesAny(const std::string& name, const TraceConfig::StringList& patterns) {
  for (const std::string& pattern : patterns) {
    if (MatchPattern(name, pattern))
      return true;
  }
  return false;
}

}  // namespace

TraceConfig::MemoryDumpConfig::MemoryDumpConfig()
    : breakdown_threshold_bytes(kDefaultBreakdownThresholdBytes) {}

TraceConfig::MemoryDumpConfig::MemoryDumpConfig(const MemoryDumpConfig& other) = default;

TraceConfig::MemoryDumpConfig& TraceConfig::MemoryDumpConfig::operator=(
    const MemoryDumpConfig& other) = default;

TraceConfig::MemoryDumpConfig::~MemoryDumpConfig() {}

void TraceConfig::MemoryDumpConfig::Clear() {
  allowed_dump_modes.clear();
  triggers.clear();
  breakdown_threshold_bytes = kDefaultBreakdownThresholdBytes;
}

// Triggers are appended, so duplicates stay, while the modes form a union. The smaller threshold
// wins: 1024 merged with 10 gives 10.
void TraceConfig::MemoryDumpConfig::Merge(const MemoryDumpConfig& config) {
  triggers.insert(triggers.end(), config.triggers.begin(), config.triggers.end());
  allowed_dump_modes.insert(config.allowed_dump_modes.begin(), config.allowed_dump_modes.end());
  breakdown_threshold_bytes = std::min(breakdown_threshold_bytes, config.breakdown_threshold_bytes);
}

TraceConfig::EventFilterConfig::EventFilterConfig(const std::string& predicate_name)
    : predicate_name_(predicate_name) {}

// The args are held by a unique_ptr, which cannot be copied, so copying goes through the
// assignment operator and its deep copy.
TraceConfig::EventFilterConfig::EventFilterConfig(const EventFilterConfig& tc) {
  *this = tc;
}

TraceConfig::EventFilterConfig::~EventFilterConfig() {}

TraceConfig::EventFilterConfig& TraceConfig::EventFilterConfig::operator=(
    const EventFilterConfig& rhs) {
  if (this == &rhs)
    return *this;
  predicate_name_ = rhs.predicate_name_;
  included_categories_ = rhs.included_categories_;
  excluded_categories_ = rhs.excluded_categories_;
  // Each filter owns its own args, so changing or dropping one copy's leaves the other intact.
  // Without the reset, a filter assigned from one that has no args would keep its old ones.
  if (rhs.args_)
    args_ = rhs.args_->CreateDeepCopy();
  else
    args_.reset();
  return *this;
}

void TraceConfig::EventFilterConfig::AddIncludedCategory(const std::string& category) {
  included_categories_.push_back(category);
}

void TraceConfig::EventFilterConfig::AddExcludedCategory(const std::string& category) {
  excluded_categories_.push_back(category);
}

void TraceConfig::EventFilterConfig::SetArgs(std::unique_ptr<DictionaryValue> args) {
  args_ = std::move(args);
}

// Adds to |out_set| without clearing it and skips elements that are not strings. An empty list
// still returns true, because the result tells only whether the list exists.
bool TraceConfig::EventFilterConfig::GetArgAsSet(const char* key,
                                                 std::unordered_set<std::string>* out_set) const {
  const ListValue* list = nullptr;
  if (!args_ || !args_->GetList(key, &list))
    return false;
  for (size_t i = 0; i < list->GetSize(); ++i) {
    std::string value;
    if (list->GetString(i, &value))
      out_set->insert(value);
  }
  return true;
}

bool TraceConfig::EventFilterConfig::IsCategoryGroupEnabled(const char* category_group_name) const {
  CStringTokenizer category_group_tokens(category_group_name,
                                         category_group_name + strlen(category_group_name), ",");
  while (category_group_tokens.GetNext()) {
    std::string category_group_token = category_group_tokens.token();
    // Exclusion is tested first, so a token matching both lists is refused. The first token that
    // matches either list decides for the whole group: including "*" and excluding "a" refuses
    // "a,b" but accepts "b,a".
    if (MatchesAny(category_group_token, excluded_categories_))
      return false;
    if (MatchesAny(category_group_token, included_categories_))
      return true;
  }
  return false;
}

TraceConfig::TraceConfig() {
  InitializeFromStrings(StringPiece(), StringPiece());
}

TraceConfig::TraceConfig(StringPiece category_filter_string, StringPiece trace_options_string) {
  InitializeFromStrings(category_filter_string, trace_options_string);
}

// Translates the mode into its option token and hands it to the same parser as the string
// constructor, so both routes set up the remaining state alike.
TraceConfig::TraceConfig(StringPiece category_filter_string, TraceRecordMode record_mode) {
  const char* trace_options_string = "";
  switch (record_mode) {
    case RECORD_UNTIL_FULL:
      trace_options_string = kRecordUntilFull;
      break;
    case RECORD_CONTINUOUSLY:
      trace_options_string = kRecordContinuously;
      break;
    case RECORD_AS_MUCH_AS_POSSIBLE:
      trace_options_string = kRecordAsMuchAsPossible;
      break;
    case ECHO_TO_CONSOLE:
      trace_options_string = kTraceToConsole;
      break;
    default:
      NOTREACHED();
  }
  InitializeFromStrings(category_filter_string, trace_options_string);
}

TraceConfig::TraceConfig(const TraceConfig& tc) = default;

TraceConfig::~TraceConfig() {}

TraceConfig& TraceConfig::operator=(const TraceConfig& rhs) = default;

// Appends to the lists without clearing them, so it relies on being called from the constructors,
// where they are still empty.
void TraceConfig::InitializeFromStrings(StringPiece category_filter_string,
                                        StringPiece trace_options_string) {
  if (!category_filter_string.empty()) {
    std::vector<std::string> split =
        SplitString(category_filter_string, ",", kTrimWhitespace, kSplitAll);
    for (const std::string& category : split) {
      // kSplitAll keeps empty pieces, as in "media,,audio". They must be dropped before the
      // front() and back() calls below, which need at least one character.
      if (category.empty())
        continue;
      const size_t prefix_length = sizeof(kSyntheticDelayCategoryFilterPrefix) - 1;
      if (category.compare(0, prefix_length, kSyntheticDelayCategoryFilterPrefix) == 0 &&
          category.back() == ')' && category.size() > prefix_length) {
        // Keeps what is between the parentheses. "DELAY(d;1)" has 10 characters and the prefix 6,
        // so 10 - 6 - 1 = 3 characters remain: "d;1".
        std::string synthetic_category =
            category.substr(prefix_length, category.size() - prefix_length - 1);
        size_t name_length = synthetic_category.find(';');
        // The first semicolon must have text on both sides, so "x", ";x" and "x;" are dropped.
        // They do not fall through to the include list, where a stray pattern would end the
        // "everything" default.
        if (name_length != std::string::npos && name_length > 0 &&
            name_length != synthetic_category.size() - 1) {
          synthetic_delays_.push_back(synthetic_category);
        }
      } else if (category.front() == '-') {
        excluded_categories_.push_back(category.substr(1));
      } else if (category.compare(0, strlen(kDisabledByDefaultPrefix), kDisabledByDefaultPrefix) ==
                 0) {
        // Kept out of the include list, so asking only for such a category leaves the ordinary
        // ones enabled by default.
        disabled_categories_.push_back(category);
      } else {
        included_categories_.push_back(category);
      }
    }
  }

  record_mode_ = RECORD_UNTIL_FULL;
  enable_systrace_ = false;
  enable_argument_filter_ = false;
  if (!trace_options_string.empty()) {
    std::vector<std::string> split =
        SplitString(trace_options_string, ",", kTrimWhitespace, kSplitAll);
    // Tokens apply in order, so the last record mode wins: "record-continuously,record-until-full"
    // records until full. Unknown tokens are ignored.
    for (const std::string& token : split) {
      if (token == kRecordUntilFull)
        record_mode_ = RECORD_UNTIL_FULL;
      else if (token == kRecordContinuously)
        record_mode_ = RECORD_CONTINUOUSLY;
      else if (token == kTraceToConsole)
        record_mode_ = ECHO_TO_CONSOLE;
      else if (token == kRecordAsMuchAsPossible)
        record_mode_ = RECORD_AS_MUCH_AS_POSSIBLE;
      else if (token == kEnableSystrace)
        enable_systrace_ = true;
      else if (token == kEnableArgumentFilter)
        enable_argument_filter_ = true;
    }
  }

  // Must come after the lists are filled, since the check reads them. A plain "*" does not switch
  // the dumps on; the category has to match an entry in the disabled-by-default list.
  if (IsCategoryEnabled(kMemoryDumpCategory))
    SetDefaultMemoryDumpConfig();
}

bool TraceConfig::IsCategoryEnabled(const char* category_name) const {
  std::string name(category_name);
  // A disabled-by-default category is on only when asked for explicitly.
  if (MatchesAny(name, disabled_categories_))
    return true;
  // Stops a broad include such as "*" from reaching these categories through the last check.
  if (MatchPattern(name, kDisabledByDefaultPattern))
    return false;
  return MatchesAny(name, included_categories_);
}

// Works in two passes. The first returns true as soon as one token is enabled by a pattern,
// without consulting the exclusions. The second decides the default case, where no include list
// was given.
bool TraceConfig::IsCategoryGroupEnabled(const char* category_group_name) const {
  CHECK(category_group_name);
  const char* end = category_group_name + strlen(category_group_name);
  bool had_enabled_by_default = false;
  CStringTokenizer category_group_tokens(category_group_name, end, ",");
  while (category_group_tokens.GetNext()) {
    std::string category_group_token = category_group_tokens.token();
    DCHECK(!IsEmptyOrContainsLeadingOrTrailingWhitespace(category_group_token))
        << "Disallowed category string";
    if (IsCategoryEnabled(category_group_token.c_str()))
      return true;
    // Remembers that the group has at least one ordinary category. A group made up only of
    // disabled-by-default ones is never enabled by default.
    if (!MatchPattern(category_group_token, kDisabledByDefaultPattern))
      had_enabled_by_default = true;
  }

  // With no include list, everything that is not excluded is enabled.
  bool is_excluded = false;
  CStringTokenizer exclude_tokens(category_group_name, end, ",");
  while (exclude_tokens.GetNext()) {
    std::string category_group_token = exclude_tokens.token();
    for (const std::string& excluded : excluded_categories_) {
      if (MatchPattern(category_group_token, excluded)) {
        is_excluded = true;
        break;
      }
      // An ordinary token that does not match clears the mark, while a disabled-by-default token
      // leaves it as it was. With "-foo", the group "foo,bar" is marked at foo and cleared at bar,
      // so it is enabled; "foo,disabled-by-default-x" stays marked and is not.
      if (!MatchPattern(category_group_token, kDisabledByDefaultPattern))
        is_excluded = false;
    }
    if (!is_excluded)
      break;
  }
  return !is_excluded && had_enabled_by_default && included_categories_.empty();
}

void TraceConfig::Merge(const TraceConfig& config) {
  // A mismatch is only logged. The merge goes on, and this configuration keeps its own mode and
  // flags.
  if (record_mode_ != config.record_mode_ || enable_systrace_ != config.enable_systrace_ ||
      enable_argument_filter_ != config.enable_argument_filter_) {
    LOG(ERROR) << "Attempting to merge trace config with a different "
               << "set of options.";
  }

  // The broader filter wins: no include list means everything.
  if (!included_categories_.empty()) {
    if (!config.included_categories_.empty()) {
      included_categories_.insert(included_categories_.end(), config.included_categories_.begin(),
                                  config.included_categories_.end());
    } else {
      // Merging "-foo" into "media" empties the list, so "video" becomes enabled. If this list is
      // already empty, the other's includes are ignored, as adding them would narrow the filter.
      included_categories_.clear();
    }
  }

  memory_dump_config_.Merge(config.memory_dump_config_);

  // These lists are joined whichever include list won, so an exclusion from either side survives
  // the merge.
  disabled_categories_.insert(disabled_categories_.end(), config.disabled_categories_.begin(),
                              config.disabled_categories_.end());
  excluded_categories_.insert(excluded_categories_.end(), config.excluded_categories_.begin(),
                              config.excluded_categories_.end());
  synthetic_delays_.insert(synthetic_delays_.end(), config.synthetic_delays_.begin(),
                           config.synthetic_delays_.end());
  event_filters_.insert(event_filters_.end(), config.event_filters_.begin(),
                        config.event_filters_.end());
}

// Leaves the same state as the default constructor: record until full, no flags, no patterns and
// no dump triggers.
void TraceConfig::Clear() {
  record_mode_ = RECORD_UNTIL_FULL;
  enable_systrace_ = false;
  enable_argument_filter_ = false;
  included_categories_.clear();
  disabled_categories_.clear();
  excluded_categories_.clear();
  synthetic_delays_.clear();
  memory_dump_config_.Clear();
  event_filters_.clear();
}

void TraceConfig::SetDefaultMemoryDumpConfig() {
  // Clearing first keeps a repeated call from stacking up the same two triggers.
  memory_dump_config_.Clear();
  memory_dump_config_.triggers.push_back(kDefaultHeavyMemoryDumpTrigger);
  memory_dump_config_.triggers.push_back(kDefaultLightMemoryDumpTrigger);
  memory_dump_config_.allowed_dump_modes = GetDefaultAllowedMemoryDumpModes();
}

// static
bool TraceConfig::IsEmptyOrContainsLeadingOrTrailingWhitespace(StringPiece str) {
  // The empty test must come first, because front() and back() need a character. Only the space
  // counts as whitespace here.
  return str.empty() || str.front() == ' ' || str.back() == ' ';
}

}  // namespace trace_event
}  // namespace base
