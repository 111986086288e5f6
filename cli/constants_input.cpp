/*
 * Accepts a constants file's parameters only when the file opened, was read without problems and
 * passed checkParams. Otherwise it returns nullopt with every problem found listed.
 */
#include "cli/constants_input.h"

#include <cerrno>
#include <cstring>

#include "config/constants_file.h"

namespace kestravin {

std::optional<SimParams> readUsableConstants(const std::filesystem::path& path,
                                             std::vector<std::string>& problems) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    problems.push_back("the constants file " + path.string() + " is a folder, not a file");
    return std::nullopt;
  }
  // errno is cleared so that a value left over from earlier calls is not reported as the cause;
  // the reason is added only when it is nonzero.
  errno = 0;
  const ConstantsReading reading = readConstants(path);
  if (!reading.opened) {
    const int why = errno;
    problems.push_back("cannot open the constants file " + path.string() +
                       (why != 0 ? std::string(": ") + std::strerror(why) : std::string()));
    return std::nullopt;
  }
  problems = reading.problems;
  for (const std::string& problem : checkParams(reading.params)) problems.push_back(problem);
  if (!problems.empty()) return std::nullopt;
  return reading.params;
}

}  // namespace kestravin
