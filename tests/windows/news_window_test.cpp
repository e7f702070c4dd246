// The news window over the game's HTTP client and a real web server on loopback: the page with its
// pictures, a link followed in the same window and "Back", a page the server does not have, and an address
// no program takes; English and Russian. With TARVEL_SHOTS=DIR set it writes the window's pictures there.
#include "windows/news_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QTextBrowser>

#include "online/http/service_client.h"
#include "settings/text_rows.h"
#include "settings/text_table.h"
#include "tests/support/window_shot.h"
#include "tests/windows/built_in_pictures.h"

namespace tarvel {
namespace {

using test::Shot;

QByteArray Png() {
  QImage picture(40, 24, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

class NewsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.route("/news", [] {
      return QHttpServerResponse(
          "text/html",
          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Club news</title></head><body>"
          "<h1>KexNews00004</h1><p>The spring cup opens on Sunday. <img src=\"pictures/cup.png\"></p>"
          "<p><a href=\"/news/older\">Older news</a> | <a href=\"/gone\">A page no longer there</a> | "
          "<a href=\"mailto:club@example.org\">Write to the club</a></p></body></html>");
    });
    server_.route("/news/older", [] {
      // An older page, in the code page the club's first pages had.
      return QHttpServerResponse("text/html",
                                 "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=windows-1251\"></head><body><p>\xCA\xF3\xE1\xEE\xEA "
                                 "winter cup</p></body></html>");
    });
    server_.route("/pictures/cup.png", [] { return QHttpServerResponse("image/png", Png()); });
    port_ = server_.listen(QHostAddress::LocalHost, 0);
    ASSERT_GT(port_, 0);
  }
  QUrl Url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
  }

  QHttpServer server_;
  int port_ = 0;
  Options options;
  TextTable texts{options};
  test::BuiltInPictures pictures;
  online::ServiceClient http{[](online::Service) { return std::string(); }};
};

TEST_F(NewsWindowTest, ShowsThePageFollowsItsLinksAndSaysWhatCannotBeOpened) {
  for (int language : {0, 1}) {
    options.Language = static_cast<std::uint8_t>(language);
    WindowContext context{options, texts, pictures, std::filesystem::temp_directory_path(), nullptr};
    NewsWindow window(context, http);
    QList<QUrl> handedOn;
    bool desktopTakes = true;
    window.openElsewhere = [&](const QUrl& url) {
      handedOn << url;
      return desktopTakes;
    };
    window.Open(Url("/news"));
    EXPECT_TRUE(window.PageText().contains("The spring cup opens on Sunday."))
        << window.PageText().toStdString();
    EXPECT_EQ(window.PictureCount(), 1) << "the picture, named relative to the page";
    EXPECT_EQ(window.StatusText(), "");
    EXPECT_FALSE(window.BackEnabled());
    Shot(window, QStringLiteral("news-%1").arg(language));

    // A link opens in the same window, in the code page its page declares; "Back" returns.
    window.findChild<QTextBrowser*>("page")->anchorClicked(QUrl("/news/older"));
    EXPECT_EQ(window.Address(), Url("/news/older"));
    EXPECT_TRUE(window.PageText().contains(QString::fromUtf8("Кубок winter cup")))
        << window.PageText().toStdString();
    EXPECT_TRUE(window.BackEnabled());
    window.Back();
    EXPECT_EQ(window.Address(), Url("/news"));
    EXPECT_FALSE(window.BackEnabled());

    // A page the server does not have: the news stays in view and the line says which page failed.
    window.findChild<QTextBrowser*>("page")->anchorClicked(QUrl("/gone"));
    EXPECT_EQ(window.StatusText(), context.Tr(text_row::kPageNotOpened).arg(Url("/gone").toDisplayString()));
    EXPECT_TRUE(window.PageText().contains("The spring cup")) << "the last page stays";
    EXPECT_EQ(window.Address(), Url("/news"));
    EXPECT_FALSE(window.BackEnabled());
    Shot(window, QStringLiteral("news-failed-%1").arg(language));

    // A mail address goes to the desktop; when nothing there takes it, the line says so.
    window.findChild<QTextBrowser*>("page")->anchorClicked(QUrl("mailto:club@example.org"));
    EXPECT_EQ(handedOn, QList<QUrl>{QUrl("mailto:club@example.org")});
    desktopTakes = false;
    window.findChild<QTextBrowser*>("page")->anchorClicked(QUrl("mailto:club@example.org"));
    EXPECT_EQ(window.StatusText(), context.Tr(text_row::kNoProgramForLink).arg("mailto:club@example.org"));
  }
}

TEST_F(NewsWindowTest, NoServerIsSaidInTheWindow) {
  WindowContext context{options, texts, pictures, std::filesystem::temp_directory_path(), nullptr};
  NewsWindow window(context, http);
  const QUrl nowhere("http://127.0.0.1:9/news");  // the discard port: nothing listens there
  window.Open(nowhere);
  EXPECT_EQ(window.StatusText(), context.Tr(text_row::kPageNotOpened).arg(nowhere.toDisplayString()));
  EXPECT_EQ(window.PageText(), "");
  EXPECT_TRUE(window.Address().isEmpty());
  EXPECT_FALSE(window.BackEnabled());
}

// A club that set no news address: the window says so, rather than naming a blank page that failed.
TEST_F(NewsWindowTest, AMissingNewsAddressIsSaidInTheWindow) {
  for (int language : {0, 1}) {
    options.Language = static_cast<std::uint8_t>(language);
    WindowContext context{options, texts, pictures, std::filesystem::temp_directory_path(), nullptr};
    NewsWindow window(context, http);
    window.Open(QUrl());
    EXPECT_EQ(window.StatusText(), context.Tr(text_row::kNoNewsAddress));
    EXPECT_FALSE(window.StatusText().isEmpty());
    EXPECT_EQ(window.PageText(), "");
    EXPECT_FALSE(window.BackEnabled());
    Shot(window, QStringLiteral("news-no-address-%1").arg(language));
  }
}

}  // namespace
}  // namespace tarvel
