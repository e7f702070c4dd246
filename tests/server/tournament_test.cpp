// The tournament's game servers of the real tarvel-services over loopback: four players register, take
// the four seats of a table through the tournament service and connect to the table's game server with
// hand-written clients that speak the frames. A whole deal moves the standings as the table computed
// them; a silent player is timed out by the server's own clock, a cut connection is held until its
// player comes back, a leave ends the game for the others, and a forged or illegal move never reaches them.
// Strangers who crowd the tables with silent connections never keep a seat's holder out, and a player who
// floods the chat is cut off.
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "lan/seat_table.h"
#include "online/http/service_client.h"
#include "online/replies.h"
#include "online/reply_rules.h"
#include "server_process.h"
#include "tests/lan/lan_fixtures.h"
#include "tests/support/wait_for.h"
#include "tests/tournament/table_client.h"
#include "tournament/frames.h"
#include "tournament/lobby.h"
#include "tournament/table_referee.h"
#include "tournament/team_rating.h"
#include "tournament/tournament_connection.h"

namespace tarvel {
namespace {

using online::Request;
using test::WaitFor;
using testing::TableClient;

constexpr int kTable = 2;
const char* const kNicks[5] = {"", "Anna", "Boris", "Vera", "Gleb"};

// One player's connection to the game server: a hand-written one, or with `game` the game's own.
struct Player {
  // `key`: the seat's key, for a player who comes back to his held seat.
  Player(int seat, bool game, std::string key = {}) : client(seat, 5, std::move(key)) {
    if (game) {
      connection = std::make_unique<tournament::TournamentConnection>(client.link);
      return;
    }
    QObject::connect(&socket, &QTcpSocket::readyRead,
                     [this] { client.Feed(socket.readAll().toStdString()); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
  }
  bool Closed() const { return connection ? !connection->IsOpen() : closed; }
  void Write(const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
  }
  TableClient client;
  QTcpSocket socket;
  std::unique_ptr<tournament::TournamentConnection> connection;
  bool closed = false;
};

// Silent connections to the tables' game servers from other loopback addresses, as an attacker who wants
// the tables full would keep them: each one the server closes is opened again at once.
class SilentCrowd {
 public:
  SilentCrowd(const QString& host, quint16 firstPort, bool reopen)
      : host_(host), firstPort_(firstPort), reopen_(reopen) {}
  ~SilentCrowd() {
    for (auto& slot : slots_)
      if (slot->socket) slot->socket->disconnect();
  }
  // One more connection from `from` (127.0.0.2 …) to `table`.
  void Add(const QString& from, int table) {
    slots_.push_back(std::make_unique<Slot>());
    slots_.back()->from = from;
    slots_.back()->port = static_cast<quint16>(firstPort_ + table - 1);
    Connect(*slots_.back());
  }
  int Open() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& slot) {
      return slot->socket && slot->socket->state() == QAbstractSocket::ConnectedState;
    }));
  }
  int Closed() const { return closed_; }  // connections ended by the server, or refused

 private:
  struct Slot {
    QString from;
    quint16 port = 0;
    std::unique_ptr<QTcpSocket> socket;
  };
  void Connect(Slot& slot) {
    if (slot.socket) slot.socket.release()->deleteLater();
    slot.socket = std::make_unique<QTcpSocket>();
    slot.socket->bind(QHostAddress(slot.from));
    QObject::connect(slot.socket.get(), &QAbstractSocket::stateChanged, &context_,
                     [this, &slot](QAbstractSocket::SocketState state) {
                       if (state != QAbstractSocket::UnconnectedState) return;
                       ++closed_;
                       if (reopen_) QTimer::singleShot(0, &context_, [this, &slot] { Connect(slot); });
                     });
    slot.socket->connectToHost(host_, slot.port);
  }

  QString host_;
  quint16 firstPort_;
  bool reopen_;
  QObject context_;
  std::vector<std::unique_ptr<Slot>> slots_;
  int closed_ = 0;
};

class TournamentGames : public ServerProcess {
 protected:
  void SetUp() override {
    ServerProcess::SetUp();
    QProcess admin;
    admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "tournament", "on"});
    ASSERT_TRUE(admin.waitForFinished(30000));
    ASSERT_EQ(admin.exitCode(), 0);
    for (int s = 1; s <= 4; ++s) {
      ASSERT_EQ(online::ReadMarker(
                    Post(Request::Register, {kNicks[s], "secret1", "Omsk", "Russia", "1-001", "M", "a@b",
                                             "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                        .body),
                online::Marker::Ok);
    }
  }

  online::TableRows Tables() {
    const auto tables = online::ReadTableList(Post(Request::TableList, {"16"}).body);
    EXPECT_TRUE(tables.done);
    return tables.value;
  }
  online::Standing StandingOf(int seat) {
    return online::ReadStanding(Post(Request::Standing, {kNicks[seat]}).body).value;
  }

  // The CPU time the server has used, in milliseconds.
  long ServerCpuMs() const {
    QFile stat(QString("/proc/%1/stat").arg(server_.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // Fields 14 and 15, user and system time, counted after the command's closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toLong() + fields[12].toLong()) * 1000 / sysconf(_SC_CLK_TCK);
  }
  quint16 FirstGamePort() { return static_cast<quint16>(Tables()[1].Port); }
  // The four players take the seats of `table` in order through their lobbies, connect to the game server
  // the lobby names and announce themselves. How many of them were dealt to: none when the server closed
  // one of them before the deal.
  int Join(int table) {
    for (int s = 1; s <= 4; ++s) {
      online::KexClient own;
      own.Nick = kNicks[s];
      own.IP = "127.0.0.1";
      lobbies[s] = std::make_unique<tournament::Lobby>(http, own, "secret1");
      std::optional<tournament::GameServerAddress> server;
      lobbies[s]->events.connectToTable = [&](const tournament::GameServerAddress& a, int t, int seat) {
        EXPECT_EQ(t, table);
        EXPECT_EQ(seat, s);
        server = a;
      };
      lobbies[s]->Refresh();
      lobbies[s]->Click(table, s);
      EXPECT_TRUE(server) << s;
      if (!server) return 0;
      EXPECT_EQ(server->host, "127.0.0.1");
      players[s] = std::make_unique<Player>(s, s == gameSeat);
      if (players[s]->connection) {
        players[s]->connection->Open(QString::fromStdString(server->host),
                                     static_cast<quint16>(server->port));
        continue;
      }
      players[s]->socket.connectToHost(QString::fromStdString(server->host),
                                       static_cast<quint16>(server->port));
      EXPECT_TRUE(players[s]->socket.waitForConnected(30000));
      players[s]->Write(players[s]->client.Connected());
    }
    // Until all four are dealt to, or the server closed one of them, after which no deal can come.
    EXPECT_TRUE(WaitFor([&] {
      int dealt = 0;
      for (int s = 1; s <= 4; ++s) {
        if (players[s]->Closed() && !players[s]->client.dealt()) return true;
        dealt += players[s]->client.dealt() ? 1 : 0;
      }
      return dealt == 4;
    }));
    int dealt = 0;
    for (int s = 1; s <= 4; ++s) dealt += players[s]->client.dealt() ? 1 : 0;
    return dealt;
  }
  void SeatAndDeal() { ASSERT_EQ(Join(kTable), 4); }

  // The players of `table` go, however far they came, and leave its seats free.
  void LeaveTable(int table) {
    if (players[1]->client.dealt() && !players[1]->Closed()) players[1]->Write(tournament::LeaveFrame(1));
    ASSERT_TRUE(WaitFor([&] {
      for (int s = 1; s <= 4; ++s)
        if (players[s]->client.dealt() && !players[s]->Closed()) return false;
      return true;
    }));
    for (int s = 1; s <= 4; ++s) players[s]->socket.abort();
    if (lobbies[1]->State().HoldsSeat()) lobbies[1]->Click(table, 1);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(Tables()[table].Seats[s].Nick, "X") << table << " " << s;
  }
  int Acting() {
    for (int s = 1; s <= 4; ++s)
      if (players[s]->client.MyTurn()) return s;
    return 0;
  }
  std::size_t Moves(int s) const { return static_cast<std::size_t>(players[s]->client.applied); }

  // One step of the seat that acts, waited for until the three others have replayed it.
  void Step() {
    const int s = Acting();
    ASSERT_NE(s, 0);
    std::array<int, 5> before{};
    for (int o = 1; o <= 4; ++o) before[o] = players[o]->client.applied;
    if (players[s]->connection) {
      players[s]->client.Step();
      players[s]->connection->Flush();
    } else {
      for (const std::string& f : players[s]->client.Act()) players[s]->Write(f);
    }
    ASSERT_TRUE(WaitFor([&] {
      for (int o = 1; o <= 4; ++o)
        if (o != s && players[o]->client.applied == before[o]) return false;
      return true;
    }));
  }

  // Seat 1 leaves after the deal: its result frame ends the game for the others, whose connections close.
  void SendSeatOnesResult(int score) {
    players[1]->Write(tournament::ResultFrame(score, 1));
    ASSERT_TRUE(WaitFor([&] {
      for (int s = 2; s <= 4; ++s)
        if (!players[s]->client.ended || !players[s]->Closed()) return false;
      return true;
    }));
  }
  // The standings expected after one game from the start values: the score of seats 1 and 2 is
  // `teamOneScore`.
  void ExpectStandings(int teamOneScore) {
    const double result = teamOneScore > 0 ? 1 : teamOneScore < 0 ? 0 : 0.5;
    std::array<tournament::Glicko, 5> start{};
    const auto rated = tournament::RateTeamGame(start, result);
    for (int s = 1; s <= 4; ++s) {
      const online::Standing st = StandingOf(s);
      EXPECT_EQ(st.Score, s <= 2 ? teamOneScore : -teamOneScore) << s;
      EXPECT_EQ(st.Kon, 1) << s;
      EXPECT_EQ(st.Rating, static_cast<int>(std::lround(rated[s].rating))) << s;
    }
    // The table is free for the next four.
    const online::TableRows tables = Tables();
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(tables[kTable].Seats[s].Nick, "X") << s;
  }

  std::array<std::unique_ptr<Player>, 5> players;
  std::array<std::unique_ptr<tournament::Lobby>, 5> lobbies;
  int gameSeat = 0;  // the seat that plays through the game's own connection
  online::ServiceClient http{[this](online::Service s) {
    const auto path = online::ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  }};
};

// The lobby of two players over the game's HTTP client: seats taken in order, a leave that clears the
// seats behind it, an error on the game-server connection, the server switched off.
TEST_F(TournamentGames, TheLobbyTakesSeatsInOrderAndClearsThemAfterALeaveOrAnError) {
  const auto own = [](const char* nick) {
    online::KexClient c;
    c.Nick = nick;
    c.Country = "Russia";
    c.City = "Omsk";
    c.IP = "127.0.0.1";
    return c;
  };
  tournament::Lobby anna(http, own("Anna"), "secret1"), boris(http, own("Boris"), "secret1");
  std::vector<std::string> effects;
  std::vector<tournament::LobbyNotice> notices;
  int connectedPort = 0, leaves = 0;
  for (tournament::Lobby* l : {&anna, &boris}) {
    l->events.playEffect = [&](const std::string& e) { effects.push_back(e); };
    l->events.notice = [&](tournament::LobbyNotice n) { notices.push_back(n); };
    l->events.connectToTable = [&](const tournament::GameServerAddress& a, int, int) {
      connectedPort = a.port;
    };
    l->events.leaveTable = [&] { ++leaves; };
  }
  anna.Refresh();
  ASSERT_TRUE(anna.ServerOn());
  EXPECT_EQ(anna.Button(kTable, 1).look, tournament::SeatLook::Take);
  EXPECT_EQ(anna.Button(kTable, 2).look, tournament::SeatLook::Free);

  anna.Click(kTable, 1);
  EXPECT_EQ(anna.State().ownSeat, 1);
  EXPECT_EQ(connectedPort, anna.Server(kTable)->port);
  EXPECT_EQ(anna.Button(kTable, 1).look, tournament::SeatLook::LogOff);
  EXPECT_FALSE(tournament::LobbyButtonsEnabled(anna.State(), anna.ServerOn()));
  boris.Refresh();
  EXPECT_EQ(boris.Button(kTable, 1).look, tournament::SeatLook::Occupied);
  EXPECT_EQ(boris.Button(kTable, 1).nick, "Anna");
  ASSERT_TRUE(boris.Button(kTable, 2).enabled);
  boris.Click(kTable, 2);  // the same address, allowed on a game server at 127.0.0.1
  EXPECT_EQ(boris.State().ownSeat, 2);
  EXPECT_TRUE(notices.empty());

  // Anna leaves seat 1: Boris's seat goes with it, and his next refresh lets go of it.
  anna.Click(kTable, 1);
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(anna.State().HoldsSeat());
  boris.Refresh();
  EXPECT_FALSE(boris.State().HoldsSeat());
  EXPECT_EQ(Tables()[kTable].Seats[2].Nick, "X");

  // An error on Boris's game-server connection: the check announces it and frees his seat.
  boris.Click(kTable, 1);
  ASSERT_TRUE(boris.State().HoldsSeat());
  boris.ConnectionError();
  boris.CheckErrors();
  EXPECT_EQ(notices, std::vector<tournament::LobbyNotice>{tournament::LobbyNotice::ConnectionError});
  EXPECT_EQ(Tables()[kTable].Seats[1].Nick, "X");

  // The server is switched off while Anna holds a seat: the refresh gives it up.
  anna.Click(kTable, 1);
  QProcess admin;
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "tournament", "off"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  anna.Refresh();
  EXPECT_FALSE(anna.ServerOn());
  EXPECT_FALSE(anna.State().HoldsSeat());
  EXPECT_EQ(anna.Button(kTable, 1).look, tournament::SeatLook::ServerOff);
  EXPECT_EQ(Tables()[kTable].Seats[1].Nick, "X");
  EXPECT_TRUE(effects.empty());
  anna.Click(kTable, 1);  // refused by the service: "WWrongs"
  EXPECT_EQ(effects, std::vector<std::string>{"WWrongs"});
  anna.ReadStanding();
  EXPECT_EQ(anna.Own().Score, 0);
  EXPECT_GE(anna.Place(), 1);
}

TEST_F(TournamentGames, AWholeDealMovesTheStandingsAsTheTableComputedThem) {
  gameSeat = 3;  // seat 3 plays through the game's own connection
  SeatAndDeal();
  for (int step = 0; step < 3000 && !players[1]->client.game.st.DealOver; ++step)
    ASSERT_NO_FATAL_FAILURE(Step());
  for (int s = 1; s <= 4; ++s) {
    ASSERT_TRUE(players[s]->client.game.st.DealOver) << s;
    EXPECT_EQ(players[s]->client.refused(), 0) << s;
    EXPECT_EQ(players[s]->client.link.TeamOneScore(), players[1]->client.link.TeamOneScore()) << s;
  }
  const int score = players[1]->client.link.TeamOneScore();
  // Seat 1 presses "Exit to menu": its result frame ends the game for everyone.
  ASSERT_NO_FATAL_FAILURE(SendSeatOnesResult(score));
  ExpectStandings(score);
  // Every lobby reads the new standing for "My results".
  for (int s = 1; s <= 4; ++s) {
    lobbies[s]->GameStarted();
    lobbies[s]->ReadStanding();
    EXPECT_EQ(lobbies[s]->Own().Score, s <= 2 ? score : -score) << s;
    EXPECT_EQ(lobbies[s]->Own().Kon, 1) << s;
  }
}

TEST_F(TournamentGames, LeavingEndsTheDealForTheOthersAndItsTeamForfeits) {
  SeatAndDeal();
  for (int k = 0; k < 4; ++k) ASSERT_NO_FATAL_FAILURE(Step());
  players[3]->Write(tournament::LeaveFrame(3));
  players[3]->socket.abort();
  ASSERT_TRUE(WaitFor([&] {
    for (int s : {1, 2, 4})
      if (players[s]->client.leftSeat != 3 || !players[s]->Closed()) return false;
    return true;
  }));
  ExpectStandings(10);
}

// Seat 3's socket is cut in the middle of the deal. The others are told it is reconnecting and play on
// until it is seat 3's turn; its player finds "Back to the table" in his lobby, comes back over the game's
// own connection with his account, and the deal ends with four equal tables and the standings it made.
TEST_F(TournamentGames, ACutConnectionIsHeldAndItsPlayerComesBackToFinishTheDeal) {
  SeatAndDeal();
  for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(Step());
  players[3]->socket.abort();
  ASSERT_TRUE(WaitFor([&] {
    for (int s : {1, 2, 4})
      if (!players[s]->client.link.Away(3)) return false;
    return true;
  }));
  // Moves that need not wait for seat 3 go on.
  int played = 0;
  // (Seat 3's own game stopped where its socket was cut: seat 1's tells who acts.)
  while (players[1]->client.ActingSeat() != 3 && !players[1]->client.game.st.DealOver && played < 40) {
    const int s = players[1]->client.ActingSeat();
    ASSERT_NE(s, 0);
    std::array<int, 5> before{};
    for (int o = 1; o <= 4; ++o) before[o] = players[o]->client.applied;
    for (const std::string& f : players[s]->client.Act()) players[s]->Write(f);
    ASSERT_TRUE(WaitFor([&] {
      for (int o : {1, 2, 4})
        if (o != s && players[o]->client.applied == before[o]) return false;
      return true;
    }));
    ++played;
  }
  ASSERT_FALSE(players[1]->client.game.st.DealOver);

  // Back from the lobby: one click on the seat the server holds.
  lobbies[3]->GameStarted();
  lobbies[3]->Refresh();
  ASSERT_EQ(lobbies[3]->Button(kTable, 3).look, tournament::SeatLook::BackToTable);
  lobbies[1]->GameStarted();
  lobbies[1]->Refresh();
  EXPECT_EQ(lobbies[1]->Button(kTable, 3).look, tournament::SeatLook::Occupied);
  std::optional<tournament::GameServerAddress> server;
  lobbies[3]->events.connectToTable = [&](const tournament::GameServerAddress& a, int, int) { server = a; };
  // A first try that fails on the way (the network is still down) clears no seat: the game goes on.
  lobbies[3]->Click(kTable, 3);
  ASSERT_TRUE(server);
  lobbies[3]->ConnectionError();
  lobbies[3]->CheckErrors();
  EXPECT_EQ(Tables()[kTable].Seats[3].Nick, "Vera");
  EXPECT_EQ(Tables()[kTable].Seats[4].Nick, "Gleb");
  ASSERT_EQ(lobbies[3]->Button(kTable, 3).look, tournament::SeatLook::BackToTable);
  server.reset();
  lobbies[3]->Click(kTable, 3);
  ASSERT_TRUE(server);
  // Someone else behind the same address announces seat 3 with a key of his own making: the server
  // closes his connection, and the seat stays held.
  Player impostor(3, false, std::string(32, 'A'));
  impostor.socket.connectToHost(QString::fromStdString(server->host), static_cast<quint16>(server->port));
  ASSERT_TRUE(impostor.socket.waitForConnected(30000));
  impostor.Write(impostor.client.Connected());
  ASSERT_TRUE(WaitFor([&] { return impostor.Closed(); }));
  EXPECT_FALSE(impostor.client.dealt());
  for (int s : {1, 2, 4}) EXPECT_TRUE(players[s]->client.link.Away(3)) << s;
  // His player comes back with the key his cut connection was given.
  const std::string key = players[3]->client.link.Key();
  ASSERT_FALSE(key.empty());
  players[3] = std::make_unique<Player>(3, true, key);
  players[3]->connection->Open(QString::fromStdString(server->host), static_cast<quint16>(server->port));
  ASSERT_TRUE(WaitFor([&] { return players[3]->client.dealt(); }));
  ASSERT_TRUE(WaitFor([&] {
    for (int s : {1, 2, 4})
      if (players[s]->client.link.Away(3)) return false;
    return true;
  }));
  for (int s : {1, 2, 4})
    EXPECT_EQ(testing::Difference(players[3]->client.game.st, 3, players[s]->client.game.st, s), "") << s;

  for (int step = 0; step < 3000 && !players[1]->client.game.st.DealOver; ++step)
    ASSERT_NO_FATAL_FAILURE(Step());
  for (int s = 1; s <= 4; ++s) {
    ASSERT_TRUE(players[s]->client.game.st.DealOver) << s;
    EXPECT_EQ(players[s]->client.refused(), 0) << s;
    EXPECT_EQ(testing::Difference(players[1]->client.game.st, 1, players[s]->client.game.st, s), "") << s;
  }
  const int score = players[1]->client.link.TeamOneScore();
  ASSERT_NO_FATAL_FAILURE(SendSeatOnesResult(score));
  ExpectStandings(score);
}

TEST_F(TournamentGames, AForgedOrIllegalMoveIsDroppedAndNeverReachesTheOthers) {
  SeatAndDeal();
  for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(Step());
  const int acting = Acting();
  ASSERT_NE(acting, 0);
  const int other = acting % 4 + 1;
  // The acting seat makes its move; before its frames go out, forgeries of them do.
  const std::vector<std::string> real = players[acting]->client.Act();
  ASSERT_FALSE(real.empty());
  const std::string block = real[0].substr(0, 22);

  std::string foreign = block;  // the acting seat's move, made by another seat
  foreign[1] = static_cast<char>('0' + other);
  std::string illegal = block;  // a card from slot 29, which no hand holds this early
  const int target = block[21] - '0';
  illegal.replace(9, 9, "iiiiiiiii");
  illegal.replace(9 + (PositionOf(target, acting) - 1) * 3, 3, "129");
  players[other]->Write(tournament::MoveFrame(foreign, other));
  players[other]->Write(tournament::MoveFrame(block, other));  // signed by a seat it is not from
  players[acting]->Write(tournament::MoveFrame(illegal, acting));
  // A chat line after them on each connection: once it has arrived, anything relayed before it has too.
  players[other]->Write(tournament::ChatFrame("after", other));
  players[acting]->Write(tournament::ChatFrame("after", acting));
  ASSERT_TRUE(WaitFor([&] {
    for (int s = 1; s <= 4; ++s) {
      const std::size_t lines = players[s]->client.chat.size();
      if (lines < (s == other || s == acting ? 1u : 2u)) return false;
    }
    return true;
  }));
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(players[s]->client.refused(), 0) << s;
    for (const std::string& f : players[s]->client.received) {
      if (f[0] != 'h') continue;
      EXPECT_NE(f.substr(0, 19), foreign.substr(0, 19)) << s;
      EXPECT_NE(f.substr(4, 15), illegal.substr(4, 15)) << s;
    }
  }
  // The game goes on: the honest move reaches every other seat.
  std::array<int, 5> before{};
  for (int s = 1; s <= 4; ++s) before[s] = players[s]->client.applied;
  for (const std::string& f : real) players[acting]->Write(f);
  ASSERT_TRUE(WaitFor([&] {
    for (int s = 1; s <= 4; ++s)
      if (s != acting && players[s]->client.applied != before[s] + 1) return false;
    return true;
  }));
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(players[s]->client.refused(), 0) << s;
}

class TournamentClock : public TournamentGames {
 protected:
  void SetUp() override {
    extra_args_ = {"--move-seconds", "1"};
    TournamentGames::SetUp();
  }
};

TEST_F(TournamentClock, ASilentPlayerIsTimedOutByTheServer) {
  SeatAndDeal();
  ASSERT_NO_FATAL_FAILURE(Step());
  const int silent = Acting();
  ASSERT_NE(silent, 0);
  // Nobody sends anything: the server's clock runs out for the seat that must act.
  ASSERT_TRUE(WaitFor([&] {
    for (int s = 1; s <= 4; ++s)
      if (s != silent && (players[s]->client.timedOutSeat != silent || !players[s]->Closed())) return false;
    return true;
  }));
  ExpectStandings(silent <= 2 ? -10 : 10);
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

class TournamentUnderAttack : public TournamentGames {
 protected:
  void SetUp() override {
    extra_args_ = {"--rate-limit", "0"};  // the players' own requests come fast, one try after another
    TournamentGames::SetUp();
  }
};

// Twenty addresses keep 160 silent connections at the ten tables, each reopened as soon as the server
// closes it: whenever four players take the seats of a table, all four get in and are dealt to.
TEST_F(TournamentUnderAttack, SeatHoldersGetInWhileStrangersCrowdEveryTableWithSilentConnections) {
  SilentCrowd crowd("127.0.0.1", FirstGamePort(), true);
  for (int a = 0; a < 20; ++a)
    for (int k = 0; k < 8; ++k) crowd.Add(QString("127.0.0.%1").arg(2 + a), (a + k) % 10 + 1);
  ASSERT_TRUE(WaitFor([&] { return crowd.Open() >= 80; }));
  const int tries = 20;
  int joined = 0;
  for (int k = 0; k < tries; ++k) {
    const int table = k % 10 + 1;
    joined += Join(table);
    ASSERT_NO_FATAL_FAILURE(LeaveTable(table));
  }
  std::printf(
      "[ figures  ] seated joins let in while the tables were crowded: %d of %d; the crowd's "
      "connections open at the end %d of 160, closed by the server %d\n",
      joined, 4 * tries, crowd.Open(), crowd.Closed());
  EXPECT_EQ(joined, 4 * tries);
}

// One address opens two silent connections at every table: only as many as it may keep across all ten
// stay open, and the players of a table still get in.
TEST_F(TournamentGames, OneAddressKeepsOnlyAFewSilentConnectionsAcrossAllTables) {
  const tournament::RefereeLimits limits;
  SilentCrowd crowd("127.0.0.1", FirstGamePort(), false);
  for (int table = 1; table <= 10; ++table)
    for (int k = 0; k < 2; ++k) crowd.Add("127.0.0.2", table);
  const int refused = 20 - static_cast<int>(limits.waitingPerAddress);
  ASSERT_TRUE(WaitFor([&] { return crowd.Closed() >= refused; }));
  // One more is refused too; once it is, the server has judged every earlier one.
  crowd.Add("127.0.0.2", kTable);
  ASSERT_TRUE(WaitFor([&] { return crowd.Closed() >= refused + 1; }));
  std::printf("[ figures  ] silent connections one address keeps open at the ten tables: %d of 21\n",
              crowd.Open());
  EXPECT_EQ(crowd.Closed(), refused + 1);
  EXPECT_EQ(crowd.Open(), static_cast<int>(limits.waitingPerAddress));
  EXPECT_EQ(Join(kTable), 4);
}

class TournamentLog : public TournamentGames {
 protected:
  void SetUp() override {
    quiet_ = false;  // the server keeps its log of the games (on its output) for the test
    TournamentGames::SetUp();
  }
};

// Connections turned away at the door are counted in the log, not written one line each: a flood cannot
// fill the server's log.
TEST_F(TournamentLog, ConnectionsTurnedAwayAreCountedInTheLogInsteadOfOneLineEach) {
  const tournament::RefereeLimits limits;
  SilentCrowd crowd("127.0.0.1", FirstGamePort(), false);
  constexpr int kOpened = 60;
  for (int k = 0; k < kOpened; ++k) crowd.Add("127.0.0.2", k % 10 + 1);
  const int refused = kOpened - static_cast<int>(limits.waitingPerAddress);
  ASSERT_TRUE(WaitFor([&] { return crowd.Closed() >= refused; }));
  QByteArray log;
  ASSERT_TRUE(WaitFor([&] {
    log += server_.readAllStandardOutput();
    return log.contains("too many at the tables");
  }));
  int lines = 0;
  for (const QByteArray& line : log.split('\n'))
    if (line.contains("refused") && line.contains("too many at the tables")) ++lines;
  EXPECT_GE(lines, 1);
  EXPECT_LT(lines, refused / 4);
}

// Seat 3 floods the chat as fast as it can write: it is cut off, the others are told it left, and its
// team loses. The server's CPU time over the flood is printed.
TEST_F(TournamentGames, AChatFlooderIsDisconnectedAndTheOthersAreTold) {
  SeatAndDeal();
  std::string chunk;
  for (int k = 0; k < 1000; ++k) chunk += tournament::ChatFrame("flood", 3);
  const long cpuBefore = ServerCpuMs();
  long long sent = 0;
  QTcpSocket& flooder = players[3]->socket;
  const bool cutOff = WaitFor([&] {
    // As much as the system takes at every turn of the loop.
    for (int round = 0; round < 8 && flooder.state() == QAbstractSocket::ConnectedState; ++round) {
      while (flooder.bytesToWrite() < 1024 * 1024) {
        flooder.write(chunk.data(), static_cast<qint64>(chunk.size()));
        sent += 1000;
      }
      flooder.flush();
    }
    for (int s : {1, 2, 4})
      if (players[s]->client.leftSeat != 3 || !players[s]->Closed()) return false;
    return players[3]->Closed();
  });
  std::printf(
      "[ figures  ] chat flood: %lld frames written, seat 3 cut off: %s; server CPU time over the "
      "flood %ld ms\n",
      sent, cutOff ? "yes" : "no", ServerCpuMs() - cpuBefore);
  ASSERT_TRUE(cutOff);
  for (int s : {1, 2, 4}) EXPECT_LE(players[s]->client.chat.size(), 10u) << s;
  ExpectStandings(10);
}

}  // namespace
}  // namespace tarvel
