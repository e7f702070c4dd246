/*
 * Tests fetching resource files over HTTP from a local CannedServer, which answers each connection
 * with one fixed reply or never answers. DownloadFixture makes a temporary root holding a "prog"
 * program directory, gives the code a WindowContext whose play callback records each name, and
 * gives it effects that count bursts and fetched files. Left lists whatever ends up in root or
 * prog, so each test can check that only the fetched file, or nothing, remains.
 * DownloadResourceFile is checked for its error text and leftovers, and FetchResourceFile for
 * played names, effects and the cursor. ResourceDownloadServer and the options dialog's fetch
 * button are checked against the same server.
 */
#include "windows/resource_download.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "settings/address_cipher.h"
#include "settings/text_table.h"
#include "table/kex_cards_button.h"
#include "tests/windows/built_in_pictures.h"
#include "windows/options_dialog.h"

namespace tarvel {
namespace {

// A local HTTP server that answers every request with one canned reply and closes, or stays silent.
class CannedServer {
 public:
  // Port 0 lets the system pick a free port, which Url reads back. The request bytes build up
  // across every readyRead, and the reply goes out only once the blank line ending the headers has
  // arrived. A silent server never replies, so only the stall limit can end the download.
  explicit CannedServer(QByteArray reply, bool silent = false) : reply_(std::move(reply)), silent_(silent) {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          request_ += socket->readAll();
          if (!request_.contains("\r\n\r\n") || silent_) return;
          socket->write(reply_);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  // request_ is shared by all connections, so this returns the first line received: the method,
  // path and version.
  QByteArray RequestLine() const { return request_.left(request_.indexOf("\r\n")); }

 private:
  QTcpServer server_;
  QByteArray reply_;
  bool silent_;
  QByteArray request_;
};

// Each header passed in must end with CRLF, because only one more CRLF closes the block. For
// example, Reply("200 OK", "Content-Length: 0\r\n", "") is the status line, Connection: close,
// Content-Length: 0, a blank line and no body.
QByteArray Reply(const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
  return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

QByteArray Binary(int size) {
  QByteArray bytes(size, '\0');
  // Each byte is the top byte of i times a fixed multiplier, so the content repeats exactly from
  // run to run; the tests use it as a body that is not a library.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((static_cast<quint32>(i) * 2654435761u) >> 24);
  return bytes;
}

struct DownloadFixture : ::testing::Test {
  QTemporaryDir root;
  QString prog;
  Options options;
  TextTable texts{options};
  test::BuiltInPictures pictures;
  QStringList played;
  struct : OptionsEffects {
    int bursts = 0;
    QStringList fetched;
    void Burst(QPoint) override { ++bursts; }
    void ResourceFileFetched(const QString& file) override { fetched << file; }
  } effects;
  // The limits are a 2 s stall, 10 s in all, and at most 1 << 20 = 1048576 bytes.
  const DownloadLimits quick{.stallMs = 2000, .totalMs = 10000, .maxBytes = 1 << 20};

  DownloadFixture() {
    prog = root.filePath("prog");
    // prog sits inside root; downloads are expected in root, the parent of the program directory.
    QDir().mkpath(prog);
  }
  WindowContext Context() {
    return WindowContext{options, texts, pictures, prog.toStdString(),
                         [this](const std::string& name, bool) { played << QString::fromStdString(name); }};
  }
  // Everything in the parent directory and the program directory but the program directory itself.
  QStringList Left() const {
    // Hidden is included so dot-named temporary files also count as leftovers.
    QStringList names = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeAll("prog");
    names += QDir(prog).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return names;
  }
};

QByteArray BuiltLibrary(const char* name) {
  // A file that cannot be opened fails the test through EXPECT, and the function then returns
  // empty bytes.
  QFile file(QStringLiteral(TARVEL_BUILD_ROOT "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

TEST_F(DownloadFixture, FetchWritesTheFileIntoTheParentDirectory) {
  const QByteArray body = BuiltLibrary("KexCGraph1.dll");
  CannedServer server(Reply(
      "200 OK",
      "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n",
      body));
  options.SaluteButtons = true;
  EXPECT_TRUE(FetchResourceFile(Context(), effects, "KexCGraph1.dll", server.Url(), quick));
  // The file name is requested under /downloads/progr/cards/.
  EXPECT_EQ(server.RequestLine(), "GET /downloads/progr/cards/KexCGraph1.dll HTTP/1.1");
  QFile file(root.filePath("KexCGraph1.dll"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), body);
  EXPECT_EQ(Left(), QStringList{"KexCGraph1.dll"}) << "no temporary file is left";
  EXPECT_EQ(played, QStringList{"WToMenK"});
  EXPECT_EQ(effects.bursts, 1) << "the burst at the pointer while SaluteButtons is on";
  EXPECT_EQ(effects.fetched, QStringList{"KexCGraph1.dll"});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
}

TEST_F(DownloadFixture, FailedFetchLeavesNothingBehind) {
  struct Case {
    const char* what;
    QByteArray reply;
    bool silent = false;
    qint64 maxBytes = 1 << 20;
  };
  // The "error page typed as a file" case has no Content-Length, so its body ends only when the
  // server closes the connection.
  const Case cases[] = {
      {"not found", Reply("404 Not Found", "Content-Length: 9\r\n", "not found")},
      {"server error", Reply("500 Internal Server Error", "Content-Length: 4\r\n", "oops")},
      {"empty body", Reply("200 OK", "Content-Length: 0\r\n", "")},
      {"error page typed as HTML",
       Reply("200 OK", "Content-Type: text/html\r\nContent-Length: 6\r\n", "sorry!")},
      {"error page typed as a file", Reply("200 OK", "Content-Type: application/octet-stream\r\n",
                                           "  <!DOCTYPE html><html><body>No such file</body></html>")},
      {"cut short", Reply("200 OK", "Content-Length: 5000\r\n", Binary(1200))},
      {"larger than allowed", Reply("200 OK", "Content-Length: 4096\r\n", Binary(4096)), false, 1000},
      {"no answer", QByteArray(), true},
      {"not HTTP at all", QByteArray("\x16\x03\x01 garbage\r\n\r\n")},
      {"a damaged library", Reply("200 OK", "Content-Length: 4096\r\n", Binary(4096))},
      {"a library cut short by the server",
       Reply("200 OK", "Content-Length: 4096\r\n", BuiltLibrary("KexBackG03.dll").left(4096))},
  };
  for (const Case& c : cases) {
    played.clear();
    CannedServer server(c.reply, c.silent);
    DownloadLimits limits = quick;
    limits.maxBytes = c.maxBytes;
    // Only the silent case shortens the stall limit to 300 ms, so it fails quickly. The case with
    // maxBytes 1000 sends a declared 4096-byte body.
    if (c.silent) limits.stallMs = 300;
    QString error;
    // Each case is run twice, straight and through FetchResourceFile. Both must fail without
    // leftovers, and the second must play "WWrongs" and report no fetched file.
    EXPECT_FALSE(
        DownloadResourceFile(server.Url(), "KexBackG03.dll", root.path().toStdString(), limits, &error))
        << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_TRUE(Left().isEmpty()) << c.what << ": " << Left().join(", ").toStdString();
    EXPECT_FALSE(FetchResourceFile(Context(), effects, "KexBackG03.dll", server.Url(), limits)) << c.what;
    EXPECT_EQ(played, QStringList{"WWrongs"}) << c.what;
    EXPECT_TRUE(Left().isEmpty()) << c.what;
    EXPECT_TRUE(effects.fetched.isEmpty()) << c.what;
  }

  // A damaged download leaves the copy already there as it was.
  const QByteArray old = BuiltLibrary("KexBackG03.dll");
  QFile oldFile(root.filePath("KexBackG03.dll"));
  ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
  oldFile.write(old);
  oldFile.close();
  CannedServer server(Reply("200 OK", "Content-Length: 4096\r\n", Binary(4096)));
  EXPECT_FALSE(DownloadResourceFile(server.Url(), "KexBackG03.dll", root.path().toStdString(), quick));
  ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(oldFile.readAll(), old);
}

TEST_F(DownloadFixture, NoServerAndUnsafeNamesFailAtOnce) {
  quint16 port = 0;
  {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    port = closed.serverPort();
  }
  const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(port);
  EXPECT_FALSE(FetchResourceFile(Context(), effects, "KexRadio.rad", refused, quick));
  EXPECT_EQ(played, QStringList{"WWrongs"});
  // Names with a parent or subdirectory part, "..", and the empty name must all fail before
  // anything is written.
  for (const char* name : {"../KexRadio.rad", "sub/KexRadio.rad", "..", ""})
    EXPECT_FALSE(DownloadResourceFile(refused, name, root.path().toStdString(), quick)) << name;
  EXPECT_FALSE(DownloadResourceFile("ftp://127.0.0.1", "KexRadio.rad", root.path().toStdString(), quick));
  EXPECT_TRUE(Left().isEmpty());
}

TEST(ResourceDownloadServer, TheAccountServiceHostOrTheLocalServer) {
  Options options;
  // With no address set, the default is the local address on port 8765. An enciphered URL keeps
  // only its scheme, host and port, dropping the path and query. An unenciphered value, or a
  // mailto address, falls back to kLocalServicesServer.
  EXPECT_EQ(ResourceDownloadServer(options), "http://127.0.0.1:8765");
  options.AccountServiceAddress = EncipherAddress("https://games.example.org:8443/acc/login.php?x=1");
  EXPECT_EQ(ResourceDownloadServer(options), "https://games.example.org:8443");
  options.AccountServiceAddress = "not enciphered";
  EXPECT_EQ(ResourceDownloadServer(options), kLocalServicesServer);
  options.AccountServiceAddress = EncipherAddress("mailto:someone@example.org");
  EXPECT_EQ(ResourceDownloadServer(options), kLocalServicesServer);
}

TEST_F(DownloadFixture, DialogButtonFetchesAndRefreshes) {
  const QByteArray library = BuiltLibrary("KexCGraph1.dll");
  CannedServer server(
      Reply("200 OK", "Content-Length: " + QByteArray::number(library.size()) + "\r\n", library));
  const WindowContext context = Context();
  OptionsDialog dialog(context, effects);
  dialog.SetDownloadServer(server.Url());
  dialog.SetDownloadLimits(quick);
  auto* button = dialog.findChild<TKexCardsButton*>("Dll_KexCGraph1.dll");
  auto* salute = dialog.findChild<QCheckBox*>("SaluteCards");
  ASSERT_TRUE(button && salute);
  // Before the library exists its button is enabled and SaluteCards is disabled. After the fetch,
  // both this button and the matching Fetch_ button turn off, and the salute box turns on.
  ASSERT_TRUE(button->isEnabled());
  EXPECT_FALSE(salute->isEnabled());
  button->click();
  EXPECT_TRUE(QFile::exists(root.filePath("KexCGraph1.dll")));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(dialog.findChild<TKexCardsButton*>("Fetch_KexCGraph1.dll")->isEnabled());
  EXPECT_TRUE(salute->isEnabled()) << "the graphics library now exists";
  EXPECT_EQ(played, QStringList{"WToMenK"});
}

}  // namespace
}  // namespace tarvel
