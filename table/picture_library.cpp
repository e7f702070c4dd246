/*
 * Registers Qt binary resource files so that pictures can be read by ":" paths. The built-in
 * pictures are registered once through a function-local static. Each library file is read whole
 * into memory, checked, and registered under "/tarvel-lib/" plus its file name. Its bytes stay in
 * opened_ until the destructor unregisters them. ResourcePath opens a library on demand and builds
 * the path that Has, Picture and Data hand to QFile or QImage; an empty path from it means the
 * library could not be opened.
 */
#include "table/picture_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QResource>

#include "settings/resource_file_check.h"

// Outside any namespace, as the resource initialiser requires.
static void InitTarvelPictures() {
  Q_INIT_RESOURCE(tarvel_pictures);
}

namespace tarvel {
namespace {

constexpr char kBuiltInRoot[] = ":/tarvel/";
// The largest picture library is a few megabytes; a file far beyond that is not one and is not read.
constexpr qint64 kMaxLibraryBytes = 256 << 20;

// The registration root; registering, unregistering and the paths built in ResourcePath all use
// this same string, so they must stay in step.
QString Root(const QString& file) {
  return QStringLiteral("/tarvel-lib/") + file;
}

QString FileName(std::string_view file) {
  return QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
}

}  // namespace

void InitBuiltInPictures() {
  // A function-local static is initialised only once, even when the first calls come from several
  // threads, so the resource is registered a single time however often this runs.
  static const bool once = [] {
    InitTarvelPictures();
    return true;
  }();
  (void)once;
}

PictureLibraries::PictureLibraries(QString programDir) : programDir_(std::move(programDir)) {
  InitBuiltInPictures();
  if (programDir_.isEmpty()) programDir_ = QCoreApplication::applicationDirPath();
}

PictureLibraries::~PictureLibraries() {
  // Unregistering needs the same data pointer and root as registration, which is why each entry
  // keeps its bytes alive until here.
  for (auto it = opened_.cbegin(); it != opened_.cend(); ++it)
    QResource::unregisterResource(reinterpret_cast<const uchar*>(it->data.constData()), Root(it.key()));
}

bool PictureLibraries::Open(std::string_view file) {
  const QString name = FileName(file);
  // An empty name gives false. A name already opened gives true without reading the file again.
  if (name.isEmpty() || opened_.contains(name)) return !name.isEmpty();
  const QDir dir(programDir_);
  // Tries the program directory first, then its parent; the first path that passes every check
  // below wins.
  for (const QString& path : {dir.filePath(name), dir.filePath(QStringLiteral("../") + name)}) {
    // Registered from memory after the check: Qt trusts every offset in the file, so a damaged or
    // half-downloaded library is passed over here instead of crashing the program when a picture is read.
    const QFileInfo info(path);
    // 256 << 20 is 268,435,456 bytes; larger files are skipped without being read.
    if (!info.isFile() || info.size() > kMaxLibraryBytes) continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    Opened library{path, f.readAll()};
    if (!IsWellFormedResourceFile({library.data.constData(), static_cast<std::size_t>(library.data.size())}))
      continue;
    if (!QResource::registerResource(reinterpret_cast<const uchar*>(library.data.constData()), Root(name)))
      continue;
    // Moving the QByteArray keeps its buffer, so the pointer registered above still points at the
    // stored bytes.
    opened_.insert(name, std::move(library));
    return true;
  }
  return false;
}

bool PictureLibraries::IsOpen(std::string_view file) const {
  return opened_.contains(FileName(file));
}

QString PictureLibraries::OpenedPath(std::string_view file) const {
  const auto it = opened_.constFind(FileName(file));
  return it == opened_.cend() ? QString() : it->path;
}

QString PictureLibraries::ResourcePath(std::string_view file, const QString& name) {
  // An empty file name means built in: for example name "X" gives ":/tarvel/X" and nothing is
  // opened.
  if (file.empty()) return QString::fromLatin1(kBuiltInRoot) + name;
  if (!Open(file)) return {};
  // For example file "KexCards06A.dll" and name "X" give ":/tarvel-lib/KexCards06A.dll/X".
  return QStringLiteral(":") + Root(FileName(file)) + QStringLiteral("/") + name;
}

bool PictureLibraries::Has(std::string_view file, const QString& name) {
  const QString path = ResourcePath(file, name);
  return !path.isEmpty() && QFile::exists(path);
}

QImage PictureLibraries::Picture(std::string_view file, const QString& name) {
  const QString path = ResourcePath(file, name);
  return path.isEmpty() ? QImage() : QImage(path);
}

QByteArray PictureLibraries::Data(std::string_view file, const QString& name) {
  QFile f(ResourcePath(file, name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage MissingPicture(const QString& name, QSize size) {
  // An invalid or empty size falls back to 48 by 48.
  QImage image(size.isValid() && !size.isEmpty() ? size : QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(255, 255, 255, 200));
  QPainter p(&image);
  p.setPen(QPen(QColor(200, 0, 0), 2));
  p.drawRect(image.rect().adjusted(1, 1, -2, -2));
  p.drawLine(image.rect().topLeft(), image.rect().bottomRight());
  p.setPen(Qt::black);
  QFont font = p.font();
  // Height / 3 clamped to 8..14: a 48-high image gives 16, used as 14; an 18-high image gives 6,
  // used as 8.
  font.setPixelSize(std::max(8, std::min(14, image.height() / 3)));
  p.setFont(font);
  p.drawText(image.rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, name);
  return image;
}

}  // namespace tarvel
