#pragma once
// "My account": the online account of the club. Four pages behind a row of buttons:
//   account   nick, password ("Hide password"), city, country (continent and country with flags), sex and
//             e-mail, each entry with the mark of its grade and refusing the keys its rules forbid; the
//             registration date; "Create an account", "Login to account" / "Sign out", "Save" and
//             "Delete" of KexUser.kex, "Play global rating"; the own picture and the results panel; the
//             club size
//   top ten   the ten best rated players, the first one's picture and contact page
//   about me  the contact page editor
//   Kexs      the balance and the transfer to another member
// Opening reads the top ten, the club size and, when logged in, the results, the rating place, the own
// picture and contact page, all at once and without holding the window (online/account_refresh.h); each
// part fills as its answer comes, and a failed read shows "No Connect" in place of its values. The window
// closes in the account state it leaves; state 3 asks the caller for a rated game.
#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "online/account.h"
#include "online/account_refresh.h"
#include "online/http/service_client.h"
#include "windows/aux_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tarvel {

class TFormAccount : public AuxWindow {
 public:
  enum class Page { Account, TopTen, AboutMe, Kexs };

  TFormAccount(WindowContext& context, online::Account& account, online::ServiceClient& services,
               std::filesystem::path kexUserFile, QWidget* parent = nullptr);

  // Sends every read of what the window shows to the services; the window fills as the answers come.
  void Refresh();
  // Reads of the latest Refresh still awaited (tests wait for 0).
  int RefreshWaiting() const { return refresh_->Waiting(); }
  void ShowPage(Page page);

  // The handlers, as the clicks call them.
  void CreateAccount();
  void LogInOrOut();
  void SaveFile();
  void DeleteFile();
  void SaveContactPage();
  void Transfer();

  // A Yes/No question; a modal box unless replaced (tests answer it).
  std::function<bool(const QString&)> ask;
  // Called whenever the account state changes (the menu's star follows it).
  std::function<void()> stateChanged;

 private:
  QLineEdit* AccountEntry(const QRect& design, int maxLength, bool cyrillicKeys, const char* objectName);
  QLabel* Mark(const QRect& design, const char* objectName);
  void Regrade();
  void FillCountries(int continent, int index);
  void TakeEntries();
  void ShowAccount();
  void ShowResults(bool read, int place, bool placeRead);
  void ShowPicture(QLabel* label, const std::string& nick);
  void ShowTopTen(const online::Read<online::RatingTopTen>& top);
  void SetState(online::AccountState state);
  void AfterLogIn();
  void showEvent(QShowEvent* event) override;
  QString NoConnect() const { return Context().Own(WindowText::NoConnect); }
  template <typename T>
  T* OnPage(Page page, T* widget) {
    pages_[static_cast<int>(page)].push_back(widget);
    return widget;
  }

  online::Account& account_;
  online::ServiceClient& services_;
  std::filesystem::path file_;
  std::unique_ptr<online::AccountRefresh> refresh_;
  int refreshRound_ = 0;  // pictures of an older refresh are not shown

  Page page_ = Page::Account;
  std::array<std::vector<QWidget*>, 4> pages_;
  std::array<TKexCardsButton*, 4> pageButtons_{};
  QLabel* stateLine_ = nullptr;
  QLabel* message_ = nullptr;

  QLineEdit *nick_ = nullptr, *password_ = nullptr, *city_ = nullptr, *email_ = nullptr;
  QLabel *nickMark_ = nullptr, *passwordMark_ = nullptr, *cityMark_ = nullptr, *emailMark_ = nullptr;
  QCheckBox *hidePassword_ = nullptr, *playRated_ = nullptr;
  QComboBox *continent_ = nullptr, *country_ = nullptr, *sex_ = nullptr;
  QLabel* registration_ = nullptr;
  TKexCardsButton *create_ = nullptr, *logIn_ = nullptr, *save_ = nullptr, *delete_ = nullptr;
  QLabel* ownPicture_ = nullptr;
  std::array<QLabel*, 7> results_{};
  QLabel* clubSize_ = nullptr;

  std::array<std::array<QLabel*, 5>, 11> topRows_{};  // rows 1-10: place, nick, city, country, rating
  QLabel* firstPicture_ = nullptr;
  QLabel* firstPage_ = nullptr;

  std::array<QLineEdit*, 14> contact_{};  // in the order the contact page travels
  TKexCardsButton* saveContact_ = nullptr;

  QLabel* balance_ = nullptr;
  QSpinBox* amount_ = nullptr;
  QLineEdit* recipient_ = nullptr;
  TKexCardsButton* transfer_ = nullptr;
};

}  // namespace tarvel
