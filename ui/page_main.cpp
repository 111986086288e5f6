// The program as a web page: the shipped constants file is built in, reports go to the user as
// downloads, and the address may fix the seed and the parameters (?seed=N&TeamSize=...).
#include <cstdio>
#include <string>

#include "config/constants_file.h"
#include "ui/application.h"
#include "ui/page_address.h"
#include "ui/platform/web/web_platform.h"
#include "ui/text_format.h"

namespace {

namespace web = kestravin::platform::web;
using kestravin::ui::Application;
using kestravin::ui::kErrorCaption;

constexpr const char* kBuiltInConstants = "/consts.txt";
constexpr std::string_view kTooLarge = " is too large for a constants file (more than 1 MB).";
// Reports are kept in the page's memory until they are complete and downloaded; one that would
// grow past this asks first.
constexpr std::uint64_t kReportLimit = 100 << 20;

// Shows the seed of the current run beside the windows, with the link that reproduces it,
// whenever a new run has started.
class RunLink {
 public:
  explicit RunLink(web::WebPlatform& page) : page_(page) {}

  void update(const Application& app) {
    const kestravin::Simulation* run = app.currentRun();
    if (run ? shown_ && seed_ == run->seed() && params_ == run->params() : !shown_) return;
    shown_ = run != nullptr;
    if (run) {
      seed_ = run->seed();
      params_ = run->params();
    }
    link_ = run ? web::pageBase() + "?" + kestravin::ui::pageLinkQuery(seed_, params_) : "";
    page_.setPageText("seed", run ? std::to_string(seed_) : "");
    page_.setPageLink("run-link", link_);
  }
  const std::string& link() const { return link_; }

 private:
  web::WebPlatform& page_;
  bool shown_ = false;
  std::uint32_t seed_ = 0;
  kestravin::SimParams params_;
  std::string link_;
};

}  // namespace

// The page's own event loop runs the program after main has returned, so everything here lives
// as long as the page.
int main() {
  static auto made = web::makeWebPlatform();
  static auto& page = static_cast<web::WebPlatform&>(*made.platform);
  const kestravin::ui::PageAddress address = kestravin::ui::readPageAddress(
      web::pageQuery(), kestravin::readConstants(kBuiltInConstants).params);
  page.setLook({address.zoom.value_or(1.0), address.highContrast});
  Application::Options options{kBuiltInConstants, web::kOutbox, {}};
  if (address.seed) options.seedSource = [seed = *address.seed] { return seed; };
  if (address.speed) options.speed = *address.speed;
  static Application app(page, std::move(options));
  if (address.params) app.setStartParams(*address.params);
  app.setReportLimit(address.reportLimit.value_or(kReportLimit));
  if (!app.start()) return 1;
  if (!address.problems.empty()) {
    page.messageBox(kestravin::ui::joinLines(address.problems), std::string(kErrorCaption));
  }

  static RunLink link(page);
  link.update(app);
  page.onPageAction("copy-link",
                    [](const std::string&, const std::string&) { page.copyText(link.link()); });
  page.onPageAction("open-constants", [](const std::string& path, const std::string& name) {
    if (path.empty()) {
      page.messageBox(name + std::string(kTooLarge), std::string(kErrorCaption));
      return;
    }
    app.openConstants(path, name);
    std::remove(path.c_str());
  });
  page.onPageAction("save-constants",
                    [](const std::string&, const std::string&) { app.saveConstants(); });
  page.runInPage([] {
    const bool quit = app.loopPass();
    link.update(app);
    return quit;
  });
  return 0;
}
