#pragma once
// The messages of the records layer: what went wrong with which file. The layer never shows anything;
// the caller shows the message in the current language by composing it from the text table, or takes
// the English text as it stands.
#include <functional>
#include <string>

namespace tarvel {

enum class RecordsMessageKind {
  // "Can`t find the file" (text_row::kCannotFindFile) + " \"" + path + "\"!"; at start-up the program ends.
  FileMissing,
  // "The incorrect file" (text_row::kIncorrectFile) + " \"" + path + "\"!"; at start-up the program ends.
  FileIncorrect,
  // "The file \"" (text_row::kTheFile) + path + "\" has incorrect attributes!..."
  // (text_row::kHasIncorrectAttributes); the run goes on.
  FileAttributes,
  // "Error of disk writing!" (text_row::kDiskWriteError): a club file was not saved.
  DiskWriteError,
  // "Cann`t save history!" (no row of the text table): a history file was not saved.
  HistoryNotSaved,
};

struct RecordsMessage {
  RecordsMessageKind Kind = RecordsMessageKind::DiskWriteError;
  std::string Path;  // the full path the message names (UTF-8, as the file system gives it); may be empty

  // The text-table row of the message's first text, or -1 when it has none; SecondRow is the row that
  // follows the path (text_row::kHasIncorrectAttributes for FileAttributes), or -1.
  int Row() const;
  int SecondRow() const;

  // The whole message in English.
  std::string English() const;

  // The whole message built from text(row) in the current language; a message without a row keeps its
  // English text.
  std::string Compose(const std::function<std::string(int row)>& text) const;

  // True for the messages after which the start-up cannot go on (a missing or incorrect club file).
  bool Fatal() const;
};

}  // namespace tarvel
