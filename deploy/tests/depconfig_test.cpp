/*
 * Drives the deployment configuration dialog through its widgets and methods and checks what
 * arrives in the project. The dialog works on copies of the project's configurations: edits,
 * clones, deletions and the build and publish callbacks act on the copies, and OkClick carries
 * them over. A test therefore prepares the configuration first, calls Open, edits, and looks the
 * result up by name after OkClick instead of using the earlier pointer. The fixture supplies a
 * secret store in memory and an empty message recorder, so passwords and messages from elsewhere
 * do not mix in.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "deploy/gui/depconfigdialog.h"
#include "deploy/publish/publishsettings.h"
#include "deploy/tests/publishfixture.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/secretstore.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

using test::PublishTest;

class DepConfigDialogTest : public PublishTest {
protected:
  void SetUp() override {
    PublishTest::SetUp();
    // The base SetUp has to run first, since config is used below. The store in memory keeps the
    // password test away from a real one.
    SetSecretStore(std::make_unique<TMemorySecretStore>());
    test::Recorder().Calls.clear();
    config->SetAttr("active", "true");
  }
  void TearDown() override {
    // The dialog goes first because it was built on the project and may still use the secret
    // store.
    dlg.reset();
    SetSecretStore(nullptr);
    PublishTest::TearDown();
  }
  void Open() {
    dlg = std::make_unique<TFormDepConfigSettings>(nullptr, project);
    // InitForm reads the configurations, so values a test wants to see in the fields must be set
    // before Open.
    dlg->InitForm();
    dlg->show();
  }
  int ActiveCount() const {
    int n = 0;
    // IsActive adds 0 or 1 per configuration. The tests expect a sum of 1 after OkClick: one
    // active configuration, neither none nor two.
    for (int i = 0; i < project->DepConfigs().Count(); ++i) n += project->DepConfigs().GetItem(i)->IsActive();
    return n;
  }
  std::unique_ptr<TFormDepConfigSettings> dlg;
};

TEST_F(DepConfigDialogTest, ClonesAreNumberedAndDeleteNeedsASecondConfiguration) {
  config->SetCaption("Main");
  Open();
  EXPECT_FALSE(dlg->actDeleteConfig->isEnabled());
  dlg->CloneConfig();
  EXPECT_EQ(dlg->Shown()->GetName(), "DepConfig1");
  // This clones the clone, hence the caption with "Cloned" twice, while the name just takes the
  // next number. A clone is not active even if its source is, which keeps the single active
  // configuration.
  dlg->CloneConfig();
  EXPECT_EQ(dlg->Shown()->GetName(), "DepConfig2");
  EXPECT_EQ(dlg->Shown()->GetCaption(), "Main Cloned Cloned");
  EXPECT_FALSE(dlg->Shown()->IsActive());
  EXPECT_TRUE(dlg->actDeleteConfig->isEnabled());
  EXPECT_EQ(dlg->cmbConfigList->count(), 3);
  // Deletes the shown copy, DepConfig2, and goes back to Cfg. The project first learns of it
  // through OkClick, where DepConfig1 arrives as new and DepConfig2 does not appear.
  dlg->DeleteConfig();
  EXPECT_EQ(dlg->Copies().size(), 2u);
  EXPECT_EQ(dlg->Shown()->GetName(), "Cfg");
  dlg->OkClick();
  ASSERT_EQ(project->DepConfigs().Count(), 2);
  EXPECT_NE(project->DepConfigs().Find("DepConfig1"), nullptr);
  EXPECT_EQ(project->DepConfigs().Find("DepConfig2"), nullptr);
  EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(DepConfigDialogTest, AParameterGoesToEveryConfigurationAndComesOutOfAllOfThem) {
  project->DepConfigs().AddNew("B");
  project->DepConfigs().AddNew("C");
  Open();
  // A name that has its own field is refused, as is one that starts with a digit. Neither attempt
  // may leave a row behind.
  dlg->editName->setText("java-heap-size");
  dlg->AddParameter();
  EXPECT_EQ(test::Recorder().Calls.back().message, "Use \"Max. Heap Size\" field.");
  dlg->editName->setText("9lives");
  dlg->AddParameter();
  EXPECT_EQ(test::Recorder().Calls.back().message, "Name is invalid.");
  EXPECT_EQ(dlg->BuildParmsInspector->rowCount(), 0);
  // Blanks around the name are cut. The grid shows it with the prefix "s:", but the property is
  // stored as plain "mode".
  dlg->editName->setText(" mode ");
  dlg->AddParameter();
  ASSERT_EQ(dlg->BuildParmsInspector->rowCount(), 1);
  EXPECT_EQ(dlg->BuildParmsInspector->item(0, 0)->text(), "s:mode");
  for (TDepConfig* c : dlg->Copies()) {
    TProperty* params = c->SubProperties().Find("build-parameters");
    ASSERT_NE(params, nullptr) << c->GetName();
    ASSERT_NE(params->SubProperties().Find("mode"), nullptr) << c->GetName();
    EXPECT_EQ(params->SubProperties().Find("mode")->GetValue(), "");
  }
  dlg->EditParameter(0, " fast ");
  EXPECT_EQ(dlg->Shown()->SubProperties().Find("build-parameters")->SubProperties().Find("mode")->GetValue(), "fast");
  // RemoveParameter works on the current row, so a cell has to be selected first.
  dlg->BuildParmsInspector->setCurrentCell(0, 1);
  dlg->RemoveParameter();
  for (TDepConfig* c : dlg->Copies())
    EXPECT_EQ(c->SubProperties().Find("build-parameters")->SubProperties().Find("mode"), nullptr) << c->GetName();
  EXPECT_FALSE(dlg->btnRemove->isEnabled());
}

TEST_F(DepConfigDialogTest, AnEncryptedParameterIsKeptInTheSecretStoreOnly) {
  Open();
  dlg->editName->setText("dbpass");
  // The box is ticked before the parameter is added, so the value typed afterwards is already
  // treated as a password.
  dlg->EncryptionCheckbox->setChecked(true);
  dlg->AddParameter();
  dlg->EditParameter(0, "hunter2");
  EXPECT_EQ(dlg->BuildParmsInspector->item(0, 1)->text().toStdString(), "********");
  dlg->OkClick();
  TDepConfig* saved = project->DepConfigs().Find("Cfg");
  ASSERT_NE(saved, nullptr);
  TProperty* p = saved->SubProperties().Find("build-parameters")->SubProperties().Find("dbpass");
  ASSERT_NE(p, nullptr);
  // The project keeps an empty value with the type "pwd" and a non-empty "modate". The password
  // itself comes back only through GetBuildParameterValue.
  EXPECT_EQ(p->GetValue(), "");
  EXPECT_EQ(p->GetAttr("bptype"), "pwd");
  EXPECT_FALSE(p->GetAttr("modate").empty());
  EXPECT_EQ(GetBuildParameterValue(*saved, *p), "hunter2");
}

TEST_F(DepConfigDialogTest, EditsReachTheProjectOnlyThroughOk) {
  project->DepConfigs().AddNew("B");
  Open();
  dlg->ApplName->setText("shop");
  dlg->MaxHeapSize->setValue(256);
  dlg->EnableJavaDebug->setChecked(true);
  // Typing a new text renames the caption only.
  dlg->cmbConfigList->setEditText("Renamed");
  EXPECT_EQ(dlg->Shown()->GetCaption(), "Renamed");
  EXPECT_EQ(dlg->Shown()->GetName(), "Cfg");
  // Choosing the other configuration stores the shown one first.
  dlg->ComboTextChanged("B");
  EXPECT_EQ(dlg->Shown()->GetName(), "B");
  // Cfg was made active in SetUp, so ticking B has to take the mark away from it; the count of 1
  // below checks that.
  dlg->ActiveConfig->setChecked(true);
  EXPECT_EQ(config->GetApplicationName(), "ROOT");
  dlg->OkClick();
  TDepConfig* cfg = project->DepConfigs().Find("Cfg");
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->GetApplicationName(), "shop");
  EXPECT_EQ(cfg->GetSubValue("java-heap-size"), "256");
  EXPECT_EQ(cfg->GetSubValue("enable-java-debug"), "true");
  EXPECT_EQ(cfg->GetCaption(), "Renamed");
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_TRUE(project->DepConfigs().Find("B")->IsActive());
}

TEST_F(DepConfigDialogTest, FoldersShowNativePathsAndStoreTheStudioForm) {
  config->SetSubValue("build-dir", "{PRJ_DIR}\\build");
  config->SetSubValue("tomcat-home", "Z:\\usr\\share\\tomcat10");
  Open();
  EXPECT_EQ(FromQString(dlg->BuildDir->text()), "{PRJ_DIR}/build");
  EXPECT_EQ(FromQString(dlg->TomcatHome->text()), "/usr/share/tomcat10");
  EXPECT_EQ(FromQString(dlg->JDKHome->text()), "");
  dlg->JDKHome->setText("/usr/lib/jvm/default-java");
  dlg->OkClick();
  TDepConfig* cfg = project->DepConfigs().Find("Cfg");
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->GetSubValue("build-dir"), "{PRJ_DIR}\\build");
  EXPECT_EQ(cfg->GetSubValue("tomcat-home"), "Z:\\usr\\share\\tomcat10");
  EXPECT_EQ(cfg->GetSubValue("jdk-home"), "Z:\\usr\\lib\\jvm\\default-java");
}

TEST_F(DepConfigDialogTest, TheStoredGenerateValueSelectsItsItem) {
  config->SetSubValue("generate", "m*");
  Open();
  EXPECT_EQ(dlg->GenerationPickEdit->currentText(), "Master pages only");
  EXPECT_FALSE(dlg->GenerationPickEdit->isEnabled());  // no language alternates in the site
  // ReadGenerate turns the text of an item into the stored value. "All pages" and texts it does
  // not recognise both give an empty value.
  EXPECT_EQ(TFormDepConfigSettings::ReadGenerate("'de' variants only"), "de");
  EXPECT_EQ(TFormDepConfigSettings::ReadGenerate("Master pages only"), "m*");
  EXPECT_EQ(TFormDepConfigSettings::ReadGenerate("All pages"), "");
  EXPECT_EQ(TFormDepConfigSettings::ReadGenerate("toolong"), "");
  dlg.reset();
  config->SetSubValue("generate", "fr");
  Open();
  // A stored language without an item leaves nothing selected, instead of showing a choice that
  // was not made.
  EXPECT_EQ(dlg->GenerationPickEdit->currentIndex(), -1);
}

TEST_F(DepConfigDialogTest, BuildAndPublishRunOnTheShownCopy) {
  Open();
  std::vector<std::string> calls;
  dlg->OnBuild = [&](TDepConfig* c) { calls.push_back("build " + c->GetName() + " " + c->GetApplicationName()); };
  // The typed name must be in the copy before OnBuild is called, while the project's configuration
  // still says ROOT.
  dlg->ApplName->setText("app");
  dlg->BuildShown();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "build Cfg app");
  EXPECT_EQ(config->GetApplicationName(), "ROOT");
  // Publish is offered only for an unchanged copy whose application was built.
  EXPECT_FALSE(dlg->actPublish->isVisible());
}

TEST_F(DepConfigDialogTest, PublishStaysOfferedAndItsSettingsReachTheProject) {
  // This file makes the application count as built, without which Publish would not be offered.
  Write(webApp + "WEB-INF\\web.xml", "<web-app/>");
  Open();
  ASSERT_TRUE(dlg->actPublish->isVisible());
  int published = 0;
  // What the Publishing dialog stores into the shown copy.
  dlg->OnPublish = [&](TDepConfig* c) {
    ++published;
    StoreTextSetting(*c, "publish-type", "local");
    StoreTextSetting(*c, "local-publish-dir", user.Studio("out") + "\\");
  };
  dlg->PublishShown();
  EXPECT_EQ(published, 1);
  // A second publish needs no reopening of the dialog.
  EXPECT_TRUE(dlg->actPublish->isVisible());
  dlg->PublishShown();
  EXPECT_EQ(published, 2);
  EXPECT_TRUE(dlg->actPublish->isVisible());
  // The handler wrote to the copy only, so the project has no folder until OkClick.
  EXPECT_EQ(config->GetSubValue("local-publish-dir"), "");
  dlg->OkClick();
  TDepConfig* kept = project->DepConfigs().Find("Cfg");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetSubValue("local-publish-dir"), user.Studio("out") + "\\");
  EXPECT_EQ(kept->GetSubValue("publish-type"), "local");
}

}  // namespace
}  // namespace qx
