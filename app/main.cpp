// Tarvel: four-player Durak. Start-up: options, club files, the main window with its intro and menu;
// at exit the options are written (unless a club file was found invalid) and the song file removed.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStandardPaths>
#include <string_view>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/quit_signals.h"
#include "app/startup.h"
#include "settings/remote_configuration.h"
#include "settings/text_table.h"
#include "table/font_substitutes.h"
#include "table/library_pictures.h"

namespace {

// The game takes no options of its own: --help and --version answer and end, anything else is refused.
void ProcessCommandLine(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Four-player Durak: two teams of partners, a 36-card deck, computer players, LAN and online play."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(app);
}

bool AsksOnlyForAnAnswer(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "-v" || arg == "--version") return true;
  }
  return false;
}

void NameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("tarvel"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARVEL_VERSION));
}

}  // namespace

int main(int argc, char** argv) {
  // Answered without a display, as over a remote shell.
  if (AsksOnlyForAnAnswer(argc, argv)) {
    QCoreApplication core(argc, argv);
    NameTheProgram();
    ProcessCommandLine(core);
    return 0;
  }
  QApplication app(argc, argv);
  NameTheProgram();
  ProcessCommandLine(app);
  tarvel::InstallFontSubstitutes();
  // SIGTERM or SIGHUP (a log-out, a shutdown) closes the window and leaves the event loops, so that the
  // options are written below as after the close button.
  tarvel::MainWindow* mainWindow = nullptr;
  tarvel::QuitSignals quitSignals([&mainWindow] {
    if (mainWindow) mainWindow->CloseForSignal();
    QCoreApplication::exit(0);
  });

  tarvel::Options options;
  tarvel::ClubState club;
  const auto text = [&options](int row) { return std::string(tarvel::Text(row, options.Language)); };
  const tarvel::StartupResult start =
      tarvel::PrepareStart(QCoreApplication::applicationDirPath().toStdString(),
                           QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString(),
                           options, club, [&](const tarvel::RecordsMessage& message, bool fatal) {
                             const QString shown = QString::fromStdString(message.Compose(text));
                             if (fatal)
                               QMessageBox::critical(nullptr, QStringLiteral("Tarvel"), shown);
                             else
                               QMessageBox::warning(nullptr, QStringLiteral("Tarvel"), shown);
                           });
  if (!start.canStart) return 1;
  const std::filesystem::path& programDir = start.places.programDir;

  auto pictures = std::make_unique<tarvel::LibraryPictures>(
      options,
      [](const QString& message) { QMessageBox::warning(nullptr, QStringLiteral("Tarvel"), message); },
      QString::fromStdString(programDir.string()));
  tarvel::MainWindow window(options, club, programDir, std::move(pictures));
  mainWindow = &window;
  tarvel::InstallDialogs(window);
  window.show();
  // The services' configuration says whether the chat and the world records are open, and where.
  tarvel::FetchRemoteConfiguration(options, window.Account().Services());
  window.LogInSavedAccount();
  if (start.sendStartReport && window.Online()) window.Online()->ReportStart();
  window.StartIntro();
  // A signal handled in one of the start-up's own waits has already closed the window.
  const int code = quitSignals.Received() ? 0 : app.exec();
  mainWindow = nullptr;

  if (const auto failed = tarvel::ShutDown(window.Music(), programDir, options, club))
    QMessageBox::critical(nullptr, QStringLiteral("Tarvel"), QString::fromStdString(*failed));
  return code;
}
