// The real tarvel-services over loopback: started as a process on a free port with a database of its
// own, spoken to with the requests the game builds, read with the game's readers.
#include <gtest/gtest.h>

#include <QImage>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <csignal>

#include "online/downloads.h"
#include "online/replies.h"
#include "online/reply_rules.h"
#include "online/requests.h"
#include "server/avatar.h"
#include "server/rate_limit.h"
#include "server_process.h"

namespace tarvel {
namespace {

TEST_F(ServerProcess, AnswersTheGamesAccountRequests) {
  const auto created =
      Post(online::Request::Register, {"Snowman", "secret1", "Krasnodar", "Russia", "1-001", "M",
                                       "nobody@isp.no", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"});
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(online::ReadMarker(created.body), online::Marker::Ok);
  const auto login = online::ReadLogIn(Post(online::Request::LogIn, {"Snowman", "secret1"}).body);
  ASSERT_TRUE(login.done);
  EXPECT_EQ(login.value.City, "Krasnodar");
  EXPECT_EQ(online::ReadNumberReply(Post(online::Request::ClubSize, {}).body).value, 1);
  EXPECT_EQ(online::ReadBalance(Post(online::Request::Balance, {"Snowman"}).body).value, 0);

  // The address the connection comes from.
  const Reply ip = Send(http_.get(QNetworkRequest(QUrl(Url("get_ip.php")))));
  EXPECT_EQ(ip.status, 200);
  EXPECT_EQ(ip.body, "127.0.0.1");
}

TEST_F(ServerProcess, TheAdministratorPublishesNewsWhileTheServerRuns) {
  QProcess admin;
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "news", "Spring cup on Sunday"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  EXPECT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
  const Reply news = Send(http_.get(QNetworkRequest(QUrl(Url("news")))));
  EXPECT_EQ(news.status, 200);
  EXPECT_NE(news.body.find("KexNews00001"), std::string::npos) << news.body;
  EXPECT_NE(news.body.find("Spring cup on Sunday"), std::string::npos);
  EXPECT_EQ(Send(http_.get(QNetworkRequest(QUrl(Url("config.txt"))))).status, 200);
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "tournament", "maybe"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  EXPECT_EQ(admin.exitCode(), 2);
}

TEST_F(ServerProcess, RefusesHostileRequestsAndStaysUp) {
  const struct {
    const char* path;
    QByteArray body;
    int status;
  } cases[] = {
      {"accounts", QByteArray(17 * 1024, 'a'), 413},
      {"accounts", "nick=x&pw=y&label0=0&more=1", 400},
      {"accounts", QByteArray("nick=\x01\x02&pw=secret1&label0=0"), 400},
      {"accounts", QByteArray("\xff\xfe\x00\x01", 4), 400},
      {"nowhere", "a=1", 404},
  };
  for (const auto& c : cases) EXPECT_EQ(PostBody(c.path, c.body).status, c.status) << c.path;
  const Reply get = Send(http_.get(QNetworkRequest(QUrl(Url("accounts")))));
  EXPECT_EQ(get.status, 405);
  EXPECT_EQ(online::ReadNumberReply(Post(online::Request::ClubSize, {}).body).value, 0);
}

TEST_F(ServerProcess, ShutsDownOnSigtermAndKeepsWhatItAcknowledged) {
  ASSERT_EQ(online::ReadMarker(
                Post(online::Request::Register, {"Keeper", "secret1", "Omsk", "Russia", "1-001", "W",
                                                 "k@omsk", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                    .body),
            online::Marker::Ok);
  ::kill(static_cast<pid_t>(server_.processId()), SIGTERM);
  ASSERT_TRUE(server_.waitForFinished(30000));
  EXPECT_EQ(server_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server_.exitCode(), 0);
  Start();
  EXPECT_TRUE(online::ReadLogIn(Post(online::Request::LogIn, {"Keeper", "secret1"}).body).done);
}

// A server with folders of resource files, songs and pictures of its own.
class ServerWithFiles : public ServerProcess {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    extra_args_ = {"--downloads",          dir_.filePath("res"), "--music",
                   dir_.filePath("music"), "--pictures",         dir_.filePath("pictures")};
    library_ = QByteArray(300 * 1024, '\x5a') + "end";
    Put("res", "KexCGraph1.dll", library_);
    Put("res", "CMakeCache.txt", "CMAKE_HOME=/secret");
    Put(".", "outside.dll", "not for players");
    QFile::link(dir_.filePath("outside.dll"), dir_.filePath("res/KexLink.dll"));
    song_ = QByteArray(3 * 1024 * 1024, '\x11');
    Put("music", "Lesnaya~Vecherniy_pereulok.mp3", song_);
    Put("music", QString::fromUtf8("Кино~Звезда.mp3"), "ID3 star");
    Put("music", "bad name~x.mp3", "skipped");
    Put("music", "notes.txt", "skipped");
    Start();
  }
  QByteArray library_, song_;
};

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
  const Reply list = Get("musik/_playlist.html");
  ASSERT_EQ(list.status, 200);
  const std::vector<online::PlaylistSong> songs = online::ReadPlaylist(list.body);
  ASSERT_EQ(songs.size(), 2u) << list.body;
  EXPECT_EQ(songs[0].Artist, "Lesnaya");
  EXPECT_EQ(songs[0].Title, "Vecherniy pereulok");
  EXPECT_EQ(songs[1].Artist, "Кино");
  EXPECT_EQ(songs[1].Title, "Звезда");
  // Each song at the address its line gives, a large one too.
  const Reply first = Get(QString::fromStdString(songs[0].Path.substr(1)));
  EXPECT_EQ(first.status, 200);
  EXPECT_TRUE(first.body == song_.toStdString()) << first.body.size();
  EXPECT_EQ(Get(QString::fromStdString(songs[1].Path.substr(1))).body, "ID3 star");
  EXPECT_EQ(Get("musik/notes.txt").status, 404);
  EXPECT_EQ(Get("musik/bad name~x.mp3").status, 404);
}

TEST_F(ServerWithFiles, PicturesAreTheClubsOrDrawnFromTheInitials) {
  ASSERT_EQ(online::ReadMarker(
                Post(online::Request::Register, {"IvanPetrov", "secret1", "Omsk", "Russia", "1-001", "M",
                                                 "i@omsk", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                    .body),
            online::Marker::Ok);
  const Reply drawn = Get("pictures/IvanPetrov.jpg");
  ASSERT_EQ(drawn.status, 200);
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(drawn.body.data()),
                                 static_cast<int>(drawn.body.size()), "JPG"));
  EXPECT_EQ(image.size(), QSize(services::kAvatarSize, services::kAvatarSize));
  // A coloured ground and white strokes of the letters.
  const QColor corner = image.pixelColor(2, 2);
  EXPECT_LT(corner.lightness(), 200);
  int white = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) white += image.pixelColor(x, y).lightness() > 230;
  }
  EXPECT_GT(white, 500);
  // Another nick, another colour; the same nick, the same picture.
  EXPECT_EQ(Get("pictures/IvanPetrov.jpg").body, drawn.body);

  const QByteArray own = "\xff\xd8\xff club's own picture";
  Put("pictures", "IvanPetrov.jpg", own);
  EXPECT_EQ(Get("pictures/IvanPetrov.jpg").body, own.toStdString());
  EXPECT_EQ(Get("pictures/Nobody.jpg").status, 404);  // no account, no picture of the club
  EXPECT_EQ(Get("pictures/..%2Fres%2FKexCGraph1.dll.jpg").status, 404);
}

TEST(Avatar, InitialsAndColoursFollowTheNick) {
  const std::pair<const char*, const char*> cases[] = {{"IvanPetrov", "IP"}, {"ivan_petrov", "IP"},
                                                       {"Snowman", "S"},     {"_x", "X"},
                                                       {"(a)b.c", "AB"},     {"..", ""}};
  for (const auto& [nick, initials] : cases) EXPECT_EQ(services::NickInitials(nick), initials) << nick;
  QImage a, b;
  ASSERT_TRUE(a.loadFromData(services::InitialsPicture("Anna")));
  ASSERT_TRUE(b.loadFromData(services::InitialsPicture("Boris")));
  EXPECT_NE(a.pixelColor(1, 1), b.pixelColor(1, 1));
}

TEST(RateLimit, BurstsThenTheRateEachAddressOnItsOwn) {
  std::chrono::steady_clock::time_point now{};
  services::RateLimiter limit(10, 3, [&] { return now; });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("10.0.0.1")) << i;
  EXPECT_FALSE(limit.Allow("10.0.0.1"));
  EXPECT_TRUE(limit.Allow("10.0.0.2"));
  now += std::chrono::milliseconds(100);  // one request's worth
  EXPECT_TRUE(limit.Allow("10.0.0.1"));
  EXPECT_FALSE(limit.Allow("10.0.0.1"));
  now += std::chrono::minutes(5);  // full again, never more than the burst
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("10.0.0.1"));
  EXPECT_FALSE(limit.Allow("10.0.0.1"));
  EXPECT_EQ(limit.Tracked(), 1u);  // the quiet address was forgotten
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
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    extra_args_ = {"--tls-cert", dir_.filePath("cert.pem"), "--tls-key", dir_.filePath("key.pem")};
    Start();
  }
  Reply PostTls(const QString& url, const QByteArray& body) {
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(online::kFormContentType.data()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(dir_.filePath("cert.pem")));
    request.setSslConfiguration(tls);
    return Send(http_.post(request, body));
  }
};

TEST_F(ServerWithTls, ServesHttpsAndNothingInTheClear) {
  const auto built = online::BuildRequest(online::Request::Register, {},
                                          {"Secure", "secret1", "Omsk", "Russia", "1-001", "M", "s@o",
                                           "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"});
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
  EXPECT_EQ(PostTls(QString("https://127.0.0.1:%1/accounts").arg(port_), "label1=0").body, "$1");
}

}  // namespace
}  // namespace tarvel
