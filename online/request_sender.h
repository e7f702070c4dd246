#pragma once
// What the online features need from the network: a request of the catalogue (requests.h) sent, its reply
// text back. The game implements it over its HTTP client (online/http/service_client.h); the feature logic
// above it (account_requests.h and later the records, chat and tournament) stays free of Qt.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/requests.h"

namespace tarvel::online {

class RequestSender {
 public:
  virtual ~RequestSender() = default;
  // Builds request `id` from `values` (Windows-1251, one for each field without a fixed value, in order),
  // posts it to its service and returns the reply's bytes (Windows-1251). Nothing when the request could
  // not be built or made: no connection, a time-out, an error status, or another request still running.
  virtual std::optional<std::string> Send(Request id, const std::vector<std::string>& values,
                                          const CommandParams& params = {}) = 0;
};

// The same requests without waiting: a window that fills as the answers come asks through this.
class AsyncRequestSender {
 public:
  virtual ~AsyncRequestSender() = default;
  using Done = std::function<void(std::optional<std::string> reply)>;
  // Starts request `id` and returns at once; `done` gets the reply's bytes, or nothing on any failure, later
  // on the caller's thread (never from inside this call).
  virtual void SendLater(Request id, const std::vector<std::string>& values, const CommandParams& params,
                         Done done) = 0;
};

}  // namespace tarvel::online
