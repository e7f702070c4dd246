/*
 * Computes Glicko-2 ratings for four players after one game of two against two. RateTeamGame turns
 * each pair into one opponent on the internal Glicko-2 scale, using the mean rating and the root
 * mean square deviation. Update then rates every seat on its own against the other team. For each
 * player, Update finds the expected score and the variance, solves for a new volatility with a
 * bracketed root search, and from that shrinks the deviation and moves the rating.
 */
#include "tournament/team_rating.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvel::tournament {

namespace {

constexpr double kScale = 173.7178;
constexpr double kTau = 0.5;  // how fast the volatility may change
constexpr double kEpsilon = 1e-6;
constexpr double kMinDeviation = 30;
// After each update the deviation is clamped to this range, so it never falls below 30 and never
// rises above 350.
constexpr double kMaxDeviation = 350;

double G(double phi) {
  return 1 / std::sqrt(1 + 3 * phi * phi / (std::numbers::pi * std::numbers::pi));
}

// One rating period with one game against an opponent (mu_j, phi_j).
Glicko Update(const Glicko& p, double muJ, double phiJ, double s) {
  const double mu = (p.rating - 1500) / kScale;
  const double phi = p.deviation / kScale;
  const double g = G(phiJ);
  // This is the expected score against the opponent; with equal mu and muJ it is 0.5 whatever g
  // is.
  const double e = 1 / (1 + std::exp(-g * (mu - muJ)));
  const double v = 1 / (g * g * e * (1 - e));
  const double delta = v * g * (s - e);

  // The new volatility by the Illinois method.
  const double a = std::log(p.volatility * p.volatility);
  const auto f = [&](double x) {
    const double ex = std::exp(x);
    const double d = phi * phi + v + ex;
    return ex * (delta * delta - phi * phi - v - ex) / (2 * d * d) - (x - a) / (kTau * kTau);
  };
  double lo = a;
  double hi;
  // This sets the search bracket. If delta squared exceeds phi squared plus v, the upper end is
  // the log of the difference. Otherwise the bracket steps down from a by tau until f is no longer
  // negative, with at most 1000 steps.
  if (delta * delta > phi * phi + v) {
    hi = std::log(delta * delta - phi * phi - v);
  } else {
    int k = 1;
    while (f(a - k * kTau) < 0 && k < 1000) ++k;
    hi = a - k * kTau;
  }
  double fLo = f(lo), fHi = f(hi);
  for (int i = 0; i < 200 && std::abs(hi - lo) > kEpsilon; ++i) {
    // This is the secant point between the two ends. When its sign matches fHi, halving fLo keeps
    // the retained end from stalling the search.
    const double c = lo + (lo - hi) * fLo / (fHi - fLo);
    const double fC = f(c);
    if (fC * fHi <= 0) {
      lo = hi;
      fLo = fHi;
    } else {
      fLo /= 2;
    }
    hi = c;
    fHi = fC;
  }
  const double sigma = std::exp(lo / 2);
  const double phiStar = std::sqrt(phi * phi + sigma * sigma);
  const double phiNew = 1 / std::sqrt(1 / (phiStar * phiStar) + 1 / v);
  const double muNew = mu + phiNew * phiNew * g * (s - e);
  Glicko out;
  out.rating = kScale * muNew + 1500;
  out.deviation = std::clamp(kScale * phiNew, kMinDeviation, kMaxDeviation);
  // If sigma is not finite, the player keeps his old volatility.
  out.volatility = std::isfinite(sigma) ? sigma : p.volatility;
  return out;
}

}  // namespace

std::array<Glicko, 5> RateTeamGame(const std::array<Glicko, 5>& players, double score) {
  const auto team = [&](int first, int second, double& mu, double& phi) {
    const double mu1 = (players[first].rating - 1500) / kScale,
                 mu2 = (players[second].rating - 1500) / kScale;
    const double phi1 = players[first].deviation / kScale, phi2 = players[second].deviation / kScale;
    mu = (mu1 + mu2) / 2;
    phi = std::sqrt((phi1 * phi1 + phi2 * phi2) / 2);
  };
  double muOne, phiOne, muTwo, phiTwo;
  team(1, 2, muOne, phiOne);
  team(3, 4, muTwo, phiTwo);
  std::array<Glicko, 5> out = players;
  for (int seat = 1; seat <= 4; ++seat) {
    const bool teamOne = seat <= 2;
    // The team of seats 1 and 2 scores `score` and the other team scores 1 - score; on a draw
    // every player is rated with 0.5.
    out[seat] = Update(players[seat], teamOne ? muTwo : muOne, teamOne ? phiTwo : phiOne,
                       teamOne ? score : 1 - score);
  }
  return out;
}

}  // namespace tarvel::tournament
