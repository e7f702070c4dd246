/*
 * Holds one constant country table per continent and converts between a table position and the
 * five-character code an account stores: "C-NNN", the continent digit and a three-digit index.
 * CountriesOf picks a table by continent 1 to 6. CountryCodeOf builds a code from continent and
 * index, and ParseCountryCode takes one apart; both reject a position outside the chosen table.
 * ShortName gives the underscore-joined form of a country's English name. Because a code is only a
 * position, the order of each table is part of the stored data.
 */
#include "online/countries.h"

namespace tarvel::online {

namespace {

// Placed first in every table, so index 0 of any continent means the country is not known: "1-000"
// for Europe, "2-000" for Asia. Its two-letter code is empty, and its short name comes out as
// "Unknown".
constexpr Country kUnknown = {"Unknown", "Неизвестная", nullptr, ""};

// Europe, continent 1. Each entry holds the English name, the Russian name, a short name or
// nullptr, and a two-letter code. Index 1 is Russia, so CountryCodeOf(1, 1) gives "1-001", the
// default Country2 in TKexUser. New countries belong at the end of a table: inserting one in the
// middle moves every later index, so stored codes would then name other countries.
constexpr Country kEurope[] = {
    kUnknown,
    {"Russia", "Россия", nullptr, "ru"},
    {"Albania", "Албания", nullptr, "al"},
    {"Andorra", "Андорра", nullptr, "ad"},
    {"Austria", "Австрия", nullptr, "at"},
    {"Belarus", "Беларусь", nullptr, "by"},
    {"Belgium", "Бельгия", nullptr, "be"},
    {"Bosnia & Herzegovina", "Босния и Герцеговина", "Bosnia_Herz.", "ba"},
    {"Bulgaria", "Болгария", nullptr, "bg"},
    {"Croatia", "Хорватия", nullptr, "hr"},
    {"Czech Republic", "Чехия", nullptr, "cz"},
    {"Denmark", "Дания", nullptr, "dk"},
    {"Estonia", "Эстония", nullptr, "ee"},
    {"Faroe Islands", "Фарерские острова", nullptr, "fo"},
    {"Finland", "Финляндия", nullptr, "fi"},
    {"France", "Франция", nullptr, "fr"},
    {"Germany", "Германия", nullptr, "de"},
    {"Gibraltar", "Гибралтар", nullptr, "gi"},
    {"Greece", "Греция", nullptr, "gr"},
    {"Guernsey", "Гернси", nullptr, "gg"},
    {"Hungary", "Венгрия", nullptr, "hu"},
    {"Iceland", "Исландия", nullptr, "is"},
    {"Ireland", "Ирландия", nullptr, "ie"},
    {"Isle of Man", "Остров Мэн", nullptr, "im"},
    {"Italy", "Италия", nullptr, "it"},
    {"Jersey", "Джерси", nullptr, "je"},
    {"Latvia", "Латвия", nullptr, "lv"},
    {"Liechtenstein", "Лихтенштейн", nullptr, "li"},
    {"Lithuania", "Литва", nullptr, "lt"},
    {"Luxembourg", "Люксембург", nullptr, "lu"},
    {"Macedonia", "Македония", nullptr, "mk"},
    {"Malta", "Мальта", nullptr, "mt"},
    {"Moldova", "Молдова", nullptr, "md"},
    {"Monaco", "Монако", nullptr, "mc"},
    {"Netherlands", "Нидерланды", nullptr, "nl"},
    {"Norway", "Норвегия", nullptr, "no"},
    {"Poland", "Польша", nullptr, "pl"},
    {"Portugal", "Португалия", nullptr, "pt"},
    {"Romania", "Румыния", nullptr, "ro"},
    {"San Marino", "Сан-Марино", nullptr, "sm"},
    {"Serbia-Montenegro", "Сербия и Черногория", "Serbia-Mont.", "cs"},
    {"Slovakia", "Словакия", nullptr, "sk"},
    {"Slovenia", "Словения", nullptr, "si"},
    {"Spain", "Испания", nullptr, "es"},
    {"Sweden", "Швеция", nullptr, "se"},
    {"Switzerland", "Швейцария", nullptr, "ch"},
    {"Ukraine", "Украина", nullptr, "ua"},
    {"Vatican City", "Ватикан", nullptr, "va"},
    {"United Kingdom", "Великобритания", nullptr, "gb"},
};

// Asia, continent 2. As in every table, the position fixes the code, so Afghanistan at index 1 is
// "2-001" and Armenia is "2-002".
constexpr Country kAsia[] = {
    kUnknown,
    {"Afghanistan", "Афганистан", nullptr, "af"},
    {"Armenia", "Армения", nullptr, "am"},
    {"Azerbaijan", "Азербайджан", nullptr, "az"},
    {"Bahrain", "Бахрейн", nullptr, "bh"},
    {"Bangladesh", "Бангладеш", nullptr, "bd"},
    {"Bhutan", "Бутан", nullptr, "bt"},
    {"British Indian Ocean Territory", "Британская территория в Индийском океане", "B.I.O.T.", "io"},
    {"Brunei", "Бруней", nullptr, "bn"},
    {"Cambodia", "Камбоджа", nullptr, "kh"},
    {"China", "Китай", nullptr, "cn"},
    {"Cyprus", "Кипр", nullptr, "cy"},
    {"East Timor", "Восточный Тимор", nullptr, "tl"},
    {"Georgia", "Грузия", nullptr, "ge"},
    {"Hong Kong", "Гонконг", nullptr, "hk"},
    {"India", "Индия", nullptr, "in"},
    {"Indonesia", "Индонезия", nullptr, "id"},
    {"Iran", "Иран", nullptr, "ir"},
    {"Iraq", "Ирак", nullptr, "iq"},
    {"Israel", "Израиль", nullptr, "il"},
    {"Japan", "Япония", nullptr, "jp"},
    {"Jordan", "Иордания", nullptr, "jo"},
    {"Kazakhstan", "Казахстан", nullptr, "kz"},
    {"Kuwait", "Кувейт", nullptr, "kw"},
    {"Kyrgyzstan", "Киргизия", nullptr, "kg"},
    {"Laos", "Лаос", nullptr, "la"},
    {"Lebanon", "Ливан", nullptr, "lb"},
    {"Macau", "Макао", nullptr, "mo"},
    {"Malaysia", "Малайзия", nullptr, "my"},
    {"Maledives", "Мальдивы", nullptr, "mv"},
    {"Mongolia", "Монголия", nullptr, "mn"},
    {"Myanmar", "Мьянма", nullptr, "mm"},
    {"Nepal", "Непал", nullptr, "np"},
    {"North Korea", "Северная Корея", nullptr, "kp"},
    {"Oman", "Оман", nullptr, "om"},
    {"Pakistan", "Пакистан", nullptr, "pk"},
    {"Philippines", "Филиппины", nullptr, "ph"},
    {"Qatar", "Катар", nullptr, "qa"},
    {"Saudi Arabia", "Саудовская Аравия", nullptr, "sa"},
    {"Singapore", "Сингапур", nullptr, "sg"},
    {"South Korea", "Южная Корея", nullptr, "kr"},
    {"Sri-Lanka", "Шри-Ланка", nullptr, "lk"},
    {"Syria", "Сирия", nullptr, "sy"},
    {"Taiwan", "Тайвань", nullptr, "tw"},
    {"Tajikistan", "Таджикистан", nullptr, "tj"},
    {"Thailand", "Таиланд", nullptr, "th"},
    {"Turkey", "Турция", nullptr, "tr"},
    {"Turkmenistan", "Туркменистан", nullptr, "tm"},
    {"United Arab Emirates", "Объединённые Арабские Эмираты", "UAE", "ae"},
    {"Uzbekistan", "Узбекистан", nullptr, "uz"},
    {"Vietnam", "Вьетнам", nullptr, "vn"},
    {"Yemen", "Йемен", nullptr, "ye"},
};

// North America, continent 3. Long names carry a short name of their own, such as "BVI"; entries
// with nullptr get theirs from ShortName, so "Costa Rica" is stored as "Costa_Rica".
constexpr Country kNorthAmerica[] = {
    kUnknown,
    {"Anguilla", "Ангилья", nullptr, "ai"},
    {"Antigua and Barbuda", "Антигуа и Барбуда", "Antigua-Barbuda", "ag"},
    {"Aruba", "Аруба", nullptr, "aw"},
    {"Bahamas", "Багамы", nullptr, "bs"},
    {"Barbados", "Барбадос", nullptr, "bb"},
    {"Belize", "Белиз", nullptr, "bz"},
    {"Bermuda", "Бермуды", nullptr, "bm"},
    {"British Virgin Islands", "Британские Виргинские острова", "BVI", "vg"},
    {"Canada", "Канада", nullptr, "ca"},
    {"Cayman Islands", "Каймановы острова", nullptr, "ky"},
    {"Costa Rica", "Коста-Рика", nullptr, "cr"},
    {"Cuba", "Куба", nullptr, "cu"},
    {"Dominica", "Доминика", nullptr, "dm"},
    {"Dominican Republic", "Доминиканская Республика", "Dominican_Rep.", "do"},
    {"El Salvador", "Сальвадор", nullptr, "sv"},
    {"Greenland", "Гренландия", nullptr, "gl"},
    {"Grenada", "Гренада", nullptr, "gd"},
    {"Guatemala", "Гватемала", nullptr, "gt"},
    {"Haiti", "Гаити", nullptr, "ht"},
    {"Honduras", "Гондурас", nullptr, "hn"},
    {"Jamaica", "Ямайка", nullptr, "jm"},
    {"Martinique", "Мартиника", nullptr, "mq"},
    {"Mexico", "Мексика", nullptr, "mx"},
    {"Montserrat", "Монтсеррат", nullptr, "ms"},
    {"Nicaragua", "Никарагуа", nullptr, "ni"},
    {"Panama", "Панама", nullptr, "pa"},
    {"Puerto Rico", "Пуэрто-Рико", nullptr, "pr"},
    {"Saint Kitts and Nevis", "Сент-Китс и Невис", "Saint_Kitts_N.", "kn"},
    {"Saint Lucia", "Сент-Люсия", nullptr, "lc"},
    {"Saint Pierre and Miquelon", "Сен-Пьер и Микелон", "Saint_Pierre_M.", "pm"},
    {"Saint Vincent and the Grenadines", "Сент-Винсент и Гренадины", "S.V._Grenadines", "vc"},
    {"Trinidad and Tobago", "Тринидад и Тобаго", "Trinidad_Tobago", "tt"},
    {"Turks and Caicos Islands", "Теркс и Кайкос", "Turks_Caicos_I.", "tc"},
    {"USA", "США", nullptr, "us"},
    {"Virgin Islands", "Виргинские острова", nullptr, "vi"},
};

// South America, continent 4. The English names are kept exactly as written here, because
// ShortName derives the stored form from them.
constexpr Country kSouthAmerica[] = {
    kUnknown,
    {"Argentina", "Аргентина", nullptr, "ar"},
    {"Bolivia", "Боливия", nullptr, "bo"},
    {"Brazil", "Бразилия", nullptr, "br"},
    {"Chile", "Чили", nullptr, "cl"},
    {"Colombia", "Колумбия", nullptr, "co"},
    {"Equador", "Эквадор", nullptr, "ec"},
    {"Falkland Islands", "Фолклендские острова", "Falkland_Isl.", "fk"},
    {"Guyana", "Гайана", nullptr, "gy"},
    {"Paraquay", "Парагвай", nullptr, "py"},
    {"Peru", "Перу", nullptr, "pe"},
    {"South Georgia", "Южная Георгия", nullptr, "gs"},
    {"Suriname", "Суринам", nullptr, "sr"},
    {"Uruquay", "Уругвай", nullptr, "uy"},
    {"Venezuela", "Венесуэла", nullptr, "ve"},
};

// Oceania, continent 5. "New Zealand" has no short name and is stored as "New_Zealand", while
// "French Polynesia" uses its own "Fr._Polynesia".
constexpr Country kOceania[] = {
    kUnknown,
    {"American Samoa", "Американское Самоа", nullptr, "as"},
    {"Australia", "Австралия", nullptr, "au"},
    {"Cook Islands", "Острова Кука", nullptr, "ck"},
    {"Fiji", "Фиджи", nullptr, "fj"},
    {"French Polynesia", "Французская Полинезия", "Fr._Polynesia", "pf"},
    {"Guam", "Гуам", nullptr, "gu"},
    {"Kiribati", "Кирибати", nullptr, "ki"},
    {"Marshall Islands", "Маршалловы Острова", "Marshall_Isl.", "mh"},
    {"Micronesia", "Микронезия", nullptr, "fm"},
    {"Nauru", "Науру", nullptr, "nr"},
    {"New Zealand", "Новая Зеландия", nullptr, "nz"},
    {"Niue", "Ниуэ", nullptr, "nu"},
    {"Norfolk Island", "Остров Норфолк", nullptr, "nf"},
    {"Northern Mariana Islands", "Северные Марианские острова", "N._Mariana_Isl.", "mp"},
    {"Palau", "Палау", nullptr, "pw"},
    {"Papua New Guinea", "Папуа — Новая Гвинея", "Papua_New_G.", "pg"},
    {"Pitcairn Islands", "Острова Питкэрн", "Pitcairn_Isl.", "pn"},
    {"Samoa", "Самоа", nullptr, "ws"},
    {"Solomon Islands", "Соломоновы Острова", nullptr, "sb"},
    {"Tonga", "Тонга", nullptr, "to"},
    {"Tuvalu", "Тувалу", nullptr, "tv"},
    {"Vanuatu", "Вануату", nullptr, "vu"},
    {"Wallis and Futuna", "Уоллис и Футуна", "Wallis-Futuna", "wf"},
};

// The Republic of the Congo keeps a short name of its own like every other entry, so that an account
// from there never stores an empty country.
constexpr Country kAfrica[] = {
    kUnknown,
    {"Algeria", "Алжир", nullptr, "dz"},
    {"Angola", "Ангола", nullptr, "ao"},
    {"Benin", "Бенин", nullptr, "bj"},
    {"Botswana", "Ботсвана", nullptr, "bw"},
    {"Burkina Faso", "Буркина-Фасо", nullptr, "bf"},
    {"Burundi", "Бурунди", nullptr, "bi"},
    {"Cameroon", "Камерун", nullptr, "cm"},
    {"Cape Verde", "Кабо-Верде", nullptr, "cv"},
    {"Central African Republic", "Центральноафриканская Республика", "CAR", "cf"},
    {"Chad", "Чад", nullptr, "td"},
    {"Comoros", "Коморы", nullptr, "km"},
    {"Congo Republic", "Республика Конго", "Congo_Rep.", "cg"},
    {"Congo Democratic Republic", "Демократическая Республика Конго", "Congo_DR", "cd"},
    {"Djibouti", "Джибути", nullptr, "dj"},
    {"Egypt", "Египет", nullptr, "eg"},
    {"Equatorial Guinea", "Экваториальная Гвинея", "Eq._Guinea", "gq"},
    {"Eritrea", "Эритрея", nullptr, "er"},
    {"Ethiopia", "Эфиопия", nullptr, "et"},
    {"Gabon", "Габон", nullptr, "ga"},
    {"Gambia", "Гамбия", nullptr, "gm"},
    {"Ghana", "Гана", nullptr, "gh"},
    {"Guinea", "Гвинея", nullptr, "gn"},
    {"Guinea-Bissau", "Гвинея-Бисау", nullptr, "gw"},
    {"Ivory Coast (Cote Divoire)", "Кот-д’Ивуар", "Cote_Divoire", "ci"},
    {"Kenya", "Кения", nullptr, "ke"},
    {"Lesotho", "Лесото", nullptr, "ls"},
    {"Liberia", "Либерия", nullptr, "lr"},
    {"Libya", "Ливия", nullptr, "ly"},
    {"Madagascar", "Мадагаскар", nullptr, "mg"},
    {"Malawi", "Малави", nullptr, "mw"},
    {"Mali", "Мали", nullptr, "ml"},
    {"Mauretania", "Мавритания", nullptr, "mr"},
    {"Mauritius", "Маврикий", nullptr, "mu"},
    {"Morocco", "Марокко", nullptr, "ma"},
    {"Mozambique", "Мозамбик", nullptr, "mz"},
    {"Namibia", "Намибия", nullptr, "na"},
    {"Niger", "Нигер", nullptr, "ne"},
    {"Nigeria", "Нигерия", nullptr, "ng"},
    {"Rwanda", "Руанда", nullptr, "rw"},
    {"Saint Helena", "Остров Святой Елены", nullptr, "sh"},
    {"Sao Tome and Principe", "Сан-Томе и Принсипи", "Sao_Tome_Pr.", "st"},
    {"Senegal", "Сенегал", nullptr, "sn"},
    {"Seychelles", "Сейшельские Острова", nullptr, "sc"},
    {"Sierra Leone", "Сьерра-Леоне", nullptr, "sl"},
    {"Somalia", "Сомали", nullptr, "so"},
    {"South Africa", "Южно-Африканская Республика", nullptr, "za"},
    {"Sudan", "Судан", nullptr, "sd"},
    {"Swaziland", "Свазиленд", nullptr, "sz"},
    {"Tanzania", "Танзания", nullptr, "tz"},
    {"Togo", "Того", nullptr, "tg"},
    {"Tunisia", "Тунис", nullptr, "tn"},
    {"Uganda", "Уганда", nullptr, "ug"},
    {"Zambia", "Замбия", nullptr, "zm"},
    {"Zimbabwe", "Зимбабве", nullptr, "zw"},
};

}  // namespace

// The continent numbers follow the order of the tables above. Any other number, including 0 and 7,
// yields an empty span, which both code functions treat as having no valid index.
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

// Returns the entry's own short name when it has one. Otherwise it takes the English name and
// turns each space into '_', changing no other character: "Guinea-Bissau" stays as it is, and
// "Saint Helena" becomes "Saint_Helena".
std::string ShortName(const Country& country) {
  if (country.Short != nullptr) return country.Short;
  // Copied into a string so the constant table text is left untouched while spaces are replaced.
  std::string name = country.English;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

// Example: continent 6 and index 12 (Congo Republic) give "6-", then '0', '1' and '2', that is
// "6-012". Every table here holds fewer than 100 entries, so the hundreds digit is 0 for each
// valid pair.
std::string CountryCodeOf(int continent, int index) {
  const std::span<const Country> list = CountriesOf(continent);
  // A negative index, an index past the table's end, or a continent with no table (an empty span)
  // gives an empty string.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  std::string code = std::to_string(continent) + "-";
  code += static_cast<char>('0' + index / 100);
  code += static_cast<char>('0' + index / 10 % 10);
  code += static_cast<char>('0' + index % 10);
  return code;
}

std::optional<CountryPlace> ParseCountryCode(std::string_view code) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Needs exactly five characters: a digit, '-', then three digits; "6-12" and "6:012" fail here.
  if (code.size() != 5 || code[1] != '-' || !digit(code[0]) || !digit(code[2]) || !digit(code[3]) ||
      !digit(code[4]))
    return std::nullopt;
  const int continent = code[0] - '0';
  // Example: "6-012" gives index 0·100 + 1·10 + 2 = 12.
  const int index = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
  // Continent digits 0, 7, 8 and 9 have no table, and a code such as "1-999" lies past Europe's
  // end; both give nothing. So a code that parses always names an existing entry, and
  // CountryCodeOf of the result gives the same code back.
  if (CountriesOf(continent).empty() || static_cast<std::size_t>(index) >= CountriesOf(continent).size())
    return std::nullopt;
  return CountryPlace{continent, index};
}

}  // namespace tarvel::online
