// Pictures of the open dialogs to look at: the open dialog on the "Project
// and Library" places inside a project sub-folder in the details view, the
// picture chooser previewing a PNG, and the full-size preview window. With
// QX_SHOTS_DIR set they are saved there as PNG files; without it they are
// only drawn and checked.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QTreeView>

#include "foundation/qtstring.h"
#include "inspector/dialogs/opendialogs.h"
#include "inspector/tests/opendialogfixture.h"

namespace qx::test {
namespace {

// Adds files and a painted PNG to the fixture's tree, then grabs the dialogs while they are modal.
// Each test sets up its dialog, waits in the modal handler for the list to fill, copies the window
// into a local image and lets the dialog close. Comparing and saving come after the modal call has
// returned.
class OpenDialogPictures : public DialogTreeTest<TOpenDialogForm> {
public:
  void SetUp() override {
    DialogTreeTest::SetUp();
    for (const char* rel : {"P/site1/header.html", "P/site1/menu.js", "P/site1/checkout.qxpa", "P/site1/notes.txt"})
      Write(rel, QByteArray(200 + static_cast<int>(std::string(rel).size()) * 37, 'x'));
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(210, 230, 250));
    // A new QImage has undefined pixels; this fill covers them all.
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(250, 200, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(240, 60), 30, 30);
    p.setBrush(QColor(60, 140, 60));
    p.drawRect(0, 150, 320, 50);
    // The painter has to let go of the image before it is saved.
    p.end();
    ASSERT_TRUE(image.save(user.Native("P/site1/images/banner.png")));
  }

  // A failed ASSERT leaves only this function, so the calling test goes on to its next picture.
  static void Save(const QImage& image, const char* name) {
    ASSERT_FALSE(image.isNull());
    const QByteArray dir = qgetenv("QX_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/" + name));
  }
};

TEST_F(OpenDialogPictures, OpenDialogInAProjectFolderInDetails) {
  TOpenDialogForm* d = Dialog();
  d->SetFilter("All files (*.*)|*.*|JScript files (*.js)|*.js");
  // Replaces the group of kind 8 that Dialog() selected.
  d->SelectGroupByKind(7);
  d->NavigateTo(S("P/site1"));
  d->SetViewStyle(TFileListStyle::Details);
  d->SetFileName(S("P/site1/menu.js"));
  QImage picture;
  std::string lookin;
  Run([&](TOpenDialogForm* form) {
    // Eight entries are the folders images and sub, a.txt and logo.js from the fixture, and the
    // four files written above.
    Pump([form] { return form->FileList()->ItemCount() >= 8; });
    QApplication::processEvents();
    lookin = form->LookinText();
    picture = form->grab().toImage();
  });
  EXPECT_EQ(lookin, "Root folder/site1");
  Save(picture, "open-dialog-details.png");
}

TEST_F(OpenDialogPictures, PictureChooserPreviewingAPng) {
  TOpenPictureDialogForm chooser;
  chooser.SetSiteFolder("site1");
  chooser.SelectGroupByKind(8);
  chooser.SetFilter("PNG Graphics (*.png)|*.png|All (*.*)|*.*");
  QImage picture, window;
  std::string caption;
  WhenModal([&](QWidget*) {
    Pump([&chooser] { return chooser.FileList()->ItemCount() >= 1; });
    chooser.SetFileName(S("P/site1/images/banner.png"));
    // The picture may arrive after SetFileName returns, so events are pumped until it is loaded.
    Pump([&chooser] { return chooser.PictureLoaded(); });
    QApplication::processEvents();
    caption = FromQString(chooser.PictureCaption()->text());
    picture = chooser.grab().toImage();
    // Must be set up before ShowPreview, which runs the preview that this handler grabs and
    // closes.
    WhenModal([&](QWidget* w) {
      QApplication::processEvents();
      window = w->grab().toImage();
      static_cast<QDialog*>(w)->reject();
    });
    chooser.ShowPreview();
    chooser.reject();
  });
  chooser.Execute();
  EXPECT_EQ(caption, "Picture: (320x200)");
  // The window is 8 pixels larger than the 320x200 picture in both directions.
  EXPECT_EQ(window.size(), QSize(328, 208));
  Save(picture, "picture-chooser.png");
  Save(window, "picture-preview.png");
}

}  // namespace
}  // namespace qx::test
