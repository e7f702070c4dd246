#include "tournament/tournament_connection.h"

namespace tarvel::tournament {

TournamentConnection::TournamentConnection(TournamentLink& link, QObject* parent)
    : QObject(parent), link_(link) {
  clock_.setInterval(1000);
  pause_.setSingleShot(true);
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    link_.Connected();
    Flush();
    clock_.start();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, [this] {
    const QByteArray bytes = socket_.readAll();
    link_.Received(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    Flush();
    Pause();
  });
  connect(&pause_, &QTimer::timeout, this, [this] {
    link_.Resume();
    Flush();
    Pause();
  });
  connect(&clock_, &QTimer::timeout, this, [this] {
    link_.Tick();
    Flush();
  });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The server closing the connection is a drop, told by `disconnected`; anything else is an error.
    if (error == QAbstractSocket::RemoteHostClosedError || closing_) return;
    closing_ = true;
    clock_.stop();
    socket_.abort();
    if (failed) failed();
  });
  connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    clock_.stop();
    if (!closing_) link_.Dropped();
  });
}

TournamentConnection::~TournamentConnection() {
  socket_.disconnect(this);
  socket_.abort();
}

void TournamentConnection::Open(const QString& host, quint16 port) {
  closing_ = false;
  socket_.connectToHost(host, port);
}

void TournamentConnection::Pause() {
  if (link_.PauseMs() > 0 && !pause_.isActive()) pause_.start(link_.PauseMs());
}

void TournamentConnection::Flush() {
  const std::string out = link_.TakeOutput();
  if (!out.empty() && socket_.state() == QAbstractSocket::ConnectedState)
    socket_.write(out.data(), static_cast<qint64>(out.size()));
  if (link_.CloseWanted() && !closing_) Close();
}

void TournamentConnection::Close() {
  closing_ = true;
  clock_.stop();
  const std::string out = link_.TakeOutput();
  if (!out.empty() && socket_.state() == QAbstractSocket::ConnectedState)
    socket_.write(out.data(), static_cast<qint64>(out.size()));
  socket_.disconnectFromHost();
}

}  // namespace tarvel::tournament
