/*
 * Splits, resolves and requests URLs. Split cuts a string into its parts and Join puts them back
 * together; ResolveUrl works between the two, and ParseUrl turns the same parts into the host,
 * port and path that a connection needs. SendHttp parses the URL, makes one blocking request with
 * httplib and reports a failure in the response's error field.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The flags tell an absent part from an empty one: "a?" has a query that is empty, and Join must
// write its "?" again.
struct Parts {
  std::string scheme, authority, path, query, fragment;
  bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
};

// Accepts any string and checks nothing; what matches no other part ends up in path.
Parts Split(const std::string& s) {
  Parts p;
  size_t i = 0;
  size_t colon = s.find(':');
  size_t firstDelim = s.find_first_of("/?#");
  // A colon ends a scheme only when it comes before any "/", "?" or "#" and the text starts with a
  // letter. "a/b:c" is therefore a path, while "localhost:80" reads as scheme "localhost", which
  // ParseUrl refuses for want of "//".
  if (colon != std::string::npos && colon > 0 && (firstDelim == std::string::npos || colon < firstDelim) &&
      std::isalpha(static_cast<unsigned char>(s[0]))) {
    p.scheme = s.substr(0, colon);
    p.hasScheme = true;
    i = colon + 1;
  }
  if (s.compare(i, 2, "//") == 0) {
    size_t end = s.find_first_of("/?#", i + 2);
    p.authority = s.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2);
    p.hasAuthority = true;
    i = end == std::string::npos ? s.size() : end;
  }
  size_t end = s.find_first_of("?#", i);
  p.path = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
  i = end == std::string::npos ? s.size() : end;
  if (i < s.size() && s[i] == '?') {
    size_t e = s.find('#', i);
    p.query = s.substr(i + 1, e == std::string::npos ? std::string::npos : e - i - 1);
    p.hasQuery = true;
    i = e == std::string::npos ? s.size() : e;
  }
  if (i < s.size() && s[i] == '#') {
    p.fragment = s.substr(i + 1);
    p.hasFragment = true;
  }
  return p;
}

// Moves segments from in to out and resolves "." and ".." on the way. "/a/b/../c" first gives out
// "/a/b"; then "/../c" becomes "/c" and out shrinks to "/a", so the result is "/a/c".
std::string RemoveDotSegments(std::string in) {
  std::string out;
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0) in.erase(0, 3);
    else if (in.rfind("./", 0) == 0) in.erase(0, 2);
    else if (in.rfind("/./", 0) == 0) in.replace(0, 3, "/");
    else if (in == "/.") in = "/";
    else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in == "/.." ? "/" : in.substr(3);
      // With nothing left to drop, out stays empty: "/../a" gives "/a".
      size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..") in.clear();
    else {
      // Skips the leading slash in the search, as it belongs to the segment being moved; otherwise
      // nothing would move and the loop would not end.
      size_t start = in[0] == '/' ? 1 : 0;
      size_t next = in.find('/', start);
      out += in.substr(0, next);
      in.erase(0, next == std::string::npos ? in.size() : next);
    }
  }
  return out;
}

// Replaces what follows the last slash of the base: "/d/desc.xml" and "ctl" give "/d/ctl". The
// added "/" for an empty base path keeps the host and path from running together.
std::string Merge(const Parts& base, const std::string& path) {
  if (base.hasAuthority && base.path.empty()) return "/" + path;
  size_t slash = base.path.rfind('/');
  return slash == std::string::npos ? path : base.path.substr(0, slash + 1) + path;
}

std::string Join(const Parts& p) {
  std::string s;
  if (p.hasScheme) s += p.scheme + ":";
  if (p.hasAuthority) s += "//" + p.authority;
  s += p.path;
  if (p.hasQuery) s += "?" + p.query;
  if (p.hasFragment) s += "#" + p.fragment;
  return s;
}

}  // namespace

// A late failure can leave out partly filled, so it counts only when the result is true.
bool ParseUrl(const std::string& text, Url& out) {
  Parts p = Split(text);
  if (!p.hasScheme || !p.hasAuthority || p.authority.empty()) return false;
  out = {};
  out.scheme = Lower(p.scheme);
  std::string auth = p.authority;
  // Drops any user name and password before the host.
  if (size_t at = auth.rfind('@'); at != std::string::npos) auth.erase(0, at + 1);
  size_t colon = auth.rfind(':');
  // A "]" after the last colon means the colon is inside an IPv6 address: "[::1]" has no port,
  // "[::1]:80" has one.
  if (colon != std::string::npos && auth.find(']', colon) == std::string::npos) {
    std::string port = auth.substr(colon + 1);
    auth.erase(colon);
    if (!port.empty()) {
      // Five digits at most keep std::stoi from overflowing; 99999 gets through here and fails the
      // range check below.
      if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) || port.size() > 5)
        return false;
      out.port = std::stoi(port);
    }
  }
  if (auth.size() >= 2 && auth.front() == '[' && auth.back() == ']') auth = auth.substr(1, auth.size() - 2);
  if (auth.empty()) return false;
  out.host = auth;
  if (out.port == 0) out.port = out.scheme == "https" ? 443 : 80;
  if (out.port < 1 || out.port > 65535) return false;
  out.path = p.path.empty() ? "/" : p.path;
  if (p.hasQuery) out.path += "?" + p.query;
  return true;
}

std::string ResolveUrl(const std::string& base, const std::string& reference) {
  Parts b = Split(base), r = Split(reference), t;
  if (r.hasScheme) {
    t = r;
    t.path = RemoveDotSegments(r.path);
  } else {
    if (r.hasAuthority) {
      t.authority = r.authority;
      t.hasAuthority = true;
      t.path = RemoveDotSegments(r.path);
      t.query = r.query;
      t.hasQuery = r.hasQuery;
    } else {
      if (r.path.empty()) {
        t.path = b.path;
        t.query = r.hasQuery ? r.query : b.query;
        t.hasQuery = r.hasQuery || b.hasQuery;
      } else {
        t.path = r.path[0] == '/' ? RemoveDotSegments(r.path) : RemoveDotSegments(Merge(b, r.path));
        t.query = r.query;
        t.hasQuery = r.hasQuery;
      }
      t.authority = b.authority;
      t.hasAuthority = b.hasAuthority;
    }
    t.scheme = b.scheme;
    t.hasScheme = b.hasScheme;
  }
  // The fragment comes from the reference alone; the base's is dropped even when the reference is
  // empty.
  t.fragment = r.fragment;
  t.hasFragment = r.hasFragment;
  return Join(t);
}

HttpResponse SendHttp(const HttpRequest& request) {
  HttpResponse res;
  Url url;
  if (!ParseUrl(request.url, url)) {
    res.error = "bad URL";
    return res;
  }
  if (url.scheme != "http") {
    res.error = "unsupported scheme " + url.scheme;
    return res;
  }
  try {
    httplib::Client client(url.host, url.port);
    const int ms = std::max(1, request.timeoutMs);
    // httplib takes seconds and microseconds: 5500 ms becomes 5 and 500000. The minimum of 1 ms
    // above replaces a zero or negative setting.
    client.set_connection_timeout(ms / 1000, (ms % 1000) * 1000);
    client.set_read_timeout(ms / 1000, (ms % 1000) * 1000);
    client.set_write_timeout(ms / 1000, (ms % 1000) * 1000);
    client.set_keep_alive(false);
    httplib::Headers headers;
    for (const auto& [k, v] : request.headers) headers.emplace(k, v);
    // The comparison is exact, so any method other than "POST" is sent as GET and its body is
    // ignored.
    httplib::Result r = request.method == "POST"
                            ? client.Post(url.path, headers, request.body,
                                          request.contentType.empty() ? "text/plain" : request.contentType)
                            : client.Get(url.path, headers);
    // No answer arrived, so status stays 0. An answer with an HTTP error status is not a failure
    // here and goes on to be copied.
    if (!r) {
      res.error = httplib::to_string(r.error());
      return res;
    }
    res.status = r->status;
    res.body = r->body;
  } catch (const std::exception& e) {
    res.error = e.what();
  }
  return res;
}

}  // namespace eng
