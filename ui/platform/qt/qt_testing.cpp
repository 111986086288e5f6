// The user's actions and the screen's pixels on the Qt backend, for tests and tools.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <csignal>
#include <ctime>
#include <stdexcept>

#include "ui/platform/qt/qt_controls.h"
#include "ui/platform/qt/qt_convert.h"
#include "ui/platform/qt/qt_platform.h"
#include "ui/platform/qt/qt_surface.h"
#include "ui/platform/qt/qt_window.h"
#include "ui/platform/testing.h"

namespace kestravin::platform::testing {

namespace {

// The backend's own object behind an interface; anything else is a mistake of the caller.
template <typename Backend, typename Interface>
Backend& own(Interface& object) {
  // dynamic_cast on a pointer gives nullptr for an object of another type instead of throwing, so
  // the mismatch becomes an invalid_argument here, and callers always get a usable reference to
  // the backend object.
  auto* backend = dynamic_cast<Backend*>(&object);
  if (!backend) throw std::invalid_argument("not an object of the Qt backend");
  return *backend;
}

}  // namespace

void click(Button& button) {
  // The backend control may have no widget, and then nothing happens; otherwise QPushButton::click
  // emits the same signals a mouse click would, so the window hears of it as from the user.
  if (QPushButton* widget = own<QtButton>(button).button()) widget->click();
}

void click(CheckBox& box) {
  if (QCheckBox* widget = own<QtCheckBox>(box).box()) widget->click();
}

// Returns whether the text changed, so a caller can tell a character the field refused from one it
// took; end(false) puts the cursor at the end without selecting, so the character is appended.
bool type(EditField& field, char c) {
  QLineEdit* edit = own<QtEditField>(field).edit();
  if (!edit) return false;
  const QString before = edit->text();
  edit->setFocus();
  edit->end(false);
  // Key code 0 with the character as the event's text: QLineEdit inserts the text of a key press
  // it does not treat as a command, so this acts as typing that one character.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, toQt(std::string_view(&c, 1)));
  QCoreApplication::sendEvent(edit, &press);
  return edit->text() != before;
}

// Like type, but for any code point, built from UCS-4, and without reporting whether the field
// took it.
void typeCharacter(EditField& field, char32_t c) {
  QLineEdit* edit = own<QtEditField>(field).edit();
  if (!edit) return;
  edit->setFocus();
  edit->end(false);
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
  QCoreApplication::sendEvent(edit, &press);
}

namespace {

// Sends one typed character to the field as the keyboard would.
void typeKey(QLineEdit* edit, char c) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, toQt(std::string_view(&c, 1)));
  QCoreApplication::sendEvent(edit, &press);
}

}  // namespace

// selectAll comes first so the first typed character replaces the old text. The result counts the
// characters that changed the text: if the field refused 'a', typing "12a" over "7" leaves "12"
// and returns 2.
int typeOver(EditField& field, std::string_view text) {
  QLineEdit* edit = own<QtEditField>(field).edit();
  if (!edit) return 0;
  edit->setFocus();
  edit->selectAll();
  int taken = 0;
  for (char c : text) {
    const QString before = edit->text();
    typeKey(edit, c);
    // The comparison adds 0 or 1; a character that leaves the text exactly as it was counts as not
    // taken.
    taken += edit->text() != before;
  }
  return taken;
}

// Replaces the clipboard's text as a side effect; returns false both when the field refused the
// paste and when the pasted text equals the old text.
bool pasteOver(EditField& field, std::string_view text) {
  QLineEdit* edit = own<QtEditField>(field).edit();
  if (!edit) return false;
  QGuiApplication::clipboard()->setText(toQt(text));
  const QString before = edit->text();
  edit->setFocus();
  edit->selectAll();
  edit->paste();
  return edit->text() != before;
}

FieldLook fieldLook(EditField& field) {
  const QtEditField& edit = own<QtEditField>(field);
  return {edit.markedCut(), edit.hoverText()};
}

// The lambda captures look by reference, so it has to run before this function returns: it is
// queued with zero delay to run from the event loop that the messageBox call goes through, and it
// looks at whatever modal widget is active then. No active modal widget leaves the result empty.
std::optional<MessageBoxLook> lookAtMessageBox(Platform& platform, const std::string& text) {
  std::optional<MessageBoxLook> look;
  QTimer::singleShot(0, [&look] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    MessageBoxLook seen;
    if (const QScreen* screen = box->screen()) seen.screen = fromQt(screen->availableGeometry());
    seen.box = fromQt(box->frameGeometry());
    if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
      if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
        // The top-left mapped to global coordinates plus the button's size gives its rectangle on
        // the screen, in the same frame as screen and box.
        seen.okButton = fromQt(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
      }
    }
    if (auto* scroll = box->findChild<QScrollArea*>()) {
      // A vertical maximum above zero means the text is taller than the area that shows it.
      seen.textScrolls = scroll->verticalScrollBar()->maximum() > 0;
    }
    // The look is stored before the box is closed, so what was seen is kept however the call ends.
    look = seen;
    // Clicking OK closes the box so messageBox can return; a box without an OK button stays open.
    if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
      if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->click();
    }
  });
  platform.messageBox(text, "Error!!!");
  return look;
}

void userSelect(ListBox& list, int row) {
  // Unlike the program's selectRow, the change is not kept quiet: the window hears of it.
  if (QListWidget* widget = own<QtListBox>(list).list()) widget->setCurrentRow(row);
}

// Reads the zoomed picture in its own pixels, not the program's; a point outside it gives kBlack.
Rgb pixel(const Buffer& buffer, Point at) {
  const QImage& image = own<const ImageSurface>(buffer).image();
  if (!image.rect().contains(at.x, at.y)) return kBlack;
  return fromQRgb(image.pixel(at.x, at.y));
}

// The size of the zoomed picture, which differs from buffer.size() when the look's zoom is not 1.
Size drawnSize(const Buffer& buffer) {
  const QImage& image = own<const ImageSurface>(buffer).image();
  return {image.width(), image.height()};
}

// Row-major, rect.w entries per row; entries the grab does not cover, or all of them when there is
// no canvas, stay value-initialised.
std::vector<Rgb> shownPixels(Window& window, const Rect& rect) {
  std::vector<Rgb> out(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
  QWidget* canvas = own<QtWindow>(window).canvasWidget();
  if (!canvas) return out;
  const QImage shot = canvas->grab(toQt(rect)).toImage();
  for (int y = 0; y < rect.h && y < shot.height(); ++y) {
    for (int x = 0; x < rect.w && x < shot.width(); ++x) {
      out[static_cast<std::size_t>(y * rect.w + x)] = fromQRgb(shot.pixel(x, y));
    }
  }
  return out;
}

std::vector<MenuItem> contextMenu(Window& window) {
  std::vector<MenuItem> items;
  // makeContextMenu builds a new menu from the handler's current items each time; the unique_ptr
  // deletes it when the function ends.
  const std::unique_ptr<QMenu> menu = own<QtWindow>(window).makeContextMenu();
  if (!menu) return items;
  for (const QAction* action : menu->actions()) {
    items.push_back({fromQt(action->text()), action->data().toInt(), action->isEnabled(),
                     action->isCheckable(), action->isChecked()});
  }
  return items;
}

// Calls menuCommand directly instead of triggering the action, and only for an enabled entry; a
// disabled or unknown id returns false without telling the handler.
bool chooseMenuItem(Window& window, int id) {
  QtWindow& qt = own<QtWindow>(window);
  const std::unique_ptr<QMenu> menu = qt.makeContextMenu();
  if (!menu) return false;
  for (const QAction* action : menu->actions()) {
    if (action->data().toInt() == id && action->isEnabled()) {
      qt.menuCommand(id);
      return true;
    }
  }
  return false;
}

std::string menuKeyText(Window& window, int id) {
  const std::unique_ptr<QMenu> menu = own<QtWindow>(window).makeContextMenu();
  if (!menu) return {};
  for (const QAction* action : menu->actions()) {
    if (action->data().toInt() == id) {
      // PortableText gives the same form on every platform, such as "Ctrl+S"; an entry without a
      // key gives an empty string.
      return fromQt(action->shortcut().toString(QKeySequence::PortableText));
    }
  }
  return {};
}

void pressKey(Window& window, char key, bool ctrl, bool shift) {
  QWidget* canvas = own<QtWindow>(window).canvasWidget();
  if (!canvas) return;
  // The focus is on a control of the window, as when the user has just clicked one.
  QWidget* target = canvas->focusWidget();
  if (!target) {
    const auto children = canvas->findChildren<QWidget*>();
    // Falls back to the first child widget found, or to the canvas itself when it has none.
    target = children.isEmpty() ? canvas : children.front();
  }
  const Qt::KeyboardModifiers mods =
      (ctrl ? Qt::ControlModifier : Qt::NoModifier) | (shift ? Qt::ShiftModifier : Qt::NoModifier);
  // With Ctrl held, or for F1, the event carries no text, so an edit field does not insert a
  // character and only the key code counts.
  const char typed = ctrl || key == kKeyF1 ? '\0' : key;
  // The same mapping as qtKey in qt_window.cpp: any other character is its byte value, e.g. 'A'
  // gives 65, which is Qt::Key_A.
  const int code = key == kKeyF1       ? static_cast<int>(Qt::Key_F1)
                   : key == kKeyEnter  ? static_cast<int>(Qt::Key_Return)
                   : key == kKeyEscape ? static_cast<int>(Qt::Key_Escape)
                                       : static_cast<unsigned char>(key);
  QKeyEvent press(QEvent::KeyPress, code, mods,
                  typed == '\0' ? QString() : toQt(std::string_view(&typed, 1)));
  QCoreApplication::sendEvent(target, &press);
}

namespace {

QWidget* widgetOf(Control& control) {
  if (auto* c = dynamic_cast<QtButton*>(&control)) return c->widget();
  if (auto* c = dynamic_cast<QtCheckBox*>(&control)) return c->widget();
  if (auto* c = dynamic_cast<QtEditField*>(&control)) return c->widget();
  // Each control type is tried in turn; a control of none of them ends in own, which throws.
  return own<QtListBox>(control).widget();
}

}  // namespace

void giveFocus(Control& control) {
  // MouseFocusReason, as when the user clicks the control.
  if (QWidget* widget = widgetOf(control)) widget->setFocus(Qt::MouseFocusReason);
}

// The window's own focus widget: the window need not be the active one.
bool hasFocus(Control& control) {
  QWidget* widget = widgetOf(control);
  return widget && widget->window()->focusWidget() == widget;
}

void pressTab(Window& window, bool back) {
  QWidget* canvas = own<QtWindow>(window).canvasWidget();
  if (!canvas) return;
  // Tab and Backtab presses are handled by QWidget's own event handling, which moves the focus
  // along the chain that orderTabs sets.
  QWidget* target = canvas->focusWidget() ? canvas->focusWidget() : canvas;
  QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                  back ? Qt::ShiftModifier : Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
}

std::string accessibleName(Control& control) {
  QWidget* widget = widgetOf(control);
  return widget ? fromQt(widget->accessibleName()) : std::string();
}

void minimize(Window& window) {
  if (QWidget* canvas = own<QtWindow>(window).canvasWidget()) canvas->showMinimized();
}

bool minimized(Window& window) {
  QWidget* canvas = own<QtWindow>(window).canvasWidget();
  return canvas && canvas->isMinimized();
}

double processorSeconds() {
  // Processor time used by the process, from std::clock, not time on the wall clock.
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

bool inFront(Window& window) {
  QWidget* canvas = own<QtWindow>(window).canvasWidget();
  // Pending events are processed first, so an activation already asked for is in place before the
  // check.
  QCoreApplication::processEvents();
  return canvas && canvas->isVisible() && QApplication::activeWindow() == canvas;
}

CaptionBoxes captionBoxes(Window& window) {
  QWidget* canvas = own<QtWindow>(window).canvasWidget();
  if (!canvas) return {};
  const Qt::WindowFlags flags = canvas->windowFlags();
  // The flags that QtWindow's constructor sets for each window kind, reported in the order close,
  // minimise, maximise.
  return {flags.testFlag(Qt::WindowCloseButtonHint), flags.testFlag(Qt::WindowMinimizeButtonHint),
          flags.testFlag(Qt::WindowMaximizeButtonHint)};
}

std::string noteText() {
  return qtLastNote();
}

std::string clipboardText() {
  return fromQt(QGuiApplication::clipboard()->text());
}

// Nothing needs preparing: requestTermination raises SIGTERM in this process directly.
void prepareTerminationRequests() {}

void requestTermination() {
  std::raise(SIGTERM);
}

Rgb shownPixel(Window& window, Point at) {
  QWidget* canvas = own<QtWindow>(window).canvasWidget();
  if (!canvas) return kBlack;
  const QImage shot = canvas->grab(QRect(at.x, at.y, 1, 1)).toImage();
  // An empty grab gives kBlack, as pixel does for a point outside the picture.
  if (shot.isNull()) return kBlack;
  return fromQRgb(shot.pixel(0, 0));
}

}  // namespace kestravin::platform::testing
