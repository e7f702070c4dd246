/*
 * Answers the club's web requests by path. The stylesheet and icon come from fixed text, card
 * faces and flags from maps filled once in the constructor, and every other path from
 * RenderWebPage. That HTML is kept in pages_ under the language index plus the path for
 * settings_.ttl, and the injected clock decides when a kept page goes stale. Only Answer writes to
 * pages_, through Keep, and only after a fresh render answered 200.
 */
#include "server/web_site.h"

#include <QFile>
#include <QResource>
#include <cstdio>

#include "online/countries.h"
#include "server/page_language.h"
#include "server/web_pages.h"

namespace tarvel::services {
namespace {

// Where the card library is mapped while its faces are read.
const QString kCardRoot = "/tarvel-web-cards";

// Builds every HTML reply, kept or fresh. The short max-age and Vary: Accept-Language let caches
// hold a page only briefly and apart per language, matching how pages_ keys it.
HttpReply Html(int status, QByteArray html) {
  HttpReply r;
  r.status = status;
  r.type = "text/html; charset=utf-8";
  r.body = std::move(html);
  // Nothing on a page runs, even if a value slipped through: no scripts, no frames, no forms.
  r.headers = {{"Content-Security-Policy",
                "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
                "frame-ancestors 'none'"},
               {"X-Content-Type-Options", "nosniff"},
               {"Referrer-Policy", "same-origin"},
               {"Vary", "Accept-Language"},
               {"Cache-Control", "public, max-age=5"}};
  return r;
}

// A language chosen in the query wins over the Accept-Language header, so a link can force a
// language whatever the browser asks for.
int LanguageOf(std::string_view query, std::string_view accept_language) {
  if (const std::optional<int> chosen = LanguageOfQuery(query)) return *chosen;
  return LanguageOfHeader(accept_language);
}

}  // namespace

WebSite::WebSite(Storage& storage, Settings settings, Clock clock)
    : storage_(storage), settings_(std::move(settings)), clock_(std::move(clock)) {
  // The flags of the countries the club knows, a few hundred bytes each.
  for (int continent = 1; continent <= online::kContinents && !settings_.flag_folder.isEmpty(); ++continent) {
    for (const online::Country& c : online::CountriesOf(continent)) {
      QFile flag(settings_.flag_folder + "/" + QString::fromLatin1(c.Iso) + ".png");
      // A country without an ISO code is left out, and so is a missing file (its size reads 0, so
      // open fails) or a file of 64 KiB or more; HasFlag then answers false for it.
      if (c.Iso[0] != '\0' && flag.size() < 64 * 1024 && flag.open(QIODevice::ReadOnly))
        flags_[c.Iso] = flag.readAll();
    }
  }
  LoadCardArt();
}

void WebSite::LoadCardArt() {
  if (settings_.card_library.isEmpty() || !QFile::exists(settings_.card_library)) return;
  // The library is mounted under kCardRoot only for the reads below and unmounted at the end of
  // this call; each face's bytes are held in its own QByteArray from readAll.
  if (!QResource::registerResource(settings_.card_library, kCardRoot)) {
    std::fprintf(stderr, "tarvel-services: %s is no card library; the pages go without card art\n",
                 settings_.card_library.toUtf8().constData());
    return;
  }
  for (std::string_view name : kCardArtNames) {
    // The small faces of the classic set, as the table draws them.
    QFile face(":" + kCardRoot + "/" + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
               "Nat");
    // All or nothing: one missing face empties cards_, so HasCardArt is true only when every name
    // in kCardArtNames was read.
    if (!face.open(QIODevice::ReadOnly)) {
      cards_.clear();
      break;
    }
    cards_[std::string(name)] = face.readAll();
  }
  QResource::unregisterResource(settings_.card_library, kCardRoot);
}

WebSite::~WebSite() = default;

PageOptions WebSite::Options(int language) const {
  PageOptions options;
  options.language = language;
  options.card_art = HasCardArt();
  // The lambda holds this, so the options must not be used after the WebSite is gone.
  options.has_flag = [this](std::string_view iso) { return HasFlag(iso); };
  return options;
}

const WebSite::Kept* WebSite::Find(const std::string& key) const {
  const auto it = pages_.find(key);
  // A stale entry is only hidden here; it stays in pages_ until Keep prunes it. With ttl 0 the
  // difference is always >= 0, so nothing is ever found.
  if (it == pages_.end() || clock_() - it->second.written >= settings_.ttl) return nullptr;
  return &it->second;
}

void WebSite::Keep(const std::string& key, int status, QByteArray html) {
  if (settings_.ttl.count() <= 0) return;
  const auto now = clock_();
  // Example: most_kept 256 and 256 pages. Those older than ttl go first, and if all 256 are
  // younger the map is emptied rather than one entry evicted.
  if (pages_.size() >= settings_.most_kept) {
    std::erase_if(pages_, [&](const auto& page) { return now - page.second.written >= settings_.ttl; });
    // Still full within one ttl: somebody walks through many nicks; start afresh.
    if (pages_.size() >= settings_.most_kept) pages_.clear();
  }
  pages_[key] = {status, std::move(html), now};
}

std::optional<HttpReply> WebSite::Answer(std::string_view path, std::string_view query,
                                         std::string_view accept_language, std::string_view& title) {
  if (path == kStylesheetPath) {
    title = "stylesheet";
    HttpReply r;
    r.type = "text/css; charset=utf-8";
    r.body = QByteArray(WebStylesheet().data(), static_cast<qsizetype>(WebStylesheet().size()));
    r.headers = {{"Cache-Control", "public, max-age=3600"}, {"X-Content-Type-Options", "nosniff"}};
    return r;
  }
  if (path == kIconPath || path == "/favicon.ico") {
    title = "icon";
    HttpReply r;
    r.type = "image/svg+xml";
    r.body = QByteArray(WebIcon().data(), static_cast<qsizetype>(WebIcon().size()));
    r.headers = {{"Cache-Control", "public, max-age=86400"}, {"X-Content-Type-Options", "nosniff"}};
    return r;
  }
  // Card faces are served as <name>.png under kCardArtPath. The stem is looked up as a string_view
  // without building a string, since cards_ compares with std::less<>.
  if (path.substr(0, kCardArtPath.size()) == kCardArtPath) {
    title = "card art";
    std::string_view name = path.substr(kCardArtPath.size());
    const auto card = name.size() > 4 && name.substr(name.size() - 4) == ".png"
                          ? cards_.find(name.substr(0, name.size() - 4))
                          : cards_.end();
    if (card == cards_.end()) return NotFound(path, query, accept_language);
    HttpReply r;
    r.type = "image/png";
    r.body = card->second;
    r.headers = {{"Cache-Control", "public, max-age=86400"}, {"X-Content-Type-Options", "nosniff"}};
    return r;
  }
  if (path.substr(0, kFlagPath.size()) == kFlagPath) {
    title = "flag";
    const std::string_view name = path.substr(kFlagPath.size());
    // Only a two-character code plus .png is looked up, e.g. de.png looks up de; any other name
    // gets the 404 page.
    const auto flag =
        name.size() == 6 && name.substr(2) == ".png" ? flags_.find(name.substr(0, 2)) : flags_.end();
    if (flag == flags_.end()) return NotFound(path, query, accept_language);
    HttpReply r;
    r.type = "image/png";
    r.body = flag->second;
    r.headers = {{"Cache-Control", "public, max-age=86400"}, {"X-Content-Type-Options", "nosniff"}};
    return r;
  }
  const int language = LanguageOf(query, accept_language);
  // Example: language 2 and /players give the key 2/players. The rest of the query does not enter
  // the key.
  const std::string key = std::to_string(language) + std::string(path);
  if (const Kept* kept = Find(key)) {
    title = "page";
    return Html(kept->status, kept->html);
  }
  const PageOptions options = Options(language);
  std::optional<WebPage> page;
  try {
    page = RenderWebPage(storage_, path, options);
  } catch (const StorageFailure& e) {
    std::fprintf(stderr, "tarvel-services: web page: database: %s\n", e.what());
    title = "page";
    const WebPage away = UnavailablePage(options, path);
    HttpReply r = Html(away.status, QByteArray::fromStdString(away.html));
    r.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("30")));
    return r;
  }
  // Nothing rendered means the path is not one of the site's, and the caller decides what to
  // answer.
  if (!page) return std::nullopt;
  title = "page";
  QByteArray html = QByteArray::fromStdString(page->html);
  // A nick the club does not know is not kept: a walk through made-up nicks would push the pages out.
  // The news page is never kept: every game checks it for its number, and news the administrator has
  // just posted must light the siren on the next check (it is one read of one row).
  if (page->status == 200 && path != "/news") Keep(key, page->status, html);
  return Html(page->status, std::move(html));
}

HttpReply WebSite::NotFound(std::string_view path, std::string_view query, std::string_view accept_language) {
  const WebPage page = NotFoundPage(Options(LanguageOf(query, accept_language)), path);
  return Html(page.status, QByteArray::fromStdString(page.html));
}

}  // namespace tarvel::services
