#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/controls.h"
#include "ui/platform/geometry.h"
#include "ui/platform/surface.h"

// Windows: what the program asks of one (WindowDesc, Window), and what it hears from one
// (WindowHandler): paints, control events, context menus and keys.
namespace kestravin::platform {

/// The function key F1, as a KeyBinding's key.
inline constexpr char kKeyF1 = '\x01';
/// Enter (Return, or the keypad's Enter) and Escape, as a KeyBinding's key.
inline constexpr char kKeyEnter = '\r';
inline constexpr char kKeyEscape = '\x1b';

/// A key that chooses one of a window's commands wherever the focus is in that window.
struct KeyBinding {
  // An upper-case letter, a digit, kKeyF1, kKeyEnter, kKeyEscape, or '-' or '+': those two wherever
  // the keyboard has them (the main row or the keypad, '+' also as its unshifted '=' key), with
  // Shift not looked at, since some keyboards need it for them.
  char key = 0;
  bool ctrl = false;
  bool shift = false;
  int id = 0;  // what the window's handler hears in onMenuCommand
};

/// Whether Shift is looked at for this key: not for '-' and '+'.
inline bool shiftMatters(char key) {
  return key != '-' && key != '+';
}

/// How a key is written for the user: "F", "Ctrl+S", "Ctrl+Shift+S", "F1", "Enter", "+".
inline std::string keyText(const KeyBinding& key) {
  const std::string name = key.key == kKeyF1       ? "F1"
                           : key.key == kKeyEnter  ? "Enter"
                           : key.key == kKeyEscape ? "Escape"
                                                   : std::string(1, key.key);
  return std::string(key.ctrl ? "Ctrl+" : "") + (key.shift ? "Shift+" : "") + name;
}

/// One entry of a context menu. An entry whose id is bound to a key shows that key.
struct MenuItem {
  std::string text;
  int id = 0;  // what the window's handler hears in onMenuCommand when it is chosen
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
};

/// What a window does with its events. Handlers run on the user-interface thread only.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  /// The invalid part of the window has just been erased to black; `surface` is the
  /// window's own surface.
  virtual void onPaint(Surface& surface) { (void)surface; }
  /// The user did something to the control `id` of the window.
  virtual void onControl(int id, ControlEvent event) {
    (void)id;
    (void)event;
  }
  /// The user closed the window (top-level windows with a close box only).
  virtual void onDestroy() {}
  /// The entries of the window's context menu (right-click, the menu key), asked for each
  /// time it opens; none for no menu, when a child window's menu is its parent's.
  virtual std::vector<MenuItem> contextMenu() { return {}; }
  /// A context-menu entry was chosen, or one of the window's keys pressed.
  virtual void onMenuCommand(int id) { (void)id; }
};

/// The kinds of windows the program makes.
enum class WindowKind {
  kMain,         // caption, system menu, minimize, maximize and close; no sizing border
  kCaptionOnly,  // caption without any box
  kChild,        // a bordered panel inside another window
};

/// What a window is made as.
struct WindowDesc {
  std::string className;  // registered with Platform::registerClass first
  std::string title;
  WindowKind kind = WindowKind::kChild;
  Rect rect;  // top-level: screen position and outer size; child: position in the parent
  class Window* parent = nullptr;
  WindowHandler* handler = nullptr;  // not owned; outlives the window
  std::vector<KeyBinding> keys;      // top-level windows only
};

/// A window of the program, with its own surface and the controls it made. Destroying it
/// destroys its controls.
class Window {
 public:
  virtual ~Window() = default;

  /// The class the window was made of.
  virtual const std::string& className() const = 0;
  /// The caption's text.
  virtual std::string title() const = 0;
  /// The window's own surface, kept for its life: what is drawn stays until invalidated.
  virtual Surface& surface() = 0;
  /// Copies part of a buffer onto the window's surface; shown at the next repaint.
  virtual void copyFrom(const Buffer& from, const Rect& part, Point to) = 0;
  /// Marks a rectangle of the client area invalid; the next paint erases it to black.
  virtual void invalidate(const Rect& rect) = 0;
  /// Runs the paint cycle at once when part of the window is invalid.
  virtual void paintNow() = 0;
  /// Shows the window, restored when it was minimised.
  virtual void show() = 0;
  /// Hides the window; it keeps its controls and what they hold.
  virtual void hide() = 0;
  /// Whether the window is shown (minimised counts as shown).
  virtual bool visible() const = 0;
  /// Closes the window as the user would with its close box.
  virtual void close() = 0;
  /// Brings a top-level window to the front, restored when minimised, and gives it the focus.
  virtual void activate() = 0;
  /// Client area size and position (in the parent for a child, on the screen otherwise).
  virtual Rect clientRect() const = 0;
  /// Outer position and size, frame and caption included, for a top-level window.
  virtual Rect outerRect() const = 0;
  /// What the window shows, as text for assistive technology, which reads it out when it
  /// changes without taking the focus (a page's polite live region). Backends whose screen
  /// readers read the controls themselves ignore it.
  virtual void announce(std::string_view text) { (void)text; }

  /// Makes a push button at `rect` of the client area; its clicks are reported with `id`.
  virtual Button& addButton(std::string_view text, const Rect& rect, int id) = 0;
  /// Makes a check box, not ticked, at `rect`; its clicks are reported with `id`.
  virtual CheckBox& addCheckBox(std::string_view text, const Rect& rect, int id) = 0;
  /// Makes an empty edit field as `desc` describes it.
  virtual EditField& addEditField(const EditDesc& desc) = 0;
  /// Makes an empty list box as `desc` describes it.
  virtual ListBox& addListBox(const ListBoxDesc& desc) = 0;
};

}  // namespace kestravin::platform
