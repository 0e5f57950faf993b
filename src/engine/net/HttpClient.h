#pragma once
// A blocking HTTP/1.1 client for plain http:// URLs, for worker threads only
// (it never runs on the main thread's frame): one request, bounded by time-outs.
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct Url {
  std::string scheme, host, path;  // path with its query, "/" when empty
  int port = 0;                    // the scheme's default when none is given
};
// Parses an absolute URL; false for anything that is not one.
bool ParseUrl(const std::string& text, Url& out);
// RFC 3986 reference resolution of `reference` against the absolute `base`.
std::string ResolveUrl(const std::string& base, const std::string& reference);

struct HttpResponse {
  int status = 0;
  std::string body;
  std::string error;  // transport failure; empty when an answer arrived
  bool ok() const { return error.empty() && status >= 200 && status < 400; }
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body, contentType;
  int timeoutMs = 5000;  // connecting, reading and writing each
};

HttpResponse SendHttp(const HttpRequest& request);

}  // namespace eng
