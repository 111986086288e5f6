/*
 * TestingPlatform passes each call on to the real platform it wraps and steps in only where a test
 * has asked it to. Window classes named at construction are refused both when registered and when
 * a window of one is made. Message boxes, OK/Cancel questions and save dialogs go to a handler
 * when one is set, and to the real platform otherwise.
 */
#include "ui/platform/testing.h"

#include <algorithm>

namespace kestravin::platform::testing {

TestingPlatform::TestingPlatform(Platform& real, std::vector<std::string> refusedClasses)
    : real_(real), refusedClasses_(std::move(refusedClasses)) {}

// A linear search for an exact, case-sensitive match among the refused names.
bool TestingPlatform::refused(const std::string& name) const {
  return std::find(refusedClasses_.begin(), refusedClasses_.end(), name) != refusedClasses_.end();
}

// The refusal is checked first, so a refused name never reaches the real platform.
bool TestingPlatform::registerClass(const std::string& name) {
  return !refused(name) && real_.registerClass(name);
}

// A class registered before (by an earlier start-up in the same process) stays registered
// in the real platform: its windows are refused here too.
std::unique_ptr<Window> TestingPlatform::createWindow(const WindowDesc& desc) {
  return refused(desc.className) ? nullptr : real_.createWindow(desc);
}

void TestingPlatform::messageBox(const std::string& text, const std::string& caption) {
  if (messages_) {
    messages_(text, caption);
  } else {
    real_.messageBox(text, caption);
  }
}

void TestingPlatform::askOkCancel(const std::string& text, const std::string& caption,
                                  std::function<void(bool ok)> answer) {
  if (questions_) {
    // The handler answers at once, so `answer` has run before askOkCancel returns.
    answer(questions_(text, caption));
  } else {
    real_.askOkCancel(text, caption, std::move(answer));
  }
}

std::optional<std::string> TestingPlatform::askSaveFileName(const FileDialogDesc& request) {
  return saveDialogs_ ? saveDialogs_(request) : real_.askSaveFileName(request);
}

}  // namespace kestravin::platform::testing
