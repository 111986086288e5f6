#include "ui/platform/qt/qt_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>

#include "ui/platform/qt/qt_convert.h"
#include "ui/platform/qt/qt_focus_mark.h"
#include "ui/platform/qt/qt_surface.h"
#include "ui/platform/qt/qt_window.h"

namespace kestravin::platform {

namespace {

// A modal box with the text and the buttons; true when OK was chosen. However long the text,
// the box stays within the screen: the text scrolls and the buttons stay in view.
bool showMessage(const std::string& text, const std::string& caption,
                 QDialogButtonBox::StandardButtons buttons) {
  QDialog box;
  box.setWindowTitle(toQt(caption));
  auto* label = new QLabel(toQt(text));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setMargin(8);
  auto* scroll = new QScrollArea;
  scroll->setWidget(label);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* row = new QDialogButtonBox(buttons);
  QObject::connect(row, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(row, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(scroll, 1);
  layout->addWidget(row);
  // As tall as the text needs, up to the screen's free height less the frame's.
  const QRect screen = QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 800, 600);
  const int width = std::min(460, screen.width() - 40);
  label->setFixedWidth(width - 2 * layout->contentsMargins().left());
  const int textHeight = label->heightForWidth(label->width());
  const int rest = row->sizeHint().height() + 3 * layout->contentsMargins().top() + 60;
  box.resize(width, std::min(textHeight + rest, screen.height() - 40));
  label->setMinimumWidth(0);
  label->setMaximumWidth(QWIDGETSIZE_MAX);
  return box.exec() == QDialog::Accepted;
}

// The write end of the pipe that wakes the event loop when a termination signal arrives.
volatile std::sig_atomic_t gTerminationFd = -1;

// Only async-signal-safe calls here: one write into the pipe.
extern "C" void noteTermination(int) {
  const int saved = errno;
  const char byte = 1;
  if (gTerminationFd >= 0) (void)!write(gTerminationFd, &byte, 1);
  errno = saved;
}

std::string& lastNote() {
  static std::string note;
  return note;
}

// The toolkit's own style, with the parts it sizes itself (scroll bars, check boxes' boxes)
// zoomed with the look.
class ZoomStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_ScrollBarExtent:
      case PM_ScrollBarSliderMin:
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
        return zoomed(base, qtLook().zoom);
      default:
        return base;
    }
  }
};

class QtPlatform : public Platform {
 public:
  QtPlatform(int& argc, char** argv) : app_(argc, argv) {
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new ZoomStyle);
    dispatcher_ = QAbstractEventDispatcher::instance();
    // Its timeout is an event: a processEvents waiting for one wakes.
    wakeTimer_.setSingleShot(true);
    wakeTimer_.setTimerType(Qt::PreciseTimer);
  }
  ~QtPlatform() override {
    if (!termination_) return;
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
    gTerminationFd = -1;
    termination_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
  }

  bool registerClass(const std::string& name) override {
    classes_.insert(name);
    return true;
  }

  std::unique_ptr<Window> createWindow(const WindowDesc& desc) override {
    if (!classes_.count(desc.className)) return nullptr;
    QtWindow* parent = nullptr;
    if (desc.kind == WindowKind::kChild) {
      if (!desc.parent) return nullptr;
      parent = static_cast<QtWindow*>(desc.parent);
    }
    auto window = std::make_unique<QtWindow>(desc, parent);
    if (parent) parent->adopt(window.get());
    return window;
  }

  void setLook(const Look& look) override {
    setQtLook(look);
    for (ImageSurface* surface : ImageSurface::all()) surface->rezoom(look.zoom);
    for (QtWindow* window : QtWindow::all()) window->applyLook();
  }

  Look look() const override { return qtLook(); }

  std::unique_ptr<Buffer> createBuffer(Size size) override {
    return std::make_unique<ImageSurface>(size);
  }

  std::unique_ptr<Font> createFont(const FontDesc& desc) override {
    return std::make_unique<QtFont>(desc);
  }

  void messageBox(const std::string& text, const std::string& caption) override {
    showMessage(text, caption, QDialogButtonBox::Ok);
  }

  void askOkCancel(const std::string& text, const std::string& caption,
                   std::function<void(bool ok)> answer) override {
    answer(showMessage(text, caption, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
  }

  void askOpenFileName(const FileDialogDesc& request,
                       std::function<void(std::optional<std::string>)> answer) override {
    QWidget* owner =
        request.owner ? static_cast<QtWindow*>(request.owner)->canvasWidget() : nullptr;
    const QString file = QFileDialog::getOpenFileName(
        owner, toQt(request.title), QString(),
        toQt(request.typeName) + QStringLiteral(" (*.") + toQt(request.extension) +
            QStringLiteral(");;") + QStringLiteral("All files (*)"));
    answer(file.isEmpty() ? std::nullopt
                          : std::optional<std::string>(QFile::encodeName(file).toStdString()));
  }

  std::optional<std::string> askSaveFileName(const FileDialogDesc& request) override {
    QWidget* owner =
        request.owner ? static_cast<QtWindow*>(request.owner)->canvasWidget() : nullptr;
    QFileDialog dialog(owner, toQt(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(toQt(request.typeName) + QStringLiteral(" (*.") + toQt(request.extension) +
                         QStringLiteral(")"));
    dialog.setDefaultSuffix(toQt(request.extension));
    dialog.selectFile(toQt(request.fileName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFile::encodeName(files.front()).toStdString();
  }

  void copyText(std::string_view text) override {
    QGuiApplication::clipboard()->setText(toQt(text));
  }

  // A termination signal writes into a pipe whose read end the event loop watches; the loop
  // then closes the window, so that everything shuts down as when the user closes it.
  void closeOnTermination(Window& window) override {
    target_ = static_cast<QtWindow&>(window).canvasWidget();
    if (termination_) return;
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    termination_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(termination_.get(), &QSocketNotifier::activated, [this] {
      char bytes[64];
      while (read(pipe_[0], bytes, sizeof bytes) > 0) {
      }
      if (target_) target_->close();
    });
    gTerminationFd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal ignored from the start (SIGINT of a program a shell starts in the background)
    // stays ignored.
    sigaction(SIGTERM, nullptr, &oldTerm_);
    sigaction(SIGINT, nullptr, &oldInt_);
    if (oldTerm_.sa_handler != SIG_IGN) sigaction(SIGTERM, &action, nullptr);
    if (oldInt_.sa_handler != SIG_IGN) sigaction(SIGINT, &action, nullptr);
  }

  // Once quit has been asked for, events are still handled (a program made afterwards in the
  // same process, as the tests make them, gets its events), but never waited for.
  bool processEvents(bool wait) override {
    QCoreApplication::processEvents(wait && !quit_ ? QEventLoop::WaitForMoreEvents
                                                   : QEventLoop::AllEvents);
    return quit_;
  }

  void postQuit() override {
    quit_ = true;
    wake();
  }

  void wake() override {
    if (dispatcher_) dispatcher_->wakeUp();
  }

  void yield() override { std::this_thread::yield(); }

  void wakeAt(std::chrono::steady_clock::time_point when) override {
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    wakeTimer_.start(static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 1 << 30)));
  }

  void showNote(Window& by, const std::string& text) override {
    lastNote() = text;
    QWidget* widget = static_cast<QtWindow&>(by).canvasWidget();
    if (!widget) return;
    if (!note_) {
      // A label of its own in the colours of a tip, whatever palette the windows have.
      note_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
      note_->setAttribute(Qt::WA_ShowWithoutActivating);
      QPalette palette = note_->palette();
      palette.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
      palette.setColor(QPalette::WindowText, Qt::black);
      note_->setPalette(palette);
      note_->setAutoFillBackground(true);
      note_->setFrameStyle(QFrame::Box | QFrame::Plain);
      note_->setMargin(2);
      noteTimer_.setSingleShot(true);
      QObject::connect(&noteTimer_, &QTimer::timeout, [this] { note_->hide(); });
    }
    note_->setFont(widget->font());
    note_->setText(QString::fromLatin1(text.c_str()));
    note_->adjustSize();
    note_->move(widget->mapToGlobal(QPoint(10, 10)));
    note_->show();
    note_->raise();
    note_->repaint();  // at once: the loop may be waiting for events by the time it would
    noteTimer_.start(kNoteMilliseconds);
  }

 private:
  static constexpr int kNoteMilliseconds = 1500;
  QApplication app_;
  FocusMark focusMark_;  // after the application, whose focus it follows
  QTimer wakeTimer_;
  std::unique_ptr<QLabel> note_;
  QTimer noteTimer_;
  QAbstractEventDispatcher* dispatcher_ = nullptr;
  std::set<std::string> classes_;
  bool quit_ = false;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> termination_;
  QPointer<QWidget> target_;
  struct sigaction oldTerm_ {};
  struct sigaction oldInt_ {};
};

bool haveDisplay() {
#if defined(__linux__) || defined(__FreeBSD__)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

}  // namespace

const std::string& qtLastNote() {
  return lastNote();
}

void qtNoteShown(const std::string& text) {
  lastNote() = text;
}

PlatformResult makeQtPlatform(int& argc, char** argv) {
  if (!haveDisplay()) {
    return {nullptr,
            "No display to show the windows on: run it in a desktop session, or as "
            "'xvfb-run -a kestravin' (package xvfb)."};
  }
  return {std::make_unique<QtPlatform>(argc, argv), {}};
}

}  // namespace kestravin::platform
