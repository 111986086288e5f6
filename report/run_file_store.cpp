#include "report/run_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kestravin {

namespace {

namespace fs = std::filesystem;

// The most names tried beside the file for the new one, when earlier ones are taken.
constexpr int kNewNames = 100;

std::string reason(int errorNumber) {
  return std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

// Writes out the stream's buffer and asks the system to put the file on the disk, so that
// the rename that follows never makes a name point at a file the disk has not got.
bool flushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

// Creates a file that must not exist yet, for writing; null (with errno) when it cannot. Not
// fopen's "x" mode, which not every C library on Windows knows.
std::FILE* createNew(const fs::path& path) {
#ifdef _WIN32
  const int fd =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (fd >= 0 && file == nullptr) _close(fd);
#else
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (fd >= 0 && file == nullptr) close(fd);
#endif
  return file;
}

// Creates a file of a new name beside path (path.new, path.new1, ...) that nothing else has;
// null when none could be made.
std::FILE* createBeside(const fs::path& path, fs::path& made) {
  for (int k = 0; k < kNewNames; ++k) {
    made = path;
    made += k == 0 ? std::string(".new") : ".new" + std::to_string(k);
    errno = 0;
    // Never an existing file, which may be someone's.
    if (std::FILE* file = createNew(made)) return file;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

bool writeRunFile(const fs::path& path, const Simulation& run, std::string& error) {
  const std::string name = path.string();
  std::string bytes;
  try {
    bytes = saveRun(run);
  } catch (const std::bad_alloc&) {
    error = "The run file " + name + " could not be written: too little memory.";
    return false;
  }
  fs::path fresh;
  std::FILE* file = createBeside(path, fresh);
  if (file == nullptr) {
    error =
        "The run file " + name + " could not be written: " + fresh.string() + ": " + reason(errno);
    return false;
  }
  errno = 0;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = flushToDisk(file) && ok;
  const int writeError = errno;
  ok = std::fclose(file) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(fresh, path, ec);
  if (!ok || ec) {
    error = "The run file " + name + " could not be written: " +
            (ec ? ec.message() : reason(writeError != 0 ? writeError : errno));
    fs::remove(fresh, ec);
    return false;
  }
  return true;
}

LoadedRun readRunFile(const fs::path& path) {
  const std::string name = path.string();
  LoadedRun out;
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    out.error = "The run file " + name + " cannot be opened: " + reason(errno);
    return out;
  }
  // The header says how long the file is: no more than that (and one byte to tell a longer
  // file) is read, and memory grows only with the bytes read, whatever the header claims.
  std::string bytes(kRunFileHeaderSize, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  const std::optional<std::uint64_t> size = runFileSize(bytes);
  bool tooBig = size && *size > kMaxRunFileSize;
  std::uint64_t wanted = size && !tooBig ? *size - bytes.size() + 1 : 0;
  try {
    char piece[1 << 16];
    while (wanted > 0 && std::ferror(file) == 0 && std::feof(file) == 0) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, sizeof piece));
      const std::size_t n = std::fread(piece, 1, want, file);
      bytes.append(piece, n);
      wanted -= n;
    }
  } catch (const std::bad_alloc&) {
    tooBig = true;
  }
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (failed) {
    out.error = "The run file " + name + " cannot be read: " + reason(readError);
  } else if (tooBig) {
    out.error = "The run file " + name + " says it holds " + std::to_string(size.value_or(0)) +
                " bytes, more than this program can take.";
  } else {
    out = loadRun(bytes);
  }
  return out;
}

}  // namespace kestravin
