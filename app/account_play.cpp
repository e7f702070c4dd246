/*
 * Holds this run's account, the service client built from the options' addresses, and the path of
 * the remembered log-in file. Log-in from the file, the advance charge and the balance and
 * club-size reads all go through that one client and write into that one account, so every window
 * holding this object sees each change.
 */
#include "app/account_play.h"

#include "settings/file_bytes.h"

namespace tarvel {

AccountPlay::AccountPlay(const Options& options, const std::filesystem::path& programDir)
    : services_([&options](online::Service service) {
        // The three addresses the options keep; the tournament's lives beside the accounts.
        switch (service) {
          case online::Service::Records:
            return options.RecordsServiceUrl();
          case online::Service::Stats:
            return options.StatsServiceUrl();
          case online::Service::Accounts:
            return options.AccountServiceUrl();
          case online::Service::Tournament: {
            std::string url = options.AccountServiceUrl();
            const std::size_t slash = url.rfind('/');
            return slash == std::string::npos || slash < 8 ? std::string()
                                                           : url.substr(0, slash) + "/tournament";
          }
        }
        return std::string();
      }),
      file_(programDir.parent_path() / std::string(online::kKexUserFileName)) {}

// Each step must succeed before the next: read the file, parse it, then the log-in request. The
// account is written only after the server accepts, so any failure leaves it untouched.
bool AccountPlay::LogInFromFile() {
  const std::optional<std::string> text = ReadFileBytes(file_, online::kKexUserFileLimit);
  if (!text) return false;
  const std::optional<online::KexUserFile> saved = online::ReadKexUserFile(*text);
  if (!saved) return false;
  const online::Read<online::AccountRecord> in =
      online::RequestLogIn(services_, saved->Nick, saved->Password);
  if (!in.done) return false;
  online::TKexUser& u = account_.User;
  u.Nick = saved->Nick;
  u.Pw = saved->Password;
  // The enciphered copy is derived from the saved password before TakeLogIn fills in the rest from
  // the server's answer.
  u.PwC = online::EncipherPassword(u.Pw);
  online::TakeLogIn(u, in.value);
  account_.State = online::AccountState::LoggedIn;
  return true;
}

bool AccountPlay::Charge(const online::RatedGameHooks& hooks) {
  // The local copy keeps the results as they stood before the charge.
  if (const auto before = online::ChargeInAdvance(services_, account_.User, hooks)) {
    account_.Game = *before;
    return true;
  }
  account_.State = online::AccountState::LoggedOut;
  return false;
}

std::optional<std::string> AccountPlay::StatsValue(int mode) {
  online::Read<int> read;
  // Mode 6 while logged out, and any mode other than 6 or 7, sends no request, so the
  // default-constructed read decides the result.
  if (mode == 6 && account_.LoggedIn()) {
    read = online::RequestBalance(services_, account_.User.Nick);
    // A successful balance read is also stored in the account, so other views show the fresh
    // figure.
    if (read.done) account_.User.R04 = read.value;
  } else if (mode == 7) {
    read = online::RequestClubSize(services_);
  }
  if (!read.done) return std::nullopt;
  return std::to_string(read.value);
}

}  // namespace tarvel
