#pragma once
// The records, statistics and chat requests as the game makes them, over any RequestSender, each with its
// defaults on failure, and the chat and news checks built on them. No Qt. Texts are Windows-1251.
#include <filesystem>
#include <optional>
#include <string>

#include "online/account.h"
#include "online/request_sender.h"
#include "online/world_records.h"
#include "settings/http_getter.h"

namespace tarvel::online {

Read<RecordRows> RequestRecordList(RequestSender& sender, int table);
Read<RecordRows> RequestOwnRecords(RequestSender& sender, int table, const std::string& nick,
                                   const std::string& city);
// The count of results kept in a table; -1 on failure.
int RequestRecordCount(RequestSender& sender, int table);
// The place of the submitted record (for the chat: the message's number); -1 when none or on failure.
int RequestSubmitRecord(RequestSender& sender, int table, const RecordAuthor& author, int score,
                        std::string_view r09 = "#", std::string_view r10 = "#");
// A completed account cycle's score for the account table, under the account's password; the place, or -1.
// The services credit the place's reward to the account themselves.
int RequestSubmitAccountRecord(RequestSender& sender, const TKexUser& user, int score);
Read<KexStat> RequestStatistics(RequestSender& sender);
// Acknowledged reports: true on "ok".
bool RequestStartReport(RequestSender& sender, bool firstStart);
bool RequestLike(RequestSender& sender, const std::string& nick);
bool RequestSeriesReport(RequestSender& sender, const SeriesFacts& facts);

// The news page lies beside the services: the scheme, host and port of `serviceUrl` with "/news"; empty
// when the address has no host.
std::string NewsUrl(const std::string& serviceUrl);

// The chat check: the chat file in `dir` (created when missing) against the newest message of the list.
struct ChatState {
  int newest = 0;  // 0 when the list could not be read
  int seen = 0;
  bool fresh = false;  // messages newer than the seen one
};
ChatState CheckChat(RequestSender& sender, const std::filesystem::path& dir);

// The news check: the news file in `dir` against the number on the news page (0 when it cannot be read).
struct NewsState {
  int number = 0;
  bool fresh = false;
};
NewsState CheckNews(HttpGetter& getter, const std::string& newsUrl, const std::filesystem::path& dir);

// Sends one chat line (typed text, filtered here) under the passport; the line's number, or nothing when
// the line is blank, the list could not be read or the submission failed.
std::optional<int> SendChatLine(RequestSender& sender, const RecordAuthor& author, std::string_view text,
                                std::string_view stamp);

}  // namespace tarvel::online
