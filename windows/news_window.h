#pragma once
// The club's news in a window of the game: the page the news address returns, whatever HTML it holds,
// with its pictures, and its links opening in the same window ("Back" returns). The game needs no web
// browser for it. A page that cannot be fetched says so in the window; an address the window does not
// show (mail, another scheme) goes to the desktop, with a message when nothing there takes it.
#include <QUrl>
#include <functional>
#include <vector>

#include "settings/http_getter.h"
#include "windows/aux_window.h"

class QTextBrowser;

namespace tarvel {

class NewsBrowser;

class NewsWindow : public AuxWindow {
 public:
  NewsWindow(WindowContext& context, HttpGetter& getter, QWidget* parent = nullptr);
  ~NewsWindow() override;

  // Shows the page at `url` (http or https), remembering the page shown before for "Back". A page that
  // cannot be fetched leaves the shown one in view, with the reason on the line under it; an empty
  // address (the club set none) is said to be missing.
  void Open(const QUrl& url);
  void Back();

  // What the window shows, for tests: the page as plain text, the line under it, the address shown, the
  // number of pictures the page brought.
  QString PageText() const;
  QString StatusText() const;
  QUrl Address() const { return address_; }
  int PictureCount() const;
  bool BackEnabled() const;

  // Hands an address the window does not show to the desktop; false when nothing took it.
  std::function<bool(const QUrl&)> openElsewhere;

 private:
  // Fetches and shows a page with its pictures; false, changing nothing but the line, when it failed.
  bool Show(const QUrl& url);
  void LinkClicked(const QUrl& link);

  HttpGetter& getter_;
  NewsBrowser* browser_;
  QLabel* status_;
  TKexCardsButton* back_;
  QUrl address_;
  std::vector<QUrl> history_;
};

}  // namespace tarvel
