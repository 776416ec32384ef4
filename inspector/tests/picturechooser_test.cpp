// The picture chooser on the throw-away tree: where its places open, where
// it may go, the preview pane and its queue, and the full-size preview.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "inspector/dialogs/opendialogs.h"
#include "inspector/dialogs/placesbar.h"
#include "inspector/dialogs/rootedfilelist.h"
#include "inspector/tests/opendialogfixture.h"
#include "uikit/ambrelbmpbutton.h"

namespace qx::test {
namespace {

// Two frames of 4 x 3, red then blue.
const unsigned char kAnimatedGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x03, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00,
    0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x03,
    0x00, 0x00, 0x02, 0x03, 0x84, 0x8f, 0x56, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x03, 0x00, 0x00, 0x02, 0x03, 0x8c, 0x8f, 0x56, 0x00, 0x3b};

// Drives TOpenPictureDialogForm over image files of known sizes and reads back its folder, its
// preview and the file it returns. Selecting a file only queues a preview, so Choose selects and
// then lets Settle deliver the queued call. Tests that work with exact pixels pin the pane with
// FixPane first. Some tests use Dialog() directly; those about accepting a file pass their steps
// to Run, which reports whether the dialog was accepted.
class PictureChooserTest : public DialogTreeTest<TOpenPictureDialogForm> {
public:
  void SetUp() override {
    DialogTreeTest::SetUp();
    // The sizes matter: wide.png and mid.png exceed the 142 x 157 pane, small.png fits in it, and
    // dot.png is the smallest picture there can be.
    Picture("P/site1/images/wide.png", 1000, 500, Qt::darkGreen);
    Picture("P/site1/images/small.png", 40, 30, Qt::red);
    Picture("P/site1/images/mid.png", 300, 200, Qt::blue);
    Picture("P/site1/images/dot.png", 1, 1, Qt::black);
    Picture("src/outside.png", 20, 20, Qt::yellow);
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    Write("P/site1/images/anim.gif", QByteArray(reinterpret_cast<const char*>(kAnimatedGif), sizeof kAnimatedGif));
    // Starts with the PNG signature but has no image data after it, so neither the extension nor
    // the first bytes give it away; decoding has to fail.
    Write("P/site1/images/bad.png", "\x89PNG\r\n\x1a\n this is no picture");
    Write("P/site1/images/note.txt", "words");
  }
  void Picture(const char* rel, int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    // A single opaque colour saved as PNG comes back exactly, which lets the tests compare pixels
    // for equality.
    image.fill(color);
    ASSERT_TRUE(image.save(user.Native(rel)));
  }
  // Selects the item as a click would and lets the queued preview run.
  void Choose(const char* rel) {
    ASSERT_TRUE(Dialog()->FileList()->SelectPath(S(rel))) << rel;
    Settle();
  }
  // Delivers just the queued calls posted to the dialog, without running timers or waiting, so the
  // number of previews stays predictable.
  void Settle() { QCoreApplication::sendPostedEvents(Dialog(), QEvent::MetaCall); }
  // The pane of the tests: 142 x 157.
  void FixPane() {
    // Fixing minimum and maximum keeps a layout pass from changing the pane; the sizes worked out
    // in the tests hold for 142 x 157 only.
    Dialog()->PreviewImage()->setFixedSize(142, 157);
    Dialog()->PreviewImage()->resize(142, 157);
    ASSERT_EQ(Dialog()->PreviewImage()->size(), QSize(142, 157));
  }
  std::string Caption() { return FromQString(Dialog()->PictureCaption()->text()); }
};

TEST_F(PictureChooserTest, APlaceWithImagesOpensThereTheFirstTime) {
  TOpenPictureDialogForm* d = Dialog();
  // The root is reported with a trailing backslash, the current folder without one.
  EXPECT_EQ(d->RootFolder(), S("P/site1") + "\\");
  EXPECT_EQ(d->CurrentFolder(), S("P/site1/images"));
  // "Look in" names the folder natively, inside the project as anywhere else.
  EXPECT_EQ(d->LookinText(), user.Native("P/site1/images").toStdString());
  // The same place again keeps the folder.
  d->NavigateTo(S("P/site1/sub"));
  d->SelectGroupByKind(8);
  EXPECT_EQ(d->CurrentFolder(), S("P/site1/sub"));
  // A library without images opens at its root.
  d->SelectSideBarItem(1);
  EXPECT_EQ(d->CurrentFolder(), S("lib"));
  EXPECT_EQ(d->LookinText(), user.Native("lib").toStdString());
  // Another site moves the list at once while the Site place is chosen.
  d->SelectSideBarItem(0);
  // Coming back from another place opens images again, not the sub folder that was left.
  EXPECT_EQ(d->CurrentFolder(), S("P/site1/images"));
  d->SetSiteFolder("site10");
  EXPECT_EQ(d->RootFolder(), S("P/site10") + "\\");
  EXPECT_EQ(d->CurrentFolder(), S("P/site10"));
  // Kind 10 is "All buttons" here.
  d->SelectGroupByKind(10);
  EXPECT_EQ(d->SideBar()->count(), 4);
  EXPECT_EQ(d->SideBar()->SelectedWord(), "prjs");
}

TEST_F(PictureChooserTest, AnyFolderOpensButOnlyProjectAndLibraryFoldersChange) {
  TOpenPictureDialogForm* d = Dialog();
  d->NavigateTo(S("src"));
  EXPECT_EQ(d->CurrentFolder(), S("src"));
  EXPECT_EQ(d->LookinText(), ToDisplayPath(S("src")));
  // isHidden() reads the button's own flag, so the answer does not depend on the dialog being on
  // screen.
  EXPECT_FALSE(d->BringFileButton()->isHidden());
  d->UpOneLevel();
  // Outside the project and the library, going up leaves the folder as it is and creating a folder
  // gives an empty path.
  EXPECT_EQ(d->CurrentFolder(), S("src"));
  EXPECT_EQ(d->CreateNewFolder(), "");

  // Below the library's cpn folder both work.
  d->SelectSideBarItem(1);
  d->NavigateTo(S("lib/cpn/buttons"));
  d->UpOneLevel();
  EXPECT_EQ(d->CurrentFolder(), S("lib/cpn"));
  EXPECT_EQ(d->CreateNewFolder(), S("lib/cpn/New Folder"));
  // At the library's own folder neither.
  d->NavigateTo(S("lib"));
  EXPECT_EQ(d->CreateNewFolder(), "");
  // lib/tpl lies directly below the library's folder, so going up would reach lib itself and is
  // refused, whereas lib/cpn/buttons could still go up to lib/cpn.
  d->NavigateTo(S("lib/tpl"));
  d->UpOneLevel();
  EXPECT_EQ(d->CurrentFolder(), S("lib/tpl"));

  // Inside the project, up to the root and no further.
  d->SelectSideBarItem(0);
  d->NavigateTo(S("P/site1/sub"));
  d->UpOneLevel();
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));
  d->UpOneLevel();
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));
}

// FitPictureSize is static, so no dialog or file tree is needed.
TEST(PictureFit, ScalesBigPicturesBySmallerRatio) {
  struct Case {
    QSize picture, pane, shown;
  };
  // For 1000 x 500 the ratios are 0.142 and 0.314; the smaller gives 142 x 71. For 100 x 400 the
  // height decides: 157 / 400 gives a width of 39.25, so 39. The two flat pictures pin the
  // rounding of halves to the even number: 5 * 0.5 = 2.5 becomes 2, 7 * 0.5 = 3.5 becomes 4. A
  // picture that fits keeps its size, even with a width of zero.
  const Case cases[] = {
      {{1000, 500}, {142, 157}, {142, 71}}, {{40, 30}, {142, 157}, {40, 30}},    {{142, 157}, {142, 157}, {142, 157}},
      {{300, 300}, {142, 157}, {142, 142}}, {{100, 400}, {142, 157}, {39, 157}}, {{284, 5}, {142, 157}, {142, 2}},
      {{284, 7}, {142, 157}, {142, 4}},     {{0, 50}, {142, 157}, {0, 50}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TOpenPictureDialogForm::FitPictureSize(c.picture, c.pane), c.shown)
        << c.picture.width() << "x" << c.picture.height();
}

TEST_F(PictureChooserTest, ThePreviewFitsBigPicturesAndCentresSmallOnes) {
  FixPane();
  Choose("P/site1/images/wide.png");
  EXPECT_TRUE(Dialog()->PictureLoaded());
  EXPECT_EQ(Dialog()->PreviewBitmap().size(), QSize(142, 71));
  // The caption gives the size of the file's picture, not the scaled 142 x 71.
  EXPECT_EQ(Caption(), "Picture: (1000x500)");
  EXPECT_TRUE(Dialog()->PreviewButton()->isEnabled());

  Choose("P/site1/images/small.png");
  EXPECT_EQ(Dialog()->PreviewBitmap().size(), QSize(40, 30));
  EXPECT_EQ(Caption(), "Picture: (40x30)");
  const QImage pane = Dialog()->PreviewImage()->grab().toImage();
  // The pixel positions below need one image pixel per widget unit, so the size of the grab is
  // checked first.
  ASSERT_EQ(pane.size(), QSize(142, 157));
  // Centred: (142 - 40) / 2 = 51, (157 - 30) / 2 = 63.
  EXPECT_EQ(QColor(pane.pixel(51, 63)), QColor(Qt::red));
  EXPECT_EQ(QColor(pane.pixel(90, 92)), QColor(Qt::red));
  EXPECT_NE(QColor(pane.pixel(50, 63)), QColor(Qt::red));
  EXPECT_NE(QColor(pane.pixel(91, 63)), QColor(Qt::red));
  EXPECT_NE(QColor(pane.pixel(51, 62)), QColor(Qt::red));
  EXPECT_NE(QColor(pane.pixel(51, 93)), QColor(Qt::red));
}

TEST_F(PictureChooserTest, WhatIsNoPictureClearsThePreview) {
  FixPane();
  for (const char* other : {"P/site1/images/note.txt", "P/site1/images/bad.png"}) {
    // A good picture is loaded in each round, so the empty preview afterwards is the work of the
    // second file and not the starting state.
    Choose("P/site1/images/wide.png");
    ASSERT_TRUE(Dialog()->PictureLoaded());
    Choose(other);
    EXPECT_FALSE(Dialog()->PictureLoaded()) << other;
    EXPECT_TRUE(Dialog()->PreviewBitmap().isNull()) << other;
    EXPECT_EQ(Caption(), "Picture:") << other;
    EXPECT_FALSE(Dialog()->PreviewButton()->isEnabled()) << other;
  }
  // Another folder clears it too.
  Choose("P/site1/images/wide.png");
  Dialog()->NavigateTo(S("P/site1/sub"));
  // No Settle() here: the button goes off as part of the folder change.
  EXPECT_FALSE(Dialog()->PreviewButton()->isEnabled());
}

TEST_F(PictureChooserTest, AnAnimatedGifIsPreviewedStill) {
  QImageReader reader(user.Native("P/site1/images/anim.gif"));
  // Makes sure that the file really counts as animated; with a single frame the checks below would
  // prove nothing.
  ASSERT_EQ(reader.imageCount(), 2);
  ASSERT_TRUE(reader.supportsAnimation());
  Choose("P/site1/images/anim.gif");
  ASSERT_TRUE(Dialog()->PictureLoaded());
  EXPECT_EQ(Caption(), "Picture: (4x3)");
  const int loads = Dialog()->PreviewLoads();
  // The condition is never true, so this merely runs events for a while and gives an animation the
  // chance to move on.
  Pump([] { return false; }, 300);
  EXPECT_EQ(QColor(Dialog()->PreviewBitmap().pixel(1, 1)), QColor(Qt::red));
  EXPECT_EQ(Dialog()->PreviewLoads(), loads);
}

TEST_F(PictureChooserTest, FastSelectionChangesPreviewOnlyTheLast) {
  FixPane();
  const int before = Dialog()->PreviewLoads();
  // No events run between these selections, so one preview is left for Settle() to deliver: the
  // last, small.png.
  for (const char* rel : {"P/site1/images/wide.png", "P/site1/images/anim.gif", "P/site1/images/note.txt",
                          "P/site1/images/mid.png", "P/site1/images/small.png"})
    ASSERT_TRUE(Dialog()->FileList()->SelectPath(S(rel)));
  Settle();
  EXPECT_EQ(Dialog()->PreviewLoads(), before + 1);
  EXPECT_EQ(Caption(), "Picture: (40x30)");

  // A request that comes while a picture loads waits for it and runs after.
  Dialog()->RequestPreview(S("P/site1/images/mid.png"));
  Dialog()->UpdatePreview(S("P/site1/images/wide.png"));
  // One load from above, then wide.png, then the waiting mid.png make three. There is no Settle()
  // in between, so the waiting request has run by the time UpdatePreview returns, and the caption
  // is that of mid.png.
  EXPECT_EQ(Dialog()->PreviewLoads(), before + 3);
  EXPECT_EQ(Caption(), "Picture: (300x200)");
}

TEST_F(PictureChooserTest, PreviewShowsThePictureAtItsSize) {
  struct Case {
    const char* file;
    QSize image;
  };
  // The 1 x 1 picture is expected in a 2 x 2 view, unlike mid.png, which keeps its size.
  for (const Case& c : {Case{"P/site1/images/mid.png", {300, 200}}, Case{"P/site1/images/dot.png", {2, 2}}}) {
    Choose(c.file);
    ASSERT_TRUE(Dialog()->PictureLoaded()) << c.file;
    QSize shown, window;
    std::string title, loaded;
    // Has to be set up before the click, which does not return until the modal window closes. The
    // values are copied out because the form drops its picture on closing.
    WhenModal([&](QWidget* w) {
      auto* preview = dynamic_cast<TPicturePreviewForm*>(w);
      ASSERT_NE(preview, nullptr);
      Pump([preview, &c] { return preview->PreviewImage()->size() == c.image; }, 1000);
      shown = preview->PreviewImage()->size();
      window = preview->size();
      title = FromQString(preview->windowTitle());
      loaded = preview->LoadedFile();
      preview->reject();
    });
    QTest::mouseClick(Dialog()->PreviewButton(), Qt::LeftButton);
    EXPECT_EQ(shown, c.image) << c.file;
    // The window is 8 larger each way: 308 x 208 for mid.png and 10 x 10 for dot.png.
    EXPECT_EQ(window, c.image + QSize(8, 8)) << c.file;
    EXPECT_EQ(title, "Preview");
    EXPECT_EQ(loaded, S(c.file));
    // Closing lets the picture go.
    EXPECT_FALSE(Dialog()->PreviewForm()->HasPicture());
  }
  // Without a picture the window is 100 x 100.
  Dialog()->PreviewForm()->LoadPicture(S("P/site1/images/note.txt"));
  EXPECT_EQ(Dialog()->PreviewForm()->size(), QSize(100, 100));
  EXPECT_EQ(Dialog()->PreviewForm()->LoadedFile(), "");
}

TEST_F(PictureChooserTest, AFileOutsideThePlacesCanBeChosen) {
  const bool ok = Run([this](TOpenPictureDialogForm* d) {
    d->NavigateTo(S("src"));
    // An ASSERT in this lambda leaves only the lambda; the checks after Run still take place.
    ASSERT_TRUE(d->FileList()->SelectPath(S("src/outside.png")));
    QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Dialog()->FileName(), S("src/outside.png"));
}

TEST_F(PictureChooserTest, DoubleClickTakesAFileAndOKWantsOne) {
  bool ok = Run([this](TOpenPictureDialogForm* d) {
    // Activating a folder enters it and keeps the dialog open; activating a file, as in the second
    // run, accepts it.
    d->ActivateItem(S("P/site1/sub"));
    EXPECT_EQ(d->CurrentFolder(), S("P/site1/sub"));
    d->FileNameEdit()->clear();
    // The bare name is resolved against the current folder, so the message below names
    // P/site1/sub/gone.png.
    QTest::keyClicks(d->FileNameEdit(), "gone.png");
    QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
    // A missing file brings the message but does not close the dialog.
    EXPECT_TRUE(d->isVisible());
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Open: File \"" + ToDisplayPath(S("P/site1/sub/gone.png")) +
                                                 "\" not found.\rPlease make sure that file name is correct."});
  ok = Run([this](TOpenPictureDialogForm* d) {
    d->NavigateTo(S("P/site1/images"));
    ASSERT_TRUE(d->FileList()->SelectPath(S("P/site1/images/small.png")));
    d->ActivateItem(S("P/site1/images/small.png"));
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Dialog()->FileName(), S("P/site1/images/small.png"));
}

// A real mouse click on an item, in every view of the list: the name fills,
// the preview shows and Open takes the file.
TEST_F(PictureChooserTest, ASingleClickInEveryViewTakesThePicture) {
  // The four styles are the first four actions of the view menu.
  for (int style = 0; style < 4; ++style) {
    bool loaded = false;
    std::string name;
    const bool ok = Run([&](TOpenPictureDialogForm* d) {
      d->NavigateTo(S("P/site1/images"));
      d->ViewMenu()->actions()[style]->trigger();
      QAbstractItemView* view = d->FileList()->ActiveView();
      const QModelIndex index = d->FileList()->Model()->index(user.Native("P/site1/images/mid.png"));
      // QFileSystemModel reads folders in the background, so the item may have no rectangle yet;
      // clicking before it has one would miss.
      ASSERT_TRUE(Pump([&] { return index.isValid() && view->visualRect(index).isValid(); })) << style;
      // Item views take mouse events on their viewport, and visualRect() is in its coordinates.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
      loaded = Pump([&] { return d->PictureLoaded(); });
      name = FromQString(d->FileNameEdit()->text());
      QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(ok) << style;
    EXPECT_TRUE(loaded) << style;
    EXPECT_EQ(name, "mid.png") << style;
    EXPECT_EQ(Caption(), "Picture: (300x200)") << style;
    EXPECT_EQ(Dialog()->FileName(), S("P/site1/images/mid.png")) << style;
    // The next style starts with a new dialog. This comes last because Caption() and FileName()
    // above still read the old one.
    dialog.reset();
  }
}

}  // namespace
}  // namespace qx::test
