#include "ui/platform/qt/qt_focus_mark.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace kestravin::platform {

namespace {

// The frame: four bars around the control, see-through inside and to the mouse.
class Frame : public QWidget {
 public:
  explicit Frame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int w = width(), h = height(), k = FocusMark::kWidth;
    const QColor color = FocusMark::color();
    painter.fillRect(0, 0, w, k, color);
    painter.fillRect(0, h - k, w, k, color);
    painter.fillRect(0, k, k, h - 2 * k, color);
    painter.fillRect(w - k, k, k, h - 2 * k, color);
  }
};

}  // namespace

FocusMark::FocusMark() {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

FocusMark::~FocusMark() {
  delete frame_.data();
}

QColor FocusMark::color() {
  return QColor(255, 216, 0);
}

void FocusMark::follow(QWidget* now) {
  delete frame_.data();
  // Controls only: a window, or a menu, that has the focus itself is not framed.
  if (!now || now->isWindow() || !now->parentWidget()) return;
  auto* frame = new Frame(now->parentWidget());
  frame->setGeometry(now->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
  frame->raise();
  frame->show();
  frame_ = frame;
}

}  // namespace kestravin::platform
