#include "table/window_texts.h"

#include "settings/text_rows.h"
#include "settings/text_table.h"

namespace tarvel {

// The texts stand in the text table in the order of WindowText, from the row of its first text.
static_assert(text_row::kWorldView1 - text_row::kLocalGame == static_cast<int>(WindowText::WorldView1));

QString WindowTextOf(WindowText text, int language) {
  const std::string_view t =
      Text(text_row::kLocalGame + static_cast<int>(text), language >= 0 && language < 10 ? language : 0);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QString WorldViewTitleOf(int view, int language) {
  if (view < 1 || view > 7) return QString();
  return WindowTextOf(static_cast<WindowText>(static_cast<int>(WindowText::WorldView1) + view - 1), language);
}

}  // namespace tarvel
