#pragma once
// The HTTP front of tarvel-services: it takes a request's bytes to Services and the reply's bytes back.
// POST /accounts, /records, /stats, /tournament; GET /get_ip.php (the address the connection comes from),
// /news (the news page), /config.txt (the remote configuration) and the downloads (server/downloads.h).
// Bodies over 16 KiB are refused. One log line per request: method, path, request, status, time.
#include <QAbstractHttpServer>

#include "server/downloads.h"
#include "server/services.h"

namespace tarvel::services {

inline constexpr qsizetype kLargestBody = 16 * 1024;

class HttpFront : public QAbstractHttpServer {
 public:
  HttpFront(Services& services, Downloads& downloads, bool log, QObject* parent = nullptr);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  Services& services_;
  Downloads& downloads_;
  bool log_;
};

}  // namespace tarvel::services
