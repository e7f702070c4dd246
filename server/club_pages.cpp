/*
 * Reads and writes the club's published settings through Storage keys: news number and text,
 * tournament flag, message, host and port, the pause flags and the moved service addresses.
 * NewsPage, TournamentState, GameServer and RemoteConfigurationText only read those keys. RunAdmin
 * parses an admin command, checks its arguments and writes the same keys, so the readers pick up
 * what it stores on their next call.
 */
#include "server/club_pages.h"

#include <cstdio>

#include "online/wire_text.h"
#include "server/web_pages.h"
#include "settings/address_cipher.h"
#include "settings/cp1251.h"

namespace tarvel::services {
namespace {

// Keeps the news number within the five digits the news page shows.
constexpr int kLastNews = 99999;

// A missing, unparsable, negative or too-large stored number counts as 0, so the next news
// published is number 1.
int NewsNumber(Storage& storage) {
  const auto number = storage.Setting("news.number");
  const auto value = number ? online::ParseInt(*number) : std::nullopt;
  return value && *value >= 0 && *value <= kLastNews ? *value : 0;
}

struct ConfigAddress {
  const char* name;  // as the administrator says it
  const char* key;   // in the remote text
};
// `name` is both the admin word and the suffix of the storage key "config.address.<name>"; `key`
// labels the line in the remote text.
constexpr ConfigAddress kAddresses[] = {
    {"records", "WTGamesPatt"}, {"stats", "StatPath"}, {"accounts", "AccPath"}};

// Exit status 2 marks a command that was not understood; argument checks below reuse it.
int Usage(std::string& out) {
  out =
      "usage: tarvel-services admin news TEXT | message TEXT | tournament on|off |\n"
      "       tournament server HOST PORT | tournament clear TABLE|all |\n"
      "       config chat|topten on|off | config records|stats|accounts URL|default |\n"
      "       config club URL|default\n";
  return 2;
}

}  // namespace

std::string NewsPage(Storage& storage) {
  // The HTML that the common page renderer produces for "/news" with default options.
  return RenderWebPage(storage, "/news", PageOptions{})->html;
}

online::ServerState TournamentState(Storage& storage) {
  online::ServerState state;
  // Only a stored "1" reads as running; any other value, or none, gives 'N'.
  state.Flag = storage.Setting("tournament.on").value_or("") == "1" ? 'Y' : 'N';
  state.Message = storage.Setting("tournament.message").value_or("");
  return state;
}

GameServerAddress GameServer(Storage& storage) {
  GameServerAddress server;
  if (const auto host = storage.Setting("tournament.host")) server.Host = *host;
  if (const auto port = storage.Setting("tournament.port")) {
    // The port is capped at 65526 so that tables 1-10, at FirstPort to FirstPort + 9, stay within
    // 65535. A stored port out of range leaves the default 8770.
    if (const auto value = online::ParseInt(*port); value && *value >= 1 && *value <= 65535 - 9)
      server.FirstPort = *value;
  }
  return server;
}

std::string RemoteConfigurationText(Storage& storage) {
  std::string text;
  // Each entry ends in "#\r\n".
  if (storage.Setting("config.chat.paused")) text += "CTGamesPause=1#\r\n";
  if (storage.Setting("config.topten.paused")) text += "WTGamesPause=1#\r\n";
  for (const ConfigAddress& a : kAddresses) {
    if (const auto url = storage.Setting(std::string("config.address.") + a.name)) {
      // The address is stored as typed and enciphered only when it is written out.
      text += std::string(a.key) + "=" + EncipherAddress(*url) + "#\r\n";
    }
  }
  return text;
}

int RunAdmin(Storage& storage, const std::vector<std::string>& args, std::string& out) {
  // Every command has its word and at least one argument.
  if (args.size() < 2) return Usage(out);
  const std::string& what = args[0];
  if (what == "news" && args.size() == 2) {
    // A stored 41 publishes news 42; once the number is 99999, the command refuses with status 1.
    const int number = NewsNumber(storage) + 1;
    if (number > kLastNews) {
      out = "the news numbers are used up\n";
      return 1;
    }
    // The text is stored before the number that announces it.
    storage.SetSetting("news.text", Utf8ToCp1251(args[1]));
    storage.SetSetting("news.number", std::to_string(number));
    out = "news " + std::to_string(number) + " published\n";
    return 0;
  }
  if (what == "message" && args.size() == 2) {
    // Converted first, so the 200 limit counts bytes of the stored single-byte encoding.
    const std::string text = Utf8ToCp1251(args[1]);
    // The message travels as one token of the state reply.
    if (!online::FreeTextTravels(text) || text.size() > 200) {
      out = "a message holds none of $ * ~ # and at most 200 characters\n";
      return 2;
    }
    storage.SetSetting("tournament.message", text);
    out = "message set\n";
    return 0;
  }
  if (what == "tournament" && args.size() == 2 && (args[1] == "on" || args[1] == "off")) {
    storage.SetSetting("tournament.on", args[1] == "on" ? "1" : "");
    out = "tournament " + args[1] + "\n";
    return 0;
  }
  if (what == "tournament" && args.size() == 4 && args[1] == "server") {
    const std::string& host = args[2];
    const std::optional<int> port = online::ParseInt(args[3]);
    // The host travels as one token of the table list.
    bool host_ok = !host.empty() && host.size() <= 63;
    for (char c : host) {
      host_ok = host_ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '.' || c == '-' || c == ':');
    }
    // PORT 8770 puts the game servers at 8770-8779.
    if (!host_ok || !port || *port < 1 || *port > 65535 - 9) {
      out = "a game server is a host name or address and a port from 1 to 65526\n";
      return 2;
    }
    storage.SetSetting("tournament.host", host);
    storage.SetSetting("tournament.port", std::to_string(*port));
    out = "game servers at " + host + " ports " + std::to_string(*port) + "-" + std::to_string(*port + 9) +
          "\n";
    return 0;
  }
  if (what == "tournament" && args.size() == 3 && args[1] == "clear") {
    const std::optional<int> table = online::ParseInt(args[2]);
    // A table argument other than "all" must lie in 1..kTournamentTables. For "all", `table` may
    // be empty, but the || stops before *table is read.
    if (args[2] != "all" && (!table || *table < 1 || *table > kTournamentTables)) return Usage(out);
    for (int t = 1; t <= kTournamentTables; ++t) {
      if (args[2] == "all" || t == *table) storage.ClearSeats(t, 1, {});
    }
    out = "seats cleared\n";
    return 0;
  }
  if (what == "config" && args.size() == 3) {
    const std::string& key = args[1];
    const std::string& value = args[2];
    if ((key == "chat" || key == "topten") && (value == "on" || value == "off")) {
      // "off" pauses: "config chat off" stores "1" under config.chat.paused, and "on" stores "".
      storage.SetSetting("config." + key + ".paused", value == "off" ? "1" : "");
      out = key + " " + value + "\n";
      return 0;
    }
    if (key == "club") {
      // The three services of one server: its address with each service's path.
      std::string base = value;
      while (!base.empty() && base.back() == '/') base.pop_back();
      for (const ConfigAddress& a : kAddresses) {
        std::string ignored;
        // Each service goes through the single-service branch below, so it gets the same checks.
        // "default" is passed through unchanged, so every service takes its move back.
        const int status =
            RunAdmin(storage, {"config", a.name, value == "default" ? value : base + "/" + a.name}, ignored);
        if (status != 0) {
          out = "the club's server is a URL in printable ASCII, as http://host:8765\n";
          return status;
        }
      }
      out = "club " + value + "\n";
      return 0;
    }
    for (const ConfigAddress& a : kAddresses) {
      if (key != a.name) continue;
      if (value == "default") {
        storage.SetSetting(std::string("config.address.") + a.name, "");
      } else {
        // An address must come back from a trip through the cipher and contain "://".
        if (!DecipherAddress(EncipherAddress(value)) || value.find("://") == std::string::npos) {
          out = "an address is a URL in printable ASCII, as http://host:8765/" + key + "\n";
          return 2;
        }
        storage.SetSetting(std::string("config.address.") + a.name, value);
      }
      out = key + " " + value + "\n";
      return 0;
    }
  }
  // Any other shape, including a config key that is not known, prints the usage.
  return Usage(out);
}

}  // namespace tarvel::services
