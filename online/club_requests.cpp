/*
 * Wraps the records, statistics, report and chat requests around RequestSender.Send. Each reply is
 * read with the shared reply readers, and a missing or unreadable reply becomes a not-done Read,
 * -1 or false. The chat check and the chat line both read the chat table's list and take its
 * newest message number. The news check fetches a page through HttpGetter and compares its number
 * with the one kept in dir.
 */
#include "online/club_requests.h"

#include "online/reply_rules.h"
#include "settings/seen_files.h"

namespace tarvel::online {
namespace {

// The rows a failed read leaves: all empty, of `table`.
Read<RecordRows> NoRows(int table) {
  // An empty reply is parsed so that the failed rows keep the shape ReadRecordList gives that
  // table; only done is cleared afterwards.
  Read<RecordRows> rows = ReadRecordList("", table);
  rows.done = false;
  return rows;
}

}  // namespace

Read<RecordRows> RequestRecordList(RequestSender& sender, int table) {
  const std::optional<std::string> reply = sender.Send(Request::RecordList, {std::to_string(table)});
  if (!reply) return NoRows(table);
  return ReadRecordList(*reply, table);
}

Read<RecordRows> RequestOwnRecords(RequestSender& sender, int table, const std::string& nick,
                                   const std::string& city) {
  const std::optional<std::string> reply =
      sender.Send(Request::OwnRecords, {std::to_string(table), nick, city});
  if (!reply) return NoRows(table);
  return ReadRecordList(*reply, table);
}

int RequestRecordCount(RequestSender& sender, int table) {
  const std::optional<std::string> reply = sender.Send(Request::RecordCount, {std::to_string(table)});
  const Read<int> count = reply ? ReadNumberReply(*reply) : Read<int>{};
  return count.done ? count.value : -1;
}

int RequestSubmitRecord(RequestSender& sender, int table, const RecordAuthor& author, int score,
                        std::string_view r09, std::string_view r10) {
  const std::optional<std::string> reply =
      sender.Send(Request::SubmitRecord, SubmitRecordValues(table, author, score, r09, r10));
  const Read<int> place = reply ? ReadNumberReply(*reply) : Read<int>{};
  // A place of 0 or below counts as no place, the same as a failure.
  return place.done && place.value > 0 ? place.value : -1;
}

int RequestSubmitAccountRecord(RequestSender& sender, const TKexUser& user, int score) {
  std::vector<std::string> values =
      SubmitRecordValues(kAccountTable, {user.Nick, user.Country1, user.City, user.Sex}, score);
  // The password goes in as the third value, right after the first two values that
  // SubmitRecordValues produces.
  values.insert(values.begin() + 2, user.Pw);
  const std::optional<std::string> reply = sender.Send(Request::SubmitAccountRecord, values);
  const Read<int> place = reply ? ReadNumberReply(*reply) : Read<int>{};
  return place.done && place.value > 0 ? place.value : -1;
}

Read<KexStat> RequestStatistics(RequestSender& sender) {
  // Only the game kind is sent; the statistics are not tied to the account.
  const std::optional<std::string> reply = sender.Send(Request::Statistics, {std::to_string(kGameKind)});
  if (!reply) return {};
  return ReadStatistics(*reply);
}

namespace {

bool Acknowledged(const std::optional<std::string>& reply) {
  return reply && ReadAcknowledgement(*reply);
}

}  // namespace

bool RequestStartReport(RequestSender& sender, bool firstStart) {
  return Acknowledged(
      sender.Send(Request::StartReport, {std::to_string(kGameKind), "1", firstStart ? "1" : "0"}));
}

bool RequestLike(RequestSender& sender, const std::string& nick) {
  return Acknowledged(sender.Send(Request::Like, {std::to_string(kGameKind), "1", nick}));
}

bool RequestSeriesReport(RequestSender& sender, const SeriesFacts& facts) {
  std::vector<std::string> values{std::to_string(kGameKind)};
  for (const int v : SeriesReportValues(facts)) values.push_back(std::to_string(v));
  return Acknowledged(sender.Send(Request::SeriesReport, values));
}

std::string NewsUrl(const std::string& serviceUrl) {
  const std::size_t scheme = serviceUrl.find("://");
  if (scheme == std::string::npos || scheme == 0) return {};
  const std::size_t hostEnd = serviceUrl.find('/', scheme + 3);
  const std::string root = serviceUrl.substr(0, hostEnd);
  if (root.size() <= scheme + 3) return {};
  return root + "/news";
}

ChatState CheckChat(RequestSender& sender, const std::filesystem::path& dir) {
  ChatState state;
  state.seen = LoadChatFile(dir).Seen;
  state.newest = NewestMessage(RequestRecordList(sender, kChatTable));
  // fresh is true only when the list names a message beyond the one recorded as seen.
  state.fresh = state.seen < state.newest;
  return state;
}

NewsState CheckNews(HttpGetter& getter, const std::string& newsUrl, const std::filesystem::path& dir) {
  NewsState state;
  if (!newsUrl.empty()) {
    const std::optional<std::string> page = getter.Get(newsUrl);
    if (page) state.number = NewsNumberIn(*page);
  }
  // The page's number must exceed the stored one; a page that was not fetched, or that has no
  // number, leaves 0.
  state.fresh = LoadNewsNumber(dir) < state.number;
  return state;
}

std::optional<int> SendChatLine(RequestSender& sender, const RecordAuthor& author, std::string_view text,
                                std::string_view stamp) {
  // A line of nothing but blanks says nothing: it is not sent.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
  const std::string line = FilterChatText(text);
  // The list is read first to learn the newest message; when that read fails, nothing is
  // submitted.
  const Read<RecordRows> list = RequestRecordList(sender, kChatTable);
  if (!list.done) return std::nullopt;
  // The server numbers the line itself; newest + 1 is only what this game believes it to be.
  const int number = RequestSubmitRecord(sender, kChatTable, author, NewestMessage(list) + 1, stamp, line);
  // RequestSubmitRecord already maps failure to -1; this check also keeps 0 out.
  if (number <= 0) return std::nullopt;
  return number;
}

}  // namespace tarvel::online
