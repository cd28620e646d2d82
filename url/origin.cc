#include "url/origin.h"

#include <string.h>

#include <ostream>
#include <utility>

#include "base/logging.h"
#include "url/url_constants.h"
#include "url/vurl.h"

namespace url {

namespace {

// "http" becomes "http-so" and "https" "https-so"; the host is prefixed by
// the suborigin and a dot.
VURL AddSuboriginToUrl(const VURL& url, const std::string& suborigin) {
  VURL::Replacements replacements;
  if (url.scheme() == kHttpScheme) {
    replacements.SetScheme(kHttpSuboriginScheme,
                           Component(0, static_cast<int>(strlen(kHttpSuboriginScheme))));
  } else {
    CHECK(url.scheme() == kHttpsScheme);
    replacements.SetScheme(kHttpsSuboriginScheme,
                           Component(0, static_cast<int>(strlen(kHttpsSuboriginScheme))));
  }
  std::string new_host = suborigin + "." + url.host();
  replacements.SetHost(new_host.c_str(),
                       Component(0, static_cast<int>(new_host.length())));
  return url.ReplaceComponents(replacements);
}

}  // namespace

Origin::Origin() : unique_(true) {}

Origin::Origin(const VURL& url) : tuple_(url), unique_(tuple_.IsInvalid()) {}

Origin::Origin(SchemeHostPort tuple, base::StringPiece suborigin)
    : tuple_(std::move(tuple)), unique_(tuple_.IsInvalid()) {
  if (unique_ || suborigin.empty())
    return;
  // Only web origins have suborigins.
  if (tuple_.scheme() != kHttpScheme && tuple_.scheme() != kHttpsScheme) {
    tuple_ = SchemeHostPort();
    unique_ = true;
    return;
  }
  suborigin_ = suborigin.as_string();
}

// static
Origin Origin::CreateFromNormalizedTupleWithSuborigin(
    base::StringPiece scheme, base::StringPiece host, uint16_t port,
    base::StringPiece suborigin) {
  return Origin(SchemeHostPort(scheme, host, port,
                               SchemeHostPort::CHECK_CANONICALIZATION),
                suborigin);
}

Origin::~Origin() = default;

std::string Origin::Serialize() const {
  if (unique_)
    return "null";
  if (tuple_.scheme() == kFileScheme)
    return "file://";
  if (!suborigin_.empty()) {
    VURL url_with_suborigin = AddSuboriginToUrl(tuple_.GetURL(), suborigin_);
    return SchemeHostPort(url_with_suborigin).Serialize();
  }
  return tuple_.Serialize();
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.Serialize();
}

}  // namespace url
