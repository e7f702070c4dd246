/*
 * Reads HTTP/1.x requests from a byte stream that arrives in pieces. Feed appends bytes to a
 * buffer, first dropping any still owed to a skipped body. Next finds the empty line that ends the
 * head, parses the request line and the header fields, and frames the body by Content-Length; it
 * returns a request, NeedMore or a refusal. The reader carries scanned_, head_end_, skipping_ and
 * continue_ from call to call, and Refuse ends all reading for good. HttpRequest::Header and
 * KeepAlive look up the parsed fields, matching names in any case.
 */
#include "online/http_request.h"

#include <algorithm>
#include <charconv>

namespace tarvel::online {
namespace {

// A method longer than this is refused with 400, even when it is a valid token.
constexpr std::size_t kMostMethodBytes = 20;
// This counts fields, not bytes: a 101st field is refused with 431 even when the head fits in
// head_bytes.
constexpr std::size_t kMostHeaderFields = 100;

// Lowers ASCII letters only, without the locale, so field names compare the same on every system.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names of different lengths never match, so no character-by-character comparison is done for
// them.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool TokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// An empty string is no token, so an empty method or a line starting with ':' is refused.
bool Token(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), TokenChar);
}

// Strips only spaces and tabs; a CR has already been cut from the line before this is called.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Whether the comma-separated list `value` holds `token` (any case).
bool ListHas(std::string_view value, std::string_view token) {
  while (!value.empty()) {
    // Example: "Upgrade, Keep-Alive" gives "Upgrade", then " Keep-Alive", which trims to a match
    // with "keep-alive". An empty item (",,") matches no token that has characters.
    const std::size_t comma = value.find(',');
    if (SameName(Trim(value.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

// Scans in arrival order, so a repeated name gives its first value. The view points into the
// request and lives as long as the request's field.
std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (SameName(n, name)) return std::string_view(v);
  }
  return std::nullopt;
}

bool HttpRequest::KeepAlive() const {
  // A request without Connection reads as "": an HTTP/1.0 request then closes, and an HTTP/1.1
  // request stays open.
  const std::string_view connection = Header("Connection").value_or("");
  if (minor_version == 0) return ListHas(connection, "keep-alive");
  return !ListHas(connection, "close");
}

HttpRequestReader::HttpRequestReader(HttpReadLimits limits) : limits_(limits) {}

void HttpRequestReader::Feed(std::string_view bytes) {
  if (refused_) return;
  // Example: skipping_ = 100 and 150 bytes arrive; 100 are dropped and the other 50 start the next
  // request in the buffer.
  const std::size_t skipped = std::min(skipping_, bytes.size());
  skipping_ -= skipped;
  bytes.remove_prefix(skipped);
  buffer_.append(bytes);
}

// Frees the buffer's memory. Because refused_ stays set, every later Feed and Next does nothing.
HttpRequestReader::Result HttpRequestReader::Refuse(int status) {
  refused_ = true;
  buffer_.clear();
  buffer_.shrink_to_fit();
  skipping_ = 0;
  Result r;
  r.kind = Result::Kind::Refused;
  r.status = status;
  return r;
}

HttpRequestReader::Result HttpRequestReader::Next() {
  // After a refusal the default NeedMore result comes back forever.
  if (refused_) return Result{};
  // No request can start while a body is still being skipped.
  if (skipping_ > 0) return Result{};
  // Empty lines between requests (some clients end a body with one) are no request.
  if (scanned_ == 0 && head_end_ == 0) {
    std::size_t blank = 0;
    while (blank < buffer_.size() && (buffer_[blank] == '\r' || buffer_[blank] == '\n')) ++blank;
    buffer_.erase(0, blank);
  }
  if (buffer_.empty()) return Result{};

  // The head ends with an empty line; lines end in CR LF or a bare LF.
  std::size_t head_end = head_end_;
  if (head_end == 0) {
    // Starts two bytes before the end of the last search, so a terminator split across Feeds is
    // still found (for example "\n\r", then "\n").
    const std::size_t from = scanned_ > 2 ? scanned_ - 2 : 0;
    const std::size_t crlf = buffer_.find("\n\r\n", from);
    const std::size_t lf = buffer_.find("\n\n", from);
    // npos is larger than any position, so the min picks whichever terminator comes first.
    // Example: "GET / HTTP/1.1\n\n" has lf = 14 and head_end = 16.
    head_end = std::min(crlf == std::string::npos ? crlf : crlf + 3, lf == std::string::npos ? lf : lf + 2);
  }
  if (head_end == std::string::npos) {
    scanned_ = buffer_.size();
    // An unfinished head is refused once it grows past the limit, so it is never buffered without
    // bound.
    if (buffer_.size() > limits_.head_bytes) return Refuse(431);
    return Result{};
  }
  if (head_end > limits_.head_bytes) return Refuse(431);

  HttpRequest request;
  std::string_view head(buffer_.data(), head_end);
  bool first = true;
  // This stays empty when there is no Content-Length, which means a body of 0 bytes.
  std::optional<std::size_t> length;
  while (!head.empty()) {
    const std::size_t nl = head.find('\n');
    std::string_view line = head.substr(0, nl);
    head.remove_prefix(nl == std::string_view::npos ? head.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    if (first) {
      first = false;
      const std::size_t sp1 = line.find(' ');
      const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
      // The line needs at least two spaces. Anything after the second space counts as the version.
      if (sp2 == std::string_view::npos) return Refuse(400);
      const std::string_view method = line.substr(0, sp1);
      const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
      const std::string_view version = line.substr(sp2 + 1);
      if (!Token(method) || method.size() > kMostMethodBytes || target.empty()) return Refuse(400);
      // The target may hold only visible ASCII. Controls, spaces, DEL and high bytes all fail this
      // test, whether char is signed or not.
      if (!std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
        return Refuse(400);
      if (version == "HTTP/1.1") {
        request.minor_version = 1;
      } else if (version == "HTTP/1.0") {
        request.minor_version = 0;
      } else {
        return Refuse(version.substr(0, 5) == "HTTP/" ? 505 : 400);
      }
      request.method = method;
      request.target = target;
      continue;
    }
    // A folded line (obsolete) or a field without a proper name cannot be read safely.
    const std::size_t colon = line.find(':');
    // A folded line starts with a space, and a space before the colon puts a space in the name, so
    // both fail the token test.
    if (colon == std::string_view::npos || !Token(line.substr(0, colon))) return Refuse(400);
    const std::string_view value = Trim(line.substr(colon + 1));
    // Bytes of 0x80 and above pass; only control characters other than tab, and DEL, are refused.
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; }))
      return Refuse(400);
    // The count is checked before the field is added, so at most 100 fields are kept.
    if (request.headers.size() >= kMostHeaderFields) return Refuse(431);
    const std::string_view name = line.substr(0, colon);
    // Only Content-Length framing is read, so any transfer coding is refused.
    if (SameName(name, "Transfer-Encoding")) return Refuse(501);
    if (SameName(name, "Content-Length")) {
      std::size_t n = 0;
      // from_chars takes no sign. "12abc" stops early and fails the end check with 400; a number
      // too large for size_t gives 413.
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        return Refuse(error == std::errc::result_out_of_range ? 413 : 400);
      }
      // Two lengths that differ would let a request hide inside another's body.
      if (length && *length != n) return Refuse(400);
      length = n;
    }
    if (SameName(name, "Expect")) {
      // The only expectation HTTP/1.1 defines; HTTP/1.0 clients do not wait for it.
      if (!SameName(value, "100-continue")) return Refuse(417);
      request.expects_continue = request.minor_version == 1;
    }
    request.headers.emplace_back(name, value);
  }
  if (first) return Refuse(400);

  const std::size_t body = length.value_or(0);
  // A body past even the skip limit cannot be read past, so the connection's framing is given up.
  if (body > limits_.skipped_body_bytes) return Refuse(413);
  if (body > limits_.body_bytes) {
    request.body_too_large = true;
    // Example: body 20000, body_bytes 16384, 5000 bytes buffered after the head. Those 5000 are
    // erased and skipping_ = 15000 is left for Feed to drop.
    const std::size_t here = std::min(body, buffer_.size() - head_end);
    buffer_.erase(0, head_end + here);
    skipping_ = body - here;
    scanned_ = 0;
    head_end_ = 0;
  } else {
    // The head is parsed again on each call until the body is whole; only the search for its end
    // is skipped.
    if (buffer_.size() - head_end < body) {
      head_end_ = head_end;  // the head is whole: only the body is awaited
      // Once ContinueSent has made it Sent, it does not return to Wanted for this request.
      if (request.expects_continue && continue_ == Continue::None) continue_ = Continue::Wanted;
      return Result{};
    }
    request.body = buffer_.substr(head_end, body);
    // Only this request's bytes are erased, so a pipelined request after it stays in the buffer.
    buffer_.erase(0, head_end + body);
    scanned_ = 0;
    head_end_ = 0;
  }
  // Resets the 100-continue state for the next request.
  continue_ = Continue::None;
  Result r;
  r.kind = Result::Kind::Request;
  r.request = std::move(request);
  return r;
}

}  // namespace tarvel::online
