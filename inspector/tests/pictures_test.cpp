// Pictures of the grid to look at: the fixture text element on the Visual tab
// with its rectangle and font open and the colour list dropped down, and the
// Dirty tab of a two-element selection. With QX_SHOTS_DIR set they are saved
// there as PNG files; without it they are only drawn and checked.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTabBar>
#include <QTest>

#include "foundation/qtstring.h"
#include "inspector/propedit.h"
#include "inspector/rowclasses.h"
#include "inspector/tests/inspectfixture.h"
#include "model/selectors.h"

namespace qx {
namespace {

using test::InspectTest;

const char kTabLetters[] = {'a', 'v', 'f', 'e', 0, 'd'};

class Pictures : public InspectTest {
public:
  void SetUp() override {
    InspectTest::SetUp();
    if (HasFatalFailure()) return;
    tabs = new QTabBar(window.get());
    for (const char* caption : {"All", "Visual", "Functional", "Events", "Other", "Dirty"}) tabs->addTab(caption);
    static_cast<QVBoxLayout*>(window->layout())->insertWidget(0, tabs);
    QObject::connect(tabs, &QTabBar::currentChanged, [this](int i) { binding->SetCategory(kTabLetters[i]); });
    window->resize(380, 640);
    window->setWindowTitle("Property Editor");
    grid->SetDividerPosition(150);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // The window with any drop-down list painted where it shows.
  QImage Picture(QComboBox* open) {
    QApplication::processEvents();
    QImage image = window->grab().toImage();
    if (open && open->view()->isVisible()) {
      QWidget* popup = open->view()->window();
      QPainter p(&image);
      p.drawImage(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
    }
    return image;
  }

  void Save(const QImage& image, const char* name) {
    const QByteArray dir = qgetenv("QX_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/" + name));
  }

  QTabBar* tabs = nullptr;
};

TEST_F(Pictures, TextElementOnTheVisualTab) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  tabs->setCurrentIndex(1);
  ASSERT_EQ(binding->Category(), 'v');
  grid->SetExpanded(RowOf(text, "rect")->Node(), true);
  grid->SetExpanded(RowOf(text, "font")->Node(), true);
  grid->SetExpanded(RowOf(text, "look")->Node(), true);
  TInspectorRow* colour = RowOf(text, "font.color");
  ASSERT_NE(colour, nullptr);
  grid->SetFocusedNode(colour->Node());
  grid->MakeNodeVisible(colour->Node());
  ASSERT_TRUE(grid->HasEditor());
  auto* combo = qobject_cast<QComboBox*>(grid->Editor()->Field());
  ASSERT_NE(combo, nullptr);
  combo->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 5000));
  const QImage image = Picture(combo);
  ASSERT_FALSE(image.isNull());
  Save(image, "inspector-visual.png");

  // The user-defined property's caption is drawn purple.
  TInspectorRow* look = RowOf(text, "look");
  ASSERT_NE(look, nullptr);
  TInspectorDrawInfo info;
  info.Background = Qt::white;
  look->OnDrawCaption(look, info);
  EXPECT_EQ(info.Foreground, QColor(0x80, 0x00, 0x80));
  combo->hidePopup();
}

TEST_F(Pictures, DirtyTabOfATwoElementSelection) {
  SetElementPropValue(E("Panel1/Edit1"), "htmlid", "mine");
  TMultiElement* selection = page->Selection();
  selection->SetSelection({E("Panel1/Edit1"), E("Panel1/Edit2")});
  binding->InspectNode(selection);
  tabs->setCurrentIndex(5);
  ASSERT_EQ(binding->Category(), 'd');
  ASSERT_NE(Row("Html ID"), nullptr);
  grid->SetExpanded(Row("Rectangle")->Node(), true);
  grid->SetFocusedNode(Row("Html ID")->Node());
  const QImage image = Picture(nullptr);
  ASSERT_FALSE(image.isNull());
  Save(image, "inspector-dirty.png");
}

}  // namespace
}  // namespace qx
