#pragma once
// Moves the bytes of a network engine's connections over QTcpSocket on the UI thread, the same way for
// the LAN session, the tournament's game servers and the game's connection to a table:
//   - reads at most a slice per read event; the rest waits for the next turn of the event loop, so a
//     flooding peer cannot hold the thread, and unread bytes stay in the system's buffer, where TCP makes
//     the sender wait;
//   - writes what the engine has waiting only while the socket's own buffer is small, so what waits for
//     a peer that does not read stays in the engine, which bounds it;
//   - closes a connection once its last bytes are written, reads nothing more from it, and cuts off a
//     peer that does not take those bytes within a few seconds.
// The engine is reached through four hooks; the owner calls Flush after every call into it.
#include <QAbstractSocket>
#include <QObject>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "net/peer_table.h"

class QHostAddress;
class QTcpSocket;

namespace tarvel::net {

// An address as text, IPv4 without the IPv6 mapping a dual-stack socket gives it.
std::string AddressText(const QHostAddress& address);
// The caller's address as text.
std::string PeerAddressOf(const QTcpSocket& socket);

class SocketPump : public QObject {
 public:
  struct Limits {
    qint64 readSlice = 4096;          // bytes taken from a socket per read event
    qint64 socketBuffer = 16 * 1024;  // what a socket may hold in its own buffers, in and out
    int lingerMs = 5000;              // a closing peer that does not take its last bytes is cut off
  };
  explicit SocketPump(QObject* parent = nullptr) : SocketPump(Limits{}, parent) {}
  explicit SocketPump(Limits limits, QObject* parent = nullptr);
  ~SocketPump() override;

  // What the engine is told and asked.
  std::function<void(ConnId, std::string_view bytes)> received;
  // The connection closed from the other side or failed: RemoteHostClosedError for a peer that closed.
  std::function<void(ConnId, QAbstractSocket::SocketError)> gone;
  std::function<std::string(ConnId, std::size_t max)> takeOutput;
  std::function<std::size_t(ConnId)> outputSize;

  // Takes the socket over (it becomes this pump's child) as the engine's connection `id`.
  void Add(ConnId id, QTcpSocket* socket);
  QTcpSocket* Socket(ConnId id) const;
  std::vector<ConnId> Ids() const;
  // Writes what the engine has waiting for every connection, as far as the sockets take it.
  void Flush();
  // Closes the connections the engine is done with, each after its last bytes.
  void Close(std::vector<Closing> closing);
  // Closes every connection at once, without telling the engine.
  void AbortAll();
  // Reads what the system already holds for these connections now, before the engine judges them.
  void ReadNow(const std::vector<ConnId>& ids);
  // Bytes waiting in the sockets and in the engine for every connection.
  qint64 QueuedBytes() const;

 private:
  void Read(ConnId id);
  void Write(ConnId id);
  void Gone(ConnId id, QAbstractSocket::SocketError error);
  QTcpSocket* Release(ConnId id);

  Limits limits_;
  std::unordered_map<ConnId, QTcpSocket*> sockets_;
  std::unordered_set<ConnId> readQueued_;
};

}  // namespace tarvel::net
