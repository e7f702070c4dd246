// The online club as the player meets it: the menu's statistics and its news and chat checks, the chat
// between two players, the world statistics' like, the passport and the world top ten, all against the
// real tarvel-services on a loopback port.
#include "app/online_club.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "online/http/service_client.h"
#include "settings/address_cipher.h"
#include "settings/seen_files.h"
#include "table/menu_screen.h"
#include "table/window_scale.h"
#include "tests/server/server_process.h"
#include "tests/windows/club_windows_fixture.h"
#include "windows/chat_window.h"
#include "windows/news_window.h"
#include "windows/passport_window.h"
#include "windows/record_send_window.h"
#include "windows/world_stats_window.h"
#include "windows/world_top_ten_window.h"

namespace tarvel {
namespace {

// Fixture that starts the club windows and then a tarvel-services process, and stops them in the
// reverse order. ServiceUrl depends on Url, so every address is built only after both base SetUps
// have run.
class OnlineClubTest : public ServerProcessT<test::ClubWindows> {
 protected:
  void SetUp() override {
    test::ClubWindows::SetUp();
    ServerProcessT<test::ClubWindows>::SetUp();
    // The club keeps the records address enciphered, so the loopback URL is passed through
    // EncipherAddress before it is stored in the options.
    options.RecordsServiceAddress = EncipherAddress(ServiceUrl(online::Service::Records));
    options.ChatAvailable = true;
  }
  void TearDown() override {
    ServerProcessT<test::ClubWindows>::TearDown();
    test::ClubWindows::TearDown();
  }
  // Builds a service's full loopback URL from its path. The path comes as data and size and is
  // widened as Latin-1.
  std::string ServiceUrl(online::Service s) {
    const auto path = online::ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  }
  // Runs the services program's admin command on this test's data directory. It fails if the
  // program takes longer than 30 seconds or exits nonzero, and an ASSERT here returns only from
  // this helper.
  void Admin(const QStringList& args) {
    QProcess admin;
    admin.start(TARVEL_SERVICES, QStringList{"--data", dir_.path(), "admin"} + args);
    ASSERT_TRUE(admin.waitForFinished(30000));
    ASSERT_EQ(admin.exitCode(), 0);
  }

  // Every request resolves its service to the running loopback server. The same client is handed
  // to OnlineClub for both of its client parameters.
  online::ServiceClient client_{[this](online::Service s) { return ServiceUrl(s); }};
};

TEST_F(OnlineClubTest, TwoPlayersChatAndTheNewLinesAreMarked) {
  QTemporaryDir otherHome;
  const std::filesystem::path mine = Dir(), theirs = otherHome.path().toStdString();
  // The two players keep separate home directories, so each one has its own chat file and seen
  // count.
  OnlineClub me(Context(), client_, client_, mine, nullptr);
  online::ServiceClient otherClient([this](online::Service s) { return ServiceUrl(s); });
  OnlineClub other(Context(), otherClient, otherClient, theirs, nullptr);
  EXPECT_FALSE(me.ChatCheck());
  EXPECT_FALSE(other.ChatCheck());

  // I open the chat and send a line through the window's own entry.
  options.TopTenNick = "Lena";
  options.TopTenCity = "Tver";
  // run takes the place of showing the dialog: the test drives the chat window through its own
  // widgets and returns.
  me.run = [](QDialog& window) {
    auto& chat = static_cast<TFormChat&>(window);
    ASSERT_TRUE(chat.Entry()->isEnabled());
    chat.Entry()->setText(QStringLiteral("Who plays tonight?"));
    chat.SendLine();
    EXPECT_FALSE(chat.Entry()->isEnabled()) << "closed until the next tick";
    // Row 1 holds the newest line. The stored text has its spaces and question mark turned into
    // underscores.
    EXPECT_EQ(chat.Rows()[1].R10, "Who_plays_tonight_");
    chat.ReenableTick();
    EXPECT_TRUE(chat.Entry()->isEnabled());
    chat.Entry()->setText(QStringLiteral("Anyone?"));
    // Pressing Return on the entry sends the line just as SendLine does.
    emit chat.Entry()->returnPressed();
    EXPECT_EQ(chat.Rows()[1].R10, "Anyone_");
  };
  me.OpenChat();
  // Both lines this player sent count as seen in his own file.
  EXPECT_EQ(LoadChatFile(mine).Seen, 2);

  // The other player's check finds it (a fresh chat file counts line 1 as seen); his window marks it.
  EXPECT_TRUE(other.ChatCheck());
  bool looked = false;
  other.run = [&looked](QDialog& window) {
    auto& chat = static_cast<TFormChat&>(window);
    EXPECT_TRUE(chat.MarkedNew(1));
    EXPECT_FALSE(chat.MarkedNew(2));
    EXPECT_EQ(chat.Rows()[1].Nick, "Lena");
    looked = true;
  };
  other.OpenChat();
  EXPECT_TRUE(looked);
  // Opening the window clears the chat flag.
  EXPECT_FALSE(other.ChatFlag());
  EXPECT_FALSE(other.ChatCheck()) << "seen once the window was open";

  // An invalid passport keeps the entry closed.
  options.TopTenCity = "X";
  // With the one-letter city the passport is invalid, so the entry stays disabled.
  me.run = [](QDialog& window) { EXPECT_FALSE(static_cast<TFormChat&>(window).Entry()->isEnabled()); };
  me.OpenChat();
}

TEST_F(OnlineClubTest, ChatOpensByItselfDuringASeriesWhenAsked) {
  OnlineClub me(Context(), client_, client_, Dir(), nullptr);
  me.ChatCheck();
  ASSERT_TRUE(SaveChatFile(Dir(), {0, false, true}));
  // Another player's chat line reaches the server through the records request, using the chat
  // table.
  online::RequestSubmitRecord(client_, online::kChatTable, {"Ivan", "1-001", "Tver", 'M'}, 1, "x", "hi");
  int opened = 0;
  me.run = [&opened](QDialog&) { ++opened; };
  // Ticks 1 to 89 make no chat request. The 90th tick finds the new line and opens the window.
  for (int tick = 1; tick <= 89; ++tick) me.Tick(false, true);
  EXPECT_EQ(opened, 0) << "the chat is checked only every 90th tick";
  me.Tick(false, true);
  EXPECT_EQ(opened, 1);
  // These are the two sounds the tick plays when it opens the chat by itself.
  EXPECT_EQ(sounds, std::vector<std::string>({"WToMenK", "WOpenFo"}));
}

TEST_F(OnlineClubTest, NewsPostedByTheAdministratorLightsTheNewsWithinThreeTicks) {
  OnlineClub me(Context(), client_, client_, Dir(), nullptr);
  // The news opens in a window of the game, on the page the server gives.
  QString opened, shown;
  // Records the address the news window loads and the page text it shows.
  me.run = [&](QDialog& window) {
    auto* news = dynamic_cast<NewsWindow*>(&window);
    ASSERT_NE(news, nullptr);
    opened = news->Address().toString();
    shown = news->PageText();
  };
  int redraws = 0;
  me.redrawIcons = [&redraws] { ++redraws; };
  EXPECT_FALSE(me.NewsCheck());
  Admin({"news", "The spring tournament opens on Monday"});
  // The line posted at 554 does not light the flag on the first two ticks. The third tick sets it
  // and redraws the icons.
  me.Tick(true, false);
  me.Tick(true, false);
  EXPECT_FALSE(me.NewsFlag());
  me.Tick(true, false);
  EXPECT_TRUE(me.NewsFlag());
  EXPECT_GE(redraws, 1);
  me.OpenNews();
  EXPECT_FALSE(me.NewsFlag());
  // The news address is the records address with its last four characters swapped for "news". The
  // prefix length is taken from the opened address itself.
  EXPECT_EQ(
      opened.toStdString(),
      ServiceUrl(online::Service::Records).substr(0, static_cast<std::size_t>(opened.size()) - 4) + "news");
  EXPECT_TRUE(shown.contains("The spring tournament opens on Monday")) << shown.toStdString();
  EXPECT_FALSE(me.NewsCheck()) << "read news stays read";

  // A club that set no address for its services has none for its news: the window says so.
  options.RecordsServiceAddress.clear();
  QString line;
  me.run = [&line](QDialog& window) { line = dynamic_cast<NewsWindow&>(window).StatusText(); };
  me.OpenNews();
  EXPECT_EQ(line, Context().Tr(text_row::kNoNewsAddress));
}

TEST_F(OnlineClubTest, MenuDisplayShowsWhatTheServerCounted) {
  OnlineClub me(Context(), client_, client_, Dir(), nullptr);
  // Two system records, 120 and 150, are sent, and after them three local series reports.
  online::RequestSubmitRecord(client_, online::kSystemTable, {"Vasya", "1-001", "Moscow", 'M'}, 120);
  online::RequestSubmitRecord(client_, online::kSystemTable, {"Olga", "1-046", "Kyiv", 'W'}, 150);
  online::RequestSeriesReport(client_, {online::SeriesKind::Local, 30, -12, true});
  online::RequestSeriesReport(client_, {online::SeriesKind::Local, 10, -3, false});
  online::RequestSeriesReport(client_, {online::SeriesKind::Local, 10, 5, false});
  EXPECT_EQ(me.StatsValue(1)->value, "67");
  EXPECT_EQ(me.StatsValue(2)->value, "50");
  const auto best = me.StatsValue(3);
  ASSERT_TRUE(best);
  // The best record shows its score, and the hint carries its holder's nick.
  EXPECT_EQ(best->value, "150");
  EXPECT_EQ(best->hintExtra, "Olga");
  // Once the server process is gone, the stats values come back empty rather than stale.
  server_.kill();
  server_.waitForFinished(10000);
  EXPECT_FALSE(me.StatsValue(1)) << "NO CONNECT only when the server is really gone";
  EXPECT_FALSE(me.StatsValue(3));
}

TEST_F(OnlineClubTest, AnIncognitoLikeAsksForANickFirst) {
  OnlineClub me(Context(), client_, client_, Dir(), nullptr);
  // A like that has not been sent leaves the like button enabled.
  options.LikeSent = false;
  int saved = 0;
  me.saveOptions = [&saved] { ++saved; };
  me.run = [this](QDialog& window) {
    auto& stats = static_cast<TFormWorldStats&>(window);
    ASSERT_TRUE(stats.LikeButton()->isEnabled());
    std::vector<QString> typed{QStringLiteral("a"), QStringLiteral("Маша")};
    // Gives the typed nicks in order and then nullopt. The one-letter "a" is refused, so Like has
    // to ask a second time.
    stats.askNick = [&typed]() -> std::optional<QString> {
      if (typed.empty()) return std::nullopt;
      QString next = typed.front();
      typed.erase(typed.begin());
      return next;
    };
    stats.Like();
    EXPECT_TRUE(typed.empty()) << "a one-letter nick is asked again";
    EXPECT_FALSE(stats.LikeButton()->isEnabled());
    EXPECT_EQ(stats.Lines()[2], Context().Tr(text_row::kNumberOfStarts + 2) + ": 1");
    EXPECT_EQ(stats.Lines()[3], Context().Tr(text_row::kNumberOfStarts + 3) + QStringLiteral(": Маша"));
  };
  me.OpenWorldStats();
  EXPECT_TRUE(options.LikeSent);
  EXPECT_EQ(options.TopTenNick, "\xCC\xE0\xF8\xE0");
  // The options are saved exactly once, after the like has been accepted.
  EXPECT_EQ(saved, 1);
}

TEST_F(OnlineClubTest, PassportAndWorldTopTen) {
  OnlineClub me(Context(), client_, client_, Dir(), nullptr);
  me.run = [this](QDialog& window) {
    auto& passport = static_cast<TFormPassport&>(window);
    // In Qt, setCurrentIndex does not emit activated, so the test emits it itself to stand in for
    // the user's choice.
    passport.Continents()->setCurrentIndex(1);
    emit passport.Continents()->activated(1);
    // Continent index 1 gives "2-000", and country index 15 under it then gives "2-015".
    EXPECT_EQ(options.TopTenCountry, "2-000");
    passport.Countries()->setCurrentIndex(15);
    emit passport.Countries()->activated(15);
    EXPECT_EQ(options.TopTenCountry, "2-015");
    EXPECT_EQ(passport.Countries()->currentText(), QStringLiteral("India"));
    passport.CityEntry()->setText(QStringLiteral("Д"));
    // Accepting with the one-letter city is refused, and the dialog stays open.
    passport.done(QDialog::Accepted);
    EXPECT_FALSE(passport.result() == QDialog::Accepted) << "cannot close with an invalid city";
    passport.CityEntry()->setText(QStringLiteral("Дели"));
  };
  me.OpenPassport();
  EXPECT_EQ(options.TopTenCity, "\xC4\xE5\xEB\xE8");

  // Three system records from the passport's country fill the top ten.
  for (const char* nick : {"Vasya", "Olga", "Petr"})
    online::RequestSubmitRecord(client_, online::kSystemTable, {nick, "2-015", "Delhi", 'M'}, 100);
  me.run = [](QDialog& window) {
    auto& top = static_cast<TFormWorldTopTen&>(window);
    EXPECT_EQ(top.View().Title, "WINDOWS. SCORE. GAMES IN CYCLE");
    ASSERT_EQ(top.View().Lines.size(), 3u) << "three records fill rows 1-3, the rest stay undrawn";
    EXPECT_EQ(top.View().Lines[0].Nick, "Vasya");
    EXPECT_EQ(top.View().Count, 3);
    // View 2 is reached and reports a connection, but it holds no lines.
    top.ShowView(2);
    EXPECT_TRUE(top.View().Connected);
    EXPECT_TRUE(top.View().Lines.empty());
  };
  me.OpenWorldTopTen(3);
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

TEST_F(OnlineClubTest, ALocalCycleIsSentOnceAndItsPlaceShown) {
  OnlineClub me(Context(), client_, client_, Dir(), nullptr);
  // Olga's 300 already stands above the 120 sent next, so the new record takes place 2.
  online::RequestSubmitRecord(client_, online::kSystemTable, {"Olga", "1-046", "Kyiv", 'W'}, 300);
  options.TopTenNick = "Vasya";
  bool sent = false;
  me.run = [&sent](QDialog& window) {
    auto& send = static_cast<TFormRecordSend&>(window);
    // The place stays 0 until the record has been sent.
    EXPECT_EQ(send.Place(), 0);
    send.Send();
    EXPECT_EQ(send.Place(), 2);
    // After a successful send the button is disabled, so the cycle cannot be sent twice.
    EXPECT_FALSE(send.SendButton()->isEnabled());
    sent = true;
  };
  me.OpenRecordSend(120);
  EXPECT_TRUE(sent);
  const auto rows = online::RequestRecordList(client_, online::kSystemTable);
  // The entry at index 2 of the server's list is the one the window showed as place 2.
  EXPECT_EQ(rows.value[2].Nick, "Vasya");
  EXPECT_EQ(rows.value[2].Score, 120);

  server_.kill();
  server_.waitForFinished(10000);
  me.run = [](QDialog& window) {
    auto& send = static_cast<TFormRecordSend&>(window);
    QString shown;
    send.showMessage = [&shown](QMessageBox::Icon, const QString& text) { shown = text; };
    send.Send();
    // When the send fails, the place is -1, a message is shown and the button stays enabled.
    EXPECT_EQ(send.Place(), -1);
    EXPECT_TRUE(send.SendButton()->isEnabled()) << "a failed send may be tried again";
    EXPECT_FALSE(shown.isEmpty());
  };
  me.OpenRecordSend(120);
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

TEST_F(OnlineClubTest, TheMenuSirensRunWhileTheirFlagIsSetAndLeadToNewsAndChat) {
  // Size 1 shows only the flagged siren. Size 5 has room on the shelf for both.
  for (const int size : {1, 5}) {
    options.WindowSize = size;
    MenuScreen menu(options, texts, pictures);
    const PixelSize client = ClientSizeFor(size);
    menu.resize(client.width, client.height);
    // The news is flagged and the chat is not, so only siren 0 runs at first.
    menu.newsCheck = [] { return true; };
    menu.chatCheck = [] { return false; };
    std::vector<QString> clicked;
    menu.linkClicked = [&clicked](const QString& picture) { clicked.push_back(picture); };
    menu.ShowMenu();
    const bool large = size == 5;  // the shelf holds both sirens; a smaller menu only the flagged one
    EXPECT_TRUE(menu.SirenShown(0)) << size;
    EXPECT_TRUE(menu.SirenRunning(0)) << size;
    EXPECT_EQ(menu.SirenShown(1), large) << size;
    EXPECT_FALSE(menu.SirenRunning(1)) << size;
    // Swapping the flags stops the news siren and starts the chat siren. At the small size the
    // news siren is also hidden.
    menu.SetOnlineFlags(false, true);
    EXPECT_EQ(menu.SirenShown(0), large) << size;
    EXPECT_FALSE(menu.SirenRunning(0)) << size;
    EXPECT_TRUE(menu.SirenRunning(1)) << size;
    auto* chatSiren = menu.findChild<QLabel*>(QStringLiteral("chatSiren"));
    ASSERT_TRUE(chatSiren);
    // Intersecting with the menu's rectangle leaves the geometry unchanged only if the siren lies
    // wholly inside the menu.
    const QRect inside = chatSiren->geometry().intersected(menu.rect());
    EXPECT_EQ(inside, chatSiren->geometry()) << "the siren lies inside the menu at size " << size;
    // The release point is in the siren label's own coordinates.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chatSiren, &release);
    // A click reports the siren's picture name to linkClicked.
    EXPECT_EQ(clicked, std::vector<QString>({QStringLiteral("GSirenaR")}));
  }
}

}  // namespace
}  // namespace tarvel

#include <QSqlDatabase>
#include <QSqlQuery>

#include "online/account_requests.h"

namespace tarvel {
namespace {

TEST_F(OnlineClubTest, TheTournamentViewShowsTheRankingsAndTheAccountsOwnPlace) {
  // Three accounts with the standings their tournament games left (written straight into the database).
  const struct {
    const char* nick;
    int score, kon, rating;
  } players[] = {{"Alpha", 50, 4, 1620}, {"Bravo", 30, 12, 1700}, {"Charlie", 10, 2, 1480}};
  // Each of the three accounts is registered through the service before any standings are written.
  for (const auto& p : players) {
    online::TKexUser u;
    u.Nick = p.nick;
    u.Pw = "pw1234";
    u.City = "Tver";
    u.EMail = "a@b.ru";
    u.DateR = "13.12.2026";
    ASSERT_EQ(online::RequestRegister(client_, u), online::RegisterOutcome::Created);
  }
  {
    // A named connection leaves the default connection untouched. The braces let db go out of
    // scope before removeDatabase, which Qt requires.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "standings-writer");
    db.setDatabaseName(dir_.filePath("tarvel-services.sqlite"));
    ASSERT_TRUE(db.open());
    for (const auto& p : players) {
      QSqlQuery q(db);
      q.prepare("INSERT INTO standings (nick, score, kon, rating) VALUES (?, ?, ?, ?)");
      q.addBindValue(p.nick);
      q.addBindValue(p.score);
      q.addBindValue(p.kon);
      q.addBindValue(p.rating);
      ASSERT_TRUE(q.exec());
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("standings-writer");

  OnlineClub me(Context(), client_, client_, Dir(), nullptr);
  // The account reported as logged in is Bravo, which marks the own place.
  me.account = [] { return std::pair<std::string, std::string>("Bravo", "Tver"); };
  me.run = [](QDialog& window) {
    auto& top = static_cast<TFormWorldTopTen&>(window);
    EXPECT_EQ(top.View().Title, "WINDOWS. ONLINE TOURNAMENT");
    ASSERT_EQ(top.View().Lines.size(), 3u);
    // By score the order is Alpha (50), Bravo (30), Charlie (10), so Bravo's own place is 2.
    EXPECT_EQ(top.View().Lines[0].Nick, "Alpha");
    EXPECT_EQ(top.View().OwnPlace, 2);
    // By rating, Bravo's 1700 comes first, so the own place becomes 1.
    top.ShowView(5, 'r');
    EXPECT_EQ(top.View().Lines[0].Nick, "Bravo");
    EXPECT_EQ(top.View().OwnPlace, 1);
    // By games, Bravo's 12 leads and Charlie's 2 comes last, at index 2.
    top.ShowView(5, 'k');
    EXPECT_EQ(top.View().Lines[2].Nick, "Charlie");
    EXPECT_EQ(top.View().OwnPlace, 1);
  };
  me.OpenWorldTopTen(5);
}

}  // namespace
}  // namespace tarvel
