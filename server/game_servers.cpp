#include "server/game_servers.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include "server/tournament_games.h"

namespace tarvel::services {

namespace {

// The caller's IPv4 address without the IPv6 mapping a dual-stack socket gives it, as the seat list
// keeps it.
std::string PeerAddress(const QTcpSocket* socket) {
  const QHostAddress peer = socket->peerAddress();
  bool ok = false;
  const quint32 v4 = peer.toIPv4Address(&ok);
  return (ok ? QHostAddress(v4).toString() : peer.toString()).toStdString();
}

}  // namespace

struct GameServers::Table {
  int number = 0;
  std::unique_ptr<QTcpServer> server;
  std::unique_ptr<tournament::TableReferee> referee;
  QHash<tournament::ConnId, QTcpSocket*> sockets;
};

GameServers::GameServers(Storage& storage, tournament::RefereeLimits limits,
                         std::function<void(const std::string&)> log, QObject* parent)
    : QObject(parent), storage_(storage), limits_(limits), log_(std::move(log)) {
  clock_.start();
  for (int t = 1; t <= tournament::kTables; ++t) {
    auto table = std::make_unique<Table>();
    table->number = t;
    table->referee = std::make_unique<tournament::TableReferee>(t, limits_);
    tournament::RefereeEvents& e = table->referee->events;
    e.seatHolder = [this, t](int seat, const std::string& address) -> std::optional<std::string> {
      try {
        return SeatHolder(storage_, t, seat, address);
      } catch (const StorageFailure& f) {
        log_(std::string("database: ") + f.what());
        return std::nullopt;
      }
    };
    e.heldSeats = [this, t] {
      std::array<std::string, 5> held;
      try {
        for (const SeatEntry& entry : storage_.Seats())
          if (entry.Table == t && entry.Seat >= 1 && entry.Seat <= 4) held[entry.Seat] = entry.Client.Nick;
      } catch (const StorageFailure& f) {
        log_(std::string("database: ") + f.what());
      }
      return held;
    };
    e.clearSeats = [this, t](int from) {
      try {
        storage_.ClearSeats(t, from, {});
      } catch (const StorageFailure& f) {
        log_(std::string("database: ") + f.what());
      }
    };
    e.gameFinished = [this](const tournament::GameRecord& record) {
      try {
        RecordGame(storage_, record);
        log_("table " + std::to_string(record.table) + ": standings moved by " +
             std::to_string(record.teamOneScore) + " for seats 1 and 2");
      } catch (const StorageFailure& f) {
        log_(std::string("database: ") + f.what());
      }
    };
    e.log = log_;
    tables_[t] = std::move(table);
  }
  connect(&ticker_, &QTimer::timeout, this, &GameServers::Tick);
  ticker_.start(250);
}

GameServers::~GameServers() {
  for (int t = 1; t <= tournament::kTables; ++t)
    for (QTcpSocket* s : tables_[t]->sockets) s->disconnect(this);
}

quint16 GameServers::Listen(const QHostAddress& host, quint16 firstPort) {
  const auto tryBase = [&](quint16 base) {
    for (int t = 1; t <= tournament::kTables; ++t) {
      auto server = std::make_unique<QTcpServer>();
      if (!server->listen(host, static_cast<quint16>(base + t - 1))) {
        for (int u = 1; u < t; ++u) tables_[u]->server.reset();
        return false;
      }
      Table* table = tables_[t].get();
      connect(server.get(), &QTcpServer::newConnection, this, [this, table] { Accept(*table); });
      // Out of file descriptors, the listener stops taking connections for good unless told to go on:
      // it tries again a second later, when connections may have closed.
      QTcpServer* listener = server.get();
      connect(listener, &QTcpServer::acceptError, this, [this, t, listener](QAbstractSocket::SocketError) {
        log_("table " + std::to_string(t) + ": cannot take a connection (" +
             listener->errorString().toStdString() + "); trying again in a second");
        QTimer::singleShot(1000, listener, [listener] { listener->resumeAccepting(); });
      });
      table->server = std::move(server);
    }
    return true;
  };
  if (firstPort != 0) return firstPort <= 65535 - 9 && tryBase(firstPort) ? firstPort : 0;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const auto base = static_cast<quint16>(QRandomGenerator::global()->bounded(20000, 60000));
    if (tryBase(base)) return base;
  }
  return 0;
}

std::size_t GameServers::Waiting(const std::string& address) const {
  std::size_t waiting = 0;
  for (int t = 1; t <= tournament::kTables; ++t) waiting += tables_[t]->referee->Waiting(address);
  return waiting;
}

// What the table's unannounced connections have sent is handed to the referee now, before it judges
// them by their silence: an announce already in the system's buffer counts.
void GameServers::ReadWaiting(Table& table) {
  if (readingWaiting_) return;  // their handlers, run from here, would come back
  readingWaiting_ = true;
  for (tournament::ConnId id : table.referee->Unannounced()) {
    const QPointer<QTcpSocket> socket = table.sockets.value(id);
    if (socket && socket->state() == QAbstractSocket::ConnectedState) socket->waitForReadyRead(0);
  }
  readingWaiting_ = false;
}

void GameServers::Accept(Table& table) {
  while (QTcpSocket* socket = table.server->nextPendingConnection()) {
    const std::string address = PeerAddress(socket);
    if (Waiting(address) >= limits_.waitingPerAddress) {
      log_("table " + std::to_string(table.number) + ": a connection from " + address +
           " is refused: too many at the tables");
      socket->abort();
      socket->deleteLater();
      continue;
    }
    if (table.referee->Connections() >= limits_.maxConnections) ReadWaiting(table);
    const tournament::ConnId id = table.referee->Opened(address, Now());
    if (id == tournament::kNoConnection) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // One read takes at most this much: a flood is handled a bounded slice at a time.
    socket->setReadBufferSize(kReadSlice);
    table.sockets.insert(id, socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, &table, socket, id] {
      if (table.sockets.value(id) != socket) return;
      // An announce here may evict the oldest silent connections of a crowded table: their own announces
      // are read first.
      if (table.referee->Connections() > limits_.maxConnections) ReadWaiting(table);
      table.referee->Received(id, socket->readAll().toStdString(), Now());
      Flush(table);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, &table, socket, id] {
      if (table.sockets.value(id) != socket) return;
      table.sockets.remove(id);
      socket->deleteLater();
      table.referee->Closed(id, Now());
      Flush(table);
    });
  }
  Flush(table);
}

// Writes what the referee has for every socket, and closes the sockets it is done with once their last
// bytes are written.
void GameServers::Flush(Table& table) {
  for (const tournament::TableReferee::Closing& c : table.referee->TakeClosing()) {
    QTcpSocket* socket = table.sockets.take(c.conn);
    if (!socket) continue;
    socket->disconnect(this);
    // Nothing more is read from it: a peer that keeps sending fills a small buffer and the system's
    // window, and costs no more work.
    socket->setReadBufferSize(1);
    if (!c.lastOutput.empty()) socket->write(c.lastOutput.data(), static_cast<qint64>(c.lastOutput.size()));
    if (socket->state() == QAbstractSocket::UnconnectedState) {
      socket->deleteLater();
      continue;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that does not take its last bytes is cut off.
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
    socket->disconnectFromHost();
  }
  // A peer that reads nothing is dropped before its unwritten bytes grow past the referee's bound.
  std::vector<QTcpSocket*> stuck;
  for (auto it = table.sockets.cbegin(); it != table.sockets.cend(); ++it) {
    const std::string out = table.referee->TakeOutput(it.key());
    if (!out.empty()) it.value()->write(out.data(), static_cast<qint64>(out.size()));
    if (static_cast<std::size_t>(it.value()->bytesToWrite()) > limits_.maxOutput) stuck.push_back(it.value());
  }
  for (QTcpSocket* socket : stuck) socket->abort();  // its disconnected handler tells the referee
}

void GameServers::Tick() {
  for (int t = 1; t <= tournament::kTables; ++t) {
    ReadWaiting(*tables_[t]);
    tables_[t]->referee->Tick(Now());
    Flush(*tables_[t]);
  }
}

}  // namespace tarvel::services
