#ifndef URL_URL_PARSE_INTERNAL_H_
#define URL_URL_PARSE_INTERNAL_H_

namespace url {

// Both slashes count wherever URLs are split at slashes.
template <typename CHAR>
inline bool IsURLSlash(CHAR ch) {
  return ch == '/' || ch == '\\';
}

// Control characters and space are trimmed from both ends of a URL; bytes of
// 0x80 and above never are.
inline bool ShouldTrimFromURL(char ch) {
  return static_cast<unsigned char>(ch) <= ' ';
}

template <typename CHAR>
inline bool IsAuthorityTerminator(CHAR ch) {
  return IsURLSlash(ch) || ch == '?' || ch == '#';
}

}  // namespace url

#endif  // URL_URL_PARSE_INTERNAL_H_
