/*
 * Replaces a file whole by writing into a fresh sibling named with a .part suffix and then
 * renaming it onto the target. saveThroughDialog asks for the path, builds the bytes only once one
 * is chosen, and reports a failure in a box.
 */
#include "ui/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ui/text_format.h"

namespace kestravin::ui {

namespace {

// A name beside the target that no other file has.
std::filesystem::path freshSibling(const std::filesystem::path& target) {
  std::error_code ec;
  // Tries target.part0, part1 and so on; a name whose existence cannot be checked counts as taken.
  for (int k = 0;; ++k) {
    std::filesystem::path candidate = target;
    candidate += ".part" + std::to_string(k);
    if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    if (k > 1000) return candidate;  // creating it below fails and says why
  }
}

}  // namespace

bool writeFileWhole(const std::string& path, std::string_view bytes, std::string& error) {
  const std::filesystem::path target(path);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) {
    error = path + " is a folder: nothing was written.";
    return false;
  }
  const std::filesystem::path temporary = freshSibling(target);
  // errno is cleared so that a stale value is not blamed; EIO is used when fopen sets none.
  errno = 0;
  std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
  if (!file) {
    error = path + " could not be written: " + std::strerror(errno ? errno : EIO);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The flush runs even after a short write, and ok keeps the first failure.
  ok = std::fflush(file) == 0 && ok;
  // Taken before fclose, which could change errno.
  const int writeError = errno;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    error = path + " could not be written: " + std::strerror(writeError ? writeError : EIO);
    return false;
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    error = path + " could not be written: " + ec.message();
    // ec is reused only after its message was copied into error.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

void saveThroughDialog(platform::Platform& platform, platform::Window& owner,
                       const platform::FileDialogDesc& request,
                       const std::function<std::string()>& make) {
  platform::FileDialogDesc asked = request;
  asked.owner = &owner;
  const std::optional<std::string> path = platform.askSaveFileName(asked);
  if (!path || path->empty()) return;
  std::string error;
  if (writeFileWhole(*path, make(), error)) {
    platform.fileSaved(*path);
  } else {
    platform.messageBox(error, std::string(kErrorCaption));
  }
}

}  // namespace kestravin::ui
