#include "base/vlog.h"

#include <limits.h>
#include <stddef.h>

#include <utility>

#include "base/logging.h"

namespace logging {

namespace {

// Parses a whole decimal int with an optional sign. On failure |*output|
// holds what the digits before the problem gave, saturated.
bool ParseInt(const std::string& input, int* output) {
  size_t i = 0;
  bool negative = false;
  if (i < input.size() && (input[i] == '-' || input[i] == '+')) {
    negative = input[i] == '-';
    ++i;
  }
  long long value = 0;
  bool any_digit = false;
  for (; i < input.size(); ++i) {
    char c = input[i];
    if (c < '0' || c > '9')
      break;
    any_digit = true;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(INT_MAX) + 1)
      value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative)
    value = -value;
  if (value > INT_MAX)
    value = INT_MAX;
  if (value < INT_MIN)
    value = INT_MIN;
  *output = static_cast<int>(value);
  return any_digit && i == input.size();
}

// Splits "k1=v1,k2=v2"; false when a pair lacks its '=' or its key (the
// pairs found are still returned).
bool SplitKeyValuePairs(const std::string& input,
                        std::vector<std::pair<std::string, std::string>>* pairs) {
  bool success = true;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find(',', start);
    if (end == std::string::npos)
      end = input.size();
    std::string pair = input.substr(start, end - start);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      if (eq == std::string::npos || eq == 0) {
        success = false;
        if (eq == std::string::npos)
          pairs->emplace_back(pair, std::string());
      } else {
        pairs->emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
      }
    }
    start = end + 1;
  }
  return success;
}

// The module of a path: its base name without the extension and "-inl".
base::StringPiece GetModule(const base::StringPiece& file) {
  base::StringPiece module(file);
  size_t last_slash_pos = module.find_last_of("\\/");
  if (last_slash_pos != base::StringPiece::npos)
    module.remove_prefix(last_slash_pos + 1);
  size_t extension_start = module.rfind('.');
  module = module.substr(0, extension_start);
  static const char kInlSuffix[] = "-inl";
  static const size_t kInlSuffixLen = arraysize(kInlSuffix) - 1;
  if (module.ends_with(kInlSuffix))
    module.remove_suffix(kInlSuffixLen);
  return module;
}

}  // namespace

VlogInfo::VmodulePattern::VmodulePattern(const std::string& pattern)
    : pattern(pattern), vlog_level(0), match_target(MATCH_MODULE) {
  if (pattern.find_first_of("\\/") != std::string::npos)
    match_target = MATCH_FILE;
}

VlogInfo::VmodulePattern::VmodulePattern() : vlog_level(0), match_target(MATCH_MODULE) {}

VlogInfo::VlogInfo(const std::string& v_switch, const std::string& vmodule_switch,
                   int* min_log_level)
    : min_log_level_(nullptr) {
  DCHECK(min_log_level != NULL);
  min_log_level_ = min_log_level;

  int vlog_level = 0;
  if (!v_switch.empty()) {
    if (ParseInt(v_switch, &vlog_level))
      SetMaxVlogLevel(vlog_level);
    else
      LOG(WARNING) << "Could not parse v switch \"" << v_switch << "\"";
  }

  std::vector<std::pair<std::string, std::string>> kv_pairs;
  if (!SplitKeyValuePairs(vmodule_switch, &kv_pairs)) {
    LOG(WARNING) << "Could not fully parse vmodule switch \"" << vmodule_switch << "\"";
  }
  for (const auto& kv : kv_pairs) {
    VmodulePattern pattern(kv.first);
    if (!ParseInt(kv.second, &pattern.vlog_level)) {
      LOG(WARNING) << "Parsed vlog level for \"" << kv.first << "=" << kv.second
                   << "\" as " << pattern.vlog_level;
    }
    vmodule_levels_.push_back(pattern);
  }
}

VlogInfo::~VlogInfo() {}

void VlogInfo::SetMaxVlogLevel(int level) {
  // Log severity is the negative verbosity.
  *min_log_level_ = -level;
}

int VlogInfo::GetMaxVlogLevel() const {
  return -*min_log_level_;
}

int VlogInfo::GetVlogLevel(const base::StringPiece& file) const {
  if (!vmodule_levels_.empty()) {
    base::StringPiece module(GetModule(file));
    for (const auto& it : vmodule_levels_) {
      base::StringPiece target(it.match_target == VmodulePattern::MATCH_FILE ? file : module);
      if (MatchVlogPattern(target, it.pattern))
        return it.vlog_level;
    }
  }
  return GetMaxVlogLevel();
}

bool MatchVlogPattern(const base::StringPiece& string, const base::StringPiece& vlog_pattern) {
  base::StringPiece p(vlog_pattern);
  base::StringPiece s(string);
  while (!p.empty() && !s.empty() && p[0] != '*') {
    switch (p[0]) {
      case '/':
      case '\\':
        if (s[0] != '/' && s[0] != '\\')
          return false;
        break;
      case '?':
        break;
      default:
        if (p[0] != s[0])
          return false;
        break;
    }
    p.remove_prefix(1);
    s.remove_prefix(1);
  }

  if (p.empty())
    return s.empty();

  while (!p.empty() && p[0] == '*')
    p.remove_prefix(1);
  if (p.empty())
    return true;

  while (!s.empty()) {
    if (MatchVlogPattern(s, p))
      return true;
    s.remove_prefix(1);
  }
  return false;
}

}  // namespace logging
