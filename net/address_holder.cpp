/*
 * Maps an address to the key the limits count it under: text without a colon comes back unchanged,
 * and IPv6 text is expanded to eight groups and cut to its first four groups, its /64 network.
 */
#include "net/address_holder.h"

#include <vector>

namespace tarvel::net {

std::string Holder(std::string_view address) {
  if (address.find(':') == std::string_view::npos) return std::string(address);
  // The groups before and after "::", the gap between them zeros.
  const std::size_t gap = address.find("::");
  auto groups = [](std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
      const std::size_t colon = text.find(':');
      out.emplace_back(text.substr(0, colon));
      if (colon == std::string_view::npos) break;
      text.remove_prefix(colon + 1);
    }
    return out;
  };
  std::vector<std::string> all = groups(gap == std::string_view::npos ? address : address.substr(0, gap));
  if (gap != std::string_view::npos) {
    const std::vector<std::string> tail = groups(address.substr(gap + 2));
    while (all.size() + tail.size() < 8) all.emplace_back("0");
    all.insert(all.end(), tail.begin(), tail.end());
  }
  std::string network;
  for (std::size_t i = 0; i < 4 && i < all.size(); ++i) network += all[i] + ":";
  return network + ":/64";
}

}  // namespace tarvel::net
