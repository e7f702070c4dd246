// The club's web pages from the real server over loopback: every page, in English and Russian as the
// browser asks, from a database holding hostile values, is valid HTML by Debian's tidy and is sent so that
// nothing on it could run; pages are kept for a while, and the game's news page stays where it was and is
// always fresh.
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "online/requests.h"
#include "online/world_records.h"
#include "server/sql_storage.h"
#include "server_process.h"

namespace tarvel {
namespace {

struct Page {
  int status = 0;
  std::string body;
  QByteArray type, policy;
};

class WebSite : public ServerProcess {
 protected:
  Page Fetch(const QString& path, const QByteArray& accept_language = "en") {
    QNetworkRequest request{QUrl(Url(path))};
    request.setRawHeader("Accept-Language", accept_language);
    QNetworkReply* reply = http_.get(request);
    Page page;
    const Reply r = SendKeeping(reply, page);
    page.status = r.status;
    page.body = r.body;
    return page;
  }
  // As Send, with the reply's headers taken before it goes.
  Reply SendKeeping(QNetworkReply* reply, Page& page) {
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &page] {
      page.type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
      page.policy = reply->rawHeader("Content-Security-Policy");
    });
    return Send(reply);
  }
  std::unique_ptr<services::SqlStorage> Database() {
    std::string error;
    auto storage = services::SqlStorage::Open(dir_.filePath("tarvel-services.sqlite").toStdString(), &error);
    EXPECT_TRUE(storage) << error;
    return storage;
  }
  // tidy's complaints about a page: empty when it is valid HTML with nothing to warn of.
  static std::string TidyComplaints(const std::string& html) {
    const QString tidy = QStandardPaths::findExecutable("tidy");
    if (tidy.isEmpty()) return "tidy is not installed (Debian package tidy, scripts/packages)";
    QProcess p;
    p.start(tidy, {"-q", "-e", "--gnu-emacs", "yes"});
    p.write(html.data(), static_cast<qint64>(html.size()));
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) return "tidy did not finish";
    const QByteArray said = p.readAllStandardError() + p.readAllStandardOutput();
    return p.exitCode() == 0 && said.isEmpty() ? std::string() : said.toStdString();
  }
};

TEST_F(WebSite, EveryPageIsValidHtmlInTheBrowsersLanguageAndRunsNothing) {
  const std::string nick = "<b>Ivan</b>";
  {
    const auto db = Database();
    ASSERT_TRUE(db);
    services::Account a;
    a.Nick = nick;
    a.PasswordHash = "x";
    a.City = "\"><svg onload=alert(1)>\x01";
    a.Country1 = "Russia";
    a.Country2 = "1-001";
    ASSERT_TRUE(db->CreateAccount(a));
    online::ContactPage contact;
    contact.About = "<script>alert(2)</script>";
    contact.WebSite = "https://club.example/?a=1&b=\"2\"";
    db->SaveContactPage(nick, contact);
    services::RecordEntry e;
    e.Table = online::kSystemTable;
    e.Score = 120;
    e.Nick = "</td></tr></table><h1>x";
    e.Country = "1-001";
    e.City = "Omsk";
    e.R07 = "M";
    e.R08 = "5.7f";
    e.R09 = e.R10 = "#";
    db->SubmitRecord(e, nullptr);
    online::KexClient client;
    client.Nick = nick;
    client.City = "<i>";
    client.IP = "10.9.8.7";
    ASSERT_TRUE(db->TakeSeat(2, 1, client));
    db->SetSetting("news.number", "3");
    db->SetSetting("news.text", "Cup on Sunday & <b>prizes</b>");
  }
  const QString player = "player/" + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(nick)));
  struct Case {
    QString path;
    int status;
  };
  const Case cases[] = {{"", 200},           {"news", 200},        {"top", 200},
                        {"tournament", 200}, {player, 200},        {"player/Nobody", 404},
                        {"nothing", 404},    {"top?lang=cs", 200}, {"player/%C3%28%FF%01%3Cx", 404}};
  for (const QByteArray& language : {QByteArray("en-GB,en;q=0.9"), QByteArray("ru-RU,ru;q=0.9,en;q=0.5")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path.toStdString() + " " + language.toStdString());
      const Page page = Fetch(c.path, language);
      EXPECT_EQ(page.status, c.status);
      EXPECT_EQ(page.type, "text/html; charset=utf-8");
      EXPECT_TRUE(page.policy.contains("default-src 'none'")) << page.policy.toStdString();
      const char* code = c.path.contains("lang=cs") ? "cs" : language.startsWith("ru") ? "ru" : "en";
      EXPECT_NE(page.body.find(std::string("<html lang=\"") + code + "\">"), std::string::npos);
      EXPECT_EQ(TidyComplaints(page.body), "");
      EXPECT_EQ(page.body.find("10.9.8.7"), std::string::npos);
      EXPECT_EQ(page.body.find("<script"), std::string::npos);
    }
  }
  const Page news = Fetch("news");
  EXPECT_NE(news.body.find("KexNews00003"), std::string::npos);
  EXPECT_NE(news.body.find("Cup on Sunday &amp; &lt;b&gt;prizes&lt;/b&gt;"), std::string::npos);
  const Page style = Fetch("style.css");
  EXPECT_EQ(style.status, 200);
  EXPECT_EQ(style.type, "text/css; charset=utf-8");
  EXPECT_EQ(Fetch("favicon.svg").type, "image/svg+xml");
  // The tournament service is still posted to at the tournament page's path.
  EXPECT_EQ(Post(online::Request::ServerState, {"16"}).status, 200);
}

class KeptWebSite : public WebSite {
 protected:
  KeptWebSite() { extra_args_ = {"--page-ms", "600000"}; }
};

TEST_F(KeptWebSite, APageIsWrittenOnceWhileItIsKeptAndOncePerLanguage) {
  const std::string first = Fetch("").body;
  Fetch("news");
  {
    const auto db = Database();
    ASSERT_TRUE(db);
    db->SetSetting("news.number", "1");
    db->SetSetting("news.text", "Changed");
  }
  EXPECT_EQ(Fetch("").body, first);
  const std::string russian = Fetch("", "ru").body;
  EXPECT_NE(russian.find("Changed"), std::string::npos);
  // The game's news check is never answered from memory: posted news lights its siren at once.
  EXPECT_NE(Fetch("news").body.find("KexNews00001"), std::string::npos);
}

}  // namespace
}  // namespace tarvel
