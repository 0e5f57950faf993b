// The relay's store of exploration runs on its own: ids that may name a file,
// the bounds per run, per owner and in all (uploads under way included), a new
// store on the same folder reading the runs back with their owners, and what an
// interrupted write or a damaged file leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "relay/ExplorationStore.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Store = ExplorationStore;
using R = ExplorationStore::Refusal;

const Store::OwnerHash kAnn = Store::HashOwner(std::string(64, 'a'));
const Store::OwnerHash kBob = Store::HashOwner(std::string(64, 'b'));
const Store::OwnerHash kCid = Store::HashOwner(std::string(64, 'c'));

// One whole upload of `blob` in chunks of 2700 bytes, as the relay passes it on.
R Put(Store& s, uint64_t key, const std::string& id, const Store::OwnerHash& owner, const std::string& blob) {
  const uint64_t chunks = (blob.size() + 2699) / 2700;
  R r = s.BeginUpload(key, id, owner, (chunks - 1) * 2700 + 1, chunks * 2700, 1.5f, -2);
  for (size_t at = 0; r == R::None && at < blob.size(); at += 2700) r = s.AppendUpload(key, blob.substr(at, 2700));
  return r == R::None ? s.CommitUpload(key) : r;
}

std::string Stored(const Store& s, const std::string& id) {
  std::string blob;
  float x = 0, y = 0;
  return s.Load(id, blob, x, y) ? blob : std::string("<none>");
}

TEST(RelayExplorationStore, OnlyIdsThatNameOneSafeFileAreTaken) {
  for (const char* bad : {"", ".", "..", "../runs", "a/b", "a\\b", "a b", "a.run", "/etc/passwd", "id\n", "ü"})
    EXPECT_FALSE(Store::ValidId(bad)) << bad;
  EXPECT_FALSE(Store::ValidId(std::string("a\0b", 3)));
  EXPECT_FALSE(Store::ValidId(std::string(65, 'a')));
  for (const char* good : {"aaaa1111", "0123456789abcdef0123456789abcdef", "Player-7_x"})
    EXPECT_TRUE(Store::ValidId(good)) << good;
  EXPECT_TRUE(Store::ValidId(std::string(64, 'f')));
  EXPECT_EQ(Store::Key("AbC-1"), "abc-1") << "ids apart only by case are one, as on a case-folding disk";
}

TEST(RelayExplorationStore, UploadsPastABoundAreRefusedAndTheStoredRunStays) {
  test::TempDir dir;
  ExplorationLimits lim;
  lim.maxRunBytes = 6000;
  lim.maxRunsPerOwner = 1;
  lim.maxRuns = 2;
  lim.maxStoreBytes = 12000;
  Store s(dir.path(), lim);
  ASSERT_TRUE(s.Open());
  const std::string run(5000, 'r');
  ASSERT_EQ(Put(s, 1, "ann", kAnn, run), R::None);
  struct Case {
    const char* what;
    uint64_t key;
    std::string id;
    Store::OwnerHash owner;
    size_t bytes;
    R expected;
  };
  const Case cases[] = {
      {"a run over its bound", 1, "ann", kAnn, 6001, R::RunTooLarge},
      {"another's id", 2, "ANN", kBob, 10, R::NotOwner},
      {"a second id of one owner", 1, "ann2", kAnn, 10, R::OwnerFull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Put(s, c.key, c.id, c.owner, std::string(c.bytes, 'x')), c.expected) << c.what;
    EXPECT_EQ(Stored(s, "ann"), run) << c.what;
  }
  // Bytes: an upload under way holds its share, so a second one cannot pass the bound beside it.
  ASSERT_EQ(s.BeginUpload(2, "bob", kBob, 1, 5400, 0, 0), R::None);
  EXPECT_EQ(s.BeginUpload(1, "ann", kAnn, 1, 2700, 0, 0), R::StoreFull) << "5000 stored + 5400 + 2700 > 12000";
  ASSERT_EQ(s.AppendUpload(2, std::string(100, 'b')), R::None);
  ASSERT_EQ(s.CommitUpload(2), R::None);
  EXPECT_EQ(s.StoredBytes(), 5100u);
  EXPECT_EQ(s.ReservedBytes(), 0u);
  // Runs in all.
  EXPECT_EQ(Put(s, 3, "cid", kCid, "c"), R::StoreFull) << "two runs are the bound";
  // The owner replaces its own run; a cleared run stays its owner's.
  EXPECT_EQ(Put(s, 2, "bob", kBob, "newer"), R::None);
  EXPECT_EQ(Stored(s, "bob"), "newer");
  EXPECT_FALSE(s.Clear("bob", kAnn)) << "only the owner clears";
  EXPECT_TRUE(s.Clear("bob", kBob));
  EXPECT_EQ(Stored(s, "bob"), "<none>");
  EXPECT_EQ(Put(s, 3, "bob", kCid, "c"), R::NotOwner);
}

TEST(RelayExplorationStore, ANewStoreOnTheFolderHasTheRunsAndTheirOwners) {
  test::TempDir dir;
  ExplorationLimits lim;
  std::string run(7000, '\0');
  for (size_t i = 0; i < run.size(); ++i) run[i] = static_cast<char>(i * 31);
  {
    Store s(dir.path(), lim);
    ASSERT_TRUE(s.Open());
    ASSERT_EQ(Put(s, 1, "ann", kAnn, run), R::None);
    ASSERT_EQ(Put(s, 2, "bob", kBob, "old"), R::None);
    // An upload the relay never finished (it died): the temporary file stays behind.
    ASSERT_EQ(s.BeginUpload(2, "bob", kBob, 1, 2700, 0, 0), R::None);
    ASSERT_EQ(s.AppendUpload(2, "half"), R::None);
    fs::copy_file(dir.path() / "bob.upload-2", dir.path() / "bob.upload-9");
  }
  // A damaged run and a stray file.
  std::ofstream(dir.path() / "cid.run") << "VXRUN001 cut short";
  std::ofstream(dir.path() / "notes.txt") << "kept";
  std::vector<std::string> lines;
  Store again(dir.path(), lim, [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(again.Open());
  float x = 0, y = 0;
  std::string blob;
  ASSERT_TRUE(again.Load("ann", blob, x, y));
  EXPECT_EQ(blob, run);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(y, -2);
  EXPECT_EQ(Stored(again, "bob"), "old") << "the unfinished upload changed nothing";
  EXPECT_FALSE(fs::exists(dir.path() / "bob.upload-9")) << "its temporary file is removed";
  EXPECT_EQ(again.Runs(), 2u);
  EXPECT_EQ(again.StoredBytes(), run.size() + 3);
  EXPECT_EQ(again.CheckOwner("ann", kBob), R::NotOwner) << "the owner is kept on disk";
  EXPECT_EQ(again.CheckOwner("ann", kAnn), R::None);
  EXPECT_TRUE(fs::exists(dir.path() / "cid.run")) << "a damaged run is left alone, unread";
  EXPECT_TRUE(fs::exists(dir.path() / "notes.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("1 file(s)"), std::string::npos) << lines.front();
  // No secret is kept: the files hold the owner's hash only.
  for (const auto& e : fs::directory_iterator(dir.path())) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find(std::string(64, 'a')), std::string::npos) << e.path();
  }
}

TEST(RelayExplorationStore, AFolderThatCannotBeMadeIsSaid) {
  test::TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  Store s(dir.path() / "file" / "exploration", {});
  std::string why;
  EXPECT_FALSE(s.Open(&why));
  EXPECT_NE(why.find("cannot make the folder"), std::string::npos) << why;
  EXPECT_EQ(s.BeginUpload(1, "ann", kAnn, 1, 10, 0, 0), R::NoStore);
}

}  // namespace
