#include "online/replies.h"

#include <vector>

#include "online/reply_rules.h"
#include "online/wire_text.h"

namespace tarvel::online {
namespace {

// Reads the tokens of one record by position. A missing token keeps the default; a token that is there
// but is not the number it should be spoils the whole reading.
class Tokens {
 public:
  explicit Tokens(std::string_view record) : tokens_(SplitTokens(record)) {}
  bool ok() const { return ok_; }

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
    if (const auto t = TokenAt(tokens_, i); t && !t->empty()) out = (*t)[0];
  }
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

// Reads the record of a record reply into a copy of the defaults; the copy is taken only when every
// number read.
template <typename T, typename Fill>
Read<T> ReadRecordReply(std::string_view reply, Fill fill) {
  Read<T> r;
  const std::optional<std::string_view> record = ReadRecord(reply);
  if (!record) {
    r.done = true;
    return r;
  }
  Tokens t(*record);
  T value{};
  fill(t, value);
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
    if (!t.ok()) return r;
  }
  r.done = true;
  r.value = std::move(rows);
  return r;
}

std::string Sex(char c) {
  return std::string(1, c == 0 ? 'M' : c);
}

}  // namespace

Read<AccountRecord> ReadLogIn(std::string_view reply) {
  if (ReadMarker(reply) == Marker::Refused) return {};
  return ReadRecordReply<AccountRecord>(reply, [](Tokens& t, AccountRecord& a) {
    t.Name(1, a.City);
    t.Name(2, a.Country1);
    t.Name(3, a.Country2);
    t.Char(4, a.Sex);
    t.Name(5, a.EMail);
    t.Name(6, a.DateR);
    t.Name(7, a.R01);
    t.Name(8, a.R02);
    t.Name(9, a.R03);
    t.Int(10, a.R04);
    t.Int(11, a.R05);
    t.Int(12, a.R06);
  });
}

std::string WriteLogIn(const AccountRecord& a) {
  return WriteMarkedRecord(
      Marker::Ok,
      {EncodeNameToken(a.City), EncodeNameToken(a.Country1), EncodeNameToken(a.Country2), Sex(a.Sex),
       EncodeNameToken(a.EMail), EncodeNameToken(a.DateR), EncodeNameToken(a.R01), EncodeNameToken(a.R02),
       EncodeNameToken(a.R03), std::to_string(a.R04), std::to_string(a.R05), std::to_string(a.R06)});
}

Read<GameResults> ReadResults(std::string_view reply) {
  return ReadRecordReply<GameResults>(reply, [](Tokens& t, GameResults& g) {
    t.Int(1, g.Kon);
    t.Int(2, g.Best);
    t.Real(3, g.Rating);
    t.Int(4, g.Sessions);
    t.Int(5, g.KonL);
    t.Int(6, g.Score);
    t.Int(7, g.R1);
    t.Name(8, g.R2);
  });
}

std::string WriteResults(const GameResults& g) {
  return WriteRecord({std::to_string(g.Kon), std::to_string(g.Best), FormatReal(g.Rating),
                      std::to_string(g.Sessions), std::to_string(g.KonL), std::to_string(g.Score),
                      std::to_string(g.R1), EncodeNameToken(g.R2)});
}

Read<RatingTopTen> ReadRatingTopTen(std::string_view reply) {
  return ReadListReply(reply, RatingTopTen{}, [](Tokens& t, RatingRow& row) {
    t.Name(2, row.Nick);
    t.Name(3, row.City);
    t.Name(4, row.Country);
    t.Name(5, row.Country);
    t.Char(6, row.Sex);
    t.Real(7, row.Rating);
  });
}

std::string WriteRatingTopTen(const std::vector<RatingRowOut>& rows) {
  std::vector<std::vector<std::string>> records;
  for (const RatingRowOut& r : rows) {
    records.push_back({std::to_string(r.Place), EncodeNameToken(r.Nick), EncodeNameToken(r.City),
                       EncodeNameToken(r.Country1), EncodeNameToken(r.Country2), Sex(r.Sex),
                       FormatReal(r.Rating)});
  }
  return WriteList(records);
}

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
  const std::size_t open = reply.find('$');
  if (open == std::string_view::npos) return r;
  std::string_view rest = reply.substr(open + 1);
  rest = rest.substr(0, rest.find('$'));
  auto fields = WireOrder(r.value);
  for (std::string* field : fields) {
    const std::size_t tilde = rest.find('~');
    *field = DecodeFreeText(rest.substr(0, tilde));
    if (tilde == std::string_view::npos) break;
    rest.remove_prefix(tilde + 1);
  }
  return r;
}

std::string WriteContactPage(const ContactPage& page) {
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
  return ReadRecordReply<int>(reply, [](Tokens& t, int& balance) { t.Int(1, balance); });
}

std::string WriteBalance(int balance) {
  return WriteMarkedRecord(Marker::Ok, {std::to_string(balance)});
}

Read<RecordRows> ReadRecordList(std::string_view reply, int table) {
  RecordRows defaults;
  for (KexRecord& row : defaults) row.GID = table;
  return ReadListReply(reply, defaults, [](Tokens& t, KexRecord& row) {
    t.Int(1, row.Place);
    t.Int(3, row.Score);
    t.Text(4, row.Nick);
    t.Text(5, row.Country);
    t.Text(6, row.City);
    t.Text(7, row.R07);
    t.Text(8, row.R08);
    t.Text(9, row.R09);
    t.Text(10, row.R10);
  });
}

std::string WriteRecordList(const std::vector<KexRecord>& rows) {
  std::vector<std::vector<std::string>> records;
  for (const KexRecord& r : rows) {
    records.push_back({std::to_string(r.Place), std::to_string(r.RID), std::to_string(r.Score), r.Nick,
                       r.Country, r.City, r.R07, r.R08, r.R09, r.R10});
  }
  return WriteList(records);
}

Read<KexStat> ReadStatistics(std::string_view reply) {
  return ReadRecordReply<KexStat>(reply, [](Tokens& t, KexStat& s) {
    t.Int(1, s.Stat1);
    t.Int(2, s.Stat2);
    t.Int(3, s.Stat3);
    t.Name(4, s.Stat4);
    for (std::size_t i = 1; i <= 12; ++i) t.Int(4 + i, s.StatX[i]);
    t.Int(17, s.StatY);
    t.Name(18, s.StatZ);
  });
}

std::string WriteStatistics(const KexStat& s) {
  std::vector<std::string> tokens{std::to_string(s.Stat1), std::to_string(s.Stat2), std::to_string(s.Stat3),
                                  EncodeNameToken(s.Stat4)};
  for (std::size_t i = 1; i <= 12; ++i) tokens.push_back(std::to_string(s.StatX[i]));
  tokens.push_back(std::to_string(s.StatY));
  tokens.push_back(EncodeNameToken(s.StatZ));
  return WriteRecord(tokens);
}

Read<int> ReadNumberReply(std::string_view reply) {
  Read<int> r;
  r.value = -1;
  if (const auto n = ReadNumber(reply)) {
    r.done = true;
    r.value = *n;
  }
  return r;
}

KexClient FreeSeat() {
  return KexClient{"X", 0, 0, 0, "X", "X", 'M', "X"};
}

namespace {
void ReadClient(Tokens& t, std::size_t first, KexClient& c) {
  t.Text(first, c.Nick);
  t.Int(first + 1, c.Score);
  t.Int(first + 2, c.Kon);
  t.Int(first + 3, c.Rating);
  t.Text(first + 4, c.Country);
  t.Text(first + 5, c.City);
  t.Char(first + 6, c.Sex);
  t.Text(first + 7, c.IP);
}
void WriteClient(const KexClient& c, std::vector<std::string>& tokens) {
  for (std::string t :
       {EncodeNameToken(c.Nick), std::to_string(c.Score), std::to_string(c.Kon), std::to_string(c.Rating),
        EncodeNameToken(c.Country), EncodeNameToken(c.City), Sex(c.Sex), EncodeNameToken(c.IP)})
    tokens.push_back(std::move(t));
}
}  // namespace

Read<TableRows> ReadTableList(std::string_view reply) {
  Read<TableRows> r;
  TableRows tables;
  const std::vector<std::string_view> records = ReadList(reply, 10);
  for (std::size_t i = 0; i < records.size(); ++i) {
    KexTable& table = tables[10 - i];
    Tokens t(records[i]);
    t.Text(2, table.IP);
    t.Int(3, table.Port);
    t.Text(4, table.Free);
    t.Int(5, table.R1);
    t.Text(6, table.R2);
    for (std::size_t seat = 1; seat <= 4; ++seat) ReadClient(t, 7 + 8 * (seat - 1), table.Seats[seat]);
    if (!t.ok()) return r;
  }
  r.done = true;
  r.value = std::move(tables);
  return r;
}

std::string WriteTableList(const TableRows& tables) {
  std::vector<std::vector<std::string>> records;
  for (std::size_t number = 10; number >= 1; --number) {
    const KexTable& table = tables[number];
    std::vector<std::string> tokens{std::to_string(number),     EncodeNameToken(table.IP),
                                    std::to_string(table.Port), EncodeNameToken(table.Free),
                                    std::to_string(table.R1),   EncodeNameToken(table.R2)};
    for (std::size_t seat = 1; seat <= 4; ++seat) WriteClient(table.Seats[seat], tokens);
    records.push_back(std::move(tokens));
  }
  return WriteList(records);
}

Read<ServerState> ReadServerState(std::string_view reply) {
  return ReadRecordReply<ServerState>(reply, [](Tokens& t, ServerState& s) {
    t.Char(1, s.Flag);
    t.Free(2, s.Message);
  });
}

std::string WriteServerState(const ServerState& state) {
  return WriteRecord({std::string(1, state.Flag), EncodeFreeText(state.Message)});
}

Read<KexClient> ReadSeat(std::string_view reply) {
  Read<KexClient> r = ReadRecordReply<KexClient>(reply, [](Tokens& t, KexClient& c) { ReadClient(t, 1, c); });
  return r;
}

std::string WriteSeat(const KexClient& client) {
  std::vector<std::string> tokens;
  WriteClient(client, tokens);
  return WriteRecord(tokens);
}

Read<Standing> ReadStanding(std::string_view reply) {
  Read<Standing> r = ReadRecordReply<Standing>(reply, [](Tokens& t, Standing& s) {
    t.Int(1, s.Score);
    t.Int(2, s.Kon);
    t.Int(3, s.Rating);
  });
  return r;
}

std::string WriteStanding(const Standing& s) {
  return WriteRecord({std::to_string(s.Score), std::to_string(s.Kon), std::to_string(s.Rating)});
}

Read<TournamentRows> ReadTournamentTopTen(std::string_view reply) {
  return ReadListReply(reply, TournamentRows{}, [](Tokens& t, TournamentRow& row) {
    t.Int(1, row.Place);
    t.Text(2, row.Nick);
    t.Text(3, row.City);
    t.Text(4, row.Country);
    t.Char(5, row.Sex);
    t.Int(6, row.Score);
  });
}

std::string WriteTournamentTopTen(const std::vector<TournamentRow>& rows) {
  std::vector<std::vector<std::string>> records;
  for (const TournamentRow& r : rows) {
    records.push_back(
        {std::to_string(r.Place), r.Nick, r.City, r.Country, Sex(r.Sex), std::to_string(r.Score)});
  }
  return WriteList(records);
}

}  // namespace tarvel::online
