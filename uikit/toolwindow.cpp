/*
 * Moves a tool window between floating above its owner and filling a panel, and remembers its
 * geometry for both states. Docking and floating normally end in PlaceIn, which changes the parent
 * while reparenting_ keeps the move, show and hide handlers from taking passing states for the
 * user's. Outside such a change, recordBounds copies each move or resize into the docked or the
 * floating fields. Those fields are written to positions.ini on hiding and destruction, and Loaded
 * must run before any bounds are recorded.
 */
#include "uikit/toolwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/eventlog.h"
#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "uikit/controlsizer.h"

namespace qx {

namespace {

constexpr Qt::WindowFlags kFloatingFlags = Qt::Tool | Qt::WindowStaysOnTopHint;

// Logs the failure instead of passing it on: the saving methods also run from the destructor,
// which an exception must not leave.
void NotWritten(const std::exception& e) {
  GetEventHandler()->AddEvent(std::string("Tool window place not kept: ") + e.what(), 1);
}

// A panel still shows another window beside this one.
bool HoldsOtherWindows(const QWidget* panel, const QWidget* leaving) {
  const QLayout* layout = panel->layout();
  if (!layout) return false;
  for (int i = 0; i < layout->count(); ++i) {
    const QWidget* w = layout->itemAt(i)->widget();
    // isHidden is true only for a widget hidden itself, so a neighbour still counts while the
    // panel around it is hidden.
    if (w && w != leaving && !w->isHidden()) return true;
  }
  return false;
}

// The panel and, when it is a dock's content, the dock give their room back.
void HidePanel(QWidget* panel) {
  panel->hide();
  if (auto* dock = qobject_cast<QDockWidget*>(panel->parentWidget())) dock->hide();
}

}  // namespace

TToolWindow::TToolWindow(QWidget* owner, std::string section)
    : TRollUpForm(owner), owner_(owner), section_(std::move(section)) {
  setWindowFlags(kFloatingFlags);
}

TToolWindow::~TToolWindow() {
  SaveDockedSize();
  SaveFloatingPlace();
}

// --- settings -------------------------------------------------------------------------------

bool TToolWindow::PositionsIniExists() {
  return QFileInfo::exists(ToQString(ToNativePath(GetPositionsIniPath())));
}

// Both the file check and the reading sit inside the try, so the caller gets the fallback whatever
// standard exception comes up.
bool TToolWindow::ReadSetting(const std::string& section, const char* key, bool fallback) {
  try {
    if (!PositionsIniExists()) return fallback;
    return TIniFile(GetPositionsIniPath()).ReadBool(section, key, fallback);
  } catch (const std::exception&) {
    return fallback;
  }
}

bool TToolWindow::LoadUndockedSize(bool dockedFallback) {
  if (!PositionsIniExists()) return false;
  try {
    const TIniFile ini(GetPositionsIniPath());
    if (!ini.ReadBool(section_, "Docked", dockedFallback)) return false;
    // A missing key keeps the present width or height. False leaves the floating size alone.
    SetFloatingSize(QSize(ini.ReadInteger(section_, "UndockedWidth", floatingBounds_.width()),
                          ini.ReadInteger(section_, "UndockedHeight", floatingBounds_.height())));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TToolWindow::LoadDockedSize(const QSize& fallback) {
  if (!PositionsIniExists()) return;
  try {
    const TIniFile ini(GetPositionsIniPath());
    SetDockedSize(QSize(ini.ReadInteger(section_, "DockedWidth", fallback.width()),
                        ini.ReadInteger(section_, "DockedHeight", fallback.height())));
  } catch (const std::exception&) {
    // The size stays as it was.
  }
}

void TToolWindow::SaveDockedSize() const {
  if (!PositionsIniExists()) return;
  try {
    TIniFile ini(GetPositionsIniPath());
    ini.WriteInteger(section_, "DockedWidth", dockedSize_.width());
    ini.WriteInteger(section_, "DockedHeight", dockedSize_.height());
  } catch (const std::exception& e) {
    NotWritten(e);
  }
}

void TToolWindow::SaveFloatingPlace() const {
  if (!floatingKnown_ || !PositionsIniExists()) return;
  try {
    TIniFile ini(GetPositionsIniPath());
    ini.WriteInteger(section_, "Left", floatingBounds_.x());
    ini.WriteInteger(section_, "Top", floatingBounds_.y());
    ini.WriteInteger(section_, "Width", floatingBounds_.width());
    ini.WriteInteger(section_, "Height", floatingBounds_.height());
    // The same size goes under two pairs of keys because two readers use them: applySavedPlace
    // takes Width and Height, LoadUndockedSize the Undocked pair.
    ini.WriteInteger(section_, "UndockedWidth", floatingBounds_.width());
    ini.WriteInteger(section_, "UndockedHeight", floatingBounds_.height());
  } catch (const std::exception& e) {
    NotWritten(e);
  }
}

void TToolWindow::applySavedPlace() {
  if (!PositionsIniExists()) return;
  try {
    const TIniFile ini(GetPositionsIniPath());
    // The -1 defaults mark missing keys for the test below; a missing Top just means 0.
    const QRect r(ini.ReadInteger(section_, "Left", -1), ini.ReadInteger(section_, "Top", 0),
                  ini.ReadInteger(section_, "Width", -1), ini.ReadInteger(section_, "Height", -1));
    // A place without its left edge or size was never saved.
    if (r.x() < 0 || r.width() <= 0 || r.height() <= 0) return;
    setGeometry(r);
    // Set by hand, since recordBounds ignores the events of setGeometry while loading_ is true.
    floatingBounds_ = r;
    floatingKnown_ = true;
    // A restored place must not be centred away at the first show.
    firstShow_ = false;
  } catch (const std::exception&) {
    // Unreadable positions count as none saved.
  }
}

// The order matters: the base finishes first, the present geometry becomes the default, a saved
// place replaces it, and only then does recording start.
void TToolWindow::Loaded() {
  TRollUpForm::Loaded();
  floatingBounds_ = geometry();
  applySavedPlace();
  loading_ = false;
}

void TToolWindow::SetDockedSize(const QSize& size) {
  dockedSize_ = size;
  dockedBounds_.setSize(size);
}

void TToolWindow::SetFloatingSize(const QSize& size) {
  floatingBounds_.setSize(size);
  // In the other cases the size waits in floatingBounds_ until the window next floats.
  if (!IsDocked() && isVisible() && !loading_) resize(size);
}

// --- docking --------------------------------------------------------------------------------

bool TToolWindow::IsDocked() const {
  // A parent alone does not mean docked: a floating window has its owner as parent but is still a
  // window of its own.
  return !isWindow() && parentWidget() != nullptr;
}

QWidget* TToolWindow::DockPanel(int site) const {
  (void)site;
  return nullptr;
}

// The sites are tried in a fixed order, so the first wins should two share a panel.
int TToolWindow::ParentSite() const {
  if (!IsDocked()) return dsNone;
  for (int site : {dsBottom, dsRight, dsMessages})
    if (QWidget* panel = DockPanel(site); panel && panel == parentWidget()) return site;
  return -1;
}

void TToolWindow::PlaceIn(QWidget* panel) {
  // While the parent changes the window passes through places that are not the user's.
  reparenting_ = true;
  // Read before the parent changes, because setParent hides the widget. A docked window counts as
  // shown even while its panel is hidden.
  const bool wasShown = isVisible() || IsDocked();
  QWidget* old = IsDocked() ? parentWidget() : nullptr;
  if (panel) {
    // Qt::Widget drops the floating flags; with them the window would stay a separate one despite
    // its new parent.
    if (parentWidget() != panel) setParent(panel, Qt::Widget);
    if (!panel->layout()) {
      auto* l = new QVBoxLayout(panel);
      l->setContentsMargins(0, 0, 0, 0);
    }
    if (panel->layout()->indexOf(this) < 0) panel->layout()->addWidget(this);
    // A hidden window docks without taking room; its panel shows with it.
    if (wasShown)
      for (QWidget* w = panel; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden()) w->show();
  } else {
    if (old && old->layout()) old->layout()->removeWidget(this);
    setParent(owner_, kFloatingFlags);
    // floatingBounds_ is still the user's last floating place, as nothing was recorded since
    // reparenting_ was set.
    setGeometry(floatingBounds_);
  }
  // Staying in the same panel must not hide it, hence the comparison of old and new.
  if (old && old != panel && !HoldsOtherWindows(old, this)) HidePanel(old);
  if (wasShown) show();
  // Floating again, it comes up above the windows it floats over.
  if (!panel && isVisible()) raise();
  // Cleared only after show, so that showEvent neither centres the window nor resets the drag
  // kind. ParentChanged then runs with the new state settled.
  reparenting_ = false;
  updateSizeGrip();
  ParentChanged();
}

bool TToolWindow::MoveToSite(int site) {
  QWidget* panel = DockPanel(site);
  if (!panel) return false;
  PlaceIn(panel);
  return true;
}

void TToolWindow::MoveOut() {
  PlaceIn(nullptr);
}

bool TToolWindow::DockAt(int site) {
  if (!IsDocked() || ParentSite() != site) {
    if (!MoveToSite(site)) return false;
  }
  // PlaceIn suppressed the recording, so the docked state is taken over here.
  if (IsDocked()) {
    dockedBounds_ = geometry();
    dockedSize_ = size();
    dockedTo_ = ParentSite();
  }
  // Lets pending layout and events run. They may change the docking again, so the answer is read
  // afterwards.
  QCoreApplication::processEvents();
  return IsDocked();
}

bool TToolWindow::DockWithDockedSize(int site) {
  // Resizing a visible floating window records the new size as the floating one. With 600x400
  // floating and 300x500 docked, floatingBounds_ becomes 300x500 for a moment, and 600x400 is put
  // back once docked.
  const QSize floating = floatingBounds_.size();
  if (!IsDocked() && dockedSize_.width() > 0 && dockedSize_.height() > 0) resize(dockedSize_);
  const bool docked = DockAt(site);
  if (docked) floatingBounds_.setSize(floating);
  return docked;
}

void TToolWindow::Float() {
  if (IsDocked()) {
    // Must come before MoveOut, after which size() is the floating size.
    SetDockedSize(size());
    // Only the negative side is corrected: a place at -20, 40 becomes 0, 40.
    if (floatInside_) floatingBounds_.moveTo(std::max(0, floatingBounds_.x()), std::max(0, floatingBounds_.y()));
    MoveOut();
    // MoveOut is virtual and an override may leave the window docked, so the state is asked again
    // before the floating geometry is applied.
    if (!IsDocked()) {
      setGeometry(floatingBounds_);
      centreIfNeverPlaced();
      if (isVisible()) raise();
    }
  }
  QCoreApplication::processEvents();
}

// --- bounds ---------------------------------------------------------------------------------

void TToolWindow::recordBounds(bool moved) {
  // Moves during loading or a change of parent are not the user's and would overwrite the
  // remembered places.
  if (reparenting_ || loading_) return;
  if (IsDocked()) {
    dockedBounds_ = geometry();
    dockedSize_ = size();
    dockedTo_ = ParentSite();
  } else if (isVisible()) {
    floatingBounds_ = GetNormalBounds(this);
    floatingKnown_ = true;
    // All -1 means the window has not been docked yet; it gets a provisional place that the first
    // docking replaces.
    if (dockedBounds_ == QRect(-1, -1, -1, -1)) dockedBounds_ = QRect(pos(), floatingBounds_.size());
  }
  BoundsRecorded(moved);
}

void TToolWindow::BoundsRecorded(bool moved) {
  // setChecked does not emit clicked, so this cannot start another docking.
  if (moved && dockButton_) dockButton_->setChecked(IsDocked());
}

void TToolWindow::moveEvent(QMoveEvent* event) {
  TRollUpForm::moveEvent(event);
  recordBounds(true);
}

void TToolWindow::resizeEvent(QResizeEvent* event) {
  TRollUpForm::resizeEvent(event);
  // A rolled-up window keeps the size it rolls down to.
  if (!RolledUp()) recordBounds(false);
  updateSizeGrip();
}

// --- the dock button ----------------------------------------------------------------------

void TToolWindow::SetDockButton(QToolButton* button, int site) {
  dockButton_ = button;
  dockButtonSite_ = site;
  dockButton_->setCheckable(true);
  // Bound to clicked, not toggled: the code sets the button's state itself in several places, and
  // that must not dock or float the window.
  connect(dockButton_, &QToolButton::clicked, this, [this] { DockButtonClick(); });
}

void TToolWindow::DockButtonClick() {
  if (!dockButton_) return;
  // A checkable button has already switched when clicked arrives, so its state is the one the user
  // wants.
  if (dockButton_->isChecked())
    DockWithDockedSize(dockButtonSite_);
  else
    Float();
  // Docking can fail for want of a panel; the button then goes back to the real state.
  dockButton_->setChecked(IsDocked());
  dragKind_ = IsDocked() ? dkDock : dkDrag;
}

void TToolWindow::DefaultNcDoubleClick() {
  if (!dockButton_) return;
  if (!IsDocked()) {
    // DockButtonClick reads the button to choose the direction, so it is set down first.
    dockButton_->setChecked(true);
    DockButtonClick();
  }
  if (IsDocked()) dragKind_ = dkDock;
}

// --- the size grip --------------------------------------------------------------------------

TAmbrelControlSizer* TToolWindow::AddSizeGrip(const char* objectName) {
  sizeGrip_ = new TAmbrelControlSizer(this);
  sizeGrip_->setObjectName(objectName);
  updateSizeGrip();
  return sizeGrip_;
}

void TToolWindow::updateSizeGrip() {
  if (sizeGrip_) sizeGrip_->setVisible(isVisible() && !IsDocked());
}

// --- show, hide, close ----------------------------------------------------------------------

void TToolWindow::centreIfNeverPlaced() {
  // Called on showing and after floating, so a window first shown docked is still centred when it
  // first floats. firstShow_ lets this happen once.
  if (!centreNeverPlaced_ || !firstShow_ || IsDocked() || !isVisible()) return;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect g = geometry();
    g.moveCenter(screen->geometry().center());
    setGeometry(g);
  }
  firstShow_ = false;
}

void TToolWindow::PullOntoScreen() {
  if (IsDocked()) return;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
  QRect g = geometry();
  // On a screen 1920 wide and 1080 high, a top of 1060 becomes 980 and a left of 1900 becomes
  // 1820.
  if (s.height() < g.top() + 30) g.moveTop(s.height() - 100);
  if (s.width() < g.left() + 50) g.moveLeft(s.width() - 100);
  if (g != geometry()) setGeometry(g);
}

void TToolWindow::PullOntoNewScreen() {
  if (IsDocked()) return;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QSize s = screen ? screen->size() : QSize(1024, 768);
  // screenArea_ starts at 0, so the first call while floating always checks the position; later
  // ones do so only when the area differs.
  if (s.width() * s.height() == screenArea_) return;
  PullOntoScreen();
  screenArea_ = s.width() * s.height();
}

void TToolWindow::FitUnderExplorer(int explorerHeight, bool firstStart) {
  // With an explorer height of 500 the limit is 500 / 3 * 2 = 332 in whole numbers: a window 400
  // high shrinks to 250, one 300 high stays unless this is the first start.
  if (!firstStart && height() < explorerHeight / 3 * 2) return;
  int h = explorerHeight / 2;
  // An explorer under 20 high, or an unknown one given as -1, is no measure, so the window's own
  // height is halved instead.
  if (h < 10) h = height() / 2;
  if (h < height()) resize(width(), h);
}

void TToolWindow::GiveHeightUnderExplorer(QWidget* panel, int height, int explorerHeight) {
  auto* splitter = qobject_cast<QSplitter*>(panel->parentWidget());
  if (!splitter) {
    panel->resize(panel->width(), height);
    return;
  }
  QList<int> sizes = splitter->sizes();
  const int index = splitter->indexOf(panel);
  // Both parts share the splitter's height less its handle; before the first
  // layout the sizes count as proportions.
  int total = splitter->height() - splitter->handleWidth();
  // A splitter not yet laid out may be too small to share. For a height of 200 and an explorer of
  // 500 the total becomes 500, split into 200 and 300. With -1 the total stays too small and the
  // sizes are left alone.
  if (total <= height && explorerHeight >= 0) total = std::max(explorerHeight, 2 * height);
  // 1 - index names the other part only when there are exactly two.
  if (index >= 0 && sizes.size() == 2 && total > height) {
    sizes[index] = height;
    sizes[1 - index] = total - height;
    splitter->setSizes(sizes);
  }
}

void TToolWindow::setVisible(bool visible) {
  // A docked window shows with its panel and the dock that holds the panel.
  if (visible && IsDocked() && !reparenting_)
    for (QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
      if (w->isHidden()) w->show();
  // Comes after the parents are shown, since a child of a hidden parent does not appear.
  TRollUpForm::setVisible(visible);
}

void TToolWindow::showEvent(QShowEvent* event) {
  TRollUpForm::showEvent(event);
  updateSizeGrip();
  if (reparenting_) return;
  // Windows are composed on this platform: moving a window never docks it.
  dragKind_ = dkDrag;
  centreIfNeverPlaced();
}

void TToolWindow::hideEvent(QHideEvent* event) {
  TRollUpForm::hideEvent(event);
  // Kept at once: the program may end before the window is destroyed.
  if (!reparenting_) SaveFloatingPlace();
}

void TToolWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && closeKey_ != TCloseKey::None) {
    // TCloseKey::Escape accepts the key with any modifiers, CtrlEscape only with Ctrl and nothing
    // else.
    const bool keys = closeKey_ == TCloseKey::Escape || event->modifiers() == Qt::ControlModifier;
    if (keys && !IsDocked()) close();
    // Never the dialog's own Escape, which would close a docked window too.
    event->accept();
    return;
  }
  TRollUpForm::keyPressEvent(event);
}

void TToolWindow::closeEvent(QCloseEvent* event) {
  if (IsDocked()) {
    // A docked window closes by hiding, and its emptied panel with it.
    QWidget* panel = parentWidget();
    // The parent stays the same, so the window still counts as docked and a later setVisible
    // brings back the panel and dock too.
    hide();
    if (!HoldsOtherWindows(panel, this)) HidePanel(panel);
    event->accept();
    return;
  }
  TRollUpForm::closeEvent(event);
}

void TToolWindow::changeEvent(QEvent* event) {
  TRollUpForm::changeEvent(event);
  // The window manager maximises on a caption double click; a tool window docks instead.
  if (event->type() == QEvent::WindowStateChange && isWindow() && (windowState() & Qt::WindowMaximized)) {
    // Clears just the maximised bit and keeps the other states.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Deferred until the state change has been handled; with this as context the call is dropped
    // if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { NcDoubleClick(); });
  }
}

}  // namespace qx
