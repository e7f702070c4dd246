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
  // Stops the recording once the device has handed over 2.5 s more than it had: the sound still on its way
  // is in (a null sink hands it on late), however slowly the machine runs.
  QByteArray Stop();
  // Stops the recording and returns how many seconds of it were loud.
  double LoudSeconds() { return LoudSecondsOf(Stop()); }
  // What was recorded up to now, the recording going on.
  QByteArray SoFar() const;
  // Runs the event loop until `seconds` of what was recorded are loud; false if the wait's limit came first.
  bool WaitUntilLoud(double seconds) const;
  // Stops the recording at once.
  void Abort();

  // Seconds of 10 ms windows above about -50 dB, and the root mean square level (0 … 1).
  static double LoudSecondsOf(const QByteArray& raw);
  static double RmsOf(const QByteArray& raw);

 private:
  QString file_;
  QProcess recorder_;
  bool started_ = false;
};

}  // namespace tarvel::test
