/*
 * Builds the "Mode" dialog as four radio choices, each with a wrapped hint below it. The index of
 * each choice equals its GameMode value, so Choose and Chosen convert between the two by casting.
 * The tournament choice is switched off unless the window is opened with it open. The first
 * selection follows LanMode, either Network or Local. Accept writes only LanMode, so choosing
 * Account or Tournament clears it.
 */
#include "windows/mode_window.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include "settings/text_rows.h"
#include "table/window_texts.h"

namespace tarvel {

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 384;
// Rows start at y 54, 124, 194 and 264; each hint sits 26 below its radio and is 42 high.
constexpr int kRowStep = 70;  // a choice and its hint of up to three lines
}  // namespace

TFormMode::TFormMode(WindowContext& context, QWidget* parent, bool tournamentOpen)
    : AuxWindow(context, parent) {
  setWindowTitle(context.Tr(text_row::kMode));
  SetClientSize(kWidth, kHeight);
  const int lang = context.options.Language;
  AddHeading(context.Tr(text_row::kMode), QRect(0, 8, kWidth, 36), 22);

  const QString titles[4] = {WindowTextOf(WindowText::LocalGame, lang), context.Tr(text_row::kMultiplayer),
                             context.Tr(text_row::kMyAccount), context.Tr(text_row::kOnlineTournament)};
  const QString hints[4] = {
      WindowTextOf(WindowText::LocalGameHint, lang), WindowTextOf(WindowText::NetworkGameHint, lang),
      WindowTextOf(WindowText::AccountHint, lang),
      tournamentOpen ? WindowTextOf(WindowText::TournamentHint, lang)
                     : WindowTextOf(WindowText::TournamentHint, lang) + QLatin1Char('\n') +
                           context.Tr(text_row::kLogInToYourAccount)};
  const char* names[4] = {"modeLocal", "modeNetwork", "modeAccount", "modeTournament"};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    const int y = 54 + kRowStep * i;
    auto* radio = new QRadioButton(titles[i], this);
    radio->setObjectName(QString::fromLatin1(names[i]));
    radio->setFont(WidgetFont(16, true));
    SetTextColour(radio, Look().Text);
    Place(radio, QRect(30, y, 420, 26));
    // The group makes the four choices exclusive, with each button's id equal to its index.
    group->addButton(radio, i);
    QLabel* hint = AddLabel(hints[i], QRect(56, y + 26, 400, 42), 12, false, Qt::AlignLeft | Qt::AlignTop);
    hint->setWordWrap(true);
    // The first three choices are always available; the tournament one is available only when the
    // window is opened with it open.
    const bool available = i < 3 || tournamentOpen;
    radio->setEnabled(available);
    hint->setEnabled(available);
    radios_[i] = radio;
  }
  // Starts on Network when LanMode is set, otherwise on the local game.
  radios_[context.options.LanMode ? 1 : 0]->setChecked(true);

  // The buttons sit 44 above the bottom, at y 340.
  TKexCardsButton* ok = AddButton(QStringLiteral("Ok"), QRect(100, kHeight - 44, 120, 32), "ok");
  TKexCardsButton* cancel =
      AddButton(context.Tr(text_row::kCancel), QRect(260, kHeight - 44, 120, 32), "cancel");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TFormMode::Accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormMode::Choose(GameMode mode) {
  // Indexes by the enum value, so the order of GameMode must match the order of radios_.
  QRadioButton* radio = radios_[static_cast<int>(mode)];
  // A disabled choice is refused and the current selection stays.
  if (!radio->isEnabled()) return false;
  radio->setChecked(true);
  return true;
}

GameMode TFormMode::Chosen() const {
  for (int i = 0; i < 4; ++i)
    if (radios_[i]->isChecked()) return static_cast<GameMode>(i);
  // With nothing checked, the local game is reported.
  return GameMode::Local;
}

void TFormMode::Accept() {
  // Only the network choice sets LanMode; the three others clear it.
  Context().options.LanMode = Chosen() == GameMode::Network;
  accept();
}

}  // namespace tarvel
