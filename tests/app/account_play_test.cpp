// The online account end to end, against the real tarvel-services on loopback: an account made and
// logged in through the account window's own controls, remembered across a restart, and rated games
// played through the table, charged before and settled after, also when the server goes away between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/autoplay.h"
#include "app/dialogs.h"
#include "online/account_requests.h"
#include "settings/address_cipher.h"
#include "settings/cp1251.h"
#include "settings/file_bytes.h"
#include "settings/text_rows.h"
#include "table/library_pictures.h"
#include "tests/app/program_dir_fixture.h"
#include "tests/server/server_process.h"
#include "tests/support/wait_for.h"
#include "windows/account_window.h"

namespace tarvel {
namespace {

// Each test talks to a live server process. The fixture holds the options, club state and program
// directory that every MainWindow it builds shares, and records each message and question those
// windows raise.
class AccountPlayTest : public ServerProcess {
 protected:
  // The base SetUp runs first, because Url reads the running server's address. Sound, flying cards
  // and speed are set before any window reads the options.
  void SetUp() override {
    ServerProcess::SetUp();
    options_.SoundOn = false;
    options_.FlyCards = false;
    options_.Speed = 6;
    PointAtServer();
  }
  // Url reflects the server's current port, so this must run again whenever the server is
  // restarted. The address is stored enciphered, as the options keep it.
  void PointAtServer() { options_.AccountServiceAddress = EncipherAddress(Url("accounts").toStdString()); }

  // Every message is recorded. Every question is recorded and answered by answer_, or with false
  // when answer_ is empty.
  std::unique_ptr<MainWindow> NewWindow() {
    auto w = std::make_unique<MainWindow>(options_, club_, dir_.path, std::make_unique<DrawnPictures>());
    w->Presenter().firstMoveAnswer = 4;
    w->dialogs.message = [this](const QString& text) { messages_.push_back(text); };
    w->dialogs.ask = [this](const QString& text) {
      questions_.push_back(text);
      return answer_ ? answer_() : false;
    };
    return w;
  }

  struct Window {
    WindowContext context;
    TFormAccount form;
    std::vector<QString> shown;
    // Builds the account window from the main window's own parts. Its message box is replaced by a
    // recorder, and every confirmation it asks is answered yes.
    Window(MainWindow& w)
        : context{w.Opts(), w.Texts(), w.Pictures(), w.ProgramDir(), {}},
          form(context, w.Account().Account(), w.Account().Services(), w.Account().KexUserFile(), &w) {
      form.showMessage = [this](QMessageBox::Icon, const QString& text) { shown.push_back(text); };
      form.ask = [](const QString&) { return true; };
      // As the program opens it (app/dialogs.cpp): the menu's star follows the state.
      form.stateChanged = [&w] { w.AccountStateChanged(); };
      // Refresh followed by Settle makes the constructor return only once every read has been
      // answered.
      form.Refresh();
      Settle();
    }
    // The window's reads run without holding it; a check of what it shows waits for their answers.
    void Settle() {
      // Polls until no read is pending; a timeout is recorded as a failed expectation.
      EXPECT_TRUE(test::WaitFor([this] { return form.RefreshWaiting() == 0; }));
    }
    template <typename T>
    T* Child(const char* name) {
      // Looks the child up by its object name; a missing name fails the expectation.
      T* child = form.findChild<T*>(QString::fromLatin1(name));
      EXPECT_TRUE(child) << name;
      return child;
    }
    void Type(const char* entry, const QString& text) { TypeInto(Child<QLineEdit>(entry), text); }
    // Settling after each click lets the next check see the answers the click triggered.
    void Click(const char* button) {
      Child<QAbstractButton>(button)->click();
      Settle();
    }
    bool Enabled(const char* button) { return Child<QAbstractButton>(button)->isEnabled(); }
    // The last text the window showed, or an empty string if it showed none.
    QString Last() const { return shown.empty() ? QString() : shown.back(); }
  };

  // The text row in the options' current language, converted from UTF-8.
  QString Tr(int row) const { return QString::fromUtf8(Text(row, options_.Language).data()); }

  // A separate client, sent straight to the accounts service, reads the results as the server
  // stores them, apart from the window's state.
  online::TKexGame ServerResults(const std::string& nick, const std::string& pw) {
    online::ServiceClient client([this](online::Service) { return Url("accounts").toStdString(); });
    const auto read = online::RequestResults(client, nick, pw);
    EXPECT_TRUE(read.done);
    return read.value;
  }

  // Plays the rated game's three deals through the table and leaves it; the game's score.
  int PlayRatedGame(MainWindow& w) {
    // The step timer is stopped so that only AutoplayStep advances the game while the test drives
    // it.
    w.StepTimer().stop();
    EXPECT_EQ(w.Screen().RatedMark(), Tr(text_row::kRatedGame)) << "the table shows that the game is rated";
    EXPECT_TRUE(w.Screen().HintButton()->isHidden()) << "a rated game is played without hints";
    DealRandom random(7);
    int deals = 0;
    // A deal is counted when DealShown turns from false to true. At most 30000 steps are tried.
    for (int step = 0; step < 30000 && deals < 3; ++step) {
      const bool wasOver = w.GameOf().st.DealShown;
      const std::string fault = AutoplayStep(w, random);
      EXPECT_EQ(fault, "") << step;
      // On a fault the game is abandoned with score 0; the failure is already recorded.
      if (!fault.empty()) return 0;
      w.StepTimer().stop();
      // After the first and second deals the exit button must be disabled, and the main button
      // starts the next deal. After the third deal nothing is clicked.
      if (!wasOver && w.GameOf().st.DealShown && ++deals < 3) {
        EXPECT_FALSE(w.Screen().ExitButton()->isEnabled())
            << "a rated game is left only after its third deal";
        w.Screen().MainButton()->click();
        w.StepTimer().stop();
      }
    }
    EXPECT_EQ(deals, 3);
    EXPECT_FALSE(w.Screen().MainButton()->isEnabled()) << "no fourth deal in a rated game";
    // The score is read before leaving the table. messages_ is cleared so that Summary sees only
    // what leaving produces.
    const int score = SeriesScore(w.GameOf().st);
    messages_.clear();
    w.Screen().ExitButton()->click();
    return score;
  }
  // The summary the player is shown when a rated game ends: the first message after leaving the table.
  QString Summary() const { return messages_.empty() ? QString() : messages_.front(); }
  QString Points(int p) const { return Tr(text_row::kRatedGameOver).arg(p); }
  // The rating and the change are written with five decimals. A positive change gets a leading
  // plus, and a negative one keeps its own minus.
  QString Moved(const char* before, double after, double change) const {
    return Tr(text_row::kRatingMoved)
        .arg(QString::fromLatin1(before), QString::number(after, 'f', 5),
             (change > 0 ? QStringLiteral("+") : QString()) + QString::number(change, 'f', 5));
  }

  // Sets the nick, password and state directly with no request, so the account must already exist
  // on the server.
  void LogIn(MainWindow& w, const std::string& nick, const std::string& pw, online::AccountState state) {
    online::TKexUser& u = w.Account().Account().User;
    u.Nick = nick;
    u.Pw = pw;
    w.Account().Account().State = state;
  }

  Options options_;
  ClubState club_;
  ProgramDirFixture dir_{"program"};
  std::vector<QString> messages_, questions_;
  // Answers every question the windows ask; when empty, every question gets false.
  std::function<bool()> answer_;
};

TEST_F(AccountPlayTest, MadeLoggedOutLoggedInAndRememberedAcrossARestart) {
  auto w = NewWindow();
  {
    Window win(*w);
    // The keys each entry refuses; grades of what stays.
    win.Type("nick", QStringLiteral("Иван"));
    EXPECT_EQ(win.Child<QLineEdit>("nick")->text(), QStringLiteral("Иван"))
        << "letters pass, the grade refuses";
    EXPECT_EQ(win.Child<QLabel>("nickMark")->text(), QStringLiteral("✘"));
    win.Type("password", QStringLiteral("пароль12 34"));
    EXPECT_EQ(win.Child<QLineEdit>("password")->text(), QStringLiteral("1234"));
    win.Type("city", QStringLiteral("Тверь"));
    EXPECT_EQ(win.Child<QLabel>("cityMark")->text(), QStringLiteral("✔"));
    win.Type("email", QStringLiteral("@ivan.ru"));
    EXPECT_EQ(win.Child<QLabel>("emailMark")->text(), QStringLiteral("✘"));
    // Create stays disabled while any grade shows a refusal.
    EXPECT_FALSE(win.Enabled("create"));
    win.Type("nick", QStringLiteral("Ivan_77"));
    win.Type("password", QStringLiteral("pw1234"));
    win.Type("email", QStringLiteral("ivan@tver.ru"));
    EXPECT_TRUE(win.Enabled("create"));
    win.Child<QComboBox>("continent")->setCurrentIndex(1);
    // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand, as a user's
    // choice would.
    emit win.Child<QComboBox>("continent")->activated(1);
    win.Child<QComboBox>("country")->setCurrentIndex(15);  // India

    // Creating logs in at once; the menu's accountState is 2 when logged in and 1 when logged out.
    // Continent 1 with country 15 is stored as "2-015".
    win.Click("create");
    EXPECT_EQ(win.Last(), Tr(text_row::kAccountCreated));
    EXPECT_EQ(w->Account().Account().State, online::AccountState::LoggedIn);
    EXPECT_EQ(w->Menu().accountState, 2);
    EXPECT_EQ(w->Account().Account().User.Country2, "2-015");
    EXPECT_EQ(w->Account().Account().User.Country1, "India");
    EXPECT_EQ(win.Child<QLabel>("clubSize")->text(), Tr(text_row::kClubMembers) + "1");
    EXPECT_EQ(win.Child<QLabel>("result0")->text(), "0");
    EXPECT_FALSE(win.Enabled("create"));

    // Signed out, the same nick cannot be made again; a wrong password does not log in.
    win.Click("logIn");
    EXPECT_EQ(w->Account().Account().State, online::AccountState::LoggedOut);
    EXPECT_EQ(w->Menu().accountState, 1);
    win.Click("create");
    EXPECT_EQ(win.Last(), Tr(text_row::kNickTaken));
    EXPECT_EQ(w->Account().Account().State, online::AccountState::LoggedOut);
    // The refused create leaves the registration date at "00.00.0000".
    EXPECT_EQ(w->Account().Account().User.DateR, "00.00.0000");
    win.Type("password", QStringLiteral("wrong99"));
    win.Click("logIn");
    EXPECT_EQ(win.Last(), Tr(text_row::kLoginFailed));
    EXPECT_EQ(w->Account().Account().State, online::AccountState::LoggedOut);

    win.Type("password", QStringLiteral("pw1234"));
    win.Click("logIn");
    EXPECT_EQ(w->Account().Account().State, online::AccountState::LoggedIn);
    // After logging in, the city is held in CP1251.
    EXPECT_EQ(w->Account().Account().User.City, Utf8ToCp1251("Тверь"));
    // Save writes KexUser.kex one directory above the program directory, which is checked right
    // after.
    win.Click("save");
  }
  const std::filesystem::path file = dir_.path.parent_path() / "KexUser.kex";
  ASSERT_TRUE(std::filesystem::exists(file));

  // The next start logs in from the file.
  w.reset();
  auto again = NewWindow();
  EXPECT_EQ(again->Account().Account().State, online::AccountState::LoggedOut);
  again->LogInSavedAccount();
  EXPECT_EQ(again->Account().Account().State, online::AccountState::LoggedIn);
  EXPECT_EQ(again->Menu().accountState, 2);
  EXPECT_EQ(again->Account().Account().User.Country2, "2-015");
  // The menu's statistics display: the balance and the club's size.
  EXPECT_EQ(again->Account().StatsValue(6), "0");
  EXPECT_EQ(again->Account().StatsValue(7), "1");
  EXPECT_FALSE(again->Account().StatsValue(1));

  // A file with another first line is passed over; "Delete" removes the file.
  {
    // Everything before the first '\r' is replaced by another header, and the rest of the file is
    // kept unchanged.
    std::string text = *ReadFileBytes(file, 4096);
    std::ofstream(file, std::ios::binary) << "Kex User File!" << text.substr(text.find('\r'));
    auto third = NewWindow();
    third->LogInSavedAccount();
    EXPECT_EQ(third->Account().Account().State, online::AccountState::LoggedOut);
  }
  {
    Window win(*again);
    win.Click("delete");
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(AccountPlayTest, ContactPageAndTransferMessages) {
  // Both accounts are registered through the server directly, bypassing the window.
  for (const char* nick : {"Page_1", "Other_1"})
    Post(online::Request::Register, {nick, "pw1234", "Tver", "Russia", "1-001", "M", "a@b.ru", "13.12.2026",
                                     "xxx", "xxx", "xxx", "0", "0", "0"});
  auto w = NewWindow();
  LogIn(*w, "Page_1", "pw1234", online::AccountState::LoggedIn);
  Window win(*w);
  win.Type("contact2", QStringLiteral("Играю по вечерам"));
  win.Type("contact5", QStringLiteral("example.org"));
  win.Click("saveContact");
  // The saved page is read back through a separate client. About comes back in CP1251.
  online::ServiceClient client([this](online::Service) { return Url("accounts").toStdString(); });
  const auto page = online::RequestContactPage(client, "Page_1");
  ASSERT_TRUE(page.done);
  EXPECT_EQ(page.value.About, Utf8ToCp1251("Играю по вечерам"));
  EXPECT_EQ(page.value.WebSite, "example.org");

  // The balance is 0: every transfer is refused before any request, the right message shown.
  win.Type("recipient", QStringLiteral("Other_1"));
  // The request count is taken before the transfers; an unchanged count afterwards shows that both
  // refusals happen without any request. No amount gives kEmptyTransfer, and 5 against a balance
  // of 0 gives kNotEnoughKexs.
  const std::uint64_t sent = w->Account().Services().RequestsSent();
  win.Click("transfer");
  EXPECT_EQ(win.Last(), Tr(text_row::kEmptyTransfer));
  win.Child<QSpinBox>("amount")->setValue(5);
  win.Click("transfer");
  EXPECT_EQ(win.Last(), Tr(text_row::kNotEnoughKexs));
  EXPECT_EQ(w->Account().Services().RequestsSent(), sent);
}

TEST_F(AccountPlayTest, TheWindowFillsAsTheAnswersComeAndShowsEachFailedRead) {
  Post(online::Request::Register, {"Reader_1", "pw1234", "Tver", "Russia", "1-001", "M", "a@b.ru",
                                   "13.12.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
  auto w = NewWindow();
  LogIn(*w, "Reader_1", "pw1234", online::AccountState::LoggedIn);
  Window win(*w);
  // Every read goes out at once and the call returns before any answer.
  win.form.Refresh();
  EXPECT_EQ(win.form.RefreshWaiting(), 5) << "top ten, club size, results, own page, balance";
  EXPECT_FALSE(w->Account().Services().Busy()) << "nothing holds the window";
  win.Settle();
  EXPECT_EQ(win.Child<QLabel>("clubSize")->text(), Tr(text_row::kClubMembers) + "1");
  EXPECT_EQ(win.Child<QLabel>("result0")->text(), "0");
  EXPECT_EQ(win.Child<QLabel>("balance")->text(), Tr(text_row::kKexs) + ": 0");

  // The services go away: each part shows that its read failed, and the window stays usable.
  server_.kill();
  server_.waitForFinished(10000);
  win.form.Refresh();
  win.Settle();
  const QString noConnect = win.form.Context().Own(WindowText::NoConnect);
  EXPECT_EQ(win.Child<QLabel>("clubSize")->text(), Tr(text_row::kClubMembers) + noConnect);
  EXPECT_EQ(win.Child<QLabel>("result0")->text(), noConnect);
  EXPECT_EQ(win.Child<QLabel>("balance")->text(), Tr(text_row::kKexs) + ": " + noConnect);
}

TEST_F(AccountPlayTest, ARatedGameIsChargedPlayedThroughTheTableAndSettled) {
  Post(online::Request::Register, {"Rated_1", "pw1234", "Tver", "Russia", "1-001", "M", "a@b.ru",
                                   "13.12.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
  auto w = NewWindow();
  LogIn(*w, "Rated_1", "pw1234", online::AccountState::Rated);
  // Starting the series charges the game at once, so the server already shows Kon 3 and rating
  // -9.9 before any deal is played.
  ASSERT_TRUE(w->StartRatedSeries());
  EXPECT_TRUE(w->GameOf().ratedOnline);
  EXPECT_EQ(w->GameOf().userName, "Rated_1");
  const online::TKexGame charged = ServerResults("Rated_1", "pw1234");
  EXPECT_EQ(charged.Kon, 3);
  EXPECT_EQ(online::RequestReal(charged.Rating), online::RequestReal(-9.9));

  const int p = PlayRatedGame(*w);
  EXPECT_FALSE(w->GameOf().st.GameComplete);
  EXPECT_TRUE(questions_.empty());
  const online::TKexGame settled = ServerResults("Rated_1", "pw1234");
  EXPECT_EQ(settled.Kon, 3);
  // With k = 3, r = -10 + 0.1 = -9.9, which is the charged rating. Then r - k/30 = -10 and k times
  // that is -30, so the numerator is 30 - 30 + p. The expected rating is therefore 0.1 + p/3.
  const double k = 3, r = -30.0 / 3 + 3 / 30.0;
  EXPECT_EQ(online::RequestReal(settled.Rating),
            online::RequestReal(k / 30 + (30 + k * (r - k / 30) + p) / k));
  EXPECT_EQ(settled.KonL, 3);
  EXPECT_EQ(settled.Score, p);
  // The account started at rating 0, so the change shown equals the settled rating. The summary
  // ends with the cycle's deal count, 3.
  EXPECT_EQ(Summary(), Points(p) + "\n" + Moved("0.00000", settled.Rating, settled.Rating) + "\n" +
                           Tr(text_row::kRatedCycleDeals).arg(3));
  EXPECT_TRUE(w->Menu().MenuShown());
  EXPECT_FALSE(w->GameOf().ratedOnline);
  // The next game, a local one, carries no mark.
  w->StartSeries();
  w->StepTimer().stop();
  EXPECT_EQ(w->Screen().RatedMark(), "");
  EXPECT_EQ(club_.Deals, 0) << "the club's counters are not the account's";
}

TEST_F(AccountPlayTest, ServerGoneBetweenChargeAndSettlementAsksToRepeat) {
  Post(online::Request::Register, {"Rated_2", "pw1234", "Tver", "Russia", "1-001", "M", "a@b.ru",
                                   "13.12.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
  // A cycle about to complete: 27 deals of it are behind.
  online::TKexGame start;
  // These results are posted as the account's state before the charge: 27 deals of the cycle
  // played, rating 1.5, score 40 and best 10.
  start.Kon = 27;
  start.KonL = 27;
  start.Rating = 1.5;
  start.Score = 40;
  start.Best = 10;
  ASSERT_EQ(Post(online::Request::SaveResults,
                 {"Rated_2", "pw1234", "27", "10", "1.5", "0", "27", "40", "0", ""}, {})
                .body,
            "ok");
  auto w = NewWindow();
  LogIn(*w, "Rated_2", "pw1234", online::AccountState::Rated);
  ASSERT_TRUE(w->StartRatedSeries());

  // The server dies after the charge and before any deal, so settling fails at the end of the
  // game.
  server_.kill();
  server_.waitForFinished(10000);
  int asked = 0;
  // The first question restarts the server and points the options at its new address; answering
  // true makes the settlement repeat. Any later question would be answered true with no restart.
  answer_ = [&] {
    if (++asked == 1) {
      // The server comes back (on another port) before the player says Yes.
      Start();
      PointAtServer();
    }
    return true;
  };
  const int p = PlayRatedGame(*w);
  EXPECT_TRUE(w->GameOf().st.GameComplete) << "the table counts the account's cycle";
  // Exactly one question means the single repeat reached the restarted server.
  ASSERT_EQ(asked, 1);
  EXPECT_EQ(questions_[0], Tr(text_row::kCouldNotConnect) + "\n\r" + Tr(text_row::kRepeat));
  const online::TKexGame settled = ServerResults("Rated_2", "pw1234");
  // With k = 30, r = (27 × 0.6 - 30)/30 + 1 = (16.2 - 30)/30 + 1 = 0.54. Then r - 1 = -0.46, times
  // 30 gives -13.8, so the numerator is 16.2 + p. The expected rating is 1 + (16.2 + p)/30 = 1.54
  // + p/30.
  const double k = 30, r = (27 * (1.5 - 27 / 30.0) - 30) / 30 + 30 / 30.0;
  EXPECT_EQ(settled.Kon, 30);
  EXPECT_EQ(online::RequestReal(settled.Rating),
            online::RequestReal(k / 30 + (30 + k * (r - k / 30) + p) / k));
  // The completed cycle resets KonL and Score to 0 and counts one session. Best keeps the larger
  // of 10 and the cycle's total, 40 + p.
  EXPECT_EQ(settled.KonL, 0) << "the cycle is complete";
  EXPECT_EQ(settled.Score, 0);
  EXPECT_EQ(settled.Sessions, 1);
  EXPECT_EQ(settled.Best, std::max(10, 40 + p));
  // The summary: from the rating before the charge to the settled one; the completed cycle has no count.
  EXPECT_EQ(Summary(), Points(p) + "\n" + Moved("1.50000", settled.Rating, settled.Rating - 1.5));
}

// When the player gives up sending the result, the summary says that the game stays counted as charged.
TEST_F(AccountPlayTest, ARatedGameWhoseResultIsNotSentSaysSo) {
  Post(online::Request::Register, {"Rated_3", "pw1234", "Tver", "Russia", "1-001", "M", "a@b.ru",
                                   "13.12.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
  // Language 1 selects the Russian rows, as the summary's opening check below confirms.
  options_.Language = 1;
  auto w = NewWindow();
  LogIn(*w, "Rated_3", "pw1234", online::AccountState::Rated);
  ASSERT_TRUE(w->StartRatedSeries());
  server_.kill();
  server_.waitForFinished(10000);
  // The player refuses to repeat, so one question is asked and the result stays unsent.
  answer_ = [] { return false; };
  const int p = PlayRatedGame(*w);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(Summary(), Points(p) + "\n" + Tr(text_row::kRatedResultNotSent));
  EXPECT_TRUE(Summary().startsWith(QStringLiteral("Игра на рейтинг окончена")));
}

TEST_F(AccountPlayTest, NoGameWhenTheChargeCannotBeMade) {
  auto w = NewWindow();
  // The server is gone before the charge. The start fails with one message, the account falls back
  // to logged out, and the table is never shown.
  LogIn(*w, "Nobody_1", "pw1234", online::AccountState::Rated);
  server_.kill();
  server_.waitForFinished(10000);
  EXPECT_FALSE(w->StartRatedSeries());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], Tr(text_row::kCouldNotConnect));
  EXPECT_EQ(w->Account().Account().State, online::AccountState::LoggedOut);
  EXPECT_EQ(w->Menu().accountState, 1);
  EXPECT_FALSE(w->Screen().isVisible());
}

}  // namespace
}  // namespace tarvel

#include "app/online_club.h"
#include "online/club_requests.h"

namespace tarvel {
namespace {

// Nine rated games played through the requests before the window plays the tenth take more requests than
// the default rate of one address allows.
class AccountCycleTest : public AccountPlayTest {
 protected:
  // The test constructor runs before SetUp starts the server, so the extra argument reaches the
  // server process.
  AccountCycleTest() { extra_args_ = {"--rate-limit", "0"}; }
};

TEST_F(AccountCycleTest, ARatedGameThatCompletesTheCycleGoesToTheAccountTableWithItsReward) {
  Post(online::Request::Register, {"Cycler", "pw1234", "Tver", "Russia", "1-001", "M", "a@b.ru", "13.12.2026",
                                   "xxx", "xxx", "xxx", "0", "0", "0"});
  // Each service is reached at its own path on the same server.
  online::ServiceClient client([this](online::Service s) {
    const auto path = online::ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  });
  // Nine rated games of the cycle behind, charged and settled as the game does it (the server rewards
  // only a cycle it saw), each won 3 to 0: three more deals leave the cycle's score above zero.
  online::TKexUser cycler;
  cycler.Nick = "Cycler";
  cycler.Pw = "pw1234";
  // Each of the nine games is charged and then settled at once through the requests, so the server
  // saw the whole cycle.
  for (int game = 0; game < 9; ++game) {
    const auto charged = online::ChargeInAdvance(client, cycler, {});
    ASSERT_TRUE(charged);
    online::TKexGame local = *charged;
    std::optional<online::TKexGame> pending;
    ASSERT_TRUE(online::SettleRatedGame(client, cycler, local, 30, local.Score + 30, pending));
  }
  // The records service address is set before the window is built, so the cycle's end can reach
  // the account table.
  options_.RecordsServiceAddress = EncipherAddress(Url("records").toStdString());

  auto w = NewWindow();
  LogIn(*w, "Cycler", "pw1234", online::AccountState::Rated);
  w->Account().Account().User.City = "Tver";  // as the log-in reads it
  WindowContext context{w->Opts(), w->Texts(), w->Pictures(), w->ProgramDir(), {}};
  w->SetOnlineClub(std::make_unique<OnlineClub>(context, w->Account().Services(), w->Account().Services(),
                                                w->ProgramDir().parent_path(), w.get()));
  std::vector<EndGameWindow> ends;
  w->dialogs.endGame = [&ends](const EndGameWindow& window) { ends.push_back(window); };
  ASSERT_TRUE(w->StartRatedSeries());
  const int p = PlayRatedGame(*w);

  const online::TKexGame settled = ServerResults("Cycler", "pw1234");
  EXPECT_EQ(settled.KonL, 0) << "the cycle is complete";
  EXPECT_EQ(settled.Sessions, 1);
  const auto rows = online::RequestRecordList(client, online::kAccountTable);
  ASSERT_TRUE(rows.done);
  EXPECT_EQ(rows.value[1].Nick, "Cycler");
  // Nine earlier games at 30 each make 270, plus this game's p.
  EXPECT_EQ(rows.value[1].Score, 270 + p);
  EXPECT_EQ(online::RequestBalance(client, "Cycler").value, 25) << "place 1 earns 25 Kexs";
  // The window read the balance again after the reward, so the local account also shows 25.
  EXPECT_EQ(w->Account().Account().User.R04, 25) << "the balance is read again";
  ASSERT_FALSE(ends.empty());
  ASSERT_TRUE(ends.back().Reward);
  EXPECT_TRUE(questions_.empty());
}

}  // namespace
}  // namespace tarvel

#include "windows/record_send_window.h"

namespace tarvel {
namespace {

TEST_F(AccountPlayTest, ALocalCycleEndsInTheSendWindowAndReachesTheWorldTopTen) {
  options_.RecordsServiceAddress = EncipherAddress(Url("records").toStdString());
  options_.TopTenAvailable = true;
  options_.PlayerName = "Anna";
  options_.TopTenNick = "Anna_T";
  // A club member three deals before the end of his cycle.
  club_.Slot = 1;
  club_.Name = "Anna";
  club_.Deals = 27;
  club_.Score = 100;
  auto w = NewWindow();
  WindowContext context{w->Opts(), w->Texts(), w->Pictures(), w->ProgramDir(), {}};
  auto club = std::make_unique<OnlineClub>(context, w->Account().Services(), w->Account().Services(),
                                           w->ProgramDir().parent_path(), w.get());
  int sentPlace = 0;
  // Takes the place of showing the dialog: the dialog must be the send window, its send button is
  // clicked, and the place it reports is kept.
  club->run = [&sentPlace](QDialog& window) {
    auto* send = dynamic_cast<TFormRecordSend*>(&window);
    ASSERT_TRUE(send) << "the send window follows the end of the cycle";
    send->SendButton()->click();
    sentPlace = send->Place();
  };
  w->SetOnlineClub(std::move(club));
  w->dialogs.endGame = [](const EndGameWindow&) {};
  w->show();
  w->StartSeries();
  w->StepTimer().stop();
  DealRandom random(3);
  int deals = 0;
  for (int step = 0; step < 30000 && deals < 3; ++step) {
    const bool wasOver = w->GameOf().st.DealShown;
    ASSERT_EQ(AutoplayStep(*w, random), "") << step;
    w->StepTimer().stop();
    if (!wasOver && w->GameOf().st.DealShown && ++deals < 3) {
      w->Screen().MainButton()->click();
      w->StepTimer().stop();
    }
  }
  ASSERT_EQ(deals, 3);
  // The score is the cycle's score at the start plus this series, read before leaving the table.
  const int score = w->GameOf().st.ScoreAtStart + SeriesScore(w->GameOf().st);
  w->Screen().ExitButton()->click();
  EXPECT_EQ(sentPlace, 1);

  // Another player's World Top Ten shows it.
  online::ServiceClient other([this](online::Service s) {
    const auto path = online::ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  });
  const online::WorldTopTenView view = online::LoadWorldView(other, 3, {});
  ASSERT_EQ(view.Lines.size(), 1u);
  EXPECT_EQ(view.Lines[0].Nick, "Anna_T");
  // The score appears in the view as its decimal text.
  EXPECT_EQ(view.Lines[0].Score, std::to_string(score));
}

}  // namespace
}  // namespace tarvel
