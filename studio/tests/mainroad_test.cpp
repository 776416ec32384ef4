// The whole road in the real main window, one scripted session: open the
// sample, open its home page, put an edit box on it from the palette, make
// it bold, type into it live, save, close and reopen the page, build, serve
// the application on the local Tomcat, find the edit box in the served page
// and publish to a folder. Skipped when Debian's Java and Tomcat or the
// built run time are missing.
// Every step goes through the window's own commands, as a user gives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "controller/activepage.h"
#include "controller/explorer.h"
#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/gui/publishdialog.h"
#include "deploy/gui/publishprogress.h"
#include "deploy/gui/wizardform.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/elementmap.h"
#include "foundation/buildstate.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/valuedialogs.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/buildcommands.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"

namespace qx {
namespace {

constexpr int kServerLimitMs = 150000;

// What the hosted property editor answers: it may refresh and is showing.
class ShowingInspector : public TInspectorServices {
public:
  void InspectNode(TOMNode* node) override { shown = node; }
  bool CanRefresh() const override { return true; }
  TOMNode* ShownNode() const override { return shown; }
  bool PropertyEditorExists() const override { return true; }
  bool IsPropertyEditorShowing() const override { return true; }
  TOMNode* shown = nullptr;
};

class MainRoadTest : public testing::Test {
protected:
  void SetUp() override {
    if (const std::string missing = test::MissingServerPieces(); !missing.empty()) GTEST_SKIP() << missing;
    const QString library = QString(QX_SOURCE_ROOT) + "/library";
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    test::CopyTree(library, user.Native("lib"));
    ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    ASSERT_TRUE(WriteIniString("Paths", "Tomcat", FromNativePath(test::kDebianTomcat)));
    ASSERT_TRUE(WriteIniString("Paths", "J2SDK", FromNativePath(test::kDebianJdk)));
    const TServerPorts bases = test::FreePortBases();
    WriteIniInteger("Ports", "Service", bases.service);
    WriteIniInteger("Ports", "Shutdown", bases.shutdown);
    WriteIniInteger("Ports", "Debug", bases.debug);
    WriteIniInteger("Ports", "Console", bases.console);
    WriteIniBool("Build", "AutoCloseBuildProgressDialog", true);
    // Served as "/shop": the project file is named after its folder.
    test::CopyTree(QString(QX_SOURCE_ROOT) + "/samples/shop", user.Native("work/shop"));
    ASSERT_TRUE(QFile::rename(user.Native("work/shop/shop.qxpr"), user.Native("work/shop/@.qxpr")));
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    test::Recorder().Calls.clear();
    InstallStudioServices();
    // The picker, the repeat dialogs and the bind options dialog are what the studio installs.
    for (TValueDialogKind kind : {TValueDialogKind::DatasourceSelect, TValueDialogKind::RepeatSort,
                                  TValueDialogKind::RepeatParameters, TValueDialogKind::BindOptionsTo})
      EXPECT_TRUE(IsValueDialogRegistered(kind)) << static_cast<int>(kind);
    EXPECT_TRUE(WizardCallbacks().PickDataSource);
    SetInspectorServices(&inspector);
    previousServer = SetLocalServer(std::make_unique<TWizTomcat>());
    LocalServer()->SetStopGrace(std::chrono::milliseconds(20000));

    TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->resize(1580, 960);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    closer.setInterval(300);
    QObject::connect(&closer, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TBProgressForm*>(w); d && d->isVisible() && d->IsDone()) d->accept();
    });
    closer.start();
  }

  void TearDown() override {
    closer.stop();
    // The server goes also after a failure; no java stays behind.
    if (LocalServer()) {
      LocalServer()->StopServer(true);
      if (QPointer<QProcess> p = LocalServer()->Process(); p) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p || p->state() == QProcess::NotRunning; }, 30000));
      }
    }
    if (form) {
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      if (form->Controller()) form->Controller()->ReleaseProject();
      form->hide();
      form.reset();
    }
    UnlockOMNotifications();
    (void)QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000);
    SetLocalServer(std::move(previousServer));
    SetInspectorServices(nullptr);
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    qunsetenv("QX_INSTALL_DIR");
  }

  void Idle() {
    now += 5000;
    form->Commands().States().UpdateCommandStates(now, [this] { return form->Commands().Snapshot(); });
  }

  TPageForm* ActiveWindow() { return GetActivePageForm(); }

  TVPage* HomePage() {
    TEPage* site = form->Controller()->Project()->Sites().FindByName("Shop");
    return site ? dynamic_cast<TVPage*>(site->SubPages().Find("home")) : nullptr;
  }

  QTreeWidgetItem* ExplorerNode(TOMNode* object) {
    QTreeWidget* tree = form->ExplorerTreeList();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (NodeObject(*it) == object) return *it;
    return nullptr;
  }

  // From the explorer: the page's node focused and Enter.
  TPageForm* OpenHome() {
    TVPage* page = HomePage();
    if (!page) return nullptr;
    QTreeWidgetItem* node = ExplorerNode(page);
    if (!node) return nullptr;
    form->ExplorerTreeList()->setCurrentItem(node);
    form->ExplorerTreeList()->setFocus();
    QTest::keyClick(form->ExplorerTreeList(), Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return ActiveWindow() && ActiveWindow()->PageModel() == page; }, 10000);
    return ActiveWindow();
  }

  // F2 switches between design and live editing.
  void ToggleEditState(TPageForm* window) { QTest::keyClick(window, Qt::Key_F2); }

  test::TempUser user;
  ShowingInspector inspector;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TWizTomcat> previousServer;
  QTimer closer;
  std::uint32_t now = 100000;
};

TEST_F(MainRoadTest, FromTheSampleToTheServedPageAndAPublishedFolder) {
  // Open the sample with the window's open command; both grid steps 10.
  const std::string file = user.Studio("work/shop") + "\\@.qxpr";
  ASSERT_TRUE(form->ProjectCommands().OpenProject(file));
  TDepConfig* config = form->Controller()->Project()->GetActiveDepConfig();
  ASSERT_NE(config, nullptr);
  config->SetSubValue("build-dir", user.Studio("builds"));
  // The build asks the publish run to drop the reload marker.
  config->SubProperties()
      .FindOrAdd("build-parameters")
      ->SubProperties()
      .FindOrAdd("touch-for-reload-mode")
      ->SetValue("true");
  form->Controller()->SetProjectModified(false);
  form->PageDesign().GridWidth = 10;
  form->PageDesign().GridHeight = 10;
  form->PageDesign().Snap = true;

  TPageForm* window = OpenHome();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsPageLoaded());
  ASSERT_TRUE(window->IsDesignMode());
  TVPage* page = window->PageModel();
  // The window takes the settings when it opens; these are the same values.
  window->SetGridStepX(10);
  window->SetGridStepY(10);
  window->SetSnapToGrid(true);
  const int before = page->Children().Count();

  // "Edit Box" on the palette, then a click on the surface at (14, 25).
  QWidget* surface = window->Page();
  ASSERT_NE(surface, nullptr);
  QToolButton* button = qobject_cast<QToolButton*>(
      form->FindBar("BasicElements")->widgetForAction(form->Action("actPaletteInsertOneLineTextInput1")));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(14, 25));
  QApplication::processEvents();
  ASSERT_EQ(page->Children().Count(), before + 1);
  TBaseElement* box = nullptr;
  for (int i = 0; i < page->Children().Count(); ++i)
    if (TBaseElement* e = page->Children().GetElement(i); e && e->GetElementType() == 15 && !box)
      if (ElementControlWidget(e) && ControlBounds(ElementControlWidget(e)).topLeft() == QPoint(10, 20)) box = e;
  ASSERT_NE(box, nullptr) << "an edit box at (10, 20)";
  const std::string name = box->GetName();
  TElementRect rect;
  box->GetRect(rect);
  EXPECT_EQ(QPoint(rect.Left, rect.Top), QPoint(10, 20));
  EXPECT_NE(ExplorerNode(box), nullptr) << "the explorer shows the new element";

  // Bold on the format bar.
  form->Commands().UpdateActionStates();
  QAction* bold = form->Action("actFormatBold1");
  ASSERT_TRUE(bold->isEnabled());
  QTest::mouseClick(form->FindBar("Format")->widgetForAction(bold), Qt::LeftButton);
  EXPECT_TRUE(bold->isChecked());
  EXPECT_EQ(box->FindByPath("font.weight")->GetValue(), "Bold");
  if (const QByteArray dir = qgetenv("QX_SHOT_DIR"); !dir.isEmpty())
    form->grab().save(QString::fromLocal8Bit(dir) + "/main-road-bold-edit-box.png");

  // Live editing: type "hello", then back to design.
  ToggleEditState(window);
  ASSERT_FALSE(window->IsDesignMode());
  QWidget* control = ElementControlWidget(box);
  ASSERT_NE(control, nullptr);
  QWidget* input = control->focusProxy() ? control->focusProxy() : control;
  input->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(QApplication::focusWidget(), "hello");
  ToggleEditState(window);
  ASSERT_TRUE(window->IsDesignMode());
  EXPECT_EQ(box->FindByPath("value")->GetValue(), "hello");
  EXPECT_EQ(box->FindByPath("font.weight")->GetValue(), "Bold");

  // Save, close and open again: the same edit box.
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window->NeedsSave());
  // The idle update gives the saved window's commands their states.
  form->Commands().UpdateActionStates();
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->MdiArea()->subWindowList().isEmpty(); }, 10000));
  window = OpenHome();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsPageLoaded());
  page = window->PageModel();
  TBaseElement* again = nullptr;
  for (int i = 0; i < page->Children().Count(); ++i)
    if (TBaseElement* e = page->Children().GetElement(i); e && e->GetName() == name) again = e;
  ASSERT_NE(again, nullptr) << name;
  again->GetRect(rect);
  EXPECT_EQ(QPoint(rect.Left, rect.Top), QPoint(10, 20));
  EXPECT_EQ(again->FindByPath("value")->GetValue(), "hello");
  EXPECT_EQ(again->FindByPath("font.weight")->GetValue(), "Bold");

  // Build, then the local Tomcat on its free ports.
  form->UpdateActionStates();
  ASSERT_TRUE(form->ExecuteCommand("actRunBuildActiveDeployment1"));
  ASSERT_TRUE(form->BuildCommands().IsHostBuilt());
  Idle();
  if (form->Action("actStartHelperTomcat")->isVisible()) {
    EXPECT_TRUE(form->ExecuteCommand("actStartHelperTomcat"));
  }
  const int port = LocalServer()->ServicePort();
  ASSERT_GT(port, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PortChecker().IsPortListening(port); }, kServerLimitMs));

  // The served page holds an input named after the edit box, with its value and a bold font.
  std::string served;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kServerLimitMs && served.find(name) == std::string::npos) {
    QTest::qWait(500);
    served = test::HttpGet(port, "/shop/home.html", 2000);
  }
  const QRegularExpression tag(QStringLiteral("<input[^>]*name=\"%1\"[^>]*>").arg(QString::fromStdString(name)),
                               QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch found = tag.match(QString::fromStdString(served));
  ASSERT_TRUE(found.hasMatch()) << served;
  const QString input_tag = found.captured(0);
  EXPECT_TRUE(input_tag.contains("value=\"hello\"")) << input_tag.toStdString();
  // The font comes inline or through the rule of the input's class in the page's style.
  QString style = input_tag;
  const QRegularExpressionMatch cls = QRegularExpression("class=\"([^\"]+)\"").match(input_tag);
  if (cls.hasMatch())
    style += QRegularExpression(QStringLiteral("\\.%1\\s*\\{[^}]*\\}").arg(cls.captured(1)))
                 .match(QString::fromStdString(served))
                 .captured(0);
  EXPECT_TRUE(style.contains(QRegularExpression("font-weight:\\s*bold", QRegularExpression::CaseInsensitiveOption)))
      << style.toStdString();

  // Publish to a folder.
  const QString target = user.Native("published");
  QDir().mkpath(target);
  bool filled = false, started = false, closed = false;
  QTimer driver;
  driver.setInterval(200);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* d = qobject_cast<TFormPublishing*>(w); d && !filled) {
        filled = true;
        d->Pages()->setCurrentIndex(TFormPublishing::pgLocal);
        d->LocalPublishDir->setText(ToQString(FromNativePath(target.toStdString())));
        QTest::mouseClick(d->btnPublish, Qt::LeftButton);
      } else if (auto* p = qobject_cast<TProgressDlg*>(w)) {
        if (!started && !p->IsStarted() && p->FileTree()->topLevelItemCount() > 0) {
          started = true;
          QTest::mouseClick(p->StartButton(), Qt::LeftButton);
        } else if (p->IsFinished() && !closed) {
          closed = true;
          QTest::mouseClick(p->StartButton(), Qt::LeftButton);
        }
      }
    }
  });
  driver.start();
  QTimer::singleShot(120000, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
  });
  Idle();
  form->UpdateActionStates();
  form->BuildCommands().Publish();
  driver.stop();
  EXPECT_TRUE(filled);
  EXPECT_TRUE(started);
  const std::string published = test::ReadNative(target + "/home.html");
  EXPECT_NE(published.find(name), std::string::npos) << QDir(target).entryList().join(' ').toStdString();
  EXPECT_EQ(test::ReadNative(target + "/WEB-INF/QX-INF/touch-me-for-reload.txt"), "*\r\n");
}

}  // namespace
}  // namespace qx
