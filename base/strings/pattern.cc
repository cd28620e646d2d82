#include "base/strings/pattern.h"

#include <stddef.h>
#include <stdint.h>

#include <unordered_map>

#include "base/third_party/icu/icu_utf.h"

namespace base {

namespace {

// Recursion happens only at wildcards; this bounds it.
constexpr int kMaxDepth = 16;

inline bool IsWildcard(char c) {
  return c == '*' || c == '?';
}

// Reads one character and advances |*p|; -1 for ill-formed UTF-8.
struct NextCharUTF8 {
  base_icu::UChar32 operator()(const char** p, const char* end) const {
    int32_t offset = 0;
    const base_icu::UChar32 c = base_icu::CBU8_NEXT(reinterpret_cast<const uint8_t*>(*p),
                                                    &offset, static_cast<int32_t>(end - *p));
    *p += offset;
    return c;
  }
};

// Consumes the longest common run of literal characters. An escape that
// does not match is given back, so that the backslash is looked at again.
template <typename CHAR, typename NEXT>
void EatSameChars(const CHAR** pattern, const CHAR* pattern_end, const CHAR** string,
                  const CHAR* string_end, NEXT next) {
  const CHAR* escape = nullptr;
  while (*pattern != pattern_end && *string != string_end) {
    if (!escape && IsWildcard(**pattern))
      return;

    if (!escape && **pattern == '\\') {
      escape = *pattern;
      next(pattern, pattern_end);
      continue;
    }

    const CHAR* pattern_next = *pattern;
    const CHAR* string_next = *string;
    const base_icu::UChar32 pattern_char = next(&pattern_next, pattern_end);
    if (pattern_char == base_icu::CBU_SENTINEL || pattern_char != next(&string_next, string_end)) {
      if (escape)
        *pattern = escape;
      return;
    }
    *pattern = pattern_next;
    *string = string_next;
    escape = nullptr;
  }
}

template <typename CHAR>
bool OnlyWildcards(const CHAR* pattern, const CHAR* pattern_end) {
  for (; pattern != pattern_end; ++pattern) {
    if (!IsWildcard(*pattern))
      return false;
  }
  return true;
}

// The match of a text suffix against a pattern suffix depends only on the
// two positions and the depth, and a failure at some depth is a failure at
// every greater depth. Remembering failures keeps nested wildcards from
// trying the same pair over and over, which is exponential otherwise; the
// results are those of the plain recursion.
template <typename CHAR>
class MatchState {
 public:
  MatchState(const CHAR* eval_begin, const CHAR* pattern_begin, size_t pattern_size)
      : eval_begin_(eval_begin), pattern_begin_(pattern_begin), pattern_stride_(pattern_size + 1) {}

  bool KnownToFail(const CHAR* eval, const CHAR* pattern, int depth) const {
    auto it = failures_.find(Key(eval, pattern));
    return it != failures_.end() && depth >= it->second;
  }

  void RecordFailure(const CHAR* eval, const CHAR* pattern, int depth) {
    auto result = failures_.emplace(Key(eval, pattern), depth);
    if (!result.second && depth < result.first->second)
      result.first->second = depth;
  }

 private:
  uint64_t Key(const CHAR* eval, const CHAR* pattern) const {
    return static_cast<uint64_t>(eval - eval_begin_) * pattern_stride_ +
           static_cast<uint64_t>(pattern - pattern_begin_);
  }

  const CHAR* const eval_begin_;
  const CHAR* const pattern_begin_;
  const uint64_t pattern_stride_;
  std::unordered_map<uint64_t, int> failures_;
};

template <typename CHAR, typename NEXT>
bool MatchPatternT(const CHAR* eval, const CHAR* eval_end, const CHAR* pattern,
                   const CHAR* pattern_end, int depth, NEXT next, MatchState<CHAR>* state);

// One recursive step, skipped when the same positions already failed with at
// least as much depth to spare.
template <typename CHAR, typename NEXT>
bool MatchPatternStep(const CHAR* eval, const CHAR* eval_end, const CHAR* pattern,
                      const CHAR* pattern_end, int depth, NEXT next, MatchState<CHAR>* state) {
  if (state->KnownToFail(eval, pattern, depth))
    return false;
  if (MatchPatternT(eval, eval_end, pattern, pattern_end, depth, next, state))
    return true;
  state->RecordFailure(eval, pattern, depth);
  return false;
}

template <typename CHAR, typename NEXT>
bool MatchPatternT(const CHAR* eval, const CHAR* eval_end, const CHAR* pattern,
                   const CHAR* pattern_end, int depth, NEXT next, MatchState<CHAR>* state) {
  if (depth > kMaxDepth)
    return false;

  EatSameChars(&pattern, pattern_end, &eval, eval_end, next);

  if (eval == eval_end)
    return OnlyWildcards(pattern, pattern_end);

  if (pattern == pattern_end)
    return false;

  const CHAR* next_pattern = pattern;
  next(&next_pattern, pattern_end);

  if (*pattern == '?') {
    // Zero or one character.
    if (MatchPatternStep(eval, eval_end, next_pattern, pattern_end, depth + 1, next, state))
      return true;
    const CHAR* next_eval = eval;
    next(&next_eval, eval_end);
    return MatchPatternStep(next_eval, eval_end, next_pattern, pattern_end, depth + 1, next,
                            state);
  }

  if (*pattern == '*') {
    // Runs of wildcards after a star add nothing it does not already match.
    while (next_pattern != pattern_end && IsWildcard(*next_pattern))
      ++next_pattern;
    for (; eval != eval_end; ++eval) {
      if (MatchPatternStep(eval, eval_end, next_pattern, pattern_end, depth + 1, next, state))
        return true;
    }
    return OnlyWildcards(pattern, pattern_end);
  }

  return false;
}

}  // namespace

bool MatchPattern(StringPiece string, StringPiece pattern) {
  MatchState<char> state(string.data(), pattern.data(), pattern.size());
  return MatchPatternT(string.data(), string.data() + string.size(), pattern.data(),
                       pattern.data() + pattern.size(), 0, NextCharUTF8(), &state);
}

}  // namespace base
