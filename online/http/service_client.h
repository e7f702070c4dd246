#pragma once
// The game's one HTTP client of the services, over QNetworkAccessManager. The main window owns it and
// hands it to every window that talks to the services.
//
// Requests are synchronous for the caller, as the feature logic expects, but the wait runs a local event
// loop: the windows keep painting, the wait cursor shows, and user input is held back until the reply is
// in, so a click cannot start a second request while one runs (a nested call fails at once instead).
// Every request is bounded in time: its catalogue time-out (requests.h) or the client's default.
// A failure of any kind (no connection, refused, time-out, error status) yields nothing; the callers keep
// their defaults and show "No Connect" where a value is shown.
//
//   POST  Send(request, values)  the catalogue's requests: User-Agent "QorvelTimbrux", form content type,
//                                the body built by BuildRequest (list form percent-encoded, body form raw
//                                Windows-1251), posted to the request's service address.
//   GET   Get(url), Fetch(url)   news, pictures, the remote configuration: no special user agent.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "online/request_sender.h"
#include "settings/http_getter.h"

class QNetworkReply;

namespace tarvel::online {

class ServiceClient : public RequestSender, public AsyncRequestSender, public HttpGetter {
 public:
  // The working address of a service ("http://host:port/accounts"); empty when it is not known, and then
  // every request of that service fails without touching the network.
  using AddressOf = std::function<std::string(Service)>;

  static constexpr int kDefaultTimeoutMs = 15000;

  explicit ServiceClient(AddressOf address);
  ~ServiceClient() override;
  ServiceClient(const ServiceClient&) = delete;
  ServiceClient& operator=(const ServiceClient&) = delete;

  std::optional<std::string> Send(Request id, const std::vector<std::string>& values,
                                  const CommandParams& params = {}) override;
  // The same request without waiting and without holding back user input; any number may run at once.
  // `done` runs from the event loop when the reply is in, failed or timed out.
  void SendLater(Request id, const std::vector<std::string>& values, const CommandParams& params,
                 Done done) override;
  // A GET of binary data without waiting; `done` runs only while `context` lives.
  void FetchLater(const QString& url, const QObject* context,
                  std::function<void(std::optional<QByteArray>)> done);
  // HttpGetter: the body of a GET, decoded by the caller.
  std::optional<std::string> Get(const std::string& url) override;
  // A GET of binary data (a picture); `timeout_ms` 0 takes the default.
  std::optional<QByteArray> Fetch(const QString& url, int timeout_ms = 0);

  // The bound of requests whose catalogue entry names none.
  void SetDefaultTimeout(int ms) { defaultTimeoutMs_ = ms > 0 ? ms : kDefaultTimeoutMs; }
  // True while a request waits for its reply.
  bool Busy() const { return busy_; }
  // Requests that reached the network since the client was made (made, not necessarily answered).
  std::uint64_t RequestsSent() const { return sent_; }

 private:
  struct Prepared {
    QNetworkRequest request;
    QByteArray body;
    int timeout_ms = 0;
  };
  // The POST of a catalogue request; nothing when it cannot be built or its service has no address.
  std::optional<Prepared> Prepare(Request id, const std::vector<std::string>& values,
                                  const CommandParams& params) const;
  // Waits for `reply` under the time-out; its body on a complete 2xx reply.
  std::optional<QByteArray> Wait(QNetworkReply* reply, int timeout_ms);
  // Calls `done` with the body once `reply` finishes (or is aborted at its deadline).
  static void WhenDone(QNetworkReply* reply, int timeout_ms, const QObject* context,
                       std::function<void(std::optional<QByteArray>)> done);

  AddressOf address_;
  QNetworkAccessManager manager_;
  int defaultTimeoutMs_ = kDefaultTimeoutMs;
  bool busy_ = false;
  std::uint64_t sent_ = 0;
};

// The address of a player's picture: the scheme, host and port of `accountsUrl` with "/pictures/", the nick
// and ".jpg". Empty when the address has no host or the nick breaks the entry rules.
QString PictureUrl(const std::string& accountsUrl, const std::string& nick);

}  // namespace tarvel::online
