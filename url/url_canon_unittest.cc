/*
 * Runs the canonicalising functions over tables of inputs and expected text, from output buffers
 * and character helpers up to whole components and hosts. In a typical table test WholeOf() turns
 * a C string into a range, the function writes into a StdStringCanonOutput, and RangeText() cuts
 * the reported range out of the result. Complete() has to come before the string is read, because
 * until then the string is as long as the output's capacity.
 */
#include "url/url_canon.h"

#include <string.h>

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "url/url_canon_internal.h"
#include "url/url_canon_ip.h"
#include "url/url_canon_stdstring.h"

namespace url {
namespace {

// strlen() stops at the first NUL, so a test whose input holds a NUL gives the length itself, as
// Path and Ref do.
Component WholeOf(const char* text) {
  return Component(0, static_cast<int>(strlen(text)));
}

std::string UTF8Of(const CanonOutputW& wide) {
  return base::UTF16ToUTF8(base::StringPiece16(wide.data(), wide.length()));
}

// Expected range text, or "<absent>".
std::string RangeText(const std::string& out, const Component& comp) {
  // An absent component is kept apart from one that is present but empty, which gives an empty
  // string.
  if (!comp.is_valid())
    return "<absent>";
  return out.substr(comp.begin, comp.len);
}

TEST(URLCanonOutput, StdStringGrowsByDoublingAndCompletes) {
  std::string str;
  StdStringCanonOutput output(&str);
  output.push_back('a');
  // One character resizes the string to 32, as the output writes straight into its storage. The
  // string is longer than its real content until Complete() cuts it back.
  EXPECT_EQ(32, output.capacity());
  EXPECT_EQ(32u, str.size());
  output.Append("bc", 2);
  output.Complete();
  EXPECT_EQ("abc", str);
}

TEST(URLCanonOutput, StdStringAppendsAfterExistingContents) {
  std::string str = "pre";
  StdStringCanonOutput output(&str);
  output.Append("fix", 3);
  output.Complete();
  EXPECT_EQ("prefix", str);
}

TEST(URLCanonOutput, RawOutputMovesToHeapKeepingContents) {
  RawCanonOutput<64> output;
  EXPECT_EQ(64, output.capacity());
  const char* inline_data = output.data();
  std::string expected;
  // The first 64 characters fill the inline buffer and the 65th forces the move, which doubles the
  // capacity to 128.
  for (int i = 0; i < 65; i++) {
    char ch = static_cast<char>('a' + i % 26);
    output.push_back(ch);
    expected.push_back(ch);
  }
  EXPECT_EQ(128, output.capacity());
  // A pointer taken from data() can be stale after a write, because growth replaces the buffer.
  EXPECT_NE(inline_data, output.data());
  EXPECT_EQ(expected, std::string(output.data(), output.length()));

  // A block larger than double the capacity grows straight to fit it.
  std::string big(300, 'x');
  // The 65 characters held plus 300 make 365. Doubling 128 once gives only 256, so 512 is
  // expected.
  output.Append(big.data(), static_cast<int>(big.size()));
  EXPECT_EQ(512, output.capacity());
  EXPECT_EQ(365, output.length());
}

TEST(URLCanonChars, SharedCharTypeTable) {
  struct {
    unsigned char ch;
    unsigned char types;
  } cases[] = {
      {'0', 0x7F}, {'7', 0x7F}, {'8', 0x5F}, {'9', 0x5F}, {'A', 0x4F},
      {'a', 0x4F}, {'X', 0x47}, {'x', 0x47}, {'.', 0x47}, {'G', 0x43},
      {'%', 0x03}, {'/', 0x01}, {'\'', 0x00}, {' ', 0x00}, {0x7F, 0x00},
      {0x80, 0x00}, {0xFF, 0x00}, {'~', 0x43},
  };
  // The whole byte is compared, so a flag too many fails just as a missing one does.
  for (const auto& c : cases)
    EXPECT_EQ(c.types, kSharedCharTypeTable[c.ch]) << static_cast<int>(c.ch);
}

TEST(URLCanonChars, HexValues) {
  const char digits[] = "0123456789abcdefABCDEF";
  const int values[] = {0, 1, 2,  3,  4,  5,  6,  7,  8,  9,  10,
                        11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (size_t i = 0; i < strlen(digits); i++)
    EXPECT_EQ(values[i], HexCharToValue(digits[i])) << digits[i];
}

// The decoder leaves the index on the last byte it used, not behind it, so a loop that steps by
// one lands on the next character. E2 82 AC starts at 0 and ends at 2. A failed read yields
// U+FFFD.
TEST(URLCanonChars, ReadUTFChar) {
  struct {
    const char* bytes;
    bool valid;
    unsigned code_point;
    int last_index;  // -1: wherever the decoder stops.
  } cases[] = {
      {"a", true, 'a', 0},
      {"\xC3\xA9", true, 0xE9, 1},
      {"\xE2\x82\xAC", true, 0x20AC, 2},
      {"\xF0\x9F\x98\x80", true, 0x1F600, 3},
      // Non-characters are replaced.
      {"\xEF\xB7\x90", false, 0xFFFD, 2},  // U+FDD0
      {"\xEF\xBF\xBE", false, 0xFFFD, 2},  // U+FFFE
      // Truncated, surrogate and overlong sequences.
      {"\xC3", false, 0xFFFD, 0},
      {"\xED\xA0\x80", false, 0xFFFD, -1},
      {"\xC0\xAF", false, 0xFFFD, -1},
      {"\xFF", false, 0xFFFD, 0},
  };
  for (const auto& c : cases) {
    int index = 0;
    unsigned code_point = 0;
    EXPECT_EQ(c.valid, ReadUTFChar(c.bytes, &index,
                                   static_cast<int>(strlen(c.bytes)),
                                   &code_point));
    EXPECT_EQ(c.code_point, code_point);
    if (c.last_index >= 0) {
      EXPECT_EQ(c.last_index, index);
    }
  }
}

TEST(URLCanonChars, ReadUTFCharFromUTF16) {
  // The pair combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the index ends on the
  // second unit.
  const UTF16Char pair[] = {0xD83D, 0xDE00};
  int index = 0;
  unsigned code_point;
  EXPECT_TRUE(ReadUTFChar(pair, &index, 2, &code_point));
  EXPECT_EQ(0x1F600u, code_point);
  EXPECT_EQ(1, index);

  const UTF16Char lone_high[] = {0xD83D};
  index = 0;
  EXPECT_FALSE(ReadUTFChar(lone_high, &index, 1, &code_point));
  EXPECT_EQ(0xFFFDu, code_point);

  const UTF16Char lone_low[] = {0xDE00, 'a'};
  // The index stays on the stray unit, so the "a" behind it is not swallowed.
  index = 0;
  EXPECT_FALSE(ReadUTFChar(lone_low, &index, 2, &code_point));
  EXPECT_EQ(0, index);
}

TEST(URLCanonChars, AppendHelpers) {
  std::string out;
  StdStringCanonOutput output(&out);
  // Escaping here is unconditional: "A" becomes %41. AppendUTF8Value() writes the raw bytes C3 A9
  // instead.
  AppendUTF8EscapedValue(0x20AC, &output);
  AppendUTF8EscapedValue('A', &output);
  AppendUTF8Value(0xE9, &output);
  AppendEscapedChar(static_cast<unsigned>(0x1FF), &output);  // Low 8 bits.
  output.Complete();
  EXPECT_EQ("%E2%82%AC%41\xC3\xA9%FF", out);

  RawCanonOutputW<8> wide;
  AppendUTF16Value(0x1F600, &wide);
  AppendUTF16Value(0xE9, &wide);
  AppendEscapedChar(static_cast<unsigned>(0xAB), &wide);
  EXPECT_EQ("\xF0\x9F\x98\x80\xC3\xA9%AB", UTF8Of(wide));
}

TEST(URLCanonChars, AppendInvalidNarrowString) {
  struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"a b\x7F", "a%20b%7F"},
      {"\x01<>", "%01<>"},
      {"\xC3\xA9", "%C3%A9"},
      {"\xC3", "%EF%BF%BD"},
  };
  for (const auto& c : cases) {
    std::string out;
    StdStringCanonOutput output(&out);
    AppendInvalidNarrowString(c.input, 0, static_cast<int>(strlen(c.input)),
                              &output);
    output.Complete();
    EXPECT_EQ(c.expected, out) << c.input;
  }

  // UTF-16 input is escaped by its UTF-8 bytes, so 0xE9 gives %C3%A9, and the lone surrogate gives
  // an escaped U+FFFD.
  const UTF16Char wide[] = {'a', ' ', 0xE9, 0xD83D};
  std::string out;
  StdStringCanonOutput output(&out);
  AppendInvalidNarrowString(wide, 0, 4, &output);
  output.Complete();
  EXPECT_EQ("a%20%C3%A9%EF%BF%BD", out);
}

TEST(URLCanonChars, ConvertUTF8ToUTF16) {
  RawCanonOutputW<16> good;
  EXPECT_TRUE(ConvertUTF8ToUTF16("a\xC3\xA9", 3, &good));
  EXPECT_EQ("a\xC3\xA9", UTF8Of(good));

  // Conversion runs to the end, replacing what is invalid.
  RawCanonOutputW<16> bad;
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the \x
  // escape.
  EXPECT_FALSE(ConvertUTF8ToUTF16("\xFF" "b", 2, &bad));
  EXPECT_EQ("\xEF\xBF\xBD" "b", UTF8Of(bad));
}

TEST(URLCanonChars, Itoa) {
  char buf[16];
  EXPECT_EQ(0, _itoa_s(255, buf, sizeof(buf), 16));
  EXPECT_STREQ("ff", buf);
  EXPECT_EQ(0, _itoa_s(12345, buf, sizeof(buf), 10));
  EXPECT_STREQ("12345", buf);
  // Radix 8 is refused although the buffer has room, with the same result as a buffer too short.
  EXPECT_EQ(22, _itoa_s(1, buf, sizeof(buf), 8));
  EXPECT_EQ(22, _itoa_s(12345, buf, 5, 10));  // No room for the terminator.
}

TEST(URLCanonChars, RemoveURLWhitespace) {
  RawCanonOutput<16> buffer;
  const char input[] = "a\tb\nc\rd";
  int out_len;
  const char* out = RemoveURLWhitespace(input, 7, &buffer, &out_len);
  EXPECT_EQ("abcd", std::string(out, out_len));

  // Other white space is kept, and the input is returned itself.
  const char kept[] = " a\fb\v ";
  RawCanonOutput<16> unused;
  // Both sides are pointers, so this compares addresses rather than text. The result can point
  // into the input, which must then outlive it.
  EXPECT_EQ(kept, RemoveURLWhitespace(kept, 6, &unused, &out_len));
  EXPECT_EQ(6, out_len);
}

// A component canonicaliser case: input, expected output (with the
// delimiter), expected range text and validity.
struct ComponentCase {
  const char* input;
  const char* expected_output;
  const char* expected_component;  // Null: absent.
  bool expected_success;
};

// Letters are lowered but no escape is decoded, so "ht%74p" keeps its text and fails. A digit may
// not come first: the "1" of "1abc" is written as %31. An empty scheme still writes its colon and
// reports an empty range.
TEST(URLCanonComponents, Scheme) {
  const ComponentCase cases[] = {
      {"http", "http:", "http", true},
      {"HTTP", "http:", "http", true},
      {"a+b.c-d", "a+b.c-d:", "a+b.c-d", true},
      {"1abc", "%31abc:", "%31abc", false},
      {"ht%74p", "ht%74p:", "ht%74p", false},
      {"h tp", "h%20tp:", "h%20tp", false},
      {"h\xC3\xA9", "h%C3%A9:", "h%C3%A9", false},
      {"", ":", "", false},
  };
  for (const ComponentCase& c : cases) {
    std::string out;
    StdStringCanonOutput output(&out);
    Component out_comp;
    bool success = CanonicalizeScheme(c.input, WholeOf(c.input), &output,
                                      &out_comp);
    output.Complete();
    EXPECT_EQ(c.expected_success, success) << c.input;
    EXPECT_EQ(c.expected_output, out) << c.input;
    EXPECT_EQ(c.expected_component, RangeText(out, out_comp)) << c.input;
  }
}

// Which separators appear depends on which parts hold text. An empty password is dropped with its
// colon, while a password without a username gives ":pass@" and an empty username range. An empty
// username alone does not even write the "@". A ":" or "@" inside a part is escaped so that it
// cannot pass for a separator.
TEST(URLCanonComponents, UserInfo) {
  struct {
    const char* username;  // Null: absent.
    const char* password;
    const char* expected;
    const char* expected_username;
    const char* expected_password;
  } cases[] = {
      {"us er", nullptr, "us%20er@", "us%20er", "<absent>"},
      {"user", "pass", "user:pass@", "user", "pass"},
      {nullptr, "pass", ":pass@", "", "pass"},
      {"user", "", "user@", "user", "<absent>"},
      {"", nullptr, "", "<absent>", "<absent>"},
      {"a:b", "c@d\xC3\xA9", "a%3Ab:c%40d%C3%A9@", "a%3Ab", "c%40d%C3%A9"},
  };
  for (const auto& c : cases) {
    std::string out;
    StdStringCanonOutput output(&out);
    Component user = c.username ? WholeOf(c.username) : Component();
    Component pass = c.password ? WholeOf(c.password) : Component();
    Component out_user, out_pass;
    EXPECT_TRUE(CanonicalizeUserInfo(c.username, user, c.password, pass,
                                     &output, &out_user, &out_pass));
    output.Complete();
    EXPECT_EQ(c.expected, out);
    EXPECT_EQ(c.expected_username, RangeText(out, out_user));
    EXPECT_EQ(c.expected_password, RangeText(out, out_pass));
  }
}

// The number is rewritten, so "0080" becomes 80, and it is left out when it equals the default.
// 65536 is one above the largest port and fails, yet its text is still written.
TEST(URLCanonComponents, Port) {
  struct {
    const char* port;
    int default_port;
    const char* expected;
    bool success;
  } cases[] = {
      {"80", 80, "", true},
      {"0080", 443, ":80", true},
      {"", 80, "", true},
      {"0", 80, ":0", true},
      {"x", 80, ":x", false},
      {"65536", 80, ":65536", false},
      {"8 0", 80, ":8%200", false},
  };
  for (const auto& c : cases) {
    std::string out;
    StdStringCanonOutput output(&out);
    Component out_port;
    EXPECT_EQ(c.success, CanonicalizePort(c.port, WholeOf(c.port),
                                          c.default_port, &output, &out_port))
        << c.port;
    output.Complete();
    EXPECT_EQ(c.expected, out) << c.port;
    // When nothing is written there is no colon to skip, and substr(1) on an empty string would
    // throw.
    if (out.empty())
      EXPECT_FALSE(out_port.is_valid());
    else
      EXPECT_EQ(out.substr(1), RangeText(out, out_port));
  }
}

// Escaped dots count as dots, so "%2e%2E" acts as "..". In "/a/b/../../../c" the first two ".."
// remove b and a, and the third finds nothing above the root, giving "/c". A segment that merely
// begins with dots, as in "/..a", is an ordinary name.
TEST(URLCanonComponents, Path) {
  // Plainly decoding "/%%41B" would leave "%AB", a new escape, so the bare "%" becomes %25. In
  // "/%%41" just one hex digit follows, no escape can form, and "/%A" results. "%3f" stays encoded
  // because a plain "?" would start the query.
  struct {
    const char* input;
    const char* expected;
    bool success;
  } cases[] = {
      {"", "/", true},
      {"a/b", "/a/b", true},
      {"/a/./b", "/a/b", true},
      {"/a/../b", "/b", true},
      {"/../b", "/b", true},
      {"/a/..", "/", true},
      {"/a/.", "/a/", true},
      {"/a/%2e%2E/b", "/b", true},
      {"/a/.%2e", "/", true},
      {"/a..b", "/a..b", true},
      {"/..a", "/..a", true},
      {"/%2e%2ea", "/..a", true},
      {"/.a", "/.a", true},
      {"/a/b/../../../c", "/c", true},
      {"/./", "/", true},
      {"\\a\\b", "/a/b", true},
      {"/a\\..\\b", "/b", true},
      {"/%41", "/A", true},
      {"/%3f", "/%3f", true},
      {"/%00", "/%00", false},
      {"/a b", "/a%20b", true},
      {"/\xC3\xA9", "/%C3%A9", true},
      {"/a%", "/a%", true},
      {"/a%4", "/a%4", true},
      {"/a?#", "/a%3F%23", true},
      {"/:@!$&'()*+,;=[]", "/:@!$&'()*+,;=[]", true},
      {"/\"<>^`{|}\x7F", "/%22%3C%3E%5E%60%7B%7C%7D%7F", true},
      // A bare "%" never joins decoded characters into a new escape.
      {"/%%41B", "/%25AB", true},
      {"/%4%31", "/%2541", true},
      {"/%%41", "/%A", true},
      {"/%%41%", "/%A%", true},
      // Once ".." has removed a bare "%", later decoded text is not repaired
      // against whatever now stands where it was.
      {"/8%/..\\>%414", "/%3EA4", true},
  };
  // In the last row ".." removes "8%", then ">" becomes %3E and %41 becomes "A" before the final
  // "4".
  for (const auto& c : cases) {
    std::string out;
    StdStringCanonOutput output(&out);
    Component out_path;
    EXPECT_EQ(c.success, CanonicalizePath(c.input, WholeOf(c.input), &output,
                                          &out_path))
        << c.input;
    output.Complete();
    EXPECT_EQ(c.expected, out) << c.input;
    EXPECT_EQ(c.expected, RangeText(out, out_path)) << c.input;
  }

  // A NUL inside the path is escaped and makes it invalid.
  const char with_nul[] = "/a\0b";
  std::string out;
  StdStringCanonOutput output(&out);
  Component out_path;
  // The length is given explicitly, as WholeOf() would stop after "/a".
  EXPECT_FALSE(CanonicalizePath(with_nul, Component(0, 4), &output,
                                &out_path));
  output.Complete();
  EXPECT_EQ("/a%00b", out);
}

// Invalid UTF-8 is replaced by an escaped U+FFFD. An empty query still writes its "?", while an
// absent one writes nothing and reports no range.
TEST(URLCanonComponents, Query) {
  struct {
    const char* input;  // Null: absent.
    const char* expected;
  } cases[] = {
      {"a b", "?a%20b"},
      {"a<b>", "?a%3Cb%3E"},
      {"'\"#", "?%27%22%23"},
      {"\xC3\xA9", "?%C3%A9"},
      {"\xC3", "?%EF%BF%BD"},
      {"q=1&r=/?", "?q=1&r=/?"},
      {"", "?"},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    StdStringCanonOutput output(&out);
    Component out_query;
    CanonicalizeQuery(c.input, c.input ? WholeOf(c.input) : Component(),
                      nullptr, &output, &out_query);
    output.Complete();
    EXPECT_EQ(c.expected, out);
    EXPECT_EQ(c.input != nullptr, out_query.is_valid());
  }
}

// Encodes every UTF-16 unit as one byte, as a single-byte character set.
class Latin1Converter : public CharsetConverter {
 public:
  void EncodeFromUTF16(const UTF16Char* input, int input_len,
                       CanonOutput* output) override {
    for (int i = 0; i < input_len; i++)
      output->push_back(static_cast<char>(input[i]));
  }
};

// The converter works on UTF-16 and its bytes are escaped afterwards: C3 A9 becomes the unit 0xE9,
// then the byte E9 and finally %E9. The space becomes %20 in the same way.
TEST(URLCanonComponents, QueryThroughConverter) {
  Latin1Converter converter;
  std::string out;
  StdStringCanonOutput output(&out);
  Component out_query;
  CanonicalizeQuery("a\xC3\xA9 ", WholeOf("a\xC3\xA9 "), &converter, &output,
                    &out_query);
  output.Complete();
  EXPECT_EQ("?a%E9%20", out);
}

// Spaces and valid non-ASCII stay as they are, control characters are escaped and a NUL is
// dropped. Invalid UTF-8 becomes a raw U+FFFD.
TEST(URLCanonComponents, Ref) {
  struct {
    const char* input;
    int input_len;
    const char* expected;
  } cases[] = {
      {"a b", 3, "#a b"},
      {"\xC3\xA9", 2, "#\xC3\xA9"},
      {"\xFF", 1, "#\xEF\xBF\xBD"},
      {"a\0b", 3, "#ab"},
      {"\x01", 1, "#%01"},
      {"<#>", 3, "#<#>"},
  };
  for (const auto& c : cases) {
    std::string out;
    StdStringCanonOutput output(&out);
    Component out_ref;
    CanonicalizeRef(c.input, Component(0, c.input_len), &output, &out_ref);
    output.Complete();
    EXPECT_EQ(c.expected, out);
    EXPECT_EQ(out.substr(1), RangeText(out, out_ref));
  }

  std::string out;
  StdStringCanonOutput output(&out);
  // Starts as a valid range, so the check below shows that an absent input resets it.
  Component out_ref(1, 1);
  CanonicalizeRef("", Component(), &output, &out_ref);
  EXPECT_FALSE(out_ref.is_valid());
  EXPECT_EQ(0, output.length());
}

struct HostCase {
  const char* input;
  // Null where the output of an invalid host is not checked; a valid host needs the text.
  const char* expected;
  HostFamily family;
  // Read for IPv4 rows only. It counts the components of the input, so "0x7F.1" has two.
  int ipv4_component_count;
  const char* address_hex;  // The address bytes for IP literals.
};

std::string HexOf(const unsigned char* bytes, int len) {
  std::string hex;
  for (int i = 0; i < len; i++) {
    hex.push_back(kHexCharLookup[bytes[i] >> 4]);
    hex.push_back(kHexCharLookup[bytes[i] & 0xf]);
  }
  return hex;
}

// Runs each row through the verbose form and then the short form, whose text must match even for
// invalid hosts. The family decides which other fields of a row are read, so a field may be null
// only where its family skips it.
void CheckHosts(const HostCase* cases, size_t count) {
  for (size_t i = 0; i < count; i++) {
    const HostCase& c = cases[i];
    SCOPED_TRACE(c.input);
    std::string out;
    StdStringCanonOutput output(&out);
    CanonHostInfo host_info;
    CanonicalizeHostVerbose(c.input, WholeOf(c.input), &output, &host_info);
    output.Complete();
    EXPECT_EQ(c.family, host_info.family);
    if (c.family != HOST_INVALID) {
      EXPECT_EQ(c.expected, out);
      EXPECT_EQ(c.expected, RangeText(out, host_info.out_host));
    } else if (c.expected) {
      EXPECT_EQ(c.expected, out);
    }
    if (c.family == HOST_IPV4) {
      EXPECT_EQ(c.ipv4_component_count, host_info.ipv4_component_count);
      EXPECT_EQ(c.address_hex, HexOf(host_info.address, 4));
    } else if (c.family == HOST_IPV6) {
      EXPECT_EQ(c.address_hex, HexOf(host_info.address, 16));
    }

    // The short form agrees on validity and output.
    std::string short_out;
    StdStringCanonOutput short_output(&short_out);
    Component out_host;
    EXPECT_EQ(c.family != HOST_INVALID,
              CanonicalizeHost(c.input, WholeOf(c.input), &short_output,
                               &out_host));
    short_output.Complete();
    EXPECT_EQ(out, short_out);
  }
}

// Escapes are decoded before characters are judged, so "%53ite" becomes "Site" and then "site".
// Some characters, such as the space, are escaped and accepted; others, such as "/", are escaped
// and make the host invalid, whether they came plain or as %2F.
TEST(URLCanonHost, Names) {
  const HostCase cases[] = {
      {"ExAmPlE.CoM", "example.com", HOST_NAME, 0, nullptr},
      {"%53ite", "site", HOST_NAME, 0, nullptr},
      {"a b", "a%20b", HOST_NAME, 0, nullptr},
      {"a!$&'()*,<=>@`{|}", "a%21%24%26%27%28%29%2A%2C%3C%3D%3E%40%60%7B%7C%7D",
       HOST_NAME, 0, nullptr},
      {"a+-._z", "a+-._z", HOST_NAME, 0, nullptr},
      {"a%2Fb", "a%2Fb", HOST_INVALID, 0, nullptr},
      {"a%zb", "a%25zb", HOST_INVALID, 0, nullptr},
      {"a%", "a%25", HOST_INVALID, 0, nullptr},
      {"a^b", "a%5Eb", HOST_INVALID, 0, nullptr},
      {"a/b", "a%2Fb", HOST_INVALID, 0, nullptr},
      {"a;b?c~d", "a%3Bb%3Fc%7Ed", HOST_INVALID, 0, nullptr},
      {"a:b", "a:b", HOST_INVALID, 0, nullptr},
      {"[a", nullptr, HOST_INVALID, 0, nullptr},
  };
  CheckHosts(cases, arraysize(cases));

  // An empty host writes nothing and succeeds.
  std::string out;
  StdStringCanonOutput output(&out);
  CanonHostInfo host_info;
  CanonicalizeHostVerbose("", Component(0, 0), &output, &host_info);
  EXPECT_EQ(HOST_NAME, host_info.family);
  EXPECT_FALSE(host_info.out_host.is_valid());
  EXPECT_EQ(0, output.length());
}

TEST(URLCanonHost, IPv4) {
  // A host that cannot be read as one to four numbers stays a name: "08.1" has a digit that octal
  // lacks. Numbers out of range make it invalid instead: 16777216 is 2 to the 24th and overflows
  // three bytes.
  const HostCase cases[] = {
      {"192.168.0.1", "192.168.0.1", HOST_IPV4, 4, "C0A80001"},
      {"0x7F.1", "127.0.0.1", HOST_IPV4, 2, "7F000001"},
      {"0300.0250.0.01", "192.168.0.1", HOST_IPV4, 4, "C0A80001"},
      {"1.2.3.4.", "1.2.3.4", HOST_IPV4, 4, "01020304"},
      {"1.2.3.", "1.2.0.3", HOST_IPV4, 3, "01020003"},
      {"1.256", "1.0.1.0", HOST_IPV4, 2, "01000100"},
      {"0x", "0.0.0.0", HOST_IPV4, 1, "00000000"},
      {"4294967295", "255.255.255.255", HOST_IPV4, 1, "FFFFFFFF"},
      {"0x00000000000000000000000000001", "0.0.0.1", HOST_IPV4, 1, "00000001"},
      {"%31%32%37.0.0.1", "127.0.0.1", HOST_IPV4, 4, "7F000001"},
      {"1.2.3.4.5", "1.2.3.4.5", HOST_NAME, 0, nullptr},
      {"08.1", "08.1", HOST_NAME, 0, nullptr},
      {"0xg.1", "0xg.1", HOST_NAME, 0, nullptr},
      {"1..2", "1..2", HOST_NAME, 0, nullptr},
      {".1", ".1", HOST_NAME, 0, nullptr},
      {"1.2.3.4..", "1.2.3.4..", HOST_NAME, 0, nullptr},
      {"256.1.1.1", nullptr, HOST_INVALID, 0, nullptr},
      {"4294967296", nullptr, HOST_INVALID, 0, nullptr},
      {"1.16777216", nullptr, HOST_INVALID, 0, nullptr},
      {"0xFFFFFFFFFFFFFFFFF", nullptr, HOST_INVALID, 0, nullptr},
  };
  CheckHosts(cases, arraysize(cases));
}

TEST(URLCanonHost, IPv6) {
  // Without "::" there must be exactly eight groups. With it there may be at most seven, as it
  // stands for at least one.
  const HostCase cases[] = {
      {"[0:0:0:0:0:0:0:1]", "[::1]", HOST_IPV6, 0,
       "00000000000000000000000000000001"},
      {"[::]", "[::]", HOST_IPV6, 0, "00000000000000000000000000000000"},
      {"[1::]", "[1::]", HOST_IPV6, 0, "00010000000000000000000000000000"},
      {"[ABCD:ef01:0:0:1:0:0:0]", "[abcd:ef01:0:0:1::]", HOST_IPV6, 0,
       "ABCDEF01000000000001000000000000"},
      // Of two zero runs the longer is contracted; of equal ones the first.
      {"[1:0:0:2:0:0:0:3]", "[1:0:0:2::3]", HOST_IPV6, 0,
       "00010000000000020000000000000003"},
      {"[1:0:0:2:0:0:3:4]", "[1::2:0:0:3:4]", HOST_IPV6, 0,
       "00010000000000020000000000030004"},
      {"[0:1:0:1:0:1:0:1]", "[0:1:0:1:0:1:0:1]", HOST_IPV6, 0,
       "00000001000000010000000100000001"},
      {"[::ffff:1.2.3.4]", "[::ffff:102:304]", HOST_IPV6, 0,
       "00000000000000000000FFFF01020304"},
      {"[1:2:3:4:5:6:7::]", "[1:2:3:4:5:6:7:0]", HOST_IPV6, 0,
       "00010002000300040005000600070000"},
      {"[1::2::3]", nullptr, HOST_INVALID, 0, nullptr},
      {"[12345::]", nullptr, HOST_INVALID, 0, nullptr},
      {"[1:2:3:4:5:6:7:8:9]", nullptr, HOST_INVALID, 0, nullptr},
      {"[1:2:3:4:5:6:7]", nullptr, HOST_INVALID, 0, nullptr},
      {"[1:2:3:4:5:6:7:8::]", nullptr, HOST_INVALID, 0, nullptr},
      {"[:1]", nullptr, HOST_INVALID, 0, nullptr},
      {"[1:]", nullptr, HOST_INVALID, 0, nullptr},
      {"[::1.2.3.256]", nullptr, HOST_INVALID, 0, nullptr},
      {"[::1.2x]", nullptr, HOST_INVALID, 0, nullptr},
      {"[]", nullptr, HOST_INVALID, 0, nullptr},
      {"[::1]x", nullptr, HOST_INVALID, 0, nullptr},
      {"::1", nullptr, HOST_INVALID, 0, nullptr},
  };
  CheckHosts(cases, arraysize(cases));
}

// Escapes are decoded before the IDN step, so "%C3%BC" and the raw bytes give the same name.
// Full-width digits are recognised as an address because they are mapped to "127" first.
TEST(URLCanonHost, IDN) {
  const HostCase cases[] = {
      {"b\xC3\xBC" "cher.test", "xn--bcher-kva.test", HOST_NAME, 0, nullptr},
      {"B%C3%BC%43her.test", "xn--bcher-kva.test", HOST_NAME, 0, nullptr},
      // Full-width letters and digits map to ASCII, then to an address.
      {"\xEF\xBC\xA1.test", "a.test", HOST_NAME, 0, nullptr},
      {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x97.0.0.1", "127.0.0.1", HOST_IPV4, 4,
       "7F000001"},
      // Invalid UTF-8 is written escaped and fails.
      {"a\xFF" "b", "a%EF%BF%BDb", HOST_INVALID, 0, nullptr},
      {"a%FFb", "a%EF%BF%BDb", HOST_INVALID, 0, nullptr},
  };
  CheckHosts(cases, arraysize(cases));
}

TEST(URLCanonHost, IDNToASCIIGrowsOutput) {
  // The result needs more than the output's inline buffer.
  RawCanonOutputW<64> name;
  const char utf8_name[] = "b\xC3\xBC" "cher.b\xC3\xBC" "cher.test";
  ConvertUTF8ToUTF16(utf8_name, static_cast<int>(strlen(utf8_name)), &name);
  // The result takes 32 units (two labels of 13, "test" and two dots) against 16 inline, so
  // IDNToASCII() has to enlarge the output.
  RawCanonOutputW<16> output;
  EXPECT_TRUE(IDNToASCII(name.data(), name.length(), &output));
  EXPECT_EQ("xn--bcher-kva.xn--bcher-kva.test", UTF8Of(output));

  // Labels that break the rules fail.
  // Mixed directions in one label.
  RawCanonOutputW<16> bad;
  // The bytes D7 90 are U+05D0, a right-to-left letter, followed by the left-to-right "a".
  ConvertUTF8ToUTF16("\xD7\x90" "a", 3, &bad);
  RawCanonOutputW<16> bad_output;
  EXPECT_FALSE(IDNToASCII(bad.data(), bad.length(), &bad_output));
}

// The ranges leave out the dots, so "1.22.333" gives starts 0, 2 and 5. Slots without a component
// are set invalid, which shows how many were found.
TEST(URLCanonIP, FindIPv4Components) {
  Component components[4];
  const char host[] = "1.22.333";
  ASSERT_TRUE(FindIPv4Components(host, WholeOf(host), components));
  EXPECT_EQ(Component(0, 1), components[0]);
  EXPECT_EQ(Component(2, 2), components[1]);
  EXPECT_EQ(Component(5, 3), components[2]);
  EXPECT_FALSE(components[3].is_valid());

  EXPECT_FALSE(FindIPv4Components("", Component(0, 0), components));
  EXPECT_FALSE(FindIPv4Components("1.\xC3\xA9", WholeOf("1.\xC3\xA9"),
                                  components));
}

}  // namespace
}  // namespace url
