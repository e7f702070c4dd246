#pragma once
// The online account of this run, owned by the main window: the account state and the services client
// every online window shares, the log-in remembered in KexUser.kex (in the parent of the program
// directory), and the advance charge before a rated game (its settlement is part of the end of the
// series, online/series_close.h).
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

  // The values of the menu's statistics display that come from the account service: mode 6 the balance of
  // the logged-in account, mode 7 the club's size. Nothing for other modes or when the request failed.
  std::optional<std::string> StatsValue(int mode);

 private:
  online::Account account_;
  online::ServiceClient services_;
  std::filesystem::path file_;
};

}  // namespace tarvel
