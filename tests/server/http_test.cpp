// The real tarvel-services over loopback: started as a process on a free port with a database of its
// own, spoken to with the requests the game builds, read with the game's readers.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>
#include <thread>

#include "online/downloads.h"
#include "online/http_request.h"
#include "online/replies.h"
#include "online/reply_rules.h"
#include "online/requests.h"
#include "server/avatar.h"
#include "server/http_connection.h"
#include "server/log_line.h"
#include "server/rate_limit.h"
#include "server_process.h"

#if defined(TARVEL_ADDRESS_SANITIZER)
// LeakSanitizer's tracer crashes at this test program's exit once a served JPEG has been decoded here (seen
// with GCC 12's runtime, every time). This program is only the client: the servers it starts are checked
// as before, and every other test program keeps the leak check.
extern "C" int __lsan_is_turned_off() {
  // Returning nonzero from this hook tells LeakSanitizer to skip its leak check at exit for this
  // process only.
  return 1;
}
#endif

namespace tarvel {
namespace {

// The whole account path is driven through the game's own request builders and reply readers, so a
// mismatch on either side of the protocol fails here.
TEST_F(ServerProcess, AnswersTheGamesAccountRequests) {
  // The fourteen fields go in the order the Register request takes them; only the city is read
  // back later, through the login reply.
  const auto created =
      Post(online::Request::Register, {"Snowman", "secret1", "Krasnodar", "Russia", "1-001", "M",
                                       "nobody@isp.no", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"});
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(online::ReadMarker(created.body), online::Marker::Ok);
  // done stays false when the reader cannot make a login out of the body, so the ASSERT stops
  // before reading fields of an empty value.
  const auto login = online::ReadLogIn(Post(online::Request::LogIn, {"Snowman", "secret1"}).body);
  ASSERT_TRUE(login.done);
  EXPECT_EQ(login.value.City, "Krasnodar");
  // The fixture gives each server a database of its own, so this single registration makes the
  // club size exactly 1.
  EXPECT_EQ(online::ReadNumberReply(Post(online::Request::ClubSize, {}).body).value, 1);
  // A freshly registered account starts with a balance of zero.
  EXPECT_EQ(online::ReadBalance(Post(online::Request::Balance, {"Snowman"}).body).value, 0);

  // The address the connection comes from.
  const Reply ip = Send(http_.get(QNetworkRequest(QUrl(Url("get_ip.php")))));
  EXPECT_EQ(ip.status, 200);
  EXPECT_EQ(ip.body, "127.0.0.1");
}

// Behind a balancer the caller is the address the balancer forwarded, and only a trusted balancer's
// header is believed: anyone else could name any address and escape its limits.
TEST_F(ServerProcess, OnlyATrustedBalancerNamesTheCaller) {
  // An empty argument sends no X-Forwarded-For header at all, rather than an empty one.
  const auto ip_with = [&](const QByteArray& forwarded) {
    QNetworkRequest request(QUrl(Url("get_ip.php")));
    if (!forwarded.isEmpty()) request.setRawHeader("X-Forwarded-For", forwarded);
    return Send(http_.get(request)).body;
  };
  // The first server is started with no trusted proxy, so the forged header is ignored and the
  // socket's own address is reported.
  EXPECT_EQ(ip_with("10.9.8.7"), "127.0.0.1");
  // The old process is killed and awaited before Start, so the new one can open the same data
  // folder; extra_args_ is set first so Start passes the trusted-proxy option to the new server.
  server_.kill();
  server_.waitForFinished(10000);
  extra_args_ = {"--trusted-proxy", "127.0.0.1"};
  Start();
  struct Case {
    QByteArray forwarded;
    std::string caller;
  };
  // Only the last entry of a comma list is taken, an IPv4-mapped IPv6 address comes back in dotted
  // form, and a header that does not parse, or is empty, falls back to the socket's address.
  for (const Case& c :
       std::vector<Case>{{"10.9.8.7", "10.9.8.7"},
                         {"1.2.3.4, 10.9.8.7", "10.9.8.7"},  // the last hop is the balancer's own
                         {"2001:db8::1", "2001:db8::1"},
                         {"::ffff:10.1.1.1", "10.1.1.1"},
                         {"not an address", "127.0.0.1"},
                         {"", "127.0.0.1"}})
    EXPECT_EQ(ip_with(c.forwarded), c.caller) << c.forwarded.toStdString();
}

// The admin command is a second process on the same --data folder while the server keeps running;
// the news it writes is then served by the running server without a restart.
TEST_F(ServerProcess, TheAdministratorPublishesNewsWhileTheServerRuns) {
  QProcess admin;
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "news", "Spring cup on Sunday"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  EXPECT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
  const Reply news = Send(http_.get(QNetworkRequest(QUrl(Url("news")))));
  EXPECT_EQ(news.status, 200);
  // KexNews00001 shows the first news item was numbered and listed; the body is printed on failure
  // to show what came back instead.
  EXPECT_NE(news.body.find("KexNews00001"), std::string::npos) << news.body;
  EXPECT_NE(news.body.find("Spring cup on Sunday"), std::string::npos);
  // config.txt is still served after the admin run, so publishing news left the other files in
  // place.
  EXPECT_EQ(Send(http_.get(QNetworkRequest(QUrl(Url("config.txt"))))).status, 200);
  // An argument the tournament command does not accept ends the process with exit code 2 rather
  // than 0.
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "tournament", "maybe"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  EXPECT_EQ(admin.exitCode(), 2);
}

// Each hostile body is refused with its own status and must create no account; the final club-size
// query shows the server still answers and holds zero members.
TEST_F(ServerProcess, RefusesHostileRequestsAndStaysUp) {
  const struct {
    const char* path;
    QByteArray body;
    // 17 KiB of letters is over the body limit (413), an unknown field, control bytes in a nick,
    // or bytes that are not text give 400, and an unknown path gives 404.
    int status;
  } cases[] = {
      {"accounts", QByteArray(17 * 1024, 'a'), 413},
      {"accounts", "nick=x&pw=y&label0=0&more=1", 400},
      {"accounts", QByteArray("nick=\x01\x02&pw=secret1&label0=0"), 400},
      {"accounts", QByteArray("\xff\xfe\x00\x01", 4), 400},
      {"nowhere", "a=1", 404},
  };
  // PostBody sends the raw bytes to the path, bypassing the game's request builder, so malformed
  // forms reach the server.
  for (const auto& c : cases) EXPECT_EQ(PostBody(c.path, c.body).status, c.status) << c.path;
  const Reply get = Send(http_.get(QNetworkRequest(QUrl(Url("accounts")))));
  // The accounts path exists but takes only POST, so a GET is answered 405 rather than 404.
  EXPECT_EQ(get.status, 405);
  EXPECT_EQ(online::ReadNumberReply(Post(online::Request::ClubSize, {}).body).value, 0);
}

// SIGTERM must give a normal exit with code 0, and a registration already answered Ok must survive
// the restart on the same folder.
TEST_F(ServerProcess, ShutsDownOnSigtermAndKeepsWhatItAcknowledged) {
  ASSERT_EQ(online::ReadMarker(
                Post(online::Request::Register, {"Keeper", "secret1", "Omsk", "Russia", "1-001", "W",
                                                 "k@omsk", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                    .body),
            online::Marker::Ok);
  ::kill(static_cast<pid_t>(server_.processId()), SIGTERM);
  // The server gets up to 30 s to finish writing and exit after the signal.
  ASSERT_TRUE(server_.waitForFinished(30000));
  EXPECT_EQ(server_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server_.exitCode(), 0);
  // Start reuses dir_, so the restarted server opens the database the first one wrote.
  Start();
  EXPECT_TRUE(online::ReadLogIn(Post(online::Request::LogIn, {"Keeper", "secret1"}).body).done);
}

// A server with folders of resource files, songs and pictures of its own.
class ServerWithFiles : public ServerProcess {
 protected:
  // The files are put in place before Start, because the server is launched with these three
  // folders as arguments; ASSERT_TRUE in SetUp returns early and leaves the server unstarted.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    extra_args_ = {"--downloads",          dir_.filePath("res"), "--music",
                   dir_.filePath("music"), "--pictures",         dir_.filePath("pictures")};
    // 300 KiB of one byte followed by "end": a download cut short would lose the tail and fail the
    // comparison.
    library_ = QByteArray(300 * 1024, '\x5a') + "end";
    Put("res", "KexCGraph1.dll", library_);
    // A file with no Kex prefix inside the downloads folder, which players must not get.
    Put("res", "CMakeCache.txt", "CMAKE_HOME=/secret");
    Put(".", "outside.dll", "not for players");
    // A link inside res that points to outside.dll in the parent folder; the test expects it to be
    // refused like any file outside res.
    QFile::link(dir_.filePath("outside.dll"), dir_.filePath("res/KexLink.dll"));
    song_ = QByteArray(3 * 1024 * 1024, '\x11');
    // Songs are named artist~title.mp3, and the underscore in the title is read back as a space.
    Put("music", "Lesnaya~Vecherniy_pereulok.mp3", song_);
    Put("music", QString::fromUtf8("Кино~Звезда.mp3"), "ID3 star");
    // A name with a space and a file that is not an mp3 are both left out of the playlist, which
    // is why exactly two songs are expected.
    Put("music", "bad name~x.mp3", "skipped");
    Put("music", "notes.txt", "skipped");
    Start();
  }
  // Kept so the downloads can be compared byte for byte with what was put on disk.
  QByteArray library_, song_;
};

// Only the Kex library is served; a non-Kex name, a link out of the folder, encoded traversals, a
// missing file and the bare folder all give 404, and none of them may leak the outside file's
// text.
TEST_F(ServerWithFiles, HandsOutResourceFilesAndNothingBesideThem) {
  const Reply library = Get("downloads/progr/cards/KexCGraph1.dll");
  EXPECT_EQ(library.status, 200);
  EXPECT_EQ(library.body, library_.toStdString());
  for (const char* path :
       {"downloads/progr/cards/CMakeCache.txt", "downloads/progr/cards/KexLink.dll",
        "downloads/progr/cards/..%2Foutside.dll", "downloads/progr/cards/%2E%2E/outside.dll",
        "downloads/progr/cards/KexMissing.dll", "downloads/progr/cards/"}) {
    const Reply r = Get(path);
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_EQ(r.body.find("not for players"), std::string::npos) << path;
  }
}

TEST_F(ServerWithFiles, ThePlaylistListsTheMusicFoldersSongs) {
  // The playlist path is spelled musik, as the game requests it.
  const Reply list = Get("musik/_playlist.html");
  ASSERT_EQ(list.status, 200);
  const std::vector<online::PlaylistSong> songs = online::ReadPlaylist(list.body);
  // Two songs in the listed order: the Latin-named one first, then the Cyrillic one.
  ASSERT_EQ(songs.size(), 2u) << list.body;
  EXPECT_EQ(songs[0].Artist, "Lesnaya");
  EXPECT_EQ(songs[0].Title, "Vecherniy pereulok");
  EXPECT_EQ(songs[1].Artist, "Кино");
  EXPECT_EQ(songs[1].Title, "Звезда");
  // Each song at the address its line gives, a large one too.
  const Reply first = Get(QString::fromStdString(songs[0].Path.substr(1)));
  EXPECT_EQ(first.status, 200);
  // EXPECT_TRUE on == keeps a failure from printing 3 MiB of bytes; only the received size is
  // shown.
  EXPECT_TRUE(first.body == song_.toStdString()) << first.body.size();
  EXPECT_EQ(Get(QString::fromStdString(songs[1].Path.substr(1))).body, "ID3 star");
  EXPECT_EQ(Get("musik/notes.txt").status, 404);
  EXPECT_EQ(Get("musik/bad name~x.mp3").status, 404);
}

// A registered nick with no picture file gets one drawn from its initials; a file put in the
// pictures folder takes its place.
TEST_F(ServerWithFiles, PicturesAreTheClubsOrDrawnFromTheInitials) {
  ASSERT_EQ(online::ReadMarker(
                Post(online::Request::Register, {"IvanPetrov", "secret1", "Omsk", "Russia", "1-001", "M",
                                                 "i@omsk", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                    .body),
            online::Marker::Ok);
  const Reply drawn = Get("pictures/IvanPetrov.jpg");
  ASSERT_EQ(drawn.status, 200);
  QImage image;
  // The format is named explicitly so the bytes must decode as a JPEG.
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(drawn.body.data()),
                                 static_cast<int>(drawn.body.size()), "JPG"));
  EXPECT_EQ(image.size(), QSize(services::kAvatarSize, services::kAvatarSize));
  // A coloured ground and white strokes of the letters.
  const QColor corner = image.pixelColor(2, 2);
  // A pixel just inside the corner, away from any letter, must be darker than near-white, showing
  // a coloured ground.
  EXPECT_LT(corner.lightness(), 200);
  int white = 0;
  for (int y = 0; y < image.height(); ++y) {
    // Each comparison adds 0 or 1, so white counts the pixels lighter than 230; more than 500
    // shows the letters were drawn.
    for (int x = 0; x < image.width(); ++x) white += image.pixelColor(x, y).lightness() > 230;
  }
  EXPECT_GT(white, 500);
  // Another nick, another colour; the same nick, the same picture.
  EXPECT_EQ(Get("pictures/IvanPetrov.jpg").body, drawn.body);

  // The bytes start with the JPEG start-of-image marker, followed by plain text.
  const QByteArray own = "\xff\xd8\xff club's own picture";
  // The file is put in place after the server started, so it is looked up on each request rather
  // than at startup.
  Put("pictures", "IvanPetrov.jpg", own);
  EXPECT_EQ(Get("pictures/IvanPetrov.jpg").body, own.toStdString());
  EXPECT_EQ(Get("pictures/Nobody.jpg").status, 404);  // no account, no picture of the club
  // An encoded traversal into the downloads folder under a .jpg name is refused too.
  EXPECT_EQ(Get("pictures/..%2Fres%2FKexCGraph1.dll.jpg").status, 404);
}

// The cases show capital humps, underscores and punctuation all starting a new part, at most two
// letters, upper-cased, and no letters at all for a nick of dots.
TEST(Avatar, InitialsAndColoursFollowTheNick) {
  const std::pair<const char*, const char*> cases[] = {{"IvanPetrov", "IP"}, {"ivan_petrov", "IP"},
                                                       {"Snowman", "S"},     {"_x", "X"},
                                                       {"(a)b.c", "AB"},     {"..", ""}};
  for (const auto& [nick, initials] : cases) EXPECT_EQ(services::NickInitials(nick), initials) << nick;
  QImage a, b;
  ASSERT_TRUE(a.loadFromData(services::InitialsPicture("Anna")));
  ASSERT_TRUE(b.loadFromData(services::InitialsPicture("Boris")));
  // Different nicks give different ground colours, compared at a pixel near the corner.
  EXPECT_NE(a.pixelColor(1, 1), b.pixelColor(1, 1));
}

// The limiter is given 10 a second with a burst of 3, and a clock the test moves by hand, so no
// real waiting is needed.
TEST(RateLimit, BurstsThenTheRateEachAddressOnItsOwn) {
  // now starts at the clock's epoch and is captured by reference, so each change below is seen by
  // the limiter at once.
  std::chrono::steady_clock::time_point now{};
  services::RateLimiter limit(10, 3, [&] { return now; });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("10.0.0.1")) << i;
  EXPECT_FALSE(limit.Allow("10.0.0.1"));
  // The second address has its own bucket and is allowed while the first is refused.
  EXPECT_TRUE(limit.Allow("10.0.0.2"));
  now += std::chrono::milliseconds(100);  // one request's worth
  // 100 ms at 10 a second refills exactly one request: one allowed, the next refused.
  EXPECT_TRUE(limit.Allow("10.0.0.1"));
  EXPECT_FALSE(limit.Allow("10.0.0.1"));
  now += std::chrono::minutes(5);  // full again, never more than the burst
  // After five minutes the bucket is full but capped at the burst: three allowed, the fourth
  // refused.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("10.0.0.1"));
  EXPECT_FALSE(limit.Allow("10.0.0.1"));
  EXPECT_EQ(limit.Tracked(), 1u);  // the quiet address was forgotten
  // A rate of zero turns limiting off: a hundred requests in the same instant all pass.
  services::RateLimiter off(0, 1, [&] { return now; });
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("10.0.0.1"));
}

// A server started with a certificate and key speaks HTTPS; a client that trusts the certificate is
// served as over HTTP, a plain HTTP request gets nothing.
class ServerWithTls : public ServerProcess {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                              dir_.filePath("key.pem"), "-out", dir_.filePath("cert.pem")});
    // The openssl command must be on the PATH; it gets up to 60 s to generate the RSA key.
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    // A 25,000,000-byte file for the download memory test further down.
    Put("res", "KexCards06A.dll", QByteArray(25 * 1000 * 1000, 'k'));
    extra_args_ = {"--tls-cert",  dir_.filePath("cert.pem"), "--tls-key", dir_.filePath("key.pem"),
                   "--downloads", dir_.filePath("res")};
    Start();
  }
  // The generated certificate is added as a trusted CA on top of the defaults, so the handshake
  // verifies against it; the form content type matches what the game sends.
  Reply PostTls(const QString& url, const QByteArray& body) {
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(online::kFormContentType.data()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(dir_.filePath("cert.pem")));
    request.setSslConfiguration(tls);
    return Send(http_.post(request, body));
  }
};

// A registration and a login built by the game's request builder go over HTTPS; then a plain-text
// request must fail while the TLS service keeps answering.
TEST_F(ServerWithTls, ServesHttpsAndNothingInTheClear) {
  const auto built = online::BuildRequest(online::Request::Register, {},
                                          {"Secure", "secret1", "Omsk", "Russia", "1-001", "M", "s@o",
                                           "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"});
  // BuildRequest can fail to build; the ASSERT stops before built is dereferenced.
  ASSERT_TRUE(built);
  const Reply created =
      PostTls(QString("https://127.0.0.1:%1/accounts").arg(port_), QByteArray::fromStdString(built->body));
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(online::ReadMarker(created.body), online::Marker::Ok);
  const auto login = online::BuildRequest(online::Request::LogIn, {}, {"Secure", "secret1"});
  EXPECT_TRUE(online::ReadLogIn(PostTls(QString("https://127.0.0.1:%1/accounts").arg(port_),
                                        QByteArray::fromStdString(login->body))
                                    .body)
                  .done);
  // In the clear: no answer, and the server goes on.
  EXPECT_NE(PostBody("accounts", "label1=0").status, 200);
  // The same body sent over TLS still gets an answer, "$1", after the plain-text attempt.
  EXPECT_EQ(PostTls(QString("https://127.0.0.1:%1/accounts").arg(port_), "label1=0").body, "$1");
}

// The same pipelined stream is fed in one-byte pieces, seven-byte pieces and all at once; each
// split must yield the same four requests.
TEST(HttpRequestReader, FramesRequestsHoweverTheBytesArrive) {
  // The POST repeats Content-Length with the same value in a different case, which is accepted; /b
  // uses bare LF line endings with HTTP/1.0 keep-alive; /c lists close among its Connection
  // tokens.
  const std::string pipelined =
      "GET /a HTTP/1.1\r\nHost: x\r\n\r\n"
      "POST /records HTTP/1.1\r\nContent-Length: 6\r\ncontent-length: 6\r\n\r\ngid=16"
      "\r\nGET /b HTTP/1.0\nConnection: Keep-Alive\n\n"
      "GET /c HTTP/1.1\r\nConnection: upgrade, close\r\n\r\n";
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, pipelined.size()}) {
    online::HttpRequestReader reader;
    std::vector<online::HttpRequest> got;
    for (std::size_t at = 0; at < pipelined.size(); at += piece) {
      reader.Feed(std::string_view(pipelined).substr(at, piece));
      // Every complete request is drained after each piece, since one piece can finish more than
      // one request.
      for (auto r = reader.Next(); r.kind == online::HttpRequestReader::Result::Kind::Request;
           r = reader.Next())
        got.push_back(r.request);
    }
    ASSERT_EQ(got.size(), 4u) << piece;
    EXPECT_EQ(got[0].target, "/a");
    EXPECT_EQ(got[1].body, "gid=16");
    EXPECT_EQ(got[2].target, "/b");
    EXPECT_TRUE(got[2].KeepAlive());
    EXPECT_FALSE(got[3].KeepAlive());
    // After the last request nothing is left half-read in the reader.
    EXPECT_FALSE(reader.Partial());
  }
  // A body with no length gives 501, conflicting or negative lengths give 400, a length too big to
  // parse and one over the default limit both give 413, malformed lines or targets give 400,
  // HTTP/2 gives 505, and an unknown expectation gives 417.
  const struct {
    const char* bytes;
    int status;
  } refused[] = {
      {"GET /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},  // a body without a length
      {"POST /x HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", 400},
      {"POST /x HTTP/1.1\r\nContent-Length: -3\r\n\r\n", 400},
      {"POST /x HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
      {"POST /x HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", 413},
      {"GET /x HTTP/1.1\r\n folded: line\r\n\r\n", 400},
      {"GET /x HTTP/1.1\r\nName : value\r\n\r\n", 400},
      {"GET /x HTTP/1.1\r\nA: b\rc\r\n\r\n", 400},
      {"GET /a b HTTP/1.1\r\n\r\n", 400},
      {"PRI * HTTP/2.0\r\n\r\n", 505},
      {"POST /x HTTP/1.1\r\nExpect: 200-ok\r\nContent-Length: 3\r\n\r\n", 417},
      {"\x16\x03\x01\x02\x10\x01\x02\x01\xfc\x03\x03\n\n", 400},  // a TLS hello in the clear
  };
  // Each case gets a fresh reader; the first Next must already refuse, with the expected status.
  for (const auto& c : refused) {
    online::HttpRequestReader reader;
    reader.Feed(c.bytes);
    const auto r = reader.Next();
    EXPECT_EQ(r.kind, online::HttpRequestReader::Result::Kind::Refused) << c.bytes;
    EXPECT_EQ(r.status, c.status) << c.bytes;
  }
  // A head that never ends is refused once it is past its limit, not held.
  online::HttpRequestReader endless;
  endless.Feed("GET /x HTTP/1.1\r\n");
  // About 34 bytes per pad line, so without a limit the head would grow to about 34 kB; the loop
  // stops at the first result that is not NeedMore.
  for (int i = 0; i < 1000 && endless.Next().kind == online::HttpRequestReader::Result::Kind::NeedMore; ++i)
    endless.Feed("X-Pad: aaaaaaaaaaaaaaaaaaaaaaaaa\r\n");
  // At most 9 KiB stays buffered, showing the head was refused near its limit rather than held.
  EXPECT_LE(endless.Buffered(), 9u * 1024);
  // A body over the limit is read past and its request given to be refused; the next one follows.
  online::HttpRequestReader large({8192, 10, 100});
  large.Feed("POST /x HTTP/1.1\r\nContent-Length: 50\r\n\r\n" + std::string(50, 'z') +
             "GET /y HTTP/1.1\r\n\r\n");
  // The oversized request still comes out as a Request, flagged body_too_large and with an empty
  // body, so the caller can answer it; its 50 bytes are consumed, and /y follows.
  const auto first = large.Next();
  ASSERT_EQ(first.kind, online::HttpRequestReader::Result::Kind::Request);
  EXPECT_TRUE(first.request.body_too_large);
  EXPECT_TRUE(first.request.body.empty());
  EXPECT_EQ(large.Next().request.target, "/y");
}

TEST(LogLine, ControlBytesAreEscaped) {
  // Line breaks, escape and delete bytes, and the backslash itself become \x with two lower-case
  // hex digits, so a backslash in input cannot pass for an escape; UTF-8 letters stay as they are.
  EXPECT_EQ(services::EscapedForLog("/x\nPOST /y\r\x1b[2J\x7f\\ Иван"),
            "/x\\x0aPOST /y\\x0d\\x1b[2J\\x7f\\x5c Иван");
}

// The connection in this process, its replies given later and out of order: they leave in the order of
// the requests, and a reply for a connection that has gone is dropped.
TEST(HttpConnection, LaterRepliesKeepTheOrderOfTheirRequests) {
  // A real listener on loopback in this process; the connection is built around the accepted
  // socket and hands each request to the callback with a ticket.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  // QPointer turns null when the connection object is deleted, which the end of the test waits
  // for.
  QPointer<services::HttpConnection> connection;
  std::vector<std::pair<std::string, quint64>> tickets;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    connection = new services::HttpConnection(server.nextPendingConnection(), {},
                                              [&](services::HttpConnection&, const online::HttpRequest& r,
                                                  quint64 ticket) { tickets.emplace_back(r.target, ticket); },
                                              {});
  });
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(client.waitForConnected(10000));
  // Three pipelined requests in one write, each passed to the callback with its own ticket.
  client.write("GET /1 HTTP/1.1\r\n\r\nGET /2 HTTP/1.1\r\n\r\nGET /3 HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return tickets.size() == 3; }, 30000));
  const auto reply = [](const char* body) {
    services::HttpReply r;
    r.body = body;
    return r;
  };
  // The third and second are answered before the first is.
  connection->Reply(tickets[2].second, reply("third"));
  connection->Reply(tickets[1].second, reply("second"));
  // The 50 ms wait gives any wrongly sent bytes time to reach the client.
  QTest::qWait(50);  // nothing may come: the first is still awaited
  EXPECT_EQ(client.bytesAvailable(), 0);
  connection->Reply(tickets[0].second, reply("first"));
  QByteArray got;
  // The third reply must be the last one out, so reading stops once the buffer ends with its body.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        got += client.readAll();
        return got.endsWith("third");
      },
      30000));
  // The first body comes before the next status line that follows it, so it belongs to the first
  // response.
  EXPECT_LT(got.indexOf("first"), got.indexOf("HTTP/1.1 200 OK", got.indexOf("first")));
  EXPECT_LT(got.indexOf("second"), got.indexOf("third"));
  // Three responses, each with status 200, the value a default HttpReply carries.
  EXPECT_EQ(got.count("HTTP/1.1 200 OK"), 3);

  // The client goes before its reply is ready: the connection goes with its socket, the reply nowhere.
  tickets.clear();
  client.write("GET /4 HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return tickets.size() == 1; }, 30000));
  // The test itself makes the socket delete itself on disconnect, so the null check below shows
  // the connection is deleted along with its socket.
  QObject::connect(&connection->Socket(), &QTcpSocket::disconnected, &connection->Socket(),
                   &QObject::deleteLater);
  client.abort();
  // The ticket for /4 is never answered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return connection.isNull(); }, 30000));
}

// A client that expects "100 Continue" sends its body only after it, or after a second of waiting; the
// interim answer comes once earlier requests are answered, and a body refused before it came ends the
// connection, since the client may never send it.
TEST(HttpConnection, AnswersAnExpectedContinueInItsTurn) {
  // With these limits a 5-byte body fits and a 40-byte one counts as too large.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QPointer<services::HttpConnection> connection;
  std::vector<std::pair<online::HttpRequest, quint64>> requests;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    connection = new services::HttpConnection(server.nextPendingConnection(), {8192, 16, 64},
                                              [&](services::HttpConnection&, const online::HttpRequest& r,
                                                  quint64 ticket) { requests.emplace_back(r, ticket); },
                                              {});
  });
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(client.waitForConnected(10000));
  QByteArray got;
  // The helper keeps appending what arrives to got until got ends with the given bytes, for up to
  // 30 s.
  const auto receive_until = [&](const QByteArray& end) {
    return QTest::qWaitFor(
        [&] {
          got += client.readAll();
          return got.endsWith(end);
        },
        30000);
  };
  // The reply is sent under the ticket the i-th request was given.
  const auto reply = [&](std::size_t i, int status, const char* body) {
    services::HttpReply r;
    r.status = status;
    r.body = body;
    connection->Reply(requests[i].second, std::move(r));
  };

  // /2 asks for 100 Continue and holds back its body, so only /1 reaches the callback at first.
  client.write(
      "GET /1 HTTP/1.1\r\n\r\nPOST /2 HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 1; }, 30000));
  // Answering /1 lets the interim answer for /2 go out after it, in request order.
  reply(0, 200, "first");
  ASSERT_TRUE(receive_until("HTTP/1.1 100 Continue\r\n\r\n"));
  EXPECT_LT(got.indexOf("first"), got.indexOf("100 Continue"));
  // Only now does the body follow, which completes /2.
  client.write("hello");
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 2; }, 30000));
  EXPECT_EQ(requests[1].first.body, "hello");
  reply(1, 200, "second");
  ASSERT_TRUE(receive_until("second"));
  // The interim answer is sent only once for /2.
  EXPECT_EQ(got.count("100 Continue"), 1);

  got.clear();
  // /3 declares 40 bytes, over this limit, so it is handed on at once, flagged, without waiting
  // for a body.
  client.write("POST /3 HTTP/1.1\r\nContent-Length: 40\r\nExpect: 100-continue\r\n\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 3; }, 30000));
  EXPECT_TRUE(requests[2].first.body_too_large);
  reply(2, 413, "no");
  // The server closes the connection after the 413, since the client may never send the 40 bytes
  // it declared.
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 30000));
  got += client.readAll();
  EXPECT_TRUE(got.startsWith("HTTP/1.1 413")) << got.toStdString();
  EXPECT_TRUE(got.contains("Connection: close\r\n"));
  EXPECT_FALSE(got.contains("100 Continue"));
}

// /health tells whether the storage answers: a server on a PostgreSQL cluster that goes away says 503.
class ServerOnPostgres : public ServerProcess {
 protected:
  // The helper script starts a cluster and writes its connection URL into pg.url, which is passed
  // as --database; the server is started only after that.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_EQ(Cluster("start"), 0);
    QFile url(dir_.filePath("pg.url"));
    ASSERT_TRUE(url.open(QIODevice::ReadOnly));
    extra_args_ = {"--database", QString::fromUtf8(url.readAll()).trimmed()};
    Start();
  }
  void TearDown() override {
    // The server is stopped before the cluster; stopping the cluster again after the test's own
    // stop is harmless to this fixture.
    ServerProcess::TearDown();
    Cluster("stop");
  }
  int Cluster(const char* action) {
    QProcess cluster;
    cluster.setProcessChannelMode(QProcess::ForwardedChannels);
    cluster.start(TARVEL_POSTGRES_CLUSTER, {action, dir_.filePath("pg.url")});
    // A script that has not finished within 120 s is reported as -1; its output is forwarded to
    // the test log.
    return cluster.waitForFinished(120000) ? cluster.exitCode() : -1;
  }
};

// Health is ok while the cluster runs; after the cluster is stopped, health is polled for up to 60
// s until it answers 503, since the server notices the loss only on a later check.
TEST_F(ServerOnPostgres, HealthFollowsTheStorage) {
  const Reply up = Get("health");
  EXPECT_EQ(up.status, 200);
  EXPECT_EQ(up.body, "ok");
  ASSERT_EQ(Cluster("stop"), 0);
  int status = 0;
  QElapsedTimer t;
  t.start();
  while (status != 503 && t.elapsed() < 60000) status = Get("health").status;
  EXPECT_EQ(status, 503);
}

// Sixty handshakes from one address are started together and counted.
TEST_F(ServerWithTls, OneAddressCannotStartHandshakesFasterThanTheRate) {
  // The fixture's server allows 10 a second; these come as fast as they can.
  QElapsedTimer t;
  t.start();
  int encrypted = 0;
  constexpr int kTries = 60;
  std::vector<std::unique_ptr<QSslSocket>> sockets;
  for (int i = 0; i < kTries; ++i) {
    auto s = std::make_unique<QSslSocket>();
    // Peer verification is off because these sockets only count handshakes.
    s->setPeerVerifyMode(QSslSocket::VerifyNone);
    s->connectToHostEncrypted("127.0.0.1", static_cast<quint16>(port_));
    sockets.push_back(std::move(s));
  }
  for (auto& s : sockets) encrypted += s->waitForEncrypted(10000);
  const double seconds = t.elapsed() / 1000.0;
  std::printf("[ figures ] %d of %d handshakes from one address in %.1f s\n", encrypted, kTries, seconds);
  EXPECT_GE(encrypted, 1);
  // The bound allows 20, plus 10 for each elapsed second, plus one: a run of 2.0 s may encrypt at
  // most 41.
  EXPECT_LE(encrypted, 20 + 10 * seconds + 1);
  // Another address is not held back by it.
  QSslSocket other;
  other.setPeerVerifyMode(QSslSocket::VerifyNone);
  other.bind(QHostAddress("127.0.0.7"));
  other.connectToHostEncrypted("127.0.0.1", static_cast<quint16>(port_));
  EXPECT_TRUE(other.waitForEncrypted(10000));
}

// Under TLS the encrypting socket hands each reply on at once: what waits there counts as queued too.
TEST_F(ServerWithTls, ClientsThatNeverReadTheirDownloadsDoNotFillTheServersMemory) {
  // The server's resident memory in KiB before any download starts.
  const long before = ResidentKiB();
  std::vector<std::unique_ptr<QSslSocket>> readers;
  for (int i = 0; i < 12; ++i) {
    auto s = std::make_unique<QSslSocket>();
    s->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Small receive buffers on the client side, so the server's bytes back up quickly once the
    // client stops reading.
    s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    s->setReadBufferSize(4096);
    s->connectToHostEncrypted("127.0.0.1", static_cast<quint16>(port_));
    if (!s->waitForEncrypted(10000)) continue;  // over the handshake rate: not a reader
    // Each reader asks for the 25 MB file and then never reads the reply.
    s->write("GET /downloads/progr/cards/KexCards06A.dll HTTP/1.1\r\nHost: x\r\n\r\n");
    s->waitForBytesWritten(10000);
    readers.push_back(std::move(s));
  }
  // At least five readers must get past the handshake rate for the measurement to mean anything.
  ASSERT_GE(readers.size(), 5u);
  long most = 0;
  // Thirty samples 100 ms apart, about three seconds, keeping the highest.
  for (int i = 0; i < 30; ++i) {
    most = std::max(most, ResidentKiB());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::printf(
      "[ figures ] server memory %ld KiB before, at most %ld KiB with %zu TLS downloads of 25 MB unread\n",
      before, most, readers.size());
  // Only where memory is measured, growth must stay under 64 MiB, far below the roughly 300 MB
  // that twelve unread 25 MB downloads would need if held whole.
  if (kServerMemoryMeasured) {
    EXPECT_LT(most - before, 64 * 1024);
  }
}

}  // namespace
}  // namespace tarvel
