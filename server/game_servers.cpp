#include "server/game_servers.h"

#include <QRandomGenerator>
#include <QTcpSocket>

#include "net/admitting_server.h"
#include "net/socket_pump.h"
#include "server/tournament_games.h"

namespace tarvel::services {

struct GameServers::Table {
  int number = 0;
  std::unique_ptr<net::AdmittingServer> server;
  // Connections turned away at the door since the last line about them in the log, and when that was.
  long refusedUnlogged = 0;
  std::string lastRefused;
  std::int64_t refusalLoggedAt = -kRefusalLogMs;
  std::unique_ptr<tournament::TableReferee> referee;
  // One read takes at most a slice: a flood is handled a bounded slice at a time.
  net::SocketPump pump{net::SocketPump::Limits{kReadSlice, kReadSlice, 5000}};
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
    Table* tbl = table.get();
    tbl->pump.received = [this, tbl](tournament::ConnId id, std::string_view bytes) {
      // An announce here may evict the oldest silent connections of a crowded table: their own announces
      // are read first.
      if (tbl->referee->Connections() > limits_.maxConnections) ReadWaiting(*tbl);
      tbl->referee->Received(id, bytes, Now());
      Flush(*tbl);
    };
    tbl->pump.gone = [this, tbl](tournament::ConnId id, QAbstractSocket::SocketError) {
      tbl->referee->Closed(id, Now());
      Flush(*tbl);
    };
    tbl->pump.takeOutput = [tbl](tournament::ConnId id, std::size_t max) {
      return tbl->referee->TakeOutput(id, max);
    };
    tbl->pump.outputSize = [tbl](tournament::ConnId id) { return tbl->referee->OutputSize(id); };
    tables_[t] = std::move(table);
  }
  connect(&ticker_, &QTimer::timeout, this, &GameServers::Tick);
  ticker_.start(250);
}

GameServers::~GameServers() = default;

quint16 GameServers::Listen(const QHostAddress& host, quint16 firstPort) {
  const auto tryBase = [&](quint16 base) {
    for (int t = 1; t <= tournament::kTables; ++t) {
      auto server = std::make_unique<net::AdmittingServer>();
      Table* table = tables_[t].get();
      // An address (an IPv6 /64 network) with as many connections waiting at the tables, or at this
      // table, as it may have is turned away before a socket is made for it: a flood costs one close per
      // connection.
      server->admits = [this, table](const std::string& address) {
        if (Waiting(address) < limits_.waitingPerAddress &&
            table->referee->Waiting(address) < limits_.connectionsPerAddress)
          return true;
        Refused(*table, address);
        return false;
      };
      if (!server->listen(host, static_cast<quint16>(base + t - 1))) {
        for (int u = 1; u < t; ++u) tables_[u]->server.reset();
        return false;
      }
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
  table.pump.ReadNow(table.referee->Unannounced());
  readingWaiting_ = false;
}

void GameServers::Accept(Table& table) {
  while (QTcpSocket* socket = table.server->nextPendingConnection()) {
    const std::string address = net::PeerAddressOf(*socket);
    if (table.referee->Connections() >= limits_.maxConnections) ReadWaiting(table);
    const tournament::ConnId id = table.referee->Opened(address, Now());
    if (id == tournament::kNoConnection) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    table.pump.Add(id, socket);
  }
  Flush(table);
}

// One line in the log for the first connection turned away and then at most one every few seconds with
// how many followed, so a flood cannot fill the log.
void GameServers::Refused(Table& table, const std::string& address) {
  ++table.refusedUnlogged;
  table.lastRefused = address;
  LogRefusals(table);
}

void GameServers::LogRefusals(Table& table) {
  if (table.refusedUnlogged == 0 || Now() - table.refusalLoggedAt < kRefusalLogMs) return;
  log_("table " + std::to_string(table.number) + ": " + std::to_string(table.refusedUnlogged) +
       (table.refusedUnlogged == 1 ? " connection" : " connections") + " refused (the last from " +
       table.lastRefused + "): too many at the tables");
  table.refusedUnlogged = 0;
  table.refusalLoggedAt = Now();
}

// Writes what the referee has for every socket as far as the sockets take it (the referee bounds what
// waits for a peer that reads nothing, and drops it), and closes the sockets it is done with once their
// last bytes are written.
void GameServers::Flush(Table& table) {
  table.pump.Close(table.referee->TakeClosing());
  table.pump.Flush();
}

void GameServers::Tick() {
  for (int t = 1; t <= tournament::kTables; ++t) {
    ReadWaiting(*tables_[t]);
    LogRefusals(*tables_[t]);
    tables_[t]->referee->Tick(Now());
    Flush(*tables_[t]);
  }
}

}  // namespace tarvel::services
