#ifndef URL_URL_CANON_H_
#define URL_URL_CANON_H_

#include <stdlib.h>
#include <string.h>

#include "base/macros.h"
#include "base/strings/string16.h"
#include "url/url_parse.h"

namespace url {

// A growable output buffer that canonicalisers append to. Subclasses provide
// the storage. When the buffer cannot grow (past 2^30 elements) a write is
// silently dropped.
template <typename T>
class CanonOutputT {
 public:
  CanonOutputT() : buffer_(nullptr), buffer_len_(0), cur_len_(0) {}
  virtual ~CanonOutputT() {}

  // Makes the storage hold |sz| elements, keeping what fits of the contents.
  virtual void Resize(int sz) = 0;

  const T* data() const { return buffer_; }
  T* data() { return buffer_; }
  int length() const { return cur_len_; }
  int capacity() const { return buffer_len_; }
  T at(int offset) const { return buffer_[offset]; }

  // Only used to rewind to an earlier length.
  void set_length(int new_len) { cur_len_ = new_len; }

  void push_back(T ch) {
    if (cur_len_ < buffer_len_) {
      buffer_[cur_len_] = ch;
      cur_len_++;
      return;
    }
    if (!Grow(1))
      return;
    buffer_[cur_len_] = ch;
    cur_len_++;
  }

  void Append(const T* str, int str_len) {
    if (str_len <= 0)
      return;
    if (str_len > kMaxCapacity - cur_len_)
      return;
    if (cur_len_ + str_len > buffer_len_) {
      if (!Grow(cur_len_ + str_len - buffer_len_))
        return;
    }
    memcpy(buffer_ + cur_len_, str, str_len * sizeof(T));
    cur_len_ += str_len;
  }

 protected:
  static const int kMaxCapacity = 1 << 30;

  // Doubles the capacity until |min_additional| more elements fit.
  bool Grow(int min_additional) {
    int new_len = (buffer_len_ == 0) ? 16 : buffer_len_;
    do {
      if (new_len >= kMaxCapacity)
        return false;
      new_len <<= 1;
    } while (new_len < buffer_len_ + min_additional);
    Resize(new_len);
    return true;
  }

  T* buffer_;
  int buffer_len_;  // Capacity.
  int cur_len_;     // Elements written.
};

// An output buffer that starts in an inline array of |fixed_capacity|
// elements and moves to the heap only when that is too small.
template <typename T, int fixed_capacity = 1024>
class RawCanonOutputT : public CanonOutputT<T> {
 public:
  RawCanonOutputT() : CanonOutputT<T>() {
    this->buffer_ = fixed_buffer_;
    this->buffer_len_ = fixed_capacity;
  }
  ~RawCanonOutputT() override {
    if (this->buffer_ != fixed_buffer_)
      delete[] this->buffer_;
  }

  void Resize(int sz) override {
    T* new_buf = new T[sz];
    int keep = sz < this->cur_len_ ? sz : this->cur_len_;
    if (keep > 0)
      memcpy(new_buf, this->buffer_, keep * sizeof(T));
    if (this->buffer_ != fixed_buffer_)
      delete[] this->buffer_;
    this->buffer_ = new_buf;
    this->buffer_len_ = sz;
  }

 protected:
  T fixed_buffer_[fixed_capacity];

 private:
  DISALLOW_COPY_AND_ASSIGN(RawCanonOutputT);
};

// UTF-16 code units.
typedef base::char16 UTF16Char;

typedef CanonOutputT<char> CanonOutput;
typedef CanonOutputT<UTF16Char> CanonOutputW;

template <int fixed_capacity>
class RawCanonOutput : public RawCanonOutputT<char, fixed_capacity> {};
template <int fixed_capacity>
class RawCanonOutputW : public RawCanonOutputT<UTF16Char, fixed_capacity> {};

// Encodes a query in the page's character set. No converter means UTF-8.
class CharsetConverter {
 public:
  CharsetConverter() {}
  virtual ~CharsetConverter() {}

  // Appends |input| converted to the character set to |output|.
  virtual void EncodeFromUTF16(const UTF16Char* input, int input_len,
                                CanonOutput* output) = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(CharsetConverter);
};

// Returns |input| itself when it holds no tab, line feed or carriage return;
// otherwise copies the rest into |buffer| and returns its data. Either way
// |*output_len| is the length of the returned text.
const char* RemoveURLWhitespace(const char* input, int input_len,
                                CanonOutputT<char>* buffer, int* output_len);

// Component canonicalisers. Each appends the canonical component with its
// delimiter to |output|, stores the new range in |*out_...| and returns
// whether the component was valid; invalid input is still written, escaped.

// Writes the scheme in lower case and ":".
bool CanonicalizeScheme(const char* spec, const Component& scheme,
                        CanonOutput* output, Component* out_scheme);

// Writes "user:password@" or nothing when both are empty. Always true.
bool CanonicalizeUserInfo(const char* username_source,
                          const Component& username,
                          const char* password_source,
                          const Component& password, CanonOutput* output,
                          Component* out_username, Component* out_password);

// Writes ":" and the port unless it is absent, empty or the scheme's default.
bool CanonicalizePort(const char* spec, const Component& port,
                      int default_port_for_scheme, CanonOutput* output,
                      Component* out_port);

// Writes the path with dot segments resolved; an empty path becomes "/".
bool CanonicalizePath(const char* spec, const Component& path,
                      CanonOutput* output, Component* out_path);

// Writes "?" and the query, escaped; nothing when the query is absent.
void CanonicalizeQuery(const char* spec, const Component& query,
                       CharsetConverter* converter, CanonOutput* output,
                       Component* out_query);

// Writes "#" and the reference; a reference never makes a URL invalid.
void CanonicalizeRef(const char* spec, const Component& ref,
                     CanonOutput* output, Component* out_ref);

// The kind of a canonicalised host.
enum HostFamily {
  HOST_NAME,     // Not an IP literal: an ordinary name, or no host.
  HOST_INVALID,  // Canonicalisation failed, or a broken IP literal.
  HOST_IPV4,
  HOST_IPV6,
};

// The classification of a canonicalised host.
struct CanonHostInfo {
  CanonHostInfo() : family(HOST_NAME), ipv4_component_count(0) {
    memset(address, 0, sizeof(address));
  }

  bool IsIPAddress() const {
    return family == HOST_IPV4 || family == HOST_IPV6;
  }

  HostFamily family;

  // How many dotted components an IPv4 host had.
  int ipv4_component_count;

  // Where the canonical host was written.
  Component out_host;

  // The address in network byte order; IPv4 uses the first four bytes.
  unsigned char address[16];
};

// Writes the canonical host; false when it is invalid.
bool CanonicalizeHost(const char* spec, const Component& host,
                      CanonOutput* output, Component* out_host);

// As CanonicalizeHost, filling |host_info|.
void CanonicalizeHostVerbose(const char* spec, const Component& host,
                             CanonOutput* output, CanonHostInfo* host_info);

// Classifies a host text and, for an IP address, writes its canonical form.
void CanonicalizeIPAddress(const char* spec, const Component& host,
                           CanonOutput* output, CanonHostInfo* host_info);

// UTS #46 ToASCII of a UTF-16 host into the empty |output|.
bool IDNToASCII(const UTF16Char* src, int src_len, CanonOutputW* output);

// The texts that the components of a Parsed record index into.
template <typename CHAR>
struct URLComponentSource {
  URLComponentSource()
      : scheme(nullptr),
        username(nullptr),
        password(nullptr),
        host(nullptr),
        port(nullptr),
        path(nullptr),
        query(nullptr),
        ref(nullptr) {}

  explicit URLComponentSource(const CHAR* default_value)
      : scheme(default_value),
        username(default_value),
        password(default_value),
        host(default_value),
        port(default_value),
        path(default_value),
        query(default_value),
        ref(default_value) {}

  const CHAR* scheme;
  const CHAR* username;
  const CHAR* password;
  const CHAR* host;
  const CHAR* port;
  const CHAR* path;
  const CHAR* query;
  const CHAR* ref;
};

// A set of component replacements. A component with a null source is kept;
// one set with an absent range is removed.
template <typename CHAR>
class Replacements {
 public:
  Replacements() {}

  void SetScheme(const CHAR* s, const Component& comp) {
    sources_.scheme = s;
    components_.scheme = comp;
  }
  // The scheme cannot be removed, only replaced.

  void SetUsername(const CHAR* s, const Component& comp) {
    sources_.username = s;
    components_.username = comp;
  }
  void ClearUsername() { SetUsername(Placeholder(), Component()); }

  void SetPassword(const CHAR* s, const Component& comp) {
    sources_.password = s;
    components_.password = comp;
  }
  void ClearPassword() { SetPassword(Placeholder(), Component()); }

  void SetHost(const CHAR* s, const Component& comp) {
    sources_.host = s;
    components_.host = comp;
  }
  void ClearHost() { SetHost(Placeholder(), Component()); }

  void SetPort(const CHAR* s, const Component& comp) {
    sources_.port = s;
    components_.port = comp;
  }
  void ClearPort() { SetPort(Placeholder(), Component()); }

  void SetPath(const CHAR* s, const Component& comp) {
    sources_.path = s;
    components_.path = comp;
  }
  void ClearPath() { SetPath(Placeholder(), Component()); }

  void SetQuery(const CHAR* s, const Component& comp) {
    sources_.query = s;
    components_.query = comp;
  }
  void ClearQuery() { SetQuery(Placeholder(), Component()); }

  void SetRef(const CHAR* s, const Component& comp) {
    sources_.ref = s;
    components_.ref = comp;
  }
  void ClearRef() { SetRef(Placeholder(), Component()); }

  const URLComponentSource<CHAR>& sources() const { return sources_; }
  const Parsed& components() const { return components_; }

  bool IsSchemeOverridden() const { return sources_.scheme != nullptr; }

 private:
  // A non-null source for removed components.
  static const CHAR* Placeholder() {
    static const CHAR empty_string = 0;
    return &empty_string;
  }

  URLComponentSource<CHAR> sources_;
  Parsed components_;
};

// Canonicalisation of a whole URL of one kind from its parsed record. Each
// writes the URL to |output|, its ranges to |*new_parsed|, and returns
// validity.
bool CanonicalizeStandardURL(const char* spec, int spec_len,
                             const Parsed& parsed,
                             CharsetConverter* query_converter,
                             CanonOutput* output, Parsed* new_parsed);
bool CanonicalizeFileURL(const char* spec, int spec_len, const Parsed& parsed,
                         CharsetConverter* query_converter,
                         CanonOutput* output, Parsed* new_parsed);
bool CanonicalizeFileSystemURL(const char* spec, int spec_len,
                               const Parsed& parsed,
                               CharsetConverter* query_converter,
                               CanonOutput* output, Parsed* new_parsed);
bool CanonicalizeMailtoURL(const char* spec, int spec_len,
                           const Parsed& parsed, CanonOutput* output,
                           Parsed* new_parsed);
bool CanonicalizePathURL(const char* spec, int spec_len, const Parsed& parsed,
                         CanonOutput* output, Parsed* new_parsed);

// The same with components replaced; |base| must be canonical.
bool ReplaceStandardURL(const char* base, const Parsed& base_parsed,
                        const Replacements<char>& replacements,
                        CharsetConverter* query_converter, CanonOutput* output,
                        Parsed* new_parsed);
bool ReplaceFileURL(const char* base, const Parsed& base_parsed,
                    const Replacements<char>& replacements,
                    CharsetConverter* query_converter, CanonOutput* output,
                    Parsed* new_parsed);
bool ReplaceFileSystemURL(const char* base, const Parsed& base_parsed,
                          const Replacements<char>& replacements,
                          CharsetConverter* query_converter,
                          CanonOutput* output, Parsed* new_parsed);
bool ReplaceMailtoURL(const char* base, const Parsed& base_parsed,
                      const Replacements<char>& replacements,
                      CanonOutput* output, Parsed* new_parsed);
bool ReplacePathURL(const char* base, const Parsed& base_parsed,
                    const Replacements<char>& replacements,
                    CanonOutput* output, Parsed* new_parsed);

}  // namespace url

#endif  // URL_URL_CANON_H_
