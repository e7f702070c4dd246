#pragma once
// What the account window reads when it opens or the account changes, sent all at once and shown as each
// answer comes: the rating's top ten (then its first player's contact page), the club's size and, when
// logged in, the results (then the rating place), the own contact page and the balance. A failed read is
// shown as failed where its values go; the account takes what was read. A newer Start makes the answers of
// an older one count for nothing, and answers that come after the refresh is gone are dropped.
#include <functional>
#include <memory>

#include "online/account.h"
#include "online/account_requests.h"
#include "online/request_sender.h"

namespace tarvel::online {

class AccountRefresh {
 public:
  struct Show {
    std::function<void(const Read<RatingTopTen>&)> topTen;
    // The first player's contact page; called only when the top ten names a first player.
    std::function<void(const Read<TInfo14>&)> firstPage;
    std::function<void(const Read<int>&)> clubSize;
    // Logged in: whether the results were read, and the rating place (not done when the results were not).
    // Logged out: called at once with nothing read.
    std::function<void(bool resultsRead, const Read<int>& place)> results;
    std::function<void(const Read<TInfo14>&)> ownPage;  // logged in only
    std::function<void(const Read<int>&)> balance;      // logged in only
  };

  AccountRefresh(Account& account, AsyncRequestSender& sender, Show show);

  void Start();
  // Answers still awaited by the latest Start.
  int Waiting() const { return waiting_; }

 private:
  template <typename T>
  void Ask(RequestCall<T> call, std::function<void(const Read<T>&)> take);

  Account& account_;
  AsyncRequestSender& sender_;
  Show show_;
  int waiting_ = 0;
  // Each Start makes a new token; an answer counts only while its token is the current one.
  std::shared_ptr<int> token_;
};

// The top ten's first player, or empty when the list names none.
std::string FirstRated(const RatingTopTen& top);

}  // namespace tarvel::online
