#pragma once
// Records what the default output device plays (the test run under with_pulse_server.sh gives a null
// sink whose monitor is recorded), with PulseAudio's parec at a short latency (a long one loses the last
// second when the recorder is stopped): mono 16-bit at 44.1 kHz.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace tarvel::test {

class Recording {
 public:
  explicit Recording(const QString& file);
  bool Started() const { return started_; }
  // Stops the recording, after waiting for the sound still on its way (a null sink hands it on late).
  QByteArray Stop();
  // Stops the recording and returns how many seconds of it were loud.
  double LoudSeconds() { return LoudSecondsOf(Stop()); }

  // Seconds of 10 ms windows above about -50 dB, and the root mean square level (0 … 1).
  static double LoudSecondsOf(const QByteArray& raw);
  static double RmsOf(const QByteArray& raw);

 private:
  QString file_;
  QProcess recorder_;
  bool started_ = false;
};

}  // namespace tarvel::test
