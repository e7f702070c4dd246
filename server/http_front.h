#pragma once
// The HTTP front of tarvel-services: it takes a request's bytes to Services and the reply's bytes back.
// POST /accounts, /records, /stats, /tournament; GET (or HEAD) /get_ip.php (the address the connection
// comes from), the club's web pages (server/web_site.h; /news among them, the page the game's news check
// reads), /config.txt (the remote configuration), /health ("ok" while the
// storage answers, 503 otherwise), the downloads (server/downloads.h) and the radio stations
// (server/radio_stations.h). Each connection is an HttpConnection (replies in request order, written as
// fast as the peer takes them), guarded by GuardedTcpServer.
// Bodies over 16 KiB are refused; each address may make `rate` requests a second (in bursts of `burst`),
// a request beyond that is answered 429; an answer that tells when to try again carries Retry-After. One
// log line per request: method, path (its control bytes escaped), request, status, time.
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

#include "server/connection_guard.h"
#include "server/downloads.h"
#include "server/http_connection.h"
#include "server/radio_stations.h"
#include "server/rate_limit.h"
#include "server/services.h"
#include "server/web_site.h"

namespace tarvel::services {

inline constexpr qsizetype kLargestBody = 16 * 1024;

class HttpFront : public QObject {
 public:
  struct Limits {
    double rate = 20;  // requests a second per address; 0: no limit
    double burst = 60;
    ConnectionLimits connections;
    std::optional<QSslConfiguration> tls;  // HTTPS when set
    // Balancers in front of this server: for a request that comes through one of them, the caller is the
    // last address its X-Forwarded-For header names (the one the balancer itself saw), so that rate
    // limits, throttles and caps count clients and not the balancer. Nobody else is believed.
    QList<QHostAddress> trusted_proxies;
  };
  // `radio`, when given, answers GET /radio/<n> with its stations' streams.
  HttpFront(Services& services, Downloads& downloads, bool log, Limits limits, RadioStations* radio = nullptr,
            QObject* parent = nullptr);

  // Serves the club's web pages from `site` (which must outlive the front); without one, /news is the bare
  // news page and other paths are answered 404 "no".
  void ServeWebSite(WebSite* site) { site_ = site; }

  // Listens on `address`:`port` (0: any free port); the port, or 0 when it cannot.
  quint16 Listen(const QHostAddress& address, quint16 port);

 private:
  void Accept();
  void Handle(HttpConnection& connection, const online::HttpRequest& request, quint64 ticket);
  void Log(std::string_view method, std::string_view path, std::string_view title, int status,
           qint64 ms) const;

  Services& services_;
  Downloads& downloads_;
  RadioStations* radio_;
  WebSite* site_ = nullptr;
  bool log_;
  Limits limits_;
  RateLimiter rate_;
  GuardedTcpServer* tcp_ = nullptr;
};

}  // namespace tarvel::services
