#pragma once
// The club's web pages as the HTTP front serves them (server/web_pages.h): the language of each request,
// the pages kept for a short while so that a crowd of readers costs the database one read per page and
// language, the stylesheet, and the four aces of the game's card art taken from the card library the
// server hands out.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/http_connection.h"
#include "server/storage.h"
#include "server/web_pages.h"

namespace tarvel::services {

class WebSite {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  struct Settings {
    std::chrono::milliseconds ttl{2000};  // how long a page is answered from memory; 0: always written
    std::size_t most_kept = 256;          // pages kept at most (a player's page is one per nick)
    QString card_library;                 // the resource file holding the card faces; empty: no card art
    QString flag_folder = "/usr/share/flags/countries/16x11";  // the countries' flags, ISO code + ".png"
  };
  WebSite(Storage& storage, Settings settings, Clock clock = std::chrono::steady_clock::now);
  ~WebSite();
  WebSite(const WebSite&) = delete;
  WebSite& operator=(const WebSite&) = delete;

  // The answer to GET `path` (decoded) with the URL's `query` and the request's Accept-Language; nothing
  // when the path is none of the site's. `title` gets the log's name of the request.
  std::optional<HttpReply> Answer(std::string_view path, std::string_view query,
                                  std::string_view accept_language, std::string_view& title);
  // The 404 page for a GET that nothing else answers.
  HttpReply NotFound(std::string_view path, std::string_view query, std::string_view accept_language);

  bool HasCardArt() const { return !cards_.empty(); }
  bool HasFlag(std::string_view iso) const { return flags_.find(iso) != flags_.end(); }

 private:
  struct Kept {
    int status;
    QByteArray html;
    std::chrono::steady_clock::time_point written;
  };
  void LoadCardArt();
  PageOptions Options(int language) const;
  const Kept* Find(const std::string& key) const;
  void Keep(const std::string& key, int status, QByteArray html);

  Storage& storage_;
  Settings settings_;
  Clock clock_;
  std::map<std::string, Kept> pages_;
  std::map<std::string, QByteArray, std::less<>> cards_;  // PNG by card name
  std::map<std::string, QByteArray, std::less<>> flags_;  // PNG by ISO code
};

}  // namespace tarvel::services
