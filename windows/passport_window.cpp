/*
 * Builds the passport window: line entries for nick and city, a continent and a country list with
 * flags, two sex choices and a close button, all written into the options as soon as the user
 * changes them. Judge grades the nick and city after every edit, colours both entries, copies only
 * valid text into the options and enables Close only when both pass. The country is stored as one
 * code built by online::CountryCodeOf from the continent number and the index in that continent's
 * list. done refuses to close while either entry is invalid.
 */
#include "windows/passport_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "online/countries.h"
#include "online/entry_rules.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "settings/text_table.h"
#include "table/qt_text.h"
#include "windows/country_flags.h"

namespace tarvel {

namespace {

// Two columns: labels start at x 20 and fields at x 150, so each painted label is 150 - 20 - 6 =
// 124 pixels wide.
constexpr int kLabelX = 20;
constexpr int kFieldX = 150;
constexpr int kFieldWidth = 290;

// A grade mark beside an entry: green when valid, red otherwise.
void Mark(QLineEdit* entry, bool valid) {
  // Sets the entry's whole style sheet, so each call replaces the previous mark instead of adding
  // to it.
  entry->setStyleSheet(valid ? QStringLiteral("QLineEdit { border: 2px solid rgb(40,160,60); }")
                             : QStringLiteral("QLineEdit { border: 2px solid rgb(210,30,30); }"));
}

}  // namespace

TFormPassport::TFormPassport(WindowContext& context, QWidget* parent) : AuxWindow(context, parent) {
  setWindowTitle(context.Tr(text_row::kPassport));
  SetClientSize(kClientWidth, kClientHeight);
  const Options& o = context.options;

  nick_ = AddEntry(QRect(kFieldX, 20, kFieldWidth, 30), 12, false, "nick");
  nick_->setText(Q(Cp1251ToUtf8(o.TopTenNick)));
  continent_ = new QComboBox(this);
  continent_->setObjectName(QStringLiteral("continent"));
  continent_->setFont(WidgetFont(13, false));
  // Continent c (1 to kContinents) sits at list index c - 1; its caption is the text row that many
  // rows after kEurope.
  for (int c = 1; c <= online::kContinents; ++c) continent_->addItem(context.Tr(text_row::kEurope + c - 1));
  Place(continent_, QRect(kFieldX, 60, kFieldWidth, 30));
  country_ = new QComboBox(this);
  country_->setObjectName(QStringLiteral("country"));
  country_->setFont(WidgetFont(13, false));
  country_->setMaxVisibleItems(16);
  Place(country_, QRect(kFieldX, 96, kFieldWidth, 30));
  city_ = AddEntry(QRect(kFieldX, 136, kFieldWidth, 30), 15, false, "city");
  city_->setText(Q(Cp1251ToUtf8(o.TopTenCity)));
  male_ = new QRadioButton(context.Tr(text_row::kMale), this);
  female_ = new QRadioButton(context.Tr(text_row::kFemale), this);
  for (QRadioButton* b : {male_, female_}) {
    b->setFont(WidgetFont(13, false));
    QPalette palette = b->palette();
    palette.setColor(QPalette::WindowText, Look().Text);
    b->setPalette(palette);
  }
  auto* group = new QButtonGroup(this);
  group->addButton(male_);
  group->addButton(female_);
  Place(male_, QRect(kFieldX, 178, 140, 28));
  Place(female_, QRect(kFieldX + 145, 178, 145, 28));
  (o.TopTenSex == 'W' ? female_ : male_)->setChecked(true);
  close_ = AddButton(context.Tr(text_row::kCloseButton), QRect(165, 246, 140, 38), "close");

  // A code that does not parse opens on continent 1, country index 1.
  const std::optional<online::CountryPlace> place = online::ParseCountryCode(o.TopTenCountry);
  const online::CountryPlace start = place.value_or(online::CountryPlace{1, 1});
  continent_->setCurrentIndex(start.Continent - 1);
  FillCountries(start.Continent);
  country_->setCurrentIndex(start.Index);

  // activated fires only on user choices, so the setCurrentIndex calls above and in this handler
  // write nothing to the options.
  connect(continent_, &QComboBox::activated, this, [this](int index) {
    // A new continent: its "Unknown" country until one is chosen.
    FillCountries(index + 1);
    country_->setCurrentIndex(0);
    // Index 0 of every continent is its "Unknown" entry, so the code is reset to that until a
    // country is picked.
    Context().options.TopTenCountry = online::CountryCodeOf(index + 1, 0);
  });
  connect(country_, &QComboBox::activated, this, [this](int index) {
    Context().options.TopTenCountry = online::CountryCodeOf(continent_->currentIndex() + 1, index);
  });
  connect(nick_, &QLineEdit::textChanged, this, &TFormPassport::Judge);
  connect(city_, &QLineEdit::textChanged, this, &TFormPassport::Judge);
  // Only the male button is connected: checking female unchecks male, and the false toggle stores
  // 'W'.
  connect(male_, &QRadioButton::toggled, this,
          [this](bool on) { Context().options.TopTenSex = on ? 'M' : 'W'; });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  // Grades the loaded values once, so the marks and the state of Close are right before any edit.
  Judge();
}

void TFormPassport::FillCountries(int continent) {
  country_->clear();
  // Country names are Russian only for the Russian language; every other language gets the English
  // names.
  const bool russian = Context().options.Language == static_cast<std::uint8_t>(Language::kRussian);
  const std::span<const online::Country> countries = online::CountriesOf(continent);
  for (std::size_t i = 0; i < countries.size(); ++i) {
    const online::Country& c = countries[i];
    country_->addItem(QIcon(CountryFlag(c.Iso)), QString::fromUtf8(russian ? c.Russian : c.English));
  }
}

// Grades the stored values, not the entry texts; since Judge stores only valid text, this can be
// true while an entry still shows invalid input.
bool TFormPassport::Valid() const {
  const Options& o = Context().options;
  return online::Valid(online::GradeNick(o.TopTenNick, true)) &&
         online::Valid(online::GradeCity(o.TopTenCity));
}

void TFormPassport::Judge() {
  Options& o = Context().options;
  // The rules and the stored fields use CP1251, so the entry text is converted before grading.
  const std::string nick = Utf8ToCp1251(nick_->text().toStdString());
  const std::string city = Utf8ToCp1251(city_->text().toStdString());
  const bool nickValid = online::Valid(online::GradeNick(nick, true));
  const bool cityValid = online::Valid(online::GradeCity(city));
  Mark(nick_, nickValid);
  Mark(city_, cityValid);
  // Only valid values reach the options: the stored passport is never one the services refuse.
  if (nickValid) o.TopTenNick = nick;
  if (cityValid) o.TopTenCity = city;
  close_->setEnabled(nickValid && cityValid);
}

void TFormPassport::done(int result) {
  // Grades the entry texts again, so Escape and the window's close button are held back just as
  // Close is.
  const bool nickValid = online::Valid(online::GradeNick(Utf8ToCp1251(nick_->text().toStdString()), true));
  const bool cityValid = online::Valid(online::GradeCity(Utf8ToCp1251(city_->text().toStdString())));
  if (!nickValid || !cityValid) return;  // stays open until both are valid
  AuxWindow::done(result);
}

void TFormPassport::PaintContents(QPainter& p) {
  p.setFont(DesignFont(15, true));
  p.setPen(Look().Text);
  const WindowContext& c = Context();
  // Each label's y matches its field row; the country label at 60 sits beside the continent list.
  const struct {
    int row, y;
  } labels[] = {{text_row::kPassportNick, 20},
                {text_row::kPassportCountry, 60},
                {text_row::kPassportCity, 136},
                {text_row::kPassportSex, 178}};
  for (const auto& l : labels)
    p.drawText(QRect(kLabelX, l.y, kFieldX - kLabelX - 6, 30), Qt::AlignLeft | Qt::AlignVCenter, c.Tr(l.row));
}

}  // namespace tarvel
