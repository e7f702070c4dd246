#pragma once
// The request logic of tarvel-services: a posted body of one service in, the reply out, over a Storage.
// No HTTP here: the front only moves bytes, and the tests call this directly.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/requests.h"
#include "online/world_records.h"
#include "server/password_hash.h"
#include "server/record_list_cache.h"
#include "server/storage.h"
#include "server/worker_pool.h"

namespace tarvel::services {

struct Answer {
  int status = 200;        // an error status makes the game keep its defaults and count the request failed
  std::string body;        // Windows-1251
  std::string_view title;  // the request's name for the log ("log in"); empty when not recognised
  int retry_after = 0;     // seconds; sent as Retry-After when above 0 (a busy server's 503)
};

// Failed password checks, counted in the database (every server on it shares them) for a nick tried from
// one address and for all nicks tried from one address. Past a limit that pair, or that address, is
// refused until the window has passed; the owner logging in from elsewhere is not, and a password that
// passed lately on this server (VerifiedPasswords) is let through before the counts are looked at.
struct LoginLimits {
  static constexpr int kPerNickAndAddress = 5;
  static constexpr int kPerAddress = 20;
  static constexpr std::chrono::minutes kWindow{10};
};

// New accounts an address may create within an hour (the machine itself, loopback, is not counted: a
// player's own server beside the game, an administrator's scripts).
inline constexpr int kNewAccountsPerAddress = 5;
inline constexpr std::chrono::hours kNewAccountsWindow{1};

// Rows an address may add within an hour to the tables anyone may add to (loopback not counted): the
// record tables 16 and 116, which take a completed cycle of 30 deals, and the chat.
inline constexpr int kRecordsPerAddress = 30;
inline constexpr int kChatLinesPerAddress = 300;
inline constexpr std::chrono::hours kAnonymousRecordsWindow{1};

// Runs a step on the event loop's thread; the server binary posts it with a queued call.
using Poster = std::function<void(std::function<void()>)>;

// The workers that compute password hashes off the event loop.
struct PasswordWork {
  int threads = 2;
  std::size_t queue = 32;  // hashes waiting beyond those running; more are answered 503
  int retry_after = 2;     // seconds, with that 503
};

using online::kAccountTable;
using online::kChatTable;
using online::kMobileTable;
using online::kSystemTable;

class Services {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  explicit Services(Storage& storage, Clock clock = std::chrono::system_clock::now, PasswordWork work = {});
  ~Services();

  // `address` is the caller's address as the connection shows it. Blocks until the answer is ready: a
  // password hash runs on the calling thread.
  Answer Handle(online::Service service, std::string_view body, std::string_view address);
  // The same request for the event loop: `done` is called with the answer on the calling thread, at once
  // or, when a password hash has to run first, later through the poster (the storage is only ever used
  // on the calling thread; the hash runs on a worker). With no poster set the hash runs here.
  void HandleLater(online::Service service, std::string_view body, std::string_view address,
                   std::function<void(Answer)> done);
  void SetPoster(Poster post) { post_ = std::move(post); }
  // Keeps each record table's top ten for `ttl` (server/record_list_cache.h); nothing is kept by default.
  void CacheRecordLists(RecordListCache cache) { lists_ = std::move(cache); }
  // The workers, for a test that must hold them busy.
  WorkerPool& Workers() { return *workers_; }
  // Password hashes computed or checked so far (on the workers or not).
  long PasswordWorkDone() const { return password_work_done_; }

  // True when the storage answers a cheap read now.
  bool Healthy();

  // The pages fetched with GET; on a database error the page is empty.
  enum class PageKind { News, Configuration };
  std::string Page(PageKind kind);

 private:
  // A request's answer, or the slow work to run off the loop (it touches no storage) and the step that
  // takes its result on the loop.
  struct Step {
    Step(Answer a) : answer(std::move(a)) {}  // NOLINT: a ready answer is a step
    Step(std::function<std::string()> slow_work, std::function<Step(const std::string&)> next)
        : slow(std::move(slow_work)), then(std::move(next)) {}
    std::optional<Answer> answer;
    std::function<std::string()> slow;
    std::function<Step(const std::string&)> then;
  };
  using RequestPtr = std::shared_ptr<const online::DecodedRequest>;
  // Runs a step of `request` on the loop; a database failure becomes a 503.
  Step Guarded(const online::DecodedRequest& request, const std::function<Step()>& step);
  // Decodes and dispatches a request and takes it to its answer; `here`: the slow work on this thread.
  void Run(online::Service service, std::string_view body, std::string_view address, bool here,
           std::function<void(Answer)> done);
  // Takes a step to its answer: the slow work on a worker, or on this thread when `here` or there is no
  // poster.
  void Continue(RequestPtr request, Step step, bool here, std::function<void(Answer)> done);
  Step Dispatch(const online::DecodedRequest& request, std::string_view address);
  // Runs `then` with the account whose nick and password the request carries; refuses by `refusal`
  // when they do not match (a failure counted) or the throttle holds them.
  Step WithAccount(std::string_view nick, std::string_view password, std::string_view address,
                   online::ReplyRule refusal, std::function<Step(const Account&)> then);
  void CountFailure(std::string_view nick, std::string_view address);
  std::int64_t Now() const;
  // Deletes the expired throttle counters, at most once a minute.
  void SweepThrottles();

  Step Register(const online::DecodedRequest& r, std::string_view address);
  Step LogIn(const online::DecodedRequest& r, std::string_view address);
  Step Results(const online::DecodedRequest& r, std::string_view address);
  Step SaveResults(const online::DecodedRequest& r, std::string_view address);
  Answer RatingPlace(const online::DecodedRequest& r);
  Answer RatingTopTen(const online::DecodedRequest& r);
  Answer ContactPage(const online::DecodedRequest& r);
  Step SaveContactPage(const online::DecodedRequest& r, std::string_view address);
  Answer Balance(const online::DecodedRequest& r);
  Step Transfer(const online::DecodedRequest& r, std::string_view address);
  Answer RecordList(const online::DecodedRequest& r);
  Answer OwnRecords(const online::DecodedRequest& r);
  Answer RecordCount(const online::DecodedRequest& r);
  Answer SubmitRecord(const online::DecodedRequest& r, std::string_view address);
  Step SubmitAccountRecord(const online::DecodedRequest& r, std::string_view address);
  Answer Statistics(const online::DecodedRequest& r);
  Answer StartReport(const online::DecodedRequest& r);
  Answer Like(const online::DecodedRequest& r);
  Answer SeriesReport(const online::DecodedRequest& r);
  Answer TableList(const online::DecodedRequest& r);
  Step SeatChange(const online::DecodedRequest& r, std::string_view address);
  Answer SeatRead(const online::DecodedRequest& r);
  Answer Standing(const online::DecodedRequest& r);
  Answer Place(const online::DecodedRequest& r, std::string_view value_field);
  Answer TournamentTopTen(const online::DecodedRequest& r);

  Storage& storage_;
  Clock clock_;
  PasswordWork work_;
  VerifiedPasswords verified_;
  Poster post_;
  std::atomic<long> password_work_done_{0};
  std::optional<std::int64_t> last_sweep_;
  RecordListCache lists_;
  // Last: its threads stop before anything they could reach goes.
  std::unique_ptr<WorkerPool> workers_;
};

// The reply that refuses a request read by `rule`: "no" for the marker rules, "$-1" for a number, a
// refused acknowledgement, and an error status for records and lists (which would otherwise read as
// done with their defaults).
Answer Refusal(online::ReplyRule rule);

}  // namespace tarvel::services
