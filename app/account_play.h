#pragma once
// The online account of this run, owned by the main window: the account state and the services client
// every online window shares, the log-in remembered in KexUser.kex (in the parent of the program
// directory), and the two ends of a rated game: the advance charge before it, the settlement after it.
#include <filesystem>
#include <functional>
#include <optional>

#include "online/account.h"
#include "online/account_requests.h"
#include "online/http/service_client.h"
#include "settings/options.h"

namespace tarvel {

class AccountPlay {
 public:
  AccountPlay(const Options& options, const std::filesystem::path& programDir);

  online::Account& Account() { return account_; }
  online::ServiceClient& Services() { return services_; }
  const std::filesystem::path& KexUserFile() const { return file_; }

  // At start: when KexUser.kex holds an account that logs in, the account is filled and the state is 2.
  bool LogInFromFile();

  // Before a rated game: the results are read and charged in advance (up to three tries). False: the
  // state falls back to 1 and no game may start.
  bool Charge(const online::RatedGameHooks& hooks);
  // After it: the settlement of the game's score p and the cycle score b, asking whether to repeat while
  // it fails. True when the services took it.
  bool Settle(int p, int b, const std::function<bool()>& askRepeat);

  // The values of the menu's statistics display that come from the account service: mode 6 the balance of
  // the logged-in account, mode 7 the club's size. Nothing for other modes or when the request failed.
  std::optional<std::string> StatsValue(int mode);

 private:
  online::Account account_;
  online::ServiceClient services_;
  std::filesystem::path file_;
};

}  // namespace tarvel
