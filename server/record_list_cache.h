#pragma once
// The top tens of the record tables as last read, so that the record windows of many players, which ask for
// them again and again, cost the database one read per table a while. A record this server takes drops its
// table's list at once; one taken by another server on the same database shows once `ttl` has passed.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tarvel::services {

class RecordListCache {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // A `ttl` of 0 keeps nothing.
  explicit RecordListCache(std::chrono::milliseconds ttl = std::chrono::milliseconds(0),
                           Clock clock = std::chrono::steady_clock::now);

  // The reply kept for `table`, while it is younger than the ttl.
  std::optional<std::string> Find(int table) const;
  void Keep(int table, std::string reply);
  void Drop(int table) { lists_.erase(table); }

 private:
  struct List {
    std::string reply;
    std::chrono::steady_clock::time_point read;
  };
  std::chrono::milliseconds ttl_;
  Clock clock_;
  std::map<int, List> lists_;
};

}  // namespace tarvel::services
