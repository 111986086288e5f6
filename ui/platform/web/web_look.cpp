// The page's look: the zoom and palette the program chooses, and the screen's pixel ratio
// with the scale the windows are fitted to the browser by, which together give the scale
// every picture is drawn at.
#include <emscripten.h>

#include "ui/platform/web/pixel_surface.h"
#include "ui/platform/web/web_host.h"
#include "ui/platform/web/web_platform.h"
#include "ui/platform/web/web_window.h"

namespace kestravin::platform::web {

namespace {

// Text drawn by the browser in the page's font at the cell height asked for, so zoomed text
// and text on screens of more than one pixel to a CSS pixel is as sharp as the page's own.
void browserTextMask(std::string_view text, int cellHeight, std::vector<std::uint8_t>& mask,
                     int& width, int& height) {
  const int maxWidth = static_cast<int>(text.size()) * cellHeight + 2 * cellHeight;
  const int maxHeight = cellHeight + cellHeight / 2;
  mask.assign(static_cast<std::size_t>(maxWidth) * maxHeight, 0);
  height = 0;
  width = kw_textMask(text.data(), static_cast<int>(text.size()), cellHeight, mask.data(), maxWidth,
                      maxHeight, &height);
}

}  // namespace

void WebPlatform::startLook() {
  PixelSurface::setTextMaskMaker(&browserTextMask);
  applyLook(look_);
}

void WebPlatform::setLook(const Look& look) {
  look_ = look;
  applyLook(look);
}

void WebPlatform::applyLook(const Look& look) {
  kw_pageLook(look.zoom, look.highContrast ? 1 : 0);
  const double ratio = kw_pixelRatio();
  PixelSurface::setLook(look, look.zoom * (ratio > 0 ? ratio : 1.0));
  for (const auto& [handle, window] : windows_) window->followLook();
}

}  // namespace kestravin::platform::web

extern "C" {

/// The screen's pixel ratio changed (the browser's own zoom, another screen) or the windows'
/// fit to the browser did: the pictures are drawn anew at the new scale.
EMSCRIPTEN_KEEPALIVE void kestravin_pixelRatioChanged() {
  if (auto* page = kestravin::platform::web::WebPlatform::current()) page->setLook(page->look());
}

}  // extern "C"
