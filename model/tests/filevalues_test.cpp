// File-valued properties against a project bound to the path organizer.
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/eventlog.h"
#include "foundation/pathorganizer.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "model/property.h"
#include "model/tests/testelements.h"

namespace qx {
namespace {

using test::TTestElement;
using test::TTestPage;

// A project with fixed answers. Only the file name varies, because the fixture knows it once the
// temporary folder exists.
class FakeProject : public TPathProject {
public:
  std::string GetFileName() const override { return fileName; }
  std::string GetProjectName() const override { return "shop"; }
  std::string GetId() const override { return "1A2B3C4D"; }
  std::string GetProjectProperty(const std::string&) const override { return ""; }
  TPathConfig* GetActiveDepConfig() const override { return nullptr; }
  std::string fileName;
};

class FileValues : public ::testing::Test {
protected:
  // The order matters: the install folder, the library setting and the project's file name are in
  // place before the old organizer is dropped, so the one that takes its place meets these values
  // and not those of an earlier test.
  void SetUp() override {
    // Kept apart from the value so that TearDown can unset a variable that was not there, instead
    // of leaving it set to nothing.
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    QDir().mkpath(user.Native("shop"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
    project.fileName = user.Studio("shop/shop.qxpr");
    SetPathOrganizer(nullptr);
    PathOrganizer().SetProject(&project);
    // Ends in a backslash so that the cases can append a path below the project folder directly.
    prj = user.Studio("shop") + "\\";
    GetEventHandler()->Clear();
  }
  void TearDown() override {
    // The organizer was handed a pointer to the fixture's own project, so it goes before that
    // member is destroyed.
    SetPathOrganizer(nullptr);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }
  // A page with one element that holds a property of the given type.
  TProperty* PropertyIn(TTestPage& page, const std::string& file, std::uint8_t type, const std::string& value) {
    page.fileName = file;
    auto element = MakeNode<TTestElement>();
    TTestElement* e = element.get();
    EXPECT_GE(page.children.Add(element), 0);
    TProperty* p = e->SubProperties().AddProperty("source", type);
    p->SetValue(value);
    // The element belongs to the page by now, so the returned pointer is good only as long as the
    // page lives.
    return p;
  }

  test::TempUser user;
  FakeProject project;
  std::string prj;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

TEST_F(FileValues, MakeAbsoluteResolvesAgainstThePageFile) {
  struct Case {
    std::uint8_t type;
    std::string value;
    std::string expected;
  };
  // A plain relative value starts at the page's folder: the page is ":\site\home.qxpa", so
  // "img\a.gif" becomes "site\img\a.gif" below the project. A leading ":\" starts at the project
  // folder instead, whatever the page.
  const Case cases[] = {
      {36, "img\\a.gif", prj + "site\\img\\a.gif"},
      {7, ":\\docs\\b.txt", prj + "docs\\b.txt"},
      {36, "/img/a.gif", "/img/a.gif"},    // a web path is neither relative nor absolute
      {7, "$bind(src)", "$bind(src)"},     // nor is a macro call
      {4, "img\\a.gif", "img\\a.gif"},     // not a file value
      {36, prj + "x.gif", prj + "x.gif"},  // already absolute
  };
  for (const Case& c : cases) {
    auto page = MakeNode<TTestPage>();
    TProperty* p = PropertyIn(*page, ":\\site\\home.qxpa", c.type, c.value);
    p->MakeFileValuesAbsolute();
    EXPECT_EQ(p->GetValue(), c.expected) << c.value;
  }
}

TEST_F(FileValues, MakeRelativeAndRebase) {
  auto page = MakeNode<TTestPage>();
  TProperty* p = PropertyIn(*page, ":\\site\\home.qxpa", 36, prj + "site\\img\\a.gif");
  TProperty* sub = p->SubProperties().AddProperty("hover", 7);
  sub->SetValue(prj + "site\\img\\b.gif");
  p->MakeFileValuesRelative();
  EXPECT_EQ(p->GetValue(), "img\\a.gif");
  EXPECT_EQ(sub->GetValue(), "img\\b.gif");  // sub-properties too

  p->SetValue(prj + "site\\img\\a.gif");
  // The value now has to be read from the folder "other": one step up to the project folder, then
  // down again through "site\img".
  p->RebaseFileValues(":\\other\\page.qxpa");
  EXPECT_EQ(p->GetValue(), "..\\site\\img\\a.gif");
}

TEST_F(FileValues, ValuesOutsideTheFoldersStay) {
  // This folder lies beside "shop" and "lib" and below neither. The value stays absolute and is
  // not turned into a chain of "..\" steps.
  const std::string outside = user.Studio("elsewhere") + "\\a.gif";
  for (std::uint8_t type : {std::uint8_t(36), std::uint8_t(8), std::uint8_t(50)}) {
    auto page = MakeNode<TTestPage>();
    TProperty* p = PropertyIn(*page, ":\\site\\home.qxpa", type, outside);
    p->MakeFileValuesRelative();
    EXPECT_EQ(p->GetValue(), outside) << int(type);
  }
}

TEST_F(FileValues, ADeepCopyKeepsPointingAtTheSameFile) {
  auto pageA = MakeNode<TTestPage>();
  TProperty* source = PropertyIn(*pageA, ":\\site\\home.qxpa", 36, "img\\a.gif");
  auto pageB = MakeNode<TTestPage>();
  TProperty* target = PropertyIn(*pageB, ":\\site\\deep\\other.qxpa", 36, "");
  // The source text is resolved against page A before it is stored. Copied as it stands,
  // "img\a.gif" would mean "site\deep\img\a.gif" on page B.
  target->Assign(source, true);
  EXPECT_EQ(target->GetValue(), prj + "site\\img\\a.gif");
  target->MakeFileValuesRelative();
  EXPECT_EQ(target->GetValue(), "..\\img\\a.gif");

  target->Assign(source, false);  // a shallow copy takes the text as it is
  EXPECT_EQ(target->GetValue(), "img\\a.gif");
}

}  // namespace
}  // namespace qx
