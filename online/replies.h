#pragma once
// What the game reads from each reply, with the defaults a failed or empty reply leaves, and how the
// server writes each reply so that it is read back as meant. Texts are Windows-1251.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::online {

// A reply as the game reads it: `done` is off when the request failed, a marker refused, or a token
// that should have been a number was not (every value then keeps its default). A record or list reply
// without "$" is done with every value at its default.
template <typename T>
struct Read {
  bool done = false;
  T value{};
};

// ---- accounts ----

// The log-in reply's record, tokens 1-12.
struct AccountRecord {
  std::string City, Country1 = "Russia", Country2 = "1-001";
  char Sex = 'M';
  std::string EMail, DateR = "00.00.0000", R01 = "xxx", R02 = "xxx", R03 = "xxx";
  int R04 = 0, R05 = 0, R06 = 0;
};
Read<AccountRecord> ReadLogIn(std::string_view reply);
std::string WriteLogIn(const AccountRecord& account);

// The account's results in one game, as the results request reads them (tokens 1-8).
struct GameResults {
  int Kon = 0, Best = 0;
  double Rating = 0;
  int Sessions = 0, KonL = 0, Score = 0, R1 = 0;
  std::string R2;
};
Read<GameResults> ReadResults(std::string_view reply);
std::string WriteResults(const GameResults& results);

// One row of the account rating's top ten; `Country` keeps the later of the two country tokens.
struct RatingRow {
  std::string Nick, City, Country;
  char Sex = 'M';
  double Rating = 0;
};
using RatingTopTen = std::array<RatingRow, 11>;  // rows 1-10
Read<RatingTopTen> ReadRatingTopTen(std::string_view reply);
struct RatingRowOut {
  int Place = 0;
  std::string Nick, City, Country1, Country2;
  char Sex = 'M';
  double Rating = 0;
};
std::string WriteRatingTopTen(const std::vector<RatingRowOut>& rows);

// The contact page in the account's order. On the wire the web site comes before Skype.
struct ContactPage {
  std::string Name1, Name2, About, Telephone, EMailO, Skype, WebSite, OK, VK, Telegram, FaceBook, Twitter,
      Instagramm, YouTube;
};
Read<ContactPage> ReadContactPage(std::string_view reply);
std::string WriteContactPage(const ContactPage& page);
// The fourteen fields in the order the contact page is sent and read.
std::array<std::string*, 14> WireOrder(ContactPage& page);
std::array<const std::string*, 14> WireOrder(const ContactPage& page);

Read<int> ReadBalance(std::string_view reply);
std::string WriteBalance(int balance);

// ---- records and statistics ----

struct KexRecord {
  int RID = 0, GID = 0, Score = 0;
  std::string Nick = "#", Country = "#", City = "#", R07 = "#", R08 = "#", R09 = "#", R10 = "#*";
  int Place = 0;
  bool Empty() const { return Nick == "#"; }
};
using RecordRows = std::array<KexRecord, 11>;  // rows 1-10
// Rows filled in reply order; `table` is every row's GID.
Read<RecordRows> ReadRecordList(std::string_view reply, int table);
// The server writes its rows with their place, id and texts as stored (encoded tokens).
std::string WriteRecordList(const std::vector<KexRecord>& rows);

struct KexStat {
  int GID = 16, Stat1 = 0, Stat2 = 0, Stat3 = 0;
  std::string Stat4;
  std::array<int, 13> StatX{};  // 1-12
  int StatY = 0;
  std::string StatZ;
};
Read<KexStat> ReadStatistics(std::string_view reply);
std::string WriteStatistics(const KexStat& stat);

// Numbers (club size, place, count): nothing on failure.
Read<int> ReadNumberReply(std::string_view reply);

// ---- tournament ----

struct KexClient {
  std::string Nick;
  int Score = 0, Kon = 0, Rating = 0;
  std::string Country, City;
  char Sex = 'M';
  std::string IP;
};
// The empty seat record of the table list ("X" texts).
KexClient FreeSeat();

struct KexTable {
  std::string IP = "0.0.0.0";
  int Port = 0;
  std::string Free = "X";
  int R1 = 0;
  std::string R2 = "X";
  std::array<KexClient, 5> Seats{FreeSeat(), FreeSeat(), FreeSeat(), FreeSeat(), FreeSeat()};  // 1-4
};
using TableRows = std::array<KexTable, 11>;  // tables 1-10
// The first record describes table 10, the tenth table 1.
Read<TableRows> ReadTableList(std::string_view reply);
// `tables` 1-10 written from table 10 down.
std::string WriteTableList(const TableRows& tables);

struct ServerState {
  char Flag = 'X';
  std::string Message;
};
Read<ServerState> ReadServerState(std::string_view reply);
std::string WriteServerState(const ServerState& state);

Read<KexClient> ReadSeat(std::string_view reply);
std::string WriteSeat(const KexClient& client);

struct Standing {
  int Score = -1, Kon = 0, Rating = 0;
};
Read<Standing> ReadStanding(std::string_view reply);
std::string WriteStanding(const Standing& standing);

struct TournamentRow {
  int Place = 0;
  std::string Nick = "#", City = "#", Country = "#";
  char Sex = 'M';
  int Score = 0;
};
using TournamentRows = std::array<TournamentRow, 11>;  // rows 1-10
Read<TournamentRows> ReadTournamentTopTen(std::string_view reply);
std::string WriteTournamentTopTen(const std::vector<TournamentRow>& rows);

}  // namespace tarvel::online
