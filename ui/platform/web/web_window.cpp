/*
 * Shows each window as a panel of the page. A window gets a handle from WebPlatform, then builds
 * its panel and canvas through the kw_ calls. invalidate records rectangles and asks for a pass.
 * In the pass, runPaintCycle erases them to black and lets the handler draw. Drawing reports
 * changed rectangles to the WindowSurface, which merges them and asks for a frame. At the frame,
 * pushPixels sends the merged part to the canvas. Parents and children point both ways, and both
 * links are cleared when either is destroyed. Controls are owned by their window, and Tab order is
 * recomputed after each add.
 */
#include "ui/platform/web/web_window.h"

#include <algorithm>
#include <string>

#include "ui/platform/reading_order.h"
#include "ui/platform/web/web_controls.h"
#include "ui/platform/web/web_host.h"
#include "ui/platform/web/web_platform.h"

namespace kestravin::platform::web {

namespace {

// Gives the bounding box of both rectangles, and an empty a yields b. {0,0,10,10} with {20,5,5,5}
// gives {0,0,25,15}.
Rect unite(const Rect& a, const Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w);
  const int bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

}  // namespace

// Returning and resetting together means each change is pushed to the canvas only once.
Rect WindowSurface::takeChanged() {
  const Rect r = changed_;
  changed_ = {};
  return r;
}

void WindowSurface::changed(const Rect& rect) {
  // A frame is asked for only when the changed area goes from empty to non-empty; later changes
  // before that frame join the union.
  if (changed_.w <= 0) platform_.requestFrame();
  changed_ = unite(changed_, rect);
}

// Members start in declaration order. desc_ is set before surface_ is sized from clientArea, and
// handle_ is set before kw_windowCreate uses it. Child windows start shown; top-level ones stay
// hidden until show.
WebWindow::WebWindow(WebPlatform& platform, const WindowDesc& desc, WebWindow* parent)
    : platform_(platform),
      desc_(desc),
      parent_(parent),
      handle_(platform.addWindow(*this)),
      surface_({clientArea().w, clientArea().h}, platform),
      shown_(!isTopLevel()) {
  const Rect outer = desc_.rect;
  const Rect client = clientArea();
  const int outerBox[] = {outer.x, outer.y, outer.w, outer.h};
  const int clientBox[] = {client.x, client.y, client.w, client.h};
  // The main window maps to 0, a caption-only window to 1, and any other kind to 2.
  const int kind = desc_.kind == WindowKind::kMain          ? 0
                   : desc_.kind == WindowKind::kCaptionOnly ? 1
                                                            : 2;
  kw_windowCreate(handle_, parent_ ? parent_->handle_ : 0, kind, desc_.className.data(),
                  static_cast<int>(desc_.className.size()), desc_.title.data(),
                  static_cast<int>(desc_.title.size()), outerBox, clientBox);
  if (parent_) parent_->children_.push_back(this);
  kw_windowCanvas(handle_, surface_.drawnSize().w, surface_.drawnSize().h, PixelSurface::scale());
  // Only top-level windows bind keys. Each binding is flattened into four ints (key, ctrl, shift,
  // id), and the count passed is of bindings, not ints.
  if (isTopLevel() && !desc_.keys.empty()) {
    std::vector<int> keys;
    for (const KeyBinding& k : desc_.keys) {
      keys.insert(keys.end(), {static_cast<unsigned char>(k.key), k.ctrl, k.shift, k.id});
    }
    kw_windowKeys(handle_, keys.data(), static_cast<int>(desc_.keys.size()));
  }
}

// Controls go first, while the panel and handle still exist. Children lose their parent pointer,
// so none of them reaches this window after it is gone.
WebWindow::~WebWindow() {
  controls_.clear();
  if (parent_) std::erase(parent_->children_, this);
  for (WebWindow* child : children_) child->parent_ = nullptr;
  kw_windowRemove(handle_);
  platform_.removeWindow(handle_);
}

// A top-level window of 200 x 100 gives {1, 22, 198, 77}. A child at {10, 10, 50, 40} gives {11,
// 11, 48, 38}, in its parent's client coordinates.
Rect WebWindow::clientArea() const {
  const Rect& r = desc_.rect;
  if (!isTopLevel()) return {r.x + kBorder, r.y + kBorder, r.w - 2 * kBorder, r.h - 2 * kBorder};
  return {kBorder, kCaption, r.w - 2 * kBorder, r.h - kCaption - kBorder};
}

// A top-level window's client area is offset from its outer corner, so the outer position is
// added. A child's client area is already in its parent's coordinates.
Rect WebWindow::clientRect() const {
  const Rect client = clientArea();
  if (!isTopLevel()) return client;
  return {desc_.rect.x + client.x, desc_.rect.y + client.y, client.w, client.h};
}

void WebWindow::command(int id, ControlEvent event) {
  if (desc_.handler) desc_.handler->onControl(id, event);
}

std::vector<MenuItem> WebWindow::menuItems() const {
  return desc_.handler ? desc_.handler->contextMenu() : std::vector<MenuItem>{};
}

// With no entries, the request climbs the parent chain; when no window up the chain has entries,
// nothing is shown.
void WebWindow::openMenu(int pageX, int pageY) {
  const std::vector<MenuItem> items = menuItems();
  if (items.empty()) {
    if (parent_) parent_->openMenu(pageX, pageY);
    return;
  }
  // Each entry is one tab-separated line of id, flags, text and key text. The flags are 1 for
  // enabled, 2 for checkable and 4 for checked, so an enabled, checked entry gives 5.
  std::string lines;
  for (const MenuItem& item : items) {
    const int flags = (item.enabled ? 1 : 0) | (item.checkable ? 2 : 0) | (item.checked ? 4 : 0);
    lines += std::to_string(item.id) + '\t' + std::to_string(flags) + '\t' + item.text + '\t' +
             keyTextOf(item.id) + '\n';
  }
  kw_showMenu(handle_, lines.data(), static_cast<int>(lines.size()), pageX, pageY);
}

void WebWindow::announce(std::string_view text) {
  kw_windowAnnounce(handle_, text.data(), static_cast<int>(text.size()));
}

void WebWindow::menuCommand(int id) {
  if (desc_.handler) desc_.handler->onMenuCommand(id);
}

std::string WebWindow::keyTextOf(int id) const {
  for (const KeyBinding& k : desc_.keys) {
    if (k.id == id) return keyText(k);
  }
  return {};
}

void WebWindow::copyFrom(const Buffer& from, const Rect& part, Point to) {
  surface_.blit(static_cast<const PixelSurface&>(from), part, to);
}

// Rectangles collect until the next pass paints them; nothing is drawn here.
void WebWindow::invalidate(const Rect& rect) {
  invalid_.push_back(rect);
  platform_.requestPass();
}

// Covers the whole surface and, recursively, every child.
void WebWindow::invalidateAll() {
  invalidate({0, 0, surface_.size().w, surface_.size().h});
  for (WebWindow* child : children_) child->invalidateAll();
}

void WebWindow::followLook() {
  // The surface has been made anew at the new scale: the canvas holds as many pixels, and
  // everything is painted again.
  kw_windowCanvas(handle_, surface_.drawnSize().w, surface_.drawnSize().h, PixelSurface::scale());
  invalid_.push_back({0, 0, surface_.size().w, surface_.size().h});
  platform_.requestPass();
}

// invalid_ is moved out before the handler runs, so invalidations made during onPaint start a
// fresh list for the next pass. The clear leaves the moved-from vector empty.
bool WebWindow::runPaintCycle() {
  if (invalid_.empty()) return false;
  const std::vector<Rect> erase = std::move(invalid_);
  invalid_.clear();
  for (const Rect& r : erase) surface_.fillBlack(r);
  if (desc_.handler) desc_.handler->onPaint(surface_);
  return true;
}

// Nothing is sent when nothing changed. Otherwise the whole pixel buffer goes with its drawn size
// and the changed rectangle.
void WebWindow::pushPixels() {
  const Rect r = surface_.takeChanged();
  if (r.w <= 0 || r.h <= 0) return;
  kw_windowPut(handle_, surface_.pixels(), surface_.drawnSize().w, surface_.drawnSize().h, r.x, r.y,
               r.w, r.h);
}

// The earlier visibility is captured first, so a repaint follows only the change from hidden to
// visible. A child shown under a hidden parent is not painted.
void WebWindow::show() {
  const bool was = visible();
  shown_ = true;
  // 2: the window has a context menu, which a touch screen opens with a button too.
  kw_windowShow(handle_, desc_.handler && !desc_.handler->contextMenu().empty() ? 3 : 1);
  // Shown (again), a window is painted anew with everything in it, as an uncovered one is.
  if (!was && visible()) invalidateAll();
  if (isTopLevel()) kw_windowRaise(handle_);
}

// Children keep their own shown_ flags and become invisible only through visible().
void WebWindow::hide() {
  shown_ = false;
  kw_windowShow(handle_, 0);
}

// Visible only when this window and every ancestor are shown.
bool WebWindow::visible() const {
  return shown_ && (!parent_ || parent_->visible());
}

// The handler's onDestroy runs before the window is hidden; the object itself stays alive.
void WebWindow::close() {
  // Only the main window has a close box; the others cannot be closed.
  if (desc_.kind != WindowKind::kMain) return;
  if (desc_.handler) desc_.handler->onDestroy();
  hide();
}

void WebWindow::activate() {
  if (isTopLevel() && visible()) kw_windowRaise(handle_);
}

// Rectangles are taken in the order the controls were added, and readingOrder returns indices into
// that list. Only PageControls have handles to order.
void WebWindow::orderControls() {
  std::vector<Rect> rects;
  for (const auto& control : controls_) rects.push_back(control->geometry());
  std::vector<int> handles;
  for (const std::size_t k : readingOrder(rects)) {
    if (const auto* page = dynamic_cast<const PageControl*>(controls_[k].get()))
      handles.push_back(page->handle());
  }
  kw_controlsOrder(handle_, handles.data(), static_cast<int>(handles.size()));
}

// keep stores the control and recomputes the Tab order; the reference stays valid because the
// window owns the control.
Button& WebWindow::addButton(std::string_view text, const Rect& rect, int id) {
  return keep(std::make_unique<WebButton>(*this, text, rect, id));
}

CheckBox& WebWindow::addCheckBox(std::string_view text, const Rect& rect, int id) {
  return keep(std::make_unique<WebCheckBox>(*this, text, rect, id));
}

EditField& WebWindow::addEditField(const EditDesc& desc) {
  return keep(std::make_unique<WebEditField>(*this, desc));
}

ListBox& WebWindow::addListBox(const ListBoxDesc& desc) {
  return keep(std::make_unique<WebListBox>(*this, desc));
}

}  // namespace kestravin::platform::web
