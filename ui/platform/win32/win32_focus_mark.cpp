/*
 * Frames the focused child control with four thin, disabled windows laid around it in that
 * control's parent, and moves the focus on Tab among the root window's controls. The frame's state
 * lives in gMarked (the control framed) and gSides (its four windows). markFocus rebuilds the
 * frame only when the focus changed or the frame's windows are gone. The window class is
 * registered once, on first need.
 */
#include "ui/platform/win32/win32_focus_mark.h"

#include <algorithm>
#include <vector>

#include "ui/platform/win32/win32_util.h"

namespace kestravin::platform {

namespace {

constexpr int kWidth = 2;
constexpr COLORREF kColor = RGB(255, 216, 0);
constexpr const char* kClass = "KestravinFocusMark";

HWND gMarked = nullptr;
HWND gSides[4] = {};

bool registerSides() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(kColor);
    wc.lpszClassName = kClass;
    // A class already registered counts as success. The static caches the first result, so a
    // failed registration is never retried.
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

void removeSides() {
  for (HWND& side : gSides) {
    if (side && IsWindow(side)) DestroyWindow(side);
    side = nullptr;
  }
}

// A control the focus may go to by Tab.
bool takesTab(HWND control) {
  char name[16] = {};
  if (!IsWindowVisible(control) || !IsWindowEnabled(control) ||
      GetClassNameA(control, name, sizeof name) == 0)
    return false;
  return lstrcmpiA(name, "Button") == 0 || lstrcmpiA(name, "Edit") == 0 ||
         lstrcmpiA(name, "ListBox") == 0;
}

}  // namespace

bool moveFocusOnTab(const MSG& msg) {
  // A negative GetKeyState means the key is held; Ctrl+Tab and Alt+Tab are left to others.
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0 ||
      GetKeyState(VK_MENU) < 0)
    return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  if (!root) return false;
  std::vector<HWND> controls;
  // Only direct children of the root are visited, in stacking order.
  for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (takesTab(c)) controls.push_back(c);
  }
  // Tab is still taken, doing nothing, when no control qualifies.
  if (controls.empty()) return true;
  const auto at = std::find(controls.begin(), controls.end(), GetFocus());
  const std::size_t n = controls.size();
  // A focus outside the list goes to the first control.
  std::size_t next = 0;
  if (at != controls.end()) {
    const auto k = static_cast<std::size_t>(at - controls.begin());
    // Adding n keeps the unsigned index from going below zero: k=0, n=3 with Shift gives
    // (0+3-1)%3=2, the last control.
    next = GetKeyState(VK_SHIFT) < 0 ? (k + n - 1) % n : (k + 1) % n;
  }
  SetFocus(controls[next]);
  return true;
}

void markFocus() {
  HWND focus = GetFocus();
  // Top-level windows get no frame.
  if (focus && !(GetWindowLongA(focus, GWL_STYLE) & WS_CHILD)) focus = nullptr;
  // Skips work when the same control is framed and its sides still exist. A destroyed side forces
  // a rebuild.
  if (focus == gMarked && (!focus || IsWindow(gSides[0]))) return;
  gMarked = focus;
  removeSides();
  if (!focus || !registerSides()) return;
  HWND parent = GetParent(focus);
  RECT r{};
  GetWindowRect(focus, &r);
  // Turns the screen rectangle, read as two points, into the parent's client coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  // Top and bottom span the corners; left and right only the control's height. Control
  // (10,10)-(50,30): top (8,8)-(52,10), left (8,10)-(10,30).
  const RECT sides[4] = {{r.left - kWidth, r.top - kWidth, r.right + kWidth, r.top},
                         {r.left - kWidth, r.bottom, r.right + kWidth, r.bottom + kWidth},
                         {r.left - kWidth, r.top, r.left, r.bottom},
                         {r.right, r.top, r.right + kWidth, r.bottom}};
  for (int k = 0; k < 4; ++k) {
    // Disabled, so that a click on a side goes to the window under it.
    gSides[k] =
        CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE | WS_DISABLED, sides[k].left,
                        sides[k].top, sides[k].right - sides[k].left,
                        sides[k].bottom - sides[k].top, parent, nullptr, instance(), nullptr);
    // Last among the siblings: the controls keep their order for Tab and for screen readers.
    if (gSides[k])
      SetWindowPos(gSides[k], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

}  // namespace kestravin::platform
