#include "designer/pageform.h"
#include "designer/quickedit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "designer/elementinsertion.h"
#include "elements/alertcontrols.h"
#include "elements/condpanel.h"
#include "elements/customcontrol.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/richtext.h"
#include "foundation/dirwatch.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "model/geometry.h"
#include "model/notify.h"
#include "model/objectmodel.h"
#include "model/property.h"
#include "pagemodel/elementutils.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// Not owned, and null until SetPageWindowServices is called. Code that uses it either tests it or
// first calls IsPageBound, which is false without services.
TPageWindowServices* gServices = nullptr;
TPageWindowHost* gHost = nullptr;
// Plain pointers, not owners: the constructor appends the window and the destructor removes it, so
// an address found here belongs to a window that still exists.
std::vector<TPageForm*> gWindows;
// Without a main window: the settings of a fresh window, no closing, no commands.
class TNoPageWindowHost final : public TPageWindowHost {
public:
  // Braces give the default member values of the settings structure, which is what a window built
  // before a main window is set starts with.
  TPageViewSettings ViewSettings() const override { return {}; }
  bool IsClosingAll() const override { return false; }
  bool IsShuttingDown() const override { return false; }
  void UpdateActionStates(TPageForm*) override {}
  void UpdateSaveActions() override {}
  void ChildWindowClosed(TPageForm*) override {}
  void ActivateNextChild() override {}
  void ActivatePreviousChild() override {}
  void ShowContextHelp() override {}
  void StartGauge() override {}
  void StopGauge() override {}
  void ShowHint(const std::string&) override {}
  void CancelExplorerDrag() override {}
  void ShowDesignerPopup(QPoint) override {}
  void Copy() override {}
  void Cut() override {}
  void Paste() override {}
  void RightClickPaste() override {}
  void ToggleSnapToGrid() override {}
  void AlignToLeft() override {}
  void AlignToTop() override {}
  void DockLeft() override {}
  void DockTop() override {}
};
TNoPageWindowHost gNoHost;

// Gives the do-nothing host when none is installed, so callers need no null test, unlike those of
// gServices.
TPageWindowHost& Host() {
  return gHost ? *gHost : gNoHost;
}

// Process-wide re-entry guards of the watch start and restart (GUI thread only).
bool gStartingWatch = false;
bool gRestartingWatch = false;
// A nested RestartFileWatch leaves its request here and returns; the outer call sees it after its
// own pass and loops once more.
bool gRestartRepeat = false;

constexpr TColor kAppWorkSpace = 0x00ABABAB;

const char* const kReadOnlyPageMessage = "Page \"%s\" is read-only.\rA read-only page can not be saved.";
const char* const kCannotSaveMessage =
    "File \"%s\" can not be saved. It's either read-only or you have insufficient access rights.";
const char* const kModifiedMessage = "\"%s\" has been modified.\r\rDo you want to save the changes?";
const char* const kOutsideChangeMessage = "File '%s' has been modified by another application.";

// An empty path stays empty instead of going through the conversion, so "no file" can still be
// recognised by the caller.
std::string NativeForUser(const std::string& path) {
  return path.empty() ? path : ToNativePath(path);
}

// Order decides when several bits are set: the explicit read-only bit wins, then the explicit
// not-read-only bit, and the effective bit counts only when neither is there. With prNotReadOnly
// and prEffReadOnly both set the result is false.
bool RuleBSet(TProperty* p) {
  const std::uint16_t w = p->GetRules();
  if (w & prReadOnly) return true;
  if (w & prNotReadOnly) return false;
  return (w & prEffReadOnly) != 0;
}

// The sub-property of the page's "rect" that may change, or nullptr.
TProperty* SizableRectPart(TVPage* model, const char* part) {
  if (!model) return nullptr;
  TProperty* rect = model->SubProperties().Find("rect");
  if (!rect) return nullptr;
  TProperty* p = rect->SubProperties().Find(part);
  // A missing part and a read-only one look alike to the caller: both give nullptr, meaning this
  // side of the page must keep its size.
  return p && !RuleBSet(p) ? p : nullptr;
}

bool IsLeftDown() {
  return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

// An alert icon or handle control stands for the element it belongs to.
QWidget* Substitute(QWidget* w) {
  if (w && (qobject_cast<TEAlertControl*>(w) || qobject_cast<TEHandleControl*>(w)) && w->parentWidget())
    return w->parentWidget();
  return w;
}

// The element control a widget belongs to (a condition tab counts for its panel), below Limit.
QWidget* ElementOf(QWidget* w, const QWidget* limit) {
  // Limit itself is not tested, so a click on the bare page surface, with the surface as limit,
  // gives nullptr. A null widget also ends there.
  for (; w && w != limit; w = w->parentWidget())
    if (IsPageElementControl(w) && !qobject_cast<TEConditionTab*>(w)) return w;
  return nullptr;
}

// The outermost rich-text editor around a widget, or nullptr.
TECustomRichViewEdit* RichTextAround(QWidget* w, const QWidget* limit) {
  // The walk goes on after a hit and overwrites it, so with editors nested in one another the last
  // one met, nearest to the limit, is returned.
  TECustomRichViewEdit* outer = nullptr;
  for (; w && w != limit; w = w->parentWidget())
    if (auto* rich = qobject_cast<TECustomRichViewEdit*>(w)) outer = rich;
  return outer;
}

// A rich-text element the editing leaves: its selection goes and it repaints.
void LeaveRichText(TECustomRichViewEdit* rich) {
  if (!rich) return;
  QTextCursor c = rich->textCursor();
  if (c.hasSelection()) {
    // textCursor() hands out a copy, so clearing its selection shows nothing until the copy is set
    // back on the editor.
    c.clearSelection();
    rich->setTextCursor(c);
  }
  rich->viewport()->update();
}

// The MDI client whose window updates are held while a page window is built.
struct TCreationLock {
  // Guarded, since the client could be destroyed while the lock is held; the release then finds
  // null and leaves it alone.
  QPointer<QWidget> client;
  bool held = false;
};
TCreationLock gCreationLock;

QWidget* MdiClientOf(QWidget* owner) {
  if (!owner) return nullptr;
  if (auto* area = qobject_cast<QMdiArea*>(owner)) return area;
  return owner->findChild<QMdiArea*>();
}

// Runs before the window exists, so that no child appears half built.
QWidget* LockMdiClientUpdates(QWidget* owner) {
  // Called from the constructor's base initialiser, which is why it returns the owner unchanged:
  // the lock has to be in place before the QWidget base creates the window.
  gCreationLock = TCreationLock();
  QWidget* client = MdiClientOf(owner);
  // A client locked by someone else stays theirs to release.
  if (client && client->updatesEnabled()) {
    client->setUpdatesEnabled(false);
    gCreationLock = TCreationLock{client, true};
  }
  return owner;
}

// The undo of the window's rich-text editors starts afresh at every switch: limit 0 keeps none, -1 is unlimited.
void SetRichEditorsUndoLimit(QWidget* window, int limit) {
  // Limit is only compared with 0, and no count reaches the document: 0 switches undo off, any
  // other value switches it on. The stacks are cleared in both cases, so undo steps do not cross a
  // mode switch.
  for (TECustomRichViewEdit* editor : window->findChildren<TECustomRichViewEdit*>()) {
    QTextDocument* doc = editor->document();
    doc->clearUndoRedoStacks();
    doc->setUndoRedoEnabled(limit != 0);
  }
}

// May be called twice: the first call forgets the lock, so the second finds nothing held. The
// constructor relies on this, with an explicit call and a guard object that calls it again.
void ReleaseMdiClientUpdates() {
  if (gCreationLock.held && gCreationLock.client) gCreationLock.client->setUpdatesEnabled(true);
  gCreationLock = TCreationLock();
}

}  // namespace

// --- installation and registry ---------------------------------------------------------

std::string TPageWindowServices::GetPageFileName(const TVPage* page) const {
  return page ? Trim(page->GetFileName()) : std::string();
}

void SetPageWindowServices(TPageWindowServices* services) {
  // The pointer is stored as it is; the caller keeps ownership and must install null or another
  // object before destroying this one.
  gServices = services;
}
TPageWindowServices* PageWindowServices() {
  return gServices;
}
void SetPageWindowHost(TPageWindowHost* host) {
  gHost = host;
}
TPageWindowHost* PageWindowHost() {
  return gHost;
}
const std::vector<TPageForm*>& PageWindows() {
  return gWindows;
}

// Style positions are fixed by index: text styles 0 to 3 and paragraph styles 0 to 7, with names,
// colours and alignments matched by position. Adding one means changing the resize, the arrays and
// the loop bound together, or the loops read past an array.
TRichStyleSheet PageRichStyleSheet() {
  TRichTextStyle normal;
  normal.FontName = "Tahoma";
  TRichStyleSheet sheet = DefaultRichStyleSheet(normal);
  sheet.TextStyles.resize(4);
  const char* names[] = {"Normal text", "Heading", "Subheading", "Keywords"};
  for (int i = 0; i < 4; ++i) {
    sheet.TextStyles[i].StyleName = names[i];
    sheet.TextStyles[i].FontName = "Tahoma";
  }
  sheet.TextStyles[1].Bold = true;
  // Colours are written with blue in the high byte, so 0x00FF0000 is blue and 0x00000080 a dark
  // red.
  sheet.TextStyles[1].Color = 0x00FF0000;  // clBlue
  sheet.TextStyles[2].Bold = true;
  sheet.TextStyles[2].Color = 0x00800000;  // clNavy
  sheet.TextStyles[3].Italic = true;
  sheet.TextStyles[3].Color = 0x00000080;  // clMaroon
  const char* paras[] = {"Left",
                         "Centered",
                         "Right",
                         "Justify",
                         "BulletParagraph",
                         "NumberBulletParagraph",
                         "AlphaBulletParagraph",
                         "RomanBulletParagraph"};
  const int align[] = {raLeft, raCenter, raRight, raJustify, raLeft, raLeft, raLeft, raLeft};
  sheet.ParaStyles.resize(8);
  for (int i = 0; i < 8; ++i) {
    TRichParaStyle& p = sheet.ParaStyles[i];
    p.StyleName = paras[i];
    p.Alignment = align[i];
    // Indexes 4 to 7, the bullet and numbering styles, get all three flags set; the four plain
    // alignments get them cleared.
    p.NoWrap = p.StyleProtect = p.ReadOnly = i >= 4;
  }
  return sheet;
}

// The underline is unconditional, but blue is set only in the plain state, so a selected or
// hot-tracked link keeps the foreground already in the format.
void TPageForm::RVEStyleDrawStyleText(QTextCharFormat& format, bool selected, bool hotTracked) {
  format.setFontUnderline(true);
  if (!selected && !hotTracked) format.setForeground(ColorToQColor(0x00FF0000));  // clBlue
}

bool TPageForm::RVEStyleDrawCheckpoint(QPainter& canvas, int x, int y, bool raisesEvent) {
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  // Pen width 0 is Qt's cosmetic pen, one pixel wide at any scale. With antialiasing off, the
  // lines below form a sharp triangle: at x 10, y 20 the first runs from 10 to 16 on row 17, and
  // the last is the single pixel 13 on row 20.
  canvas.setPen(QPen(ColorToQColor(raisesEvent ? kEventCheckpointColor : kCheckpointColor), 0));
  // Lines of 7, 5, 3 and 1 pixels, each one lower and one further in.
  for (int i = 0; i < 4; ++i) canvas.drawLine(x + i, y + i - 3, x - i + 6, y + i - 3);
  canvas.restore();
  return true;
}

// Accepts any control and ignores those that are not rich-text editors, so callers can pass
// whatever they created. The handlers set here capture no window, so an editor can call them
// without depending on this one.
void TPageForm::AttachRVEStyle(QWidget* control) {
  auto* editor = qobject_cast<TECustomRichViewEdit*>(control);
  if (!editor) return;
  editor->OnDrawStyleText = &TPageForm::RVEStyleDrawStyleText;
  editor->OnDrawCheckpoint = [](QPainter& canvas, int x, int y, const TRichCheckpoint& checkpoint) {
    return RVEStyleDrawCheckpoint(canvas, x, y, checkpoint.RaiseEvent);
  };
  editor->RefreshStyleText();
  editor->viewport()->update();
}

// Turns a project notation name into the key of its stored window position by dropping the first
// folder and the extension: ":\Shop\pages\home.qxpa" gives "pages\home". A name in another form,
// or one without a second backslash such as ":\home.qxpa", gives an empty key, and then no
// position is read or stored.
std::string PageGeometryKey(const std::string& fileName) {
  const std::string name = Trim(fileName);
  if (name.size() < 3 || name[0] != ':' || name[1] != '\\') return std::string();
  const std::string rest = name.substr(2);
  const size_t slash = rest.find('\\');
  if (slash == std::string::npos) return std::string();
  std::string key = rest.substr(slash + 1);
  const size_t dot = key.rfind('.');
  const size_t lastSlash = key.rfind('\\');
  // A dot counts as the start of an extension only after the last backslash; in "v1.2\home" it
  // belongs to the folder and the key is left whole.
  if (dot != std::string::npos && (lastSlash == std::string::npos || dot > lastSlash)) key.resize(dot);
  return key;
}

// --- frame panels -------------------------------------------------------------------------

TFramePanel::TFramePanel(QWidget* parent, TColor color) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorToQColor(color));
  setPalette(pal);
}

void TFramePanel::SetBorderWidth(int v) {
  // A negative width would push the inner widget outside the panel, so it is raised to 0.
  borderWidth_ = std::max(0, v);
  placeInner();
}

void TFramePanel::SetInner(QWidget* inner) {
  // Nothing is reparented here. The inner widget must already be a child of this panel, because
  // its geometry is set in the panel's own coordinates.
  inner_ = inner;
  placeInner();
}

void TFramePanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeInner();
}

void TFramePanel::placeInner() {
  // Runs after a resize, a border change and a new inner widget, so the inner one keeps filling
  // the panel inside its border whichever happens last.
  if (inner_) inner_->setGeometry(rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_));
}

// --- creation ------------------------------------------------------------------------------

TPageForm::TPageForm(QWidget* owner) : QWidget(LockMdiClientUpdates(owner)) {
  // If a later step of the constructor throws, this local still switches the MDI client's updates
  // back on; without it the client would stay frozen.
  struct TRelease {
    ~TRelease() { ReleaseMdiClientUpdates(); }
  } release;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Page"));
  resize(849, 582);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(16);
  setFont(f);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scrollBox_ = new TDesignScrlBox(this);
  scrollBox_->setObjectName(QStringLiteral("PageScrlBox"));
  scrollBox_->setFrameShape(QFrame::NoFrame);
  QPalette pal = scrollBox_->palette();
  pal.setColor(QPalette::Window, ColorToQColor(kAppWorkSpace));
  scrollBox_->setPalette(pal);
  scrollBox_->setBackgroundRole(QPalette::Window);
  layout->addWidget(scrollBox_);

  // The panels nest: the background, inside it the thin frame line, inside that the white sheet
  // which carries the page. RelayoutFrames sizes the outermost one and the others follow through
  // SetInner.
  frame1_ = new TFramePanel(nullptr, kAppWorkSpace);
  frame1_->setObjectName(QStringLiteral("FramePanel1"));
  frame1_->resize(1024, 1600);
  frame2_ = new TFramePanel(frame1_, clWindowFrame);
  frame2_->setObjectName(QStringLiteral("FramePanel2"));
  frame1_->SetInner(frame2_);
  frame3_ = new TFramePanel(frame2_, clWhite);
  frame3_->setObjectName(QStringLiteral("FramePanel3"));
  frame2_->SetInner(frame3_);
  scrollBox_->setWidget(frame1_);
  // The scroll area must not stretch the outer panel, since RelayoutFrames computes its size from
  // the page.
  scrollBox_->setWidgetResizable(false);

  page_ = new TDesignHolder(frame3_);
  page_->setObjectName(QStringLiteral("Page"));
  page_->SetColor(clWhite);
  QFont pf(QStringLiteral("Tahoma"));
  pf.setPixelSize(11);
  page_->setFont(pf);
  page_->SetGridX(10);
  page_->SetGridY(12);
  page_->SetGridColor(clSilver);
  page_->SetShowGrid(false);
  page_->SetShowResMarkers(false);
  page_->SetResMarkersColor(clSilver);
  page_->SetMinWidth(800);
  page_->SetMinHeight(600);
  page_->SetAutoSize(true);
  page_->HTMLAttributes()->SetLinkColor(0x00FF0000);
  page_->HTMLAttributes()->SetActiveLinkColor(0x000000FF);
  page_->HTMLAttributes()->SetVisitedLinkColor(0x00800080);
  page_->HTMLAttributes()->SetTextColor(clWindowText);
  page_->HTMLAttributes()->SetBgColor(clWhite);
  page_->OnResize = [this](TCustomDesignHolder*) {
    RelayoutFrames();
    scrollBox_->Relayout();
  };
  page_->OnAutoSize = [this](TCustomDesignHolder*, int, int) { RelayoutFrames(); };
  page_->OnCanResize = [this](TCustomDesignHolder*, int& w, int& h) { return PageCanResize(w, h); };
  // Installed after the grid steps were set above, because the handler uses designer_, which is
  // created further down.
  page_->OnGridChanged = [this](TCustomDesignHolder*) { designer_->SetGridSteps(page_->GridX(), page_->GridY()); };

  designHelper_ = new TEDesignController(this);
  designHelper_->setObjectName(QStringLiteral("DesignHelper"));
  styleSheet_ = PageRichStyleSheet();

  designer_ = std::make_unique<TFormDesigner>();
  designer_->setObjectName(QStringLiteral("PageDesigner"));
  designer_->SetLimitControl(page_);
  designer_->SetDesignController(designHelper_);
  designer_->SetGridSteps(10, 12);
  designer_->SetSnapToGrid(true);
  // One undo group per move or size gesture.
  designer_->OnBeforeMoveSize = [this] {
    // Sizing by keyboard is left out because SizeSelectionByKey opens a group of its own, and undo
    // or redo because the moves they cause are no new steps.
    if (IsDesignMode() && !keyboardSizing_ && model_ && !model_->IsUndoing() && !undoing_ && !redoing_) {
      model_->BeginUndoGroupNamed("group boundschanging");
      boundsGroupOpen_ = true;
    }
  };
  designer_->OnAfterMoveSize = [this] {
    // Tests the flag and not the conditions of the opening handler again: they may have changed
    // during the gesture, and a group that was begun has to be ended.
    if (boundsGroupOpen_ && model_) model_->EndUndoGroupNamed("group boundschanging");
    boundsGroupOpen_ = false;
  };
  designer_->OnActiveChanging = [this](bool& allow) { DesignerActiveChanging(allow); };
  designer_->OnActiveChanged = [this] { DesignerActiveChanged(); };
  designer_->OnSelectionChanged = [this] { DesignerSelectionChanged(); };
  designer_->OnKeyDown = [this](int key, Qt::KeyboardModifiers mods, bool& consumed) {
    DesignerKeyDown(key, mods, consumed);
  };
  designer_->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { DesignerMouseDown(b, m, p); };
  designer_->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { DesignerMouseUp(b, m, p); };
  designer_->OnSizeChanged = [this](QWidget* control) { DesignerSizeChanged(control); };
  designer_->OnCloseForm = [this] {
    // Closing is refused while an operation runs. A pending inspector edit is posted first, so
    // that the question about saving already counts it.
    if (IsBusy()) return;
    if (gServices) gServices->PostPendingEdit();
    close();
  };
  designer_->OnDeleteComponent = [this](QObject* component) {
    // While closing, deletions come from the teardown itself and a new layout would be wasted. The
    // type test comes before the cast, as the designer reports plain objects too.
    if (closing_ || !component->isWidgetType()) return;
    auto* control = static_cast<QWidget*>(component);
    if (control->parentWidget())
      RelayoutParentElement(control);
    else
      RelayoutElementTree(page_);
  };
  InstallInsertionHandlers(this);
  designer_->OnAllowPopup = [this](QPoint, bool& allow) {
    // The designer's own popup is refused each time; the window opens its menu from RightRelease
    // and from the menu key.
    allow = false;
    if (!isMinimized()) FocusSelection();
  };

  // Updates go back on as soon as the controls stand, before the settings are applied; the guard
  // object above then finds nothing left to release.
  ReleaseMdiClientUpdates();

  scrollBox_->horizontalScrollBar()->setValue(0);
  scrollBox_->verticalScrollBar()->setValue(0);
  // The point (-1, -1) stands for "no context point" and is tested for in RightRelease.
  contextPoint_ = QPoint(-1, -1);
  contextControl_ = nullptr;
  // This creates the watch object without a folder. It gets one in RestartFileWatch, once a page
  // with a file is loaded.
  StartFileWatch();

  gWindows.push_back(this);
  // Posted: the main window handles it once the window exists.
  QMetaObject::invokeMethod(
      this, [this] { emit PageWindowCreated(this, objectName()); }, Qt::QueuedConnection);

  loaded_ = false;
  page_->SetFixTopLeft(true);
  layoutMode_ = 1;
  flatBorders_ = false;
  gridColor_ = markerColor_ = 0xC0C0C0;
  // While the update is open, the setters of the minimum width and height skip their relayout;
  // EndLayoutUpdate then does it for both.
  BeginLayoutUpdate();
  ApplyViewSettings();
  EndLayoutUpdate();

  ResetPageWindow();
  // The filter sits on the application, so each page window sees the events of all widgets and has
  // to sort out its own with OwnsControl.
  qApp->installEventFilter(this);
  // Remembers both ends of a focus move made while the left button is down. LeftPress needs them,
  // because by then the focus may already be on the clicked control.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !OwnsControl(now)) return;
    pressFocusBefore_ = old;
    pressFocusNow_ = now;
  });
  Host().UpdateActionStates(this);
}

TPageForm::~TPageForm() {
  // Set before anything is taken apart: IsDesignMode then answers false, and the event filter and
  // the watch methods stop doing work on a half-destroyed window.
  destroying_ = true;
  qApp->removeEventFilter(this);
  StopFileWatch();
  // Tearing down the designer can change its selection and its active state; with these handlers
  // cleared, that no longer calls into the window.
  designer_->OnSelectionChanged = nullptr;
  designer_->OnActiveChanging = nullptr;
  designer_->OnActiveChanged = nullptr;
  gWindows.erase(std::remove(gWindows.begin(), gWindows.end(), this), gWindows.end());
  emit PageWindowDestroyed(this, objectName());
  // "No to all" holds for one round of closing. When the last window goes the answer is forgotten,
  // so windows opened later ask again.
  if (gWindows.empty() && gServices) gServices->SetNoToAll(false);
  // The overlay goes before the surface it watches.
  designer_.reset();
}

void TPageForm::ResetPageWindow() {
  // The factory registered the page classes; nothing is streamed, so the
  // registry only decides which classes may be made by name.
  page_->move(0, 0);
  setObjectName(QStringLiteral("Page"));
}

// Passes the host's settings through the normal setters, so the limits on grid steps and page size
// hold here too, and several setters return early when nothing changed.
void TPageForm::ApplyViewSettings() {
  const TPageViewSettings s = Host().ViewSettings();
  SetLayoutMode(s.LayoutMode);
  SetShowGrid(s.ShowGrid);
  SetShowResMarkers(s.ShowResMarkers);
  SetSnapToGrid(s.SnapToGrid);
  SetPageMinHeight(s.MinHeight);
  SetPageMinWidth(s.MinWidth);
  SetGridStepX(s.GridX);
  SetGridStepY(s.GridY);
  SetGridColor(s.GridColor);
  SetResMarkerColor(s.MarkerColor);
}

void TPageForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Showing the window again after hiding must not connect the state signal twice or throw away
  // the current selection.
  if (shown_) return;
  shown_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
      // Minimising keeps what was typed into the focused element.
      if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized) && gServices)
        gServices->CommitFocusedEditor(this);
      // The signal also fires for minimising and restoring, so the old and new states are compared
      // and only a real change of the active bit counts.
      if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
        FormActivate();
      else if (!(now & Qt::WindowActive) && (before & Qt::WindowActive))
        FormDeactivate();
    });
  designer_->SetLimitControl(page_);
  designer_->SetActive(true);
  designer_->ClearSelection();
  setFocus();
  FocusSelection();
}

// --- queries -----------------------------------------------------------------------------------

bool TPageForm::IsPageBound() const {
  // True implies that both model_ and gServices are set, which is why code behind this test uses
  // the two without checking them again.
  return model_ && gServices && gServices->IsProjectNode(model_);
}

bool TPageForm::IsDesignMode() const {
  // False while the designer is not yet created and once destruction has begun, so early and late
  // events are treated as if outside design mode.
  return designer_ && !destroying_ && designer_->IsActive();
}

// One flag for the whole process, returned by reference so that an inserting caller can set it;
// while it is set, IsBusy is true for all page windows.
bool& ApplicationElementInsertion() {
  static bool inserting = false;
  return inserting;
}

// Operations that change many elements at once raise one of these flags. While one is up,
// selection changes are not reported, live editing is not entered, and loading and closing are
// refused.
bool TPageForm::IsBusy() const {
  return undoing_ || redoing_ || paletteInserting_ || pasting_ || inserting_ || dropInserting_ || loading_ ||
         ApplicationElementInsertion();
}

bool TPageForm::CanInsertElements() const {
  return IsDesignMode() && !IsLocked() && !IsBusy();
}

bool TPageForm::NeedsSave() const {
  if (!IsPageBound() || IsLocked()) return false;
  // A page whose file does not exist needs saving even when nothing was modified; otherwise a page
  // created and left untouched would not be written.
  return model_->GetModified() || !ProjectOrLibraryFileExists(GetPageFileName());
}

bool TPageForm::IsVariantPage() const {
  return IsPageBound() && model_->IsAlternatePage();
}
bool TPageForm::HasVariants() const {
  return IsPageBound() && !model_->GetAlternates().empty();
}
bool TPageForm::HasFileItems() const {
  return IsPageBound() && model_->FileItems().Count() > 0;
}

bool TPageForm::CanPromptSave() const {
  // Once "No to all" was chosen this is false, and QueryClosePage then unloads a modified page
  // without asking.
  return !IsLocked() && gServices && !gServices->NoToAll();
}

std::string TPageForm::GetPageFileName() const {
  // Without a page or services the name is empty. For a site's page the extension is exchanged:
  // "main.abc" loses its last four characters and becomes "main.qxst".
  if (!model_ || !gServices) return std::string();
  std::string name = gServices->GetPageFileName(model_);
  // A site's window edits its template; the site file itself is never loaded or written here.
  if (model_->IsSiteTemplate() && !name.empty() && !EndsWithText(name, ".qxst"))
    name = name.substr(0, name.size() - ExtractFileExt(name).size()) + ".qxst";
  return name;
}

std::string TPageForm::GetPageFilePath() const {
  if (!IsPageBound()) return std::string();
  const std::string name = GetPageFileName();
  if (name.empty()) return name;
  try {
    // Resolving can throw. The failure is logged and reported as an empty path, so callers treat
    // an empty result as "no file" and need no handler of their own.
    return ResolveProjectPath(name, false);
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), std::string("Page file path: ") + e.what(), 1);
    return std::string();
  }
}

QList<QWidget*> TPageForm::GetSelectedControls() {
  // In design mode the list may be empty. In live editing it holds one entry: the element with the
  // focus, or the page surface when no element has it.
  if (IsDesignMode()) return designer_->Selection();
  QWidget* focus = QApplication::focusWidget();
  QWidget* element = ElementOf(focus, page_);
  return {element ? element : page_};
}

bool TPageForm::OwnsControl(const QObject* o) const {
  if (!o || !o->isWidgetType()) return false;
  auto* w = static_cast<const QWidget*>(o);
  // isAncestorOf does not count a widget as its own ancestor, so the window itself is tested
  // separately.
  return w == this || isAncestorOf(w);
}

bool TPageForm::OnSurface(const QObject* o) const {
  if (!o || !o->isWidgetType()) return false;
  auto* w = static_cast<const QWidget*>(o);
  return w == page_ || page_->isAncestorOf(w);
}

// --- attaching, loading, saving ----------------------------------------------------------

void TPageForm::AttachPage(TVPage* page) {
  // Attaching the same page again does nothing. A null page goes on to LoadPage, which does not
  // return true for it, so the block below works with a real page.
  if (page && page == model_) return;
  try {
    if (LoadPage(page)) {
      model_ = page;
      TElementRect r;
      model_->GetRect(r);
      // The stored size becomes the minimum size of the surface; a zero or missing size leaves the
      // limits as the view settings made them.
      if (r.Width > 0) SetPageMinWidth(r.Width);
      if (r.Height > 0) SetPageMinHeight(r.Height);
    }
  } catch (...) {
    // After a failed load the window lets go of the page before it goes away. It is deleted later
    // and not here, because this method still runs on it, and the exception goes on to the caller.
    model_ = nullptr;
    page_->SetPage(nullptr);
    hide();
    deleteLater();
    throw;
  }
}

// Reads a page into the window: the old page is unloaded, the file is read into the model, the
// properties are copied to the surface, and the element controls are bound. Returns true only when
// a page was loaded and bound. Both ways out go through finish, which undoes the flags and the
// update lock set at the start.
bool TPageForm::LoadPage(TVPage* page) {
  if (IsBusy() || !gServices) return false;
  lastLoadVariant_.clear();
  // While this is set no watch is created and change reports are ignored, so the window does not
  // react to its own file work.
  fileOperation_ = true;
  StopFileWatch();
  flatBorders_ = Host().ViewSettings().FlatElementBorders;
  loading_ = true;
  page_->BeginDesignUpdate();
  bool gauge = false;
  bool ok = false;
  auto finish = [&] {
    if (gauge) Host().StopGauge();
    loading_ = false;
    // Ends the update begun above before the layout calls, which need the final sizes of the
    // surface.
    page_->EndDesignUpdate();
    page_->SetAutoSize(true);
    RelayoutFrames();
    RelayoutElementTree(page_);
  };
  try {
    // Runs while model_ still names the previous page, whose window position and controls have to
    // be dealt with first.
    UnloadPage();
    designer_->SetActive(true);
    if (page && gServices->IsProjectNode(page)) {
      // Unlocked for the duration of the load; the page's real state is read again once its file
      // is in.
      locked_ = false;
      designer_->SetControlsLocked(false);
      // Set before the load because GetPageFileName, used just below, reads it. If the load fails,
      // AttachPage clears it again.
      model_ = page;
      // The explorer must not follow the load node by node; it gets the row back afterwards.
      struct TExplorerRowAside {
        TVPage* page;
        void* row;
        bool aside = true;
        void PutBack() {
          if (aside) page->SetExplorerRow(row);
          aside = false;
        }
        // Covers the exceptions: if the load throws, the page still gets its explorer row back.
        // After PutBack was called by hand this does nothing.
        ~TExplorerRowAside() { PutBack(); }
      } rowAside{page, page->ExplorerRow()};
      page->SetExplorerRow(nullptr);
      const std::string file = GetPageFileName();
      if (!file.empty() && ProjectOrLibraryFileExists(file)) {
        Host().StartGauge();
        gauge = true;
        {
          // The lock covers just this removal, so that dropping the attribute from the whole tree
          // is not announced node by node.
          TOMNotificationLock lock;
          page->RemoveAttributeDeep("locked");
        }
        const std::string variant = page->IsAlternatePage() ? TVPage::VariantNameOf(page->GetFileName()) : "";
        lastLoadVariant_ = variant;
        try {
          page->LoadFromFile(file, variant);
        } catch (const EqxException&) {
          // The program's own exceptions pass unchanged and keep their type; others are wrapped so
          // that callers meet one kind.
          throw;
        } catch (const std::exception& e) {
          throw CreateSysException(e.what());
        }
        // Comes after the file is read, since the default window size is derived from the page's
        // stored rectangle.
        if (!isMaximized()) RestoreGeometry();
        CopyModelPropertiesToSurface(page_, page);
        loaded_ = true;
      }
      if (loaded_) {
        page_->SetPage(page);
      } else {
        // There was no file to read, so the window ends up without a page and the result is false.
        page_->SetPage(nullptr);
        model_ = nullptr;
      }
      // The row has to be back before ExpandPageNode further down works with the page's place in
      // the explorer.
      rowAside.PutBack();
      if (IsDesignMode()) designer_->ClearSelection();
      locked_ = page->IsLocked();
      designer_->SetControlsLocked(locked_);
      if (loaded_) {
        try {
          gServices->BindPageWindow(this);
          // The binding may have made rich-text elements without the creation helper.
          for (TECustomRichViewEdit* editor : page_->findChildren<TECustomRichViewEdit*>()) AttachRVEStyle(editor);
          gServices->ExpandPageNode(page);
          const std::string path = GetPageFilePath();
          // A file that does not exist does not count as read-only; otherwise a page not yet
          // written could not be saved.
          SetReadOnly(QFileInfo::exists(ToQString(NativeForUser(path))) && IsReadOnlyFile(path, true));
          UpdateCaption(GetPageFileName());
        } catch (...) {
          loaded_ = false;
          // Binding failed halfway, so the surface is cut off from the page before the exception
          // leaves.
          page_->SetPage(nullptr);
          throw;
        }
      }
      ok = loaded_;
    } else if (!page && model_ && !NeedsSave()) {
      // With a null page the window is emptied, yet the result stays false, as no page was loaded.
      UnloadPage();
    }
  } catch (...) {
    finish();
    fileOperation_ = false;
    throw;
  }
  finish();
  if (ok) {
    ClearSearchRec(snapshot_);
    // Takes down the size, time and attributes of the file just read; later checks compare against
    // this to spot a change from outside.
    SnapshotPageFile();
  }
  fileOperation_ = false;
  // Must follow the clearing of fileOperation_, because RestartFileWatch sets up no watch while
  // that flag is set.
  if (ok) RestartFileWatch();
  // A window activated before its page was bound had nothing to show: the inspector follows it now.
  if (ok && gServices && !gServices->PropertyEditorShowsPage(model_)) gServices->NotifyChanged();
  return ok;
}

bool TPageForm::SavePage() {
  // True here means "nothing stands in the way", so a locked or unbound window can go on closing.
  if (IsLocked() || !IsPageBound()) return true;
  fileOperation_ = true;
  StopFileWatch();
  // Clears the flag on each way out, the early return and the exceptions included. The successful
  // path also clears it by hand before restarting the watch.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{fileOperation_};
  try {
    const std::string path = GetPageFilePath();
    const QString native = ToQString(NativeForUser(path));
    // Asked of the disk at each save, since the attribute may have changed after the page was
    // opened.
    SetReadOnly(!path.empty() && QFileInfo::exists(native) && IsReadOnlyFile(path, true));
    if (readOnly_) {
      // On a read-only page the save succeeds only if there was nothing to save; with unsaved
      // edits false is returned, and a closing window stays open.
      const bool result = !NeedsSave();
      QXMessageDlg("Information", Format(kReadOnlyPageMessage, ToDisplayPath(path)), TMsgDlgType::mtInformation,
                   mbOKOnly);
      return result;
    }
    if (path.empty()) throw EqxSafeException(Format(kCannotSaveMessage, std::string()));
    // The folder comes first, because the write test after it needs a place for the file.
    PathCreateFolderTree(ExtractFilePath(path));
    if (!CanWriteFile(path)) throw EqxSafeException(Format(kCannotSaveMessage, ToDisplayPath(path)));
    TProperty* conf = model_->SubProperties().Find("confpage");
    // A missing property counts as no, and the value is trimmed and compared without regard to
    // case, so " True " counts as yes.
    model_->SetConfigPage(conf && SameText(Trim(conf->GetValue()), "true"));
    const bool ajax = !EndsWithText(model_->GetFileName(), ".qxst") && ContainsAjaxSourceArea(model_);
    model_->SetAjaxSourcePage(ajax);
    if (model_->IsConfigOrAjaxSourcePage())
      if (auto* site = dynamic_cast<TProjectSite*>(model_->GetSite()))
        site->LookupCache().RebuildFromPage(model_, false);
    model_->SaveToFile(path, false);
    if (!EndsWithText(model_->GetFileName(), ".qxst")) gServices->RefreshPageNodeImage(model_);
    // The page is named after the file it now lives in.
    std::string base = ExtractBaseName(path);
    // A variant's file carries the prefix "_." which is not part of its name: "_.home" becomes
    // "home".
    if (IsVariantPage() && StartsWithText(base, "_.")) base = base.substr(2);
    if (!base.empty()) model_->SetName(base);
    // Done after the renaming above, so that a modified mark caused by it does not outlive the
    // save.
    SetPageModified(false);
    new_ = false;
    Host().UpdateSaveActions();
    // The window's own write is not a change made by another program.
    fileOperation_ = false;
    SnapshotPageFile();
    RestartFileWatch();
    return true;
  } catch (const EqxException&) {
    throw;
  } catch (const std::exception& e) {
    throw CreateSysException(e.what());
  }
}

bool TPageForm::QueryClosePage() {
  // Set for the whole question, so that searches and watch restarts keep quiet while a dialog is
  // open; at the end it takes the value of the answer, and a refused close makes the window usable
  // again.
  closing_ = true;
  bool answer = false;
  try {
    // Text still standing in the focused editor has to reach the model first, or NeedsSave would
    // miss it and it would be lost.
    if (!IsLocked() && gServices) gServices->CommitFocusedEditor(this);
    if (IsBusy()) {
      answer = false;
    } else if (!IsPageBound()) {
      answer = true;
    } else if (!IsPageLoaded() || IsLocked() || !NeedsSave() || !CanPromptSave()) {
      // Covers the cases without a question: not loaded, locked, unchanged, or "No to all" given
      // earlier.
      UnloadPage();
      answer = true;
    } else {
      TMsgDlgButtons buttons = mbYesNoCancel;
      // The extra button makes sense only when several windows are being closed in one go.
      if (Host().IsClosingAll() && PageWindows().size() > 1) buttons |= MsgButton(mbNoToAll);
      const std::string shown = ToDisplayPath(GetPageFileName());
      const int r = QXMessageDlg("Confirmation", Format(kModifiedMessage, shown), TMsgDlgType::mtConfirmation, buttons);
      switch (r) {
        case mrYes:
          // A save that returns false leaves answer false, so the window stays open with its
          // edits.
          if (SavePage()) {
            UnloadPage();
            answer = true;
          }
          break;
        case mrNo:
          UnloadPage();
          answer = true;
          break;
        case mrNoToAll:
          UnloadPage();
          answer = true;
          // Noted after this page is unloaded; the windows closed next find it through
          // CanPromptSave and are not asked.
          gServices->SetNoToAll(true);
          break;
        case mrCancel: break;
        default: Host().UpdateSaveActions(); break;
      }
    }
  } catch (const std::exception& e) {
    // A failed save keeps the window and its edits, whatever the state.
    answer = false;
    LogToHandler(GetEventHandler(), e.what(), 3);
    if (gServices) gServices->ShowErrorBox(e.what());
  }
  // A window that stays open must drop the flag, otherwise its file watch and search would remain
  // off.
  closing_ = answer;
  return answer;
}

void TPageForm::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps the window; the page was not unloaded in that case.
  if (!QueryClosePage()) {
    e->ignore();
    return;
  }
  closing_ = true;
  // The window goes only when its posted close runs; until then the project may free the
  // page (closing a project does), so a closed window keeps no hold on it.
  if (model_) {
    model_ = nullptr;
    page_->SetPage(nullptr);
  }
  e->accept();
  Host().ChildWindowClosed(this);
}

bool TPageForm::UnloadPage() {
  // First of all, as it needs the page's file name to build the key, and the page may be deleted
  // below.
  StoreGeometry();
  if (IsPageBound()) SetPageModified(false);
  if (IsDesignMode()) designer_->ClearSelection();
  if (IsPageBound()) {
    // The inspector has to let go of the page's properties before the nodes behind them are reset
    // or deleted.
    if (gServices->PropertyEditorShowsPage(model_)) gServices->ClearPropertyEditor();
    {
      TOMNotificationLock lock;
      model_->RemoveAttributeDeep("locked");
    }
    // A page that was new and not saved, with no variants or attached files, is removed from the
    // project entirely. Other pages stay and are only reset.
    if (IsNewPage() && !IsVariantPage() && !HasVariants() && !HasFileItems()) {
      TVPage* gone = model_;
      // The window drops its pointer before the deletion, so that nothing called from DeletePage
      // can reach the dying page through it.
      model_ = nullptr;
      page_->SetPage(nullptr);
      new_ = false;
      gServices->DeletePage(gone);
    } else {
      // model_ still names the page after this; only its content is gone, and loaded_ says so.
      model_->ResetPage();
    }
    loaded_ = false;
  } else {
    page_->SetPage(nullptr);
  }
  // Collected first and deleted afterwards, because deleting a child changes the list being
  // walked. Children that are no element controls are left alone.
  QList<QWidget*> controls;
  for (QObject* o : page_->children())
    if (o->isWidgetType() && IsPageElementControl(o)) controls.append(static_cast<QWidget*>(o));
  // From last to first, the reverse of the order in the children list. The control is taken off
  // its tree and loses its delete handlers before it is deleted, so the deletion does not run
  // them.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    DetachControlTree(*it);
    if (gServices) gServices->DetachDeleteHandlers(*it);
    delete *it;
  }
  return true;
}

// --- geometry ----------------------------------------------------------------------------------

namespace {
// Inside an MDI area the sub-window carries position and size, not the page window in it; outside
// one the window is its own frame.
QWidget* FrameOf(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
  return w;
}
}  // namespace

void TPageForm::RestoreGeometry() {
  if (!model_ || !gServices) return;
  QWidget* frame = FrameOf(this);
  if (frame->isMaximized()) return;
  TElementRect r;
  model_->GetRect(r);
  const int pw = std::max(0, r.Width), ph = std::max(0, r.Height);
  const std::string key = PageGeometryKey(GetPageFileName());
  const std::string section = "P" + gServices->ProjectId();
  const std::string value = key.empty() ? std::string() : ReadIniString(section, key, "", GetPagePosIniPath());
  if (value.empty()) {
    // No stored position: the window takes the page size plus room for its border, so a page of
    // 800 by 600 gives 825 by 645.
    frame->resize(pw + 25, ph + 45);
    return;
  }
  // Order is top, left, width, height. These defaults stay in place for a field that is missing or
  // not a number, so "10,20" moves the window but keeps the default size.
  int v[4] = {0, 0, pw + 25, ph + 45};
  const std::vector<std::string> parts = SplitAndTrim(value, ',');
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
    bool ok = false;
    const int n = QString::fromStdString(parts[i]).toInt(&ok);
    if (ok) v[i] = n;
  }
  // A stored width far beyond the page is taken as out of date. For a page 800 wide the limit is
  // 1050, so 1060 puts the window back to the corner at 825 wide. The height is not checked.
  if (v[2] > pw + 250) {
    v[0] = v[1] = 0;
    v[2] = pw + 25;
    v[3] = ph + 45;
  }
  // Left and top change places, since the stored text begins with the top.
  frame->setGeometry(v[1], v[0], v[2], v[3]);
}

void TPageForm::StoreGeometry() {
  if (!model_ || !gServices) return;
  QWidget* frame = FrameOf(this);
  const QRect g = frame->geometry();
  // The place of a maximised window, or of one moved more than 20 pixels above the area, is not
  // worth restoring, so the last stored value stays.
  if (frame->isMaximized() || g.y() < -20) return;
  const std::string key = PageGeometryKey(GetPageFileName());
  if (key.empty()) return;
  // Writes top before left, the order RestoreGeometry reads.
  WriteIniString("P" + gServices->ProjectId(), key, Format("%d,%d,%d,%d", g.y(), g.x(), g.width(), g.height()),
                 GetPagePosIniPath());
}

// --- caption and name --------------------------------------------------------------------------

void TPageForm::SetPageName(const std::string& text) {
  if (destroying_) return;
  std::string name = Trim(text);
  // The extension is five characters long, so "home.qxpa" leaves "home"; a name with nothing left
  // becomes "Page".
  if (EndsWithText(name, ".qxpa")) name.resize(name.size() - 5);
  if (name.empty()) name = "Page";
  page_->HTMLAttributes()->SetTitle(ToQString(name));
  // The title on the surface follows the new name, but the window caption prefers the page's file
  // name and uses the new name only when there is none.
  std::string caption = model_ ? Trim(model_->GetFileName()) : std::string();
  if (caption.empty()) caption = name + ".qxpa";
  UpdateCaption(caption);
  // The signal goes out later from the event loop, so the lambda carries its own copy of the name.
  const QString posted = ToQString(name);
  QMetaObject::invokeMethod(
      this, [this, posted] { emit PageWindowRenamed(this, posted); }, Qt::QueuedConnection);
}

void TPageForm::ApplyPageTitle(const std::string& text) {
  std::string name = Trim(text);
  if (EndsWithText(name, ".qxpa")) name.resize(name.size() - 5);
  // The model gets the name before "Page" is put in for an empty one: for ".qxpa" the model's name
  // is empty while the window shows "Page".
  if (model_) model_->SetName(name);
  SetPageName(text);
}

std::string TPageForm::GetPageTitle() const {
  return FromQString(page_->HTMLAttributes()->Title());
}

void TPageForm::UpdateCaption(const std::string& text) {
  std::string caption = ToDisplayPath(text);
  // Locked goes before read-only, so a page that is both shows just the first mark.
  if (locked_)
    caption += " - [Locked]";
  else if (readOnly_)
    caption += " - [Read-only]";
  setWindowTitle(ToQString(caption));
}

void TPageForm::SetReadOnly(bool flag) {
  // Called on each check of the file, so without this return the inspector and the actions would
  // be refreshed when nothing has changed.
  if (readOnly_ == flag) return;
  readOnly_ = flag;
  std::string caption = model_ ? Trim(model_->GetFileName()) : std::string();
  if (caption.empty()) caption = FromQString(page_->HTMLAttributes()->Title()) + ".qxpa";
  UpdateCaption(caption);
  // A change in either direction brings the window back to design mode, which ends live editing.
  designer_->SetActive(true);
  if (gServices) gServices->NotifyChanged();
  Host().UpdateActionStates(this);
}

void TPageForm::SetPageModified(bool flag) {
  if (!IsPageBound()) return;
  model_->SetModified(flag);
}

// --- view settings -------------------------------------------------------------------------

void TPageForm::SetLayoutMode(int mode) {
  if (mode == layoutMode_) return;
  // Any mode other than 0 becomes 1, so RelayoutFrames has two cases to handle.
  layoutMode_ = mode == 0 ? 0 : 1;
  RelayoutFrames();
}

void TPageForm::SetShowGrid(bool flag) {
  page_->SetShowGrid(flag);
}
void TPageForm::SetShowResMarkers(bool flag) {
  page_->SetShowResMarkers(flag);
}
void TPageForm::SetSnapToGrid(bool flag) {
  designer_->SetSnapToGrid(flag);
}
bool TPageForm::IsSnapToGrid() const {
  return designer_->SnapToGrid();
}

void TPageForm::SetGridStepX(int n) {
  // Limited before the comparison, so 100 becomes 40 and a repeated 100 is recognised as
  // unchanged.
  n = std::clamp(n, 2, 40);
  if (n == gridX_) return;
  gridX_ = n;
  page_->SetGridX(n);
  // Page and designer each keep their own steps: the page draws the grid and the designer snaps to
  // it, so both need the new value.
  designer_->SetGridSteps(n, gridY_);
}

void TPageForm::SetGridStepY(int n) {
  n = std::clamp(n, 2, 40);
  if (n == gridY_) return;
  gridY_ = n;
  page_->SetGridY(n);
  designer_->SetGridSteps(gridX_, n);
}

void TPageForm::SetPageMinWidth(int n) {
  n = std::clamp(n, 5, 2500);
  if (n == minWidth_) return;
  minWidth_ = n;
  page_->SetMinWidth(n);
  // With the layout suspended the new limit is only stored; EndLayoutUpdate lays the frames out
  // once for all changes.
  if (!layoutSuspended_) RelayoutFrames();
}

void TPageForm::SetPageMinHeight(int n) {
  n = std::clamp(n, 5, 32000);
  if (n == minHeight_) return;
  minHeight_ = n;
  page_->SetMinHeight(n);
  if (!layoutSuspended_) RelayoutFrames();
}

void TPageForm::EndLayoutUpdate() {
  layoutSuspended_ = false;
  RelayoutFrames();
}

// The stored value stays in red-green-blue order while the page gets the outer bytes exchanged:
// 0x123456 is passed on as 0x563412.
void TPageForm::SetGridColor(std::uint32_t rgb) {
  gridColor_ = rgb;
  // RGB to the system's $00BBGGRR.
  page_->SetGridColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

void TPageForm::SetResMarkerColor(std::uint32_t rgb) {
  markerColor_ = rgb;
  // Same exchange of red and blue as for the grid colour.
  page_->SetResMarkersColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

bool TPageForm::PageCanResize(int& width, int& height) const {
  // Changes made by the program during an update, or before a page is loaded, pass without a
  // check; the rules below are for the user's sizing.
  if (page_->IsUpdating()) return true;
  if (!model_ || !model_->IsLoaded()) return true;
  if (IsLocked()) return false;
  TProperty* rect = model_->SubProperties().Find("rect");
  if (!rect) return false;
  // One side may be fixed and the other free: the fixed one is set back to its present size and
  // the request is still granted for the other.
  if (!SizableRectPart(model_, "width")) width = page_->width();
  if (!SizableRectPart(model_, "height")) height = page_->height();
  return true;
}

void TPageForm::RelayoutFrames() {
  // The page's resize handlers lead here too, so the method has to bear being called before the
  // frames and the page exist.
  if (!frame1_ || !page_) return;
  const int w = std::max(page_->width(), page_->MinWidth());
  const int h = std::max(page_->height(), page_->MinHeight());
  if (layoutMode_ == 0) {
    frame2_->SetBorderWidth(1);
    frame1_->SetBorderWidth(20);
    // Two borders of 20 and two of 1 make 42, so a page of 800 by 600 gets an outer panel of 842
    // by 642 and keeps its exact size inside.
    frame1_->resize(w + 42, h + 42);
  } else {
    frame2_->SetBorderWidth(0);
    frame1_->SetBorderWidth(0);
    frame1_->resize(w, h);
  }
}

// --- design mode and live editing ------------------------------------------------------------

void TPageForm::SetDesignerActive(bool flag) {
  designer_->SetActive(flag);
}

void TPageForm::DesignerActiveChanging(bool& allow) {
  // The handler runs before the switch, so an active designer here means that design mode is about
  // to be left.
  const bool leaving = designer_->IsActive();
  // Only leaving is refused during an operation; going back to design mode stays possible, and
  // LoadPage counts on it.
  if (leaving && IsBusy()) {
    allow = false;
    return;
  }
  if (destroying_) return;
  if (!leaving) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* element = ElementOf(focus, page_);
    // Kept for DesignerActiveChanged, which selects this element once design mode is on.
    lastFocused_ = element;
    SetRichEditorsUndoLimit(this, 0);
    TECustomRichViewEdit* rich = OnSurface(focus) ? RichTextAround(focus, page_) : nullptr;
    LeaveRichText(rich);
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // Lets waiting events finish but holds back keys and clicks, so that no input gets in halfway
    // through the switch.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (focus && OnSurface(focus)) focus->clearFocus();
  } else {
    // A locked page cannot be edited live; the exception while loading keeps the lock from getting
    // in the way of the load itself.
    if (IsLocked() && !loading_) {
      allow = false;
      return;
    }
    const QList<QWidget*> sel = designer_->Selection();
    // The first selected element gets the focus when live editing starts.
    lastFocused_ = sel.isEmpty() ? nullptr : sel.front();
    SetRichEditorsUndoLimit(this, -1);
  }
}

void TPageForm::DesignerActiveChanged() {
  if (destroying_) return;
  RefreshControlTree(page_);
  if (IsDesignMode()) {
    designer_->ClearSelection();
    // The element may have gone or moved off the surface during the switch, hence both tests.
    if (lastFocused_ && OnSurface(lastFocused_)) designer_->Select(lastFocused_);
    activateWindow();
    setFocus();
    FocusSelection();
  } else {
    if (lastFocused_ && OnSurface(lastFocused_)) lastFocused_->setFocus();
    if (gServices) gServices->ClearPropertyEditor();
  }
  page_->RefreshAlerts();
  if (gServices) gServices->NotifyChanged();
}

void TPageForm::FocusSelection() {
  if (isMinimized()) return;
  QWidget* focus = QApplication::focusWidget();
  // A child of this window that already has the focus keeps it; taking it away would break off
  // typing there.
  if (focus && OwnsControl(focus) && focus != this) return;
  const QList<QWidget*> sel = IsDesignMode() ? designer_->Selection() : QList<QWidget*>();
  QWidget* target = sel.isEmpty() ? page_ : sel.front();
  // Keys have to reach something on the surface, so an element that takes no focus is replaced by
  // the page.
  if (target->focusPolicy() == Qt::NoFocus) target = page_;
  target->setFocus();
}

void TPageForm::RefreshSelectionHandles() {
  if (isMinimized()) return;
  if (IsDesignMode() && designer_->SelectedCount() > 0) designer_->RefreshHandles();
}

void TPageForm::DesignerSelectionChanged() {
  if (IsBusy() || isMinimized() || !gServices) return;
  try {
    // The pending value belongs to the element selected before, so it has to be written before the
    // inspector is told about the new selection.
    gServices->PostPendingEdit();
    FocusSelection();
    gServices->NotifyChanged();
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), std::string("Selection change: ") + e.what(), 1);
  }
}

void TPageForm::DesignerSizeChanged(QWidget* control) {
  if (closing_ || destroying_ || Host().IsShuttingDown() || !OwnsControl(control)) return;
  // Worked out once and used for both begin and end, so that a state change in between cannot
  // leave a group open.
  const bool group = model_ && !model_->IsUndoing() && !undoing_ && !redoing_ && IsDesignMode();
  if (group) model_->BeginUndoGroupNamed("boundschanging");
  try {
    if (!loading_ && !inserting_ && control->parentWidget() == page_) {
      const QRect b = ControlBounds(control);
      // QRect's right edge is x + width - 1, so on a page 800 wide a control at 790 that is 10
      // wide ends at 799 and fits; one pixel more gives 800 and the page is allowed to grow.
      if (b.right() >= page_->width() || b.bottom() >= page_->height()) page_->SetAutoSize(true);
    }
    auto* f = AsElementFamily(control);
    // While the control or its parent is being updated as a group, the intermediate sizes are not
    // written to the model.
    const bool updating = (f && f->IsUpdating()) || (AsElementFamily(control->parentWidget()) &&
                                                     AsElementFamily(control->parentWidget())->IsUpdating());
    // A control still being inserted is skipped, because its bounds are not final yet.
    if (!updating && !inserting_ && control != InsertionContext().InsertedControl) {
      if (control == page_) {
        // The surface has no element node of its own; its bounds go into the page's rectangle.
        if (model_) model_->SetRect(page_->x(), page_->y(), page_->width(), page_->height());
      } else if (GetOwnedElementNode(this, control)) {
        WriteControlBoundsToElement(control);
      }
      if (!isMinimized() && !IsBusy() && gServices) gServices->NotifyChanged();
      RelayoutParentElement(control);
    }
  } catch (...) {
    // The group is closed before the exception goes on; an open one would swallow the steps that
    // follow.
    if (group) model_->EndUndoGroupNamed("boundschanging");
    throw;
  }
  if (group) model_->EndUndoGroupNamed("boundschanging");
}

// --- activation ----------------------------------------------------------------------------------

void TPageForm::FormActivate() {
  // Looks at the file on return to the window, so a change made elsewhere in the meantime is
  // reported now.
  if (!closing_ && !Host().IsShuttingDown()) ResumeFileWatch();
  if (gServices && !gServices->PropertyEditorShowsPage(model_)) gServices->NotifyChanged();
  RefreshSelectionHandles();
  Host().UpdateActionStates(this);
  emit PageWindowActivationChanged(this);
}

void TPageForm::FormDeactivate() {
  if (destroying_) return;
  if (!closing_ && !Host().IsShuttingDown()) SuspendFileWatch();
  // Typed text is kept when the user goes elsewhere, except during the replacement question: a
  // commit would lose the selected hit the question is about.
  if (gServices && !askingReplace_) gServices->CommitFocusedEditor(this);
  Host().UpdateActionStates(this);
  emit PageWindowActivationChanged(this);
}

// --- keys and mouse ----------------------------------------------------------------------------

void TPageForm::ShowHandles() {
  for (QWidget* w : designer_->Selection())
    if (auto* c = qobject_cast<TECustomControl*>(w)) c->SetHandlePos(1);
}

void TPageForm::HideHandles() {
  for (QWidget* w : designer_->Selection())
    if (auto* c = qobject_cast<TECustomControl*>(w))
      if (!c->IsDestroying()) c->SetHandlePos(0);
}

void TPageForm::ShowDesignerPopup(int x, int y) {
  if (IsLocked()) return;
  activateWindow();
  setFocus();
  FocusSelection();
  // With both coordinates negative the menu opens at the mouse; if only one is negative the point
  // is used as given, which suits screens left of or above the main one.
  Host().ShowDesignerPopup(x < 0 && y < 0 ? QCursor::pos() : QPoint(x, y));
}

bool TPageForm::LeftButtonDown() const {
  // The flag comes from presses this window has seen and the second part from the system's present
  // state; either is enough.
  return leftDown_ || IsLeftDown();
}

void TPageForm::DesignerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint p) {
  if (button == Qt::LeftButton) leftDown_ = true;
  if (isMinimized()) return;
  // The press gives the first corner of the rectangle for a new element and DesignerMouseUp sets
  // the opposite one.
  if (InsertionContext().InsertArmed) insertRect_ = QRect(p, p);
  if (gServices) gServices->PostPendingEdit();
  contextPoint_ = p;
}

void TPageForm::DesignerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint p) {
  if (button == Qt::LeftButton) leftDown_ = false;
  if (isMinimized() || IsBusy()) return;
  FocusSelection();
  if (InsertionContext().InsertArmed) insertRect_ = QRect(insertRect_.topLeft(), p);
}

void TPageForm::DesignerKeyDown(int key, Qt::KeyboardModifiers mods, bool& consumed) {
  TDesignSwitches& sw = DesignSwitches();
  // Other modifier bits are dropped, so a key on the numeric pad is treated like its twin.
  const Qt::KeyboardModifiers m = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (m == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_F:
        // Toggles on each press, except while the mouse button is held.
        if (!LeftButtonDown()) sw.GuideMode = sw.GuideMode ? 0 : 1;
        break;
      // E and D act as held keys: the lock is set here and taken back on key release in
      // ApplicationEvent.
      case Qt::Key_E: sw.HorzLock = 1; break;
      case Qt::Key_D: sw.VertLock = 1; break;
      case Qt::Key_C: Host().Copy(); break;
      case Qt::Key_X: Host().Cut(); break;
      case Qt::Key_V:
        if (LeftButtonDown()) {
          // V with the mouse button held pastes at the last click, otherwise at the usual place.
          pastePoint_ = lastClick_;
          Host().RightClickPaste();
        } else {
          Host().Paste();
        }
        break;
      case Qt::Key_G: Host().ToggleSnapToGrid(); break;
      case Qt::Key_W: ShowHandles(); break;
      case Qt::Key_Q:
        if (gServices) gServices->LocateSelectedElement(true);
        break;
      case Qt::Key_P:
        designer_->Select(page_);
        if (gServices) gServices->LocateSelectedElement(false);
        break;
      case Qt::Key_S:
        // Selects what is under the mouse without a click; if it is the current control already,
        // nothing happens.
        if (underMouse_ && underMouse_ != designer_->CurrentControl()) {
          if (IsDesignMode() && OnSurface(underMouse_)) designer_->Select(underMouse_);
          if (gServices) gServices->LocateSelectedElement(false);
        }
        break;
      default: break;
    }
  }
  if ((m == Qt::AltModifier && key == Qt::Key_S) || key == Qt::Key_F3) {
    TOMNode* node = GetElementControlNode(underMouse_);
    if (node && IsPageBound() && gServices->PageContainsNode(model_, node)) {
      // The editor closes again when the key goes up, unless the user takes it over.
      SetQuickEditKeyActive(true);
      try {
        // The quick-edit flag must be down again whichever way this call ends, hence the catch
        // that clears it and rethrows.
        gServices->OpenElementEditor(node);
      } catch (...) {
        SetQuickEditKeyActive(false);
        throw;
      }
      SetQuickEditKeyActive(false);
    }
  }
  // Delete and the clipboard and undo combinations are only marked as used here, without an action
  // in this method.
  if (key == Qt::Key_Delete) consumed = true;
  if (m == Qt::ControlModifier && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Z))
    consumed = true;
  // The single keys above also work on a locked page; sizing and the menu below do not.
  if (IsLocked() || isMinimized()) return;
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  // Shift with an arrow sizes the selection; with Alt added the step is a grid step, and Ctrl
  // rules it out.
  if (arrow && (m & Qt::ShiftModifier) && !(m & Qt::ControlModifier) && IsDesignMode() && IsPageLoaded()) {
    consumed = true;
    SizeSelectionByKey(key, m & Qt::AltModifier);
  }
  if (key == Qt::Key_Menu) {
    const QList<QWidget*> sel = designer_->Selection();
    // With several elements selected, or none, there is no single corner to open the menu at, so
    // the page's is taken.
    QWidget* at = IsDesignMode() && sel.size() == 1 ? sel.front() : page_;
    ShowDesignerPopup(at->mapToGlobal(ClientOriginOf(at)).x(), at->mapToGlobal(ClientOriginOf(at)).y());
    consumed = true;
  }
}

void TPageForm::SizeSelectionByKey(int key, bool alt) {
  const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
  // Without Alt the step is one pixel. With a grid step of 10, Alt and the right arrow take a
  // width of 50 to 60; the left arrow takes a width of 5 to 0, not below.
  const int step = alt ? (horizontal ? designer_->GridStepX() : designer_->GridStepY()) : 1;
  const int sign = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1;
  model_->BeginUndoGroupNamed("groupsize");
  // Tells the designer's move handler not to open its own undo group inside this one.
  keyboardSizing_ = true;
  try {
    const QList<QWidget*> controls = designer_->Selection();
    int sized = 0;
    for (QWidget* c : controls) {
      if (c == page_) continue;
      QRect b = ControlBounds(c);
      if (horizontal)
        b.setWidth(std::max(0, b.width() + sign * step));
      else
        b.setHeight(std::max(0, b.height() + sign * step));
      SetControlBounds(c, b);
      // Called directly, so that the new bounds reach the model inside the same undo group.
      DesignerSizeChanged(c);
      ++sized;
    }
    if (controls.isEmpty()) {
      if (horizontal && SizableRectPart(model_, "width")) {
        SetPageMinWidth(minWidth_ + sign * step);
        // Uses minWidth_ and not the computed value, because the setter may have limited it.
        page_->SetBounds(page_->x(), page_->y(), minWidth_, page_->height());
      } else if (!horizontal && SizableRectPart(model_, "height")) {
        SetPageMinHeight(minHeight_ + sign * step);
        page_->SetBounds(page_->x(), page_->y(), page_->width(), minHeight_);
      }
    }
    if (sized > 1) designer_->RefreshHandles();
  } catch (...) {
    keyboardSizing_ = false;
    model_->EndUndoGroupNamed("groupsize");
    throw;
  }
  keyboardSizing_ = false;
  model_->EndUndoGroupNamed("groupsize");
}

bool TPageForm::eventFilter(QObject* watched, QEvent* e) {
  // The event's kind first: the application's filter also sees the objects of
  // the browser engine, which are not to be touched for events of no interest.
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::StatusTip: break;
    default: return false;
  }
  // The widget test must come before ApplicationEvent, which casts the object without checking.
  if (destroying_ || !IsWidgetObject(watched)) return false;
  try {
    // Exceptions must not pass through Qt's event delivery, so they are caught here and the event
    // goes on as if not handled. The hover count restarts, since its node may be what failed.
    return ApplicationEvent(watched, e);
  } catch (const std::exception& ex) {
    LogToHandler(GetEventHandler(), std::string("Page window input: ") + ex.what(), 1);
    hoverNode_ = nullptr;
    hoverCount_ = 0;
    return false;
  }
}

bool TPageForm::ApplicationEvent(QObject* watched, QEvent* e) {
  auto* w = static_cast<QWidget*>(watched);
  // Some cases below serve events of foreign widgets too, so ownership is noted here and tested by
  // each case as it needs.
  const bool mine = OwnsControl(w);
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (mine && k->key() == Qt::Key_F1 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Host().ShowContextHelp();
        return true;
      }
      // The window keys of the MDI area: the main window steps through its
      // children once the focused element's text is kept.
      const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
      const bool next = k->key() == Qt::Key_Tab && mods == Qt::ControlModifier;
      // Shift with Tab may arrive as Backtab or as Tab, so both are accepted.
      const bool previous =
          (k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Tab) && mods == (Qt::ControlModifier | Qt::ShiftModifier);
      // The MDI frame around the window counts as well, because the key may reach it instead of a
      // child.
      if ((next || previous) && (mine || w == parentWidget())) {
        if (gServices) gServices->CommitFocusedEditor(this);
        if (next)
          Host().ActivateNextChild();
        else
          Host().ActivatePreviousChild();
        return true;
      }
      return false;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      // A held key also sends releases as it repeats; taking those for real would end the E, D and
      // W modes while the key is still down.
      if (!mine || k->isAutoRepeat() || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
      if (!IsDesignMode()) return false;
      TDesignSwitches& sw = DesignSwitches();
      switch (k->key()) {
        case Qt::Key_1: Host().AlignToLeft(); break;
        case Qt::Key_2: Host().AlignToTop(); break;
        case Qt::Key_3: Host().DockLeft(); break;
        case Qt::Key_4: Host().DockTop(); break;
        case Qt::Key_A: designer_->AlignToGrid(); break;
        case Qt::Key_D: sw.VertLock = 0; break;
        case Qt::Key_E: sw.HorzLock = 0; break;
        case Qt::Key_W:
          if (!LeftButtonDown()) HideHandles();
          break;
        default: break;
      }
      return false;
    }
    case QEvent::MouseMove: {
      if (!mine || w == this) return false;
      // Read later by the S and F3 keys, which act on whatever the mouse is over.
      underMouse_ = w;
      auto* me = static_cast<QMouseEvent*>(e);
      TOMNode* node = GetElementControlNode(ElementOf(w, page_) ? ElementOf(w, page_) : w);
      const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
      if (node && (me->modifiers() & both) == both) {
        if (node == hoverNode_) {
          // Counts mouse moves and not time: with Ctrl and Shift held, the first move over a node
          // only notes it, and the 116th further move on the same node opens its editor.
          if (++hoverCount_ >= 116) {
            auto* element = dynamic_cast<TBaseElement*>(node);
            const int kind = element ? element->GetElementType() : 0;
            // Types 1 to 10 do not open this way. A node that is no TBaseElement has kind 0 and
            // does.
            if (kind < 1 || kind > 10) {
              hoverOpening_ = true;
              if (IsPageBound() && gServices->PageContainsNode(model_, node)) gServices->OpenElementEditor(node);
              hoverOpening_ = false;
            }
            hoverNode_ = nullptr;
            hoverCount_ = 0;
          }
        } else {
          hoverNode_ = node;
          hoverCount_ = 0;
        }
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() == Qt::LeftButton) return LeftPress(w, me);
      if (me->button() == Qt::RightButton) return RightPress(w, me);
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      // Cleared for a release over any widget, since a drag may end outside the window.
      if (me->button() == Qt::LeftButton) leftDown_ = false;
      if (me->button() == Qt::RightButton) return RightRelease(w, me);
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() != Qt::LeftButton || isMinimized() || !IsDesignMode() || !mine || w == this) return false;
      if (me->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return false;
      return DoubleClick(w);
    }
    case QEvent::Wheel: {
      if (!mine) return false;
      auto* we = static_cast<QWheelEvent*>(e);
      QWidget* element = ElementOf(w, page_);
      // In live editing a text input scrolls its own content, so the wheel is left to it.
      if (!IsDesignMode() && element && IsTextInputElementControl(element)) return false;
      // Some wheel turns come with only a horizontal part, for instance with Alt held; that part
      // is then used in place of the vertical one.
      PageScrlBoxMouseWheel(we->modifiers(), we->angleDelta().y() != 0 ? we->angleDelta().y() : we->angleDelta().x());
      return true;
    }
    // Every hint of the application goes to the main window's status bar.
    case QEvent::StatusTip: Host().ShowHint(FromQString(static_cast<QStatusTipEvent*>(e)->tip())); return false;
    // A window of its own; as an MDI child the sub-window's state tells (see showEvent).
    case QEvent::WindowActivate:
      if (w == this && isWindow()) FormActivate();
      return false;
    case QEvent::WindowDeactivate:
      if (w == this && isWindow()) FormDeactivate();
      return false;
    default: return false;
  }
}

bool TPageForm::LeftPress(QWidget* w, QMouseEvent* me) {
  // A left click ends any context begun by an earlier right press, so a later right release opens
  // no menu for it.
  contextPoint_ = QPoint(-1, -1);
  contextControl_ = nullptr;
  QPoint p = me->position().toPoint();
  if (IsSnapToGrid()) p = QPoint(RoundToGrid(p.x(), page_->GridX()), RoundToGrid(p.y(), page_->GridY()));
  lastClick_ = p;
  if (isMinimized() || !OwnsControl(w)) return false;
  leftDown_ = true;
  Host().CancelExplorerDrag();
  // In design mode the designer deals with presses; the rest of this method concerns leaving a
  // text element during live editing.
  if (IsDesignMode() || !OnSurface(w)) return false;
  QWidget* focus = QApplication::focusWidget();
  // The application gives the focus to a clicked control before its press
  // is seen here: what had it before the press is what the click leaves.
  if (focus && focus == pressFocusNow_) focus = pressFocusBefore_;
  pressFocusNow_ = nullptr;
  QWidget* clicked = ElementOf(w, page_);
  if (!focus || focus == w) return false;
  if (clicked && IsTextInputElementControl(clicked)) {
    TECustomRichViewEdit* left = RichTextAround(focus, page_);
    // The click stays inside the same rich-text element, so its selection must survive.
    if (left && left == RichTextAround(w, page_)) return false;
    // The rich-text element left behind shows no selection of its own.
    LeaveRichText(left);
    lastFocused_ = clicked;
    return false;
  }
  // A click beside the text inputs ends live editing.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  // Set before the switch, but the switch handler overwrites it with the focused element, so the
  // clicked one is also selected explicitly afterwards.
  lastFocused_ = clicked;
  SetDesignerActive(true);
  if (clicked) designer_->Select(clicked);
  return true;
}

bool TPageForm::RightPress(QWidget* w, QMouseEvent* me) {
  if (isMinimized()) {
    contextPoint_ = QPoint(-1, -1);
    contextControl_ = nullptr;
    return false;
  }
  if (!OwnsControl(w)) return false;
  Host().CancelExplorerDrag();
  if (!IsDesignMode() || !OnSurface(w)) return false;
  QWidget* control = Substitute(w);
  QWidget* element = ElementOf(control, page_);
  QWidget* chosen = element ? element : page_;
  const QList<QWidget*> sel = designer_->Selection();
  // A press on an element already selected keeps the whole selection, so the menu can act on
  // several at once; a press elsewhere selects what was hit.
  if (!sel.isEmpty() && !sel.contains(chosen)) {
    if (chosen == page_)
      designer_->ClearSelection();
    else
      designer_->Select(chosen);
  } else if (sel.isEmpty() && chosen != page_) {
    designer_->Select(chosen);
  }
  contextPoint_ = me->globalPosition().toPoint();
  contextControl_ = chosen;
  // A container takes pasted elements itself; for anything else its parent does, and the paste
  // point is measured from that widget's client corner.
  QWidget* into = IsContainerWidget(chosen) ? chosen : chosen->parentWidget();
  if (into)
    pastePoint_ = into->mapFromGlobal(contextPoint_) - ClientOriginOf(into);
  else
    ClearPastePoint();
  return true;
}

bool TPageForm::RightRelease(QWidget* w, QMouseEvent*) {
  if (isMinimized()) {
    contextPoint_ = QPoint(-1, -1);
    contextControl_ = nullptr;
    return false;
  }
  // contextControl_ is set by RightPress alone, so a release without a matching press on the
  // surface opens nothing.
  if (!contextControl_ || IsLocked() || !IsDesignMode() || !OnSurface(w)) return false;
  if (contextPoint_ == QPoint(-1, -1)) contextPoint_ = contextControl_->mapToGlobal(ClientOriginOf(contextControl_));
  ShowDesignerPopup(contextPoint_.x(), contextPoint_.y());
  return true;
}

bool TPageForm::DoubleClick(QWidget* w) {
  QWidget* element = ElementOf(w, page_);
  if (element && IsTextInputElementControl(element)) {
    // Selected before the mode switch, because leaving design mode gives the focus to the first
    // selected element.
    designer_->Select(element);
    TOMNode* node = GetElementControlNode(element);
    if (node && IsPageBound() && gServices->PageContainsNode(model_, node)) {
      auto* be = dynamic_cast<TBaseElement*>(node);
      // An element with a default property opens its editor; one without goes into live editing in
      // place.
      if (be && be->GetDefaultProperty())
        gServices->OpenElementEditor(node);
      else
        SetDesignerActive(false);
      return true;
    }
    return false;
  }
  if (!OnSurface(w)) return false;
  // A double click beside the elements means the page itself.
  TOMNode* node = element ? GetElementControlNode(element) : static_cast<TOMNode*>(model_);
  if (node && IsPageBound() && (node == model_ || gServices->PageContainsNode(model_, node)))
    gServices->OpenElementEditor(node);
  return true;
}

void TPageForm::PageScrlBoxMouseWheel(Qt::KeyboardModifiers mods, int delta) {
  if (delta == 0) return;
  if (mods & Qt::ShiftModifier) {
    QScrollBar* bar = scrollBox_->horizontalScrollBar();
    const int before = bar->value();
    // One unit of the wheel's delta moves one pixel, so a delta of 120 takes the bar from 300 to
    // 180; the bar keeps the value within its range.
    bar->setValue(before - delta);
    if (IsDesignMode() && bar->value() != before) scrollBox_->viewport()->update();
  } else {
    QScrollBar* bar = scrollBox_->verticalScrollBar();
    bar->setValue(bar->value() - delta);
  }
}

bool TPageForm::IsContainerWidget(const QWidget* w) const {
  // Tested by class name, so panels derived from that class count as containers too.
  return w == page_ || (w && w->inherits("qx::TECustomPanel"));
}

// --- element help -------------------------------------------------------------------------------

std::string TPageForm::GetElementHelpRef(TPageForm*, TOMNode* node) {
  // The result has four forms: a file, a file and bookmark joined by ":*?*:", "topic::" and a
  // topic, or empty. ShowElementHelp takes them apart again.
  std::string helpFile = GetHelpFilePath();
  auto* element = dynamic_cast<TProperty*>(node);
  if (!element) return helpFile;
  try {
    if (TProperty* help = element->SubProperties().Find("helpfile")) {
      const std::string value = Trim(help->GetValue());
      const std::string definedIn = help->GetDefinitionFile();
      if (!value.empty() && !definedIn.empty()) {
        // A star means the application's own help file; another value is resolved against the file
        // in which the property was defined, not the page.
        std::string file = value == "*" ? GetHelpFilePath() : ResolveAgainstReferrer(definedIn, value);
        const std::string bookmark = help->GetAttr("helpbm");
        if (!file.empty() && !bookmark.empty()) return file + ":*?*:" + bookmark;
        if (!file.empty()) return file;
      }
    }
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), std::string("Element help: ") + e.what(), 1);
    return std::string();
  }
  // The element's own topic, else its kind's.
  std::string shbm = element->GetAttr("shbm");
  if (shbm.empty() && element->GetDefinition()) shbm = element->GetDefinition()->GetAttribute("shbm");
  if (!shbm.empty()) return "topic::" + shbm;
  return std::string();
}

bool TPageForm::ShowElementHelp() {
  std::string helpFile;
  SetApplicationHelpFile(helpFile);
  TOMNode* node = IsPageBound() ? model_ : nullptr;
  if (IsDesignMode() && designer_->SelectedCount() > 0) {
    // The first selected element decides; if it has no node, the page does.
    TOMNode* bound = GetElementControlNode(designer_->Selection().front());
    node = bound ? bound : node;
  }
  std::string file = helpFile;
  std::string topic = kPageContextHelpTopic;
  if (node) {
    const std::string ref = GetElementHelpRef(this, node);
    const size_t marker = ref.find(":*?*:");
    if (ref.rfind("topic::", 0) == 0) {
      topic = ref.substr(7);
    } else if (marker != std::string::npos) {
      file = ref.substr(0, marker);
      // The marker is five characters long: in "guide.htm:*?*:intro" it starts at 9, so the file
      // is "guide.htm" and the topic "intro".
      topic = ref.substr(marker + 5);
    } else if (!ref.empty()) {
      file = ref;
      // A file without a bookmark is opened at its beginning, not at the page topic preset above.
      topic.clear();
    }
  }
  file = UrlToPath(file);
  // An empty or missing file: the page topic of the application help.
  if (file.empty() || !QFileInfo(ToQString(NativeForUser(file))).isFile()) {
    file = helpFile;
    topic = kPageContextHelpTopic;
  }
  // Recorded before the check below and corrected there, so the two fields name what is really
  // opened.
  lastHelpFile_ = file;
  lastHelpTopic_ = topic;
  if (file != helpFile && !IsAllowedHelpDocument(file)) {
    LogToHandler(GetEventHandler(),
                 "Element help: \"" + ToDisplayPath(file) +
                     "\" is not a help document of the studio, the library or the project",
                 2);
    file = helpFile;
    topic = kPageContextHelpTopic;
    lastHelpFile_ = file;
    lastHelpTopic_ = topic;
  }
  try {
    return OpenHelpFile(file, topic, 1);
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), std::string("Element help: ") + e.what(), 1);
    return false;
  }
}

bool TPageForm::IsAllowedHelpDocument(const std::string& file) {
  if (file.empty()) return false;
  // Lowered first, since the list below is in lower case and the comparison is exact.
  const std::string ext = LowerCase(ExtractFileExt(file));
  static const char* const kinds[] = {".html", ".htm", ".pdf", ".txt", ".rtf", ".chm"};
  if (std::none_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return ext == k; })) return false;
  const QFileInfo info(ToQString(NativeForUser(file)));
  if (!info.isFile()) return false;
  // The canonical path has links and ".." resolved, so what is compared is where the file really
  // lies.
  const QString real = info.canonicalFilePath();
  std::vector<std::string> roots = {GetProgramFolder()};
  try {
    roots.push_back(ResolveLibraryNotation("\\", false));
    // Either lookup may throw, for example without a project; the roots gathered before that still
    // count.
    roots.push_back(ResolveProjectNotation(":\\", false));
  } catch (const std::exception&) {
  }
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    const QString base = QFileInfo(ToQString(NativeForUser(root))).canonicalFilePath();
    // The added slash keeps a folder from matching a longer name: with the base "/lib", the file
    // "/library/a.htm" is refused.
    if (!base.isEmpty() && (real == base || real.startsWith(base + '/'))) return true;
  }
  return false;
}

// --- the page file watch -------------------------------------------------------------------------

bool TPageForm::FindPageFile(TSearchRec& rec) const {
  // Emptied first, so that after a false result the record holds no old values.
  ClearSearchRec(rec);
  const std::string path = GetPageFilePath();
  if (path.empty()) return false;
  const QFileInfo info(ToQString(NativeForUser(path)));
  if (!info.exists() || info.isDir()) return false;
  rec.Name = FromQString(info.fileName());
  rec.Size = info.size();
  // Milliseconds cut to 31 bits, which wrap after about 24 days. The value serves to compare two
  // records for equality, not to tell which is newer.
  rec.Time = static_cast<std::int32_t>(info.lastModified().toMSecsSinceEpoch() & 0x7FFFFFFF);
  // The mode bits, not this user's access: root may write anything.
  const bool writable = info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
  // Bit 0x01 marks a file nobody may write; CheckPageFile and SnapshotPageFile test it to set the
  // read-only state.
  rec.Attr = 0x20 | (writable ? 0 : 0x01);
  return true;
}

void TPageForm::StartFileWatch() {
  if (gStartingWatch) return;
  gStartingWatch = true;
  StopFileWatch();
  // No watch during the window's own file work, while the window is inactive, or on its way out;
  // an old one was stopped just above in any case.
  if (!fileOperation_ && !watchSuspended_ && !closing_ && !destroying_) {
    watch_ = new TQXDirectoryWatch();
    watch_->SetFreeOnTerminate(true);
    watch_->SetWatchSubtree(false);
    watch_->SetNotifyFilter(ChangeKind(ckFileName) | ChangeKind(ckAttributes) | ChangeKind(ckSize) |
                            ChangeKind(ckLastWrite));
    watch_->OnChange = [this](TQXDirectoryWatch*) {
      // Counts callbacks in progress, so that StopFileWatch can tell whether it was called from
      // inside one.
      ++inWatchCallback_;
      try {
        WatchChanged();
      } catch (...) {
        --inWatchCallback_;
        throw;
      }
      --inWatchCallback_;
    };
    watch_->OnTerminate = [this](TQXDirectoryWatch* sender) {
      ++inWatchCallback_;
      WatchTerminated(sender);
      --inWatchCallback_;
    };
  }
  gStartingWatch = false;
}

void TPageForm::RestartFileWatch() {
  if (closing_ || destroying_) return;
  if (gRestartingWatch) {
    // The repeat is asked for only when a suspension or file operation is under way; in other
    // cases the running call does the work.
    gRestartRepeat = watchSuspended_ || fileOperation_;
    return;
  }
  bool repeat = false;
  do {
    repeat = false;
    if (!watchSuspended_ && !fileOperation_) {
      gRestartingWatch = true;
      const std::string path = GetPageFilePath();
      const std::string folder = path.empty() ? std::string() : ExtractFilePath(path);
      if (!folder.empty() && PathFolderExists(folder)) {
        StartFileWatch();
        // The whole folder is watched and not the single file, so changes to its neighbours also
        // arrive and CheckPageFile has to sort them out.
        if (watch_) watch_->SetFolder(AppendBackslash(folder));
      } else {
        StopFileWatch();
      }
    }
    gRestartingWatch = false;
    // Starts the thread just made if it is not yet running; one that is watching or has ended is
    // left alone.
    if (watch_ && !watch_->IsWatching() && !watch_->Terminated() && !watch_->isRunning()) watch_->Resume();
    if (gRestartRepeat) {
      gRestartRepeat = false;
      repeat = true;
    }
  } while (repeat);
}

void TPageForm::StopFileWatch() {
  TQXDirectoryWatch* w = watch_;
  // Cleared first, so that calls made during the stop find no watch and cannot stop it twice.
  watch_ = nullptr;
  if (!w) return;
  watchStopping_ = true;
  // Both handlers hold a pointer to this window, so they come off before the thread is ended.
  w->OnChange = nullptr;
  w->OnTerminate = nullptr;
  if (inWatchCallback_ > 0) {
    // Its thread waits for the callback we are in: it ends and frees itself later.
    w->Stop();
  } else {
    // Gone now, so that nothing of it outlives the window.
    w->SetFreeOnTerminate(false);
    delete w;
  }
  watchStopping_ = false;
}

void TPageForm::WatchChanged() {
  if (fileOperation_) return;
  // The check may show a message and run events meanwhile; with the flag up, further reports are
  // ignored until it is done.
  fileOperation_ = true;
  try {
    CheckPageFile();
  } catch (...) {
    fileOperation_ = false;
    throw;
  }
  fileOperation_ = false;
}

void TPageForm::WatchTerminated(TQXDirectoryWatch* sender) {
  if (sender == watch_) watch_ = nullptr;
  // A watch that ended by itself, for instance because its folder went away, is set up again, but
  // not one that was stopped on purpose.
  if (!watchStopping_ && isVisible()) RestartFileWatch();
}

void TPageForm::CheckPageFile() {
  if (checking_) return;
  TSearchRec now;
  const bool found = FindPageFile(now);
  if (!found) {
    ClearSearchRec(snapshot_);
  } else if (snapshot_.Size == -1 || SameSearchRec(snapshot_, now)) {
    snapshot_ = now;
  } else {
    // Updated before the message, so that the same change is not reported a second time.
    snapshot_ = now;
    checking_ = true;
    try {
      QXMessageDlg("Information", Format(kOutsideChangeMessage, ToDisplayPath(GetPageFilePath())),
                   TMsgDlgType::mtInformation, mbOKOnly);
    } catch (...) {
      checking_ = false;
      throw;
    }
    checking_ = false;
    // The file may have changed again, or gone, while the message was open.
    if (!FindPageFile(snapshot_)) ClearSearchRec(snapshot_);
  }
  SetReadOnly(snapshot_.Size != -1 && (snapshot_.Attr & 0x01));
}

void TPageForm::SnapshotPageFile() {
  if (!FindPageFile(snapshot_)) ClearSearchRec(snapshot_);
  SetReadOnly(snapshot_.Size != -1 && (snapshot_.Attr & 0x01));
}

void TPageForm::ResumeFileWatch() {
  watchSuspended_ = false;
  if (fileOperation_ || destroying_ || (watch_ && !watch_->Terminated() && watch_->isRunning())) return;
  // Catches what happened while no watch was running; the restart comes after it, so the snapshot
  // is up to date by then.
  CheckPageFile();
  RestartFileWatch();
}

bool TPageForm::IsWatcherReady() const {
  return watch_ && watch_->IsWatching();
}

void TPageForm::SuspendFileWatch() {
  watchSuspended_ = true;
  StopFileWatch();
}

// --- creation helpers ------------------------------------------------------------------------------

QWidget* CreateElementControlOnPage(TPageForm* window, int index, QWidget* parent, int left, int top, int width,
                                    int height) {
  // The window is looked up in the registry, because a caller may hold the pointer of one already
  // destroyed; such a pointer is compared but not used.
  const TElementMapRow* row = ElementMapRow(index);
  if (!row || !window || std::find(PageWindows().begin(), PageWindows().end(), window) == PageWindows().end())
    return nullptr;
  if (!parent) parent = window->Page();
  QWidget* control = nullptr;
  if (window->IsDesignMode()) {
    control = window->DesignHelper()->CreateNamedControl(window, parent, QPoint(left, top), row->ClassName);
    if (control) {
      QRect b = ControlBounds(control);
      b.moveTo(left, top);
      // A negative width or height leaves the size the control was created with.
      if (width >= 0) b.setWidth(width);
      if (height >= 0) b.setHeight(height);
      SetControlBounds(control, b);
    }
  } else {
    // Outside design mode the given width and height are not applied.
    control = window->DesignHelper()->CreateElement(parent, row->ClassName, QPoint(left, top));
  }
  if (!control) return nullptr;
  TPageForm::AttachRVEStyle(control);
  window->FocusSelection();
  if (window->IsDesignMode() && !window->NoSelectAfterInsert()) window->PageDesigner()->Select(control);
  return control;
}

// Characters other than letters, digits and underscores are replaced one by one, so " Box 1-a "
// becomes "Box_1_a".
std::string MakeElementName(TPageForm* window, QWidget* parent, const std::string& text) {
  std::string name = Trim(text);
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) c = '_';
  // Without a window there are no names to compare with, so a time stamp makes the name distinct.
  if (!window) return name + TimeStampId();
  return TEDesignController::UniqueControlName(parent ? parent : window, name);
}

}  // namespace qx
