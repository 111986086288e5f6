// The manual against the program: every key and context-menu entry of the desktop program is
// on its page, and the web page's address parameters are those the page reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "config/parameters.h"
#include "ui/page_address.h"
#include "ui/platform/platform.h"
#include "ui/window_menus.h"

namespace {

using kestravin::platform::KeyBinding;
using kestravin::platform::MenuItem;

std::string page(const std::string& name) {
  std::ifstream in(std::string(KESTRAVIN_DOCS) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "docs/" << name << " cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Manual, DesktopPageNamesEveryKeyAndMenuEntry) {
  const std::string desktop = page("desktop.md");
  std::vector<KeyBinding> keys = kestravin::ui::mainWindowKeys();
  for (const KeyBinding& key : kestravin::ui::graphWindowKeys()) keys.push_back(key);
  for (const KeyBinding& key : keys) {
    // Keys are written in bold.
    const std::string text = "**" + kestravin::platform::keyText(key) + "**";
    EXPECT_TRUE(contains(desktop, text)) << "desktop.md lacks the key " << text;
  }

  // The seed entry shows the run's seed, written N in the manual.
  constexpr std::uint32_t kSeed = 4294967295u;
  std::vector<MenuItem> entries = kestravin::ui::mainWindowMenu(kSeed, false);
  for (const MenuItem& entry : kestravin::ui::graphWindowMenu(true)) entries.push_back(entry);
  for (const MenuItem& entry : entries) {
    const std::string seed = std::to_string(kSeed);
    const std::size_t at = entry.text.find(seed);
    const std::string text = at == std::string::npos ? entry.text
                                                     : entry.text.substr(0, at) + "N" +
                                                           entry.text.substr(at + seed.size());
    // Menu entries are written in italics.
    EXPECT_TRUE(contains(desktop, "*" + text + "*")) << "desktop.md lacks the entry " << text;
  }
}

TEST(Manual, WebPageNamesTheAddressParametersThePageReads) {
  const std::string web = page("web.md");
  // Every parameter of a link to a run is on the page ...
  const std::string link = kestravin::ui::pageLinkQuery(7, kestravin::defaultParams());
  std::set<std::string> linked;
  for (std::size_t at = 0; at < link.size();) {
    const std::size_t equals = link.find('=', at);
    ASSERT_NE(equals, std::string::npos);
    linked.insert(link.substr(at, equals - at));
    const std::size_t amp = link.find('&', equals);
    at = amp == std::string::npos ? link.size() : amp + 1;
  }
  for (const std::string& key : linked) {
    EXPECT_TRUE(contains(web, "`" + key + "=")) << "web.md lacks the parameter " << key;
  }
  EXPECT_EQ(linked.size(), kestravin::kIntParamCount + 2u);  // the seed and the fitness string

  // ... and every parameter the page names is one the page reads.
  const std::regex named("`([A-Za-z]+)=");
  int count = 0;
  for (std::sregex_iterator it(web.begin(), web.end(), named), end; it != end; ++it, ++count) {
    const std::string key = (*it)[1];
    const kestravin::ui::PageAddress address =
        kestravin::ui::readPageAddress(key + "=1", kestravin::defaultParams());
    EXPECT_THAT(address.problems, testing::IsEmpty()) << "web.md names " << key;
  }
  EXPECT_GT(count, kestravin::kIntParamCount + 2);  // reportLimit too
}

}  // namespace
