/*
 * Turns each client request into an answer with a status and a body: Run decodes the body,
 * Dispatch picks a handler, and the handler checks the request's fields and reads or writes
 * Storage. Handlers that need a password return a Step whose slow part hashes or checks it and
 * whose then part finishes the work. Continue runs the slow part inline, or on the worker pool
 * with the result posted back, and repeats until a Step carries an answer. Abuse limits are
 * counters in the database, keyed by nick and address holder, and each server sweeps them at most
 * once a minute. A refusal takes the form the client's reply rule expects, and a StorageFailure in
 * any handler or then part becomes a 503.
 */
#include "server/services.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "net/address_holder.h"
#include "online/entry_rules.h"
#include "online/reply_rules.h"
#include "online/wire_text.h"
#include "server/club_pages.h"
#include "server/password_hash.h"

namespace tarvel::services {

using online::Marker;
using online::ReplyRule;
using online::Request;

// Marker, number and acknowledgement replies refuse inside a 200, carrying the value the client
// reads as no (Refused, -1, false); record and list rules have no such value and get a 403
// carrying the Refused marker.
Answer Refusal(ReplyRule rule) {
  switch (rule) {
    case ReplyRule::Marker:
    case ReplyRule::MarkedRecord:
    case ReplyRule::MarkedContactPage:
      return {200, online::WriteMarker(Marker::Refused), {}};
    case ReplyRule::Number:
      return {200, online::WriteNumber(-1), {}};
    case ReplyRule::Acknowledgement:
      return {200, online::WriteAcknowledgement(false), {}};
    case ReplyRule::Record:
    case ReplyRule::List:
    case ReplyRule::TableList:
      break;
  }
  return {403, online::WriteMarker(Marker::Refused), {}};
}

namespace {

Answer Ok(std::string body) {
  return {200, std::move(body), {}};
}

// Nothing when the text is not a number or lies outside lo..hi, both ends included; for 0..29,
// "29" passes and "30" does not.
std::optional<int> IntIn(std::string_view text, long long lo, long long hi) {
  const std::optional<int> v = online::ParseInt(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// A short text that travels as one token: no separator, no space, 1 to `longest` bytes.
bool Token(std::string_view text, std::size_t longest) {
  return !text.empty() && text.size() <= longest && online::FreeTextTravels(text) &&
         text.find(' ') == std::string_view::npos;
}

// Up to 20 nick characters; an empty name passes.
bool CountryName(std::string_view text) {
  if (text.size() > 20) return false;
  for (char c : text) {
    if (!online::NickCharacter(c)) return false;
  }
  return true;
}

// Exactly five bytes: a digit 1 to 6, a dash, then three digits, so "3-045" passes while "7-045"
// and "3-45" do not.
bool CountryCode(std::string_view text) {
  return text.size() == 5 && text[0] >= '1' && text[0] <= '6' && text[1] == '-' && text[2] >= '0' &&
         text[2] <= '9' && text[3] >= '0' && text[3] <= '9' && text[4] >= '0' && text[4] <= '9';
}

// The current UTC date as dd.mm.yyyy; its ten characters and the terminator fit the 16-byte
// buffer.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y", &tm);
  return buffer;
}

// Only the four known record tables pass; any other number, or a non-number, gives nothing.
std::optional<int> RecordTable(std::string_view text) {
  const std::optional<int> table = online::ParseInt(text);
  if (!table ||
      (*table != kSystemTable && *table != kMobileTable && *table != kAccountTable && *table != kChatTable))
    return std::nullopt;
  return table;
}

// A free text of a record (the chat line, its time stamp) as one token: spaces become "_", "#" alone is
// the empty field; nothing when it holds a separator or is longer than `longest`.
std::optional<std::string> RecordText(std::string_view text, std::size_t longest) {
  // Tested before the empty and length checks, so a lone "#" passes unchanged.
  if (text == "#") return std::string("#");
  if (text.empty() || text.size() > longest || !online::FreeTextTravels(text)) return std::nullopt;
  return online::EncodeFreeText(text);
}

// The fields of a submitted record that any table shares; nothing when one breaks its rule.
std::optional<RecordEntry> RecordFields(const online::DecodedRequest& r, int table) {
  // The country is left unchecked here: SubmitRecord tests it as a code, and SubmitAccountRecord
  // replaces it from the account.
  RecordEntry e;
  e.Table = table;
  e.Nick = r.Value("nick");
  e.City = r.Value("city");
  e.Country = r.Value("country");
  e.R07 = r.Value("R7");
  e.R08 = r.Value("R8");
  const auto score = IntIn(r.Value("score"), -100'000, 100'000);
  const auto r09 = RecordText(r.Value("R9"), 60);
  const auto r10 = RecordText(r.Value("R10"), 100);
  // R07 must be exactly "M" or "W", and R08 one token of at most 10 bytes; the nick is graded with
  // the second argument set, as in OwnRecords and Like.
  if (!online::Valid(online::GradeNick(e.Nick, true)) || !online::Valid(online::GradeCity(e.City)) ||
      !score || (e.R07 != "M" && e.R07 != "W") || !Token(e.R08, 10) || !r09 || !r10)
    return std::nullopt;
  e.Score = *score;
  e.R09 = *r09;
  e.R10 = *r10;
  return e;
}

}  // namespace

// verified_ is built from the same clock, and the worker pool takes its thread count and queue
// length from work.
Services::Services(Storage& storage, Clock clock, PasswordWork work)
    : storage_(storage),
      clock_(std::move(clock)),
      work_(work),
      verified_(clock_),
      workers_(std::make_unique<WorkerPool>(work.threads, work.queue)) {}

Services::~Services() = default;

namespace {

// Also the answer for a full worker queue, which Continue sends with a retry_after added.
Answer StorageFailed() {
  return {503, online::WriteMarker(Marker::Refused), {}};
}

// The machine itself: not counted against the new accounts of an address.
bool Loopback(std::string_view address) {
  // Matched as text: any address starting "127." or exactly "::1". These skip the new-account and
  // anonymous-record limits.
  return address.rfind("127.", 0) == 0 || address == "::1";
}

// Nicks differ in more than their letter case, and are throttled so.
std::string Folded(std::string_view nick) {
  // Only ASCII A to Z are lowered, so "Ivan" and "IVAN" share one counter, while other bytes stay
  // as sent.
  std::string folded(nick);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The distinct prefixes "pw ", "pw@ " and "new@ " keep the pair, address and new-account counters
// apart in the one throttle store; each key holds the address through net::Holder.
std::string PairKey(std::string_view nick, std::string_view address) {
  return "pw " + Folded(nick) + " " + net::Holder(address);
}
std::string AddressKey(std::string_view address) {
  return "pw@ " + net::Holder(address);
}
std::string NewAccountKey(std::string_view address) {
  return "new@ " + net::Holder(address);
}

}  // namespace

// Runs one step and turns a StorageFailure into a 503, logging a line with the request's title;
// any other exception passes through.
Services::Step Services::Guarded(const online::DecodedRequest& request, const std::function<Step()>& step) {
  try {
    return step();
  } catch (const StorageFailure& e) {
    std::fprintf(stderr, "tarvel-services: %.*s: database: %s\n",
                 static_cast<int>(request.description->title.size()), request.description->title.data(),
                 e.what());
    return StorageFailed();
  }
}

// With here set, Continue runs every slow part inline, so the callback has already filled out when
// Run returns.
Answer Services::Handle(online::Service service, std::string_view body, std::string_view address) {
  Answer out;
  Run(service, body, address, true, [&out](Answer a) { out = std::move(a); });
  return out;
}

// Slow parts go to the worker pool only when post_ is set; without a poster they run inline as in
// Handle, and done is called before this returns.
void Services::HandleLater(online::Service service, std::string_view body, std::string_view address,
                           std::function<void(Answer)> done) {
  Run(service, body, address, false, std::move(done));
}

void Services::Run(online::Service service, std::string_view body, std::string_view address, bool here,
                   std::function<void(Answer)> done) {
  std::optional<online::DecodedRequest> decoded = online::DecodeRequest(service, body);
  // A body that does not decode gets a 400 and reaches no handler.
  if (!decoded) return done({400, online::WriteMarker(Marker::Refused), {}});
  // Shared so the request lives on after this call while a step waits on a worker and on the
  // posted continuation.
  const RequestPtr request = std::make_shared<const online::DecodedRequest>(std::move(*decoded));
  const std::string caller(address);
  Continue(request, Guarded(*request, [&] { return Dispatch(*request, caller); }), here, std::move(done));
}

void Services::Continue(RequestPtr request, Step step, bool here, std::function<void(Answer)> done) {
  // Inline while here is set or there is no poster: each pass runs the slow part, counts it in
  // password_work_done_, and feeds its result to then, which may return another slow step.
  while (!step.answer && (here || !post_)) {
    const std::string result = step.slow();
    ++password_work_done_;
    step = Guarded(*request, [&] { return step.then(result); });
  }
  if (step.answer) {
    // Every finished answer is stamped here with the request's title.
    step.answer->title = request->description->title;
    return done(std::move(*step.answer));
  }
  // The hash runs on a worker; the loop answers others meanwhile and takes the result back by the poster.
  auto then = std::make_shared<std::function<Step(const std::string&)>>(std::move(step.then));
  auto finish = std::make_shared<std::function<void(Answer)>>(std::move(done));
  // The worker runs only the slow part. The then part and its storage calls run through post_,
  // with here false, so a further slow step is handed off again.
  const bool queued = workers_->TrySubmit([this, request, slow = std::move(step.slow), then, finish]() {
    std::string result = slow();
    ++password_work_done_;
    post_([this, request, then, finish, result = std::move(result)]() {
      Continue(request, Guarded(*request, [&] { return (*then)(result); }), false, std::move(*finish));
    });
  });
  // A full queue answers at once with a 503 and the configured retry_after; nothing is hashed.
  if (!queued) {
    Answer busy = StorageFailed();
    busy.retry_after = work_.retry_after;
    busy.title = request->description->title;
    (*finish)(std::move(busy));
  }
}

// Any completed account count means the database answers.
bool Services::Healthy() {
  try {
    storage_.CountAccounts();
    return true;
  } catch (const StorageFailure&) {
    return false;
  }
}

// A storage failure is logged and yields an empty page instead of an exception.
std::string Services::Page(PageKind kind) {
  try {
    return kind == PageKind::News ? NewsPage(storage_) : RemoteConfigurationText(storage_);
  } catch (const StorageFailure& e) {
    std::fprintf(stderr, "tarvel-services: page: database: %s\n", e.what());
    return {};
  }
}

// Whole seconds since the clock's epoch; this is the time unit of every throttle count and sweep.
std::int64_t Services::Now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
}

void Services::SweepThrottles() {
  const std::int64_t now = Now();
  // At most one sweep per 60 seconds: after a sweep at 100, a call at 130 skips and one at 160
  // sweeps; a clock that went back, to 90, sweeps at once.
  if (last_sweep_ && now >= *last_sweep_ && now - *last_sweep_ < 60) return;
  last_sweep_ = now;
  storage_.SweepThrottles(now);
}

// Each request kind maps to one handler; the three tournament place kinds share Place and are told
// apart by the field they read.
Services::Step Services::Dispatch(const online::DecodedRequest& r, std::string_view address) {
  switch (r.description->id) {
    case Request::Register:
      return Register(r, address);
    case Request::LogIn:
      return LogIn(r, address);
    case Request::ClubSize:
      // Needs no fields: the answer is the number of accounts.
      return Ok(online::WriteNumber(storage_.CountAccounts()));
    case Request::Results:
      return Results(r, address);
    case Request::SaveResults:
      return SaveResults(r, address);
    case Request::RatingPlace:
      return RatingPlace(r);
    case Request::RatingTopTen:
      return RatingTopTen(r);
    case Request::ContactPage:
      return ContactPage(r);
    case Request::SaveContactPage:
      return SaveContactPage(r, address);
    case Request::Balance:
      return Balance(r);
    case Request::Transfer:
      return Transfer(r, address);
    case Request::RecordList:
      return RecordList(r);
    case Request::OwnRecords:
      return OwnRecords(r);
    case Request::RecordCount:
      return RecordCount(r);
    case Request::SubmitRecord:
      return SubmitRecord(r, address);
    case Request::SubmitAccountRecord:
      return SubmitAccountRecord(r, address);
    case Request::Statistics:
      return Statistics(r);
    case Request::StartReport:
      return StartReport(r);
    case Request::Like:
      return Like(r);
    case Request::SeriesReport:
      return SeriesReport(r);
    case Request::ServerState:
      // Server state is given only when gid names this game's kind; anything else gets a 403.
      if (online::ParseInt(r.Value("gid")) != online::kGameKind) return Refusal(ReplyRule::Record);
      return Ok(online::WriteServerState(TournamentState(storage_)));
    case Request::TableList:
      return TableList(r);
    case Request::SeatChange:
    case Request::SeatChangeThree:
      return SeatChange(r, address);
    case Request::SeatRead:
      return SeatRead(r);
    case Request::Standing:
      return Standing(r);
    case Request::PlaceByScore:
      return Place(r, "score1");
    case Request::PlaceByRating:
      return Place(r, "rating1");
    case Request::PlaceByDeals:
      return Place(r, "kon1");
    case Request::TournamentTopTen:
      return TournamentTopTen(r);
  }
  // An id that matches no case gets a 501.
  return Answer{501, online::WriteMarker(Marker::Refused), {}};
}

void Services::CountFailure(std::string_view nick, std::string_view address) {
  // Each failure adds to both the nick-and-address counter and the address counter for the login
  // window, then lets a sweep drop old entries.
  const std::int64_t window = std::chrono::seconds(LoginLimits::kWindow).count();
  const std::int64_t now = Now();
  storage_.ThrottleAdd(PairKey(nick, address), now, window);
  storage_.ThrottleAdd(AddressKey(address), now, window);
  SweepThrottles();
}

Services::Step Services::WithAccount(std::string_view nick, std::string_view password,
                                     std::string_view address, ReplyRule refusal,
                                     std::function<Step(const Account&)> then) {
  // Malformed nicks or passwords are refused before any lookup, and are neither counted nor
  // hashed.
  if (!online::Valid(online::GradeNick(nick)) || !online::Valid(online::GradePassword(password)))
    return Refusal(refusal);
  const std::optional<Account> account = storage_.FindAccount(nick);
  // The owner's password that passed here lately goes through before any count is looked at.
  if (account && verified_.Known(account->Nick, account->PasswordHash, password)) return then(*account);
  const std::int64_t now = Now();
  // Once either counter reaches its limit, even the right password is refused here, and no hash is
  // spent.
  if (storage_.ThrottleCount(PairKey(nick, address), now) >= LoginLimits::kPerNickAndAddress ||
      storage_.ThrottleCount(AddressKey(address), now) >= LoginLimits::kPerAddress)
    return Refusal(refusal);
  // An unknown nick counts as a failure as well, without a hash, so trying names fills the same
  // counters.
  if (!account) {
    CountFailure(nick, address);
    return Refusal(refusal);
  }
  // The slow part holds only copies of the hash and password, and not this, since it may run on a
  // worker thread; it returns "1" for a match and an empty string otherwise.
  return Step(
      [hash = account->PasswordHash, pw = std::string(password)] {
        return PasswordMatches(hash, pw) ? std::string("1") : std::string();
      },
      [this, nick = account->Nick, hash = account->PasswordHash, pw = std::string(password),
       caller = std::string(address), refusal, then = std::move(then)](const std::string& matched) -> Step {
        if (matched.empty()) {
          CountFailure(nick, caller);
          return Refusal(refusal);
        }
        // Only a matched password is remembered; the next login with it skips both the counters
        // and the hash.
        verified_.Remember(nick, hash, pw);
        // The account as it is now; a password changed meanwhile voids the check.
        const std::optional<Account> now = storage_.FindAccount(nick);
        if (!now || now->PasswordHash != hash) return Refusal(refusal);
        return then(*now);
      });
}

Services::Step Services::Register(const online::DecodedRequest& r, std::string_view address) {
  Account a;
  a.Nick = r.Value("nick");
  const std::string_view password = r.Value("pw");
  a.City = r.Value("city");
  a.Country1 = r.Value("country1");
  a.Country2 = r.Value("country2");
  const std::string_view sex = r.Value("sex");
  a.EMail = r.Value("email");
  const std::string_view dater = r.Value("dater");
  // Every field is checked before the nick lookup or any counter, so a malformed request never
  // costs a hash.
  if (!online::Valid(online::GradeNick(a.Nick)) || !online::Valid(online::GradePassword(password)) ||
      !online::Valid(online::GradeCity(a.City)) || !online::Valid(online::GradeEMail(a.EMail)) ||
      !CountryName(a.Country1) || !CountryCode(a.Country2) || (sex != "M" && sex != "W"))
    return Refusal(ReplyRule::Marker);
  // By now sex is exactly "M" or "W", so its first byte is the whole value.
  a.Sex = sex[0];
  // The date as the player's system writes it, when it travels as one token; the server's own otherwise.
  a.DateR = Token(dater, 10) ? std::string(dater) : Today();
  // A taken nick, or an address that has made its accounts for the hour, never costs a hash.
  if (storage_.NickTaken(a.Nick)) return Ok(online::WriteMarker(Marker::Exists));
  // Loopback callers skip both the check below and the count after the hash.
  const bool counted = !Loopback(address);
  // The count so far is compared with >= here; after the hash, the limit is checked again against
  // the count ThrottleAdd returns.
  if (counted && storage_.ThrottleCount(NewAccountKey(address), Now()) >= kNewAccountsPerAddress)
    return Refusal(ReplyRule::Marker);
  // A new account starts from nothing, whatever the request says: no balance is made by a client.
  return Step([pw = std::string(password)] { return HashPassword(pw); },
              [this, a, counted, caller = std::string(address)](const std::string& hash) mutable -> Step {
                // An empty hash is treated as a storage failure and answers 503.
                if (hash.empty()) return StorageFailed();
                // Counted in the database as it is made: servers side by side share the limit.
                if (counted && storage_.ThrottleAdd(NewAccountKey(caller), Now(),
                                                    std::chrono::seconds(kNewAccountsWindow).count()) >
                                   kNewAccountsPerAddress)
                  return Refusal(ReplyRule::Marker);
                // Each account made also gives the counters a chance to be swept, at most once a
                // minute.
                SweepThrottles();
                a.PasswordHash = hash;
                // A false from CreateAccount answers Exists, the same as the taken-nick test
                // above.
                return Ok(online::WriteMarker(storage_.CreateAccount(a) ? Marker::Ok : Marker::Exists));
              });
}

Services::Step Services::LogIn(const online::DecodedRequest& r, std::string_view address) {
  return WithAccount(r.Value("nick"), r.Value("pw"), address, ReplyRule::MarkedRecord,
                     [](const Account& a) -> Step {
                       online::AccountRecord record;
                       record.City = a.City;
                       record.Country1 = a.Country1;
                       record.Country2 = a.Country2;
                       record.Sex = a.Sex;
                       record.EMail = a.EMail;
                       record.DateR = a.DateR;
                       record.R01 = a.R01;
                       record.R02 = a.R02;
                       record.R03 = a.R03;
                       record.R04 = a.Balance;
                       record.R05 = a.R05;
                       record.R06 = a.R06;
                       return Ok(online::WriteLogIn(record));
                     });
}

Services::Step Services::Results(const online::DecodedRequest& r, std::string_view address) {
  return WithAccount(
      r.Value("nick"), r.Value("pw"), address, ReplyRule::Record,
      [this, key = std::string(r.params.key)](const Account& a) -> Step {
        return Ok(online::WriteResults(storage_.Results(a.Nick, key).value_or(online::GameResults{})));
      });
}

Services::Step Services::SaveResults(const online::DecodedRequest& r, std::string_view address) {
  online::GameResults g;
  // Every field is range-checked before the password, so a malformed save costs neither a hash nor
  // a counter.
  const auto kon = IntIn(r.Value("{key}kon"), 0, 100'000'000);
  const auto best = IntIn(r.Value("{key}best"), -1'000'000, 1'000'000);
  const auto rating = online::ParseReal(r.Value("{key}rating"));
  const auto sessions = IntIn(r.Value("{key}ses"), 0, 10'000'000);
  const auto konl = IntIn(r.Value("{key}konl"), 0, 29);
  const auto score = IntIn(r.Value("{key}score"), -1'000'000, 1'000'000);
  // R1 may take any 32-bit int; its low end is written as -2147483647 - 1.
  const auto r1 = IntIn(r.Value("{key}R1"), -2147483647LL - 1, 2147483647);
  const std::string_view r2 = r.Value("{key}R2");
  // The rating must be finite and no larger than 1e6 either way; R2 may be empty, or one token of
  // up to 20 bytes.
  if (!kon || !best || !rating || !std::isfinite(*rating) || std::fabs(*rating) > 1e6 || !sessions || !konl ||
      !score || !r1 || !(r2.empty() || Token(r2, 20)))
    return Refusal(ReplyRule::Marker);
  g.Kon = *kon;
  g.Best = *best;
  g.Rating = *rating;
  g.Sessions = *sessions;
  g.KonL = *konl;
  g.Score = *score;
  g.R1 = *r1;
  g.R2 = std::string(r2);
  return WithAccount(r.Value("nick"), r.Value("pw"), address, ReplyRule::Marker,
                     [this, g, key = std::string(r.params.key)](const Account& a) -> Step {
                       storage_.SaveResults(a.Nick, key, g);
                       return Ok(online::WriteMarker(Marker::Ok));
                     });
}

Answer Services::RatingPlace(const online::DecodedRequest& r) {
  const auto rating = online::ParseReal(r.Value("{key}rating"));
  // A missing or non-finite rating answers -1.
  if (!rating || !std::isfinite(*rating)) return Refusal(ReplyRule::Number);
  return Ok(online::WriteNumber(storage_.RatingPlace(r.params.key, *rating)));
}

Answer Services::RatingTopTen(const online::DecodedRequest& r) {
  std::vector<online::RatingRowOut> rows;
  int place = 0;
  // Places are numbered from 1 in the order storage returns the rows.
  for (const RatingEntry& e : storage_.RatingTop(r.params.key, 10)) {
    rows.push_back({++place, e.Nick, e.City, e.Country1, e.Country2, e.Sex, e.Rating});
  }
  return Ok(online::WriteRatingTopTen(rows));
}

Answer Services::ContactPage(const online::DecodedRequest& r) {
  const std::string_view nick = r.Value("nick");
  // Read by nick alone; an invalid nick and a missing page both answer with the Refused marker.
  if (!online::Valid(online::GradeNick(nick))) return Refusal(ReplyRule::MarkedContactPage);
  const std::optional<online::ContactPage> page = storage_.ReadContactPage(nick);
  if (!page) return Refusal(ReplyRule::MarkedContactPage);
  return Ok(online::WriteContactPage(*page));
}

Services::Step Services::SaveContactPage(const online::DecodedRequest& r, std::string_view address) {
  online::ContactPage page;
  static constexpr std::string_view kNames[] = {"namei",    "name2",   "about",      "telephone", "emailo",
                                                "website",  "skype",   "ok",         "vk",        "telegram",
                                                "facebook", "twitter", "instagramm", "youtube"};
  std::size_t i = 0;
  // Fields pair with kNames by position, so kNames must follow WireOrder's order. Empty values
  // pass; "about" may hold 500 bytes and every other field 100.
  for (std::string* field : online::WireOrder(page)) {
    const std::string_view value = r.Value(kNames[i]);
    const std::size_t longest = kNames[i] == "about" ? 500 : 100;
    ++i;
    if (value.size() > longest || !online::FreeTextTravels(value)) return Refusal(ReplyRule::Marker);
    *field = value;
  }
  // The whole page is checked before the password, so a malformed page costs no hash.
  return WithAccount(r.Value("nick"), r.Value("pw"), address, ReplyRule::Marker,
                     [this, page](const Account& a) -> Step {
                       storage_.SaveContactPage(a.Nick, page);
                       return Ok(online::WriteMarker(Marker::Ok));
                     });
}

Answer Services::Balance(const online::DecodedRequest& r) {
  const std::string_view nick = r.Value("nick");
  if (!online::Valid(online::GradeNick(nick))) return Refusal(ReplyRule::MarkedRecord);
  // Read by nick alone, with no password.
  const std::optional<Account> a = storage_.FindAccount(nick);
  if (!a) return Refusal(ReplyRule::MarkedRecord);
  return Ok(online::WriteBalance(a->Balance));
}

Services::Step Services::Transfer(const online::DecodedRequest& r, std::string_view address) {
  // Each transfer moves 1 to 1 000 000, read from the R04 field; sending to oneself is refused
  // only after the password check.
  const auto amount = IntIn(r.Value("R04"), 1, 1'000'000);
  const std::string_view to = r.Value("to");
  if (!amount || !online::Valid(online::GradeNick(to))) return Refusal(ReplyRule::Marker);
  return WithAccount(
      r.Value("nick"), r.Value("pw"), address, ReplyRule::Marker,
      [this, amount = *amount, to = std::string(to)](const Account& a) -> Step {
        if (a.Nick == to) return Refusal(ReplyRule::Marker);
        // Any outcome other than Done answers Refused.
        return Ok(online::WriteMarker(
            storage_.Transfer(a.Nick, to, amount) == TransferOutcome::Done ? Marker::Ok : Marker::Refused));
      });
}

Answer Services::RecordList(const online::DecodedRequest& r) {
  const auto table = RecordTable(r.Value("gid"));
  if (!table) return Refusal(ReplyRule::List);
  // A kept list answers without touching the database; otherwise the top ten is read and kept for
  // this table.
  if (std::optional<std::string> kept = lists_.Find(*table)) return Ok(std::move(*kept));
  std::string reply = online::WriteRecordList(storage_.RecordTop(*table, 10));
  // Keep receives its own copy of reply; with a ttl of 0 it keeps nothing, and every call reads
  // the database.
  lists_.Keep(*table, reply);
  return Ok(std::move(reply));
}

Answer Services::OwnRecords(const online::DecodedRequest& r) {
  const auto table = RecordTable(r.Value("gid"));
  const std::string_view nick = r.Value("nick"), city = r.Value("city");
  if (!table || !online::Valid(online::GradeNick(nick, true)) || !online::Valid(online::GradeCity(city)))
    return Refusal(ReplyRule::List);
  // Filtered by nick and city, so never cached.
  return Ok(online::WriteRecordList(storage_.RecordTop(*table, 10, nick, city)));
}

Answer Services::RecordCount(const online::DecodedRequest& r) {
  // This request names its table in rgid, not gid.
  const auto table = RecordTable(r.Value("rgid"));
  if (!table) return Refusal(ReplyRule::Number);
  return Ok(online::WriteNumber(storage_.RecordCount(*table)));
}

Answer Services::SubmitRecord(const online::DecodedRequest& r, std::string_view address) {
  const auto table = RecordTable(r.Value("gid"));
  // The account table takes only records that carry their account's password.
  if (!table || *table == kAccountTable) return Refusal(ReplyRule::Number);
  std::optional<RecordEntry> e = RecordFields(r, *table);
  // Anonymous records must carry a well-formed country code, which RecordFields leaves unchecked.
  if (!e || !CountryCode(e->Country)) return Refusal(ReplyRule::Number);
  // A new nick for every row would escape the bound of a player's ten rows: an address adds a cycle's
  // results, or chat lines, only so fast (counted in the database, for every server on it).
  if (!Loopback(address)) {
    // Chat lines and other records have separate counters and limits within the same window.
    const bool chat = *table == kChatTable;
    // The count grows before the record is stored, so a refused attempt adds to it as well.
    const int sent = storage_.ThrottleAdd((chat ? "chat@ " : "rec@ ") + net::Holder(address), Now(),
                                          std::chrono::seconds(kAnonymousRecordsWindow).count());
    if (sent > (chat ? kChatLinesPerAddress : kRecordsPerAddress)) return Refusal(ReplyRule::Number);
  }
  // The cached list is dropped first, so the next RecordList reads the new row.
  lists_.Drop(*table);
  // Records without an account carry no reward.
  return Ok(online::WriteNumber(storage_.SubmitRecord(*e, nullptr)));
}

Services::Step Services::SubmitAccountRecord(const online::DecodedRequest& r, std::string_view address) {
  const auto table = RecordTable(r.Value("gid"));
  // A missing table also compares unequal, so it is refused here.
  if (table != kAccountTable) return Refusal(ReplyRule::Number);
  std::optional<RecordEntry> e = RecordFields(r, *table);
  if (!e) return Refusal(ReplyRule::Number);
  // The record's own nick is the login, and the password comes from pw.
  return WithAccount(e->Nick, r.Value("pw"), address, ReplyRule::Number,
                     [this, e = *e](const Account& a) mutable -> Step {
                       // A completed cycle the server saw, once (server/cycle_ledger.h). The row shows the
                       // account as it is kept.
                       e.Nick = a.Nick;
                       e.City = a.City;
                       // The country is the account's Country1 as a name token, not a code as for
                       // anonymous records.
                       e.Country = online::EncodeNameToken(a.Country1);
                       e.R07 = std::string(1, a.Sex);
                       RecordReward reward;
                       reward.Account = a.Nick;
                       reward.GameKey = std::string(online::kGameKey);
                       // Dropped before the submit, as in SubmitRecord.
                       lists_.Drop(kAccountTable);
                       const int place = storage_.SubmitRecord(e, &reward);
                       // A place of 0 or less is refused with -1.
                       if (place <= 0) return Refusal(ReplyRule::Number);
                       return Ok(online::WriteNumber(place));
                     });
}

Answer Services::Statistics(const online::DecodedRequest& r) {
  // Only this game's kind is served; anything else gets a 403.
  if (online::ParseInt(r.Value("gid")) != online::kGameKind) return Refusal(ReplyRule::Record);
  return Ok(online::WriteStatistics(storage_.Statistics(online::kGameKind)));
}

Answer Services::StartReport(const online::DecodedRequest& r) {
  const std::string_view first = r.Value("stat2");
  if (online::ParseInt(r.Value("gid")) != online::kGameKind || r.Value("stat1") != "1" ||
      (first != "0" && first != "1"))
    return Refusal(ReplyRule::Acknowledgement);
  // stat2 sets the flag passed to ReportStart: "1" gives true and "0" gives false.
  storage_.ReportStart(online::kGameKind, first == "1");
  return Ok(online::WriteAcknowledgement(true));
}

Answer Services::Like(const online::DecodedRequest& r) {
  const std::string_view nick = r.Value("stat4");
  if (online::ParseInt(r.Value("gid")) != online::kGameKind || r.Value("stat3") != "1" ||
      !online::Valid(online::GradeNick(nick, true)))
    return Refusal(ReplyRule::Acknowledgement);
  // The acknowledgement carries whatever ReportLike returns.
  return Ok(online::WriteAcknowledgement(storage_.ReportLike(online::kGameKind, nick)));
}

Answer Services::SeriesReport(const online::DecodedRequest& r) {
  // What a series can report: its deals, a 30-deal mark, its score won or lost, a LAN game on the host
  // (3) and a tournament game at seat 1 (1). The counters: deals with the computer, cycles, series won,
  // series lost, network games, tournament games; 7-12 add what is reported in their fields.
  struct Bound {
    const char* name;
    int lo, hi;
  };
  static constexpr Bound kBounds[] = {{"R1", 0, 1000}, {"R2", 0, 1},     {"R3", 0, 100000}, {"R4", 0, 100000},
                                      {"R5", 0, 3},    {"R6", 0, 1},     {"R7", 0, 1000},   {"R8", 0, 1000},
                                      {"R9", 0, 1000}, {"R10", 0, 1000}, {"R11", 0, 1000},  {"R12", 0, 1000}};
  if (online::ParseInt(r.Value("gid")) != online::kGameKind) return Refusal(ReplyRule::Acknowledgement);
  // Index 0 stays 0, and field Rn lands at index n.
  std::array<int, 13> values{};
  for (int i = 1; i <= 12; ++i) {
    const auto v = IntIn(r.Value(kBounds[i - 1].name), kBounds[i - 1].lo, kBounds[i - 1].hi);
    if (!v) return Refusal(ReplyRule::Acknowledgement);
    values[i] = *v;
  }
  std::array<int, 13> counts = values;
  // Fields 3 to 6 count once when nonzero, and the rest add their value: R1 = 30, R3 = 250 and R4
  // = 0 give counts of 30, 1 and 0.
  counts[3] = values[3] > 0 ? 1 : 0;
  counts[4] = values[4] > 0 ? 1 : 0;
  counts[5] = values[5] > 0 ? 1 : 0;
  counts[6] = values[6] > 0 ? 1 : 0;
  storage_.ReportSeries(online::kGameKind, counts);
  return Ok(online::WriteAcknowledgement(true));
}

namespace {

// The game kind in a tournament command's name and in its "gid" field: this game's only.
bool ThisGame(const online::DecodedRequest& r) {
  return r.params.game_kind == online::kGameKind && online::ParseInt(r.Value("gid")) == online::kGameKind;
}

}  // namespace

Answer Services::TableList(const online::DecodedRequest& r) {
  if (!ThisGame(r)) return Refusal(ReplyRule::TableList);
  const GameServerAddress server = GameServer(storage_);
  online::TableRows tables;
  // Table t listens on FirstPort + t - 1, so with FirstPort 5000, table 3 is on 5002.
  for (int t = 1; t <= kTournamentTables; ++t) {
    tables[t].IP = server.Host;
    tables[t].Port = server.FirstPort + t - 1;
  }
  for (const SeatEntry& e : storage_.Seats()) {
    // Seat rows outside the known tables and seats are skipped.
    if (e.Table >= 1 && e.Table <= kTournamentTables && e.Seat >= 1 && e.Seat <= kTournamentSeats)
      tables[e.Table].Seats[e.Seat] = e.Client;
  }
  return Ok(online::WriteTableList(tables));
}

Services::Step Services::SeatChange(const online::DecodedRequest& r, std::string_view address) {
  // The seat comes from the command's parameters, the table from num (1 to kTournamentTables), and
  // the change from can (0 to 2).
  const int seat = r.params.seat;
  const auto table = IntIn(r.Value("num"), 1, kTournamentTables);
  const auto change = IntIn(r.Value("can"), 0, 2);
  if (!ThisGame(r) || !table || !change) return Refusal(ReplyRule::Marker);
  return WithAccount(r.Value("nick{s}"), r.Value("pw"), address, ReplyRule::Marker,
                     [this, seat, table = *table, change = *change,
                      caller = std::string(address)](const Account& a) -> Step {
                       if (change == 1) {
                         // Only while the tournament runs. The seat shows the account as it is kept and the
                         // address the request came from; the score, deals and rating the request carries are
                         // not taken.
                         if (TournamentState(storage_).Flag != 'Y') return Refusal(ReplyRule::Marker);
                         online::KexClient client;
                         client.Nick = a.Nick;
                         client.Country = online::EncodeNameToken(a.Country1);
                         client.City = a.City;
                         client.Sex = a.Sex;
                         client.IP = caller;
                         // A false from TakeSeat answers Exists.
                         return Ok(online::WriteMarker(
                             storage_.TakeSeat(table, seat, client) ? Marker::Ok : Marker::Exists));
                       }
                       // Giving a seat up (2) or clearing one behind a seat given up (0): the seat and every
                       // later seat of the table are cleared, when the seat is free or the caller's own.
                       return Ok(online::WriteMarker(
                           storage_.ClearSeats(table, seat, a.Nick) ? Marker::Ok : Marker::Exists));
                     });
}

Answer Services::SeatRead(const online::DecodedRequest& r) {
  const auto table = IntIn(r.Value("num"), 1, kTournamentTables);
  if (!ThisGame(r) || !table) return Refusal(ReplyRule::Record);
  // An empty seat reads as FreeSeat.
  return Ok(online::WriteSeat(storage_.SeatAt(*table, r.params.seat).value_or(online::FreeSeat())));
}

Answer Services::Standing(const online::DecodedRequest& r) {
  const std::string_view nick = r.Value("nick");
  // Checks only the kind in the command's name, with no gid field.
  if (r.params.game_kind != online::kGameKind || !online::Valid(online::GradeNick(nick)))
    return Refusal(ReplyRule::Record);
  const std::optional<online::Standing> standing = storage_.TournamentStanding(nick);
  if (!standing) return Refusal(ReplyRule::Record);
  return Ok(online::WriteStanding(*standing));
}

Answer Services::Place(const online::DecodedRequest& r, std::string_view value_field) {
  // Any 32-bit int is accepted.
  const auto value = IntIn(r.Value(value_field), -2147483647LL - 1, 2147483647);
  if (r.params.game_kind != online::kGameKind || !value) return Refusal(ReplyRule::Number);
  // The ranking follows the field name: score1 gives 's', rating1 gives 'r', and any other name
  // gives 'k'.
  const Ranking ranking = value_field == "score1" ? 's' : value_field == "rating1" ? 'r' : 'k';
  return Ok(online::WriteNumber(storage_.TournamentPlace(ranking, *value)));
}

Answer Services::TournamentTopTen(const online::DecodedRequest& r) {
  if (r.params.game_kind != online::kGameKind) return Refusal(ReplyRule::List);
  // The ranking comes from the command's parameters.
  return Ok(online::WriteTournamentTopTen(storage_.TournamentTop(r.params.ranking, 10)));
}

}  // namespace tarvel::services
