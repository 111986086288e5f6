// The manual against the running program: every key and context-menu entry of the desktop
// program's windows is on its page (keys in bold, entries in italics).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ui/desktop_fixture.h"

namespace kestravin {
namespace {

using platform::testing::contextMenu;
using platform::testing::menuKeyText;
using test::Desktop;

#ifndef __EMSCRIPTEN__  // a page cannot read the manual's files
TEST_F(Desktop, TheManualNamesEveryKeyAndMenuEntry) {
  std::ifstream in(std::string(KESTRAVIN_DOCS) + "/desktop.md", std::ios::binary);
  ASSERT_TRUE(in) << "docs/desktop.md cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  const std::string desktop = text.str();

  test::CountingApp& a = startApp();
  const std::string seed = std::to_string(a.controller().run()->seed());
  for (platform::Window* window : {&a.mainWindow(), &a.graphWindow()}) {
    for (const platform::MenuItem& item : contextMenu(*window)) {
      // The seed entry shows the run's seed, written N in the manual.
      std::string entry = item.text;
      if (const std::size_t at = entry.find(seed); at != std::string::npos) {
        entry = entry.substr(0, at) + "N" + entry.substr(at + seed.size());
      }
      EXPECT_NE(desktop.find("*" + entry + "*"), std::string::npos)
          << "desktop.md lacks the entry " << entry;
      const std::string key = menuKeyText(*window, item.id);
      if (!key.empty()) {
        EXPECT_NE(desktop.find("**" + key + "**"), std::string::npos)
            << "desktop.md lacks the key " << key;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace kestravin
