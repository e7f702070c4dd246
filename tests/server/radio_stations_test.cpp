// The club's radio stations over loopback: an endless MP3 stream at the pace it plays, the headers a radio
// client expects, stations at different points of the programme, and listeners that cannot hurt the
// server: many at once, one that never reads, and one dropped after it has taken nothing for a while.
#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>

#include "online/mp3_frames.h"
#include "server_process.h"
#include "tests/support/wait_for.h"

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
  // Reads into `got` until it holds at least `bytes` (false when the wait's limit passed first).
  static bool ReadUntil(QTcpSocket& socket, QByteArray& got, qsizetype bytes) {
    return test::WaitFor([&] {
      got += socket.readAll();
      return got.size() >= bytes;
    });
  }
  static QByteArray Body(const QByteArray& reply) { return reply.mid(reply.indexOf("\r\n\r\n") + 4); }
  static qsizetype BodySize(const QByteArray& reply) {
    const qsizetype end = reply.indexOf("\r\n\r\n");
    return end < 0 ? 0 : reply.size() - end - 4;
  }
};

// 128 kbit/s, with a quarter more for the programme's average rate and the frames' sizes.
constexpr double kMostBytesPerSecond = 20'000;
// What a listener gets at once on joining: three seconds back and one ahead of the live moment.
constexpr double kJoinSeconds = 4;

TEST_F(RadioServer, AStationIsAnEndlessMp3StreamSentAtThePaceItPlays) {
  QElapsedTimer sinceAsked;
  sinceAsked.start();
  const auto socket = Listen("/radio/1");
  // A few seconds of listening, past the join's burst. Whenever something arrives, no more has come than
  // the join's burst and the time since the request allow: never the whole programme at the speed of
  // loopback. A slow machine only reads less in that time.
  QByteArray reply;
  qsizetype mostSeen = 0;
  double allowedThen = 0;
  ASSERT_TRUE(test::WaitFor([&] {
    reply += socket->readAll();
    const double allowed = kMostBytesPerSecond * (kJoinSeconds + sinceAsked.elapsed() / 1000.0) + 4096;
    if (BodySize(reply) > mostSeen && BodySize(reply) > allowed) {
      mostSeen = BodySize(reply);
      allowedThen = allowed;
    }
    return BodySize(reply) >= 100'000;
  })) << BodySize(reply)
      << " bytes of the stream";
  EXPECT_EQ(mostSeen, 0) << mostSeen << " bytes had come when at most " << allowedThen << " could";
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
  // The stream goes on.
  QByteArray more;
  EXPECT_TRUE(ReadUntil(*socket, more, 5'000));
}

TEST_F(RadioServer, StationsPlayDifferentPointsAndOnlyStationsAnswer) {
  const auto one = Listen("/radio/1");
  const auto two = Listen("/radio/2");
  QByteArray first, second;
  ASSERT_TRUE(test::WaitFor([&] {
    first += one->readAll();
    second += two->readAll();
    return BodySize(first) >= 20'000 && BodySize(second) >= 20'000;
  }));
  EXPECT_NE(Body(first).left(20'000), Body(second).left(20'000));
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
  // Every reading listener gets its stream: the join's burst and more at the live pace.
  std::vector<qsizetype> heard(crowd.size(), 0);
  EXPECT_TRUE(test::WaitFor([&] {
    bool all = true;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
      heard[i] += crowd[i]->readAll().size();
      all = all && heard[i] >= 100'000;
    }
    return all;
  })) << "the quietest listener heard "
      << *std::min_element(heard.begin(), heard.end()) << " bytes";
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
  const int idle = ServerSockets();
  const auto stalled = Listen("/radio/2", 4096);  // little for the system to hold for it
  stalled->setReadBufferSize(1);
  const auto served = Listen("/radio/2");
  QByteArray heard;
  ASSERT_TRUE(test::WaitFor([&] {
    heard += served->readAll();
    return ServerSockets() == idle + 2;
  })) << "the server holds "
      << ServerSockets() - idle << " listeners";
  // The join's burst fills the stalled listener's queue at once; the live pace tops it up, and the server
  // lets go of its socket once the stall time has passed.
  EXPECT_TRUE(test::WaitFor([&] {
    heard += served->readAll();
    return ServerSockets() == idle + 1;
  })) << "the server still holds "
      << ServerSockets() - idle << " listeners";
  stalled->setReadBufferSize(0);
  QByteArray rest;
  EXPECT_TRUE(test::WaitFor([&] {
    rest += stalled->readAll();
    return stalled->state() != QAbstractSocket::ConnectedState;
  })) << rest.size()
      << " bytes after the stall";
  EXPECT_LT(rest.size(), 1'000'000);
  QByteArray more;
  EXPECT_TRUE(ReadUntil(*served, more, 5'000));
  EXPECT_EQ(served->state(), QAbstractSocket::ConnectedState);
}

}  // namespace
}  // namespace tarvel
