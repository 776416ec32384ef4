// The build's page cache hands the site template's designer elements of the
// page it unloads over to the page it loads next. The sample is too small to
// fill the cache, so a generated project of more pages than the cache holds
// is built here through the main window as the program wires it: the open
// command, the Build command's shortcut and its dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "deploy/filedates.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/tests/serverfixture.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/testing/generatedproject.h"
#include "model/objectmodel.h"
#include "studio/tests/studiofixture.h"

namespace qx::test {
namespace {

constexpr int kPages = 24;
// The build's page cache holds nine pages.
constexpr int kCachePages = 9;
constexpr int kBuildLimitMs = 300000;

// p0012 gives the template's menu its own colour, as a page file stores it.
const char kMenuOverride[] =
    "\t\t<panel name=\"Menu\" id=\"10000004\">\r\n\t\t\t<background>\r\n"
    "\t\t\t\t<color>#A1B2C3</color>\r\n\t\t\t</background>\r\n\t\t</panel>\r\n";

class TemplateHandOverStudioTest : public StudioTest {
protected:
  void Generate() {
    ASSERT_NO_FATAL_FAILURE(GenerateProject(user.Native("work/gen"), kPages));
    InsertIntoPageElements(user.Native("work/gen/Gen/p0012.qxpa"), kMenuOverride);
  }

  // Presses Build (Ctrl+F9) and waits for its dialog to end the run; the
  // rows it showed are kept, and the dialog is closed with Continue.
  void BuildWithTheMainWindow() {
    rows.clear();
    bool finished = false;
    QPointer<TBProgressForm> dialog;
    QElapsedTimer clock;
    clock.start();
    QTimer closer;
    closer.setInterval(100);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<TBProgressForm*>(top);
        if (!d || !d->isVisible()) continue;
        if (dialog != d) {
          dialog = d;
          QObject::connect(d, &QDialog::finished, &closer, [&finished] { finished = true; });
        }
        if (!d->IsDone() && clock.elapsed() > kBuildLimitMs) {
          ADD_FAILURE() << "the build did not end";
          d->AbortBtnClick();
        }
        if (!d->IsDone()) continue;
        rows.clear();
        for (const TBuildRow* row : d->AllRows()) rows.push_back({row->KindCode, row->Text});
        d->ContinueBtnClick();
      }
    });
    closer.start();
    form->UpdateActionStates();
    ASSERT_TRUE(form->Action("actRunBuildActiveDeployment1")->isEnabled());
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    QTest::keyClick(form.get(), Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kBuildLimitMs)) << "no build dialog closed";
    closer.stop();
    ASSERT_FALSE(rows.empty());
  }

  std::string RowText() const {
    std::string out;
    for (const auto& [kind, text] : rows) out += kind + " " + text + "\n";
    return out;
  }
  std::string Ending() const {
    std::string out;
    for (const auto& [kind, text] : rows)
      if (StartsWithText(text, "Build finished")) out = text;
    return out;
  }
  // The pages compiled, in the order the build compiled them.
  std::vector<std::string> Compiled() const {
    std::vector<std::string> out;
    for (const auto& [kind, text] : rows)
      if (kind == "7") out.push_back(TextBefore(text, "   ..."));
    return out;
  }
  static std::string Shown(const std::string& page) { return ToDisplayPath(":\\Gen\\" + page); }

  // What the compile of the page wrote into the web application, by file.
  std::map<std::string, std::string> Outputs(const std::string& page) const {
    std::map<std::string, std::string> out;
    const QString root = ToQString(ToNativePath(PathOrganizer().GetWebAppDir()));
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (QFileInfo(file).completeBaseName().toStdString() != page) continue;
      QFile f(file);
      if (f.open(QIODevice::ReadOnly)) out[QDir(root).relativeFilePath(file).toStdString()] = f.readAll().toStdString();
    }
    return out;
  }

  // The page's outputs are byte for byte the earlier ones; else the file and
  // the text around its first difference.
  void ExpectSameOutputs(const std::string& page, const std::map<std::string, std::string>& before) const {
    const std::map<std::string, std::string> now = Outputs(page);
    std::vector<std::string> files, earlier;
    for (const auto& entry : now) files.push_back(entry.first);
    for (const auto& entry : before) earlier.push_back(entry.first);
    EXPECT_EQ(files, earlier) << page;
    for (const auto& [file, text] : now) {
      const auto old = before.find(file);
      if (old == before.end() || text == old->second) continue;
      const std::string& was = old->second;
      const size_t at = std::mismatch(text.begin(), text.end(), was.begin(), was.end()).first - text.begin();
      const size_t from = at < 80 ? 0 : at - 80;
      ADD_FAILURE() << file << " differs from the full build's at byte " << at
                    << ":\n  now:  " << text.substr(from, 200) << "\n  full: " << was.substr(from, 200);
    }
  }

  // Dates the page's file on, as an edit would.
  void Touch(const std::string& page) {
    const std::string file = user.Studio("work/gen") + "\\Gen\\" + page + ".qxpa";
    ASSERT_TRUE(SetFileDate(file, static_cast<std::uint32_t>(DosDateOf(QDateTime::currentDateTime().addSecs(40)))));
  }

  // The roots of the five definition documents; an earlier root is never freed, so a new load shows.
  static std::vector<const TOMDef*> DefinitionTrees() {
    std::vector<const TOMDef*> out;
    for (int i = 0; i < kDefinitionDocumentCount; ++i) out.push_back(DefinitionsRoot(static_cast<TDefinitionDocument>(i)));
    return out;
  }

  std::vector<std::pair<std::string, std::string>> rows;
};

TEST_F(TemplateHandOverStudioTest, PagesBuiltAfterAnUnloadCompileAsWhenBuiltAlone) {
  ASSERT_NO_FATAL_FAILURE(Generate());
  ASSERT_TRUE(form->ProjectCommands().OpenProject(user.Studio("work/gen") + "\\gen.qxpr"));
  ASSERT_NE(Controller()->Project(), nullptr);
  QApplication::processEvents();
  const std::vector<const TOMDef*> definitions = DefinitionTrees();

  ASSERT_NO_FATAL_FAILURE(BuildWithTheMainWindow());
  EXPECT_EQ(Ending(), "Build finished successfully") << RowText();
  const std::vector<std::string> order = Compiled();
  ASSERT_EQ(static_cast<int>(std::count_if(order.begin(), order.end(),
                                           [](const std::string& p) { return p.find("p00") != std::string::npos; })),
            kPages)
      << RowText();
  // The overriding page loads once the cache has let a page go, and p0021
  // loads right after the cache let the overriding page go: it is handed
  // the template's elements that p0012 left as the template has them.
  const auto at = [&](const std::string& page) {
    return std::find(order.begin(), order.end(), Shown(page)) - order.begin();
  };
  ASSERT_GE(at("p0012"), kCachePages) << RowText();
  ASSERT_EQ(at("p0021") - at("p0012"), kCachePages) << RowText();
  const std::map<std::string, std::string> overriding = Outputs("p0012"), next = Outputs("p0021");
  ASSERT_FALSE(overriding.empty());
  ASSERT_FALSE(next.empty());
  std::string text;
  for (const auto& [file, content] : overriding) text += content;
  EXPECT_NE(text.find("#a1b2c3"), std::string::npos) << "the override shows on its page";
  text.clear();
  for (const auto& [file, content] : next) text += content;
  EXPECT_EQ(text.find("#a1b2c3"), std::string::npos) << "and on no other";

  // Built alone, into an empty cache, the two pages make every element anew.
  ASSERT_NO_FATAL_FAILURE(Touch("p0012"));
  ASSERT_NO_FATAL_FAILURE(Touch("p0021"));
  ASSERT_NO_FATAL_FAILURE(BuildWithTheMainWindow());
  EXPECT_EQ(Ending(), "Build finished successfully") << RowText();
  std::vector<std::string> compiled = Compiled();
  std::sort(compiled.begin(), compiled.end());
  EXPECT_EQ(compiled, (std::vector<std::string>{Shown("p0012"), Shown("p0021")})) << RowText();
  ExpectSameOutputs("p0012", overriding);
  ExpectSameOutputs("p0021", next);
  // Each build binds the path organizer to the project, which asks for the
  // base definitions again: read from the same texts, they are kept, not
  // parsed anew into one more set of trees per build.
  EXPECT_EQ(DefinitionTrees(), definitions);
}

}  // namespace
}  // namespace qx::test
