#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>

#include "foundation/pathorganizer.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/builtindefs.h"
#include "model/compilerservices.h"
#include "model/libcash.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "model/varpool.h"
#include "pagemodel/objectmodelservices.h"

namespace qx {
namespace {

// Expands "%name%" from the pool it is given, as the template language would.
class TVariableExpander : public TCompilerServices {
public:
  std::string ExpandTemplateText(TVarPool& pool, const std::string& text, TProperty*) override {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t open = text.find('%', at);
      const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
      if (close == std::string::npos) break;
      out += text.substr(at, open - at) + pool.GetVariable(text.substr(open + 1, close - open - 1));
      at = close + 1;
    }
    return out + text.substr(std::min(at, text.size()));
  }
};

class CoreStartUpTest : public ::testing::Test {
protected:
  void SetUp() override {
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    SetPathOrganizer(nullptr);
    test::Recorder().Calls.clear();
  }
  void TearDown() override {
    // Later tests get organizers without the start-up's additions.
    SetPathOrganizerSetup(nullptr);
    SetPathOrganizer(nullptr);
    SetCompilerServices(nullptr);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  test::TempUser user;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

// Definition documents of other texts than the built-in ones, in which no page rectangle is defined.
void LoadOtherDefinitions() {
  SetBaseDefinitionSources({[](TDefinitionDocument) { return std::string("<X><other/></X>"); }, nullptr});
  LoadBaseDefinitions();
  ASSERT_EQ(ElementDefinitions()->FindDefinition(".page.rect.width"), nullptr);
}

TEST_F(CoreStartUpTest, StartsTheDefinitionCacheAndGivesEveryOrganizerItsPoolAndReloadHook) {
  StartCoreServices();
  EXPECT_TRUE(test::Recorder().Calls.empty());

  // The cache holds the pinned base definitions of the 24 types; pages come from the real factory.
  ASSERT_NE(LibCash(), nullptr);
  EXPECT_EQ(LibCash()->Count(), 24);
  for (const char* type : BaseElementTypes()) {
    SCOPED_TRACE(type);
    TBaseElement* e = LibCash()->Find(std::string("\\cpn\\") + type + ".qxel");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsPinned());
    EXPECT_TRUE(e->IsDefinition());
  }
  EXPECT_NE(dynamic_cast<TEPage*>(StandardDefinition(2)), nullptr);

  // The organizer expands through its own pool, not the compile pool.
  ASSERT_TRUE(PathOrganizerExists());
  SetCompilerServices(std::make_unique<TVariableExpander>());
  TPathOrganizer& organizer = PathOrganizer();
  ASSERT_NE(PathOrganizerPool(organizer), nullptr);
  organizer.SetVar("s:out", "web");
  EXPECT_EQ(organizer.ExpandText("to %s:out%!"), "to web!");
  EXPECT_EQ(VarPool().GetVariable("s:out"), "");

  // Re-reading the settings builds the definition documents again from the
  // built-in texts; where they are what the models were loaded from, the
  // models stay as they are.
  const TOMDef* before = ElementDefinitions()->FindDefinition(".page.rect.width");
  ASSERT_NE(before, nullptr);
  organizer.ReloadSettings();
  EXPECT_EQ(ElementDefinitions()->FindDefinition(".page.rect.width"), before);
  LoadOtherDefinitions();
  organizer.ReloadSettings();
  const TOMDef* after = ElementDefinitions()->FindDefinition(".page.rect.width");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->GetDefault(), "1024");

  // An organizer that replaces it, or one made on the next use, gets the same;
  // the one put back keeps its own pool and its variables.
  std::unique_ptr<TPathOrganizer> started = SetPathOrganizer(std::make_unique<TPathOrganizer>());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TPathOrganizer& replaced = PathOrganizer();
    EXPECT_NE(&replaced, started.get());
    ASSERT_NE(PathOrganizerPool(replaced), nullptr);
    EXPECT_NE(PathOrganizerPool(replaced), PathOrganizerPool(*started));
    replaced.SetVar("s:out", "other");
    EXPECT_EQ(replaced.ExpandText("%s:out%"), "other");
    LoadOtherDefinitions();
    replaced.ReloadSettings();
    EXPECT_NE(ElementDefinitions()->FindDefinition(".page.rect.width"), nullptr);
    SetPathOrganizer(nullptr);
  }
  SetPathOrganizer(std::move(started));
  EXPECT_EQ(PathOrganizer().ExpandText("%s:out%"), "web");
  EXPECT_TRUE(test::Recorder().Calls.empty());
}

}  // namespace
}  // namespace qx
