#pragma once
// One description of every request the game makes of the services: its service, its form, its fields in
// the order they are sent and the rule its reply is read by. The game builds its requests from it and
// tarvel-services recognises and decodes them with it, so the two cannot drift apart.
//
// A field name may hold placeholders that a request fills in: {s} a seat 1-4, {k} a ranking "s", "r" or
// "k", {G} a game kind in decimal, {key} a game key (lower-case letters and digits). A field whose value
// is fixed (the command fields "label0=0", "readtable410=16", "nick=z") takes no value from the caller.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::online {

inline constexpr int kGameKind = 16;
inline constexpr std::string_view kGameKey = "crdtr4";
inline constexpr std::string_view kUserAgent = "QorvelTimbrux";
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

enum class Service { Accounts, Records, Stats, Tournament };

// List form: values percent-encoded (UTF-8), as an HTML form. Body form: the body written as
// name=value pairs joined by "&", raw Windows-1251, no percent-encoding.
enum class Form { List, Body };

enum class ReplyRule {
  Marker,             // "ok", "is" or "no" before the first "$"
  MarkedRecord,       // "no" refuses; otherwise the record after the first "$"
  MarkedContactPage,  // "no" refuses; otherwise the text after the first "$" split at "~"
  Record,
  List,
  Number,
  Acknowledgement,
  TableList,  // list of table records, the first for table 10
};

enum class Request {
  // accounts
  Register,
  LogIn,
  ClubSize,
  Results,
  SaveResults,
  RatingPlace,
  RatingTopTen,
  ContactPage,
  SaveContactPage,
  Balance,
  Transfer,
  // records
  RecordList,
  OwnRecords,
  RecordCount,
  SubmitRecord,
  SubmitAccountRecord,
  // statistics
  Statistics,
  StartReport,
  Like,
  SeriesReport,
  // tournament
  TableList,
  ServerState,
  SeatChange,
  SeatChangeThree,
  SeatRead,
  Standing,
  PlaceByScore,
  PlaceByRating,
  PlaceByDeals,
  TournamentTopTen,
};

struct FieldDescription {
  std::string_view name;
  // A fixed value ("0", "{G}", "z"); empty: the caller gives the value.
  std::string_view fixed = {};
  // Written after the value and taken off when decoding (the "*" that closes a submitted record).
  std::string_view closer = {};
};

struct RequestDescription {
  Request id;
  std::string_view title;  // for logs: "log in", "submit record"
  Service service;
  Form form;
  std::span<const FieldDescription> fields;
  ReplyRule rule;
  int timeout_ms;  // 0: the HTTP client's default
};

// What a request's placeholders stand for.
struct CommandParams {
  int seat = 0;
  char ranking = 0;
  int game_kind = kGameKind;
  std::string key = std::string(kGameKey);
};

std::span<const RequestDescription> AllRequests();
const RequestDescription& Description(Request id);

// The path of a service under a tarvel-services address ("accounts", "records", "stats", "tournament").
std::string_view ServicePath(Service service);

// The name of field `field` with its placeholders filled in.
std::string FieldName(const FieldDescription& field, const CommandParams& params);

struct BuiltRequest {
  const RequestDescription* description = nullptr;
  std::vector<std::pair<std::string, std::string>> fields;  // names and Windows-1251 values
  std::string body;                                         // the bytes to post
};

// The request with the given values (Windows-1251) for its fields without a fixed value, in order.
// Nothing when the count of values is wrong, a placeholder is out of range, or a value cannot travel in
// the body form ("&" or a control byte in it).
std::optional<BuiltRequest> BuildRequest(Request id, const CommandParams& params,
                                         const std::vector<std::string>& values);

// A request as the server received it: what it is, what its placeholders were and every field's
// value (Windows-1251, the closer taken off) in the order of its request's fields.
struct DecodedRequest {
  const RequestDescription* description = nullptr;
  CommandParams params;
  std::vector<std::pair<std::string, std::string>> fields;
  // The value of the field whose name pattern is `pattern` ("nick", "{key}best"); empty when absent.
  std::string_view Value(std::string_view pattern) const;
};

// Recognises a posted body of `service`: the names must be exactly one request's names in order, fixed
// values must match, and the values must decode in that request's form. Nothing otherwise.
std::optional<DecodedRequest> DecodeRequest(Service service, std::string_view body);

}  // namespace tarvel::online
