// tarvel-shot: the program's screens and windows as PNG pictures, without a display.
//   tarvel-shot --out FILE [--screen table|menu|intro|<window>] [--size 1-5] [--width W --height H]
//               [--language 0-9] [--steps N] [--seed S] [--cards C] [--back B] [--background G] [--design
//               0|1]
//               [--repaints N]   (the table: also measures N full repaints)
//               [--rated 1]   (the table: marked as a game for the account's rating)
//               [--waiting NAME:SECONDS]   (the table: the notice of a network seat held for its player)
//               [--date YYYY-MM-DD] [--leaf N]   (the menu: the calendar of that day, leaf N on the right)
//               [--whole-screen 1]   (the whole screen as the display shows it, window manager and all:
//                                      run on a real X display; tools/screenshots.sh does)
//   tarvel-shot --startup        (measures the start-up up to the menu, in a scratch program directory)
// The screens: table (after --steps steps), result (the first deal played to its result), menu, intro,
// replay (the first deal played, then the replay window at its --steps-th move).
// --seed S (1 by default) gives the deal and the moves: the same seed, the same picture.
// The windows are those the main window opens: login, newplayer, topten, history, options, speed, mode,
// generalcount, endgame, changename, about, help, account, chat, worldstats, worldtopten, passport,
// recordsend, radio, tournament, news.
//   [--services http://HOST:PORT] [--account NICK:PASSWORD]   (the online windows: a tarvel-services
//                                                              server, and the account logged in)
//   [--click NAME]   (a window: the button of that object name pressed before the picture is taken)
#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <limits>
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

// Reads the options' whole numbers, each within its range; the first bad value is kept for the message.
class Numbers {
 public:
  explicit Numbers(const QCommandLineParser& parser) : parser_(parser) {}
  // The value of `name` when it was given, `fallback` otherwise.
  long long Get(const char* name, long long low, long long high, long long fallback) {
    const QString key = QString::fromLatin1(name);
    if (!parser_.isSet(key)) return fallback;
    const QString text = parser_.value(key);
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok);
    if (ok && value >= low && value <= high) return value;
    if (error_.isEmpty())
      error_ = QStringLiteral("--%1 wants a whole number from %2 to %3, not \"%4\"")
                   .arg(key)
                   .arg(low)
                   .arg(high)
                   .arg(text);
    return fallback;
  }
  const QString& Error() const { return error_; }

 private:
  const QCommandLineParser& parser_;
  QString error_;
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tarvel-shot"));
  tarvel::InstallFontSubstitutes();
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("The program's screens and windows as PNG pictures."));
  parser.addHelpOption();
  const auto valued = [&parser](const char* name, const char* description, const char* valueName) {
    parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                                        QString::fromLatin1(valueName)));
  };
  parser.addOption(QCommandLineOption(QStringLiteral("startup"),
                                      QStringLiteral("Measure the start-up up to the menu and exit.")));
  valued("out", "The PNG file to write.", "file");
  valued("screen", "table, result, menu, intro or a window's name (table by default).", "name");
  valued("size", "The window size option, 1-5.", "n");
  valued("width", "The window's width in pixels (with --height).", "w");
  valued("height", "The window's height in pixels (with --width).", "h");
  valued("language", "The language, 0-9.", "n");
  valued("steps", "Steps played or ticks run before the picture (12 by default).", "n");
  valued("seed", "The deal and the moves (1 by default): the same seed, the same picture.", "s");
  valued("cards", "The card set.", "n");
  valued("back", "The deck back.", "n");
  valued("background", "The background, 0-10.", "n");
  valued("design", "0 the customizable design, 1 the special one.", "0|1");
  valued("repaints", "The table: also measure this many full repaints.", "n");
  valued("date", "The menu: the calendar of this day (YYYY-MM-DD).", "date");
  valued("leaf", "The menu: this leaf of the calendar on the right (2 by default).", "n");
  valued("whole-screen", "1: the whole screen as a real X display shows it.", "0|1");
  valued("rated", "1: the table marked as a game for the account's rating.", "0|1");
  valued("waiting", "The table: the notice of a network seat held for its player.", "name:seconds");
  valued("services", "A tarvel-services address for the online windows.", "http://host:port");
  valued("account", "The online account logged in first.", "nick:password");
  valued("click", "A window: the button of this object name pressed before the picture.", "name");
  if (!parser.parse(QCoreApplication::arguments())) {
    std::fprintf(stderr, "tarvel-shot: %s\n", parser.errorText().toLocal8Bit().constData());
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    std::printf("%s", parser.helpText().toLocal8Bit().constData());
    return 0;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "tarvel-shot: unexpected argument %s\n",
                 parser.positionalArguments().front().toLocal8Bit().constData());
    return 2;
  }
  if (parser.isSet(QStringLiteral("startup"))) return Startup();
  const auto text = [&parser](const char* name) {
    return parser.value(QString::fromLatin1(name)).toStdString();
  };

  tarvel::Options options;
  options.FlyCards = false;
  options.SoundOn = false;
  options.MusicOn = false;
  Scratch scratch(options);
  constexpr long long kMany = 1'000'000'000;
  Numbers numbers(parser);
  options.WindowSize = static_cast<int>(numbers.Get("size", 1, 5, options.WindowSize));
  const int width = static_cast<int>(numbers.Get("width", 1, 20000, 0));
  const int height = static_cast<int>(numbers.Get("height", 1, 20000, 0));
  int steps = static_cast<int>(numbers.Get("steps", 0, kMany, 12));
  const int repaints = static_cast<int>(numbers.Get("repaints", 0, kMany, 0));
  const auto seed =
      static_cast<unsigned long long>(numbers.Get("seed", 0, std::numeric_limits<long long>::max(), 1));
  options.CardSet = static_cast<int>(numbers.Get("cards", 0, 1000, options.CardSet));
  options.DeckBack = static_cast<int>(numbers.Get("back", 0, 1000, options.DeckBack));
  options.Background = static_cast<int>(numbers.Get("background", 0, 10, options.Background));
  const int language = static_cast<int>(numbers.Get("language", 0, 9, -1));
  const int leaf = static_cast<int>(numbers.Get("leaf", 0, 1000, 2));
  const bool wholeScreen = numbers.Get("whole-screen", 0, 1, 0) == 1;
  const bool rated = numbers.Get("rated", 0, 1, 0) == 1;
  if (parser.isSet(QStringLiteral("design")))
    options.MenuDesign = options.TableDesign = static_cast<int>(numbers.Get("design", 0, 1, 0));
  if (!numbers.Error().isEmpty()) {
    std::fprintf(stderr, "tarvel-shot: %s\n", numbers.Error().toLocal8Bit().constData());
    return 2;
  }
  QDate date;
  if (parser.isSet(QStringLiteral("date"))) {
    date = QDate::fromString(parser.value(QStringLiteral("date")), Qt::ISODate);
    if (!date.isValid()) {
      std::fprintf(stderr, "tarvel-shot: --date wants a day as YYYY-MM-DD, not \"%s\"\n",
                   text("date").c_str());
      return 2;
    }
  }
  if (parser.isSet(QStringLiteral("services"))) {
    // A tarvel-services address ("http://127.0.0.1:PORT") for the online windows.
    const std::string base = text("services");
    options.AccountServiceAddress = tarvel::EncipherAddress(base + "/accounts");
    options.RecordsServiceAddress = tarvel::EncipherAddress(base + "/records");
    options.StatsServiceAddress = tarvel::EncipherAddress(base + "/stats");
    options.ChatAvailable = options.TopTenAvailable = true;
  }
  const std::string out = text("out");
  const std::string screenName =
      parser.isSet(QStringLiteral("screen")) ? text("screen") : std::string("table");
  const std::string account = text("account");
  const std::string click = text("click");
  if (language >= 0) options.Language = static_cast<std::uint8_t>(language);
  if (out.empty()) {
    std::fprintf(stderr, "tarvel-shot: --out FILE is needed (--help lists the options)\n");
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
    w.GameOf().ratedOnline = rated;  // the table as a game for the account's rating shows it
    w.StepTimer().stop();
    tarvel::DealRandom random(seed);
    if (screenName == "result") steps = 20000;
    for (int i = 0; i < steps && !(screenName == "result" && w.GameOf().st.DealShown); ++i) {
      const std::string fault = tarvel::AutoplayStep(w, random);
      if (!fault.empty()) std::fprintf(stderr, "step %d: %s\n", i, fault.c_str());
      w.StepTimer().stop();
    }
    if (const QString waiting = parser.value(QStringLiteral("waiting")); !waiting.isEmpty()) {
      const qsizetype colon = waiting.lastIndexOf(':');
      w.Screen().SetWaitingNotice(w.HeldSeatNotice(waiting.left(colon), waiting.mid(colon + 1).toInt()));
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
