#pragma once

#include <memory>
#include <string_view>

#include "ui/graph_drawing.h"
#include "ui/room.h"

namespace kestravin::ui {

inline constexpr std::string_view kGraphClass = "GRAPHCLASS";
/// Control id of the graph window's Ok button.
inline constexpr int kGraphOkId = 122;
/// Ids of the graph window's context-menu entries and keys.
inline constexpr int kSavePictureId = 210;
inline constexpr int kSaveDataId = 211;

/// The graph window: one of the eight graphs of the run, picked from its list, drawn on
/// demand; its context menu and keys save the picture and the data.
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

 private:
  friend class ApplicationProbe;

  void onPaint(platform::Surface& surface) override;
  void onControl(int id, platform::ControlEvent event) override;
  std::vector<platform::MenuItem> contextMenu() override;
  void onMenuCommand(int id) override;

  Shell& shell_;
  std::unique_ptr<platform::Window> window_;
  platform::Button* ok_ = nullptr;
  platform::ListBox* list_ = nullptr;
  std::unique_ptr<platform::Buffer> buffer_;
  int graphType_ = kInitialGraphType;
};

}  // namespace kestravin::ui
