#include "url/origin.h"

#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "url/scheme_host_port.h"
#include "url/vurl.h"

namespace url {
namespace {

TEST(SchemeHostPort, FromURL) {
  struct {
    const char* url;
    const char* scheme;
    const char* host;
    uint16_t port;
    const char* serialized;
  } cases[] = {
      {"http://h:80/path", "http", "h", 80, "http://h"},
      {"https://h:8443/", "https", "h", 8443, "https://h:8443"},
      {"http://[::1]:8080/", "http", "[::1]", 8080, "http://[::1]:8080"},
      {"ws://h/", "ws", "h", 80, "ws://h"},
      {"file:///x", "file", "", 0, "file://"},
      {"file://host/x", "file", "host", 0, "file://host"},
      {"filesystem:http://h/temporary/x", "", "", 0, ""},
      {"mailto:a@b", "", "", 0, ""},
      {"http://a^b/", "", "", 0, ""},
      {"not a url", "", "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    SchemeHostPort tuple{VURL(c.url)};
    EXPECT_EQ(c.scheme, tuple.scheme());
    EXPECT_EQ(c.host, tuple.host());
    EXPECT_EQ(c.port, tuple.port());
    EXPECT_EQ(c.serialized, tuple.Serialize());
    EXPECT_EQ(c.serialized[0] == 0, tuple.IsInvalid());
  }
}

TEST(SchemeHostPort, FromParts) {
  struct {
    const char* scheme;
    const char* host;
    uint16_t port;
    bool valid;
  } cases[] = {
      {"http", "h", 80, true},
      {"https", "[::1]", 443, true},
      {"file", "", 0, true},
      {"file", "h", 0, true},
      {"http", "H", 80, false},    // Not canonical.
      {"http", "a b", 80, false},  // Canonical form is a%20b.
      {"http", "h", 0, false},
      {"http", "", 80, false},
      {"file", "h", 1, false},
      {"filesystem", "h", 80, false},
      {"mailto", "h", 1, false},
      {"HTTP", "h", 80, true},
  };
  for (const auto& c : cases) {
    SchemeHostPort tuple(c.scheme, c.host, c.port,
                         SchemeHostPort::CHECK_CANONICALIZATION);
    EXPECT_EQ(!c.valid, tuple.IsInvalid())
        << c.scheme << " " << c.host << " " << c.port;
  }
}

TEST(SchemeHostPort, GetURL) {
  VURL url = SchemeHostPort(VURL("http://h:80/p?q")).GetURL();
  EXPECT_TRUE(url.is_valid());
  EXPECT_EQ("http://h/", url.spec());
  EXPECT_EQ("/", url.path());
  EXPECT_EQ("h", url.host());

  VURL with_port = SchemeHostPort(VURL("https://h:8443/")).GetURL();
  EXPECT_EQ("https://h:8443/", with_port.spec());
  EXPECT_EQ("8443", with_port.port());

  VURL invalid = SchemeHostPort().GetURL();
  EXPECT_FALSE(invalid.is_valid());
  EXPECT_TRUE(invalid.is_empty());
}

TEST(Origin, UniqueSerialisesAsNull) {
  Origin origin;
  EXPECT_TRUE(origin.unique());
  EXPECT_EQ("null", origin.Serialize());
  std::ostringstream out;
  out << origin;
  EXPECT_EQ("null", out.str());

  Origin copy = origin;
  EXPECT_TRUE(copy.unique());
}

TEST(Origin, FromURL) {
  struct {
    const char* url;
    bool unique;
    const char* serialized;
  } cases[] = {
      {"https://h:443/p", false, "https://h"},
      {"http://h:8080/p", false, "http://h:8080"},
      {"file:///x", false, "file://"},
      {"file://host/x", false, "file://"},
      {"mailto:x", true, "null"},
      {"filesystem:http://h/temporary/x", true, "null"},
      {"", true, "null"},
  };
  for (const auto& c : cases) {
    Origin origin{VURL(c.url)};
    EXPECT_EQ(c.unique, origin.unique()) << c.url;
    EXPECT_EQ(c.serialized, origin.Serialize()) << c.url;
  }
}

TEST(Origin, Suborigins) {
  struct {
    const char* scheme;
    const char* host;
    uint16_t port;
    const char* suborigin;
    const char* serialized;
  } cases[] = {
      {"https", "h", 443, "sub", "https-so://sub.h"},
      {"http", "h", 8080, "s", "http-so://s.h:8080"},
      {"http", "h", 80, "", "http://h"},
      // Only web origins carry suborigins.
      {"ftp", "h", 21, "s", "null"},
      {"http", "H", 80, "s", "null"},
  };
  for (const auto& c : cases) {
    Origin origin = Origin::CreateFromNormalizedTupleWithSuborigin(
        c.scheme, c.host, c.port, c.suborigin);
    EXPECT_EQ(c.serialized, origin.Serialize()) << c.scheme << c.suborigin;
  }
}

}  // namespace
}  // namespace url
