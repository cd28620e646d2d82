/*
 * Splits a URL into ranges of its own text, without copying, changing or validating that text.
 * Each public parser trims blanks, looks for a scheme up to the first colon and hands the rest to
 * the helpers for authority and path; the caller picks the parser that suits the scheme. The
 * ranges are offsets into the string passed in, leading blanks included, so they mean something
 * only next to that string. An invalid range says a component is absent, while a valid one of
 * length 0 says it is present but empty.
 */
#include "url/url_parse.h"

#include "base/logging.h"
#include "url/url_parse_internal.h"
#include "url/url_util.h"

namespace url {

namespace {

// Moves |*begin| past leading control characters and spaces and, when asked,
// cuts them off the end.
void TrimURL(const char* spec, int* begin, int* len, bool trim_end) {
  // |*len| is used as an end position, not as a count from |*begin|. For a blank string both end
  // up equal, which callers test for.
  while (*begin < *len && ShouldTrimFromURL(spec[*begin]))
    (*begin)++;
  if (trim_end) {
    while (*len > *begin && ShouldTrimFromURL(spec[*len - 1]))
      (*len)--;
  }
}

int CountConsecutiveSlashes(const char* spec, int begin, int end) {
  int count = 0;
  while (begin + count < end && IsURLSlash(spec[begin + count]))
    count++;
  return count;
}

// The scheme is the text between |begin| (after leading blanks) and the first
// colon before |end|.
bool ExtractSchemeInRange(const char* spec, int begin, int end,
                          Component* scheme) {
  while (begin < end && ShouldTrimFromURL(spec[begin]))
    begin++;
  // No character is checked, so "example.com:80" yields the scheme "example.com", and a leading
  // colon yields an empty but valid one. Without a colon |*scheme| is left untouched and the
  // caller has to reset it.
  for (int i = begin; i < end; i++) {
    if (spec[i] == ':') {
      *scheme = MakeRange(begin, i);
      return true;
    }
  }
  return false;
}

void ParseUserInfo(const char* spec, const Component& user,
                   Component* username, Component* password) {
  // |colon| is an offset within |user|. The first colon splits, so "u:p:q" has the password "p:q".
  // A trailing colon gives an empty password, no colon an absent one.
  int colon = 0;
  while (colon < user.len && spec[user.begin + colon] != ':')
    colon++;
  if (colon < user.len) {
    *username = Component(user.begin, colon);
    *password = MakeRange(user.begin + colon + 1, user.end());
  } else {
    *username = user;
    password->reset();
  }
}

void ParseServerInfo(const char* spec, const Component& serverinfo,
                     Component* hostname, Component* port) {
  // Has to come first, because the code below reads the character at |serverinfo.begin|.
  if (serverinfo.len == 0) {
    hostname->reset();
    port->reset();
    return;
  }

  // A bracketed IPv6 literal holds colons of its own; only a colon after the
  // closing bracket starts the port.
  int ipv6_end = spec[serverinfo.begin] == '[' ? serverinfo.end() : -1;
  int colon = -1;
  for (int i = serverinfo.begin; i < serverinfo.end(); i++) {
    if (spec[i] == ']')
      ipv6_end = i;
    else if (spec[i] == ':')
      colon = i;
  }

  // In "[::1]:80" the bracket is at 4 and the last colon at 5, so the port is "80". With an
  // unclosed bracket |ipv6_end| is the end of the range, no colon lies beyond it and all of it is
  // the host. With neither, both are -1.
  if (colon > ipv6_end) {
    *hostname = MakeRange(serverinfo.begin, colon);
    if (hostname->len == 0)
      hostname->reset();
    *port = MakeRange(colon + 1, serverinfo.end());
  } else {
    *hostname = serverinfo;
    port->reset();
  }
}

void ParseAuthority(const char* spec, const Component& auth,
                    Component* username, Component* password,
                    Component* hostname, Component* port_num) {
  CHECK(auth.is_valid()) << "We should always get an authority";
  if (auth.len == 0) {
    username->reset();
    password->reset();
    hostname->reset();
    port_num->reset();
    return;
  }

  // User info ends at the last "@"; a password may hold "@" and ":".
  int i = auth.end() - 1;
  // The loop can stop at the first character without having tested it, so the "@" is checked again
  // below. For "a@b:c@h" the user info is "a@b:c".
  while (i > auth.begin && spec[i] != '@')
    i--;

  if (spec[i] == '@') {
    ParseUserInfo(spec, MakeRange(auth.begin, i), username, password);
    ParseServerInfo(spec, MakeRange(i + 1, auth.end()), hostname, port_num);
  } else {
    username->reset();
    password->reset();
    ParseServerInfo(spec, auth, hostname, port_num);
  }
}

void ParseAfterScheme(const char* spec, int spec_len, int after_scheme,
                      Parsed* parsed) {
  int num_slashes = CountConsecutiveSlashes(spec, after_scheme, spec_len);
  int after_slashes = after_scheme + num_slashes;

  int end_auth = after_slashes;
  while (end_auth < spec_len && !IsAuthorityTerminator(spec[end_auth]))
    end_auth++;
  Component authority = MakeRange(after_slashes, end_auth);

  // Stays invalid when nothing follows the authority. ParsePathInternal() then resets its outputs;
  // an empty but valid range would fail its CHECK.
  Component full_path;
  if (end_auth != spec_len)
    full_path = MakeRange(end_auth, spec_len);

  ParseAuthority(spec, authority, &parsed->username, &parsed->password,
                 &parsed->host, &parsed->port);
  ParsePathInternal(spec, full_path, &parsed->path, &parsed->query,
                    &parsed->ref);
}

void ShiftComponent(int offset, Component* component) {
  if (component->is_valid())
    component->begin += offset;
}

}  // namespace

Parsed::Parsed() : whitespace_removed(false) {}

// Written out because the inner parse is owned through a pointer and needs a copy of its own. A
// new field has to be added both here and in operator=.
Parsed::Parsed(const Parsed& other)
    : scheme(other.scheme),
      username(other.username),
      password(other.password),
      host(other.host),
      port(other.port),
      path(other.path),
      query(other.query),
      ref(other.ref),
      whitespace_removed(other.whitespace_removed) {
  if (other.inner_parsed_)
    set_inner_parsed(*other.inner_parsed_);
}

Parsed& Parsed::operator=(const Parsed& other) {
  if (this == &other)
    return *this;
  scheme = other.scheme;
  username = other.username;
  password = other.password;
  host = other.host;
  port = other.port;
  path = other.path;
  query = other.query;
  ref = other.ref;
  whitespace_removed = other.whitespace_removed;
  // Without the clearing, an object that held an inner parse would keep it beside the new outer
  // ranges.
  if (other.inner_parsed_)
    set_inner_parsed(*other.inner_parsed_);
  else
    clear_inner_parsed();
  return *this;
}

Parsed::~Parsed() = default;

void Parsed::set_inner_parsed(const Parsed& inner_parsed) {
  if (!inner_parsed_)
    inner_parsed_.reset(new Parsed(inner_parsed));
  else
    *inner_parsed_ = inner_parsed;
}

int Parsed::Length() const {
  if (ref.is_valid())
    return ref.end();
  int length = 0;
  if (scheme.is_valid())
    length = scheme.end() + 1;  // The ":".
  if (username.is_valid())
    length = username.end() + 1;  // The ":" or "@".
  if (password.is_valid())
    length = password.end() + 1;  // The "@".
  if (host.is_valid())
    length = host.end();
  if (port.is_valid())
    length = port.end();
  if (path.is_valid())
    length = path.end();
  if (query.is_valid())
    return query.end();
  return length;
}

bool ExtractScheme(const char* url, int url_len, Component* scheme) {
  return ExtractSchemeInRange(url, 0, url_len, scheme);
}

void ParseStandardURL(const char* spec, int spec_len, Parsed* parsed) {
  CHECK(spec_len >= 0);
  int begin = 0;
  TrimURL(spec, &begin, &spec_len, true);

  int after_scheme;
  if (ExtractSchemeInRange(spec, begin, spec_len, &parsed->scheme)) {
    after_scheme = parsed->scheme.end() + 1;
  } else {
    parsed->scheme.reset();
    after_scheme = begin;
  }
  ParseAfterScheme(spec, spec_len, after_scheme, parsed);
}

void ParsePathURL(const char* spec, int spec_len, bool trim_path_end,
                  Parsed* parsed) {
  parsed->username.reset();
  parsed->password.reset();
  parsed->host.reset();
  parsed->port.reset();
  parsed->path.reset();
  parsed->query.reset();
  parsed->ref.reset();

  int begin = 0;
  if (spec_len < 0)
    spec_len = 0;
  TrimURL(spec, &begin, &spec_len, trim_path_end);
  if (begin == spec_len) {
    parsed->scheme.reset();
    return;
  }

  int path_begin;
  if (ExtractSchemeInRange(spec, begin, spec_len, &parsed->scheme)) {
    path_begin = parsed->scheme.end() + 1;
  } else {
    parsed->scheme.reset();
    path_begin = begin;
  }
  if (path_begin == spec_len)
    return;
  CHECK(path_begin < spec_len);
  ParsePathInternal(spec, MakeRange(path_begin, spec_len), &parsed->path,
                    &parsed->query, &parsed->ref);
}

void ParseFileURL(const char* spec, int spec_len, Parsed* parsed) {
  CHECK(spec_len >= 0);
  parsed->username.reset();
  parsed->password.reset();
  parsed->port.reset();
  // Reset up front, because the early returns below never reach ParsePathInternal(), which sets
  // them otherwise.
  parsed->query.reset();
  parsed->ref.reset();

  int begin = 0;
  TrimURL(spec, &begin, &spec_len, true);

  int after_scheme;
  // Text that starts with a slash has no scheme, so a colon later in a path such as "/a:b" is not
  // taken for one.
  if (begin < spec_len && IsURLSlash(spec[begin])) {
    parsed->scheme.reset();
    after_scheme = begin;
  } else if (ExtractSchemeInRange(spec, begin, spec_len, &parsed->scheme)) {
    after_scheme = parsed->scheme.end() + 1;
  } else {
    parsed->scheme.reset();
    after_scheme = begin;
  }

  if (after_scheme == spec_len) {
    parsed->host.reset();
    parsed->path.reset();
    return;
  }

  int num_slashes = CountConsecutiveSlashes(spec, after_scheme, spec_len);
  int after_slashes = after_scheme + num_slashes;
  if (num_slashes == 2) {
    // "//host/path": the host runs to the next slash.
    int host_end = after_slashes;
    while (host_end < spec_len && !IsURLSlash(spec[host_end]))
      host_end++;
    parsed->host = MakeRange(after_slashes, host_end);
    if (parsed->host.len == 0)
      parsed->host.reset();
    if (host_end == spec_len) {
      parsed->path.reset();
      return;
    }
    ParsePathInternal(spec, MakeRange(host_end, spec_len), &parsed->path,
                      &parsed->query, &parsed->ref);
    return;
  }

  parsed->host.reset();
  int path_begin = num_slashes > 0 ? after_slashes - 1 : after_scheme;
  ParsePathInternal(spec, MakeRange(path_begin, spec_len), &parsed->path,
                    &parsed->query, &parsed->ref);
}

void ParseMailtoURL(const char* spec, int spec_len, Parsed* parsed) {
  CHECK(spec_len >= 0);
  parsed->username.reset();
  parsed->password.reset();
  parsed->host.reset();
  parsed->port.reset();
  parsed->ref.reset();
  parsed->query.reset();

  int begin = 0;
  TrimURL(spec, &begin, &spec_len, true);
  if (begin == spec_len) {
    parsed->scheme.reset();
    parsed->path.reset();
    return;
  }

  // Both stay -1 when the colon is the last character. The loop below is then skipped and the
  // equal values make the path absent.
  int path_begin = -1;
  int path_end = -1;
  if (ExtractSchemeInRange(spec, begin, spec_len, &parsed->scheme)) {
    if (parsed->scheme.end() != spec_len - 1) {
      path_begin = parsed->scheme.end() + 1;
      path_end = spec_len;
    }
  } else {
    parsed->scheme.reset();
    path_begin = begin;
    path_end = spec_len;
  }

  // Everything after the first "?" is the query, "#" included.
  for (int i = path_begin; i < path_end; i++) {
    // The query is taken before |path_end| moves back to the "?", since it needs the old end.
    if (spec[i] == '?') {
      parsed->query = MakeRange(i + 1, path_end);
      path_end = i;
      break;
    }
  }

  if (path_begin == path_end)
    parsed->path.reset();
  else
    parsed->path = MakeRange(path_begin, path_end);
}

void ParseFileSystemURL(const char* spec, int spec_len, Parsed* parsed) {
  CHECK(spec_len >= 0);
  parsed->username.reset();
  parsed->password.reset();
  parsed->host.reset();
  parsed->port.reset();
  parsed->path.reset();
  parsed->ref.reset();
  parsed->query.reset();
  // Cleared before the early returns, so a URL without a usable inner part reports no inner parse.
  parsed->clear_inner_parsed();

  int begin = 0;
  TrimURL(spec, &begin, &spec_len, true);
  if (begin == spec_len) {
    parsed->scheme.reset();
    return;
  }

  if (!ExtractSchemeInRange(spec, begin, spec_len, &parsed->scheme)) {
    parsed->scheme.reset();
    return;
  }
  if (parsed->scheme.end() == spec_len - 1)
    return;

  int inner_start = parsed->scheme.end() + 1;
  const char* inner_spec = spec + inner_start;
  int inner_spec_len = spec_len - inner_start;
  Component inner_scheme;
  if (!ExtractScheme(inner_spec, inner_spec_len, &inner_scheme))
    return;
  if (inner_scheme.end() == inner_spec_len - 1)
    return;

  Parsed inner;
  if (CompareSchemeComponent(inner_spec, inner_scheme, kFileScheme)) {
    ParseFileURL(inner_spec, inner_spec_len, &inner);
  } else if (CompareSchemeComponent(inner_spec, inner_scheme,
                                    kFileSystemScheme)) {
    return;  // No nesting of filesystem URLs.
  } else if (IsStandard(inner_spec, inner_scheme)) {
    ParseStandardURL(inner_spec, inner_spec_len, &inner);
  } else {
    return;
  }

  ShiftComponent(inner_start, &inner.scheme);
  ShiftComponent(inner_start, &inner.username);
  ShiftComponent(inner_start, &inner.password);
  ShiftComponent(inner_start, &inner.host);
  ShiftComponent(inner_start, &inner.port);
  ShiftComponent(inner_start, &inner.path);
  ShiftComponent(inner_start, &inner.query);
  ShiftComponent(inner_start, &inner.ref);

  // The query and reference belong to the outer URL.
  parsed->query = inner.query;
  inner.query.reset();
  parsed->ref = inner.ref;
  inner.ref.reset();

  // The inner path keeps the filesystem type ("/temporary"); the rest of it is
  // the outer path.
  Component inner_path = inner.path;
  // In the same URL |type_end| stops at 29, so the inner path is "/temporary" and the outer path
  // "/a". If no slash follows the type, the outer path is an empty range at the end.
  if (inner.scheme.is_valid() && inner_path.is_valid() &&
      !inner.inner_parsed() && IsURLSlash(spec[inner_path.begin])) {
    int type_end = inner_path.begin + 1;
    while (type_end < inner_path.end() && !IsURLSlash(spec[type_end]))
      type_end++;
    parsed->path = MakeRange(type_end, inner_path.end());
    inner.path.len = type_end - inner_path.begin;
  }
  // Stores a copy, so every change to |inner| has to be made before this.
  parsed->set_inner_parsed(inner);
}

void ParsePathInternal(const char* spec, const Component& path,
                       Component* filepath, Component* query, Component* ref) {
  if (!path.is_valid()) {
    filepath->reset();
    query->reset();
    ref->reset();
    return;
  }
  CHECK(path.len > 0) << "We should never have 0 length paths";

  int path_end = path.end();
  int query_separator = -1;
  int ref_separator = -1;
  // The first "#" ends the scan, so a "?" after it belongs to the reference. In "/p?a?b#c?d" the
  // path is "/p", the query "a?b" and the reference "c?d".
  for (int i = path.begin; i < path_end; i++) {
    if (spec[i] == '?') {
      if (query_separator < 0)
        query_separator = i;
    } else if (spec[i] == '#') {
      ref_separator = i;
      break;
    }
  }

  int file_end, query_end;
  if (ref_separator >= 0) {
    file_end = query_end = ref_separator;
    *ref = MakeRange(ref_separator + 1, path_end);
  } else {
    file_end = query_end = path_end;
    ref->reset();
  }

  if (query_separator >= 0) {
    file_end = query_separator;
    *query = MakeRange(query_separator + 1, query_end);
  } else {
    query->reset();
  }

  // Text that starts with "?" or "#" has no path at all, rather than an empty one.
  if (file_end != path.begin)
    *filepath = MakeRange(path.begin, file_end);
  else
    filepath->reset();
}

int ParsePort(const char* spec, const Component& port) {
  if (!port.is_nonempty())
    return kPortUnspecified;

  // Leading zeros never count toward the five-digit limit.
  int i = 0;
  while (i < port.len && spec[port.begin + i] == '0')
    i++;
  if (i == port.len)
    return 0;

  const int kMaxDigits = 5;
  int digits = port.len - i;
  // Keeps |value| at 99999 or less, so the sum below cannot overflow. "0000080" passes, as just
  // two digits count.
  if (digits > kMaxDigits)
    return kPortInvalid;

  int value = 0;
  for (; i < port.len; i++) {
    char ch = spec[port.begin + i];
    if (ch < '0' || ch > '9')
      return kPortInvalid;
    value = value * 10 + (ch - '0');
  }
  if (value > 65535)
    return kPortInvalid;
  return value;
}

}  // namespace url
