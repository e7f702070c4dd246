/*
 * Holds the catalogue of every request the online services know: its service, whether its fields
 * travel as a plain body or list-encoded, its field patterns and how its reply is read.
 * BuildRequest turns a request id, the caller's values and CommandParams into a form body. It
 * fills the placeholders {s}, {k}, {G} and {key} in field names and fixed values. DecodeRequest
 * runs the other way for the server: it finds the first entry of that service whose field names
 * match the body, recovers the parameters from those names, then checks each fixed value and
 * closer. Expand and Match apply the same ranges (seat 1-4; ranking s, r or k; kind 1-9999 without
 * a leading zero; key of 1-12 lower-case letters or digits).
 */
#include "online/requests.h"

#include <array>

#include "online/form_codec.h"

namespace tarvel::online {
namespace {

using F = FieldDescription;

// Fields without a fixed value take the caller's values in this order, so a registration needs
// fourteen values.
constexpr F kRegister[] = {{"nick"},  {"pw"},  {"city"}, {"country1"}, {"country2"}, {"sex"}, {"email"},
                           {"dater"}, {"R01"}, {"R02"},  {"R03"},      {"R04"},      {"R05"}, {"R06"}};
// "label0" carries the fixed "0", so a log-in takes only two values, nick and password.
constexpr F kLogIn[] = {{"nick"}, {"pw"}, {"label0", "0"}};
constexpr F kClubSize[] = {{"label1", "0"}};
// "{key}best" is expanded from the params' key: key "abc" sends the field "abcbest=0". An empty or
// invalid key makes BuildRequest fail.
constexpr F kResults[] = {{"nick"}, {"pw"}, {"{key}best", "0"}};
constexpr F kSaveResults[] = {{"nick"},     {"pw"},        {"{key}kon"},   {"{key}best"}, {"{key}rating"},
                              {"{key}ses"}, {"{key}konl"}, {"{key}score"}, {"{key}R1"},   {"{key}R2"}};
constexpr F kRatingPlace[] = {{"{key}rating"}};
constexpr F kRatingTopTen[] = {{"{key}kon", "0"}};
constexpr F kContactPage[] = {{"nick"}, {"labelinforead", "0"}};
// The account's password comes last: a change of an account is honoured only with it.
constexpr F kSaveContactPage[] = {{"nick"},       {"labelinfosave", "0"},
                                  {"namei"},      {"name2"},
                                  {"about"},      {"telephone"},
                                  {"emailo"},     {"website"},
                                  {"skype"},      {"ok"},
                                  {"vk"},         {"telegram"},
                                  {"facebook"},   {"twitter"},
                                  {"instagramm"}, {"youtube"},
                                  {"pw"}};
constexpr F kBalance[] = {{"nick"}, {"labelkexread", "0"}};
// Moves "R04" Kexs from the account "nick" (whose password "pw" carries) to the account "to".
constexpr F kTransfer[] = {{"nick"}, {"labelkexsave", "0"}, {"R04"}, {"pw"}, {"to"}};

constexpr F kRecordList[] = {{"gid"}};
constexpr F kOwnRecords[] = {{"gid"}, {"nick"}, {"city"}};
constexpr F kRecordCount[] = {{"rgid"}};
// The third member is a closer: BuildRequest appends "*" to the R10 value, and DecodeRequest
// requires that "*" and strips it.
constexpr F kSubmitRecord[] = {{"gid"}, {"nick"}, {"city"}, {"country"},     {"score"},
                               {"R7"},  {"R8"},   {"R9"},   {"R10", {}, "*"}};
constexpr F kSubmitAccountRecord[] = {{"gid"},   {"nick"}, {"pw"}, {"city"}, {"country"},
                                      {"score"}, {"R7"},   {"R8"}, {"R9"},   {"R10", {}, "*"}};

constexpr F kStatistics[] = {{"gid"}};
constexpr F kStartReport[] = {{"gid"}, {"stat1"}, {"stat2"}};
constexpr F kLike[] = {{"gid"}, {"stat3"}, {"stat4"}};
constexpr F kSeriesReport[] = {{"gid"}, {"R1"}, {"R2"}, {"R3"},  {"R4"},  {"R5"}, {"R6"},
                               {"R7"},  {"R8"}, {"R9"}, {"R10"}, {"R11"}, {"R12"}};

constexpr F kTableList[] = {{"readtable410", "{G}"}, {"gid"}};
constexpr F kServerState[] = {{"serverinforead", "0"}, {"gid"}};
// Every "{s}" takes the same seat, so seat 2 gives "client4on2", "nick2", "score2" and so on. On
// decode, names that carry different seats do not match. The three-seat variant differs only in
// "client3on".
constexpr F kSeatChange[] = {
    {"client4on{s}", "0"}, {"gid"},        {"num"},     {"can"},    {"nick{s}"}, {"score{s}"}, {"kon{s}"},
    {"rating{s}"},         {"country{s}"}, {"city{s}"}, {"sex{s}"}, {"ip{s}"},   {"pw"}};
constexpr F kSeatChangeThree[] = {
    {"client3on{s}", "0"}, {"gid"},        {"num"},     {"can"},    {"nick{s}"}, {"score{s}"}, {"kon{s}"},
    {"rating{s}"},         {"country{s}"}, {"city{s}"}, {"sex{s}"}, {"ip{s}"},   {"pw"}};
constexpr F kSeatRead[] = {{"readclient{s}", "0"}, {"gid"}, {"num"}};
constexpr F kStanding[] = {{"readrating{G}", "0"}, {"nick"}};
constexpr F kPlaceByScore[] = {{"places{G}", "0"}, {"score1"}};
constexpr F kPlaceByRating[] = {{"placer{G}", "0"}, {"rating1"}};
constexpr F kPlaceByDeals[] = {{"placek{G}", "0"}, {"kon1"}};
// "nick" carries the fixed "z", so this request takes no values. Ranking 'r' with game kind 7
// names the first field "top10r7".
constexpr F kTournamentTopTen[] = {{"top10{k}{G}", "0"}, {"nick", "z"}};

using S = Service;
using R = ReplyRule;

// DecodeRequest tries these entries in this order and keeps the first of the service whose names
// all match.
constexpr RequestDescription kRequests[] = {
    {Request::Register, "register", S::Accounts, Form::Body, kRegister, R::Marker, 0},
    {Request::LogIn, "log in", S::Accounts, Form::List, kLogIn, R::MarkedRecord, 0},
    {Request::ClubSize, "club size", S::Accounts, Form::Body, kClubSize, R::Number, 0},
    {Request::Results, "results", S::Accounts, Form::List, kResults, R::Record, 0},
    {Request::SaveResults, "save results", S::Accounts, Form::Body, kSaveResults, R::Marker, 0},
    {Request::RatingPlace, "rating place", S::Accounts, Form::Body, kRatingPlace, R::Number, 0},
    {Request::RatingTopTen, "rating top ten", S::Accounts, Form::List, kRatingTopTen, R::List, 0},
    {Request::ContactPage, "contact page", S::Accounts, Form::List, kContactPage, R::MarkedContactPage, 0},
    {Request::SaveContactPage, "save contact page", S::Accounts, Form::Body, kSaveContactPage, R::Marker, 0},
    {Request::Balance, "balance", S::Accounts, Form::List, kBalance, R::MarkedRecord, 0},
    {Request::Transfer, "transfer", S::Accounts, Form::Body, kTransfer, R::Marker, 0},
    {Request::RecordList, "record list", S::Records, Form::List, kRecordList, R::List, 3000},
    {Request::OwnRecords, "own records", S::Records, Form::Body, kOwnRecords, R::List, 3000},
    {Request::RecordCount, "record count", S::Records, Form::List, kRecordCount, R::Number, 0},
    {Request::SubmitRecord, "submit record", S::Records, Form::Body, kSubmitRecord, R::Number, 0},
    {Request::SubmitAccountRecord, "submit account record", S::Records, Form::Body, kSubmitAccountRecord,
     R::Number, 0},
    {Request::Statistics, "statistics", S::Stats, Form::List, kStatistics, R::Record, 3000},
    {Request::StartReport, "start report", S::Stats, Form::Body, kStartReport, R::Acknowledgement, 0},
    {Request::Like, "like", S::Stats, Form::Body, kLike, R::Acknowledgement, 0},
    {Request::SeriesReport, "series report", S::Stats, Form::Body, kSeriesReport, R::Acknowledgement, 0},
    {Request::TableList, "table list", S::Tournament, Form::List, kTableList, R::TableList, 3000},
    {Request::ServerState, "server state", S::Tournament, Form::List, kServerState, R::Record, 0},
    {Request::SeatChange, "seat change", S::Tournament, Form::Body, kSeatChange, R::Marker, 0},
    {Request::SeatChangeThree, "seat change (3)", S::Tournament, Form::Body, kSeatChangeThree, R::Marker, 0},
    {Request::SeatRead, "seat read", S::Tournament, Form::List, kSeatRead, R::Record, 0},
    {Request::Standing, "standing", S::Tournament, Form::Body, kStanding, R::Record, 0},
    {Request::PlaceByScore, "place by score", S::Tournament, Form::Body, kPlaceByScore, R::Number, 0},
    {Request::PlaceByRating, "place by rating", S::Tournament, Form::Body, kPlaceByRating, R::Number, 0},
    {Request::PlaceByDeals, "place by deals", S::Tournament, Form::Body, kPlaceByDeals, R::Number, 0},
    {Request::TournamentTopTen, "tournament top ten", S::Tournament, Form::List, kTournamentTopTen, R::List,
     0},
};

// Fills the placeholders of `pattern`; nothing when a parameter is out of range.
std::optional<std::string> Expand(std::string_view pattern, const CommandParams& p) {
  // Literal characters are copied as they are, and each "{…}" is replaced. An unknown placeholder
  // name adds nothing. Seat 2 turns "client4on{s}" into "client4on2". A game kind of 10000 or 0
  // gives nothing.
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '{') {
      out += pattern[i++];
      continue;
    }
    const std::size_t close = pattern.find('}', i);
    const std::string_view what = pattern.substr(i + 1, close - i - 1);
    i = close + 1;
    if (what == "s") {
      if (p.seat < 1 || p.seat > 4) return std::nullopt;
      out += static_cast<char>('0' + p.seat);
    } else if (what == "k") {
      if (p.ranking != 's' && p.ranking != 'r' && p.ranking != 'k') return std::nullopt;
      out += p.ranking;
    } else if (what == "G") {
      if (p.game_kind < 1 || p.game_kind > 9999) return std::nullopt;
      out += std::to_string(p.game_kind);
    } else if (what == "key") {
      if (p.key.empty() || p.key.size() > 12) return std::nullopt;
      for (char c : p.key) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
      }
      out += p.key;
    }
  }
  return out;
}

// Matches `text` against `pattern`, filling the placeholders it meets into `p`; a placeholder met twice
// (a seat in every field of a seat change) must stand for the same value each time.
bool Match(std::string_view pattern, std::string_view text, CommandParams& p, bool& seat_set, bool& rank_set,
           bool& kind_set, bool& key_set) {
  // A literal must match character by character. {s} and {k} each consume exactly one character,
  // and {G} and {key} a run. A placeholder value already set by an earlier field must recur
  // unchanged, which the flags track.
  while (!pattern.empty()) {
    if (pattern[0] != '{') {
      if (text.empty() || text[0] != pattern[0]) return false;
      pattern.remove_prefix(1);
      text.remove_prefix(1);
      continue;
    }
    const std::size_t close = pattern.find('}');
    const std::string_view what = pattern.substr(1, close - 1);
    pattern.remove_prefix(close + 1);
    if (what == "s" || what == "k") {
      if (text.empty()) return false;
      const char c = text[0];
      text.remove_prefix(1);
      if (what == "s") {
        if (c < '1' || c > '4') return false;
        if (seat_set && p.seat != c - '0') return false;
        p.seat = c - '0';
        seat_set = true;
      } else {
        if (c != 's' && c != 'r' && c != 'k') return false;
        if (rank_set && p.ranking != c) return false;
        p.ranking = c;
        rank_set = true;
      }
      continue;
    }
    // {G} takes a run of digits, {key} of lower-case letters and digits: the longest run after which the
    // pattern's next literal follows.
    std::size_t n = 0;
    const bool digits_only = what == "G";
    // The run is taken greedily, then shortened until the next literal follows. For "{key}best"
    // against "ab1best", the run "ab1best" (7) shrinks to 3, giving key "ab1". A placeholder with
    // no literal after it keeps the whole run.
    while (n < text.size() &&
           ((text[n] >= '0' && text[n] <= '9') || (!digits_only && text[n] >= 'a' && text[n] <= 'z')))
      ++n;
    // The literal that follows (if any) must be found right after the run: give back characters of the
    // run until it is.
    const std::string_view literal = pattern.substr(0, pattern.find('{'));
    while (n > 0 && !literal.empty() && text.substr(n, literal.size()) != literal) --n;
    // These length limits mirror Expand: 1-4 digits for {G} and 1-12 characters for {key}.
    if (n == 0 || n > (digits_only ? 4u : 12u)) return false;
    const std::string value(text.substr(0, n));
    text.remove_prefix(n);
    if (digits_only) {
      // A leading zero is refused, so "places07" does not match and every decoded kind expands
      // back to the same name.
      if (value[0] == '0') return false;
      const int kind = std::stoi(value);
      if (kind_set && kind != p.game_kind) return false;
      p.game_kind = kind;
      kind_set = true;
    } else {
      if (key_set && p.key != value) return false;
      p.key = value;
      key_set = true;
    }
  }
  // The whole name must be used up, so "gidx" does not match "gid".
  return text.empty();
}

// Body-form values are sent unencoded, so a "&" would split the field and control bytes are
// refused. A value "a&b" makes BuildRequest fail, while a list-form request passes it through
// EncodeListValue instead.
bool ValueTravelsInBody(std::string_view v) {
  for (char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '&' || b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::span<const RequestDescription> AllRequests() {
  return kRequests;
}

const RequestDescription& Description(Request id) {
  for (const RequestDescription& s : kRequests) {
    if (s.id == id) return s;
  }
  return kRequests[0];  // every Request has its entry; the catalogue test checks it
}

std::string_view ServicePath(Service service) {
  switch (service) {
    case Service::Accounts:
      return "accounts";
    case Service::Records:
      return "records";
    case Service::Stats:
      return "stats";
    case Service::Tournament:
      return "tournament";
  }
  return {};
}

// A name whose placeholders cannot be filled comes back as an empty string, not as an error.
std::string FieldName(const FieldDescription& field, const CommandParams& params) {
  return Expand(field.name, params).value_or(std::string());
}

std::optional<BuiltRequest> BuildRequest(Request id, const CommandParams& params,
                                         const std::vector<std::string>& values) {
  BuiltRequest built;
  built.description = &Description(id);
  // Only fields without a fixed value consume the caller's values, in order. Too few values fail
  // at the check below, and too many fail after the loop.
  std::size_t next = 0;
  for (const FieldDescription& f : built.description->fields) {
    std::optional<std::string> name = Expand(f.name, params);
    if (!name) return std::nullopt;
    std::string value;
    if (!f.fixed.empty()) {
      std::optional<std::string> fixed = Expand(f.fixed, params);
      if (!fixed) return std::nullopt;
      value = *fixed;
    } else {
      if (next >= values.size()) return std::nullopt;
      value = values[next++];
    }
    if (!built.body.empty()) built.body += '&';
    if (built.description->form == Form::Body) {
      // In body form the closer travels unencoded too, so it is checked as well.
      if (!ValueTravelsInBody(value) || !ValueTravelsInBody(f.closer)) return std::nullopt;
      built.body += *name + "=" + value + std::string(f.closer);
    } else {
      // The value and its closer are encoded together as one list value.
      built.body += *name + "=" + EncodeListValue(value + std::string(f.closer));
    }
    // The recorded fields keep the value without its closer and without encoding.
    built.fields.emplace_back(std::move(*name), std::move(value));
  }
  if (next != values.size()) return std::nullopt;
  return built;
}

// The lookup uses the unexpanded pattern, for example "nick{s}" and not "nick2". A missing field
// gives an empty view, which looks the same as an empty value. The view points into this object's
// strings.
std::string_view DecodedRequest::Value(std::string_view pattern) const {
  if (description == nullptr) return {};
  for (std::size_t i = 0; i < description->fields.size() && i < fields.size(); ++i) {
    if (description->fields[i].name == pattern) return fields[i].second;
  }
  return {};
}

std::optional<DecodedRequest> DecodeRequest(Service service, std::string_view body) {
  const std::optional<std::vector<FormPair>> pairs = SplitForm(body);
  if (!pairs) return std::nullopt;
  for (const RequestDescription& description : kRequests) {
    // Only entries of this service with the same field count are tried. Names are compared
    // position by position, so the same fields in another order are not recognised. The flags and
    // params start afresh for each candidate.
    if (description.service != service || description.fields.size() != pairs->size()) continue;
    CommandParams params;
    bool seat_set = false, rank_set = false, kind_set = false, key_set = false;
    bool names_match = true;
    for (std::size_t i = 0; i < pairs->size() && names_match; ++i) {
      names_match =
          Match(description.fields[i].name, (*pairs)[i].name, params, seat_set, rank_set, kind_set, key_set);
    }
    if (!names_match) continue;
    // The names are one request's; from here on a bad value refuses the request.
    DecodedRequest decoded;
    decoded.description = &description;
    decoded.params = params;
    for (std::size_t i = 0; i < pairs->size(); ++i) {
      const FieldDescription& f = description.fields[i];
      std::optional<std::string> value = description.form == Form::List ? DecodeListValue((*pairs)[i].value)
                                                                        : DecodeBodyValue((*pairs)[i].value);
      if (!value) return std::nullopt;
      // The closer must end the decoded value and is removed from it: R10's "12*" becomes "12",
      // and a value without the "*" refuses the request.
      if (!f.closer.empty()) {
        if (value->size() < f.closer.size() ||
            std::string_view(*value).substr(value->size() - f.closer.size()) != f.closer)
          return std::nullopt;
        value->resize(value->size() - f.closer.size());
      }
      // A fixed value must equal its expansion with the parameters recovered from the names;
      // "label0" must carry "0", for instance.
      if (!f.fixed.empty() && Expand(f.fixed, params) != *value) return std::nullopt;
      decoded.fields.emplace_back(std::string((*pairs)[i].name), std::move(*value));
    }
    return decoded;
  }
  return std::nullopt;
}

}  // namespace tarvel::online
