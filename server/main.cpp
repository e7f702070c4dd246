// tarvel-services: the club's own server for the game's online features.
//   tarvel-services [--listen HOST:PORT] [--database postgresql://…|FILE] [--data DIR] [--quiet]
//                   [--downloads DIR] [--music DIR] [--pictures DIR] [--tls-cert PEM --tls-key PEM]
//                   [--game-port PORT] [--move-seconds N] [--radio-stall-seconds N] [--stall-seconds N]
//                   [--database-grace-seconds N] [--connections N] [--connections-per-address N]
//                   [--tls-handshake-rate N] [--trusted-proxy ADDRESS]… [--record-list-ms N] [--page-ms N] …
//   tarvel-services [--database …] [--data DIR] admin news|message|tournament|config …
// By default it listens on 127.0.0.1:8765 and keeps an SQLite database in the user's data directory.
// SIGTERM and SIGINT shut it down cleanly: the request under way is answered, the database closed.
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "server/club_pages.h"
#include "server/game_servers.h"
#include "server/http_front.h"
#include "server/radio_stations.h"
#include "server/reconnecting_storage.h"
#include "server/services.h"
#include "server/sql_storage.h"
#include "server/web_site.h"

namespace {

int signal_pipe[2];

// Every download holds its file open beside its connection: the usual limit of 1024 open files would
// not hold the connections the server allows. The limit is raised as far as the system lets it (the
// event loop polls, so descriptors past 1024 are fine).
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(limit.rlim_max, 65536);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
  RaiseOpenFileLimit();
  // Qt's own poll loop in place of GLib's: a server registers and drops socket notifiers at every
  // connection and reply, which GLib's loop makes costly (record-list reads went 1.5 times as fast).
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("tarvel-services");
  QCommandLineParser parser;
  parser.setApplicationDescription("The club's own server for Tarvel's online features.");
  parser.addHelpOption();
  parser.addOption({"listen", "Address and port to listen on.", "host:port", "127.0.0.1:8765"});
  parser.addOption({"database", "postgresql://user:password@host:port/name, or an SQLite file.", "where"});
  parser.addOption({"data", "Directory of the server's files (the SQLite database among them).", "dir"});
  parser.addOption({"quiet", "No log line per request."});
  parser.addOption({"downloads",
                    "Directory of the resource files handed out (default: the installed share/tarvel, or the "
                    "build's own).",
                    "dir"});
  parser.addOption({"rate-limit", "Requests a second each address may make (0: no limit).", "n", "20"});
  parser.addOption({"rate-burst", "Requests an address may make at once before the limit holds.", "n", "60"});
  parser.addOption({"idle-timeout", "Milliseconds a connection may stay silent.", "ms", "15000"});
  parser.addOption({"request-timeout", "Milliseconds a request may take to arrive.", "ms", "10000"});
  parser.addOption({"record-list-ms",
                    "How long a record table's top ten is answered from memory (0: always read).", "ms",
                    "1000"});
  parser.addOption(
      {"page-ms", "How long a web page is answered from memory (0: always written).", "ms", "2000"});
  parser.addOption({"trusted-proxy",
                    "A balancer whose X-Forwarded-For header names the client (may be given again).",
                    "address"});
  parser.addOption({"connections-per-address", "Open connections an address may hold.", "n", "128"});
  parser.addOption(
      {"connections",
       "Open connections the server holds; when full, the address holding the most gives up one.", "n",
       "900"});
  parser.addOption({"stall-seconds",
                    "Seconds a connection with a reply waiting may take none of it before it is dropped.",
                    "n", "30"});
  parser.addOption({"tls-handshake-rate",
                    "TLS handshakes a second each address may start (bursts of twice that).", "n", "10"});
  parser.addOption({"tls-cert", "Serve HTTPS with this certificate (PEM, the chain after it).", "file"});
  parser.addOption({"tls-key", "The certificate's private key (PEM, RSA or EC, not encrypted).", "file"});
  parser.addOption({"music",
                    "Directory of the songs of the playlist and the radio (default: DATA/music, or the "
                    "shipped songs while that holds none).",
                    "dir"});
  parser.addOption({"game-port",
                    "First port of the ten tournament game servers (table t at PORT + t - 1); 0 finds ten "
                    "free ports and announces them (default: the port set with admin tournament server).",
                    "port"});
  parser.addOption({"move-seconds", "Seconds a tournament player has for every action.", "n", "26"});
  parser.addOption({"radio-stall-seconds", "Seconds a radio listener may take nothing before it is dropped.",
                    "n", QString::number(tarvel::services::RadioStations::kStalledSeconds)});
  parser.addOption({"database-grace-seconds",
                    "Seconds the database may stay unreachable before the server exits with an error, for "
                    "the service manager to start it again; a server started before its database waits "
                    "as long for it.",
                    "n", "30"});
  parser.addOption(
      {"pictures", "Directory of the club's pictures NICK.jpg (default: DATA/pictures).", "dir"});
  parser.addPositionalArgument("admin",
                               "admin news TEXT | message TEXT | tournament on|off | config KEY VALUE");
  parser.process(app);
  const QStringList positional = parser.positionalArguments();
  const bool admin = !positional.isEmpty() && positional[0] == "admin";
  if (!positional.isEmpty() && !admin) parser.showHelp(2);

  const QString listen = parser.value("listen");
  const qsizetype colon = listen.lastIndexOf(':');
  bool port_ok = false;
  const uint port = colon < 0 ? 0 : listen.mid(colon + 1).toUInt(&port_ok);
  const QHostAddress host(colon < 0 ? QString() : listen.left(colon));
  if (!port_ok || port > 65535 || host.isNull()) {
    std::fprintf(stderr, "tarvel-services: --listen wants HOST:PORT, as 127.0.0.1:8765\n");
    return 2;
  }
  QString data = parser.value("data");
  if (data.isEmpty())
    data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tarvel/services";
  QDir().mkpath(data);
  QString database = parser.value("database");
  if (database.isEmpty()) database = QDir(data).filePath("tarvel-services.sqlite");

  bool grace_ok = false;
  const double grace_seconds = parser.value("database-grace-seconds").toDouble(&grace_ok);
  if (!grace_ok || grace_seconds < 1 || grace_seconds > 86400) {
    std::fprintf(stderr, "tarvel-services: --database-grace-seconds wants a number from 1 to 86400\n");
    return 2;
  }
  const auto grace = std::chrono::milliseconds(static_cast<long long>(grace_seconds * 1000));
  std::string error;
  std::unique_ptr<tarvel::services::SqlStorage> storage =
      tarvel::services::SqlStorage::Open(database.toStdString(), &error);
  // A PostgreSQL server started with this one (a machine booting) may not answer yet: it is given the grace.
  const bool remote_database = database.startsWith("postgres");
  for (const auto since = std::chrono::steady_clock::now();
       !storage && !admin && remote_database && std::chrono::steady_clock::now() - since < grace;) {
    QThread::msleep(500);
    storage = tarvel::services::SqlStorage::Open(database.toStdString(), &error);
  }
  if (!storage) {
    std::fprintf(stderr, "tarvel-services: cannot open the database: %s\n", error.c_str());
    return 1;
  }
  if (admin) {
    std::vector<std::string> args;
    for (qsizetype i = 1; i < positional.size(); ++i) args.push_back(positional[i].toStdString());
    std::string out;
    int status = 1;
    try {
      status = tarvel::services::RunAdmin(*storage, args, out);
    } catch (const tarvel::services::StorageFailure& e) {
      out = std::string("database: ") + e.what() + "\n";
    }
    std::fputs(out.c_str(), status == 0 ? stdout : stderr);
    return status;
  }
  tarvel::services::Downloads::Folders folders;
  folders.resources = parser.value("downloads");
  if (folders.resources.isEmpty()) {
    const QString installed = QCoreApplication::applicationDirPath() + "/../share/tarvel";
    folders.resources =
        QDir(installed).exists() ? QDir(installed).canonicalPath() : QString(TARVEL_BUILD_DIR);
  }
  folders.music = parser.isSet("music") ? parser.value("music") : QDir(data).filePath("music");
  folders.pictures = parser.isSet("pictures") ? parser.value("pictures") : QDir(data).filePath("pictures");
  QDir().mkpath(folders.music);
  QDir().mkpath(folders.pictures);
  tarvel::services::ReconnectingStorage reconnecting(*storage);
  tarvel::services::Services services(reconnecting);
  // Password hashes run on workers; their requests are finished on this loop.
  services.SetPoster([&app](std::function<void()> step) {
    QMetaObject::invokeMethod(&app, std::move(step), Qt::QueuedConnection);
  });
  // A club that has put no songs of its own in DATA/music plays the songs shipped with the server.
  if (!parser.isSet("music") && tarvel::services::Downloads(folders, reconnecting).Songs().empty() &&
      QDir(folders.resources + "/music").exists())
    folders.music = folders.resources + "/music";
  tarvel::services::Downloads downloads(folders, reconnecting);
  tarvel::services::HttpFront::Limits limits;
  bool numbers_ok = true;
  auto number = [&](const char* option, double lo, double hi) {
    bool ok = false;
    const double v = parser.value(option).toDouble(&ok);
    if (!ok || v < lo || v > hi) {
      std::fprintf(stderr, "tarvel-services: --%s wants a number from %g to %g\n", option, lo, hi);
      numbers_ok = false;
    }
    return v;
  };
  limits.rate = number("rate-limit", 0, 1e6);
  limits.burst = number("rate-burst", 1, 1e6);
  limits.connections.idle_ms = static_cast<int>(number("idle-timeout", 100, 3.6e6));
  limits.connections.request_ms = static_cast<int>(number("request-timeout", 100, 3.6e6));
  limits.connections.per_address = static_cast<int>(number("connections-per-address", 1, 100000));
  limits.connections.total = static_cast<int>(number("connections", 1, 100000));
  limits.connections.stall_ms = static_cast<int>(number("stall-seconds", 1, 3600) * 1000);
  limits.connections.handshakes_per_second = number("tls-handshake-rate", 0.1, 1e6);
  for (const QString& proxy : parser.values("trusted-proxy")) {
    const QHostAddress address(proxy);
    if (address.isNull()) {
      std::fprintf(stderr, "tarvel-services: --trusted-proxy wants an address, not %s\n", qPrintable(proxy));
      numbers_ok = false;
    }
    limits.trusted_proxies.append(address);
  }
  tarvel::tournament::RefereeLimits game_limits;
  game_limits.moveMs = static_cast<std::int64_t>(number("move-seconds", 1, 3600) * 1000);
  const int radio_stall_seconds = static_cast<int>(number("radio-stall-seconds", 1, 3600));
  services.CacheRecordLists(tarvel::services::RecordListCache(
      std::chrono::milliseconds(static_cast<long long>(number("record-list-ms", 0, 3.6e6)))));
  tarvel::services::WebSite::Settings site_settings;
  site_settings.ttl = std::chrono::milliseconds(static_cast<long long>(number("page-ms", 0, 3.6e6)));
  site_settings.card_library = folders.resources + "/KexCards06A.dll";
  const bool game_port_set = parser.isSet("game-port");
  const int game_port = game_port_set ? static_cast<int>(number("game-port", 0, 65535 - 9))
                                      : tarvel::services::GameServer(reconnecting).FirstPort;
  if (!numbers_ok) return 2;
  if (parser.isSet("tls-cert") || parser.isSet("tls-key")) {
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(parser.value("tls-cert"), QSsl::Pem);
    QFile key_file(parser.value("tls-key"));
    QSslKey key;
    if (key_file.open(QIODevice::ReadOnly)) {
      const QByteArray pem = key_file.readAll();
      for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec}) {
        if (key.isNull()) key = QSslKey(pem, algorithm, QSsl::Pem);
      }
    }
    if (chain.isEmpty() || key.isNull()) {
      std::fprintf(stderr, "tarvel-services: --tls-cert and --tls-key want a PEM certificate and its key\n");
      return 2;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(chain.front());
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
    limits.tls = tls;
  }
  tarvel::services::RadioStations radio(downloads, folders.music, radio_stall_seconds);
  tarvel::services::WebSite site(reconnecting, site_settings);
  tarvel::services::HttpFront front(services, downloads, !parser.isSet("quiet"), limits, &radio);
  front.ServeWebSite(&site);
  const quint16 bound = front.Listen(host, static_cast<quint16>(port));
  if (bound == 0) {
    std::fprintf(stderr, "tarvel-services: cannot listen on %s\n", listen.toUtf8().constData());
    return 1;
  }

  const bool log_games = !parser.isSet("quiet");
  tarvel::services::GameServers games(reconnecting, game_limits, [log_games](const std::string& line) {
    if (!log_games) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  const quint16 game_base = games.Listen(host, static_cast<quint16>(game_port));
  if (game_base == 0) {
    std::fprintf(stderr, "tarvel-services: cannot listen on ten game ports from %d%s\n", game_port,
                 game_port_set ? "" : "; the tournament's tables cannot be played (see --game-port)");
    if (game_port_set) return 1;
  }
  // Ports found or given here are the ones the table list announces.
  if (game_port_set) reconnecting.SetSetting("tournament.port", std::to_string(game_base));

  // The database is asked every second, so that a lost connection is found and opened again before a
  // request needs it; past the grace the server gives up, and the service manager starts it afresh.
  QTimer database_check;
  QObject::connect(&database_check, &QTimer::timeout, &app, [&] {
    reconnecting.Probe();
    const auto away = reconnecting.AwaySince();
    if (away && std::chrono::steady_clock::now() - *away >= grace) {
      std::fprintf(stderr, "tarvel-services: the database has not answered for %g s (%s); exiting\n",
                   grace_seconds, reconnecting.LastError().c_str());
      QCoreApplication::exit(3);
    }
  });
  database_check.start(1000);

  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) return 1;
  QSocketNotifier notifier(signal_pipe[0], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);

  std::printf("tarvel-services listening on %s:%u, database %s\n", host.toString().toUtf8().constData(),
              bound, storage->IsPostgres() ? "PostgreSQL" : database.toUtf8().constData());
  if (limits.tls)
    std::printf("HTTPS with the certificate of %s\n", parser.value("tls-cert").toUtf8().constData());
  if (game_base != 0)
    std::printf("tournament game servers on %s:%u-%u\n", host.toString().toUtf8().constData(), game_base,
                game_base + 9u);
  std::printf("resource files from %s, songs from %s, pictures from %s\n",
              folders.resources.toUtf8().constData(), folders.music.toUtf8().constData(),
              folders.pictures.toUtf8().constData());
  std::fflush(stdout);
  return app.exec();
}
