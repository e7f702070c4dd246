// The account window's reads against the real tarvel-services on loopback: all sent at once, the account
// filled from the answers, an older refresh's answers dropped, and answers for a refresh that is gone
// touching nothing.
#include "online/account_refresh.h"

#include <map>

#include "online/account_requests.h"
#include "online/http/service_client.h"
#include "tests/server/server_process.h"
#include "tests/support/wait_for.h"

namespace tarvel::online {
namespace {

class AccountRefreshTest : public ServerProcess {
 protected:
  ServiceClient client_{[this](Service s) {
    const auto path = ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  }};
};

TEST_F(AccountRefreshTest, FillsTheAccountAndShowsEachAnswerOfTheLatestRefreshOnce) {
  Account account;
  account.State = AccountState::LoggedIn;
  account.User.Nick = "Reader_2";
  account.User.Pw = "pw1234";
  account.User.City = "Tver";
  account.User.EMail = "a@b.ru";
  account.User.DateR = "13.12.2026";
  ASSERT_EQ(RequestRegister(client_, account.User), RegisterOutcome::Created);
  TInfo14 page;
  page.About = "plays at night";
  ASSERT_TRUE(RequestSaveContactPage(client_, account.User.Nick, account.User.Pw, page));
  GameResults saved;
  saved.Kon = 12;
  saved.Rating = 2.5;
  ASSERT_TRUE(RequestSaveResults(client_, account.User.Nick, account.User.Pw, saved));

  std::map<std::string, int> shown;
  Read<int> place, size;
  AccountRefresh::Show show;
  show.topTen = [&](const Read<RatingTopTen>& top) {
    ++shown["top"];
    EXPECT_TRUE(top.done);
    EXPECT_EQ(FirstRated(top.value), "Reader_2");
  };
  show.firstPage = [&](const Read<TInfo14>& p) {
    ++shown["first page"];
    EXPECT_EQ(p.value.About, "plays at night");
  };
  show.clubSize = [&](const Read<int>& s) {
    ++shown["size"];
    size = s;
  };
  show.results = [&](bool read, const Read<int>& p) {
    ++shown["results"];
    EXPECT_TRUE(read);
    place = p;
  };
  show.ownPage = [&](const Read<TInfo14>&) { ++shown["own page"]; };
  show.balance = [&](const Read<int>&) { ++shown["balance"]; };
  AccountRefresh refresh(account, client_, show);
  refresh.Start();
  refresh.Start();  // the first one's answers count for nothing
  EXPECT_EQ(refresh.Waiting(), 5);
  ASSERT_TRUE(test::WaitFor([&] { return refresh.Waiting() == 0; }));
  const std::map<std::string, int> once{{"top", 1},     {"first page", 1}, {"size", 1},
                                        {"results", 1}, {"own page", 1},   {"balance", 1}};
  EXPECT_EQ(shown, once);
  EXPECT_EQ(size.value, 1);
  EXPECT_TRUE(place.done);
  EXPECT_EQ(place.value, 1);
  EXPECT_EQ(account.Game.Kon, 12);
  EXPECT_EQ(account.User.Info.About, "plays at night");
  EXPECT_EQ(account.User.R04, 0);

  // A refresh that is gone before its answers come: they touch nothing. Its requests went out first, so
  // their answers come in while a later refresh waits for its own.
  shown.clear();
  {
    AccountRefresh gone(account, client_, show);
    gone.Start();
  }
  AccountRefresh later(account, client_, {});
  later.Start();
  ASSERT_TRUE(test::WaitFor([&] { return later.Waiting() == 0; }));
  EXPECT_TRUE(shown.empty());
}

TEST_F(AccountRefreshTest, ALoggedOutAccountReadsOnlyWhatEveryoneSees) {
  Account account;
  int results = 0;
  AccountRefresh::Show show;
  show.results = [&](bool read, const Read<int>& place) {
    ++results;
    EXPECT_FALSE(read);
    EXPECT_FALSE(place.done);
  };
  show.balance = [](const Read<int>&) { ADD_FAILURE() << "no balance while logged out"; };
  AccountRefresh refresh(account, client_, show);
  refresh.Start();
  EXPECT_EQ(results, 1) << "shown at once as not read";
  EXPECT_EQ(refresh.Waiting(), 2) << "the top ten and the club size";
  ASSERT_TRUE(test::WaitFor([&] { return refresh.Waiting() == 0; }));
}

}  // namespace
}  // namespace tarvel::online
