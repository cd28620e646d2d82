#include "url/vurl.h"

#include <limits.h>

#include <ostream>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "url/url_canon_stdstring.h"
#include "url/url_util.h"

namespace {

const std::string& EmptyString() {
  static const std::string* const empty_string = new std::string;
  return *empty_string;
}

}  // namespace

VURL::VURL() : is_valid_(false) {}

VURL::VURL(const VURL& other)
    : spec_(other.spec_),
      is_valid_(other.is_valid_),
      parsed_(other.parsed_) {
  if (other.inner_url_)
    inner_url_.reset(new VURL(*other.inner_url_));
  CHECK(!is_valid_ || !SchemeIsFileSystem() || inner_url_);
}

VURL::VURL(VURL&& other) noexcept
    : spec_(std::move(other.spec_)),
      is_valid_(other.is_valid_),
      parsed_(other.parsed_),
      inner_url_(std::move(other.inner_url_)) {
  // The source is left empty.
  other.spec_.clear();
  other.is_valid_ = false;
  other.parsed_ = url::Parsed();
}

VURL::VURL(base::StringPiece url_string) : is_valid_(false) {
  InitCanonical(url_string, true);
}

VURL::VURL(std::string canonical_spec, const url::Parsed& parsed,
           bool is_valid)
    : spec_(std::move(canonical_spec)), is_valid_(is_valid), parsed_(parsed) {
  CHECK(!is_valid_ || !spec_.empty());
  InitializeFromCanonicalSpec();
}

VURL::~VURL() = default;

VURL& VURL::operator=(VURL other) {
  spec_.swap(other.spec_);
  std::swap(is_valid_, other.is_valid_);
  std::swap(parsed_, other.parsed_);
  inner_url_.swap(other.inner_url_);
  return *this;
}

void VURL::InitCanonical(base::StringPiece input_spec, bool trim_path_end) {
  // Lengths are ints throughout the URL library; nothing longer is a URL.
  if (input_spec.size() > static_cast<size_t>(INT_MAX))
    return;
  url::StdStringCanonOutput output(&spec_);
  is_valid_ = url::Canonicalize(input_spec.data(),
                                static_cast<int>(input_spec.size()),
                                trim_path_end, nullptr, &output, &parsed_);
  output.Complete();
  InitializeFromCanonicalSpec();
}

void VURL::InitializeFromCanonicalSpec() {
  inner_url_.reset();
  if (is_valid_ && SchemeIsFileSystem()) {
    CHECK(parsed_.inner_parsed());
    inner_url_.reset(new VURL(spec_.substr(0, parsed_.Length()),
                              *parsed_.inner_parsed(), true));
  }
}

const std::string& VURL::spec() const {
  if (is_valid_ || spec_.empty())
    return spec_;
  DCHECK(false) << "spec() of an invalid URL: use raw_spec()!";
  return EmptyString();
}

bool VURL::SchemeIs(base::StringPiece lower_ascii_scheme) const {
  DCHECK(base::IsStringASCII(lower_ascii_scheme));
  DCHECK(base::ToLowerASCII(lower_ascii_scheme) == lower_ascii_scheme);
  if (parsed_.scheme.len <= 0)
    return lower_ascii_scheme.empty();
  return base::StringPiece(spec_.data() + parsed_.scheme.begin,
                           parsed_.scheme.len) == lower_ascii_scheme;
}

int VURL::EffectiveIntPort() const {
  int int_port = url::ParsePort(spec_.data(), parsed_.port);
  if (int_port == url::kPortUnspecified &&
      url::IsStandard(spec_.data(), parsed_.scheme)) {
    return url::DefaultPortForScheme(spec_.data() + parsed_.scheme.begin,
                                     parsed_.scheme.len);
  }
  return int_port;
}

VURL VURL::ReplaceComponents(const Replacements& replacements) const {
  VURL result;
  if (!is_valid_)
    return result;

  url::StdStringCanonOutput output(&result.spec_);
  result.is_valid_ = url::ReplaceComponents(
      spec_.data(), static_cast<int>(spec_.length()), parsed_, replacements,
      nullptr, &output, &result.parsed_);
  output.Complete();
  result.InitializeFromCanonicalSpec();
  return result;
}

// static
const VURL& VURL::EmptyVURL() {
  static const VURL* const empty_vurl = new VURL;
  return *empty_vurl;
}

std::ostream& operator<<(std::ostream& out, const VURL& url) {
  return out << url.raw_spec();
}

bool operator==(const VURL& x, const VURL& y) {
  return x.raw_spec() == y.raw_spec();
}

bool operator!=(const VURL& x, const VURL& y) {
  return !(x == y);
}
