#pragma once
// The online account as the game keeps it for the whole run, and the local file that remembers the
// log-in. Texts are Windows-1251, as on the wire.
#include <optional>
#include <string>
#include <string_view>

#include "online/replies.h"

namespace tarvel::online {

using TInfo14 = ContactPage;  // the account's contact page: two names, "about me" and eleven contacts
using TKexGame = GameResults;
using TKexTop10 = RatingRow;

struct TKexUser {
  std::string Nick, Pw;
  std::string City, Country1 = "Russia", Country2 = "1-001";
  char Sex = 'M';
  std::string EMail, DateR = "00.00.0000", R01 = "xxx", R02 = "xxx", R03 = "xxx";
  int R04 = 0, R05 = 0, R06 = 0;  // R04: the Kexs balance
  std::string PwC;                // the password as KexUser.kex keeps it
  TInfo14 Info;
};

// 1 logged out, 2 logged in, 3 logged in and playing for the global rating.
enum class AccountState { LoggedOut = 1, LoggedIn = 2, Rated = 3 };

// The process-wide account: the state, the account, its results in this game as last read.
struct Account {
  AccountState State = AccountState::LoggedOut;
  TKexUser User;
  TKexGame Game;
  bool LoggedIn() const { return State != AccountState::LoggedOut; }
};

// Fills the account from the log-in reply's record.
void TakeLogIn(TKexUser& user, const AccountRecord& record);

// ---- KexUser.kex: three lines "Kex User File", the nick, PwC (CR LF line ends) ----

inline constexpr std::string_view kKexUserFileName = "KexUser.kex";
inline constexpr std::string_view kKexUserHeader = "Kex User File";
// The file is three short lines; anything longer is not ours.
inline constexpr std::size_t kKexUserFileLimit = 4096;

// The enciphered form of a password (hexadecimal digits), and back; nothing when the form is damaged.
std::string EncipherPassword(std::string_view password);
std::optional<std::string> DecipherPassword(std::string_view pwc);

struct KexUserFile {
  std::string Nick;
  std::string Password;  // deciphered, with " ", "#" and "$" turned into "-"
};
// Nothing when the first line is not "Kex User File", a line is missing or PwC does not decipher.
std::optional<KexUserFile> ReadKexUserFile(std::string_view text);
std::string WriteKexUserFile(std::string_view nick, std::string_view pwc);

}  // namespace tarvel::online
