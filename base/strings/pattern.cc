#include "base/strings/pattern.h"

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

template <typename CHAR, typename NEXT>
bool MatchPatternT(const CHAR* eval, const CHAR* eval_end, const CHAR* pattern,
                   const CHAR* pattern_end, int depth, NEXT next) {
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
    if (MatchPatternT(eval, eval_end, next_pattern, pattern_end, depth + 1, next))
      return true;
    const CHAR* next_eval = eval;
    next(&next_eval, eval_end);
    return MatchPatternT(next_eval, eval_end, next_pattern, pattern_end, depth + 1, next);
  }

  if (*pattern == '*') {
    // Runs of wildcards after a star add nothing it does not already match.
    while (next_pattern != pattern_end && IsWildcard(*next_pattern))
      ++next_pattern;
    for (; eval != eval_end; ++eval) {
      if (MatchPatternT(eval, eval_end, next_pattern, pattern_end, depth + 1, next))
        return true;
    }
    return OnlyWildcards(pattern, pattern_end);
  }

  return false;
}

}  // namespace

bool MatchPattern(StringPiece string, StringPiece pattern) {
  return MatchPatternT(string.data(), string.data() + string.size(), pattern.data(),
                       pattern.data() + pattern.size(), 0, NextCharUTF8());
}

}  // namespace base
