#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "config/option_fields.h"
#include "control/run_ui.h"
#include "ui/platform/platform.h"
#include "ui/room.h"

namespace kestravin::ui {

inline constexpr std::string_view kOptionsClass = "OPTCLASS";

/// Control ids of the options window.
inline constexpr int kOkId = 120;
inline constexpr int kCancelId = 121;
inline constexpr int kOutputToFileId = 102;
/// Ids of the main window's entries that read a constants file into the fields and write the
/// fields as one.
inline constexpr int kOpenConstantsId = 330;
inline constexpr int kSaveConstantsId = 331;

/// Draws the ten labels of the options window, blue on its black background.
void drawOptionLabels(platform::Surface& surface);

/// The controls of the options window: the fitness-string field, the thirteen number fields,
/// "Output to File" and the two buttons, created in their fixed order.
class OptionControls {
 public:
  /// Creates the controls on `window`.
  explicit OptionControls(platform::Window& window);

  /// The field texts as they stand (the number fields in the order of kIntParams).
  OptionFields read() const;
  /// Puts texts into the fields, in the options window's own order.
  void write(const OptionFields& fields);
  bool outputToFile() const { return outputToFile_->checked(); }

  /// Every control, to be given the program's font.
  void setFont(const platform::Font& font);

  platform::EditField& fitStringField() { return *fitString_; }
  platform::EditField& numberField(std::size_t param) { return *numbers_[param]; }
  platform::CheckBox& outputToFileBox() { return *outputToFile_; }
  platform::Button& okButton() { return *ok_; }
  platform::Button& cancelButton() { return *cancel_; }

 private:
  platform::Button* ok_;
  platform::Button* cancel_;
  platform::EditField* fitString_;
  std::array<platform::EditField*, kIntParamCount> numbers_{};
  platform::CheckBox* outputToFile_;
};

/// The options window: the parameters, the fitness string and "Output to File" as the next
/// reset will use them; Ok starts a new run from them, Cancel puts back the current run's.
class OptionsWindow : public Room, private platform::WindowHandler {
 public:
  explicit OptionsWindow(Shell& shell);
  ~OptionsWindow() override;

  bool create() override;
  void setFont(const platform::Font& font) override;
  void release() override;
  std::vector<platform::MenuItem> mainMenuEntries() const override;
  void onMainMenu(int id) override;

  /// Shows the window in front.
  void open();
  void hide() { window_->hide(); }
  /// Puts the parameters into the fields.
  void showParams(const SimParams& params) { writeFields(paramsToFields(params)); }
  /// Reads a constants file into the fields, telling the user of its problems; with `given`,
  /// those parameters instead. Values a run cannot use are shown, and replaced by the nearest
  /// valid ones.
  void load(const std::filesystem::path& path, const std::optional<SimParams>& given);
  /// The parameters in the fields and the state of "Output to File"; nullopt when the fields
  /// cannot be used, after telling the user why.
  std::optional<RunSetup> readFields();
  /// Reads a constants file the user chose into the fields. A file with any problem (one that
  /// cannot be opened, is empty, cut short, not text, or holds values a run cannot use) is
  /// not used: the user is told every problem (naming the file `shownName`, or its path), and
  /// the fields stay as they are. True when the
  /// fields now hold the file's values.
  bool openConstants(const std::filesystem::path& path, const std::string& shownName = {});
  /// Asks where, then writes the fields as a constants file that every program of Kestravin
  /// reads back to the same values; fields that cannot be used are reported instead.
  void saveConstants();

 private:
  friend class ApplicationProbe;

  void onPaint(platform::Surface& surface) override;
  void onControl(int id, platform::ControlEvent event) override;
  void onMenuCommand(int id) override { onControl(id, platform::ControlEvent::kClicked); }
  void writeFields(const OptionFields& fields) { controls_->write(fields); }

  Shell& shell_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<OptionControls> controls_;
};

}  // namespace kestravin::ui
