#ifndef URL_URL_PARSE_H_
#define URL_URL_PARSE_H_

#include <memory>

namespace url {

// A range of characters within a URL text. |len| is -1 when the component is
// absent and 0 when it is present but empty.
struct Component {
  Component() : begin(0), len(-1) {}
  Component(int b, int l) : begin(b), len(l) {}

  int end() const { return begin + len; }
  bool is_valid() const { return len != -1; }
  bool is_nonempty() const { return len > 0; }
  void reset() {
    begin = 0;
    len = -1;
  }

  bool operator==(const Component& other) const {
    return begin == other.begin && len == other.len;
  }
  bool operator!=(const Component& other) const { return !(*this == other); }

  int begin;
  int len;
};

// A component from |begin| up to, but not including, |end|.
inline Component MakeRange(int begin, int end) {
  return Component(begin, end - begin);
}

// The component ranges of one URL, all indexing into the same text. Only URLs
// of the "filesystem" scheme carry an inner record describing the nested URL.
struct Parsed {
  Parsed();
  Parsed(const Parsed& other);
  Parsed& operator=(const Parsed& other);
  ~Parsed();

  // The number of characters of the URL text this record covers.
  int Length() const;

  Component scheme;
  Component username;
  Component password;
  Component host;
  Component port;
  Component path;
  Component query;
  Component ref;

  // Set by canonicalisation when tabs or newlines were removed from the input.
  bool whitespace_removed;

  Parsed* inner_parsed() const { return inner_parsed_.get(); }
  void set_inner_parsed(const Parsed& inner_parsed);
  void clear_inner_parsed() { inner_parsed_.reset(); }

 private:
  std::unique_ptr<Parsed> inner_parsed_;
};

// Port values beside 0..65535.
enum { kPortUnspecified = -1, kPortInvalid = -2 };

// Finds the scheme of any text: the run before the first ":" after leading
// control characters and spaces. False when there is no colon.
bool ExtractScheme(const char* url, int url_len, Component* scheme);

// Each parse function splits a URL of its kind into components without
// changing or validating the text; validity comes from canonicalisation.
void ParseStandardURL(const char* url, int url_len, Parsed* parsed);
void ParsePathURL(const char* url, int url_len, bool trim_path_end,
                  Parsed* parsed);
void ParseFileURL(const char* url, int url_len, Parsed* parsed);
void ParseMailtoURL(const char* url, int url_len, Parsed* parsed);
void ParseFileSystemURL(const char* url, int url_len, Parsed* parsed);

// Splits a path that may carry a query and a reference.
void ParsePathInternal(const char* spec, const Component& path,
                       Component* filepath, Component* query, Component* ref);

// The port number, kPortUnspecified for an absent or empty port, or
// kPortInvalid.
int ParsePort(const char* spec, const Component& port);

}  // namespace url

#endif  // URL_URL_PARSE_H_
