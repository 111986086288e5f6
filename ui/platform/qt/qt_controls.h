#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "ui/platform/platform.h"
#include "ui/platform/qt/qt_convert.h"
#include "ui/platform/qt/qt_surface.h"

namespace kestravin::platform {

/// Where a control reports what the user did: its id and the event.
using CommandSink = std::function<void(int id, ControlEvent event)>;

/// A control that takes its place, font and colours from the look.
class LookFollower {
 public:
  virtual ~LookFollower() = default;
  /// Places the control at its rectangle zoomed, in its font zoomed, in the look's colours.
  virtual void followLook() = 0;
};

/// The colours of a control's widget in `look`: `normal` itself, or in high contrast light
/// text on black.
QPalette lookPalette(const QPalette& normal, const Look& look);

/// What every control does through its widget. The widget belongs to the window it sits in;
/// once the window has deleted it, the control does nothing.
template <typename Base>
class QtControl : public Base, public LookFollower {
 public:
  QtControl(QWidget* widget, const Rect& rect) : widget_(widget), rect_(rect) {
    normal_ = widget->palette();
    followLook();
  }
  void setFont(const Font& font) override {
    font_ = static_cast<const QtFont*>(&font);
    if (widget_) widget_->setFont(font_->font());
  }
  /// In the program's pixels, as it placed the control.
  Rect geometry() const override { return widget_ ? rect_ : Rect{}; }
  void followLook() override {
    if (!widget_) return;
    const Look& look = qtLook();
    widget_->setGeometry(toQt(zoomed(rect_, look.zoom)));
    if (font_) widget_->setFont(font_->at(look.zoom));
    widget_->setPalette(lookPalette(normal_, look));
  }
  void setAccessibleName(std::string_view name) override {
    if (widget_) widget_->setAccessibleName(toQt(name));
  }
  /// The control's widget; null once its window has deleted it.
  QWidget* widget() const { return widget_.data(); }

 protected:
  /// Sets the colours the control has outside high contrast.
  void setNormalPalette(const QPalette& palette) {
    normal_ = palette;
    followLook();
  }

  QPointer<QWidget> widget_;

 private:
  Rect rect_;
  const QtFont* font_ = nullptr;
  QPalette normal_;
};

/// A push button that reports its clicks.
class QtButton : public QtControl<Button> {
 public:
  QtButton(std::string_view text, const Rect& rect, int id, QWidget* parent,
           const CommandSink& sink);
  QPushButton* button() const { return static_cast<QPushButton*>(widget_.data()); }
  std::string text() const override;
};

/// A check box, blue text, that reports its clicks.
class QtCheckBox : public QtControl<CheckBox> {
 public:
  QtCheckBox(std::string_view text, const Rect& rect, int id, QWidget* parent,
             const CommandSink& sink);
  QCheckBox* box() const { return static_cast<QCheckBox*>(widget_.data()); }
  std::string text() const override;
  bool checked() const override;
};

/// A line edit without text margins; what the user types or pastes follows fieldKeeps.
class QtEditField : public QtControl<EditField> {
 public:
  QtEditField(const EditDesc& desc, QWidget* parent);
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget_.data()); }
  std::string text() const override;
  /// Whether the field, left by the user, ends its text in an ellipsis: it is wider than the
  /// field.
  bool markedCut() const;
  /// The whole text, which hovering over the field shows when the text is wider than it; ""
  /// when the field shows it whole.
  std::string hoverText() const;
  void setText(std::string_view text) override;
};

/// A single-selection list that reports the user's selection changes and
/// draws tab-separated parts of its rows at the given tab stops.
class QtListBox : public QtControl<ListBox> {
 public:
  QtListBox(const ListBoxDesc& desc, QWidget* parent, const CommandSink& sink);
  QListWidget* list() const { return static_cast<QListWidget*>(widget_.data()); }
  void followLook() override;

  std::string text() const override { return {}; }
  void setRows(std::size_t count, const RowSource& source) override;
  void addRow(std::string_view text) override;
  void clear() override;
  int rowCount() const override { return widget_ ? list()->count() : 0; }
  std::string rowText(int index) const override;
  void setRowData(int index, std::int32_t data) override;
  std::int32_t rowData(int index) const override;
  int selectedRow() const override;
  void selectRow(int index) override;
};

}  // namespace kestravin::platform
