/*
 * Help dialog that loads the HTML document for the current language from the application's
 * resources into a text browser. If the file cannot be read, it shows only the help title as plain
 * text.
 */
#include "windows/help_window.h"

#include <QFile>
#include <QTextBrowser>

#include "settings/text_rows.h"

namespace tarvel {

namespace {
constexpr int kWidth = 660;
constexpr int kHeight = 540;
}  // namespace

QString TFormHelp::DocumentFor(int language) {
  static constexpr const char* kCodes[] = {"en", "ru", "de", "fr", "es", "zh", "it", "cs", "ja", "ko"};
  const QString path = QStringLiteral(":/help/help_%1.html")
                           .arg(QString::fromLatin1(kCodes[language >= 0 && language < 10 ? language : 0]));
  return QFile::exists(path) ? path : QStringLiteral(":/help/help_en.html");
}

TFormHelp::TFormHelp(WindowContext& context, QWidget* parent) : AuxWindow(context, parent) {
  setWindowTitle(context.Tr(text_row::kHelp));
  SetClientSize(kWidth, kHeight);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("document"));
  // Links in the document are not handed to an external browser.
  browser_->setOpenExternalLinks(false);
  browser_->setFont(WidgetFont(14, false));
  Place(browser_, QRect(12, 12, kWidth - 24, kHeight - 70));
  QFile file(DocumentFor(context.options.Language));
  if (file.open(QIODevice::ReadOnly)) {
    browser_->setHtml(QString::fromUtf8(file.readAll()));
  } else {
    browser_->setPlainText(context.Tr(text_row::kHelp));
  }
  TKexCardsButton* ok = AddButton(QStringLiteral("Ok"), QRect(kWidth / 2 - 50, kHeight - 46, 100, 32), "ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tarvel
