// Resetting a page frees its designer tree and its model. While no messenger
// link can hear an event (none is registered, or the messenger is paused as a
// build pauses it), the nodes go without telling each other; the page, every
// node it shared and whoever watched its nodes must end up exactly as when
// every event is heard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/generatedproject.h"
#include "foundation/testing/testutil.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/tests/testnodes.h"
#include "pagemodel/multielement.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "pagemodel/vproperty.h"

namespace qx {
namespace {

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::string NameOf(const TOMNode* node) {
  return node ? std::string(node->ClassName()) + ":" + node->GetName() : std::string("-");
}

// One line per node, children indented: names, state words, values, rule
// words, observers, references and the nodes each designer node shows.
void Dump(const TOMNode* node, int level, std::string& out) {
  out += std::string(level * 2, ' ') + NameOf(node) + " s" + Hex(node->GetState()) + "/" +
         Hex(node->TOMNode::GetState()) + " n" + std::to_string(node->NotifierCount()) + " l" +
         std::to_string(node->LinksIn().size()) + "/" + std::to_string(node->LinksOut().size());
  const auto* a = NodeCast<TAttribute>(node);
  // A page read from a file without an id gets a new random one each time.
  const bool randomId = a && node->GetName() == "id" && node->GetOwner() && node->GetOwner()->GetKind() == okPage;
  if (a) out += " =[" + (randomId ? std::string("*") : a->GetValue()) + "]";
  if (const auto* v = NodeCast<TVAttribute>(node)) out += " src:" + NameOf(v->GetSource());
  const auto* p = NodeCast<TProperty>(node);
  if (p) {
    out += " r" + Hex(p->RulesRaw());
    if (p->GetModified()) out += " mod";
  }
  if (const auto* v = NodeCast<TVProperty>(node)) {
    out += " src:" + NameOf(v->GetSource()) + " inh:" + NameOf(v->GetInherited());
    if (v->GetThemeSource()) out += " theme";
  }
  const auto* e = NodeCast<TBaseElement>(node);
  if (e) {
    out += " rc" + std::to_string(e->GetRefCount()) + " dr" + Hex(e->DesignRulesRaw()) +
           " base:" + NameOf(e->GetBase()) + " page:" + NameOf(e->GetPage());
    if (e->IsDeleted()) out += " del";
  }
  if (const auto* v = NodeCast<TVElement>(node))
    out += " src:" + NameOf(v->GetSource()) + " inh:" + NameOf(v->GetInherited());
  out += "\n";
  if (p) {
    for (int i = 0; i < p->Attributes().Count(); ++i) Dump(p->Attributes().GetItem(i), level + 1, out);
    for (int i = 0; i < p->SubProperties().Count(); ++i) Dump(p->SubProperties().GetItem(i), level + 1, out);
  }
  if (e)
    for (int i = 0; i < e->Children().Count(); ++i) Dump(e->Children().GetItem(i), level + 1, out);
}

// Watches a node the way an editor outside the page does, and writes down when it goes.
struct TWatch {
  TWatch(TOMNode* node, std::vector<std::string>& log) : node(node) {
    notifier.OnRelease = [this, &log](TOMNode* gone) {
      log.push_back("released " + NameOf(gone));
      released = true;
    };
    node->AddNotifier(&notifier);
  }
  ~TWatch() {
    if (!released) node->RemoveNotifier(&notifier);
  }
  TOMNode* node;
  bool released = false;
  TOMNodeNotifier notifier;
};

// What is done to the loaded page before it is reset.
enum class TEdit { None, DeleteElement, ChangeValue, SelectAndWatch };

// How the reset is heard.
enum class THearing { Heard, NoLink, Paused };

class PageReset : public test::CommittedLibraryTest {
protected:
  static void SetUpTestSuite() {
    CommittedLibraryTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  // Every page of the project that has a file.
  static std::vector<TVPage*> PagesOf(TProject* project) {
    std::vector<TVPage*> pages;
    std::function<void(TEPageList&)> walk = [&](TEPageList& list) {
      for (int i = 0; i < list.Count(); ++i) {
        TEPage* page = list.GetItem(i);
        if (QFileInfo(ToQString(ToNativePath(ResolveNotationPath(page->GetFileName(), false)))).isFile())
          if (auto* v = NodeCast<TVPage>(page)) pages.push_back(v);
        walk(page->SubPages());
      }
    };
    for (int s = 0; s < project->Sites().Count(); ++s) walk(project->Sites().GetItem(s)->SubPages());
    return pages;
  }

  // The page loaded, edited, reset: the page as the reset leaves it, every node
  // it shared (its base chain as it stood loaded, the definition cache) and
  // what the watchers of its nodes heard; the messenger events go to Events.
  std::string LoadEditReset(TVPage* page, TEdit edit, THearing hearing, std::vector<std::string>& events) {
    page->Reload();
    EXPECT_EQ(Errors(), std::vector<std::string>{}) << page->GetFileName();
    std::vector<std::string> log;
    std::vector<std::unique_ptr<TWatch>> watches;
    TBaseElement* last = nullptr;
    for (int i = page->Children().Count() - 1; i >= 0 && !last; --i)
      if (!page->Children().GetElement(i)->IsDeleted()) last = page->Children().GetElement(i);
    TVProperty* deep = nullptr;
    for (TBaseElement* e = last; e && !deep; e = e->Children().Count() > 0 ? e->Children().GetElement(0) : nullptr)
      for (int i = 0; i < e->SubProperties().Count() && !deep; ++i)
        if (auto* p = NodeCast<TVProperty>(e->SubProperties().GetItem(i)); p && p->SubProperties().Count() > 0)
          deep = NodeCast<TVProperty>(p->SubProperties().GetItem(0));
    switch (edit) {
      case TEdit::None: break;
      case TEdit::DeleteElement:
        if (last) page->Children().Remove(last);
        break;
      case TEdit::ChangeValue:
        if (deep) deep->SetValue(deep->GetValue() + "1");
        break;
      case TEdit::SelectAndWatch:
        if (last) page->Selection()->SetSelection({last});
        for (TOMNode* n : std::vector<TOMNode*>{
                 last, deep, deep ? deep->GetSource() : nullptr,
                 page->GetModelPage()->Children().Count() > 0 ? page->GetModelPage()->Children().GetItem(0) : nullptr})
          if (n) watches.push_back(std::make_unique<TWatch>(n, log));
        break;
    }
    // The bases may go with the page (a copy read for it): watched, what stays is written out.
    std::vector<std::string> baseLog;
    std::vector<std::unique_ptr<TWatch>> bases;
    for (TBaseElement* b = page->GetModelPage()->GetBase(); b; b = b->GetBase())
      bases.push_back(std::make_unique<TWatch>(b, baseLog));

    std::unique_ptr<test::EventRecorder> recorder;
    if (hearing != THearing::NoLink) recorder = std::make_unique<test::EventRecorder>();
    if (hearing == THearing::Paused) PauseMessenger();
    page->ResetPage();
    if (hearing == THearing::Paused) ResumeMessenger();
    if (recorder) events = recorder->events;

    std::string out = "== page " + page->GetFileName() + (page->IsLoaded() ? " loaded" : "") +
                      (page->GetModified() ? " modified" : "") + (page->IsHistoryEmpty() ? "" : " history") + "\n";
    Dump(page, 0, out);
    out += "== model\n";
    if (page->GetModelPage()) Dump(page->GetModelPage(), 0, out);
    out += "== selection " + std::to_string(page->Selection()->GetElementCount()) + "\n";
    // The designer nodes watched went with the page and said so.
    if (edit == TEdit::SelectAndWatch && last) {
      EXPECT_GE(log.size(), deep ? 2u : 1u);
    }
    out += "== watchers\n";
    for (const std::string& line : log) out += line + "\n";
    out += "== bases\n";
    for (const std::string& line : baseLog) out += line + "\n";
    for (const auto& b : bases)
      if (!b->released) Dump(b->node, 0, out);
    out += "== cache\n";
    for (int i = 0; i < LibCash()->Count(); ++i) {
      out += LibCash()->KeyAt(i) + "\n";
      Dump(LibCash()->ElementAt(i), 1, out);
    }
    return out;
  }

  // Each page and edit reset heard, unheard and with the messenger paused:
  // the three leave the same. The first round lets go of what the page held
  // while it was only listed.
  void ExpectTheSameWhoeverHears(TVPage* page) {
    for (const TEdit edit : {TEdit::None, TEdit::DeleteElement, TEdit::ChangeValue, TEdit::SelectAndWatch}) {
      SCOPED_TRACE(page->GetFileName() + " edit " + std::to_string(static_cast<int>(edit)));
      std::vector<std::string> events;
      (void)LoadEditReset(page, edit, THearing::Heard, events);
      const std::string heard = LoadEditReset(page, edit, THearing::Heard, events);
      // Heard, the reset still tells the windows and the explorer: its element rows go.
      EXPECT_NE(std::find_if(events.begin(), events.end(),
                             [&](const std::string& e) { return e == "3 nil " + page->GetName(); }),
                events.end());
      std::vector<std::string> none;
      EXPECT_EQ(LoadEditReset(page, edit, THearing::NoLink, none), heard);
      std::vector<std::string> paused;
      EXPECT_EQ(LoadEditReset(page, edit, THearing::Paused, paused), heard);
      EXPECT_EQ(paused, std::vector<std::string>{});
    }
  }

  // A language alternate and its main page loaded, the one reset while the
  // other stays open: both pages as the reset leaves them, with what the
  // watchers of the open page's nodes heard.
  std::string ResetBesideOpen(TVPage* reset, TVPage* open, THearing hearing) {
    TVPage* main = reset->IsAlternatePage() ? open : reset;
    TVPage* alternate = main == reset ? open : reset;
    main->Reload();
    alternate->Reload();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(alternate->GetModelPage()->GetBase(), main->GetModelPage());
    std::vector<std::string> log;
    std::vector<std::unique_ptr<TWatch>> watches;
    for (TBaseElement* e :
         {open->Children().GetElement(open->Children().Count() - 1), open->GetModelPage()->Children().GetElement(0)}) {
      watches.push_back(std::make_unique<TWatch>(e, log));
      if (e->SubProperties().Count() > 0)
        watches.push_back(std::make_unique<TWatch>(e->SubProperties().GetItem(0), log));
    }
    std::unique_ptr<test::EventRecorder> recorder;
    if (hearing != THearing::NoLink) recorder = std::make_unique<test::EventRecorder>();
    if (hearing == THearing::Paused) PauseMessenger();
    reset->ResetPage();
    if (hearing == THearing::Paused) ResumeMessenger();
    recorder.reset();
    std::string out = "== reset\n";
    Dump(reset, 0, out);
    Dump(reset->GetModelPage(), 0, out);
    out += "== open" + std::string(open->IsLoaded() ? " loaded" : "") + "\n";
    Dump(open, 0, out);
    Dump(open->GetModelPage(), 0, out);
    if (TBaseElement* base = open->GetModelPage()->GetBase()) Dump(base, 0, out);
    out += "== watchers\n";
    for (const std::string& line : log) out += line + "\n";
    watches.clear();
    open->ResetPage();
    return out;
  }
};

TEST_F(PageReset, OfEverySamplePageLeavesTheSameWhoeverHears) {
  TProject* project = OpenSample();
  ASSERT_NE(project, nullptr);
  const std::vector<TVPage*> pages = PagesOf(project);
  ASSERT_GT(pages.size(), 5u);
  for (TVPage* page : pages) ExpectTheSameWhoeverHears(page);
}

TEST_F(PageReset, OfAGeneratedPageLeavesTheSameWhoeverHears) {
  const QString out = user.Native("gen");
  ASSERT_NO_FATAL_FAILURE(test::GenerateProject(out, 2));
  TProject* project = Open(FromNativePath(out.toStdString()) + "\\gen.qxpr");
  ASSERT_NE(project, nullptr);
  TProjectSite* site = project->Sites().FindByName("Gen");
  ASSERT_NE(site, nullptr);
  auto* page = NodeCast<TVPage>(site->SubPages().Find("p0001"));
  ASSERT_NE(page, nullptr);
  ExpectTheSameWhoeverHears(page);
}

// The build resets the pages it loaded while others stay open in windows: a
// language alternate stands on its open main page, and a main page reset
// while its alternate is open gives the alternate a copy of its file to stand
// on. The open page and its watchers are left as when every event is heard.
TEST_F(PageReset, BesideAnOpenAlternateOrMainPageLeavesItAsWhenHeard) {
  TProject* project = OpenSample();
  ASSERT_NE(project, nullptr);
  auto* home = NodeCast<TVPage>(project->Sites().FindByName("Shop")->SubPages().Find("home"));
  ASSERT_NE(home, nullptr);
  TVPage* de = home->Alternates().FindPage("de");
  ASSERT_NE(de, nullptr);
  for (const bool alternateReset : {true, false}) {
    SCOPED_TRACE(alternateReset ? "the alternate reset" : "the main page reset");
    TVPage* reset = alternateReset ? de : home;
    TVPage* open = alternateReset ? home : de;
    (void)ResetBesideOpen(reset, open, THearing::Heard);
    const std::string heard = ResetBesideOpen(reset, open, THearing::Heard);
    EXPECT_NE(heard.find("== open loaded"), std::string::npos);
    // The main page's nodes stay where the alternate stood on them.
    if (alternateReset) {
      EXPECT_TRUE(heard.ends_with("== watchers\n"));
    }
    EXPECT_EQ(ResetBesideOpen(reset, open, THearing::NoLink), heard);
    EXPECT_EQ(ResetBesideOpen(reset, open, THearing::Paused), heard);
  }
}

}  // namespace
}  // namespace qx
