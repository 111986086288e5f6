#include "ui/platform/qt/qt_controls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QValidator>
#include <algorithm>

#include "ui/platform/field_rule.h"
#include "ui/platform/qt/qt_platform.h"

namespace kestravin::platform {

namespace {

// Keeps of what the user types or pastes into a field what fieldKeeps keeps. Text the
// program sets is not checked.
class FieldValidator : public QValidator {
 public:
  FieldValidator(QLineEdit* edit, const EditDesc& desc) : QValidator(edit), fieldDesc_(desc) {
    // While a change is validated the field still holds the text before it.
    QObject::connect(edit, &QLineEdit::textChanged, this,
                     [this](const QString& text) { accepted_ = text; });
  }

  State validate(QString& input, int& pos) const override {
    const QString& old = accepted_;
    // What the user put in lies between the unchanged start and the unchanged end.
    qsizetype head = 0;
    while (head < old.size() && head < input.size() && old[head] == input[head]) ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < input.size() - head &&
           old[old.size() - 1 - tail] == input[input.size() - 1 - tail]) {
      ++tail;
    }
    const qsizetype added = input.size() - head - tail;
    const QString typed = input.mid(head, added);
    // The program's texts are single bytes: a character beyond Latin-1 is refused, named in a
    // note beside the field.
    std::u32string wide;
    for (const char32_t c : typed.toStdU32String()) {
      if (c > 0xFF) wide += c;
    }
    if (!wide.empty()) {
      if (auto* edit = qobject_cast<QLineEdit*>(parent())) {
        const std::string note = refusedCharactersNote(wide);
        qtNoteShown(note);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), toQt(note), edit);
      }
      return Invalid;
    }
    const QByteArray inserted = typed.toLatin1();
    const QByteArray text = old.toLatin1();
    const int keep = fieldKeeps(fieldDesc_, std::string_view(text.constData(), text.size()),
                                static_cast<std::size_t>(head),
                                static_cast<std::size_t>(old.size() - head - tail),
                                std::string_view(inserted.constData(), inserted.size()));
    if (keep < 0) return Invalid;
    if (keep < added) {
      input.remove(head + keep, added - keep);
      pos = static_cast<int>(head + keep);
    }
    return Acceptable;
  }

 private:
  EditDesc fieldDesc_;
  QString accepted_;
};

// A line edit that, once left, ends a text wider than itself in an ellipsis, and shows the
// whole text on hover and when it gets the focus: no value reads as another.
class FieldEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

  /// Whether the text is wider than the room the field shows it in.
  bool cut() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // QLineEdit keeps two pixels free on either side of its contents.
    const int room =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() - 4;
    return fontMetrics().horizontalAdvance(text()) > room;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLineEdit::paintEvent(event);
    if (hasFocus() || !cut()) return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QString mark(QChar(0x2026));
    QRect box = inner;
    box.setLeft(inner.right() - fontMetrics().horizontalAdvance(mark) - 2);
    QPainter painter(this);
    painter.fillRect(box, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(box, Qt::AlignCenter, mark);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      setToolTip(cut() ? text() : QString());
      if (!cut()) return true;
    }
    return QLineEdit::event(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (cut()) QToolTip::showText(mapToGlobal(QPoint(0, height())), text(), this);
  }
};

// A field the user leaves shows its text from the start again, as text set by the program.
class ShowStartOnLeave : public QObject {
 public:
  explicit ShowStartOnLeave(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A field being destroyed loses the focus too, when it is no line edit any more.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusOut && edit) edit->setCursorPosition(0);
    return QObject::eventFilter(watched, event);
  }
};

// Draws a row's tab-separated parts as tab stops expand them: each part at the first stop
// that leaves at least a space after the text before it. Past the last given stop, stops
// follow at the last interval.
class TabDelegate : public QStyledItemDelegate {
 public:
  TabDelegate(QListWidget* list, std::vector<int> stops)
      : QStyledItemDelegate(list), list_(list), stops_(std::move(stops)) {}
  /// The stops are the program's pixels, drawn zoomed.
  void setZoom(double zoom) { zoom_ = zoom; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    list_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, list_);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    const QFontMetrics metrics(opt.font);
    const int origin = list_->viewport()->x();  // stops count from the list's left edge
    const QStringList parts = text.split(QLatin1Char('\t'));
    int x = opt.rect.left() + 2;
    for (qsizetype k = 0; k < parts.size(); ++k) {
      if (k > 0)
        x = nextStop(x + metrics.horizontalAdvance(parts[k - 1]) +
                     metrics.horizontalAdvance(QLatin1Char(' ')) + origin) -
            origin;
      QRect r(x, opt.rect.top(), std::max(opt.rect.right() - x, 0), opt.rect.height());
      painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, parts[k]);
    }
    painter->restore();
  }

 private:
  // The first stop at or after `x`, both from the list's left edge.
  int nextStop(int x) const {
    for (int stop : stops_) {
      if (zoomed(stop, zoom_) >= x) return zoomed(stop, zoom_);
    }
    const int last = zoomed(stops_.back(), zoom_);
    const int before = stops_.size() > 1 ? zoomed(stops_[stops_.size() - 2], zoom_) : 0;
    const int step = std::max(last - before, 1);
    return last + (x - last + step - 1) / step * step;
  }

  QListWidget* list_;
  std::vector<int> stops_;
  double zoom_ = 1.0;
};

}  // namespace

QPalette lookPalette(const QPalette& normal, const Look& look) {
  if (!look.highContrast) return normal;
  // Light text on black everywhere; the selection is the program's blue, made light, under
  // black text.
  const QColor text(255, 255, 255);
  const QColor black(0, 0, 0);
  QPalette p = normal;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Window, black);
    p.setColor(group, QPalette::Base, black);
    p.setColor(group, QPalette::AlternateBase, black);
    p.setColor(group, QPalette::Button, black);
    p.setColor(group, QPalette::Light, text);
    p.setColor(group, QPalette::Midlight, text);
    p.setColor(group, QPalette::Mid, text);
    p.setColor(group, QPalette::Dark, text);
    p.setColor(group, QPalette::Highlight, toQt(shownColor(kBlue, look)));
    p.setColor(group, QPalette::HighlightedText, black);
  }
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 200, 200));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(200, 200, 200));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(200, 200, 200));
  return p;
}

QtButton::QtButton(std::string_view text, const Rect& rect, int id, QWidget* parent,
                   const CommandSink& sink)
    : QtControl(new QPushButton(toQt(text), parent), rect) {
  button()->setAutoDefault(false);
  QObject::connect(button(), &QPushButton::clicked,
                   [sink, id] { sink(id, ControlEvent::kClicked); });
  button()->show();
}

std::string QtButton::text() const {
  return widget_ ? fromQt(button()->text()) : std::string();
}

QtCheckBox::QtCheckBox(std::string_view text, const Rect& rect, int id, QWidget* parent,
                       const CommandSink& sink)
    : QtControl(new QCheckBox(toQt(text), parent), rect) {
  QPalette palette = box()->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  setNormalPalette(palette);
  QObject::connect(box(), &QCheckBox::clicked, [sink, id] { sink(id, ControlEvent::kClicked); });
  box()->show();
}

std::string QtCheckBox::text() const {
  return widget_ ? fromQt(box()->text()) : std::string();
}

bool QtCheckBox::checked() const {
  return widget_ && box()->isChecked();
}

QtEditField::QtEditField(const EditDesc& desc, QWidget* parent)
    : QtControl(new FieldEdit(parent), desc.rect) {
  edit()->setTextMargins(0, 0, 0, 0);
  edit()->setValidator(new FieldValidator(edit(), desc));
  new ShowStartOnLeave(edit());
  edit()->show();
}

std::string QtEditField::text() const {
  return widget_ ? fromQt(edit()->text()) : std::string();
}

bool QtEditField::markedCut() const {
  auto* field = static_cast<FieldEdit*>(edit());
  return field && !field->hasFocus() && field->cut();
}

std::string QtEditField::hoverText() const {
  auto* field = static_cast<FieldEdit*>(edit());
  return field && field->cut() ? fromQt(field->text()) : std::string();
}

void QtEditField::setText(std::string_view text) {
  if (!widget_) return;
  edit()->setText(toQt(text));
  edit()->setCursorPosition(0);  // a text longer than the field shows its start
}

QtListBox::QtListBox(const ListBoxDesc& desc, QWidget* parent, const CommandSink& sink)
    : QtControl(new QListWidget(parent), desc.rect) {
  list()->setSelectionMode(QAbstractItemView::SingleSelection);
  list()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list()->setUniformItemSizes(true);
  if (!desc.tabStops.empty()) list()->setItemDelegate(new TabDelegate(list(), desc.tabStops));
  const int id = desc.id;
  QObject::connect(list(), &QListWidget::itemSelectionChanged,
                   [sink, id] { sink(id, ControlEvent::kSelectionChanged); });
  list()->show();
  followLook();
}

void QtListBox::followLook() {
  QtControl::followLook();
  if (!widget_) return;
  if (auto* tabs = dynamic_cast<TabDelegate*>(list()->itemDelegate())) tabs->setZoom(qtLook().zoom);
  list()->doItemsLayout();  // rows as high as the font now is
}

void QtListBox::setRows(std::size_t count, const RowSource& source) {
  if (!widget_) return;
  QSignalBlocker quiet(list());
  list()->clear();
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    text.clear();
    const std::int32_t data = source(k, text);
    auto* item = new QListWidgetItem(toQt(text));
    item->setData(Qt::UserRole, data);
    list()->addItem(item);
  }
}

void QtListBox::addRow(std::string_view text) {
  if (!widget_) return;
  QSignalBlocker quiet(list());
  list()->addItem(toQt(text));
}

void QtListBox::clear() {
  if (!widget_) return;
  QSignalBlocker quiet(list());
  list()->clear();
}

std::string QtListBox::rowText(int index) const {
  const QListWidgetItem* item = widget_ ? list()->item(index) : nullptr;
  return item ? fromQt(item->text()) : std::string();
}

void QtListBox::setRowData(int index, std::int32_t data) {
  if (QListWidgetItem* item = widget_ ? list()->item(index) : nullptr) {
    item->setData(Qt::UserRole, data);
  }
}

std::int32_t QtListBox::rowData(int index) const {
  const QListWidgetItem* item = widget_ ? list()->item(index) : nullptr;
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

int QtListBox::selectedRow() const {
  if (!widget_) return -1;
  const auto selected = list()->selectedItems();
  return selected.isEmpty() ? -1 : list()->row(selected.front());
}

void QtListBox::selectRow(int index) {
  if (!widget_) return;
  QSignalBlocker quiet(list());
  list()->setCurrentRow(index);
}

}  // namespace kestravin::platform
