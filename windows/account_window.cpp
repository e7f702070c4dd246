/*
 * Runs the account window, where four pages (results, top ten, contact page and Kexs transfer)
 * share one dialog. OnPage files each widget under its page, so ShowPage can show one page's
 * widgets at a time. The entries hold Unicode text while the account record keeps CP1251 bytes:
 * TakeEntries copies the entries into account_.User, and ShowAccount copies the record back.
 * Regrade grades the entries as they are typed and enables the buttons that fit the log-in state.
 * Refresh starts reads whose callbacks, set in the constructor, fill each part of the window as
 * its answer comes.
 */
#include "windows/account_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "online/account_requests.h"
#include "online/countries.h"
#include "online/entry_rules.h"
#include "settings/atomic_file.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/account_star.h"
#include "table/font_substitutes.h"
#include "table/qt_text.h"
#include "windows/country_flags.h"

namespace tarvel {

namespace {

using online::AccountState;
using online::EntryGrade;

constexpr int kWidth = 720;
constexpr int kHeight = 470;

// The keys the entries take: letters, digits and the eight signs; the nick and the city also take Cyrillic
// letters (the nick's grade then says it is not valid).
const QString kNickKeys = QStringLiteral("[A-Za-z0-9!(),\\-.@_]*");
// The validators refuse any edit that leaves text outside these sets, so a key that is not listed
// does not go in.
const QString kCyrillicKeys = QStringLiteral("[A-Za-z0-9!(),\\-.@_А-Яа-яЁё]*");

// A check box's square at the window's scale.
void ScaleIndicator(QCheckBox* box, int side) {
  // The side fills both %1 places, so the square is side by side pixels; callers pass it already
  // scaled by Sc.
  box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(side));
}

// Every entry is read through this conversion because the account record and the service requests
// take CP1251 bytes, while the widgets hold Unicode.
std::string Cp(const QLineEdit* e) {
  return Utf8ToCp1251(e->text().toStdString());
}

QString Shown(const std::string& cp1251) {
  return Q(Cp1251ToUtf8(cp1251));
}

// Ratings show with five decimals, so 1.5 reads 1.50000.
QString Real(double v) {
  return QString::number(v, 'f', 5);
}

}  // namespace

TFormAccount::TFormAccount(WindowContext& context, online::Account& account, online::ServiceClient& services,
                           std::filesystem::path kexUserFile, QWidget* parent)
    : AuxWindow(context, parent), account_(account), services_(services), file_(std::move(kexUserFile)) {
  online::AccountRefresh::Show show;
  show.topTen = [this](const online::Read<online::RatingTopTen>& top) { ShowTopTen(top); };
  // i counts every field, empty or not, so caption kYourName + i stays with its own field while
  // empty fields are left out. A failed read shows "No Connect" instead.
  show.firstPage = [this](const online::Read<online::TInfo14>& page) {
    QString text;
    int i = 0;
    for (const std::string* field : online::WireOrder(page.value)) {
      if (page.done && !field->empty())
        text += Context().Tr(text_row::kYourName + i) + ": " + Shown(*field) + "\n";
      ++i;
    }
    firstPage_->setText(page.done ? text : NoConnect());
  };
  // On a failed read the caption is followed by "No Connect" instead of the number.
  show.clubSize = [this](const online::Read<int>& size) {
    clubSize_->setText(Context().Tr(text_row::kClubMembers) +
                       (size.done ? QString::number(size.value) : NoConnect()));
  };
  // ShowResults needs both flags: read for the game record and place.done for the place.
  show.results = [this](bool read, const online::Read<int>& place) {
    ShowResults(read, place.value, place.done);
  };
  // The contact entries are filled from account_.User.Info in WireOrder, the same order
  // SaveContactPage reads them back in, so entry i maps to the same field both ways.
  show.ownPage = [this](const online::Read<online::TInfo14>&) {
    int i = 0;
    for (const std::string* field : online::WireOrder(account_.User.Info))
      contact_[static_cast<std::size_t>(i++)]->setText(Shown(*field));
  };
  // When the read succeeds, the number shown is account_.User.R04.
  show.balance = [this](const online::Read<int>& balance) {
    balance_->setText(Context().Tr(text_row::kKexs) + QStringLiteral(": ") +
                      (balance.done ? QString::number(account_.User.R04) : NoConnect()));
  };
  // The callbacks use widgets created further down. In this file the refresher's Start is called
  // only from Refresh.
  refresh_ = std::make_unique<online::AccountRefresh>(account_, services_, std::move(show));
  const auto tr = [&](int row) { return context.Tr(row); };
  setWindowTitle(tr(text_row::kMyAccount));
  SetClientSize(kWidth, kHeight);
  // The question defaults to No, and Transfer goes on only on Yes. When ask is empty, no transfer
  // is made.
  ask = [this](const QString& text) {
    return QMessageBox::question(this, windowTitle(), ShownText(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };

  AddHeading(tr(text_row::kMyAccount), QRect(20, 6, 300, 34), 20, Qt::AlignLeft | Qt::AlignVCenter);
  stateLine_ = AddLabel(QString(), QRect(330, 6, 340, 34), 12, true, Qt::AlignRight | Qt::AlignVCenter);
  stateLine_->setObjectName(QStringLiteral("state"));

  const QString pageCaptions[4] = {tr(text_row::kMyResults), tr(text_row::kTopTen), tr(text_row::kAboutMe),
                                   tr(text_row::kKexs)};
  const char* pageNames[4] = {"pageAccount", "pageTopTen", "pageAboutMe", "pageKexs"};
  // The buttons sit 172 pixels apart, so the fourth starts at 536 and ends at 700, 20 pixels from
  // the 720-pixel edge. i is cast to Page, so Page's values 0 to 3 must follow this caption order.
  for (int i = 0; i < 4; ++i) {
    pageButtons_[static_cast<std::size_t>(i)] =
        AddButton(pageCaptions[i], QRect(20 + 172 * i, 46, 164, 32), pageNames[i]);
    pageButtons_[static_cast<std::size_t>(i)]->setFont(
        FittingFont(WidgetFont(13, true), pageCaptions[i], Sc(150)));
    connect(pageButtons_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { ShowPage(static_cast<Page>(i)); });
  }

  // ---- the account ----
  const Page A = Page::Account;
  // Makes a label and files it under the page, so ShowPage hides it along with that page.
  const auto label = [&](Page page, const QString& text, const QRect& r, int base = 13, bool bold = false,
                         Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return OnPage(page, AddLabel(text, r, base, bold, align));
  };
  label(A, tr(text_row::kAccountNick), QRect(20, 92, 108, 26));
  nick_ = AccountEntry(QRect(130, 92, 190, 26), 12, true, "nick");
  nickMark_ = Mark(QRect(324, 92, 24, 26), "nickMark");
  label(A, tr(text_row::kAccountPassword), QRect(20, 124, 108, 26));
  password_ = AccountEntry(QRect(130, 124, 190, 26), 12, false, "password");
  passwordMark_ = Mark(QRect(324, 124, 24, 26), "passwordMark");
  hidePassword_ = OnPage(A, new QCheckBox(tr(text_row::kHidePassword), this));
  hidePassword_->setObjectName(QStringLiteral("hidePassword"));
  hidePassword_->setFont(WidgetFont(12, false));
  SetTextColour(hidePassword_, Look().Text);
  Place(hidePassword_, QRect(130, 152, 218, 22));
  ScaleIndicator(hidePassword_, Sc(13));
  label(A, tr(text_row::kAccountCity), QRect(20, 178, 108, 26));
  city_ = AccountEntry(QRect(130, 178, 190, 26), 15, true, "city");
  cityMark_ = Mark(QRect(324, 178, 24, 26), "cityMark");
  label(A, tr(text_row::kAccountCountry), QRect(20, 210, 108, 26));
  continent_ = OnPage(A, new QComboBox(this));
  continent_->setObjectName(QStringLiteral("continent"));
  // Combo index c stands for continent c + 1, as FillCountries and the activated handler count
  // them. The text rows from kEurope must follow one another in that order.
  for (int c = 0; c < online::kContinents; ++c) continent_->addItem(tr(text_row::kEurope + c));
  Place(continent_, QRect(130, 210, 218, 26));
  country_ = OnPage(A, new QComboBox(this));
  country_->setObjectName(QStringLiteral("country"));
  Place(country_, QRect(130, 240, 218, 26));
  country_->setIconSize(QSize(Sc(16), Sc(11)));
  label(A, tr(text_row::kAccountSex), QRect(20, 272, 108, 26));
  sex_ = OnPage(A, new QComboBox(this));
  sex_->setObjectName(QStringLiteral("sex"));
  sex_->addItems({tr(text_row::kMale), tr(text_row::kFemale)});
  Place(sex_, QRect(130, 272, 150, 26));
  label(A, QStringLiteral("E-mail"), QRect(20, 304, 108, 26));
  email_ = AccountEntry(QRect(130, 304, 190, 26), 30, false, "email");
  emailMark_ = Mark(QRect(324, 304, 24, 26), "emailMark");
  label(A, tr(text_row::kRegistration), QRect(20, 336, 108, 24));
  registration_ = label(A, QString(), QRect(130, 336, 218, 24), 13, true);
  registration_->setObjectName(QStringLiteral("registration"));
  playRated_ = OnPage(A, new QCheckBox(tr(text_row::kPlayGlobalRating), this));
  playRated_->setObjectName(QStringLiteral("playRated"));
  playRated_->setFont(WidgetFont(13, true));
  SetTextColour(playRated_, Look().Accent);
  Place(playRated_, QRect(20, 370, 330, 26));
  ScaleIndicator(playRated_, Sc(15));
  for (QWidget* w :
       {static_cast<QWidget*>(continent_), static_cast<QWidget*>(country_), static_cast<QWidget*>(sex_)})
    w->setFont(WidgetFont(12, false));

  ownPicture_ = OnPage(A, AddLabel(QString(), QRect(370, 92, 64, 80), 10, false, Qt::AlignCenter));
  ownPicture_->setObjectName(QStringLiteral("ownPicture"));
  QLabel* gamesHeading =
      label(A, tr(text_row::kInformationAboutYourGames), QRect(442, 92, 258, 40), 13, true);
  gamesHeading->setWordWrap(true);
  // The order must match the values in ShowResults, where entry 5, the place, needs a read of its
  // own as well.
  const int resultRows[7] = {text_row::kPlayedGames,  text_row::kCurrentDeal,   text_row::kCurrentCycleScore,
                             text_row::kPlayedCycles, text_row::kAccountRating, text_row::kAccountPlace,
                             text_row::kMyBestScore};
  // The rows step 22 pixels: the seventh starts at 268 and ends at 290, above the buttons at 296.
  for (int i = 0; i < 7; ++i) {
    const int y = 136 + 22 * i;
    label(A, tr(resultRows[i]), QRect(442, y, 178, 22), 12);
    results_[static_cast<std::size_t>(i)] =
        label(A, QString(), QRect(620, y, 80, 22), 12, true, Qt::AlignRight | Qt::AlignVCenter);
    results_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("result%1").arg(i));
  }
  create_ = OnPage(A, AddButton(tr(text_row::kCreateAnAccount), QRect(370, 296, 162, 32), "create"));
  logIn_ = OnPage(A, AddButton(tr(text_row::kLoginToAccount), QRect(538, 296, 162, 32), "logIn"));
  save_ = OnPage(A, AddButton(tr(text_row::kSave), QRect(370, 334, 162, 32), "save"));
  delete_ = OnPage(A, AddButton(tr(text_row::kDelete), QRect(538, 334, 162, 32), "delete"));
  for (TKexCardsButton* b : {create_, logIn_, save_, delete_})
    b->setFont(FittingFont(WidgetFont(12, true), b->text(), Sc(150)));
  clubSize_ = label(A, QString(), QRect(370, 372, 330, 24), 12, true);
  clubSize_->setObjectName(QStringLiteral("clubSize"));

  // ---- the top ten ----
  const Page T = Page::TopTen;
  label(T, tr(text_row::kTopTenRated), QRect(20, 88, 520, 26), 14, true);
  // The rows run from 1 to 10 so the index equals the place. topRows_[0] stays unset, and
  // ShowTopTen reads top.value the same way.
  for (int i = 1; i <= 10; ++i) {
    const int y = 92 + 26 * i;
    auto& row = topRows_[static_cast<std::size_t>(i)];
    row[0] = label(T, QStringLiteral("%1.").arg(i), QRect(20, y, 30, 24), 12, true,
                   Qt::AlignRight | Qt::AlignVCenter);
    row[1] = label(T, QString(), QRect(58, y, 140, 24), 12, true);
    row[2] = label(T, QString(), QRect(202, y, 130, 24), 12);
    row[3] = label(T, QString(), QRect(336, y, 130, 24), 12);
    row[4] = label(T, QString(), QRect(470, y, 80, 24), 12, true, Qt::AlignRight | Qt::AlignVCenter);
    row[1]->setObjectName(QStringLiteral("topNick%1").arg(i));
    row[4]->setObjectName(QStringLiteral("topRating%1").arg(i));
  }
  firstPicture_ = OnPage(T, AddLabel(QString(), QRect(580, 92, 100, 125), 10, false, Qt::AlignCenter));
  firstPicture_->setObjectName(QStringLiteral("firstPicture"));
  firstPage_ = label(T, QString(), QRect(566, 222, 134, 190), 11, false, Qt::AlignLeft | Qt::AlignTop);
  firstPage_->setObjectName(QStringLiteral("firstPage"));
  firstPage_->setWordWrap(true);

  // ---- about me: the contact page ----
  const Page M = Page::AboutMe;
  for (int i = 0; i < 14; ++i) {
    // Two columns of seven: i = 9 lands in column 1, at x 370 and y 170.
    const int column = i / 7, y = 90 + 40 * (i % 7);
    const int x = 20 + 350 * column;
    label(M, tr(text_row::kYourName + i), QRect(x, y, 140, 30), 11)->setWordWrap(true);
    auto* e = OnPage(M, new QLineEdit(this));
    e->setObjectName(QStringLiteral("contact%1").arg(i));
    // Field 2 takes up to 500 characters; every other field takes 100.
    e->setMaxLength(i == 2 ? 500 : 100);
    e->setFont(WidgetFont(12, false));
    // The page travels with "~" between its fields and "$", "#", "*" as the reply's separators.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^$#*~]*")), e));
    Place(e, QRect(x + 144, y + 2, 186, 26));
    contact_[static_cast<std::size_t>(i)] = e;
  }
  QLabel* visible = label(M, tr(text_row::kInfoVisible), QRect(20, 376, 500, 36), 11);
  visible->setWordWrap(true);
  saveContact_ = OnPage(M, AddButton(tr(text_row::kUpdateInfo), QRect(530, 378, 170, 32), "saveContact"));
  saveContact_->setFont(WidgetFont(12, true));

  // ---- Kexs ----
  const Page K = Page::Kexs;
  balance_ = label(K, QString(), QRect(20, 92, 680, 36), 20, true);
  balance_->setObjectName(QStringLiteral("balance"));
  SetTextColour(balance_, Look().Accent);
  label(K, tr(text_row::kTransferKexs), QRect(20, 140, 680, 28), 15, true);
  QLabel* amountLabel = label(K, tr(text_row::kTransferAmount), QRect(20, 178, 330, 40), 12);
  amountLabel->setWordWrap(true);
  amount_ = OnPage(K, new QSpinBox(this));
  amount_->setObjectName(QStringLiteral("amount"));
  amount_->setRange(0, 1'000'000);
  amount_->setFont(WidgetFont(13, false));
  Place(amount_, QRect(360, 184, 120, 28));
  QLabel* recipientLabel = label(K, tr(text_row::kTransferRecipient), QRect(20, 222, 330, 40), 12);
  recipientLabel->setWordWrap(true);
  recipient_ = OnPage(K, new QLineEdit(this));
  recipient_->setObjectName(QStringLiteral("recipient"));
  // The recipient entry uses the nick keys without Cyrillic and takes at most 12 characters.
  recipient_->setMaxLength(12);
  recipient_->setValidator(new QRegularExpressionValidator(QRegularExpression(kNickKeys), recipient_));
  recipient_->setFont(WidgetFont(13, false));
  Place(recipient_, QRect(360, 228, 190, 28));
  transfer_ = OnPage(K, AddButton(tr(text_row::kTransfer), QRect(360, 272, 150, 32), "transfer"));

  // The message line and the close button belong to no page, so they stay visible on all four.
  message_ = AddLabel(QString(), QRect(20, 426, 520, 32), 12, true, Qt::AlignLeft | Qt::AlignVCenter);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  SetTextColour(message_, MessageColour());
  TKexCardsButton* close = AddButton(tr(text_row::kClose), QRect(560, 426, 140, 32), "close");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  for (QLineEdit* e : {nick_, password_, city_, email_})
    connect(e, &QLineEdit::textChanged, this, [this] { Regrade(); });
  // Keeps the enciphered password in step with every keystroke. ShowAccount blocks this entry's
  // signals, so redisplaying the record does not rewrite PwC.
  connect(password_, &QLineEdit::textChanged, this,
          [this] { account_.User.PwC = online::EncipherPassword(Cp(password_)); });
  connect(hidePassword_, &QCheckBox::toggled, this,
          [this](bool hide) { password_->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal); });
  // activated fires only on the user's choice. A new continent lists its countries and selects the
  // first.
  connect(continent_, &QComboBox::activated, this, [this](int i) { FillCountries(i + 1, 0); });
  // While logged out, the box only records a choice, which AfterLogIn reads at the next log-in.
  connect(playRated_, &QCheckBox::toggled, this, [this](bool rated) {
    if (account_.LoggedIn()) SetState(rated ? AccountState::Rated : AccountState::LoggedIn);
  });
  connect(create_, &QPushButton::clicked, this, &TFormAccount::CreateAccount);
  connect(logIn_, &QPushButton::clicked, this, &TFormAccount::LogInOrOut);
  connect(save_, &QPushButton::clicked, this, &TFormAccount::SaveFile);
  connect(delete_, &QPushButton::clicked, this, &TFormAccount::DeleteFile);
  connect(saveContact_, &QPushButton::clicked, this, &TFormAccount::SaveContactPage);
  connect(transfer_, &QPushButton::clicked, this, &TFormAccount::Transfer);

  // The box starts unchecked, so checking it here emits toggled and switches the password to
  // hidden echo.
  hidePassword_->setChecked(true);
  playRated_->setChecked(account_.State == AccountState::Rated);
  ShowAccount();
  ShowPage(Page::Account);
}

QLineEdit* TFormAccount::AccountEntry(const QRect& design, int maxLength, bool cyrillicKeys,
                                      const char* objectName) {
  // Each entry sits on the account page; cyrillicKeys picks which key set its validator allows.
  auto* e = OnPage(Page::Account, new QLineEdit(this));
  e->setObjectName(QString::fromLatin1(objectName));
  e->setMaxLength(maxLength);
  e->setFont(WidgetFont(13, false));
  e->setValidator(
      new QRegularExpressionValidator(QRegularExpression(cyrillicKeys ? kCyrillicKeys : kNickKeys), e));
  Place(e, design);
  return e;
}

QLabel* TFormAccount::Mark(const QRect& design, const char* objectName) {
  QLabel* l = OnPage(Page::Account, AddLabel(QString(), design, 16, true, Qt::AlignCenter));
  l->setObjectName(QString::fromLatin1(objectName));
  return l;
}

void TFormAccount::showEvent(QShowEvent* event) {
  AuxWindow::showEvent(event);
  // Reapplies the current page each time the window is shown, so only that page's widgets are
  // visible.
  ShowPage(page_);
}

void TFormAccount::ShowPage(Page page) {
  page_ = page;
  for (int i = 0; i < 4; ++i) {
    // The current page's button turns dark green; the others keep the look's button colour.
    for (QWidget* w : pages_[static_cast<std::size_t>(i)]) w->setVisible(i == static_cast<int>(page));
    pageButtons_[static_cast<std::size_t>(i)]->SetColorSB(i == static_cast<int>(page) ? TColorSB::DGreen
                                                                                      : Look().Buttons);
  }
}

void TFormAccount::Regrade() {
  // Red marks an invalid entry, blue a valid one graded ValidCyrillic and green any other valid
  // one. Only invalid entries get the "!" tooltip.
  const auto mark = [](QLabel* l, EntryGrade g) {
    l->setText(online::Valid(g) ? QStringLiteral("✔") : QStringLiteral("✘"));
    SetTextColour(l, g == EntryGrade::Invalid         ? QColor(220, 30, 30)
                     : g == EntryGrade::ValidCyrillic ? QColor(30, 120, 230)
                                                      : QColor(20, 170, 40));
    l->setToolTip(online::Valid(g) ? QString() : QStringLiteral("!"));
  };
  const EntryGrade nick = online::GradeNick(Cp(nick_)), password = online::GradePassword(Cp(password_)),
                   city = online::GradeCity(Cp(city_)), email = online::GradeEMail(Cp(email_));
  mark(nickMark_, nick);
  mark(passwordMark_, password);
  mark(cityMark_, city);
  mark(emailMark_, email);
  const bool in = account_.LoggedIn();
  // Creating an account needs all four entries valid and no log-in. The log-in button stays
  // enabled while logged in, because it then signs out.
  create_->setEnabled(!in && online::Valid(nick) && online::Valid(password) && online::Valid(city) &&
                      online::Valid(email));
  logIn_->setEnabled(in || (online::Valid(nick) && online::Valid(password)));
  logIn_->setText(Context().Tr(in ? text_row::kSignOut : text_row::kLoginToAccount));
  save_->setEnabled(in);
  saveContact_->setEnabled(in);
  transfer_->setEnabled(in);
  // The nick and password are frozen while logged in, so they keep naming the signed-in account.
  for (QLineEdit* e : {nick_, password_}) e->setReadOnly(in);
}

// continent is 1-based, while index is 0-based within that continent's list. Language 1 picks the
// Russian country names.
void TFormAccount::FillCountries(int continent, int index) {
  continent_->setCurrentIndex(continent - 1);
  country_->clear();
  const bool russian = Context().options.Language == 1;
  for (const online::Country& c : online::CountriesOf(continent))
    country_->addItem(QIcon(CountryFlag(c.Iso)), QString::fromUtf8(russian ? c.Russian : c.English));
  country_->setCurrentIndex(index);
}

void TFormAccount::TakeEntries() {
  online::TKexUser& u = account_.User;
  u.Nick = Cp(nick_);
  u.Pw = Cp(password_);
  // PwC is recomputed from the plain password so the two cannot drift apart.
  u.PwC = online::EncipherPassword(u.Pw);
  u.City = Cp(city_);
  u.EMail = Cp(email_);
  u.Sex = sex_->currentIndex() == 1 ? 'W' : 'M';
  // An empty country selection (-1) falls back to index 0, so the lookup below is never given -1.
  const int continent = continent_->currentIndex() + 1, index = std::max(0, country_->currentIndex());
  u.Country2 = online::CountryCodeOf(continent, index);
  u.Country1 = online::ShortName(online::CountriesOf(continent)[static_cast<std::size_t>(index)]);
}

void TFormAccount::ShowAccount() {
  const online::TKexUser& u = account_.User;
  // Blocking the nick and password signals keeps their textChanged handlers, including the one
  // that rewrites PwC, from running while the record is shown. Regrade runs once at the end
  // instead.
  const QSignalBlocker a(nick_), b(password_);
  nick_->setText(Shown(u.Nick));
  password_->setText(Shown(u.Pw));
  city_->setText(Shown(u.City));
  email_->setText(Shown(u.EMail));
  sex_->setCurrentIndex(u.Sex == 'W' ? 1 : 0);
  // A code that does not parse falls back to CountryPlace{1, 1}.
  const auto place = online::ParseCountryCode(u.Country2).value_or(online::CountryPlace{1, 1});
  FillCountries(place.Continent, place.Index);
  registration_->setText(Shown(u.DateR));
  balance_->setText(Context().Tr(text_row::kKexs) + QStringLiteral(": ") +
                    (account_.LoggedIn() ? QString::number(u.R04) : QStringLiteral("—")));
  const bool in = account_.LoggedIn();
  stateLine_->setText(Context().Tr(in ? text_row::kLoggedIn : text_row::kNotLoggedIn));
  // The state line takes the star colour of the account state; darker(170) divides its brightness
  // by 1.7.
  SetTextColour(stateLine_, AccountStarColour(static_cast<int>(account_.State)).darker(170));
  Regrade();
  update();
}

// The record changes first, and the window redraws before the owner hears of the new state.
void TFormAccount::SetState(AccountState state) {
  account_.State = state;
  ShowAccount();
  if (stateChanged) stateChanged();
}

void TFormAccount::ShowResults(bool read, int place, bool placeRead) {
  const online::TKexGame& g = account_.Game;
  const QString values[7] = {QString::number(g.Kon),      QString::number(g.KonL), QString::number(g.Score),
                             QString::number(g.Sessions), Real(g.Rating),          QString::number(place),
                             QString::number(g.Best)};
  for (int i = 0; i < 7; ++i) {
    // The place is known only when both the results read and the place read succeeded. When logged
    // out, every cell is empty.
    const bool known = i == 5 ? read && placeRead : read;
    results_[static_cast<std::size_t>(i)]->setText(account_.LoggedIn() ? (known ? values[i] : NoConnect())
                                                                       : QString());
  }
}

void TFormAccount::ShowPicture(QLabel* label, const std::string& nick) {
  label->clear();
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  // An empty nick leaves an empty framed box and starts no fetch.
  if (nick.empty()) return;
  const QString url = online::PictureUrl(Context().options.AccountServiceUrl(), Cp1251ToUtf8(nick));
  // The round is captured so that a picture arriving after a later Refresh is dropped instead of
  // overwriting the newer one.
  const int round = refreshRound_;
  const auto show = [this, label, round](std::optional<QByteArray> jpeg) {
    if (round != refreshRound_) return;  // a newer refresh owns the label
    QPixmap picture;
    // Bytes that do not decode as a JPEG leave the label blank; no bytes at all show "No Connect".
    if (jpeg && picture.loadFromData(*jpeg, "JPG"))
      label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
      label->setText(jpeg ? QString() : NoConnect());
  };
  // With no service URL, the failure shows at once, without a fetch.
  if (url.isEmpty()) return show(std::nullopt);
  services_.FetchLater(url, this, show);
}

void TFormAccount::ShowTopTen(const online::Read<online::RatingTopTen>& top) {
  for (int i = 1; i <= 10; ++i) {
    const online::TKexTop10& r = top.value[static_cast<std::size_t>(i)];
    auto& row = topRows_[static_cast<std::size_t>(i)];
    // A missing nick or "#" marks an empty place. When the read failed, only place 1's nick cell
    // says "No Connect".
    const bool shown = top.done && !r.Nick.empty() && r.Nick != "#";
    row[1]->setText(shown ? Shown(r.Nick) : (i == 1 && !top.done ? NoConnect() : QString()));
    row[2]->setText(shown ? Shown(r.City) : QString());
    const auto place = online::ParseCountryCode(r.Country);
    QString country = shown ? Shown(r.Country) : QString();
    // A parsed code shows the country's name with its flag as an img tag, so the name is
    // HTML-escaped first. An unparsed code is shown as it came.
    if (shown && place) {
      const online::Country& c =
          online::CountriesOf(place->Continent)[static_cast<std::size_t>(place->Index)];
      country = QString::fromUtf8(Context().options.Language == 1 ? c.Russian : c.English).toHtmlEscaped();
      const QString flag = CountryFlagFile(c.Iso);
      if (!flag.isEmpty())
        country =
            QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"> ").arg(flag).arg(Sc(16)).arg(Sc(11)) +
            country;
    }
    row[3]->setText(country);
    row[4]->setText(shown ? Real(r.Rating) : QString());
  }
  if (!top.done) {
    firstPicture_->clear();
    firstPicture_->setText(NoConnect());
    return;
  }
  // The first-rated player's picture is fetched only after a successful read.
  ShowPicture(firstPicture_, online::FirstRated(top.value));
}

void TFormAccount::Refresh() {
  // Every read goes out at once; each part of the window fills as its answer comes, and a failed read
  // shows "No Connect" where its values go.
  ++refreshRound_;
  // The round bumped above makes pending picture fetches drop their answers. The first-rated
  // player's contact page stays cleared until its new read fills it.
  firstPage_->clear();
  const bool in = account_.LoggedIn();
  ShowPicture(ownPicture_, in ? account_.User.Nick : std::string());
  // When logged out, the balance line keeps its caption but shows no number.
  if (!in) balance_->setText(Context().Tr(text_row::kKexs) + QStringLiteral(": "));
  refresh_->Start();
}

void TFormAccount::AfterLogIn() {
  // The rating box decides whether the log-in counts as Rated.
  SetState(playRated_->isChecked() ? AccountState::Rated : AccountState::LoggedIn);
  Refresh();
}

void TFormAccount::CreateAccount() {
  // The guards repeat the button's enabled rules for calls that do not come through the button.
  if (account_.LoggedIn() || !create_->isEnabled()) return;
  TakeEntries();
  online::TKexUser& u = account_.User;
  u.DateR = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  // A new record starts with "xxx" in R01 to R03 and 0 in R04 to R06.
  u.R01 = u.R02 = u.R03 = "xxx";
  u.R04 = u.R05 = u.R06 = 0;
  const online::RegisterOutcome outcome = online::RequestRegister(services_, u);
  const int row = outcome == online::RegisterOutcome::Created     ? text_row::kAccountCreated
                  : outcome == online::RegisterOutcome::NickTaken ? text_row::kNickTaken
                                                                  : text_row::kCouldNotCreateAccount;
  // On refusal, the registration date goes back to "00.00.0000" and the account is marked logged
  // out.
  if (outcome != online::RegisterOutcome::Created) {
    u.DateR = "00.00.0000";
    SetState(AccountState::LoggedOut);
    message_->setText(Context().Tr(row));
    ShowMessage(QMessageBox::Warning, Context().Tr(row));
    return;
  }
  message_->setText(Context().Tr(row));
  ShowMessage(QMessageBox::Information, Context().Tr(row));
  // The account as the services now keep it.
  const online::Read<online::AccountRecord> in = online::RequestLogIn(services_, u.Nick, u.Pw);
  // AfterLogIn runs even when this read fails, keeping the record as it was sent for registration.
  if (in.done) online::TakeLogIn(u, in.value);
  AfterLogIn();
}

void TFormAccount::LogInOrOut() {
  // Signing out refreshes the window, so every read part shows its logged-out form.
  if (account_.LoggedIn()) {
    SetState(AccountState::LoggedOut);
    message_->clear();
    Refresh();
    return;
  }
  if (!logIn_->isEnabled()) return;
  TakeEntries();
  online::TKexUser& u = account_.User;
  const online::Read<online::AccountRecord> in = online::RequestLogIn(services_, u.Nick, u.Pw);
  // A failed read leaves the entries as typed and marks the account logged out.
  if (!in.done) {
    SetState(AccountState::LoggedOut);
    message_->setText(Context().Tr(text_row::kLoginFailed));
    ShowMessage(QMessageBox::Warning, Context().Tr(text_row::kLoginFailed));
    return;
  }
  online::TakeLogIn(u, in.value);
  message_->clear();
  // ShowAccount puts the record the service returned into the entries before AfterLogIn sets the
  // state.
  ShowAccount();
  AfterLogIn();
}

void TFormAccount::SaveFile() {
  const online::TKexUser& u = account_.User;
  // The file gets only the nick and the enciphered password. The write goes through
  // WriteFileAtomically, and the message shows the path or the error.
  const FileWriteResult written = WriteFileAtomically(file_, online::WriteKexUserFile(u.Nick, u.PwC));
  message_->setText(written.Ok ? Q(file_.string()) : Q(written.Error));
}

void TFormAccount::DeleteFile() {
  std::error_code error;
  // With an error_code, remove does not throw. A file that is already gone is no error and just
  // clears the message.
  std::filesystem::remove(file_, error);
  message_->setText(error ? Q(error.message()) : QString());
}

void TFormAccount::SaveContactPage() {
  if (!account_.LoggedIn()) return;
  online::TInfo14 page;
  int i = 0;
  // Entry i fills the i-th field in WireOrder, matching how ownPage filled the entries.
  for (std::string* field : online::WireOrder(page)) *field = Cp(contact_[static_cast<std::size_t>(i++)]);
  const online::TKexUser& u = account_.User;
  if (online::RequestSaveContactPage(services_, u.Nick, u.Pw, page)) {
    // The local copy changes only once the service has accepted the page.
    account_.User.Info = page;
    message_->setText(QStringLiteral("OK"));
  } else {
    message_->setText(NoConnect() + QStringLiteral("!"));
  }
}

void TFormAccount::Transfer() {
  if (!account_.LoggedIn()) return;
  const int amount = amount_->value();
  const std::string to = Cp(recipient_);
  const auto say = [this](const QString& text, QMessageBox::Icon icon) {
    message_->setText(text);
    ShowMessage(icon, text);
  };
  // The amount and balance are checked locally first. A refusal of Empty reports an empty
  // transfer; any other refusal reports not enough Kexs.
  if (const auto refused = online::CheckTransfer(amount, account_.User.R04)) {
    say(Context().Tr(*refused == online::TransferOutcome::Empty ? text_row::kEmptyTransfer
                                                                : text_row::kNotEnoughKexs),
        QMessageBox::Warning);
    return;
  }
  // A recipient whose nick cannot be valid is refused before anything is sent.
  if (!online::Valid(online::GradeNick(to))) {
    say(Context().Tr(text_row::kNoSuchMember), QMessageBox::Warning);
    return;
  }
  const QString question = Context().Tr(text_row::kAskTransfer) + " \"" + Shown(to) + "\" " +
                           QString::number(amount) + " " + Context().Tr(text_row::kKexs) + "?";
  if (!ask || !ask(question)) return;
  switch (online::TransferKexs(services_, account_.User, to, amount)) {
    case online::TransferOutcome::Done:
      say(Context().Tr(text_row::kTransferSuccessful), QMessageBox::Information);
      break;
    case online::TransferOutcome::NotEnough:
      say(Context().Tr(text_row::kNotEnoughKexs), QMessageBox::Warning);
      break;
    case online::TransferOutcome::Empty:
      say(Context().Tr(text_row::kEmptyTransfer), QMessageBox::Warning);
      break;
    case online::TransferOutcome::NoMember:
      say(Context().Tr(text_row::kNoSuchMember), QMessageBox::Warning);
      break;
    case online::TransferOutcome::NoConnect:
      say(NoConnect() + QStringLiteral("!"), QMessageBox::Warning);
      break;
  }
  // The balance line is redrawn from R04 after every outcome, failed ones included.
  balance_->setText(Context().Tr(text_row::kKexs) + QStringLiteral(": ") +
                    QString::number(account_.User.R04));
}

}  // namespace tarvel
