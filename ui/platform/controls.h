#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/geometry.h"
#include "ui/platform/surface.h"

// The controls a window holds: buttons, check boxes, edit fields and list boxes. A window
// makes them (Window::add...) and owns them; what the user does to one reaches the window's
// handler as a ControlEvent with the control's id.
namespace kestravin::platform {

/// What the user did to a control.
enum class ControlEvent {
  kClicked,           // a button or check box was clicked
  kSelectionChanged,  // the user picked another row of a list box
};

/// What every control has.
class Control {
 public:
  virtual ~Control() = default;
  /// Shows the control's text in `font`, which must outlive the control.
  virtual void setFont(const Font& font) = 0;
  /// Position and size in the parent's client area.
  virtual Rect geometry() const = 0;
  /// The caption of a button or check box, the text of an edit field.
  virtual std::string text() const = 0;
  /// The name assistive technology gives the control: the caption drawn beside a field.
  virtual void setAccessibleName(std::string_view name) = 0;
};

/// A push button; a click reaches the window's handler as ControlEvent::kClicked.
class Button : public Control {};

/// A check box that the user's click toggles; the click reaches the handler as kClicked.
class CheckBox : public Control {
 public:
  /// Whether the box is ticked.
  virtual bool checked() const = 0;
};

/// What an edit field is and what its user may give it.
struct EditDesc {
  Rect rect;
  int id = 0;
  bool digitsOnly = false;  // the user can give digits only; the program may set any text
  bool minus = false;       // with digitsOnly: the user may give a leading '-' too
  int maxChars = 0;         // the most characters the user can give it; 0 for no limit
};

/// Characters by their code points, as single-byte text can name any: "U+20AC U+1F600"; how
/// the fields and the page's address name characters of more than one byte, which the
/// program's texts cannot hold.
std::string characterNames(std::u32string_view characters);

/// A single-line field with a border. It scrolls to keep the caret in view; text set by the
/// program is shown from its start. What the user types or pastes follows fieldKeeps
/// (field_rule.h).
class EditField : public Control {
 public:
  /// Replaces the text, whatever it holds: the field's limits bind the user only.
  virtual void setText(std::string_view text) = 0;
};

/// Where a list box is and where its columns start.
struct ListBoxDesc {
  Rect rect;
  int id = 0;
  std::vector<int> tabStops;  // x of each column after the first, from the list's left edge
};

/// An unsorted, single-selection list box whose rows may hold tab-separated columns. Changes
/// made through these calls notify nothing; the user's choice of a row reaches the handler as
/// kSelectionChanged. Rows are counted from 0.
class ListBox : public Control {
 public:
  /// Fills in the text of row `index` and returns the row's data.
  using RowSource = std::function<std::int32_t(std::size_t index, std::string& text)>;

  /// Replaces every row at once by `count` rows from `source`, in order; leaves none selected.
  virtual void setRows(std::size_t count, const RowSource& source) = 0;
  /// Adds a row at the end.
  virtual void addRow(std::string_view text) = 0;
  /// Removes every row.
  virtual void clear() = 0;
  /// How many rows there are.
  virtual int rowCount() const = 0;
  /// The text of a row; empty when there is no such row.
  virtual std::string rowText(int index) const = 0;
  /// Attaches a number of the program's own to a row; ignored when there is no such row.
  virtual void setRowData(int index, std::int32_t data) = 0;
  /// The number attached to a row (0 until one is); meaningless when there is no such row.
  virtual std::int32_t rowData(int index) const = 0;
  /// The selected row, or -1.
  virtual int selectedRow() const = 0;
  /// Selects a row and scrolls it into view; -1 selects none.
  virtual void selectRow(int index) = 0;
};

}  // namespace kestravin::platform
