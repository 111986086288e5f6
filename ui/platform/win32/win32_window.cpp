#include "ui/platform/win32/win32_window.h"

#include <map>
#include <optional>

#include "ui/platform/reading_order.h"
#include "ui/platform/win32/win32_controls.h"

namespace kestravin::platform {

namespace {

// The program's top-level windows with keys, by handle, for the message loop.
std::map<HWND, Win32Window*>& windowsWithKeys() {
  static std::map<HWND, Win32Window*> windows;
  return windows;
}

// What a control's WM_COMMAND notification means to the program: a button's click or a list
// box's selection change; the other notifications (focus, an edit field's changes) are none.
std::optional<ControlEvent> controlEvent(WPARAM wparam, LPARAM lparam) {
  char name[16] = {};
  if (lparam == 0 || GetClassNameA(reinterpret_cast<HWND>(lparam), name, sizeof name) == 0)
    return std::nullopt;
  const WORD code = HIWORD(wparam);
  if (lstrcmpiA(name, "Button") == 0 && code == BN_CLICKED) return ControlEvent::kClicked;
  if (lstrcmpiA(name, "ListBox") == 0 && code == LBN_SELCHANGE)
    return ControlEvent::kSelectionChanged;
  return std::nullopt;
}

// Whether a virtual-key code is the key of a binding. Letters and digits have their upper-case
// character as code; '-' and '+' are on the main row and the keypad.
bool isKey(WPARAM code, char key) {
  switch (key) {
    case kKeyF1:
      return code == VK_F1;
    case kKeyEnter:
      return code == VK_RETURN;
    case kKeyEscape:
      return code == VK_ESCAPE;
    case '-':
      return code == VK_OEM_MINUS || code == VK_SUBTRACT;
    case '+':
      return code == VK_OEM_PLUS || code == VK_ADD;
    default:
      return code == static_cast<WPARAM>(static_cast<unsigned char>(key));
  }
}

}  // namespace

static std::vector<Win32Window*>& windows() {
  static std::vector<Win32Window*> alive;
  return alive;
}

Win32Window::Win32Window(const WindowDesc& desc)
    : className_(desc.className),
      kind_(desc.kind),
      rect_(desc.rect),
      handler_(desc.handler),
      keys_(desc.keys) {
  DWORD style = 0;
  HWND parent = nullptr;
  switch (desc.kind) {
    case WindowKind::kMain:
      style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case WindowKind::kCaptionOnly:
      style = WS_CAPTION;
      break;
    case WindowKind::kChild:
      style = WS_CHILD | WS_VISIBLE | WS_BORDER;
      parent = desc.parent ? static_cast<Win32Window*>(desc.parent)->hwnd_ : nullptr;
      break;
  }
  // Top-level windows are made hidden; their size is the outer one, frame and caption
  // included, as CreateWindowExA takes it.
  const Rect r = zoomed(desc.rect, win32Look().zoom);
  hwnd_ = CreateWindowExA(0, desc.className.c_str(), desc.title.c_str(), style, r.x, r.y, r.w, r.h,
                          parent, nullptr, instance(), this);
  // The class has a private device context: taken once, it is the one every paint cycle
  // hands out too, so a font selected into it stays.
  if (hwnd_) surface_.attach(GetDC(hwnd_));
  if (hwnd_ && !keys_.empty() && kind_ != WindowKind::kChild) windowsWithKeys()[hwnd_] = this;
  windows().push_back(this);
}

const std::vector<Win32Window*>& Win32Window::all() {
  return windows();
}

void Win32Window::followLook() {
  if (!hwnd_) return;
  const Rect r = zoomed(rect_, win32Look().zoom);
  SetWindowPos(hwnd_, nullptr, r.x, r.y, r.w, r.h, SWP_NOZORDER | SWP_NOACTIVATE);
  surface_.followZoom();
  for (ControlBase* control : zoomed_) control->followZoom();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Win32Window::~Win32Window() {
  std::erase(windows(), this);
  if (hwnd_) windowsWithKeys().erase(hwnd_);
  controls_.clear();
  HDC dc = surface_.dc();
  surface_.detach();
  if (hwnd_ && IsWindow(hwnd_)) {
    if (dc) ReleaseDC(hwnd_, dc);
    // Destroyed by the program, not closed by the user: no callbacks any more.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

LRESULT Win32Window::handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_PAINT: {
      // BeginPaint erases the invalid part with the class's black brush first.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      if (handler_) handler_->onPaint(surface_);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (const std::optional<ControlEvent> event = controlEvent(wparam, lparam); handler_ && event)
        handler_->onControl(LOWORD(wparam), *event);
      break;
    case WM_DESTROY:
      if (kind_ == WindowKind::kMain && handler_) handler_->onDestroy();
      return 0;
    case WM_CONTEXTMENU: {
      HMENU menu = makeContextMenu();
      if (!menu) break;  // a child window's menu is its parent's: DefWindowProcA sends it on
      POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      if (at.x == -1 && at.y == -1) {  // from the keyboard: at the window's top-left corner
        at = {0, 0};
        ClientToScreen(hwnd, &at);
      }
      const int id = static_cast<int>(TrackPopupMenu(
          menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr));
      DestroyMenu(menu);
      if (id != 0) menuCommand(id);
      return 0;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // High contrast: the lists, fields and check boxes white on black.
      if (win32Look().highContrast) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
      }
      break;
    case WM_NCDESTROY:
      // The window and its device context are gone; everything after this draws nothing.
      windowsWithKeys().erase(hwnd);
      surface_.detach();
      hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK Win32Window::procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wparam, lparam);
  return self->handle(hwnd, message, wparam, lparam);
}

bool Win32Window::routeKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const auto found = windowsWithKeys().find(GetAncestor(msg.hwnd, GA_ROOT));
  if (found == windowsWithKeys().end()) return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (GetKeyState(VK_MENU) < 0) return false;
  for (const KeyBinding& key : found->second->keys_) {
    const bool shiftAsWanted = !shiftMatters(key.key) || key.shift == shift;
    if (isKey(msg.wParam, key.key) && key.ctrl == ctrl && shiftAsWanted) {
      found->second->menuCommand(key.id);
      return true;
    }
  }
  return false;
}

HMENU Win32Window::makeContextMenu() const {
  if (!handler_) return nullptr;
  const std::vector<MenuItem> items = handler_->contextMenu();
  if (items.empty()) return nullptr;
  HMENU menu = CreatePopupMenu();
  for (const MenuItem& item : items) {
    std::string text = item.text;
    for (const KeyBinding& key : keys_) {
      if (key.id != item.id) continue;
      text += '\t';  // the key is shown at the menu's right
      text += keyText(key);
    }
    const UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED) |
                       (item.checked ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuA(menu, flags, static_cast<UINT_PTR>(item.id), text.c_str());
  }
  return menu;
}

void Win32Window::menuCommand(int id) {
  if (handler_) handler_->onMenuCommand(id);
}

void Win32Window::copyFrom(const Buffer& from, const Rect& part, Point to) {
  if (!surface_.dc()) return;
  BitBlt(surface_.dc(), to.x, to.y, part.w, part.h, static_cast<const Win32Buffer&>(from).dc(),
         part.x, part.y, SRCCOPY);
}

void Win32Window::invalidate(const Rect& rect) {
  if (!hwnd_) return;
  const RECT r{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
  InvalidateRect(hwnd_, &r, TRUE);
}

// Delivers the paint message at once when part of the window is invalid.
void Win32Window::paintNow() {
  if (hwnd_) UpdateWindow(hwnd_);
}

void Win32Window::show() {
  if (!hwnd_) return;
  orderControls();
  UpdateWindow(hwnd_);
  // A window the user minimised comes back.
  ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
}

void Win32Window::hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Win32Window::visible() const {
  return hwnd_ && IsWindowVisible(hwnd_);
}

void Win32Window::close() {
  if (hwnd_) SendMessageA(hwnd_, WM_CLOSE, 0, 0);
}

void Win32Window::activate() {
  if (!hwnd_ || kind_ == WindowKind::kChild) return;
  if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  // On top of the program's other windows even where the system refuses the foreground (a
  // program in the background may not take it), then the foreground and the focus.
  BringWindowToTop(hwnd_);
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
}

Rect Win32Window::clientRect() const {
  if (!hwnd_) return {};
  RECT r{};
  GetClientRect(hwnd_, &r);
  POINT origin{0, 0};
  if (kind_ == WindowKind::kChild) {
    MapWindowPoints(hwnd_, GetParent(hwnd_), &origin, 1);
  } else {
    ClientToScreen(hwnd_, &origin);
  }
  return {origin.x, origin.y, r.right, r.bottom};
}

Rect Win32Window::outerRect() const {
  if (!hwnd_) return {};
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Controls already stacked in reading order stay where they are among the window's children
// (the panels' windows among them, whose painting a move disturbs); otherwise each goes to the
// bottom in turn.
void Win32Window::orderControls() {
  std::vector<Rect> rects;
  for (const ControlBase* control : zoomed_) rects.push_back(control->placed());
  std::vector<const ControlBase*> wanted;
  for (const std::size_t k : readingOrder(rects)) wanted.push_back(zoomed_[k]);
  std::vector<const ControlBase*> stacked;
  for (HWND c = GetWindow(hwnd_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    for (const ControlBase* control : zoomed_) {
      if (control->hwnd() == c) stacked.push_back(control);
    }
  }
  if (stacked == wanted) return;
  for (const ControlBase* control : wanted) {
    for (HWND hwnd : {control->label(), control->hwnd()}) {
      if (hwnd)
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

Button& Win32Window::addButton(std::string_view text, const Rect& rect, int id) {
  return add(std::make_unique<Win32Button>(text, rect, hwnd_, id));
}

CheckBox& Win32Window::addCheckBox(std::string_view text, const Rect& rect, int id) {
  return add(std::make_unique<Win32CheckBox>(text, rect, hwnd_, id));
}

EditField& Win32Window::addEditField(const EditDesc& desc) {
  return add(std::make_unique<Win32EditField>(desc, hwnd_));
}

ListBox& Win32Window::addListBox(const ListBoxDesc& desc) {
  return add(std::make_unique<Win32ListBox>(desc, hwnd_));
}

}  // namespace kestravin::platform
