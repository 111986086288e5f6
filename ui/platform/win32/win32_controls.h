#pragma once

#include "ui/platform/platform.h"
#include "ui/platform/win32/win32_util.h"

namespace kestravin::platform {

/// A child control made with one of the system's classes, addressed by its handle.
class ControlBase {
 public:
  ControlBase(const char* cls, std::string_view text, DWORD style, const Rect& rect, HWND parent,
              int id);

  /// The control's window; null when the system did not make it.
  HWND hwnd() const { return hwnd_; }
  /// The id the control reports to its parent.
  int id() const { return id_; }
  virtual ~ControlBase() = default;
  /// Sends a message to the control; 0 when there is no control.
  LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  void setFontOf(const Font& font);
  /// Takes the control's place and font at the look's zoom.
  virtual void followZoom();
  /// Names the control for screen readers by a static text just before it.
  void labelWith(std::string_view name) const;
  /// The static text that names the control; null when it has none.
  HWND label() const { return label_; }
  /// Where the program placed the control, in its own pixels.
  const Rect& placed() const { return rect_; }

 protected:
  HWND hwnd_ = nullptr;
  int id_ = 0;

 private:
  Rect rect_;  // in the program's pixels
  mutable HWND label_ = nullptr;
  const Font* font_ = nullptr;
};

class Win32Button : public Button, public ControlBase {
 public:
  Win32Button(std::string_view text, const Rect& rect, HWND parent, int id);
  void setFont(const Font& font) override { setFontOf(font); }
  Rect geometry() const override { return childGeometry(hwnd_); }
  void setAccessibleName(std::string_view name) override { labelWith(name); }
  std::string text() const override { return windowText(hwnd_); }
};

class Win32CheckBox : public CheckBox, public ControlBase {
 public:
  Win32CheckBox(std::string_view text, const Rect& rect, HWND parent, int id);
  void setFont(const Font& font) override { setFontOf(font); }
  Rect geometry() const override { return childGeometry(hwnd_); }
  void setAccessibleName(std::string_view name) override { labelWith(name); }
  std::string text() const override { return windowText(hwnd_); }
  bool checked() const override;
};

/// The system's edit field, scrolling with the caret (ES_AUTOHSCROLL); left by the user, it
/// shows its text from the start. What the user types or pastes follows fieldKeeps.
class Win32EditField : public EditField, public ControlBase {
 public:
  Win32EditField(const EditDesc& desc, HWND parent);
  void setFont(const Font& font) override { setFontOf(font); }
  Rect geometry() const override { return childGeometry(hwnd_); }
  void setAccessibleName(std::string_view name) override { labelWith(name); }
  std::string text() const override { return windowText(hwnd_); }
  void setText(std::string_view text) override;
  /// Whether the text is wider than the room the field shows it in. Left by the user, such a
  /// field ends it in "..." and shows it whole on hover and, in a tip, while it has the focus.
  bool cut() const;
  bool markedCut() const { return cut() && GetFocus() != hwnd_; }

 private:
  static LRESULT CALLBACK filter(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  /// Draws the mark of a cut text over the field's right end.
  void drawCutMark() const;
  /// The tip that shows the whole text: on hover (tool 0) and while the field has the focus
  /// (tool 1, placed under the field).
  void makeTip();
  void showFocusTip(bool show) const;
  HWND tip_ = nullptr;
  std::string tipText_;
  /// How many of `inserted`'s characters the field keeps when they replace its selection.
  int keeps(std::string_view inserted) const;
  /// Pastes what of the clipboard's text the field keeps; beeps when it keeps nothing, and
  /// names the characters it refuses for being more than a byte.
  void paste();
  /// Refuses characters of more than a byte with a note that names them.
  void refuse(std::u32string_view wide) const;
  WNDPROC original_ = nullptr;
  char32_t highSurrogate_ = 0;  // the first half of a character past U+FFFF, typed
  EditDesc fieldDesc_;
};

/// An unsorted list box that notifies its parent of the user's selection changes.
class Win32ListBox : public ListBox, public ControlBase {
 public:
  Win32ListBox(const ListBoxDesc& desc, HWND parent);
  void setFont(const Font& font) override { setFontOf(font); }
  void followZoom() override;
  Rect geometry() const override { return childGeometry(hwnd_); }
  void setAccessibleName(std::string_view name) override { labelWith(name); }
  std::string text() const override { return windowText(hwnd_); }

  void setRows(std::size_t count, const RowSource& source) override;
  void addRow(std::string_view text) override;
  void clear() override { send(LB_RESETCONTENT); }
  int rowCount() const override { return hwnd_ ? static_cast<int>(send(LB_GETCOUNT)) : 0; }
  std::string rowText(int index) const override;
  void setRowData(int index, std::int32_t data) override;
  std::int32_t rowData(int index) const override;
  int selectedRow() const override;
  void selectRow(int index) override { send(LB_SETCURSEL, static_cast<WPARAM>(index)); }
};

}  // namespace kestravin::platform
