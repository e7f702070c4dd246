// The socket pump over real TCP: a listening side whose connections an in-memory table owns, and plain
// sockets as the peers.
#include "net/socket_pump.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/peer_table.h"
#include "tests/support/wait_for.h"

namespace tarvel::net {
namespace {

using test::WaitFor;

struct Nothing {};

// Every accepted connection becomes a peer of the table; what it sends is kept.
class Listener {
 public:
  Listener() : table(std::size_t{1} << 26) {
    pump.received = [this](ConnId id, std::string_view bytes) { received[id] += std::string(bytes); };
    pump.gone = [this](ConnId id, QAbstractSocket::SocketError) {
      table.Forget(id);
      gone.push_back(id);
    };
    pump.takeOutput = [this](ConnId id, std::size_t max) { return table.TakeOutput(id, max); };
    pump.outputSize = [this](ConnId id) { return table.OutputSize(id); };
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server.nextPendingConnection()) {
        const ConnId id = table.Open(PeerAddressOf(*s), 0).id;
        pump.Add(id, s);
        opened.push_back(id);
      }
    });
    server.listen(QHostAddress::LocalHost, 0);
  }

  std::unique_ptr<QTcpSocket> Connect() {
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(QHostAddress::LocalHost, server.serverPort());
    const std::size_t before = opened.size();
    EXPECT_TRUE(
        WaitFor([&] { return opened.size() > before && s->state() == QAbstractSocket::ConnectedState; }));
    return s;
  }

  QTcpServer server;
  SocketPump pump{SocketPump::Limits{16, 4096, 200}};
  PeerTable<Nothing> table;
  std::vector<ConnId> opened;
  std::vector<ConnId> gone;
  std::map<ConnId, std::string> received;
};

TEST(SocketPump, ReadsInSlicesAndLooksAtASilentConnectionWithoutLosingIt) {
  Listener host;
  auto silent = host.Connect();
  auto talker = host.Connect();
  const ConnId talkerId = host.opened.back();
  const std::string text(1000, 'x');
  talker->write(text.data(), static_cast<qint64>(text.size()));
  // A look at what the system holds for both: the silent one has nothing and stays open.
  ASSERT_TRUE(WaitFor([&] {
    host.pump.ReadNow(host.opened);
    return host.received[talkerId].size() == text.size();
  }));
  EXPECT_EQ(host.received[talkerId], text);
  EXPECT_TRUE(host.gone.empty());
  EXPECT_EQ(host.pump.Ids().size(), 2u);
  silent->abort();
  ASSERT_TRUE(WaitFor([&] { return host.gone.size() == 1; }));
  EXPECT_EQ(host.gone.front(), host.opened.front());
  EXPECT_EQ(host.table.Size(), 1u);
}

TEST(SocketPump, WritesOnlyWhatTheSocketTakesAndClosesAfterTheLastBytes) {
  Listener host;
  auto peer = host.Connect();
  peer->setReadBufferSize(1);
  const ConnId id = host.opened.back();
  auto* p = host.table.Find(id);
  ASSERT_TRUE(host.table.Write(p, std::string(100000, 'a')));
  host.pump.Flush();
  // The rest waits in the table, where its bound applies.
  EXPECT_GE(host.table.OutputSize(id), 100000u - 4096u);
  std::string got;
  peer->setReadBufferSize(0);
  ASSERT_TRUE(WaitFor([&] {
    got += peer->readAll().toStdString();
    return got.size() == 100000;
  }));
  host.table.Write(host.table.Find(id), "abort");
  host.table.Close(host.table.Find(id));
  host.pump.Close(host.table.TakeClosing());
  ASSERT_TRUE(WaitFor([&] {
    got += peer->readAll().toStdString();
    return peer->state() == QAbstractSocket::UnconnectedState || got.size() == 100005;
  }));
  ASSERT_TRUE(WaitFor([&] {
    got += peer->readAll().toStdString();
    return peer->state() == QAbstractSocket::UnconnectedState;
  }));
  EXPECT_EQ(got.substr(100000), "abort");
  EXPECT_TRUE(WaitFor([&] { return host.pump.findChildren<QTcpSocket*>().empty(); }));
  EXPECT_TRUE(host.gone.empty());  // this side closed it: the table is not told again
}

TEST(SocketPump, APeerThatNeverTakesItsLastBytesIsCutOff) {
  Listener host;
  auto peer = host.Connect();
  peer->setReadBufferSize(1);  // takes (almost) nothing
  const ConnId id = host.opened.back();
  // More than the system's buffers on both sides hold.
  ASSERT_TRUE(host.table.Write(host.table.Find(id), std::string(std::size_t{1} << 26, 'z')));
  host.table.Close(host.table.Find(id));
  host.pump.Close(host.table.TakeClosing());
  ASSERT_EQ(host.pump.findChildren<QTcpSocket*>().size(), 1u);
  // The system's buffers fill and the rest never goes out: after the linger the connection is aborted
  // and its socket freed.
  EXPECT_TRUE(WaitFor([&] { return host.pump.findChildren<QTcpSocket*>().empty(); }));
}

}  // namespace
}  // namespace tarvel::net
