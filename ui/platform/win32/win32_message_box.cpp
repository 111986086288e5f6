/*
 * Shows a text with OK, or OK and Cancel, and returns whether OK was chosen. A text that fits the
 * screen goes to MessageBoxA. A taller one goes to a dialog built in memory by Template, holding a
 * scrolling read-only multi-line edit field and the buttons under it. boxProc fills the field from
 * the pointer passed at creation and ends the dialog on OK or Cancel.
 */
#include "ui/platform/win32/win32_message_box.h"

#include <vector>

#include "ui/platform/win32/win32_util.h"

namespace kestravin::platform {

namespace {

constexpr int kTextId = 1000;
// Dialog units: the text's width, the buttons' size and the gaps around them.
constexpr short kTextWidth = 260;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kGap = 7;

// A dialog template in memory: words, DWORD-aligned items.
class Template {
 public:
  void word(WORD w) { words_.push_back(w); }
  void dword(DWORD d) {
    word(LOWORD(d));
    word(HIWORD(d));
  }
  // Each byte becomes one WORD, and a zero WORD ends the text.
  void text(const std::string& s) {
    for (const char c : s) word(static_cast<unsigned char>(c));
    word(0);
  }
  // Each item must start on a DWORD boundary, that is, after an even number of words.
  void align() {
    if (words_.size() % 2) word(0);
  }
  void item(DWORD style, short x, short y, short w, short h, WORD id, WORD cls,
            const std::string& title) {
    align();
    dword(WS_CHILD | WS_VISIBLE | style);
    // Extended style: none.
    dword(0);
    word(static_cast<WORD>(x));
    word(static_cast<WORD>(y));
    word(static_cast<WORD>(w));
    word(static_cast<WORD>(h));
    word(id);
    // 0xFFFF marks the next word as a predefined class ordinal: 0x0080 is a button, 0x0081 an edit
    // field.
    word(0xFFFF);
    word(cls);
    text(title);
    // No creation data.
    word(0);
  }
  const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  std::vector<WORD>& words() { return words_; }

 private:
  std::vector<WORD> words_;
};

// Line ends as a multi-line edit field shows them.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Turns a lone "\n" into "\r\n" and leaves an existing "\r\n" alone: "a\nb" becomes "a\r\nb".
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  return out;
}

INT_PTR CALLBACK boxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // lparam is shown.c_str(), alive for the whole modal call.
    SetDlgItemTextA(dialog, kTextId, reinterpret_cast<const char*>(lparam));
    SetFocus(GetDlgItem(dialog, IDOK));
    // FALSE keeps the dialog manager from moving the focus set here.
    return FALSE;
  }
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

// Whether the text, wrapped as the system's box wraps it, fits the screen's free height.
bool fitsScreen(const std::string& text) {
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  // Wraps to three quarters of the work area's width.
  RECT box{0, 0, (area.right - area.left) * 3 / 4, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  // Room for the caption, the buttons and the margins.
  return box.bottom + 150 < area.bottom - area.top;
}

}  // namespace

bool showMessageBox(const std::string& text, const std::string& caption, bool okCancel) {
  if (fitsScreen(text)) {
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(), okCancel ? MB_OKCANCEL : MB_OK) ==
           IDOK;
  }
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  const LONG units = GetDialogBaseUnits();
  // A dialog's vertical unit is an eighth of the base character height. Max(1) keeps a zero height
  // from dividing by zero.
  const int pixelsPerUnit = std::max(1, HIWORD(units) / 8);
  const auto height = static_cast<short>(
      std::max(120, static_cast<int>((area.bottom - area.top) / pixelsPerUnit) - 40));
  // Leaves room for the buttons and three gaps: 480-14-21 = 445.
  const short textHeight = static_cast<short>(height - kButtonHeight - 3 * kGap);
  const short width = kTextWidth + 2 * kGap;
  const int buttons = okCancel ? 2 : 1;

  Template t;
  t.dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.dword(0);
  // The edit field plus one or two buttons.
  t.word(static_cast<WORD>(1 + buttons));
  t.word(0);
  t.word(0);
  t.word(static_cast<WORD>(width));
  t.word(static_cast<WORD>(height));
  t.word(0);  // no menu
  t.word(0);  // the dialog class
  t.text(caption);
  // Point size for DS_SETFONT.
  t.word(8);
  t.text("MS Shell Dlg");
  t.item(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, kGap, kGap,
         kTextWidth, textHeight, kTextId, 0x0081, "");
  // This is width minus buttons*57. With width 274 and two buttons, OK sits at 160 and Cancel at
  // 217, ending 7 units from the edge.
  short x = static_cast<short>(width - kGap - buttons * (kButtonWidth + kGap) + kGap);
  const short y = static_cast<short>(height - kGap - kButtonHeight);
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, x, y, kButtonWidth, kButtonHeight, IDOK, 0x0080, "OK");
  if (okCancel) {
    x = static_cast<short>(x + kButtonWidth + kGap);
    t.item(BS_PUSHBUTTON | WS_TABSTOP, x, y, kButtonWidth, kButtonHeight, IDCANCEL, 0x0080,
           "Cancel");
  }
  const std::string shown = withCrLf(text);
  return DialogBoxIndirectParamA(instance(), t.data(), nullptr, boxProc,
                                 reinterpret_cast<LPARAM>(shown.c_str())) == IDOK;
}

}  // namespace kestravin::platform
