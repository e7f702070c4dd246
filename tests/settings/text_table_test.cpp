/*
 * Tests the table of interface texts indexed by row and language. It covers the free lookups such
 * as Text, PictureName and ThinkText, and the TextTable object that follows an Options record's
 * language. It also covers the build-time program that turns texts.tsv and text_rows.tsv into a
 * table definition and a header of row constants. RowsInUse lists the rows the program needs, and
 * several checks run over it in each language, while the MakeTextTable fixture runs the program as
 * a shell command on files in a temporary directory.
 */
#include "settings/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "temp_dir.h"

namespace tarvel {
namespace {

// The rows the program uses, written out here so that a row lost from texts.tsv shows.
std::vector<int> RowsInUse() {
  // Inclusive ranges: {0, 8} alone gives the 9 rows 0 to 8, and all of them together give 433.
  // Rows 641 to 669 are checked on their own in WindowTextsInEveryLanguage.
  const std::pair<int, int> ranges[] = {{0, 8},       {19, 112},   {131, 175}, {178, 227}, {230, 230},
                                        {232, 234},   {239, 246},  {248, 408}, {411, 413}, {419, 424},
                                        {449, 451},   {461, 461},  {464, 474}, {516, 516}, {1015, 1025},
                                        {1031, 1048}, {1050, 1057}};
  std::vector<int> rows;
  for (const auto& [first, last] : ranges) {
    for (int row = first; row <= last; ++row) rows.push_back(row);
  }
  return rows;
}

// The one (row, language) pair allowed to stay empty; AllLanguagesFilled also fails if it gets a
// text.
bool IsDocumentedEmpty(int row, int language) {
  return row == 404 && language == kKorean;
}

TEST(TextTable, KnownRows) {
  // Guards the list itself: a range typed wrongly changes this count.
  EXPECT_EQ(RowsInUse().size(), 433u);
  EXPECT_EQ(Text(0, kEnglish), "New Player");
  EXPECT_EQ(Text(7, kEnglish), " The members of club    Games    Score ");
  EXPECT_EQ(Text(8, kEnglish), " The members of club    Games   Rating ");
  EXPECT_EQ(Text(90, kEnglish), "The file \"");
  EXPECT_EQ(Text(91, kEnglish), "\" has incorrect attributes!\n\rThe work of the program will be incorrect!");
  EXPECT_EQ(Text(96, kEnglish), "Can`t save options!");
  EXPECT_EQ(Text(135, kEnglish), "ЮMoney:");
  EXPECT_EQ(Text(195, kEnglish), "CLUB \"VALDOR GAMES\"");
  EXPECT_EQ(Text(1018, kEnglish), "Can`t find ");
  EXPECT_EQ(Text(1057, kEnglish), "No Options");
  EXPECT_EQ(Text(96, kRussian), "Не удаётся сохранить настройки!");
  EXPECT_EQ(Text(76, kRussian), "Ваше имя и/или пароль успешно изменены!\n\rНовое имя: ");
  // Rows outside the list are empty, so no row has slipped to a neighbour's number.
  for (const int unused : {9, 18, 113, 130, 176, 228, 409, 462, 517, 1014, 1049}) {
    EXPECT_EQ(Text(unused, kEnglish), "") << unused;
  }
}

TEST(TextTable, OutOfRangeLookups) {
  // Rows below 0, or from kTextRows up, read as empty rather than out of bounds.
  EXPECT_EQ(Text(-1, kEnglish), "");
  EXPECT_EQ(Text(kTextRows, kEnglish), "");
  EXPECT_EQ(Text(96, 10), "Can`t save options!");  // a language without a column reads English
  // A negative language falls back to English too, but an empty text in a real column is not
  // replaced by English.
  EXPECT_EQ(Text(96, -1), "Can`t save options!");
  EXPECT_EQ(Text(404, kKorean), "");  // has no Korean text
}

TEST(TextTable, EveryRowInUseHasEnglishAndRussian) {
  for (const int row : RowsInUse()) {
    for (const int language : {kEnglish, kRussian}) {
      const std::string_view text = Text(row, language);
      EXPECT_FALSE(text.empty()) << "row " << row << " language " << language;
      // Escapes were turned into characters, and the texts can go into Windows-1251 files whole.
      EXPECT_EQ(text.find('\\'), std::string_view::npos) << "row " << row;
      // The test counts '?' before and after the conversion; more after means a character
      // Windows-1251 cannot hold was lost.
      const std::string bytes = Utf8ToCp1251(text);
      EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '?'), std::count(text.begin(), text.end(), '?'))
          << "row " << row;
    }
    // Texts that frame others keep their edge spaces in every language, multi-line ones their line breaks.
    const std::string_view english = Text(row, kEnglish);
    const std::string_view russian = Text(row, kRussian);
    // Edge spaces are compared per row: if English starts or ends with a space, Russian must too,
    // and the reverse.
    EXPECT_EQ(english.front() == ' ', russian.front() == ' ') << "row " << row;
    EXPECT_EQ(english.back() == ' ', russian.back() == ' ') << "row " << row;
    // "\n\r" is the line break these texts use; English and Russian must both have one or neither.
    EXPECT_EQ(english.find("\n\r") != std::string_view::npos, russian.find("\n\r") != std::string_view::npos)
        << "row " << row;
  }
}

// Fails until the translators' columns are merged into texts.tsv (settings/merge_translations.py).
TEST(TextTable, AllLanguagesFilled) {
  std::ostringstream missing;
  int count = 0;
  for (int language = 0; language < kLanguageCount; ++language) {
    std::ostringstream rows;
    int language_count = 0;
    for (const int row : RowsInUse()) {
      const bool empty = Text(row, language).empty();
      // Skips a pair whose emptiness matches what is documented, that is, a filled pair or Korean
      // row 404 left empty; anything else counts.
      if (empty == IsDocumentedEmpty(row, language)) continue;
      // Post-increment names the first five rows per language, marking a documented-empty row that
      // has text.
      if (language_count++ < 5) rows << " " << row << (empty ? "" : "(should be empty)");
      ++count;
    }
    if (language_count > 0) {
      missing << "\n  language " << language << " (" << LanguageName(language) << "): " << language_count
              << " rows:" << rows.str() << (language_count > 5 ? " ..." : "");
    }
  }
  EXPECT_EQ(count, 0) << "(row, language) pairs not filled:" << missing.str();
}

// The names' header against the table: a name moved to the wrong row shows here.
TEST(TextTable, NamedRows) {
  // Each generated constant must reach the row holding this English text.
  const std::pair<int, const char*> cases[] = {
      {text_row::kNewPlayer, "New Player"},
      {text_row::kExitToMenu, "Exit to menu"},
      {text_row::kCancel, "Cancel"},
      {text_row::kFirstCardSetName, "Classical-1"},
      {text_row::kFirstBackgroundName, "Sun"},
      {text_row::kHistoryTimeHeader, "Time"},
      {text_row::kYouLose, "You lose!!!"},
      {text_row::kITake, "I Take"},
      {text_row::kOnlineTournament, "Online-Tournament"},
  };
  for (const auto& [row, english] : cases) EXPECT_EQ(Text(row, kEnglish), english) << row;
}

TEST(TextTable, FollowsTheLanguageOfTheOptions) {
  Options options;
  // The table reads the record's Language at each call, so the change below takes effect on the
  // same object.
  const TextTable texts(options);
  EXPECT_EQ(texts.Text(21), "Exit to menu");
  EXPECT_EQ(texts.PictureName("Cap"), "CapEng");
  options.Language = kRussian;
  EXPECT_EQ(texts.Text(21), "Выход в меню");
  EXPECT_EQ(texts.Text(21, kEnglish), "Exit to menu");
  EXPECT_EQ(texts.PictureName("GFormOpt"), "GFormOptRus");
  EXPECT_EQ(texts.ThinkText(), "Думаю... ");
  EXPECT_EQ(texts.ProductName(), "Tarvel");
  // The club-list header follows ClubListMode.
  options.ClubListMode = 2;
  // Rows 7 and 8 are the club-list headers, chosen as 6 plus ClubListMode; mode 2 gives row 8, the
  // rating header.
  EXPECT_EQ(texts.Text(6 + options.ClubListMode), " Члены клуба            Игры   Рейтинг ");
}

TEST(TextTable, PerLanguageTables) {
  // Indexed by language 0 to 9; Japanese and Korean pictures use the English suffix but have their
  // own flags.
  const char* const suffixes[] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Eng", "Eng"};
  const char* const flags[] = {"FlagOEng", "FlagORus", "FlagODeu", "FlagOFra", "FlagOSpa",
                               "FlagOChi", "FlagOIta", "FlagOCze", "FlagOJap", "FlagOKor"};
  const char* const think[] = {"I think... ", "Думаю... ",     "Ich denke... ", "Je pense... ",
                               "Creo... ",    "思考... ",      "Pensare... ",   "Myslet si...",
                               "おもう...",   "제 생각에는..."};
  const char* const names[] = {"English", "Русский",  "Deutsch", "Français", "Español",
                               "中文",    "Italiano", "Čeština", "日本語",   "한국어"};
  for (int language = 0; language < kLanguageCount; ++language) {
    SCOPED_TRACE(language);
    EXPECT_EQ(PictureName("Elite", language), std::string("Elite") + suffixes[language]);
    EXPECT_EQ(FlagPictureName(language), flags[language]);
    // The menu's plates are the program's own: Japanese and Korean have theirs.
    const std::string plateSuffix = language == kJapanese ? "Jap"
                                    : language == kKorean ? "Kor"
                                                          : suffixes[language];
    EXPECT_EQ(PlatePictureName("Net__", language), "Net__" + plateSuffix);
    EXPECT_EQ(ThinkText(language), think[language]);
    EXPECT_EQ(LanguageName(language), names[language]);
    EXPECT_EQ(ProductName(language), "Tarvel");
    EXPECT_EQ(ProductNameCapitals(language), "TARVEL");
  }
  // For English, ThinkText is the table's kIThink row, not a separate string.
  EXPECT_EQ(ThinkText(kEnglish), Text(text_row::kIThink, kEnglish));
}

// The build-time compiler of texts.tsv: good input becomes the table, bad input stops the build with
// the file and line.
class MakeTextTable : public ::testing::Test {
 protected:
  // `output` is the table's definition, `header` the names' header.
  int Run(const std::string& tsv, std::string& output, std::string& errors, const std::string& names = "",
          std::string* header = nullptr) {
    const auto input = dir_.path() / "texts.tsv";
    const auto names_input = dir_.path() / "text_rows.tsv";
    const auto cpp = dir_.path() / "out.cpp";
    const auto h = dir_.path() / "out.h";
    const auto log = dir_.path() / "log.txt";
    testing::WriteBytes(input, tsv);
    testing::WriteBytes(names_input, names);
    // Removing old outputs keeps a failing case in a loop from reading back the previous case's
    // files.
    std::filesystem::remove(cpp);
    std::filesystem::remove(h);
    // Paths are single-quoted for the shell, and stderr goes to the log that the tests search for
    // the expected message.
    const std::string command = std::string(TARVEL_MAKE_TEXT_TABLE) + " '" + input.string() + "' '" +
                                names_input.string() + "' '" + cpp.string() + "' '" + h.string() + "' 2>'" +
                                log.string() + "'";
    // std::system returns nonzero when the program fails; the tests need only zero or nonzero.
    const int status = std::system(command.c_str());
    output = testing::ReadBytes(cpp);
    if (header) *header = testing::ReadBytes(h);
    errors = testing::ReadBytes(log);
    return status;
  }
  testing::TempDir dir_;
};

TEST_F(MakeTextTable, CompilesEscapesAndKeepsSpaces) {
  std::string output;
  std::string errors;
  // The input holds a comment line, a blank line, and row 5 with a leading space, two escapes and
  // a trailing space. Then comes a second tab-separated column holding an escaped backslash and
  // ending in CRLF, then row 1057.
  ASSERT_EQ(Run("# comment\n\n5\t two\\n\\rlines \t\\\\\r\n1057\tlast\n", output, errors), 0) << errors;
  // Texts come out as C strings with octal escapes and a byte count: " two" is 4, LF and CR are 2,
  // and "lines " is 6, which totals 12. The CR of the CRLF is not part of the text.
  EXPECT_NE(output.find("{\" two\\012\\015lines \", 12}"), std::string::npos);
  EXPECT_NE(output.find("{\"\\\\\", 1}"), std::string::npos);
  // 1057, the last row, is accepted; 1058 is refused below.
  EXPECT_NE(output.find("{\"last\", 4}"), std::string::npos);
}

TEST_F(MakeTextTable, RefusesBadInput) {
  // Each bad line must stop the run, print file:line with a reason and leave no output. Eleven
  // texts after the row number exceed the 10 columns.
  const std::pair<const char*, const char*> cases[] = {
      {"1\ta\n2\tb\n1\tc\n", "texts.tsv:3: row 1 is already given on line 1"},
      {"1058\tx\n", "texts.tsv:1: row 1058 is outside"},
      {"x\ttext\n", "texts.tsv:1: the line must start with a row number"},
      {"-1\ttext\n", "texts.tsv:1: the line must start with a row number"},
      {"1\ta\tb\tc\td\te\tf\tg\th\ti\tj\tk\n", "texts.tsv:1: more than 10 texts"},
      {"1\tbad \\q escape\n", "texts.tsv:1: column 0: unknown escape \\q"},
      {"1\tok\tends in \\\n", "texts.tsv:1: column 1: a backslash ends the text"},
      {"1\t\xC3\x28\n", "texts.tsv:1: column 0: not UTF-8"},
  };
  for (const auto& [tsv, message] : cases) {
    std::string output;
    std::string errors;
    EXPECT_NE(Run(tsv, output, errors), 0) << tsv;
    EXPECT_NE(errors.find(message), std::string::npos) << errors;
    EXPECT_TRUE(output.empty()) << "no output is left behind for " << tsv;
  }
}

TEST_F(MakeTextTable, NamesRowsAsConstants) {
  std::string output;
  std::string errors;
  std::string header;
  // Names may come in any row order, and the file may mix comments and CRLF line ends.
  ASSERT_EQ(Run("0\tNew\n21\tExit to menu\n", output, errors, "# names\n21\tkExitToMenu\r\n0\tkNewPlayer\n",
                &header),
            0)
      << errors;
  EXPECT_NE(header.find("namespace tarvel::text_row {"), std::string::npos) << header;
  // Each constant carries its row's English text as a trailing comment.
  EXPECT_NE(header.find("inline constexpr int kExitToMenu = 21;  // \"Exit to menu\"\n"), std::string::npos)
      << header;
  EXPECT_NE(header.find("inline constexpr int kNewPlayer = 0;"), std::string::npos) << header;
}

// Each name stands for one row that has a text, and each row has one name.
TEST_F(MakeTextTable, RefusesBadNames) {
  // A name must start with k, be one word and fill the second of exactly two columns. The table
  // here has rows 1 and 2 only, so naming row 3 fails.
  const std::pair<const char*, const char*> cases[] = {
      {"1\tkOne\n2\tkOne\n", "text_rows.tsv:2: kOne names another row already"},
      {"1\tkOne\n1\tkFirst\n", "text_rows.tsv:2: row 1 is already named on line 1"},
      {"3\tkThree\n", "text_rows.tsv:1: kThree: row 3 has no text"},
      {"1\tOne\n", "text_rows.tsv:1: a row number, a tab and a name"},
      {"1\tkOne two\n", "text_rows.tsv:1: a row number, a tab and a name"},
      {"1\n", "text_rows.tsv:1: a row number, a tab and a name"},
      {"1\tkOne\textra\n", "text_rows.tsv:1: a row number, a tab and a name"},
      {"kOne\t1\n", "text_rows.tsv:1: the line must start with a row number"},
      {"1058\tkLast\n", "text_rows.tsv:1: row 1058 is outside"},
  };
  for (const auto& [names, message] : cases) {
    std::string output;
    std::string errors;
    std::string header;
    EXPECT_NE(Run("1\tone\n2\ttwo\n", output, errors, names, &header), 0) << names;
    EXPECT_NE(errors.find(message), std::string::npos) << errors;
    EXPECT_TRUE(output.empty() && header.empty()) << "no output is left behind for " << names;
  }
}

// The windows' own texts (rows 641-669) in every language, each keeping the "%1" its caller fills.
TEST(TextTable, WindowTextsInEveryLanguage) {
  // Rows 641 to 669 lie outside RowsInUse. All ten languages, 0 to 9, must fill them and hold "%1"
  // exactly when English does.
  for (int row = 641; row <= 669; ++row) {
    const bool filled = Text(row, kEnglish).find("%1") != std::string_view::npos;
    for (int language = 0; language < 10; ++language) {
      EXPECT_FALSE(Text(row, language).empty()) << row << " " << language;
      EXPECT_EQ(Text(row, language).find("%1") != std::string_view::npos, filled) << row << " " << language;
    }
  }
  EXPECT_EQ(Text(647, kEnglish), "Version %1");
  EXPECT_EQ(Text(669, kRussian), "WINDOWS. СЕТЕВЫЕ ИГРЫ");
}

}  // namespace
}  // namespace tarvel
