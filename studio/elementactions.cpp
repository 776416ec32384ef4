#include "studio/elementactions.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <array>

#include "controller/activepage.h"
#include "controller/controllermessages.h"
#include "controller/dockanchors.h"
#include "controller/elementcommands.h"
#include "controller/explorer.h"
#include "controller/explorernodes.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "controller/targetelement.h"
#include "designer/elementinsertion.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/condpanel.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/gui/startup.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/sysexception.h"
#include "inspector/proprunner.h"
#include "inspector/valuedialogs.h"
#include "model/node.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/themedialogs.h"
#include "studio/editorprogram.h"
#include "studio/explorertree.h"
#include "studio/mainform.h"
#include "uikit/actionicons.h"

namespace qx {

namespace {

constexpr int kConditionKind = 8;
constexpr int kCondPanelKind = 7;

constexpr std::array<TInsertCommand, 23> kInsertCommands{{
    {"actPaletteInsertBasicPanel1", "actPopupInsertBasicPanel1", 6},
    {"actPaletteInsertTextfield1", "actPopupInsertTextfield1", 19},
    {"actPaletteInsertRichedit1", "actPopupInsertRichedit1", 21},
    {"actPaletteInsertImage1", "actPopupInsertImage1", 22},
    {"actPaletteInsertAction1", "actPopupInsertAction1", 28},
    {"actPaletteInsertCondPanel1", "actPopupInsertCondPanel1", 7},
    {"actPaletteInsertGraphicText1", "actPopupInsertGraphicText1", 29},
    {"actPaletteInsertFormPanel1", "actPopupInsertFormPanel1", 5},
    {"actPaletteInsertOneLineTextInput1", "actPopupInsertOneLineTextInput1", 15},
    {"actPaletteInsertScrollingTextInput1", "actPopupInsertScrollingTextInput1", 20},
    {"actPaletteInsertPushButton1", "actPopupInsertPushButton1", 27},
    {"actPaletteInsertCheckBox1", "actPopupInsertCheckBox1", 25},
    {"actPaletteInsertRadioButton1", "actPopupInsertRadioButton1", 24},
    {"actPaletteInsertDropDownMenu1", "actPopupInsertDropDownMenu1", 26},
    {"actPaletteInsertListBox1", "actPopupInsertListBox1", 23},
    {"actPaletteInsertFilebox1", "actPopupInsertFilebox1", 16},
    {"actPaletteInsertScript1", "actPopupInsertScript1", 11},
    {"actPaletteInsertCss1", "actPopupInsertCss1", 14},
    {"actPaletteInsertHtmlField1", "actPopupInsertHtmlField1", 17},
    {"actPaletteInsertXslTemplate1", "actPopupInsertXslTemplate1", 12},
    {"actPaletteInsertDummy1", "actPopupInsertDummy1", 13},
    {"actPaletteInsertObject1", "actPopupInsertObject1", 30},
    {"actPaletteInsertXSL1", "actPopupInsertXsl1", 18},
}};

constexpr std::array<const char*, 5> kAwaiting{
    "actEditSearch1",          "actElementAddToLibrary", "actElementAddToProjectLibrary",
    "actElementSaveToLibrary", "actEditSysinfoFile",
};

// The "Insert" sub-menu's three sections.
const std::vector<const char*> kInsertMenu = {"actPopupInsertFormPanel1",
                                              "actPopupInsertOneLineTextInput1",
                                              "actPopupInsertScrollingTextInput1",
                                              "actPopupInsertPushButton1",
                                              "actPopupInsertCheckBox1",
                                              "actPopupInsertRadioButton1",
                                              "actPopupInsertDropDownMenu1",
                                              "actPopupInsertListBox1",
                                              "actPopupInsertFilebox1",
                                              "-",
                                              "actPopupInsertBasicPanel1",
                                              "actPopupInsertTextfield1",
                                              "actPopupInsertRichedit1",
                                              "actPopupInsertImage1",
                                              "actPopupInsertAction1",
                                              "actPopupInsertCondPanel1",
                                              "actPopupInsertGraphicText1",
                                              "-",
                                              "actPopupInsertScript1",
                                              "actPopupInsertHtmlField1",
                                              "actPopupInsertXslTemplate1",
                                              "actPopupInsertCss1",
                                              "actPopupInsertDummy1"};

template <class F>
struct TFinally {
  F fn;
  ~TFinally() { fn(); }
};
template <class F>
TFinally(F) -> TFinally<F>;

TElementActions*& Installed() {
  static TElementActions* actions = nullptr;
  return actions;
}

}  // namespace

std::span<const TInsertCommand> InsertCommands() {
  return kInsertCommands;
}

std::span<const char* const> CommandsAwaitingOperations() {
  return kAwaiting;
}

std::string EnsureSysinfoFile(const std::string& projectFolder, const std::string& sysRootDir) {
  if (projectFolder.empty()) return std::string();
  const std::string target = PathAppendBackslash(projectFolder) + "sysinfo.xml";
  if (QFileInfo::exists(ToQString(ToNativePath(target)))) return target;
  const std::string source = PathAppendBackslash(sysRootDir) + "WEB-INF\\QX-INF\\config\\sysinfo.xml";
  if (sysRootDir.empty() || !QFileInfo(ToQString(ToNativePath(source))).isFile()) return std::string();
  if (!QFile::copy(ToQString(ToNativePath(source)), ToQString(ToNativePath(target)))) return std::string();
  return target;
}

// --- the window's element commands --------------------------------------------------------------

TElementActions::TElementActions(TMainForm& form) : QObject(&form), form_(form) {
  bind();
  buildDesignerMenu();
}

bool TElementActions::FocusInActivePage() const {
  TPageForm* window = GetActivePageForm();
  return window && HasFocusWithin(window);
}

void TElementActions::focusRule(const char* command, const std::function<void()>& op) {
  if (FocusInActivePage()) {
    op();
    return;
  }
  QAction* a = form_.Action(command);
  if (!a || a->shortcut().isEmpty()) return;
  // The key goes to the focused widget, not back to this command.
  const bool enabled = a->isEnabled();
  a->setEnabled(false);
  TFinally back{[&] { a->setEnabled(enabled); }};
  SendShortCutToFocus(a->shortcut());
}

namespace {
// Disables the window for a while; the keyboard focus comes back where it was, or to the nearest
// surviving parent of that widget when the operation destroyed it.
class TDisabledWindow {
public:
  explicit TDisabledWindow(QWidget& window) : window_(window) {
    for (QWidget* w = QApplication::focusWidget(); w && w != &window_; w = w->parentWidget()) focus_.append(w);
    window_.setEnabled(false);
  }
  ~TDisabledWindow() {
    window_.setEnabled(true);
    for (const QPointer<QWidget>& w : focus_)
      if (w && w->isVisible() && w->isEnabled()) {
        w->setFocus();
        break;
      }
  }
  TDisabledWindow(const TDisabledWindow&) = delete;
  TDisabledWindow& operator=(const TDisabledWindow&) = delete;

private:
  QWidget& window_;
  QList<QPointer<QWidget>> focus_;
};
}  // namespace

void TElementActions::busyFrame(const std::function<void()>& op, bool gauge) {
  if (gauge) form_.StartProgressGauge();
  TFinally gaugeDone{[&] {
    if (gauge) form_.StopProgressGauge();
  }};
  TDisabledWindow disabled(form_);
  op();
}

void TElementActions::undoFrame(bool redo) {
  TDisabledWindow disabled(form_);
  try {
    form_.Action("actEditUndo1")->setEnabled(false);
    form_.Action("actEditRedo1")->setEnabled(false);
    if (TProjectHandler* c = form_.Controller()) {
      if (redo)
        c->Redo();
      else
        c->Undo();
      form_.Commands().UpdateCommandStates();
      form_.Commands().RefreshCommandStates(false);
    }
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
  }
}

void TElementActions::ReleaseArrow() {
  TProjectHandler* c = form_.Controller();
  const bool noPage = PageWindowCount() == 0 || !c || !c->Project();
  const bool idle = c && !c->Binding && !c->Undoing && !c->Redoing && !c->BulkUpdate && !IsBusy() &&
                    !InspectorServices().IsValueDialogRunning() && !InspectorServices().IsPropertyRunnerRunning();
  ReleaseInsertTool(noPage || idle);
  InsertionContext().InsertArmed = false;
}

void TElementActions::ApplySnapToGrid(bool on) {
  form_.Action("actRunChangeSnapToGrid")->setChecked(on);
  if (on == form_.PageDesign().Snap) return;
  form_.PageDesign().Snap = on;
  if (form_.ApplyingOptions) return;
  if (form_.Project().IsOpen && form_.Project().IsOpen() && form_.Hooks().WriteProjectPageDesign)
    form_.Hooks().WriteProjectPageDesign();
  for (TPageForm* page : PageWindows())
    if (page && !page->IsDestroying()) page->SetSnapToGrid(on);
}

void TElementActions::afterApply() {
  for (const char* name : kAwaiting)
    if (!OperationAvailable || !OperationAvailable(name))
      if (QAction* a = form_.Action(name)) a->setEnabled(false);
}

void TElementActions::bind() {
  TMainActions& a = form_.Commands().Actions();
  TMainForm* f = &form_;

  // --- the palette and the context menu's insertion ---
  for (const TInsertCommand& c : kInsertCommands) {
    const int kind = c.Kind;
    a.SetHandler(c.Palette, [kind] { SelectInsertTool(kind); });
    a.SetHandler(c.Popup, [kind] { InsertElementFromPopup(kind); });
  }
  a.SetHandler("actPaletteInsertArrowButton1", [this] { ReleaseArrow(); });
  a.SetHandler("actElementSaveAsTheme", [f] { SaveElementInTheme(*f); });
  TElementCommandHost& host = ElementCommandHost();
  host.ReleasePalette = [f] {
    if (QAction* arrow = f->Action("actPaletteInsertArrowButton1")) {
      arrow->setChecked(true);
    }
    for (const TInsertCommand& c : kInsertCommands)
      if (QAction* p = f->Action(c.Palette)) p->setChecked(false);
  };
  host.PaletteChoice = [](const std::string& className) {
    // The form designer of the active page window takes the class; its
    // notification reaches the main window (arrow up, armed, cursor).
    if (TPageForm* window = GetActivePageForm()) window->PageDesigner()->ArmInsert(className);
  };
  host.ShowPropertyEditor = [f] { return f->ShowMadeToolWindow("ObjInspector") != nullptr; };
  // The main window's property runner, or a temporary one while the Property Editor was never made.
  host.EditProperty = [](TBaseElement* element, TProperty* property) { return RunPropertyRunner(element, property); };
  // The element hyperlink command edits "href" in the link editor, as the runner does for a link value.
  SetElementHrefEditor([](TBaseElement* element, TProperty* href) { return RunPropertyRunner(element, href); });
  // A condition panel's editor is the Conditions window, shown without waiting.
  host.ShowConditionEditor = [](TBaseElement* panel) {
    TConditionsValueWindow* window = ValueDialog<TValueDialogKind::ConditionEditor>();
    if (!window) return;
    window->SetElement(panel);
    window->Show();
  };
  host.FocusExplorerNode = [f](TOMNode* node, bool focusTree) {
    TProjectExplorer* ex = ProjectExplorerOf(f->Controller());
    if (!ex) return;
    if (TExplorerNode* n = ex->NodeOf(node)) {
      for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
      ex->Tree()->setCurrentItem(n);
      ex->Tree()->scrollToItem(n);
      if (focusTree) ex->Tree()->setFocus();
    }
  };

  // The project explorer is the source of the palette's programmatic drop.
  TInsertionHost& ih = InsertionHost();
  ih.ExplorerTree = f->ExplorerTreeList();
  ih.RefreshExplorerTree = [f] {
    if (f->ExplorerTreeList()) f->ExplorerTreeList()->viewport()->update();
  };
  ih.RevealElementNode = [f](TBaseElement* parent, TBaseElement* element) {
    TProjectExplorer* ex = ProjectExplorerOf(f->Controller());
    if (!ex) return;
    if (TExplorerNode* p = ex->NodeOf(parent)) p->setExpanded(true);
    if (TExplorerNode* n = ex->NodeOf(element)) {
      for (QTreeWidgetItem* up = n->parent(); up; up = up->parent()) up->setExpanded(true);
      n->setExpanded(true);
      ex->Tree()->scrollToItem(n);
    }
  };
  ih.ExplorerTreeDragging = [f] {
    auto* tree = qobject_cast<TExplorerTreeList*>(f->ExplorerTreeList());
    return tree && tree->currentItem() && tree->DragArmed();
  };

  // --- the Edit menu ---
  a.SetHandler("actEditUndo1", [this] { undoFrame(false); });
  a.SetHandler("actEditRedo1", [this] { undoFrame(true); });
  a.SetHandler("actCopyElementPath1", [] { CopyElementPath(); });
  a.SetHandler("actEditSelectAll1", [this] { busyFrame([] { SelectAllElements(); }, true); });
  // The focus rule decides before the window is disabled (that takes the focus away).
  a.SetHandler("actEditCut1",
               [this] { focusRule("actEditCut1", [this] { busyFrame([] { CutSelectionFromActivePage(); }, true); }); });
  a.SetHandler("actEditCopy1", [this] {
    focusRule("actEditCopy1", [this] { busyFrame([] { CopySelectionFromActivePage(); }, true); });
  });
  a.SetHandler("actEditPaste1", [this] {
    focusRule("actEditPaste1", [this] { busyFrame([] { PasteClipboardToActivePage(true); }, false); });
  });
  a.SetHandler("actEditRighclickPaste", [this] {
    focusRule("actEditRighclickPaste", [this] { busyFrame([] { PasteClipboardToActivePage(false); }, false); });
  });
  a.SetHandler("actEditDelete1", [this] {
    focusRule("actEditDelete1", [this] {
      busyFrame(
          [] {
            TPageForm* window = GetActivePageForm();
            TVPage* page = window ? window->PageModel() : nullptr;
            if (!page) return;
            page->BeginUndoGroupNamed("DeleteSelectedElements");
            TFinally close{[page] { page->EndUndoGroupNamed("DeleteSelectedElements"); }};
            DeleteSelection();
          },
          true);
    });
  });
  a.SetHandler("actEditFindNext1", [this] { FindNextText(); });
  a.SetHandler("actEditFindText1", [this] { FindOrReplaceText(false); });
  a.SetHandler("actEditReplace1", [this] { FindOrReplaceText(true); });
  a.SetHandler("actRunChangeDesignState", [this] { focusRule("actRunChangeDesignState", [] { ToggleDesignMode(); }); });
  a.SetHandler("actRunChangeSnapToGrid",
               [this, f] { ApplySnapToGrid(f->Action("actRunChangeSnapToGrid")->isChecked()); });
  a.SetHandler("actViewElementBorders1", [f] {
    const bool flat = !f->ElementBordersShown();
    for (TPageForm* page : PageWindows())
      if (page && !page->IsDestroying()) page->SetFlatElementBorders(flat);
  });
  a.SetHandler("actEditExpand1", [f] {
    if (QTreeWidgetItem* n = f->ExplorerTreeList()->currentItem()) n->setExpanded(true);
  });
  a.SetHandler("actEditCollapse1", [f] {
    if (QTreeWidgetItem* n = f->ExplorerTreeList()->currentItem()) n->setExpanded(false);
  });
  a.SetHandler("actEditExpandAll1", [f] {
    if (QTreeWidgetItem* n = f->ExplorerTreeList()->currentItem())
      f->ExplorerTreeList()->expandRecursively(f->ExplorerTreeList()->indexFromItem(n));
  });
  a.SetHandler("actEditCollapseAll1", [f] {
    std::function<void(QTreeWidgetItem*)> collapse = [&](QTreeWidgetItem* n) {
      for (int i = 0; i < n->childCount(); ++i) collapse(n->child(i));
      n->setExpanded(false);
    };
    if (QTreeWidgetItem* n = f->ExplorerTreeList()->currentItem()) collapse(n);
  });

  // --- the designer's single-purpose commands ---
  a.SetHandler("actDesignerLocateInTree1", [] { LocateSelectedElement(true); });
  a.SetHandler("actPopupTextMultiLine", [] { ToggleTextFieldMultiLine(); });
  a.SetHandler("actPopupSetOriginalSize1", [] { SetOriginalImageSize(); });
  a.SetHandler("actDesignerReloadImage1", [] { ReloadElementImage(); });
  a.SetHandler("actSetTabIndexes", [] { NumberTabIndexes(); });
  a.SetHandler("actPopupAlignToGrid", [] { AlignSelectionToGrid(); });
  a.SetHandler("actPopupBringToFront", [] { BringSelectionToFront(); });
  a.SetHandler("actPopupSendToBack", [] { SendSelectionToBack(); });
  a.SetHandler("actEditSysinfoFile", [f] {
    try {
      if (!f->Controller() || !f->Controller()->Project()) return;
      const std::string folder = ExtractFilePath(f->Controller()->GetProjectFileName());
      const std::string file = EnsureSysinfoFile(folder, PathOrganizer().GetSysRootDir());
      if (!file.empty()) OpenInEditorProgram(file, 0, 0);
    } catch (const std::exception& e) {
      EQXSysException::LogTo(&e, GetEventHandler());
    }
  });

  // --- the explorer's element menu ---
  a.SetHandler("actTreeCutNodeElement", [this] { ExplorerCut(); });
  a.SetHandler("actTreeCopyNodeElement", [this] { ExplorerCopy(); });
  a.SetHandler("actTreeDeleteNodeElement", [this] { ExplorerDelete(); });
  a.SetHandler("actTreeCloneNodeElement", [this] { ExplorerClone(); });

  if (!form_.Hooks().ReleaseInsertTool) form_.Hooks().ReleaseInsertTool = [this] { ReleaseArrow(); };
  form_.Commands().AfterApply = [this] { afterApply(); };
  afterApply();
}

// --- the designer's context menu -------------------------------------------------------------------

void TElementActions::buildDesignerMenu() {
  designerMenu_ = new QMenu(&form_);
  designerMenu_->setObjectName("DesignerPopupMenu");
  auto add = [this](QMenu* menu, const std::vector<const char*>& names) {
    for (const char* n : names) {
      if (std::string(n) == "-") {
        menu->addSeparator();
      } else if (QAction* act = form_.Action(n)) {
        menu->addAction(act);
      }
    }
  };
  add(designerMenu_, {"actDesignerLocateInTree1", "-", "actEditCut1", "actEditCopy1", "actEditRighclickPaste",
                      "actEditDelete1", "-", "actPopupAlignToGrid", "actPopupBringToFront", "actPopupSendToBack", "-"});
  QMenu* alignment = designerMenu_->addMenu(ThemeIcon(SubMenuIconName("Alignment")), "Alignment");
  add(alignment, {"actAlignToLeft", "actAlignToRight", "-", "actAlignToTop", "actAlignToBottom", "-", "actAlignHCenter",
                  "actAlignVCenter", "-", "actAlignSpaceHorizontally", "actAlignSpaceVertically",
                  "actAlignSpaceHorizontallyEqually", "actAlignSpaceVerticallyEqually", "-", "actAlignCenterHorizontal",
                  "actAlignCenterVertical"});
  QMenu* size = designerMenu_->addMenu(ThemeIcon(SubMenuIconName("Size")), "Size");
  add(size, {"actPanelRollUpDown", "-", "actSizeShrinkContainer1", "-", "actSizeHorizontally", "actSizeVertically", "-",
             "actSizetoLeftMost", "actSizetoRightMost", "actSizetoTopMost", "actSizetoBottomMost"});
  QMenu* dock = designerMenu_->addMenu(ThemeIcon(SubMenuIconName("Dock")), "Dock");
  add(dock, {"actDockNone", "actDockLeft", "actDockRight", "actDockTop", "actDockBottom", "actDockClient", "-",
             "actAnchorLeft", "actAnchorTop", "actAnchorRight", "actAnchorBottom"});
  designerMenu_->addSeparator();
  QMenu* format = designerMenu_->addMenu(ThemeIcon(SubMenuIconName("Format")), "Format");
  add(format, {"actFormatBold1", "actFormatItalic1", "actFormatUnderlined1", "-", "actFormatAlgnLeft1",
               "actFormatAlgnCenter1", "actFormatAlgnRight1"});
  designerMenu_->addSeparator();
  add(designerMenu_, {"actDesignerElementProperties"});
  contextMenu_ = designerMenu_->addMenu(ThemeIcon(SubMenuIconName("Context")), "Context");
  contextMenu_->setObjectName("Menu_DesignElementContext");
  add(designerMenu_, {"actPopupTextMultiLine", "actPopupSetOriginalSize1", "actDesignerReloadImage1", "-"});
  QMenu* library = designerMenu_->addMenu(ThemeIcon(SubMenuIconName("Library")), "Library");
  add(library, {"actElementAddToLibrary", "actElementSaveToLibrary"});
  QMenu* insert = designerMenu_->addMenu(ThemeIcon(SubMenuIconName("Insert")), "Insert");
  insert->setObjectName("DesignerInsertMenu");
  add(insert, kInsertMenu);
  designerMenu_->addSeparator();
  add(designerMenu_, {"actElementHelp"});

  // The Context list: the clipboard and context-menu properties of the page or the one selected element.
  connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
    contextMenu_->clear();
    TProperty* node = nullptr;
    std::vector<TContextMenuItem> items;
    GetContextMenuItems(node, items);
    for (const TContextMenuItem& item : items) {
      QAction* entry = contextMenu_->addAction(ToQString(item.Text));
      TProperty* property = item.Property;
      connect(entry, &QAction::triggered, this, [property] {
        if (property && property->GetValueType() == kClipboardPropertyType) {
          try {
            CopyClipboardProperty(property);
          } catch (const std::exception& e) {
            EQXSysException::LogTo(&e, GetEventHandler());
          }
          return;
        }
        TBaseElement* element = property ? NearestElement(property->GetOwner()) : nullptr;
        if (element) RunPropertyEditor(element, property);
      });
    }
    if (items.empty()) contextMenu_->addAction("(none)")->setEnabled(false);
  });
}

void TElementActions::DesignerMenuAboutToShow(QPoint globalPoint) {
  InsertionContext().InsertionPoint = globalPoint;
  form_.Commands().RefreshCommandStates(true);
}

void TElementActions::ShowDesignerPopup(QPoint globalPoint) {
  DesignerMenuAboutToShow(globalPoint);
  designerMenu_->popup(globalPoint);
}

// --- text search ------------------------------------------------------------------------------------

void TElementActions::FindNextText() {
  if (!CheckSystemResources(10)) return;
  TProjectHandler* c = form_.Controller();
  TPageForm* window = nullptr;
  bool design = false;
  std::string last;
  if (!c || !c->GetFindContext(window, design, last) || design || !window) return;
  int replaced = 0, found = 0;
  const bool result =
      window->FindReplaceText(last, "", replaced, found, window->SearchOptions().StepToNext, true, false, false, false);
  if (!result && found == 0 && !window->SearchAborted()) ShowSearchNotFound(window->LastSearchText());
}

void TElementActions::FindOrReplaceText(bool replace) {
  if (!CheckSystemResources(10)) return;
  TProjectHandler* c = form_.Controller();
  TPageForm* window = nullptr;
  bool design = false;
  std::string last;
  if (!c || !c->GetFindContext(window, design, last) || !window) return;
  QScrollBar* h = window->PageScrlBox()->horizontalScrollBar();
  QScrollBar* v = window->PageScrlBox()->verticalScrollBar();
  const int scrollX = h->value(), scrollY = v->value();
  QList<QWidget*> selection;
  if (design) {
    // From design mode: live editing at the first edit-type control, or nothing at all.
    QWidget* first = FindFirstEditableControl(window->Page());
    if (!first || !FocusInActivePage()) return;
    selection = window->PageDesigner()->Selection();
    ToggleDesignMode();
    if (window->IsDesignMode()) return;
    if (auto* line = qobject_cast<QLineEdit*>(first)) {
      line->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(first)) {
      plain->moveCursor(QTextCursor::Start);
    } else if (auto* rich = qobject_cast<QTextEdit*>(GetOuterRichTextEditor(first))) {
      rich->moveCursor(QTextCursor::Start);
      first = rich;
    }
    first->setFocus();
  }
  int replaced = 0, found = 0;
  bool result = false;
  TPageForm::TSearchOptions& o = window->SearchOptions();
  if (!replace) {
    result = window->FindReplaceText(last, "", replaced, found, o.StepToNext, false, false, false, false);
  } else {
    const bool kept = o.StepToNext;
    result = window->FindReplaceText(last, "", replaced, found, true, false, false, false, true);
    window->SearchOptions().StepToNext = kept;
  }
  // Cancel at the replacement question ends everything, silently.
  if (window->SearchAborted()) return;
  if (!replace && result) return;
  if (replace && (found < 0 || replaced < 0 || (found == 0 && result))) return;
  if (design) {
    window->SetDesignerActive(true);
    if (window->IsDesignMode()) {
      if (!selection.isEmpty()) {
        window->PageDesigner()->ClearSelection();
        for (QWidget* control : selection)
          if (control) window->PageDesigner()->AddToSelection(control);
        window->RefreshSelectionHandles();
      }
      h->setValue(scrollX);
      v->setValue(scrollY);
    }
  }
  if (!replace)
    ShowSearchNotFound(window->LastSearchText());
  else
    ShowReplaceSummary(window->LastSearchText(), found, replaced);
}

// --- the explorer's element menu --------------------------------------------------------------------

TBaseElement* TElementActions::explorerElement(bool forCopy, QWidget*& control) {
  control = nullptr;
  TProjectHandler* c = form_.Controller();
  if (ShuttingDown || !c || c->Closing || !c->Project() || !IsActivePageLoaded()) return nullptr;
  QTreeWidgetItem* item = form_.ExplorerTreeList()->currentItem();
  if (!item || !IsElementNode(item)) return nullptr;
  TBaseElement* element = AsElement(NodeObject(item));
  if (!element) return nullptr;
  auto* page = dynamic_cast<TVPage*>(element->GetPage());
  if (!page || !IsProjectNode(c->Project(), page) || !PageContainsNode(page, element)) return nullptr;
  if (!forCopy && (page->IsLocked() || page->IsReadOnly())) return nullptr;
  TPageForm* window = WindowShowingPage(page);
  control = ElementControlWidget(element);
  if (!window || !control || !window->isAncestorOf(control) || window->IsBusy()) return nullptr;
  if (!forCopy && window->IsLocked()) return nullptr;
  if (!window->IsDesignMode()) {
    window->SetDesignerActive(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return element;
}

void TElementActions::ExplorerCopy() {
  QWidget* control = nullptr;
  TBaseElement* element = explorerElement(true, control);
  if (!element || element->GetElementType() == kConditionKind) return;
  TPageForm* window = PageWindowOf(control);
  window->PageDesigner()->Select(control);
  if (window->PageDesigner()->SelectedCount() != 1) return;
  OMClipboard().Clear();
  element->CopyToClipboard();
}

void TElementActions::ExplorerCut() {
  QWidget* control = nullptr;
  TBaseElement* element = explorerElement(false, control);
  if (!element || element->GetElementType() == kConditionKind || !CanDeleteElementControl(control)) return;
  TPageForm* window = PageWindowOf(control);
  TVPage* page = window->PageModel();
  OMClipboard().Clear();
  OMClipboard().SetKeepIds(true);
  InspectorServices().PostPendingEdit();
  ClearPropertyEditor();
  window->PageDesigner()->RemoveFromSelection(control);
  page->BeginUndoGroupNamed("CutSelectionFromActivePage");
  {
    TFinally close{[page] { page->EndUndoGroupNamed("CutSelectionFromActivePage"); }};
    TProjectHandler::DetachElementsFromControls(element);
    TProjectHandler::DetachControlsFromElements(control);
    element->CutToClipboard();
    delete control;
  }
  window->RefreshSelectionHandles();
}

void TElementActions::ExplorerDelete() {
  QWidget* control = nullptr;
  TBaseElement* element = explorerElement(false, control);
  if (!element || !CanDeleteElementControl(control)) return;
  TPageForm* window = PageWindowOf(control);
  TVPage* page = window->PageModel();
  InspectorServices().PostPendingEdit();
  ClearPropertyEditor();
  page->BeginUndoGroupNamed("DeleteSelectionFromActivePage");
  TFinally close{[page] { page->EndUndoGroupNamed("DeleteSelectionFromActivePage"); }};
  if (element->GetElementType() == kConditionKind) {
    TBaseElement* panelElement = AsElement(element->GetOwner());
    auto* panel = qobject_cast<TEConditionPanel*>(ElementControlWidget(panelElement));
    if (panel) {
      const int index = panel->Conditions()->IndexOfTab(qobject_cast<TEConditionTab*>(control));
      if (index >= 0) panel->Conditions()->Delete(index);
    }
    if (InspectorServices().ConditionEditorPanel() == panelElement) InspectorServices().RefreshConditionEditor();
    return;
  }
  window->PageDesigner()->RemoveFromSelection(control);
  TProjectHandler::DetachControlsFromElements(control);
  TProjectHandler::DetachElementsFromControls(element);
  delete control;
  if (TOMNodeList* list = element->GetOwnerList()) list->Remove(element);
  window->RefreshSelectionHandles();
}

void TElementActions::ExplorerClone() {
  QWidget* control = nullptr;
  TBaseElement* element = explorerElement(false, control);
  auto* condition = dynamic_cast<TVElement*>(element);
  if (!condition || condition->GetElementType() != kConditionKind || !CanDeleteElementControl(control)) return;
  TBaseElement* parent = AsElement(condition->GetOwner());
  if (!parent || parent->GetElementType() != kCondPanelKind) return;
  TVPage* page = PageWindowOf(control)->PageModel();
  InspectorServices().PostPendingEdit();
  ClearPropertyEditor();
  page->BeginUndoGroupNamed("DeleteSelectionFromActivePage");
  TFinally close{[page] { page->EndUndoGroupNamed("DeleteSelectionFromActivePage"); }};
  NodePtr<TVElement> clone = condition->CloneElement();
  if (!clone) return;
  try {
    clone->SetName(parent->Children().MakeUniqueElementName("condition", ""));
    if (form_.Controller()->Project()) clone->SetAttr("id", TProject::NewProjectId());
    parent->Children().Add(clone.get());
    (void)clone.release();
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
    return;
  }
  if (InspectorServices().ConditionEditorPanel() == parent) InspectorServices().RefreshConditionEditor();
}

// --- installation -----------------------------------------------------------------------------------

TElementActions* InstallElementActions(TMainForm& form) {
  auto* actions = new TElementActions(form);
  Installed() = actions;
  QObject::connect(actions, &QObject::destroyed, [actions] {
    if (Installed() == actions) Installed() = nullptr;
    ElementCommandHost() = TElementCommandHost{};
    SetElementHrefEditor(nullptr);
    TInsertionHost& h = InsertionHost();
    h.RefreshExplorerTree = nullptr;
    h.RevealElementNode = nullptr;
    h.ExplorerTreeDragging = nullptr;
    h.ExplorerTree = nullptr;
  });
  return actions;
}

TElementActions* ElementActionsOf(TMainForm& form) {
  TElementActions* a = Installed();
  return a && &a->Form() == &form ? a : nullptr;
}

}  // namespace qx
