// The links of a page preview in the studio as its main routine assembles
// it, on a copy of the sample: previewed in the internal browser, every link
// of the home page, of a language variant and of a sub-page, clicked with
// the mouse, shows the linked page's preview; an edit of a linked page shows
// when its link is followed again; previewed for another browser, every
// page a click can reach is written at once.

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <map>

#include "controller/controllerlists.h"
#include "controller/membership.h"
#include "controller/pagepreview.h"
#include "model/element.h"
#include "studio/internalbrowser.h"
#include "studio/tests/studiofixture.h"

namespace qx::test {
namespace {

class PreviewLinks : public StudioTest {
protected:
  void SetUp() override {
    StudioTest::SetUp();
    BrowsersList().Clear();
    BrowsersList().SetDefaultIndex(0);
    OpenSample();
  }
  void TearDown() override {
    if (InternalBrowserForm) delete InternalBrowserForm;
    BrowsersList().Clear();
    StudioTest::TearDown();
  }

  QWebEngineView* View() const { return InternalBrowserForm ? InternalBrowserForm->WebBrowser1() : nullptr; }

  // The page's preview in the default browser (F9), as the user asks for it.
  bool PreviewWithF9(TEPage* page) {
    if (!OpenFromExplorer(page)) return false;
    return Loads(Native(PreviewOf(page)), [this] { ASSERT_TRUE(form->ExecuteCommand("actPreviewInDefaultBrowser1")); });
  }

  // The page's preview file, relative to the project folder.
  static std::string PreviewOf(TEPage* page) {
    std::string file = GetPageFileName(page).substr(2);
    file = file.substr(0, file.size() - ExtractFileExt(file).size()) + ".html";
    for (char& c : file)
      if (c == '\\') c = '/';
    return file;
  }

  // Runs Act and waits until the internal browser has loaded the local file
  // (native path) once more, or for the first time in a new browser.
  // A click that the engine dropped (a busy machine may deliver it before the
  // page takes input) is made again while no load has started.
  bool Loads(const std::string& file, const std::function<void()>& act, bool repeatUntilLoading = false) {
    QWebEngineView* before = View();
    std::unique_ptr<QSignalSpy> spy;
    std::unique_ptr<QSignalSpy> started;
    if (before) {
      spy = std::make_unique<QSignalSpy>(before, &QWebEngineView::loadFinished);
      started = std::make_unique<QSignalSpy>(before, &QWebEngineView::loadStarted);
    }
    act();
    QElapsedTimer sinceAct;
    sinceAct.start();
    const QString wanted = QDir::cleanPath(ToQString(file));
    return QTest::qWaitFor(
        [&] {
          QWebEngineView* v = View();
          if (repeatUntilLoading && v == before && started && started->isEmpty() && sinceAct.elapsed() > 5000) {
            act();
            sinceAct.restart();
          }
          if (!v || (v == before && spy->isEmpty())) return false;
          return !v->page()->isLoading() && v->url().isLocalFile() &&
                 QDir::cleanPath(v->url().toLocalFile()) == wanted && !v->title().isEmpty();
        },
        60000);
  }

  QVariant Script(const QString& code) {
    QVariant result;
    bool done = false;
    View()->page()->runJavaScript(code, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 30000);
    return result;
  }

  // The addresses of the shown document's links.
  QStringList Links() {
    QStringList links;
    for (const QVariant& v : Script("Array.from(document.querySelectorAll('a[href]')).map(a => a.href)").toList())
      links << v.toString();
    return links;
  }

  static TBaseElement* Find(TBaseElement* root, const std::string& name) {
    TElementList& children = root->Children();
    for (int i = 0; i < children.Count(); ++i) {
      TBaseElement* e = children.GetElement(i);
      if (!e) continue;
      if (e->GetName() == name) return e;
      if (TBaseElement* below = Find(e, name)) return below;
    }
    return nullptr;
  }

  std::string Text() { return Script("document.body.innerText").toString().toStdString(); }

  // A mouse click in the middle of the shown document's link number Index.
  bool ClickLink(int index) {
    const QVariantList box =
        Script(QString("(() => { const r = document.querySelectorAll('a[href]')[%1].getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                   .arg(index))
            .toList();
    if (box.size() != 2) return false;
    const QPoint at(static_cast<int>(box[0].toDouble()), static_cast<int>(box[1].toDouble()));
    QWidget* target = View()->focusProxy() ? View()->focusProxy() : View();
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    return true;
  }

  // The stylesheets, scripts and pictures of the shown document are files that exist.
  void ExpectResourcesExist() {
    const QVariantList files =
        Script("Array.from(document.querySelectorAll('link[href], script[src], img[src]')).map(e => e.href || e.src)")
            .toList();
    EXPECT_FALSE(files.isEmpty());
    for (const QVariant& v : files) {
      const QUrl url(v.toString());
      EXPECT_TRUE(url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) << v.toString().toStdString();
    }
  }

  // Follows every link of the shown preview, coming back after each one;
  // each must show a written page preview whose title is the linked page's.
  void FollowEveryLink(const std::string& from, const std::map<std::string, std::string>& titles) {
    const QStringList links = Links();
    ASSERT_FALSE(links.isEmpty()) << from;
    for (int i = 0; i < links.size(); ++i) {
      SCOPED_TRACE(links[i].toStdString());
      const QUrl url(links[i]);
      ASSERT_TRUE(url.isLocalFile());
      const std::string file = QDir::cleanPath(url.toLocalFile()).toStdString();
      const std::string project = QDir::cleanPath(ToQString(Native(""))).toStdString() + "/";
      ASSERT_EQ(file.rfind(project, 0), 0u) << "a link between previews stays in the project";
      const std::string rel = file.substr(project.size());
      ASSERT_TRUE(titles.count(rel)) << rel;
      ASSERT_TRUE(Loads(
          file, [&] { ASSERT_TRUE(ClickLink(i)); }, true))
          << "the click reached " << View()->url().toString().toStdString();
      EXPECT_EQ(View()->title().toStdString(), titles.at(rel));
      ExpectResourcesExist();
      EXPECT_TRUE(QFileInfo::exists(ToQString(file)));
      ASSERT_TRUE(Loads(Native(from), [&] { InternalBrowserForm->Navigate(ToQString(Native(from))); }));
    }
  }
};

const std::map<std::string, std::string> kShopTitles{
    {"Shop/home.html", "Welcome"}, {"Shop/catalog.html", "Catalog"}, {"Shop/contact.html", "Contact"}};

TEST_F(PreviewLinks, EveryLinkOfTheHomePagesPreviewShowsThatPagesPreview) {
  TVPage* home = Page("Shop", "home");
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(PreviewWithF9(home));
  // Only the page asked for is written; the others wait for their link.
  EXPECT_FALSE(QFileInfo::exists(ToQString(Native("Shop/contact.html"))));
  FollowEveryLink("Shop/home.html", kShopTitles);
}

TEST_F(PreviewLinks, ALanguageVariantAndASubPageLinkToTheirSitesPages) {
  TVPage* home = Page("Shop", "home");
  ASSERT_NE(home, nullptr);
  TVPage* variant = home->Alternates().FindPage("de");
  ASSERT_NE(variant, nullptr);
  ASSERT_TRUE(PreviewWithF9(variant));
  EXPECT_EQ(View()->title(), "Willkommen");
  FollowEveryLink("Shop/home/_.de.html", kShopTitles);

  TEPage* catalog = Page("Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  TVPage* detail = dynamic_cast<TVPage*>(catalog->SubPages().Find("detail"));
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(PreviewWithF9(detail));
  FollowEveryLink("Shop/catalog/detail.html", kShopTitles);
}

TEST_F(PreviewLinks, AFollowedLinkShowsTheLinkedPageAsItIsNow) {
  TVPage* home = Page("Shop", "home");
  TVPage* contact = Page("Shop", "contact");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(contact, nullptr);
  ASSERT_TRUE(PreviewWithF9(home));
  const int toContact = static_cast<int>(Links().indexOf(QRegularExpression(".*/Shop/contact\\.html$")));
  ASSERT_GE(toContact, 0);
  ASSERT_TRUE(Loads(
      Native("Shop/contact.html"), [&] { ASSERT_TRUE(ClickLink(toContact)); }, true));
  EXPECT_NE(Text().find("Your name"), std::string::npos);

  // The contact page is changed in its window and left unsaved.
  TPageForm* w = OpenFromExplorer(contact);
  ASSERT_NE(w, nullptr);
  TBaseElement* label = Find(w->PageModel(), "NameLabel");
  ASSERT_NE(label, nullptr);
  label->SetSubValueByPath("value", "Your full name");
  QApplication::processEvents();

  // Back on the home page's preview, the same link shows the change.
  form->ShowInternalBrowser();
  ASSERT_TRUE(Loads(Native("Shop/home.html"), [] { InternalBrowserForm->BackClick(); }));
  ASSERT_TRUE(ClickLink(toContact));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Text().find("Your full name") != std::string::npos; }, 60000)) << Text();
  // And so does the browser's Refresh after a further change.
  label->SetSubValueByPath("value", "Your name, please");
  InternalBrowserForm->HomeButton()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Text().find("Your name, please") != std::string::npos; }, 60000)) << Text();
}

TEST_F(PreviewLinks, AnotherBrowserGetsEveryPageAClickCanReachWritten) {
  std::vector<std::string> started;
  Controller()->StartProgram = [&](const std::string&, const std::vector<std::string>& arguments) {
    started.insert(started.end(), arguments.begin(), arguments.end());
  };
  BrowsersList().SetDefaultIndex(1);
  TVPage* home = Page("Shop", "home");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(OpenFromExplorer(home), nullptr);
  ASSERT_TRUE(form->ExecuteCommand("actPreviewInDefaultBrowser1"));
  ASSERT_EQ(started, std::vector<std::string>{Native("Shop/home.html")});
  EXPECT_EQ(InternalBrowserForm, nullptr);
  // Every link of every written preview leads to a file that exists, and
  // each page a click reaches has its preview.
  std::vector<std::string> pending{Native("Shop/home.html")}, reached;
  for (size_t i = 0; i < pending.size(); ++i) {
    for (const std::string& target : PreviewLinkTargets(FromNativePath(pending[i]))) {
      const std::string native = ToNativePath(target);
      EXPECT_TRUE(QFileInfo(ToQString(native)).isFile()) << native << " linked from " << pending[i];
      if (std::find(pending.begin(), pending.end(), native) == pending.end()) pending.push_back(native);
    }
  }
  std::sort(pending.begin(), pending.end());
  EXPECT_EQ(pending, (std::vector<std::string>{Native("Shop/catalog.html"), Native("Shop/contact.html"),
                                               Native("Shop/home.html")}));
  // The pages read for their previews were let go again.
  EXPECT_FALSE(Page("Shop", "contact")->IsLoaded());
  EXPECT_FALSE(Page("Shop", "catalog")->IsLoaded());
  // Their resources are the project's own files.
  const std::string contact = ReadFile("Shop/contact.html");
  EXPECT_NE(contact.find("/work/shop/Shop/css/shop.css\""), std::string::npos);
}

}  // namespace
}  // namespace qx::test
