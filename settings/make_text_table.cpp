// Build-time tool: compiles texts.tsv into the C++ definition of the text table, and the row names of
// text_rows.tsv into the header of named row constants.
//   make_text_table <texts.tsv> <text_rows.tsv> <output.cpp> <output.h>
// Any fault in the data file (a bad row number, a row given twice, too many columns, an unknown escape,
// malformed UTF-8) stops the build with the file name and line, so a broken translation never ships; so
// does a name for a row without text, a name or a row named twice, or a name that is no constant's name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "settings/text_table.h"
#include "settings/utf8.h"

namespace {

using tarvel::kLanguageCount;
using tarvel::kTextRows;

struct Failure {
  std::string message;
};

// \n line feed, \r carriage return, \\ backslash, \" double quote (a plain " serves as well); nothing else
// follows a backslash.
std::optional<std::string> Unescape(const std::string& field, std::string& error) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (i + 1 == field.size()) {
      error = "a backslash ends the text";
      return std::nullopt;
    }
    switch (field[++i]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      default:
        error = std::string("unknown escape \\") + field[i];
        return std::nullopt;
    }
  }
  return out;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// Octal escapes for every byte outside plain printable ASCII: an octal escape takes at most three digits,
// so a following digit can never run into it.
std::string CppLiteral(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c == '?') {  // '?' too: no trigraph can form
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out + "\"";
}

struct Table {
  std::vector<std::vector<std::string>> cells =
      std::vector<std::vector<std::string>>(kTextRows, std::vector<std::string>(kLanguageCount));
  std::vector<int> defined_at = std::vector<int>(kTextRows, 0);  // line of texts.tsv, 0 for a row not given
};

// The failure of line `number` of `path`, with the place first.
struct LineFailure {
  const std::string& path;
  const int& number;
  Failure operator()(const std::string& message) const {
    return Failure{path + ":" + std::to_string(number) + ": " + message};
  }
};

// Hands each line that is neither empty nor a comment to `take`, split at its tabs, with its line number
// and the failure maker for that line. A row number must start it: one to four digits, within the table.
template <typename Take>
void ForEachRowLine(const std::string& path, const Take& take) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{path + ": cannot open"};
  std::string line;
  int number = 0;
  const LineFailure fail{path, number};
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, '\t');
    const std::string& row_text = fields[0];
    if (row_text.empty() || row_text.size() > 4 ||
        row_text.find_first_not_of("0123456789") != std::string::npos) {
      throw fail("the line must start with a row number and a tab");
    }
    const int row = std::stoi(row_text);
    if (row >= kTextRows) throw fail("row " + row_text + " is outside 0-" + std::to_string(kTextRows - 1));
    take(row, fields, number, fail);
  }
  if (in.bad()) throw Failure{path + ": read error"};
}

Table ReadTable(const std::string& path) {
  Table result;
  auto& table = result.cells;
  auto& defined_at = result.defined_at;
  ForEachRowLine(
      path, [&](int row, const std::vector<std::string>& fields, int number, const LineFailure& fail) {
        const std::string& row_text = fields[0];
        if (defined_at[row] != 0)
          throw fail("row " + row_text + " is already given on line " + std::to_string(defined_at[row]));
        defined_at[row] = number;
        if (fields.size() > static_cast<std::size_t>(kLanguageCount) + 1) {
          throw fail("more than " + std::to_string(kLanguageCount) + " texts");
        }
        for (std::size_t column = 1; column < fields.size(); ++column) {
          std::string error;
          const auto text = Unescape(fields[column], error);
          if (!text) throw fail("column " + std::to_string(column - 1) + ": " + error);
          if (!tarvel::IsValidUtf8(*text)) throw fail("column " + std::to_string(column - 1) + ": not UTF-8");
          table[row][column - 1] = *text;
        }
      });
  return result;
}

struct RowName {
  int row = 0;
  std::string name;
};

// A constant's name in the house style: "k", a capital letter, then letters and digits.
bool IsConstantName(const std::string& name) {
  if (name.size() < 2 || name[0] != 'k' || name[1] < 'A' || name[1] > 'Z') return false;
  for (char c : name) {
    if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Every name is for a row that has a text; no row has two names and no name two rows.
std::vector<RowName> ReadNames(const std::string& path, const Table& table) {
  std::vector<RowName> names;
  std::vector<int> named_at(kTextRows, 0);
  std::set<std::string> seen;
  ForEachRowLine(
      path, [&](int row, const std::vector<std::string>& fields, int number, const LineFailure& fail) {
        if (fields.size() != 2 || !IsConstantName(fields[1]))
          throw fail("a row number, a tab and a name such as kExitToMenu");
        const std::string& name = fields[1];
        if (table.defined_at[row] == 0) throw fail(name + ": row " + fields[0] + " has no text");
        if (named_at[row] != 0)
          throw fail("row " + fields[0] + " is already named on line " + std::to_string(named_at[row]));
        if (!seen.insert(name).second) throw fail(name + " names another row already");
        named_at[row] = number;
        names.push_back({row, name});
      });
  return names;
}

std::string GenerateNames(const std::vector<RowName>& names, const Table& table) {
  std::ostringstream out;
  out << "// Generated by make_text_table from text_rows.tsv. Do not edit.\n"
         "// The text-table rows the program looks up, by name; the comment gives the English text.\n"
         "#pragma once\n\n"
         "namespace tarvel::text_row {\n\n";
  for (const RowName& entry : names) {
    out << "inline constexpr int " << entry.name << " = " << entry.row << ";  // "
        << CppLiteral(table.cells[entry.row][tarvel::kEnglish]) << "\n";
  }
  out << "\n}  // namespace tarvel::text_row\n";
  return out.str();
}

std::string Generate(const Table& source) {
  const auto& table = source.cells;
  std::ostringstream out;
  out << "// Generated by make_text_table from texts.tsv. Do not edit.\n"
         "#include \"settings/text_table_data.h\"\n\n"
         "namespace tarvel::text_table_data {\n\n"
         "const std::string_view kCells[kTextRows][kLanguageCount] = {\n";
  for (int row = 0; row < kTextRows; ++row) {
    out << "    {  // " << row << "\n";
    for (const std::string& text : table[row]) {
      out << "        std::string_view{" << CppLiteral(text) << ", " << text.size() << "},\n";
    }
    out << "    },\n";
  }
  out << "};\n\n}  // namespace tarvel::text_table_data\n";
  return out.str();
}

// Written beside the output and renamed over it, so an interrupted run leaves no half file for the build.
void WriteOutput(const std::string& path, const std::string& contents) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << contents;
    out.flush();
    if (!out) throw Failure{temporary + ": cannot write"};
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) throw Failure{path + ": " + error.message()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_text_table <texts.tsv> <text_rows.tsv> <output.cpp> <output.h>\n";
    return 2;
  }
  try {
    const Table table = ReadTable(argv[1]);
    const std::vector<RowName> names = ReadNames(argv[2], table);
    WriteOutput(argv[3], Generate(table));
    WriteOutput(argv[4], GenerateNames(names, table));
  } catch (const Failure& failure) {
    std::cerr << "make_text_table: " << failure.message << "\n";
    return 1;
  }
  return 0;
}
