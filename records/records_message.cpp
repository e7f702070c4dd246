/*
 * Maps each kind of records message to its rows in the text table and builds the message text from
 * them. Compose takes a row-to-text function, so English passes the built-in English rows while a
 * caller can pass the current language's table. Row and SecondRow give the rows Compose asks for.
 * HistoryNotSaved has no row and keeps its fixed English text in every language.
 */
#include "records/records_message.h"

#include "settings/text_rows.h"

namespace tarvel {

namespace {

// The built-in English text of the rows that Row and SecondRow can give. Any other row, including
// -1, yields an empty string.
std::string EnglishRow(int row) {
  switch (row) {
    case text_row::kTheFile:
      return "The file \"";
    case text_row::kHasIncorrectAttributes:
      return "\" has incorrect attributes!\n\rThe work of the program will be incorrect!";
    case text_row::kIncorrectFile:
      return "The incorrect file";
    case text_row::kCannotFindFile:
      return "Can`t find the file";
    case text_row::kDiskWriteError:
      return "Error of disk writing!";
    default:
      return {};
  }
}

}  // namespace

int RecordsMessage::Row() const {
  switch (Kind) {
    case RecordsMessageKind::FileMissing:
      return text_row::kCannotFindFile;
    case RecordsMessageKind::FileIncorrect:
      return text_row::kIncorrectFile;
    case RecordsMessageKind::FileAttributes:
      return text_row::kTheFile;
    case RecordsMessageKind::DiskWriteError:
      return text_row::kDiskWriteError;
    case RecordsMessageKind::HistoryNotSaved:
      return -1;
  }
  // Reached only for a Kind value outside the enumerators, since each case above returns.
  return -1;
}

int RecordsMessage::SecondRow() const {
  return Kind == RecordsMessageKind::FileAttributes ? text_row::kHasIncorrectAttributes : -1;
}

std::string RecordsMessage::English() const {
  return Compose(EnglishRow);
}

std::string RecordsMessage::Compose(const std::function<std::string(int row)>& text) const {
  switch (Kind) {
    case RecordsMessageKind::FileMissing:
    case RecordsMessageKind::FileIncorrect:
      return text(Row()) + " \"" + Path + "\"!";
    case RecordsMessageKind::FileAttributes:
      // The path gets no quotes of its own here. In English the opening quote ends kTheFile's text
      // and the closing one begins kHasIncorrectAttributes' text.
      return text(Row()) + Path + text(SecondRow());
    case RecordsMessageKind::DiskWriteError:
      return text(Row());
    case RecordsMessageKind::HistoryNotSaved:
      return "Cann`t save history!";
  }
  return {};
}

bool RecordsMessage::Fatal() const {
  return Kind == RecordsMessageKind::FileMissing || Kind == RecordsMessageKind::FileIncorrect;
}

}  // namespace tarvel
