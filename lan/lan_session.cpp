/*
 * Puts LanGame, which knows no sockets, on Qt TCP. A SocketPump moves bytes for each connection
 * id, and an AdmittingServer accepts connections on the host. Timers drive the pause after
 * replayed moves, the once-a-second tick and a zero-delay follow-up. Every public call, socket
 * event and timer first calls into lan_ and then Service. Service closes what the game marked,
 * flushes output, drops the server once the game stops listening, stops the tick when idle and
 * arms the pause and follow-up. Game events are forwarded to the public callbacks, with names and
 * chat converted from Windows-1251 to UTF-8.
 */
#include "lan/lan_session.h"

#include <QTcpSocket>

#include "settings/cp1251.h"
#include "settings/text_rows.h"

namespace tarvel {

namespace {
constexpr int kTickMs = 1000;
}  // namespace

QString InterruptedMessage(const std::function<QString(int row)>& tr) {
  // The first two rows are joined by a space; the third follows after a "\n\r" break.
  return tr(text_row::kOneOfThePlayers) + " " + tr(text_row::kHasInterruptedGame) + "\n\r" +
         tr(text_row::kPressOkForMainMenu);
}

LanSession::LanSession(Game& game, QObject* parent, LanLimits limits)
    : QObject(parent), lan_(game, limits), pump_(this) {
  // Now() counts milliseconds from here; every time the game sees comes from this clock.
  clock_.start();
  // Each chunk goes into the game with the current time; Service then sends whatever the game
  // queued in reply.
  pump_.received = [this](ConnId id, std::string_view bytes) {
    lan_.Received(id, bytes, Now());
    Service();
  };
  pump_.gone = [this](ConnId id, QAbstractSocket::SocketError) {
    lan_.Closed(id);
    Service();
  };
  // The pump takes at most `max` bytes of the game's output at a time, so little waits in a
  // socket.
  pump_.takeOutput = [this](ConnId id, std::size_t max) { return lan_.TakeOutput(id, max); };
  pump_.outputSize = [this](ConnId id) { return lan_.OutputSize(id); };
  // Service restarts it only while the game reports a pause and it is not already running.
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
    // Each forward checks the callback, since the main window may leave any of them unset.
    if (peersChanged) peersChanged(clients);
  };
  e.playerLeft = [this](int seat, const std::string& name) {
    if (playerLeft) playerLeft(seat, Cp1251ToUtf8(name));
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
  e.holdsChanged = [this] {
    if (holdsChanged) holdsChanged();
  };
}

LanSession::~LanSession() = default;

quint16 LanSession::ListeningPort() const {
  return server_ ? server_->serverPort() : 0;
}

qint64 LanSession::QueuedBytes() const {
  return pump_.QueuedBytes();
}

// --- Sockets ----------------------------------------------------------------------------------------

bool LanSession::StartHost(quint16 port, const std::string& name, int gameKind) {
  // Leaving and servicing first closes any earlier connection or server before a new one listens.
  lan_.Leave();
  Service();
  server_ = new net::AdmittingServer(this);
  server_->admits = [this](const std::string& address) { return lan_.Admits(address); };
  connect(server_, &QTcpServer::newConnection, this, [this] { OnNewConnections(); });
  // On failure the server is discarded and the game stays idle from the Leave above.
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
  hostAddress_ = host;
  hostPort_ = port;
  // The game picks the connection id; Connect opens the socket under it.
  Connect(lan_.StartClient(name, gameKind));
}

bool LanSession::StartRejoin() {
  // hostPort_ is 0 until StartClient ran in this session, so there is no address to go back to.
  if (!lan_.CanRejoin() || hostPort_ == 0) return false;
  const ConnId id = lan_.StartRejoin();
  Service();  // the dropped connection, if it still lingers, is closed
  Connect(id);
  return true;
}

void LanSession::Connect(ConnId id) {
  auto* s = new QTcpSocket(this);
  pump_.Add(id, s);
  connect(s, &QTcpSocket::connected, this, [this] {
    // Client connections have no address; the game queues the join or rejoin request once it
    // learns the link is up.
    lan_.Opened(Now());
    Service();
  });
  // The tick runs while connecting too; Service stops it once the link is idle and no connection
  // remains.
  tickTimer_.start();
  s->connectToHost(hostAddress_, hostPort_);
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
  // server_ is checked each round because the Service call below can delete the server once the
  // game stops listening.
  while (server_ && server_->hasPendingConnections()) {
    QTcpSocket* s = server_->nextPendingConnection();
    // The session owns its connections: closing the server must not take a connection that is still
    // sending its last bytes ("abort") with it.
    s->setParent(this);
    const std::string address = net::PeerAddressOf(*s);
    // Connections are judged by what they sent: before one is replaced to make room, what the system
    // already holds for them is read, so a join request on its way counts.
    if (lan_.Crowded(address)) pump_.ReadNow(lan_.Unjoined());
    const ConnId id = lan_.Opened(Now(), address);
    // The game refused the connection, so it is aborted without ever reaching the pump.
    if (id == kNoConnection) {
      s->abort();
      s->deleteLater();
      continue;
    }
    pump_.Add(id, s);
    Service();  // the connection it replaced, if any, closes
  }
}

void LanSession::Service() {
  // A call made while Service is already running, such as the gameInterrupted forward, returns at
  // once instead of nesting.
  if (servicing_) return;
  servicing_ = true;
  // What was written (an "abort") still goes out before a connection closes.
  pump_.Close(lan_.TakeClosing());
  pump_.Flush();
  if (server_ && !lan_.Listening()) {
    server_->close();
    server_->deleteLater();
    server_ = nullptr;
  }
  if (lan_.Link() == LinkState::Idle && pump_.Ids().empty()) tickTimer_.stop();
  // An active pause is not restarted, so a longer pending pause does not stretch it.
  if (lan_.PauseMs() > 0 && !pauseTimer_.isActive()) pauseTimer_.start(lan_.PauseMs());
  // The follow-up runs from a zero-delay timer after the current event returns; the flag keeps at
  // most one queued.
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
  // At most 15 UTF-16 units, the chat entry's size, are taken before conversion; ChatMessage later
  // caps the bytes at kMaxChatText.
  lan_.SendChat(Utf8ToCp1251(text.left(15).toStdString()));
  Service();
}

}  // namespace tarvel
