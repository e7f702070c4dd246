/*
 * Turns each account request into a RequestCall (id, values, key params, reply reader) that
 * Perform sends now or an AsyncRequestSender sends later, so both paths send the same fields and
 * parse the same way. A missing reply always yields a not-done Read, false or a failure outcome.
 * The rated-game functions pair a results read with a results save and keep their state in the
 * caller's objects (local, pending), so a repeat after a lost confirmation is recognised.
 * TransferKexs places one transfer between two balance reads.
 */
#include "online/account_requests.h"

#include <cmath>

#include "online/wire_text.h"

namespace tarvel::online {

namespace {

CommandParams GameKey() {
  return {};  // the game key "crdtr4" is the default of every request's {key}
}

// Only a reply whose marker reads Ok counts; a missing reply or any other marker gives false.
bool Confirmed(const std::optional<std::string>& reply) {
  return reply && ReadMarker(*reply) == Marker::Ok;
}

// Fields are sent in this order after nick and password; the rating goes through RequestReal, so
// it is written the way the other requests write reals.
std::vector<std::string> ResultValues(const std::string& nick, const std::string& pw, const TKexGame& g) {
  return {nick,
          pw,
          std::to_string(g.Kon),
          std::to_string(g.Best),
          RequestReal(g.Rating),
          std::to_string(g.Sessions),
          std::to_string(g.KonL),
          std::to_string(g.Score),
          std::to_string(g.R1),
          g.R2};
}

// The results as the services keep them after a save of `g`.
bool SameAsSaved(const TKexGame& read, const TKexGame& g) {
  // Ratings are compared by their request text, so a value that comes back rounded from the text
  // it was saved as still matches; R1 and R2 are not compared.
  return read.Kon == g.Kon && read.Best == g.Best && RequestReal(read.Rating) == RequestReal(g.Rating) &&
         read.Sessions == g.Sessions && read.KonL == g.KonL && read.Score == g.Score;
}

}  // namespace

// For example, 0.000004 and -0.000004 both give "0"; every other value goes to FormatReal.
std::string RequestReal(double value) {
  return std::fabs(value) < 0.00001 ? std::string("0") : FormatReal(value);
}

RegisterOutcome RequestRegister(RequestSender& sender, const TKexUser& u) {
  const std::optional<std::string> reply =
      sender.Send(Request::Register,
                  {u.Nick, u.Pw, u.City, u.Country1, u.Country2, std::string(1, u.Sex), u.EMail, u.DateR,
                   u.R01, u.R02, u.R03, std::to_string(u.R04), std::to_string(u.R05), std::to_string(u.R06)});
  if (!reply) return RegisterOutcome::Failed;
  switch (ReadMarker(*reply)) {
    case Marker::Ok:
      return RegisterOutcome::Created;
    case Marker::Exists:
      return RegisterOutcome::NickTaken;
    default:
      return RegisterOutcome::Failed;
  }
}

Read<AccountRecord> RequestLogIn(RequestSender& sender, const std::string& nick, const std::string& pw) {
  const std::optional<std::string> reply = sender.Send(Request::LogIn, {nick, pw});
  return reply ? ReadLogIn(*reply) : Read<AccountRecord>{};
}

RequestCall<int> ClubSizeCall() {
  return {Request::ClubSize, {}, {}, ReadNumberReply};
}

Read<int> RequestClubSize(RequestSender& sender) {
  return Perform(sender, ClubSizeCall());
}

RequestCall<TKexGame> ResultsCall(const std::string& nick, const std::string& pw) {
  return {Request::Results, {nick, pw}, GameKey(), ReadResults};
}

Read<TKexGame> RequestResults(RequestSender& sender, const std::string& nick, const std::string& pw) {
  return Perform(sender, ResultsCall(nick, pw));
}

bool RequestSaveResults(RequestSender& sender, const std::string& nick, const std::string& pw,
                        const TKexGame& game) {
  return Confirmed(sender.Send(Request::SaveResults, ResultValues(nick, pw, game), GameKey()));
}

RequestCall<int> RatingPlaceCall(double rating) {
  return {Request::RatingPlace, {RequestReal(rating)}, GameKey(), ReadNumberReply};
}

Read<int> RequestRatingPlace(RequestSender& sender, double rating) {
  return Perform(sender, RatingPlaceCall(rating));
}

RequestCall<RatingTopTen> RatingTopTenCall() {
  return {Request::RatingTopTen, {}, GameKey(), ReadRatingTopTen};
}

Read<RatingTopTen> RequestRatingTopTen(RequestSender& sender) {
  return Perform(sender, RatingTopTenCall());
}

RequestCall<TInfo14> ContactPageCall(const std::string& nick) {
  return {Request::ContactPage, {nick}, {}, ReadContactPage};
}

Read<TInfo14> RequestContactPage(RequestSender& sender, const std::string& nick) {
  return Perform(sender, ContactPageCall(nick));
}

bool RequestSaveContactPage(RequestSender& sender, const std::string& nick, const std::string& pw,
                            const TInfo14& page) {
  std::vector<std::string> values{nick};
  for (const std::string* field : WireOrder(page)) values.push_back(*field);
  values.push_back(pw);
  return Confirmed(sender.Send(Request::SaveContactPage, values));
}

RequestCall<int> BalanceCall(const std::string& nick) {
  return {Request::Balance, {nick}, {}, ReadBalance};
}

Read<int> RequestBalance(RequestSender& sender, const std::string& nick) {
  return Perform(sender, BalanceCall(nick));
}

// Worked example: Kon 30 and Rating 2 give Kon 33 and Rating (30·(2−1)−30)/33 + 33/30 = 1.1; the
// sum of scores drops by 30, so a game left unfinished stays counted with −30.
TKexGame AdvanceCharge(const TKexGame& read) {
  TKexGame g = read;
  const double K = read.Kon, r = read.Rating;
  g.Kon = read.Kon + 3;
  g.Rating = (K * (r - K / 30.0) - 30.0) / (K + 3.0) + (K + 3.0) / 30.0;
  g.KonL = 0;
  g.Score = 0;
  return g;
}

std::optional<TKexGame> Settlement(const TKexGame& read, int konL, int p, int b) {
  // Guards the division by k below; results read after a charge that was made show Kon of at least
  // 3.
  if (read.Kon <= 0) return std::nullopt;
  TKexGame g = read;
  const double k = read.Kon, r = read.Rating;
  // Worked example after the charge above: k 33, r 1.1 and p 45 give 1.1 + (30 + 0 + 45)/33 ≈
  // 3.37, the charge's −30 being replaced by the game's 45.
  g.Rating = k / 30.0 + (30.0 + k * (r - k / 30.0) + p) / k;
  // konL is the caller's local KonL, because the charge saved KonL as 0 on the server; a local 27
  // reaches 30 and closes the cycle, while a local 12 becomes 15 with Score b.
  if (konL + 3 >= 30) {
    if (b > g.Best) g.Best = b;
    ++g.Sessions;
    g.KonL = 0;
    g.Score = 0;
  } else {
    g.KonL = konL + 3;
    g.Score = b;
  }
  return g;
}

std::optional<TKexGame> ChargeInAdvance(RequestSender& sender, const TKexUser& user,
                                        const RatedGameHooks& hooks) {
  static constexpr int kPauseBeforeTry[] = {0, 2000, 3000};
  std::optional<TKexGame> before, sent;
  for (int pause : kPauseBeforeTry) {
    if (pause > 0) {
      if (hooks.warn) hooks.warn();
      if (hooks.pause) hooks.pause(pause);
    }
    const Read<TKexGame> read = RequestResults(sender, user.Nick, user.Pw);
    if (!read.done) continue;
    // The previous try's save was made and only its confirmation was lost.
    if (sent && SameAsSaved(read.value, *sent)) return before;
    // Each successful read replaces before, so the copy returned is the one the last attempted
    // charge was built from.
    before = read.value;
    sent = AdvanceCharge(read.value);
    if (RequestSaveResults(sender, user.Nick, user.Pw, *sent)) return before;
  }
  return std::nullopt;
}

bool SettleRatedGame(RequestSender& sender, const TKexUser& user, TKexGame& local, int p, int b,
                     std::optional<TKexGame>& pending) {
  const Read<TKexGame> read = RequestResults(sender, user.Nick, user.Pw);
  if (!read.done) return false;
  // The results already stand as the pending save would leave them: an earlier call's save went
  // through, so nothing is saved again.
  if (pending && SameAsSaved(read.value, *pending)) {
    local = read.value;
    pending.reset();
    return true;
  }
  const std::optional<TKexGame> settled = Settlement(read.value, local.KonL, p, b);
  if (!settled) return false;
  // Set before the save, so that if the save's confirmation is lost, the next call recognises the
  // save through the read above.
  pending = settled;
  if (!RequestSaveResults(sender, user.Nick, user.Pw, *settled)) return false;
  local = *settled;
  pending.reset();
  return true;
}

std::optional<TransferOutcome> CheckTransfer(int amount, int knownBalance) {
  if (amount <= 0) return TransferOutcome::Empty;
  if (amount > knownBalance) return TransferOutcome::NotEnough;
  return std::nullopt;
}

TransferOutcome TransferKexs(RequestSender& sender, TKexUser& user, const std::string& to, int amount) {
  // Checked first against the local balance with no request made: amount 0 gives Empty, and 50
  // against 40 gives NotEnough.
  if (const auto refused = CheckTransfer(amount, user.R04)) return *refused;
  const Read<int> before = RequestBalance(sender, user.Nick);
  if (!before.done) return TransferOutcome::NoConnect;
  user.R04 = before.value;
  // Checked again against the balance just read, which may be lower than the local one.
  if (amount > user.R04) return TransferOutcome::NotEnough;
  const std::optional<std::string> reply =
      sender.Send(Request::Transfer, {user.Nick, std::to_string(amount), user.Pw, to});
  if (!reply) return TransferOutcome::NoConnect;
  if (ReadMarker(*reply) != Marker::Ok) return TransferOutcome::NoMember;
  const Read<int> after = RequestBalance(sender, user.Nick);
  // If this read fails, the transfer reply was already Ok, yet NoConnect is returned and R04 keeps
  // the balance read before the transfer.
  if (!after.done) return TransferOutcome::NoConnect;
  user.R04 = after.value;
  return TransferOutcome::Done;
}

}  // namespace tarvel::online
