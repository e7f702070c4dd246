/*
 * Turns text-table rows and the program's own texts into Qt strings in the language set in the
 * options.
 */
#include "windows/window_context.h"

namespace tarvel {

QString WindowContext::Tr(int row) const {
  const std::string_view text = texts.Text(row);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString WindowContext::Own(WindowText text) const {
  return WindowTextOf(text, options.Language);
}

}  // namespace tarvel
