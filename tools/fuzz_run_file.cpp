// A libFuzzer target for the run file loader (built with KESTRAVIN_FUZZ, by scripts/fuzz).
// Every input is loaded as it is, which exercises the header's checks, and again with its
// header made to fit (length and checksum), so that the fuzzer reaches the contents' checks.
// A file taken must save back to the same bytes (a version 1 file: to bytes that do) and go on
// for a few years.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/portable_bytes.h"
#include "engine/run_file.h"

namespace {

void check(std::string_view bytes) {
  kestravin::LoadedRun loaded = kestravin::loadRun(bytes);
  if (!loaded.run) {
    if (loaded.error.empty()) std::abort();  // every refusal says why
    return;
  }
  // A file of this version saves back to its bytes; an older one as a file of this version
  // that does.
  const std::string saved = kestravin::saveRun(*loaded.run);
  if (bytes.substr(16, 4) == saved.substr(16, 4)) {
    if (saved != bytes) std::abort();
  } else {
    const kestravin::LoadedRun again = kestravin::loadRun(saved);
    if (!again.run || kestravin::saveRun(*again.run) != saved) std::abort();
  }
  for (int year = 0; year < 3 && loaded.run->end() == kestravin::RunEnd::kNone; ++year) {
    loaded.run->advance();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  if (size >= kestravin::kRunFileHeaderSize) {
    const std::string_view payload = bytes.substr(kestravin::kRunFileHeaderSize);
    std::string sealed(bytes.substr(0, 20));
    kestravin::PortableWriter header(sealed);
    header.u32(kestravin::crc32(payload));
    header.u64(payload.size());
    sealed += payload;
    check(sealed);
  }
  return 0;
}
