#pragma once
// What tarvel-services keeps, as the request logic sees it: plain values in, plain values out. Texts
// are Windows-1251, as on the wire. An implementation that cannot reach its database throws
// StorageFailure; the request is then answered as failed and nothing is half written.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "online/replies.h"

namespace tarvel::services {

struct StorageFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Account {
  std::string Nick, PasswordHash, City, Country1, Country2;
  char Sex = 'M';
  std::string EMail, DateR, R01 = "xxx", R02 = "xxx", R03 = "xxx";
  int Balance = 0, R05 = 0, R06 = 0;
};

struct RatingEntry {
  std::string Nick, City, Country1, Country2;
  char Sex = 'M';
  double Rating = 0;
};

enum class TransferOutcome { Done, NoPayer, NoRecipient, NotEnough };

class Storage {
 public:
  virtual ~Storage() = default;

  // False when an account of that nick (in any letter case) exists.
  virtual bool CreateAccount(const Account& account) = 0;
  virtual std::optional<Account> FindAccount(std::string_view nick) = 0;
  virtual int CountAccounts() = 0;

  // The results of `nick` in the game `key`; nothing when never saved.
  virtual std::optional<online::GameResults> Results(std::string_view nick, std::string_view key) = 0;
  virtual void SaveResults(std::string_view nick, std::string_view key,
                           const online::GameResults& results) = 0;
  // 1 + the number of accounts of game `key` whose rating is above `rating`.
  virtual int RatingPlace(std::string_view key, double rating) = 0;
  // The best ratings of game `key`, highest first (ties by nick).
  virtual std::vector<RatingEntry> RatingTop(std::string_view key, int count) = 0;

  // The page of an existing account (empty fields when never saved); nothing when there is no account.
  virtual std::optional<online::ContactPage> ReadContactPage(std::string_view nick) = 0;
  virtual void SaveContactPage(std::string_view nick, const online::ContactPage& page) = 0;

  // Moves `amount` (> 0) from one account to another in one transaction.
  virtual TransferOutcome Transfer(std::string_view from, std::string_view to, int amount) = 0;
};

}  // namespace tarvel::services
