#include "foundation/namecheck.h"

#include <gtest/gtest.h>

#include "foundation/copylist.h"
#include "foundation/exceptions.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

struct CheckCase {
  const char* text;
  bool valid;
};

TEST(NameChecks, Identifiers) {
  const CheckCase cases[] = {{"_a.b-1", true}, {"abc", true},  {"", true},    {"  ", true},
                             {" a ", true},    {"1a", false},  {"-a", false}, {".a", false},
                             {"a b", false},   {"a/b", false}, {"ä", false}};
  for (const CheckCase& c : cases) EXPECT_EQ(IsValidIdentifierName(c.text), c.valid) << "'" << c.text << "'";
}

TEST(NameChecks, UrlPaths) {
  const CheckCase cases[] = {
      {"/", true},      {"", true},       {"/web", true},   {"/web/shop", true}, {"/a.b", true},  {"/my shop", true},
      {"web", false},   {"/web/", false}, {"/a//b", false}, {"/a:b", false},     {"/a.", false},  {"/a...b", false},
      {"/a\\b", false}, {"/a?b", false},  {"/a|b", false},  {"/a*b", false},     {"/a<b", false}, {"/a\"b", false},
  };
  for (const CheckCase& c : cases) EXPECT_EQ(IsValidUrlPath(c.text), c.valid) << "'" << c.text << "'";
}

TEST(NameChecks, HostAddresses) {
  const CheckCase cases[] = {
      {"www.example.com", true},
      {"192.168.0.1", true},
      {"http://www.example.com", true},
      {"ftp://10.0.0.1", true},
      {"http://host.example/dir", true},
      {"localhost", true},
      {"", true},
      {"https://www.example.com", false},
      {"file://host", false},
      {"www..example.com", false},
      {"a.-b", false},
      {"a-.b", false},
      {".example.com", false},
      {"example.com.", false},
      {"example.com/", false},
      {"http:///host", false},
      {"http://a//b", false},
      {"exa mple", false},
      {"host:8080", false},
  };
  for (const CheckCase& c : cases) EXPECT_EQ(IsValidHostAddress(c.text), c.valid) << "'" << c.text << "'";
}

TEST(NameChecks, Ports) {
  // Any decimal number from 1 to 65535, the studio's own 18080 among them.
  const CheckCase cases[] = {{"80", true},           {"8080", true}, {"8", true},    {"18080", true}, {"65535", true},
                             {" 443 ", true},        {"", true},     {"0", false},   {"00", false},   {"65536", false},
                             {"99999999999", false}, {"-1", false},  {"+80", false}, {"8o", false},   {"80 80", false}};
  for (const CheckCase& c : cases) EXPECT_EQ(IsValidPortText(c.text), c.valid) << "'" << c.text << "'";
  EXPECT_TRUE(IsValidCaptionText("anything at all"));
}

TEST(NameChecks, ShowWarningUsesAWarningBoxWithOk) {
  auto& rec = test::Recorder();
  rec.Calls.clear();
  ShowWarning("Name is invalid.");
  ASSERT_EQ(rec.Calls.size(), 1u);
  EXPECT_EQ(rec.Calls[0].message, "Name is invalid.");
  EXPECT_EQ(rec.Calls[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(rec.Calls[0].buttons, mbOKOnly);
}

TEST(ShortenPath, FolderByFolderThenTheDrive) {
  // One unit per character.
  auto width = [](const std::string& s) { return static_cast<int>(s.size()); };
  struct Case {
    const char* path;
    int max;
    const char* shortened;
  };
  const Case cases[] = {
      {"C:\\aa\\bb\\cc\\f.txt", 100, "C:\\aa\\bb\\cc\\f.txt"},
      {"C:\\aa\\bb\\cc\\f.txt", 16, "C:\\...\\cc\\f.txt"},
      {"C:\\aa\\bb\\cc\\f.txt", 12, "C:\\...\\f.txt"},
      {"C:\\aa\\bb\\cc\\f.txt", 10, "...\\f.txt"},
      {"C:\\aa\\bb\\cc\\f.txt", 5, "f.txt"},
      {"C:\\aa\\bb\\cc\\f.txt", 1, "f.txt"},
      {"aa\\bb\\f.txt", 10, "...\\f.txt"},
      {"f.txt", 1, "f.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenPathToWidth(c.path, width, c.max), c.shortened) << c.max;
}

TEST(CopyList, TargetsAreUniqueAndSorted) {
  TCopyList list;
  TCopyItem* b = list.Add("Z:\\src\\b.gif", "img\\b.gif", 0);
  TCopyItem* a = list.Add("Z:\\src\\a.gif", "img\\a.gif", 1);
  EXPECT_EQ(list.Add("Z:\\other\\b.gif", "img\\b.gif", 1), b);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetTarget(0), "img\\a.gif");
  EXPECT_EQ(list.GetItem(0), a);
  EXPECT_EQ(list.GetSource(1), "Z:\\src\\b.gif");
  EXPECT_EQ(list.GetKind(1), 0);
  EXPECT_EQ(list.GetKind(0), 1);
  EXPECT_TRUE(list.HasTarget("img\\b.gif"));
  EXPECT_FALSE(list.HasTarget("img\\c.gif"));
  EXPECT_THROW(list.GetItem(2), Exception);

  EXPECT_EQ(list.GetNames(0), nullptr);
  a->AddName("home");
  a->AddName("about");
  a->AddName("home");
  a->Tag = 7;
  ASSERT_NE(list.GetNames(0), nullptr);
  EXPECT_EQ(*list.GetNames(0), (std::vector<std::string>{"about", "home"}));
  EXPECT_EQ(list.GetTag(0), 7);
}

}  // namespace
}  // namespace qx
