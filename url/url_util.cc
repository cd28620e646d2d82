#include "url/url_util.h"

#include <string.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

const SchemeWithType kStandardURLSchemes[] = {
    {kHttpScheme, SCHEME_HOST_PORT},
    {kHttpsScheme, SCHEME_HOST_PORT},
    {kFileScheme, SCHEME_HOST_NO_PORT},
    {kFtpScheme, SCHEME_HOST_PORT},
    {kGopherScheme, SCHEME_HOST_PORT},
    {kWsScheme, SCHEME_HOST_PORT},
    {kWssScheme, SCHEME_HOST_PORT},
    {kFileSystemScheme, SCHEME_NO_AUTHORITY},
    {kHttpSuboriginScheme, SCHEME_HOST_PORT},
    {kHttpsSuboriginScheme, SCHEME_HOST_PORT},
};

const SchemeWithType kReferrerURLSchemes[] = {
    {kHttpScheme, SCHEME_HOST_PORT},
    {kHttpsScheme, SCHEME_HOST_PORT},
    {kHttpSuboriginScheme, SCHEME_HOST_PORT},
    {kHttpsSuboriginScheme, SCHEME_HOST_PORT},
};

const char* kSecureSchemes[] = {kHttpsScheme, kAboutScheme, kDataScheme,
                                kWssScheme};
const char* kLocalSchemes[] = {kFileScheme};
const char* kNoAccessSchemes[] = {kAboutScheme, kJavaScriptScheme,
                                  kDataScheme};
const char* kCORSEnabledSchemes[] = {kHttpScheme, kHttpsScheme, kDataScheme};
const char* kWebStorageSchemes[] = {kHttpScheme, kHttpsScheme, kFileScheme,
                                    kFtpScheme,  kWsScheme,    kWssScheme};

template <size_t N>
std::vector<std::string> ToStrings(const char* (&schemes)[N]) {
  return std::vector<std::string>(schemes, schemes + N);
}

// The scheme lists, built once and immutable afterwards. The parser and the
// canonicalisers consult only the standard schemes.
struct SchemeRegistry {
  SchemeRegistry()
      : standard_schemes(std::begin(kStandardURLSchemes),
                         std::end(kStandardURLSchemes)),
        referrer_schemes(std::begin(kReferrerURLSchemes),
                         std::end(kReferrerURLSchemes)),
        secure_schemes(ToStrings(kSecureSchemes)),
        local_schemes(ToStrings(kLocalSchemes)),
        no_access_schemes(ToStrings(kNoAccessSchemes)),
        cors_enabled_schemes(ToStrings(kCORSEnabledSchemes)),
        web_storage_schemes(ToStrings(kWebStorageSchemes)) {}

  std::vector<SchemeWithType> standard_schemes;
  std::vector<SchemeWithType> referrer_schemes;
  std::vector<std::string> secure_schemes;
  std::vector<std::string> local_schemes;
  std::vector<std::string> no_access_schemes;
  std::vector<std::string> cors_enabled_schemes;
  std::vector<std::string> web_storage_schemes;
  std::vector<std::string> csp_bypassing_schemes;
};

// Two threads may canonicalise their first URLs at once, so the registry is
// built under the once-only guard of a function-local static. Never freed.
const SchemeRegistry& GetSchemeRegistry() {
  static const SchemeRegistry* const registry = new SchemeRegistry();
  return *registry;
}

bool LowerCaseEqualsASCIIRange(const char* text, int len, const char* name) {
  return base::LowerCaseEqualsASCII(base::StringPiece(text, len), name);
}

bool DoIsInSchemes(const char* spec, const Component& scheme,
                   SchemeType* type,
                   const std::vector<SchemeWithType>& schemes) {
  if (scheme.len <= 0)
    return false;
  for (const SchemeWithType& entry : schemes) {
    if (LowerCaseEqualsASCIIRange(&spec[scheme.begin], scheme.len,
                                  entry.scheme)) {
      *type = entry.type;
      return true;
    }
  }
  return false;
}

enum WhitespaceRemovalPolicy {
  STRIP_WHITESPACE,
  KEEP_WHITESPACE,
};

// A URL part may grow the output to at most this.
const int kMaxPresize = 1 << 30;

void PresizeOutput(int spec_len, CanonOutput* output) {
  if (spec_len >= 0 && spec_len < kMaxPresize &&
      output->capacity() < spec_len)
    output->Resize(spec_len + 8);
}

bool DoCanonicalize(const char* spec, int spec_len, bool trim_path_end,
                    WhitespaceRemovalPolicy whitespace_policy,
                    CharsetConverter* charset_converter, CanonOutput* output,
                    Parsed* output_parsed) {
  if (spec_len < 0)
    return false;
  output_parsed->clear_inner_parsed();
  PresizeOutput(spec_len, output);

  RawCanonOutput<1024> whitespace_buffer;
  if (whitespace_policy == STRIP_WHITESPACE) {
    int spec_len_without_whitespace;
    spec = RemoveURLWhitespace(spec, spec_len, &whitespace_buffer,
                               &spec_len_without_whitespace);
    if (spec_len_without_whitespace != spec_len)
      output_parsed->whitespace_removed = true;
    spec_len = spec_len_without_whitespace;
  }

  Component scheme;
  if (!ExtractScheme(spec, spec_len, &scheme))
    return false;

  Parsed parsed_input;
  if (CompareSchemeComponent(spec, scheme, kFileScheme)) {
    ParseFileURL(spec, spec_len, &parsed_input);
    return CanonicalizeFileURL(spec, spec_len, parsed_input,
                               charset_converter, output, output_parsed);
  }
  if (CompareSchemeComponent(spec, scheme, kFileSystemScheme)) {
    ParseFileSystemURL(spec, spec_len, &parsed_input);
    return CanonicalizeFileSystemURL(spec, spec_len, parsed_input,
                                     charset_converter, output,
                                     output_parsed);
  }
  if (IsStandard(spec, scheme)) {
    ParseStandardURL(spec, spec_len, &parsed_input);
    return CanonicalizeStandardURL(spec, spec_len, parsed_input,
                                   charset_converter, output, output_parsed);
  }
  if (CompareSchemeComponent(spec, scheme, kMailToScheme)) {
    ParseMailtoURL(spec, spec_len, &parsed_input);
    return CanonicalizeMailtoURL(spec, spec_len, parsed_input, output,
                                 output_parsed);
  }
  ParsePathURL(spec, spec_len, trim_path_end, &parsed_input);
  return CanonicalizePathURL(spec, spec_len, parsed_input, output,
                             output_parsed);
}

bool DoReplaceComponents(const char* spec, int spec_len, const Parsed& parsed,
                         const Replacements<char>& replacements,
                         CharsetConverter* charset_converter,
                         CanonOutput* output, Parsed* out_parsed) {
  if (replacements.IsSchemeOverridden()) {
    // The new scheme may be of another kind: write it before the rest of
    // the old URL and canonicalise that from scratch under the new rules.
    RawCanonOutput<128> scheme_replaced;
    Component scheme_replaced_parsed;
    CanonicalizeScheme(replacements.sources().scheme,
                       replacements.components().scheme, &scheme_replaced,
                       &scheme_replaced_parsed);

    int spec_after_colon =
        parsed.scheme.is_valid() ? parsed.scheme.end() + 1 : 1;
    if (spec_len - spec_after_colon > 0) {
      scheme_replaced.Append(&spec[spec_after_colon],
                             spec_len - spec_after_colon);
    }

    RawCanonOutput<128> recanonicalized;
    Parsed recanonicalized_parsed;
    DoCanonicalize(scheme_replaced.data(), scheme_replaced.length(), true,
                   STRIP_WHITESPACE, charset_converter, &recanonicalized,
                   &recanonicalized_parsed);

    Replacements<char> replacements_no_scheme = replacements;
    replacements_no_scheme.SetScheme(nullptr, Component());
    return DoReplaceComponents(recanonicalized.data(),
                               recanonicalized.length(),
                               recanonicalized_parsed, replacements_no_scheme,
                               charset_converter, output, out_parsed);
  }

  PresizeOutput(spec_len, output);
  if (CompareSchemeComponent(spec, parsed.scheme, kFileScheme)) {
    return ReplaceFileURL(spec, parsed, replacements, charset_converter,
                          output, out_parsed);
  }
  if (CompareSchemeComponent(spec, parsed.scheme, kFileSystemScheme)) {
    return ReplaceFileSystemURL(spec, parsed, replacements, charset_converter,
                                output, out_parsed);
  }
  if (IsStandard(spec, parsed.scheme)) {
    return ReplaceStandardURL(spec, parsed, replacements, charset_converter,
                              output, out_parsed);
  }
  if (CompareSchemeComponent(spec, parsed.scheme, kMailToScheme)) {
    return ReplaceMailtoURL(spec, parsed, replacements, output, out_parsed);
  }
  return ReplacePathURL(spec, parsed, replacements, output, out_parsed);
}

}  // namespace

void Initialize() {
  GetSchemeRegistry();
}

bool IsStandard(const char* spec, const Component& scheme) {
  SchemeType unused;
  return GetStandardSchemeType(spec, scheme, &unused);
}

bool GetStandardSchemeType(const char* spec, const Component& scheme,
                           SchemeType* type) {
  return DoIsInSchemes(spec, scheme, type,
                       GetSchemeRegistry().standard_schemes);
}

bool CompareSchemeComponent(const char* spec, const Component& component,
                            const char* compare_to) {
  if (component.len <= 0)
    return compare_to[0] == 0;
  return LowerCaseEqualsASCIIRange(&spec[component.begin], component.len,
                                   compare_to);
}

int DefaultPortForScheme(const char* scheme, int scheme_len) {
  int default_port = kPortUnspecified;
  switch (scheme_len) {
    case 2:
      if (!memcmp(scheme, kWsScheme, scheme_len))
        default_port = 80;
      break;
    case 3:
      if (!memcmp(scheme, kFtpScheme, scheme_len))
        default_port = 21;
      else if (!memcmp(scheme, kWssScheme, scheme_len))
        default_port = 443;
      break;
    case 4:
      if (!memcmp(scheme, kHttpScheme, scheme_len))
        default_port = 80;
      break;
    case 5:
      if (!memcmp(scheme, kHttpsScheme, scheme_len))
        default_port = 443;
      break;
    case 6:
      if (!memcmp(scheme, kGopherScheme, scheme_len))
        default_port = 70;
      break;
    case 7:
      if (!memcmp(scheme, kHttpSuboriginScheme, scheme_len))
        default_port = 80;
      break;
    case 8:
      if (!memcmp(scheme, kHttpsSuboriginScheme, scheme_len))
        default_port = 443;
      break;
  }
  return default_port;
}

bool Canonicalize(const char* spec, int spec_len, bool trim_path_end,
                  CharsetConverter* charset_converter, CanonOutput* output,
                  Parsed* output_parsed) {
  return DoCanonicalize(spec, spec_len, trim_path_end, STRIP_WHITESPACE,
                        charset_converter, output, output_parsed);
}

bool ReplaceComponents(const char* spec, int spec_len, const Parsed& parsed,
                       const Replacements<char>& replacements,
                       CharsetConverter* charset_converter,
                       CanonOutput* output, Parsed* out_parsed) {
  return DoReplaceComponents(spec, spec_len, parsed, replacements,
                             charset_converter, output, out_parsed);
}

}  // namespace url
