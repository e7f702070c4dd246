#pragma once
// The one game state of a run: stock, trump, hands, table, discard pile, turn, out-of-cards modes and
// the deal and series counters. The engine, the computer players, the drawing and the network relay
// all read these fields; only the engine writes them.
//
// The field names are transliterated Russian card-table words, kept because every rule is written in
// them:
//   Koloda  the stock (the deck)            Koz     trump
//   Stol    the table                       Bito    the discard pile ("beaten")
//   Hod     a move; the attacker who leads  Och     a position or queue: where the next card comes from
//   Kol     a count ("how many")            Kon     a deal ("round")
//   Karta   a card                          Dost    the level a cover must beat
//   Free    attack cards not yet covered    Prev/First  the bout before, the deal's first bout
// Suffix I: card codes (`TStr2`); suffix J: their levels (1 six .. 9 ace, 99 empty). Arrays of seats
// and cards are indexed from 1; slot 0 is unused.
#include <array>
#include <cstdint>
#include <string>

#include "engine/cards.h"

namespace tarvel {

// The local user's seat: drawn at the bottom, cards face up. The partner sits at 2, opponents at 1 and 3.
inline constexpr int kUserSeat = 4;

struct GameState {
  // Stock and trump. The stock is never compacted: `Och` alone tells where it begins (37: empty).
  std::array<TStr2, 37> KolodaI{};  // the shuffled deck, position 1 first; 36 is the face-up trump card
  std::array<Byte, 37> KolodaJ{};   // levels of KolodaI
  Byte Och = 37;                    // the next card to draw: 25 after the deal, 37 when the stock is empty
  Byte Koz = '#';                   // the trump suit character

  // Hands of seats 1..4, compact and sorted; `KolCards` is what the last SortHand returned.
  std::array<TCards_I1x36, 5> CardsI{};
  std::array<TCards_J1x36, 5> CardsJ{};
  std::array<Byte, 5> KolCards{};  // cards held; 0: the seat is out

  // The table of the current bout, in the order the cards were laid (attacks and covers mixed).
  TCards_I1x12 InGameI{};
  TCards_J1x12 InGameJ{};
  Byte OchGame = 1;            // the next free table slot, always KolCardsStol + 1
  Byte KolCardsStol = 0;       // cards on the table, 0..12
  Byte KolHods = 0;            // attack cards laid in this bout (leads, throw-ins, cards to a taker)
  Byte KolFree = 0;            // attack cards not yet covered
  TStr2 KartaHod{};            // the attack card laid last, which a cover must beat; "##" at a bout's start
  Byte DostHod = kEmptyLevel;  // the level of KartaHod
  Byte BoutMax = 6;            // the most attack cards this bout may hold: 5 or 6

  // Cards every seat has seen a seat hold, as bits of deck order number - 1: the table it took, the
  // face-up trump it drew, the lowest trump it showed at the deal's start; a card leaves with its play.
  std::array<std::uint64_t, 5> SeenHeld{};

  // Discard pile.
  TCards_I1x36 Bito{};  // discarded cards, in the order the bouts closed
  Byte BitoPos = 1;     // its next free slot

  // Turn and out-of-cards modes.
  Byte Hod = 1;             // the attacker: the seat that leads the current bout
  Byte Step = 0;            // the bout's phase, a BoutPhase (bout_phase.h)
  Byte PrevHod = 0;         // the attacker of the bout that closed last
  Byte FirstHod = 0;        // the seat that led the deal's first bout
  Byte StartPhase = 0;      // 1 dealt, waiting for "To Begin"; 2 play runs
  bool OutMode = false;     // exactly one seat is out; three play on
  Byte OutSeat = 0;         // that seat while OutMode is set
  Byte OutPhase = 0;        // 1 play in seat order, 2 against it
  bool LoneAttack = false;  // in OutMode, the out seat's partner attacks: a bout of two seats
  bool PairMode = false;    // two seats of different teams are out; the other two play on
  Byte PairCode = 0;        // those two: 12, 23, 34 or 41

  // Deal and series.
  bool GameOn = false;     // a series runs (set by every deal, cleared on leaving the table)
  bool DealOver = false;   // the current deal has ended
  bool DealShown = false;  // its result has been shown
  Byte LastRes = 0;        // the last deal: 0 drawn, 1 or 3 team {1, 3} won, 2 or 4 team {2, 4} won
  std::array<std::int32_t, 2> TeamWins{};  // deals won in this series by team {1, 3} and {2, 4}
  std::int32_t KonAll = 0;                 // the user's deal counter, raised at every deal
  std::int32_t KonAtStart = 0;             // KonAll at the series' first deal
  std::int32_t ScoreAtStart = 0;           // the user's score at the series' first deal
  std::int32_t TotalScore = 0;             // the user's score once the series is counted
  bool GameComplete = false;               // KonAll reached a multiple of 30: no further deal
  TStr2 LowTrumpShown{};                   // the lowest trump shown at the deal's start; "##" once play began
  bool StockEmptyHeard = false;            // the stock-empty sound has played in this deal
  bool ShowAllHands = false;               // seats 1..3 drawn face up (the network chat's hidden switch)
  std::array<std::string, 5> SeatName{};   // names shown beside the seats (UTF-8)
  std::string ResultText;                  // the line shown over a finished deal

  GameState();
};

// Seats 1..4 in the order of play; teams {1, 3} and {2, 4}.
constexpr int NextSeat(int s) {
  return s == 4 ? 1 : s + 1;
}
constexpr int PrevSeat(int s) {
  return s == 1 ? 4 : s - 1;
}
constexpr int PartnerOf(int s) {
  return (s + 1) % 4 + 1;
}
constexpr int TeamOf(int s) {
  return (s == 1 || s == 3) ? 0 : 1;
}

// The seats of a two-digit pair code (12 -> 1 and 2, 41 -> 4 and 1).
constexpr int PairFirst(int code) {
  return code / 10;
}
constexpr int PairSecond(int code) {
  return code % 10;
}
constexpr bool InPair(int code, int seat) {
  return PairFirst(code) == seat || PairSecond(code) == seat;
}
constexpr int PairOther(int code, int seat) {
  return PairFirst(code) == seat ? PairSecond(code) : PairFirst(code);
}

// Cards left in the stock.
inline int StockCount(const GameState& g) {
  return g.Och <= 36 ? 37 - g.Och : 0;
}

// The stock phase the computer players read: early (five or more cards left), late (one to four), empty.
enum class StockPhase { Early, Late, Empty };
inline StockPhase PhaseOfStock(const GameState& g) {
  return g.Och < 33 ? StockPhase::Early : g.Och <= 36 ? StockPhase::Late : StockPhase::Empty;
}

// Roles of the current bout, derived from `Hod` and the modes.
struct BoutRoles {
  int attacker = 0;
  int defender = 0;
  int partner = 0;  // 0 in a two-seat bout
  bool twoSeat = false;
};
BoutRoles RolesOf(const GameState& g);
// The seat that answers `step` of a bout with these roles; 0 in the closing phases, where no seat acts.
int SeatActingAt(int step, const BoutRoles& r);

}  // namespace tarvel
