#include "inspector/imagemapeditor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/registerdialogs.h"
#include "inspector/linkeditor.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "inspector/tests/inspectfixture.h"
#include "inspector/valuedialogs.h"
#include "model/property.h"
#include "pagemodel/history.h"

namespace qx {
namespace {

using test::WhenModal;

const std::string kDataDir = QX_TEST_DATA "/imgmap/";

std::string Picture() {
  return FromNativePath(kDataDir + "picture.png");
}

std::string ReadFile(const std::string& path) {
  QFile f(ToQString(path));
  if (!f.open(QIODevice::ReadOnly)) return "<missing " + path + ">";
  return f.readAll().toStdString();
}

std::string Area(const std::string& shape, const std::string& coords, const std::string& href = "") {
  std::string out = "  <imgmap>\r\n";
  if (!href.empty()) out += "      <href>\r\n" + href + "      </href>\r\n";
  if (!shape.empty()) out += "      <shape type=\"" + shape + "\">" + coords + "</shape>\r\n";
  return out + "  </imgmap>";
}

class ImageMapEditorTest : public ::testing::Test {
public:
  void SetUp() override {
    old_ = SetUIServices(std::make_unique<RecordingUIServices>());
    form = std::make_unique<TImageMapEditorForm>();
    // The calling order of the callers.
    form->SetReadOnly(false);
    form->setWindowTitle("Image map editor");
    form->SetPicture(Picture());
    form->SetImageHeight(200);
    form->SetImageWidth(300);
  }
  void TearDown() override {
    form.reset();
    SetUIServices(std::move(old_));
  }
  RecordingUIServices& Ui() { return static_cast<RecordingUIServices&>(GetUIServices()); }
  TVantorMapper& M() { return *form->ImageMapper(); }
  QPoint P(int line, int i) { return {M().Lines()[line]->Points()[i]->X(), M().Lines()[line]->Points()[i]->Y()}; }
  void Select(int line) {
    M().SetCurrentLine(line);
    M().Lines()[line]->SetShowPoints(true);
  }
  void EditRow(TInspectorRow* row, const char* text) {
    row->SetText(text);
    form->Inspector()->OnEdited(row);
  }
  // Runs the window and answers it with Action once it shows.
  int Run(std::function<void()> action) {
    WhenModal([action](QWidget*) { action(); });
    return form->exec();
  }

  std::unique_ptr<TImageMapEditorForm> form;

private:
  std::unique_ptr<UIServices> old_;
};

TEST_F(ImageMapEditorTest, ThePictureIsShownAtTheElementsSize) {
  EXPECT_EQ(M().ClientWidth(), 300);
  EXPECT_EQ(M().ClientHeight(), 200);
  EXPECT_EQ(M().width(), 306);
  EXPECT_FALSE(M().Picture().isNull());
  EXPECT_EQ(form->WidthRow()->Text(), "300");
  EXPECT_EQ(form->HeightRow()->Text(), "200");
}

struct RoundTrip {
  const char* name;
  std::string stored;
  std::function<void(ImageMapEditorTest&)> check;
};

class ImageMapValueTest : public ImageMapEditorTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ImageMapValueTest, RoundTrip) {
  form->LoadImgMapValue(GetParam().stored);
  EXPECT_FALSE(M().Modified());
  GetParam().check(*this);
}

const RoundTrip kRoundTrips[] = {
    {"UnchangedRectangleTurnsOkIntoCancel", Area("rect", "10,10,50,40"),
     [](ImageMapEditorTest& t) {
       ASSERT_EQ(t.M().Lines().Count(), 1);
       EXPECT_EQ(t.Run([&t] { t.form->SaveCloseAction()->trigger(); }), QDialog::Rejected);
       EXPECT_EQ(t.form->BuildImgMapValue(), Area("rect", "10,10,50,40"));
       EXPECT_TRUE(t.Ui().Calls.empty());
     }},
    {"CircleByCentreAndSide", Area("circle", "100,100,40"),
     [](ImageMapEditorTest& t) {
       ASSERT_EQ(t.M().Lines().Count(), 1);
       EXPECT_EQ(t.P(0, 0), QPoint(80, 80));
       EXPECT_EQ(t.M().Lines()[0]->Radius(), 40);
       EXPECT_EQ(t.form->BuildImgMapValue(), Area("circle", "100,100,40"));
     }},
    {"BracketedCoordinates", Area("rect", "(10,20,30,40)"),
     [](ImageMapEditorTest& t) {
       ASSERT_EQ(t.M().Lines().Count(), 1);
       EXPECT_EQ(t.P(0, 0), QPoint(10, 20));
       EXPECT_EQ(t.P(0, 1), QPoint(30, 40));
       EXPECT_EQ(t.form->BuildImgMapValue(), Area("rect", "10,20,30,40"));
     }},
    {"PolygonReducedToTwoPointsDisappears", Area("poly", "20,20,120,20,70,90"),
     [](ImageMapEditorTest& t) {
       ASSERT_EQ(t.M().Lines()[0]->Points().Count(), 3);
       t.Select(0);
       t.form->SetPopupPos(QPoint(120, 20));
       t.form->DeletePoint();
       EXPECT_EQ(t.M().Lines().Count(), 0);
       EXPECT_EQ(t.form->BuildImgMapValue(), "");
     }},
    {"DefaultTargetWritesNoneNewWindowBlank",
     Area("rect", "10,10,50,40", "          <value>\\Shop</value>\r\n          <target>_top</target>\r\n"),
     [](ImageMapEditorTest& t) {
       t.Select(0);
       EXPECT_EQ(t.form->TargetRow()->Text(), "Whole Page");
       t.EditRow(t.form->TargetRow(), "Default");
       EXPECT_EQ(t.form->BuildImgMapValue(), Area("rect", "10,10,50,40", "          <value>\\Shop</value>\r\n"));
       t.EditRow(t.form->TargetRow(), "New Window");
       EXPECT_EQ(
           t.form->BuildImgMapValue(),
           Area("rect", "10,10,50,40", "          <value>\\Shop</value>\r\n          <target>_blank</target>\r\n"));
       EXPECT_TRUE(t.M().Modified());
     }},
    {"UnknownShapeWithALinkIsNotWrittenBack",
     Area("ellipse", "10,10,50,40", "          <value>\\Shop</value>\r\n") + "\r\n" + Area("rect", "1,2,3,4"),
     [](ImageMapEditorTest& t) {
       EXPECT_EQ(t.M().Lines().Count(), 2);
       EXPECT_EQ(t.form->BuildImgMapValue(), Area("rect", "1,2,3,4"));
     }},
    {"OlderSemicolonForm", "(\\Shop\\Page,,_blank),circle,(120,80,40);(,,),rect,(10,10,50,40)",
     [](ImageMapEditorTest& t) {
       ASSERT_EQ(t.M().Lines().Count(), 2);
       EXPECT_EQ(t.form->BuildImgMapValue(),
                 ReadFile(kDataDir + "circle.golden") + "\r\n" + Area("rect", "10,10,50,40"));
     }},
    {"EscapedTextsAndWideCharacters",
     Area("poly", "1,2,3,4,5,6", "          <value>a&amp;b \xc3\xa9\xe2\x82\xac</value>\r\n"),
     [](ImageMapEditorTest& t) {
       EXPECT_EQ(t.M().Lines()[0]->URL().Location(), "a&b \xc3\xa9\xe2\x82\xac");
       EXPECT_EQ(t.form->BuildImgMapValue(),
                 Area("poly", "1,2,3,4,5,6", "          <value>a&amp;b \xc3\xa9&#8364;</value>\r\n"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Values, ImageMapValueTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageMapEditorTest, OneLinkedCircleMatchesTheGoldenFile) {
  TEMapLine* l = M().Lines().AddLine(TEMapType::mtCircle);
  l->Points().AddPoint(100, 60);
  l->SetRadius(40);
  l->URL().SetLocation("\\Shop\\Page");
  l->URL().SetTarget("_blank");
  EXPECT_EQ(form->BuildImgMapValue(), ReadFile(kDataDir + "circle.golden"));
}

TEST_F(ImageMapEditorTest, ClosingAChangedMapAsks) {
  form->LoadImgMapValue(Area("rect", "10,10,50,40"));
  M().Lines()[0]->Points()[0]->SetX(12);
  // Cancel keeps the editor open; No closes it without writing.
  Ui().Answers = {mrCancel, mrNo};
  bool stayedOpen = false;
  const int result = Run([&] {
    form->close();
    stayedOpen = form->isVisible();
    form->close();
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(result, QDialog::Rejected);
  ASSERT_EQ(Ui().Calls.size(), 2u);
  EXPECT_EQ(Ui().Calls[0].caption, "Confirmation");
  EXPECT_EQ(Ui().Calls[0].message, "Image-map has been modified.\r\rDo you want to save the changes?");
  // Yes closes as OK.
  Ui().Answers = {mrYes};
  EXPECT_EQ(Run([&] { form->CloseAction()->trigger(); }), QDialog::Accepted);
}

TEST_F(ImageMapEditorTest, ToolsDrawOneAreaEachAndTheButtonsFollow) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_TRUE(form->SelectAction()->isChecked());
  form->CircleAction()->trigger();
  EXPECT_EQ(M().DrawingType(), TEMapType::mtCircle);
  EXPECT_FALSE(form->SelectAction()->isChecked());
  const QPoint o(3, 3);  // the border
  QTest::mousePress(&M(), Qt::LeftButton, {}, o + QPoint(50, 50));
  QTest::mouseMove(&M(), o + QPoint(90, 90));
  QTest::mouseRelease(&M(), Qt::LeftButton, {}, o + QPoint(90, 90));
  EXPECT_EQ(M().Lines().Count(), 1);
  EXPECT_EQ(M().DrawingType(), TEMapType::mtNone);
  EXPECT_TRUE(form->SelectAction()->isChecked());
  EXPECT_FALSE(form->CircleAction()->isChecked());
  // The new area is selected and the label tells its place.
  EXPECT_EQ(form->InfoLabel()->text(), "Type: Circle\nCoords: 50, 50\nRadius: 40");
  EXPECT_FALSE(form->ValueRow()->ReadOnly());
  EditRow(form->ValueRow(), "\\Shop");
  EXPECT_EQ(M().Lines()[0]->URL().Location(), "\\Shop");
  form->DeleteAction()->trigger();
  EXPECT_EQ(M().Lines().Count(), 0);
  EXPECT_TRUE(form->ValueRow()->ReadOnly());
  EXPECT_EQ(form->InfoLabel()->text(), "");
  form->hide();
}

TEST_F(ImageMapEditorTest, EscapeCancelsADrawingAndKeepsTheWindow) {
  bool visible = false;
  int count = -1;
  const int result = Run([&] {
    form->CircleAction()->trigger();
    const QPoint o(3, 3);
    QTest::mousePress(&M(), Qt::LeftButton, {}, o + QPoint(50, 50));
    QTest::mouseMove(&M(), o + QPoint(90, 90));
    QTest::keyClick(&M(), Qt::Key_Escape);
    visible = form->isVisible();
    count = M().Lines().Count();
    QTest::mouseRelease(&M(), Qt::LeftButton, {}, o + QPoint(90, 90));
    // Without a drawing, Escape closes the window; the cancelled circle
    // still counts as a change, so it asks.
    Ui().Answers = {mrNo};
    QTest::keyClick(&M(), Qt::Key_Escape);
  });
  EXPECT_TRUE(visible);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(Ui().Calls.size(), 1u);
  EXPECT_EQ(M().DrawingType(), TEMapType::mtNone);
}

TEST_F(ImageMapEditorTest, AddPointGoesIntoTheSegmentUnderIt) {
  form->LoadImgMapValue(Area("poly", "20,20,120,20,120,120"));
  Select(0);
  form->PopupOpened(QPoint(70, 21));
  EXPECT_TRUE(form->AddPointAction()->isEnabled());
  form->AddPoint();
  ASSERT_EQ(M().Lines()[0]->Points().Count(), 4);
  EXPECT_EQ(P(0, 1), QPoint(70, 21));
  // On the closing segment the point goes to the end.
  form->SetPopupPos(QPoint(70, 70));
  form->AddPoint();
  ASSERT_EQ(M().Lines()[0]->Points().Count(), 5);
  EXPECT_EQ(P(0, 4), QPoint(70, 70));
  // Outside the picture nothing happens.
  form->SetPopupPos(QPoint(400, 70));
  form->AddPoint();
  EXPECT_EQ(M().Lines()[0]->Points().Count(), 5);
  // Not for rectangles.
  form->LoadImgMapValue(Area("rect", "10,10,50,40"));
  Select(0);
  form->PopupOpened(QPoint(30, 10));
  EXPECT_FALSE(form->AddPointAction()->isEnabled());
  EXPECT_FALSE(form->DeletePointAction()->isEnabled());
}

TEST_F(ImageMapEditorTest, SitesShowByNumberAndCaption) {
  form->SetSiteList({"{this.site}=This site", "", "=", "Main=Main site", "Empty="});
  ASSERT_EQ(form->SiteRow()->Items.size(), 4);
  EXPECT_EQ(form->SiteRow()->Items[0], "1. This site");
  EXPECT_EQ(form->SiteRow()->Items[1], "3. ");
  EXPECT_EQ(form->SiteValueToDisplay("Main"), "4. Main site");
  EXPECT_EQ(form->SiteValueToDisplay("Empty"), "");
  EXPECT_EQ(form->DisplayToSiteValue("4. Main site"), "Main");
  EXPECT_EQ(form->DisplayToSiteValue("x"), "");
  EXPECT_EQ(TargetValueToCaption(" _blank "), "New Window");
  EXPECT_EQ(TargetCaptionToValue("new window"), "_blank");
  EXPECT_EQ(TargetCaptionToValue("frame2"), "frame2");
}

TEST_F(ImageMapEditorTest, ReadOnlyDisablesTheCommands) {
  form->SetReadOnly(true);
  for (QAction* a : {form->SaveCloseAction(), form->CircleAction(), form->DeleteAction(), form->AddPointAction()})
    EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(form->Inspector()->isEnabled());
  form->SetReadOnly(false);
  EXPECT_TRUE(form->SaveCloseAction()->isEnabled());
  EXPECT_TRUE(form->SelectAction()->isChecked());
}

// Saved as PNG files when QX_SHOTS_DIR is set; drawn and checked otherwise.
void SavePicture(QWidget* w, const char* name) {
  const QImage image = w->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QByteArray dir = qgetenv("QX_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(dir));
  EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/" + name));
}

TEST_F(ImageMapEditorTest, PictureOfTheEditorWithThreeAreas) {
  form->LoadImgMapValue(Area("circle", "90,80,80", "          <value>\\Shop</value>\r\n") + "\r\n" +
                        Area("rect", "170,40,260,110") + "\r\n" + Area("poly", "40,170,120,130,200,180"));
  form->resize(760, 360);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  Select(2);
  EXPECT_EQ(form->InfoLabel()->text(), "Type: Polygon\nCoords: (40, 170), (120, 130), (200, 180)");
  SavePicture(form.get(), "imagemapeditor.png");
  // A corner drag of the rectangle shows the grey rubber band.
  const QPoint o(3, 3);
  M().SetCurrentLine(-1);
  M().SetItemIndex(1);
  QTest::mousePress(&M(), Qt::LeftButton, {}, o + QPoint(261, 111));
  QTest::mouseMove(&M(), o + QPoint(285, 150));
  EXPECT_TRUE(M().RubberBandVisible());
  SavePicture(form.get(), "imagemapeditor-drag.png");
  QTest::mouseRelease(&M(), Qt::LeftButton, {}, o + QPoint(285, 150));
  EXPECT_EQ(P(1, 1), QPoint(284, 149));
  form->hide();
}

}  // namespace
}  // namespace qx

// The scenario of an image map, through the Property Editor on the fixture
// page's image with the registered editor and link editor.
namespace qx {
namespace {

class ImageMapScenarioTest : public test::InspectTest {};

TEST_F(ImageMapScenarioTest, DrawLinkSaveAndReopenThroughThePropertyEditor) {
  RegisterLinkAndListDialogs();
  struct Unregister {
    ~Unregister() {
      FreeValueDialogs();
      for (TValueDialogKind k : {TValueDialogKind::VisualURLEditor, TValueDialogKind::ParamsEditor,
                                 TValueDialogKind::EventQueueEditor, TValueDialogKind::ImageMapEditor})
        detail::RegisterValueDialogMaker(k, nullptr);
    }
  } unregister;
  TBaseElement* logo = E("Panel1/Logo");
  ASSERT_NE(logo, nullptr);
  QWidget window;
  window.resize(400, 700);
  auto* editor = new TPEditForm(&window);
  window.show();
  editor->show();
  TPropEdit* binding = editor->Binding();
  binding->InspectNode(logo);
  TProperty* map = logo->FindByPath("map");
  ASSERT_NE(map, nullptr);
  TInspectorRow* row = binding->FindPropertyRow(map);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->OnButtonClick);

  std::string linkSeen;
  WhenModal([&](QWidget* w) {
    auto* f = qobject_cast<TImageMapEditorForm*>(w);
    ASSERT_NE(f, nullptr);
    TVantorMapper* m = f->ImageMapper();
    EXPECT_EQ(m->ClientWidth(), 64);  // the element's size
    const QPoint o(m->BorderWidth(), m->BorderWidth());
    f->CircleAction()->trigger();
    QTest::mousePress(m, Qt::LeftButton, {}, o + QPoint(4, 4));
    QTest::mouseMove(m, o + QPoint(24, 24));
    QTest::mouseRelease(m, Qt::LeftButton, {}, o + QPoint(24, 24));
    f->RectangleAction()->trigger();
    QTest::mousePress(m, Qt::LeftButton, {}, o + QPoint(34, 34));
    QTest::mouseMove(m, o + QPoint(60, 60));
    QTest::mouseRelease(m, Qt::LeftButton, {}, o + QPoint(60, 60));
    ASSERT_EQ(m->Lines().Count(), 2);
    ASSERT_EQ(m->CurrentLine(), 1);
    WhenModal([&](QWidget* l) {
      auto* link = qobject_cast<TVisualURLEditorForm*>(l);
      ASSERT_NE(link, nullptr);
      EXPECT_TRUE(link->ClassEdit()->isHidden());
      EXPECT_TRUE(link->AccessKeyEdit()->isHidden());
      QTreeWidget* tree = link->PrjTreeList();
      QTreeWidgetItem* home = nullptr;
      for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "home") home = *it;
      ASSERT_NE(home, nullptr);
      tree->setCurrentItem(home);
      linkSeen = FromQString(link->LinkEdit()->text());
      link->TargetPickEdit()->setCurrentIndex(1);
      QTest::mouseClick(link->OKButton(), Qt::LeftButton);
    });
    f->ValueRow()->OnButtonClick(f->ValueRow());
    EXPECT_EQ(f->TargetRow()->Text(), "New Window");
    f->SaveCloseAction()->trigger();
  });
  row->OnButtonClick(row);
  const std::string stored = map->GetValue();
  EXPECT_FALSE(linkSeen.empty());
  EXPECT_NE(stored.find("<shape type=\"rect\">34,34,60,60</shape>"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<shape type=\"circle\">"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<target>_blank</target>"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<value>" + linkSeen + "</value>"), std::string::npos) << stored;

  // Reopened: the same two areas; an unchanged save leaves the value as it is.
  int areas = -1;
  WhenModal([&](QWidget* w) {
    auto* f = qobject_cast<TImageMapEditorForm*>(w);
    ASSERT_NE(f, nullptr);
    areas = f->ImageMapper()->Lines().Count();
    EXPECT_EQ(f->BuildImgMapValue(), stored);
    f->SaveCloseAction()->trigger();
  });
  const int depth = page->History()->Count();
  row = binding->FindPropertyRow(map);
  row->OnButtonClick(row);
  EXPECT_EQ(areas, 2);
  EXPECT_EQ(map->GetValue(), stored);
  EXPECT_EQ(page->History()->Count(), depth);
  binding->InspectNode(nullptr);
  delete editor;
}

}  // namespace
}  // namespace qx
