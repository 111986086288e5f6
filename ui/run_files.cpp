/*
 * Adds "Save run" and "Open run" to the main window's context menu and carries them out through
 * file dialogs. Saving turns the current run into bytes first, then hands them to the save dialog.
 * Opening reads the chosen file, puts its parameters into the option fields and installs it as the
 * current run.
 */
#include "ui/run_files.h"

#include <new>
#include <string>
#include <utility>

#include "engine/run_file.h"
#include "report/run_file_store.h"
#include "ui/file_output.h"

namespace kestravin::ui {

namespace {

const platform::FileDialogDesc kRunFileDialog{"", "kestravin.run", "Kestravin run", "run", nullptr};
constexpr std::string_view kNoMemory = "Out of memory: the run cannot be saved.";

}  // namespace

std::vector<platform::MenuItem> RunFiles::mainMenuEntries() const {
  // Save is greyed when there is no run; Open is always enabled.
  const bool haveRun = shell_.controller().run() != nullptr;
  return {
      {"Save run...", kSaveRunId, haveRun, false, false},
      {"Open run...", kOpenRunId, true, false, false},
  };
}

void RunFiles::onMainMenu(int id) {
  if (shell_.released()) return;
  if (id == kSaveRunId) save();
  if (id == kOpenRunId) open();
}

void RunFiles::save() {
  const Simulation* run = shell_.controller().run();
  if (!run) return;
  std::string bytes;
  try {
    bytes = saveRun(*run);
  } catch (const std::bad_alloc&) {
    shell_.showError(std::string(kNoMemory));
    return;
  }
  platform::FileDialogDesc request = kRunFileDialog;
  request.title = "Save run";
  saveThroughDialog(shell_.platform(), shell_.dialogOwner(), request,
                    [&bytes] { return std::move(bytes); });
}

void RunFiles::open() {
  platform::FileDialogDesc request = kRunFileDialog;
  request.title = "Open run";
  request.owner = &shell_.dialogOwner();
  shell_.platform().askOpenFileName(request, [this](std::optional<std::string> path) {
    // Nothing happens when the dialog gives no path or when shutdown has already run.
    if (!path || shell_.released()) return;
    LoadedRun loaded = readRunFile(*path);
    if (!loaded.run) {
      // A failed read shows its error after the file's path.
      shell_.showError(*path + ": " + loaded.error);
      return;
    }
    shell_.showParamsInFields(loaded.run->params());
    shell_.controller().installRun(std::move(*loaded.run));
  });
}

}  // namespace kestravin::ui
