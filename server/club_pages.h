#pragma once
// What the club publishes besides the request replies, and the administrator's commands that change it:
// the news page, the tournament server's state and the remote configuration text. Plain functions over
// Storage.
#include <string>
#include <vector>

#include "online/replies.h"
#include "server/storage.h"

namespace tarvel::services {

// The news page (UTF-8 HTML): its number as "KexNews" and five digits, then the text.
std::string NewsPage(Storage& storage);

// The tournament's flag ("Y" running, "N" not) and the club's message to its players.
online::ServerState TournamentState(Storage& storage);

// The remote configuration text: "CTGamesPause=1#" while the chat is paused, "WTGamesPause=1#" while the
// top ten is, and the enciphered addresses of moved services ("WTGamesPatt=…#", "StatPath=…#",
// "AccPath=…#"), one a line.
std::string RemoteConfigurationText(Storage& storage);

// Runs `tarvel-services admin ARGS…`:
//   news TEXT                       publishes TEXT as the next news (its number goes up by one)
//   message TEXT                    the message of the tournament server
//   tournament on|off               the tournament server's flag
//   config chat|topten on|off       pauses the chat or the online top ten (off pauses)
//   config records|stats|accounts URL|default   moves a service, or takes the move back
// Texts are UTF-8 as typed. Returns the exit status; `out` gets what to print.
int RunAdmin(Storage& storage, const std::vector<std::string>& args, std::string& out);

}  // namespace tarvel::services
