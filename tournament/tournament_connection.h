#pragma once
// The game's connection to a tournament table's game server: a TCP socket that feeds a TournamentLink,
// writes what it has to send, runs its move clock once a second and its pause between moves that
// arrived together. An error on the connection is not shown here: `failed` tells the lobby, whose
// one-second check announces it and clears the seats.
#include <QObject>
#include <QTimer>
#include <functional>

#include "net/socket_pump.h"
#include "tournament/tournament_link.h"

namespace tarvel::tournament {

class TournamentConnection : public QObject {
 public:
  explicit TournamentConnection(TournamentLink& link, QObject* parent = nullptr);
  ~TournamentConnection() override;

  // Connects to the table's game server; the seat is announced once the connection is up.
  void Open(const QString& host, quint16 port);
  // Writes what the link has to send, and closes the connection when the link is done with it.
  void Flush();
  // Writes what is pending and closes.
  void Close();
  bool IsOpen() const;

  std::function<void()> failed;

 private:
  static constexpr net::ConnId kServer = 1;
  void Pause();

  TournamentLink& link_;
  net::SocketPump pump_;
  QTimer clock_;
  QTimer pause_;
  bool closing_ = false;
};

}  // namespace tarvel::tournament
