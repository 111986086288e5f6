// The keyboard's focus and the controls' names on the Win32 backend, for tests.
#include <cstring>
#include <stdexcept>
#include <string>

#include "ui/platform/testing.h"
#include "ui/platform/win32/win32_controls.h"
#include "ui/platform/win32/win32_focus_mark.h"
#include "ui/platform/win32/win32_util.h"
#include "ui/platform/win32/win32_window.h"

namespace kestravin::platform::testing {

namespace {

Win32Window& own(Window& window) {
  auto* win = dynamic_cast<Win32Window*>(&window);
  if (!win) throw std::invalid_argument("not a window of the Win32 backend");
  return *win;
}

HWND handleOf(Control& control) {
  auto* base = dynamic_cast<ControlBase*>(&control);
  if (!base) throw std::invalid_argument("not a control of the Win32 backend");
  return base->hwnd();
}

}  // namespace

void giveFocus(Control& control) {
  if (HWND hwnd = handleOf(control)) SetFocus(hwnd);
}

bool hasFocus(Control& control) {
  HWND hwnd = handleOf(control);
  return hwnd && GetFocus() == hwnd;
}

// As the program's message loop takes the key, Shift held in this thread's keyboard state.
void pressTab(Window& window, bool back) {
  HWND root = own(window).hwnd();
  if (!root) return;
  BYTE saved[256] = {};
  GetKeyboardState(saved);
  BYTE held[256];
  std::memcpy(held, saved, sizeof held);
  held[VK_CONTROL] = 0;
  held[VK_SHIFT] = back ? 0x80 : 0;
  held[VK_MENU] = 0;
  SetKeyboardState(held);
  MSG msg{};
  HWND focus = GetFocus();
  msg.hwnd = focus && GetAncestor(focus, GA_ROOT) == root ? focus : root;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_TAB;
  msg.lParam = 1;
  if (!moveFocusOnTab(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  SetKeyboardState(saved);
}

// As the keyboard gives it: UTF-16, a character past U+FFFF as two halves.
void typeCharacter(EditField& field, char32_t c) {
  HWND hwnd = handleOf(field);
  if (!hwnd) return;
  SetFocus(hwnd);
  const auto end = static_cast<WPARAM>(GetWindowTextLengthW(hwnd));
  SendMessageW(hwnd, EM_SETSEL, end, static_cast<LPARAM>(end));
  if (c > 0xFFFF) {
    PostMessageW(hwnd, WM_CHAR, 0xD800 + ((c - 0x10000) >> 10), 1);
    PostMessageW(hwnd, WM_CHAR, 0xDC00 + ((c - 0x10000) & 0x3FF), 1);
  } else {
    PostMessageW(hwnd, WM_CHAR, c, 1);
  }
}

// What a screen reader reads: the static text just before the control among its siblings.
std::string accessibleName(Control& control) {
  HWND hwnd = handleOf(control);
  HWND before = hwnd ? GetWindow(hwnd, GW_HWNDPREV) : nullptr;
  char name[16] = {};
  if (!before || GetClassNameA(before, name, sizeof name) == 0 || lstrcmpiA(name, "Static") != 0)
    return {};
  return windowText(before);
}

}  // namespace kestravin::platform::testing
