#include "ui/platform/win32/win32_controls.h"

#include <commctrl.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>

#include "ui/platform/field_rule.h"
#include "ui/platform/win32/win32_platform.h"
#include "ui/platform/win32/win32_surface.h"

namespace kestravin::platform {

ControlBase::ControlBase(const char* cls, std::string_view text, DWORD style, const Rect& rect,
                         HWND parent, int id)
    : id_(id), rect_(rect) {
  const std::string caption(text);
  const Rect r = zoomed(rect, win32Look().zoom);
  hwnd_ = CreateWindowExA(0, cls, caption.c_str(), WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.w,
                          r.h, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          instance(), nullptr);
}

void ControlBase::followZoom() {
  if (!hwnd_) return;
  const Rect r = zoomed(rect_, win32Look().zoom);
  SetWindowPos(hwnd_, nullptr, r.x, r.y, r.w, r.h, SWP_NOZORDER | SWP_NOACTIVATE);
  if (font_) setFontOf(*font_);
}

LRESULT ControlBase::send(UINT message, WPARAM wparam, LPARAM lparam) const {
  return hwnd_ ? SendMessageA(hwnd_, message, wparam, lparam) : 0;
}

void ControlBase::setFontOf(const Font& font) {
  font_ = &font;
  const HFONT handle = static_cast<const Win32Font&>(font).zoomedHandle(win32Look().zoom);
  send(WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
}

void ControlBase::labelWith(std::string_view name) const {
  if (!hwnd_) return;
  // Screen readers name a control after the static text that comes just before it among its
  // siblings; this one, 0 x 0 pixels, shows nothing.
  const std::string text(name);
  if (label_) {
    SetWindowTextA(label_, text.c_str());
    return;
  }
  label_ = CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0,
                           GetParent(hwnd_), nullptr, instance(), nullptr);
  if (!label_) return;
  HWND before = GetWindow(hwnd_, GW_HWNDPREV);
  SetWindowPos(label_, before ? before : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Win32Button::Win32Button(std::string_view text, const Rect& rect, HWND parent, int id)
    : ControlBase("BUTTON", text, BS_DEFPUSHBUTTON, rect, parent, id) {}

Win32CheckBox::Win32CheckBox(std::string_view text, const Rect& rect, HWND parent, int id)
    : ControlBase("BUTTON", text, BS_AUTOCHECKBOX, rect, parent, id) {}

bool Win32CheckBox::checked() const {
  return hwnd_ && IsDlgButtonChecked(GetParent(hwnd_), id_) == BST_CHECKED;
}

Win32EditField::Win32EditField(const EditDesc& desc, HWND parent)
    : ControlBase("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, desc.rect, parent, desc.id),
      fieldDesc_(desc) {
  if (!hwnd_) return;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // A Unicode procedure: typed characters reach it as UTF-16, so that one the program's
  // single-byte texts cannot hold is named rather than turned into '?'. The system's field
  // behind it stays as it was made.
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&filter)));
  makeTip();
}

namespace {

constexpr UINT_PTR kHoverTool = 0;
constexpr UINT_PTR kFocusTool = 1;
constexpr char kCutMark[] = "...";

TOOLINFOA toolInfo(HWND field, UINT_PTR id) {
  TOOLINFOA info{};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.hwnd = field;
  info.uId = id;
  info.lpszText = LPSTR_TEXTCALLBACKA;
  return info;
}

}  // namespace

void Win32EditField::makeTip() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  if (!registered) return;
  tip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                         instance(), nullptr);
  if (!tip_) return;
  TOOLINFOA hover = toolInfo(hwnd_, kHoverTool);
  hover.uFlags = TTF_SUBCLASS;
  GetClientRect(hwnd_, &hover.rect);
  SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&hover));
  TOOLINFOA focus = toolInfo(hwnd_, kFocusTool);
  focus.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&focus));
}

void Win32EditField::showFocusTip(bool show) const {
  if (!tip_) return;
  TOOLINFOA focus = toolInfo(hwnd_, kFocusTool);
  if (show) {
    RECT box{};
    GetWindowRect(hwnd_, &box);
    SendMessageA(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(box.left, box.bottom));
  }
  SendMessageA(tip_, TTM_TRACKACTIVATE, show ? TRUE : FALSE, reinterpret_cast<LPARAM>(&focus));
}

bool Win32EditField::cut() const {
  if (!hwnd_) return false;
  const std::string shown = windowText(hwnd_);
  HDC dc = GetDC(hwnd_);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd_, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
  if (old) SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const auto margins = static_cast<DWORD>(SendMessageA(hwnd_, EM_GETMARGINS, 0, 0));
  const int room = client.right - client.left - LOWORD(margins) - HIWORD(margins);
  return extent.cx > room;
}

void Win32EditField::drawCutMark() const {
  HDC dc = GetDC(hwnd_);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd_, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT client{};
  GetClientRect(hwnd_, &client);
  SIZE extent{};
  GetTextExtentPoint32A(dc, kCutMark, 3, &extent);
  RECT box = client;
  box.left = client.right - extent.cx - 2;
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextA(dc, kCutMark, 3, &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old) SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
}

namespace {

// UTF-16 text as characters; a half of a pair without its other half stands for itself.
std::u32string characters(std::wstring_view text) {
  std::u32string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto unit = static_cast<char32_t>(text[k]);
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && k + 1 < text.size() &&
                      text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF;
    if (pair) {
      out += 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[++k]) - 0xDC00);
    } else {
      out += unit;
    }
  }
  return out;
}

// The text on the clipboard up to its first line break, as a single-line field pastes it;
// nullopt when there is none.
std::optional<std::u32string> clipboardLine(HWND owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<std::u32string> line;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      line = characters(std::wstring_view(text, std::wcscspn(text, L"\r\n")));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return line;
}

// The characters a WM_CHAR or WM_IME_CHAR puts in, one byte each: none for a control character
// (backspace, Ctrl+V and the like, which the field handles itself).
std::string typedCharacters(WPARAM wparam) {
  if (wparam < 0x20 || wparam == 0x7F) return {};
  return std::string(1, static_cast<char>(wparam));
}

// Whether the field, which keeps its text in the system's code page, gives the character back
// as the same byte: so on Western systems (1252) for every Latin-1 letter, while elsewhere one
// the code page lacks is refused rather than read back as "?" or as another letter.
bool sameByteInCodePage(WPARAM unit) {
  if (unit < 0x20) return true;
  const wchar_t wide = static_cast<wchar_t>(unit);
  char byte = 0;
  BOOL usedDefault = FALSE;
  const int n =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, &byte, 1, nullptr, &usedDefault);
  return n == 1 && !usedDefault && static_cast<unsigned char>(byte) == unit;
}

bool isHighSurrogate(WPARAM unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(WPARAM unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

int Win32EditField::keeps(std::string_view inserted) const {
  DWORD start = 0;
  DWORD end = 0;
  send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::string before = windowText(hwnd_);
  const std::size_t at = std::min<std::size_t>(start, before.size());
  const std::size_t selected = end > start ? end - start : 0;
  return fieldKeeps(fieldDesc_, before, at, selected, inserted);
}

void Win32EditField::refuse(std::u32string_view wide) const {
  showWin32Note(GetAncestor(hwnd_, GA_ROOT), refusedCharactersNote(wide));
}

void Win32EditField::paste() {
  const std::optional<std::u32string> line = clipboardLine(hwnd_);
  if (!line) return;
  std::u32string wide;
  std::optional<std::string> text(std::in_place);
  for (const char32_t c : *line) {
    if (c > 0xFF || !sameByteInCodePage(c)) wide += c;
    text->push_back(static_cast<char>(c));
  }
  if (!wide.empty()) {
    refuse(wide);
    return;
  }
  const int keep = keeps(*text);
  if (keep < 0) {
    MessageBeep(MB_OK);
    return;
  }
  text->resize(static_cast<std::size_t>(keep));
  send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text->c_str()));
}

// What the user types or pastes passes the fields' rule before the system's field takes it;
// a paste keeps the part that fits. Any field the user leaves shows its text from the start
// again.
LRESULT CALLBACK Win32EditField::filter(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<Win32EditField*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (message == WM_CHAR || message == WM_IME_CHAR) {
    // A character past U+FFFF comes as two halves, which make one character to name.
    const char32_t high = std::exchange(self->highSurrogate_, 0);
    if (isHighSurrogate(wparam)) {
      self->highSurrogate_ = static_cast<char32_t>(wparam);
      return 0;
    }
    if (wparam > 0xFF || !sameByteInCodePage(wparam)) {
      const bool pair = high != 0 && isLowSurrogate(wparam);
      self->refuse(std::u32string(
          1, pair ? 0x10000 + ((high - 0xD800) << 10) + (static_cast<char32_t>(wparam) - 0xDC00)
                  : static_cast<char32_t>(wparam)));
      return 0;
    }
    const std::string typed = typedCharacters(wparam);
    if (!typed.empty() && self->keeps(typed) < static_cast<int>(typed.size())) {
      MessageBeep(MB_OK);
      return 0;
    }
  }
  // An input method's composed text is given back as WM_IME_CHAR, which passes the rule above,
  // rather than put into the field whole by the field itself.
  if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_COMPOSITION ||
      message == WM_IME_ENDCOMPOSITION) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  if (message == WM_PASTE) {
    self->paste();
    return 0;
  }
  // The field's tips were made for ANSI notifications.
  if (message == WM_NOTIFYFORMAT && lparam == NF_QUERY) return NFR_ANSI;
  if (message == WM_NOTIFY) {
    auto* asked = reinterpret_cast<NMTTDISPINFOA*>(lparam);
    if (asked->hdr.hwndFrom == self->tip_ && asked->hdr.code == TTN_GETDISPINFOA) {
      // The whole text, for a text the field cannot show whole; no tip otherwise.
      self->tipText_ = self->cut() ? windowText(hwnd) : std::string();
      asked->lpszText = self->tipText_.data();
      return 0;
    }
  }
  const LRESULT result = CallWindowProcW(self->original_, hwnd, message, wparam, lparam);
  if (message == WM_KILLFOCUS) {
    CallWindowProcW(self->original_, hwnd, EM_SETSEL, 0, 0);
    CallWindowProcW(self->original_, hwnd, EM_SCROLLCARET, 0, 0);
    self->showFocusTip(false);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (message == WM_SETFOCUS && self->cut()) self->showFocusTip(true);
  if (message == WM_PAINT && self->markedCut()) self->drawCutMark();
  return result;
}

void Win32EditField::setText(std::string_view text) {
  if (!hwnd_) return;
  SetWindowTextA(hwnd_, std::string(text).c_str());
  InvalidateRect(hwnd_, nullptr, TRUE);  // the mark follows the new text
}

// The player list expands tabs at the list box's default stops.
Win32ListBox::Win32ListBox(const ListBoxDesc& desc, HWND parent)
    : ControlBase("LISTBOX", "",
                  WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_DISABLENOSCROLL |
                      (desc.tabStops.empty() ? 0 : LBS_USETABSTOPS),
                  desc.rect, parent, desc.id) {
  if (win32Look().zoom != 1.0) followZoom();
}

void Win32ListBox::followZoom() {
  ControlBase::followZoom();
  // The columns' stops, 32 dialog units apart by default, zoomed with the text.
  if (GetWindowLongA(hwnd_, GWL_STYLE) & LBS_USETABSTOPS) {
    int stop = static_cast<int>(32 * win32Look().zoom + 0.5);
    send(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

// Filled with redrawing off and room reserved at once: a list box redraws and grows after
// every row otherwise, which makes a list of many thousands take minutes.
void Win32ListBox::setRows(std::size_t count, const RowSource& source) {
  if (!hwnd_) return;
  send(WM_SETREDRAW, FALSE);
  send(LB_RESETCONTENT);
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    text.clear();
    const std::int32_t data = source(k, text);
    if (k == 0) {
      // Room for every row, the strings' guessed from the first; the list grows as needed.
      send(LB_INITSTORAGE, static_cast<WPARAM>(count),
           static_cast<LPARAM>(count * (text.size() + 1)));
    }
    const LRESULT row = send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (row == LB_ERR || row == LB_ERRSPACE) break;
    send(LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(data));
  }
  send(WM_SETREDRAW, TRUE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32ListBox::addRow(std::string_view text) {
  send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(text).c_str()));
}

std::string Win32ListBox::rowText(int index) const {
  if (index < 0 || index >= rowCount()) return {};
  const LRESULT length = send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length == LB_ERR) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got =
      send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
  return text;
}

void Win32ListBox::setRowData(int index, std::int32_t data) {
  send(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

std::int32_t Win32ListBox::rowData(int index) const {
  if (index < 0 || index >= rowCount()) return 0;
  return static_cast<std::int32_t>(send(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int Win32ListBox::selectedRow() const {
  if (!hwnd_) return -1;
  const LRESULT row = send(LB_GETCURSEL);
  return row == LB_ERR ? -1 : static_cast<int>(row);
}

}  // namespace kestravin::platform
