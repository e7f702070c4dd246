// The remote configuration text as any server (or a proxy in between) may send it, parsed and applied to
// the options; every address it leaves in the options must decipher.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/address_cipher.h"
#include "settings/remote_configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  const RemoteConfiguration remote =
      ParseRemoteConfiguration(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& address :
       {remote.RecordsServiceAddress, remote.StatsServiceAddress, remote.AccountServiceAddress}) {
    if (address && !DecipherAddress(*address)) __builtin_trap();
  }
  Options options;
  ApplyRemoteConfiguration(remote, options);
  options.AccountServiceUrl();
  return 0;
}
