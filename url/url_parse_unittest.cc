#include "url/url_parse.h"

#include <string.h>

#include <string>

#include "gtest/gtest.h"

namespace url {
namespace {

// The component's text, or "<absent>".
std::string Text(const char* spec, const Component& comp) {
  if (!comp.is_valid())
    return "<absent>";
  return std::string(spec + comp.begin, comp.len);
}

std::string Expected(const char* text) {
  return text ? std::string(text) : "<absent>";
}

// Expected component texts; null means absent.
struct ParseCase {
  const char* input;
  const char* scheme;
  const char* username;
  const char* password;
  const char* host;
  const char* port;
  const char* path;
  const char* query;
  const char* ref;
};

void ExpectParsed(const ParseCase& c, const Parsed& parsed) {
  SCOPED_TRACE(c.input);
  EXPECT_EQ(Expected(c.scheme), Text(c.input, parsed.scheme));
  EXPECT_EQ(Expected(c.username), Text(c.input, parsed.username));
  EXPECT_EQ(Expected(c.password), Text(c.input, parsed.password));
  EXPECT_EQ(Expected(c.host), Text(c.input, parsed.host));
  EXPECT_EQ(Expected(c.port), Text(c.input, parsed.port));
  EXPECT_EQ(Expected(c.path), Text(c.input, parsed.path));
  EXPECT_EQ(Expected(c.query), Text(c.input, parsed.query));
  EXPECT_EQ(Expected(c.ref), Text(c.input, parsed.ref));
}

TEST(URLParser, StandardURLs) {
  const ParseCase cases[] = {
      {"http://user:pass@foo:21/bar;par?b#c", "http", "user", "pass", "foo",
       "21", "/bar;par", "b", "c"},
      // Blanks around the text are ignored; ranges index the whole text.
      {" \t http://foo/ \x01", "http", nullptr, nullptr, "foo", nullptr, "/",
       nullptr, nullptr},
      // Any number of slashes, none included, comes before the authority.
      {"http:foo.test", "http", nullptr, nullptr, "foo.test", nullptr, nullptr,
       nullptr, nullptr},
      {"http:///foo/x", "http", nullptr, nullptr, "foo", nullptr, "/x",
       nullptr, nullptr},
      {"http:\\\\foo\\x", "http", nullptr, nullptr, "foo", nullptr, "\\x",
       nullptr, nullptr},
      // User info ends at the last "@" and splits at its first ":".
      {"http://a@b@c/", "http", "a@b", nullptr, "c", nullptr, "/", nullptr,
       nullptr},
      {"http://u:p:q@h", "http", "u", "p:q", "h", nullptr, nullptr, nullptr,
       nullptr},
      {"http://@host", "http", "", nullptr, "host", nullptr, nullptr, nullptr,
       nullptr},
      {"http://u:@host", "http", "u", "", "host", nullptr, nullptr, nullptr,
       nullptr},
      // Ports.
      {"http://host:", "http", nullptr, nullptr, "host", "", nullptr, nullptr,
       nullptr},
      {"http://[::1]:80/", "http", nullptr, nullptr, "[::1]", "80", "/",
       nullptr, nullptr},
      {"http://[::1]", "http", nullptr, nullptr, "[::1]", nullptr, nullptr,
       nullptr, nullptr},
      {"http://:80", "http", nullptr, nullptr, nullptr, "80", nullptr,
       nullptr, nullptr},
      // Query and reference.
      {"http://h/p#r?q#s", "http", nullptr, nullptr, "h", nullptr, "/p",
       nullptr, "r?q#s"},
      {"http://h?q", "http", nullptr, nullptr, "h", nullptr, nullptr, "q",
       nullptr},
      {"http://h/?#", "http", nullptr, nullptr, "h", nullptr, "/", "", ""},
      {"http://", "http", nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr},
      {"foo", nullptr, nullptr, nullptr, "foo", nullptr, nullptr, nullptr,
       nullptr},
  };
  for (const ParseCase& c : cases) {
    Parsed parsed;
    ParseStandardURL(c.input, static_cast<int>(strlen(c.input)), &parsed);
    ExpectParsed(c, parsed);
  }
}

TEST(URLParser, PathURLs) {
  struct {
    bool trim_path_end;
    ParseCase c;
  } cases[] = {
      {true, {"javascript:alert(1) ", "javascript", nullptr, nullptr, nullptr,
              nullptr, "alert(1)", nullptr, nullptr}},
      {false, {"javascript:alert(1) ", "javascript", nullptr, nullptr,
               nullptr, nullptr, "alert(1) ", nullptr, nullptr}},
      {true, {"data:text/html?x#y", "data", nullptr, nullptr, nullptr,
              nullptr, "text/html", "x", "y"}},
      {true, {"about:", "about", nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr}},
      {true, {"  ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr}},
      {true, {"no scheme", nullptr, nullptr, nullptr, nullptr, nullptr,
              "no scheme", nullptr, nullptr}},
  };
  for (const auto& test : cases) {
    Parsed parsed;
    ParsePathURL(test.c.input, static_cast<int>(strlen(test.c.input)),
                 test.trim_path_end, &parsed);
    ExpectParsed(test.c, parsed);
  }
}

TEST(URLParser, MailtoURLs) {
  const ParseCase cases[] = {
      // "#" has no meaning in a mailto URL: it belongs to the query.
      {"mailto:a@example.com?subject=x#y", "mailto", nullptr, nullptr, nullptr,
       nullptr, "a@example.com", "subject=x#y", nullptr},
      {"mailto:a#b", "mailto", nullptr, nullptr, nullptr, nullptr, "a#b",
       nullptr, nullptr},
      {"mailto:", "mailto", nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr},
      {"mailto:?q", "mailto", nullptr, nullptr, nullptr, nullptr, nullptr, "q",
       nullptr},
  };
  for (const ParseCase& c : cases) {
    Parsed parsed;
    ParseMailtoURL(c.input, static_cast<int>(strlen(c.input)), &parsed);
    ExpectParsed(c, parsed);
  }
}

TEST(URLParser, FileURLs) {
  const ParseCase cases[] = {
      {"file:", "file", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {"file://", "file", nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr},
      {"file://host", "file", nullptr, nullptr, "host", nullptr, nullptr,
       nullptr, nullptr},
      {"file://host/a?b#c", "file", nullptr, nullptr, "host", nullptr, "/a",
       "b", "c"},
      {"file:///c:/foo", "file", nullptr, nullptr, nullptr, nullptr, "/c:/foo",
       nullptr, nullptr},
      {"file:////name", "file", nullptr, nullptr, nullptr, nullptr, "/name",
       nullptr, nullptr},
      {"file:c:/x", "file", nullptr, nullptr, nullptr, nullptr, "c:/x",
       nullptr, nullptr},
      {"/abs/path", nullptr, nullptr, nullptr, nullptr, nullptr, "/abs/path",
       nullptr, nullptr},
  };
  for (const ParseCase& c : cases) {
    Parsed parsed;
    ParseFileURL(c.input, static_cast<int>(strlen(c.input)), &parsed);
    ExpectParsed(c, parsed);
  }
}

TEST(URLParser, FileSystemURLs) {
  struct {
    ParseCase outer;
    // Inner scheme, host and path, or null when there is no inner record.
    const char* inner_scheme;
    const char* inner_host;
    const char* inner_path;
  } cases[] = {
      {{"filesystem:http://host/temporary/dir/file?q#r", "filesystem",
        nullptr, nullptr, nullptr, nullptr, "/dir/file", "q", "r"},
       "http", "host", "/temporary"},
      {{"filesystem:file:///persistent/x", "filesystem", nullptr, nullptr,
        nullptr, nullptr, "/x", nullptr, nullptr},
       "file", nullptr, "/persistent"},
      // No second slash: the outer path is present and empty.
      {{"filesystem:http://host/temporary", "filesystem", nullptr, nullptr,
        nullptr, nullptr, "", nullptr, nullptr},
       "http", "host", "/temporary"},
      {{"filesystem:mailto:x", "filesystem", nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr},
       nullptr, nullptr, nullptr},
      {{"filesystem:filesystem:http://h/t/f", "filesystem", nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr},
       nullptr, nullptr, nullptr},
      {{"filesystem:http:", "filesystem", nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr},
       nullptr, nullptr, nullptr},
      {{"filesystem:", "filesystem", nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr},
       nullptr, nullptr, nullptr},
  };
  for (const auto& test : cases) {
    Parsed parsed;
    ParseFileSystemURL(test.outer.input,
                       static_cast<int>(strlen(test.outer.input)), &parsed);
    ExpectParsed(test.outer, parsed);
    const Parsed* inner = parsed.inner_parsed();
    if (!test.inner_scheme) {
      EXPECT_FALSE(inner) << test.outer.input;
      continue;
    }
    ASSERT_TRUE(inner) << test.outer.input;
    const char* spec = test.outer.input;
    EXPECT_EQ(test.inner_scheme, Text(spec, inner->scheme));
    EXPECT_EQ(Expected(test.inner_host), Text(spec, inner->host));
    EXPECT_EQ(test.inner_path, Text(spec, inner->path));
    EXPECT_FALSE(inner->query.is_valid());
    EXPECT_FALSE(inner->ref.is_valid());
  }
}

TEST(URLParser, ExtractScheme) {
  struct {
    const char* input;
    bool found;
    const char* scheme;
  } cases[] = {
      {" \thttp:x", true, "http"},
      {"a/b:c", true, "a/b"},
      {":x", true, ""},
      {"no colon", false, nullptr},
      {"", false, nullptr},
  };
  for (const auto& c : cases) {
    Component scheme;
    EXPECT_EQ(c.found,
              ExtractScheme(c.input, static_cast<int>(strlen(c.input)),
                            &scheme))
        << c.input;
    if (c.found) {
      EXPECT_EQ(c.scheme, Text(c.input, scheme)) << c.input;
    }
  }
}

TEST(URLParser, ParsePort) {
  struct {
    const char* port;
    int expected;
  } cases[] = {
      {"80", 80},
      {"0080", 80},
      // Leading zeros never count toward the five-digit limit.
      {"000000000080", 80},
      {"0", 0},
      {"000", 0},
      {"65535", 65535},
      {"65536", kPortInvalid},
      {"0065536", kPortInvalid},
      {"123456", kPortInvalid},
      {"8a", kPortInvalid},
      {"-1", kPortInvalid},
      {"", kPortUnspecified},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected,
              ParsePort(c.port, Component(0, static_cast<int>(strlen(c.port)))))
        << c.port;
  }
  EXPECT_EQ(kPortUnspecified, ParsePort("80", Component()));
}

TEST(URLParser, ParsedCopiesInnerRecordDeeply) {
  const char spec[] = "filesystem:http://host/temporary/file";
  Parsed parsed;
  ParseFileSystemURL(spec, static_cast<int>(strlen(spec)), &parsed);
  ASSERT_TRUE(parsed.inner_parsed());

  Parsed copy(parsed);
  ASSERT_TRUE(copy.inner_parsed());
  EXPECT_NE(parsed.inner_parsed(), copy.inner_parsed());
  EXPECT_EQ(parsed.inner_parsed()->host, copy.inner_parsed()->host);

  // Assigning a record without an inner record drops the target's.
  copy = Parsed();
  EXPECT_FALSE(copy.inner_parsed());

  copy = parsed;
  const Parsed& same = copy;
  copy = same;
  ASSERT_TRUE(copy.inner_parsed());
  EXPECT_EQ(parsed.inner_parsed()->path, copy.inner_parsed()->path);
}

TEST(URLParser, ParsedLength) {
  const char* cases[] = {
      "http://user:pass@host:99/path?query#ref",
      "http://user:pass@host:99/path?query",
      "http://user@host",
      "http://host:",
      "mailto:a?",
      "javascript:",
  };
  for (const char* spec : cases) {
    Parsed parsed;
    int len = static_cast<int>(strlen(spec));
    if (!strncmp(spec, "http", 4))
      ParseStandardURL(spec, len, &parsed);
    else if (!strncmp(spec, "mailto", 6))
      ParseMailtoURL(spec, len, &parsed);
    else
      ParsePathURL(spec, len, true, &parsed);
    EXPECT_EQ(len, parsed.Length()) << spec;
  }
}

}  // namespace
}  // namespace url
