// The HTTP client and the account requests over the real tarvel-services on a loopback port.
#include "online/http/service_client.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "online/account_requests.h"
#include "tests/server/server_process.h"

namespace tarvel::online {
namespace {

// Fixture whose client_ reaches each service at its ServicePath on the running server. NewUser
// registers a nick and fails the test if the server does not create it.
class ServiceClientTest : public ServerProcess {
 protected:
  ServiceClient client_{[this](Service s) {
    const auto path = ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  }};

  TKexUser NewUser(const std::string& nick, const std::string& pw = "pw1234") {
    TKexUser u;
    u.Nick = nick;
    u.Pw = pw;
    u.City = "Tver";
    u.EMail = "a@b.ru";
    u.DateR = "13.12.2026";
    EXPECT_EQ(RequestRegister(client_, u), RegisterOutcome::Created) << nick;
    return u;
  }
};

// Registers once, then repeats the registration to get NickTaken. A wrong password makes the
// log-in not done. The club size is expected to be 1 with this single account registered.
TEST_F(ServiceClientTest, AccountRequestsRoundTrip) {
  TKexUser u = NewUser("Ivan_77");
  EXPECT_EQ(RequestRegister(client_, u), RegisterOutcome::NickTaken);
  const Read<AccountRecord> in = RequestLogIn(client_, "Ivan_77", "pw1234");
  ASSERT_TRUE(in.done);
  EXPECT_EQ(in.value.City, "Tver");
  EXPECT_FALSE(RequestLogIn(client_, "Ivan_77", "wrong1").done);
  EXPECT_EQ(RequestClubSize(client_).value, 1);

  TInfo14 page;
  page.Name1 = "Ivan";
  page.About = "plays every evening";
  page.WebSite = "example.org";
  // Saving the contact page needs the right password; reading it back needs only the nick.
  EXPECT_TRUE(RequestSaveContactPage(client_, u.Nick, u.Pw, page));
  EXPECT_FALSE(RequestSaveContactPage(client_, u.Nick, "wrong1", page)) << "a change needs the password";
  const Read<TInfo14> read = RequestContactPage(client_, u.Nick);
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.value.About, "plays every evening");
  EXPECT_EQ(read.value.WebSite, "example.org");
}

// The server's charge and settlement on known numbers. The saved start is Kon 30, Rating 2, KonL
// 27, Score 60, Best 50. The charge returns those values and leaves the server at Kon 33, Rating
// 1.1 and KonL 0.
TEST_F(ServiceClientTest, TheWorkedExampleOnTheServer) {
  const TKexUser u = NewUser("Rated");
  TKexGame start;
  start.Kon = 30;
  start.Rating = 2;
  start.KonL = 27;
  start.Score = 60;
  start.Best = 50;
  ASSERT_TRUE(RequestSaveResults(client_, u.Nick, u.Pw, start));
  const auto before = ChargeInAdvance(client_, u, {});
  ASSERT_TRUE(before);
  EXPECT_EQ(before->Kon, 30);
  EXPECT_EQ(before->KonL, 27);
  Read<TKexGame> charged = RequestResults(client_, u.Nick, u.Pw);
  EXPECT_EQ(charged.value.Kon, 33);
  EXPECT_NEAR(charged.value.Rating, 1.1, 1e-12);
  EXPECT_EQ(charged.value.KonL, 0);

  // Settling starts from the local copy of the start. The server then holds Rating 1.1 + 30/33,
  // about 2.009, with one session and Best 70. local.Kon is brought to the charged 33.
  TKexGame local = start;
  std::optional<TKexGame> pending;
  ASSERT_TRUE(SettleRatedGame(client_, u, local, 0, 70, pending));
  const Read<TKexGame> settled = RequestResults(client_, u.Nick, u.Pw);
  // Both sides go through RequestReal, so the comparison is made on the values the requests carry.
  EXPECT_EQ(RequestReal(settled.value.Rating), RequestReal(1.1 + 30.0 / 33.0));
  EXPECT_EQ(settled.value.Sessions, 1);
  EXPECT_EQ(settled.value.KonL, 0);
  EXPECT_EQ(settled.value.Best, 70);
  EXPECT_EQ(local.Kon, 33);
  // As the only rated account, it holds place 1 by this rating and fills row 1 of the rating top
  // ten.
  const Read<int> place = RequestRatingPlace(client_, settled.value.Rating);
  EXPECT_EQ(place.value, 1);
  const Read<RatingTopTen> top = RequestRatingTopTen(client_);
  EXPECT_EQ(top.value[1].Nick, "Rated");
}

// Forwards to the real client but loses the reply of the first results save after it was made.
class LosingFirstSave : public RequestSender {
 public:
  // Holds a reference to the real sender, which must outlive this object.
  explicit LosingFirstSave(RequestSender& real) : real_(real) {}
  std::optional<std::string> Send(Request id, const std::vector<std::string>& values,
                                  const CommandParams& params) override {
    // The request is always sent first, so the lost save has still been made on the server. Only
    // its reply is dropped, once, and every later send passes through untouched.
    std::optional<std::string> reply = real_.Send(id, values, params);
    if (id == Request::SaveResults && !lost_) {
      lost_ = true;
      return std::nullopt;
    }
    return reply;
  }

 private:
  RequestSender& real_;
  bool lost_ = false;
};

// When the first confirmation is lost, the charge must still happen once. ChargeInAdvance calls
// the first callback once as a warning and returns the results from before the charge. The server
// shows Kon 3, not 6.
TEST_F(ServiceClientTest, ALostConfirmationIsNeverChargedOrSettledTwice) {
  const TKexUser u = NewUser("Lossy");
  LosingFirstSave lossy(client_);
  int warnings = 0;
  const auto before = ChargeInAdvance(lossy, u, {[&] { ++warnings; }, [](int) {}});
  ASSERT_TRUE(before);
  EXPECT_EQ(before->Kon, 0) << "the results before the charge, not the charged ones";
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(RequestResults(client_, u.Nick, u.Pw).value.Kon, 3);

  // A fresh wrapper loses the first settlement save's reply. The failed settle puts the local
  // results back to what they were.
  LosingFirstSave lossy2(client_);
  TKexGame local;
  std::optional<TKexGame> pending;
  EXPECT_FALSE(SettleRatedGame(lossy2, u, local, 9, 9, pending)) << "the confirmation was lost";
  EXPECT_EQ(local.Kon, 0) << "rolled back";
  // The repeat finds the earlier save already made and does not apply it again. The rating is the
  // charged 0.1 plus 9 over 3 games, 3.1 in all, and KonL stays 3.
  ASSERT_TRUE(SettleRatedGame(lossy2, u, local, 9, 9, pending)) << "the repeat finds the save made";
  const TKexGame g = RequestResults(client_, u.Nick, u.Pw).value;
  EXPECT_EQ(RequestReal(g.Rating), RequestReal(0.1 + 9.0 / 3.0));
  EXPECT_EQ(g.KonL, 3);
}

// Checks of the local balance come before any request. Asking for 5 against a balance of 3 is
// refused, and so is asking for 0, and the request counter stays the same.
TEST_F(ServiceClientTest, Transfers) {
  TKexUser from = NewUser("Giver");
  NewUser("Taker");
  from.R04 = 3;
  const std::uint64_t sent = client_.RequestsSent();
  EXPECT_EQ(TransferKexs(client_, from, "Taker", 5), TransferOutcome::NotEnough);
  EXPECT_EQ(TransferKexs(client_, from, "Taker", 0), TransferOutcome::Empty);
  EXPECT_EQ(client_.RequestsSent(), sent) << "refused before any request";
  // A new account has no Kexs: the balance read first refuses it.
  EXPECT_EQ(TransferKexs(client_, from, "Taker", 2), TransferOutcome::NotEnough);
  EXPECT_EQ(from.R04, 0);
}

// With the server process killed, each request fails. Readers return their defaults with done
// false, and the transfer reports NoConnect.
TEST_F(ServiceClientTest, FailuresYieldDefaults) {
  server_.kill();
  server_.waitForFinished(10000);
  const Read<AccountRecord> in = RequestLogIn(client_, "Ivan_77", "pw1234");
  EXPECT_FALSE(in.done);
  EXPECT_EQ(in.value.Country1, "Russia");
  EXPECT_FALSE(RequestClubSize(client_).done);
  TKexUser u;
  u.Nick = "Nobody";
  u.Pw = "pw1234";
  u.R04 = 10;
  EXPECT_EQ(TransferKexs(client_, u, "Other", 1), TransferOutcome::NoConnect);

  // An empty address makes Send fail before any request, so nothing is counted.
  ServiceClient nowhere([](Service) { return std::string(); });
  EXPECT_FALSE(nowhere.Send(Request::ClubSize, {}));
  EXPECT_EQ(nowhere.RequestsSent(), 0u);
}

// The server accepts connections and keeps the sockets but never answers. Send waits for the 500
// ms timeout while it runs events, which lets the timer at 100 ms fire in the middle of the wait.
TEST_F(ServiceClientTest, ASilentServerTimesOutAndANestedRequestIsRefused) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  QList<QTcpSocket*> kept;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] { kept << silent.nextPendingConnection(); });
  const quint16 port = silent.serverPort();
  ServiceClient client([port](Service) { return "http://127.0.0.1:" + std::to_string(port) + "/accounts"; });
  client.SetDefaultTimeout(500);
  // The outer optional stays empty unless the timer ran; the inner one holds the nested Send's
  // reply, which must be none.
  std::optional<std::optional<std::string>> nested;
  QTimer::singleShot(100, [&] {
    EXPECT_TRUE(client.Busy());
    nested = client.Send(Request::ClubSize, {});
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(client.Send(Request::ClubSize, {}));
  // The lower bound leaves slack below 500 ms for the timer's precision. The upper bound catches a
  // Send that never times out.
  EXPECT_GE(clock.elapsed(), 400);
  EXPECT_LT(clock.elapsed(), 20000);
  ASSERT_TRUE(nested);
  EXPECT_FALSE(*nested) << "a second request while one runs";
  EXPECT_FALSE(client.Busy());
}

// PictureUrl turns the accounts address and a nick into the pictures address for that nick. A nick
// with a space gives an empty URL.
TEST_F(ServiceClientTest, PicturesAndTheirAddress) {
  NewUser("Ivan_77");
  const std::string accounts = Url("accounts").toStdString();
  const QString url = PictureUrl(accounts, "Ivan_77");
  EXPECT_EQ(url, Url("pictures/Ivan_77.jpg"));
  EXPECT_TRUE(PictureUrl(accounts, "a b").isEmpty());
  const std::optional<QByteArray> jpeg = client_.Fetch(url);
  ASSERT_TRUE(jpeg);
  // The fetched bytes are checked to begin as a JPEG file does.
  EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
  EXPECT_FALSE(client_.Fetch(PictureUrl(accounts, "Nobody"))) << "404";
}

}  // namespace
}  // namespace tarvel::online
