/*
 * Reads ZIP archives through libzip. Open and OpenMemory return an object whose Impl owns the
 * libzip handle, and entries are then addressed by index below EntryCount. Entry describes one
 * without unpacking it, while Stream unpacks it chunk by chunk under a byte limit; Read is Stream
 * with a sink that appends to a string.
 */
#include "engine/io/Zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <vector>

namespace eng {

// The destructor body runs before the members are destroyed, so the handle is closed while the
// bytes in memory, which it may still refer to, exist.
struct ZipArchive::Impl {
  zip_t* za = nullptr;
  std::string memory;  // backing bytes of an archive opened from memory
  ~Impl() {
    if (za) zip_discard(za);
  }
};

namespace {
std::string ErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return s;
}
}  // namespace

// Defined here because unique_ptr needs the complete Impl to delete it.
ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& file, std::string* error) {
  int code = 0;
  // ZIP_CHECKCONS adds consistency checks on the archive's structure, so a contradictory one
  // already fails to open.
  zip_t* za = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!za) {
    if (error) *error = ErrorText(code);
    return nullptr;
  }
  std::unique_ptr<ZipArchive> a(new ZipArchive());
  a->impl_ = std::make_unique<Impl>();
  a->impl_->za = za;
  return a;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::string_view bytes, std::string* error) {
  std::unique_ptr<ZipArchive> a(new ZipArchive());
  a->impl_ = std::make_unique<Impl>();
  // The copy frees the caller from keeping bytes alive. It is made before the source is created
  // because the source keeps this address; the 0 passed there tells libzip not to free the buffer.
  a->impl_->memory.assign(bytes);
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(a->impl_->memory.data(), a->impl_->memory.size(), 0, &ze);
  if (!src) {
    if (error) *error = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (!za) {
    if (error) *error = zip_error_strerror(&ze);
    // The archive takes over the source only when opening succeeds, so it has to be freed here.
    zip_source_free(src);
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_error_fini(&ze);
  a->impl_->za = za;
  return a;
}

uint64_t ZipArchive::EntryCount() const {
  zip_int64_t n = zip_get_num_entries(impl_->za, 0);
  return n < 0 ? 0 : static_cast<uint64_t>(n);
}

bool ZipArchive::Entry(uint64_t index, ZipEntryInfo& out, std::string* error) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(impl_->za, index, ZIP_FL_ENC_RAW, &st) != 0) {
    if (error) *error = zip_strerror(impl_->za);
    return false;
  }
  out = ZipEntryInfo();
  const char* raw = zip_get_name(impl_->za, index, ZIP_FL_ENC_RAW);
  if (!raw) {
    if (error) *error = zip_strerror(impl_->za);
    return false;
  }
  out.name = raw;
  // libzip flags which fields it filled in; a size it does not know stays 0.
  if (st.valid & ZIP_STAT_SIZE) out.size = st.size;
  if (st.valid & ZIP_STAT_COMP_SIZE) out.compressedSize = st.comp_size;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) out.encrypted = true;
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  if (zip_file_get_external_attributes(impl_->za, index, 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX) {
    // The upper 16 bits hold the Unix mode: 0xA1FF0000 gives 0xA1FF, whose type bits 0xA000 mean a
    // symbolic link.
    unsigned mode = (attr >> 16) & S_IFMT;
    if (mode == S_IFLNK) out.isSymlink = true;
    else if (mode == S_IFDIR) out.isDirectory = true;
    else if (mode != 0 && mode != S_IFREG) out.isOtherSpecial = true;
  }
  // Applies whatever the mode says, so an entry can be flagged both as a symlink and as a
  // directory.
  if (!out.name.empty() && out.name.back() == '/') out.isDirectory = true;
  return true;
}

bool ZipArchive::Stream(uint64_t index, uint64_t maxBytes,
                        const std::function<bool(const char*, size_t)>& sink, uint64_t* produced,
                        std::string* error) const {
  if (produced) *produced = 0;
  zip_file_t* f = zip_fopen_index(impl_->za, index, 0);
  if (!f) {
    if (error) *error = zip_strerror(impl_->za);
    return false;
  }
  std::vector<char> buf(64 * 1024);
  uint64_t total = 0;
  bool ok = true;
  for (;;) {
    zip_int64_t n = zip_fread(f, buf.data(), buf.size());
    if (n < 0) {
      if (error) *error = zip_file_strerror(f);
      ok = false;
      break;
    }
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // Counts the bytes really unpacked, not the declared size, and does so before the sink is
    // called, so the sink gets at most maxBytes.
    if (total > maxBytes) {
      if (error) *error = "entry data is larger than allowed";
      ok = false;
      break;
    }
    if (!sink(buf.data(), static_cast<size_t>(n))) {
      // A reason the sink has already put into the same string is kept.
      if (error && error->empty()) *error = "write failed";
      ok = false;
      break;
    }
  }
  if (produced) *produced = total;
  zip_fclose(f);
  return ok;
}

// After a failure, out holds the chunks that came before it, so its content counts only when the
// result is true.
bool ZipArchive::Read(uint64_t index, uint64_t maxBytes, std::string& out, std::string* error) const {
  out.clear();
  return Stream(index, maxBytes, [&](const char* d, size_t n) {
    out.append(d, n);
    return true;
  }, nullptr, error);
}

}  // namespace eng
