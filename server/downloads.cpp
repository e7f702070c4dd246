/*
 * Answers a GET under the resource, music or picture path, or returns nothing for any other path.
 * Each branch checks the name with the online helpers, then opens the file through OpenIn. OpenIn
 * resolves real paths, so only a plain file lying directly in the configured folder is sent. The
 * answer keeps FileAnswer's default 404 unless a file or body is found. Pictures fall back to a
 * drawing of the initials, but only for a nick the storage knows.
 */
#include "server/downloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "online/downloads.h"
#include "server/avatar.h"

namespace tarvel::services {
namespace {

// substr from position 0 clamps to the text's length, so a text shorter than the prefix compares
// unequal instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

Downloads::Downloads(Folders folders, Storage& storage) : folders_(std::move(folders)), storage_(storage) {}

std::unique_ptr<QIODevice> Downloads::OpenIn(const QString& folder, std::string_view name) {
  if (folder.isEmpty()) return nullptr;
  // An empty canonical path means the folder does not exist, so nothing can be served from it.
  const QString canonical_folder = QFileInfo(folder).canonicalFilePath();
  if (canonical_folder.isEmpty()) return nullptr;
  const QFileInfo info(
      QDir(folder).filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
  // A link may point anywhere: what counts is where the file really is.
  const QString real = info.canonicalFilePath();
  // The resolved file's directory must equal the resolved folder. A name such as "../x", a file in
  // a subfolder, or a link leading elsewhere all end up with another parent and are refused.
  if (real.isEmpty() || !QFileInfo(real).isFile() || QFileInfo(real).absolutePath() != canonical_folder)
    return nullptr;
  auto file = std::make_unique<QFile>(real);
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  return file;
}

std::vector<std::string> Downloads::Songs() const {
  std::vector<std::string> songs;
  if (folders_.music.isEmpty()) return songs;
  const QFileInfoList entries = QDir(folders_.music).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const std::string name = entry.fileName().toStdString();
    if (online::SongFileName(name)) songs.push_back(name);
  }
  // Sorting again orders the names by their bytes, whatever order QDir's name sort produced.
  std::sort(songs.begin(), songs.end());
  return songs;
}

std::optional<FileAnswer> Downloads::Answer(std::string_view path) {
  FileAnswer a;
  if (StartsWith(path, online::kResourcePath)) {
    a.title = "download";
    const std::string_view name = path.substr(online::kResourcePath.size());
    if (online::ResourceFileName(name)) {
      a.file = OpenIn(folders_.resources, name);
      if (a.file) {
        a.status = 200;
        a.type = "application/octet-stream";
      }
    }
    // Under this path the answer is returned even for a rejected name or a missing file, with
    // status still 404.
    return a;
  }
  if (StartsWith(path, online::kMusicPath)) {
    const std::string_view name = path.substr(online::kMusicPath.size());
    // The playlist name is matched before the song-name check and is rebuilt from the folder on
    // every request.
    if (name == online::kPlaylistName) {
      a.title = "playlist";
      a.status = 200;
      a.type = "text/html; charset=utf-8";
      a.body = QByteArray::fromStdString(online::WritePlaylist(Songs()));
      return a;
    }
    a.title = "song";
    if (online::SongFileName(name)) {
      a.file = OpenIn(folders_.music, name);
      if (a.file) {
        a.status = 200;
        a.type = "audio/mpeg";
      }
    }
    return a;
  }
  if (StartsWith(path, online::kPicturePath)) {
    a.title = "picture";
    const std::optional<std::string> nick = online::PictureNick(path.substr(online::kPicturePath.size()));
    // A name that yields no nick is a 404 picture.
    if (!nick) return a;
    // The club's own picture, or, for an account, its initials.
    a.file = OpenIn(folders_.pictures, *nick + ".jpg");
    if (a.file) {
      a.status = 200;
      a.type = "image/jpeg";
      return a;
    }
    try {
      // A nick with neither a picture file nor an account stays 404. A database failure gives 503
      // instead, so it is not mistaken for absence.
      if (!storage_.FindAccount(*nick)) return a;
    } catch (const StorageFailure& e) {
      std::fprintf(stderr, "tarvel-services: picture: database: %s\n", e.what());
      a.status = 503;
      return a;
    }
    a.body = InitialsPicture(*nick);
    // An empty drawing counts as a server failure, not as a missing picture.
    if (a.body.isEmpty()) {
      a.status = 500;
      return a;
    }
    a.status = 200;
    a.type = "image/jpeg";
    return a;
  }
  return std::nullopt;
}

}  // namespace tarvel::services
