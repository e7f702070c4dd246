/*
 * Plays random deals through the engine and compares the engine, position by position, with the
 * compact PlayState built by PlayStateOf. The two must agree on who acts, on which answers are
 * legal, and on the state each accepted answer leads to. At each position every card of the
 * actor's hand and a decline are tried on throwaway copies of both, and then one random legal
 * answer moves the real game on. The first disagreement stops both loops and goes into the report
 * with Describe's summary of the position.
 */
#include "playout_cross_check.h"

#include "ai/playout_state.h"
#include "engine/game.h"

namespace tarvel {

namespace {

// Summary used in the mismatch texts, such as "step 12 hod 3 hands 5 6 6 4 stock 10 pair": hand
// sizes for seats 1 to 4 in order, with " pair" and " out" added only when those modes are set.
std::string Describe(const PlayState& s) {
  std::string out = "step " + std::to_string(s.step) + " hod " + std::to_string(s.hod) + " hands";
  for (int seat = 1; seat <= 4; ++seat) out += " " + std::to_string(s.Count(seat));
  out += " stock " + std::to_string(s.StockLeft()) + (s.pairMode ? " pair" : "") + (s.outMode ? " out" : "");
  return out;
}

// The engine's answer for a card of the actor's hand, or a decline when `card` is negative.
StepAnswer EngineAnswer(const GameState& st, int actor, int card) {
  if (card < 0) return StepAnswer::Decline();
  for (int k = 1; k <= st.KolCards[actor]; ++k)
    if (bits::IndexOf(st.CardsI[actor][k]) == card) return StepAnswer::Card(k);
  // Slots count from 1, so a card that is not in the hand comes back as slot 0, which names no
  // card.
  return StepAnswer::Card(0);
}

}  // namespace

CrossCheckReport CrossCheckPlayoutState(std::uint64_t positions, std::uint64_t seed) {
  CrossCheckReport report;
  Game g(nullptr, nullptr, nullptr, seed);
  DealRandom pick(seed ^ 0x9E3779B97F4A7C15ull);
  bool first = true;
  while (report.positions < positions && report.mismatch.empty()) {
    // Drawn anew for each deal so that both settings of this rule get played.
    g.rules.OptFirstDiscardFive = pick.Uniform(0, 1);
    NewDeal(g, !first);
    first = false;
    StartPlay(g);
    ++report.deals;
    while (!g.st.DealOver && report.positions < positions) {
      const PlayState s = PlayStateOf(g.st);
      const LegalAnswers legal = s.Legal();
      const int actor = Actor(g.st);
      if (s.Actor() != actor) {
        report.mismatch =
            "actor " + std::to_string(s.Actor()) + " against " + std::to_string(actor) + " at " + Describe(s);
        break;
      }
      ++report.positions;
      // Every card of the actor's hand and a decline; the closing phases take the decline only (the engine
      // closes on any answer there).
      bits::CardSet tried = actor ? s.hand[actor] : 0;
      int options[37], n = 0;
      for (bits::CardSet t = tried; t; t &= t - 1) options[n++] = bits::Lowest(t);
      options[n++] = -1;
      for (int i = 0; i < n && report.mismatch.empty(); ++i) {
        ++report.answers;
        // Every option starts from the same position because the engine and the compact state are
        // copied here; g and s stay untouched until the random step below.
        Game engine = g;
        PlayState compact = s;
        const bool engineTook = PlayStep(engine, EngineAnswer(engine.st, actor, options[i]));
        const bool compactTook = compact.Apply({options[i]});
        const bool compactLegal = options[i] < 0 ? legal.decline : (legal.cards & bits::Bit(options[i])) != 0;
        const std::string what =
            (options[i] < 0 ? std::string("decline") : AsciiName(bits::CardOf(options[i]))) + " at " +
            Describe(s);
        // Three sides must agree: the engine, the compact Apply and the compact Legal set.
        // Successors are compared only when the answer was taken.
        if (engineTook != compactTook || compactTook != compactLegal)
          report.mismatch = "legality of " + what;
        else if (engineTook && !(PlayStateOf(engine.st) == compact))
          report.mismatch = "successor of " + what;
      }
      if (!report.mismatch.empty()) break;
      // Go on with a random legal answer.
      int legalOptions[37], m = 0;
      for (bits::CardSet t = legal.cards; t; t &= t - 1) legalOptions[m++] = bits::Lowest(t);
      if (legal.decline) legalOptions[m++] = -1;
      if (m == 0) {
        report.mismatch = "no legal answer at " + Describe(s);
        break;
      }
      const int chosen = legalOptions[pick.Uniform(0, m - 1)];
      PlayStep(g, EngineAnswer(g.st, actor, chosen));
    }
    if (g.st.DealOver) Tick(g);
  }
  return report;
}

}  // namespace tarvel
