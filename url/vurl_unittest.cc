#include "url/vurl.h"

#include <sstream>
#include <string>
#include <utility>

#include "gtest/gtest.h"

namespace {

TEST(VURL, EmptyTextGivesEmptyInvalidURL) {
  VURL url("");
  EXPECT_TRUE(url.is_empty());
  EXPECT_FALSE(url.is_valid());
  EXPECT_EQ("", url.spec());
  EXPECT_EQ(VURL(), url);
  EXPECT_EQ(VURL::EmptyVURL(), url);
  EXPECT_EQ(&VURL::EmptyVURL(), &VURL::EmptyVURL());
}

TEST(VURL, CanonicalisesAndReportsPorts) {
  struct {
    const char* input;
    bool valid;
    const char* raw_spec;
    const char* port;
    int effective_port;
  } cases[] = {
      {"http://WWW.Example.com:80/a/../b", true, "http://www.example.com/b", "",
       80},
      {"http://host:8080/", true, "http://host:8080/", "8080", 8080},
      {"https://host/", true, "https://host/", "", 443},
      {"ftp://host/", true, "ftp://host/", "", 21},
      {"file:///x", true, "file:///x", "", -1},
      {"mailto:a@b", true, "mailto:a@b", "", -1},
      {"http://h:99999/", false, "http://h:99999/", "99999", -2},
      {"no scheme", false, "", "", -1},
      {"http://", false, "http:", "", 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    VURL url(c.input);
    EXPECT_EQ(c.valid, url.is_valid());
    EXPECT_EQ(c.raw_spec, url.raw_spec());
    EXPECT_EQ(c.port, url.port());
    EXPECT_EQ(c.effective_port, url.EffectiveIntPort());
    if (c.valid) {
      EXPECT_EQ(c.raw_spec, url.spec());
    }
  }
}

TEST(VURL, ComponentAccessors) {
  VURL url("HTTP://u:p@Host:81/p?q#r");
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ("http", url.scheme());
  EXPECT_EQ("u", url.username());
  EXPECT_EQ("p", url.password());
  EXPECT_EQ("host", url.host());
  EXPECT_EQ("81", url.port());
  EXPECT_EQ("/p", url.path());
  EXPECT_EQ("q", url.query());
  EXPECT_EQ("r", url.ref());

  VURL bare("http://h");
  EXPECT_EQ("", bare.username());
  EXPECT_EQ("", bare.query());
  EXPECT_EQ("/", bare.path());
}

TEST(VURL, SchemeIs) {
  EXPECT_TRUE(VURL("HTTP://h/").SchemeIs("http"));
  EXPECT_FALSE(VURL("HTTP://h/").SchemeIs("https"));
  EXPECT_FALSE(VURL("HTTP://h/").SchemeIs(""));
  EXPECT_FALSE(VURL("http://h/").SchemeIs("htt"));
  // Only a URL without a scheme matches the empty name.
  EXPECT_TRUE(VURL(":foo").SchemeIs(""));
  EXPECT_TRUE(VURL().SchemeIs(""));
  EXPECT_TRUE(VURL("filesystem:http://h/t/f").SchemeIsFileSystem());
}

TEST(VURL, FileSystemInnerURL) {
  VURL original("filesystem:http://Host/temporary/dir/f?q");
  VURL url(original);
  ASSERT_TRUE(url.is_valid());
  ASSERT_TRUE(url.inner_url());
  EXPECT_NE(original.inner_url(), url.inner_url());

  const VURL& inner = *url.inner_url();
  EXPECT_TRUE(inner.is_valid());
  EXPECT_EQ("http", inner.scheme());
  EXPECT_EQ("host", inner.host());
  EXPECT_EQ("/temporary", inner.path());
  EXPECT_EQ("", inner.query());
  EXPECT_EQ(80, inner.EffectiveIntPort());
  EXPECT_EQ("/dir/f", url.path());
  EXPECT_EQ("q", url.query());

  EXPECT_FALSE(VURL("http://h/").inner_url());
  EXPECT_FALSE(VURL("filesystem:http://h/").inner_url());

  // Assignment and moves carry the inner URL too.
  VURL assigned;
  assigned = url;
  ASSERT_TRUE(assigned.inner_url());
  EXPECT_EQ("host", assigned.inner_url()->host());
  VURL moved(std::move(assigned));
  ASSERT_TRUE(moved.inner_url());
  EXPECT_EQ("/temporary", moved.inner_url()->path());
  EXPECT_TRUE(assigned.is_empty());
  EXPECT_FALSE(assigned.is_valid());
}

TEST(VURL, EqualityAndPrinting) {
  EXPECT_EQ(VURL("http://h"), VURL("http://h/"));
  EXPECT_NE(VURL("http://h/"), VURL("http://h/x"));
  EXPECT_NE(VURL("http://h/"), VURL("https://h/"));

  std::ostringstream out;
  out << VURL("http://a^b/");
  EXPECT_EQ("http://a%5Eb/", out.str());
}

TEST(VURL, TakesOverCanonicalText) {
  VURL source("https://h/p");
  VURL url(source.raw_spec(), source.parsed(), true);
  EXPECT_TRUE(url.is_valid());
  EXPECT_EQ("/p", url.path());
  EXPECT_EQ(source, url);
}

TEST(VURL, ReplaceComponents) {
  VURL::Replacements replacements;
  replacements.SetPath("/new path", url::Component(0, 9));
  replacements.ClearQuery();

  VURL replaced = VURL("http://h/old?q").ReplaceComponents(replacements);
  EXPECT_TRUE(replaced.is_valid());
  EXPECT_EQ("http://h/new%20path", replaced.spec());

  // A filesystem result has its inner URL.
  VURL fs = VURL("filesystem:http://h/temporary/a").ReplaceComponents(
      replacements);
  ASSERT_TRUE(fs.is_valid());
  ASSERT_TRUE(fs.inner_url());
  EXPECT_EQ("/temporary", fs.inner_url()->path());

  VURL invalid("http://a^b/");
  ASSERT_FALSE(invalid.is_valid());
  EXPECT_TRUE(invalid.ReplaceComponents(replacements).is_empty());
}

TEST(VURLDeathTest, SpecOfInvalidURL) {
  VURL invalid("http://a^b/");
  EXPECT_DEATH(invalid.spec(), "spec\\(\\) of an invalid URL: use raw_spec\\(\\)!");
}

}  // namespace
