#ifndef URL_ORIGIN_H_
#define URL_ORIGIN_H_

#include <stdint.h>

#include <iosfwd>
#include <string>

#include "base/strings/string_piece.h"
#include "url/scheme_host_port.h"

class VURL;

namespace url {

// A web origin: a scheme-host-port tuple, optionally with a suborigin name,
// or a unique (opaque) origin that serialises as "null".
class Origin {
 public:
  // A unique origin.
  Origin();

  // The origin of |url|; unique when the URL has no valid tuple.
  explicit Origin(const VURL& url);

  // An origin from a canonical tuple and a suborigin name (empty for none);
  // unique when the tuple is invalid.
  static Origin CreateFromNormalizedTupleWithSuborigin(
      base::StringPiece scheme, base::StringPiece host, uint16_t port,
      base::StringPiece suborigin);

  ~Origin();

  bool unique() const { return unique_; }
  const std::string& scheme() const { return tuple_.scheme(); }
  const std::string& host() const { return tuple_.host(); }
  uint16_t port() const { return tuple_.port(); }
  const std::string& suborigin() const { return suborigin_; }

  // "null" for a unique origin, "file://" for any "file" origin, else the
  // tuple's serialisation (under the suborigin scheme when there is one).
  std::string Serialize() const;

 private:
  Origin(SchemeHostPort tuple, base::StringPiece suborigin);

  SchemeHostPort tuple_;
  bool unique_;
  std::string suborigin_;
};

// Writes Serialize().
std::ostream& operator<<(std::ostream& out, const Origin& origin);

}  // namespace url

#endif  // URL_ORIGIN_H_
