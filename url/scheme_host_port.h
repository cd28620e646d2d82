#ifndef URL_SCHEME_HOST_PORT_H_
#define URL_SCHEME_HOST_PORT_H_

#include <stdint.h>

#include <string>

#include "base/strings/string_piece.h"

class VURL;

namespace url {

struct Parsed;

// The (scheme, host, port) tuple of a standard URL. A tuple that is not a
// valid one for its scheme is invalid: empty scheme and host, port 0.
class SchemeHostPort {
 public:
  enum ConstructPolicy {
    // The host is canonicalised to test that it already is canonical.
    CHECK_CANONICALIZATION,
    // The caller guarantees a canonical host; the test still runs as a
    // check.
    HOST_ALREADY_CANONICAL,
  };

  SchemeHostPort();

  // An invalid tuple unless the three make a valid one for the scheme.
  SchemeHostPort(base::StringPiece scheme, base::StringPiece host,
                 uint16_t port, ConstructPolicy policy);

  // The tuple of a valid URL of a standard scheme with an authority.
  explicit SchemeHostPort(const VURL& url);

  ~SchemeHostPort();

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }
  bool IsInvalid() const;

  // "scheme://host[:port]", the port only when it is not the default; the
  // empty string for an invalid tuple.
  std::string Serialize() const;

  // The serialisation with the path "/".
  VURL GetURL() const;

 private:
  std::string SerializeInternal(Parsed* parsed) const;

  std::string scheme_;
  std::string host_;
  uint16_t port_;
};

}  // namespace url

#endif  // URL_SCHEME_HOST_PORT_H_
