// The club's radio stations over loopback: an endless MP3 stream at the pace it plays, the headers a radio
// client expects, stations at different points of the programme, and listeners that cannot hurt the
// server: many at once, one that never reads, and one dropped after it has taken nothing for a while.
#include <QElapsedTimer>
#include <QTcpSocket>
#include <thread>

#include "online/mp3_frames.h"
#include "server_process.h"

namespace tarvel {
namespace {

class RadioServer : public ServerProcess {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    extra_args_ = {"--music", TARVEL_MUSIC_DIR, "--radio-stall-seconds", "2"};
    Start();
  }

  // A listener on a raw socket: the request sent, the reply's bytes as they come.
  std::unique_ptr<QTcpSocket> Listen(const QByteArray& path, int receiveBuffer = 0) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost("127.0.0.1", static_cast<quint16>(port_));
    EXPECT_TRUE(socket->waitForConnected(10000));
    // Qt sets the option only on a socket that exists.
    if (receiveBuffer > 0)
      socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBuffer);
    socket->write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nIcy-MetaData: 0\r\n\r\n");
    socket->flush();
    return socket;
  }
  static QByteArray ReadFor(QTcpSocket& socket, int ms) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      socket.waitForReadyRead(50);
      got += socket.readAll();
    }
    return got;
  }
  static QByteArray Body(const QByteArray& reply) { return reply.mid(reply.indexOf("\r\n\r\n") + 4); }
};

TEST_F(RadioServer, AStationIsAnEndlessMp3StreamSentAtThePaceItPlays) {
  const auto socket = Listen("/radio/1");
  const QByteArray reply = ReadFor(*socket, 3000);
  const QByteArray head = reply.left(reply.indexOf("\r\n\r\n"));
  EXPECT_TRUE(head.startsWith("HTTP/1.1 200")) << head.toStdString();
  EXPECT_TRUE(head.contains("Content-Type: audio/mpeg"));
  EXPECT_TRUE(head.contains("icy-name: Tarvel Club Radio 1"));
  EXPECT_TRUE(head.contains("Connection: close"));
  EXPECT_TRUE(head.contains("icy-br: 128")) << head.toStdString();
  EXPECT_FALSE(head.contains("Content-Length"));
  const QByteArray body = Body(reply);
  // The listener joins at a frame's start, and what comes is MP3 frames one after another.
  const auto frames =
      online::Mp3Frames(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front().offset, 0u);
  EXPECT_EQ(frames.front().sampleRate, 44100);
  // Three seconds back, one ahead and three of listening at 128 kbit/s: some 110 kB, never the whole
  // programme at the speed of loopback.
  EXPECT_GT(body.size(), 40'000);
  EXPECT_LT(body.size(), 400'000);
  // The stream goes on.
  EXPECT_GT(ReadFor(*socket, 1500).size(), 5'000);
}

TEST_F(RadioServer, StationsPlayDifferentPointsAndOnlyStationsAnswer) {
  const auto one = Listen("/radio/1");
  const auto two = Listen("/radio/2");
  const QByteArray first = Body(ReadFor(*one, 1000)).left(20'000);
  const QByteArray second = Body(ReadFor(*two, 1000)).left(20'000);
  ASSERT_EQ(first.size(), 20'000);
  ASSERT_EQ(second.size(), 20'000);
  EXPECT_NE(first, second);
  for (const char* path : {"radio/0", "radio/5", "radio/12", "radio/", "radio/1x"})
    EXPECT_EQ(Get(path).status, 404) << path;
}

TEST_F(RadioServer, ManyListenersAndOneThatNeverReadsDoNotHurtTheServer) {
  const long before = ResidentKiB();
  // One listener that takes nothing: what waits for it stays bounded.
  const auto stalled = Listen("/radio/3");
  stalled->setReadBufferSize(1);
  std::vector<std::unique_ptr<QTcpSocket>> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(Listen("/radio/" + QByteArray::number(1 + i % 4)));
  QElapsedTimer clock;
  clock.start();
  qint64 heard = 0;
  while (clock.elapsed() < 6000) {
    for (auto& s : crowd) {
      s->waitForReadyRead(5);
      heard += s->readAll().size();
    }
  }
  // Every reading listener got its stream (about 16 kB a second each, after the join's burst).
  EXPECT_GT(heard, 40 * 60'000);
  // The server still answers at once, and has not kept the stalled listener's stream in memory.
  EXPECT_EQ(Get("musik/_playlist.html").status, 200);
  const long after = ResidentKiB();
  ASSERT_GT(before, 0);
  if (kServerMemoryMeasured) {
    EXPECT_LT(after - before, 40 * 1024) << before << " KiB before, " << after << " KiB after";
  }
}

// A listener that takes nothing is dropped once what waits for it is full and it has taken nothing for the
// stall time (2 s here, 30 by default): when it reads again at last it finds the rest of what was sent and
// the end of the stream, where a listener still served hears the station go on.
TEST_F(RadioServer, AListenerThatTakesNothingIsDropped) {
  const auto stalled = Listen("/radio/2", 4096);  // little for the system to hold for it
  stalled->setReadBufferSize(1);
  const auto served = Listen("/radio/2");
  // The join's burst fills the stalled listener's queue at once; the live pace tops it up.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 12000) {
    served->waitForReadyRead(20);
    served->readAll();
  }
  stalled->setReadBufferSize(0);
  QByteArray rest;
  clock.restart();
  while (stalled->state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000) {
    stalled->waitForReadyRead(50);
    rest += stalled->readAll();
  }
  EXPECT_NE(stalled->state(), QAbstractSocket::ConnectedState) << rest.size() << " bytes after the stall";
  EXPECT_LT(rest.size(), 1'000'000);
  EXPECT_GT(ReadFor(*served, 1000).size(), 5'000);
  EXPECT_EQ(served->state(), QAbstractSocket::ConnectedState);
}

}  // namespace
}  // namespace tarvel
