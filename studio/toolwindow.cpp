#include "studio/toolwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/settings.h"

namespace qx {

namespace {

bool positionsIniExists() {
  return QFile::exists(QString::fromStdString(ToNativePath(GetPositionsIniPath())));
}

bool readSetting(const std::string& section, const char* key) {
  try {
    return TIniFile(GetPositionsIniPath()).ReadBool(section, key, false);
  } catch (const std::exception&) {
    return false;
  }
}

constexpr Qt::WindowFlags kFloatingFlags = Qt::Tool | Qt::WindowStaysOnTopHint;

}  // namespace

TToolWindowHost& GetToolWindowHost() {
  static TToolWindowHost host;
  return host;
}

TDockToolForm::TDockToolForm(QWidget* owner, std::string section)
    : TRollUpForm(owner), owner_(owner), section_(std::move(section)) {
  setWindowFlags(kFloatingFlags);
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
  dockButton_ = new QToolButton(gutterPanel_);
  dockButton_->setAutoRaise(true);
  dockButton_->setCheckable(true);
  dockButton_->setToolTip("Docks or undocks control");
  dockButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
  gutterLayout->addWidget(clearButton_);
  gutterLayout->addWidget(dockButton_);
  gutterLayout->addStretch();
  connect(dockButton_, &QToolButton::clicked, this, [this] { DockButtonClick(); });

  floatingBounds_ = geometry();
  floatingSize_ = size();
  applySavedPosition();
  LoadDockSizes();
}

TDockToolForm::~TDockToolForm() = default;

void TDockToolForm::SetContent(QWidget* content) {
  content->setParent(borderPanel_);
  borderPanel_->layout()->addWidget(content);
}

bool TDockToolForm::IsDocked() const {
  return !isWindow() && parentWidget() != nullptr;
}

bool TDockToolForm::ReadVisibleSetting(const std::string& section) {
  return readSetting(section, "Visible");
}
bool TDockToolForm::ReadDockedSetting(const std::string& section) {
  return readSetting(section, "Docked");
}

void TDockToolForm::applySavedPosition() {
  try {
    TIniFile ini(GetPositionsIniPath());
    if (!positionsIniExists() || !ini.SectionExists(section_)) return;
    const QRect r(ini.ReadInteger(section_, "Left", x()), ini.ReadInteger(section_, "Top", y()),
                  ini.ReadInteger(section_, "Width", width()), ini.ReadInteger(section_, "Height", height()));
    setGeometry(r);
    floatingBounds_ = r;
    floatingSize_ = r.size();
    firstShow_ = false;
  } catch (const std::exception&) {
    // Unreadable positions count as none saved.
  }
}

void TDockToolForm::savePosition() {
  if (!positionsIniExists()) return;
  try {
    TIniFile ini(GetPositionsIniPath());
    ini.WriteInteger(section_, "Left", floatingBounds_.x());
    ini.WriteInteger(section_, "Top", floatingBounds_.y());
    ini.WriteInteger(section_, "Width", floatingSize_.width());
    ini.WriteInteger(section_, "Height", floatingSize_.height());
    ini.WriteInteger(section_, "UndockedWidth", floatingSize_.width());
    ini.WriteInteger(section_, "UndockedHeight", floatingSize_.height());
  } catch (const std::exception&) {
    // A position that cannot be kept is not worth a message.
  }
}

void TDockToolForm::LoadDockSizes() {
  if (!positionsIniExists()) return;
  try {
    TIniFile ini(GetPositionsIniPath());
    if (ini.ReadBool(section_, "Docked", false)) {
      floatingSize_ = QSize(ini.ReadInteger(section_, "UndockedWidth", floatingSize_.width()),
                            ini.ReadInteger(section_, "UndockedHeight", floatingSize_.height()));
      floatingBounds_.setSize(floatingSize_);
    }
    dockedHeight_ = ini.ReadInteger(section_, "DockedHeight", -1);
    dockedWidth_ = ini.ReadInteger(section_, "DockedWidth", -1);
  } catch (const std::exception&) {
    // Defaults stay.
  }
}

void TDockToolForm::SaveDockSizes() {
  if (!positionsIniExists()) return;
  try {
    TIniFile ini(GetPositionsIniPath());
    ini.WriteInteger(section_, "DockedWidth", dockedWidth_);
    ini.WriteInteger(section_, "DockedHeight", dockedHeight_);
  } catch (const std::exception&) {
  }
}

void TDockToolForm::reparent(QWidget* panel) {
  // While the parent changes the window passes through odd positions that
  // must not be taken for the user's bounds.
  reparenting_ = true;
  const bool wasVisible = isVisible() || IsDocked();
  if (panel) {
    setParent(panel, Qt::Widget);
    if (!panel->layout()) {
      auto* l = new QVBoxLayout(panel);
      l->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(this);
  } else {
    if (QWidget* p = parentWidget(); p && p->layout()) p->layout()->removeWidget(this);
    setParent(owner_, kFloatingFlags);
    setGeometry(QRect(floatingBounds_.topLeft(), floatingSize_));
  }
  if (wasVisible) show();
  if (!panel && isVisible()) raise();
  reparenting_ = false;
}

void TDockToolForm::SetDocked(bool docked) {
  if (docked) {
    QWidget* panel = GetToolWindowHost().MessagePanel ? GetToolWindowHost().MessagePanel() : nullptr;
    if (panel && !IsDocked()) reparent(panel);
  } else if (IsDocked()) {
    dockedHeight_ = height();
    dockedWidth_ = width();
    reparent(nullptr);
  }
  QCoreApplication::processEvents();
  dockButton_->setChecked(IsDocked());
}

void TDockToolForm::DockButtonClick() {
  const QSize floating = floatingSize_;
  if (!IsDocked() && dockedWidth_ > 0 && dockedHeight_ > 0) resize(dockedWidth_, dockedHeight_);
  SetDocked(dockButton_->isChecked());
  if (IsDocked()) floatingSize_ = floating;
  dragKind_ = IsDocked() ? dkDock : dkDrag;
}

void TDockToolForm::DefaultNcDoubleClick() {
  if (!IsDocked()) {
    dockButton_->setChecked(true);
    DockButtonClick();
  }
  if (IsDocked()) dragKind_ = dkDock;
}

void TDockToolForm::ToolWindowShow() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!IsDocked() && screen) {
    const QRect avail = screen->availableGeometry();
    if (firstShow_) move(avail.center() - QPoint(width() / 2, height() / 2));
    QPoint p = pos();
    if (p.y() > avail.bottom() - 30) p.setY(avail.bottom() - 100);
    if (p.x() > avail.right() - 50) p.setX(avail.right() - 100);
    if (p != pos()) move(p);
  }
  firstShow_ = false;
  // Windows are composed on this platform: a plain drag never docks.
  dragKind_ = dkDrag;
}

void TDockToolForm::showEvent(QShowEvent* event) {
  TRollUpForm::showEvent(event);
  if (!reparenting_) ToolWindowShow();
}

void TDockToolForm::recordBounds(bool moved) {
  if (reparenting_) return;
  if (IsDocked()) {
    dockedBounds_ = geometry();
    dockedBoundsKnown_ = true;
  } else {
    floatingBounds_ = geometry();
    floatingSize_ = size();
    if (!dockedBoundsKnown_) {
      dockedBounds_ = QRect(pos(), floatingSize_);
      dockedBoundsKnown_ = true;
    }
  }
  if (moved) dockButton_->setChecked(IsDocked());
}

void TDockToolForm::moveEvent(QMoveEvent* event) {
  TRollUpForm::moveEvent(event);
  recordBounds(true);
}

void TDockToolForm::resizeEvent(QResizeEvent* event) {
  TRollUpForm::resizeEvent(event);
  if (!RolledUp()) recordBounds(false);
}

void TDockToolForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // A docked window stays; the dialog base would otherwise close it.
    if (!IsDocked()) close();
    event->accept();
    return;
  }
  TRollUpForm::keyPressEvent(event);
}

void TDockToolForm::closeEvent(QCloseEvent* event) {
  savePosition();
  TRollUpForm::closeEvent(event);
}

}  // namespace qx
