/*
 * Fills the main window's dialog callbacks, each opening its window modally. A shared DialogState
 * holds the window context and the options effects. Lambdas that capture it keep it alive as long
 * as they exist, which includes the online club. OpenWindowByName maps a window's name onto those
 * callbacks and onto the online club, the radio and a sample end-of-game window.
 */
#include "app/dialogs.h"

#include <QLineEdit>
#include <QMessageBox>
#include <memory>

#include "app/main_window.h"
#include "records/club_file.h"
#include "records/general_count.h"
#include "settings/cp1251.h"
#include "settings/options_file.h"
#include "settings/text_rows.h"
#include "windows/about_window.h"
#include "windows/account_window.h"
#include "windows/change_name_window.h"
#include "windows/end_game_window.h"
#include "windows/general_count_window.h"
#include "windows/help_window.h"
#include "windows/history_window.h"
#include "windows/lan_waiting_window.h"
#include "windows/lan_welcome_section.h"
#include "windows/login_window.h"
#include "windows/mode_window.h"
#include "windows/options_dialog.h"
#include "windows/options_effects.h"
#include "windows/qt_translations.h"
#include "windows/replay_window.h"
#include "windows/speed_chooser.h"
#include "windows/top_ten_window.h"
#include "windows/tournament_lobby_window.h"
#include "windows/window_context.h"

namespace tarvel {

namespace {

// What a changed option does to the main window.
class MainWindowEffects : public OptionsEffects {
 public:
  // Routes each option the dialog changes to the part of the main window it affects. Most rebuild
  // through OptionsChanged, sound and music reach their players, and rules are copied into the
  // game.
  explicit MainWindowEffects(MainWindow& w) : w_(w) {}
  void WindowSizeChanged() override { w_.OptionsChanged(); }
  void LanguageChanged() override {
    // Translations are switched before the rebuild, so rebuilt widgets take the new language.
    UseQtTranslations(w_.Opts().Language);
    w_.OptionsChanged();
  }
  void LanModeChanged() override { w_.OptionsChanged(); }
  void SoundChanged() override { w_.SoundsOut().SoundOptionChanged(); }
  void MusicChanged() override { w_.Music().MusicOptionChanged(); }
  void GifAnimationChanged() override { w_.OptionsChanged(); }
  void ButtonStyleChanged() override { w_.OptionsChanged(); }
  void CardSetChanged() override { w_.OptionsChanged(); }
  void DeckBackChanged() override { w_.OptionsChanged(); }
  void FontsChanged() override { w_.OptionsChanged(); }
  void BackgroundChanged() override { w_.OptionsChanged(); }
  void DesignChanged() override { w_.OptionsChanged(); }
  // The game holds its own copy of the rules, so a change reaches it only through this copy.
  void RulesChanged() override { w_.GameOf().rules = w_.Opts().Rules; }
  void RadioListChanged() override { w_.RadioMusic().ReloadStationList(); }
  // A fetched radio library or station list may make the radio usable.
  void ResourceFileFetched(const QString& fileName) override {
    if (fileName == Radio::kLibraryFile || fileName == Radio::kStationListFile)
      w_.RadioMusic().ReloadStationList();
  }
  bool MenuShown() const override { return w_.Menu().MenuShown(); }
  void ShowMessage(const QString& text) override {
    if (w_.dialogs.message) w_.dialogs.message(text);
  }

 private:
  MainWindow& w_;
};

struct DialogState {
  WindowContext context;
  MainWindowEffects effects;
  int historyFile = 0;  // the history window shows the file chosen last in this run
};

}  // namespace

void InstallDialogs(MainWindow& w) {
  const QString caption = QString::fromUtf8(w.Texts().ProductName().data());
  // ctx refers into this shared state, so it stays valid while any lambda holding state exists.
  auto state = std::shared_ptr<DialogState>(new DialogState{
      WindowContext{w.Opts(), w.Texts(), w.Pictures(), w.ProgramDir(),
                    [&w](const std::string& name, bool wait) { w.SoundsOut().PlayEffect(name, wait); }},
      MainWindowEffects(w)});
  WindowContext& ctx = state->context;
  UseQtTranslations(w.Opts().Language);
  auto& d = w.dialogs;
  d.ask = [&w, caption](const QString& text) {
    // No is the default button, so pressing Enter declines.
    return QMessageBox::question(&w, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  };
  d.message = [&w, caption](const QString& text) { QMessageBox::information(&w, caption, text); };

  d.logIn = [state, &w, &ctx](int slot) {
    // The club file is read on each opening. A file that fails to load gives an empty club rather
    // than blocking the log-in.
    const ClubLoad load = LoadClubFile(ClubFilePath(w.ProgramDir(), w.ClubInUse()));
    const ClubLines club = load.Club.value_or(ClubLines{});
    TFormLogin window(ctx, club, slot, w.Club(), &w);
    if (w.Opts().LanMode) {
      auto* section = new LanWelcomeSection(ctx, w.Lan());
      window.SetNetworkSection(section);
      window.confirmNetwork = [section] { return section->Confirm(); };
      // The name goes out with the join request before the window has closed: take it as typed.
      section->playerName = [&window, &w] {
        const auto* entry = window.findChild<QLineEdit*>(QStringLiteral("name"));
        return entry && !entry->text().trimmed().isEmpty()
                   ? Utf8ToCp1251(entry->text().trimmed().toStdString())
                   : w.Opts().PlayerName;
      };
    }
    return window.exec() == QDialog::Accepted;
  };
  d.waitForSeat = [&w, &ctx] {
    LanWaitingWindow waiting(ctx, w.Lan(), &w);
    return waiting.exec() == QDialog::Accepted;
  };
  d.topTen = [state, &w, &ctx] {
    const ClubLoad load = LoadClubFile(ClubFilePath(w.ProgramDir(), w.ClubInUse()));
    TFormTopTen window(ctx, load.Club.value_or(ClubLines{}), w.ClubInUse(), &w);
    window.exec();
  };
  d.history = [state, &w, &ctx] {
    TFormHistory window(ctx, &state->historyFile, &w);
    window.exec();
  };
  d.replay = [&w, &ctx](const std::filesystem::path& file, int deal) {
    TFormReplay window(ctx, file, deal, &w);
    window.exec();
  };
  d.options = [state, &w] {
    OptionsDialog::Run(state->context, state->effects, &w);
    // The dialog changes the options as the user goes: the file holds them from now on, whatever ends
    // the program later.
    if (w.Club().BlocksOptionsSave()) return;
    // Saving is skipped when the club forbids it; a failed save is shown as a message.
    const OptionsSaveResult saved = SaveOptions(w.ProgramDir(), w.Opts());
    if (!saved.Saved && w.dialogs.message) w.dialogs.message(QString::fromStdString(saved.Message));
  };
  d.speed = [state, &w] { SpeedChooser::Choose(state->context, &w); };
  d.mode = [state, &w, &ctx] {
    TFormMode window(ctx, &w, w.Account().Account().LoggedIn());
    const bool lan = w.Opts().LanMode;
    const bool accepted = window.exec() == QDialog::Accepted;
    // Rebuilds the main window only when the dialog switched LAN mode.
    if (w.Opts().LanMode != lan) w.OptionsChanged();
    // After an accepted choice, the account or tournament dialog follows at once.
    if (accepted && window.Chosen() == GameMode::Account && w.dialogs.account) w.dialogs.account();
    if (accepted && window.Chosen() == GameMode::Tournament && w.dialogs.tournament) w.dialogs.tournament();
  };
  d.account = [state, &w, &ctx] {
    TFormAccount window(ctx, w.Account().Account(), w.Account().Services(), w.Account().KexUserFile(), &w);
    window.stateChanged = [&w] { w.AccountStateChanged(); };
    // The window is shown and refreshed before exec, so it opens with current account data.
    window.show();
    window.Refresh();
    window.exec();
    // Leaving the window while playing for the global rating starts a rated game.
    if (w.Account().Account().State == online::AccountState::Rated) w.StartRatedSeries();
  };
  d.generalCount = [state, &w, &ctx] {
    const GameState& st = w.GameOf().st;
    const SeriesCounters counters{st.KonAll, st.KonAtStart, st.ScoreAtStart, SeriesScore(st),
                                  w.Club().Rating};
    TFormCount window(ctx, GeneralCountLocal(counters), QString::fromStdString(w.GameOf().userName), 1, &w);
    window.exec();
  };
  d.changeName = [state, &w, &ctx] {
    TFormChangeName window(ctx, w.Club(), w.ClubInUse(), &w);
    if (window.exec() == QDialog::Accepted) w.GameOf().userName = w.Club().Name;
  };
  d.endGame = [state, &w, &ctx](const EndGameWindow& data) {
    TFormEndGame window(ctx, data, &w);
    window.exec();
  };
  d.help = [state, &w, &ctx] {
    TFormHelp window(ctx, &w);
    window.exec();
  };
  d.about = [state, &w, &ctx] {
    TFormAbout window(ctx, &w);
    window.exec();
  };

  // The chat and news files live beside the program's directory, as KexUser.kex does.
  auto online = std::make_unique<OnlineClub>(ctx, w.Account().Services(), w.Account().Services(),
                                             w.ProgramDir().parent_path(), &w);
  online->saveOptions = [&w] { SaveOptions(w.ProgramDir(), w.Opts()); };
  // The lambda holds the dialog state, and so the context, as long as the online club lives.
  online->clubView = [state, &w](int view) {
    // View 6 reads the local club; any other view reads the LAN club.
    const ClubKind kind = view == 6 ? ClubKind::Local : ClubKind::Lan;
    const ClubLoad load = LoadClubFile(ClubFilePath(w.ProgramDir(), kind));
    return online::ClubView(view, TopTenTable(load.Club.value_or(ClubLines{}), kind));
  };
  w.SetOnlineClub(std::move(online));
  d.tournament = [state, &w, &ctx] {
    const online::Account& account = w.Account().Account();
    if (!account.LoggedIn()) {
      ctx.Play("WWrongs");
      if (w.dialogs.message) w.dialogs.message(ctx.Tr(text_row::kLogInToYourAccount));
      return;
    }
    online::KexClient own;
    own.Nick = account.User.Nick;
    own.Country = account.User.Country1;
    own.City = account.User.City;
    own.Sex = account.User.Sex;
    // The address the services see this machine come from, for the same-address rule.
    const std::string accounts = w.Opts().AccountServiceUrl();
    const std::size_t path = accounts.rfind('/');
    if (path != std::string::npos && path > accounts.find("//") + 1) {
      if (const auto ip = w.Account().Services().Get(accounts.substr(0, path) + "/get_ip.php")) own.IP = *ip;
    }
    // The lobby lives on this stack frame only while the window runs.
    tournament::Lobby lobby(w.Account().Services(), own, account.User.Pw);
    TournamentLobbyWindow window(ctx, lobby, &w);
    // The seat's game server is the table's to talk to; its deal closes the lobby and starts the game.
    w.Tournament().AttachLobby(&lobby, [&window] { window.accept(); });
    window.exec();
    // Detached after exec so the table holds no pointer to the lobby once it is destroyed.
    w.Tournament().AttachLobby(nullptr);
  };
}

// True when the name is known, even if its callback is unset, since open reports true either way.
// Log-in and new player return false without a callback. Online names fall through to false when
// there is no online club, as do unknown names.
bool OpenWindowByName(MainWindow& w, const std::string& name) {
  const auto open = [](const std::function<void()>& f) {
    if (f) f();
    return true;
  };
  auto& d = w.dialogs;
  if (name == "login") return d.logIn ? (d.logIn(1), true) : false;
  // The same log-in window opened at slot 6 instead of slot 1.
  if (name == "newplayer") return d.logIn ? (d.logIn(6), true) : false;
  if (name == "topten") return open(d.topTen);
  if (name == "history") return open(d.history);
  if (name == "options") return open(d.options);
  if (name == "speed") return open(d.speed);
  if (name == "mode") return open(d.mode);
  if (name == "generalcount") return open(d.generalCount);
  if (name == "changename") return open(d.changeName);
  if (name == "about") return open(d.about);
  if (name == "account") return open(d.account);
  if (name == "help") return open(d.help);
  if (OnlineClub* online = w.Online()) {
    if (name == "chat") return online->OpenChat(), true;
    if (name == "news") return online->OpenNews(), true;
    if (name == "worldstats") return online->OpenWorldStats(), true;
    if (name == "worldtopten") return online->OpenWorldTopTen(3), true;
    if (name == "passport") return online->OpenPassport(), true;
    if (name == "recordsend") return online->OpenRecordSend(420), true;
  }
  if (name == "radio") {
    w.RadioMusic().OpenRadioWindow();
    return true;
  }
  if (name == "tournament") return open(d.tournament);
  if (name == "endgame") {
    // Shows the end-of-game window filled with fixed sample values rather than a played game.
    if (d.endGame) d.endGame(EndGameWindowFor(3, 420, PlayKind::Local, false));
    return true;
  }
  return false;
}

}  // namespace tarvel
