/*
 * Checks the rule for extension names, the encodings an entry accepts, and the list that holds the
 * entries. Add ties them together: it refuses a bad name with null, reduces the encoding to a
 * known one and marks the list as modified. The list test is one sequence, so its counts and
 * indexes build on the steps before.
 */
#include "xmleditor/definedexts.h"

#include <gtest/gtest.h>

#include "xmleditor/editorutils.h"

namespace qx {
namespace {

TEST(DefinedExtensions, ExtensionRule) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {{"xml", true},   {".xml", true},  {"", false},     {"x ml", false}, {"x.ml", false},
                        {"xml.", false}, {"x?l", false},  {"a\\b", false}, {"a/b", false},  {"a:b", false},
                        {"a*", false},   {"a\"b", false}, {"<a>", false},  {"a|b", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidExtension(c.text), c.valid) << c.text;
}

// Names match without regard to case and are kept in lower case. An unknown one leaves the
// encoding empty, but the entry is still added.
TEST(DefinedExtensions, EncodingsAreTakenOnlyByTheParsersTable) {
  struct Case {
    const char* declared;
    const char* kept;
  };
  const Case cases[] = {
      {"UTF-16", "utf-16"},
      {"utf-8", "utf-8"},
      {"ISO-8859-1", "iso-8859-1"},
      {"windows-1252", "windows-1252"},  // by the code page of a row
      {"None", ""},
      {"klingon", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // A fresh list for each row, so no row meets the "xsd" of an earlier one.
    TDefinedExtensionList list;
    TDefinedExtension* e = list.Add("xsd", c.declared, "Schema");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Encoding(), c.kept) << c.declared;
  }
}

TEST(DefinedExtensions, ListKeepsDefaultsQuietAndFindsWithoutCase) {
  TDefinedExtensionList list;
  list.AddDefaults();
  EXPECT_EQ(list.Count(), 5);
  EXPECT_FALSE(list.Modified());
  EXPECT_EQ(list.Items(1)->Encoding(), "utf-16");
  EXPECT_EQ(list.Add("a b", "utf-8", "x"), nullptr);
  EXPECT_EQ(list.Count(), 5);
  // The leading dot is dropped and the case kept; the entry goes behind the five defaults, at
  // index 5.
  TDefinedExtension* dtd = list.Add(".DTD", "utf-8", "Definitions");
  ASSERT_NE(dtd, nullptr);
  EXPECT_EQ(dtd->Extension(), "DTD");
  EXPECT_TRUE(list.Modified());
  EXPECT_EQ(list.IndexOf("dtd"), 5);
  EXPECT_EQ(list.IndexOf("  "), -1);
  EXPECT_EQ(list.Items(6), nullptr);
  list.AddDefaults();  // nothing twice
  EXPECT_EQ(list.Count(), 6);

  list.SetModified(false);
  dtd->SetDescription("Definitions");  // unchanged: no change
  EXPECT_FALSE(list.Modified());
  list.Remove(dtd);
  EXPECT_EQ(list.Count(), 5);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Modified());
}

}  // namespace
}  // namespace qx
