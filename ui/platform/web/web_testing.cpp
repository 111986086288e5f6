// The user's actions and the page's pixels on the web backend, for tests: clicks and typing
// go through the page's elements and their handlers, as the user's do.
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/platform/testing.h"
#include "ui/platform/web/web_controls.h"
#include "ui/platform/web/web_platform.h"
#include "ui/platform/web/web_window.h"

extern "C" {
// web_testing.js
void kwt_click(int handle);
int kwt_insert(int handle, const char* text, int length, int where, int paste);
void kwt_selectAll(int handle);
int kwt_fieldLook(int handle);
void kwt_fieldTitle(int handle, char* text, int length);
int kwt_chooseMenu(int handle, int id);
void kwt_pressKey(int handle, int code, int ctrl, int shift);
int kwt_copiedLength();
void kwt_shownPixels(int window, int x, int y, int w, int h, int* out);
void kwt_copiedRead(char* text, int length);
void kwt_select(int handle, int row);
int kwt_shownPixel(int window, int x, int y);
int kwt_inFront(int window);
void kwt_focus(int handle);
void kwt_typeCode(int handle, int code);
int kwt_hasFocus(int handle);
void kwt_pressTab(int window, int back);
int kwt_nameLength(int handle);
void kwt_nameRead(int handle, char* text, int length);
void kestravin_flush();
}

namespace kestravin::platform::testing {

namespace {

// The backend's own object behind an interface; anything else is a mistake of the caller.
template <typename Backend, typename Interface>
Backend& own(Interface& object) {
  // The cast yields null for an object of another backend; throwing turns a test that mixes
  // backends into an error at the call, rather than a crash later.
  auto* backend = dynamic_cast<Backend*>(&object);
  if (!backend) throw std::invalid_argument("not an object of the web backend");
  return *backend;
}

}  // namespace

void click(Button& button) {
  kwt_click(own<web::WebButton>(button).handle());
}

void click(CheckBox& box) {
  kwt_click(own<web::WebCheckBox>(box).handle());
}

// One character goes through the page's insert handler; the result is true when the field took it,
// and false when it refused it.
bool type(EditField& field, char c) {
  return kwt_insert(own<web::WebEditField>(field).handle(), &c, 1, 1, 0) != 0;
}

// Selecting all first lets the first inserted character replace the old text. Each later character
// goes in on its own, as typed, and the counts the page returns are summed: three characters of
// which one is refused give 2.
int typeOver(EditField& field, std::string_view text) {
  const int handle = own<web::WebEditField>(field).handle();
  kwt_selectAll(handle);
  int taken = 0;
  for (const char c : text) taken += kwt_insert(handle, &c, 1, 0, 0);
  return taken;
}

// The whole text goes in one call marked as a paste, so the paste path is taken instead of typing.
// The result is true when any of it was taken.
bool pasteOver(EditField& field, std::string_view text) {
  return kwt_insert(own<web::WebEditField>(field).handle(), text.data(),
                    static_cast<int>(text.size()), 2, 1) != 0;
}

// The page first gives the title's length, negative when it has no look to report; the title is
// then read into a buffer of exactly that length.
FieldLook fieldLook(EditField& field) {
  const int handle = own<web::WebEditField>(field).handle();
  const int length = kwt_fieldLook(handle);
  if (length < 0) return {};
  std::string title(static_cast<std::size_t>(length), '\0');
  kwt_fieldTitle(handle, title.data(), length);
  return {true, title};
}

// This backend has no message box to inspect, so this always returns nullopt.
std::optional<MessageBoxLook> lookAtMessageBox(Platform&, const std::string&) {
  return std::nullopt;
}

// The row is chosen through the page's list element, so the list's own handlers run as they would
// for a user.
void userSelect(ListBox& list, int row) {
  kwt_select(own<web::WebListBox>(list).handle(), row);
}

// Read from the backend's pixel surface in memory, not from the page.
Size drawnSize(const Buffer& buffer) {
  return own<const web::PixelSurface>(buffer).drawnSize();
}

Rgb pixel(const Buffer& buffer, Point at) {
  return own<const web::PixelSurface>(buffer).pixel(at);
}

// The page packs a pixel into one int, red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7;
// 0x102030 becomes {0x10, 0x20, 0x30}.
Rgb shownPixel(Window& window, Point at) {
  const int handle = own<web::WebWindow>(window).handle();
  kestravin_flush();  // what the next frame would show
  const int rgb = kwt_shownPixel(handle, at.x, at.y);
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

// A page's controls are HTML elements, whose pixels the page cannot read back: these are
// the pixels of the window's canvas alone.
std::vector<Rgb> shownPixels(Window& window, const Rect& rect) {
  // An empty or inverted rectangle returns nothing without asking the page.
  if (rect.w <= 0 || rect.h <= 0) return {};
  const int handle = own<web::WebWindow>(window).handle();
  kestravin_flush();  // what the next frame would show
  // The multiplication is done in size_t, so a large w times h cannot overflow int; the page
  // writes one packed int per pixel.
  std::vector<int> rgb(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
  kwt_shownPixels(handle, rect.x, rect.y, rect.w, rect.h, rgb.data());
  std::vector<Rgb> out;
  out.reserve(rgb.size());
  // Each int is unpacked as in shownPixel.
  for (const int c : rgb) {
    out.push_back({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                   static_cast<std::uint8_t>(c)});
  }
  return out;
}

std::vector<MenuItem> contextMenu(Window& window) {
  return own<web::WebWindow>(window).menuItems();
}

// True only when the page found and chose the entry with that id.
bool chooseMenuItem(Window& window, int id) {
  return kwt_chooseMenu(own<web::WebWindow>(window).handle(), id) != 0;
}

std::string menuKeyText(Window& window, int id) {
  return own<web::WebWindow>(window).keyTextOf(id);
}

// Going through unsigned char keeps bytes above 127 from turning into negative key codes.
void pressKey(Window& window, char key, bool ctrl, bool shift) {
  kwt_pressKey(own<web::WebWindow>(window).handle(), static_cast<unsigned char>(key), ctrl, shift);
}

namespace {

// Like own, but this accepts any PageControl, so focus and name queries work for every kind of
// control.
int handleOf(Control& control) {
  auto* page = dynamic_cast<web::PageControl*>(&control);
  if (!page) throw std::invalid_argument("not a control of the web backend");
  return page->handle();
}

}  // namespace

void typeCharacter(EditField& field, char32_t c) {
  kwt_typeCode(own<web::WebEditField>(field).handle(), static_cast<int>(c));
}

void giveFocus(Control& control) {
  kwt_focus(handleOf(control));
}

bool hasFocus(Control& control) {
  return kwt_hasFocus(handleOf(control)) != 0;
}

void pressTab(Window& window, bool back) {
  kwt_pressTab(own<web::WebWindow>(window).handle(), back);
}

// As with the clipboard, the length is asked first and the text is then read into a string of that
// size.
std::string accessibleName(Control& control) {
  const int handle = handleOf(control);
  std::string name(static_cast<std::size_t>(kwt_nameLength(handle)), '\0');
  kwt_nameRead(handle, name.data(), static_cast<int>(name.size()));
  return name;
}

// A page's windows are panels of the page: they have no boxes to minimise or maximise them.
void minimize(Window& window) {
  (void)window;
}

// A panel is never minimised, so this always returns false.
bool minimized(Window& window) {
  (void)window;
  return false;
}

// Processor time used so far, from std::clock, in seconds.
double processorSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Both conditions must hold: the window is shown with every parent shown, and the page reports its
// panel in front.
bool inFront(Window& window) {
  auto& web = own<web::WebWindow>(window);
  return web.visible() && kwt_inFront(web.handle()) != 0;
}

// Empty: the page's panels have no caption boxes.
CaptionBoxes captionBoxes(Window& window) {
  (void)window;
  return {};
}

std::string noteText() {
  return web::webLastNote();
}

// The text the page last copied, read with a length first and then its bytes.
std::string clipboardText() {
  std::string text(static_cast<std::size_t>(kwt_copiedLength()), '\0');
  kwt_copiedRead(text.data(), static_cast<int>(text.size()));
  return text;
}

// Nothing asks a page to end.
void prepareTerminationRequests() {}
// Does nothing, as prepareTerminationRequests does not.
void requestTermination() {}

}  // namespace kestravin::platform::testing
