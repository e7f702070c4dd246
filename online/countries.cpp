#include "online/countries.h"

namespace tarvel::online {

namespace {

constexpr Country kUnknown = {"Unknown", "Неизвестная", nullptr};

constexpr Country kEurope[] = {
    kUnknown,
    {"Russia", "Россия", nullptr},
    {"Albania", "Албания", nullptr},
    {"Andorra", "Андорра", nullptr},
    {"Austria", "Австрия", nullptr},
    {"Belarus", "Беларусь", nullptr},
    {"Belgium", "Бельгия", nullptr},
    {"Bosnia & Herzegovina", "Босния и Герцеговина", "Bosnia_Herz."},
    {"Bulgaria", "Болгария", nullptr},
    {"Croatia", "Хорватия", nullptr},
    {"Czech Republic", "Чехия", nullptr},
    {"Denmark", "Дания", nullptr},
    {"Estonia", "Эстония", nullptr},
    {"Faroe Islands", "Фарерские острова", nullptr},
    {"Finland", "Финляндия", nullptr},
    {"France", "Франция", nullptr},
    {"Germany", "Германия", nullptr},
    {"Gibraltar", "Гибралтар", nullptr},
    {"Greece", "Греция", nullptr},
    {"Guernsey", "Гернси", nullptr},
    {"Hungary", "Венгрия", nullptr},
    {"Iceland", "Исландия", nullptr},
    {"Ireland", "Ирландия", nullptr},
    {"Isle of Man", "Остров Мэн", nullptr},
    {"Italy", "Италия", nullptr},
    {"Jersey", "Джерси", nullptr},
    {"Latvia", "Латвия", nullptr},
    {"Liechtenstein", "Лихтенштейн", nullptr},
    {"Lithuania", "Литва", nullptr},
    {"Luxembourg", "Люксембург", nullptr},
    {"Macedonia", "Македония", nullptr},
    {"Malta", "Мальта", nullptr},
    {"Moldova", "Молдова", nullptr},
    {"Monaco", "Монако", nullptr},
    {"Netherlands", "Нидерланды", nullptr},
    {"Norway", "Норвегия", nullptr},
    {"Poland", "Польша", nullptr},
    {"Portugal", "Португалия", nullptr},
    {"Romania", "Румыния", nullptr},
    {"San Marino", "Сан-Марино", nullptr},
    {"Serbia-Montenegro", "Сербия и Черногория", "Serbia-Mont."},
    {"Slovakia", "Словакия", nullptr},
    {"Slovenia", "Словения", nullptr},
    {"Spain", "Испания", nullptr},
    {"Sweden", "Швеция", nullptr},
    {"Switzerland", "Швейцария", nullptr},
    {"Ukraine", "Украина", nullptr},
    {"Vatican City", "Ватикан", nullptr},
    {"United Kingdom", "Великобритания", nullptr},
};

constexpr Country kAsia[] = {
    kUnknown,
    {"Afghanistan", "Афганистан", nullptr},
    {"Armenia", "Армения", nullptr},
    {"Azerbaijan", "Азербайджан", nullptr},
    {"Bahrain", "Бахрейн", nullptr},
    {"Bangladesh", "Бангладеш", nullptr},
    {"Bhutan", "Бутан", nullptr},
    {"British Indian Ocean Territory", "Британская территория в Индийском океане", "B.I.O.T."},
    {"Brunei", "Бруней", nullptr},
    {"Cambodia", "Камбоджа", nullptr},
    {"China", "Китай", nullptr},
    {"Cyprus", "Кипр", nullptr},
    {"East Timor", "Восточный Тимор", nullptr},
    {"Georgia", "Грузия", nullptr},
    {"Hong Kong", "Гонконг", nullptr},
    {"India", "Индия", nullptr},
    {"Indonesia", "Индонезия", nullptr},
    {"Iran", "Иран", nullptr},
    {"Iraq", "Ирак", nullptr},
    {"Israel", "Израиль", nullptr},
    {"Japan", "Япония", nullptr},
    {"Jordan", "Иордания", nullptr},
    {"Kazakhstan", "Казахстан", nullptr},
    {"Kuwait", "Кувейт", nullptr},
    {"Kyrgyzstan", "Киргизия", nullptr},
    {"Laos", "Лаос", nullptr},
    {"Lebanon", "Ливан", nullptr},
    {"Macau", "Макао", nullptr},
    {"Malaysia", "Малайзия", nullptr},
    {"Maledives", "Мальдивы", nullptr},
    {"Mongolia", "Монголия", nullptr},
    {"Myanmar", "Мьянма", nullptr},
    {"Nepal", "Непал", nullptr},
    {"North Korea", "Северная Корея", nullptr},
    {"Oman", "Оман", nullptr},
    {"Pakistan", "Пакистан", nullptr},
    {"Philippines", "Филиппины", nullptr},
    {"Qatar", "Катар", nullptr},
    {"Saudi Arabia", "Саудовская Аравия", nullptr},
    {"Singapore", "Сингапур", nullptr},
    {"South Korea", "Южная Корея", nullptr},
    {"Sri-Lanka", "Шри-Ланка", nullptr},
    {"Syria", "Сирия", nullptr},
    {"Taiwan", "Тайвань", nullptr},
    {"Tajikistan", "Таджикистан", nullptr},
    {"Thailand", "Таиланд", nullptr},
    {"Turkey", "Турция", nullptr},
    {"Turkmenistan", "Туркменистан", nullptr},
    {"United Arab Emirates", "Объединённые Арабские Эмираты", "UAE"},
    {"Uzbekistan", "Узбекистан", nullptr},
    {"Vietnam", "Вьетнам", nullptr},
    {"Yemen", "Йемен", nullptr},
};

constexpr Country kNorthAmerica[] = {
    kUnknown,
    {"Anguilla", "Ангилья", nullptr},
    {"Antigua and Barbuda", "Антигуа и Барбуда", "Antigua-Barbuda"},
    {"Aruba", "Аруба", nullptr},
    {"Bahamas", "Багамы", nullptr},
    {"Barbados", "Барбадос", nullptr},
    {"Belize", "Белиз", nullptr},
    {"Bermuda", "Бермуды", nullptr},
    {"British Virgin Islands", "Британские Виргинские острова", "BVI"},
    {"Canada", "Канада", nullptr},
    {"Cayman Islands", "Каймановы острова", nullptr},
    {"Costa Rica", "Коста-Рика", nullptr},
    {"Cuba", "Куба", nullptr},
    {"Dominica", "Доминика", nullptr},
    {"Dominican Republic", "Доминиканская Республика", "Dominican_Rep."},
    {"El Salvador", "Сальвадор", nullptr},
    {"Greenland", "Гренландия", nullptr},
    {"Grenada", "Гренада", nullptr},
    {"Guatemala", "Гватемала", nullptr},
    {"Haiti", "Гаити", nullptr},
    {"Honduras", "Гондурас", nullptr},
    {"Jamaica", "Ямайка", nullptr},
    {"Martinique", "Мартиника", nullptr},
    {"Mexico", "Мексика", nullptr},
    {"Montserrat", "Монтсеррат", nullptr},
    {"Nicaragua", "Никарагуа", nullptr},
    {"Panama", "Панама", nullptr},
    {"Puerto Rico", "Пуэрто-Рико", nullptr},
    {"Saint Kitts and Nevis", "Сент-Китс и Невис", "Saint_Kitts_N."},
    {"Saint Lucia", "Сент-Люсия", nullptr},
    {"Saint Pierre and Miquelon", "Сен-Пьер и Микелон", "Saint_Pierre_M."},
    {"Saint Vincent and the Grenadines", "Сент-Винсент и Гренадины", "S.V._Grenadines"},
    {"Trinidad and Tobago", "Тринидад и Тобаго", "Trinidad_Tobago"},
    {"Turks and Caicos Islands", "Теркс и Кайкос", "Turks_Caicos_I."},
    {"USA", "США", nullptr},
    {"Virgin Islands", "Виргинские острова", nullptr},
};

constexpr Country kSouthAmerica[] = {
    kUnknown,
    {"Argentina", "Аргентина", nullptr},
    {"Bolivia", "Боливия", nullptr},
    {"Brazil", "Бразилия", nullptr},
    {"Chile", "Чили", nullptr},
    {"Colombia", "Колумбия", nullptr},
    {"Equador", "Эквадор", nullptr},
    {"Falkland Islands", "Фолклендские острова", "Falkland_Isl."},
    {"Guyana", "Гайана", nullptr},
    {"Paraquay", "Парагвай", nullptr},
    {"Peru", "Перу", nullptr},
    {"South Georgia", "Южная Георгия", nullptr},
    {"Suriname", "Суринам", nullptr},
    {"Uruquay", "Уругвай", nullptr},
    {"Venezuela", "Венесуэла", nullptr},
};

constexpr Country kOceania[] = {
    kUnknown,
    {"American Samoa", "Американское Самоа", nullptr},
    {"Australia", "Австралия", nullptr},
    {"Cook Islands", "Острова Кука", nullptr},
    {"Fiji", "Фиджи", nullptr},
    {"French Polynesia", "Французская Полинезия", "Fr._Polynesia"},
    {"Guam", "Гуам", nullptr},
    {"Kiribati", "Кирибати", nullptr},
    {"Marshall Islands", "Маршалловы Острова", "Marshall_Isl."},
    {"Micronesia", "Микронезия", nullptr},
    {"Nauru", "Науру", nullptr},
    {"New Zealand", "Новая Зеландия", nullptr},
    {"Niue", "Ниуэ", nullptr},
    {"Norfolk Island", "Остров Норфолк", nullptr},
    {"Northern Mariana Islands", "Северные Марианские острова", "N._Mariana_Isl."},
    {"Palau", "Палау", nullptr},
    {"Papua New Guinea", "Папуа — Новая Гвинея", "Papua_New_G."},
    {"Pitcairn Islands", "Острова Питкэрн", "Pitcairn_Isl."},
    {"Samoa", "Самоа", nullptr},
    {"Solomon Islands", "Соломоновы Острова", nullptr},
    {"Tonga", "Тонга", nullptr},
    {"Tuvalu", "Тувалу", nullptr},
    {"Vanuatu", "Вануату", nullptr},
    {"Wallis and Futuna", "Уоллис и Футуна", "Wallis-Futuna"},
};

// The Republic of the Congo keeps a short name of its own like every other entry, so that an account
// from there never stores an empty country.
constexpr Country kAfrica[] = {
    kUnknown,
    {"Algeria", "Алжир", nullptr},
    {"Angola", "Ангола", nullptr},
    {"Benin", "Бенин", nullptr},
    {"Botswana", "Ботсвана", nullptr},
    {"Burkina Faso", "Буркина-Фасо", nullptr},
    {"Burundi", "Бурунди", nullptr},
    {"Cameroon", "Камерун", nullptr},
    {"Cape Verde", "Кабо-Верде", nullptr},
    {"Central African Republic", "Центральноафриканская Республика", "CAR"},
    {"Chad", "Чад", nullptr},
    {"Comoros", "Коморы", nullptr},
    {"Congo Republic", "Республика Конго", "Congo_Rep."},
    {"Congo Democratic Republic", "Демократическая Республика Конго", "Congo_DR"},
    {"Djibouti", "Джибути", nullptr},
    {"Egypt", "Египет", nullptr},
    {"Equatorial Guinea", "Экваториальная Гвинея", "Eq._Guinea"},
    {"Eritrea", "Эритрея", nullptr},
    {"Ethiopia", "Эфиопия", nullptr},
    {"Gabon", "Габон", nullptr},
    {"Gambia", "Гамбия", nullptr},
    {"Ghana", "Гана", nullptr},
    {"Guinea", "Гвинея", nullptr},
    {"Guinea-Bissau", "Гвинея-Бисау", nullptr},
    {"Ivory Coast (Cote Divoire)", "Кот-д’Ивуар", "Cote_Divoire"},
    {"Kenya", "Кения", nullptr},
    {"Lesotho", "Лесото", nullptr},
    {"Liberia", "Либерия", nullptr},
    {"Libya", "Ливия", nullptr},
    {"Madagascar", "Мадагаскар", nullptr},
    {"Malawi", "Малави", nullptr},
    {"Mali", "Мали", nullptr},
    {"Mauretania", "Мавритания", nullptr},
    {"Mauritius", "Маврикий", nullptr},
    {"Morocco", "Марокко", nullptr},
    {"Mozambique", "Мозамбик", nullptr},
    {"Namibia", "Намибия", nullptr},
    {"Niger", "Нигер", nullptr},
    {"Nigeria", "Нигерия", nullptr},
    {"Rwanda", "Руанда", nullptr},
    {"Saint Helena", "Остров Святой Елены", nullptr},
    {"Sao Tome and Principe", "Сан-Томе и Принсипи", "Sao_Tome_Pr."},
    {"Senegal", "Сенегал", nullptr},
    {"Seychelles", "Сейшельские Острова", nullptr},
    {"Sierra Leone", "Сьерра-Леоне", nullptr},
    {"Somalia", "Сомали", nullptr},
    {"South Africa", "Южно-Африканская Республика", nullptr},
    {"Sudan", "Судан", nullptr},
    {"Swaziland", "Свазиленд", nullptr},
    {"Tanzania", "Танзания", nullptr},
    {"Togo", "Того", nullptr},
    {"Tunisia", "Тунис", nullptr},
    {"Uganda", "Уганда", nullptr},
    {"Zambia", "Замбия", nullptr},
    {"Zimbabwe", "Зимбабве", nullptr},
};

}  // namespace

std::span<const Country> CountriesOf(int continent) {
  switch (continent) {
    case 1:
      return kEurope;
    case 2:
      return kAsia;
    case 3:
      return kNorthAmerica;
    case 4:
      return kSouthAmerica;
    case 5:
      return kOceania;
    case 6:
      return kAfrica;
    default:
      return {};
  }
}

std::string ShortName(const Country& country) {
  if (country.Short != nullptr) return country.Short;
  std::string name = country.English;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

std::string CountryCodeOf(int continent, int index) {
  const std::span<const Country> list = CountriesOf(continent);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  std::string code = std::to_string(continent) + "-";
  code += static_cast<char>('0' + index / 100);
  code += static_cast<char>('0' + index / 10 % 10);
  code += static_cast<char>('0' + index % 10);
  return code;
}

std::optional<CountryPlace> ParseCountryCode(std::string_view code) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (code.size() != 5 || code[1] != '-' || !digit(code[0]) || !digit(code[2]) || !digit(code[3]) ||
      !digit(code[4]))
    return std::nullopt;
  const int continent = code[0] - '0';
  const int index = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
  if (CountriesOf(continent).empty() || static_cast<std::size_t>(index) >= CountriesOf(continent).size())
    return std::nullopt;
  return CountryPlace{continent, index};
}

}  // namespace tarvel::online
