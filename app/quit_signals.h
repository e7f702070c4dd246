#pragma once
// A log-out or a shutdown ends the program with SIGTERM or SIGHUP: instead of dying where it stands, the
// program closes its main window the normal way, so that the exit path writes the options file. The
// signal handler only writes one byte into a socket pair; the event loop reads it and calls `quit`.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tarvel {

class QuitSignals : public QObject {
 public:
  // Catches SIGTERM, SIGHUP and SIGINT from now on; one instance for the whole run, made after the
  // application object.
  explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // A signal has been handled: the program is on its way out (so it starts no event loop of its own).
  bool Received() const { return received_; }

 private:
  void Read();

  std::function<void()> quit_;
  QSocketNotifier* notifier_ = nullptr;
  bool received_ = false;
};

}  // namespace tarvel
