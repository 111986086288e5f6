/*
 * Puts each program window on a Qt widget of its own and ties the toolkit's events to the window's
 * handler. Drawing goes into a WindowSurface image; invalidate gathers a region in program pixels
 * and asks the canvas to update the zoomed area, and the next paint event runs the paint cycle
 * (erase the invalid region to black, then onPaint) before copying the image to the screen.
 * Top-level windows get an application-wide KeyWatch that turns bound keys into menu commands and,
 * once shown, an ExposeWatch that repaints them and their children when uncovered. Context menus
 * are rebuilt from the handler on each request, and a static list of live windows lets a new look
 * reach every window.
 */
#include "ui/platform/qt/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "ui/platform/qt/qt_convert.h"
#include "ui/platform/reading_order.h"

namespace kestravin::platform {

// Watches a top-level window's native window for exposures.
class ExposeWatch : public QObject {
 public:
  // Holds only a reference: the QtWindow owns this watch and removes it from the native window in
  // its destructor before it is destroyed.
  explicit ExposeWatch(QtWindow& owner) : owner_(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window system shows (part of) the window again: everything in it is painted anew,
    // as an uncovered window would be.
    if (event->type() == QEvent::Expose && owner_.isExposed()) owner_.exposed();
    // The event is never swallowed, so the window system's own handling of the exposure still
    // happens.
    return QObject::eventFilter(watched, event);
  }

 private:
  QtWindow& owner_;
};

// The toolkit's code of a key: letters, digits, '-' and '+' are their characters.
int qtKey(char key) {
  // Shared by KeyWatch and keyOf, so the key a menu shows beside an entry is the key that works.
  switch (key) {
    case kKeyF1:
      return Qt::Key_F1;
    case kKeyEnter:
      return Qt::Key_Return;
    case kKeyEscape:
      return Qt::Key_Escape;
    default:
      return static_cast<unsigned char>(key);
  }
}

// Turns the keys of a top-level window into its commands, wherever the focus lies in it. It
// watches every key press of the application, so that no control of the window takes the key
// first.
class KeyWatch : public QObject {
 public:
  KeyWatch(QtWindow& owner, std::vector<KeyBinding> keys) : owner_(owner), keys_(std::move(keys)) {
    // A filter on the application sees every event before the object it is for, which is how a
    // focused edit field cannot take a bound key first; the destructor removes it.
    qApp->installEventFilter(this);
  }
  ~KeyWatch() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only presses aimed at this window's canvas or a widget inside it count; other top-level
    // windows have watches of their own.
    if (!widget || widget->window() != owner_.canvasWidget()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    for (const KeyBinding& k : keys_) {
      Qt::KeyboardModifiers wanted = (k.ctrl ? Qt::ControlModifier : Qt::NoModifier) |
                                     (k.shift ? Qt::ShiftModifier : Qt::NoModifier);
      Qt::KeyboardModifiers held = mods;
      // Where shiftMatters is false, Shift is ignored on both sides, so such a binding fires with
      // or without Shift held.
      if (!shiftMatters(k.key)) {
        wanted &= ~Qt::ShiftModifier;
        held &= ~Qt::ShiftModifier;
      }
      // A '+' binding also accepts the '=' key, and Enter also accepts the keypad's Enter.
      const bool same = key->key() == qtKey(k.key) ||
                        (k.key == '+' && key->key() == Qt::Key_Equal) ||
                        (k.key == kKeyEnter && key->key() == Qt::Key_Enter);
      // The first matching binding wins; returning true consumes the press, so no widget sees it.
      if (same && held == wanted) {
        owner_.menuCommand(k.id);
        return true;
      }
    }
    return false;
  }

 private:
  QtWindow& owner_;
  std::vector<KeyBinding> keys_;
};

Canvas::Canvas(QtWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  // Qt skips erasing the background before paintEvent, which covers every pixel of the area with
  // the picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

std::vector<QtWindow*>& windows() {
  // A function-local static exists from its first use, whatever the order in which other statics
  // are set up.
  static std::vector<QtWindow*> alive;
  return alive;
}

}  // namespace

void Canvas::paintEvent(QPaintEvent* event) {
  WindowSurface& surface = owner_.windowSurface();
  // Only what was invalidated is erased and handed to the window's paint handling; the
  // program's own drawing is simply shown.
  owner_.runPaintCycle();
  QPainter painter(this);
  const QRect r = event->rect();
  // Widget and picture are both in zoomed pixels, so one rectangle serves as source and target.
  painter.drawImage(r, surface.image(), r);
}

void Canvas::closeEvent(QCloseEvent* event) {
  // A child window, or one without a handler, is accepted outright with no handler call.
  if (owner_.isTopLevel() && owner_.handler()) {
    // Only the main window can be closed; the others have no close box.
    const bool closable = windowFlags().testFlag(Qt::WindowCloseButtonHint);
    if (!closable) {
      event->ignore();
      return;
    }
    // Told before the event is accepted and the widget closes.
    owner_.handler()->onDestroy();
  }
  event->accept();
}

void Canvas::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu = owner_.makeContextMenu();
  if (!menu) {
    event->ignore();  // a child window's menu is its parent's
    return;
  }
  // exec blocks until an entry is chosen or the menu is dismissed, when it returns nullptr.
  if (const QAction* chosen = menu->exec(event->globalPos())) {
    owner_.menuCommand(chosen->data().toInt());
  }
}

bool Canvas::event(QEvent* event) {
  // The base class handles the event first; Show invalidates everything so the first appearance is
  // drawn, and Move and Show retry fitOuterSize because the frame's size is known only after the
  // window system has placed the window.
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Show) owner_.invalidateAll();
  if (event->type() == QEvent::Move || event->type() == QEvent::Show) owner_.fitOuterSize();
  return handled;
}

void WindowSurface::changed(const QRect& rect) {
  // Empty rectangles are dropped so no update is asked for nothing.
  if (rect.isEmpty()) return;
  canvas_.update(rect);
}

QtWindow::QtWindow(const WindowDesc& desc, QtWindow* parent)
    : desc_(desc),
      parent_(parent),
      canvas_(new Canvas(*this, parent ? parent->canvasWidget() : nullptr)),
      surface_(Size{desc.rect.w, desc.rect.h}, *canvas_) {
  canvas_->setObjectName(toQt(desc.className));
  QPalette palette = canvas_->palette();
  palette.setColor(QPalette::Window, Qt::black);
  canvas_->setPalette(palette);
  // A kCaptionOnly window has no close box, which closeEvent relies on to refuse closing it; a
  // child keeps the default flags and, having the parent's canvas as parent, is drawn inside it.
  switch (desc.kind) {
    case WindowKind::kMain:
      canvas_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                              Qt::WindowCloseButtonHint);
      break;
    case WindowKind::kCaptionOnly:
      canvas_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
      break;
    case WindowKind::kChild:
      break;
  }
  if (desc.kind != WindowKind::kChild) {
    canvas_->setWindowTitle(toQt(desc.title));
    // Only top-level windows with key bindings install a KeyWatch.
    if (!desc.keys.empty()) keyWatch_ = std::make_unique<KeyWatch>(*this, desc.keys);
  }
  place();
  // Registered last; the destructor takes it out of the list again.
  windows().push_back(this);
}

const std::vector<QtWindow*>& QtWindow::all() {
  return windows();
}

void QtWindow::place() {
  const Rect r = zoomed(desc_.rect, qtLook().zoom);
  if (desc_.kind == WindowKind::kChild) {
    // A child's one-pixel border (black, like the background) surrounds its client area.
    canvas_->setGeometry(r.x + kBorder, r.y + kBorder, r.w - 2 * kBorder, r.h - 2 * kBorder);
  } else {
    canvas_->move(r.x, r.y);
    canvas_->setFixedSize(r.w, r.h);
    // Forgetting the applied frame makes the next fitOuterSize shrink the new size, even when the
    // frame itself has not changed.
    appliedFrame_ = QSize();
  }
}

void QtWindow::applyLook() {
  // canvas_ is a QPointer and goes null once the widget is deleted, as a child's canvas is along
  // with its parent's.
  if (!canvas_) return;
  place();
  fitOuterSize();
  for (LookFollower* control : followers_) control->followLook();
  invalidateAll();
}

QtWindow::~QtWindow() {
  // The window leaves the list first; resetting keyWatch_ removes its application filter; children
  // lose their parent pointer so they never call disown on this destroyed window.
  std::erase(windows(), this);
  keyWatch_.reset();
  if (parent_) parent_->disown(this);
  for (QtWindow* child : children_) child->parent_ = nullptr;
  if (canvas_ && canvas_->windowHandle() && exposeWatch_) {
    canvas_->windowHandle()->removeEventFilter(exposeWatch_.get());
  }
  // Only a top-level canvas is deleted here; a child's canvas belongs to its parent's widget tree
  // and goes with it.
  if (canvas_ && isTopLevel()) delete canvas_.data();
}

std::string QtWindow::title() const {
  return canvas_ ? fromQt(canvas_->windowTitle()) : "";
}

void QtWindow::copyFrom(const Buffer& from, const Rect& part, Point to) {
  // from must be an ImageSurface of this backend; the cast does not check it.
  surface_.blit(static_cast<const ImageSurface&>(from), part, to);
}

void QtWindow::invalidate(const Rect& rect) {
  // invalid_ is kept in program pixels, while the canvas is asked to update the zoomed area.
  invalid_ += toQt(rect);
  if (canvas_) canvas_->update(toQt(zoomed(rect, qtLook().zoom)));
}

void QtWindow::paintNow() {
  if (invalid_.isEmpty()) return;
  runPaintCycle();
}

void QtWindow::runPaintCycle() {
  // The region is taken out before onPaint runs, so anything invalidated during onPaint is kept
  // for the next cycle instead of being wiped.
  const QRegion erase = invalid_;
  invalid_ = QRegion();
  if (erase.isEmpty()) return;
  for (const QRect& r : erase) surface_.fillBlack(fromQt(r));
  if (desc_.handler) desc_.handler->onPaint(surface_);
}

std::unique_ptr<QMenu> QtWindow::makeContextMenu() const {
  if (!desc_.handler) return nullptr;
  const std::vector<MenuItem> items = desc_.handler->contextMenu();
  // No entries gives nullptr, so Canvas ignores the event and a child's menu request reaches its
  // parent.
  if (items.empty()) return nullptr;
  auto menu = std::make_unique<QMenu>();
  for (const MenuItem& item : items) {
    QAction* action = menu->addAction(toQt(item.text));
    action->setData(item.id);
    action->setEnabled(item.enabled);
    action->setCheckable(item.checkable);
    action->setChecked(item.checked);
    // Shown beside the entry only: the key itself works through the window's KeyWatch.
    action->setShortcut(keyOf(item.id));
  }
  return menu;
}

QKeySequence QtWindow::keyOf(int id) const {
  // The first binding with the id is used; none gives an empty sequence, and the menu then shows
  // no key.
  for (const KeyBinding& k : desc_.keys) {
    if (k.id == id) {
      const Qt::KeyboardModifiers mods = (k.ctrl ? Qt::ControlModifier : Qt::NoModifier) |
                                         (k.shift ? Qt::ShiftModifier : Qt::NoModifier);
      return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(qtKey(k.key))));
    }
  }
  return {};
}

void QtWindow::menuCommand(int id) {
  if (desc_.handler) desc_.handler->onMenuCommand(id);
}

void QtWindow::show() {
  if (!canvas_) return;
  // A window the user minimised comes back.
  canvas_->setWindowState(canvas_->windowState() & ~Qt::WindowMinimized);
  canvas_->show();
  // The native window handle exists only once the widget has been shown, so the ExposeWatch is
  // installed here, once per window.
  if (isTopLevel() && !exposeWatch_ && canvas_->windowHandle()) {
    exposeWatch_ = std::make_unique<ExposeWatch>(*this);
    canvas_->windowHandle()->installEventFilter(exposeWatch_.get());
  }
  fitOuterSize();
}

bool QtWindow::isExposed() const {
  return canvas_ && canvas_->windowHandle() && canvas_->windowHandle()->isExposed();
}

void QtWindow::exposed() {
  invalidateAll();
  // Children are invalidated too, since the watch sits only on the top-level's native window.
  for (QtWindow* child : children_) child->invalidateAll();
}

void QtWindow::hide() {
  if (canvas_) canvas_->hide();
}

bool QtWindow::visible() const {
  return canvas_ && canvas_->isVisible();
}

void QtWindow::close() {
  if (canvas_) canvas_->close();
}

void QtWindow::activate() {
  if (!canvas_) return;
  canvas_->setWindowState(canvas_->windowState() & ~Qt::WindowMinimized);
  canvas_->raise();
  canvas_->activateWindow();
}

Rect QtWindow::clientRect() const {
  return canvas_ ? fromQt(canvas_->geometry()) : Rect{};
}

Rect QtWindow::outerRect() const {
  if (!canvas_) return {};
  return fromQt(isTopLevel() ? canvas_->frameGeometry() : canvas_->geometry());
}

void QtWindow::fitOuterSize() {
  if (!canvas_ || !isTopLevel()) return;
  // Outer size minus client size. E.g. a 400x300 window at zoom 1 whose frame adds 8 wide and 30
  // tall gets a 392x270 client area, so its outer size stays 400x300.
  const QSize frame = canvas_->frameGeometry().size() - canvas_->size();
  // Move and Show both call this, so the size is changed only when the frame differs from the one
  // already applied.
  if (frame == appliedFrame_) return;
  appliedFrame_ = frame;
  const Rect r = zoomed(desc_.rect, qtLook().zoom);
  canvas_->setFixedSize(r.w - frame.width(), r.h - frame.height());
  canvas_->move(r.x, r.y);
}

Button& QtWindow::addButton(std::string_view text, const Rect& rect, int id) {
  // keep registers the control for look changes and puts it in the tab order.
  return keep(std::make_unique<QtButton>(text, rect, id, canvas_, commandSink()));
}

CheckBox& QtWindow::addCheckBox(std::string_view text, const Rect& rect, int id) {
  return keep(std::make_unique<QtCheckBox>(text, rect, id, canvas_, commandSink()));
}

EditField& QtWindow::addEditField(const EditDesc& desc) {
  return keep(std::make_unique<QtEditField>(desc, canvas_));
}

ListBox& QtWindow::addListBox(const ListBoxDesc& desc) {
  return keep(std::make_unique<QtListBox>(desc, canvas_, commandSink()));
}

void QtWindow::orderTabs() {
  std::vector<Rect> rects;
  for (const TabStop& stop : tabStops_) rects.push_back(stop.rect);
  QWidget* previous = nullptr;
  // readingOrder gives indices into the stop list; each widget is chained after the previous one,
  // and a deleted widget is skipped so the chain continues past it.
  for (const std::size_t k : readingOrder(rects)) {
    QWidget* widget = tabStops_[k].widget.data();
    if (!widget) continue;
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

CommandSink QtWindow::commandSink() {
  // The lambda holds this; the controls that get it are owned by controls_ and end with the
  // window.
  return [this](int id, ControlEvent event) {
    if (desc_.handler) desc_.handler->onControl(id, event);
  };
}

}  // namespace kestravin::platform
