/*
 * Holds each table's last list reply with the time it was read, and hands it back until the ttl
 * passes.
 */
#include "server/record_list_cache.h"

#include <utility>

namespace tarvel::services {

RecordListCache::RecordListCache(std::chrono::milliseconds ttl, Clock clock)
    : ttl_(ttl), clock_(std::move(clock)) {}

std::optional<std::string> RecordListCache::Find(int table) const {
  const auto it = lists_.find(table);
  // An age equal to the ttl already counts as stale.
  if (it == lists_.end() || clock_() - it->second.read >= ttl_) return std::nullopt;
  return it->second.reply;
}

void RecordListCache::Keep(int table, std::string reply) {
  if (ttl_.count() <= 0) return;
  lists_[table] = List{std::move(reply), clock_()};
}

}  // namespace tarvel::services
