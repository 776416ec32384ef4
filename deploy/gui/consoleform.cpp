/*
 * Shows the lines of a TConsoleCore in a read-only text box and moves the window between a
 * floating state and a docked one. The core reaches the window through four callbacks set in the
 * constructor and cleared in the destructor, while button clicks go straight to the core. Docking
 * runs through one handler shared by all forms, which SetDocked calls and without which only the
 * button state is refreshed. Move and resize events keep the floating rectangle and both sizes
 * current, and these are saved on hiding and on destruction.
 */
#include "deploy/gui/consoleform.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"

namespace qx {

namespace {

// Built on first use, so the handler can be installed before any form exists. It stays empty until
// SetDockHandler is called, and SetDocked tests for that.
std::function<void(TConsoleForm*, bool)>& DockHandler() {
  static std::function<void(TConsoleForm*, bool)> handler;
  return handler;
}

QToolButton* GutterButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setFixedSize(21, 21);
  return b;
}

}  // namespace

void TConsoleForm::SetDockHandler(std::function<void(TConsoleForm* form, bool dock)> handler) {
  DockHandler() = std::move(handler);
}

TConsoleForm::TConsoleForm(QWidget* parent, TWizTomcat* server)
    : QWidget(parent), core_(std::make_unique<TConsoleCore>(server)) {
  setObjectName("ConsoleForm");
  setWindowTitle("Tomcat Console");
  setMinimumWidth(100);
  resize(596, 141);
  auto* back = new QHBoxLayout(this);
  back->setContentsMargins(0, 0, 0, 0);
  back->setSpacing(0);
  auto* gutter = new QWidget(this);
  gutter->setObjectName("GutterPanel");
  gutter->setToolTip("Event log");
  gutter->setFixedWidth(23);
  auto* buttons = new QVBoxLayout(gutter);
  buttons->setContentsMargins(1, 1, 1, 1);
  buttons->setSpacing(1);
  dockButton_ = GutterButton(gutter, "DockButton", "Docks or undocks control", QStyle::SP_TitleBarNormalButton);
  dockButton_->setCheckable(true);
  clearButton_ = GutterButton(gutter, "ClearLogsButton", "Clear Console", QStyle::SP_DialogResetButton);
  startButton_ = GutterButton(gutter, "StartBtn", "Start Tomcat", QStyle::SP_MediaPlay);
  stopButton_ = GutterButton(gutter, "StopBtn", "Stop Tomcat", QStyle::SP_MediaStop);
  for (QToolButton* b : {dockButton_, clearButton_, startButton_, stopButton_}) buttons->addWidget(b);
  buttons->addStretch(1);
  // Both stay hidden until the first status from the core says which of them applies.
  startButton_->hide();
  stopButton_->hide();
  back->addWidget(gutter);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("FConsole");
  memo_->setReadOnly(true);
  memo_->setToolTip("Tomcat Console Log");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  memo_->setFont(font);
  memo_->setMinimumSize(100, 32);
  back->addWidget(memo_, 1);

  core_->OnLinesAdded = [this](int, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) memo_->appendPlainText(ToQString(line));
  };
  core_->OnCleared = [this] { memo_->clear(); };
  core_->OnStatus = [this](const TConsoleStatus& status) { ApplyStatus(status); };
  core_->OnShowRequest = [this] { show(); };
  // Lines the core already held before OnLinesAdded was set would not be reported, so they are
  // copied in here.
  for (const std::string& line : core_->Lines()) memo_->appendPlainText(ToQString(line));

  connect(clearButton_, &QToolButton::clicked, this, [this] {
    core_->Clear();
    if (!core_->IsServing()) memo_->setFocus();
  });
  connect(startButton_, &QToolButton::clicked, this, [this] { core_->StartClicked(); });
  connect(stopButton_, &QToolButton::clicked, this, [this] { core_->StopClicked(); });
  connect(dockButton_, &QToolButton::clicked, this, [this](bool down) {
    // Resizing the window while it still floats can run RememberGeometry, which would put the
    // docked size into undocked_. The floating size is therefore taken first and put back once the
    // form is docked.
    const QSize undock = undocked_.size();
    if (!IsDocked() && sizes_.dockedWidth > 0 && sizes_.dockedHeight > 0)
      resize(sizes_.dockedWidth, sizes_.dockedHeight);
    SetDocked(down);
    if (IsDocked() && undock.isValid()) undocked_.setSize(undock);
  });
  LoadDockSizes();
  // Must follow LoadDockSizes: a saved rectangle replaces the undocked size read there.
  LoadPosition();
}

// The callbacks capture this and touch child widgets, so the timers stop and the callbacks go
// before anything is torn down. The core itself is destroyed after this body.
TConsoleForm::~TConsoleForm() {
  core_->StopTimers();
  core_->OnLinesAdded = nullptr;
  core_->OnCleared = nullptr;
  core_->OnStatus = nullptr;
  core_->OnShowRequest = nullptr;
  SaveDockSizes();
  SavePosition();
}

void TConsoleForm::ApplyStatus(const TConsoleStatus& status) {
  setWindowTitle(ToQString(status.caption));
  startButton_->setVisible(status.startVisible);
  stopButton_->setVisible(status.stopVisible);
}

bool TConsoleForm::IsDocked() const {
  return parentWidget() != nullptr && !isWindow();
}

// The button is set from IsDocked at the end, not from the argument, so it shows what the handler
// really did. setChecked emits no clicked signal, so this does not call back in here.
void TConsoleForm::SetDocked(bool docked) {
  if (!DockHandler()) {
    dockButton_->setChecked(IsDocked());
    return;
  }
  if (docked) {
    DockHandler()(this, true);
  } else {
    // The docked size has to be read before the handler takes the form out of its panel.
    if (IsDocked()) {
      sizes_.dockedWidth = width();
      sizes_.dockedHeight = height();
    }
    DockHandler()(this, false);
    const QSize size(sizes_.undockedWidth > 0 ? sizes_.undockedWidth : width(),
                     sizes_.undockedHeight > 0 ? sizes_.undockedHeight : height());
    setGeometry(QRect(undocked_.isValid() ? undocked_.topLeft() : pos(), size));
    show();
    raise();
  }
  dockButton_->setChecked(IsDocked());
}

void TConsoleForm::LoadDockSizes() {
  sizes_.undockedWidth = width();
  sizes_.undockedHeight = height();
  LoadConsoleDockSizes(sizes_);
}

void TConsoleForm::SaveDockSizes() {
  SaveConsoleDockSizes(sizes_);
}

// normalGeometry gives the unmaximised rectangle, so a maximised state never becomes the
// remembered place.
void TConsoleForm::RememberGeometry() {
  if (IsDocked()) {
    sizes_.dockedWidth = width();
    sizes_.dockedHeight = height();
  } else if (isWindow()) {
    undocked_ = normalGeometry().isValid() ? normalGeometry() : geometry();
    sizes_.undockedWidth = undocked_.width();
    sizes_.undockedHeight = undocked_.height();
  }
}

void TConsoleForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  RememberGeometry();
  // The move may come from the form being put into or taken out of the panel, so the button
  // follows the real state.
  dockButton_->setChecked(IsDocked());
}

void TConsoleForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RememberGeometry();
}

void TConsoleForm::LoadPosition() {
  const std::string ini = GetPositionsIniPath();
  const bool found = QFileInfo::exists(ToQString(ToNativePath(ini))) && TIniFile(ini).SectionExists("Console");
  const int left = found ? ReadIniInteger("Console", "Left", -1, ini) : -1;
  const int top = found ? ReadIniInteger("Console", "Top", -1, ini) : -1;
  const int w = found ? ReadIniInteger("Console", "Width", -1, ini) : -1;
  const int h = found ? ReadIniInteger("Console", "Height", -1, ini) : -1;
  // -1 stands for a missing entry, so a single missing value or a negative Left or Top discards
  // the whole rectangle, and showEvent centres the window instead.
  noSavedPosition_ = left < 0 || top < 0 || w <= 0 || h <= 0;
  if (noSavedPosition_) return;
  undocked_ = QRect(left, top, w, h);
  sizes_.undockedWidth = w;
  sizes_.undockedHeight = h;
}

void TConsoleForm::SavePosition() {
  // A form that never had a floating place leaves the stored entries as they are.
  if (!undocked_.isValid()) return;
  const std::string ini = GetPositionsIniPath();
  WriteIniInteger("Console", "Left", undocked_.left(), ini);
  WriteIniInteger("Console", "Top", undocked_.top(), ini);
  WriteIniInteger("Console", "Width", undocked_.width(), ini);
  WriteIniInteger("Console", "Height", undocked_.height(), ini);
  WriteIniInteger("Console", "UndockedWidth", undocked_.width(), ini);
  WriteIniInteger("Console", "UndockedHeight", undocked_.height(), ini);
}

void TConsoleForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (isWindow()) {
    QRect g = geometry();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Without a saved place the window starts in the middle of the screen, once.
    if (noSavedPosition_ && !centred_) {
      g.moveCenter(s.center());
      centred_ = true;
    }
    // Back onto the screen when it was left near its bottom or right edge.
    if (s.height() < g.top() + 30) g.moveTop(s.height() - 100);
    // On a 1920 wide screen a left edge of 1880 gives 1930 and moves to 1820. On a 1080 high one,
    // a top beyond 1050 moves to 980.
    if (s.width() < g.left() + 50) g.moveLeft(s.width() - 100);
    if (g != geometry()) setGeometry(g);
  }
  memo_->setFocus();
}

void TConsoleForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  SavePosition();
}

void TConsoleForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The caption's double click asks the window manager to maximise; the console docks instead.
  if (event->type() == QEvent::WindowStateChange && isWindow() && (windowState() & Qt::WindowMaximized)) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Queued, so that docking, which can change the parent, runs after this event has been
    // handled. Clearing the flag above brings no loop, since the next state change no longer has
    // it set.
    QMetaObject::invokeMethod(
        this, [this] { NcDoubleClick(); }, Qt::QueuedConnection);
  }
}

void TConsoleForm::NcDoubleClick() {
  // The queued call may arrive when the form is docked already.
  if (!isWindow()) return;
  // The dock button goes down and does what its click does.
  dockButton_->setChecked(false);
  dockButton_->click();
}

void TConsoleForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes the floating window only; a docked form passes the key on.
  if (event->key() == Qt::Key_Escape && isWindow()) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qx
