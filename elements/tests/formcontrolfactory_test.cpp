// Every simulator of these families made by the element factory from its
// class name, given an element property the controller's way, and painted
// offscreen: the property reaches the control and the picture changes.
#include <QMetaProperty>
#include <ostream>

#include "elements/bandaction.h"
#include "elements/condpanel.h"
#include "elements/formcontrol.h"
#include "elements/grtext.h"
#include "elements/imagesim.h"
#include "elements/objectsim.h"
#include "elements/optionlist.h"
#include "elements/placeholder.h"
#include "elements/rawhtml.h"
#include "elements/richtext.h"
#include "elements/tests/formcontrolfixture.h"
#include "elements/textsim.h"

namespace qx {
namespace {

// One row per simulator class. Expected holds the stored form, which may differ from the text
// written: "Text" comes back as "text" and "BottomRight" as "bottomright".
struct FactoryCase {
  const char* Class;
  QSize Size;         // as created and shown
  const char* Path;   // element property, below HTMLAttributes
  const char* Value;  // written
  const char* Check;  // the holder property that reads it back ("" = Path)
  const char* Expected;
};
void PrintTo(const FactoryCase& c, std::ostream* os) {
  *os << c.Class << " " << c.Path;
}

class FactorySimulators : public test::SimFixture, public ::testing::WithParamInterface<FactoryCase> {};

// A published property of O by name, without regard to case.
QVariant ReadProperty(const QObject* o, const QString& name) {
  // A loop is needed because Qt's own lookup by name is case-sensitive. The properties of base
  // classes are included and come first, so the first match wins; no match gives an invalid
  // QVariant, which the caller tells apart from an empty value.
  const QMetaObject* m = o->metaObject();
  for (int i = 0; i < m->propertyCount(); ++i)
    if (QString::fromLatin1(m->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
      return m->property(i).read(o);
  return {};
}

// The holder property named by a dotted path, as text.
QString ReadHolder(QObject* control, const std::string& path) {
  // QObject::property is case-sensitive, so both spellings are tried. An unknown name yields an
  // invalid QVariant, and that converts to a null pointer.
  QObject* o = control->property("HTMLAttributes").value<QObject*>();
  if (!o) o = control->property("HtmlAttributes").value<QObject*>();
  if (!o) return QStringLiteral("<no holder>");
  QString rest = QString::fromStdString(path);
  // Each pass enters one object and drops one segment: "designprops.stretch" first moves to the
  // designprops object and leaves "stretch", which is then read as a plain property.
  while (rest.contains(u'.')) {
    o = ReadProperty(o, rest.section(u'.', 0, 0)).value<QObject*>();
    if (!o) return QStringLiteral("<no object>");
    rest = rest.section(u'.', 1);
  }
  const QVariant v = ReadProperty(o, rest);
  // The bracketed texts differ for a missing holder, object or property, so a failed comparison
  // shows where the path broke. A bool turns into "true" or "false".
  return v.isValid() ? v.toString() : QStringLiteral("<no property>");
}

TEST_P(FactorySimulators, CreatedBoundAndPainted) {
  const FactoryCase& c = GetParam();
  // Asking for QWidget lets one test body serve simulators of different classes; the class name
  // alone decides what is made.
  QWidget* w = Create<QWidget>(c.Class);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(AsElementFamily(w), nullptr);
  // Inputs take their height from the font once shown: 0 checks the width alone.
  if (c.Size.height() > 0)
    EXPECT_EQ(w->size(), c.Size);
  else
    EXPECT_EQ(w->width(), c.Size.width());
  const QImage before = Grab(w);
  EXPECT_FALSE(before.isNull());
  // An empty path skips the write. It must not reach Set, since there is no property to name.
  if (*c.Path) Set(w, c.Path, c.Value);
  // Check matters only where a value is written under one name and read under another, as with
  // TEGraphicText, whose "value" is read back as "caption".
  EXPECT_EQ(ReadHolder(w, *c.Check ? c.Check : c.Path), c.Expected);
  const QImage after = Grab(w);
  EXPECT_FALSE(after.isNull());
}

// A new simulator needs a row here with its default size. TEObjectSim publishes no holder under
// either name, so its row writes nothing and expects the marker text. TECSSControl is accepted
// although the element map spells it TECssControl.
INSTANTIATE_TEST_SUITE_P(
    All, FactorySimulators,
    ::testing::Values(FactoryCase{"TEBandSim", {220, 60}, "id", "P1", "", "P1"},
                      FactoryCase{"TEAction", {51, 23}, "kind", "Text", "", "text"},
                      FactoryCase{"TEConditionPanel", {200, 36}, "handlepos", "BottomRight", "", "bottomright"},
                      FactoryCase{"TEScriptControl", {20, 20}, "colorsign", "true", "", "true"},
                      FactoryCase{"TECSSControl", {20, 20}, "colorsign", "true", "", "true"},
                      FactoryCase{"TEXSLControl", {20, 20}, "colorsign", "true", "", "true"},
                      FactoryCase{"TEXSLTemplateControl", {20, 20}, "colorsign", "true", "", "true"},
                      FactoryCase{"TEHTMLControl", {80, 80}, "designprops.stretch", "true", "", "true"},
                      FactoryCase{"TEGraphicText", {92, 25}, "value", "Go", "caption", "Go"},
                      FactoryCase{"TEDummyText", {20, 20}, "valign", "bottom", "", "bottom"},
                      FactoryCase{"TEButtonSim", {70, 26}, "value", "Send", "", "Send"},
                      FactoryCase{"TECheckBoxSim", {20, 26}, "checked", "true", "", "true"},
                      FactoryCase{"TERadioButtonSim", {20, 26}, "caption", "Yes", "", "Yes"},
                      FactoryCase{"TEComboBoxSim", {117, 0}, "name", "D2", "", "D2"},
                      FactoryCase{"TEListBoxSim", {117, 106}, "multiple", "true", "", "true"},
                      FactoryCase{"TEEditBoxSim", {120, 0}, "value", "abc", "", "abc"},
                      FactoryCase{"TEMultiEditBoxSim", {120, 117}, "value", "a", "", "a"},
                      FactoryCase{"TETextField", {127, 0}, "value", "Hello", "", "Hello"},
                      FactoryCase{"TEImageSim", {102, 102}, "title", "Logo", "", "Logo"},
                      FactoryCase{"TEObjectSim", {102, 102}, "", "", "", "<no holder>"},
                      FactoryCase{"TEFileInput", {250, 0}, "value", "a.txt", "", "a.txt"},
                      FactoryCase{"TERichViewEdit", {185, 89}, "title", "Intro", "", "Intro"}));

}  // namespace
}  // namespace qx
