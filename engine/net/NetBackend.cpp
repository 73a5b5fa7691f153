/*
 * Turns the raw outcome of a transfer into the completion the game receives, and takes addresses
 * apart for the checks made on them. A backend passes a usable answer to FinishTransfer and
 * anything else to FailedTransfer, while RedirectAllowed compares what UrlScheme finds. Nothing
 * here keeps state between calls.
 */
#include "engine/net/NetBackend.h"

#include <cctype>

#include "engine/image/ImageCodec.h"

namespace pt {

const char* RequestResultName(RequestResult result) {
  switch (result) {
    case RequestResult::InProgress:
      return "InProgress";
    case RequestResult::Success:
      return "Success";
    case RequestResult::ConnectionError:
      return "ConnectionError";
    case RequestResult::ProtocolError:
      return "ProtocolError";
    case RequestResult::DataProcessingError:
      return "DataProcessingError";
  }
  return "?";
}

NetCompletion FailedTransfer(uint64_t id, RequestResult result, std::string error, long status) {
  NetCompletion c;
  c.id = id;
  c.result = result;
  c.error = std::move(error);
  c.status = status;
  return c;
}

NetCompletion FinishTransfer(const NetRequestOrder& order, long status, std::string body) {
  const size_t cap = order.image ? order.limits.maxImageBytes : order.limits.maxTextBytes;
  // Tested before the status, so an oversized 404 reads as ConnectionError, not ProtocolError. A
  // body of exactly `cap` bytes passes.
  if (body.size() > cap)
    return FailedTransfer(order.id, RequestResult::ConnectionError, "response too large", status);
  NetCompletion c;
  c.id = order.id;
  c.status = status;
  // The error body is kept for the game to read and is not decoded, even for an image request.
  if (status >= 400) {
    c.result = RequestResult::ProtocolError;
    c.error = "HTTP/1.1 " + std::to_string(status);
    c.body = std::move(body);
    return c;
  }
  if (order.image) {
    // `bytes` points into `body`, so `body` may be moved out only after the last read or decode.
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    int w = 0, h = 0;
    std::string error;
    if (!image::ReadSize(bytes, body.size(), w, h, error)) {
      c.result = RequestResult::DataProcessingError;
      c.error = error;
      c.body = std::move(body);
      return c;
    }
    // One long side is enough: with the default limit of 4096, a 5000 by 10 picture is refused.
    if (w > order.limits.maxImageSide || h > order.limits.maxImageSide)
      return FailedTransfer(order.id, RequestResult::ConnectionError, "response too large", status);
    auto picture = std::make_shared<Picture>();
    if (!image::Decode(bytes, body.size(), *picture, error)) {
      c.result = RequestResult::DataProcessingError;
      c.error = error;
      c.body = std::move(body);
      return c;
    }
    c.picture = std::move(picture);
  }
  c.result = RequestResult::Success;
  c.body = std::move(body);
  return c;
}

std::string UrlScheme(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme = url.substr(0, colon);
  for (char& ch : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '+' && ch != '-' && ch != '.')
      return "";
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return scheme;
}

std::string UrlHost(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return "";
  std::string rest = url.substr(colon + 3);
  // Cut before looking for '@', so one in the path or query is not taken for the end of a user
  // part. "u:p@Host:80/a" becomes "u:p@Host:80", then "Host:80", and ends as "host".
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  std::string host;
  // In "[::1]:80" the ']' is at 4, so 3 characters from 1 give "::1"; cutting at the first ':'
  // would leave only "[".
  if (!rest.empty() && rest[0] == '[')
    host = rest.substr(
        1, rest.find(']') == std::string::npos ? std::string::npos : rest.find(']') - 1);
  else
    host = rest.substr(0, rest.find(':'));
  for (char& ch : host) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return host;
}

bool IsReservedInvalidHost(const std::string& host) {
  std::string h = host;
  if (!h.empty() && h.back() == '.') h.pop_back();
  return h == "invalid" || h.ends_with(".invalid");
}

bool RedirectAllowed(const std::string& from, const std::string& to, std::string& error) {
  const std::string a = UrlScheme(from), b = UrlScheme(to);
  // A target without a scheme gives "" and is refused too, so `to` must be absolute.
  if (b != "http" && b != "https") {
    error = "redirect to an address that is not http or https refused";
    return false;
  }
  if (a == "https" && b == "http") {
    error = "redirect from https to http refused";
    return false;
  }
  return true;
}

}  // namespace pt
