#pragma once
// The files tarvel-services hands out by GET: the resource files the build makes (card sets, backgrounds,
// voices, graphics, calendar and radio libraries, the station list) under /downloads/progr/cards/, the
// playlist /musik/_playlist.html of whatever songs the music folder holds and the songs themselves, and
// players' pictures /pictures/<nick>.jpg: the club's own picture from its picture folder, or one drawn
// from the nick's initials for an account without one. A request names a plain file of its folder or
// nothing; a link out of the folder is not followed.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

#include "server/storage.h"

class QIODevice;

namespace tarvel::services {

struct FileAnswer {
  int status = 404;
  QByteArray type = "text/plain";
  QByteArray body;
  // A file sent as it is read (a song, a library), in place of `body`.
  std::unique_ptr<QIODevice> file;
  std::string_view title;  // for the log
};

class Downloads {
 public:
  struct Folders {
    QString resources, music, pictures;
  };
  Downloads(Folders folders, Storage& storage);

  // The answer to GET `path` (decoded) when it lies under one of the download paths; nothing otherwise.
  std::optional<FileAnswer> Answer(std::string_view path);

  // The playlist's song files: the music folder's songs with well-formed names, sorted.
  std::vector<std::string> Songs() const;

 private:
  // The file `name` directly in `folder`, opened, when it is a regular file there; null otherwise.
  static std::unique_ptr<QIODevice> OpenIn(const QString& folder, std::string_view name);

  Folders folders_;
  Storage& storage_;
};

}  // namespace tarvel::services
