// The game ended by the system (a log-out sends SIGTERM, a closed terminal SIGHUP) leaves as through its
// close button: the options file holds what was chosen in that run. A real game process in a program
// directory of its own, whose club file turns the language to Russian at start-up.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program_dir_fixture.h"
#include "records/club_file.h"
#include "settings/file_bytes.h"
#include "settings/options.h"
#include "settings/options_file.h"

namespace tarvel {
namespace {

namespace fs = std::filesystem;

// Whether the process catches `signal` (its handler is installed).
bool Catches(qint64 pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

// Waits for `done` with a generous time-out; false when it never came.
template <typename F>
bool WaitFor(F done, int ms = 60000) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > ms) return false;
    QThread::msleep(5);
  }
  return true;
}

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, TheOptionsChosenInTheRunAreWrittenWhenTheSystemEndsTheGame) {
  ProgramDirFixture dir;
  // A copy of the game: run from its own directory, that directory is its program directory.
  const fs::path game = dir.path / "tarvel";
  fs::copy_file(TARVEL_GAME, game);
  // The club file's Russian mark: the run's language is Russian whatever the options file said.
  const fs::path clubPath = ClubFilePath(dir.path, ClubKind::Local);
  auto club = ParseClubFile(*ReadFileBytes(clubPath, kMaxClubFileBytes));
  ASSERT_TRUE(club);
  club->Lines[kClubFileLines][0] = '1';
  std::ofstream(clubPath, std::ios::binary) << SerializeClubFile(*club);
  Options before;
  ASSERT_NE(before.Language, 1);
  ASSERT_TRUE(SaveOptions(dir.path, before).Saved);

  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString(dir.path.string()));
#if defined(TARVEL_ADDRESS_SANITIZER)
  // LeakSanitizer's tracer crashes (signal 11) in about half of the game's exits here, while it walks the
  // threads' dynamic TLS of the plugins Qt loaded; seen with clang 14's and GCC 12's runtimes. This test is
  // about the exit path, and the leak check of that path cannot run reliably, so the game runs without it.
  env.insert(QStringLiteral("ASAN_OPTIONS"),
             env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
#endif
  process.setProcessEnvironment(env);
  process.start(QString::fromStdString(game.string()), {});
  ASSERT_TRUE(process.waitForStarted(30000));
  ASSERT_TRUE(WaitFor([&] { return Catches(process.processId(), GetParam()); }));
  ::kill(static_cast<pid_t>(process.processId()), GetParam());
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
  EXPECT_EQ(process.exitCode(), 0);

  Options after;
  LoadOptions(dir.path, after);
  EXPECT_EQ(after.Language, 1);
}

INSTANTIATE_TEST_SUITE_P(TermAndHangUp, QuitSignal, ::testing::Values(SIGTERM, SIGHUP));

}  // namespace
}  // namespace tarvel
