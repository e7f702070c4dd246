/*
 * Sends every read of a refresh through the AsyncRequestSender at once and hands each answer to
 * its Show callback. Reads that need an earlier answer are chained inside that answer's callback:
 * the first player's contact page after the top ten, and the rating place after the results. Each
 * request raises waiting_ and captures a weak copy of token_, so a newer Start, or the end of this
 * object, silences the answers still in flight.
 */
#include "online/account_refresh.h"

namespace tarvel::online {

// Looks at the entry at index 1; a nick of "#" there stands for no player, so no contact page is
// asked for.
std::string FirstRated(const RatingTopTen& top) {
  const std::string& nick = top[1].Nick;
  return nick == "#" ? std::string() : nick;
}

AccountRefresh::AccountRefresh(Account& account, AsyncRequestSender& sender, Show show)
    : account_(account), sender_(sender), show_(std::move(show)) {}

template <typename T>
void AccountRefresh::Ask(RequestCall<T> call, std::function<void(const Read<T>&)> take) {
  ++waiting_;
  // token_ is the token's only owner, so replacing or destroying it expires this weak copy, and
  // the callback then never touches this.
  const std::weak_ptr<int> token = token_;
  const auto read = call.read;
  sender_.SendLater(call.id, call.values, call.params,
                    [this, token, read, take = std::move(take)](std::optional<std::string> reply) {
                      // The window and its refresh may be gone, or a newer refresh under way.
                      if (token.expired()) return;
                      --waiting_;
                      take(reply ? read(*reply) : Read<T>{});
                    });
}

void AccountRefresh::Start() {
  // Answers to an earlier Start now find their token expired, so they neither call back nor lower
  // waiting_, which restarts from zero here.
  token_ = std::make_shared<int>(0);
  waiting_ = 0;
  Ask<RatingTopTen>(RatingTopTenCall(), [this](const Read<RatingTopTen>& top) {
    if (show_.topTen) show_.topTen(top);
    const std::string first = top.done ? FirstRated(top.value) : std::string();
    if (first.empty()) return;
    Ask<TInfo14>(ContactPageCall(first), [this](const Read<TInfo14>& page) {
      if (show_.firstPage) show_.firstPage(page);
    });
  });
  Ask<int>(ClubSizeCall(), [this](const Read<int>& size) {
    if (show_.clubSize) show_.clubSize(size);
  });
  // Logged out, only the top ten and the club size are sent; results is called at once, before
  // those answers come.
  if (!account_.LoggedIn()) {
    if (show_.results) show_.results(false, {});
    return;
  }
  const TKexUser& u = account_.User;
  Ask<TKexGame>(ResultsCall(u.Nick, u.Pw), [this](const Read<TKexGame>& results) {
    if (!results.done) {
      if (show_.results) show_.results(false, {});
      return;
    }
    account_.Game = results.value;
    Ask<int>(RatingPlaceCall(account_.Game.Rating), [this](const Read<int>& place) {
      if (show_.results) show_.results(true, place);
    });
  });
  Ask<TInfo14>(ContactPageCall(u.Nick), [this](const Read<TInfo14>& page) {
    if (page.done) account_.User.Info = page.value;
    if (show_.ownPage) show_.ownPage(page);
  });
  Ask<int>(BalanceCall(u.Nick), [this](const Read<int>& balance) {
    if (balance.done) account_.User.R04 = balance.value;
    if (show_.balance) show_.balance(balance);
  });
}

}  // namespace tarvel::online
