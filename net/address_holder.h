#pragma once
// Who an address is for the limits: an IPv4 address itself; for IPv6 its /64 network, which one subscriber
// holds whole (an address per request or per connection would otherwise escape every limit).
#include <string>
#include <string_view>

namespace tarvel::net {

// `address` as the connection or a trusted balancer gives it ("10.0.0.1", "2001:db8::1").
std::string Holder(std::string_view address);

}  // namespace tarvel::net
