// Canonicalisation of "filesystem" URLs, which nest another URL:
// filesystem:<inner scheme>://<host>/<type>/<path>.

#include "url/url_canon.h"
#include "url/url_canon_internal.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url {

namespace {

// The inner URL always comes from |spec|; the outer path, query and
// reference from |source|.
bool DoCanonicalizeFileSystemURL(const char* spec,
                                 const URLComponentSource<char>& source,
                                 const Parsed& parsed,
                                 CharsetConverter* charset_converter,
                                 CanonOutput* output, Parsed* new_parsed) {
  // User info, host and port belong to the nested URL, so the outer one has none. Clearing them
  // first also covers the early returns below.
  new_parsed->username.reset();
  new_parsed->password.reset();
  new_parsed->host.reset();
  new_parsed->port.reset();
  new_parsed->clear_inner_parsed();

  const Parsed* inner_parsed = parsed.inner_parsed();
  Parsed new_inner_parsed;

  new_parsed->scheme.begin = output->length();
  output->Append("filesystem:", 11);
  // The range covers "filesystem" but not the colon, hence 10 against the 11 characters appended.
  new_parsed->scheme.len = 10;

  if (!inner_parsed || !inner_parsed->scheme.is_valid())
    return false;

  bool success = true;
  if (CompareSchemeComponent(spec, inner_parsed->scheme, kFileScheme)) {
    new_inner_parsed.scheme.begin = output->length();
    output->Append("file://", 7);
    new_inner_parsed.scheme.len = 4;
    success &= CanonicalizePath(spec, inner_parsed->path, output,
                                &new_inner_parsed.path);
  } else if (IsStandard(spec, inner_parsed->scheme)) {
    // Plain assignment loses nothing here, since success is still true when this branch is
    // reached.
    success = CanonicalizeStandardURL(spec, inner_parsed->Length(),
                                      *inner_parsed, charset_converter,
                                      output, &new_inner_parsed);
  } else {
    // Other nested schemes are refused, and the output then ends right after "filesystem:".
    return false;
  }
  // The filesystem type must be more than a slash, in the input and in the
  // output: "/." would otherwise give a valid URL whose own text no longer
  // parses as one.
  success &= inner_parsed->path.len > 1 && new_inner_parsed.path.len > 1;

  // The outer path follows directly after the nested URL's path, so the order of these calls is
  // the order of the text. Only the path can still turn the result false; the query and reference
  // report no failure.
  success &= CanonicalizePath(source.path, parsed.path, output,
                              &new_parsed->path);
  CanonicalizeQuery(source.query, parsed.query, charset_converter, output,
                    &new_parsed->query);
  CanonicalizeRef(source.ref, parsed.ref, output, &new_parsed->ref);
  // The nested ranges are handed over only for a valid URL. After a failure new_parsed keeps the
  // cleared state set at the top, so code that finds nested ranges can rely on them.
  if (success)
    new_parsed->set_inner_parsed(new_inner_parsed);
  return success;
}

}  // namespace

bool CanonicalizeFileSystemURL(const char* spec, int /* spec_len */,
                               const Parsed& parsed,
                               CharsetConverter* charset_converter,
                               CanonOutput* output, Parsed* new_parsed) {
  return DoCanonicalizeFileSystemURL(spec, URLComponentSource<char>(spec),
                                     parsed, charset_converter, output,
                                     new_parsed);
}

// Replacements reach the outer path, query and reference only. The nested URL is read from base
// again, and a replacement scheme has no effect because "filesystem:" is written literally.
bool ReplaceFileSystemURL(const char* base, const Parsed& base_parsed,
                          const Replacements<char>& replacements,
                          CharsetConverter* charset_converter,
                          CanonOutput* output, Parsed* new_parsed) {
  URLComponentSource<char> source(base);
  Parsed parsed(base_parsed);
  SetupOverrideComponents(base, replacements, &source, &parsed);
  return DoCanonicalizeFileSystemURL(base, source, parsed, charset_converter,
                                     output, new_parsed);
}

}  // namespace url
