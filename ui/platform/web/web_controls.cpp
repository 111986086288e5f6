/*
 * Makes the page's controls and routes what the page reports about them back to the program. Each
 * control first registers with the platform for a handle, then has the page build the matching
 * element; destruction undoes both. Buttons and check boxes turn page clicks into window commands.
 * Edit fields read and write their text through the page and judge typed input with fieldKeeps.
 * List boxes keep their rows here and ask the platform to show them at the next frame, holding a
 * pending scroll mode until render passes it to the page.
 */
#include "ui/platform/web/web_controls.h"

#include "ui/platform/field_rule.h"
#include "ui/platform/web/web_host.h"
#include "ui/platform/web/web_platform.h"
#include "ui/platform/web/web_window.h"

namespace kestravin::platform::web {

namespace {

// These values are the kinds kw_controlCreate takes, so they must stay 0 to 3 in this order.
enum Kind { kButtonKind = 0, kCheckBoxKind = 1, kEditKind = 2, kListKind = 3 };

int length(std::string_view text) {
  return static_cast<int>(text.size());
}

}  // namespace

// The handle comes from addControl in the member initializers, before the element exists, so any
// report the page makes about it can already find this control.
PageControl::PageControl(WebWindow& window, int kind, std::string_view text, const Rect& rect,
                         int flag)
    : window_(window), rect_(rect), handle_(window.platform().addControl(*this)) {
  const int box[] = {rect.x, rect.y, rect.w, rect.h};
  kw_controlCreate(handle_, window.handle(), kind, text.data(), length(text), box, flag);
}

// The element goes first, then the registration, so page reports still arriving for this handle
// find no control and are dropped.
PageControl::~PageControl() {
  kw_controlRemove(handle_);
  window_.platform().removeControl(handle_);
}

template <typename Base>
void WebControl<Base>::setFont(const Font& font) {
  (void)font;  // the backend has one font, whose web font the page shows controls in
  kw_controlFont(handle());
}

template <typename Base>
void WebControl<Base>::setAccessibleName(std::string_view name) {
  kw_controlName(handle(), name.data(), static_cast<int>(name.size()));
}

WebButton::WebButton(WebWindow& window, std::string_view text, const Rect& rect, int id)
    : WebControl(window, kButtonKind, text, rect, 0), text_(text), id_(id) {}

void WebButton::pageClick() {
  window_.command(id_, ControlEvent::kClicked);
}

WebCheckBox::WebCheckBox(WebWindow& window, std::string_view text, const Rect& rect, int id)
    : WebControl(window, kCheckBoxKind, text, rect, 0), text_(text), id_(id) {}

bool WebCheckBox::checked() const {
  return kw_checkState(handle()) != 0;
}

void WebCheckBox::pageClick() {
  window_.command(id_, ControlEvent::kClicked);
}

WebEditField::WebEditField(WebWindow& window, const EditDesc& desc)
    : WebControl(window, kEditKind, {}, desc.rect, desc.digitsOnly ? 1 : 0), fieldDesc_(desc) {}

std::string WebEditField::text() const {
  // The buffer is sized from kw_editLength first, and kw_editRead fills exactly that many bytes.
  std::string text(static_cast<std::size_t>(kw_editLength(handle())), '\0');
  kw_editRead(handle(), text.data(), length(text));
  return text;
}

void WebEditField::setText(std::string_view text) {
  kw_editWrite(handle(), text.data(), length(text));
}

int WebEditField::pageKeeps(std::string_view before, std::size_t at, std::size_t removed,
                            std::string_view inserted) {
  return fieldKeeps(fieldDesc_, before, at, removed, inserted);
}

void WebEditField::pageRefused(const std::u32string& characters) {
  window_.platform().showNote(window_, refusedCharactersNote(characters));
}

WebListBox::WebListBox(WebWindow& window, const ListBoxDesc& desc)
    : WebControl(window, kListKind, {}, desc.rect, kRowHeight), id_(desc.id) {
  kw_listTabStops(handle(), desc.tabStops.data(), static_cast<int>(desc.tabStops.size()));
}

WebListBox::~WebListBox() {
  window_.platform().listGone(*this);
}

// A kKeep change leaves any pending scroll alone. A kToTop from clear() followed by an addRow
// still scrolls to the top when the list is rendered.
void WebListBox::changed(Scroll scroll) {
  if (scroll != Scroll::kKeep) scroll_ = scroll;
  window_.platform().listChanged(*this);
}

void WebListBox::render() {
  // The Scroll values 0, 1 and 2 are kw_listRender's modes: as before, to the selection, and to
  // the top.
  kw_listRender(handle(), static_cast<int>(scroll_));
  scroll_ = Scroll::kKeep;
}

void WebListBox::setRows(std::size_t count, const RowSource& source) {
  rows_.clear();
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    text.clear();
    const std::int32_t data = source(k, text);
    rows_.append(text);
    // The store was cleared first, so row k is the one just appended.
    rows_.setData(k, data);
  }
  selected_ = -1;
  changed(Scroll::kToTop);
}

void WebListBox::addRow(std::string_view text) {
  rows_.append(text);
  changed();
}

void WebListBox::clear() {
  rows_.clear();
  selected_ = -1;
  changed(Scroll::kToTop);
}

std::string WebListBox::rowText(int index) const {
  return index < 0 ? std::string() : std::string(rows_.text(static_cast<std::size_t>(index)));
}

void WebListBox::setRowData(int index, std::int32_t data) {
  if (index >= 0) rows_.setData(static_cast<std::size_t>(index), data);
}

std::int32_t WebListBox::rowData(int index) const {
  return index < 0 ? -1 : rows_.data(static_cast<std::size_t>(index));
}

void WebListBox::selectRow(int index) {
  // An index out of range, such as 5 with 3 rows, clears the selection and keeps the scroll.
  selected_ = index >= 0 && index < rowCount() ? index : -1;
  changed(selected_ >= 0 ? Scroll::kToSelection : Scroll::kKeep);
}

void WebListBox::pageSelect(int row) {
  const int chosen = row >= 0 && row < rowCount() ? row : -1;
  // A row the page reports again, or an out-of-range row while nothing is selected, sends no
  // command.
  if (chosen == selected_) return;
  selected_ = chosen;
  changed(chosen >= 0 ? Scroll::kToSelection : Scroll::kKeep);
  window_.command(id_, ControlEvent::kSelectionChanged);
}

// The members of WebControl are defined in this file, so each base used needs its own
// instantiation here.
template class WebControl<Button>;
template class WebControl<CheckBox>;
template class WebControl<EditField>;
template class WebControl<ListBox>;

}  // namespace kestravin::platform::web
