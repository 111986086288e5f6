#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kestravin::platform {

/// A yellow frame two pixels wide around the control that has the keyboard focus, clear on
/// the program's black windows whatever the style's own focus mark looks like. It follows the
/// application's focus for as long as it lives.
class FocusMark : public QObject {
 public:
  FocusMark();
  ~FocusMark() override;
  /// The frame's colour and width, for the tests.
  static QColor color();
  static constexpr int kWidth = 2;

 private:
  void follow(QWidget* now);
  QPointer<QWidget> frame_;
};

}  // namespace kestravin::platform
