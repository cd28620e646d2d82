/*
 * Turns two switch strings into verbose levels and looks up the level for a source path. The
 * constructor parses them into an ordered pattern list and a global level, which lives negated in
 * the caller's int. A lookup tries the patterns in order through the glob matcher, then falls back
 * to that global level.
 */
#include "base/vlog.h"

#include <limits.h>
#include <stddef.h>

#include <utility>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"

namespace logging {

namespace {

// The module of a path: its base name without the extension and "-inl".
base::StringPiece GetModule(const base::StringPiece& file) {
  base::StringPiece module(file);
  size_t last_slash_pos = module.find_last_of("\\/");
  if (last_slash_pos != base::StringPiece::npos)
    module.remove_prefix(last_slash_pos + 1);
  // Runs after the directories are gone, so the dots in "../../media/foo" don't count. Without a
  // dot, npos makes substr keep the whole name.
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
    if (base::StringToInt(v_switch, &vlog_level))
      SetMaxVlogLevel(vlog_level);
    else
      LOG(WARNING) << "Could not parse v switch \"" << v_switch << "\"";
  }

  base::StringPairs kv_pairs;
  // A failure only warns; the pairs that were produced are still applied below.
  if (!base::SplitStringIntoKeyValuePairs(vmodule_switch, '=', ',', &kv_pairs)) {
    LOG(WARNING) << "Could not fully parse vmodule switch \"" << vmodule_switch << "\"";
  }
  for (const auto& kv : kv_pairs) {
    VmodulePattern pattern(kv.first);
    // The entry is added even when this fails: "foo=z" gives foo level 0, which overrides a higher
    // global level.
    if (!base::StringToInt(kv.second, &pattern.vlog_level)) {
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

// Reads the caller's int on each call, so that int must outlive this object.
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

  // Tries the rest of the pattern at each position the star could end. For "abc" and "a*c*", "c*"
  // fails on "bc", then matches "c".
  while (!s.empty()) {
    if (MatchVlogPattern(s, p))
      return true;
    s.remove_prefix(1);
  }
  return false;
}

}  // namespace logging
