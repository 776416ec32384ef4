#include "studio/toolwindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qx {

TToolWindowHost& GetToolWindowHost() {
  static TToolWindowHost host;
  return host;
}

TDockToolForm::TDockToolForm(QWidget* owner, std::string section) : TToolWindow(owner, std::move(section)) {
  setMinimumWidth(100);
  resize(400, 200);
  SetDefaultHeight(200);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  backPanel_ = new QWidget(this);
  outer->addWidget(backPanel_);
  auto* backLayout = new QVBoxLayout(backPanel_);
  backLayout->setContentsMargins(0, 0, 0, 0);
  borderPanel_ = new QFrame(backPanel_);
  borderPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  borderPanel_->setMinimumSize(100, 32);
  backLayout->addWidget(borderPanel_);
  auto* borderLayout = new QHBoxLayout(borderPanel_);
  borderLayout->setContentsMargins(1, 1, 1, 1);
  borderLayout->setSpacing(0);
  gutterPanel_ = new QFrame(borderPanel_);
  borderLayout->addWidget(gutterPanel_);
  auto* gutterLayout = new QVBoxLayout(gutterPanel_);
  gutterLayout->setContentsMargins(2, 2, 2, 2);
  clearButton_ = new QToolButton(gutterPanel_);
  clearButton_->setAutoRaise(true);
  clearButton_->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  auto* dockButton = new QToolButton(gutterPanel_);
  dockButton->setAutoRaise(true);
  dockButton->setToolTip("Docks or undocks control");
  dockButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
  SetDockButton(dockButton, dsMessages);
  gutterLayout->addWidget(clearButton_);
  gutterLayout->addWidget(dockButton);
  gutterLayout->addStretch();

  SetCentreWhenNeverPlaced(true);
  Loaded();
  LoadDockSizes();
}

TDockToolForm::~TDockToolForm() = default;

void TDockToolForm::SetContent(QWidget* content) {
  content->setParent(borderPanel_);
  borderPanel_->layout()->addWidget(content);
}

QWidget* TDockToolForm::DockPanel(int site) const {
  const auto& panel = GetToolWindowHost().MessagePanel;
  return site == dsMessages && panel ? panel() : nullptr;
}

bool TDockToolForm::ReadVisibleSetting(const std::string& section) {
  return ReadSetting(section, "Visible", false);
}

bool TDockToolForm::ReadDockedSetting(const std::string& section) {
  return ReadSetting(section, "Docked", false);
}

void TDockToolForm::LoadDockSizes() {
  LoadUndockedSize(false);
  LoadDockedSize(QSize(-1, -1));
}

void TDockToolForm::SaveDockSizes() {
  SaveDockedSize();
}

void TDockToolForm::SetDocked(bool docked) {
  if (docked)
    DockAt(dsMessages);
  else
    Float();
  DockButton()->setChecked(IsDocked());
}

void TDockToolForm::showEvent(QShowEvent* event) {
  TToolWindow::showEvent(event);
  if (Reparenting()) return;
  PullOntoScreen();
}

}  // namespace qx
