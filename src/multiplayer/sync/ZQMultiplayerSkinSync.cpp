/*
 * Publishes this device's active skin pack to the other players and turns their packages into
 * textures. Update polls a fingerprint of the skin folder; when it changes, Publish packs the PNG
 * files, compresses them and sends them as numbered "SKIN" chunks. The authority puts the sender's
 * id into each chunk and relays it as "SKINR", and HandleClient passes the chunk to Received,
 * which collects one package per owner in `incoming`. A complete package is decoded into `remote`,
 * the store from which puppets get their textures, including through ApplyCached. BuildPackage and
 * DecodePackage must agree on the byte layout, and both apply size and pixel limits.
 */
#include "multiplayer/sync/ZQMultiplayerSkinSync.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Statics.h"
#include "engine/core/Sha256.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/io/Gzip.h"
#include "engine/io/Image.h"
#include "mods/ZQChangeSkinAdapter.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"
#include "multiplayer/sync/ZQSyncModule.h"

namespace fs = std::filesystem;
using X = ZQMultiplayerExtensions;
using Skin = ZQMultiplayerSkinSync;

ZQMultiplayerSkinSync* ZQMultiplayerSkinSync::instance = nullptr;
const int64_t ZQMultiplayerSkinSync::MaxImagePixels = ZQChangeSkinAdapter::kMaxImagePixels;
const int64_t ZQMultiplayerSkinSync::MaxPackagePixels = ZQChangeSkinAdapter::kMaxPackPixels;
// Both maps are keyed by player id, so an owner has at most one package being assembled and one
// decoded texture set.
std::map<int32_t, ZQMultiplayerSkinSync::Incoming> ZQMultiplayerSkinSync::incoming;
std::map<int32_t, ZQMultiplayerSkinSync::TextureMap> ZQMultiplayerSkinSync::remote;

namespace {

// Last write time as 100-nanosecond ticks since 1 January of the year 1.
long long Ticks(const fs::path& p) {
  // The error_code overload keeps a file that vanishes during the scan from throwing; its time
  // then counts as 0.
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return 0;
  const auto sys = std::chrono::file_clock::to_sys(t);
  const long long unix100ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count() / 100;
  // The constant is the distance from year 1 to the Unix epoch: 719162 days × 86400 s × 10,000,000
  // ticks.
  return unix100ns + 621355968000000000LL;
}

bool IsPng(const fs::path& p) { return eng::EqualsIgnoreCase(p.extension().string(), ".png"); }

// Writes little-endian whatever the platform, as Reader::Int expects: 258 becomes the bytes 02 01
// 00 00. The cast to unsigned gives negative values a defined bit pattern to shift.
void PutInt(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
}

// A cursor over the unpacked bytes that throws instead of reading past the end. It holds a
// reference, so the string must outlive it.
struct Reader {
  const std::string& s;
  size_t at = 0;
  int32_t Int() {
    if (at + 4 > s.size()) throw std::runtime_error("end of stream");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
    at += 4;
    return static_cast<int32_t>(v);
  }
  std::string Bytes(size_t n) {
    if (at + n > s.size()) throw std::runtime_error("end of stream");
    std::string out = s.substr(at, n);
    at += n;
    return out;
  }
  // Reads a length in groups of 7 bits, lowest group first, where a set top bit means another byte
  // follows; then reads that many bytes. C8 01 gives 0x48 + (1 << 7) = 200. The shift test stops a
  // length that runs past five bytes.
  std::string Name() {
    uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
      if (at >= s.size() || shift > 28) throw std::runtime_error("invalid skin entry");
      const uint8_t b = static_cast<uint8_t>(s[at++]);
      len |= uint32_t(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    return Bytes(len);
  }
};

// The token travels as a field between "|" separators, so that character must not occur in it.
// Both "none" and the 24 hex digits of ComputeToken pass.
bool ValidToken(const std::string& t) {
  if (t.empty() || t.size() > Skin::MaxTokenChars) return false;
  for (unsigned char c : t)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

// Accepts the Base64 alphabet. An empty chunk passes too, because the single chunk of an empty
// package has no text.
bool ValidChunk(const std::string& c) {
  if (c.size() > Skin::ChunkChars) return false;
  for (unsigned char ch : c)
    if (!std::isalnum(ch) && ch != '+' && ch != '/' && ch != '=') return false;
  return true;
}

// token|index|count|chunk after the tag (and the owner for "SKINR").
bool ReadChunk(const std::vector<std::string>& f, size_t from, std::string& token, int& index, int& count) {
  // The token is written before it is checked, so callers may use the outputs only when the result
  // is true. They must also make sure that `f` has at least from + 4 fields.
  token = f[from];
  int32_t i = 0, n = 0;
  if (!ValidToken(token) || !X::TryInt(f[from + 1], i) || !X::TryInt(f[from + 2], n)) return false;
  // Bounding the count here matters because Received sizes its arrays by it and indexes them
  // without a further check.
  if (n < 1 || n > static_cast<int32_t>(Skin::MaxChunks) || i < 0 || i >= n || !ValidChunk(f[from + 3])) return false;
  index = i;
  count = n;
  return true;
}

// Splits into at most `parts` fields; the last keeps any further "|".
std::vector<std::string> SplitAtMost(const std::string& s, size_t parts) {
  // Empty fields are kept: "SKIN|none|0|1|" split into 5 gives an empty last field, which is how
  // an empty package arrives.
  std::vector<std::string> out;
  size_t start = 0;
  while (out.size() + 1 < parts) {
    size_t at = s.find('|', start);
    if (at == std::string::npos) break;
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
  out.push_back(s.substr(start));
  return out;
}

// The control character test must come first: strchr given a zero byte would match the terminator
// of the list.
bool BadFileName(const std::string& n) {
  for (unsigned char c : n)
    if (c < 32 || std::strchr("<>:\"/\\|?*", c)) return true;
  return false;
}

}  // namespace

void ZQMultiplayerSkinSync::Awake() {
  // The reset callback is registered once per process, however many components awake.
  static bool once = false;
  if (!once) {
    once = true;
    eng::Statics::RegisterReset("ZQMultiplayerSkinSync", [] {
      incoming.clear();
      remote.clear();
    });
  }
  zq_sync::ClaimModule(instance, this);
}

void ZQMultiplayerSkinSync::OnDestroy() { eng::ReleaseSingleton(instance, this); }

void ZQMultiplayerSkinSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::Skin, [](const std::string& t) { return HandleClient(t); });
  X::SetServerHandler(X::ServerSlot::Skin, [](int32_t sender, const std::string& t) { return HandleServer(sender, t); });
  X::services().skinForceRepublish = [] { ForceRepublish(); };
  X::services().sessionResets.push_back([] { ResetSession(); });
}

// A token from ComputeToken is never empty, so clearing `lastToken` makes the next check see a
// change and publish, even if the skin is the same.
void ZQMultiplayerSkinSync::ForceRepublish() {
  if (!instance) return;
  instance->nextCheck = 0;
  instance->lastToken.clear();
}

void ZQMultiplayerSkinSync::ResetSession() {
  remote.clear();  // the textures go with their last owner reference
  incoming.clear();
  ForceRepublish();
}

// Serves a puppet that appears after its owner's package was decoded. Without an entry the puppet
// is left as it is.
void ZQMultiplayerSkinSync::ApplyCached(int32_t playerId, ZQRemotePlayerVisual* puppet) {
  if (!puppet) return;
  auto it = remote.find(playerId);
  if (it != remote.end()) puppet->ApplySkin(&it->second);
}

// Hashes the folder path and each PNG's path, size and write time rather than the contents, so the
// regular check need not read the files. The scan covers the whole folder tree, so a change
// outside the four subfolders that BuildPackage reads also causes a new publish.
std::string ZQMultiplayerSkinSync::ComputeToken() {
  if (!ZQChangeSkinAdapter::IsActive()) return "none";
  const std::string folder = ZQChangeSkinAdapter::ActiveSkinPath();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return "none";
  std::string text = folder;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || !IsPng(it->path())) continue;
    text += "|" + it->path().string() + ":" + std::to_string(it->file_size(ec)) + ":" +
            std::to_string(Ticks(it->path()));
  }
  const auto hash = eng::Sha256(text);
  static const char* hex = "0123456789abcdef";
  std::string out;
  // 12 bytes of the hash give 24 digits, within the 32 characters that ValidToken allows.
  for (size_t i = 0; i < 12; ++i) {
    out.push_back(hex[hash[i] >> 4]);
    out.push_back(hex[hash[i] & 15]);
  }
  return out;
}

// Layout before compression: the file count, then for each file its name with a 7-bit length
// prefix, its size and its PNG bytes. DecodePackage reads the same order, so the two must change
// together.
std::string ZQMultiplayerSkinSync::BuildPackage(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return {};
  std::vector<fs::path> files;
  for (const char* sub : {"Body", "Head", "Wings", "Tail"}) {
    const fs::path dir = fs::path(folder) / sub;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file(ec) && IsPng(e.path())) files.push_back(e.path());
  }
  // Sorting makes the package independent of directory order. It also settles which file wins when
  // two share a name, since the later entry replaces the earlier in DecodePackage: Wings/a.png
  // beats Body/a.png.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return eng::ToLower(a.string()) < eng::ToLower(b.string());
  });
  std::string raw;
  PutInt(raw, static_cast<int32_t>(files.size()));
  size_t total = 0;
  int64_t pixels = 0;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw std::runtime_error("skin file unreadable");
    total += bytes.size();
    if (bytes.size() > MaxFileBytes || total > MaxRawBytes) throw std::runtime_error("skin PNG limit exceeded");
    // What every receiver would refuse is not sent.
    int w = 0, h = 0;
    // Only the picture's size is read here; the pixels are not decoded.
    if (!eng::Image::ReadSize(bytes.data(), bytes.size(), &w, &h)) throw std::runtime_error("skin file is no PNG");
    pixels += int64_t(w) * h;
    if (int64_t(w) * h > MaxImagePixels || pixels > MaxPackagePixels) throw std::runtime_error("skin pixel limit exceeded");
    // The subfolder and the extension are dropped, so the bare file name is the key on the
    // receiving side.
    const std::string name = f.stem().string();
    // The loop has no condition at the top so that a length of 0 still writes one byte. 200 is
    // written as C8 01.
    for (size_t len = name.size();; len >>= 7) {
      raw.push_back(static_cast<char>((len & 0x7f) | (len > 0x7f ? 0x80 : 0)));
      if (len <= 0x7f) break;
    }
    raw += name;
    PutInt(raw, static_cast<int32_t>(bytes.size()));
    raw += bytes;
  }
  std::string packed = eng::GzipCompress(raw);
  if (packed.size() > MaxCompressedBytes) throw std::runtime_error("compressed skin limit exceeded");
  return packed;
}

// Builds the whole set in a local map, so a bad entry anywhere throws before the caller's textures
// are touched.
ZQMultiplayerSkinSync::TextureMap ZQMultiplayerSkinSync::DecodePackage(const std::string& package) {
  TextureMap out;
  if (package.empty()) return out;
  std::string raw, error;
  // The cap bounds what a small package can expand to. The extra 64 KiB covers the bookkeeping
  // around the PNG data: 128 entries with 100-character names need 4 + 128 × (1 + 100 + 4) = 13444
  // bytes.
  if (!eng::GzipDecompress(package, raw, &error, MaxRawBytes + 64 * 1024)) throw std::runtime_error(error);
  Reader r{raw};
  const int32_t count = r.Int();
  if (count < 0 || count > MaxEntries) throw std::runtime_error("invalid skin file count");
  size_t total = 0;
  // One budget serves the whole loop, so the package limit counts across pictures.
  eng::ImageBudget pixels(MaxImagePixels, MaxPackagePixels);
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = r.Name();
    const int32_t size = r.Int();
    // A negative size would become huge as size_t, so it adds 0 here and is refused by the size <
    // 1 test below.
    total += static_cast<size_t>(std::max(size, 0));
    if (eng::Trim(name).empty() || name.size() > MaxNameChars || BadFileName(name) || size < 1 ||
        static_cast<size_t>(size) > MaxFileBytes || total > MaxRawBytes)
      throw std::runtime_error("invalid skin entry");
    const std::string bytes = r.Bytes(static_cast<size_t>(size));
    std::string why;
    auto img = pixels.Decode(bytes.data(), bytes.size(), &why);
    if (!img) throw std::runtime_error("invalid PNG: " + why);
    eng::TexturePtr tex = eng::Texture::Create(img->width, img->height);
    tex->mutablePixels() = std::move(img->rgba);
    // Point filtering keeps pixel edges hard, and clamping keeps the opposite border from bleeding
    // in.
    tex->filterMode = eng::FilterMode::Point;
    tex->wrapMode = eng::WrapMode::Clamp;
    // Removes an earlier entry whose name differs only in case, which the map would otherwise keep
    // beside the new one.
    for (auto it = out.begin(); it != out.end();)
      it = eng::EqualsIgnoreCase(it->first, name) ? out.erase(it) : std::next(it);
    out[name] = tex;
  }
  return out;
}

std::vector<std::string> ZQMultiplayerSkinSync::Chunks(const std::string& token, const std::string& package) {
  const std::string text =
      package.empty() ? std::string() : eng::Base64Encode(reinterpret_cast<const uint8_t*>(package.data()), package.size());
  // Rounds up: 7000 characters give (7000 + 2799) / 2800 = 3 chunks of 2800, 2800 and 1400. An
  // empty package still gets one chunk, as receivers must hear of it to drop the old skin.
  const size_t count = std::max<size_t>(1, (text.size() + ChunkChars - 1) / ChunkChars);
  // 256 chunks carry 716800 Base64 characters, or 537600 package bytes, so this limit is reached
  // before MaxCompressedBytes.
  if (count > MaxChunks) throw std::runtime_error("skin package is too large");
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i)
    out.push_back("SKIN|" + token + "|" + std::to_string(i) + "|" + std::to_string(count) + "|" +
                  (text.empty() ? std::string() : text.substr(i * ChunkChars, ChunkChars)));
  return out;
}

// All payloads are prepared before the first is sent, so a failure cannot leave receivers with
// part of a package.
void ZQMultiplayerSkinSync::Publish(const std::string& token) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  std::vector<std::string> payloads;
  try {
    const std::string package =
        token == "none" ? std::string() : BuildPackage(ZQChangeSkinAdapter::ActiveSkinPath());
    payloads = Chunks(token, package);
  } catch (const std::exception&) {
    return;  // over a limit: nothing is sent until the skin changes
  }
  for (const std::string& p : payloads) rt->SendExtensionToServer(p);
}

void ZQMultiplayerSkinSync::Update() {
  if (instance != this) return;
  if (!ZQMultiplayerState::Enabled) {
    // Forgetting the token outside a session makes the next session publish without waiting for a
    // skin change.
    if (!lastToken.empty()) {
      nextCheck = 0;
      lastToken.clear();
    }
    return;
  }
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsRunning() || ZQMultiplayerState::LocalPlayerId < 1) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextCheck) return;
  nextCheck = now + CheckInterval;
  const std::string token = ComputeToken();
  if (token == lastToken) return;
  // Stored before publishing, so a pack that breaks a limit is not rebuilt at every check.
  lastToken = token;
  Publish(token);
  for (auto it = incoming.begin(); it != incoming.end();) it = it->second.expires < now ? incoming.erase(it) : std::next(it);
}

// Returns true for every "SKIN" payload, even a malformed one, and false for other tags. The owner
// in the relayed record is the `sender` argument, not something read from the payload:
// "SKIN|ab|0|1|x" from player 3 becomes "SKINR|3|ab|0|1|x".
bool ZQMultiplayerSkinSync::HandleServer(int32_t sender, const std::string& payload) {
  if (!eng::StartsWith(payload, "SKIN|")) return false;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsSimulationAuthority()) return true;
  std::vector<std::string> f = SplitAtMost(payload, 5);
  std::string token;
  int index = 0, count = 0;
  if (f.size() != 5 || !ReadChunk(f, 1, token, index, count)) return true;
  const std::string relayed = "SKINR|" + std::to_string(sender) + "|" + token + "|" + std::to_string(index) + "|" +
                              std::to_string(count) + "|" + f[4];
  // The authority runs the relayed record through its own client path, so it validates and shows
  // the skin as the other devices do.
  HandleClient(relayed);
  rt->BroadcastExtensionFromHostExcept(relayed, sender);
  return true;
}

bool ZQMultiplayerSkinSync::HandleClient(const std::string& payload) {
  if (!eng::StartsWith(payload, "SKINR|")) return false;
  std::vector<std::string> f = SplitAtMost(payload, 6);
  int32_t owner = 0;
  std::string token;
  int index = 0, count = 0;
  if (f.size() != 6 || !X::TryInt(f[1], owner) || owner <= 0 || !ReadChunk(f, 2, token, index, count)) return true;
  Received(owner, token, index, count, f[5]);
  return true;
}

// Chunks may arrive in any order, and a repeated index is ignored. A different token or count
// discards the owner's unfinished package and starts anew, so chunks of two skins do not mix.
void ZQMultiplayerSkinSync::Received(int32_t owner, const std::string& token, int index, int count,
                                     const std::string& chunk) {
  auto it = incoming.find(owner);
  if (it == incoming.end() || it->second.token != token || static_cast<int>(it->second.chunks.size()) != count) {
    Incoming in;
    in.token = token;
    in.chunks.assign(static_cast<size_t>(count), {});
    in.filled.assign(static_cast<size_t>(count), false);
    in.expires = eng::Time::unscaledTime() + AssemblyLifetime;
    it = incoming.insert_or_assign(owner, std::move(in)).first;
  }
  Incoming& in = it->second;
  const size_t i = static_cast<size_t>(index);
  if (in.filled[i]) return;
  in.filled[i] = true;
  in.chunks[i] = chunk;
  if (++in.received < count) return;
  std::string text;
  for (const std::string& c : in.chunks) text += c;
  // This ends the life of `in`, so the text must be joined before it.
  incoming.erase(it);
  std::string package;
  // Empty text skips decoding and leaves the package empty; DecodePackage then returns an empty
  // map, which replaces the owner's earlier textures.
  if (!text.empty() && !eng::Base64Decode(text, package)) return;
  if (package.size() > MaxCompressedBytes) return;
  try {
    // The assignment happens after decoding has succeeded, so a throw leaves the existing entry
    // alone.
    remote[owner] = DecodePackage(package);
  } catch (const std::exception&) {
    return;  // the previous skin stays
  }
  // Passes the address of the map element, which std::map does not move when other owners are
  // added; a later package from this owner is assigned into the same element.
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->ApplyRemoteSkin(owner, &remote[owner]);
}
