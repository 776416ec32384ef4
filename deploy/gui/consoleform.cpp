#include "deploy/gui/consoleform.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/qtstring.h"

namespace qx {

namespace {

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
    : TToolWindow(parent, "Console"), core_(std::make_unique<TConsoleCore>(server)) {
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
  SetDockButton(GutterButton(gutter, "DockButton", "Docks or undocks control", QStyle::SP_TitleBarNormalButton),
                dsMessages);
  clearButton_ = GutterButton(gutter, "ClearLogsButton", "Clear Console", QStyle::SP_DialogResetButton);
  startButton_ = GutterButton(gutter, "StartBtn", "Start Tomcat", QStyle::SP_MediaPlay);
  stopButton_ = GutterButton(gutter, "StopBtn", "Stop Tomcat", QStyle::SP_MediaStop);
  for (QToolButton* b : {DockButton(), clearButton_, startButton_, stopButton_}) buttons->addWidget(b);
  buttons->addStretch(1);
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
  for (const std::string& line : core_->Lines()) memo_->appendPlainText(ToQString(line));

  connect(clearButton_, &QToolButton::clicked, this, [this] {
    core_->Clear();
    if (!core_->IsServing()) memo_->setFocus();
  });
  connect(startButton_, &QToolButton::clicked, this, [this] { core_->StartClicked(); });
  connect(stopButton_, &QToolButton::clicked, this, [this] { core_->StopClicked(); });
  SetCentreWhenNeverPlaced(true);
  Loaded();
  LoadDockSizes();
}

TConsoleForm::~TConsoleForm() {
  core_->StopTimers();
  core_->OnLinesAdded = nullptr;
  core_->OnCleared = nullptr;
  core_->OnStatus = nullptr;
  core_->OnShowRequest = nullptr;
}

void TConsoleForm::ApplyStatus(const TConsoleStatus& status) {
  setWindowTitle(ToQString(status.caption));
  startButton_->setVisible(status.startVisible);
  stopButton_->setVisible(status.stopVisible);
}

bool TConsoleForm::ReadVisibleSetting() {
  return ReadSetting("Console", "Visible", false);
}

bool TConsoleForm::ReadDockedSetting() {
  return ReadSetting("Console", "Docked", true);
}

bool TConsoleForm::MoveToSite(int) {
  if (!DockHandler()) return false;
  DockHandler()(this, true);
  return IsDocked();
}

void TConsoleForm::MoveOut() {
  if (DockHandler()) DockHandler()(this, false);
}

void TConsoleForm::SetDocked(bool docked) {
  if (docked)
    DockAt(dsMessages);
  else
    Float();
  DockButton()->setChecked(IsDocked());
}

void TConsoleForm::LoadDockSizes() {
  LoadUndockedSize(false);
  LoadDockedSize(QSize(-1, -1));
}

void TConsoleForm::SaveDockSizes() {
  SaveDockedSize();
}

void TConsoleForm::showEvent(QShowEvent* event) {
  TToolWindow::showEvent(event);
  if (Reparenting()) return;
  PullOntoScreen();
  memo_->setFocus();
}

}  // namespace qx
