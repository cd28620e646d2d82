#ifndef URL_URL_CANON_IP_H_
#define URL_URL_CANON_IP_H_

#include "url/url_canon.h"
#include "url/url_parse.h"

namespace url {

// Writes the four bytes as dotted decimal.
void AppendIPv4Address(const unsigned char address[4], CanonOutput* output);

// Writes the sixteen bytes in the shortest hex notation, without brackets.
void AppendIPv6Address(const unsigned char address[16], CanonOutput* output);

// Splits a host at dots into at most four components of IPv4 characters.
// False when the host cannot be an IPv4 address in any notation. Components
// not found are absent.
bool FindIPv4Components(const char* spec, const Component& host,
                        Component components[4]);

// Reads an IPv4 address in any of the accepted notations (decimal, octal,
// hex; one to four components). HOST_NAME when the host is no IPv4 literal,
// HOST_INVALID when it is one but out of range.
HostFamily IPv4AddressToNumber(const char* spec, const Component& host,
                               unsigned char address[4],
                               int* num_ipv4_components);

// Reads a bracketed IPv6 literal. False when it is not one.
bool IPv6AddressToNumber(const char* spec, const Component& host,
                         unsigned char address[16]);

}  // namespace url

#endif  // URL_URL_CANON_IP_H_
