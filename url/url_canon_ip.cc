#include "url/url_canon_ip.h"

#include <stdint.h>
#include <string.h>

#include "url/url_canon_internal.h"

namespace url {

namespace {

// Reads one IPv4 component. HOST_NAME when it holds a character that is no
// digit of its base, HOST_INVALID when its value does not fit in 32 bits.
HostFamily IPv4ComponentToNumber(const char* spec, const Component& component,
                                 uint32_t* number) {
  int base;
  int prefix_len = 0;
  if (spec[component.begin] == '0' && component.len > 1) {
    char next = spec[component.begin + 1];
    if (next == 'x' || next == 'X') {
      base = 16;
      prefix_len = 2;
    } else {
      base = 8;
      prefix_len = 1;
    }
  } else {
    base = 10;
  }
  while (prefix_len < component.len &&
         spec[component.begin + prefix_len] == '0')
    prefix_len++;

  SharedCharTypes digit_type =
      base == 16 ? kHexDigit : (base == 8 ? kOctalDigit : kDecimalDigit);

  // Sixteen significant digits already exceed 32 bits in every base, so
  // only those are converted; the rest are just checked.
  const int kMaxDigits = 16;
  uint64_t value = 0;
  int digits = 0;
  for (int i = component.begin + prefix_len; i < component.end(); i++) {
    char ch = spec[i];
    if (!IsCharOfType(static_cast<unsigned char>(ch), digit_type))
      return HOST_NAME;
    if (digits < kMaxDigits) {
      value = value * base + HexCharToValue(ch);
      digits++;
    }
  }
  if (value > UINT32_MAX)
    return HOST_INVALID;
  *number = static_cast<uint32_t>(value);
  return HOST_IPV4;
}

// The longest run of at least two zero 16-bit groups, as a byte range; the
// first of equal runs wins. Empty when there is none.
void ChooseIPv6ContractionRange(const unsigned char address[16],
                                Component* contraction_range) {
  Component max_range;
  Component cur_range;
  for (int i = 0; i < 16; i += 2) {
    bool is_zero = address[i] == 0 && address[i + 1] == 0;
    if (is_zero) {
      if (!cur_range.is_valid())
        cur_range = Component(i, 0);
      cur_range.len += 2;
    }
    if (!is_zero || i == 14) {
      if (cur_range.is_valid() && cur_range.len > max_range.len)
        max_range = cur_range;
      cur_range.reset();
    }
  }
  if (max_range.len >= 4)
    *contraction_range = max_range;
}

}  // namespace

void AppendIPv4Address(const unsigned char address[4], CanonOutput* output) {
  for (int i = 0; i < 4; i++) {
    char str[16];
    _itoa_s(address[i], str, sizeof(str), 10);
    for (int ch = 0; str[ch] != 0; ch++)
      output->push_back(str[ch]);
    if (i != 3)
      output->push_back('.');
  }
}

void AppendIPv6Address(const unsigned char address[16], CanonOutput* output) {
  Component contraction_range;
  ChooseIPv6ContractionRange(address, &contraction_range);

  for (int i = 0; i <= 14;) {
    if (i == contraction_range.begin && contraction_range.len > 0) {
      if (i == 0)
        output->push_back(':');
      output->push_back(':');
      i = contraction_range.end();
    } else {
      int x = address[i] << 8 | address[i + 1];
      i += 2;
      char str[8];
      _itoa_s(x, str, sizeof(str), 16);
      for (int ch = 0; str[ch] != 0; ch++)
        output->push_back(str[ch]);
      if (i < 16)
        output->push_back(':');
    }
  }
}

bool FindIPv4Components(const char* spec, const Component& host,
                        Component components[4]) {
  if (!host.is_nonempty())
    return false;

  int cur_component = 0;
  int cur_component_begin = host.begin;
  int end = host.end();
  for (int i = host.begin; /* nothing */; i++) {
    if (i >= end || spec[i] == '.') {
      int component_len = i - cur_component_begin;
      components[cur_component] = Component(cur_component_begin, component_len);
      cur_component_begin = i + 1;
      cur_component++;

      // Only the last component may be empty: a trailing dot.
      if (component_len == 0 && (i < end || cur_component == 1))
        return false;
      if (i >= end)
        break;
      if (cur_component == 4) {
        // After four components only one final dot may follow.
        if (spec[i] == '.' && i + 1 == end)
          break;
        return false;
      }
    } else if (static_cast<unsigned char>(spec[i]) >= 0x80 ||
               !IsIPv4Char(static_cast<unsigned char>(spec[i]))) {
      return false;
    }
  }

  while (cur_component < 4)
    components[cur_component++] = Component();
  return true;
}

HostFamily IPv4AddressToNumber(const char* spec, const Component& host,
                               unsigned char address[4],
                               int* num_ipv4_components) {
  Component components[4];
  if (!FindIPv4Components(spec, host, components))
    return HOST_NAME;

  // An empty component is the trailing dot; it is dropped.
  uint32_t component_values[4];
  int existing_components = 0;
  bool any_invalid = false;
  for (int i = 0; i < 4; i++) {
    if (components[i].len <= 0)
      continue;
    HostFamily family = IPv4ComponentToNumber(
        spec, components[i], &component_values[existing_components]);
    if (family == HOST_NAME)
      return HOST_NAME;
    if (family != HOST_IPV4)
      any_invalid = true;
    existing_components++;
  }
  if (any_invalid)
    return HOST_INVALID;

  // All but the last fill one byte each; the last fills the rest.
  for (int i = 0; i < existing_components - 1; i++) {
    if (component_values[i] > 255)
      return HOST_INVALID;
    address[i] = static_cast<unsigned char>(component_values[i]);
  }
  uint32_t last_value = component_values[existing_components - 1];
  for (int i = 3; i >= existing_components - 1; i--) {
    address[i] = static_cast<unsigned char>(last_value);
    last_value >>= 8;
  }
  if (last_value != 0)
    return HOST_INVALID;

  *num_ipv4_components = existing_components;
  return HOST_IPV4;
}

bool IPv6AddressToNumber(const char* spec, const Component& host,
                         unsigned char address[16]) {
  if (!host.is_nonempty())
    return false;
  int begin = host.begin;
  int end = host.end();
  if (spec[begin] != '[' || spec[end - 1] != ']')
    return false;
  begin++;
  end--;
  if (begin >= end)
    return false;

  Component hex_components[8];
  int num_hex_components = 0;
  int index_of_contraction = -1;
  Component ipv4_component;

  int i = begin;
  if (spec[i] == ':') {
    // Only "::" may start the literal.
    if (i + 1 >= end || spec[i + 1] != ':')
      return false;
    index_of_contraction = 0;
    i += 2;
  }
  while (i < end) {
    int component_begin = i;
    while (i < end && spec[i] != ':') {
      unsigned char ch = static_cast<unsigned char>(spec[i]);
      if (ch >= 0x80)
        return false;
      if (!IsHexChar(ch)) {
        if (!IsIPv4Char(ch))
          return false;
        // The rest is an embedded IPv4 address.
        ipv4_component = MakeRange(component_begin, end);
        break;
      }
      i++;
    }
    if (ipv4_component.is_valid())
      break;

    int component_len = i - component_begin;
    if (component_len == 0 || component_len > 4)
      return false;
    if (num_hex_components == 8)
      return false;
    hex_components[num_hex_components++] = Component(component_begin,
                                                     component_len);
    if (i == end)
      break;

    i++;  // The ":".
    if (i < end && spec[i] == ':') {
      if (index_of_contraction != -1)
        return false;  // Two contractions.
      index_of_contraction = num_hex_components;
      i++;
    } else if (i == end) {
      return false;  // A trailing single ":".
    }
  }

  int ipv4_bytes = ipv4_component.is_valid() ? 4 : 0;
  int explicit_bytes = num_hex_components * 2 + ipv4_bytes;
  int contraction_bytes = 0;
  if (index_of_contraction != -1) {
    contraction_bytes = 16 - explicit_bytes;
    if (contraction_bytes < 2)
      contraction_bytes = 2;
  }
  if (explicit_bytes + contraction_bytes != 16)
    return false;

  int cur = 0;
  for (int n = 0; n <= num_hex_components; n++) {
    if (n == index_of_contraction) {
      for (int z = 0; z < contraction_bytes; z++)
        address[cur++] = 0;
    }
    if (n == num_hex_components)
      break;
    unsigned value = 0;
    for (int c = hex_components[n].begin; c < hex_components[n].end(); c++)
      value = value * 16 + HexCharToValue(spec[c]);
    address[cur++] = static_cast<unsigned char>(value >> 8);
    address[cur++] = static_cast<unsigned char>(value & 0xff);
  }

  if (ipv4_component.is_valid()) {
    int ignored_count;
    if (IPv4AddressToNumber(spec, ipv4_component, &address[cur],
                            &ignored_count) != HOST_IPV4)
      return false;
  }
  return true;
}

void CanonicalizeIPAddress(const char* spec, const Component& host,
                           CanonOutput* output, CanonHostInfo* host_info) {
  host_info->family = IPv4AddressToNumber(spec, host, host_info->address,
                                          &host_info->ipv4_component_count);
  if (host_info->family == HOST_IPV4) {
    host_info->out_host.begin = output->length();
    AppendIPv4Address(host_info->address, output);
    host_info->out_host.len = output->length() - host_info->out_host.begin;
    return;
  }
  if (host_info->family == HOST_INVALID) {
    memset(host_info->address, 0, sizeof(host_info->address));
    return;
  }

  if (IPv6AddressToNumber(spec, host, host_info->address)) {
    host_info->out_host.begin = output->length();
    output->push_back('[');
    AppendIPv6Address(host_info->address, output);
    output->push_back(']');
    host_info->out_host.len = output->length() - host_info->out_host.begin;
    host_info->family = HOST_IPV6;
    return;
  }

  memset(host_info->address, 0, sizeof(host_info->address));
  // Text that looks like an IPv6 literal but is none is no valid name either.
  for (int i = host.begin; i < host.end(); i++) {
    char ch = spec[i];
    if (ch == ':' || ch == '[' || ch == ']') {
      host_info->family = HOST_INVALID;
      return;
    }
  }
  host_info->family = HOST_NAME;
}

}  // namespace url
