#pragma once
// "Passport": how the player appears in the world records and the chat: nick, continent and country (with
// their flags), city and sex. Latin and Cyrillic letters are allowed in the nick and the city; the window
// does not close while either is invalid. The options take each change at once.
#include "windows/aux_window.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvel {

class TFormPassport : public AuxWindow {
 public:
  explicit TFormPassport(WindowContext& context, QWidget* parent = nullptr);

  bool Valid() const;
  QLineEdit* NickEntry() const { return nick_; }
  QLineEdit* CityEntry() const { return city_; }
  QComboBox* Continents() const { return continent_; }
  QComboBox* Countries() const { return country_; }

  void done(int result) override;

  static constexpr int kClientWidth = 470;
  static constexpr int kClientHeight = 300;

 protected:
  void PaintContents(QPainter& p) override;

 private:
  void FillCountries(int continent);
  void Judge();

  QLineEdit* nick_ = nullptr;
  QLineEdit* city_ = nullptr;
  QComboBox* continent_ = nullptr;
  QComboBox* country_ = nullptr;
  QRadioButton* male_ = nullptr;
  QRadioButton* female_ = nullptr;
  TKexCardsButton* close_ = nullptr;
};

}  // namespace tarvel
