// The tournament lobby window over the game's HTTP client and the real tarvel-services: the seat
// buttons of tables in every state, the player's own seat, "My results", the server message, and the
// refusal to close while a seat is held; English and Russian. With TARVEL_SHOTS=DIR set it writes the
// window's pictures there.
#include "windows/tournament_lobby_window.h"

#include <QFontMetrics>
#include <QProcess>

#include "online/http/service_client.h"
#include "online/reply_rules.h"
#include "server_process.h"
#include "settings/text_rows.h"
#include "tests/support/window_shot.h"
#include "tests/windows/club_windows_fixture.h"

namespace tarvel {
namespace {

using online::Request;
using test::Shot;

class LobbyWindow : public ServerProcess {
 protected:
  void SetUp() override {
    ServerProcess::SetUp();
    Admin({"tournament", "on"});
    Admin({"message", "Spring_cup_on_Sunday"});
    const char* nicks[] = {"Anna", "Boris", "Vera", "Gleb", "Dmitry", "Me"};
    for (const char* nick : nicks)
      ASSERT_EQ(
          online::ReadMarker(Post(Request::Register, {nick, "secret1", "Omsk", "Russia", "1-001", "M", "a@b",
                                                      "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                                 .body),
          online::Marker::Ok);
    // Table 1 full, table 2 with two players, table 3 with one.
    const std::pair<int, const char*> seats[] = {
        {1, "Anna"}, {1, "Boris"}, {1, "Vera"}, {1, "Gleb"}, {2, "Dmitry"}};
    int seat[11] = {};
    for (const auto& [table, nick] : seats) {
      online::CommandParams params;
      params.seat = ++seat[table];
      ASSERT_EQ(online::ReadMarker(Post(Request::SeatChange,
                                        {"16", std::to_string(table), "1", nick, "0", "0", "0", "Russia",
                                         "Omsk", "M", "127.0.0.1", "secret1"},
                                        params)
                                       .body),
                online::Marker::Ok);
    }
  }
  void Admin(const QStringList& args) {
    QProcess admin;
    admin.start(TARVEL_SERVICES, QStringList{"--data", dir_.path(), "admin"} + args);
    ASSERT_TRUE(admin.waitForFinished(30000));
  }

  Options options;
  TextTable texts{options};
  test::BuildPictures pictures;
  std::vector<std::string> sounds;
  online::ServiceClient http{[this](online::Service s) {
    const auto path = online::ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  }};
};

TEST_F(LobbyWindow, ShowsEveryTableAndTheOwnSeatInEnglishAndRussian) {
  for (int language : {0, 1}) {
    options.Language = language;
    WindowContext context{options, texts, pictures, std::filesystem::temp_directory_path(),
                          [this](const std::string& name, bool) { sounds.push_back(name); }};
    online::KexClient own;
    own.Nick = "Me";
    own.City = "Omsk";
    own.IP = "127.0.0.1";
    tournament::Lobby lobby(http, own, "secret1");
    TournamentLobbyWindow window(context, lobby);
    const QString take = context.Tr(text_row::kTakeThePlace), free = context.Tr(text_row::kFreeSeat);
    EXPECT_EQ(window.SeatCaption(1, 1), "Anna : 0");
    EXPECT_FALSE(window.SeatEnabled(1, 4));
    EXPECT_EQ(window.SeatCaption(2, 2), take);
    EXPECT_TRUE(window.SeatEnabled(2, 2));
    EXPECT_EQ(window.SeatCaption(2, 3), free);
    EXPECT_EQ(window.SeatCaption(5, 1), take);
    EXPECT_FALSE(window.SeatEnabled(5, 2));
    EXPECT_EQ(window.MessageText(), "Spring cup on Sunday");
    EXPECT_EQ(window.ResultLine(0), context.Tr(text_row::kPassportNick).trimmed() + ": Me");
    EXPECT_TRUE(window.RefreshEnabled());
    // Every caption fits its seat, "Take the place of" included.
    for (const TKexCardsButton* seat : window.findChildren<TKexCardsButton*>(QStringLiteral("seat")))
      EXPECT_LE(QFontMetrics(seat->font()).horizontalAdvance(seat->text()), seat->width() - 8)
          << seat->text().toStdString() << " in language " << language;
    Shot(window, QString("lobby-%1").arg(language));

    // Taking seat 2 of table 2: "Log off" there, every other seat and the lobby's buttons locked.
    window.PressSeat(2, 2);
    EXPECT_EQ(window.SeatCaption(2, 2), context.Tr(text_row::kLogOff));
    EXPECT_TRUE(window.SeatEnabled(2, 2));
    EXPECT_EQ(window.SeatCaption(2, 3), take);
    EXPECT_FALSE(window.SeatEnabled(2, 3));
    EXPECT_FALSE(window.SeatEnabled(5, 1));
    EXPECT_FALSE(window.RefreshEnabled());
    Shot(window, QString("lobby-seated-%1").arg(language));
    window.show();
    window.reject();  // refused while the seat is held
    EXPECT_TRUE(window.isVisible());
    window.PressSeat(2, 2);  // "Log off"
    EXPECT_EQ(window.SeatCaption(2, 2), take);
    EXPECT_TRUE(window.RefreshEnabled());
    window.reject();
    EXPECT_FALSE(window.isVisible());
  }
  // With the tournament off every seat shows "Server Off", in the language last chosen (Russian).
  Admin({"tournament", "off"});
  WindowContext context{options, texts, pictures, std::filesystem::temp_directory_path(), nullptr};
  online::KexClient own;
  own.Nick = "Me";
  tournament::Lobby lobby(http, own, "secret1");
  TournamentLobbyWindow window(context, lobby);
  EXPECT_EQ(window.SeatCaption(3, 1), "Сервер выключен");
  EXPECT_FALSE(window.SeatEnabled(3, 1));
  Shot(window, "lobby-off");
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace tarvel
