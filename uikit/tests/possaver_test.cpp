/*
 * Checks how a saver stores a form's bounds and window state in an ini file and puts them back.
 * Loaded() fires OnLoad, whose handler names the file and section, applies what it reads and fires
 * OnAfterLoad, or fires OnSectionNotFound instead when the section is missing and a handler is
 * set. Closing the form runs the matching save, unless the close is refused or the saver is
 * inactive. Each test begins with a TempUser, so that object is destroyed after the forms declared
 * below it.
 */
#include "uikit/possaver.h"
#include <ostream>

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"

namespace qx {
namespace {

QString NativeIni() {
  return ToQString(ToNativePath(GetPositionsIniPath()));
}

// ASSERT_TRUE returns from this helper, not from the calling test. The file is flushed and closed
// when f goes out of scope, before a saver reads it.
void WriteIni(const QByteArray& text) {
  QFile f(NativeIni());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison.
QByteArray ReadIni() {
  QFile f(NativeIni());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A form that may refuse to close.
class Form : public QWidget {
public:
  bool refuse = false;

protected:
  // A refused close leaves the form visible, and the saver has to respect the refusal and write
  // nothing.
  void closeEvent(QCloseEvent* e) override { e->setAccepted(!refuse); }
};

// A form with its saver as the studio sets one up, with every event logged.
struct Dialog {
  Form form;
  // Needs form to be declared above it, because members are initialised in declaration order.
  TEPosSaver* saver = new TEPosSaver(&form);
  std::vector<std::string> events;

  explicit Dialog(bool withNotFound = false) {
    // Used by the load and the save handler alike, since either event can be the first to need the
    // file and section. It captures nothing, so copies of it are independent of this constructor.
    const auto name = [](TEPosSaver* s) {
      s->SetIniName(GetPositionsIniPath());
      s->SetIniSection("Dovaruviva");
    };
    saver->OnLoad = [this, name](TEPosSaver* s) {
      events.push_back("load");
      name(s);
    };
    saver->OnSave = [this, name](TEPosSaver* s) {
      events.push_back("save");
      name(s);
    };
    saver->OnAfterLoad = [this](TEPosSaver*) { events.push_back("afterload"); };
    saver->OnAfterSave = [this](TEPosSaver*) { events.push_back("aftersave"); };
    // Set on request because its mere presence changes the outcome: with it a missing section ends
    // the load without OnAfterLoad, without it the load goes on with defaults.
    if (withNotFound) saver->OnSectionNotFound = [this](TEPosSaver*) { events.push_back("notfound"); };
    // The same bounds as kDesigned, which the load cases expect when no usable bounds are stored.
    form.setGeometry(10, 20, 200, 100);
  }
  void ShowAndClose() {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.close();
  }
};

TEST(PosSaver, RoundTripsBoundsAndStateThroughPositionsIni) {
  test::TempUser user;
  {
    Dialog d;
    d.saver->Loaded();
    EXPECT_EQ(d.form.geometry(), QRect(10, 20, 200, 100));  // nothing saved yet: the form keeps its bounds
    d.form.setGeometry(120, 80, 300, 200);
    d.ShowAndClose();
    EXPECT_EQ(d.events, (std::vector<std::string>{"load", "afterload", "save", "aftersave"}));
  }
  // Compared as bytes, so key order and line ends are part of the check. For this undocked form
  // the undocked size equals the current size.
  EXPECT_EQ(ReadIni(),
            "[Dovaruviva]\nLeft=120\nTop=80\nWidth=300\nHeight=200\nUndockedWidth=300\nUndockedHeight=200\n"
            "Docked=0\nState=0\n");
  // The second form starts at 10, 20 with 200 x 100, so the saved bounds have to come from the
  // file.
  Dialog again;
  again.saver->Loaded();
  EXPECT_EQ(again.form.geometry(), QRect(120, 80, 300, 200));
  EXPECT_EQ(again.saver->FrmState(), wsNormal);
}

TEST(PosSaver, MaximisedFormSavesTheBoundsItReturnsTo) {
  test::TempUser user;
  {
    Dialog d;
    d.saver->Loaded();
    d.form.setGeometry(50, 60, 320, 240);
    d.form.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.form));
    // The maximised state can arrive later than the exposure, and closing before it would save
    // State as normal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.form.isMaximized(); }));
    d.form.close();
  }
  const TIniFile ini(GetPositionsIniPath());
  // The defaults of 0 differ from the expected values, so a missing key fails. 50 and 320 are the
  // bounds set before maximising.
  EXPECT_EQ(ini.ReadInteger("Dovaruviva", "Left", 0), 50);
  EXPECT_EQ(ini.ReadInteger("Dovaruviva", "Width", 0), 320);
  EXPECT_EQ(ini.ReadInteger("Dovaruviva", "State", 0), 2);
  Dialog again;
  again.saver->Loaded();
  EXPECT_TRUE(again.form.windowState() & Qt::WindowMaximized);
}

struct LoadCase {
  const char* name;
  QByteArray ini;  // empty: no file
  bool withNotFound;
  std::vector<std::string> events;
  QRect bounds;
  Qt::WindowState state;
};

// Test names stay readable in the test list.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class PosSaverLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(PosSaverLoadTest, AppliesWhatItReads) {
  test::TempUser user;
  const LoadCase& c = GetParam();
  GetPositionsIniPath();  // makes the folder
  if (!c.ini.isEmpty()) WriteIni(c.ini);
  Dialog d(c.withNotFound);
  d.form.setWindowState(Qt::WindowMinimized);  // the state a form had before loading
  d.saver->Loaded();
  EXPECT_EQ(d.events, c.events);
  EXPECT_EQ(d.form.geometry(), c.bounds);
  // Masked to two bits, since windowState can carry others such as WindowActive.
  EXPECT_EQ(d.form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.state);
}

const QRect kDesigned(10, 20, 200, 100);

// Section and key names match without regard to case. Bounds and state are judged apart: Left=-900
// keeps the designed bounds while State=2 still maximises, and State=5 leaves the form minimised
// while the bounds apply. A missing section without a handler resets the state to normal, whereas
// with a handler the form stays minimised.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosSaverLoadTest,
    testing::Values(LoadCase{"Saved",
                             "[dovaruviva]\nleft=5\ntop=6\nwidth=70\nheight=80\nstate=0\n",
                             true,
                             {"load", "afterload"},
                             QRect(5, 6, 70, 80),
                             Qt::WindowNoState},
                    LoadCase{"NegativeLeftKeepsBoundsNotState",
                             "[Dovaruviva]\nLeft=-900\nTop=6\nWidth=70\nState=2\n",
                             false,
                             {"load", "afterload"},
                             kDesigned,
                             Qt::WindowMaximized},
                    LoadCase{"UnknownStateLeavesState",
                             "[Dovaruviva]\nLeft=5\nTop=6\nWidth=70\nHeight=80\nState=5\n",
                             false,
                             {"load", "afterload"},
                             QRect(5, 6, 70, 80),
                             Qt::WindowMinimized},
                    LoadCase{"NotANumberReadsDefault",
                             "[Dovaruviva]\nLeft=x\nState=2\n",
                             false,
                             {"load", "afterload"},
                             kDesigned,
                             Qt::WindowMaximized},
                    LoadCase{"MissingSectionWithHandler",
                             "[Other]\nLeft=5\n",
                             true,
                             {"load", "notfound"},
                             kDesigned,
                             Qt::WindowMinimized},
                    LoadCase{"MissingFileWithHandler", "", true, {"load", "notfound"}, kDesigned, Qt::WindowMinimized},
                    LoadCase{"MissingSectionWithoutHandler",
                             "[Other]\nLeft=5\n",
                             false,
                             {"load", "afterload"},
                             kDesigned,
                             Qt::WindowNoState}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST(PosSaver, InactiveSaverDoesNothing) {
  test::TempUser user;
  GetPositionsIniPath();
  WriteIni("[Dovaruviva]\nLeft=5\nTop=6\nWidth=70\nHeight=80\n");
  Dialog d(true);
  // Has to come before Loaded(), which would otherwise read the file and move the form.
  d.saver->SetActive(false);
  d.saver->Loaded();
  EXPECT_EQ(d.form.geometry(), kDesigned);
  d.ShowAndClose();
  EXPECT_TRUE(d.events.empty());
  EXPECT_EQ(ReadIni(), "[Dovaruviva]\nLeft=5\nTop=6\nWidth=70\nHeight=80\n");
}

TEST(PosSaver, RefusedCloseWritesNothing) {
  test::TempUser user;
  Dialog d;
  d.saver->Loaded();
  d.form.refuse = true;
  d.ShowAndClose();
  EXPECT_TRUE(d.form.isVisible());
  EXPECT_FALSE(QFile::exists(NativeIni()));
  // The refused attempt must not use up the save: a later accepted close still writes the file.
  d.form.refuse = false;
  d.form.close();
  EXPECT_TRUE(QFile::exists(NativeIni()));
}

TEST(PosSaver, UnwritableFileIsLoggedAndTheFormStillCloses) {
  test::TempUser user;
  Dialog d;
  d.saver->Loaded();
  // Replaces the logging handler, so "save" is missing from the expected events although the save
  // is attempted.
  d.saver->OnSave = [&](TEPosSaver* s) {
    s->SetIniName(user.Studio("missing-folder") + "\\positions.ini");
    s->SetIniSection("Dovaruviva");
  };
  d.ShowAndClose();
  EXPECT_FALSE(d.form.isVisible());
  EXPECT_EQ(d.events, (std::vector<std::string>{"load", "afterload"}));  // no OnAfterSave
}

// A saver can also sit on a plain QObject, which has no close event. It then writes when that
// object is destroyed, with the bounds of the form the object belongs to.
TEST(PosSaver, DataModuleWritesWhenItGoes) {
  test::TempUser user;
  Form form;
  form.setGeometry(30, 40, 250, 150);
  auto* module = new QObject(&form);
  const auto name = [](const char* section) {
    // The inner lambda keeps the pointer, not a copy of the text. That works here because string
    // literals live as long as the program.
    return [section](TEPosSaver* s) {
      s->SetIniName(GetPositionsIniPath());
      s->SetIniSection(section);
    };
  };
  auto* first = new TEPosSaver(module);
  first->OnSave = name("First");
  first->Loaded();
  auto* second = new TEPosSaver(module);  // only the first saver of a module watches it
  second->OnSave = name("Second");
  second->Loaded();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.close();
  EXPECT_FALSE(QFile::exists(NativeIni()));  // the form's close is not the module's end
  // Deleting a child also removes it from its parent, so form does not delete it a second time.
  delete module;
  const TIniFile ini(GetPositionsIniPath());
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"First"});
  EXPECT_EQ(ini.ReadInteger("First", "Width", 0), 250);
}

TEST(PosSaver, FirstShowRestoresTheFloatingSizeOfADockedToolWindow) {
  test::TempUser user;
  GetPositionsIniPath();
  WriteIni("[Tools]\nDocked=1\nUndockedWidth=300\nUndockedHeight=-1\n");
  QMainWindow main;
  main.setCentralWidget(new QWidget);
  auto* dock = new QDockWidget("Tools", &main);
  dock->setWidget(new QWidget);
  main.addDockWidget(Qt::LeftDockWidgetArea, dock);
  // Created on the dock's inner widget. OwningForm leads from there to the dock itself, whose
  // docked state and sizes are stored.
  auto* saver = new TEPosSaver(dock->widget());
  saver->OnLoad = saver->OnSave = [](TEPosSaver* s) {
    s->SetIniName(GetPositionsIniPath());
    s->SetIniSection("Tools");
  };
  saver->Loaded();
  EXPECT_EQ(saver->OwningForm(), dock);
  main.resize(600, 400);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  EXPECT_TRUE(saver->Docked());
  // The stored width is remembered while the window is docked and becomes its real width when it
  // floats further down.
  EXPECT_EQ(UndockWidth(dock), 300);
  EXPECT_EQ(UndockHeight(dock), dock->height());  // -1 leaves it alone
  dock->setFloating(true);
  EXPECT_EQ(dock->width(), 300);
  // Docked again before closing, so Docked is saved as true and the 300 in the file is the
  // remembered floating width.
  dock->setFloating(false);
  dock->close();
  const TIniFile ini(GetPositionsIniPath());
  EXPECT_TRUE(ini.ReadBool("Tools", "Docked", false));
  EXPECT_EQ(ini.ReadInteger("Tools", "UndockedWidth", 0), 300);
}

}  // namespace
}  // namespace qx
