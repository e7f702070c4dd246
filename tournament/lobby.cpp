#include "tournament/lobby.h"

#include <utility>

#include "online/reply_rules.h"

namespace tarvel::tournament {

Lobby::Lobby(online::RequestSender& sender, online::KexClient own, std::string password)
    : sender_(sender), own_(std::move(own)), password_(std::move(password)) {
  state_.ownNick = own_.Nick;
}

void Lobby::Effect(const char* name) {
  if (events.playEffect) events.playEffect(name);
}

void Lobby::Refresh() {
  const auto list = sender_.Send(online::Request::TableList, {kGameKind});
  const auto tables = list ? online::ReadTableList(*list) : online::Read<online::TableRows>{};
  tables_ = tables.done ? tables.value : online::TableRows{};
  const auto reply = sender_.Send(online::Request::ServerState, {kGameKind});
  const auto st = reply ? online::ReadServerState(*reply) : online::Read<online::ServerState>{};
  stateRead_ = st.done;
  message_ = st.done ? st.value.Message : std::string();
  for (char& c : message_)
    if (c == '_') c = ' ';
  serverOn_ = tables.done && st.done && st.value.Flag == 'Y';
  const int table = state_.ownTable, seat = state_.ownSeat;
  // The server is off while a seat is held: the seat is given up on the service.
  if (AfterRefresh(state_, tables_, serverOn_)) {
    Change(table, seat, 0, 'X', true);
    if (events.leaveTable) events.leaveTable();
  }
}

void Lobby::ReadStanding() {
  const auto reply = sender_.Send(online::Request::Standing, {own_.Nick});
  const auto standing = reply ? online::ReadStanding(*reply) : online::Read<online::Standing>{};
  if (standing.done) {
    own_.Score = standing.value.Score;
    own_.Kon = standing.value.Kon;
    own_.Rating = standing.value.Rating;
  }
  const auto place = sender_.Send(online::Request::PlaceByScore, {std::to_string(own_.Score)});
  const auto number = place ? online::ReadNumberReply(*place) : online::Read<int>{};
  place_ = number.done ? number.value : -1;
}

// A seat change: `can` 1 takes the seat with the own record, 2 gives it up and 0 clears it, both with the
// empty record.
bool Lobby::Change(int table, int seat, int can, char sex, bool three) {
  online::KexClient c = can == 1 ? own_ : online::FreeSeat();
  if (can != 1) {
    c.Nick = own_.Nick;  // the service knows whose change it is by the nick and the password
    c.Sex = sex;
  }
  online::CommandParams params;
  params.seat = seat;
  const auto reply = sender_.Send(three ? online::Request::SeatChangeThree : online::Request::SeatChange,
                                  {kGameKind, std::to_string(table), std::to_string(can), c.Nick,
                                   std::to_string(c.Score), std::to_string(c.Kon), std::to_string(c.Rating),
                                   c.Country, c.City, std::string(1, c.Sex), c.IP, password_},
                                  params);
  return reply && online::ReadMarker(*reply) == online::Marker::Ok;
}

void Lobby::Click(int table, int seat) {
  if (Button(table, seat).look == SeatLook::BackToTable) {
    // The seat is the player's already: the game server takes him back by his account and address.
    const std::optional<GameServerAddress> server = Server(table);
    if (!server) return Effect("WWrongs");
    state_ = LobbyState{table, seat, Link::Connecting, own_.Nick};
    comingBack_ = true;
    if (events.connectToTable) events.connectToTable(*server, table, seat);
    return;
  }
  comingBack_ = false;
  switch (ClickOn(state_, table, seat)) {
    case SeatClick::Nothing:
      return;
    case SeatClick::Leave: {
      if (!Change(table, seat, 2, 'X')) return Effect("WWrongs");
      for (int later : SeatsClearedAfterLeave(seat)) Change(table, later, 0, 'X');
      state_ = LobbyState{0, 0, Link::None, own_.Nick};
      if (events.leaveTable) events.leaveTable();
      Refresh();
      return;
    }
    case SeatClick::Take: {
      const std::optional<GameServerAddress> server = Server(table);
      if (!server) return Effect("WWrongs");  // never connect to an address the list did not give
      std::vector<online::KexClient> before;
      for (int s = 1; s < seat; ++s) {
        online::CommandParams params;
        params.seat = s;
        const auto reply =
            sender_.Send(online::Request::SeatRead, {kGameKind, std::to_string(table)}, params);
        const auto read = reply ? online::ReadSeat(*reply) : online::Read<online::KexClient>{};
        if (read.done) before.push_back(read.value);
      }
      if (SameAddressRefused(before, own_.IP, server->host)) {
        if (events.notice) events.notice(LobbyNotice::SameAddress);
        return;
      }
      if (!Change(table, seat, 1, own_.Sex)) {
        Effect("WWrongs");
      } else {
        state_ = LobbyState{table, seat, Link::Connecting, own_.Nick};
        if (events.connectToTable) events.connectToTable(*server, table, seat);
      }
      Refresh();
      return;
    }
  }
}

void Lobby::CheckErrors() {
  if (!errorMark_) return;
  errorMark_ = false;
  if (events.notice) events.notice(LobbyNotice::ConnectionError);
  // A failed comeback leaves the seats as they are: the game there goes on, and he may try again.
  if (state_.HoldsSeat() && !comingBack_)
    for (int s : SeatsClearedAfterError(state_.ownSeat)) Change(state_.ownTable, s, 0, 'M');
  comingBack_ = false;
  state_ = LobbyState{0, 0, Link::None, own_.Nick};
  Refresh();
}

void Lobby::GameStarted() {
  comingBack_ = false;
  state_ = LobbyState{0, 0, Link::Announced, own_.Nick};
}

}  // namespace tarvel::tournament
