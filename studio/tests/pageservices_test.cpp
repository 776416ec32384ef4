// The services and hooks the page windows, the insertion code and the
// controller call, as the studio's main routine leaves them installed: every
// member that has a behaviour is set. The members allowed to stay empty are
// listed with their reasons; anything else empty fails here.

#include <QAction>
#include <QPushButton>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "compiler/emit/support.h"
#include "compiler/richtext/rvfprinter.h"
#include "controller/dockanchors.h"
#include "controller/elementcommands.h"
#include "controller/explorer.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/richtextevents.h"
#include "deploy/gui/jardownloadform.h"
#include "deploy/gui/wizardform.h"
#include "deploy/server/localserver.h"
#include "designer/elementinsertion.h"
#include "designer/formdesigner.h"
#include "designer/repeatdialog.h"
#include "elements/elementcontrols.h"
#include "foundation/gui/messagedlg.h"
#include "pagemodel/wizard.h"
#include "studio/internalbrowser.h"
#include "studio/pagehost.h"
#include "studio/tests/studiofixture.h"
#include "studio/wizardwindow.h"

namespace qx::test {
namespace {

using THooks = std::vector<std::pair<const char*, bool>>;

// The names of the hooks that are empty, less those allowed to be.
std::set<std::string> Missing(const THooks& hooks, const std::set<std::string>& mayStayEmpty = {}) {
  // A set keeps the failure message sorted and free of duplicates. The tests compare it with an
  // empty set rather than counting, so a failure prints the names of the hooks at fault. With Sort
  // empty and Parameters set the result is {"Sort"}. A name in mayStayEmpty is skipped only when
  // its hook is empty, so listing it does not demand that it stays empty: the test passes either
  // way.
  std::set<std::string> out;
  for (const auto& [name, set] : hooks)
    if (!set && !mayStayEmpty.count(name)) out.insert(name);
  return out;
}

// Takes the printed name from the member itself, so the two cannot drift apart, and a renamed
// member stops the compile here. The explicit cast is needed because callables such as
// std::function convert to bool only on request. A hook is tested for being set, never called. A
// member newly added to a struct is not checked until a test lists it.
#define QX_HOOK(h, name) \
  { #name, static_cast < bool>((h).name) }

// The two services interfaces have no default bodies: an implementation that
// leaves a member out does not compile.
static_assert(std::is_abstract_v<TPageWindowServices>);
static_assert(std::is_abstract_v<TPageWindowHost>);

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PageServices : public StudioTest {};

TEST_F(PageServices, ThePageWindowsAskTheControllerAndTheMainWindow) {
  OpenSample();
  // The cast checks the concrete class as well as the presence: it gives null both when nothing is
  // installed and when some other implementation is.
  ASSERT_NE(dynamic_cast<TControllerPageServices*>(PageWindowServices()), nullptr) << "the controller's services";
  ASSERT_NE(dynamic_cast<TMainPageWindowHost*>(PageWindowHost()), nullptr) << "the main window's host";
  // The explorer seam is the tree's, which answers every member of the seam.
  EXPECT_NE(ProjectExplorerOf(Controller()), nullptr);
  // Compares addresses, so the controller must hand out the very same explorer object, not a
  // second one of the same kind.
  EXPECT_EQ(&Controller()->Explorer(), ProjectExplorerOf(Controller()));
}

TEST_F(PageServices, TheInsertionHostIsFilledByTheControllerAndTheMainWindow) {
  OpenSample();
  const TInsertionHost& h = InsertionHost();
  // The exempt list is left at its default, so every hook named here has to be set.
  EXPECT_EQ(Missing({QX_HOOK(h, CreateElementForControl), QX_HOOK(h, ElementIconBitmap),
                     QX_HOOK(h, ProjectContainsNode), QX_HOOK(h, ReleaseInsertTool), QX_HOOK(h, RefreshExplorerTree),
                     QX_HOOK(h, RevealElementNode), QX_HOOK(h, BuildActivePage), QX_HOOK(h, ExplorerTree),
                     QX_HOOK(h, ExplorerTreeDragging), QX_HOOK(h, LibraryDragSource), QX_HOOK(h, SetLibraryDropping)}),
            std::set<std::string>{});
  // Being set is not enough for this member: it has to point to the tree of the window under test.
  EXPECT_EQ(h.ExplorerTree.data(), Tree());
}

TEST_F(PageServices, TheElementCommandsReachTheMainWindow) {
  OpenSample();
  const TElementCommandHost& h = ElementCommandHost();
  // With only AskTabIndexes empty the result is {} and the test passes; were EditProperty empty
  // too, it would be {"EditProperty"} and the test would fail.
  EXPECT_EQ(Missing({QX_HOOK(h, ReleasePalette), QX_HOOK(h, PaletteChoice), QX_HOOK(h, FocusExplorerNode),
                     QX_HOOK(h, ShowPropertyEditor), QX_HOOK(h, EditProperty), QX_HOOK(h, ShowConditionEditor),
                     QX_HOOK(h, AskTabIndexes)},
                    {
                        // Unset, the controller runs the elements' own tab-numbering dialog.
                        "AskTabIndexes",
                    }),
            std::set<std::string>{});
}

TEST_F(PageServices, TheControllerAndItsExplorerHaveTheMainWindowsHooks) {
  OpenSample();
  const TControllerHost& c = Controller()->Host();
  EXPECT_EQ(Missing({QX_HOOK(c, UpdateCaption), QX_HOOK(c, StartProgressGauge), QX_HOOK(c, StopProgressGauge),
                     QX_HOOK(c, IsClosing), QX_HOOK(c, IsDestroying), QX_HOOK(c, ClearCurrentTemplate),
                     QX_HOOK(c, ClearPropertyEditor), QX_HOOK(c, ExecuteSaveDialog), QX_HOOK(c, ShowModifiedFiles),
                     QX_HOOK(c, GetDefaultPageSize), QX_HOOK(c, ProcessMessagesFor), QX_HOOK(c, AddSystemEvent),
                     QX_HOOK(c, ShowInInternalBrowser)},
                    {
                        // The controller clears the property editor itself, through the inspector's services.
                        "ClearPropertyEditor",
                    }),
            std::set<std::string>{});
  // This callback belongs to the controller itself, not to its host, so the list above does not
  // cover it.
  EXPECT_TRUE(Controller()->OnChange);
  TExplorerHooks& e = ProjectExplorerOf(Controller())->Hooks();
  // ReleaseInsertTool is also a member of the insertion host. The two are separate members, so
  // filling one says nothing about the other.
  EXPECT_EQ(Missing({QX_HOOK(e, PageRenamed), QX_HOOK(e, ReleaseFromPropertyEditor), QX_HOOK(e, SuspendPageWatch),
                     QX_HOOK(e, ReleaseInsertTool), QX_HOOK(e, EndEditing)}),
            std::set<std::string>{});
}

TEST_F(PageServices, TheRichTextHostAndTheDialogsOfTheCommandsAreInstalled) {
  OpenSample();
  const TRichTextHost& r = RichTextHost();
  EXPECT_EQ(Missing({QX_HOOK(r, BeginFormatControlsUpdate), QX_HOOK(r, EndFormatControlsUpdate),
                     QX_HOOK(r, UpdateRichTextActions), QX_HOOK(r, PopupRichTextMenu), QX_HOOK(r, EnableItemProperties),
                     QX_HOOK(r, ShowStyleItem), QX_HOOK(r, StyleItemCount), QX_HOOK(r, ShowFontName),
                     QX_HOOK(r, ShowFontSize), QX_HOOK(r, ShowStyleMarks), QX_HOOK(r, ShowFontColor),
                     QX_HOOK(r, ShowBackColor), QX_HOOK(r, ShowAlignment), QX_HOOK(r, ShowListMarks),
                     QX_HOOK(r, BulletImages), QX_HOOK(r, TableCommand)},
                    {
                        // Unset, the controller runs the table commands of the keys itself.
                        "TableCommand",
                    }),
            std::set<std::string>{});
  const TRepeatDialogServices& d = RepeatDialogServices();
  EXPECT_EQ(Missing({QX_HOOK(d, Sort), QX_HOOK(d, Parameters), QX_HOOK(d, Datasources)}), std::set<std::string>{});
  // The link editor is reached through a function of its own and is in neither struct checked
  // above, hence the separate check.
  EXPECT_TRUE(ElementHrefEditor()) << "the element hyperlink command's link editor";
}

TEST_F(PageServices, TheCompilerAndTheRegistryKnowTheOpenPageWindows) {
  OpenSample();
  TVPage* home = Page("Shop", "home");
  // Has to come before the checks below: they ask about an open surface, the active page and the
  // designer that belongs to this window.
  TPageForm* w = OpenFromExplorer(home);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(IsOnOpenPageSurface(w->Page()));
  EXPECT_EQ(GetActivePageModel(), home);
  std::vector<TBaseElement*> pages;
  // The vector is filled through the reference. Only its not being empty is checked, so the test
  // does not depend on how many pages the sample has.
  ListSitePages(home, pages);
  EXPECT_FALSE(pages.empty());
  // The window's form designer reports every event to the window.
  const TFormDesigner& f = *w->PageDesigner();
  // These events belong to one window's designer, unlike the hosts above, so they can only be
  // checked with a page open.
  EXPECT_EQ(Missing({QX_HOOK(f, OnActiveChanging), QX_HOOK(f, OnActiveChanged), QX_HOOK(f, OnSelectionChanged),
                     QX_HOOK(f, OnAction), QX_HOOK(f, OnBeforeMoveSize), QX_HOOK(f, OnAfterMoveSize),
                     QX_HOOK(f, OnSizeChanged), QX_HOOK(f, OnDeleteComponent), QX_HOOK(f, OnAfterInsertComponent),
                     QX_HOOK(f, OnKeyDown), QX_HOOK(f, OnMouseDown), QX_HOOK(f, OnMouseUp), QX_HOOK(f, OnDragOver),
                     QX_HOOK(f, OnDragDrop), QX_HOOK(f, OnAllowPopup), QX_HOOK(f, OnCloseForm)}),
            std::set<std::string>{});
}

TEST_F(PageServices, TheElementHelpersSeeTheActiveWindowsSelection) {
  OpenSample();
  TVPage* home = Page("Shop", "home");
  TPageForm* w = OpenFromExplorer(home);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->IsDesignMode());
  // Opening the window may leave something selected; the first half of the test needs an empty
  // selection.
  w->PageDesigner()->ClearSelection();
  TProperty* property = nullptr;
  std::vector<TContextMenuItem> items;
  GetContextMenuItems(property, items);
  EXPECT_EQ(property, home) << "nothing selected: the page";
  // Guards the access to element 0 below.
  ASSERT_GT(home->Children().Count(), 0);
  TBaseElement* element = home->Children().GetElement(0);
  QWidget* control = ElementControlWidget(element);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(w->PageDesigner()->Select(control));
  // The variable still holds the page from the first call, so finding the element in it afterwards
  // proves that this call wrote it.
  GetContextMenuItems(property, items);
  EXPECT_EQ(property, element) << "one control selected: its element";
}

TEST_F(PageServices, TheElementsOfALockedPageWindowAreLocked) {
  // The contact page's file says it is locked.
  const std::string file = Native("Shop/contact.qxpa");
  std::string text = ReadFile("Shop/contact.qxpa");
  const std::string unlocked = "locked=\"false\"";
  // Without the check that follows, a missing attribute would pass npos to replace, which throws
  // std::out_of_range.
  const size_t at = text.find(unlocked);
  ASSERT_NE(at, std::string::npos);
  // The new text is one character shorter, 13 instead of 14, so the size written below has to be
  // taken after this step.
  text.replace(at, unlocked.size(), "locked=\"true\"");
  QFile out(ToQString(file));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(text.data(), static_cast<qint64>(text.size()));
  // Flushes the buffered text to disk. The object lives until the test ends, so without this the
  // project could be opened on an incomplete file.
  out.close();
  // Opened only now, so that the page is loaded from the changed file.
  OpenSample();
  TVPage* home = Page("Shop", "home");
  TVPage* contact = Page("Shop", "contact");
  ASSERT_NE(contact, nullptr);
  TPageForm* locked = OpenFromExplorer(contact);
  ASSERT_NE(locked, nullptr);
  ASSERT_TRUE(locked->IsLocked());
  // Opened second, while the locked window stays open, so both kinds of page are there at once.
  TPageForm* open = OpenFromExplorer(home);
  ASSERT_NE(open, nullptr);
  ASSERT_GT(contact->Children().Count(), 0);
  ASSERT_GT(home->Children().Count(), 0);
  // Both answers are asked for with the same windows open, so the result has to follow the page
  // each element belongs to.
  EXPECT_TRUE(IsElementInLockedPage(contact->Children().GetElement(0)));
  EXPECT_FALSE(IsElementInLockedPage(home->Children().GetElement(0)));
}

TEST_F(PageServices, TheMessageDialogsHelpButtonOpensTheHelp) {
  // No project is opened: the help button has to work without one.
  std::unique_ptr<TQXMessageForm> dialog =
      CreateQXMessageDialog("", "With help", TMsgDlgType::mtInformation, mbOKOnly | MsgButton(mbHelp), form.get());
  auto* help = dialog->findChild<QPushButton*>("Help");
  ASSERT_NE(help, nullptr);
  // Shown without a modal loop, so the test carries on and can click the button itself.
  dialog->show();
  QTest::mouseClick(help, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_NE(InternalBrowserForm, nullptr);
  // Compares only the end of the address, so the folder the help lies in does not matter.
  EXPECT_TRUE(InternalBrowserForm->CurrentUrl().endsWith("/qxstudio.htm"))
      << InternalBrowserForm->CurrentUrl().toStdString();
  dialog->reject();
}

TEST_F(PageServices, TheWizardsHaveTheirWindowBrowsersAndCallbacks) {
  const TWizardServices& w = WizardServices();
  EXPECT_EQ(Missing({QX_HOOK(w, ServicePort), QX_HOOK(w, BuiltHostExists), QX_HOOK(w, WebApplicationName),
                     QX_HOOK(w, StartProgressGauge), QX_HOOK(w, StopProgressGauge), QX_HOOK(w, CreateWindow),
                     QX_HOOK(w, ReadWizardFile)},
                    {
                        // Unset, the wizard looks for the built web.xml itself.
                        "BuiltHostExists",
                        // Unset, the wizard takes the project's name.
                        "WebApplicationName",
                    }),
            std::set<std::string>{});
  ASSERT_NE(LocalServer(), nullptr);
  // Calls the hook rather than only finding it set: the wizards must be given the port of the same
  // server.
  EXPECT_EQ(w.ServicePort(), LocalServer()->ServicePort());
  const TWizardCallbacks& c = WizardCallbacks();
  EXPECT_EQ(Missing({QX_HOOK(c, EditColor), QX_HOOK(c, PickPaletteColor), QX_HOOK(c, PickDataSource),
                     QX_HOOK(c, ShellOpen), QX_HOOK(c, OpenInDefaultBrowser), QX_HOOK(c, OpenHelp),
                     QX_HOOK(c, ShowFirstAid), QX_HOOK(c, DownloadJar)},
                    {
                        // Unset, the wizard window opens the studio's own driver download window.
                        "DownloadJar",
                    }),
            std::set<std::string>{});
  // The wizard and driver download windows browse with the studio's web view.
  std::unique_ptr<TWizardWindow> wizard = w.CreateWindow();
  // A borrowed pointer to the concrete class, needed for Browser(); the unique_ptr above keeps the
  // ownership.
  auto* window = dynamic_cast<TWizardForm*>(wizard.get());
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<TWebWizardBrowser*>(window->Browser()), nullptr);
  // Declared after the wizard and so destroyed before it; the window passed in outlives this form.
  TJarDownloadForm jar(window);
  EXPECT_NE(dynamic_cast<TWebWizardBrowser*>(jar.InfoBrowser()), nullptr);
  EXPECT_NE(dynamic_cast<TWebWizardBrowser*>(jar.DownloadBrowser()), nullptr);
  // Builds write the rich texts' bullet pictures.
  EXPECT_EQ(RichBulletImages().size(), 3u);
}

#undef QX_HOOK

}  // namespace
}  // namespace qx::test
