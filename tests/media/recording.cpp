/*
 * Records the default output's monitor through a parec child process into a file, then measures
 * the raw mono 16-bit samples. The constructor starts parec and waits until PulseAudio lists a
 * source output. Stop waits until the file has grown by 2.5 s more, ends the process and reads the
 * file, while Abort ends it at once. LoudSecondsOf and RmsOf work on any bytes, including the
 * partial file that SoFar returns.
 */
#include "recording.h"

#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "media_test_support.h"

namespace tarvel::test {
namespace {

using std::chrono::milliseconds;

// The recorder has connected when the server lists its stream; a loaded machine may take a while.
bool WaitUntilRecording() {
  // Up to 200 tries, 50 ms apart, each pactl call allowed 5 s; any non-empty listing counts as
  // connected.
  for (int i = 0; i < 200; ++i) {
    QProcess list;
    list.start(QStringLiteral("pactl"), {"list", "short", "source-outputs"});
    if (list.waitForFinished(5000) && !list.readAllStandardOutput().trimmed().isEmpty()) return true;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return false;
}

// Decodes the little-endian signed 16-bit sample at byte at to the range -1..1; for example, bytes
// 00 80 give -32768/32768 = -1. Both at and at + 1 must be inside raw.
double Sample(const QByteArray& raw, qsizetype at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(raw[at]) |
                                   static_cast<unsigned char>(raw[at + 1]) << 8) /
         32768.0;
}

}  // namespace

Recording::Recording(const QString& file) : file_(file) {
  recorder_.setStandardOutputFile(file);
  recorder_.start(QStringLiteral("parec"), {"--device=@DEFAULT_MONITOR@", "--format=s16le", "--channels=1",
                                            "--rate=44100", "--latency-msec=50"});
  started_ = recorder_.waitForStarted(5000) && WaitUntilRecording();
}

QByteArray Recording::Stop() {
  constexpr qint64 kBytesPerSecond = 44100 * 2;
  const auto size = [this] { return QFileInfo(file_).size(); };
  // 88200 bytes per second times 5/2 is 220500 bytes beyond the size at the moment of the call.
  const qint64 enough = size() + kBytesPerSecond * 5 / 2;
  WaitFor([&] { return size() >= enough; });
  Abort();
  return ReadFile(file_);
}

QByteArray Recording::SoFar() const {
  return ReadFile(file_);
}

bool Recording::WaitUntilLoud(double seconds) const {
  return WaitFor([&] { return LoudSecondsOf(SoFar()) >= seconds; });
}

void Recording::Abort() {
  recorder_.terminate();
  recorder_.waitForFinished(5000);
}

double Recording::LoudSecondsOf(const QByteArray& raw) {
  constexpr int kWindow = 441;
  int loud = 0;
  // Windows of 441 samples, which is 10 ms at 44100 Hz or 882 bytes; a partial window at the end
  // is not counted.
  for (qsizetype start = 0; start + 2 * kWindow <= raw.size(); start += 2 * kWindow) {
    double energy = 0;
    for (qsizetype at = start; at < start + 2 * kWindow; at += 2) energy += Sample(raw, at) * Sample(raw, at);
    // A mean square above 1e-5 makes a window loud; there are 100 windows per second, so loud /
    // 100 gives seconds.
    if (energy / kWindow > 1e-5) ++loud;
  }
  return loud / 100.0;
}

double Recording::RmsOf(const QByteArray& raw) {
  double energy = 0;
  const qsizetype n = raw.size() / 2;
  for (qsizetype i = 0; i < n; ++i) energy += Sample(raw, 2 * i) * Sample(raw, 2 * i);
  // Empty input gives 0 instead of a division by zero; an odd last byte is ignored.
  return n ? std::sqrt(energy / static_cast<double>(n)) : 0;
}

}  // namespace tarvel::test
