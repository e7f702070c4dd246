#include "server/radio_stations.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <algorithm>

#include "online/downloads.h"
#include "online/mp3_frames.h"
#include "server/downloads.h"

namespace tarvel::services {
namespace {

constexpr qint64 kJoinBackUs = 3'000'000;
constexpr qint64 kLeadUs = 1'000'000;
constexpr qint64 kLargestSong = 64 * 1024 * 1024;
constexpr int kSystemQueue = 32 * 1024;

}  // namespace

// One listener's stream: reads the programme from its place as far as the live moment allows and the
// socket has room for.
class RadioStations::Listener : public QIODevice {
 public:
  Listener(RadioStations* stations, std::shared_ptr<const Programme> programme, qint64 shiftUs,
           QTcpSocket* socket)
      : stations_(stations), programme_(std::move(programme)), shiftUs_(shiftUs), socket_(socket) {
    // Join at the frame that began kJoinBackUs before the live moment.
    const qint64 join = Wrapped(LiveUs() - kJoinBackUs);
    const auto& starts = programme_->frameStartUs;
    const auto frame = std::upper_bound(starts.begin(), starts.end(), join) - starts.begin() - 1;
    position_ = programme_->frameOffsets[static_cast<std::size_t>(std::max<long>(0, frame))];
    sentUs_ = LiveUs() - kJoinBackUs;
    stations_->listeners_.insert(this);
  }
  ~Listener() override {
    if (stations_) stations_->listeners_.remove(this);
  }

  bool isSequential() const override { return true; }
  bool atEnd() const override { return false; }  // a station never ends
  qint64 bytesAvailable() const override { return Allowed() + QIODevice::bytesAvailable(); }

  // Called by the station's ticker: tells the sender when there is more to send; drops a stalled listener.
  void Tick() {
    if (!socket_) return;
    if (Allowed() > 0) {
      stalledSince_.invalidate();
      emit readyRead();
    } else if (socket_->bytesToWrite() >= kMostQueued) {
      if (!stalledSince_.isValid()) stalledSince_.start();
      if (stations_ && stalledSince_.hasExpired(stations_->stalledMs_)) socket_->abort();
    }
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 n = std::min(maxSize, Allowed());
    const QByteArray& bytes = programme_->bytes;
    for (qint64 done = 0; done < n;) {
      const qint64 chunk = std::min(n - done, bytes.size() - position_);
      std::copy_n(bytes.constData() + position_, chunk, data + done);
      done += chunk;
      Advance(chunk);
    }
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  qint64 LiveUs() const { return (stations_ ? stations_->clock_.nsecsElapsed() / 1000 : 0) + shiftUs_; }
  qint64 Wrapped(qint64 us) const {
    const qint64 length = programme_->lengthUs;
    return ((us % length) + length) % length;
  }
  // The bytes up to the live moment plus the lead, within what the socket may still queue.
  qint64 Allowed() const {
    if (!stations_ || !socket_ || socket_->state() != QAbstractSocket::ConnectedState) return 0;
    const qint64 room = kMostQueued - socket_->bytesToWrite();
    const qint64 aheadUs = LiveUs() + kLeadUs - sentUs_;
    if (room <= 0 || aheadUs <= 0) return 0;
    // The programme's average rate turns the time into bytes.
    const qint64 bytes = aheadUs * programme_->bytes.size() / programme_->lengthUs;
    return std::min(room, std::max<qint64>(bytes, 0));
  }
  void Advance(qint64 n) {
    sentUs_ += n * programme_->lengthUs / programme_->bytes.size();
    position_ += n;
    if (position_ >= programme_->bytes.size()) position_ = 0;
  }

  QPointer<RadioStations> stations_;  // gone when the server shuts down before the listener
  std::shared_ptr<const Programme> programme_;
  qint64 shiftUs_;
  QPointer<QTcpSocket> socket_;
  qint64 position_ = 0;  // next byte of the programme to send
  qint64 sentUs_ = 0;    // broadcast time up to which the listener has been sent
  QElapsedTimer stalledSince_;
};

RadioStations::RadioStations(const Downloads& downloads, QString musicFolder, int stalledSeconds,
                             QObject* parent)
    : QObject(parent),
      downloads_(downloads),
      musicFolder_(std::move(musicFolder)),
      stalledMs_(static_cast<qint64>(stalledSeconds) * 1000) {
  clock_.start();
  ticker_.setInterval(100);
  connect(&ticker_, &QTimer::timeout, this, &RadioStations::Tick);
  ticker_.start();
}

RadioStations::~RadioStations() = default;

std::optional<int> RadioStations::StationOf(std::string_view path) {
  if (path.substr(0, online::kRadioPath.size()) != online::kRadioPath) return std::nullopt;
  const std::string_view name = path.substr(online::kRadioPath.size());
  if (name.size() != 1 || name[0] < '1' || name[0] > '0' + kStationCount) return std::nullopt;
  return name[0] - '0';
}

QByteArray RadioStations::StationName(int station) {
  return "Tarvel Club Radio " + QByteArray::number(station);
}

std::shared_ptr<const RadioStations::Programme> RadioStations::CurrentProgramme() {
  const std::vector<std::string> songs = downloads_.Songs();
  if (programme_ && programme_->songs == songs) return programme_;
  auto p = std::make_shared<Programme>();
  p->songs = songs;
  for (const std::string& song : songs) {
    QFile file(QDir(musicFolder_).filePath(QString::fromStdString(song)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestSong) continue;
    const QByteArray bytes = file.readAll();
    for (const online::Mp3Frame& f :
         online::Mp3Frames(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
      // Frames of another rate than the programme's first would change the stream's format.
      if (!p->frameOffsets.empty() &&
          online::Mp3FrameAt(std::string_view(p->bytes.constData(), 4)).sampleRate != f.sampleRate)
        break;
      p->frameOffsets.push_back(p->bytes.size());
      p->frameStartUs.push_back(p->lengthUs);
      p->bytes.append(bytes.constData() + f.offset, static_cast<qsizetype>(f.size));
      p->lengthUs += static_cast<qint64>(f.samples) * 1'000'000 / f.sampleRate;
    }
  }
  programme_ = p->lengthUs > 0 ? std::shared_ptr<const Programme>(std::move(p)) : nullptr;
  return programme_;
}

QIODevice* RadioStations::Listen(int station, QTcpSocket* socket) {
  const std::shared_ptr<const Programme> programme = CurrentProgramme();
  if (!programme) return nullptr;
  const qint64 shift = programme->lengthUs * (station - 1) / kStationCount;
  // The system's own queue for the listener stays small too (it would grow to megabytes for a listener
  // that takes nothing): a second of the stream and more, plenty for the pace of a station.
  socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSystemQueue);
  auto* listener = new Listener(this, programme, shift, socket);
  listener->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  return listener;
}

int RadioStations::BitRate() const {
  if (!programme_ || programme_->lengthUs <= 0) return 0;
  return static_cast<int>(programme_->bytes.size() * 8'000 / programme_->lengthUs);
}

void RadioStations::Tick() {
  for (Listener* l : QSet<Listener*>(listeners_)) l->Tick();
}

}  // namespace tarvel::services
