/*
 * Holds the two recorders that need a switch or several parts: each builds one text line and hands
 * it to the private Add.
 */
#include "engine/recording_presenter.h"

namespace tarvel {

std::vector<std::string> RecordingPresenter::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

void RecordingPresenter::Say(int seat, Speech what) {
  const char* text = "";
  switch (what) {
    case Speech::Blank:
      text = "blank";
      break;
    case Speech::Name:
      text = "name";
      break;
    case Speech::IGo:
      text = "igo";
      break;
    case Speech::ThatsAll:
      text = "thatsall";
      break;
    case Speech::ITake:
      text = "itake";
      // A value outside the enum keeps the empty text, leaving a line that ends in a space.
      break;
  }
  Add("say " + std::to_string(seat) + " " + text);
}

void RecordingPresenter::FlyToTable(int seat, TStr2 card, MoveKind kind, int n) {
  // Example: a cover laid by seat 2 as attack 5 gives "lay 2 " plus the card's AsciiName, then "
  // k3 #5".
  Add("lay " + std::to_string(seat) + " " + AsciiName(card) + " k" + std::to_string(static_cast<int>(kind)) +
      " #" + std::to_string(n));
}

}  // namespace tarvel
