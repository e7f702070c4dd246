/*
 * Checks the request catalogue and its codec. AllRequests lists a description for each request,
 * with its id, service, title and fields. BuildRequest turns an id, CommandParams and one value
 * for each field without fixed text into a body and its fields. DecodeRequest reads a body sent to
 * one service back into its description, fields, params and values, or into nothing. The tests
 * round-trip every request, pin exact bodies, check how each form encodes its values, and feed in
 * bodies that must be refused.
 */
#include "online/requests.h"

#include <gtest/gtest.h>

#include <set>

#include "settings/cp1251.h"

namespace tarvel::online {
namespace {

// Values for every field of a request that takes one: "v1", "v2", ...
std::vector<std::string> SampleValues(const RequestDescription& description) {
  // Fields with fixed text take no value, so they are skipped. The others get "v1", "v2" and so
  // on, in field order.
  std::vector<std::string> values;
  for (const FieldDescription& f : description.fields) {
    if (f.fixed.empty()) values.push_back("v" + std::to_string(values.size() + 1));
  }
  return values;
}

CommandParams SampleParams() {
  // Values that the decoded params of {s} and {k} fields are compared against.
  CommandParams p;
  p.seat = 3;
  p.ranking = 'r';
  return p;
}

TEST(Requests, EveryRequestIsRecognisedAsItselfAndNothingElse) {
  std::set<Request> seen;
  for (const RequestDescription& description : AllRequests()) {
    // insert fails on a second id, so each id may appear only once. Description(id) must return
    // this very catalogue entry, which is checked by its address.
    EXPECT_TRUE(seen.insert(description.id).second) << description.title;
    EXPECT_EQ(&Description(description.id), &description);
    const auto built = BuildRequest(description.id, SampleParams(), SampleValues(description));
    ASSERT_TRUE(built) << description.title;
    const auto decoded = DecodeRequest(description.service, built->body);
    ASSERT_TRUE(decoded) << description.title << ": " << built->body;
    EXPECT_EQ(decoded->description->id, description.id) << built->body;
    EXPECT_EQ(decoded->fields, built->fields) << description.title;
    for (const FieldDescription& f : description.fields) {
      if (f.name.find("{s}") != std::string_view::npos) {
        EXPECT_EQ(decoded->params.seat, 3);
      }
      if (f.name.find("{k}") != std::string_view::npos) {
        EXPECT_EQ(decoded->params.ranking, 'r');
      }
      if (f.name.find("{key}") != std::string_view::npos) {
        // Every {key} field decodes to the key "crdtr4".
        EXPECT_EQ(decoded->params.key, "crdtr4");
      }
    }
    // The same body sent to another service is not one of its requests.
    for (Service other : {Service::Accounts, Service::Records, Service::Stats, Service::Tournament}) {
      if (other == description.service) continue;
      const auto elsewhere = DecodeRequest(other, built->body);
      EXPECT_FALSE(elsewhere && elsewhere->description->id == description.id) << description.title;
    }
  }
  EXPECT_EQ(Description(Request::TournamentTopTen).id, Request::TournamentTopTen);
}

// The seat and ranking go into the field names: seat 2 gives "readclient2" and ranking 'k' gives
// "top10k16". The SubmitRecord body ends with "*".
TEST(Requests, BodiesAsTheGameSendsThem) {
  const struct {
    Request id;
    int seat;
    char ranking;
    std::vector<std::string> values;
    const char* body;
  } cases[] = {
      {Request::LogIn, 0, 0, {"Ivan", "secret"}, "nick=Ivan&pw=secret&label0=0"},
      {Request::Results, 0, 0, {"Ivan", "secret"}, "nick=Ivan&pw=secret&crdtr4best=0"},
      {Request::RatingTopTen, 0, 0, {}, "crdtr4kon=0"},
      {Request::RecordList, 0, 0, {"316"}, "gid=316"},
      {Request::SubmitRecord,
       0,
       0,
       {"16", "Ivan", "Tver", "1-001", "57", "M", "5.7f", "#", "#"},
       "gid=16&nick=Ivan&city=Tver&country=1-001&score=57&R7=M&R8=5.7f&R9=#&R10=#*"},
      {Request::TableList, 0, 0, {"16"}, "readtable410=16&gid=16"},
      {Request::SeatRead, 2, 0, {"16", "7"}, "readclient2=0&gid=16&num=7"},
      {Request::Standing, 0, 0, {"Ivan"}, "readrating16=0&nick=Ivan"},
      {Request::PlaceByRating, 0, 0, {"4"}, "placer16=0&rating1=4"},
      {Request::TournamentTopTen, 0, 'k', {}, "top10k16=0&nick=z"},
  };
  for (const auto& c : cases) {
    CommandParams params;
    params.seat = c.seat;
    params.ranking = c.ranking;
    const auto built = BuildRequest(c.id, params, c.values);
    ASSERT_TRUE(built) << c.body;
    EXPECT_EQ(built->body, c.body);
  }
}

TEST(Requests, FormsEncodeTheirValuesTheirOwnWay) {
  // Converts the city to Windows-1251 bytes, which go into the requests as values.
  const std::string moscow = Utf8ToCp1251("Москва");
  // List form: UTF-8, percent-encoded; the server gets back the Windows-1251 text.
  const auto list = BuildRequest(Request::OwnRecords, {}, {"16", "Ivan", moscow});
  ASSERT_TRUE(list);
  EXPECT_EQ(list->body, "gid=16&nick=Ivan&city=" + moscow);  // own records go in the body form
  // In the log-in form the Windows-1251 password travels percent-encoded as UTF-8, and
  // DecodeRequest returns the original bytes.
  const auto login = BuildRequest(Request::LogIn, {}, {"Ivan Petrov", moscow});
  ASSERT_TRUE(login);
  EXPECT_EQ(login->body, "nick=Ivan%20Petrov&pw=%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0&label0=0");
  const auto decoded = DecodeRequest(Service::Accounts, login->body);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Value("nick"), "Ivan Petrov");
  EXPECT_EQ(decoded->Value("pw"), moscow);
  // An "&" cannot travel in the body form, a wrong count of values makes no request.
  EXPECT_FALSE(BuildRequest(Request::Like, {}, {"16", "1", "Tom&Jerry"}));
  EXPECT_FALSE(BuildRequest(Request::LogIn, {}, {"Ivan"}));
  EXPECT_FALSE(BuildRequest(Request::LogIn, {}, {"Ivan", "pw", "extra"}));
  EXPECT_FALSE(BuildRequest(Request::SeatRead, {}, {"16", "1"}));  // no seat given
}

// Each body breaks one rule of its service, such as field order, count, command value, escapes,
// text or seat number. Each must decode to nothing.
TEST(Requests, ForgedOrMalformedBodiesAreRecognisedAsNothing) {
  const struct {
    Service service;
    const char* body;
  } cases[] = {
      {Service::Accounts, ""},
      {Service::Accounts, "nick=Ivan&label0=0"},               // a field missing
      {Service::Accounts, "pw=x&nick=Ivan&label0=0"},          // out of order
      {Service::Accounts, "nick=Ivan&pw=x&label0=0&admin=1"},  // one too many
      {Service::Accounts, "nick=Ivan&pw=x&label0=1"},          // wrong command value
      {Service::Accounts, "nick=Iv%4&pw=x&label0=0"},          // broken escape
      {Service::Accounts, "nick=%C0%C1&pw=x&label0=0"},        // not UTF-8
      {Service::Accounts, "nick=a%0Ab&pw=x&label0=0"},         // a control character
      {Service::Accounts, "nick=Ivan&pw=x&lab%65l0=0"},        // an escaped name
      {Service::Records, "gid=16&nick=I&city=T&country=1&score=5&R7=M&R8=5.7f&R9=#&R10=#"},  // no "*"
      {Service::Records, "gid=16\r\n&nick=I&city=T"},
      {Service::Tournament, "readclient5=0&gid=16&num=1"},  // no seat 5
      {Service::Tournament, "readclient0=0&gid=16&num=1"},
      {Service::Tournament, "readtable410=17&gid=16"},
      {Service::Tournament, "readrating016=0&nick=x"},
      {Service::Tournament, "top10x16=0&nick=z"},
      {Service::Tournament,
       "client4on2=0&gid=16&num=1&can=1&nick3=a&score3=0&kon3=0&rating3=0&country3=x&city3=x&sex3=M&ip3=x&pw="
       "p"},
      {Service::Stats, "gid=16&stat1=1&stat2=1&stat2=1"},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeRequest(c.service, c.body)) << c.body;
}

TEST(Requests, ASubmittedRecordLosesItsCloserAndKeepsItsBytes) {
  const std::string text = Utf8ToCp1251("Привет_всем!");
  const auto built =
      BuildRequest(Request::SubmitRecord, {},
                   {"100", "Ivan", "Tver", "1-001", "43", "M", "5.7f", "12:00_01.02.2024_Tarvel", text});
  ASSERT_TRUE(built);
  // The last bytes of the body are "R10=", the text and "*". The 5 counts the 4 characters of
  // "R10=" and the 1 of "*".
  EXPECT_EQ(built->body.substr(built->body.size() - text.size() - 5), "R10=" + text + "*");
  const auto decoded = DecodeRequest(Service::Records, built->body);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->description->id, Request::SubmitRecord);
  // The decoded value drops the closing "*" and keeps the Windows-1251 bytes unchanged.
  EXPECT_EQ(decoded->Value("R10"), text);
  EXPECT_EQ(decoded->Value("R9"), "12:00_01.02.2024_Tarvel");
}

}  // namespace
}  // namespace tarvel::online
