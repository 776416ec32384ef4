// The designer tree of a loaded page and the model under it, pinned down node
// by node: names, values, types, state words, rule words, definitions, the
// model node each designer node shows and the one it falls back to, and how
// many observers each model node holds. Work on the speed of loading and
// unloading pages must leave every line as it is; unloading a page must give
// back every observer it registered on the nodes it shares (the site
// template, the library's definitions).
//
// Set QX_UPDATE_GOLDEN=1 to write the golden files afresh.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>
#include <optional>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/generatedproject.h"
#include "foundation/testing/testutil.h"
#include "model/alivewatch.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/objectmodel.h"
#include "pagemodel/history.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/pagefixture.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "pagemodel/vproperty.h"

namespace qx {
namespace {

using test::ProjectTest;

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// Where a node stands: the names from its root down, the root by its class and file.
std::string Where(const TOMNode* node) {
  if (!node) return "-";
  std::vector<const TOMNode*> chain;
  for (const TOMNode* n = node; n; n = n->GetOwner()) chain.push_back(n);
  const TOMNode* root = chain.back();
  std::string out = root->ClassName();
  if (const auto* e = NodeCast<TBaseElement>(root)) out += "(" + e->GetFileName() + ")";
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
    out += (NodeCast<TProperty>(*it) ? "/" : "/@") + (*it)->GetName();
  return out;
}

std::string DefPath(const TOMDef* def) {
  std::string out;
  for (const TOMDef* d = def; d; d = d->Parent()) out = "." + d->GetName() + out;
  return def ? out : "-";
}

// One line per node, children indented below it; Observers adds how many
// observers each node holds (model trees, whose observers are designer nodes).
void Dump(const TOMNode* node, int level, bool observers, std::string& out) {
  out += std::string(level * 2, ' ') + node->ClassName() + " " + node->GetName() + " k" +
         std::to_string(node->GetKind()) + " s" + Hex(node->GetState()) + "/" + Hex(node->TOMNode::GetState());
  if (node->Broadcasts()) out += " b";
  if (observers) out += " n" + std::to_string(node->NotifierCount());
  const auto* a = NodeCast<TAttribute>(node);
  // A page read from a file without an id gets a new random one each time,
  // and its date is the file's.
  const bool randomId = a && !NodeCast<TProperty>(node) && (node->GetName() == "id" || node->GetName() == "modate") &&
                        node->GetOwner() && node->GetOwner()->GetKind() == okPage;
  if (a) out += " =[" + (randomId ? std::string("*") : a->GetValue()) + "] t" + std::to_string(a->GetValueType());
  if (const auto* v = NodeCast<TVAttribute>(node)) out += " src:" + Where(v->GetSource());
  const auto* p = NodeCast<TProperty>(node);
  if (p) {
    out += " r" + Hex(p->RulesRaw()) + " d" + DefPath(p->GetDefinition());
    if (p->IsUserDefined()) out += " ud";
    if (p->GetModified()) out += " mod";
    if (p->GetTemplateSource()) out += " tpl:" + Where(p->GetTemplateSource());
  }
  if (const auto* v = NodeCast<TVProperty>(node)) {
    out += " src:" + Where(v->GetSource());
    if (v->GetInherited()) out += " inh:" + Where(v->GetInherited());
    if (v->GetThemeSource()) out += " theme:" + Where(v->GetThemeSource()) + (v->IsThemeApplied() ? "+" : "");
  }
  const auto* e = NodeCast<TBaseElement>(node);
  if (e) {
    out += " e" + std::to_string(e->GetElementType()) + " dr" + Hex(e->DesignRulesRaw());
    if (e->IsDeleted()) out += " del";
    if (e->GetBase()) out += " base:" + Where(e->GetBase());
    if (e->GetPage() && e->GetPage() != node) out += " page:" + Where(e->GetPage());
  }
  if (const auto* v = NodeCast<TVElement>(node)) {
    out += " src:" + Where(v->GetSource());
    if (v->GetInherited()) out += " inh:" + Where(v->GetInherited());
  }
  out += "\n";
  if (p) {
    for (int i = 0; i < p->Attributes().Count(); ++i) Dump(p->Attributes().GetItem(i), level + 1, observers, out);
    for (int i = 0; i < p->SubProperties().Count(); ++i) Dump(p->SubProperties().GetItem(i), level + 1, observers, out);
  }
  if (e)
    for (int i = 0; i < e->Children().Count(); ++i) Dump(e->Children().GetItem(i), level + 1, observers, out);
}

// Every node below the root with the number of observers it holds.
void CountObservers(const TOMNode* node, std::map<const TOMNode*, std::size_t>& out) {
  out[node] = node->NotifierCount();
  if (const auto* p = NodeCast<TProperty>(node)) {
    for (int i = 0; i < p->Attributes().Count(); ++i) CountObservers(p->Attributes().GetItem(i), out);
    for (int i = 0; i < p->SubProperties().Count(); ++i) CountObservers(p->SubProperties().GetItem(i), out);
  }
  if (const auto* e = NodeCast<TBaseElement>(node))
    for (int i = 0; i < e->Children().Count(); ++i) CountObservers(e->Children().GetItem(i), out);
}

class DesignerTree : public test::CommittedLibraryTest {
protected:
  // The page loaded, its designer tree and model written out, the page
  // unloaded again, twice over: the second time must give the same lines, and
  // the shared nodes (the site template, the library's definitions) must hold
  // as many observers after each unloading. (The first load may let go of what
  // the page held while it was only listed.)
  std::string LoadDumpAndUnload(TEPage* listed) {
    auto* page = NodeCast<TVPage>(listed);
    EXPECT_NE(page, nullptr);
    if (!page) return {};
    std::string first;
    std::map<const TOMNode*, std::size_t> afterFirst;
    for (int round = 0; round < 2; ++round) {
      page->Reload();
      EXPECT_EQ(Errors(), std::vector<std::string>{}) << page->GetFileName();
      std::string out = "== designer " + page->GetFileName() + "\n";
      Dump(page, 0, false, out);
      out += "== model " + page->GetFileName() + "\n";
      if (page->GetModelPage()) Dump(page->GetModelPage(), 0, true, out);
      // A base that only the page held (the copy of the file of a page it is
      // based on) goes with it: what outlives the page is shared.
      std::vector<std::pair<const TOMNode*, std::unique_ptr<TAliveWatch>>> shared;
      for (TBaseElement* b = page->GetModelPage() ? page->GetModelPage()->GetBase() : nullptr; b; b = b->GetBase())
        shared.emplace_back(b, std::make_unique<TAliveWatch>(b));
      page->ResetPage();
      std::map<const TOMNode*, std::size_t> after;
      for (const auto& [root, watch] : shared)
        if (watch->Alive()) CountObservers(root, after);
      for (int type = 1; type <= 24; ++type)
        if (TBaseElement* def = StandardDefinition(type)) CountObservers(def, after);
      if (round == 0) {
        first = out;
        afterFirst = after;
        continue;
      }
      EXPECT_EQ(out, first) << page->GetFileName() << " loaded a second time";
      for (const auto& [node, count] : afterFirst) {
        const auto at = after.find(node);
        if (at != after.end()) {
          EXPECT_EQ(at->second, count) << Where(node) << " after unloading " << page->GetFileName() << " again";
        }
      }
    }
    return first;
  }

  void CompareWithGolden(const std::string& name, std::string text) {
    // The test's own folder stands in the project's file name.
    const std::string folder = user.Studio("shop");
    const std::string root = folder.substr(0, folder.size() - 4);
    for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
      text.replace(at, root.size(), "<user>\\");
    const std::string golden = test::DataPath("golden/designer/" + name);
    if (qEnvironmentVariableIntValue("QX_UPDATE_GOLDEN") == 1) {
      QDir().mkpath(QFileInfo(ToQString(golden)).path());
      QFile f(ToQString(golden));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text.data(), static_cast<qint64>(text.size()));
      return;
    }
    QFile f(ToQString(golden));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden;
    const std::string expected = f.readAll().toStdString();
    if (text == expected) return;
    // The first line that differs, with the node above it for context.
    std::size_t at = 0, line = 1;
    while (at < text.size() && at < expected.size() && text[at] == expected[at]) {
      if (text[at] == '\n') ++line;
      ++at;
    }
    const auto lineOf = [](const std::string& s, std::size_t pos) {
      const std::size_t b = s.rfind('\n', pos == 0 ? 0 : pos - 1);
      const std::size_t start = b == std::string::npos ? 0 : b + 1;
      return s.substr(start, s.find('\n', start) - start);
    };
    ADD_FAILURE() << name << " differs at line " << line << "\n  golden: " << lineOf(expected, at)
                  << "\n  now:    " << lineOf(text, at);
  }
};

// What the messenger sends while a page is loaded: each event with the node,
// its state word then and its owner.
class TEventRecord {
public:
  TEventRecord() {
    const auto node = [this](const char* kind) { return [this, kind](TOMNode* n) { Add(kind, nullptr, n, ""); }; };
    const auto listed = [this](const char* kind) {
      return [this, kind](TOMNode* owner, TOMNode* n, TOMNodeList*) { Add(kind, owner, n, ""); };
    };
    const auto texts = [this](const char* kind) {
      return
          [this, kind](TOMNode* n, const std::string& o, const std::string& t) { Add(kind, nullptr, n, o + ">" + t); };
    };
    link_.OnChanged = node("changed");
    link_.OnPasteStarted = node("paste started");
    link_.OnPasteFinished = node("paste finished");
    link_.OnThemedElementReset = node("theme reset");
    link_.OnModifiedChanged = node("modified");
    link_.OnNodeAdded = listed("added");
    link_.OnNodeExtracted = listed("extracted");
    link_.OnNodeDeleted = listed("deleted");
    link_.OnListCleared = listed("cleared");
    link_.OnNodeReleased = [this](TOMNode* owner, TOMNode* n) { Add("released", owner, n, ""); };
    link_.OnRenamed = texts("renamed");
    link_.OnValueChanged = texts("value");
    link_.OnCaptionChanged = [this](TOMNode* n, const std::string& t) { Add("caption", nullptr, n, t); };
    RegisterNotifyLink(&link_);
  }
  ~TEventRecord() { UnregisterNotifyLink(&link_); }

  std::string text;

private:
  void Add(const char* kind, const TOMNode* owner, const TOMNode* node, const std::string& texts) {
    text += std::string(kind) + " " + Where(node) + " s" + (node ? Hex(node->GetState()) : "-") + " in " +
            Where(owner) + " " + texts + "\n";
  }

  TOMNotifyLink link_;
};

// For each designer property: the designer element it takes as its own, and
// whether it is tied to the list that holds it.
void DumpTies(const TOMNode* node, std::string& out) {
  if (const auto* v = NodeCast<TVProperty>(node)) {
    const TOMNodeList* list = v->GetOwnerList();
    out += Where(v) + " de:" + Where(v->GetDesignerElement()) +
           (list && list->GetOwner() == v->GetOwner() && list->Holds(v) ? "" : " untied") + "\n";
  }
  if (const auto* p = NodeCast<TProperty>(node)) {
    for (int i = 0; i < p->Attributes().Count(); ++i)
      if (p->Attributes().GetItem(i)->GetOwnerList() != &p->Attributes()) out += Where(node) + " untied attribute\n";
    for (int i = 0; i < p->SubProperties().Count(); ++i) DumpTies(p->SubProperties().GetItem(i), out);
  }
  if (const auto* e = NodeCast<TBaseElement>(node))
    for (int i = 0; i < e->Children().Count(); ++i) DumpTies(e->Children().GetItem(i), out);
}

// The first line where Text differs from Expected.
std::string FirstDifference(const std::string& text, const std::string& expected) {
  std::size_t at = 0, line = 1;
  while (at < text.size() && at < expected.size() && text[at] == expected[at]) {
    if (text[at] == '\n') ++line;
    ++at;
  }
  const auto lineOf = [](const std::string& s, std::size_t pos) {
    const std::size_t b = pos == 0 ? std::string::npos : s.rfind('\n', pos - 1);
    const std::size_t start = b == std::string::npos ? 0 : b + 1;
    return s.substr(start, s.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + "\n  expected: " + lineOf(expected, at) + "\n  now:      " + lineOf(text, at);
}

// Puts the short ways of linking back whatever happens.
struct TShortLinking {
  explicit TShortLinking(bool on) { SetShortLinking(on); }
  ~TShortLinking() { SetShortLinking(true); }
};

TEST_F(DesignerTree, IsBuiltTheShortWayAsTheLongWayBuildsIt) {
  TProject* project = OpenSample();
  ASSERT_NE(project, nullptr);
  // The page, its model and what the messenger heard while it was loaded,
  // with notifications locked or not.
  const auto load = [](TVPage* page, bool locked) {
    TEventRecord heard;
    {
      std::optional<TOMNotificationLock> lock;
      if (locked) lock.emplace();
      page->Reload();
    }
    std::string out;
    Dump(page, 0, false, out);
    if (page->GetModelPage()) Dump(page->GetModelPage(), 0, true, out);
    DumpTies(page, out);
    out += "undo " + std::to_string(page->History()->ItemCount()) + "\n";
    return out + "== heard\n" + heard.text;
  };
  int pages = 0;
  std::function<void(TEPageList&)> walk = [&](TEPageList& list) {
    for (int i = 0; i < list.Count(); ++i) {
      auto* page = NodeCast<TVPage>(list.GetItem(i));
      ASSERT_NE(page, nullptr);
      if (QFileInfo(ToQString(ToNativePath(ResolveNotationPath(page->GetFileName(), false)))).isFile()) {
        page->Reload();  // what the page held while it was only listed goes now
        page->ResetPage();
        for (const bool locked : {false, true}) {
          std::string longWay;
          {
            const TShortLinking off(false);
            longWay = load(page, locked);
          }
          page->ResetPage();
          const std::string shortWay = load(page, locked);
          page->ResetPage();
          EXPECT_TRUE(shortWay == longWay)
              << page->GetFileName() << (locked ? " (locked)" : "") << ": " << FirstDifference(shortWay, longWay);
        }
        ++pages;
      }
      walk(page->SubPages());
    }
  };
  for (int s = 0; s < project->Sites().Count(); ++s) walk(project->Sites().GetItem(s)->SubPages());
  EXPECT_GT(pages, 3);
}

// Designer nodes made below a loaded page are heard as before: the page marks
// itself modified, the messenger hears what it heard. (An element whose model
// is given a new base that has a property more.)
TEST_F(DesignerTree, NodesMadeBelowALoadedPageAreHeardTheShortWayAsTheLongWay) {
  TProject* project = OpenSample();
  ASSERT_NE(project, nullptr);
  TProjectSite* site = project->Sites().FindByName("Shop");
  ASSERT_NE(site, nullptr);
  auto* home = NodeCast<TVPage>(site->SubPages().Find("home"));
  ASSERT_NE(home, nullptr);
  std::string ways[2];
  for (const bool shortWay : {false, true}) {
    const TShortLinking linking(shortWay);
    home->Reload();
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    auto* intro = NodeCast<TVElement>(home->Children().FindLive("Content")->Children().FindLive("Intro"));
    ASSERT_NE(intro, nullptr);
    ASSERT_FALSE(home->GetModified());
    NodePtr<TBaseElement> base = MakeNode<TBaseElement>();
    base->SetNameRaw("Intro");
    base->SetElementType(intro->GetElementType());
    base->Pin();
    base->SetBase(intro->GetSource()->GetBase());
    TProperty* extra = base->SubProperties().AddProperty("extra", 4);
    extra->SetValue("more");
    extra->SubProperties().AddProperty("part", 4)->Attributes().Add("rules")->SetValue("ro");
    {
      TEventRecord heard;
      intro->GetSource()->SetBase(base.get());
      Dump(home, 0, false, ways[shortWay]);
      DumpTies(home, ways[shortWay]);
      ways[shortWay] += std::string(home->GetModified() ? "modified" : "unmodified") + " undo " +
                        std::to_string(home->History()->ItemCount()) + "\n== heard\n" + heard.text;
    }
    home->ResetPage();
  }
  EXPECT_TRUE(ways[1] == ways[0]) << FirstDifference(ways[1], ways[0]);
  EXPECT_NE(ways[0].find("TVProperty extra"), std::string::npos);
  EXPECT_NE(ways[0].find("TVProperty part"), std::string::npos);
}

// A language alternate stands on its main page as that is in memory; what it
// makes its own (a value) and what it hides (a deleted element) are read from
// its file.
TEST_F(DesignerTree, OfALanguageAlternateIsBuiltTheShortWayAsTheLongWayBuildsIt) {
  TProject* project = OpenSample();
  ASSERT_NE(project, nullptr);
  TProjectSite* site = project->Sites().FindByName("Shop");
  ASSERT_NE(site, nullptr);
  auto* catalog = NodeCast<TVPage>(site->SubPages().Find("catalog"));
  ASSERT_NE(catalog, nullptr);
  catalog->Reload();
  TVPage* de = catalog->Alternates().AddAlternate("de", "1031");
  ASSERT_NE(de, nullptr);
  ASSERT_TRUE(CreateLanguagePageFile(ResolveNotationPath(de->GetFileName(), false), "1031", "", ""));
  de->LoadFromFile(de->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TBaseElement* stock = de->Children().FindLive("Items")->Children().FindLive("Stock");
  ASSERT_NE(stock, nullptr);
  stock->Children()
      .FindLive("InStock")
      ->Children()
      .FindLive("Available")
      ->SubProperties()
      .Find("value")
      ->SetValue("Vorrätig");
  TBaseElement* soldOut = stock->Children().FindLive("SoldOut");
  ASSERT_NE(soldOut, nullptr);
  stock->Children().Remove(soldOut);
  de->SaveToOwnFile();
  ASSERT_EQ(Errors(), std::vector<std::string>{});

  std::string ways[2];
  for (const bool shortWay : {false, true}) {
    const TShortLinking linking(shortWay);
    catalog->Reload();
    de->LoadFromFile(de->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    Dump(de, 0, false, ways[shortWay]);
    if (de->GetModelPage()) Dump(de->GetModelPage(), 0, true, ways[shortWay]);
    DumpTies(de, ways[shortWay]);
    // Nor does either page record anything more for undo.
    ways[shortWay] += "undo " + std::to_string(catalog->History()->ItemCount()) + " " +
                      std::to_string(de->History()->ItemCount()) + "\n";
  }
  EXPECT_TRUE(ways[1] == ways[0]) << FirstDifference(ways[1], ways[0]);
  // The alternate's own value and its tombstone are there.
  EXPECT_NE(ways[0].find("=[Vorrätig]"), std::string::npos);
  EXPECT_NE(ways[0].find("SoldOut"), std::string::npos);
  EXPECT_NE(ways[0].find(" del"), std::string::npos);
}

// Rules words at every level of a property tree, in a library component, in
// an element based on it and in the element's own properties, and child
// elements that inherit them: the short ways must leave every word as the
// long way does.
TEST_F(DesignerTree, TakesTheSameRulesTheShortWay) {
  const auto prop = [](TProperty* owner, const char* name, const char* rules) {
    TProperty* p = owner->SubProperties().AddProperty(name, 4);
    if (*rules) p->Attributes().Add("rules")->SetValue(rules);
    p->SetValue(name);
    return p;
  };
  const auto element = [](const char* name, int type, TBaseElement* base) {
    NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
    e->SetNameRaw(name);
    e->SetElementType(type);
    e->SetBase(base);
    return e;
  };
  NodePtr<TBaseElement> component = element("box", test::kPanel, nullptr);
  component->Pin();
  component->Attributes().Add("rules")->SetValue("ro");
  TProperty* a = prop(component.get(), "a", "hid");
  prop(a, "a1", "");
  prop(a, "a2", "-hid,ro");
  prop(prop(a, "a3", "ro"), "a31", "-ro");
  TProperty* b = prop(component.get(), "b", "");
  prop(prop(b, "b1", "req"), "b11", "");
  prop(b, "b2", "hid,-hid,ro,-ro,mul");
  prop(component.get(), "c", "-hid");
  NodePtr<TBaseElement> inner = element("inner", test::kButton, nullptr);
  prop(prop(inner.get(), "d", "hid"), "d1", "-ro");
  prop(inner.get(), "e", "");
  TBaseElement* componentInner = inner.get();
  ASSERT_GE(component->Children().Add(inner), 0);

  NodePtr<TBaseElement> model = element("box1", test::kPanel, component.get());
  model->Pin();
  TProperty* ownA = prop(model.get(), "a", "");
  prop(ownA, "a2", "");
  prop(ownA, "a4", "hid");
  prop(prop(model.get(), "b", "-hid"), "b1", "");
  prop(prop(model.get(), "f", "ro"), "f1", "");
  NodePtr<TBaseElement> ownInner = element("inner", test::kButton, componentInner);
  prop(ownInner.get(), "d", "");
  prop(ownInner.get(), "g", "-ro");
  ASSERT_GE(model->Children().Add(ownInner), 0);
  NodePtr<TBaseElement> extra = element("extra", test::kButton, componentInner);
  prop(extra.get(), "e", "hid");
  ASSERT_GE(model->Children().Add(extra), 0);

  std::string ways[2];
  for (const bool shortWay : {false, true}) {
    const TShortLinking linking(shortWay);
    NodePtr<TVElement> designer = MakeNode<TVElement>();
    designer->SetNameRaw("box1");
    designer->SetElementType(test::kPanel);
    designer->SetSource(model.get());
    Dump(designer.get(), 0, false, ways[shortWay]);
    DumpTies(designer.get(), ways[shortWay]);
  }
  EXPECT_TRUE(ways[1] == ways[0]) << FirstDifference(ways[1], ways[0]);
  // Not a tree of one word only.
  for (const char* word : {" r92 ", " rac ", " rc8 ", " r4d4 ", " r290 "})
    EXPECT_NE(ways[0].find(word), std::string::npos) << word;
}

TEST_F(DesignerTree, OfTheSamplePagesIsAsItWas) {
  TProject* project = OpenSample();
  ASSERT_NE(project, nullptr);
  std::string all;
  for (int s = 0; s < project->Sites().Count(); ++s) {
    TProjectSite* site = project->Sites().GetItem(s);
    std::function<void(TEPageList&)> walk = [&](TEPageList& list) {
      for (int i = 0; i < list.Count(); ++i) {
        TEPage* page = list.GetItem(i);
        if (QFileInfo(ToQString(ToNativePath(ResolveNotationPath(page->GetFileName(), false)))).isFile())
          all += LoadDumpAndUnload(page);
        walk(page->SubPages());
      }
    };
    walk(site->SubPages());
  }
  // The folder of the copy is the test's own: the dump names files in notation.
  CompareWithGolden("shop.txt", all);
}

TEST_F(DesignerTree, OfGeneratedPagesIsAsItWas) {
  const QString out = user.Native("gen");
  ASSERT_NO_FATAL_FAILURE(test::GenerateProject(out, 3));
  TProject* project = Open(FromNativePath(out.toStdString()) + "\\gen.qxpr");
  ASSERT_NE(project, nullptr);
  TProjectSite* site = project->Sites().FindByName("Gen");
  ASSERT_NE(site, nullptr);
  std::string all;
  for (const char* name : {"p0001"}) {
    TEPage* page = site->SubPages().Find(name);
    ASSERT_NE(page, nullptr) << name;
    all += LoadDumpAndUnload(page);
  }
  CompareWithGolden("gen.txt", all);
}

}  // namespace
}  // namespace qx
