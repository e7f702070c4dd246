// tarvel-shot: the program's screens and windows as PNG pictures, without a display.
//   tarvel-shot --out FILE [--screen table|menu|intro|<window>] [--size 1-5] [--width W --height H]
//               [--language 0-9] [--steps N] [--seed S] [--cards C] [--back B] [--background G] [--design
//               0|1]
//               [--repaints N]   (the table: also measures N full repaints)
//               [--date YYYY-MM-DD] [--leaf N]   (the menu: the calendar of that day, leaf N on the right)
//               [--whole-screen 1]   (the whole screen as the display shows it, window manager and all:
//                                      run on a real X display; tools/screenshots.sh does)
//   tarvel-shot --startup        (measures the start-up up to the menu, in a scratch program directory)
// The screens: table (after --steps steps), result (the first deal played to its result), menu, intro,
// replay (the first deal played, then the replay window at its --steps-th move).
// --seed S (1 by default) gives the deal and the moves: the same seed, the same picture.
// The windows are those the main window opens: login, newplayer, topten, history, options, speed, mode,
// generalcount, endgame, changename, about, help, account, chat, worldstats, worldtopten, passport,
// recordsend, radio, tournament.
//   [--services http://HOST:PORT] [--account NICK:PASSWORD]   (the online windows: a tarvel-services
//                                                              server, and the account logged in)
//   [--click NAME]   (a window: the button of that object name pressed before the picture is taken)
#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/autoplay.h"
#include "app/dialogs.h"
#include "app/startup.h"
#include "settings/address_cipher.h"
#include "table/font_substitutes.h"
#include "table/library_pictures.h"
#include "windows/replay_window.h"

namespace {

// A scratch program directory seeded with the shipped club files, so that a shot never touches the
// club of the build tree.
struct Scratch {
  QTemporaryDir temp;
  tarvel::ClubState club;
  tarvel::StartupResult start;
  Scratch(tarvel::Options& options) {
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    tarvel::ProgramPlaces places{temp.path().toStdString(), {exe / "shipped"}, {}, true};
    tarvel::SeedFreshProgramDirectory(places);
    start = tarvel::PrepareStart(places.programDir, places.programDir, options, club, {});
  }
};

int Startup() {
  QElapsedTimer clock;
  clock.start();
  tarvel::Options options;
  options.SoundOn = false;
  options.MusicOn = false;
  Scratch scratch(options);
  const double checked = clock.nsecsElapsed() / 1e6;
  auto pictures = std::make_unique<tarvel::LibraryPictures>(
      options, [](const QString& m) { std::fprintf(stderr, "%s\n", m.toUtf8().constData()); },
      QCoreApplication::applicationDirPath());
  tarvel::MainWindow w(options, scratch.club, scratch.start.places.programDir, std::move(pictures));
  w.show();
  w.StartIntro();
  w.Intro().Finish();  // a click on the intro
  QApplication::processEvents();
  const QPixmap shot = w.grab();
  std::printf("start-up: options and club files %.1f ms, window and menu drawn %.1f ms\n", checked,
              clock.nsecsElapsed() / 1e6);
  return shot.isNull() ? 1 : 0;
}

// The whole screen as the display shows it, once the window manager has had time to place and frame the
// windows.
QPixmap GrabScreen() {
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 800) QApplication::processEvents(QEventLoop::AllEvents, 20);
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->grabWindow(0) : QPixmap();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvel::InstallFontSubstitutes();
  if (argc == 2 && std::strcmp(argv[1], "--startup") == 0) return Startup();
  tarvel::Options options;
  options.FlyCards = false;
  options.SoundOn = false;
  options.MusicOn = false;
  std::string out, screenName = "table", account, click;
  int steps = 12, width = 0, height = 0, repaints = 0, language = -1, leaf = 2;
  bool wholeScreen = false;
  QDate date;
  unsigned long long seed = 1;
  Scratch scratch(options);
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    const char* value = argv[i + 1];
    if (opt == "--out")
      out = value;
    else if (opt == "--screen")
      screenName = value;
    else if (opt == "--size")
      options.WindowSize = std::atoi(value);
    else if (opt == "--width")
      width = std::atoi(value);
    else if (opt == "--height")
      height = std::atoi(value);
    else if (opt == "--steps")
      steps = std::atoi(value);
    else if (opt == "--repaints")
      repaints = std::atoi(value);
    else if (opt == "--seed")
      seed = std::strtoull(value, nullptr, 10);
    else if (opt == "--cards")
      options.CardSet = std::atoi(value);
    else if (opt == "--back")
      options.DeckBack = std::atoi(value);
    else if (opt == "--background")
      options.Background = std::atoi(value);
    else if (opt == "--language")
      language = std::atoi(value) % 10;
    else if (opt == "--date")
      date = QDate::fromString(QString::fromLatin1(value), Qt::ISODate);
    else if (opt == "--leaf")
      leaf = std::atoi(value);
    else if (opt == "--services") {
      // A tarvel-services address ("http://127.0.0.1:PORT") for the online windows.
      const std::string base = value;
      options.AccountServiceAddress = tarvel::EncipherAddress(base + "/accounts");
      options.RecordsServiceAddress = tarvel::EncipherAddress(base + "/records");
      options.StatsServiceAddress = tarvel::EncipherAddress(base + "/stats");
      options.ChatAvailable = options.TopTenAvailable = true;
    } else if (opt == "--account")
      account = value;
    else if (opt == "--click")
      click = value;
    else if (opt == "--whole-screen")
      wholeScreen = std::atoi(value) != 0;
    else if (opt == "--design")
      options.MenuDesign = options.TableDesign = std::atoi(value) == 1 ? 1 : 0;
    else {
      std::fprintf(stderr, "tarvel-shot: unknown option %s\n", opt.c_str());
      return 2;
    }
  }
  if (language >= 0) options.Language = static_cast<std::uint8_t>(language);
  if (out.empty()) {
    std::fprintf(stderr,
                 "usage: tarvel-shot --out FILE [--screen table|menu|intro|<window>] [--size 1-5] ...\n");
    return 2;
  }
  auto pictures = std::make_unique<tarvel::LibraryPictures>(
      options, [](const QString& message) { std::fprintf(stderr, "%s\n", message.toUtf8().constData()); },
      QCoreApplication::applicationDirPath());
  tarvel::MainWindow w(options, scratch.club, scratch.start.places.programDir, std::move(pictures));
  tarvel::InstallDialogs(w);
  w.Presenter().firstMoveAnswer = 4;
  if (const std::size_t colon = account.find(':'); colon != std::string::npos) {
    // Logged in to the online account NICK:PASSWORD before anything is shown.
    tarvel::online::TKexUser& u = w.Account().Account().User;
    const auto in = tarvel::online::RequestLogIn(w.Account().Services(), account.substr(0, colon),
                                                 account.substr(colon + 1));
    if (in.done) {
      u.Nick = account.substr(0, colon);
      u.Pw = account.substr(colon + 1);
      tarvel::online::TakeLogIn(u, in.value);
      w.Account().Account().State = tarvel::online::AccountState::LoggedIn;
      w.AccountStateChanged();
    } else {
      std::fprintf(stderr, "tarvel-shot: the account %s did not log in\n", account.c_str());
    }
  }
  if (width > 0 && height > 0) w.resize(width, height);
  w.show();
  QPixmap picture;
  if (screenName == "intro") {
    w.StartIntro();
    for (int i = 0; i < steps; ++i) w.Intro().IntroTick();
    w.StepTimer().stop();
  } else if (screenName == "menu") {
    if (date.isValid()) w.Menu().now = [date] { return QDateTime(date, QTime(12, 0)); };
    w.RadioMusic().Init();  // the radio's widget and the music buttons as the services server has them
    w.ShowMenu();
    for (int i = 2; i < leaf; ++i) w.Menu().CalendarTick();
    for (int i = 0; i < steps; ++i) w.Menu().MenuTick();
    w.StepTimer().stop();
  } else if (screenName == "replay") {
    w.SeedDeals(seed);
    w.StartSeries();
    w.StepTimer().stop();
    tarvel::DealRandom random(seed);
    for (int i = 0; i < 20000 && !w.GameOf().st.DealShown; ++i) tarvel::AutoplayStep(w, random);
    w.ShowMenu();
    w.StepTimer().stop();
    QTimer::singleShot(300, [&] {
      if (auto* replay = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        static_cast<tarvel::TFormReplay*>(replay)->StepTo(steps);
        QApplication::processEvents();
        picture = wholeScreen ? GrabScreen() : replay->grab();
        replay->close();
      }
    });
    if (w.dialogs.replay) w.dialogs.replay(w.Replays().LastDealFile(), w.Replays().LastDealIndex());
  } else if (screenName == "table" || screenName == "result") {
    w.SeedDeals(seed);  // the same deal on every machine, and the same picture
    w.StartSeries();
    w.StepTimer().stop();
    tarvel::DealRandom random(seed);
    if (screenName == "result") steps = 20000;
    for (int i = 0; i < steps && !(screenName == "result" && w.GameOf().st.DealShown); ++i) {
      const std::string fault = tarvel::AutoplayStep(w, random);
      if (!fault.empty()) std::fprintf(stderr, "step %d: %s\n", i, fault.c_str());
      w.StepTimer().stop();
    }
    QApplication::processEvents();
    if (repaints > 0) {
      // The whole table painted into an off-screen picture, as a full repaint of the window does.
      QPixmap target(w.size());
      QElapsedTimer clock;
      clock.start();
      for (int i = 0; i < repaints; ++i) w.Screen().render(&target);
      std::printf("full repaint %dx%d: %.2f ms\n", w.width(), w.height(),
                  clock.nsecsElapsed() / 1e6 / repaints);
    }
  } else {
    // A window: opened over the menu as its button would, grabbed once it shows, then closed.
    w.RadioMusic().Init();
    w.ShowMenu();
    w.StepTimer().stop();
    // The online windows read the services before they settle.
    QTimer::singleShot(screenName == "account" ? 2500 : 300, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        // A button of the window pressed first (a page of the account window: "pageTopTen").
        if (auto* button = dialog->findChild<QAbstractButton*>(QString::fromStdString(click));
            button && !click.empty())
          button->click();
        picture = wholeScreen ? GrabScreen() : dialog->grab();
        dialog->close();
      }
    });
    if (!tarvel::OpenWindowByName(w, screenName)) {
      std::fprintf(stderr, "tarvel-shot: no window named %s\n", screenName.c_str());
      return 2;
    }
  }
  QApplication::processEvents();
  if (picture.isNull()) picture = wholeScreen ? GrabScreen() : w.grab();
  if (!picture.save(QString::fromStdString(out))) {
    std::fprintf(stderr, "tarvel-shot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %dx%d\n", out.c_str(), picture.width(), picture.height());
  return 0;
}
