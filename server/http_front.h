#pragma once
// The HTTP front of tarvel-services: it takes a request's bytes to Services and the reply's bytes back.
// POST /accounts, /records, /stats, /tournament; GET /get_ip.php (the address the connection comes from),
// /news (the news page), /config.txt (the remote configuration), the downloads (server/downloads.h) and
// the radio stations (server/radio_stations.h).
// Bodies over 16 KiB are refused; each address may make `rate` requests a second (in bursts of `burst`),
// a request beyond that is answered 429; the connections are guarded by GuardedTcpServer. One log line
// per request: method, path, request, status, time.
#include <QAbstractHttpServer>

#include "server/connection_guard.h"
#include "server/downloads.h"
#include "server/radio_stations.h"
#include "server/rate_limit.h"
#include "server/services.h"

namespace tarvel::services {

inline constexpr qsizetype kLargestBody = 16 * 1024;

class HttpFront : public QAbstractHttpServer {
 public:
  struct Limits {
    double rate = 20;  // requests a second per address; 0: no limit
    double burst = 60;
    ConnectionLimits connections;
    std::optional<QSslConfiguration> tls;  // HTTPS when set
  };
  // `radio`, when given, answers GET /radio/<n> with its stations' streams.
  HttpFront(Services& services, Downloads& downloads, bool log, Limits limits, RadioStations* radio = nullptr,
            QObject* parent = nullptr);

  // Listens on `address`:`port` (0: any free port); the port, or 0 when it cannot.
  quint16 Listen(const QHostAddress& address, quint16 port);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  Services& services_;
  Downloads& downloads_;
  RadioStations* radio_;
  bool log_;
  Limits limits_;
  RateLimiter rate_;
  GuardedTcpServer* tcp_ = nullptr;
};

}  // namespace tarvel::services
