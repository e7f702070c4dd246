#pragma once
// What the club publishes besides the request replies, and the administrator's commands that change it:
// the news page, the tournament server's state and the remote configuration text. Plain functions over
// Storage.
#include <string>
#include <vector>

#include "online/replies.h"
#include "server/storage.h"

namespace tarvel::services {

// The news page in English (UTF-8 HTML, server/web_pages.h): its number as "KexNews" and five digits
// before anything else, then the text.
std::string NewsPage(Storage& storage);

// The tournament's flag ("Y" running, "N" not) and the club's message to its players.
online::ServerState TournamentState(Storage& storage);

// Where the tournament's game servers listen: table t at FirstPort + t - 1 of Host.
struct GameServerAddress {
  std::string Host = "127.0.0.1";
  int FirstPort = 8770;
};
GameServerAddress GameServer(Storage& storage);

// The remote configuration text: "CTGamesPause=1#" while the chat is paused, "WTGamesPause=1#" while the
// top ten is, and the enciphered addresses of moved services ("WTGamesPatt=…#", "StatPath=…#",
// "AccPath=…#"), one a line.
std::string RemoteConfigurationText(Storage& storage);

// Runs `tarvel-services admin ARGS…`:
//   news TEXT                       publishes TEXT as the next news (its number goes up by one)
//   message TEXT                    the message of the tournament server
//   tournament on|off               the tournament server's flag
//   tournament server HOST PORT     where the game servers listen (table 1 at PORT, table 10 at PORT + 9)
//   tournament clear TABLE|all      frees every seat of a table, or of all tables
//   config chat|topten on|off       pauses the chat or the online top ten (off pauses)
//   config records|stats|accounts URL|default   moves a service, or takes the move back
//   config club URL|default         moves all three to the club's server at URL (http://host:8765)
// Texts are UTF-8 as typed. Returns the exit status; `out` gets what to print.
int RunAdmin(Storage& storage, const std::vector<std::string>& args, std::string& out);

}  // namespace tarvel::services
