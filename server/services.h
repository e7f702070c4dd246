#pragma once
// The request logic of tarvel-services: a posted body of one service in, the reply out, over a Storage.
// No HTTP here: the front only moves bytes, and the tests call this directly.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "online/requests.h"
#include "online/world_records.h"
#include "server/password_hash.h"
#include "server/storage.h"

namespace tarvel::services {

struct Answer {
  int status = 200;        // an error status makes the game keep its defaults and count the request failed
  std::string body;        // Windows-1251
  std::string_view title;  // the request's name for the log ("log in"); empty when not recognised
  int retry_after = 0;     // seconds; sent as Retry-After when above 0 (a busy server's 503)
};

// Failed password checks per nick and per address within a window; past the limit every check of that
// nick or from that address is refused until the window has passed, right password or not.
class LoginThrottle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr int kPerNick = 5;
  static constexpr int kPerAddress = 20;
  static constexpr std::chrono::minutes kWindow{10};

  explicit LoginThrottle(Clock clock);
  bool Allowed(std::string_view nick, std::string_view address);
  void Failed(std::string_view nick, std::string_view address);

 private:
  struct Count {
    int failures = 0;
    std::chrono::steady_clock::time_point since;
  };
  bool Below(std::map<std::string, Count, std::less<>>& counts, std::string_view who, int limit);
  void Add(std::map<std::string, Count, std::less<>>& counts, std::string_view who);
  Clock clock_;
  std::map<std::string, Count, std::less<>> nicks_, addresses_;
};

using online::kAccountTable;
using online::kChatTable;
using online::kMobileTable;
using online::kSystemTable;

class Services {
 public:
  explicit Services(Storage& storage, LoginThrottle::Clock clock = std::chrono::steady_clock::now);

  // `address` is the caller's address as the connection shows it. Blocks until the answer is ready.
  Answer Handle(online::Service service, std::string_view body, std::string_view address);
  // The same request for the event loop: `done` is called with the answer on the calling thread, at once
  // or, when slow work (a password hash) has to run first, later from the loop.
  void HandleLater(online::Service service, std::string_view body, std::string_view address,
                   std::function<void(Answer)> done);

  // True when the storage answers a cheap read now.
  bool Healthy();

  // The pages fetched with GET; on a database error the page is empty.
  enum class PageKind { News, Configuration };
  std::string Page(PageKind kind);

 private:
  Answer Dispatch(const online::DecodedRequest& request, std::string_view address);
  // The account whose nick and password the request carries, or nothing (and a failure counted).
  std::optional<Account> Authenticate(std::string_view nick, std::string_view password,
                                      std::string_view address);

  Answer Register(const online::DecodedRequest& r);
  Answer LogIn(const online::DecodedRequest& r, std::string_view address);
  Answer Results(const online::DecodedRequest& r, std::string_view address);
  Answer SaveResults(const online::DecodedRequest& r, std::string_view address);
  Answer RatingPlace(const online::DecodedRequest& r);
  Answer RatingTopTen(const online::DecodedRequest& r);
  Answer ContactPage(const online::DecodedRequest& r);
  Answer SaveContactPage(const online::DecodedRequest& r, std::string_view address);
  Answer Balance(const online::DecodedRequest& r);
  Answer Transfer(const online::DecodedRequest& r, std::string_view address);
  Answer RecordList(const online::DecodedRequest& r);
  Answer OwnRecords(const online::DecodedRequest& r);
  Answer RecordCount(const online::DecodedRequest& r);
  Answer SubmitRecord(const online::DecodedRequest& r);
  Answer SubmitAccountRecord(const online::DecodedRequest& r, std::string_view address);
  Answer Statistics(const online::DecodedRequest& r);
  Answer StartReport(const online::DecodedRequest& r);
  Answer Like(const online::DecodedRequest& r);
  Answer SeriesReport(const online::DecodedRequest& r);
  Answer TableList(const online::DecodedRequest& r);
  Answer SeatChange(const online::DecodedRequest& r, std::string_view address);
  Answer SeatRead(const online::DecodedRequest& r);
  Answer Standing(const online::DecodedRequest& r);
  Answer Place(const online::DecodedRequest& r, std::string_view value_field);
  Answer TournamentTopTen(const online::DecodedRequest& r);

  Storage& storage_;
  LoginThrottle throttle_;
  VerifiedPasswords verified_;
};

// The reply that refuses a request read by `rule`: "no" for the marker rules, "$-1" for a number, a
// refused acknowledgement, and an error status for records and lists (which would otherwise read as
// done with their defaults).
Answer Refusal(online::ReplyRule rule);

}  // namespace tarvel::services
