#pragma once
// The frames of a tournament table's game server. Every frame a client sends is exactly 50 characters:
// the message text, "#" up to character 49, the sender's seat digit as character 50. The server sends
// the same frames back (a move, a chat line, a time out) plus its own: "e" the game is over, "a" a
// player left (his seat at character 6), and the deal, which alone is not framed (see tournament_deal.h).
// Texts are Windows-1251 bytes. Builders give the exact bytes; parsers take one frame as FrameReader cut
// it and refuse anything malformed, so a hostile peer cannot misalign the stream or name a seat that is
// not one.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/replies.h"

namespace tarvel::tournament {

inline constexpr std::size_t kFrameLength = 50;
inline constexpr int kTables = 10;
// The longest chat text: "s" and the text leave at least the seat digit in the frame.
inline constexpr std::size_t kMaxChatText = 48;
// Seconds a seat has for every action.
inline constexpr int kMoveSeconds = 26;

// `text` (cut to 49 characters) padded with "#" to 49 characters and the seat digit (0 for the server).
std::string Frame(std::string_view text, int seat);

// What a chat line may carry: characters the club files can hold, "#" (which ends the text at the
// receiver) replaced by "?", cut to kMaxChatText.
std::string ChatText(std::string_view text);

// Client to server.
std::string AnnounceFrame(int seat);                      // "connect" + seat
std::string MoveFrame(std::string_view block, int seat);  // the 22-character move block
std::string ChatFrame(std::string_view text, int seat);   // "s" + the filtered text
std::string LeaveFrame(int seat);                         // "disA"
std::string TimeOutFrame(int seat);                       // "TOut"
// "o" and four fields of five characters: `teamOneScore` (the score of seats 1 and 2 over seats 3 and 4,
// already times 10) for seats 1 and 2, negated for seats 3 and 4; values beyond five characters are
// clamped.
std::string ResultFrame(int teamOneScore, int seat);

// Server to client.
std::string EndFrame();             // "e"
std::string LeftFrame(int seat);    // "a", the seat at character 6
std::string TimeUpFrame(int seat);  // "T", the seat at character 50

// A seat whose connection dropped during the deal is held while its clock runs. Clients that predate
// these frames pass over them, as over any frame whose first letter they do not read (none of them
// begins with "b", which would start a deal there).
std::string AwayFrame(int seat);  // "wait", the seat at character 50: its player is reconnecting
std::string BackFrame(int seat);  // "return", the seat at character 50: its player is back

// One step of the deal as the game of the seat that comes back replays it: the seat that acted, the
// hand slot of its card (0 for none) and whether it passed, took or closed the bout.
struct ReplayedStep {
  int seat = 0;
  int slot = 0;
  bool done = false;
  bool operator==(const ReplayedStep&) const = default;
};
inline constexpr std::size_t kStepsPerFrame = 12;
inline constexpr std::size_t kMaxRebuildSteps = 999;  // what the header's three digits can count
inline constexpr int kMaxSlot = 36;
// What the seat that comes back rebuilds its game from: a header frame "Rebuild", the number of steps
// (three digits) and the seconds left on the clock (two digits), the seat at character 50; then the
// deal exactly as first sent; then the steps, twelve to a frame: "p" and four characters a step (the
// seat digit, the two-digit hand slot, "1" done or "0" a card), "#" after the last, "0" at character 50.
// At most kMaxRebuildSteps steps: the caller refuses a rebuild of more.
std::string RebuildFrames(std::string_view deal, const std::vector<ReplayedStep>& steps, int seconds,
                          int seat);

// The key of a seat: the server gives one to each seat's connection as the deal starts (before the deal
// itself), and only a connection that shows it right after its announce frame takes the seat back while
// it is held. 32 upper-case hex digits (see lan/rejoin_token.h).
std::string KeyFrame(std::string_view key, int seat);     // server: "key" + the key, the seat at 50
std::string UnlockFrame(std::string_view key, int seat);  // client: "unlock" + the key, the seat at 50

enum class ClientFrameKind { Announce, Move, Chat, Leave, TimeOut, Result, Unlock };
struct ClientFrame {
  ClientFrameKind kind = ClientFrameKind::Chat;
  int seat = 0;                 // character 50
  std::string text;             // Move: the block; Chat: the filtered text; Unlock: the key
  std::array<int, 5> result{};  // Result: the four fields, index 1-4
};
// A frame from a client: exactly 50 characters, a seat digit 1-4 at the end, "#" only as padding, a
// known message whose own seat fields (the announce digit, the move's sender) agree with character 50;
// an unlock frame's key is a well-formed one.
std::optional<ClientFrame> ParseClientFrame(std::string_view frame);

enum class ServerFrameKind { Move, Chat, End, Left, TimeUp, Away, Back, Rebuild, Steps, Key };
struct ServerFrame {
  ServerFrameKind kind = ServerFrameKind::End;
  int seat = 0;  // Chat: sender; Left, TimeUp, Away, Back: the player; Move: the sender; Rebuild, Key: whose
  std::string text;  // Move: the 22-character block; Chat: the text up to the first "#"; Key: the key
  int count = 0;     // Rebuild: the steps that follow the deal
  int seconds = 0;   // Rebuild: left on the clock
  std::vector<ReplayedStep> steps;  // Steps
};
// A 50-character frame from the server (the deal is read by ParseTournamentDeal); refuses a seat digit
// outside 1-4 where the frame names a seat, and a rebuild's header or steps, or a key frame, that are not
// exactly as their builders write them.
std::optional<ServerFrame> ParseServerFrame(std::string_view frame);

// Where the game server of table `table` (1-10) listens: table 1's address at table 1's port - 1 +
// table. Nothing when the list did not give a usable one (fewer than ten records leave table 1 at
// "0.0.0.0" and port 0) or the port falls outside 1-65535: the server is then shown as off.
struct GameServerAddress {
  std::string host;
  int port = 0;
};
std::optional<GameServerAddress> GameServerOf(const online::TableRows& tables, int table);

}  // namespace tarvel::tournament
