// The theme chooser over a page that records how themes are applied to it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTreeWidget>

#include "controller/membership.h"
#include "foundation/exceptions.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/sysexception.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/themeform.h"
#include "model/node.h"
#include "model/page.h"

namespace qx::test {
namespace {

// A page whose theme is a field; each apply is recorded with the preview
// state bit and the page window's update state at that moment.
class ThemedPage : public TEPage {
public:
  // Both getters return this one field, so the page gives the same theme whether it is asked for
  // its own or the inherited one.
  std::string theme;
  // Makes SetTheme throw after it has recorded the call, so a failed attempt still shows in
  // applied while theme keeps its old value.
  bool failing = false;
  // Not owned. While it is null, updatesOff is recorded as false.
  QWidget* window = nullptr;
  struct Apply {
    std::string theme;
    bool previewState;
    bool updatesOff;
  };
  std::vector<Apply> applied;

  std::string GetThemeInherited() const override { return theme; }
  std::string GetTheme() const override { return theme; }
  // Records before it can throw and assigns last. With theme "blue" and failing set,
  // SetTheme("Green") adds a "Green" entry and leaves "blue" in place.
  void SetTheme(const std::string& name) override {
    applied.push_back({name, HasState(nsThemePreview), window && !window->updatesEnabled()});
    if (failing) throw EqxException("the theme cannot be read");
    theme = name;
  }
  std::vector<std::string> Themes() const {
    std::vector<std::string> out;
    for (const Apply& a : applied) out.push_back(a.theme);
    return out;
  }
};

class ThemeFormTest : public ::testing::Test {
protected:
  // The two folders differ in the case of their first letter, so the tests can tell ordering and
  // lookup by letter case apart. The registry answers with the test's window for this page only,
  // which lets ThemedPage see whether the form has switched that window's updates off.
  void SetUp() override {
    QDir().mkpath(user.Native("lib/thm/blue"));
    QDir().mkpath(user.Native("lib/thm/Green"));
    UseLibrary(user.Studio("lib"));
    SetPageWindowRegistry({nullptr, [this](TEPage* p) { return p == &page ? &window : nullptr; }});
    page.window = &window;
  }
  // The form was given a pointer to the page, a member of this fixture, so it is deleted here,
  // before the members go. The registry lambda captures the fixture and is replaced for the same
  // reason.
  void TearDown() override {
    delete ThemeForm();
    SetPageWindowRegistry({});
    SetPathOrganizer(nullptr);
  }
  // The path organizer is dropped after the setting is written, so that one set up for the
  // previous folder does not stay in use. ASSERT_TRUE leaves only this function, not the test that
  // called it.
  static void UseLibrary(const std::string& folder) {
    ASSERT_TRUE(WriteIniString("Paths", "Library", folder));
    SetPathOrganizer(nullptr);
  }
  // Runs the dialog on the page, Act answering it.
  int Run(std::function<void(TThemeForm*)> act, bool readOnly = false) {
    // The action is queued before ShowModal, because that call does not return until the form
    // closes. Either the action closes the form or something it sets off must. The read-only flag
    // is set on every run, so an earlier run cannot leave it on.
    TThemeForm* form = ThemeForm();
    form->SetReadOnly(readOnly);
    form->SetPage(&page);
    WhenModal([act](QWidget* w) { act(static_cast<TThemeForm*>(w)); });
    return form->ShowModal();
  }
  static std::vector<std::string> Rows(TThemeForm* form) {
    std::vector<std::string> out;
    for (int i = 0; i < form->ThemeTreeList()->topLevelItemCount(); ++i)
      out.push_back(FromQString(form->ThemeTreeList()->topLevelItem(i)->text(0)));
    return out;
  }
  static void Focus(TThemeForm* form, int row) {
    form->ThemeTreeList()->setCurrentItem(form->ThemeTreeList()->topLevelItem(row));
  }
  // Gives -1 when no row is current. Callers start from -2, so an action that never ran is told
  // apart from a list without a focused row.
  static int Focused(TThemeForm* form) {
    QTreeWidget* list = form->ThemeTreeList();
    return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
  }

  TempUser user;
  ThemedPage page;
  QWidget window;
};

// By byte value "Green" would come before "blue", so the expected order shows that letter case
// does not count in the sorting. The row for no theme stands before both.
TEST_F(ThemeFormTest, TheListHoldsNoneAndTheLibrarysThemes) {
  std::vector<std::string> rows;
  Run([&rows](TThemeForm* f) {
    rows = Rows(f);
    f->done(mrCancel);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"<none>", "blue", "Green"}));
}

// Replaces the temporary library from SetUp with the one in the source tree, so the two theme
// folders made there must no longer be listed.
TEST_F(ThemeFormTest, TheCommittedLibraryHasNoThemesSoOnlyNone) {
  UseLibrary(FromNativePath(std::string(QX_SOURCE_ROOT) + "/library"));
  std::vector<std::string> rows;
  Run([&rows](TThemeForm* f) {
    rows = Rows(f);
    f->done(mrCancel);
  });
  EXPECT_EQ(rows, std::vector<std::string>{"<none>"});
}

TEST_F(ThemeFormTest, ThePagesThemeIsFocusedAndNoneChoosesEmpty) {
  int focused = -2;
  ASSERT_EQ(Run([&focused](TThemeForm* f) {
              focused = Focused(f);
              QTest::mouseClick(f->OKButton(), Qt::LeftButton);
            }),
            mrOk);
  EXPECT_EQ(focused, 0) << "a page without a theme opens on <none>";
  EXPECT_EQ(ThemeForm()->ChosenTheme(), "");

  page.theme = "green";
  // Drops whatever the first run recorded, so the last check sees only the applies of the second
  // run.
  page.applied.clear();
  ASSERT_EQ(Run([&focused](TThemeForm* f) {
              focused = Focused(f);
              QTest::mouseClick(f->OKButton(), Qt::LeftButton);
            }),
            mrOk);
  EXPECT_EQ(focused, 2) << "a stored theme in another case finds its row";
  // The answer takes the spelling of the row, not that of the page: "green" is stored, row 2 is
  // found, and "Green" is both chosen and applied.
  EXPECT_EQ(ThemeForm()->ChosenTheme(), "Green");
  EXPECT_EQ(page.Themes(), std::vector<std::string>{"Green"});
}

// Rows are 0 for none, 1 for blue and 2 for Green. The preview applies "blue" and Cancel applies
// "Green" again, which gives the two records in that order.
TEST_F(ThemeFormTest, CancelAfterPreviewPutsTheOriginalThemeBack) {
  page.theme = "Green";
  EXPECT_EQ(Run([](TThemeForm* f) {
              Focus(f, 1);
              QTest::mouseClick(f->PreviewButton(), Qt::LeftButton);
              EXPECT_EQ(TThemeForm::PreviewedTheme(), "blue");
              QTest::mouseClick(f->CancelButton(), Qt::LeftButton);
            }),
            mrCancel);
  EXPECT_EQ(page.Themes(), (std::vector<std::string>{"blue", "Green"}));
  EXPECT_EQ(page.theme, "Green");
  EXPECT_EQ(TThemeForm::PreviewedTheme(), kNoPreviewMarker);
  // Both applies, the preview and the one that restores, must run with the preview state set and
  // the window's updates off. The checks after the loop make sure that neither outlasts the
  // dialog.
  for (const auto& a : page.applied) {
    EXPECT_TRUE(a.previewState) << a.theme;
    EXPECT_TRUE(a.updatesOff) << a.theme;
  }
  EXPECT_FALSE(page.HasState(nsThemePreview));
  EXPECT_TRUE(window.updatesEnabled());
}

// The theme goes from "" to "blue" by the preview, back to "" on OK, and only then to "Green". The
// chosen theme is thus applied over the original and not over the previewed one.
TEST_F(ThemeFormTest, OKAfterPreviewAppliesTheOriginalThenTheChosenTheme) {
  page.theme = "";
  EXPECT_EQ(Run([](TThemeForm* f) {
              Focus(f, 1);
              QTest::keyClick(f->ThemeTreeList(), Qt::Key_Return);  // Preview is the default button
              Focus(f, 2);
              QTest::mouseClick(f->OKButton(), Qt::LeftButton);
            }),
            mrOk);
  EXPECT_EQ(page.Themes(), (std::vector<std::string>{"blue", "", "Green"}));
  EXPECT_EQ(ThemeForm()->ChosenTheme(), "Green");
  for (const auto& a : page.applied) EXPECT_TRUE(a.previewState) << a.theme;
  EXPECT_FALSE(page.HasState(nsThemePreview));
}

TEST_F(ThemeFormTest, ReadOnlyOffersNeitherOKNorPreview) {
  // The start values are the opposite of what is expected, so the checks fail if the action never
  // runs.
  bool ok = true, preview = true, stillOpen = false;
  EXPECT_EQ(Run(
                [&](TThemeForm* f) {
                  ok = f->OKButton()->isEnabled();
                  preview = f->PreviewButton()->isEnabled();
                  Focus(f, 1);
                  QTest::keyClick(f->ThemeTreeList(), Qt::Key_Return);
                  // Called directly as well, since a disabled button alone would not stop a call
                  // from code. Enter, this call and the double click must all leave the page
                  // untouched and the form open.
                  f->Preview();
                  QTest::mouseDClick(f->ThemeTreeList()->viewport(), Qt::LeftButton, {},
                                     f->ThemeTreeList()->visualItemRect(f->ThemeTreeList()->topLevelItem(1)).center());
                  stillOpen = f->isVisible();
                  QTest::mouseClick(f->CancelButton(), Qt::LeftButton);
                },
                true),
            mrCancel);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(preview);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(page.applied.empty());
}

// SetTheme throws an EqxException inside the modal run, and the caller of ShowModal must get an
// EQXSysException. The chosen theme stays at the page's "blue", although row 2 was focused.
TEST_F(ThemeFormTest, AnErrorWhileApplyingReachesTheCallerAsASystemException) {
  page.theme = "blue";
  page.failing = true;
  EXPECT_THROW(Run([](TThemeForm* f) {
                 Focus(f, 2);
                 QTest::mouseClick(f->OKButton(), Qt::LeftButton);
               }),
               EQXSysException);
  EXPECT_EQ(ThemeForm()->ChosenTheme(), "blue");
  EXPECT_FALSE(page.HasState(nsThemePreview)) << "the state bit is cleared after an error too";
  EXPECT_TRUE(window.updatesEnabled());

  // The page goes on failing. This action only clicks Preview and never closes the form, so the
  // run can end only because the failed preview closes it.
  page.applied.clear();
  EXPECT_THROW(Run([](TThemeForm* f) {
                 Focus(f, 2);
                 QTest::mouseClick(f->PreviewButton(), Qt::LeftButton);
               }),
               EQXSysException);
  EXPECT_EQ(ThemeForm()->ChosenTheme(), "blue");
  // The preview failed, and so did putting the original back on the close.
  EXPECT_EQ(page.Themes(), (std::vector<std::string>{"Green", "blue"}));
  EXPECT_FALSE(page.HasState(nsThemePreview));
  EXPECT_FALSE(ThemeForm()->isVisible());
}

}  // namespace
}  // namespace qx::test
