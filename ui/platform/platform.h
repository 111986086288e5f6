#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/platform/controls.h"
#include "ui/platform/geometry.h"
#include "ui/platform/look.h"
#include "ui/platform/surface.h"
#include "ui/platform/window.h"

// The windowing and drawing operations the program's windows and panels rest on, by concern:
//   geometry.h  points, sizes, rectangles, colours
//   surface.h   fonts, surfaces and off-screen buffers to draw on
//   controls.h  buttons, check boxes, edit fields, list boxes and what the user does to them
//   window.h    windows, their handlers, context menus and keys
//   platform.h  the toolkit itself: window classes, dialogs, the clipboard, the event loop
// Every backend (Qt Widgets in ui/platform/qt, Win32 in ui/platform/win32, a web page in
// ui/platform/web) implements these interfaces; nothing above this layer knows the toolkit.
namespace kestravin::platform {

/// What a save or open dialog asks for (an open dialog has no use for the file name).
struct FileDialogDesc {
  std::string title;
  std::string fileName;     // suggested
  std::string typeName;     // the kind of file, as the user knows it: "PNG picture"
  std::string extension;    // without the dot; added when the user gives a name without one
  Window* owner = nullptr;  // the window the dialog belongs to, or none
};

/// The toolkit: window classes, windows, buffers, fonts, message boxes and the event loop.
class Platform {
 public:
  virtual ~Platform() = default;

  /// Registers a window class by name; false when it cannot be registered.
  virtual bool registerClass(const std::string& name) = 0;
  /// Creates a window, hidden when top-level; nullptr when its class is not registered.
  virtual std::unique_ptr<Window> createWindow(const WindowDesc& desc) = 0;
  /// An off-screen buffer of `size` pixels, black, owned by the caller.
  virtual std::unique_ptr<Buffer> createBuffer(Size size) = 0;
  /// The font nearest to `desc` the system has, owned by the caller.
  virtual std::unique_ptr<Font> createFont(const FontDesc& desc) = 0;
  /// A modal box with one OK button, without owner window.
  virtual void messageBox(const std::string& text, const std::string& caption) = 0;
  /// A modal question with OK and Cancel, without owner window; `answer` hears whether OK
  /// was chosen once it has been (before the call returns on the desktop, later in a page).
  virtual void askOkCancel(const std::string& text, const std::string& caption,
                           std::function<void(bool ok)> answer) = 0;
  /// The system's modal save dialog, which itself asks before an existing file is replaced:
  /// the chosen file name in the system's encoding, or nullopt when the user cancelled.
  virtual std::optional<std::string> askSaveFileName(const FileDialogDesc& request) = 0;
  /// The system's dialog to open a file of the request's kind: `answer` hears the chosen
  /// file's name in the system's encoding, or nullopt when the user cancelled; before the call
  /// returns on the desktop, later in a page (whose chosen file is first copied where the
  /// program can read it).
  virtual void askOpenFileName(const FileDialogDesc& request,
                               std::function<void(std::optional<std::string>)> answer) = 0;
  /// The program has written, whole, the file a save dialog named. A backend whose files live
  /// apart from the user's (a browser's download) hands it on; the others need do nothing.
  virtual void fileSaved(const std::string& path) { (void)path; }
  /// Puts a text on the system's clipboard.
  virtual void copyText(std::string_view text) = 0;
  /// From now on a request of the system to end the program (a termination signal, Ctrl+C
  /// in its terminal or console) closes `window` as the user would.
  virtual void closeOnTermination(Window& window) = 0;

  /// Handles the pending events; with `wait`, first waits for one when none is pending (never
  /// once quit has been asked for). Returns true once quit has been asked for.
  virtual bool processEvents(bool wait) = 0;
  /// Asks the loop to end; processEvents then returns true.
  virtual void postQuit() = 0;
  /// Wakes a waiting processEvents; safe from any thread.
  virtual void wake() = 0;
  /// A timer: a processEvents that waits then wakes at `when` at the latest (once; a later
  /// call replaces an earlier one).
  virtual void wakeAt(std::chrono::steady_clock::time_point when) = 0;
  /// Shows a short note over `by` for a moment, without taking the focus: what a key or menu
  /// entry has just changed ("Speed: 10 years a second"). A newer note replaces it.
  virtual void showNote(Window& by, const std::string& text) = 0;
  /// Gives the rest of the processor time slice to other programs.
  virtual void yield() = 0;

  /// Draws every window, buffer, font and control in `look` from now on, those made before
  /// included: windows and controls take their zoomed places, buffers are made anew (black,
  /// for the program to draw again) and every window is invalidated.
  virtual void setLook(const Look& look) = 0;
  /// The look windows are drawn in; the default Look until setLook.
  virtual Look look() const = 0;
};

/// The result of making a backend: the platform, or why there is none.
struct PlatformResult {
  std::unique_ptr<Platform> platform;
  std::string error;
};

}  // namespace kestravin::platform
