#include "url/url_util.h"

#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "url/url_canon_stdstring.h"

namespace url {
namespace {

Component WholeOf(const char* text) {
  return Component(0, static_cast<int>(strlen(text)));
}

TEST(URLUtil, IsStandard) {
  struct {
    const char* scheme;
    bool standard;
  } cases[] = {
      {"http", true},      {"HTTP", true},     {"Http", true},
      {"https", true},     {"file", true},     {"ftp", true},
      {"gopher", true},    {"ws", true},       {"wss", true},
      {"filesystem", true}, {"http-so", true}, {"https-so", true},
      {"http ", false},    {"mailto", false},  {"javascript", false},
      {"data", false},     {"htt", false},     {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.standard, IsStandard(c.scheme, WholeOf(c.scheme))) << c.scheme;
  EXPECT_FALSE(IsStandard("http", Component()));
}

TEST(URLUtil, GetStandardSchemeType) {
  struct {
    const char* scheme;
    SchemeType type;
  } cases[] = {
      {"http", SCHEME_HOST_PORT},
      {"WSS", SCHEME_HOST_PORT},
      {"file", SCHEME_HOST_NO_PORT},
      {"filesystem", SCHEME_NO_AUTHORITY},
  };
  for (const auto& c : cases) {
    SchemeType type = SCHEME_HOST_NO_PORT;
    EXPECT_TRUE(GetStandardSchemeType(c.scheme, WholeOf(c.scheme), &type));
    EXPECT_EQ(c.type, type) << c.scheme;
  }

  // No match leaves the output alone.
  SchemeType type = SCHEME_NO_AUTHORITY;
  EXPECT_FALSE(GetStandardSchemeType("", Component(0, 0), &type));
  EXPECT_FALSE(GetStandardSchemeType("mailto", WholeOf("mailto"), &type));
  EXPECT_EQ(SCHEME_NO_AUTHORITY, type);
}

TEST(URLUtil, CompareSchemeComponent) {
  EXPECT_TRUE(CompareSchemeComponent("FiLe", WholeOf("FiLe"), "file"));
  EXPECT_FALSE(CompareSchemeComponent("files", WholeOf("files"), "file"));
  EXPECT_FALSE(CompareSchemeComponent("fil", WholeOf("fil"), "file"));
  EXPECT_TRUE(CompareSchemeComponent("x", Component(), ""));
  EXPECT_TRUE(CompareSchemeComponent("x", Component(0, 0), ""));
  EXPECT_FALSE(CompareSchemeComponent("x", Component(0, 0), "file"));
}

TEST(URLUtil, DefaultPortForScheme) {
  struct {
    const char* scheme;
    int port;
  } cases[] = {
      {"http", 80},    {"https", 443},   {"ftp", 21},
      {"gopher", 70},  {"ws", 80},       {"wss", 443},
      {"http-so", 80}, {"https-so", 443}, {"file", -1},
      {"HTTP", -1},    {"", -1},         {"httpx", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.port, DefaultPortForScheme(
                          c.scheme, static_cast<int>(strlen(c.scheme))))
        << c.scheme;
  }
}

struct CanonCase {
  const char* input;
  const char* expected;
  bool valid;
};

// Canonicalises |input|; returns the output and sets |*valid|.
std::string Canon(const char* input, bool* valid, Parsed* parsed,
                  bool trim_path_end = true) {
  std::string out;
  StdStringCanonOutput output(&out);
  *valid = Canonicalize(input, static_cast<int>(strlen(input)), trim_path_end,
                        nullptr, &output, parsed);
  output.Complete();
  return out;
}

void CheckCanon(const CanonCase* cases, size_t count) {
  for (size_t i = 0; i < count; i++) {
    bool valid;
    Parsed parsed;
    EXPECT_EQ(cases[i].expected, Canon(cases[i].input, &valid, &parsed))
        << cases[i].input;
    EXPECT_EQ(cases[i].valid, valid) << cases[i].input;
  }
}

TEST(URLCanonicalize, StandardURLs) {
  const CanonCase cases[] = {
      {"HTTP://WWW.Example.COM:80/a/../b?q#r", "http://www.example.com/b?q#r",
       true},
      {"http:", "http:", false},
      {"http://", "http:", false},
      {"http://host", "http://host/", true},
      {"http:/host/x", "http://host/x", true},
      {"http:host", "http://host/", true},
      {"http:\\\\host\\x", "http://host/x", true},
      {"http://user:pass@host:8080/", "http://user:pass@host:8080/", true},
      {"http://@host/", "http://host/", true},
      {"http://host:/", "http://host/", true},
      {"http://host:99999/", "http://host:99999/", false},
      {"http://:80/", "http:///", false},
      {"https://host:443/", "https://host/", true},
      {"https://host:80/", "https://host:80/", true},
      {"ws://h:80/", "ws://h/", true},
      {"wss://h:443", "wss://h/", true},
      {"ftp://h:21/", "ftp://h/", true},
      {"gopher://h:70/", "gopher://h/", true},
      {"http://[0:0::1]:8080/", "http://[::1]:8080/", true},
      {"http://0x7f.1/", "http://127.0.0.1/", true},
      {"http://256.0.0.1/", "http://256.0.0.1/", false},
      {"http://b\xC3\xBC" "cher.test/", "http://xn--bcher-kva.test/", true},
      {"http://a b/", "http://a%20b/", true},
      {"http://a^b/", "http://a%5Eb/", false},
      {"http://h/?a b#c d", "http://h/?a%20b#c d", true},
      {"http://h#ref", "http://h/#ref", true},
      {"http:?q", "http:/?q", false},
      {"http://h/\xC3\xA9?\xC3\xA9#\xC3\xA9",
       "http://h/%C3%A9?%C3%A9#\xC3\xA9", true},
  };
  CheckCanon(cases, arraysize(cases));
}

TEST(URLCanonicalize, FileURLs) {
  const CanonCase cases[] = {
      {"file:", "file:///", true},
      {"file:///C:/x", "file:///C:/x", true},
      {"FILE://HOST/x", "file://host/x", true},
      {"file://host", "file://host/", true},
      {"file:///a/../b?q#r", "file:///b?q#r", true},
      {"file:foo", "file:///foo", true},
      {"file:////a", "file:///a", true},
      {"file://a^b/", "file://a%5Eb/", false},
      {"file:///a%00", "file:///a%00", false},
  };
  CheckCanon(cases, arraysize(cases));
}

TEST(URLCanonicalize, FileSystemURLs) {
  const CanonCase cases[] = {
      {"filesystem:http://h/temporary/f", "filesystem:http://h/temporary/f",
       true},
      {"filesystem:HTTP://H:80/temporary/a/../f?q#r",
       "filesystem:http://h/temporary/f?q#r", true},
      {"filesystem:http://h:8080/persistent",
       "filesystem:http://h:8080/persistent/", true},
      {"filesystem:file:///persistent/x", "filesystem:file:///persistent/x",
       true},
      // The type must be more than a slash.
      {"filesystem:http://h/", "filesystem:http://h//", false},
      {"filesystem:http://h", "filesystem:http://h//", false},
      // Nor may it become one, or the text would not parse again.
      {"filesystem:http://h/./x", "filesystem:http://h//x", false},
      {"filesystem:http://h/%2e/x", "filesystem:http://h//x", false},
      {"filesystem:mailto:x", "filesystem:", false},
      {"filesystem:javascript:x", "filesystem:", false},
      {"filesystem:", "filesystem:", false},
      {"filesystem:http://a^b/temporary/", "filesystem:http://a%5Eb/temporary/",
       false},
  };
  CheckCanon(cases, arraysize(cases));

  bool valid;
  Parsed parsed;
  std::string out = Canon("filesystem:http://h/temporary/dir/f", &valid, &parsed);
  ASSERT_TRUE(valid);
  ASSERT_TRUE(parsed.inner_parsed());
  const Parsed& inner = *parsed.inner_parsed();
  EXPECT_EQ("http", out.substr(inner.scheme.begin, inner.scheme.len));
  EXPECT_EQ("h", out.substr(inner.host.begin, inner.host.len));
  EXPECT_EQ("/temporary", out.substr(inner.path.begin, inner.path.len));
  EXPECT_EQ("/dir/f", out.substr(parsed.path.begin, parsed.path.len));
  EXPECT_EQ(static_cast<int>(strlen("filesystem:http://h/temporary")),
            inner.Length());

  // An invalid filesystem URL has no inner record.
  Canon("filesystem:http://h/", &valid, &parsed);
  EXPECT_FALSE(parsed.inner_parsed());
}

TEST(URLCanonicalize, MailtoAndPathURLs) {
  const CanonCase cases[] = {
      // "#" is part of the query and escaped there: there is no reference.
      {"mailto:a@example.com?subject=hi there#x",
       "mailto:a@example.com?subject=hi%20there%23x", true},
      {"MAILTO:A@B", "mailto:A@B", true},
      {"mailto:", "mailto:", true},
      {"mailto:a\x01" "b", "mailto:a%01b", true},
      {"mailto:a\xFF" "b", "mailto:a%EF%BF%BDb", false},
      {"javascript:alert('a b')#x", "javascript:alert('a b')#x", true},
      {"data:text/plain,a\x01\xC3\xA9", "data:text/plain,a%01%C3%A9", true},
      {"about:blank", "about:blank", true},
      {"Foo:bar?q#r", "foo:bar?q#r", true},
      {"foo:bar\xFF", "foo:bar%EF%BF%BD", false},
      {":nothing", ":nothing", false},
      {"1http://x", "%31http://x", false},
  };
  CheckCanon(cases, arraysize(cases));
}

TEST(URLCanonicalize, WhitespaceAndTrimming) {
  bool valid;
  Parsed parsed;
  EXPECT_EQ("http://host/ab", Canon("  http://ho\tst/a\nb\r  ", &valid,
                                    &parsed));
  EXPECT_TRUE(valid);
  EXPECT_TRUE(parsed.whitespace_removed);

  Parsed untouched;
  Canon("  http://host/  ", &valid, &untouched);
  EXPECT_FALSE(untouched.whitespace_removed);

  // Path URLs may keep their trailing blanks.
  EXPECT_EQ("javascript:a  ", Canon("javascript:a  ", &valid, &parsed, false));
  EXPECT_EQ("javascript:a", Canon("javascript:a  ", &valid, &parsed, true));
}

TEST(URLCanonicalize, TextWithoutSchemeWritesNothing) {
  const char* cases[] = {"no colon", "", "  ", "/path/only"};
  for (const char* input : cases) {
    bool valid = true;
    Parsed parsed;
    EXPECT_EQ("", Canon(input, &valid, &parsed)) << input;
    EXPECT_FALSE(valid);
  }
}

TEST(URLCanonicalize, LongURLsGoToTheHeap) {
  std::string input = "http://host/" + std::string(5000, 'a') + "?" +
                      std::string(3000, 'b');
  bool valid;
  Parsed parsed;
  EXPECT_EQ(input, Canon(input.c_str(), &valid, &parsed));
  EXPECT_TRUE(valid);
  EXPECT_EQ(5001, parsed.path.len);
}

// Each thread may be the first to canonicalise, so the registry and the
// IDNA converter are built under once-only guards.
TEST(URLCanonicalize, ConcurrentFirstUse) {
  const int kThreads = 8;
  std::vector<std::string> results(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; i++) {
    threads.emplace_back([&results, i] {
      bool valid;
      Parsed parsed;
      results[i] = Canon("HTTPS://B\xC3\xBC" "cher.TEST:443/x", &valid, &parsed);
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (const std::string& result : results)
    EXPECT_EQ("https://xn--bcher-kva.test/x", result);
}

// Replaces components of a canonical URL.
struct ReplaceCase {
  const char* base;
  const char* scheme;  // Null: kept. "<clear>": removed.
  const char* host;
  const char* port;
  const char* path;
  const char* query;
  const char* ref;
  const char* expected;
  bool valid;
};

void SetOrClear(const char* value,
                void (Replacements<char>::*set)(const char*, const Component&),
                void (Replacements<char>::*clear)(),
                Replacements<char>* replacements) {
  if (!value)
    return;
  if (!strcmp(value, "<clear>"))
    (replacements->*clear)();
  else
    (replacements->*set)(value, WholeOf(value));
}

TEST(URLReplaceComponents, ByKind) {
  const ReplaceCase cases[] = {
      {"http://h/p", "https", nullptr, nullptr, nullptr, nullptr, nullptr,
       "https://h/p", true},
      {"http://h:8080/p?q", "HTTPS", nullptr, nullptr, nullptr, nullptr,
       nullptr, "https://h:8080/p?q", true},
      // The rest is re-parsed under the rules of the new scheme.
      {"http://h/p?q#r", "mailto", nullptr, nullptr, nullptr, nullptr, nullptr,
       "mailto://h/p?q%23r", true},
      {"http://h/p", nullptr, "<clear>", nullptr, nullptr, nullptr, nullptr,
       "http:/p", false},
      {"http://h/p", nullptr, "NEW.test", nullptr, nullptr, nullptr, nullptr,
       "http://new.test/p", true},
      {"http://h/p", nullptr, nullptr, "8080", nullptr, nullptr, nullptr,
       "http://h:8080/p", true},
      {"http://h:8080/p", nullptr, nullptr, "<clear>", nullptr, nullptr,
       nullptr, "http://h/p", true},
      {"http://h/p?q#r", nullptr, nullptr, nullptr, "a b", "x=1", "<clear>",
       "http://h/a%20b?x=1", true},
      {"http://h/p?q#r", nullptr, nullptr, nullptr, "<clear>", "<clear>", "s",
       "http://h/#s", true},
      {"file:///a", nullptr, nullptr, nullptr, "/b/../c", nullptr, nullptr,
       "file:///c", true},
      {"file:///a", nullptr, "HOST", nullptr, nullptr, nullptr, nullptr,
       "file://host/a", true},
      {"filesystem:http://h/temporary/a", nullptr, "other", nullptr, "/b",
       "q", nullptr, "filesystem:http://h/temporary/b?q", true},
      {"mailto:a@b", nullptr, nullptr, nullptr, nullptr, "subject=x y",
       nullptr, "mailto:a@b?subject=x%20y", true},
      {"javascript:y", nullptr, nullptr, nullptr, "x", nullptr, "r",
       "javascript:x#r", true},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.base);
    bool valid;
    Parsed base_parsed;
    std::string base = Canon(c.base, &valid, &base_parsed);
    ASSERT_TRUE(valid);

    Replacements<char> replacements;
    if (c.scheme)
      replacements.SetScheme(c.scheme, WholeOf(c.scheme));
    SetOrClear(c.host, &Replacements<char>::SetHost,
               &Replacements<char>::ClearHost, &replacements);
    SetOrClear(c.port, &Replacements<char>::SetPort,
               &Replacements<char>::ClearPort, &replacements);
    SetOrClear(c.path, &Replacements<char>::SetPath,
               &Replacements<char>::ClearPath, &replacements);
    SetOrClear(c.query, &Replacements<char>::SetQuery,
               &Replacements<char>::ClearQuery, &replacements);
    SetOrClear(c.ref, &Replacements<char>::SetRef,
               &Replacements<char>::ClearRef, &replacements);

    std::string out;
    StdStringCanonOutput output(&out);
    Parsed out_parsed;
    EXPECT_EQ(c.valid,
              ReplaceComponents(base.data(), static_cast<int>(base.size()),
                                base_parsed, replacements, nullptr, &output,
                                &out_parsed));
    output.Complete();
    EXPECT_EQ(c.expected, out);
  }
}

TEST(URLReplaceComponents, UserInfo) {
  bool valid;
  Parsed base_parsed;
  std::string base = Canon("http://u:p@h/", &valid, &base_parsed);

  Replacements<char> replacements;
  replacements.SetUsername("new user", WholeOf("new user"));
  replacements.ClearPassword();
  std::string out;
  StdStringCanonOutput output(&out);
  Parsed out_parsed;
  EXPECT_TRUE(ReplaceComponents(base.data(), static_cast<int>(base.size()),
                                base_parsed, replacements, nullptr, &output,
                                &out_parsed));
  output.Complete();
  EXPECT_EQ("http://new%20user@h/", out);
}

}  // namespace
}  // namespace url
