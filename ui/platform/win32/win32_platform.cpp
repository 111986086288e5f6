#include "ui/platform/win32/win32_platform.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>

#include "ui/platform/win32/win32_focus_mark.h"
#include "ui/platform/win32/win32_message_box.h"
#include "ui/platform/win32/win32_surface.h"
#include "ui/platform/win32/win32_util.h"
#include "ui/platform/win32/win32_window.h"

// The common dialogs need windows.h before them.
#include <commdlg.h>

namespace kestravin::platform {

namespace {

// The window that a console's Ctrl+C (or its closing) closes, and an event set once the
// program has shut down, for which a closing console waits.
HWND gCloseOnTermination = nullptr;
HANDLE gShutDown = nullptr;

// Runs on a thread of its own: it only posts, and for a console that is going away waits a
// little for the shutdown, as the system ends the process when it returns.
BOOL WINAPI onConsoleControl(DWORD event) {
  if (!gCloseOnTermination) return FALSE;
  PostMessageA(gCloseOnTermination, WM_CLOSE, 0, 0);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (gShutDown) WaitForSingleObject(gShutDown, 4000);
  }
  return TRUE;
}

// The note of showNote: a small window of the system's static class, shown without taking the
// focus and hidden again by a timer.
HWND gNote = nullptr;
UINT_PTR gNoteTimer = 0;
std::string gLastNote;
constexpr UINT kNoteMilliseconds = 1500;

void CALLBACK hideNote(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  gNoteTimer = 0;
  if (gNote) ShowWindow(gNote, SW_HIDE);
}

// Every class of the program: redrawn whole when resized, double clicks, a private device
// context (so a font selected once stays), the standard icon and arrow, a black background.
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;

class Win32Platform : public Platform {
 public:
  Win32Platform() : thread_(GetCurrentThreadId()) {
    // Make sure this thread has a message queue before anyone posts to it.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  ~Win32Platform() override {
    if (gNoteTimer) KillTimer(nullptr, gNoteTimer);
    gNoteTimer = 0;
    if (gNote) DestroyWindow(gNote);
    gNote = nullptr;
    if (gShutDown) {
      SetConsoleCtrlHandler(onConsoleControl, FALSE);
      gCloseOnTermination = nullptr;
      SetEvent(gShutDown);
      CloseHandle(gShutDown);
      gShutDown = nullptr;
    }
    for (const std::string& name : registered_) UnregisterClassA(name.c_str(), instance());
  }

  bool registerClass(const std::string& name) override {
    if (registered_.count(name)) return true;  // already there, from an earlier start-up
    WNDCLASSA wc{};
    wc.style = kClassStyle;
    wc.lpfnWndProc = &Win32Window::procedure;
    wc.hInstance = instance();
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = name.c_str();
    if (RegisterClassA(&wc) == 0) return false;
    registered_.insert(name);
    return true;
  }

  std::unique_ptr<Window> createWindow(const WindowDesc& desc) override {
    if (!registered_.count(desc.className)) return nullptr;
    auto window = std::make_unique<Win32Window>(desc);
    if (!window->created()) return nullptr;
    return window;
  }

  std::unique_ptr<Buffer> createBuffer(Size size) override {
    return std::make_unique<Win32Buffer>(size);
  }
  std::unique_ptr<Font> createFont(const FontDesc& desc) override {
    return std::make_unique<Win32Font>(desc);
  }

  void messageBox(const std::string& text, const std::string& caption) override {
    showMessageBox(text, caption, false);
  }

  void askOkCancel(const std::string& text, const std::string& caption,
                   std::function<void(bool ok)> answer) override {
    answer(showMessageBox(text, caption, true));
  }

  // The common open dialog: the file must exist.
  void askOpenFileName(const FileDialogDesc& request,
                       std::function<void(std::optional<std::string>)> answer) override {
    answer(askFileName(request, false));
  }

  // The common save dialog, which asks itself before a file is replaced.
  std::optional<std::string> askSaveFileName(const FileDialogDesc& request) override {
    return askFileName(request, true);
  }

  void copyText(std::string_view text) override {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
      if (auto* bytes = static_cast<char*>(GlobalLock(memory))) {
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
      } else {
        GlobalFree(memory);
      }
    }
    CloseClipboard();
  }

  // Ctrl+C or Ctrl+Break in the program's console, or the console closing, close the window
  // as the user would; a window program without a console hears nothing of the kind.
  void closeOnTermination(Window& window) override {
    gCloseOnTermination = static_cast<Win32Window&>(window).hwnd();
    if (gShutDown) return;
    gShutDown = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
  }

  // One message at most per call, so that the run controller's idle step follows every
  // message. With `wait` and an empty queue, the thread sleeps until something arrives. The
  // queue is looked at without handling anything (a message sent from another program and
  // handled here would change what the caller decided on), and the wait also ends for such
  // a sent message, which WaitMessage would handle and go on sleeping.
  //
  // Once quit has been asked for, messages are still handled (a program made afterwards in the
  // same process, as the tests make them, gets its messages), but never waited for.
  bool processEvents(bool wait) override {
    if (wait && !quit_ && HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0) {
      DWORD timeout = INFINITE;
      if (wakeAt_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            *wakeAt_ - std::chrono::steady_clock::now());
        timeout = static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
      }
      MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    if (wakeAt_ && std::chrono::steady_clock::now() >= *wakeAt_) wakeAt_.reset();
    MSG msg;
    // Taken as UTF-16, so that a typed character keeps its code until a window's procedure
    // asks for it in the system's code page.
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit_ = true;
      if (!moveFocusOnTab(msg) && !Win32Window::routeKey(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      markFocus();
    }
    if (quit_ && gShutDown) SetEvent(gShutDown);
    return quit_;
  }
  void postQuit() override { PostQuitMessage(0); }
  // An empty thread message ends a WaitMessage; it is taken and dispatched to no window.
  void wake() override { PostThreadMessageA(thread_, WM_NULL, 0, 0); }
  void yield() override { Sleep(0); }
  void setLook(const Look& look) override {
    setWin32Look(look);
    for (Win32Buffer* buffer : Win32Buffer::all()) buffer->followZoom();
    for (Win32Window* window : Win32Window::all()) window->followLook();
  }
  Look look() const override { return win32Look(); }
  void wakeAt(std::chrono::steady_clock::time_point when) override { wakeAt_ = when; }

  void showNote(Window& by, const std::string& text) override {
    showWin32Note(static_cast<Win32Window&>(by).hwnd(), text);
  }

 private:
  // The common open or save dialog for one type of file; nullopt when it is cancelled.
  static std::optional<std::string> askFileName(const FileDialogDesc& request, bool save) {
    char file[MAX_PATH] = {};
    if (save) std::strncpy(file, request.fileName.c_str(), sizeof file - 1);
    // Pairs of NUL-ended texts, the list ended by an empty one.
    std::string filter = request.typeName + " (*." + request.extension + ")";
    filter += '\0';
    filter += "*." + request.extension;
    filter += '\0';
    filter += '\0';
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = request.owner ? static_cast<Win32Window*>(request.owner)->hwnd() : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = request.title.c_str();
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (save) {
      ofn.lpstrDefExt = request.extension.c_str();
      ofn.Flags |= OFN_OVERWRITEPROMPT;
      if (!GetSaveFileNameA(&ofn)) return std::nullopt;
    } else {
      ofn.Flags |= OFN_FILEMUSTEXIST;
      if (!GetOpenFileNameA(&ofn)) return std::nullopt;
    }
    return std::string(file);
  }

  std::optional<std::chrono::steady_clock::time_point> wakeAt_;
  std::set<std::string> registered_;
  DWORD thread_;
  bool quit_ = false;
};

}  // namespace

void showWin32Note(HWND owner, const std::string& text) {
  gLastNote = text;
  if (!owner) return;
  if (!gNote) {
    gNote = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "STATIC", "",
                            WS_POPUP | WS_BORDER | SS_CENTER, 0, 0, 0, 0, nullptr, nullptr,
                            instance(), nullptr);
    if (!gNote) return;
  }
  POINT at{10, 10};
  ClientToScreen(owner, &at);
  SetWindowTextA(gNote, text.c_str());
  SetWindowPos(gNote, HWND_TOPMOST, at.x, at.y, 8 * static_cast<int>(text.size()) + 16, 22,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (gNoteTimer) KillTimer(nullptr, gNoteTimer);
  gNoteTimer = SetTimer(nullptr, 0, kNoteMilliseconds, hideNote);
}

const std::string& win32LastNote() {
  return gLastNote;
}

PlatformResult makeWin32Platform() {
  return {std::make_unique<Win32Platform>(), {}};
}

}  // namespace kestravin::platform
