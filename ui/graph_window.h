#pragma once

#include <memory>
#include <string_view>

#include "ui/draw_throttle.h"
#include "ui/graph_drawing.h"
#include "ui/kept_curves.h"
#include "ui/room.h"
#include "ui/spoken_text.h"

namespace kestravin::ui {

inline constexpr std::string_view kGraphClass = "GRAPHCLASS";
/// Control id of the graph window's Ok button.
inline constexpr int kGraphOkId = 122;
/// Ids of the graph window's context-menu entries and keys.
inline constexpr int kSavePictureId = 210;
inline constexpr int kSaveDataId = 211;
inline constexpr int kFollowRunId = 212;
inline constexpr int kFitnessTrioId = 213;
inline constexpr int kKeepCurveId = 214;
inline constexpr int kForgetCurvesId = 215;

/// Drawings a second of a graph that follows an advancing run.
inline constexpr int kGraphDrawingsPerSecond = 30;

/// The graph window: one of the eight graphs of the run, picked from its list, or Max, Avg
/// and Min Fitness together. While shown it follows the run (unless the user turns that off,
/// when it is drawn on demand only), and it can keep curves of earlier runs to draw them
/// under the current one. Its context menu and keys save the picture and the data.
class GraphWindow : public Room, private platform::WindowHandler {
 public:
  explicit GraphWindow(Shell& shell);
  ~GraphWindow() override;

  bool create() override;
  void setFont(const platform::Font& font) override;
  void release() override;

  /// Shows the window and draws the graph.
  void open();
  /// Draws the selected graph and shows it.
  void drawNow();

  /// The run moved on, stopped, ended or was reset: a following graph is drawn again, at
  /// most 30 times a second while the run advances.
  void onStatusDrawn() override;
  bool drawingOwed() const override { return owed_; }
  /// Makes a drawing the throttle put off, once it is due or the run has stopped.
  void afterPass() override;

 private:
  friend class ApplicationProbe;

  void onPaint(platform::Surface& surface) override;
  void onControl(int id, platform::ControlEvent event) override;
  std::vector<platform::MenuItem> contextMenu() override;
  void onMenuCommand(int id) override;

  /// Whether the run is advancing (a following graph is then throttled).
  bool advancing() const;
  /// Shows graph `graphType` instead of the three fitness curves, and draws it.
  void showGraph(int graphType);

  Shell& shell_;
  std::unique_ptr<platform::Window> window_;
  platform::Button* ok_ = nullptr;
  platform::ListBox* list_ = nullptr;
  std::unique_ptr<platform::Buffer> buffer_;
  int graphType_ = kInitialGraphType;
  bool fitnessTrio_ = false;  // Max, Avg and Min Fitness shown instead of graphType_
  bool following_ = true;
  bool owed_ = false;  // the throttle put off the last drawing of a following graph
  DrawThrottle throttle_{kGraphDrawingsPerSecond};
  KeptCurves kept_;
  Announcer spoken_;  // the graph's title and last value, for assistive technology
};

}  // namespace kestravin::ui
