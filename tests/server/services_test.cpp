// The request logic of tarvel-services over each storage backend, fed the requests the game builds and
// read with the game's own readers.
#include "server/services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "online/account_requests.h"
#include "online/replies.h"
#include "online/reply_rules.h"
#include "online/wire_text.h"
#include "server/club_pages.h"
#include "server/tournament_games.h"
#include "settings/cp1251.h"
#include "settings/remote_configuration.h"
#include "storage_fixture.h"

namespace tarvel::services {
namespace {

using online::Marker;
using online::Request;

class ServicesTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    services_ = std::make_unique<Services>(*storage_, [this] { return now_; });
  }

  Answer Post(Request id, const std::vector<std::string>& values, const online::CommandParams& params = {},
              const std::string& address = "10.0.0.1") {
    const auto built = online::BuildRequest(id, params, values);
    EXPECT_TRUE(built);
    return services_->Handle(online::Description(id).service, built ? built->body : "", address);
  }
  Marker MarkerOf(Request id, const std::vector<std::string>& values) {
    const Answer a = Post(id, values);
    EXPECT_EQ(a.status, 200) << a.body;
    return online::ReadMarker(a.body);
  }
  std::vector<std::string> RegisterValues(const std::string& nick, const std::string& pw,
                                          const std::string& city = "Krasnodar",
                                          const std::string& email = "nobody@isp.no") {
    return {nick, pw, city, "Russia", "1-001", "M", email, "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"};
  }
  std::string RegisterBody(const std::string& nick) {
    return online::BuildRequest(Request::Register, {}, RegisterValues(nick, "secret2"))->body;
  }
  // Each from an address of its own: an address may create only a few accounts an hour.
  Marker Register(const std::string& nick, const std::string& pw, const std::string& city = "Krasnodar",
                  const std::string& email = "nobody@isp.no") {
    const Answer a = Post(Request::Register, RegisterValues(nick, pw, city, email), {},
                          "10.77.0." + std::to_string(++registrations_));
    EXPECT_EQ(a.status, 200) << a.body;
    return online::ReadMarker(a.body);
  }
  int ClubSize() { return online::ReadNumberReply(Post(Request::ClubSize, {}).body).value; }
  int BalanceOf(const std::string& nick) {
    return online::ReadBalance(Post(Request::Balance, {nick}).body).value;
  }
  std::vector<std::string> SaveValues(const std::string& nick, const std::string& pw,
                                      const online::GameResults& g) {
    return {nick,
            pw,
            std::to_string(g.Kon),
            std::to_string(g.Best),
            online::FormatReal(g.Rating),
            std::to_string(g.Sessions),
            std::to_string(g.KonL),
            std::to_string(g.Score),
            std::to_string(g.R1),
            g.R2};
  }

  online::GameResults ResultsOf(const std::string& nick) {
    const auto read = online::ReadResults(Post(Request::Results, {nick, "secret1"}).body);
    EXPECT_TRUE(read.done);
    return read.value;
  }
  // One rated game of three deals as the game plays it: charged in advance, then settled with its score
  // `p` (the local copy keeps the cycle's deals and score from before the charge).
  void PlayRatedGame(const std::string& nick, int p) {
    const online::GameResults before = ResultsOf(nick);
    ASSERT_EQ(MarkerOf(Request::SaveResults, SaveValues(nick, "secret1", online::AdvanceCharge(before))),
              Marker::Ok);
    const auto settled = online::Settlement(ResultsOf(nick), before.KonL, p, before.Score + p);
    ASSERT_TRUE(settled);
    ASSERT_EQ(MarkerOf(Request::SaveResults, SaveValues(nick, "secret1", *settled)), Marker::Ok);
  }
  int SubmitAccountRecord(const std::string& nick, int score, Services* through = nullptr) {
    const auto built = online::BuildRequest(
        Request::SubmitAccountRecord, {},
        {"316", nick, "secret1", "Forged", "1-001", std::to_string(score), "M", "5.7f", "#", "#"});
    EXPECT_TRUE(built);
    const Answer a =
        (through ? through : services_.get())->Handle(online::Service::Records, built->body, "10.0.0.1");
    return online::ReadNumberReply(a.body).value;
  }

  std::chrono::system_clock::time_point now_{std::chrono::hours(24 * 365 * 56)};
  int registrations_ = 0;
  std::unique_ptr<Services> services_;
};

TEST_P(ServicesTest, RegisterAndLogIn) {
  EXPECT_EQ(ClubSize(), 0);
  EXPECT_EQ(Register("Snowman", "secret1"), Marker::Ok);
  EXPECT_EQ(Register("snowMAN", "other12"), Marker::Exists);  // nicks differ in more than letter case
  EXPECT_EQ(ClubSize(), 1);

  // A city and an e-mail holding "no" and a nick holding "no": the log-in still reads as done.
  const Answer in = Post(Request::LogIn, {"Snowman", "secret1"});
  const online::Read<online::AccountRecord> account = online::ReadLogIn(in.body);
  ASSERT_TRUE(account.done) << in.body;
  EXPECT_EQ(account.value.City, "Krasnodar");
  EXPECT_EQ(account.value.EMail, "nobody@isp.no");
  EXPECT_EQ(account.value.Country2, "1-001");
  EXPECT_EQ(account.value.DateR, "01.02.2024");
  EXPECT_EQ(account.value.R04, 0);

  EXPECT_FALSE(online::ReadLogIn(Post(Request::LogIn, {"Snowman", "wrong12"}).body).done);
  EXPECT_FALSE(online::ReadLogIn(Post(Request::LogIn, {"Nobody", "secret1"}).body).done);
  // The password is kept as a hash only.
  EXPECT_EQ(storage_->FindAccount("Snowman")->PasswordHash.rfind("$argon2id$", 0), 0u);
}

TEST_P(ServicesTest, RegisterRefusesBrokenEntriesAndForgedBalances) {
  const std::string cyrillic = Utf8ToCp1251("Иван");
  const struct {
    std::vector<std::string> values;
  } bad[] = {
      {{"I", "secret1", "Tver", "Russia", "1-001", "M", "a@b", "01.02.2024", "xxx", "xxx", "xxx", "0", "0",
        "0"}},
      {{cyrillic, "secret1", "Tver", "Russia", "1-001", "M", "a@b", "x", "xxx", "xxx", "xxx", "0", "0", "0"}},
      {{"Ivan", "abc", "Tver", "Russia", "1-001", "M", "a@b", "x", "xxx", "xxx", "xxx", "0", "0", "0"}},
      {{"Ivan", "secret1", "T", "Russia", "1-001", "M", "a@b", "x", "xxx", "xxx", "xxx", "0", "0", "0"}},
      {{"Ivan", "secret1", "Tver", "Russia", "1-001", "M", "@ab", "x", "xxx", "xxx", "xxx", "0", "0", "0"}},
      {{"Ivan", "secret1", "Tver", "Rus$ia", "1-001", "M", "a@b", "x", "xxx", "xxx", "xxx", "0", "0", "0"}},
      {{"Ivan", "secret1", "Tver", "Russia", "9-001", "M", "a@b", "x", "xxx", "xxx", "xxx", "0", "0", "0"}},
      {{"Ivan", "secret1", "Tver", "Russia", "1-001", "X", "a@b", "x", "xxx", "xxx", "xxx", "0", "0", "0"}},
  };
  for (const auto& b : bad) EXPECT_EQ(MarkerOf(Request::Register, b.values), Marker::Refused) << b.values[0];
  EXPECT_EQ(ClubSize(), 0);

  // A city in Cyrillic is fine; a balance the request claims is not taken.
  EXPECT_EQ(MarkerOf(Request::Register, {"Ivan", "secret1", Utf8ToCp1251("Тверь"), "Russia", "1-001", "W",
                                         "a@b", "01.02.2024", "aaa", "bbb", "ccc", "1000000", "7", "7"}),
            Marker::Ok);
  EXPECT_EQ(BalanceOf("Ivan"), 0);
  const auto account = online::ReadLogIn(Post(Request::LogIn, {"Ivan", "secret1"}).body);
  EXPECT_EQ(account.value.City, Utf8ToCp1251("Тверь"));
  EXPECT_EQ(account.value.R01, "xxx");
  EXPECT_EQ(account.value.R05, 0);
}

TEST_P(ServicesTest, ResultsAreSavedOnlyWithThePasswordAndReadBackExactly) {
  ASSERT_EQ(Register("Ace", "secret1"), Marker::Ok);
  // A new account has no results yet: zeros.
  const auto fresh = online::ReadResults(Post(Request::Results, {"Ace", "secret1"}).body);
  ASSERT_TRUE(fresh.done);
  EXPECT_EQ(fresh.value.Kon, 0);

  // The advance charge and the settlement of a rated game with K = 30, r = 2 and a game score of 0.
  const double charged = (30 * (2 - 30.0 / 30) - 30) / 33 + 33.0 / 30;
  const double settled = 33.0 / 30 + (30 + 33 * (charged - 33.0 / 30) + 0) / 33;
  for (double rating : {charged, settled}) {
    online::GameResults g{33, 120, rating, 1, 3, 17, 0, "x"};
    EXPECT_EQ(MarkerOf(Request::SaveResults, SaveValues("Ace", "secret1", g)), Marker::Ok);
    const auto read = online::ReadResults(Post(Request::Results, {"Ace", "secret1"}).body);
    ASSERT_TRUE(read.done);
    EXPECT_EQ(read.value.Rating, rating);
    EXPECT_EQ(read.value.Kon, 33);
    EXPECT_EQ(read.value.KonL, 3);
    EXPECT_EQ(read.value.R2, "x");
  }

  // Forged or broken saves change nothing.
  online::GameResults forged{999, 999, 99, 9, 9, 9, 0, "x"};
  EXPECT_EQ(MarkerOf(Request::SaveResults, SaveValues("Ace", "wrong12", forged)), Marker::Refused);
  forged.KonL = 30;
  EXPECT_EQ(MarkerOf(Request::SaveResults, SaveValues("Ace", "secret1", forged)), Marker::Refused);
  auto nan_rating = SaveValues("Ace", "secret1", {1, 1, 0, 0, 0, 0, 0, ""});
  nan_rating[4] = "nan";
  EXPECT_EQ(MarkerOf(Request::SaveResults, nan_rating), Marker::Refused);
  EXPECT_EQ(online::ReadResults(Post(Request::Results, {"Ace", "secret1"}).body).value.Kon, 33);
  // Results without the right password are refused with an error status: the game keeps its defaults.
  const Answer denied = Post(Request::Results, {"Ace", "wrong12"});
  EXPECT_EQ(denied.status, 403);
  // Results belong to a game key.
  online::CommandParams other;
  other.key = "othergame";
  EXPECT_EQ(online::ReadResults(Post(Request::Results, {"Ace", "secret1"}, other).body).value.Kon, 0);
}

TEST_P(ServicesTest, RatingPlaceAndTopTen) {
  for (int i = 1; i <= 12; ++i) {
    const std::string nick = "Player" + std::to_string(i);
    ASSERT_EQ(Register(nick, "secret1", "Omsk"), Marker::Ok);
    online::GameResults g{30, 0, i * 0.5, 0, 0, 0, 0, ""};
    ASSERT_EQ(MarkerOf(Request::SaveResults, SaveValues(nick, "secret1", g)), Marker::Ok);
  }
  const auto top = online::ReadRatingTopTen(Post(Request::RatingTopTen, {}).body);
  ASSERT_TRUE(top.done);
  EXPECT_EQ(top.value[1].Nick, "Player12");
  EXPECT_EQ(top.value[1].Rating, 6.0);
  EXPECT_EQ(top.value[1].Country, "1-001");
  EXPECT_EQ(top.value[10].Nick, "Player3");
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RatingPlace, {"5.75"}).body).value, 2);
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RatingPlace, {"100"}).body).value, 1);
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RatingPlace, {"0,1"}).body).value, 13);
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RatingPlace, {"high"}).body).value, -1);
}

TEST_P(ServicesTest, ContactPageIsReadByAnyoneAndSavedOnlyByItsOwner) {
  ASSERT_EQ(Register("Anna", "secret1"), Marker::Ok);
  const auto empty = online::ReadContactPage(Post(Request::ContactPage, {"Anna"}).body);
  ASSERT_TRUE(empty.done);
  EXPECT_EQ(empty.value.About, "");
  EXPECT_FALSE(online::ReadContactPage(Post(Request::ContactPage, {"Nobody"}).body).done);

  std::vector<std::string> page = {
      "Anna", "Petrova", "I know every trick", "", "", "anna.example", "anna.s", "", "", "", "",
      "",     "",        "annaplays"};
  auto with = [&](const std::string& nick, const std::string& pw, std::vector<std::string> fields) {
    fields.insert(fields.begin(), nick);
    fields.push_back(pw);
    return MarkerOf(Request::SaveContactPage, fields);
  };
  EXPECT_EQ(with("Anna", "secret1", page), Marker::Ok);
  const auto read = online::ReadContactPage(Post(Request::ContactPage, {"Anna"}).body);
  ASSERT_TRUE(read.done);  // "know" inside the page is no refusal
  EXPECT_EQ(read.value.About, "I know every trick");
  EXPECT_EQ(read.value.WebSite, "anna.example");
  EXPECT_EQ(read.value.Skype, "anna.s");
  EXPECT_EQ(read.value.YouTube, "annaplays");

  std::vector<std::string> forged = page;
  forged[2] = "hacked";
  EXPECT_EQ(with("Anna", "wrong12", forged), Marker::Refused);
  forged[2] = "a$b~c";
  EXPECT_EQ(with("Anna", "secret1", forged), Marker::Refused);
  forged[2] = std::string(501, 'a');
  EXPECT_EQ(with("Anna", "secret1", forged), Marker::Refused);
  EXPECT_EQ(online::ReadContactPage(Post(Request::ContactPage, {"Anna"}).body).value.About,
            "I know every trick");
}

TEST_P(ServicesTest, TransfersMoveKexsOnlyFromTheAuthenticatedAccount) {
  ASSERT_EQ(Register("Payer", "secret1"), Marker::Ok);
  ASSERT_EQ(Register("Payee", "secret2"), Marker::Ok);
  Execute("UPDATE accounts SET balance = 30 WHERE nick = 'Payer'");
  EXPECT_EQ(BalanceOf("Payer"), 30);
  EXPECT_FALSE(online::ReadBalance(Post(Request::Balance, {"Nobody"}).body).done);

  const struct {
    std::vector<std::string> values;
    Marker marker;
    int payer, payee;
  } steps[] = {
      {{"Payer", "5", "secret1", "Payee"}, Marker::Ok, 25, 5},
      {{"Payer", "26", "secret1", "Payee"}, Marker::Refused, 25, 5},  // more than the balance
      {{"Payer", "0", "secret1", "Payee"}, Marker::Refused, 25, 5},   // an empty transfer
      {{"Payer", "-5", "secret1", "Payee"}, Marker::Refused, 25, 5},  // taking from the payee
      {{"Payer", "5", "secret2", "Payee"}, Marker::Refused, 25, 5},   // the payee's password
      {{"Payee", "5", "secret1", "Payer"}, Marker::Refused, 25, 5},   // forged payer
      {{"Payer", "5", "secret1", "Nobody"}, Marker::Refused, 25, 5},  // no such member: nothing lost
      {{"Payer", "5", "secret1", "Payer"}, Marker::Refused, 25, 5},   // to oneself
      {{"Payer", "25", "secret1", "Payee"}, Marker::Ok, 0, 30},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(MarkerOf(Request::Transfer, s.values), s.marker) << s.values[1] << " " << s.values[3];
    EXPECT_EQ(BalanceOf("Payer"), s.payer);
    EXPECT_EQ(BalanceOf("Payee"), s.payee);
  }
}

TEST_P(ServicesTest, AStrangersWrongPasswordsDoNotLockTheOwnerOut) {
  ASSERT_EQ(Register("Target", "secret1"), Marker::Ok);
  // Another server on the same database, which has not seen the owner's password pass.
  std::unique_ptr<SqlStorage> other_storage = OpenAnother();
  Services other(*other_storage, [this] { return now_; });
  auto log_in = [&](const std::string& pw, const std::string& address, Services& through) {
    const auto built = online::BuildRequest(Request::LogIn, {}, {"Target", pw});
    return online::ReadLogIn(through.Handle(online::Service::Accounts, built->body, address).body).done;
  };
  // The owner logs in at home; his password is remembered by this server.
  EXPECT_TRUE(log_in("secret1", "10.0.0.3", *services_));
  // A stranger guesses from his own address, and from the owner's (a shared one).
  for (int i = 0; i < LoginLimits::kPerNickAndAddress; ++i) {
    EXPECT_FALSE(log_in("guess" + std::to_string(i), "10.9.9.9", *services_));
    EXPECT_FALSE(log_in("guess" + std::to_string(i), "10.0.0.3", other));
  }
  // Those pairs wait for the window, even with the right password, on every server ...
  EXPECT_FALSE(log_in("secret1", "10.9.9.9", other));
  EXPECT_FALSE(log_in("secret1", "10.0.0.3", other));
  // ... but the owner gets in from elsewhere, and where his password passed before, and so does his
  // rated game's settlement.
  EXPECT_TRUE(log_in("secret1", "10.0.0.2", other));
  EXPECT_TRUE(log_in("secret1", "10.0.0.3", *services_));
  EXPECT_EQ(
      Post(Request::SaveResults, SaveValues("Target", "secret1", {3, 0, 1, 0, 3, 0, 0, ""}), {}, "10.0.0.3")
          .body,
      "ok");
  now_ += LoginLimits::kWindow;
  EXPECT_TRUE(log_in("secret1", "10.9.9.9", other));

  // One address trying many nicks is held for all of them (on a server that remembers nothing).
  for (int i = 0; i < LoginLimits::kPerAddress; ++i) {
    Post(Request::LogIn, {"Guess" + std::to_string(i), "secret1"}, {}, "10.9.9.8");
  }
  Services third(*other_storage, [this] { return now_; });
  EXPECT_FALSE(log_in("secret1", "10.9.9.8", third));
  EXPECT_TRUE(log_in("secret1", "10.0.0.4", third));
}

TEST_P(ServicesTest, ThrottleCountersAreSweptOnceTheirWindowHasPassed) {
  for (int i = 0; i < 300; ++i) {
    Post(Request::LogIn, {"Nobody" + std::to_string(i), "secret1"}, {},
         "10.5." + std::to_string(i % 50) + ".1");
  }
  // A pair per nick tried and a counter per address.
  EXPECT_EQ(QueryNumber("SELECT COUNT(*) FROM throttles"), 300 + 50);
  now_ += LoginLimits::kWindow + std::chrono::minutes(1);
  Post(Request::LogIn, {"Latecomer", "secret1"}, {}, "10.6.0.1");
  EXPECT_EQ(QueryNumber("SELECT COUNT(*) FROM throttles"), 2) << "only the latecomer's counters stay";
}

TEST_P(ServicesTest, AnAddressCreatesOnlyAFewAccountsAnHour) {
  auto register_from = [&](const std::string& nick, const std::string& address, Services& through) {
    const auto built = online::BuildRequest(Request::Register, {}, RegisterValues(nick, "secret1"));
    return online::ReadMarker(through.Handle(online::Service::Accounts, built->body, address).body);
  };
  // Two servers on one database share the count.
  std::unique_ptr<SqlStorage> other_storage = OpenAnother();
  Services other(*other_storage, [this] { return now_; });
  for (int i = 0; i < kNewAccountsPerAddress; ++i) {
    EXPECT_EQ(register_from("Bulk" + std::to_string(i), "10.3.3.3", i % 2 ? other : *services_), Marker::Ok);
  }
  EXPECT_EQ(register_from("BulkMore", "10.3.3.3", *services_), Marker::Refused);
  EXPECT_EQ(register_from("BulkMore", "10.3.3.3", other), Marker::Refused);
  EXPECT_EQ(register_from("BulkMore", "10.3.3.4", *services_), Marker::Ok);
  // An IPv6 subscriber holds a whole /64: its addresses share one count.
  for (int i = 0; i < kNewAccountsPerAddress; ++i)
    EXPECT_EQ(register_from("Six" + std::to_string(i), "2001:db8:0:7::" + std::to_string(i + 1), *services_),
              Marker::Ok);
  EXPECT_EQ(register_from("SixMore", "2001:db8::7:ffff:1:2:3", *services_), Marker::Refused);
  EXPECT_EQ(register_from("SixMore", "2001:db8:0:8::1", *services_), Marker::Ok);
  // The machine itself is not counted (a player's own server, the administrator).
  for (int i = 0; i < kNewAccountsPerAddress + 2; ++i)
    EXPECT_EQ(register_from("Local" + std::to_string(i), "127.0.0.1", *services_), Marker::Ok);
  now_ += kNewAccountsWindow;
  EXPECT_EQ(register_from("NextHour", "10.3.3.3", *services_), Marker::Ok);
}

TEST_P(ServicesTest, ATakenNickNeverCostsAHash) {
  ASSERT_EQ(Register("Taken", "secret1"), Marker::Ok);
  const long hashes = services_->PasswordWorkDone();
  EXPECT_EQ(Register("Taken", "secret2"), Marker::Exists);
  EXPECT_EQ(Register("TAKEN", "secret2"), Marker::Exists);
  EXPECT_EQ(services_->PasswordWorkDone(), hashes);
  EXPECT_EQ(Register("Free", "secret2"), Marker::Ok);
  EXPECT_EQ(services_->PasswordWorkDone(), hashes + 1);
}

// The event loop as the server runs it: steps posted by the workers wait here until pumped.
class PostedSteps {
 public:
  Poster Post() {
    return [this](std::function<void()> step) {
      const std::lock_guard lock(mutex_);
      steps_.push_back(std::move(step));
    };
  }
  // Runs the posted steps until `done` holds, for at most a generous while.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 60000 && !done(); ++i) {
      std::deque<std::function<void()>> steps;
      {
        const std::lock_guard lock(mutex_);
        steps.swap(steps_);
      }
      for (auto& step : steps) step();
      if (steps.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> steps_;
};

TEST_P(ServicesTest, PasswordHashesRunOffTheLoopAndAFullQueueIsAnsweredBusy) {
  ASSERT_EQ(Register("Hasty", "secret1"), Marker::Ok);
  PostedSteps loop;
  PasswordWork work;
  work.threads = 1;
  work.queue = 1;
  Services services(
      *storage_, [this] { return now_; }, work);
  services.SetPoster(loop.Post());
  // The only worker is held busy until the test lets it go.
  std::promise<void> release, held;
  std::shared_future<void> gate = release.get_future().share();
  ASSERT_TRUE(services.Workers().TrySubmit([gate, &held] {
    held.set_value();
    gate.wait();
  }));
  held.get_future().wait();

  std::vector<std::string> order;
  auto post = [&](online::Service service, const std::string& body, const std::string& name) {
    services.HandleLater(service, body, "10.0.0.1", [&order, name](Answer a) {
      order.push_back(name + " " + std::to_string(a.status) + " " + std::to_string(a.retry_after) + " " +
                      a.body);
    });
  };
  post(online::Service::Accounts, "nick=Hasty&pw=secret1&label0=0", "log in");  // waits in the queue
  post(online::Service::Accounts, "nick=Hasty&pw=secret1&label0=0", "second");  // the queue is full
  post(online::Service::Records, "gid=16", "bystander");                        // no hash: answered now
  post(online::Service::Accounts, RegisterBody("Hasty"), "taken nick");         // no hash either
  ASSERT_EQ(order.size(), 3u) << order.back();
  EXPECT_EQ(order[0].rfind("second 503 2", 0), 0u) << order[0];
  EXPECT_EQ(order[1].rfind("bystander 200 0", 0), 0u) << order[1];
  EXPECT_EQ(order[2].rfind("taken nick 200 0 is", 0), 0u) << order[2];

  release.set_value();
  ASSERT_TRUE(loop.PumpUntil([&] { return order.size() == 4; }));
  EXPECT_EQ(order[3].rfind("log in 200 0", 0), 0u) << order[3];
  EXPECT_TRUE(online::ReadLogIn(order[3].substr(std::string("log in 200 0 ").size())).done) << order[3];
}

TEST_P(ServicesTest, UnknownRequestsAreRefusedAndDataSurvivesARestart) {
  ASSERT_EQ(Register("Keeper", "secret1"), Marker::Ok);
  EXPECT_EQ(services_->Handle(online::Service::Accounts, "nick=Keeper&admin=1", "10.0.0.1").status, 400);
  EXPECT_EQ(services_->Handle(online::Service::Accounts, std::string(20000, '&'), "10.0.0.1").status, 400);
  const int version = storage_->SchemaVersion();
  EXPECT_GE(version, 1);
  services_.reset();
  Reopen();
  services_ = std::make_unique<Services>(*storage_, [this] { return now_; });
  EXPECT_EQ(storage_->SchemaVersion(), version);
  EXPECT_EQ(ClubSize(), 1);
  EXPECT_TRUE(storage_->IntegrityOk());
}

std::vector<std::string> RecordValues(int table, const std::string& nick, int score,
                                      const std::string& text = "#") {
  return {std::to_string(table), nick, "Tver", "1-001", std::to_string(score), "M", "5.7f", "#", text};
}

TEST_P(ServicesTest, RecordTablesRankTheirRows) {
  const int scores[] = {50, 70, 60, 70, 10, 20, 30, 40, 80, 90, 5};
  const int places[] = {1, 1, 2, 2, 5, 5, 5, 5, 1, 1, 11};  // equal scores: the earlier ranks first
  for (int i = 0; i < 11; ++i) {
    const Answer a = Post(Request::SubmitRecord, RecordValues(16, "P" + std::to_string(i + 1), scores[i]));
    EXPECT_EQ(online::ReadNumberReply(a.body).value, places[i]) << i << " " << a.status << " " << a.body;
  }
  const auto list = online::ReadRecordList(Post(Request::RecordList, {"16"}).body, 16);
  ASSERT_TRUE(list.done);
  const char* order[] = {"", "P10", "P9", "P2", "P4", "P3", "P1", "P8", "P7", "P6", "P5"};  // P11 is eleventh
  for (int row = 1; row <= 10; ++row) {
    EXPECT_EQ(list.value[row].Nick, order[row]) << row;
    EXPECT_EQ(list.value[row].Place, row);
  }
  EXPECT_EQ(list.value[1].R10, "#");
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RecordCount, {"16"}).body).value, 11);
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RecordCount, {"116"}).body).value, 0);

  // Three records fill rows 1-3 of another table; the rest stay empty.
  for (int i = 1; i <= 3; ++i) Post(Request::SubmitRecord, RecordValues(116, "M" + std::to_string(i), i));
  const auto three = online::ReadRecordList(Post(Request::RecordList, {"116"}).body, 116);
  ASSERT_TRUE(three.done);
  EXPECT_EQ(three.value[3].Nick, "M1");
  EXPECT_TRUE(three.value[4].Empty());
  EXPECT_EQ(three.value[10].R10, "#*");

  // A player's own rows keep their places in the whole table.
  Post(Request::SubmitRecord, RecordValues(16, "P4", 1));
  const auto own = online::ReadRecordList(Post(Request::OwnRecords, {"16", "P4", "Tver"}).body, 16);
  ASSERT_TRUE(own.done);
  EXPECT_EQ(own.value[1].Place, 4);
  EXPECT_EQ(own.value[1].Score, 70);
  EXPECT_EQ(own.value[2].Place, 12);
  EXPECT_TRUE(own.value[3].Empty());

  const std::vector<std::string> refused[] = {
      RecordValues(316, "P1", 10),  // the account table wants the account's password
      RecordValues(17, "P1", 10),   // no such table
      RecordValues(16, "P 1", 10),  // a space in the nick
      RecordValues(16, "P1", 1000000),
      {"16", "P1", "Tver", "9-001", "10", "M", "5.7f", "#", "#"},
      {"16", "P1", "Tver", "1-001", "10", "X", "5.7f", "#", "#"},
      {"16", "P1", "Tver", "1-001", "10", "M", "5.7f", "#", "a$b"},
  };
  for (const auto& values : refused) {
    EXPECT_EQ(online::ReadNumberReply(Post(Request::SubmitRecord, values).body).value, -1) << values[1];
  }
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RecordCount, {"16"}).body).value, 12);
  EXPECT_EQ(Post(Request::RecordList, {"17"}).status, 403);
}

TEST_P(ServicesTest, ACycleClaimedAtTheSameMomentByTwoServersIsPaidOnce) {
  ASSERT_EQ(Register("Racer", "secret1"), Marker::Ok);
  for (int game = 0; game < 10; ++game) PlayRatedGame("Racer", 30);
  // Two servers, each with its connection on a thread of its own, claim the cycle at once.
  std::promise<void> go;
  std::shared_future<void> start = go.get_future().share();
  std::atomic<int> ready{0};
  int places[2] = {-1, -1};
  std::vector<std::thread> servers;
  for (int i = 0; i < 2; ++i) {
    servers.emplace_back([&, i] {
      std::unique_ptr<SqlStorage> storage = OpenAnother();
      RecordEntry e{kAccountTable, 300, "Racer", "Russia", "Krasnodar", "M", "5.7f", "#", "#"};
      RecordReward reward;
      reward.Account = "Racer";
      reward.GameKey = std::string(online::kGameKey);
      ++ready;
      start.wait();
      try {
        places[i] = storage->SubmitRecord(e, &reward);
      } catch (const StorageFailure&) {
        places[i] = 0;  // the database turned it away: the claim is not taken either
      }
    });
  }
  while (ready < 2) std::this_thread::yield();
  go.set_value();
  for (std::thread& t : servers) t.join();
  EXPECT_EQ(std::max(places[0], places[1]), 1);
  EXPECT_EQ(std::min(places[0], places[1]), 0);
  EXPECT_EQ(BalanceOf("Racer"), 25);
  EXPECT_EQ(QueryNumber("SELECT COUNT(*) FROM records WHERE gid = 316"), 1);
}

TEST_P(ServicesTest, PlacesOnATableOfTiesAreTheCountOfRowsRankedBefore) {
  // Three scores, many ties, rows of one player spread among others'.
  struct Row {
    std::string nick;
    int score;
  };
  std::vector<Row> rows;
  for (int i = 0; i < 30; ++i) {
    const Row row{"T" + std::to_string(i % 4), (i * 7) % 3 * 10};
    rows.push_back(row);
    // The place given back for the new row: 1 + better scores + equal scores sent before it.
    int expected = 1;
    for (int j = 0; j < i; ++j) expected += rows[j].score >= row.score;
    EXPECT_EQ(
        online::ReadNumberReply(Post(Request::SubmitRecord, RecordValues(116, row.nick, row.score)).body)
            .value,
        expected)
        << i;
  }
  // Every player's own rows keep their places in the whole table (a player's best ten are kept).
  for (int player = 0; player < 4; ++player) {
    const std::string nick = "T" + std::to_string(player);
    const auto own = online::ReadRecordList(Post(Request::OwnRecords, {"116", nick, "Tver"}).body, 116);
    ASSERT_TRUE(own.done);
    std::vector<int> places;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].nick != nick) continue;
      int place = 1;
      for (std::size_t j = 0; j < rows.size(); ++j)
        place += rows[j].score > rows[i].score || (rows[j].score == rows[i].score && j < i);
      places.push_back(place);
    }
    std::sort(places.begin(), places.end());
    places.resize(std::min<std::size_t>(places.size(), 10));
    for (std::size_t k = 0; k < places.size(); ++k) EXPECT_EQ(own.value[k + 1].Place, places[k]) << nick << k;
  }
  // The top ten is in rank order.
  const auto top = online::ReadRecordList(Post(Request::RecordList, {"116"}).body, 116);
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(top.value[row].Place, row);
  EXPECT_EQ(top.value[1].Score, 20);
}

TEST_P(ServicesTest, AnyonesTablesKeepAPlayersBestTenAndCountEveryResult) {
  // One player sends fifteen results: his ten best stay, the count has all fifteen.
  for (int i = 1; i <= 15; ++i) Post(Request::SubmitRecord, RecordValues(16, "Spammer", i % 2 ? i : 100 - i));
  Post(Request::SubmitRecord, RecordValues(16, "Other", 50));
  EXPECT_EQ(QueryNumber("SELECT COUNT(*) FROM records WHERE gid = 16 AND nick = 'Spammer'"), 10);
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RecordCount, {"16"}).body).value, 16);
  const auto own = online::ReadRecordList(Post(Request::OwnRecords, {"16", "Spammer", "Tver"}).body, 16);
  ASSERT_TRUE(own.done);
  EXPECT_EQ(own.value[1].Score, 98);
  EXPECT_EQ(own.value[10].Score, 11);  // 98 … 86, then 15, 13 and 11
  const auto top = online::ReadRecordList(Post(Request::RecordList, {"16"}).body, 16);
  EXPECT_EQ(top.value[8].Nick, "Other");
  // The account table is not trimmed, nor counted apart.
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RecordCount, {"316"}).body).value, 0);
}

TEST_P(ServicesTest, AnOlderDatabaseIsTrimmedAndCountedWhenItIsOpened) {
  // A club's database as the server before the bounded tables left it: fifteen rows of one player.
  services_.reset();
  for (const char* sql : {"DROP TABLE throttles", "DROP TABLE record_counts", "DROP TABLE record_scores",
                          "DROP TABLE cycle_ledger", "DROP INDEX records_by_player",
                          "CREATE INDEX records_by_player ON records (gid, nick, city)",
                          "UPDATE schema_version SET version = 5"})
    Execute(sql);
  for (int i = 1; i <= 15; ++i) {
    Execute("INSERT INTO records (gid, score, nick, country, city, r07, r08, r09, r10) VALUES (16, " +
            std::to_string(i * 10) + ", 'Old', '1-001', 'Tver', 'M', '5.7f', '#', '#')");
  }
  Reopen();
  services_ = std::make_unique<Services>(*storage_, [this] { return now_; });
  EXPECT_GT(storage_->SchemaVersion(), 5);
  EXPECT_EQ(QueryNumber("SELECT COUNT(*) FROM records WHERE gid = 16"), 10);
  EXPECT_EQ(online::ReadNumberReply(Post(Request::RecordCount, {"16"}).body).value, 15);
  EXPECT_EQ(online::ReadNumberReply(Post(Request::SubmitRecord, RecordValues(16, "New", 75)).body).value, 9);
  const auto own = online::ReadRecordList(Post(Request::OwnRecords, {"16", "New", "Tver"}).body, 16);
  EXPECT_EQ(own.value[1].Place, 9);
}

TEST_P(ServicesTest, AnAddressAddsOnlySoManyRowsAnHourToAnyonesTables) {
  // A new nick for every row: each is a player's own, so only the address holds them back.
  for (int i = 0; i < kRecordsPerAddress; ++i) {
    EXPECT_GT(
        online::ReadNumberReply(
            Post(Request::SubmitRecord, RecordValues(16, "N" + std::to_string(i), i), {}, "10.4.4.4").body)
            .value,
        0)
        << i;
  }
  EXPECT_EQ(
      online::ReadNumberReply(Post(Request::SubmitRecord, RecordValues(116, "Nx", 1), {}, "10.4.4.4").body)
          .value,
      -1);
  EXPECT_GT(
      online::ReadNumberReply(Post(Request::SubmitRecord, RecordValues(16, "Nx", 1), {}, "10.4.4.5").body)
          .value,
      0);
  // The chat has a count of its own.
  EXPECT_GT(online::ReadNumberReply(
                Post(Request::SubmitRecord, RecordValues(100, "Nx", 0, "hello"), {}, "10.4.4.4").body)
                .value,
            0);
  now_ += kAnonymousRecordsWindow;
  EXPECT_GT(
      online::ReadNumberReply(Post(Request::SubmitRecord, RecordValues(16, "Ny", 1), {}, "10.4.4.4").body)
          .value,
      0);
}

TEST_P(ServicesTest, ChatMessagesAreNumberedByTheServer) {
  int expected = 1;  // each sender learns his own message's number, whatever score he sent
  for (const char* text : {"Hello all", "Who plays tonight?"}) {
    EXPECT_EQ(
        online::ReadNumberReply(Post(Request::SubmitRecord, RecordValues(100, "Lena", 999, text)).body).value,
        expected++);
  }
  const auto chat = online::ReadRecordList(Post(Request::RecordList, {"100"}).body, 100);
  ASSERT_TRUE(chat.done);
  EXPECT_EQ(chat.value[1].Score, 2);  // the newest first
  EXPECT_EQ(chat.value[1].R10, "Who_plays_tonight?");
  EXPECT_EQ(chat.value[2].Score, 1);
  EXPECT_EQ(chat.value[2].R10, "Hello_all");
}

TEST_P(ServicesTest, AnAccountCycleTheServerSawEarnsItsRewardOnce) {
  for (const char* nick : {"First", "Second"}) ASSERT_EQ(Register(nick, "secret1", "Omsk"), Marker::Ok);
  EXPECT_EQ(SubmitAccountRecord("First", 0), -1) << "no cycle yet";
  for (int game = 0; game < 10; ++game) PlayRatedGame("First", game < 9 ? 30 : 20);
  ASSERT_EQ(ResultsOf("First").Sessions, 1);
  ASSERT_EQ(ResultsOf("First").Best, 290);
  // A game charged and left: the cycle starts again; then a full one.
  const online::GameResults left = ResultsOf("Second");
  ASSERT_EQ(MarkerOf(Request::SaveResults, SaveValues("Second", "secret1", online::AdvanceCharge(left))),
            Marker::Ok);
  for (int game = 0; game < 10; ++game) PlayRatedGame("Second", 10);

  EXPECT_EQ(SubmitAccountRecord("First", 500), 1) << "the cycle as the server saw it";
  EXPECT_EQ(BalanceOf("First"), 25);
  EXPECT_EQ(SubmitAccountRecord("First", 290), -1) << "one record per completed cycle";
  EXPECT_EQ(SubmitAccountRecord("Second", 100), 2);
  EXPECT_EQ(BalanceOf("Second"), 10);
  const auto rows = online::ReadRecordList(Post(Request::RecordList, {"316"}).body, 316);
  EXPECT_EQ(rows.value[1].Score, 290);
  EXPECT_EQ(rows.value[1].City, "Omsk");  // the account's own city, not the one sent
  EXPECT_EQ(rows.value[1].Country, "Russia");
  EXPECT_EQ(rows.value[2].Score, 100);
}

TEST_P(ServicesTest, ResultsTheGameClaimsMintNoReward) {
  ASSERT_EQ(Register("Forger", "secret1"), Marker::Ok);
  // Any number of cycles and any best score, saved at once; then records of rising score.
  ASSERT_EQ(MarkerOf(Request::SaveResults,
                     SaveValues("Forger", "secret1", {300, 100000, 5, 10000000, 0, 0, 0, ""})),
            Marker::Ok);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(SubmitAccountRecord("Forger", 1000 * i), -1) << i;
  // Cycles made of saves that are neither charges nor their settlements count for nothing either, nor
  // does a settlement worth more than a game of three deals.
  ASSERT_EQ(Register("Forger2", "secret1"), Marker::Ok);
  for (int game = 0; game < 10; ++game) {
    const online::GameResults charged = online::AdvanceCharge(ResultsOf("Forger2"));
    ASSERT_EQ(MarkerOf(Request::SaveResults, SaveValues("Forger2", "secret1", charged)), Marker::Ok);
    const auto settled = online::Settlement(charged, game * 3, game == 9 ? 40 : 30, 0);
    ASSERT_TRUE(settled);
    ASSERT_EQ(MarkerOf(Request::SaveResults, SaveValues("Forger2", "secret1", *settled)), Marker::Ok);
  }
  EXPECT_EQ(SubmitAccountRecord("Forger2", 300), -1);
  EXPECT_EQ(BalanceOf("Forger"), 0);
  EXPECT_EQ(BalanceOf("Forger2"), 0);
  EXPECT_EQ(QueryNumber("SELECT COUNT(*) FROM records WHERE gid = 316"), 0);
}

TEST_P(ServicesTest, ACycleClaimedThroughTwoServersIsRecordedAndPaidOnce) {
  ASSERT_EQ(Register("Twice", "secret1"), Marker::Ok);
  for (int game = 0; game < 10; ++game) PlayRatedGame("Twice", 30);
  std::unique_ptr<SqlStorage> other_storage = OpenAnother();
  Services other(*other_storage, [this] { return now_; });
  const int here = SubmitAccountRecord("Twice", 300);
  const int there = SubmitAccountRecord("Twice", 300, &other);
  EXPECT_EQ(std::min(here, there), -1);
  EXPECT_EQ(std::max(here, there), 1);
  EXPECT_EQ(BalanceOf("Twice"), 25);
}

// The top ten answered from memory: a record taken here shows at once, one taken by another server on the
// same database once the list has aged past its time.
TEST_P(ServicesTest, ARecordListKeptInMemoryShowsEveryRecordInTime) {
  std::chrono::steady_clock::time_point t{};
  services_->CacheRecordLists(RecordListCache(std::chrono::milliseconds(1000), [&] { return t; }));
  std::unique_ptr<SqlStorage> other_storage = OpenAnother();
  Services other(*other_storage, [this] { return now_; });
  const auto submit = [&](Services& through, const std::string& nick, int score) {
    const auto built =
        online::BuildRequest(Request::SubmitRecord, {},
                             {"16", nick, "Omsk", "1-001", std::to_string(score), "M", "12:00", "#", "#"});
    ASSERT_TRUE(built);
    ASSERT_EQ(through.Handle(online::Service::Records, built->body, "10.0.0.1").status, 200);
  };
  const auto leader = [&] {
    const auto rows = online::ReadRecordList(Post(Request::RecordList, {"16"}).body, 16);
    return rows.done ? rows.value[1].Nick : std::string("-");
  };
  submit(*services_, "First", 100);
  EXPECT_EQ(leader(), "First");
  submit(*services_, "Second", 200);
  EXPECT_EQ(leader(), "Second") << "taken here: shown at once";
  submit(other, "Third", 300);
  EXPECT_EQ(leader(), "Second") << "taken by the other server, within the list's time";
  t += std::chrono::milliseconds(1000);
  EXPECT_EQ(leader(), "Third");
}

TEST_P(ServicesTest, StatisticsCountWhatIsReported) {
  auto ack = [&](Request id, const std::vector<std::string>& values) {
    return online::ReadAcknowledgement(Post(id, values).body);
  };
  EXPECT_TRUE(ack(Request::StartReport, {"16", "1", "1"}));
  EXPECT_TRUE(ack(Request::StartReport, {"16", "1", "0"}));
  EXPECT_FALSE(ack(Request::StartReport, {"16", "5", "0"}));
  EXPECT_TRUE(ack(Request::Like, {"16", "1", "Lena"}));
  EXPECT_FALSE(ack(Request::Like, {"16", "1", "Lena"}));  // a nick likes once
  EXPECT_FALSE(ack(Request::Like, {"16", "1", "L"}));
  EXPECT_TRUE(
      ack(Request::SeriesReport, {"16", "30", "1", "12", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_TRUE(ack(Request::SeriesReport, {"16", "3", "0", "0", "7", "3", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_FALSE(
      ack(Request::SeriesReport, {"16", "3", "0", "0", "7", "9", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_FALSE(
      ack(Request::SeriesReport, {"16", "-3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  const auto stat = online::ReadStatistics(Post(Request::Statistics, {"16"}).body);
  ASSERT_TRUE(stat.done);
  EXPECT_EQ(stat.value.Stat1, 2);
  EXPECT_EQ(stat.value.Stat2, 1);
  EXPECT_EQ(stat.value.Stat3, 1);
  EXPECT_EQ(stat.value.Stat4, "Lena");
  EXPECT_EQ(stat.value.StatX[1], 33);  // deals with the computer
  EXPECT_EQ(stat.value.StatX[2], 1);   // cycles
  EXPECT_EQ(stat.value.StatX[3], 1);   // series won
  EXPECT_EQ(stat.value.StatX[4], 1);   // series lost
  EXPECT_EQ(stat.value.StatX[5], 1);   // network games
  EXPECT_EQ(stat.value.StatX[6], 0);
}

TEST_P(ServicesTest, TheClubPublishesNewsStateAndConfiguration) {
  auto admin = [&](std::vector<std::string> args) {
    std::string out;
    return RunAdmin(*storage_, args, out);
  };
  // The game reads the five characters after the first "KexNews" as the news number.
  auto news_number = [&] {
    const std::string page = services_->Page(Services::PageKind::News);
    const std::size_t at = page.find("KexNews");
    return at == std::string::npos ? -1 : std::stoi(page.substr(at + 7, 5));
  };
  EXPECT_EQ(news_number(), 0);
  EXPECT_EQ(admin({"news", "Spring <tournament> opens"}), 0);
  EXPECT_EQ(admin({"news", "Новый сезон"}), 0);
  EXPECT_EQ(news_number(), 2);
  const std::string page = services_->Page(Services::PageKind::News);
  EXPECT_NE(page.find("Новый сезон"), std::string::npos);

  EXPECT_EQ(online::ReadServerState(Post(Request::ServerState, {"16"}).body).value.Flag, 'N');
  EXPECT_EQ(admin({"tournament", "on"}), 0);
  EXPECT_EQ(admin({"message", "Final at nine"}), 0);
  EXPECT_EQ(admin({"message", "a$b"}), 2);
  const auto state = online::ReadServerState(Post(Request::ServerState, {"16"}).body);
  EXPECT_EQ(state.value.Flag, 'Y');
  EXPECT_EQ(state.value.Message, "Final at nine");

  EXPECT_EQ(ParseRemoteConfiguration(services_->Page(Services::PageKind::Configuration)).ChatPaused, false);
  EXPECT_EQ(admin({"config", "chat", "off"}), 0);
  EXPECT_EQ(admin({"config", "stats", "http://club.example:8765/stats"}), 0);
  EXPECT_EQ(admin({"config", "accounts", "not a url"}), 2);
  EXPECT_EQ(admin({"config", "colour", "on"}), 2);
  EXPECT_EQ(admin({"tournament"}), 2);
  const RemoteConfiguration remote =
      ParseRemoteConfiguration(services_->Page(Services::PageKind::Configuration));
  EXPECT_TRUE(remote.ChatPaused);
  EXPECT_FALSE(remote.TopTenPaused);
  ASSERT_TRUE(remote.StatsServiceAddress);
  EXPECT_EQ(DecipherAddress(*remote.StatsServiceAddress), "http://club.example:8765/stats");
  EXPECT_FALSE(remote.AccountServiceAddress);
  EXPECT_EQ(admin({"config", "stats", "default"}), 0);
  EXPECT_EQ(admin({"config", "chat", "on"}), 0);
  EXPECT_EQ(services_->Page(Services::PageKind::Configuration), "");

  // A player's own server sends his game to the club's.
  EXPECT_EQ(admin({"config", "club", "http://club.example:8765/"}), 0);
  EXPECT_EQ(admin({"config", "club", "no url"}), 2);
  const RemoteConfiguration club =
      ParseRemoteConfiguration(services_->Page(Services::PageKind::Configuration));
  ASSERT_TRUE(club.RecordsServiceAddress && club.AccountServiceAddress && club.StatsServiceAddress);
  EXPECT_EQ(DecipherAddress(*club.RecordsServiceAddress), "http://club.example:8765/records");
  EXPECT_EQ(DecipherAddress(*club.AccountServiceAddress), "http://club.example:8765/accounts");
  EXPECT_EQ(admin({"config", "club", "default"}), 0);
  EXPECT_EQ(services_->Page(Services::PageKind::Configuration), "");
}

TEST(VerifiedPasswords, RemembersOnlyTheRightPasswordForItsHashAndOnlyForAWhile) {
  std::chrono::system_clock::time_point now{};
  VerifiedPasswords verified([&] { return now; }, 2, std::chrono::minutes(10));
  const std::string hash = HashPassword("secret1");
  EXPECT_FALSE(verified.Known("Anna", hash, "secret1"));
  verified.Remember("Anna", hash, "secret1");
  EXPECT_TRUE(verified.Known("Anna", hash, "secret1"));
  EXPECT_FALSE(verified.Known("Anna", hash, "secret2"));
  EXPECT_FALSE(verified.Known("Anna", HashPassword("secret1"), "secret1"));  // a new hash: checked afresh
  EXPECT_FALSE(verified.Known("Boris", hash, "secret1"));
  verified.Remember("Boris", hash, "secret1");
  verified.Remember("Clara", hash, "secret1");  // beyond the capacity: one of the others goes
  EXPECT_TRUE(verified.Known("Clara", hash, "secret1"));
  EXPECT_EQ(verified.Known("Anna", hash, "secret1") + verified.Known("Boris", hash, "secret1"), 1);
  now += std::chrono::minutes(10);
  EXPECT_FALSE(verified.Known("Clara", hash, "secret1"));
}

// The tournament's seat changes as the game sends them: the record of the player, then the password.
class TournamentTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    for (const char* nick : {"Anna", "Boris", "Clara", "Denis", "Egor"})
      ASSERT_EQ(Register(nick, "secret1"), Marker::Ok);
    std::string out;
    ASSERT_EQ(RunAdmin(*storage_, {"tournament", "on"}, out), 0);
  }
  // `can` 1 with the player's record (whatever score it claims), 2 and 0 with the empty record.
  Marker Seat(int table, int seat, int can, const std::string& nick, const std::string& pw = "secret1",
              const std::string& claimed_score = "0", Request id = Request::SeatChange) {
    online::CommandParams params;
    params.seat = seat;
    const bool take = can == 1;
    const Answer a = Post(id,
                          {"16", std::to_string(table), std::to_string(can), nick, claimed_score, "0", "0",
                           take ? "Russia" : "X", take ? "Omsk" : "X", take ? "M" : "X", "1.2.3.4", pw},
                          params);
    EXPECT_EQ(a.status, 200) << a.body;
    return online::ReadMarker(a.body);
  }
  online::TableRows Tables() {
    const online::Read<online::TableRows> list = online::ReadTableList(Post(Request::TableList, {"16"}).body);
    EXPECT_TRUE(list.done);
    return list.value;
  }
  std::string NickAt(int table, int seat) {
    online::CommandParams params;
    params.seat = seat;
    const auto read = online::ReadSeat(Post(Request::SeatRead, {"16", std::to_string(table)}, params).body);
    EXPECT_TRUE(read.done);
    return read.value.Nick;
  }
  void Standing(const std::string& nick, int score, int kon, int rating) {
    Execute("INSERT INTO standings (nick, score, kon, rating) VALUES ('" + nick + "', " +
            std::to_string(score) + ", " + std::to_string(kon) + ", " + std::to_string(rating) + ")");
  }
};

TEST_P(TournamentTest, SeatsAreTakenInOrderAndLeavingClearsTheLaterSeats) {
  EXPECT_EQ(Seat(3, 2, 1, "Anna"), Marker::Exists);  // seat 1 is free
  EXPECT_EQ(Seat(3, 1, 1, "Anna"), Marker::Ok);
  EXPECT_EQ(Seat(4, 1, 1, "Anna"), Marker::Exists);  // one seat per player
  EXPECT_EQ(Seat(3, 1, 1, "Boris"), Marker::Exists);
  EXPECT_EQ(Seat(3, 2, 1, "Boris"), Marker::Ok);
  EXPECT_EQ(Seat(3, 3, 1, "Clara"), Marker::Ok);

  // The list: the first record is table 10; every table names its game server.
  online::TableRows tables = Tables();
  EXPECT_EQ(tables[3].Seats[1].Nick, "Anna");
  EXPECT_EQ(tables[3].Seats[3].Nick, "Clara");
  EXPECT_EQ(tables[3].Seats[3].City, "Krasnodar");  // the account's city, not the request's
  EXPECT_EQ(tables[3].Seats[3].IP, "10.0.0.1");     // the address the request came from
  EXPECT_EQ(tables[3].Seats[4].Nick, "X");
  EXPECT_EQ(tables[4].Seats[1].Nick, "X");
  EXPECT_EQ(tables[1].IP, "127.0.0.1");
  EXPECT_EQ(tables[4].Port, tables[1].Port + 3);
  EXPECT_EQ(NickAt(3, 2), "Boris");

  // Boris leaves seat 2: seat 3 goes with it in the same change; Clara's clearing then finds it free.
  EXPECT_EQ(Seat(3, 2, 2, "Boris"), Marker::Ok);
  EXPECT_EQ(NickAt(3, 2), "X");
  EXPECT_EQ(NickAt(3, 3), "X");
  EXPECT_EQ(NickAt(3, 1), "Anna");
  EXPECT_EQ(Seat(3, 3, 0, "Clara"), Marker::Ok);
  // The clearing sent after a connection error, with the "3" the game uses when the server is off.
  EXPECT_EQ(Seat(3, 1, 0, "Anna", "secret1", "0", Request::SeatChangeThree), Marker::Ok);
  EXPECT_EQ(NickAt(3, 1), "X");
  EXPECT_EQ(Seat(3, 1, 1, "Clara"), Marker::Ok);

  std::string out;
  EXPECT_EQ(RunAdmin(*storage_, {"tournament", "server", "games.club.example", "9000"}, out), 0);
  EXPECT_EQ(RunAdmin(*storage_, {"tournament", "server", "a b", "9000"}, out), 2);
  EXPECT_EQ(RunAdmin(*storage_, {"tournament", "clear", "3"}, out), 0);
  tables = Tables();
  EXPECT_EQ(tables[3].Seats[1].Nick, "X");
  EXPECT_EQ(tables[1].IP, "games.club.example");
  EXPECT_EQ(tables[10].Port, 9009);
}

TEST_P(TournamentTest, FinishedGamesMoveScoreDealsAndTheGlickoRatingOfAllFour) {
  const char* nicks[] = {"", "Anna", "Boris", "Clara", "Denis"};
  for (int s = 1; s <= 4; ++s) ASSERT_EQ(Seat(5, s, 1, nicks[s]), Marker::Ok);
  // The game server knows a seat's holder by the address the seat was taken from.
  EXPECT_EQ(SeatHolder(*storage_, 5, 2, "10.0.0.1"), "Boris");
  EXPECT_EQ(SeatHolder(*storage_, 5, 2, "10.0.0.9"), std::nullopt);
  EXPECT_EQ(SeatHolder(*storage_, 6, 1, "10.0.0.1"), std::nullopt);

  tournament::GameRecord game{5, {"", "Anna", "Boris", "Clara", "Denis"}, 10, tournament::Ending::Played, 0};
  RecordGame(*storage_, game);
  const auto first = tournament::RateTeamGame({}, 1);
  game.teamOneScore = -10;
  RecordGame(*storage_, game);
  const auto second = tournament::RateTeamGame(first, 0);
  for (int s = 1; s <= 4; ++s) {
    const auto st = storage_->TournamentStanding(nicks[s]);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->Score, 0) << s;
    EXPECT_EQ(st->Kon, 2) << s;
    EXPECT_EQ(st->Rating, static_cast<int>(std::lround(second[s].rating))) << s;
    const tournament::Glicko g = storage_->TournamentGlicko(nicks[s]);
    EXPECT_NEAR(g.deviation, second[s].deviation, 1e-6) << s;
  }
  EXPECT_GT(first[1].rating, 1500);
  EXPECT_EQ(storage_->TournamentStanding("Egor")->Kon, 0);
}

TEST_P(TournamentTest, ForgedSeatChangesAreRefusedAndChangeNothing) {
  Standing("Anna", 120, 7, 35);
  ASSERT_EQ(Seat(1, 1, 1, "Anna", "secret1", "99999"), Marker::Ok);
  ASSERT_EQ(Seat(1, 2, 1, "Boris"), Marker::Ok);
  const struct {
    int table, seat, can;
    const char* nick;
    const char* pw;
    Marker expected;
  } forged[] = {
      {1, 1, 2, "Anna", "wrong12", Marker::Refused},    // wrong password
      {1, 1, 2, "Clara", "secret1", Marker::Exists},    // Anna's seat, Clara's password
      {1, 2, 0, "Clara", "secret1", Marker::Exists},    // clearing Boris behind nobody
      {1, 3, 1, "Nobody", "secret1", Marker::Refused},  // no such account
      {11, 1, 1, "Clara", "secret1", Marker::Refused},  // table 11
      {2, 1, 3, "Clara", "secret1", Marker::Refused},   // no change 3
      {2, 1, 1, "a b", "secret1", Marker::Refused},     // not a nick
  };
  for (const auto& f : forged) {
    EXPECT_EQ(Seat(f.table, f.seat, f.can, f.nick, f.pw), f.expected) << f.nick << " " << f.can;
  }
  const online::TableRows tables = Tables();
  EXPECT_EQ(tables[1].Seats[1].Nick, "Anna");
  EXPECT_EQ(tables[1].Seats[1].Score, 120);  // the kept standing, not the claimed 99999
  EXPECT_EQ(tables[1].Seats[1].Rating, 35);
  EXPECT_EQ(tables[1].Seats[2].Nick, "Boris");
  EXPECT_EQ(tables[2].Seats[1].Nick, "X");

  // While the tournament is off nobody sits down, but a seat can still be given up.
  std::string out;
  ASSERT_EQ(RunAdmin(*storage_, {"tournament", "off"}, out), 0);
  EXPECT_EQ(Seat(1, 3, 1, "Clara"), Marker::Refused);
  EXPECT_EQ(Seat(1, 1, 2, "Anna"), Marker::Ok);
  EXPECT_EQ(NickAt(1, 2), "X");
}

TEST_P(TournamentTest, StandingsPlacesAndTopTen) {
  Standing("Anna", 300, 10, 40);
  Standing("Boris", 500, 4, 60);
  Standing("Clara", 300, 12, 20);
  Standing("Denis", 0, 0, 0);  // never played: not ranked

  const auto anna = online::ReadStanding(Post(Request::Standing, {"Anna"}).body);
  ASSERT_TRUE(anna.done);
  EXPECT_EQ(anna.value.Score, 300);
  EXPECT_EQ(anna.value.Kon, 10);
  EXPECT_EQ(anna.value.Rating, 40);
  const auto egor = online::ReadStanding(Post(Request::Standing, {"Egor"}).body);
  ASSERT_TRUE(egor.done);  // an account without a game stands at 0
  EXPECT_EQ(egor.value.Score, 0);
  EXPECT_EQ(online::ReadStanding(Post(Request::Standing, {"Nobody"}).body).value.Score, -1);

  const struct {
    Request id;
    int value, place;
  } places[] = {
      {Request::PlaceByScore, 300, 2}, {Request::PlaceByScore, 501, 1}, {Request::PlaceByScore, -5, 4},
      {Request::PlaceByRating, 40, 2}, {Request::PlaceByDeals, 4, 3},   {Request::PlaceByDeals, 12, 1},
  };
  for (const auto& p : places) {
    EXPECT_EQ(online::ReadNumberReply(Post(p.id, {std::to_string(p.value)}).body).value, p.place)
        << online::Description(p.id).title << " " << p.value;
  }
  EXPECT_FALSE(online::ReadNumberReply(
                   services_->Handle(online::Service::Tournament, "places16=0&score1=x", "10.0.0.1").body)
                   .value > 0);

  const std::pair<char, std::vector<std::string>> orders[] = {{'s', {"Boris", "Anna", "Clara"}},
                                                              {'r', {"Boris", "Anna", "Clara"}},
                                                              {'k', {"Clara", "Anna", "Boris"}}};
  for (const auto& [ranking, nicks] : orders) {
    online::CommandParams params;
    params.ranking = ranking;
    const auto top = online::ReadTournamentTopTen(Post(Request::TournamentTopTen, {}, params).body);
    ASSERT_TRUE(top.done);
    for (std::size_t i = 0; i < nicks.size(); ++i) EXPECT_EQ(top.value[i + 1].Nick, nicks[i]) << ranking;
    EXPECT_EQ(top.value[4].Nick, "#");
    EXPECT_EQ(top.value[1].Country, "1-001");  // the country code the top ten draws a flag from
  }
  online::CommandParams by_score;
  by_score.ranking = 's';
  const auto top = online::ReadTournamentTopTen(Post(Request::TournamentTopTen, {}, by_score).body);
  EXPECT_EQ(top.value[1].Score, 500);
  EXPECT_EQ(top.value[2].Place, 2);
  EXPECT_EQ(top.value[3].Place, 2);  // equal scores share a place, as the place request says
}

INSTANTIATE_TEST_SUITE_P(Backends, TournamentTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, ServicesTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace tarvel::services
