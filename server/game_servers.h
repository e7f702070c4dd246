#pragma once
// The tournament's ten game servers: table t listens on the first port + t - 1, as the table list
// announces. Each table's TableReferee decides everything; this class only moves bytes between its
// sockets and the referee (through a socket pump per table), runs the referee's clock, writes a finished game
// into the standings and frees the seats the referee names.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "server/storage.h"
#include "tournament/table_referee.h"

namespace tarvel::services {

class GameServers : public QObject {
 public:
  // `log` gets one line per event worth keeping (a forged move, a time out, a finished game).
  GameServers(Storage& storage, tournament::RefereeLimits limits, std::function<void(const std::string&)> log,
              QObject* parent = nullptr);
  ~GameServers() override;

  // Listens on `host` at `firstPort` … `firstPort` + 9; `firstPort` 0 finds ten free consecutive ports.
  // The first port, or 0 when the ten cannot be had.
  quint16 Listen(const QHostAddress& host, quint16 firstPort);

 private:
  struct Table;
  static constexpr qint64 kReadSlice = 16 * 1024;
  static constexpr std::int64_t kRefusalLogMs = 10000;

  void Accept(Table& table);
  void ReadWaiting(Table& table);
  void Refused(Table& table, const std::string& address);
  // Writes the line about connections turned away, when there are any and the last line is old enough.
  void LogRefusals(Table& table);
  // Connections from `address` at all ten tables that have not announced themselves yet.
  std::size_t Waiting(const std::string& address) const;
  void Flush(Table& table);
  void Tick();
  std::int64_t Now() const { return clock_.elapsed(); }

  Storage& storage_;
  tournament::RefereeLimits limits_;
  std::function<void(const std::string&)> log_;
  std::array<std::unique_ptr<Table>, tournament::kTables + 1> tables_;  // 1-10
  QElapsedTimer clock_;
  QTimer ticker_;
  bool readingWaiting_ = false;
};

}  // namespace tarvel::services
