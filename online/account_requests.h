#pragma once
// The account requests as the game makes them, over any RequestSender, each with its defaults on failure,
// and the two multi-step actions built on them: the rated game's advance charge and settlement, and the
// transfer of Kexs. No Qt: the sender, the warning sound and the pause come from the caller.
//
// The global rating. A rated game is charged in advance and settled at its end, so that the rating stays
// at k/30 + T/k (k the deals on the account, T the sum of the scores its games brought) and a game left
// before its end stays counted with -30 points:
//   charge      Kon K -> K + 3, Rating (K(r - K/30) - 30)/(K + 3) + (K + 3)/30, KonL 0, Score 0
//   settlement  Rating k/30 + (30 + k(r' - k/30) + p)/k with k and r' as read after the charge; KonL + 3
//               reaching 30 completes the cycle (Sessions + 1, Best raised to b, KonL and Score 0),
//               otherwise KonL + 3 and Score b.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/account.h"
#include "online/reply_rules.h"
#include "online/request_sender.h"

namespace tarvel::online {

// One request with its values and the reader of its reply, made now (Perform) or later (an
// AsyncRequestSender), so that both ways send the same fields and read the reply by the same rule.
template <typename T>
struct RequestCall {
  Request id;
  std::vector<std::string> values;
  CommandParams params;
  Read<T> (*read)(std::string_view reply);
};

template <typename T>
Read<T> Perform(RequestSender& sender, const RequestCall<T>& call) {
  const std::optional<std::string> reply = sender.Send(call.id, call.values, call.params);
  return reply ? call.read(*reply) : Read<T>{};
}

RequestCall<int> ClubSizeCall();
RequestCall<TKexGame> ResultsCall(const std::string& nick, const std::string& pw);
RequestCall<int> RatingPlaceCall(double rating);
RequestCall<RatingTopTen> RatingTopTenCall();
RequestCall<TInfo14> ContactPageCall(const std::string& nick);
RequestCall<int> BalanceCall(const std::string& nick);

enum class RegisterOutcome { Created, NickTaken, Failed };

RegisterOutcome RequestRegister(RequestSender& sender, const TKexUser& user);
Read<AccountRecord> RequestLogIn(RequestSender& sender, const std::string& nick, const std::string& pw);
Read<int> RequestClubSize(RequestSender& sender);
Read<TKexGame> RequestResults(RequestSender& sender, const std::string& nick, const std::string& pw);
bool RequestSaveResults(RequestSender& sender, const std::string& nick, const std::string& pw,
                        const TKexGame& game);
Read<int> RequestRatingPlace(RequestSender& sender, double rating);
Read<RatingTopTen> RequestRatingTopTen(RequestSender& sender);
Read<TInfo14> RequestContactPage(RequestSender& sender, const std::string& nick);
// The change of an account carries its password: the services honour it only then.
bool RequestSaveContactPage(RequestSender& sender, const std::string& nick, const std::string& pw,
                            const TInfo14& page);
Read<int> RequestBalance(RequestSender& sender, const std::string& nick);

// A real as the requests write it: "." for the separator, a magnitude below 0.00001 written as 0.
std::string RequestReal(double value);

// ---- the global rating ----

// The values the advance charge saves, from the results as read.
TKexGame AdvanceCharge(const TKexGame& read);
// The values the settlement saves, from the results read after the charge, the local KonL, the game's
// score p and the cycle score b after it. Nothing when the read shows no charged deals (k <= 0).
std::optional<TKexGame> Settlement(const TKexGame& read, int konL, int p, int b);

struct RatedGameHooks {
  std::function<void()> warn;         // the warning sound before a second and third try
  std::function<void(int ms)> pause;  // waits between tries, keeping the window alive
};

// Reads the results and saves the advance charge: up to three tries, the second after 2000 ms and the
// third after 3000 ms. A try whose save was made but whose confirmation was lost is recognised by the next
// read (the results already stand as charged) and not charged twice. Returns the results as they stood
// before the charge (the local copy the settlement starts from); nothing when all three tries failed.
std::optional<TKexGame> ChargeInAdvance(RequestSender& sender, const TKexUser& user,
                                        const RatedGameHooks& hooks);

// Reads the results, computes the settlement and saves it. On success `local` takes the values saved;
// on failure it keeps the values it had, and the caller asks whether to repeat. `pending` carries the
// values of a save whose confirmation was lost between tries, so that a repeat never settles twice.
bool SettleRatedGame(RequestSender& sender, const TKexUser& user, TKexGame& local, int p, int b,
                     std::optional<TKexGame>& pending);

// ---- Kexs ----

enum class TransferOutcome { Done, NotEnough, Empty, NoMember, NoConnect };

// What is refused before any request: an empty transfer, or more than the known balance.
std::optional<TransferOutcome> CheckTransfer(int amount, int knownBalance);

// Reads the own balance, moves `amount` Kexs to `to` in one authenticated request and reads the balance
// again; `user.R04` holds the balance as last read.
TransferOutcome TransferKexs(RequestSender& sender, TKexUser& user, const std::string& to, int amount);

}  // namespace tarvel::online
