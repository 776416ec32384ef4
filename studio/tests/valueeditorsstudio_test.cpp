// The inspector, its value editors and the combo boxes of the design surface
// in the studio as main wires it, on a copy of the sample: the options of a
// combo box on the surface, a colour through the colour row's "...", a
// picture taken with a single click in the picture chooser, and a link
// target for a button whose link group holds none yet; each step checked on
// the model, the page file or the window.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "controller/elementcommands.h"
#include "designer/formdesigner.h"
#include "elements/optionlist.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/listgrid.h"
#include "inspector/dialogs/opendialogs.h"
#include "inspector/dialogs/rootedfilelist.h"
#include "inspector/linkeditor.h"
#include "inspector/listeditors.h"
#include "inspector/valuedialogs.h"
#include "pagemodel/multielement.h"
#include "studio/tests/inspectorstudio.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/mac/macbutton.h"
#include "uikit/mac/maccolorpalette.h"

namespace qx {
namespace {

using test::WhenShown;

class ValueEditorsStudioTest : public test::InspectorStudioTest {
protected:
  static std::string FileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::string();
    return f.readAll().toStdString();
  }
  // The combo boxes of an element tree, depth first.
  static std::vector<TBaseElement*> Combos(TBaseElement* root) {
    std::vector<TBaseElement*> out;
    TElementList& children = root->Children();
    for (int i = 0; i < children.Count(); ++i) {
      TBaseElement* e = children.GetElement(i);
      if (!e) continue;
      if (e->GetElementType() == kComboBoxKind) out.push_back(e);
      for (TBaseElement* below : Combos(e)) out.push_back(below);
    }
    return out;
  }
  static constexpr int kComboBoxKind = 26;
  // File > Save Page, with the states the idle update gives the commands.
  void Save() {
    form->UpdateActionStates();
    ASSERT_TRUE(form->ExecuteCommand("actFileSavePage1"));
    QApplication::processEvents();
  }
};

// The combo box of the contact page shows its stored options; a new one from
// the palette gets its options through the Options editor and shows the first.
TEST_F(ValueEditorsStudioTest, ComboBoxesShowTheirOptionsOnTheSurface) {
  OpenShop();
  window = OpenPage("Shop", "contact");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsPageLoaded());
  TVPage* page = window->PageModel();
  TBaseElement* topic = Find(page, "Topic");
  ASSERT_NE(topic, nullptr);
  auto* sim = qobject_cast<TEComboBoxSim*>(ElementControlWidget(topic));
  ASSERT_NE(sim, nullptr);
  ASSERT_EQ(sim->Items()->Count(), 3);
  EXPECT_EQ(sim->Items()->Item(0)->Name(), "An order");
  EXPECT_EQ(sim->Items()->Item(2)->Value(), "other");
  EXPECT_TRUE(sim->Items()->Item(0)->Selected());
  sim->RepairItemIndex();
  EXPECT_EQ(sim->ItemIndex(), 0) << "the surface shows the first option";

  // "Combo Box" on the palette, a click on the surface.
  const std::vector<TBaseElement*> before = Combos(page);
  QToolButton* button = qobject_cast<QToolButton*>(
      form->FindBar("BasicElements")->widgetForAction(form->Action("actPaletteInsertDropDownMenu1")));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(window->Page(), Qt::LeftButton, Qt::NoModifier, QPoint(280, 280));
  QApplication::processEvents();
  const std::vector<TBaseElement*> after = Combos(page);
  ASSERT_EQ(after.size(), before.size() + 1);
  TBaseElement* combo = nullptr;
  for (TBaseElement* e : after)
    if (std::find(before.begin(), before.end(), e) == before.end()) combo = e;
  ASSERT_NE(combo, nullptr);
  auto* added = qobject_cast<TEComboBoxSim*>(ElementControlWidget(combo));
  ASSERT_NE(added, nullptr);

  // Its options through the "..." of the options row.
  ASSERT_EQ(ShownElement(), combo) << "the new element is inspected";
  bool seen = false;
  WhenShown<TOptionsEditorForm>(
      [](TOptionsEditorForm* editor) {
        // "Choice" is what the option submits, "Value" what it shows.
        for (const auto& [choice, value] : {std::pair{"s", "Small"}, std::pair{"l", "Large"}}) {
          QTest::mouseClick(editor->AddButton(), Qt::LeftButton);
          editor->Grid()->CloseEditor();
          const int row = editor->Grid()->RowCount() - 1;
          editor->Grid()->SetCell(row, 0, choice);
          editor->Grid()->SetCell(row, 1, value);
        }
        QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
      },
      &seen);
  PressRowButton(PEditForm()->Inspector(), RowOf(combo, "options"));
  ASSERT_TRUE(seen);
  QApplication::processEvents();
  ASSERT_EQ(added->Items()->Count(), 2);
  EXPECT_EQ(added->Items()->Item(0)->Name(), "Small");
  EXPECT_EQ(added->Items()->Item(1)->Value(), "l");
  added->RepairItemIndex();
  EXPECT_EQ(added->ItemIndex(), 0);
  Shot(window, "combo-options-on-surface.png");

  // Saved, the page file holds them.
  Save();
  EXPECT_FALSE(window->NeedsSave());
  const std::string text = FileText(Native("Shop/contact.qxpa"));
  const size_t at = text.find("<combobox name=\"" + combo->GetName() + "\"");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string saved = text.substr(at, text.find("</combobox>", at) - at);
  EXPECT_NE(saved.find("Small"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Large"), std::string::npos) << saved;
}

// "..." of the colour row opens the colour palette below the row; a cell
// chosen there is the element's font colour, on the control and in the row.
TEST_F(ValueEditorsStudioTest, TheColourRowsButtonOpensThePalette) {
  TBaseElement* intro = SelectOnPage("Shop", "home", "Intro");
  ASSERT_NE(intro, nullptr);
  TInspectorGrid* grid = PEditForm()->Inspector();
  TInspectorRow* row = RowOf(intro, "font.color");
  ASSERT_NE(row, nullptr);
  bool seen = false;
  QPoint shownAt, rowCorner;
  WhenShown<TColorPaletteForm>(
      [&shownAt, &rowCorner, grid](TColorPaletteForm* palette) {
        shownAt = palette->geometry().topLeft();
        const QRect cell = grid->visualRect(grid->IndexOf(grid->FocusedRow()->Node()));
        rowCorner = grid->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1));
        Shot(palette, "colour-palette.png");
        // Blue among the sixteen basic colours.
        TmacColorPalette* basic = palette->MinColorPalette();
        int blue = -1;
        for (int i = 0; i < basic->Cells().Count(); ++i)
          if (basic->Cells().Items(i) && basic->Cells().Items(i)->Color() == 0xFF0000) blue = i;
        ASSERT_GE(blue, 0);
        const TmacRect r = basic->CellRect(blue);
        QTest::mouseClick(basic, Qt::LeftButton, Qt::NoModifier,
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
      },
      &seen);
  PressRowButton(grid, row);
  ASSERT_TRUE(seen) << "the palette opened";
  QApplication::processEvents();
  // At the row's left edge; near the screen's bottom it moves up to stay on the screen.
  EXPECT_NEAR(shownAt.x(), rowCorner.x(), 4);
  EXPECT_LE(shownAt.y(), rowCorner.y() + 4);
  EXPECT_TRUE(SameText(intro->FindByPath("font.color")->GetValue(), "blue"))
      << intro->FindByPath("font.color")->GetValue();
  EXPECT_EQ(ElementControlWidget(intro)->palette().color(QPalette::WindowText), QColor(Qt::blue));
  row = RowOf(intro, "font.color");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(SameText(FromQString(row->Text()), "blue")) << FromQString(row->Text());
  Shot(form.get(), "colour-chosen.png");

  // The same palette from outside the inspector: the binding's EditProperty
  // focuses the row and opens it; Cancel keeps the colour.
  grid->SetFocusedNode(RowOf(intro, "value")->Node());
  seen = false;
  TInspectorRow* focused = nullptr;
  WhenShown<TColorPaletteForm>(
      [&focused, grid](TColorPaletteForm* palette) {
        focused = grid->FocusedRow();
        QTest::mouseClick(palette->CancelButton(), Qt::LeftButton);
      },
      &seen);
  auto* shown = dynamic_cast<TProperty*>(Binding()->Node());
  ASSERT_NE(shown, nullptr);
  Binding()->EditProperty(shown->FindByPath("font.color"));
  ASSERT_TRUE(seen);
  EXPECT_EQ(focused, RowOf(intro, "font.color"));
  EXPECT_TRUE(SameText(intro->FindByPath("font.color")->GetValue(), "blue"));
  EXPECT_FALSE(Binding()->InDialog());

  // A hidden Property Editor opens nothing.
  PEditForm()->hide();
  seen = false;
  WhenShown<TColorPaletteForm>([](TColorPaletteForm* palette) { palette->reject(); }, &seen, 300);
  Binding()->EditProperty(intro->FindByPath("font.color"));
  QTest::qWait(400);
  EXPECT_FALSE(seen);
}

// The picture chooser from the source row of the home page's logo: a single
// click on another picture fills "File name" and shows its preview; Open
// takes it.
TEST_F(ValueEditorsStudioTest, APictureIsTakenWithASingleClick) {
  QImage banner(200, 100, QImage::Format_RGB32);
  banner.fill(Qt::darkGreen);
  ASSERT_TRUE(banner.save(Native("Shop/img/banner.png")));
  TBaseElement* logo = SelectOnPage("Shop", "home", "Logo");
  ASSERT_NE(logo, nullptr);

  bool seen = false;
  std::string nameShown, caption;
  bool previewEnabled = false, loaded = false;
  const QString file = Native("Shop/img/banner.png");
  WhenShown<TOpenPictureDialogForm>(
      [&](TOpenPictureDialogForm* dialog) {
        QListView* view = dialog->FileList()->IconView();
        const QModelIndex index = dialog->FileList()->Model()->index(file);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        loaded = QTest::qWaitFor(
            [&] { return dialog->PictureLoaded() && dialog->PictureCaption()->text().contains("200x100"); }, 10000);
        nameShown = FromQString(dialog->FileNameEdit()->text());
        caption = FromQString(dialog->PictureCaption()->text());
        previewEnabled = dialog->PreviewButton()->isEnabled();
        Shot(dialog, "picture-chooser-preview.png");
        QTest::mouseClick(dialog->OpenButton(), Qt::LeftButton);
      },
      &seen, 30000,
      // The folder of the logo is read and the logo's own preview is done.
      [&file](TOpenPictureDialogForm* dialog) {
        const QModelIndex index = dialog->FileList()->Model()->index(file);
        return index.isValid() && dialog->FileList()->IconView()->visualRect(index).isValid() &&
               dialog->PictureLoaded() && dialog->FileName() != FromNativePath(file.toStdString());
      });
  PressRowButton(PEditForm()->Inspector(), RowOf(logo, "source"));
  ASSERT_TRUE(seen) << "the picture chooser opened";
  EXPECT_TRUE(loaded) << "a preview of the picture after one click";
  EXPECT_EQ(nameShown, "banner.png");
  EXPECT_NE(caption.find("200x100"), std::string::npos) << caption;
  EXPECT_TRUE(previewEnabled);
  EXPECT_EQ(logo->FindByPath("source")->GetValue(), "img\\banner.png");
  TInspectorRow* row = RowOf(logo, "source");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(FromQString(row->Text()), "img\\banner.png");

  Save();
  EXPECT_NE(FileText(Native("Shop/home.qxpa")).find("<source>img\\banner.png</source>"), std::string::npos);
}

// The button of the home page's search form stores no link: a target picked
// in the link editor is made in its link group and saved with the page.
TEST_F(ValueEditorsStudioTest, ALinkTargetIsKeptForAButtonWithoutOne) {
  TBaseElement* go = SelectOnPage("Shop", "home", "Go");
  ASSERT_NE(go, nullptr);
  ASSERT_EQ(go->FindByPath("href.target"), nullptr) << "the sample's button stores no link";

  bool seen = false;
  std::string targetShown;
  WhenShown<TVisualURLEditorForm>(
      [&targetShown](TVisualURLEditorForm* editor) {
        targetShown = FromQString(editor->TargetPickEdit()->currentText());
        editor->LinkEdit()->setText("\\contact");
        const int i = editor->TargetPickEdit()->findText("New Window");
        ASSERT_GE(i, 0);
        editor->TargetPickEdit()->setCurrentIndex(i);
        Shot(editor, "link-editor-target.png");
        QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
      },
      &seen);
  PressRowButton(PEditForm()->Inspector(), RowOf(go, "href"));
  ASSERT_TRUE(seen) << "the link editor opened";
  EXPECT_EQ(targetShown, "Default");
  ASSERT_NE(go->FindByPath("href.value"), nullptr);
  EXPECT_EQ(go->FindByPath("href.value")->GetValue(), "\\contact");
  TProperty* target = go->FindByPath("href.target");
  ASSERT_NE(target, nullptr) << "the target the user picked";
  EXPECT_EQ(target->GetValue(), "New Window");

  Save();
  const std::string text = FileText(Native("Shop/home.qxpa"));
  const size_t at = text.find("<button name=\"Go\"");
  ASSERT_NE(at, std::string::npos);
  const std::string saved = text.substr(at, text.find("</button>", at) - at);
  EXPECT_NE(saved.find("<target>New Window</target>"), std::string::npos) << saved;

  // Undone, the link is as it was: no address, the default target (the
  // history records values, so the field made stays, empty).
  form->Controller()->Undo();
  QApplication::processEvents();
  EXPECT_EQ(go->FindByPath("href.value")->GetValue(), "");
  target = go->FindByPath("href.target");
  EXPECT_TRUE(!target || target->GetValue().empty()) << target->GetValue();
}

}  // namespace
}  // namespace qx
