#include "lan/lan_session.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "settings/cp1251.h"
#include "settings/text_rows.h"

namespace tarvel {

namespace {
// Bytes taken from a socket per read event; the rest waits for the next turn of the event loop, so a
// flooding peer cannot hold the window.
constexpr qint64 kReadChunk = 4096;
// What a socket may hold in its own buffers, in and out; the game bounds what waits beyond that.
constexpr qint64 kSocketBuffer = 16 * 1024;
constexpr int kTickMs = 1000;

}  // namespace

QString InterruptedMessage(const std::function<QString(int row)>& tr) {
  return tr(text_row::kOneOfThePlayers) + " " + tr(text_row::kHasInterruptedGame) + "\n\r" +
         tr(text_row::kPressOkForMainMenu);
}

LanSession::LanSession(Game& game, QObject* parent, LanLimits limits) : QObject(parent), lan_(game, limits) {
  clock_.start();
  pauseTimer_.setSingleShot(true);
  connect(&pauseTimer_, &QTimer::timeout, this, [this] {
    lan_.Resume();
    Service();
  });
  tickTimer_.setInterval(kTickMs);
  connect(&tickTimer_, &QTimer::timeout, this, [this] {
    lan_.Tick(Now());
    Service();
  });

  LanEvents& e = lan_.events;
  e.peersChanged = [this](int clients) {
    if (peersChanged) peersChanged(clients);
  };
  e.seatAssigned = [this] {
    if (seatAssigned) seatAssigned();
  };
  e.dealLaidOut = [this] {
    if (dealLaidOut) dealLaidOut();
  };
  e.moveApplied = [this] {
    if (moveApplied) moveApplied();
  };
  e.chatLine = [this](int seat, const std::string& text) {
    if (chatLine) chatLine(seat, Cp1251ToUtf8(text));
  };
  e.chatEnabledChanged = [this](bool enabled) {
    if (chatEnabledChanged) chatEnabledChanged(enabled);
  };
  e.gameInterrupted = [this] {
    // The connections close before the error box: the others learn of it at once.
    Service();
    if (gameInterrupted) gameInterrupted();
  };
  e.playEffect = [this](const std::string& name, bool wait) {
    if (playEffect) playEffect(name, wait);
  };
}

LanSession::~LanSession() {
  for (auto& [id, s] : sockets_) s->disconnect(this);
}

quint16 LanSession::ListeningPort() const {
  return server_ ? server_->serverPort() : 0;
}

qint64 LanSession::QueuedBytes() const {
  qint64 n = 0;
  for (const auto& [id, s] : sockets_)
    n += s->bytesToWrite() + s->bytesAvailable() + static_cast<qint64>(lan_.OutputSize(id));
  return n;
}

// --- Sockets ----------------------------------------------------------------------------------------

void LanSession::Track(ConnId id, QTcpSocket* s) {
  sockets_[id] = s;
  // Moves are a few bytes each: send them at once instead of waiting to fill a segment.
  s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  // Unread bytes stay in the system's buffer, where TCP makes a flooding peer wait.
  s->setReadBufferSize(kSocketBuffer);
  connect(s, &QTcpSocket::readyRead, this, [this, id] { ReadSome(id); });
  connect(s, &QTcpSocket::bytesWritten, this, [this, id] { WriteSome(id); });
  connect(s, &QTcpSocket::disconnected, this, [this, id] { OnGone(id); });
  connect(s, &QTcpSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError) { OnGone(id); });
}

bool LanSession::StartHost(quint16 port, const std::string& name, int gameKind) {
  lan_.Leave();
  Service();
  server_ = new QTcpServer(this);
  connect(server_, &QTcpServer::newConnection, this, [this] { OnNewConnections(); });
  if (!server_->listen(QHostAddress::Any, port)) {
    server_->deleteLater();
    server_ = nullptr;
    return false;
  }
  lan_.StartHost(name, gameKind);
  tickTimer_.start();
  Service();
  return true;
}

void LanSession::StartClient(const QHostAddress& host, quint16 port, const std::string& name, int gameKind) {
  lan_.Leave();
  Service();
  const ConnId id = lan_.StartClient(name, gameKind);
  auto* s = new QTcpSocket(this);
  Track(id, s);
  connect(s, &QTcpSocket::connected, this, [this] {
    lan_.Opened(Now());
    Service();
  });
  tickTimer_.start();
  s->connectToHost(host, port);
}

void LanSession::Cancel() {
  lan_.Cancel();
  Service();
}

void LanSession::Leave() {
  lan_.Leave();
  Service();
}

void LanSession::OnNewConnections() {
  while (server_ && server_->hasPendingConnections()) {
    QTcpSocket* s = server_->nextPendingConnection();
    // The session owns its connections: closing the server must not take a connection that is still
    // sending its last bytes ("abort") with it.
    s->setParent(this);
    const ConnId id = lan_.Opened(Now());
    if (id == kNoConnection) {
      s->abort();
      s->deleteLater();
      continue;
    }
    Track(id, s);
    Service();  // the connection it replaced, if any, closes
  }
}

void LanSession::ReadSome(ConnId id) {
  readQueued_.erase(id);
  auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  QTcpSocket* s = it->second;
  const QByteArray data = s->read(kReadChunk);
  if (!data.isEmpty())
    lan_.Received(id, std::string_view(data.constData(), static_cast<std::size_t>(data.size())), Now());
  Service();
  // More is waiting: read it on the next turn of the event loop, after the window has had its own.
  it = sockets_.find(id);
  if (it != sockets_.end() && it->second->bytesAvailable() > 0 && readQueued_.insert(id).second)
    QTimer::singleShot(0, this, [this, id] { ReadSome(id); });
}

void LanSession::WriteSome(ConnId id) {
  auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  QTcpSocket* s = it->second;
  while (s->bytesToWrite() < kSocketBuffer && lan_.OutputSize(id) > 0) {
    const std::string chunk =
        lan_.TakeOutput(id, static_cast<std::size_t>(kSocketBuffer - s->bytesToWrite()));
    s->write(chunk.data(), static_cast<qint64>(chunk.size()));
  }
}

void LanSession::OnGone(ConnId id) {
  auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  QTcpSocket* s = it->second;
  sockets_.erase(it);
  s->disconnect(this);
  s->deleteLater();
  lan_.Closed(id);
  Service();
}

void LanSession::Service() {
  if (servicing_) return;
  servicing_ = true;
  for (LanGame::Closing& c : lan_.TakeClosing()) {
    auto it = sockets_.find(c.conn);
    if (it == sockets_.end()) continue;
    QTcpSocket* s = it->second;
    sockets_.erase(it);
    s->disconnect(this);
    // What was written (an "abort") still goes out before the connection closes.
    if (!c.lastOutput.empty()) s->write(c.lastOutput.data(), static_cast<qint64>(c.lastOutput.size()));
    s->flush();
    if (s->state() == QAbstractSocket::UnconnectedState) {
      s->deleteLater();
    } else {
      connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
      s->disconnectFromHost();
    }
  }
  for (ConnId id : lan_.Connections()) WriteSome(id);
  if (server_ && !lan_.Listening()) {
    server_->close();
    server_->deleteLater();
    server_ = nullptr;
  }
  if (lan_.Link() == LinkState::Idle && sockets_.empty()) tickTimer_.stop();
  if (lan_.PauseMs() > 0 && !pauseTimer_.isActive()) pauseTimer_.start(lan_.PauseMs());
  if (lan_.FollowUpDue() && !followUpQueued_) {
    followUpQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      followUpQueued_ = false;
      lan_.FollowUp();
      Service();
    });
  }
  servicing_ = false;
}

// --- The game ---------------------------------------------------------------------------------------

bool LanSession::BeginGame() {
  const bool ok = lan_.BeginGame();
  Service();
  return ok;
}

void LanSession::Announce(const MoveNote& note) {
  lan_.Announce(note);
  Service();
}

void LanSession::AfterUserAction() {
  lan_.AfterUserAction();
  Service();
}

void LanSession::SendChat(const QString& text) {
  lan_.SendChat(Utf8ToCp1251(text.left(15).toStdString()));
  Service();
}

}  // namespace tarvel
