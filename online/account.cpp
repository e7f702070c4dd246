/*
 * Reads and writes the small account file (header line, nick, enciphered password) and copies a
 * log-in record onto a TKexUser. The password uses the address cipher's reversible routine under
 * its own key, so the file holds it only enciphered.
 */
#include "online/account.h"

#include <vector>

#include "settings/address_cipher.h"

namespace tarvel::online {

namespace {

// The password's own key: the same reversible routine as the service addresses, another key.
constexpr std::uint32_t kPasswordKey = 0x51C3A9D7;

// Splits on '\n' and drops a '\r' before it, so CRLF and LF files read alike; a final newline adds
// no empty line, but empty lines inside are kept.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

// Only these fields are taken; the rest of `user` stays as it was.
void TakeLogIn(TKexUser& user, const AccountRecord& record) {
  user.City = record.City;
  user.Country1 = record.Country1;
  user.Country2 = record.Country2;
  user.Sex = record.Sex;
  user.EMail = record.EMail;
  user.DateR = record.DateR;
  user.R01 = record.R01;
  user.R02 = record.R02;
  user.R03 = record.R03;
  user.R04 = record.R04;
  user.R05 = record.R05;
  user.R06 = record.R06;
}

std::string EncipherPassword(std::string_view password) {
  return EncipherAddress(password, kPasswordKey);
}

std::optional<std::string> DecipherPassword(std::string_view pwc) {
  return DecipherAddress(pwc, kPasswordKey);
}

// Fails on oversized text, a wrong header, an empty nick, or a third line that does not decipher;
// lines after the third are ignored.
std::optional<KexUserFile> ReadKexUserFile(std::string_view text) {
  if (text.size() > kKexUserFileLimit) return std::nullopt;
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.size() < 3 || lines[0] != kKexUserHeader || lines[1].empty()) return std::nullopt;
  std::optional<std::string> password = DecipherPassword(lines[2]);
  if (!password) return std::nullopt;
  for (char& c : *password)
    if (c == ' ' || c == '#' || c == '$') c = '-';
  return KexUserFile{std::string(lines[1]), std::move(*password)};
}

// Writes the layout ReadKexUserFile reads, with CRLF endings; `pwc` goes in as given, so it must
// already be enciphered.
std::string WriteKexUserFile(std::string_view nick, std::string_view pwc) {
  std::string text(kKexUserHeader);
  text += "\r\n";
  text += nick;
  text += "\r\n";
  text += pwc;
  text += "\r\n";
  return text;
}

}  // namespace tarvel::online
