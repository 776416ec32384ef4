// Build lists: the file format read and written back, the flags a build and a
// publish run leave, and the lists of sibling applications that keep a
// sub-application's list free of files that belong to another application.
#include "deploy/buildlist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/testing/tempuser.h"

namespace qx {
namespace {

// Drives TBuildList against real files: a test writes raw list text under a temporary user folder,
// constructs the list on it, and checks either the entries in memory or the bytes saved back.
// GoogleTest builds a new fixture for each test, so no list file carries over, but the state
// behind BuildRun() does and is reset on the way out.
class BuildListTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir().mkpath(user.Native("app/store"));
    // The trailing backslash matters, because tests append file and folder names straight to this
    // string.
    app = user.Studio("app") + "\\";
  }
  void TearDown() override { BuildRun().HasSubApp = false; }

  // A failed open ends only this helper, not the calling test. Without text mode, the \r\n line
  // ends reach the disk unchanged.
  void Write(const QString& rel, const std::string& text) const {
    QFile f(user.Native(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  std::string Read(const QString& rel) const {
    QFile f(user.Native(rel));
    // The marker keeps an absent file distinguishable from an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }

  test::TempUser user;
  std::string app;
};

TEST_F(BuildListTest, AMissingFileGivesAnEmptyList) {
  TBuildList list(blkProject, app);
  EXPECT_TRUE(list.Missing());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.FileName(), app + "@.pbl");
}

TEST_F(BuildListTest, EntriesAreReadAsStoredAndWrittenBackSorted) {
  // The fields run name, date, text, then flags, of which the first four are Obsolete, Changed,
  // Published and System.
  Write("app/@.pbl",
        "b.html;123;kept text;false;true;false;false;false\r\n"
        "\r\n"
        " ;1;;true;true;true;true;true\r\n"
        "A.css;notanumber;;TRUE;yes;false;true;false\r\n"
        "old.html;5;;true;false;true;false;false\r\n");
  TBuildList list(blkProject, app);
  ASSERT_FALSE(list.Missing());
  // Five lines give three entries: the empty line and the one whose name is a single space are
  // dropped.
  ASSERT_EQ(list.Count(), 3);
  // Stored as "A.css", so the lookup ignores case.
  const TBuildItem* a = list.Find("a.css");
  ASSERT_NE(a, nullptr);
  // An unreadable date becomes 0 and does not reject the line.
  EXPECT_EQ(a->Date, 0);
  // Only "true" reads as true.
  EXPECT_FALSE(a->Obsolete);
  EXPECT_FALSE(a->Changed);
  EXPECT_TRUE(a->System);
  EXPECT_EQ(list.Find("b.html")->Text, "kept text");
  // Obsolete and published: its undeploy row was shown before.
  EXPECT_TRUE(list.Find("old.html")->AlreadyUndeployed);
  // Saving also normalises: "notanumber" goes out as 0, and "TRUE" and "yes" as false.
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Read("app/@.pbl"),
            "A.css;0;;false;false;false;true;false\r\n"
            "b.html;123;kept text;false;true;false;false;false\r\n"
            "old.html;5;;true;false;true;false;false\r\n");
}

TEST_F(BuildListTest, ABuildMarksAddsKeepsAndPurges) {
  Write("app/@.pbl",
        "gone.html;5;;false;false;false;false;false\r\n"
        "gonepublished.html;5;;false;false;true;false;false\r\n"
        "kept.html;5;;false;false;true;false;false\r\n");
  TBuildList list(blkProject, app);
  // Nothing is obsolete yet, so this purge drops none of the three entries.
  list.Purge();
  list.MarkAllObsolete();
  // Keep clears the Obsolete mark just set and leaves Published alone.
  list.Keep("kept.html", 0);
  list.Add("new.html", 1);
  EXPECT_TRUE(list.Modified());
  list.Purge();
  EXPECT_EQ(list.Find("gone.html"), nullptr);
  // A published file stays obsolete until publishing removes the server copy.
  ASSERT_NE(list.Find("gonepublished.html"), nullptr);
  EXPECT_TRUE(list.Find("gonepublished.html")->Obsolete);
  EXPECT_FALSE(list.Find("kept.html")->Obsolete);
  EXPECT_TRUE(list.Find("kept.html")->Published);
  const TBuildItem* added = list.Find("new.html");
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->Changed);
  EXPECT_TRUE(added->System);
  EXPECT_FALSE(added->Published);
  EXPECT_GT(added->Date, 0);
  // Find hands out the list's own entry, so it can be changed in place.
  TBuildItem* published = list.Find("new.html");
  published->MarkPublished();
  EXPECT_FALSE(published->Changed);
  EXPECT_TRUE(published->Published);
}

TEST_F(BuildListTest, ASubApplicationKeepsOutTheFilesOfItsSiblings) {
  // The main application's list and the sub-application's own.
  Write("app/@.pbl", "index.html;1;;false;false;false;false;false\r\nshared.css;1;;false;false;false;false;false\r\n");
  QDir().mkpath(user.Native("app/other"));
  Write("app/other/@.pbl", "other.html;1;;false;false;false;false;false\r\n");
  Write("app/store/@.pbl",
        "shared.css;1;;false;false;false;false;false\r\nstore.html;1;;false;false;false;false;false\r\n");
  // Set before the list is built and the siblings are loaded; the checks below run after it is
  // cleared, on what was loaded.
  SetSubApplication("store");
  TBuildList list(blkProject, app + "store\\");
  list.LoadSiblingLists(app);
  SetSubApplication("");
  EXPECT_TRUE(list.InSiblingList("index.html"));
  EXPECT_TRUE(list.InSiblingList("other.html"));
  // Listed only in the sub-application's own file, so it doesn't count as a sibling's.
  EXPECT_FALSE(list.InSiblingList("store.html"));
  list.Add("other.html", 0);
  EXPECT_EQ(list.Find("other.html"), nullptr);
  // The sub-application's own file lists shared.css too, but the main application's claim wins.
  list.Keep("shared.css", 0);
  EXPECT_EQ(list.Find("shared.css"), nullptr);
  // A refused entry is answered with -1 in place of an index.
  EXPECT_EQ(list.SetEntry("index.html", 1, false, false, true, false, false), -1);
  list.Add("store.html", 0);
  EXPECT_NE(list.Find("store.html"), nullptr);
}

}  // namespace
}  // namespace qx
