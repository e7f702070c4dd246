/*
 * Maps a month, zodiac sign, eastern animal, region code or language index to a fixed UTF-8 text
 * from constant tables. Each table has one row per language, and Column chooses the row, so every
 * row must sit at its language's index. Pick turns a 1-based number into an index within a row and
 * returns an empty view for any number outside 1-12. AnimalYearName shifts its 0-based animal by
 * one before calling Pick. RegionNote finds the code's position in kRegionCodes and uses that
 * position as the column in kRegionNotes. Every returned view points into string literals, so the
 * text stays valid for the whole run.
 */
#include "settings/calendar_texts.h"

#include <array>

#include "settings/text_table.h"

namespace tarvel {
namespace {

using Twelve = std::array<std::string_view, 12>;
using ByLanguage = std::array<Twelve, kLanguageCount>;

// Any index outside 0 to kLanguageCount-1 falls back to the kEnglish row, so no table lookup can
// read past its rows. For example, -1 and kLanguageCount both give kEnglish, while 3 stays 3.
int Column(int language) {
  return language >= 0 && language < kLanguageCount ? language : kEnglish;
}

// Rows are picked by position, so their order must match the language indices used by Column.
// Within a row, January is at index 0 because Pick subtracts one from the month.
constexpr ByLanguage kMonths = {{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
     "November", "December"},
    {"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября",
     "ноября", "декабря"},
    {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
     "novembre", "décembre"},
    {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
     "noviembre", "diciembre"},
    {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
    {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre",
     "novembre", "dicembre"},
    {"ledna", "února", "března", "dubna", "května", "června", "července", "srpna", "září", "října",
     "listopadu", "prosince"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
}};

// Aries sits at index 0, so sign 1 reads Aries and sign 12 reads the last entry, Pisces.
constexpr ByLanguage kSigns = {{
    {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio", "Sagittarius", "Capricorn",
     "Aquarius", "Pisces"},
    {"Овен", "Телец", "Близнецы", "Рак", "Лев", "Дева", "Весы", "Скорпион", "Стрелец", "Козерог", "Водолей",
     "Рыбы"},
    {"Widder", "Stier", "Zwillinge", "Krebs", "Löwe", "Jungfrau", "Waage", "Skorpion", "Schütze", "Steinbock",
     "Wassermann", "Fische"},
    {"Bélier", "Taureau", "Gémeaux", "Cancer", "Lion", "Vierge", "Balance", "Scorpion", "Sagittaire",
     "Capricorne", "Verseau", "Poissons"},
    {"Aries", "Tauro", "Géminis", "Cáncer", "Leo", "Virgo", "Libra", "Escorpio", "Sagitario", "Capricornio",
     "Acuario", "Piscis"},
    {"白羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座", "天秤座", "天蝎座", "射手座", "摩羯座",
     "水瓶座", "双鱼座"},
    {"Ariete", "Toro", "Gemelli", "Cancro", "Leone", "Vergine", "Bilancia", "Scorpione", "Sagittario",
     "Capricorno", "Acquario", "Pesci"},
    {"Beran", "Býk", "Blíženci", "Rak", "Lev", "Panna", "Váhy", "Štír", "Střelec", "Kozoroh", "Vodnář",
     "Ryby"},
    {"牡羊座", "牡牛座", "双子座", "蟹座", "獅子座", "乙女座", "天秤座", "蠍座", "射手座", "山羊座", "水瓶座",
     "魚座"},
    {"양자리", "황소자리", "쌍둥이자리", "게자리", "사자자리", "처녀자리", "천칭자리", "전갈자리", "궁수자리",
     "염소자리", "물병자리", "물고기자리"},
}};

// The Rat sits at index 0. AnimalYearName adds one to its 0-based animal and Pick then subtracts
// one, so animal 0 reads this first entry.
constexpr ByLanguage kAnimalYears = {{
    {"Year Of The Rat", "Year Of The Ox", "Year Of The Tiger", "Year Of The Rabbit", "Year Of The Dragon",
     "Year Of The Snake", "Year Of The Horse", "Year Of The Goat", "Year Of The Monkey",
     "Year Of The Rooster", "Year Of The Dog", "Year Of The Pig"},
    {"Год Крысы", "Год Быка", "Год Тигра", "Год Кролика", "Год Дракона", "Год Змеи", "Год Лошади", "Год Козы",
     "Год Обезьяны", "Год Петуха", "Год Собаки", "Год Свиньи"},
    {"Jahr der Ratte", "Jahr des Büffels", "Jahr des Tigers", "Jahr des Hasen", "Jahr des Drachen",
     "Jahr der Schlange", "Jahr des Pferdes", "Jahr der Ziege", "Jahr des Affen", "Jahr des Hahns",
     "Jahr des Hundes", "Jahr des Schweins"},
    {"Année du Rat", "Année du Buffle", "Année du Tigre", "Année du Lapin", "Année du Dragon",
     "Année du Serpent", "Année du Cheval", "Année de la Chèvre", "Année du Singe", "Année du Coq",
     "Année du Chien", "Année du Cochon"},
    {"Año de la Rata", "Año del Buey", "Año del Tigre", "Año del Conejo", "Año del Dragón",
     "Año de la Serpiente", "Año del Caballo", "Año de la Cabra", "Año del Mono", "Año del Gallo",
     "Año del Perro", "Año del Cerdo"},
    {"鼠年", "牛年", "虎年", "兔年", "龙年", "蛇年", "马年", "羊年", "猴年", "鸡年", "狗年", "猪年"},
    {"Anno del Topo", "Anno del Bue", "Anno della Tigre", "Anno del Coniglio", "Anno del Drago",
     "Anno del Serpente", "Anno del Cavallo", "Anno della Capra", "Anno della Scimmia", "Anno del Gallo",
     "Anno del Cane", "Anno del Maiale"},
    {"Rok krysy", "Rok buvola", "Rok tygra", "Rok králíka", "Rok draka", "Rok hada", "Rok koně", "Rok kozy",
     "Rok opice", "Rok kohouta", "Rok psa", "Rok vepře"},
    {"子年（ねずみ年）", "丑年（うし年）", "寅年（とら年）", "卯年（うさぎ年）", "辰年（たつ年）",
     "巳年（へび年）", "午年（うま年）", "未年（ひつじ年）", "申年（さる年）", "酉年（とり年）",
     "戌年（いぬ年）", "亥年（いのしし年）"},
    {"쥐의 해", "소의 해", "호랑이의 해", "토끼의 해", "용의 해", "뱀의 해", "말의 해", "양의 해",
     "원숭이의 해", "닭의 해", "개의 해", "돼지의 해"},
}};

// By code, in the order of kRegionCodes.
constexpr std::array<std::string_view, 8> kRegionCodes = {"ENG", "RUS", "DEU", "FRA",
                                                          "ISP", "USA", "PRA", "KAT"};
// Columns line up by position with kRegionCodes. RegionNote returns column i for the code at index
// i, so a new code needs a note at the same place in every language row.
constexpr std::array<std::array<std::string_view, 8>, kLanguageCount> kRegionNotes = {{
    {"Holiday UK", "Russian Festival", "German holiday", "French holiday", "Spanish holiday",
     "Holiday United States", "The Orthodox holiday", "Catholic feast"},
    {"Праздник Великобритании", "Российский праздник", "Праздник Германии", "Праздник Франции",
     "Праздник Испании", "Праздник США", "Православный праздник", "Католический праздник"},
    {"Feiertag im Vereinigten Königreich", "Russischer Feiertag", "Deutscher Feiertag",
     "Französischer Feiertag", "Spanischer Feiertag", "Feiertag in den USA", "Orthodoxer Feiertag",
     "Katholisches Fest"},
    {"Fête au Royaume-Uni", "Fête russe", "Fête allemande", "Fête française", "Fête espagnole",
     "Fête aux États-Unis", "Fête orthodoxe", "Fête catholique"},
    {"Fiesta del Reino Unido", "Fiesta rusa", "Fiesta alemana", "Fiesta francesa", "Fiesta española",
     "Fiesta de Estados Unidos", "Fiesta ortodoxa", "Fiesta católica"},
    {"英国节日", "俄罗斯节日", "德国节日", "法国节日", "西班牙节日", "美国节日", "东正教节日", "天主教节日"},
    {"Festa britannica", "Festa russa", "Festa tedesca", "Festa francese", "Festa spagnola",
     "Festa statunitense", "Festa ortodossa", "Festa cattolica"},
    {"Svátek ve Spojeném království", "Ruský svátek", "Německý svátek", "Francouzský svátek",
     "Španělský svátek", "Svátek v USA", "Pravoslavný svátek", "Katolický svátek"},
    {"イギリスの祝日", "ロシアの祝日", "ドイツの祝日", "フランスの祝日", "スペインの祝日", "アメリカの祝日",
     "正教会の祭日", "カトリックの祝日"},
    {"영국 기념일", "러시아 기념일", "독일 기념일", "프랑스 기념일", "스페인 기념일", "미국 기념일",
     "정교회 축일", "가톨릭 축일"},
}};

// Each reads right after the number in its language: "77-я годовщина", "77. Jahrestag", "77周年".
constexpr std::array<std::string_view, kLanguageCount> kAnniversarySuffixes = {"-th anniversary",
                                                                               "-я годовщина",
                                                                               ". Jahrestag",
                                                                               "e anniversaire",
                                                                               ".º aniversario",
                                                                               "周年",
                                                                               "º anniversario",
                                                                               ". výročí",
                                                                               "周年",
                                                                               "주년"};

// The range check runs before any indexing, so n of 0 or 13 returns an empty view instead of
// reading outside the 12-entry row. For example, n = 3 with an in-range language reads index 2 of
// that language's row.
std::string_view Pick(const ByLanguage& lists, int n, int language) {
  return n >= 1 && n <= 12
             ? lists[static_cast<std::size_t>(Column(language))][static_cast<std::size_t>(n - 1)]
             : std::string_view();
}

}  // namespace

// Month 2 with language 99 reads index 1 of the kEnglish row, because Column replaces the language
// while the month passes through unchanged.
std::string_view MonthName(int month, int language) {
  return Pick(kMonths, month, language);
}
std::string_view SignName(int sign, int language) {
  return Pick(kSigns, sign, language);
}
// The +1 maps the 0-based animal onto Pick's 1-12 range. Animal 11 becomes 12 and reads the last
// entry. Animal -1 becomes 0 and animal 12 becomes 13, and both read empty.
std::string_view AnimalYearName(int animal, int language) {
  return Pick(kAnimalYears, animal + 1, language);
}

// A linear, exact, case-sensitive comparison over the eight codes. Codes used elsewhere such as
// "ALL" or "RU-" match none of them and fall through to the empty view. The language is only
// resolved once a code matches, and an out-of-range language still reads the kEnglish row.
std::string_view RegionNote(std::string_view region, int language) {
  for (std::size_t i = 0; i < kRegionCodes.size(); ++i)
    if (kRegionCodes[i] == region) return kRegionNotes[static_cast<std::size_t>(Column(language))][i];
  return {};
}

// There is no range check beyond Column, so every language value, valid or not, yields one of the
// kLanguageCount suffixes and never an empty view.
std::string_view AnniversarySuffix(int language) {
  return kAnniversarySuffixes[static_cast<std::size_t>(Column(language))];
}

}  // namespace tarvel
