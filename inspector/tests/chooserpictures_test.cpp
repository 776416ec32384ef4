// Pictures of the choosers to look at: the palette dropped down under a
// colour row of the inspector, the colour editor, the font editor with a
// family of three and the theme chooser after a preview. With QX_SHOTS_DIR
// set they are saved there as PNG files; without it they are only drawn and
// checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "controller/controllerlists.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/fontdialogs.h"
#include "inspector/dialogs/themeform.h"
#include "inspector/tests/inspectfixture.h"
#include "uikit/mac/macdraw.h"

namespace qx::test {
namespace {

// Opens one chooser per test, checks it and hands a grab of it to Save, which writes a file only
// when QX_SHOTS_DIR is set. The palette and the theme chooser block while they are modal, so their
// picture is taken in a WhenModal callback set up before the show call; the two editors are shown
// without blocking and closed with done. Compose paints the inspector window and the chooser
// together at their screen positions. The forms come from shared accessors, so TearDown deletes
// them between tests.
class ChooserPictures : public InspectTest {
public:
  void SetUp() override {
    InspectTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before window is used.
    if (HasFatalFailure()) return;
    window->resize(360, 560);
    window->setWindowTitle("Property Editor");
    // The tests compose areas that start at screen point 0,0. From 20,20 the window reaches to
    // about 380,580, inside the smaller area of 700 by 620.
    window->move(20, 20);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    delete ColorPaletteForm();
    delete ColorEditorForm();
    delete FontEditorForm();
    delete ThemeForm();
    // The list is shared state that the palette test fills; left alone, its two colours would show
    // up in later tests.
    CustomColorList().clear();
    InspectTest::TearDown();
  }

  // The screen area of the windows, each painted where it shows.
  static QImage Compose(const QRect& area, std::initializer_list<QWidget*> windows) {
    QImage image(area.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill covers whatever no window paints.
    image.fill(QColor(58, 110, 165));
    QPainter p(&image);
    // The order of the list is the stacking order: a later window is painted over an earlier one.
    // Null and hidden windows are skipped.
    for (QWidget* w : windows)
      if (w && w->isVisible()) p.drawImage(w->mapToGlobal(QPoint(0, 0)) - area.topLeft(), w->grab().toImage());
    return image;
  }

  static void Save(const QImage& image, const char* name) {
    // A failed assertion here returns only from Save; the calling test runs on.
    ASSERT_FALSE(image.isNull());
    const QByteArray dir = qgetenv("QX_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/" + name));
  }
};

TEST_F(ChooserPictures, PaletteUnderTheColourRow) {
  CustomColorList() = {"#FF8000", "teal"};
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  TInspectorRow* row = RowOf(text, "tint");
  ASSERT_NE(row, nullptr);
  grid->SetFocusedNode(row->Node());
  // The row is scrolled into view before its rectangle is measured, or the corner below would
  // belong to an old scroll position.
  grid->MakeNodeVisible(row->Node());
  QApplication::processEvents();
  const QRect cell = grid->visualRect(grid->IndexOf(row->Node()));
  // QRect::bottom() is the last row inside the cell, so one more is the first row below it: a cell
  // at 40 with height 20 has bottom 59 and gives 60. The x is the viewport's left edge, not the
  // cell's.
  const QPoint corner = grid->viewport()->mapToGlobal(QPoint(0, cell.bottom() + 1));
  TColorPaletteForm* palette = ColorPaletteForm();
  palette->SetAutoVisible(true);
  palette->SetSelectedColor(TextToColorOrNone("blue"));
  QImage picture;
  QPoint at;
  // This must be set up before ShowModalAt, which returns only after the Escape sent here; by then
  // picture and at are filled.
  WhenModal([&](QWidget* w) {
    at = w->frameGeometry().topLeft();
    picture = Compose(QRect(0, 0, 760, 760), {window.get(), w});
    QTest::keyClick(w, Qt::Key_Escape);
  });
  palette->ShowModalAt(corner.x(), corner.y());
  EXPECT_EQ(at, corner);
  Save(picture, "palette-under-colour-row.png");
}

TEST_F(ChooserPictures, ColourEditorOnAMidSaturationBlue) {
  TColorEditorForm* editor = ColorEditorForm();
  editor->SetColor(HSVPercentToColor(215, 50, 80));
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  // The saturation survives the trip through a colour: by the HSV formula 80 percent value gives a
  // largest channel of 204, 50 percent saturation a smallest of 102, and their ratio gives 50
  // back.
  EXPECT_EQ(editor->SaturationSpinEdit()->value(), 50);
  Save(editor->grab().toImage(), "colour-editor.png");
  editor->done(mrCancel);
}

TEST_F(ChooserPictures, FontEditorWithAFamilyOfThree) {
  TFontEditorForm* editor = FontEditorForm();
  editor->BeginValueUpdate();
  editor->SetFontFamily("DejaVu Serif;DejaVu Sans;Verdana");
  editor->SetFontSize(24);
  editor->SetFontStyle(3);
  editor->SetDecoration(1);
  editor->SetFontColor(TextToColorOrNone("darkred"));
  editor->EndValueUpdate();
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  editor->SelectedFontsTreeList()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(editor->SelectedFontsTreeList()->topLevelItemCount(), 3);
  Save(editor->grab().toImage(), "font-editor.png");
  editor->done(mrCancel);
}

TEST_F(ChooserPictures, ThemeChooserAfterPreview) {
  QDir().mkpath(user.Native("lib/thm/blue"));
  QDir().mkpath(user.Native("lib/thm/Green"));
  ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
  SetPathOrganizer(nullptr);
  binding->InspectNode(page);
  TThemeForm* chooser = ThemeForm();
  chooser->SetPage(page);
  // The chooser overlaps the inspector's right edge by about 150 pixels, so both fit in the
  // composed picture.
  chooser->move(window->geometry().right() - 150, 160);
  QImage picture;
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TThemeForm*>(w);
    form->ThemeTreeList()->setCurrentItem(form->ThemeTreeList()->topLevelItem(1));
    form->Preview();
    // Pending repaints run first, so the picture shows the page after the preview.
    QApplication::processEvents();
    picture = Compose(QRect(0, 0, 700, 620), {window.get(), w});
    form->done(mrCancel);
  });
  chooser->ShowModal();
  EXPECT_EQ(page->GetTheme(), "") << "Cancel puts the page's own theme back";
  Save(picture, "theme-chooser-after-preview.png");
}

}  // namespace
}  // namespace qx::test
