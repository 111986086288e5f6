#include "cli/sweep_journal.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

#include "experiment/tables.h"

namespace kestravin {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPlanHeader = "kestravin-sweep plan 1\n";
constexpr std::string_view kYearsMagic = "kestravin-sweep years 1";

std::string reason(int error) {
  return std::strerror(error != 0 ? error : EIO);
}

#ifdef _WIN32
int writeSome(int handle, const char* data, std::size_t n) {
  return _write(handle, data, static_cast<unsigned>(n));
}
int cutTo(int handle, std::int64_t size) {
  return _chsize_s(handle, size) == 0 ? 0 : -1;
}
#else
ssize_t writeSome(int handle, const char* data, std::size_t n) {
  return ::write(handle, data, n);
}
int cutTo(int handle, std::int64_t size) {
  return ::ftruncate(handle, static_cast<off_t>(size));
}
#endif

void closeHandle(int& handle) {
  if (handle < 0) return;
#ifdef _WIN32
  _close(handle);
#else
  ::close(handle);
#endif
  handle = -1;
}

}  // namespace

FolderLock::~FolderLock() {
  closeHandle(handle_);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    closeHandle(handle_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

bool FolderLock::take(const fs::path& dir, std::string& error, bool& busy) {
  busy = false;
  const std::string path = (dir / kLockFile).string();
#ifdef _WIN32
  // A file opened without sharing is closed by the system when the process ends.
  int handle = -1;
  if (_sopen_s(&handle, path.c_str(), _O_CREAT | _O_RDWR, _SH_DENYRW, _S_IREAD | _S_IWRITE) != 0) {
    busy = errno == EACCES;
#else
  errno = 0;
  int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (handle >= 0 && ::flock(handle, LOCK_EX | LOCK_NB) != 0) {
    busy = errno == EWOULDBLOCK;
    const int why = errno;
    ::close(handle);
    handle = -1;
    errno = why;
  }
  if (handle < 0) {
#endif
    error = busy ? "another kestravin-sweep is writing into " + dir.string() +
                       "; wait for it to end, or give another --out"
                 : "the lock file " + path + " could not be made: " + reason(errno);
    return false;
  }
  closeHandle(handle_);
  handle_ = handle;
  return true;
}

std::string formatPlanRecord(const PlanRecord& record) {
  std::string text(kPlanHeader);
  text += "runs: " + std::to_string(record.runsPerSet) + "\n";
  text += "seed: " + std::to_string(record.seed) + "\n";
  text += std::string("per-year: ") + (record.perYear ? "yes" : "no") + "\n";
  text += std::string("diversity: ") + (record.diversity ? "yes" : "no") + "\n";
  if (record.shard) text += "shard: " + shardText(*record.shard) + "\n";
  for (const Variation& v : record.vary) {
    text += "vary: " + std::string(kParams[v.param].name) + "=";
    for (std::size_t k = 0; k < v.values.size(); ++k) {
      if (k > 0) text += ',';
      text += v.values[k];
    }
    text += "\n";
  }
  return text;
}

std::optional<PlanRecord> parsePlanRecord(const std::string& text, std::string& error) {
  if (text.rfind(kPlanHeader, 0) != 0) {
    error = "it does not start with '" + std::string(kPlanHeader.substr(0, 22)) + "'";
    return std::nullopt;
  }
  PlanRecord record;
  bool runs = false, seed = false, perYear = false, diversity = false;
  std::istringstream in(text.substr(kPlanHeader.size()));
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    const std::string key = line.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
    const auto whole = [&](std::int64_t high, std::int64_t& into) {
      std::size_t used = 0;
      try {
        into = std::stoll(value, &used);
      } catch (const std::exception&) {
        return false;
      }
      return used == value.size() && into >= 0 && into <= high;
    };
    std::int64_t number = 0;
    if (key == "runs" && whole(kMaxRuns, number) && number > 0) {
      record.runsPerSet = number;
      runs = true;
    } else if (key == "seed" && whole(4294967295, number)) {
      record.seed = static_cast<std::uint32_t>(number);
      seed = true;
    } else if (key == "per-year" && (value == "yes" || value == "no")) {
      record.perYear = value == "yes";
      perYear = true;
    } else if (key == "diversity" && !diversity && (value == "yes" || value == "no")) {
      // A plan without the line measured no diversity.
      record.diversity = value == "yes";
      diversity = true;
    } else if (key == "shard" && !record.shard && parseShard(value)) {
      record.shard = parseShard(value);
    } else if (key == "vary") {
      auto vary = parseVariation(value, error);
      if (!vary) return std::nullopt;
      record.vary.push_back(std::move(*vary));
    } else {
      error = "it has a line '" + line + "' that it should not have";
      return std::nullopt;
    }
  }
  if (!runs || !seed || !perYear) {
    error = "it lacks its runs, seed or per-year line";
    return std::nullopt;
  }
  return record;
}

bool replaceFile(const fs::path& path, std::string_view text, std::string& error) {
  fs::path part = path;
  part += kPartSuffix;
  errno = 0;
  std::FILE* file = std::fopen(part.string().c_str(), "wb");
  if (file == nullptr) {
    error = part.string() + " could not be created: " + reason(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
  int why = errno;
  ok = std::fclose(file) == 0 && ok;
  if (why == 0) why = errno;
  std::error_code ec;
  if (ok) fs::rename(part, path, ec);
  if (!ok || ec) {
    error = path.string() + " could not be written: " + (ok ? ec.message() : reason(why));
    fs::remove(part, ec);
    return false;
  }
  return true;
}

std::string encodeYearsSoFar(const YearsSoFar& years) {
  ByteWriter out;
  out.putText(kYearsMagic);
  out.put(years.runs);
  out.put(static_cast<std::uint64_t>(years.sets.size()));
  for (const YearAggregate& a : years.sets) a.encode(out);
  return std::move(out.bytes());
}

std::optional<YearsSoFar> decodeYearsSoFar(const std::string& bytes) {
  try {
    ByteReader in(bytes);
    if (in.getText() != kYearsMagic) return std::nullopt;
    YearsSoFar years;
    years.runs = in.get<std::int64_t>();
    const auto sets = in.get<std::uint64_t>();
    if (sets > static_cast<std::uint64_t>(kMaxSets)) return std::nullopt;
    for (std::uint64_t k = 0; k < sets; ++k) years.sets.push_back(YearAggregate::decode(in));
    if (!in.atEnd()) return std::nullopt;
    return years;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

RunsFile::~RunsFile() {
  closeHandle(handle_);
}

void RunsFile::close() {
  closeHandle(handle_);
}

bool RunsFile::create(const fs::path& path, bool diversity, std::string& error) {
  closeHandle(handle_);
  path_ = path.string();
  errno = 0;
#ifdef _WIN32
  _sopen_s(&handle_, path_.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, _SH_DENYNO,
           _S_IREAD | _S_IWRITE);
#else
  handle_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
#endif
  if (handle_ < 0) {
    error = path_ + " could not be created: " + reason(errno);
    return false;
  }
  size_ = 0;
  return append(runsCsvHeader(diversity), error);
}

std::size_t readWholeRows(std::string_view text, const Plan& plan, bool diversity,
                          std::int64_t keep, std::vector<RunRecord>& records) {
  const std::string header = runsCsvHeader(diversity);
  if (text.rfind(header, 0) != 0) return std::string::npos;
  std::size_t at = header.size();
  records.clear();
  while (static_cast<std::int64_t>(records.size()) < keep) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    const auto record = readRunsCsvRow(text.substr(at, end - at), plan, diversity);
    if (!record || record->run != plan.shard.runAt(static_cast<std::int64_t>(records.size()))) {
      break;
    }
    records.push_back(*record);
    at = end + 1;
  }
  return at;
}

bool RunsFile::reopen(const fs::path& path, const Plan& plan, bool diversity, std::int64_t keep,
                      std::vector<RunRecord>& records, std::string& error) {
  std::string text;
  {
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (file == nullptr) return create(path, diversity, error);  // killed before its header
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text.append(buffer, n);
    std::fclose(file);
  }
  const std::size_t at = readWholeRows(text, plan, diversity, keep, records);
  if (at == std::string::npos) return create(path, diversity, error);
  path_ = path.string();
  closeHandle(handle_);
  errno = 0;
#ifdef _WIN32
  _sopen_s(&handle_, path_.c_str(), _O_WRONLY | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (handle_ >= 0) _lseeki64(handle_, static_cast<__int64>(at), SEEK_SET);
#else
  handle_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (handle_ >= 0) ::lseek(handle_, static_cast<off_t>(at), SEEK_SET);
#endif
  if (handle_ < 0 || cutTo(handle_, static_cast<std::int64_t>(at)) != 0) {
    error = path_ + " could not be reopened: " + reason(errno);
    return false;
  }
  size_ = static_cast<std::int64_t>(at);
  return true;
}

bool RunsFile::append(std::string_view rows, std::string& error) {
  std::size_t written = 0;
  while (written < rows.size()) {
    errno = 0;
    const auto n = writeSome(handle_, rows.data() + written, rows.size() - written);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      const int why = errno != 0 ? errno : ENOSPC;
      // A row cut in the middle would read as a run; the file keeps only whole rows.
      if (cutTo(handle_, size_) == 0) {
#ifdef _WIN32
        _lseeki64(handle_, size_, SEEK_SET);
#else
        ::lseek(handle_, static_cast<off_t>(size_), SEEK_SET);
#endif
      }
      error = path_ + " could not be written: " + reason(why);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  size_ += static_cast<std::int64_t>(rows.size());
  return true;
}

}  // namespace kestravin
