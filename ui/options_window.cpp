/*
 * Builds the options window and moves parameters between its edit fields and the run.
 * OptionControls creates the controls and converts between their texts and OptionFields.
 * OptionsWindow turns SimParams into field texts with paramsToFields, and turns them back through
 * kestravin::readFields, reporting what cannot be used. Ok hands over to the run controller and
 * Cancel restores the current run's values. Two main-menu entries open and save constants files
 * through file dialogs. create must succeed first, since every other method uses the window and
 * controls it makes.
 */
#include "ui/options_window.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "config/constants_file.h"
#include "ui/file_output.h"
#include "ui/text_format.h"

namespace kestravin::ui {

namespace {

using platform::Rect;

// A label's text and its row; drawOptionLabels draws every label at x 0.
struct Label {
  std::string_view text;
  int y;
};

// Ten rows, 20 apart. The number fields sit on the same rows, and the divisor fields sit at x 185
// beside them.
constexpr Label kLabels[] = {
    {"FitString:", 0},    {"Mutation:", 20},   {"Team Size:", 40},     {"Age Start:", 60},
    {"Age Death:", 80},   {"Fit Death:", 100}, {"Birth Chance:", 120}, {"Max Gen:", 140},
    {"Start Year:", 160}, {"Max Pop:", 180},
};

// Where a number field sits, and the control id it is created with.
struct NumberField {
  int x;
  int y;
  int id;
};

// Start Year and Max Pop carry the same control id: ids only route commands, and fields send
// none, so the two never need telling apart; the fields are reached through their handles.
constexpr int kStartYearAndMaxPopId = 134;

// In the order of kIntParams: mutation, mutationDiv, teamSize, ageStart, ageDeath,
// ageDeathDiv, fitDeath, fitDeathDiv, birthChance, birthChanceDiv, maxGen, startYear, maxPop.
constexpr NumberField kNumberFields[kIntParamCount] = {
    {125, 20, 136},
    {185, 20, 135},
    {125, 40, 139},
    {125, 60, 132},
    {125, 80, 131},
    {185, 80, 141},
    {125, 100, 133},
    {185, 100, 140},
    {125, 120, 137},
    {185, 120, 142},
    {125, 140, 138},
    {125, 160, kStartYearAndMaxPopId},
    {125, 180, kStartYearAndMaxPopId},
};

// writeOptionFields fills them in yet another order; the fitness string comes after maxGen.
constexpr int kFitStringSlot = -1;
// Indices into the number fields in kIntParams order, with kFitStringSlot standing for the fitness
// string. Each of 0..12 appears once, and the fitness string is set between maxGen (10) and
// startYear (11).
constexpr int kWriteOrder[] = {0, 1, 2, 3, 4, 6, 8, 5, 7, 9, 10, kFitStringSlot, 11, 12};

constexpr std::string_view kClampedNote = "The nearest valid values are used instead.";
constexpr platform::Rect kWindowRect{100, 100, 400, 250};

std::vector<std::string> problemLines(const std::vector<ParamProblem>& problems) {
  std::vector<std::string> lines;
  for (const auto& problem : problems) lines.push_back(problem.text);
  return lines;
}

// Shared by the open and save dialogs. Each use copies it and sets its own title; the open dialog
// also sets its owner.
const platform::FileDialogDesc kConstantsDialog{"", "consts.txt", "Kestravin constants file", "txt",
                                                nullptr};
// Appended to the file's name, with the problems on the lines below.
constexpr std::string_view kNotUsed = ": this constants file is not used; the current run goes on.";
constexpr std::string_view kNotOneWord =
    "FitString: a constants file holds the fitness string as one word, without spaces; the "
    "file was not saved.";

constexpr int kFieldWidth = 55;
constexpr int kFieldHeight = 17;

}  // namespace

void drawOptionLabels(platform::Surface& surface) {
  surface.setTextColor(platform::kBlue);
  for (const Label& label : kLabels) surface.drawText({0, label.y}, label.text);
}

// The controls are made in a fixed order: Ok, Cancel, the fitness field with id 130, the thirteen
// number fields, then the check box.
OptionControls::OptionControls(platform::Window& window) {
  ok_ = &window.addButton("Ok", Rect{285, 160, 75, 25}, kOkId);
  cancel_ = &window.addButton("Cancel", Rect{285, 190, 75, 25}, kCancelId);
  // Each field takes as many characters as the values it stands for can need.
  fitString_ = &window.addEditField(
      {Rect{125, 0, 250, kFieldHeight}, 130, false, false, static_cast<int>(kMaxFitStringLength)});
  // kNumberFields and kIntParams are indexed alike, so both must list the parameters in the same
  // order. The fourth setting of a field is true only for a parameter whose minimum is below zero.
  for (std::size_t param = 0; param < kIntParamCount; ++param) {
    const NumberField& f = kNumberFields[param];
    const ParamInfo& info = kIntParams[param];
    numbers_[param] = &window.addEditField({Rect{f.x, f.y, kFieldWidth, kFieldHeight}, f.id, true,
                                            info.min < 0, static_cast<int>(fieldChars(info))});
  }
  outputToFile_ = &window.addCheckBox("Output to File", Rect{250, 40, 115, 17}, kOutputToFileId);
  // Assistive technology names each field as its label does.
  fitString_->setAccessibleName("FitString");
  for (std::size_t param = 0; param < kIntParamCount; ++param)
    numbers_[param]->setAccessibleName(kIntParams[param].caption);
}

// Returns the raw texts without checking them; readFields and load do the checking.
OptionFields OptionControls::read() const {
  OptionFields fields;
  fields.fitString = fitString_->text();
  for (std::size_t k = 0; k < kIntParamCount; ++k) fields.numbers[k] = numbers_[k]->text();
  return fields;
}

void OptionControls::write(const OptionFields& fields) {
  for (int slot : kWriteOrder) {
    if (slot == kFitStringSlot) {
      fitString_->setText(fields.fitString);
    } else {
      const auto k = static_cast<std::size_t>(slot);
      numbers_[k]->setText(fields.numbers[k]);
    }
  }
}

void OptionControls::setFont(const platform::Font& font) {
  for (auto* field : numbers_) field->setFont(font);
  fitString_->setFont(font);
  ok_->setFont(font);
  cancel_->setFont(font);
  outputToFile_->setFont(font);
}

OptionsWindow::OptionsWindow(Shell& shell) : shell_(shell) {}

OptionsWindow::~OptionsWindow() = default;

// The two keys arrive as commands kOkId and kCancelId, which onMenuCommand passes to onControl as
// clicks.
bool OptionsWindow::create() {
  // Enter is Ok, Escape is Cancel.
  window_ = shell_.platform().createWindow({std::string(kOptionsClass),
                                            "Options",
                                            platform::WindowKind::kCaptionOnly,
                                            kWindowRect,
                                            nullptr,
                                            this,
                                            {{platform::kKeyEnter, false, false, kOkId},
                                             {platform::kKeyEscape, false, false, kCancelId}}});
  if (!window_) return false;
  controls_ = std::make_unique<OptionControls>(*window_);
  return true;
}

void OptionsWindow::setFont(const platform::Font& font) {
  window_->surface().selectFont(&font);
  controls_->setFont(font);
}

void OptionsWindow::release() {
  window_->surface().selectFont(nullptr);
}

void OptionsWindow::open() {
  window_->show();
  window_->activate();
}

void OptionsWindow::onPaint(platform::Surface& surface) {
  drawOptionLabels(surface);
}

// The event kind is ignored, so any event from Ok or Cancel counts as a click.
void OptionsWindow::onControl(int id, platform::ControlEvent) {
  if (id == kOkId) {
    shell_.controller().applyOptions();
  } else if (id == kCancelId) {
    window_->hide();
    // Without a run, the fields keep what the user typed.
    if (const Simulation* run = shell_.controller().run())
      writeFields(paramsToFields(run->params()));
    shell_.drawPlayerDetails();
  }
}

// With given parameters, no file is read. A file that cannot be opened, or that has problems, is
// reported, yet its parameters are still written into the fields.
void OptionsWindow::load(const std::filesystem::path& path, const std::optional<SimParams>& given) {
  platform::Platform& platform = shell_.platform();
  if (given) {
    writeFields(paramsToFields(*given));
  } else {
    const ConstantsReading constants = readConstants(path);
    if (!constants.opened) {
      platform.messageBox(std::string(kConstantsMissingMessage), std::string(kErrorCaption));
    } else if (!constants.problems.empty()) {
      platform.messageBox(joinLines(constants.problems), std::string(kErrorCaption));
    }
    writeFields(paramsToFields(constants.params));
  }
  // The fields are read back, so values from either source meet the same checks. Unusable values
  // are clamped and written back before the box reports them, so the box stands over the corrected
  // fields.
  const FieldReading reading = ::kestravin::readFields(controls_->read());
  if (!reading.problems.empty()) {
    writeFields(paramsToFields(clampParams(reading.params)));
    platform.messageBox(
        joinLines(problemLines(reading.problems)) + "\n" + std::string(kClampedNote),
        std::string(kErrorCaption));
  }
}

// Problems go through shell_.showError. The check box is read only when the fields can be used.
std::optional<RunSetup> OptionsWindow::readFields() {
  const FieldReading reading = ::kestravin::readFields(controls_->read());
  if (!reading.problems.empty()) {
    shell_.showError(joinLines(problemLines(reading.problems)));
    return std::nullopt;
  }
  return RunSetup{reading.params, controls_->outputToFile()};
}

}  // namespace kestravin::ui

namespace kestravin::ui {

std::vector<platform::MenuItem> OptionsWindow::mainMenuEntries() const {
  return {
      {"Open constants file...", kOpenConstantsId, true, false, false},
      {"Save constants file...", kSaveConstantsId, true, false, false},
  };
}

// Save runs at once. Open goes through a dialog whose callback ignores a cancelled choice or a
// released shell, and requests a reset after a successful read so that a new run uses the file.
void OptionsWindow::onMainMenu(int id) {
  if (shell_.released()) return;
  if (id == kSaveConstantsId) saveConstants();
  if (id != kOpenConstantsId) return;
  platform::FileDialogDesc request = kConstantsDialog;
  request.title = "Open constants file";
  request.owner = &shell_.dialogOwner();
  shell_.platform().askOpenFileName(request, [this](std::optional<std::string> path) {
    if (!path || shell_.released()) return;
    if (openConstants(*path)) shell_.controller().requestReset();
  });
}

// Problems are gathered from the reading, from a file that could not be opened, and from
// checkParams, and they are reported together. Unlike load, nothing is clamped, and the fields are
// written only when there are no problems.
bool OptionsWindow::openConstants(const std::filesystem::path& path, const std::string& shownName) {
  const ConstantsReading constants = readConstants(path);
  std::vector<std::string> problems = constants.problems;
  if (!constants.opened) problems.push_back("The file cannot be opened.");
  for (std::string& line : checkParams(constants.params)) problems.push_back(std::move(line));
  if (!problems.empty()) {
    const std::string name = shownName.empty() ? path.string() : shownName;
    shell_.showError(name + std::string(kNotUsed) + "\n" + joinLines(problems));
    return false;
  }
  writeFields(paramsToFields(constants.params));
  return true;
}

void OptionsWindow::saveConstants() {
  const std::optional<RunSetup> setup = readFields();
  if (!setup) return;
  const std::string& fit = setup->params.fitString;
  // Whitespace is tested on unsigned char values, as std::isspace requires for bytes above 0x7F.
  if (std::any_of(fit.begin(), fit.end(),
                  [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) {
    shell_.showError(std::string(kNotOneWord));
    return;
  }
  platform::FileDialogDesc request = kConstantsDialog;
  request.title = "Save constants file";
  // The text is made from the parameters that readFields checked, not from the raw field texts.
  saveThroughDialog(shell_.platform(), shell_.dialogOwner(), request,
                    [&setup] { return formatConstants(setup->params); });
}

}  // namespace kestravin::ui
