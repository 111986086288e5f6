// The manual against the program: the web page's address parameters are those the page reads.
// (The desktop program's keys and menu entries are checked where it runs, among the window
// tests.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "config/parameters.h"
#include "ui/page_address.h"

namespace {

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

  // ... and every parameter the page names is one the page reads, with the value it shows
  // (a placeholder in capitals, N or TEXT, stands for 1).
  const std::regex named("`([A-Za-z]+)=([A-Za-z0-9%.]*)");
  int count = 0;
  for (std::sregex_iterator it(web.begin(), web.end(), named), end; it != end; ++it, ++count) {
    const std::string key = (*it)[1];
    const std::string shown = (*it)[2];
    const bool placeholder =
        std::all_of(shown.begin(), shown.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const kestravin::ui::PageAddress address = kestravin::ui::readPageAddress(
        (*it)[1].str() + "=" +
            (placeholder ? std::string_view("1") : std::string_view(shown)).data(),
        kestravin::defaultParams());
    EXPECT_THAT(address.problems, testing::IsEmpty()) << "web.md names " << key;
  }
  EXPECT_GT(count, kestravin::kIntParamCount + 2);  // reportLimit too
}

}  // namespace
