#include "windows/news_window.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <map>

#include "online/news_page.h"
#include "settings/text_rows.h"

namespace tarvel {

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 460;
// A page brings at most this many pictures, each fetched once.
constexpr int kMaxPictures = 24;

bool Shown(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// A document that reads nothing by itself: while the page is parsed for its pictures, no style sheet or
// picture is looked for on the disk or the network.
class InertDocument : public QTextDocument {
 protected:
  QVariant loadResource(int, const QUrl&) override { return {}; }
};
}  // namespace

// The browser shows only what the window fetched for the page; it never reads a file a page names.
class NewsBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  std::map<QString, QImage> pictures;  // by the name the page gives

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource) return {};
    const auto it = pictures.find(name.toString());
    return it != pictures.end() ? QVariant(it->second) : QVariant();
  }
};

NewsWindow::NewsWindow(WindowContext& context, HttpGetter& getter, QWidget* parent)
    : AuxWindow(context, parent), getter_(getter) {
  setWindowTitle(context.Tr(text_row::kClubNews));
  SetClientSize(kWidth, kHeight);
  browser_ = new NewsBrowser(this);
  browser_->setObjectName(QStringLiteral("page"));
  browser_->setOpenLinks(false);
  browser_->setFont(WidgetFont(14, false));
  Place(browser_, QRect(12, 12, kWidth - 24, kHeight - 100));
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { LinkClicked(link); });
  status_ = AddLabel(QString(), QRect(12, kHeight - 84, kWidth - 24, 34), 12, true, Qt::AlignCenter);
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  SetTextColour(status_, MessageColour());
  back_ = AddButton(context.Tr(text_row::kNewsBack), QRect(kWidth / 2 - 160, kHeight - 46, 150, 32), "back");
  connect(back_, &QPushButton::clicked, this, [this] { Back(); });
  TKexCardsButton* close =
      AddButton(context.Tr(text_row::kCloseButton), QRect(kWidth / 2 + 10, kHeight - 46, 150, 32), "close");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  back_->setEnabled(false);
  openElsewhere = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

NewsWindow::~NewsWindow() = default;

void NewsWindow::Open(const QUrl& url) {
  const QUrl previous = address_;
  if (Show(url) && !previous.isEmpty() && previous != url) history_.push_back(previous);
  back_->setEnabled(!history_.empty());
}

void NewsWindow::Back() {
  if (!history_.empty() && Show(history_.back())) history_.pop_back();
  back_->setEnabled(!history_.empty());
}

bool NewsWindow::Show(const QUrl& url) {
  status_->clear();
  if (url.isEmpty()) {
    // No address to name: the line says that the club gave none, rather than that a blank page failed.
    status_->setText(Context().Tr(text_row::kNoNewsAddress));
    return false;
  }
  const std::optional<std::string> body =
      Shown(url) ? getter_.Get(url.toString().toStdString()) : std::optional<std::string>();
  if (!body) {
    // The last page stays in view; the line says why the new one is not there.
    status_->setText(Context().Tr(text_row::kPageNotOpened).arg(url.toDisplayString()));
    return false;
  }
  address_ = url;
  const QString html = QString::fromStdString(online::NewsPageAsUtf8(*body));
  // The pictures first, fetched here and not while the page is drawn; relative names against the page.
  InertDocument parsed;
  parsed.setHtml(html);
  browser_->pictures.clear();
  for (QTextBlock block = parsed.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat() || browser_->pictures.size() >= kMaxPictures) continue;
      const QString name = format.toImageFormat().name();
      if (browser_->pictures.count(name)) continue;
      const QUrl at = url.resolved(QUrl(name));
      QImage picture;
      if (Shown(at))
        if (const auto bytes = getter_.Get(at.toString().toStdString()))
          picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                               static_cast<int>(bytes->size()));
      browser_->pictures[name] = picture;
    }
  }
  browser_->setHtml(html);
  return true;
}

void NewsWindow::LinkClicked(const QUrl& link) {
  const QUrl target = address_.resolved(link);
  // A mark within the page shown.
  if (target.matches(address_, QUrl::RemoveFragment) && target.hasFragment()) {
    browser_->scrollToAnchor(target.fragment());
    return;
  }
  if (Shown(target)) return Open(target);
  if (!openElsewhere || !openElsewhere(target))
    status_->setText(Context().Tr(text_row::kNoProgramForLink).arg(target.toDisplayString()));
}

QString NewsWindow::PageText() const {
  return browser_->toPlainText();
}
QString NewsWindow::StatusText() const {
  return status_->text();
}
int NewsWindow::PictureCount() const {
  int n = 0;
  for (const auto& [name, picture] : browser_->pictures) n += picture.isNull() ? 0 : 1;
  return n;
}
bool NewsWindow::BackEnabled() const {
  return back_->isEnabled();
}

}  // namespace tarvel
