/*
 * Connects the start menu and the main window to the online club. Menu statistics and chat checks
 * go through the request sender; news checks go through the HTTP getter and the seen files. Each
 * window is built on the stack and handed to `run`. A news or chat flag set by a check stays on
 * until its window is opened, and Tick repeats a check only while that flag is off. Each callback
 * the owner lends (redrawIcons, saveOptions, clubView, account) is tested before use, so any may
 * be left empty.
 */
#include "app/online_club.h"

#include <QDialog>
#include <QUrl>

#include "online/wire_text.h"
#include "settings/cp1251.h"
#include "settings/seen_files.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "windows/chat_window.h"
#include "windows/news_window.h"
#include "windows/passport_window.h"
#include "windows/record_send_window.h"
#include "windows/world_stats_window.h"
#include "windows/world_top_ten_window.h"

namespace tarvel {

OnlineClub::OnlineClub(WindowContext& context, online::RequestSender& sender, HttpGetter& getter,
                       std::filesystem::path seenDir, QWidget* window)
    : QObject(window),
      ctx_(context),
      sender_(sender),
      getter_(getter),
      seenDir_(std::move(seenDir)),
      window_(window) {
  // With this default, each Open method returns only after its window has closed.
  run = [](QDialog& w) { w.exec(); };
}

std::string OnlineClub::NewsUrl() const {
  return online::NewsUrl(ctx_.options.RecordsServiceUrl());
}

std::optional<MenuScreen::StatsReading> OnlineClub::StatsValue(int mode) {
  if (mode == 1 || mode == 2) {
    const online::Read<online::KexStat> stat = online::RequestStatistics(sender_);
    // A request that did not complete gives no reading for the mode.
    if (!stat.done) return std::nullopt;
    return MenuScreen::StatsReading{std::to_string(online::MenuStatistic(mode, stat.value)), {}};
  }
  if (mode >= 3 && mode <= 5) {
    const int table = mode == 3   ? online::kSystemTable
                      : mode == 4 ? online::kMobileTable
                                  : online::kAccountTable;
    const online::Read<online::RecordRows> rows = online::RequestRecordList(sender_, table);
    if (!rows.done) return std::nullopt;
    // Row 1 is taken as the record holder; an empty row still gives its score, with an empty name.
    const online::KexRecord& best = rows.value[1];
    // The record holder's nick completes the hint ("Best Windows Player: Vasya").
    return MenuScreen::StatsReading{
        std::to_string(best.Score),
        best.Empty() ? std::string() : Cp1251ToUtf8(online::DecodeNameToken(best.Nick))};
  }
  // Modes outside 1-5 have no reading here.
  return std::nullopt;
}

bool OnlineClub::NewsCheck() {
  const online::NewsState state = online::CheckNews(getter_, NewsUrl(), seenDir_);
  newsNumber_ = state.number;
  news_ = state.fresh;
  return news_;
}

bool OnlineClub::ChatCheck() {
  chatState_ = online::CheckChat(sender_, seenDir_);
  chat_ = chatState_.fresh;
  return chat_;
}

void OnlineClub::Tick(bool menuShown, bool seriesRunning) {
  ++ticks_;
  // On a ten-second tick, every third tick is every 30 s (ticks 3, 6, 9…), and every 90th is every
  // 15 minutes.
  if (ticks_ % 3 == 0 && menuShown && !news_) {
    NewsCheck();
    if (redrawIcons) redrawIcons();
  }
  if (ticks_ % 90 == 0 && !chat_) {
    if (ChatCheck()) {
      if (menuShown && redrawIcons) redrawIcons();
      ctx_.Play("WToMenK");
      // The chat opens by itself only during a series, only when the chat file asks for it, and
      // not while a chat window is already open.
      if (seriesRunning && LoadChatFile(seenDir_).OpenOnNew && !chatOpen_) OpenChat();
    }
  }
}

void OnlineClub::OpenNews() {
  // The number from the last check is saved as seen, and the flag is cleared before the window
  // opens.
  SaveNewsNumber(seenDir_, newsNumber_);
  ctx_.Play("WOpenFo");
  news_ = false;
  if (redrawIcons) redrawIcons();
  // The club's own page, shown in a window of the game: no web browser is needed for it.
  NewsWindow window(ctx_, getter_, window_);
  window.Open(QUrl(QString::fromStdString(NewsUrl())));
  run(window);
}

void OnlineClub::OpenChat() {
  ctx_.Play("WOpenFo");
  if (!ctx_.options.ChatAvailable) {
    QMessageBox::information(window_, QString(), ctx_.Tr(text_row::kChatUnavailable));
    return;
  }
  // What was new at the last check keeps its mark in the window; the file now counts it as seen.
  const int seenBefore = chatState_.seen;
  ChatFile file = LoadChatFile(seenDir_);
  // std::max keeps the seen mark from moving back when the file already holds a newer one than
  // this check found.
  file.Seen = std::max(file.Seen, chatState_.newest);
  SaveChatFile(seenDir_, file);
  if (redrawIcons) redrawIcons();
  TFormChat window(ctx_, sender_, seenDir_, seenBefore, window_);
  window.openPassport = [this] { OpenPassport(); };
  chatOpen_ = true;
  run(window);
  chatOpen_ = false;
  chat_ = false;
  // After the window closes, the seen mark is read back from the file, which the chat window was
  // given.
  chatState_.seen = LoadChatFile(seenDir_).Seen;
  if (redrawIcons) redrawIcons();
}

void OnlineClub::OpenWorldStats() {
  TFormWorldStats window(ctx_, sender_, window_);
  window.saveOptions = saveOptions;
  run(window);
}

void OnlineClub::OpenWorldTopTen(int view) {
  TFormWorldTopTen window(
      ctx_,
      [this](int v, char ranking) {
        // Views 6 and up come from the lent club views; without clubView they are empty.
        if (v >= 6) return clubView ? clubView(v) : online::WorldTopTenView{};
        online::OwnIdentity own{ctx_.options.TopTenNick, ctx_.options.TopTenCity, {}, {}};
        // When logged in, the account's nick and city go along with the options' top-ten identity.
        if (account) std::tie(own.AccountNick, own.AccountCity) = account();
        return online::LoadWorldView(sender_, v, own, ranking);
      },
      view, window_);
  run(window);
}

void OnlineClub::OpenPassport() {
  TFormPassport window(ctx_, window_);
  run(window);
  // The options are saved once the passport window has closed.
  if (saveOptions) saveOptions();
}

void OnlineClub::OpenRecordSend(int score) {
  TFormRecordSend window(ctx_, sender_, score, window_);
  window.openPassport = [this] { OpenPassport(); };
  run(window);
}

void OnlineClub::ReportStart() {
  Options& o = ctx_.options;
  const bool first = !o.InstallReported;
  const bool taken = online::RequestStartReport(sender_, first);
  // The flag is set only when a first-start report was taken, so a failed one is sent as first
  // again next start; the options are saved either way.
  if (first && taken) o.InstallReported = true;
  if (saveOptions) saveOptions();
}

void OnlineClub::ReportSeries(const online::SeriesFacts& facts) {
  online::RequestSeriesReport(sender_, facts);
}

}  // namespace tarvel
