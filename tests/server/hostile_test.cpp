// The real tarvel-services under hostile clients: malformed forms, wrong encodings, huge bodies, forged
// changes, floods of requests and connections, slow and silent connections. The server answers each with
// a refusal, stays up, and keeps every write it acknowledged.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <thread>

#include "online/replies.h"
#include "online/reply_rules.h"
#include "server_process.h"
#include "tests/support/wait_for.h"

namespace tarvel {
namespace {

using online::Marker;
using online::Request;

class HostileClients : public ServerProcess {
 protected:
  Marker Register(const std::string& nick, const std::string& balance = "0") {
    return online::ReadMarker(Post(Request::Register, {nick, "secret1", "Omsk", "Russia", "1-001", "M", "a@b",
                                                       "01.02.2024", "xxx", "xxx", "xxx", balance, "0", "0"})
                                  .body);
  }
  int Balance(const std::string& nick) {
    return online::ReadBalance(Post(Request::Balance, {nick}).body).value;
  }
  int ClubSize() { return online::ReadNumberReply(Post(Request::ClubSize, {}).body).value; }

  // A raw connection: sends `bytes` and reads until the server closes it or `wait_ms` pass.
  struct Raw {
    QByteArray received;
    bool closed_by_server = false;
  };
  Raw SendRaw(const QByteArray& bytes, int wait_ms = 30000) {
    QTcpSocket s;
    s.connectToHost("127.0.0.1", static_cast<quint16>(port_));
    EXPECT_TRUE(s.waitForConnected(10000));
    s.write(bytes);
    Raw raw;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < wait_ms) {
      if (s.waitForReadyRead(200)) raw.received += s.readAll();
      if (s.state() != QAbstractSocket::ConnectedState) {
        raw.received += s.readAll();
        raw.closed_by_server = true;
        break;
      }
    }
    return raw;
  }
};

TEST_F(HostileClients, MalformedFormsAndWrongEncodingsAreRefused) {
  ASSERT_EQ(Register("Keeper"), Marker::Ok);
  const QByteArray cases[] = {
      "",
      "nick=Keeper&pw=secret1&label0=0&label0=0",           // a field twice
      "pw=secret1&nick=Keeper&label0=0",                    // out of order
      "nick=Keeper&pw=secret1&label0=1",                    // a wrong fixed value
      "nick=Kee%zzper&pw=secret1&label0=0",                 // a broken escape
      "nick=Kee%C0%AFper&pw=secret1&label0=0",              // overlong UTF-8
      "nick=%D0%98%D0%B2%D0%B0%D0%BD&pw=secret1&label0=0",  // Cyrillic: no nick
      QByteArray("nick=Keeper\0&pw=secret1&label0=0", 32),
      "nick=Keeper&pw=secret1&label0=0&" + QByteArray(8000, 'x') + "=1",
      QByteArray(3000, '&'),
      QByteArray(3000, '='),
  };
  for (const QByteArray& body : cases) {
    const Reply r = PostBody("accounts", body);
    EXPECT_TRUE(r.status == 400 || (r.status == 200 && online::ReadMarker(r.body) == Marker::Refused))
        << r.status << " " << r.body << " for " << body.left(60).toStdString();
  }
  // A register body in UTF-8 where the game sends Windows-1251: the city is not a city.
  const Reply utf8 =
      PostBody("accounts",
               "nick=Utf8er&pw=secret1&city=\xD0\x9E\xD0\xBC\xD1\x81\xD0\xBA&country1=Russia&country2=1-001&"
               "sex=M&email=a@b&dater=01.02.2024&R01=xxx&R02=xxx&R03=xxx&R04=0&R05=0&R06=0");
  EXPECT_EQ(online::ReadMarker(utf8.body), Marker::Refused) << utf8.body;
  EXPECT_EQ(ClubSize(), 1);
  EXPECT_TRUE(online::ReadLogIn(Post(Request::LogIn, {"Keeper", "secret1"}).body).done);
}

TEST_F(HostileClients, HugeBodiesAreRefusedWithoutBeingHeld) {
  ASSERT_EQ(Register("Keeper"), Marker::Ok);
  const long before = ResidentKiB();
  // 64 MiB announced and sent: refused long before the end, the connection closed.
  QByteArray head =
      "POST /accounts HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: 67108864\r\n\r\n";
  QTcpSocket s;
  s.connectToHost("127.0.0.1", static_cast<quint16>(port_));
  ASSERT_TRUE(s.waitForConnected(10000));
  s.write(head);
  const QByteArray chunk(64 * 1024, 'a');
  QByteArray answer;
  for (int i = 0; i < 1024 && s.state() == QAbstractSocket::ConnectedState; ++i) {
    s.write(chunk);
    s.waitForBytesWritten(1000);
    answer += s.readAll();
  }
  s.waitForReadyRead(2000);
  answer += s.readAll();
  EXPECT_NE(s.state(), QAbstractSocket::ConnectedState);
  EXPECT_FALSE(answer.startsWith("HTTP/1.1 200")) << answer.left(80).toStdString();
  const long after = ResidentKiB();
  std::printf("[ figures ] server memory %ld KiB before, %ld KiB after a 64 MiB body\n", before, after);
  EXPECT_LT(after - before, 32 * 1024);
  // Between the front's limit and the guard's: answered 413.
  EXPECT_EQ(PostBody("accounts", QByteArray(40 * 1024, 'b')).status, 413);
  EXPECT_EQ(ClubSize(), 1);
}

TEST_F(HostileClients, ForgedBalancesAndSeatsChangeNothing) {
  ASSERT_EQ(Register("Payer", "1000000"), Marker::Ok);  // a balance the client names is not taken
  ASSERT_EQ(Register("Payee"), Marker::Ok);
  EXPECT_EQ(Balance("Payer"), 0);
  const std::vector<std::vector<std::string>> transfers = {
      {"Payer", "50", "wrong12", "Payee"},   // wrong password
      {"Payer", "-50", "secret1", "Payee"},  // a negative amount takes from the payee
      {"Payer", "50", "secret1", "Payee"},   // more than the payer has
      {"Payee", "0", "secret1", "Payer"},    // an empty transfer
      {"Payer", "5", "secret1", "Payer"},    // to oneself
      {"Payer", "5", "secret1", "Ghost"},    // to nobody
  };
  for (const auto& t : transfers) {
    EXPECT_EQ(online::ReadMarker(Post(Request::Transfer, t).body), Marker::Refused) << t[1];
  }
  EXPECT_EQ(Balance("Payer"), 0);
  EXPECT_EQ(Balance("Payee"), 0);

  QProcess admin;
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "tournament", "on"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  online::CommandParams seat1;
  seat1.seat = 1;
  auto seat_change = [&](const std::string& can, const std::string& nick, const std::string& pw) {
    return online::ReadMarker(
        Post(Request::SeatChange,
             {"16", "1", can, nick, "99999", "9", "9", "Russia", "Omsk", "M", "6.6.6.6", pw}, seat1)
            .body);
  };
  EXPECT_EQ(seat_change("1", "Payee", "secret1"), Marker::Ok);
  EXPECT_EQ(seat_change("2", "Payee", "wrong12"), Marker::Refused);
  EXPECT_EQ(seat_change("2", "Payer", "secret1"), Marker::Exists);  // not his seat
  EXPECT_EQ(seat_change("0", "Payer", "secret1"), Marker::Exists);
  const auto tables = online::ReadTableList(Post(Request::TableList, {"16"}).body);
  ASSERT_TRUE(tables.done);
  EXPECT_EQ(tables.value[1].Seats[1].Nick, "Payee");
  EXPECT_EQ(tables.value[1].Seats[1].Score, 0);         // not the claimed 99999
  EXPECT_EQ(tables.value[1].Seats[1].IP, "127.0.0.1");  // not the claimed 6.6.6.6
}

// The flood runs against a server whose limits are small enough to reach quickly.
class Flood : public HostileClients {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    extra_args_ = {"--rate-limit",   "20",  "--rate-burst",      "40",  "--connections-per-address", "40",
                   "--idle-timeout", "500", "--request-timeout", "1500"};
    Start();
  }
};

TEST_F(Flood, RequestsOverTheRateAreRefusedAndAcknowledgedWritesKept) {
  // 400 record submissions at once from one address: each is either acknowledged with its place or
  // refused with 429, and every acknowledged one is kept.
  const auto built = online::BuildRequest(Request::SubmitRecord, {},
                                          {"16", "Flooder", "Omsk", "1-001", "100", "M", "5.7f", "#", "#"});
  ASSERT_TRUE(built);
  int done = 0, acknowledged = 0, refused = 0, told_when = 0, other = 0;
  QEventLoop loop;
  for (int i = 0; i < 400; ++i) {
    QNetworkRequest request{QUrl(Url("records"))};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(online::kFormContentType.data()));
    QNetworkReply* reply = http_.post(request, QByteArray::fromStdString(built->body));
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      const auto place = online::ReadNumberReply(reply->readAll().toStdString());
      if (status == 200 && place.done && place.value >= 1) {
        ++acknowledged;
      } else if (status == 429) {
        ++refused;
        told_when += reply->rawHeader("Retry-After") == "1";
      } else {
        ++other;
      }
      reply->deleteLater();
      if (++done == 400) loop.quit();
    });
  }
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  std::printf("[ figures ] flood of 400: %d acknowledged, %d refused over the rate, %d otherwise\n",
              acknowledged, refused, other);
  EXPECT_EQ(done, 400);
  EXPECT_EQ(other, 0);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(told_when, refused);  // each refusal says when to try again
  EXPECT_GE(acknowledged, 40);
  // Once the bucket lets a request through again, the count is every acknowledged record, no more and no
  // less.
  Reply count;
  ASSERT_TRUE(test::WaitFor([&] {
    count = Post(Request::RecordCount, {"16"});
    return count.status != 429;
  }));
  EXPECT_EQ(count.status, 200);
  EXPECT_EQ(online::ReadNumberReply(count.body).value, acknowledged);
}

TEST_F(Flood, ConnectionFloodsAndSilentOrSlowConnectionsAreClosed) {
  // More connections than an address may hold: the extra ones are closed at once.
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  for (int i = 0; i < 60; ++i) {
    sockets.push_back(std::make_unique<QTcpSocket>());
    sockets.back()->connectToHost("127.0.0.1", static_cast<quint16>(port_));
    sockets.back()->waitForConnected(10000);
  }
  int closed = 0;
  for (auto& s : sockets) {
    s->waitForReadyRead(300);
    closed += s->state() != QAbstractSocket::ConnectedState;
  }
  EXPECT_GE(closed, 20);
  // The silent ones are closed after the idle time; then the address is served again.
  QElapsedTimer t;
  t.start();
  for (auto& s : sockets) {
    while (s->state() == QAbstractSocket::ConnectedState && t.elapsed() < 30000) s->waitForDisconnected(200);
    EXPECT_NE(s->state(), QAbstractSocket::ConnectedState);
  }
  sockets.clear();
  EXPECT_EQ(online::ReadNumberReply(Post(Request::ClubSize, {}).body).value, 0);

  // A request trickling in byte by byte is cut off; a normal client is served meanwhile.
  QTcpSocket slow;
  slow.connectToHost("127.0.0.1", static_cast<quint16>(port_));
  ASSERT_TRUE(slow.waitForConnected(10000));
  const QByteArray request = "POST /accounts HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\n";
  QElapsedTimer slow_time;
  slow_time.start();
  for (int i = 0; i < 300 && slow.state() == QAbstractSocket::ConnectedState; ++i) {
    slow.write(request.mid(i % request.size(), 1));
    slow.waitForBytesWritten(100);
    slow.waitForReadyRead(100);
    if (i == 5) {
      EXPECT_EQ(Post(Request::ClubSize, {}).status, 200);
    }
  }
  EXPECT_NE(slow.state(), QAbstractSocket::ConnectedState);
  std::printf("[ figures ] a trickling request was cut off after %lld ms\n",
              static_cast<long long>(slow_time.elapsed()));
  EXPECT_EQ(server_.state(), QProcess::Running);
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

// One reply read off a byte stream: its status, fields and body; nothing when the bytes do not frame one.
struct RawReply {
  int status = 0;
  QByteArray head, body;
};
std::optional<RawReply> TakeReply(QByteArray& bytes) {
  const qsizetype end = bytes.indexOf("\r\n\r\n");
  if (end < 0 || !bytes.startsWith("HTTP/1.1 ")) return std::nullopt;
  RawReply r;
  r.head = bytes.left(end);
  r.status = r.head.mid(9, 3).toInt();
  const qsizetype at = r.head.toLower().indexOf("content-length: ");
  if (at < 0) return std::nullopt;
  const qsizetype length = r.head.mid(at + 16, r.head.indexOf('\r', at) - at - 16).toLongLong();
  if (bytes.size() < end + 4 + length) return std::nullopt;
  r.body = bytes.mid(end + 4, length);
  bytes.remove(0, end + 4 + length);
  return r;
}

// A server with a card library of 25 MB to hand out, which drops a reader that takes nothing for 2 s.
class HostileDownloads : public ServerProcess {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    library_.resize(25 * 1000 * 1000);
    char* bytes = library_.data();
    for (qsizetype i = 0; i < library_.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 4093) & 0xff);
    Put("res", "KexCards06A.dll", library_);
    Put("res", "KexCGraph1.dll", "small library");
    extra_args_ = {"--downloads", dir_.filePath("res"), "--stall-seconds", "2", "--idle-timeout", "60000"};
    Start();
  }
  // A connection from `from` that sends `bytes` and reads nothing, its own queue as small as can be.
  std::unique_ptr<QTcpSocket> Silent(const QByteArray& bytes, const QString& from = "127.0.0.1") {
    auto s = std::make_unique<QTcpSocket>();
    s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    s->setReadBufferSize(4096);
    s->bind(QHostAddress(from));
    s->connectToHost("127.0.0.1", static_cast<quint16>(port_));
    EXPECT_TRUE(s->waitForConnected(10000));
    s->write(bytes);
    s->waitForBytesWritten(10000);
    return s;
  }
  static constexpr const char* kLibrary =
      "GET /downloads/progr/cards/KexCards06A.dll HTTP/1.1\r\nHost: x\r\n\r\n";
  QByteArray library_;
};

TEST_F(HostileDownloads, ClientsThatNeverReadTheirDownloadsDoNotFillTheServersMemory) {
  const long before = ResidentKiB();
  std::vector<std::unique_ptr<QTcpSocket>> readers;
  for (int i = 0; i < 50; ++i) readers.push_back(Silent(kLibrary));
  // Eight pipelined on one more.
  readers.push_back(Silent(QByteArray(kLibrary).repeated(8)));
  EXPECT_EQ(Get("health").status, 200);  // a bystander is served meanwhile
  long most = 0;
  for (int i = 0; i < 30; ++i) {
    most = std::max(most, ResidentKiB());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::printf("[ figures ] server memory %ld KiB before, at most %ld KiB with 51 downloads of 25 MB unread\n",
              before, most);
  if (kServerMemoryMeasured) {
    EXPECT_LT(most - before, 64 * 1024);
  }
}

TEST_F(HostileDownloads, PipelinedDownloadsArriveWholeAndInOrder) {
  const QByteArray small = "GET /downloads/progr/cards/KexCGraph1.dll HTTP/1.1\r\nHost: x\r\n\r\n";
  QByteArray requests;
  for (int i = 0; i < 4; ++i) requests += kLibrary + small;
  requests += "GET /health HTTP/1.1\r\nConnection: close\r\n\r\n";
  QTcpSocket s;
  s.connectToHost("127.0.0.1", static_cast<quint16>(port_));
  ASSERT_TRUE(s.waitForConnected(10000));
  s.write(requests);
  QByteArray bytes;
  std::vector<RawReply> replies;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 60000 && replies.size() < 9) {
    if (s.bytesAvailable() == 0 && !s.waitForReadyRead(1000) && s.state() != QAbstractSocket::ConnectedState)
      break;
    bytes += s.readAll();
    while (std::optional<RawReply> r = TakeReply(bytes)) replies.push_back(std::move(*r));
  }
  ASSERT_EQ(replies.size(), 9u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(replies[i].status, 200) << i;
    EXPECT_TRUE(replies[i].body == (i % 2 == 0 ? library_ : QByteArray("small library"))) << i;
  }
  EXPECT_EQ(replies[8].body, "ok");
  EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(HostileDownloads, ADownloadThatStallsIsDropped) {
  const int sockets = ServerSockets();
  // Keeps asking for the health now and then, but takes nothing of its download.
  std::unique_ptr<QTcpSocket> stalled = Silent(kLibrary);
  QElapsedTimer t;
  t.start();
  while (ServerSockets() <= sockets && t.elapsed() < 30000)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  while (ServerSockets() > sockets && t.elapsed() < 60000) {
    if (stalled->state() == QAbstractSocket::ConnectedState) stalled->write("GET /health HTTP/1.1\r\n\r\n");
    stalled->waitForBytesWritten(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(ServerSockets(), sockets) << "the stalled download is still held after " << t.elapsed() << " ms";
  std::printf("[ figures ] a stalled download was dropped after %lld ms\n",
              static_cast<long long>(t.elapsed()));
  // What it still gets is less than the library: the reply was cut off, not completed.
  QByteArray got;
  while (stalled->waitForReadyRead(2000)) got += stalled->readAll();
  got += stalled->readAll();
  EXPECT_LT(got.size(), library_.size());
  EXPECT_EQ(Get("health").status, 200);
}

// A server that writes its log, read by the test.
class LoggingServer : public ServerProcess {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    quiet_ = false;
    Start();
  }
};

TEST_F(LoggingServer, ControlBytesOfARequestCannotForgeALogLine) {
  QTcpSocket s;
  s.connectToHost("127.0.0.1", static_cast<quint16>(port_));
  ASSERT_TRUE(s.waitForConnected(10000));
  s.write("GET /x%0aPOST%20/accounts%20forged%0d%1b[2J HTTP/1.1\r\nHost: x\r\n\r\n");
  s.waitForBytesWritten(10000);
  EXPECT_EQ(Get("get_ip.php").status, 200);
  QByteArray log;
  QElapsedTimer t;
  t.start();
  while (!log.contains("/get_ip.php") && t.elapsed() < 30000) {
    server_.waitForReadyRead(200);
    log += server_.readAllStandardError();
  }
  log += server_.readAllStandardError();
  EXPECT_TRUE(log.contains("GET /x\\x0aPOST /accounts forged\\x0d\\x1b[2J - 404")) << log.toStdString();
  for (const QByteArray& line : log.split('\n')) EXPECT_FALSE(line.startsWith("POST")) << line.toStdString();
}

// A server of 40 connections: four addresses try to hold them all.
class ConnectionCaps : public HostileClients {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    extra_args_ = {"--connections", "40", "--rate-limit", "0"};
    Start();
  }
};

TEST_F(ConnectionCaps, FourAddressesCannotLockOutAFifth) {
  std::vector<std::unique_ptr<QTcpSocket>> held;
  for (int round = 0; round < 15; ++round) {
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
      auto s = std::make_unique<QTcpSocket>();
      s->bind(QHostAddress(from));
      s->connectToHost("127.0.0.1", static_cast<quint16>(port_));
      s->waitForConnected(10000);
      held.push_back(std::move(s));
    }
  }
  int served = 0;
  for (int i = 0; i < 20; ++i) {
    QTcpSocket s;
    s.bind(QHostAddress("127.0.0.6"));
    s.connectToHost("127.0.0.1", static_cast<quint16>(port_));
    if (!s.waitForConnected(10000)) continue;
    s.write("GET /health HTTP/1.1\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (s.waitForReadyRead(5000)) reply += s.readAll();
    served += reply.startsWith("HTTP/1.1 200");
  }
  int attackers_left = 0;
  for (auto& s : held) {
    s->waitForReadyRead(10);
    attackers_left += s->state() == QAbstractSocket::ConnectedState;
  }
  std::printf("[ figures ] a fifth address served %d of 20 times; the four hold %d connections\n", served,
              attackers_left);
  EXPECT_EQ(served, 20);
}

}  // namespace
}  // namespace tarvel
