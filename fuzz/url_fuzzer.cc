// URLs come from pages, licence servers and media files.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "url/origin.h"
#include "url/scheme_host_port.h"
#include "url/vurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::StringPiece input(reinterpret_cast<const char*>(data), size);

  VURL url(input);
  CHECK(!url.is_valid() || !url.raw_spec().empty());
  CHECK(url.parsed().Length() <= static_cast<int>(url.raw_spec().size()));

  if (url.is_valid()) {
    // A canonical URL stays valid when parsed again (peers re-parse the
    // text), and is its own canonical form, except that a file path written
    // with several leading slashes loses one on every parse (inside a
    // filesystem URL that can shorten the type to a bare slash, which is
    // invalid).
    VURL again(url.spec());
    const bool file_inside =
        url.inner_url() && url.inner_url()->SchemeIs("file");
    CHECK(again.is_valid() || file_inside) << url.spec();
    if (!url.SchemeIs("file") && !file_inside)
      CHECK_EQ(url.spec(), again.spec());
    if (url.SchemeIsFileSystem())
      CHECK(url.inner_url() && url.inner_url()->is_valid());
  }

  url::SchemeHostPort tuple(url);
  url::Origin origin(url);
  origin.Serialize();
  if (!tuple.IsInvalid()) {
    CHECK_EQ(tuple.GetURL().spec(),
             url::SchemeHostPort(tuple.GetURL()).GetURL().spec());
  }

  // The input also serves as every replaced component.
  VURL::Replacements replacements;
  url::Component whole(0, static_cast<int>(size));
  replacements.SetPath(input.data(), whole);
  replacements.SetQuery(input.data(), whole);
  replacements.SetHost(input.data(), whole);
  url.ReplaceComponents(replacements);
  VURL::Replacements scheme;
  scheme.SetScheme(input.data(), whole);
  url.ReplaceComponents(scheme);
  return 0;
}
