// The server's form decoders: the first byte picks the service, the rest is a posted body. A body that is
// recognised must build again, from its own values, into a body recognised with the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/form_codec.h"
#include "online/requests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel::online;
  if (size == 0) return 0;
  const Service service = static_cast<Service>(data[0] % 4);
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  if (const auto pairs = SplitForm(body)) {
    for (const FormPair& p : *pairs) {
      DecodeListValue(p.value);
      DecodeBodyValue(p.value);
    }
  }
  const auto decoded = DecodeRequest(service, body);
  if (!decoded) return 0;
  std::vector<std::string> values;
  for (std::size_t i = 0; i < decoded->description->fields.size(); ++i) {
    if (decoded->description->fields[i].fixed.empty()) values.push_back(decoded->fields[i].second);
  }
  const auto rebuilt = BuildRequest(decoded->description->id, decoded->params, values);
  if (!rebuilt) __builtin_trap();
  const auto again = DecodeRequest(service, rebuilt->body);
  if (!again || again->description != decoded->description || again->fields != decoded->fields)
    __builtin_trap();
  return 0;
}
