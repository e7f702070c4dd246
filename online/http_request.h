#pragma once
// HTTP/1.x requests as a server reads them off a connection: the request line, the header fields and a
// body of Content-Length bytes. The reader is fed the bytes as they arrive, split or merged anyhow, and
// gives the whole requests one after another (pipelined requests too). A request it cannot frame (a
// malformed head, a chunked body, a head or body past the limits) ends with the status that refuses it:
// the connection's framing is lost and it must be closed after that answer. A body over `body_bytes` but
// within `skipped_body_bytes` is read past and its request given with `body_too_large` set, so that it
// can be refused and the connection go on; the body is never held.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel::online {

struct HttpRequest {
  std::string method;  // a token as sent ("GET", "POST")
  std::string target;  // as sent, still percent-encoded ("/records", "/x?y")
  int minor_version = 1;
  std::vector<std::pair<std::string, std::string>> headers;  // values without the spaces around them
  std::string body;
  bool body_too_large = false;
  bool expects_continue = false;  // "Expect: 100-continue": the client waits before it sends the body

  // The first field called `name` (any case).
  std::optional<std::string_view> Header(std::string_view name) const;
  // Whether the client keeps the connection for another request (HTTP/1.1 unless "close", HTTP/1.0
  // only with "keep-alive").
  bool KeepAlive() const;
};

struct HttpReadLimits {
  std::size_t head_bytes = 8 * 1024;
  std::size_t body_bytes = 16 * 1024;
  std::size_t skipped_body_bytes = 64 * 1024;
};

class HttpRequestReader {
 public:
  explicit HttpRequestReader(HttpReadLimits limits = {});

  void Feed(std::string_view bytes);

  struct Result {
    enum class Kind { NeedMore, Request, Refused } kind = Kind::NeedMore;
    HttpRequest request;  // when Request
    int status = 0;       // when Refused: 400, 413, 417, 431, 501, 505
  };
  // The next whole request, or NeedMore, or the refusal after which nothing more is read.
  Result Next();

  // Bytes of a request begun but not yet whole are held (or a refused body is still being skipped).
  bool Partial() const { return !buffer_.empty() || skipping_ > 0; }
  std::size_t Buffered() const { return buffer_.size(); }

  // The head of a request that expects "100 Continue" is whole and its body has not come: the client
  // waits for that interim answer (or a second or so) before it sends the body. Once per request.
  bool WantsContinue() const { return continue_ == Continue::Wanted; }
  void ContinueSent() { continue_ = Continue::Sent; }

 private:
  Result Refuse(int status);

  HttpReadLimits limits_;
  std::string buffer_;
  std::size_t scanned_ = 0;   // the head's end was looked for up to here
  std::size_t head_end_ = 0;  // where the body begins, once the head is whole
  std::size_t skipping_ = 0;  // bytes of a too large body still to drop
  bool refused_ = false;
  enum class Continue { None, Wanted, Sent } continue_ = Continue::None;
};

}  // namespace tarvel::online
