#ifndef URL_VURL_H_
#define URL_VURL_H_

#include <stddef.h>

#include <iosfwd>
#include <memory>
#include <string>

#include "base/strings/string_piece.h"
#include "url/url_canon.h"
#include "url/url_constants.h"
#include "url/url_parse.h"

// A canonical URL: its canonical text, whether it is valid and the ranges of
// its components within the text. Built from any text by canonicalisation;
// copied and compared by value.
class VURL {
 public:
  typedef url::Replacements<char> Replacements;

  // An empty, invalid URL.
  VURL();
  VURL(const VURL& other);
  VURL(VURL&& other) noexcept;

  // Canonicalises |url_string|.
  explicit VURL(base::StringPiece url_string);

  // Takes over text that is already canonical, with its record and validity.
  VURL(std::string canonical_spec, const url::Parsed& parsed, bool is_valid);

  ~VURL();

  VURL& operator=(VURL other);

  bool is_valid() const { return is_valid_; }
  bool is_empty() const { return spec_.empty(); }

  // The canonical text. Asking for it on an invalid, non-empty URL is a
  // programming error: use raw_spec() there.
  const std::string& spec() const;

  // The text whatever the validity: what the canonicaliser wrote.
  const std::string& raw_spec() const { return spec_; }
  const url::Parsed& parsed() const { return parsed_; }

  // The URL nested in a valid "filesystem" URL, else null.
  const VURL* inner_url() const { return inner_url_.get(); }

  // Texts of the components, empty when absent or empty.
  std::string scheme() const { return ComponentString(parsed_.scheme); }
  std::string username() const { return ComponentString(parsed_.username); }
  std::string password() const { return ComponentString(parsed_.password); }
  std::string host() const { return ComponentString(parsed_.host); }
  std::string port() const { return ComponentString(parsed_.port); }
  std::string path() const { return ComponentString(parsed_.path); }
  std::string query() const { return ComponentString(parsed_.query); }
  std::string ref() const { return ComponentString(parsed_.ref); }

  // |lower_ascii_scheme| must be lower-case ASCII. An empty one matches a
  // URL without a scheme.
  bool SchemeIs(base::StringPiece lower_ascii_scheme) const;
  bool SchemeIsFileSystem() const {
    return SchemeIs(url::kFileSystemScheme);
  }

  // The explicit port, else the scheme's default, else kPortUnspecified;
  // kPortInvalid for an unparsable port.
  int EffectiveIntPort() const;

  // A URL with the given components replaced; empty for an invalid URL.
  VURL ReplaceComponents(const Replacements& replacements) const;

  // A shared empty URL.
  static const VURL& EmptyVURL();

 private:
  void InitCanonical(base::StringPiece input_spec, bool trim_path_end);
  void InitializeFromCanonicalSpec();

  std::string ComponentString(const url::Component& comp) const {
    if (comp.len <= 0)
      return std::string();
    return std::string(spec_, comp.begin, comp.len);
  }

  std::string spec_;
  bool is_valid_;
  url::Parsed parsed_;
  std::unique_ptr<VURL> inner_url_;
};

// Writes the raw spec.
std::ostream& operator<<(std::ostream& out, const VURL& url);

// Compares the raw specs byte for byte.
bool operator==(const VURL& x, const VURL& y);
bool operator!=(const VURL& x, const VURL& y);

#endif  // URL_VURL_H_
