/*
 * Reads and writes the game's server replies, which are records or lists of records made of
 * tokens. For each record there is a constexpr table of TokenField entries that gives each token's
 * kind and an accessor into the struct. ReadFields and WriteFields walk the same table, so a
 * record's read and written layouts cannot drift apart. ReadRecordReply and ReadListReply wrap the
 * reading: any token that should be a number but is not leaves done false and the value at its
 * defaults. The contact page and the table list use layouts of their own, built on the same
 * helpers.
 */
#include "online/replies.h"

#include <array>
#include <string>
#include <vector>

#include "online/reply_rules.h"
#include "online/wire_text.h"

namespace tarvel::online {
namespace {

// Reads the tokens of one record by position. A missing token keeps the default; a token that is there
// but is not the number it should be spoils the whole reading.
class Tokens {
 public:
  // Tokens are views into `record`, so the record's characters must outlive this object.
  explicit Tokens(std::string_view record) : tokens_(SplitTokens(record)) {}
  bool ok() const { return ok_; }
  bool Has(std::size_t i) const { return TokenAt(tokens_, i).has_value(); }

  void Text(std::size_t i, std::string& out) const {
    if (const auto t = TokenAt(tokens_, i)) out = std::string(*t);
  }
  void Name(std::size_t i, std::string& out) const {
    if (const auto t = TokenAt(tokens_, i)) out = DecodeNameToken(*t);
  }
  void Free(std::size_t i, std::string& out) const {
    if (const auto t = TokenAt(tokens_, i)) out = DecodeFreeText(*t);
  }
  void Char(std::size_t i, char& out) const {
    // An empty token leaves `out` unchanged, as a missing one does.
    if (const auto t = TokenAt(tokens_, i); t && !t->empty()) out = (*t)[0];
  }
  // A missing token is not an error. A present token that does not parse clears ok_, which nothing
  // sets back, so one bad number spoils every later read of this record too.
  void Int(std::size_t i, int& out) {
    const auto t = TokenAt(tokens_, i);
    if (!t) return;
    if (const auto v = ParseInt(*t)) {
      out = *v;
    } else {
      ok_ = false;
    }
  }
  void Real(std::size_t i, double& out) {
    const auto t = TokenAt(tokens_, i);
    if (!t) return;
    if (const auto v = ParseReal(*t)) {
      out = *v;
    } else {
      ok_ = false;
    }
  }

 private:
  std::vector<std::string_view> tokens_;
  bool ok_ = true;
};

// How one token of a record travels, read and written by the same entry.
enum class TokenKind { Int, Real, Name, Text, Free, Sex, Number };

// Each kind uses one accessor: integer for Int, real for Real, text for Name, Text and Free,
// character for Sex; Number uses none. Aggregate order matters, which is why the factories pass
// nullptr to reach later members.
template <typename R>
struct TokenField {
  TokenKind kind;
  int& (*integer)(R&) = nullptr;
  double& (*real)(R&) = nullptr;
  std::string& (*text)(R&) = nullptr;
  char& (*character)(R&) = nullptr;
};

// Gets the class out of a pointer-to-member type, so that Int<&GameResults::Kon>() yields
// TokenField<GameResults> without naming the class twice.
template <typename M>
struct MemberOf;
template <typename C, typename T>
struct MemberOf<T C::*> {
  using Class = C;
};
template <auto M>
using ClassOf = typename MemberOf<decltype(M)>::Class;

// A 32-bit integer.
template <auto M>
constexpr TokenField<ClassOf<M>> Int() {
  // The unary + turns the captureless lambda into a plain function pointer, which can be stored in
  // a constexpr table.
  return {TokenKind::Int, +[](ClassOf<M>& r) -> int& { return r.*M; }};
}
// A real, written with "." and read with any separator.
template <auto M>
constexpr TokenField<ClassOf<M>> Real() {
  return {TokenKind::Real, nullptr, +[](ClassOf<M>& r) -> double& { return r.*M; }};
}
// A name (nick, city, country, e-mail): "#" when empty.
template <auto M>
constexpr TokenField<ClassOf<M>> Name() {
  return {TokenKind::Name, nullptr, nullptr, +[](ClassOf<M>& r) -> std::string& { return r.*M; }};
}
// A token kept as it is stored (the record tables keep their texts encoded).
template <auto M>
constexpr TokenField<ClassOf<M>> Text() {
  return {TokenKind::Text, nullptr, nullptr, +[](ClassOf<M>& r) -> std::string& { return r.*M; }};
}
// A free text: "_" for each space, "#" when empty.
template <auto M>
constexpr TokenField<ClassOf<M>> Free() {
  return {TokenKind::Free, nullptr, nullptr, +[](ClassOf<M>& r) -> std::string& { return r.*M; }};
}
// A sex or flag: one character ("M" for none when written).
template <auto M>
constexpr TokenField<ClassOf<M>> Sex() {
  return {TokenKind::Sex, nullptr, nullptr, nullptr, +[](ClassOf<M>& r) -> char& { return r.*M; }};
}
// A number the writer gives (a place, a table's number) and the reader passes over.
template <typename R>
constexpr TokenField<R> Number() {
  return {TokenKind::Number};
}

// Reads fields[i] from token first + i.
template <typename R, std::size_t N>
void ReadFields(Tokens& t, std::size_t first, const std::array<TokenField<R>, N>& fields, R& r) {
  for (std::size_t i = 0; i < N; ++i) {
    const TokenField<R>& f = fields[i];
    // A Number entry still takes its position, so the fields after it line up with later tokens.
    const std::size_t at = first + i;
    switch (f.kind) {
      case TokenKind::Int:
        t.Int(at, f.integer(r));
        break;
      case TokenKind::Real:
        t.Real(at, f.real(r));
        break;
      case TokenKind::Name:
        t.Name(at, f.text(r));
        break;
      case TokenKind::Text:
        t.Text(at, f.text(r));
        break;
      case TokenKind::Free:
        t.Free(at, f.text(r));
        break;
      case TokenKind::Sex:
        t.Char(at, f.character(r));
        break;
      case TokenKind::Number:
        break;
    }
  }
}

// Appends the tokens of `fields`; `number` stands for the Number field.
template <typename R, std::size_t N>
void WriteFields(const std::array<TokenField<R>, N>& fields, const R& record,
                 std::vector<std::string>& tokens, int number = 0) {
  R& r = const_cast<R&>(record);  // the accessors are shared with the reader; nothing is changed here
  for (const TokenField<R>& f : fields) {
    switch (f.kind) {
      case TokenKind::Int:
        tokens.push_back(std::to_string(f.integer(r)));
        break;
      case TokenKind::Real:
        tokens.push_back(FormatReal(f.real(r)));
        break;
      case TokenKind::Name:
        tokens.push_back(EncodeNameToken(f.text(r)));
        break;
      case TokenKind::Text:
        tokens.push_back(f.text(r));
        break;
      case TokenKind::Free:
        tokens.push_back(EncodeFreeText(f.text(r)));
        break;
      case TokenKind::Sex:
        // A character of 0 is written as 'M', so the token is never empty.
        tokens.push_back(std::string(1, f.character(r) == 0 ? 'M' : f.character(r)));
        break;
      case TokenKind::Number:
        // Written passes no number, so a Number field it writes comes out as "0".
        tokens.push_back(std::to_string(number));
        break;
    }
  }
}

template <typename R, std::size_t N>
std::vector<std::string> Written(const std::array<TokenField<R>, N>& fields, const R& record) {
  std::vector<std::string> tokens;
  WriteFields(fields, record, tokens);
  return tokens;
}

// ---- the records, token 1 first ----

constexpr std::array<TokenField<AccountRecord>, 12> kLogInFields = {
    Name<&AccountRecord::City>(), Name<&AccountRecord::Country1>(), Name<&AccountRecord::Country2>(),
    Sex<&AccountRecord::Sex>(),   Name<&AccountRecord::EMail>(),    Name<&AccountRecord::DateR>(),
    Name<&AccountRecord::R01>(),  Name<&AccountRecord::R02>(),      Name<&AccountRecord::R03>(),
    Int<&AccountRecord::R04>(),   Int<&AccountRecord::R05>(),       Int<&AccountRecord::R06>()};

// Token 3 is the rating as a real; the other numbers are 32-bit integers, and token 8 is a name.
constexpr std::array<TokenField<GameResults>, 8> kResultsFields = {
    Int<&GameResults::Kon>(),      Int<&GameResults::Best>(), Real<&GameResults::Rating>(),
    Int<&GameResults::Sessions>(), Int<&GameResults::KonL>(), Int<&GameResults::Score>(),
    Int<&GameResults::R1>(),       Name<&GameResults::R2>()};

// The rating's rows as written: the reader keeps the later of the two countries (RatingRow).
constexpr std::array<TokenField<RatingRowOut>, 7> kRatingRowFields = {
    Number<RatingRowOut>(),          Name<&RatingRowOut::Nick>(),     Name<&RatingRowOut::City>(),
    Name<&RatingRowOut::Country1>(), Name<&RatingRowOut::Country2>(), Sex<&RatingRowOut::Sex>(),
    Real<&RatingRowOut::Rating>()};

// Token 1 is the row's place, 2 its id in the table (which the game does not read).
constexpr std::array<TokenField<KexRecord>, 10> kRecordRowFields = {
    Int<&KexRecord::Place>(),    Number<KexRecord>(),      Int<&KexRecord::Score>(), Text<&KexRecord::Nick>(),
    Text<&KexRecord::Country>(), Text<&KexRecord::City>(), Text<&KexRecord::R07>(),  Text<&KexRecord::R08>(),
    Text<&KexRecord::R09>(),     Text<&KexRecord::R10>()};

// A pointer to a member cannot name one element of an array, so this accessor indexes StatX
// directly. StatX[0] is never read or written.
template <std::size_t I>
constexpr TokenField<KexStat> StatX() {
  return {TokenKind::Int, +[](KexStat& s) -> int& { return s.StatX[I]; }};
}
// Tokens 1 to 4 are Stat1 to Stat4, tokens 5 to 16 are StatX[1] to StatX[12], 17 is StatY and 18
// is StatZ.
constexpr std::array<TokenField<KexStat>, 18> kStatisticsFields = {Int<&KexStat::Stat1>(),
                                                                   Int<&KexStat::Stat2>(),
                                                                   Int<&KexStat::Stat3>(),
                                                                   Name<&KexStat::Stat4>(),
                                                                   StatX<1>(),
                                                                   StatX<2>(),
                                                                   StatX<3>(),
                                                                   StatX<4>(),
                                                                   StatX<5>(),
                                                                   StatX<6>(),
                                                                   StatX<7>(),
                                                                   StatX<8>(),
                                                                   StatX<9>(),
                                                                   StatX<10>(),
                                                                   StatX<11>(),
                                                                   StatX<12>(),
                                                                   Int<&KexStat::StatY>(),
                                                                   Name<&KexStat::StatZ>()};

// Eight tokens per client; a table record repeats this layout for each of its four seats.
constexpr std::array<TokenField<KexClient>, 8> kClientFields = {
    Name<&KexClient::Nick>(),    Int<&KexClient::Score>(), Int<&KexClient::Kon>(), Int<&KexClient::Rating>(),
    Name<&KexClient::Country>(), Name<&KexClient::City>(), Sex<&KexClient::Sex>(), Name<&KexClient::IP>()};

// Token 1 is the table's number; the four seats follow, eight tokens each.
constexpr std::array<TokenField<KexTable>, 6> kTableFields = {Number<KexTable>(),     Name<&KexTable::IP>(),
                                                              Int<&KexTable::Port>(), Name<&KexTable::Free>(),
                                                              Int<&KexTable::R1>(),   Name<&KexTable::R2>()};

// Token 1 is a one-character flag, token 2 the message as free text.
constexpr std::array<TokenField<ServerState>, 2> kServerStateFields = {Sex<&ServerState::Flag>(),
                                                                       Free<&ServerState::Message>()};

constexpr std::array<TokenField<Standing>, 3> kStandingFields = {
    Int<&Standing::Score>(), Int<&Standing::Kon>(), Int<&Standing::Rating>()};

constexpr std::array<TokenField<TournamentRow>, 6> kTournamentRowFields = {
    Int<&TournamentRow::Place>(),    Text<&TournamentRow::Nick>(), Text<&TournamentRow::City>(),
    Text<&TournamentRow::Country>(), Sex<&TournamentRow::Sex>(),   Int<&TournamentRow::Score>()};

// Reads the record of a record reply into a copy of the defaults; the copy is taken only when every
// number read.
template <typename T, typename Fill>
Read<T> ReadRecordReply(std::string_view reply, Fill fill) {
  // A default Read has done false.
  Read<T> r;
  const std::optional<std::string_view> record = ReadRecord(reply);
  // A reply with no record still counts as read and keeps the default value.
  if (!record) {
    r.done = true;
    return r;
  }
  Tokens t(*record);
  T value{};
  fill(t, value);
  // A bad number returns done false, and the partly filled value is thrown away.
  if (!t.ok()) return r;
  r.done = true;
  r.value = std::move(value);
  return r;
}

template <typename Rows, typename Fill>
Read<Rows> ReadListReply(std::string_view reply, Rows defaults, Fill fill) {
  Read<Rows> r;
  r.value = defaults;
  Rows rows = defaults;
  const std::vector<std::string_view> records = ReadList(reply, rows.size() - 1);
  for (std::size_t i = 0; i < records.size(); ++i) {
    Tokens t(records[i]);
    fill(t, rows[i + 1]);
    // r.value already holds the defaults here, so a failed reading gives no partly read rows.
    if (!t.ok()) return r;
  }
  r.done = true;
  r.value = std::move(rows);
  return r;
}

}  // namespace

Read<AccountRecord> ReadLogIn(std::string_view reply) {
  // A Refused marker gives done false before any record is looked at.
  if (ReadMarker(reply) == Marker::Refused) return {};
  return ReadRecordReply<AccountRecord>(
      reply, [](Tokens& t, AccountRecord& a) { ReadFields(t, 1, kLogInFields, a); });
}

std::string WriteLogIn(const AccountRecord& a) {
  return WriteMarkedRecord(Marker::Ok, Written(kLogInFields, a));
}

Read<GameResults> ReadResults(std::string_view reply) {
  return ReadRecordReply<GameResults>(reply,
                                      [](Tokens& t, GameResults& g) { ReadFields(t, 1, kResultsFields, g); });
}

std::string WriteResults(const GameResults& g) {
  return WriteRecord(Written(kResultsFields, g));
}

Read<RatingTopTen> ReadRatingTopTen(std::string_view reply) {
  return ReadListReply(reply, RatingTopTen{}, [](Tokens& t, RatingRow& row) {
    // Starts from the row's current values, with Country copied into both countries, so missing
    // tokens keep what the row had.
    RatingRowOut read{0, row.Nick, row.City, row.Country, row.Country, row.Sex, row.Rating};
    ReadFields(t, 1, kRatingRowFields, read);
    // Token 5 is the second country: when it is present it wins, and otherwise the first country
    // (token 4) is kept.
    row = {read.Nick, read.City, t.Has(5) ? read.Country2 : read.Country1, read.Sex, read.Rating};
  });
}

std::string WriteRatingTopTen(const std::vector<RatingRowOut>& rows) {
  std::vector<std::vector<std::string>> records;
  for (const RatingRowOut& r : rows) {
    records.emplace_back();
    // The row's place is written as token 1, which the reader passes over.
    WriteFields(kRatingRowFields, r, records.back(), r.Place);
  }
  return WriteList(records);
}

// The reader and the writer each use one of these two overloads, so both must list the 14 fields
// in the same order.
std::array<std::string*, 14> WireOrder(ContactPage& p) {
  return {&p.Name1, &p.Name2, &p.About,    &p.Telephone, &p.EMailO,  &p.WebSite,    &p.Skype,
          &p.OK,    &p.VK,    &p.Telegram, &p.FaceBook,  &p.Twitter, &p.Instagramm, &p.YouTube};
}

std::array<const std::string*, 14> WireOrder(const ContactPage& p) {
  return {&p.Name1, &p.Name2, &p.About,    &p.Telephone, &p.EMailO,  &p.WebSite,    &p.Skype,
          &p.OK,    &p.VK,    &p.Telegram, &p.FaceBook,  &p.Twitter, &p.Instagramm, &p.YouTube};
}

Read<ContactPage> ReadContactPage(std::string_view reply) {
  Read<ContactPage> r;
  if (ReadMarker(reply) == Marker::Refused) return r;
  r.done = true;
  // The fields sit between the first '$' and the next one, separated by '~'. Without any '$' the
  // reply still counts as read, with every field at its default.
  const std::size_t open = reply.find('$');
  if (open == std::string_view::npos) return r;
  std::string_view rest = reply.substr(open + 1);
  rest = rest.substr(0, rest.find('$'));
  auto fields = WireOrder(r.value);
  for (std::string* field : fields) {
    const std::size_t tilde = rest.find('~');
    *field = DecodeFreeText(rest.substr(0, tilde));
    // Example: "Ann~Lee" fills Name1 and Name2, then the loop stops; About and the later fields
    // keep their defaults.
    if (tilde == std::string_view::npos) break;
    rest.remove_prefix(tilde + 1);
  }
  return r;
}

std::string WriteContactPage(const ContactPage& page) {
  // The layout is the marker, "$", the 14 encoded fields joined by '~', and a closing "$", which
  // is the layout ReadContactPage expects.
  std::string out = WriteMarker(Marker::Ok) + "$";
  bool first = true;
  for (const std::string* field : WireOrder(page)) {
    if (!first) out += '~';
    first = false;
    out += EncodeFreeText(*field);
  }
  return out + "$";
}

Read<int> ReadBalance(std::string_view reply) {
  if (ReadMarker(reply) == Marker::Refused) return {};
  // The balance is token 1 of the record; with no token it stays 0.
  return ReadRecordReply<int>(reply, [](Tokens& t, int& balance) { t.Int(1, balance); });
}

std::string WriteBalance(int balance) {
  return WriteMarkedRecord(Marker::Ok, {std::to_string(balance)});
}

Read<RecordRows> ReadRecordList(std::string_view reply, int table) {
  RecordRows defaults;
  // The reply carries no table id, so every row gets the `table` it was asked for.
  for (KexRecord& row : defaults) row.GID = table;
  return ReadListReply(reply, defaults,
                       [](Tokens& t, KexRecord& row) { ReadFields(t, 1, kRecordRowFields, row); });
}

std::string WriteRecordList(const std::vector<KexRecord>& rows) {
  std::vector<std::vector<std::string>> records;
  for (const KexRecord& r : rows) {
    records.emplace_back();
    // RID goes out as token 2, which the reader passes over.
    WriteFields(kRecordRowFields, r, records.back(), r.RID);
  }
  return WriteList(records);
}

Read<KexStat> ReadStatistics(std::string_view reply) {
  return ReadRecordReply<KexStat>(reply,
                                  [](Tokens& t, KexStat& s) { ReadFields(t, 1, kStatisticsFields, s); });
}

std::string WriteStatistics(const KexStat& s) {
  return WriteRecord(Written(kStatisticsFields, s));
}

Read<int> ReadNumberReply(std::string_view reply) {
  Read<int> r;
  // -1 stands in the value whenever no number could be read, with done false.
  r.value = -1;
  if (const auto n = ReadNumber(reply)) {
    r.done = true;
    r.value = *n;
  }
  return r;
}

KexClient FreeSeat() {
  // Each text field is "X", the numbers are 0 and the sex is 'M'.
  return KexClient{"X", 0, 0, 0, "X", "X", 'M', "X"};
}

Read<TableRows> ReadTableList(std::string_view reply) {
  Read<TableRows> r;
  TableRows tables;
  const std::vector<std::string_view> records = ReadList(reply, 10);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Record i fills table 10 - i, so the first record is table 10; this matches WriteTableList,
    // which writes from 10 down to 1.
    KexTable& table = tables[10 - i];
    Tokens t(records[i]);
    ReadFields(t, 1, kTableFields, table);
    for (std::size_t seat = 1; seat <= 4; ++seat)
      ReadFields(t, kTableFields.size() + 1 + kClientFields.size() * (seat - 1), kClientFields,
                 table.Seats[seat]);
    // ok is checked after all four seats. A failure returns an empty Read, not the tables read so
    // far.
    if (!t.ok()) return r;
  }
  r.done = true;
  r.value = std::move(tables);
  return r;
}

std::string WriteTableList(const TableRows& tables) {
  std::vector<std::vector<std::string>> records;
  // The index is unsigned: the loop ends when it reaches 0, after table 1 has been written.
  for (std::size_t number = 10; number >= 1; --number) {
    const KexTable& table = tables[number];
    std::vector<std::string> tokens;
    // The table's number goes out as token 1, ahead of its IP, port and the other table fields.
    WriteFields(kTableFields, table, tokens, static_cast<int>(number));
    for (std::size_t seat = 1; seat <= 4; ++seat) WriteFields(kClientFields, table.Seats[seat], tokens);
    records.push_back(std::move(tokens));
  }
  return WriteList(records);
}

Read<ServerState> ReadServerState(std::string_view reply) {
  return ReadRecordReply<ServerState>(
      reply, [](Tokens& t, ServerState& s) { ReadFields(t, 1, kServerStateFields, s); });
}

std::string WriteServerState(const ServerState& state) {
  return WriteRecord(Written(kServerStateFields, state));
}

Read<KexClient> ReadSeat(std::string_view reply) {
  return ReadRecordReply<KexClient>(reply,
                                    [](Tokens& t, KexClient& c) { ReadFields(t, 1, kClientFields, c); });
}

std::string WriteSeat(const KexClient& client) {
  return WriteRecord(Written(kClientFields, client));
}

Read<Standing> ReadStanding(std::string_view reply) {
  return ReadRecordReply<Standing>(reply,
                                   [](Tokens& t, Standing& s) { ReadFields(t, 1, kStandingFields, s); });
}

std::string WriteStanding(const Standing& s) {
  return WriteRecord(Written(kStandingFields, s));
}

Read<TournamentRows> ReadTournamentTopTen(std::string_view reply) {
  return ReadListReply(reply, TournamentRows{},
                       [](Tokens& t, TournamentRow& row) { ReadFields(t, 1, kTournamentRowFields, row); });
}

std::string WriteTournamentTopTen(const std::vector<TournamentRow>& rows) {
  std::vector<std::vector<std::string>> records;
  for (const TournamentRow& r : rows) {
    records.emplace_back();
    WriteFields(kTournamentRowFields, r, records.back());
  }
  return WriteList(records);
}

}  // namespace tarvel::online
