/*
 * Checks the list of server item types: lookup by position and name, refusal of duplicate names,
 * removal by kind, and the translation of a location into an application folder. The first two
 * tests fill a list of their own; the last one works on the shared list and has to restore it.
 */
#include "model/serveritemtypes.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(ServerItemTypes, BuiltInTypesSortedByName) {
  TServerItemTypeList list;
  list.AddBuiltInTypes();
  ASSERT_EQ(list.Count(), 6);
  const char* names[] = {"cgi-bin", "config", "jar", "java", "public", "resources"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(list.GetItem(i)->Name(), names[i]);
    EXPECT_EQ(list.GetItem(i)->Kind(), sikBuiltIn);
    EXPECT_EQ(list.IndexOfType(list.GetItem(i)), i);
  }
  EXPECT_EQ(list.GetItem(6), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);
  const TServerItemType* java = list.FindByName("JAVA");
  ASSERT_NE(java, nullptr);
  EXPECT_EQ(java->Caption(), "Java Class");
  EXPECT_EQ(java->Location(), "/WEB-INF/classes");
  EXPECT_EQ(list.FindByName("none"), nullptr);
  // Search is by identity of the object, so a type that was never added gives -1.
  TServerItemType stranger("x", sikProject, "/x", "X");
  EXPECT_EQ(list.IndexOfType(&stranger), -1);
}

TEST(ServerItemTypes, NamesAreKeysAndKindsAreRemovedApart) {
  TServerItemTypeList list;
  list.AddBuiltInTypes();
  // "Java" collides with the built-in "java" because names ignore case. The add is refused and the
  // built-in type stays.
  EXPECT_FALSE(list.Add(std::make_unique<TServerItemType>("Java", sikProject, "/other", "Other")));
  EXPECT_EQ(list.FindByName("java")->Kind(), sikBuiltIn);

  EXPECT_TRUE(list.Add(std::make_unique<TServerItemType>("beans", sikProject, "/WEB-INF/beans", "Beans")));
  EXPECT_TRUE(list.Add(std::make_unique<TServerItemType>("Aspects", sikLibrary, "/WEB-INF/aspects", "Aspects")));
  EXPECT_TRUE(list.Add(std::make_unique<TServerItemType>("zips", sikLibrary, "/zips", "Zips")));
  ASSERT_EQ(list.Count(), 9);
  EXPECT_EQ(list.GetItem(0)->Name(), "Aspects");
  EXPECT_EQ(list.GetItem(1)->Name(), "beans");

  // Nine types less the two of the library kind leaves seven; removing "beans" then leaves the six
  // built-in ones.
  list.RemoveLibraryTypes();
  EXPECT_EQ(list.Count(), 7);
  EXPECT_NE(list.FindByName("beans"), nullptr);
  list.RemoveUserTypes();
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(list.FindByName("beans"), nullptr);
}

TEST(ServerItemTypes, LocationAsApplicationFolder) {
  TServerItemTypeList& list = ServerItemTypes();
  ASSERT_NE(list.FindByName("java"), nullptr);
  list.Add(std::make_unique<TServerItemType>("blank", sikProject, "/my%20files/", "Blank"));
  list.Add(std::make_unique<TServerItemType>("nowhere", sikProject, "", "Nowhere"));
  // A folder loses its leading slash, uses backslashes, is decoded and ends in one backslash:
  // "/my%20files/" becomes "my files\". An empty location and an unknown name both give an empty
  // text.
  struct Case {
    const char* name;
    const char* folder;
  } cases[] = {
      {"java", "WEB-INF\\classes\\"}, {"public", "\\"}, {"cgi-bin", "cgi-bin\\"},
      {"blank", "my files\\"},        {"nowhere", ""},  {"missing", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerItemTypeLocation(c.name), c.folder) << c.name;
  // Takes "blank" and "nowhere" out of the shared list again, so other tests do not meet them.
  list.RemoveUserTypes();
}

}  // namespace
}  // namespace qx
