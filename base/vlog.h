#ifndef BASE_VLOG_H_
#define BASE_VLOG_H_

#include <string>
#include <vector>

#include "base/macros.h"
#include "base/strings/string_piece.h"

namespace logging {

// The verbose levels set by the "v" and "vmodule" switches. Immutable once
// built, so any thread may read it without a lock.
class VlogInfo {
 public:
  VlogInfo(const std::string& v_switch, const std::string& vmodule_switch,
           int* min_log_level);
  ~VlogInfo();

  // The verbose level for a source path.
  int GetVlogLevel(const base::StringPiece& file) const;

 private:
  void SetMaxVlogLevel(int level);
  int GetMaxVlogLevel() const;

  struct VmodulePattern {
    enum MatchTarget { MATCH_MODULE, MATCH_FILE };

    explicit VmodulePattern(const std::string& pattern);
    VmodulePattern();

    std::string pattern;
    int vlog_level;
    MatchTarget match_target;
  };

  std::vector<VmodulePattern> vmodule_levels_;
  int* min_log_level_;

  DISALLOW_COPY_AND_ASSIGN(VlogInfo);
};

// Whole-string glob match: '?' is one character, '*' any run (slashes
// included), and '/' and '\\' match each other.
bool MatchVlogPattern(const base::StringPiece& string, const base::StringPiece& vlog_pattern);

}  // namespace logging

#endif  // BASE_VLOG_H_
