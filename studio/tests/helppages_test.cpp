// The help as it ships beside the program: every topic the studio opens
// (the bookmarks of its windows, the element kinds' help topics, the fixed
// topics of the Help menu and the explorers, the help of the library's
// definitions) leads to a page of the help folder; every link, anchor and
// picture of the pages resolves; the keys the pages give are those of the
// command table; and F1 in every window of the help's list, opened on the
// sample as a user opens it, shows the page of its bookmark.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <map>
#include <set>

#include "controller/activepage.h"
#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "inspector/peditform.h"
#include "model/builtindefs.h"
#include "model/objectmodel.h"
#include "studio/actions.h"
#include "studio/appevents.h"
#include "studio/helpbookmarks.h"
#include "studio/helpshots/helpwindows.h"
#include "studio/internalbrowser.h"
#include "studio/libexplorer.h"
#include "studio/tests/studiofixture.h"

namespace qx {
namespace {

QString HelpFolder() {
  return QFileInfo(ToQString(ToNativePath(GetHelpFilePath()))).absolutePath();
}

QString ReadText(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every page of the help folder, the First Aid pages included.
QStringList HelpPages() {
  QStringList pages;
  QDirIterator it(HelpFolder(), {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) pages << it.next();
  pages.sort();
  return pages;
}

// The page that a topic of the application help names, native; empty when
// the topic does not name one of its own.
QString TopicPage(const std::string& topic) {
  const std::string helpFile = GetHelpFilePath();
  const std::string page = HelpTopicPage(helpFile, topic);
  return page == helpFile ? QString() : ToQString(ToNativePath(page));
}

QStringList Captures(const QString& text, const QString& pattern, int group = 1) {
  QStringList found;
  QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
  while (it.hasNext()) found << it.next().captured(group);
  return found;
}

std::set<QString> Anchors(const QString& page) {
  const QStringList ids = Captures(ReadText(page), R"re(\bid="([^"]+)")re");
  return {ids.begin(), ids.end()};
}

void ExpectTopicPage(const std::string& topic, const std::string& from) {
  const QString page = TopicPage(topic);
  ASSERT_FALSE(page.isEmpty()) << from << ": " << topic;
  EXPECT_TRUE(QFileInfo(page).isFile()) << from << ": " << topic << " -> " << page.toStdString();
  // Every topic page leads back to the contents.
  EXPECT_TRUE(ReadText(page).contains("qxstudio.htm")) << page.toStdString();
}

TEST(HelpPagesShipped, EveryBookmarkOfTheWindowTableAndEveryFixedTopicHasItsPage) {
  int rows = 0;
  for (int i = 0; i < kHelpBookmarkCount; ++i) {
    const qxHelpBookmark& row = HelpBookmarks()[i];
    if (!*row.Bookmark) continue;
    ExpectTopicPage(row.Bookmark, row.Context);
    ++rows;
  }
  EXPECT_EQ(rows, kHelpBookmarkCount - 1);
  for (const std::string& topic : FixedHelpTopics()) ExpectTopicPage(topic, "fixed topic");
}

TEST(HelpPagesShipped, EveryElementKindsTopicHasItsPage) {
  if (!DefinitionsRoot(TDefinitionDocument::Element)) BuildBaseDefinitions();
  const TOMDef* root = DefinitionsRoot(TDefinitionDocument::Element);
  ASSERT_NE(root, nullptr);
  int kinds = 0;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const TOMDef* kind = root->GetChild(i);
    const std::string topic = kind->GetAttribute("shbm");
    if (topic.empty()) continue;
    ExpectTopicPage(topic, kind->GetName());
    ++kinds;
  }
  // Every kind the page designer knows has a topic.
  EXPECT_GE(kinds, static_cast<int>(BaseElementTypes().size()));
}

TEST(HelpPagesShipped, LinksAnchorsAndPicturesResolve) {
  const QStringList pages = HelpPages();
  ASSERT_GT(pages.size(), 60);
  const QString folder = HelpFolder();
  for (const QString& page : pages) {
    const std::string name = page.toStdString();
    const QString text = ReadText(page);
    const QDir here = QFileInfo(page).dir();
    EXPECT_TRUE(text.contains(QRegularExpression("<title>[^<]+</title>"))) << name;
    EXPECT_TRUE(
        QFileInfo(here.filePath(Captures(text, R"re(<link rel="stylesheet" href="([^"]+)")re").value(0))).isFile())
        << name << ": the style sheet";
    for (const QString& picture : Captures(text, R"re(<img[^>]*\bsrc="([^"]+)")re"))
      EXPECT_TRUE(QFileInfo(here.filePath(picture)).isFile()) << name << ": " << picture.toStdString();
    for (const QString& link : Captures(text, R"re(\bhref="([^"]+)")re")) {
      if (link.startsWith("http") || link.startsWith("mailto:") || link.startsWith("javascript:") ||
          link.endsWith(".css"))
        continue;
      // The First Aid window's command links: a help page of the install
      // folder, the sample in the projects folder, or a studio command.
      if (link.startsWith("#open_help ")) {
        const QString target = link.section('\'', 1, 1).section(' ', 1).replace("$qx/help/", "");
        EXPECT_TRUE(QFileInfo(folder + "/" + target).isFile()) << name << ": " << link.toStdString();
        continue;
      }
      if (link.startsWith("#open_prj ")) {
        const QString target = link.section('\'', 1, 1).section(' ', 1).replace("$prjs/samples/", "");
        EXPECT_TRUE(QFileInfo(QStringLiteral(QX_SOURCE_ROOT "/samples/") + target).isFile())
            << name << ": " << link.toStdString();
        continue;
      }
      if (link.startsWith("#shell_open ") || link == "#open_config_settings") continue;
      const QString file = link.section('#', 0, 0), anchor = link.section('#', 1);
      const QString target = file.isEmpty() ? page : QFileInfo(here.filePath(file)).absoluteFilePath();
      ASSERT_TRUE(QFileInfo(target).isFile()) << name << ": " << link.toStdString();
      if (!anchor.isEmpty()) {
        EXPECT_TRUE(Anchors(target).count(anchor)) << name << ": " << link.toStdString();
      }
    }
  }
}

// A table row of a page that names a command gives that command's key as the
// command table ships it.
TEST(HelpPagesShipped, KeysOfThePagesAreThoseOfTheCommandTable) {
  const QRegularExpression row(R"re(<tr data-action="([^"]+)">(.*?)</tr>)re",
                               QRegularExpression::DotMatchesEverythingOption);
  int rows = 0;
  for (const QString& page : HelpPages()) {
    QRegularExpressionMatchIterator it = row.globalMatch(ReadText(page));
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      const std::string name = m.captured(1).toStdString();
      const TActionDef* def = FindActionDef(name);
      ASSERT_NE(def, nullptr) << page.toStdString() << ": " << name;
      const QString key = Captures(m.captured(2), "<kbd>([^<]+)</kbd>").value(0);
      EXPECT_EQ(key.toStdString(),
                QKeySequence(QString::fromLatin1(def->ShortCut)).toString(QKeySequence::PortableText).toStdString())
          << page.toStdString() << ": " << name;
      ++rows;
    }
  }
  EXPECT_GT(rows, 50);
}

// --- the windows, with the studio as its main routine assembles it ----------------------

class HelpWindowsTest : public test::StudioTest {
protected:
  void SetUp() override {
    if (const std::string missing = test::MissingServerPieces(); !missing.empty()) GTEST_SKIP() << missing;
    StudioTest::SetUp();
    keys = new TApplicationKeyFilter(qApp);
    keys->OnHelpKey = [this] {
      if (form->Hooks().ShowContextHelp) form->Hooks().ShowContextHelp();
    };
    qApp->installEventFilter(keys);
    OpenSample();
  }
  void TearDown() override {
    if (keys) {
      qApp->removeEventFilter(keys);
      delete keys;
    }
    if (form && form->Controller()) form->Controller()->SetProjectModified(false);
    // The server that opening the sample started goes with the test.
    if (LocalServer()) {
      LocalServer()->StopServer(true);
      if (QPointer<QProcess> java = LocalServer()->Process(); java) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !java || java->state() == QProcess::NotRunning; }, 30000));
      }
    }
    StudioTest::TearDown();
  }

  // F1 in the window as a user presses it; the page the internal browser shows.
  QString PressF1(QWidget* window) {
    if (InternalBrowserForm) InternalBrowserForm->Navigate("about:blank");
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QApplication::setActiveWindow(window->window());
    target->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_F1);
    QCoreApplication::processEvents();
    return InternalBrowserForm ? QUrl(InternalBrowserForm->CurrentUrl()).toLocalFile() : QString();
  }

  TApplicationKeyFilter* keys = nullptr;
};

TEST_F(HelpWindowsTest, F1InEveryWindowOfTheHelpOpensItsBookmarksPage) {
  std::set<std::string> visited;
  for (const THelpWindow& entry : HelpWindows()) {
    QString shown, name;
    const bool seen = VisitHelpWindow(*form, entry, [&](QWidget* window) {
      name = window->objectName();
      shown = PressF1(window);
    });
    ASSERT_TRUE(seen) << entry.Picture;
    const int row = FindHelpBookmarkIndex(name.toStdString());
    // The Property Editor answers with the help of the element it shows (below).
    if (row >= 0 && name != "PEditForm") {
      visited.insert(HelpBookmarks()[row].Context);
      EXPECT_EQ(shown.toStdString(), TopicPage(HelpBookmarks()[row].Bookmark).toStdString())
          << entry.Picture << " (" << name.toStdString() << ")";
    } else {
      // Windows without a bookmark open a page of the help too: their element's, or the contents.
      EXPECT_TRUE(shown.startsWith(HelpFolder() + "/") && QFileInfo(shown).isFile())
          << entry.Picture << " (" << name.toStdString() << "): " << shown.toStdString();
    }
  }
  // Every window of the table was among them, but the language variants list,
  // whose commands the studio leaves empty.
  for (int i = 0; i < kHelpBookmarkCount - 1; ++i) {
    const std::string context = HelpBookmarks()[i].Context;
    if (context == "AltLangsForm" || context == "PEditForm") continue;
    EXPECT_TRUE(visited.count(context)) << context;
  }
}

TEST_F(HelpWindowsTest, PropertyEditorOpensTheShownElementsPageElseItsOwn) {
  TPageForm* window = OpenSamplePage(*form, "Shop", "home");
  ASSERT_NE(window, nullptr);
  SelectSampleElement(window, "Logo");
  ASSERT_NE(PEditForm(), nullptr);
  EXPECT_EQ(PressF1(PEditForm()).toStdString(), TopicPage("image").toStdString());
  // Showing nothing, its own page.
  InspectorServices().InspectNode(nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(PressF1(PEditForm()).toStdString(), TopicPage("propertyeditor").toStdString());
}

// F1 on every element of the sample's pages, selected in its page window,
// opens the page of the element's kind; with nothing selected, the page's.
TEST_F(HelpWindowsTest, F1OnEveryElementOfTheSampleOpensItsKindsPage) {
  std::set<std::string> kinds;
  for (const char* name : {"home", "catalog", "contact"}) {
    TPageForm* window = OpenSamplePage(*form, "Shop", name);
    ASSERT_NE(window, nullptr) << name;
    window->PageDesigner()->ClearSelection();
    EXPECT_EQ(PressF1(window).toStdString(), TopicPage("page").toStdString()) << name;
    std::vector<TBaseElement*> elements;
    const std::function<void(TBaseElement*)> collect = [&](TBaseElement* e) {
      TElementList& children = e->Children();
      for (int i = 0; i < children.Count(); ++i)
        if (TBaseElement* child = children.GetElement(i)) {
          elements.push_back(child);
          collect(child);
        }
    };
    collect(window->PageModel());
    for (TBaseElement* element : elements) {
      QWidget* control = ElementControlWidget(element);
      if (!control || !window->PageDesigner()->Select(control)) continue;
      QCoreApplication::processEvents();
      std::string kind = element->GetAttr("shbm");
      if (kind.empty() && element->GetDefinition()) kind = element->GetDefinition()->GetAttribute("shbm");
      EXPECT_EQ(PressF1(window).toStdString(), TopicPage(kind).toStdString()) << name << ": " << element->GetName();
      kinds.insert(kind);
    }
  }
  EXPECT_GE(kinds.size(), 10u);
}

// The script editor's "Coding tips" and the library's help of each definition.
TEST_F(HelpWindowsTest, CodingTipsAndTheLibrarysHelpLeadToPages) {
  const auto script = std::find_if(HelpWindows().begin(), HelpWindows().end(),
                                   [](const THelpWindow& w) { return w.Window == "JsEditorForm"; });
  ASSERT_NE(script, HelpWindows().end());
  QString shown;
  ASSERT_TRUE(VisitHelpWindow(*form, *script, [&](QWidget* window) {
    for (QAction* action : window->findChildren<QAction*>())
      if (action->text() == "Coding tips") action->trigger();
    QCoreApplication::processEvents();
    shown = InternalBrowserForm ? QUrl(InternalBrowserForm->CurrentUrl()).toLocalFile() : QString();
  }));
  EXPECT_EQ(shown.toStdString(), (HelpFolder() + "/FirstAid/javascriptcodingtips.htm").toStdString());
  EXPECT_TRUE(QFileInfo(shown).isFile());

  // A definition that names the program's help names a page of it.
  ASSERT_NE(LibExplorerForm, nullptr);
  const QString library = ToQString(ToNativePath(PathOrganizer().GetLibraryDir())) + "cpn";
  QDirIterator it(library, {"*.qxel"}, QDir::Files, QDirIterator::Subdirectories);
  int definitions = 0;
  while (it.hasNext()) {
    const std::string file = FromNativePath(it.next().toStdString());
    ++definitions;
    const std::string reference = LibExplorerForm->GetElementHelp(file);
    if (reference.empty()) continue;
    const std::string helpFile = TextBeforeFirst(reference, kHelpBookmarkSeparator, reference);
    EXPECT_TRUE(QFileInfo(ToQString(ToNativePath(helpFile))).isFile()) << file;
    if (SameText(helpFile, GetHelpFilePath()))
      ExpectTopicPage(TextAfterFirst(reference, kHelpBookmarkSeparator, ""), file);
  }
  EXPECT_GT(definitions, 10);
}

}  // namespace
}  // namespace qx
