/*
 * Drives a TournamentLink over one QTcpSocket through a SocketPump. Received bytes go to the link,
 * and after every event the link's output is flushed; the connection is closed once the link asks
 * for it. A one-second clock calls Tick, starting only when the socket connects and stopping when
 * it closes or is lost. A single-shot timer calls Resume whenever the link reports a pause.
 */
#include "tournament/tournament_connection.h"

#include <QTcpSocket>

namespace tarvel::tournament {

TournamentConnection::TournamentConnection(TournamentLink& link, QObject* parent)
    : QObject(parent), link_(link), pump_(this) {
  clock_.setInterval(1000);
  pause_.setSingleShot(true);
  pump_.received = [this](net::ConnId, std::string_view bytes) {
    link_.Received(bytes);
    Flush();
    Pause();
  };
  pump_.gone = [this](net::ConnId, QAbstractSocket::SocketError error) {
    clock_.stop();
    // Once Close or an earlier failure has set closing_, the loss is expected and nothing is
    // reported.
    if (closing_) return;
    // The server closing the connection is a drop, and so is any failure once the game is dealt (the
    // server holds the seat); anything else is an error.
    if (error == QAbstractSocket::RemoteHostClosedError || link_.Dealt()) {
      link_.Dropped();
      return;
    }
    // This keeps a later gone callback from calling failed a second time.
    closing_ = true;
    if (failed) failed();
  };
  pump_.takeOutput = [this](net::ConnId, std::size_t max) { return link_.TakeOutput(max); };
  pump_.outputSize = [this](net::ConnId) { return link_.OutputSize(); };
  connect(&pause_, &QTimer::timeout, this, [this] {
    link_.Resume();
    Flush();
    Pause();
  });
  connect(&clock_, &QTimer::timeout, this, [this] {
    link_.Tick();
    Flush();
  });
}

TournamentConnection::~TournamentConnection() {
  pump_.AbortAll();
}

void TournamentConnection::Open(const QString& host, quint16 port) {
  pump_.AbortAll();
  closing_ = false;
  auto* socket = new QTcpSocket;
  pump_.Add(kServer, socket);
  connect(socket, &QTcpSocket::connected, this, [this] {
    link_.Connected();
    Flush();
    clock_.start();
  });
  socket->connectToHost(host, port);
}

bool TournamentConnection::IsOpen() const {
  const QTcpSocket* socket = pump_.Socket(kServer);
  return socket && socket->state() == QAbstractSocket::ConnectedState;
}

void TournamentConnection::Pause() {
  // A pause timer that is already running is not restarted, so moves that arrive during a pause do
  // not push the resume back.
  if (link_.PauseMs() > 0 && !pause_.isActive()) pause_.start(link_.PauseMs());
}

void TournamentConnection::Flush() {
  if (IsOpen()) pump_.Flush();
  // Because of closing_, Flush reaches Close only once.
  if (link_.CloseWanted() && !closing_) Close();
}

void TournamentConnection::Close() {
  closing_ = true;
  clock_.stop();
  std::vector<net::Closing> closing;
  if (IsOpen()) {
    closing.push_back({kServer, link_.TakeOutput()});
  } else if (pump_.Socket(kServer)) {
    // The socket exists but is not connected, so the output is discarded and the socket is closed
    // with nothing to write.
    link_.TakeOutput();  // nothing can reach the server any more
    closing.push_back({kServer, {}});
  }
  pump_.Close(std::move(closing));
}

}  // namespace tarvel::tournament
