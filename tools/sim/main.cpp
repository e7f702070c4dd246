// tarvel-sim: headless self-play and the endgame benchmark.
//   tarvel-sim play --deals N --seed S [--rules nofive,firstfive] [--replays FILE] [--json]
//   tarvel-sim replay FILE
//   tarvel-sim bench-endgame --positions N --seed S [--min-cards K] [--fast-only] [--json]
//   tarvel-sim cross-check --positions N --seed S [--json]
//   tarvel-sim duel --a strong --b classic --pairs N --seed S [--playouts P] [--json]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "ai/endgame_search.h"
#include "duel.h"
#include "endgame_positions.h"
#include "playout_cross_check.h"
#include "records/replay_file.h"
#include "records/replay_run.h"
#include "replay_file_check.h"
#include "self_play.h"
#include "settings/file_bytes.h"

namespace {

using namespace tarvel;

// One record for every command's options; each command reads only its own fields, and the defaults
// hold when an option is not given.
struct Args {
  std::string command;
  long long deals = 1000, positions = 300, minCards = 0, pairs = 100, playouts = 1200;
  std::string playerA = "strong", playerB = "classic";
  unsigned long long seed = 1;
  std::string rules;
  // The replay command also takes this file from its first bare argument.
  std::string replays;  // play: the file the replays go to; replay: the file to check
  bool json = false;
  bool fastOnly = false;
  std::string error;
};

// strtoll reads base 10 and the whole text must be used, so "12x" fails; a value below zero, such
// as "-3", is refused as well.
bool ParseNumber(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && out >= 0;
}

Args Parse(int argc, char** argv) {
  Args a;
  // Without a command there is nothing to dispatch, so the options are not read.
  if (argc < 2) {
    a.error = "missing command";
    return a;
  }
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string opt = argv[i];
    // A value-taking option that is the last argument fails its hasValue test and falls through to
    // the bad-option branch.
    const bool hasValue = i + 1 < argc;
    long long n = 0;
    if (opt == "--json")
      a.json = true;
    else if (opt == "--fast-only")
      a.fastOnly = true;
    else if ((opt == "--deals" || opt == "--positions" || opt == "--seed" || opt == "--min-cards" ||
              opt == "--pairs" || opt == "--playouts") &&
             hasValue && ParseNumber(argv[i + 1], n)) {
      // The numeric options share one parse; the value is taken and the loop then skips over it.
      if (opt == "--pairs")
        a.pairs = n;
      else if (opt == "--playouts")
        a.playouts = n;
      else if (opt == "--deals")
        a.deals = n;
      else if (opt == "--positions")
        a.positions = n;
      else if (opt == "--min-cards")
        a.minCards = n;
      else
        a.seed = static_cast<unsigned long long>(n);
      ++i;
    } else if (opt == "--a" && hasValue) {
      a.playerA = argv[++i];
    } else if (opt == "--b" && hasValue) {
      a.playerB = argv[++i];
    } else if (opt == "--rules" && hasValue) {
      a.rules = argv[++i];
    } else if (opt == "--replays" && hasValue) {
      a.replays = argv[++i];
    } else if (a.command == "replay" && a.replays.empty() && !opt.starts_with("--")) {
      a.replays = opt;
    } else {
      // Each bad option overwrites the error, so the message names the last one. A numeric option
      // whose value fails to parse is reported, and its value is then reported too as a bad option
      // of its own.
      a.error = "bad option " + opt;
    }
  }
  return a;
}

// Every usage error exits with 2, which tells it apart from the 1 of a failed run.
int Usage(const std::string& why) {
  std::fprintf(
      stderr,
      "tarvel-sim: %s\n"
      "usage: tarvel-sim play --deals N --seed S [--rules nofive,firstfive] [--replays FILE] [--json]\n"
      "       tarvel-sim replay FILE\n"
      "       tarvel-sim bench-endgame --positions N --seed S [--min-cards K] [--fast-only] [--json]\n"
      "       tarvel-sim cross-check --positions N --seed S [--json]\n"
      "       tarvel-sim duel --a strong|classic --b strong|classic --pairs N --seed S [--playouts P] "
      "[--json]\n",
      why.c_str());
  return 2;
}

int Play(const Args& a) {
  SelfPlayConfig config;
  config.seed = a.seed;
  config.deals = static_cast<int>(a.deals);
  std::size_t start = 0;
  // Splits the rules on commas, ignoring empty pieces, so "nofive,,firstfive" sets both options;
  // an empty --rules skips the loop.
  while (start <= a.rules.size() && !a.rules.empty()) {
    const std::size_t comma = a.rules.find(',', start);
    const std::string rule =
        a.rules.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (rule == "nofive")
      config.rules.OptNoFiveOfSuit = true;
    else if (rule == "firstfive")
      config.rules.OptFirstDiscardFive = true;
    else if (!rule.empty())
      return Usage("unknown rule " + rule);
    // The last piece has no comma after it, so the loop ends here rather than through its own
    // condition.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The replay of every deal, kept as the game keeps them; written in one go at the end.
  std::vector<DealReplay> replays;
  // onDealStart, onMove and onDealEnd fill this one replay in turn, and the copy in onDealEnd
  // keeps it before the next deal overwrites it.
  DealReplay current;
  std::int64_t seriesStart = 0;
  if (!a.replays.empty()) {
    config.onDealStart = [&](const Game& g) {
      current = ReplayOfNewDeal(g);
      // All deals of one series share the time of its first deal; the zero check covers a first
      // deal that is not numbered 1.
      if (current.Deal == 1 || seriesStart == 0) seriesStart = std::time(nullptr);
      current.Series = seriesStart;
    };
    config.onMove = [&](const MoveNote& note) { AddReplayAnswer(current, note); };
    config.onDealEnd = [&](const Game& g) {
      EndReplay(current, g, std::time(nullptr));
      replays.push_back(current);
    };
  }
  const SelfPlayReport r = PlaySelf(config);
  if (!a.replays.empty()) {
    std::string bytes;
    // Each line ends in "\r\n", and the whole file is written only once all deals have been
    // played.
    for (const DealReplay& deal : replays) bytes += ReplayLine(deal) + "\r\n";
    const FileWriteResult written = WriteFileAtomically(a.replays, bytes);
    if (!written.Ok) {
      std::fprintf(stderr, "tarvel-sim: %s\n", written.Error.c_str());
      return 1;
    }
    std::printf("replay bytes        %zu (%.1f a deal, line ends included)\n", bytes.size(),
                replays.empty() ? 0.0 : static_cast<double>(bytes.size()) / replays.size());
  }
  // Zero decisions or zero seconds print 0 instead of dividing by zero.
  const double mean = r.decisions ? r.totalDecisionMs / r.decisions : 0;
  const double perSecond = r.seconds > 0 ? r.deals / r.seconds : 0;
  std::printf("deals               %d\n", r.deals);
  std::printf("wins team 1+3       %d\n", r.winsTeam13);
  std::printf("wins team 2+4       %d\n", r.winsTeam24);
  std::printf("draws               %d\n", r.draws);
  std::printf("bouts               %llu\n", static_cast<unsigned long long>(r.bouts));
  std::printf("decisions           %llu\n", static_cast<unsigned long long>(r.decisions));
  std::printf("endgame decisions   %llu\n", static_cast<unsigned long long>(r.endgameDecisions));
  std::printf("decision ms mean    %.6f\n", mean);
  std::printf("decision ms max     %.3f\n", r.maxDecisionMs);
  std::printf("deals per second    %.0f\n", perSecond);
  std::printf("signature           %016llx\n", static_cast<unsigned long long>(r.signature));
  if (!r.violation.empty()) std::printf("VIOLATION           %s\n", r.violation.c_str());
  if (a.json)
    std::printf(
        "{\"deals\":%d,\"wins_team_13\":%d,\"wins_team_24\":%d,\"draws\":%d,\"bouts\":%llu,\"decisions\":%"
        "llu,"
        "\"endgame_decisions\":%llu,\"mean_decision_ms\":%.6f,\"max_decision_ms\":%.3f,\"deals_per_second\":%"
        ".0f,"
        "\"signature\":\"%016llx\",\"violations\":%d}\n",
        r.deals, r.winsTeam13, r.winsTeam24, r.draws, static_cast<unsigned long long>(r.bouts),
        static_cast<unsigned long long>(r.decisions), static_cast<unsigned long long>(r.endgameDecisions),
        mean, r.maxDecisionMs, perSecond, static_cast<unsigned long long>(r.signature),
        r.violation.empty() ? 0 : 1);
  // The exit status is 1 when self-play saw a violation, even though the report itself was
  // printed.
  return r.violation.empty() ? 0 : 1;
}

// Plays every deal of a replay file through the engine; stops at the first line that is damaged, has
// an illegal answer or ends otherwise than it says.
int Replay(const Args& a) {
  // Returns 2 through Usage when no file was given.
  if (a.replays.empty()) return Usage("replay needs a file");
  // A null result covers every read failure, including a file larger than 64 replay-file limits,
  // and all of them get one message.
  const auto bytes = ReadFileBytes(a.replays, kMaxReplayFileBytes * 64);
  if (!bytes) {
    std::fprintf(stderr, "tarvel-sim: %s cannot be read (missing, not a file or too large)\n",
                 a.replays.c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const ReplayFileCheck r = CheckReplayFile(*bytes);
  // A nonzero badLine is the number of the first failing line; on a failure no totals or time are
  // printed.
  if (r.badLine) {
    std::printf("BAD line %zu: %s\n", r.badLine, r.fault.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("deals               %zu\n", r.deals);
  std::printf("answers             %zu (%zu with the closes of bouts)\n", r.answers, r.actions);
  std::printf("bytes a deal        %.1f\n", r.deals ? static_cast<double>(bytes->size()) / r.deals : 0.0);
  std::printf("seconds             %.3f\n", seconds);
  std::printf("all deals legal and ending as kept\n");
  return 0;
}

// Maps search values -2, 0 and 2 to 2, 4 and 6, and every other value to 10. The benchmark
// compares these, so for example 4 and -4 count as equal.
int PrognozOf(int value) {
  return value == -2 ? 2 : value == 0 ? 4 : value == 2 ? 6 : 10;
}

// The vector is taken by value, so sorting leaves the caller's order alone. The rank is rounded: 4
// values at 0.5 give index 2, the third smallest, and 10 values at 0.99 give index 9, the largest.
// An empty vector gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(q * (v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

int BenchEndgame(const Args& a) {
  const std::vector<EndgameCase> cases =
      CollectEndgamePositions(static_cast<int>(a.positions), a.seed, 12, static_cast<int>(a.minCards));
  // A position is hard when the reference search needs 1 ms or more; only those ratios feed the
  // second speed-up figure.
  std::vector<double> refMs, fastMs, ratio, hardRatio;  // hard: the reference needs 1 ms or more
  int mismatches = 0, timeouts = 0;
  int kinds[5] = {};
  // Folds each position's reference and then fast node counts in FNV-1a style, so runs with equal
  // node counts in equal order print equal signatures.
  std::uint64_t refNodes = 0, fastNodes = 0, signature = 0xCBF29CE484222325ull;
  using Clock = std::chrono::steady_clock;
  for (const EndgameCase& c : cases) {
    // Indexed by the MoveKind value; only indices 1 to 4 are printed, as lead, add, defend and
    // throw-in.
    ++kinds[static_cast<int>(c.kind)];
    auto t0 = Clock::now();
    // With --fast-only the reference is a default result and is not searched, so its time is near
    // zero and no mismatch is counted.
    const SearchResult ref = a.fastOnly ? SearchResult{} : ReferenceSearch(c.position);
    auto t1 = Clock::now();
    const SearchResult fast = FastSearch(c.position);
    auto t2 = Clock::now();
    const double rm = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double fm = std::chrono::duration<double, std::milli>(t2 - t1).count();
    refMs.push_back(rm);
    fastMs.push_back(fm);
    // The divisor is at least 1e-6 ms, so a fast search too quick to time does not divide by zero.
    ratio.push_back(rm / std::max(fm, 1e-6));
    if (rm >= 1.0) hardRatio.push_back(rm / std::max(fm, 1e-6));
    // Positions where the reference timed out are counted but not compared.
    if (ref.timedOut)
      ++timeouts;
    else if (!a.fastOnly && (!(ref.card == fast.card) || PrognozOf(ref.value) != PrognozOf(fast.value)))
      ++mismatches;
    refNodes += ref.nodes;
    fastNodes += fast.nodes;
    signature = (signature ^ ref.nodes) * 0x100000001B3ull;
    signature = (signature ^ fast.nodes) * 0x100000001B3ull;
  }
  const double refMedian = Percentile(refMs, 0.5), refMax = Percentile(refMs, 1.0);
  const double fastMedian = Percentile(fastMs, 0.5), fastP99 = Percentile(fastMs, 0.99),
               fastMax = Percentile(fastMs, 1.0);
  // The hard speed-up prints 0 when no position needed 1 ms, because Percentile of an empty vector
  // is 0.
  const double speedup = Percentile(ratio, 0.5), hardSpeedup = Percentile(hardRatio, 0.5);
  std::printf("positions           %zu (lead %d, add %d, defend %d, throw-in %d)\n", cases.size(), kinds[1],
              kinds[2], kinds[3], kinds[4]);
  std::printf("mismatches          %d\n", mismatches);
  std::printf("reference timeouts  %d\n", timeouts);
  std::printf("reference ms median %.3f  max %.3f\n", refMedian, refMax);
  std::printf("fast ms median      %.4f  p99 %.4f  max %.4f\n", fastMedian, fastP99, fastMax);
  std::printf(
      "median speed-up     %.0fx (%.0fx over the %zu positions the reference needs 1 ms or more for)\n",
      speedup, hardSpeedup, hardRatio.size());
  std::printf("nodes               reference %llu  fast %llu\n", static_cast<unsigned long long>(refNodes),
              static_cast<unsigned long long>(fastNodes));
  std::printf("node signature      %016llx\n", static_cast<unsigned long long>(signature));
  if (a.json)
    std::printf(
        "{\"positions\":%zu,\"mismatches\":%d,\"reference_timeouts\":%d,\"reference_median_ms\":%.3f,"
        "\"reference_max_ms\":%.3f,\"fast_median_ms\":%.4f,\"fast_p99_ms\":%.4f,\"fast_max_ms\":%.4f,"
        "\"median_speedup\":%.1f,\"hard_positions\":%zu,\"hard_median_speedup\":%.1f,\"reference_nodes\":%"
        "llu,\"fast_nodes\":%llu,\"node_signature\":\"%016llx\"}\n",
        cases.size(), mismatches, timeouts, refMedian, refMax, fastMedian, fastP99, fastMax, speedup,
        hardRatio.size(), hardSpeedup, static_cast<unsigned long long>(refNodes),
        static_cast<unsigned long long>(fastNodes), static_cast<unsigned long long>(signature));
  // Only mismatches fail the benchmark; reference timeouts do not change the exit status.
  return mismatches == 0 ? 0 : 1;
}

// The position count is handed on as an unsigned 64-bit count; the report's mismatch text, empty
// when all agree, decides the exit status.
int CrossCheck(const Args& a) {
  const auto start = std::chrono::steady_clock::now();
  const CrossCheckReport r = CrossCheckPlayoutState(static_cast<std::uint64_t>(a.positions), a.seed);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("positions           %llu\n", static_cast<unsigned long long>(r.positions));
  std::printf("answers tried       %llu\n", static_cast<unsigned long long>(r.answers));
  std::printf("deals               %d\n", r.deals);
  std::printf("seconds             %.1f\n", seconds);
  std::printf("mismatch            %s\n", r.mismatch.empty() ? "none" : r.mismatch.c_str());
  if (a.json)
    std::printf("{\"positions\":%llu,\"answers\":%llu,\"deals\":%d,\"mismatches\":%d}\n",
                static_cast<unsigned long long>(r.positions), static_cast<unsigned long long>(r.answers),
                r.deals, r.mismatch.empty() ? 0 : 1);
  return r.mismatch.empty() ? 0 : 1;
}

int Duel(const Args& a) {
  DuelConfig config;
  if (!ParsePlayerChoice(a.playerA, config.a)) return Usage("unknown player " + a.playerA);
  if (!ParsePlayerChoice(a.playerB, config.b)) return Usage("unknown player " + a.playerB);
  // The ranges are checked before the values are narrowed to int, so large inputs are refused
  // rather than wrapped.
  if (a.pairs < 1 || a.pairs > 1000000) return Usage("--pairs must be 1 to 1000000");
  if (a.playouts < 1 || a.playouts > 10000000) return Usage("--playouts must be 1 to 10000000");
  config.pairs = static_cast<int>(a.pairs);
  config.seed = a.seed;
  config.playouts = static_cast<int>(a.playouts);
  const auto start = std::chrono::steady_clock::now();
  const DuelReport r = PlayDuel(config);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Draws are left out of the win rate and the interval; with no decided deal the interval is 0 ..
  // 1.
  const int decided = r.winsA + r.winsB;
  const Interval ci = Wilson95(r.winsA, decided);
  const double median = Percentile(r.decisionMsA, 0.5), p99 = Percentile(r.decisionMsA, 0.99),
               max = Percentile(r.decisionMsA, 1.0);
  std::printf("pairs               %d (%d deals, %.0f s)\n", r.pairs, r.deals, seconds);
  std::printf("A %-8s wins      %d\n", a.playerA.c_str(), r.winsA);
  std::printf("B %-8s wins      %d\n", a.playerB.c_str(), r.winsB);
  std::printf("draws               %d\n", r.draws);
  // WinRate divides A's wins by the decided deals, matching the interval's trials.
  std::printf("win rate of A       %.4f of %d decided deals, 95 %% interval %.4f .. %.4f\n", r.WinRate(),
              decided, ci.low, ci.high);
  const double cpuMedian = Percentile(r.decisionCpuMsA, 0.5), cpuP99 = Percentile(r.decisionCpuMsA, 0.99),
               cpuMax = Percentile(r.decisionCpuMsA, 1.0);
  // Wall time can grow on a busy machine while processor time does not, so both are printed side
  // by side.
  std::printf("decision ms of A    median %.3f  p99 %.3f  max %.3f  (%zu decisions, wall time)\n", median,
              p99, max, r.decisionMsA.size());
  std::printf("decision cpu ms     median %.3f  p99 %.3f  max %.3f  (processor time of one core)\n",
              cpuMedian, cpuP99, cpuMax);
  if (!r.violation.empty()) std::printf("VIOLATION           %s\n", r.violation.c_str());
  if (a.json)
    std::printf(
        "{\"pairs\":%d,\"deals\":%d,\"wins_a\":%d,\"wins_b\":%d,\"draws\":%d,\"win_rate\":%.4f,"
        "\"ci95_low\":%.4f,\"ci95_high\":%.4f,\"decision_median_ms\":%.3f,\"decision_p99_ms\":%.3f,"
        "\"decision_max_ms\":%.3f,\"decision_cpu_median_ms\":%.3f,\"decision_cpu_p99_ms\":%.3f,"
        "\"decision_cpu_max_ms\":%.3f,\"violations\":%d}\n",
        r.pairs, r.deals, r.winsA, r.winsB, r.draws, r.WinRate(), ci.low, ci.high, median, p99, max,
        cpuMedian, cpuP99, cpuMax, r.violation.empty() ? 0 : 1);
  return r.violation.empty() ? 0 : 1;
}

}  // namespace

// Option errors are reported before the command is checked, so an unknown command with a bad
// option names the option.
int main(int argc, char** argv) {
  const Args a = Parse(argc, argv);
  if (!a.error.empty()) return Usage(a.error);
  if (a.command == "play") return Play(a);
  if (a.command == "replay") return Replay(a);
  if (a.command == "bench-endgame") return BenchEndgame(a);
  if (a.command == "cross-check") return CrossCheck(a);
  if (a.command == "duel") return Duel(a);
  // Any command outside the five gets the usage text and exit status 2.
  return Usage("unknown command " + a.command);
}
