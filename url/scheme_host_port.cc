#include "url/scheme_host_port.h"

#include <limits.h>

#include <string>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "url/url_canon.h"
#include "url/url_canon_stdstring.h"
#include "url/url_constants.h"
#include "url/url_util.h"
#include "url/vurl.h"

namespace url {

namespace {

bool IsCanonicalHost(const base::StringPiece& host) {
  std::string canon_host;
  StdStringCanonOutput canon_host_output(&canon_host);
  CanonHostInfo host_info;
  CanonicalizeHostVerbose(host.data(), Component(0, static_cast<int>(host.length())),
                          &canon_host_output, &host_info);
  canon_host_output.Complete();
  if (host_info.out_host.is_nonempty() &&
      host_info.family != HOST_INVALID) {
    CHECK(host_info.out_host.len == static_cast<int>(canon_host.length()));
  } else {
    canon_host.clear();
  }
  return host == canon_host;
}

bool IsValidInput(const base::StringPiece& scheme,
                  const base::StringPiece& host, uint16_t port,
                  SchemeHostPort::ConstructPolicy policy) {
  if (scheme.length() > static_cast<size_t>(INT_MAX) ||
      host.length() > static_cast<size_t>(INT_MAX))
    return false;

  SchemeType scheme_type = SCHEME_HOST_PORT;
  if (!GetStandardSchemeType(scheme.data(),
                             Component(0, static_cast<int>(scheme.length())),
                             &scheme_type))
    return false;

  switch (scheme_type) {
    case SCHEME_HOST_PORT:
      if (host.empty() || port == 0)
        return false;
      break;
    case SCHEME_HOST_NO_PORT:
      if (port != 0)
        return false;
      break;
    case SCHEME_NO_AUTHORITY:
      return false;
    default:
      CHECK(false);
      return false;
  }

  if (policy == SchemeHostPort::CHECK_CANONICALIZATION)
    return IsCanonicalHost(host);
  CHECK(policy == SchemeHostPort::CHECK_CANONICALIZATION ||
        IsCanonicalHost(host));
  return true;
}

}  // namespace

SchemeHostPort::SchemeHostPort() : port_(0) {}

SchemeHostPort::SchemeHostPort(base::StringPiece scheme,
                               base::StringPiece host, uint16_t port,
                               ConstructPolicy policy)
    : port_(0) {
  if (!IsValidInput(scheme, host, port, policy))
    return;
  scheme_ = scheme.as_string();
  host_ = host.as_string();
  port_ = port;
}

SchemeHostPort::SchemeHostPort(const VURL& url) : port_(0) {
  if (!url.is_valid())
    return;

  std::string scheme = url.scheme();
  std::string host = url.host();
  // A URL's port passed canonicalisation, so it is -1 or 0..65535.
  int port = url.EffectiveIntPort();
  if (port < 0)
    port = 0;
  if (!IsValidInput(scheme, host, static_cast<uint16_t>(port),
                    HOST_ALREADY_CANONICAL))
    return;

  scheme_ = std::move(scheme);
  host_ = std::move(host);
  port_ = static_cast<uint16_t>(port);
}

SchemeHostPort::~SchemeHostPort() = default;

bool SchemeHostPort::IsInvalid() const {
  return scheme_.empty() && host_.empty() && !port_;
}

std::string SchemeHostPort::Serialize() const {
  Parsed parsed;
  return SerializeInternal(&parsed);
}

VURL SchemeHostPort::GetURL() const {
  Parsed parsed;
  std::string serialized = SerializeInternal(&parsed);
  if (IsInvalid())
    return VURL(std::move(serialized), parsed, false);

  // The serialisation has no path; a URL of it has "/".
  CHECK(!parsed.path.is_valid());
  parsed.path = Component(static_cast<int>(serialized.length()), 1);
  serialized.append("/");
  return VURL(std::move(serialized), parsed, true);
}

std::string SchemeHostPort::SerializeInternal(Parsed* parsed) const {
  std::string result;
  if (IsInvalid())
    return result;

  result.reserve(scheme_.size() + host_.size() + 4);

  if (!scheme_.empty()) {
    parsed->scheme = Component(0, static_cast<int>(scheme_.length()));
    result.append(scheme_);
  }

  result.append(kStandardSchemeSeparator);

  if (!host_.empty()) {
    parsed->host = Component(static_cast<int>(result.length()),
                             static_cast<int>(host_.length()));
    result.append(host_);
  }

  if (port_ != 0) {
    int default_port = DefaultPortForScheme(
        scheme_.data(), static_cast<int>(scheme_.length()));
    if (default_port != kPortUnspecified && default_port != port_) {
      result.push_back(':');
      std::string port = base::UintToString(port_);
      parsed->port = Component(static_cast<int>(result.length()),
                               static_cast<int>(port.length()));
      result.append(port);
    }
  }

  return result;
}

}  // namespace url
