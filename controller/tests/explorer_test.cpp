// The project explorer as the controller builds it from the sample project,
// its node kinds, order, file names and images, renaming pages from the
// tree and moving page nodes.

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>
#include <set>

#include "controller/explorer.h"
#include "controller/tests/controllerfixture.h"
#include "foundation/exceptions.h"
#include "foundation/uiservices.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx::test {
namespace {

// Replaces the base fixture's handler with one built on a real tree widget, so that tests can read
// the nodes the explorer makes. A test normally calls OpenShop first, then reaches nodes by
// caption path with Find and model objects by name with Site.
class ExplorerTest : public ControllerTest {
protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // The base fixture's handler goes before another is built, so two handlers do not exist side
    // by side.
    handler.reset();
    tree = std::make_unique<QTreeWidget>();
    tree->resize(300, 600);
    handler = std::make_unique<TProjectHandler>(tree.get());
    handler->SetHost(host.Make());
    ex = ProjectExplorerOf(handler.get());
    ASSERT_NE(ex, nullptr);
  }

  // The order matters: the handler was given a raw pointer to the tree, so it lets go of the
  // project and is destroyed while the tree still exists. The check covers a set-up that stopped
  // before a handler was made.
  void TearDown() override {
    if (handler) handler->ReleaseProject();
    handler.reset();
    tree.reset();
    ControllerTest::TearDown();
  }

  void OpenShop() {
    ASSERT_TRUE(OpenTwoPasses(shopFile));
    ASSERT_NE(ex->ProjectRootNode(), nullptr);
  }

  // One line per node: indent, caption, [image] and {state} when column 2 holds one.
  std::vector<std::string> Dump(QTreeWidgetItem* item = nullptr, int depth = 0) const {
    std::vector<std::string> out;
    // Writes one node and then, through Dump, everything below it one level deeper. Two spaces go
    // in per level, so the project node has none, a site two and a page of the site four.
    const auto add = [&](QTreeWidgetItem* node, int d) {
      std::string line(static_cast<size_t>(d) * 2, ' ');
      line += FromQString(node->text(0)) + " [" + std::to_string(AsExplorerNode(node)->ImageIndex()) + "]";
      if (!node->text(2).isEmpty()) line += " {" + FromQString(node->text(2)) + "}";
      out.push_back(line);
      for (const std::string& s : Dump(node, d + 1)) out.push_back(s);
    };
    // Without an item the walk starts at the tree's top-level nodes; the recursive calls pass a
    // node and list its children, not the node itself, which add has already written.
    if (!item) {
      for (int i = 0; i < tree->topLevelItemCount(); ++i) add(tree->topLevelItem(i), depth);
      return out;
    }
    for (int i = 0; i < item->childCount(); ++i) {
      std::vector<std::string> lines;
      add(item->child(i), depth);
    }
    return out;
  }

  // The node at a caption path ("Web Shop/home/de"); none when missing.
  QTreeWidgetItem* Find(const std::string& path) const {
    // The walk begins below the project node, so a path starts with a site's caption. "Web
    // Shop/home/de" is cut at 8 and 13 into "Web Shop", "home" and "de"; the last part has no
    // slash and ends the loop. A part without a matching child makes node null, which ends it as
    // well. Among children with equal captions the last one wins.
    QTreeWidgetItem* node = ex->ProjectRootNode();
    size_t start = 0;
    while (node && start <= path.size()) {
      const size_t slash = path.find('/', start);
      const QString part =
          ToQString(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == part) next = node->child(i);
      node = next;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return node;
  }

  // Takes the site's name in the model, not its caption: the site called "Shop" here is the node
  // "Web Shop" in the tree.
  TProjectSite* Site(const std::string& name) const { return handler->Project()->Sites().FindByName(name); }

  std::unique_ptr<QTreeWidget> tree;
  // Not owned; it comes from the handler and must not be used once the handler is reset.
  TProjectExplorer* ex = nullptr;
};

TEST_F(ExplorerTest, SampleProjectShowsSortedColouredTree) {
  OpenShop();
  // The order inside a site shows the sorting: template, common definitions, folders, pages, then
  // files, by caption within a kind. That is why "detail" stands before "catalog.xml" and
  // "settings" after "home", although its image differs from that of its neighbours.
  const std::vector<std::string> expected = {
      "Project [0]",
      "  Administration [14]",
      "    Site Template [43]",
      "    Common Definitions [48]",
      "    scripts [32]",
      "      cleanup.sh [33]",
      "    login [1]",
      "    users [37]",
      "  Web Shop [14]",
      "    Site Template [43]",
      "    Common Definitions [48]",
      "    css [32]",
      "      shop.css [33]",
      "    img [32]",
      "      logo.png [33]",
      "    catalog [1]",
      "      detail [1] {1}",
      "      catalog.xml [33]",
      "    contact [1]",
      "    home [1]",
      "      de [2]",
      "      home.css [33]",
      "    settings [48]",
      "    robots.txt [33]",
  };
  EXPECT_EQ(Dump(), expected);
  // The first site's node is selected after opening.
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), "Web Shop");
  // Every node points at its object and the object back at the node.
  for (const char* path : {"Web Shop", "Web Shop/home", "Web Shop/home/de", "Web Shop/css/shop.css"}) {
    QTreeWidgetItem* node = Find(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_NE(NodeObject(node), nullptr) << path;
    // Checks the link in both directions, since the explorer gets from a node to its object and
    // from a page back to its node.
    EXPECT_EQ(NodeObject(node)->ExplorerRow(), node) << path;
  }
  EXPECT_EQ(AsExplorerNode(ex->ProjectRootNode())->Data(), kProjectNodeData);
}

TEST_F(ExplorerTest, NodeKindOfEveryNode) {
  OpenShop();
  auto element = MakeNode<TVElement>();
  TExplorerNode* elementNode = ex->AddElementNode(Find("Web Shop/home"), "button1", 27);
  // The kind depends on the object attached, not on how the node was added: both extra nodes come
  // from AddElementNode with the same image, yet the one holding a plain TOMNode counts as
  // nkOther.
  elementNode->SetObject(element.get());
  auto stray = MakeNode<TOMNode>();
  TExplorerNode* otherNode = ex->AddElementNode(Find("Web Shop/home"), "other", 27);
  otherNode->SetObject(stray.get());
  const struct {
    const char* path;
    int kind;
  } cases[] = {
      {"", nkProject},
      {"Web Shop/css", nkFolder},
      {"Web Shop/robots.txt", nkFileItem},
      {"Web Shop", nkSite},
      {"Web Shop/Site Template", nkSiteTemplate},
      {"Web Shop/Common Definitions", nkDataSourcePage},
      {"Web Shop/home/de", nkVariantPage},
      {"Web Shop/catalog/detail", nkPage},
      {"Web Shop/home/button1", nkElement},
      {"Web Shop/home/other", nkOther},
  };
  for (const auto& c : cases) {
    // An empty path stands for the project node, which Find cannot return for it: it would look
    // for a child with an empty caption.
    QTreeWidgetItem* node = *c.path ? Find(c.path) : ex->ProjectRootNode();
    ASSERT_NE(node, nullptr) << c.path;
    EXPECT_EQ(GetNodeKind(node), c.kind) << c.path;
  }
  EXPECT_EQ(GetNodeKind(nullptr), nkNone);
  // The nodes are deleted while the objects they point at are still alive, so the tree keeps no
  // node with a dangling object. Deleting an item also takes it out of its parent.
  delete elementNode;
  delete otherNode;
}

TEST_F(ExplorerTest, CompareOrdersKindsThenCaptions) {
  OpenShop();
  // Kinds in the order: site template, data-source page, element, folder, variant, page, file item.
  const char* ordered[] = {"Web Shop/Site Template", "Web Shop/Common Definitions", "Web Shop/css", "Web Shop/catalog",
                           "Web Shop/robots.txt"};
  // Compares every pair, not just neighbours, and in both directions: five nodes give ten pairs.
  // This catches a comparison that is right for adjacent kinds but contradicts itself further
  // apart.
  for (size_t i = 0; i + 1 < std::size(ordered); ++i)
    for (size_t j = i + 1; j < std::size(ordered); ++j) {
      EXPECT_LT(CompareExplorerNodes(Find(ordered[i]), Find(ordered[j])), 0) << ordered[i] << " " << ordered[j];
      EXPECT_GT(CompareExplorerNodes(Find(ordered[j]), Find(ordered[i])), 0) << ordered[j] << " " << ordered[i];
    }
  // Variants before pages and elements before folders, among the children of a page.
  QTreeWidgetItem* home = Find("Web Shop/home");
  auto element = MakeNode<TVElement>();
  // The caption "zz" would come after "de" by name, so a negative result shows that the kind is
  // compared before the caption.
  TExplorerNode* e = ex->AddElementNode(home, "zz", 27);
  e->SetObject(element.get());
  EXPECT_LT(CompareExplorerNodes(e, Find("Web Shop/home/de")), 0);
  EXPECT_LT(CompareExplorerNodes(Find("Web Shop/home/de"), Find("Web Shop/home/home.css")), 0);
  delete e;
  // The project node first among the roots, whatever the captions.
  QTreeWidgetItem loose;
  // "AAA" would sort before "Project" by caption. The item belongs to no tree and is a plain
  // QTreeWidgetItem, so the comparison has to cope with nodes that are not explorer nodes.
  loose.setText(0, "AAA");
  EXPECT_LT(CompareExplorerNodes(ex->ProjectRootNode(), &loose), 0);
  // A node nearer the root first; the same node and no node compare equal.
  EXPECT_LT(CompareExplorerNodes(Find("Web Shop"), Find("Web Shop/home")), 0);
  EXPECT_EQ(CompareExplorerNodes(home, home), 0);
  EXPECT_EQ(CompareExplorerNodes(home, nullptr), 0);
  // Captions without regard to case.
  TEPage* pageA = Site("Shop")->SubPages().Find("contact");
  TEPage* pageB = Site("Shop")->SubPages().Find("home");
  TExplorerNode* a = ex->AddPageItemNode(Find("Web Shop"), "abc", 0, false, false, true, false);
  TExplorerNode* b = ex->AddPageItemNode(Find("Web Shop"), "ABD", 0, false, false, true, false);
  // With a page attached to each, both nodes are of the same kind and have the same parent, which
  // leaves the captions to decide. By character codes "ABD" would come before "abc", so the
  // negative result needs a comparison that ignores case.
  a->SetObject(pageA);
  b->SetObject(pageB);
  EXPECT_LT(CompareExplorerNodes(a, b), 0);
  EXPECT_GT(CompareExplorerNodes(b, a), 0);
  b->setText(0, "ABC");
  EXPECT_EQ(CompareExplorerNodes(a, b), 0);
  delete a;
  delete b;
}

TEST_F(ExplorerTest, PageNodeFileNames) {
  OpenShop();
  // The expected names are appended directly, so this has to end with its separator.
  const std::string folder = ExtractFilePath(shopFile);
  // Names are built from the site's model name and the captions below it. A sub page lies in a
  // folder named after its parent, a variant adds "_." in front of its name, and the template
  // takes the site's name with its own extension. The site node itself gives its caption with the
  // page extension, directly below the project folder.
  const struct {
    const char* path;
    const char* file;  // below the project folder; empty for none
  } cases[] = {
      {"Web Shop/home", "Shop\\home.qxpa"},
      {"Web Shop/catalog/detail", "Shop\\catalog\\detail.qxpa"},
      {"Web Shop/Site Template", "Shop\\Shop.qxst"},
      {"Web Shop/home/de", "Shop\\home\\_.de.qxpa"},
      {"Web Shop", "Web Shop.qxpa"},
      {"Web Shop/css", ""},
      {"Web Shop/robots.txt", ""},
  };
  for (const auto& c : cases) {
    QTreeWidgetItem* node = Find(c.path);
    ASSERT_NE(node, nullptr) << c.path;
    // Where no file is expected the result must be an empty string, not the bare project folder.
    EXPECT_EQ(ex->GetPageNodeFileName(node), *c.file ? folder + c.file : std::string()) << c.path;
  }
  EXPECT_EQ(ex->GetPageNodeFileName(ex->ProjectRootNode()), "");
  // The files named are the ones on the disk.
  for (const char* path : {"Web Shop/home", "Web Shop/catalog/detail", "Web Shop/Site Template", "Web Shop/home/de"})
    EXPECT_TRUE(QFileInfo(ToQString(ToNativePath(ex->GetPageNodeFileName(Find(path))))).isFile()) << path;
}

TEST_F(ExplorerTest, SubPageFileNameFollowsItsParents) {
  OpenShop();
  TProjectSite* site = Site("Shop");
  TEPage* page1 = site->SubPages().AddPage("Page1");
  // The parent's node is added before the sub page's, which is to hang below it; the path looked
  // up afterwards passes through both.
  ex->AddPageNode(site, page1);
  TEPage* sub = page1->SubPages().AddPage("Sub1");
  ex->AddPageNode(page1, sub);
  QTreeWidgetItem* node = Find("Web Shop/Page1/Sub1");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ex->GetPageNodeFileName(node), ExtractFilePath(shopFile) + "Shop\\Page1\\Sub1.qxpa");
}

TEST_F(ExplorerTest, PageImagesCaptionsAndStates) {
  OpenShop();
  QTreeWidgetItem* site = Find("Web Shop");
  // Config outranks ajax, and ajax outranks variant; generate then picks one of the two images for
  // that case. With all four set the result is 48, the config image, and with ajax and variant but
  // no generate it is 51, the ajax one.
  const struct {
    bool generate, config, ajax, variant;
    int image;
  } images[] = {
      {true, false, false, false, 1},  {false, false, false, false, 37}, {true, true, false, false, 48},
      {false, true, false, false, 49}, {true, false, true, false, 50},   {false, false, true, false, 51},
      {true, false, false, true, 2},   {false, false, false, true, 38},  {true, true, true, true, 48},
      {false, false, true, true, 51},
  };
  for (const auto& c : images) {
    // The flags are passed as ajax, config, generate, variant, while the table lists generate,
    // config, ajax, variant. All are bool, so the compiler does not notice a swap.
    TExplorerNode* node = ex->AddPageItemNode(site, "p", 0, c.ajax, c.config, c.generate, c.variant);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ImageIndex(), c.image) << c.generate << c.config << c.ajax << c.variant;
    EXPECT_FALSE(node->icon(0).isNull());
    delete node;
  }
  // The caption loses the page extension in either case and the blanks around it, and an empty
  // name becomes "Page". State 0 leaves column 2 empty instead of showing a zero.
  const struct {
    const char* name;
    int state;
    const char* caption;
    const char* column2;
  } captions[] = {
      {"x.qxpa", 0, "x", ""},
      {"", 2, "Page", "2"},
      {"  y  ", 3, "y", "3"},
      {"z.QXPA", 1, "z", "1"},
  };
  for (const auto& c : captions) {
    TExplorerNode* node = ex->AddPageItemNode(site, c.name, c.state, false, false, true, false);
    EXPECT_EQ(FromQString(node->text(0)), c.caption) << c.name;
    EXPECT_EQ(FromQString(node->text(2)), c.column2) << c.name;
    delete node;
  }
  // A variant needs a parent node.
  EXPECT_EQ(ex->AddPageItemNode(nullptr, "v", 0, false, false, true, true), nullptr);
}

TEST_F(ExplorerTest, RefreshPageNodeImage) {
  OpenShop();
  TEPage* page = Site("Shop")->SubPages().Find("contact");
  TExplorerNode* node = ex->NodeOf(page);
  ASSERT_NE(node, nullptr);
  // A generate value of -1 keeps the setting that the present image stands for, while 0 and 1
  // replace it. So 51 with ajax off and -1 becomes 37, still not generating, and 37 with ajax on
  // and 1 becomes 50.
  const struct {
    int before;
    bool ajax;
    int generate;
    int after;
  } cases[] = {
      {51, true, -1, 51},  {50, true, -1, 50}, {1, true, 0, 51},    {37, true, 1, 50},
      {37, false, -1, 37}, {1, false, -1, 1},  {51, false, -1, 37}, {1, false, 0, 37},
  };
  for (const auto& c : cases) {
    // Set anew for each case because the result depends on the image the node already has.
    ex->SetImage(node, c.before);
    ex->RefreshPageNodeImage(page, c.ajax, c.generate);
    EXPECT_EQ(node->ImageIndex(), c.after) << c.before << " " << c.ajax << " " << c.generate;
  }
}

TEST_F(ExplorerTest, RemovalUnlinksAndFreesNodes) {
  OpenShop();
  TEPage* catalog = Site("Shop")->SubPages().Find("catalog");
  TEPage* detail = catalog->SubPages().Find("detail");
  ASSERT_NE(ex->NodeOf(detail), nullptr);
  // Takes away the nodes, not the pages: both page pointers stay usable, and their links to the
  // tree must be cleared, for the sub page as well as for the page named in the call.
  ex->PageNodeRemoved(Site("Shop"), catalog);
  EXPECT_EQ(Find("Web Shop/catalog"), nullptr);
  EXPECT_EQ(catalog->ExplorerRow(), nullptr);
  EXPECT_EQ(detail->ExplorerRow(), nullptr);
  // Added again, the page comes back with its children.
  ex->AddPageNode(Site("Shop"), catalog);
  EXPECT_NE(Find("Web Shop/catalog/detail"), nullptr);
  ex->RemoveProjectNodes(handler->Project());
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  EXPECT_EQ(ex->ProjectRootNode(), nullptr);
  EXPECT_EQ(catalog->ExplorerRow(), nullptr);
  // Removing the project's nodes also has to clear the caption last reported to the host.
  EXPECT_EQ(host.captions.back(), "");
}

TEST_F(ExplorerTest, ExistingPageNodeMovesUnderItsNewParent) {
  OpenShop();
  TProjectSite* shop = Site("Shop");
  TEPage* contact = shop->SubPages().Find("contact");
  TEPage* home = shop->SubPages().Find("home");
  TExplorerNode* node = ex->NodeOf(contact);
  // Extract takes the page out of the site's list and hands it over in taken, which holds it until
  // the new parent has it. The tree still shows the old place until AddPageNode is called.
  NodePtr<TOMNode> taken = shop->SubPages().Extract(contact);
  ASSERT_GE(home->SubPages().Add(taken), 0);
  ex->AddPageNode(home, contact);
  // The same node has to turn up below the new parent: it is moved, not deleted and built again,
  // so pointers to it stay valid.
  EXPECT_EQ(ex->NodeOf(contact), node);
  EXPECT_EQ(Find("Web Shop/home/contact"), node);
  EXPECT_EQ(Find("Web Shop/contact"), nullptr);
}

// --- renaming ----------------------------------------------------------------------------------

struct RenameCase {
  // Becomes the last part of the test's name, so it may hold only characters GoogleTest accepts
  // there and must differ from case to case.
  const char* name;
  const char* node;       // caption path of the node renamed
  const char* typed;      // what the user typed
  const char* existing;   // a file put on the disk first (below the project folder), or ""
  int answer;             // the answer to the replace question, 0 for none asked
  bool can;               // CanRenamePageNode
  // True means the request was dealt with, not that the name changed: answering No to the replace
  // question gives true with the old name coming back.
  bool handled;           // RenamePageNode's result
  const char* finalName;  // the name coming back
  const char* fileAfter;  // the page's file afterwards (below the project folder)
  const char* modelName;  // the page's name afterwards
};

class ExplorerRenameTest : public ExplorerTest, public ::testing::WithParamInterface<RenameCase> {};

// Runs one rename and checks its four results: the return value, the name handed back, the page's
// name in the model and the file on the disk. Comparing bytes shows that the page's file was moved
// and not written anew or mixed up with the one it replaced.
TEST_P(ExplorerRenameTest, RenamesPageAndFile) {
  const RenameCase& c = GetParam();
  const std::string folder = ExtractFilePath(shopFile);
  if (*c.existing) {
    QFile f(ToQString(ToNativePath(folder + c.existing)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Short contents that differ from a real page, so the checks below can tell which of the two
    // files is at a path.
    f.write("<page/>");
  }
  OpenShop();
  QTreeWidgetItem* node = Find(c.node);
  ASSERT_NE(node, nullptr);
  auto* page = dynamic_cast<TEPage*>(NodeObject(node));
  ASSERT_NE(page, nullptr);
  // Read before the rename, because the file name follows from the node's caption.
  const std::string oldFile = ex->GetPageNodeFileName(node);
  QFile old(ToQString(ToNativePath(oldFile)));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  const QByteArray oldBytes = old.readAll();
  old.close();
  // Has to be queued before the rename, which asks its question during the call. An answer of 0
  // queues nothing, and the check on Calls then expects no question at all.
  if (c.answer) Recorder().Answers.push_back(c.answer);
  EXPECT_EQ(ex->CanRenamePageNode(node, c.typed), c.can);
  // Passed by reference and changed by the call: "kontakt.qxpa" comes back as "kontakt", and
  // "other" comes back as "home" when replacing is refused.
  std::string name = c.typed;
  EXPECT_EQ(ex->RenamePageNode(node, name), c.handled);
  EXPECT_EQ(name, c.finalName);
  EXPECT_EQ(page->GetName(), c.modelName);
  QFile after(ToQString(ToNativePath(folder + c.fileAfter)));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly)) << c.fileAfter;
  EXPECT_EQ(after.readAll(), oldBytes);
  // Counts questions over both calls above, so CanRenamePageNode must not ask: a second question
  // would make this 2.
  EXPECT_EQ(Recorder().Calls.size(), c.answer ? 1u : 0u);
  if (c.answer == mrNo) {
    EXPECT_EQ(FromQString(node->text(0)), page->GetName());
    QFile kept(ToQString(ToNativePath(folder + c.existing)));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "<page/>");
  }
}

// A refused rename leaves the typed name as it was, as with "a/b". A sibling's name is refused,
// but the page's own name in another case is accepted, so the check for duplicates must leave out
// the page itself.
INSTANTIATE_TEST_SUITE_P(
    Pages, ExplorerRenameTest,
    ::testing::Values(
        RenameCase{"Sibling", "Web Shop/home", "contact", "", 0, false, false, "contact", "Shop/home.qxpa", "home"},
        RenameCase{"OwnNameOtherCase", "Web Shop/home", "Home", "", 0, true, true, "Home", "Shop/Home.qxpa", "Home"},
        RenameCase{"ExistingFileNo", "Web Shop/home", "other", "Shop/other.qxpa", mrNo, true, true, "home",
                   "Shop/home.qxpa", "home"},
        RenameCase{"ExistingFileYes", "Web Shop/home", "other", "Shop/other.qxpa", mrYes, true, true, "other",
                   "Shop/other.qxpa", "other"},
        RenameCase{"VariantGetsPrefix", "Web Shop/home/de", "fr", "", 0, true, true, "fr", "Shop/home/_.fr.qxpa", "fr"},
        RenameCase{"ExtensionStripped", "Web Shop/contact", "kontakt.qxpa", "", 0, true, true, "kontakt",
                   "Shop/kontakt.qxpa", "kontakt"},
        RenameCase{"SubPage", "Web Shop/catalog/detail", "item", "", 0, true, true, "item", "Shop/catalog/item.qxpa",
                   "item"},
        RenameCase{"InvalidItemName", "Web Shop/home", "a/b", "", 0, false, false, "a/b", "Shop/home.qxpa", "home"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerTest, SiteTemplateIsNotRenamed) {
  OpenShop();
  std::string name = "x";
  // Both calls are tested because RenamePageNode has to refuse by itself and not rely on the
  // caller having asked first.
  EXPECT_FALSE(ex->CanRenamePageNode(Find("Web Shop/Site Template"), name));
  EXPECT_FALSE(ex->RenamePageNode(Find("Web Shop/Site Template"), name));
  EXPECT_FALSE(ex->CanRenamePageNode(Find("Web Shop"), name));
}

TEST_F(ExplorerTest, RenameLeadingOutOfTheProjectTouchesNothing) {
  OpenShop();
  // A site file from someone else names a page that climbs out of the project.
  TProjectSite* shop = Site("Shop");
  TEPage* page = shop->SubPages().Find("contact");
  TExplorerNode* node = ex->NodeOf(page);
  ASSERT_NE(node, nullptr);
  // Changing the caption is enough to lead the file name astray, since names are built from
  // captions; the page's own name stays "contact".
  node->setText(0, "..\\..\\..\\outside");
  const std::string outsideFile = ex->GetPageNodeFileName(node);
  // The test means something only if the path really leaves the project, so it stops here
  // otherwise.
  ASSERT_FALSE(IsPathInside(outsideFile, PathOrganizer().ProjectDir()));
  std::string name = "moved";
  // Emptied so that item 0 below is the message from this rename and not one left from opening the
  // project.
  GetEventHandler()->Clear();
  EXPECT_FALSE(ex->RenamePageNode(node, name));
  EXPECT_EQ(page->GetName(), "contact");
  EXPECT_FALSE(QFileInfo::exists(ToQString(Native("shop/Shop/moved.qxpa"))));
  ASSERT_GT(GetEventHandler()->Count(), 0);
  EXPECT_NE(GetEventHandler()->GetItem(0)->Text().find("An error occurred while renaming the page"), std::string::npos);
}

// --- moving page nodes -------------------------------------------------------------------------

TEST_F(ExplorerTest, WhereAPageMayBeDropped) {
  OpenShop();
  const struct {
    const char* dragged;
    const char* target;
    bool allowed;
  } cases[] = {
      {"Web Shop/catalog/detail", "Web Shop/catalog/detail", false},  // itself
      {"Web Shop/catalog/detail", "Web Shop/catalog", false},         // its parent
      {"Web Shop/catalog", "Web Shop/catalog/detail", false},         // its descendant
      {"Web Shop/contact", "Web Shop/css", false},                    // a folder
      {"Web Shop/contact", "Web Shop/robots.txt", false},             // a file
      {"Web Shop/contact", "Web Shop/home", true},                    // another page
      {"Web Shop/catalog/detail", "Web Shop", true},                  // another site... its own, higher up
      {"Web Shop/contact", "Administration", true},                   // another site
  };
  // Asks without moving anything, so the cases do not affect one another and their order is free.
  for (const auto& c : cases)
    EXPECT_EQ(ex->CanDropPageOnNode(Find(c.dragged), Find(c.target)), c.allowed) << c.dragged << " -> " << c.target;
}

TEST_F(ExplorerTest, DroppingAPageOnAnotherMovesItsFile) {
  OpenShop();
  // Both pages are looked up first and compared after the drop: the file, the owner in the model
  // and the node must have moved together, with the page object staying the same.
  TEPage* contact = Site("Shop")->SubPages().Find("contact");
  TEPage* home = Site("Shop")->SubPages().Find("home");
  ex->DropPageOnNode(Find("Web Shop/contact"), Find("Web Shop/home"));
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/home/contact.qxpa"))).isFile());
  EXPECT_FALSE(QFileInfo::exists(ToQString(Native("shop/Shop/contact.qxpa"))));
  EXPECT_EQ(contact->GetOwner(), home);
  EXPECT_EQ(Find("Web Shop/home/contact"), ex->NodeOf(contact));
}

// --- element icons -----------------------------------------------------------------------------

class ElementIconTest : public ExplorerTest {
protected:
  // A picture of the size in a file below the user's folder; its studio path.
  std::string Picture(const std::string& rel, int w, int h, QColor color = Qt::blue) {
    // This format has no alpha, so whatever transparency an icon shows later was added by the
    // image list.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    const QString native = user.Native(ToQString("defs/" + rel));
    // Saving an image does not create folders, so this has to come first.
    QDir().mkpath(QFileInfo(native).path());
    // The format is named because some of these files end in ".icon", from which Qt could not tell
    // it. EXPECT is used since ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(image.save(native, "BMP"));
    return FromNativePath(native.toStdString());
  }

  // An element whose definition file is Def with the iconfile value (none when null).
  NodePtr<TBaseElement> Element(const std::string& def, const char* iconfile) {
    auto e = MakeNode<TBaseElement>();
    e->SetDefinitionFile(def);
    if (iconfile) e->SetSubValueByPath("iconfile", iconfile);
    // The type chooses the fallback icon: the bare element in a later test gets index 27 when it
    // has no picture of its own.
    e->SetElementType(27);
    return e;
  }

  // Makes a path and writes no file; the tests need the definition's folder and name to locate
  // pictures beside it.
  std::string Def(const std::string& name) {
    return FromNativePath(user.Native(ToQString("defs/" + name)).toStdString());
  }
};

TEST_F(ElementIconTest, IconFileBesideTheDefinition) {
  Picture("icons/b.bmp", 16, 16);
  // The icon's path is relative to the definition's folder, so this leads to the picture saved
  // above as defs/icons/b.bmp.
  auto e = Element(Def("button.qxel"), "icons\\b.bmp");
  TExplorerImageList& images = ex->Images();
  const int before = images.Count();
  const int index = images.ElementIconIndex(e.get(), -1);
  // A new icon goes at the end of the list, so its index equals the count from before the call.
  EXPECT_EQ(index, before);
  EXPECT_EQ(images.Count(), before + 1);
}

TEST_F(ElementIconTest, DriveLetterIsIgnoredThenIconFileThenBase) {
  TExplorerImageList& images = ex->Images();
  // The ".icon" file beside the definition stands in.
  Picture("withicon.qxel.icon", 12, 12, Qt::red);
  auto e = Element(Def("withicon.qxel"), "C:\\icons\\b.bmp");
  const int own = images.ElementIconIndex(e.get(), -1);
  EXPECT_GE(own, 52);
  // Without either, the base element's icon.
  Picture("base.qxel.icon", 12, 12, Qt::green);
  auto base = Element(Def("base.qxel"), nullptr);
  base->Pin();  // held here, not by the elements based on it
  auto derived = Element(Def("derived.qxel"), "D:\\x.bmp");
  derived->SetBase(base.get());
  const int fromBase = images.ElementIconIndex(derived.get(), -1);
  EXPECT_GE(fromBase, 52);
  EXPECT_NE(fromBase, own);
  // Asking for the base element itself gives the same index, so the derived element shares the
  // icon and does not add a copy.
  EXPECT_EQ(images.ElementIconIndex(base.get(), -1), fromBase);
  // Undoes the link before the two elements go out of scope.
  derived->SetBase(nullptr);
  // With nothing at all: the element map's icon of the kind, or the default given.
  auto bare = Element(Def("bare.qxel"), "D:\\x.bmp");
  // A default of -1 asks for the element map's icon; with another default, as in the next line,
  // that value comes back unchanged.
  EXPECT_EQ(images.ElementIconIndex(bare.get(), -1), 27);
  EXPECT_EQ(images.ElementIconIndex(bare.get(), 5), 5);
  EXPECT_TRUE(images.ElementIconBitmap(bare.get()).isNull());
  EXPECT_EQ(images.ElementIconBitmap(e.get()).size(), QSize(18, 18));
}

TEST_F(ElementIconTest, LargeIconsShrinkSmallOnesAreCentred) {
  TExplorerImageList& images = ex->Images();
  // The sizes cover shrinking, an exact fit and centring on the 18 x 18 image. For 18 the clear
  // pixel (0, 17) is the white corner itself; for 10 the point (2, 2) lies in the empty band
  // around the icon. The 10 must stay last, as the checks after the loop read the image added
  // last.
  const struct {
    int size;
    QPoint blue;         // a pixel of the icon
    QPoint transparent;  // a pixel left clear; (-1, -1) for none
  } cases[] = {
      {32, QPoint(9, 9), QPoint(-1, -1)},
      {18, QPoint(9, 9), QPoint(0, 17)},
      {10, QPoint(9, 9), QPoint(2, 2)},
  };
  for (const auto& c : cases) {
    // Blue with a white bottom-left pixel: white is the picture's transparent colour.
    QImage image(c.size, c.size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixel(0, c.size - 1, qRgb(255, 255, 255));
    const QString native = user.Native(ToQString("defs/i" + std::to_string(c.size) + ".bmp"));
    QDir().mkpath(QFileInfo(native).path());
    ASSERT_TRUE(image.save(native, "BMP"));
    const int index = images.AddIconFile(FromNativePath(native.toStdString()));
    ASSERT_GE(index, 52);
    const QImage fitted = images.Image(index);
    ASSERT_EQ(fitted.size(), QSize(18, 18));
    // The mask drops the alpha byte, which the next line checks by itself.
    EXPECT_EQ(fitted.pixel(c.blue) & 0xFFFFFFu, 0x0000FFu) << c.size;
    EXPECT_EQ(qAlpha(fitted.pixel(c.blue)), 255) << c.size;
    if (c.transparent.x() >= 0) {
      EXPECT_EQ(qAlpha(fitted.pixel(c.transparent)), 0) << c.size;
    }
  }
  // A 10 x 10 icon sits in the middle: a clear band of 4 pixels on each side.
  const QImage small = images.Image(images.Count() - 1);
  // The band is (18 - 10) / 2 = 4 wide, so the icon covers columns 4 to 13, and 3 and 14 are the
  // first clear ones outside. Row 9 avoids the white corner, which lands in row 13.
  EXPECT_EQ(qAlpha(small.pixel(3, 9)), 0);
  EXPECT_EQ(qAlpha(small.pixel(4, 9)), 255);
  EXPECT_EQ(qAlpha(small.pixel(13, 9)), 255);
  EXPECT_EQ(qAlpha(small.pixel(14, 9)), 0);
}

TEST_F(ElementIconTest, OneFileForManyElementsIsReadOnce) {
  Picture("shared.bmp", 16, 16);
  TExplorerImageList& images = ex->Images();
  // Keeps the elements alive together, so the list is asked about twenty separate objects and not
  // about one address used again.
  std::vector<NodePtr<TBaseElement>> elements;
  std::set<int> indexes;
  for (int i = 0; i < 20; ++i) {
    // The definitions differ but share a folder, so the same relative name leads each of them to
    // one picture.
    elements.push_back(Element(Def("d" + std::to_string(i) + ".qxel"), "shared.bmp"));
  }
  for (auto& e : elements) indexes.insert(images.ElementIconIndex(e.get(), -1));
  EXPECT_EQ(indexes.size(), 1u);
  // Equal indexes alone could also come from reading the file again and finding the same picture,
  // so the number of reads is checked too.
  EXPECT_EQ(images.IconFilesRead(), 1);
}

}  // namespace
}  // namespace qx::test
