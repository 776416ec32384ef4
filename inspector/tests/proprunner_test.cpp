// The property runner over the fixture page, with fake dialogs registered in
// the shared registry: what it refuses, the frame it opens and closes, how it
// seeds each kind of dialog and what it writes back.
#include "inspector/proprunner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "elements/elementcontrols.h"
#include "foundation/colorutils.h"
#include "foundation/exceptions.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "inspector/filevalues.h"
#include "inspector/launchers.h"
#include "inspector/platformdialogs.h"
#include "inspector/tests/inspectfixture.h"
#include "inspector/valuedialogs.h"
#include "model/geometry.h"
#include "model/notify.h"
#include "pagemodel/history.h"
#include "pagemodel/insertionservices.h"
#include "pagemodel/xmlvalues.h"

namespace qx {
namespace {

using test::InspectTest;
using test::Recorder;

// Creates the property by writing an empty value to a path of the form "name:type", so the type
// name decides the value type, then looks it up again by name alone. A code other than 0 replaces
// that value type. The result is whatever FindByPath gives, so a caller that may get null has to
// check it.
TProperty* AddProp(TBaseElement* e, const std::string& name, const std::string& type, int code = 0) {
  e->SetSubValueByPath(name + ":" + type, "");
  TProperty* p = e->FindByPath(name);
  if (p && code) p->SetValueType(static_cast<std::uint8_t>(code));
  return p;
}

// What a fake saw when it was shown, and what it answers.
struct Seen {
  int shows = 0;
  std::string caption;
  std::string text;
  bool readOnly = false;
  // Stays -1 when the runner sets no syntax. The RunnerText table expects that value for the
  // editors other than the highlighting one.
  int syntax = -1;
  std::pair<std::string, std::string> columns;
  // Filled in when the test gives the fake a history; -1 cannot be mistaken for a depth read while
  // the dialog was up.
  int groupDepth = -1;
  // Filled in when the test gives the fake a runner. 0 is also what an idle runner reports.
  std::uint8_t editingType = 0;
};

// Stands in for the plain text dialogs, whatever their kind. The private fields hold the live
// state the runner sets and later resets, while `seen` is a snapshot taken during ShowModal.
// Comparing the two tells what the runner set up for the call from what it left behind.
class FakeText : public TTextValueDialog {
public:
  // The caption starts out equal to the generic one, so a caption put back after a run can be
  // checked against the constructor argument.
  explicit FakeText(std::string generic) : generic_(std::move(generic)) { caption_ = generic_; }
  std::string GenericCaption() const override { return generic_; }
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& c) override { caption_ = c; }
  void SetText(const std::string& t) override { text_ = t; }
  std::string GetText() const override { return text_; }
  void SetReadOnly(bool ro) override { readOnly_ = ro; }
  void SetSyntax(int s) override { syntax_ = s; }
  std::pair<std::string, std::string> ColumnCaptions() const override { return columns_; }
  void SetColumnCaptions(const std::string& a, const std::string& b) override { columns_ = {a, b}; }
  // The order matters. The snapshot comes first, so even a run that raises can be checked for what
  // the dialog was given. The answer is stored before the result is returned and regardless of
  // `accept`, so a cancelled run leaves a changed text behind that the runner must ignore.
  int ShowModal() override {
    ++seen.shows;
    seen.caption = caption_;
    seen.text = text_;
    seen.readOnly = readOnly_;
    seen.syntax = syntax_;
    seen.columns = columns_;
    // Read while the dialog is up, because the group is closed again by the time EditProperty
    // returns.
    if (history) seen.groupDepth = history->GroupDepth;
    if (runner) seen.editingType = runner->EditingType();
    if (raise) throw std::runtime_error("dialog failed");
    if (answer) text_ = *answer;
    // 1 is the accepting result and 2 the cancelling one; the other modal fakes use the same two
    // numbers.
    return accept ? 1 : 2;
  }
  // The live flag after the run, as opposed to `seen.readOnly`, which holds what was set during
  // it.
  bool ReadOnlyNow() const { return readOnly_; }

  Seen seen;
  // Without a value the text stays as the runner set it, which plays a user who confirms without
  // typing.
  std::optional<std::string> answer;
  bool accept = true;
  bool raise = false;
  THistory* history = nullptr;
  TPropRunner* runner = nullptr;
  // The captions the dialog has when nobody sets others; the name-space test expects to find them
  // restored.
  std::pair<std::string, std::string> columns_{"Name", "Value"};

private:
  std::string generic_, caption_, text_;
  bool readOnly_ = false;
  int syntax_ = -1;
};

// `color` is both the runner's input and the dialog's output, so Show saves it in `seen` before
// putting `answer` in its place. The fake has no way to cancel: a run that must write nothing
// answers with the colour already stored.
class FakePalette : public TColorValueDialog {
public:
  void SetReadOnly(bool ro) override { readOnly = ro; }
  void SetSelectedColor(TColor c) override { color = c; }
  TColor GetSelectedColor() const override { return color; }
  int ShowModalAt(int, int) override { return Show(); }
  int ShowModalCentered() override {
    // Tells which of the two ways of showing the runner chose, as both end in Show.
    centred = true;
    return Show();
  }
  int Show() {
    seen = color;
    seenReadOnly = readOnly;
    color = answer;
    return 1;
  }
  bool readOnly = false, seenReadOnly = false, centred = false;
  TColor color = 0, seen = 0, answer = 0;
};

// The fields double as input and output. ShowModal copies the seeded style, decoration and size
// into the seen fields and then lets `change` edit the live ones, as a user would. With no
// `change` set, the dialog is confirmed exactly as it was seeded.
class FakeFont : public TFontValueDialog {
public:
  // Counts up here and down in EndValueUpdate, so a value other than 0 after a run means the
  // runner left the calls unpaired.
  void BeginValueUpdate() override { ++updating; }
  void EndValueUpdate() override { --updating; }
  void SetFontFamily(const std::string& f) override { family = f; }
  std::string GetFontFamily() const override { return family; }
  void SetFontSize(int p) override { size = p; }
  int FontSize() const override { return size; }
  void SetFontColor(TColor c) override { color = c; }
  TColor FontColor() const override { return color; }
  void SetFontStyle(int s) override { style = s; }
  int FontStyle() const override { return style; }
  void SetDecoration(int d) override { decoration = d; }
  int Decoration() const override { return decoration; }
  int ShowModal() override {
    seenStyle = style;
    seenDecoration = decoration;
    seenSize = size;
    if (change) change(*this);
    return accept ? 1 : 2;
  }
  int updating = 0;
  std::string family;
  int size = 0, style = 0, decoration = 0, seenStyle = -1, seenDecoration = -1, seenSize = -1;
  TColor color = 0;
  bool accept = true;
  std::function<void(FakeFont&)> change;
};

// Used for the open dialogs. The setters record what the runner passed. Execute keeps the preset
// name in `seenFile` before `answer` overwrites it, since the runner reads the choice back through
// the same `fileName`.
class FakeFile : public TFileValueDialog {
public:
  void SetSiteFolder(const std::string& s) override { site = s; }
  void SelectGroupByKind(int k) override { kind = k; }
  void SetFilter(const std::string& f) override { filter = f; }
  void SelectSideBarItem(int i) override { sideBar = i; }
  void SetDefaultExt(const std::string&) override {}
  void SetCaption(const std::string& c) override { caption = c; }
  void SetFileName(const std::string& f) override { fileName = f; }
  void OpenFolder(const std::string& f) override { folder = f; }
  bool Execute() override {
    seenFile = fileName;
    if (answer) fileName = *answer;
    return accept;
  }
  std::string FileName() const override { return fileName; }
  std::string site, filter, caption, fileName, folder, seenFile;
  int kind = 0, sideBar = -1;
  std::optional<std::string> answer;
  bool accept = true;
};

// Imitates a chooser that previews themes on the page itself. Unlike the other fakes with an
// `accept` flag, this one cancels unless the test says otherwise.
class FakeTheme : public TThemeValueDialog {
public:
  void SetReadOnly(bool ro) override { readOnly = ro; }
  void SetPage(TBaseElement* p) override { page = p; }
  int ShowModal() override {
    // Changes the real page while the dialog is up, so after a cancel the runner has something to
    // undo. It needs SetPage to have been called first.
    if (browse) page->SetTheme(browse);
    return accept ? 1 : 2;
  }
  std::string ChosenTheme() const override { return chosen; }
  TBaseElement* page = nullptr;
  bool readOnly = false, accept = false;
  const char* browse = nullptr;
  std::string chosen;
};

// The runner seeds the fields through the setters and reads them back through the getters, with
// `change` editing them in between. Execute reports acceptance on every call, so whether anything
// is written depends on whether the fields differ.
class FakeLink : public TLinkValueDialog {
public:
  void SetCaption(const std::string& c) override { caption = c; }
  void SetProject(TProject*) override {}
  void SetElement(TOMNode*) override {}
  void SetValue(const std::string& t) override { value = t; }
  void SetSite(const std::string& t) override { site = t; }
  void SetTarget(const std::string& t) override { target = t; }
  void SetAccessKey(const std::string& t) override { key = t; }
  void SetCssClass(const std::string& t) override { cls = t; }
  void SetRestrictions(TProperty* v, TProperty* t, TProperty* c, TProperty* k, TProperty* s) override {
    // Kept in argument order, with null entries for sub-properties the group lacks. The link test
    // reads index 0 as the value sub-property and index 4 as the site.
    props = {v, t, c, k, s};
  }
  bool Execute() override {
    if (change) change(*this);
    return true;
  }
  std::string GetValue() const override { return value; }
  std::string GetSite() const override { return site; }
  std::string GetTarget() const override { return target; }
  std::string GetCssClass() const override { return cls; }
  std::string GetAccessKey() const override { return key; }
  std::string caption, value, site, target, key, cls;
  std::vector<TProperty*> props;
  std::function<void(FakeLink&)> change;
};

// FillForRule reports the number of `candidates` and CandidateValue hands them out by index,
// throwing std::out_of_range beyond the end. ShowModal counts itself and cancels, so a value that
// changes in a test came from the path that shows no dialog.
class FakePicker : public TDatasourceValueDialog {
public:
  std::string GenericCaption() const override { return std::string(); }
  std::string Caption() const override { return std::string(); }
  void SetCaption(const std::string&) override {}
  void SetText(const std::string& t) override { text = t; }
  std::string GetText() const override { return text; }
  void SetReadOnly(bool) override {}
  void SetProject(TProject*) override {}
  void SetSelectionRule(const std::string& s) override { rule = s; }
  int FillForRule() override { return static_cast<int>(candidates.size()); }
  std::string CandidateValue(int i) const override { return candidates.at(static_cast<size_t>(i)); }
  int ShowModal() override {
    ++shows;
    return 2;
  }
  std::string text, rule;
  std::vector<std::string> candidates;
  int shows = 0;
};

class FakeImageMap : public TImageMapValueDialog {
public:
  void SetCaption(const std::string&) override {}
  void SetPicture(const std::string&) override {}
  void SetImageHeight(int) override {}
  void SetImageWidth(int) override {}
  void LoadImgMapValue(const std::string&) override {}
  void SetSiteList(const std::vector<std::string>&) override {}
  void SetElement(TBaseElement*) override {}
  // The comma operator counts the call and then yields 2, a cancel; nothing is written back
  // through this fake.
  int ShowModal() override { return ++shows, 2; }
  std::string BuildImgMapValue() const override { return std::string(); }
  int shows = 0;
};

// Registers a fake for one kind for the test's life; the fake lives in the registry.
template <TValueDialogKind K, class Fake, class... Args>
Fake* Install(Args&&... args) {
  Fake* made = nullptr;
  // The unique_ptr sits inside a shared_ptr so that the lambda below can be copied; capturing the
  // unique_ptr itself would make the lambda move-only.
  auto fake = std::make_shared<std::unique_ptr<Fake>>(std::make_unique<Fake>(std::forward<Args>(args)...));
  // Taken before ownership moves on. Moving a unique_ptr does not move the object, so the pointer
  // stays good for as long as the registry holds the fake.
  made = fake->get();
  // The maker can hand the fake out once; a second call would find the pointer moved away and
  // return null. Tests that open the same dialog twice therefore rely on the registry keeping the
  // first instance.
  RegisterValueDialog<K>(
      [fake]() -> std::unique_ptr<typename TValueDialogTraits<K>::Interface> { return std::move(*fake); });
  return made;
}

// Gives each test a fresh runner and undoes the shared registrations afterwards. Dialog makers,
// hooks and the lookup mode are global state, so anything a test leaves set would reach the next
// one.
class RunnerTest : public InspectTest {
protected:
  void TearDown() override {
    // Walks the whole enumeration up to Count, so a test need not note which kinds it installed.
    // Fake pointers returned by Install must not be used after this.
    for (int k = 0; k < static_cast<int>(TValueDialogKind::Count); ++k)
      detail::RegisterValueDialogMaker(static_cast<TValueDialogKind>(k), nullptr);
    // The hooks capture locals of the test body by reference, and those are already out of scope
    // when TearDown runs. They are cleared before the base class takes its own fixture down.
    SetFolderDialogHook(nullptr);
    SetOpenFileDialogHook(nullptr);
    SetPageWindowLockHook(nullptr);
    SetInsertionLookupMode(false);
    InspectTest::TearDown();
  }
  // Looks the element up on each call. After page->Undo() the tests go through it again instead of
  // reusing a pointer taken earlier.
  TBaseElement* Text1() const { return E("Panel1/Text1"); }
  TPropRunner runner;
};

// --- refusals and the frame ----------------------------------------------------------------

TEST_F(RunnerTest, RefusesAPropertyThatIsNotTheElementsOwn) {
  FakeText* memo = Install<TValueDialogKind::HighlightEditor, FakeText>("Code editor");
  TProperty* p = AddProp(Text1(), "memo1", "memo");
  bool asked = false;
  // Answers "not locked", so a case that got this far would go on to the dialog, and `asked` would
  // show it.
  SetPageWindowLockHook([&](const TBaseElement*) -> std::optional<bool> {
    asked = true;
    return false;
  });
  // The four cases are a property owned by another element, the element itself passed as its own
  // property, a null element and a null property.
  struct {
    TBaseElement* element;
    TProperty* property;
  } cases[] = {{E("Panel1/Edit1"), p}, {Text1(), Text1()}, {nullptr, p}, {Text1(), nullptr}};
  for (const auto& c : cases) EXPECT_FALSE(runner.EditProperty(c.element, c.property));
  EXPECT_FALSE(asked) << "no case got as far as the undo group and the lock test";
  EXPECT_EQ(memo->seen.shows, 0);
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

TEST_F(RunnerTest, AnElementOnALockedPageOpensAndClosesTheGroupAndNoDialog) {
  FakeText* memo = Install<TValueDialogKind::HighlightEditor, FakeText>("Code editor");
  TProperty* p = AddProp(Text1(), "memo1", "memo");
  std::string captionAtTest;
  // Reads the caption at the moment of the lock test, which shows that the group is already open
  // when the runner asks. A refusal here therefore has to close it again, unlike the refusals in
  // the test before.
  SetPageWindowLockHook([&](const TBaseElement*) -> std::optional<bool> {
    captionAtTest = page->History()->GroupCaption;
    return true;
  });
  EXPECT_FALSE(runner.EditProperty(Text1(), p));
  EXPECT_EQ(captionAtTest, "execute-prop");
  EXPECT_EQ(memo->seen.shows, 0);
  EXPECT_EQ(page->History()->GroupDepth, 0);
  EXPECT_EQ(page->History()->GroupCaption, "");
}

TEST_F(RunnerTest, APropertyTheDescriptorHidesOrLocksIsRefused) {
  FakeText* xml = Install<TValueDialogKind::XmlEditor, FakeText>("XML editor");
  TBaseElement* panel = E("Panel1");
  panel->SetSubValueByPath("rollup", "True");  // hidden and not editable by its definition
  TProperty* rollup = panel->FindByPath("rollup");
  ASSERT_NE(rollup, nullptr);
  TPropDesc desc;
  // Checks the premise first: without these flags in the descriptor, the refusal below could have
  // some other cause.
  TPropNode(nullptr, dmUndecided, rollup, panel).GetDescriptor(desc);
  // 0x22 is two bits, 0x20 and 0x02. Comparing with the full mask demands both, where a test for
  // non-zero would pass with either one.
  EXPECT_EQ(desc.Flags & 0x22, 0x22);
  EXPECT_FALSE(runner.EditProperty(panel, rollup));
  EXPECT_EQ(xml->seen.shows, 0);
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

// One run of the memo editor: how the dialog behaves and whether the property is read-only, then
// what EditProperty returns and what the property holds afterwards.
struct FrameCase {
  // Also becomes part of the test's name, where GoogleTest accepts letters, digits and
  // underscores, so it must have no spaces and must be unique in its table.
  const char* name;
  bool accept;
  const char* answer;  // nullptr: the dialog leaves the text
  bool readOnly;
  bool raise;
  // expected
  bool result;
  const char* value;
};

// GoogleTest finds this by argument-dependent lookup and prints the name on a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class RunnerFrame : public RunnerTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(RunnerFrame, WritesOnlyAChangedAcceptedTextAndClosesEverything) {
  const FrameCase& c = GetParam();
  FakeText* memo = Install<TValueDialogKind::HighlightEditor, FakeText>("Code editor");
  memo->history = page->History();
  memo->runner = &runner;
  memo->accept = c.accept;
  memo->raise = c.raise;
  if (c.answer) memo->answer = c.answer;
  TProperty* p = AddProp(Text1(), "memo1", "memo");
  p->SetValue("old");
  if (c.readOnly) p->SetRules(p->GetRules() | prReadOnly);
  // Counted after the property has been created and given its value, so that the setup is not
  // taken for a step of the runner.
  const int before = page->History()->Count();
  // Keeps its false in the raising case, where EditProperty returns nothing; that matches the
  // `result` in that row.
  bool result = false;
  if (c.raise)
    EXPECT_THROW(runner.EditProperty(Text1(), p), std::runtime_error);
  else
    result = runner.EditProperty(Text1(), p);
  // The fake must have been shown before the rest of `seen` means anything. This also holds for
  // the read-only case, where the dialog opens but its text is dropped.
  ASSERT_EQ(memo->seen.shows, 1);
  EXPECT_EQ(memo->seen.text, "old");
  EXPECT_EQ(memo->seen.readOnly, c.readOnly);
  EXPECT_EQ(memo->seen.syntax, 0);
  EXPECT_GT(memo->seen.groupDepth, 0);
  // The runner reports the memo's type, 27, only while it is editing; the check further down
  // expects 0 again.
  EXPECT_EQ(memo->seen.editingType, 27);
  EXPECT_EQ(memo->seen.caption, p->GetCaption() + " - " + GetPropertyPathCaption(p));
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(p->GetValue(), c.value);
  // A successful edit adds exactly one undo step, and the others add none, not even an empty one
  // for the group that was opened and closed.
  EXPECT_EQ(page->History()->Count(), before + (c.result ? 1 : 0));
  // Everything is put back however the dialog ended.
  EXPECT_EQ(memo->Caption(), "Code editor");
  EXPECT_EQ(memo->GetText(), "");
  EXPECT_FALSE(memo->ReadOnlyNow());
  EXPECT_EQ(runner.EditingType(), 0);
  // The runner must let go of the element and the node, including when the dialog raised, so that
  // it holds no pointer into the page between runs.
  EXPECT_EQ(runner.Element(), nullptr);
  EXPECT_EQ(runner.PropNode(), nullptr);
  EXPECT_EQ(page->History()->GroupDepth, 0);
  if (c.result) {
    page->Undo();
    EXPECT_EQ(Text1()->FindByPath("memo1")->GetValue(), "old");
  }
}

// Accepted is the row where everything allows the write: confirmed, changed, writable, no
// exception. Each of the others breaks exactly one of these, so a failing row points at one
// condition. ReadOnly, for instance, accepts "new" and still has to end with "old".
INSTANTIATE_TEST_SUITE_P(Cases, RunnerFrame,
                         ::testing::Values(FrameCase{"Accepted", true, "new", false, false, true, "new"},
                                           FrameCase{"Cancelled", false, "new", false, false, false, "old"},
                                           FrameCase{"UnchangedText", true, nullptr, false, false, false, "old"},
                                           FrameCase{"ReadOnly", true, "new", true, false, false, "old"},
                                           FrameCase{"DialogRaises", true, "new", false, true, false, "old"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, ATypeWithoutARegisteredDialogOrWithoutAnEditorGivesFalse) {
  struct {
    const char* type;
  } cases[] = {{"memo"}, {"event-queue"}, {"designimage"}, {"color"}, {"font"}};
  // Nothing is registered yet, so each type runs into a missing dialog and EditProperty has to
  // give false instead of failing. The properties stay on the element for the second half of the
  // test.
  for (const auto& c : cases) {
    TProperty* p = AddProp(Text1(), std::string("p_") + c.type, c.type);
    ASSERT_NE(p, nullptr) << c.type;
    EXPECT_FALSE(runner.EditProperty(Text1(), p)) << c.type;
  }
  // With every dialog registered, 24 and 37 still have no editor here.
  Install<TValueDialogKind::EventQueueEditor, FakeText>("");
  FakeFile* picture = Install<TValueDialogKind::OpenPictureDialog, FakeFile>();
  EXPECT_FALSE(runner.EditProperty(Text1(), Text1()->FindByPath("p_event-queue")));
  EXPECT_FALSE(runner.EditProperty(Text1(), Text1()->FindByPath("p_designimage")));
  EXPECT_EQ(picture->seenFile, "");
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

// --- text editors: captions, syntax, skeletons ------------------------------------------------

struct TextCase {
  const char* name;
  const char* type;
  TValueDialogKind kind;
  const char* generic;  // the dialog's own caption
  const char* shownAs;  // the caption the runner gives without a path caption
  int syntax;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class RunnerText : public RunnerTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RunnerText, OpensItsDialogWithItsCaptionAndSyntaxAndSetsThemBack) {
  const TextCase& c = GetParam();
  FakeText* dialog = nullptr;
  // Install takes the kind as a template argument, so the kind held in the table has to be turned
  // into one by a switch. A new kind in the table needs a case here; otherwise FAIL ends the test
  // before the null `dialog` is used.
  switch (c.kind) {
    case TValueDialogKind::HighlightEditor:
      dialog = Install<TValueDialogKind::HighlightEditor, FakeText>(c.generic);
      break;
    case TValueDialogKind::JsEditor: dialog = Install<TValueDialogKind::JsEditor, FakeText>(c.generic); break;
    case TValueDialogKind::XmlEditor: dialog = Install<TValueDialogKind::XmlEditor, FakeText>(c.generic); break;
    case TValueDialogKind::Postit: dialog = Install<TValueDialogKind::Postit, FakeText>(c.generic); break;
    case TValueDialogKind::MetaEditor: dialog = Install<TValueDialogKind::MetaEditor, FakeText>(c.generic); break;
    case TValueDialogKind::RepeatSort: dialog = Install<TValueDialogKind::RepeatSort, FakeText>(c.generic); break;
    default: FAIL();
  }
  dialog->answer = "typed";
  TProperty* p = AddProp(Text1(), "v", c.type);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(runner.EditProperty(Text1(), p));
  EXPECT_EQ(dialog->seen.syntax, c.syntax);
  // An empty `shownAs` marks a dialog whose caption the runner leaves alone, as in the Sort row.
  // For the other rows the expected caption is built from the property's caption and its path, and
  // the text of `shownAs` is not compared.
  if (*c.shownAs)
    EXPECT_EQ(dialog->seen.caption, p->GetCaption() + " - " + GetPropertyPathCaption(p));
  else
    EXPECT_EQ(dialog->seen.caption, c.generic) << "a dialog without a caption of its own keeps it";
  // The dialog object is used again for later edits, so the caption given for this call must not
  // stay on it.
  EXPECT_EQ(dialog->Caption(), c.generic);
  EXPECT_EQ(p->GetValue(), "typed");
}

// The first four rows share one dialog kind and differ in the syntax number: 0, 5, 3 and 6. The
// rest expect -1, because their editors are given no syntax.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerText,
    ::testing::Values(TextCase{"Memo", "memo", TValueDialogKind::HighlightEditor, "Code editor", "Code editor", 0},
                      TextCase{"Html", "htmlcode", TValueDialogKind::HighlightEditor, "Code editor", "HTML editor", 5},
                      TextCase{"Css", "csscode", TValueDialogKind::HighlightEditor, "Code editor", "Css editor", 3},
                      TextCase{"Sql", "sql", TValueDialogKind::HighlightEditor, "Code editor", "SQL editor", 6},
                      TextCase{"Event", "event", TValueDialogKind::JsEditor, "JScript editor", "Event editor", -1},
                      TextCase{"XslCode", "xslcode", TValueDialogKind::XmlEditor, "XML editor", "XML editor", -1},
                      TextCase{"Note", "note", TValueDialogKind::Postit, "Note", "Note editor", -1},
                      TextCase{"Metas", "metas", TValueDialogKind::MetaEditor, "Meta editor", "Meta editor", -1},
                      TextCase{"Sort", "sort", TValueDialogKind::RepeatSort, "Sort", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, APagePropertyIsCaptionedByItsNameAndThePageFile) {
  FakeText* memo = Install<TValueDialogKind::HighlightEditor, FakeText>("Code editor");
  TProperty* p = AddProp(page, "pmemo", "memo");
  ASSERT_NE(p, nullptr);
  // The result is ignored: the fake leaves the text alone, so nothing is written. The caption it
  // saw is what counts.
  runner.EditProperty(page, p);
  ASSERT_EQ(memo->seen.shows, 1);
  const std::string path = GetPropertyPathCaption(p);
  EXPECT_EQ(memo->seen.caption, "pmemo - " + path) << "a property without a caption goes by its name";
}

// What the XML editor should show for an empty layout property of the type: the size of the text,
// line ends included, and its number of lines.
struct LayoutCase {
  const char* name;
  const char* type;
  size_t length;
  int lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class RunnerLayout : public RunnerTest, public ::testing::WithParamInterface<LayoutCase> {};

// The dialog shows a template although the property is empty. The runner therefore has to compare
// the returned text with what it showed, not with the stored value; otherwise confirming an
// untouched template would write it.
TEST_P(RunnerLayout, AnEmptyLayoutStartsFromItsTemplateAndAnUnchangedOneWritesNothing) {
  const LayoutCase& c = GetParam();
  FakeText* xml = Install<TValueDialogKind::XmlEditor, FakeText>("XML editor");
  TProperty* p = AddProp(Text1(), "lay", c.type);
  const int before = page->History()->Count();
  EXPECT_FALSE(runner.EditProperty(Text1(), p));
  ASSERT_EQ(xml->seen.shows, 1);
  EXPECT_EQ(xml->seen.text.size(), c.length);
  int lines = 1;
  // Counts one line more than there are CR LF pairs. Writing the bound as i + 1 < size() keeps an
  // empty text out of the loop, where size() - 1 would wrap around to a huge unsigned number.
  for (size_t i = 0; i + 1 < xml->seen.text.size(); ++i)
    if (xml->seen.text.compare(i, 2, "\r\n") == 0) ++lines;
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(p->GetValue(), "");
  EXPECT_EQ(page->History()->Count(), before);
}

// The numbers pin the templates exactly, so editing a template means updating them here. For Html,
// 9 lines are 8 line ends of 2 characters, which leaves 87 of the 103 characters for the markup.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerLayout,
                         ::testing::Values(LayoutCase{"Html", "html-layout", 103, 9},
                                           LayoutCase{"Xsl", "xsl-layout", 455, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, NameSpacesGetTheirColumnCaptionsForTheCallOnly) {
  FakeText* params = Install<TValueDialogKind::ParamsEditor, FakeText>("Parameter editor");
  // Both properties have the type "params" and differ in name, so it is the name "namespaces" that
  // brings the special column captions.
  TProperty* ns = AddProp(Text1(), "namespaces", "params");
  TProperty* other = AddProp(Text1(), "args", "params");
  runner.EditProperty(Text1(), ns);
  EXPECT_EQ(params->seen.columns, (std::pair<std::string, std::string>{"Name-Space Prefix", "Name-Space URL"}));
  EXPECT_EQ(params->ColumnCaptions(), (std::pair<std::string, std::string>{"Name", "Value"}));
  // A second run on the same dialog object shows that the captions of the first one do not leak
  // into it.
  runner.EditProperty(Text1(), other);
  EXPECT_EQ(params->seen.columns, (std::pair<std::string, std::string>{"Name", "Value"}));
}

// --- colour and font ---------------------------------------------------------------------------

TEST_F(RunnerTest, AColourIsWrittenByNameAndItsFontStopsInheriting) {
  FakePalette* palette = Install<TValueDialogKind::ColorPalette, FakePalette>();
  TBaseElement* text = Text1();
  TProperty* color = text->FindByPath("font.color");
  TProperty* inherit = text->FindByPath("font.inherit");
  ASSERT_NE(color, nullptr);
  ASSERT_NE(inherit, nullptr);
  // Set to true beforehand so that the switch to false can be seen as the runner's work.
  inherit->SetValue("true");
  color->SetValue("blue");
  const int before = page->History()->Count();
  palette->answer = HtmlColorToColor("red");
  EXPECT_TRUE(runner.EditProperty(text, color));
  EXPECT_TRUE(palette->centred);
  EXPECT_EQ(palette->seen, HtmlColorToColor("blue"));
  // The dialog answers with a number, and the property gets the colour's name.
  EXPECT_EQ(color->GetValue(), "red");
  EXPECT_EQ(inherit->GetValue(), "false");
  EXPECT_EQ(page->History()->Count(), before + 1) << "the colour and the inherit flag are one step";
  page->Undo();
  EXPECT_EQ(Text1()->FindByPath("font.color")->GetValue(), "blue");
  EXPECT_TRUE(SameText(Text1()->FindByPath("font.inherit")->GetValue(), "true"));
  // The same colour again writes nothing.
  palette->answer = HtmlColorToColor("blue");
  // The undo above brought back "blue", so this answer equals the stored colour, and EditProperty
  // reports no change.
  EXPECT_FALSE(runner.EditProperty(Text1(), Text1()->FindByPath("font.color")));
}

TEST_F(RunnerTest, TheFontEditorLeavesWhatItCannotShowAsItWas) {
  FakeFont* editor = Install<TValueDialogKind::FontEditor, FakeFont>();
  TBaseElement* text = Text1();
  // Three values the editor cannot represent: overline, oblique and a size in em. If the runner
  // wrote back whatever the dialog holds, merely confirming it would lose them.
  text->SetFontPart("decoration", "overline", false);
  text->SetFontPart("style", "oblique", false);
  text->SetFontPart("size", "1.2em", false);
  text->SetFontPart("inherit", "true", false);
  TProperty* font = text->FindByPath("font");
  ASSERT_NE(font, nullptr);
  const int before = page->History()->Count();
  EXPECT_FALSE(runner.EditProperty(text, font)) << "confirmed unchanged";
  EXPECT_EQ(editor->updating, 0);
  EXPECT_EQ(editor->seenStyle, 0) << "oblique shows as upright";
  EXPECT_EQ(editor->seenDecoration, 0) << "overline shows as none";
  EXPECT_EQ(page->History()->Count(), before);
  EXPECT_TRUE(SameText(Value(text, "font.inherit"), "true"));

  // The user changes the colour and nothing else. The checks below then expect decoration, style
  // and size with their stored text, and inheritance switched off because the font now has a value
  // of its own.
  editor->change = [](FakeFont& f) { f.color = HtmlColorToColor("green"); };
  EXPECT_TRUE(runner.EditProperty(text, font));
  TQXElmFontRec rec;
  text->GetFont(false, rec);
  EXPECT_EQ(LowerCase(rec.Color), "green");
  EXPECT_EQ(rec.Inherit, "false");
  EXPECT_EQ(LowerCase(rec.Decoration), "overline");
  EXPECT_EQ(LowerCase(rec.Style), "oblique");
  EXPECT_EQ(rec.Size, "1.2em");
  EXPECT_EQ(page->History()->Count(), before + 1) << "every sub-property of the font in one step";
  page->Undo();
  EXPECT_TRUE(SameText(Value(Text1(), "font.inherit"), "true"));
  EXPECT_NE(LowerCase(Value(Text1(), "font.color")), "green");
}

TEST_F(RunnerTest, TheFontEditorsStyleListMapsBothWays) {
  // Handed straight to RunFontEditor, without registry, page or undo group, so this test covers
  // just the mapping between the font record and the dialog.
  FakeFont editor;
  struct Case {
    // The record keeps style and weight apart, while the editor has one list: 0 upright, 1 bold, 2
    // italic, 3 both. In the third case style 2 with weight 0 shows as 0. Picking 1 sets the
    // weight to 1 and leaves style 2, since the italic part was not touched. Decoration 2 shows as
    // 0, and picking 2 stores 3.
    std::uint8_t style, weight, decoration;
    int editorStyle, editorDecoration;
    int newStyle, newDecoration;
    std::uint8_t styleAfter, weightAfter, decorationAfter;
  } cases[] = {
      {1, 1, 1, 3, 1, 3, 1, 1, 1, 1},  // unchanged
      {1, 0, 3, 2, 2, 1, 0, 0, 1, 0},  // italic to bold, strike-out to none
      {2, 0, 2, 0, 0, 1, 2, 2, 1, 3},  // oblique stays while bold comes; overline to strike-out
  };
  for (const Case& c : cases) {
    TCSSFontRec font;
    font.Family = "Arial";
    font.Size = "3";
    font.Style = c.style;
    font.Weight = c.weight;
    font.Decoration = c.decoration;
    // Replaced in each round. It refers to the current case by reference, which is fine because it
    // runs inside the RunFontEditor call just below.
    editor.change = [&](FakeFont& f) {
      f.style = c.newStyle;
      f.decoration = c.newDecoration;
    };
    // True means the dialog was accepted, not that something changed: the first case changes
    // nothing and still expects true. EditProperty, in contrast, gives false for a font confirmed
    // unchanged.
    ASSERT_TRUE(RunFontEditor(editor, font));
    EXPECT_EQ(editor.seenStyle, c.editorStyle);
    EXPECT_EQ(editor.seenDecoration, c.editorDecoration);
    EXPECT_EQ(font.Style, c.styleAfter);
    EXPECT_EQ(font.Weight, c.weightAfter);
    EXPECT_EQ(font.Decoration, c.decorationAfter);
    EXPECT_EQ(font.Size, "3") << "the size was not touched";
  }
}

// --- files and folders ------------------------------------------------------------------------

TEST_F(RunnerTest, AFileChosenOutsideTheProjectLeavesTheValueAndNamesTheFile) {
  FakeFile* open = Install<TValueDialogKind::OpenDialog, FakeFile>();
  TProperty* attach = Text1()->FindByPath("attach");
  ASSERT_NE(attach, nullptr);
  attach->SetValue("img\\logo.gif");
  const QString outside = user.Native("elsewhere.txt");
  QFile f(outside);
  // The file really exists on disk, so it is its place outside the project that keeps it from
  // being stored, not its absence.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  open->answer = FromNativePath(outside.toStdString());
  runner.EditProperty(Text1(), attach);
  EXPECT_EQ(open->caption, "Open");
  EXPECT_EQ(open->kind, 8);
  // The filter used when the property has no restriction of its own.
  EXPECT_EQ(open->filter, "All files (*.*)|*.*");
  EXPECT_EQ(attach->GetValue(), "img\\logo.gif");
  // One message and no more, and it names the file in its native spelling, not in the form the
  // dialog returned.
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_NE(Recorder().Calls[0].message.find(outside.toStdString()), std::string::npos);
}

TEST_F(RunnerTest, AFileInsideTheProjectIsStoredRelativeToThePage) {
  FakeFile* open = Install<TValueDialogKind::OpenDialog, FakeFile>();
  TProperty* attach = Text1()->FindByPath("attach");
  // The restriction becomes the dialog's filter, with the pattern serving as both label and mask:
  // "*.gif" turns into "*.gif|*.gif".
  attach->SetAttr("restr", "*.gif");
  open->answer = Work("inspect/Site/img/logo.gif");
  EXPECT_TRUE(runner.EditProperty(Text1(), attach));
  EXPECT_EQ(open->filter, "*.gif|*.gif");
  // The dialog gave a full path below the Site folder; what is stored starts at the page's folder
  // and uses backslashes.
  EXPECT_EQ(attach->GetValue(), "img\\logo.gif");
  EXPECT_TRUE(Recorder().Calls.empty());
}

TEST_F(RunnerTest, TheExternalFileEditorOfAReadOnlyPropertyWritesNothing) {
  TProperty* doc = Text1()->FindByPath("doc");
  ASSERT_NE(doc, nullptr);
  int shown = 0;
  // This property goes through the open-file hook and not through a registered dialog. The hook
  // returns the chosen file in `file`, and true means accepted.
  SetOpenFileDialogHook([&](const TOpenFileRequest& r, std::string& file) {
    ++shown;
    EXPECT_EQ(r.Title, "Open");
    EXPECT_EQ(r.Filter, "All files (*.*)|*.*");
    file = "Z:\\tmp\\outside.pdf";
    return true;
  });
  doc->SetRules(doc->GetRules() | prReadOnly);
  // The dialog opens and a file is chosen, but the read-only rule drops the result. The same
  // answer is written once the rule is taken away below.
  EXPECT_FALSE(runner.EditProperty(Text1(), doc));
  EXPECT_EQ(shown, 1) << "the plain dialog still shows";
  EXPECT_EQ(doc->GetValue(), "");
  doc->SetRules(doc->GetRules() & ~prReadOnly);
  EXPECT_TRUE(runner.EditProperty(Text1(), doc));
  // Unlike the "attach" property, which turns down a file outside the project, this one takes it
  // with its full path.
  EXPECT_EQ(doc->GetValue(), "Z:\\tmp\\outside.pdf") << "a file outside stays absolute";
}

TEST_F(RunnerTest, TheFolderDialogStartsAtTheResolvedFolderUnderItsRootAndTitle) {
  TProperty* path = AddProp(Text1(), "where", "path");
  path->SetAttr("dlgcaption", "Pick the pictures folder");
  path->SetAttr("root", ":\\Site");
  // A value relative to the page. The runner has to resolve it before the dialog can start there,
  // which is why the start folder expected below is Site/img.
  path->SetValue("img\\");
  TFolderDialogRequest seen;
  SetFolderDialogHook([&](const TFolderDialogRequest& r, std::string& chosen) {
    seen = r;
    chosen = Work("inspect/Site/");
    return true;
  });
  EXPECT_TRUE(runner.EditProperty(Text1(), path));
  EXPECT_EQ(seen.Title, "Pick the pictures folder");
  // Trailing separators are stripped from both sides, and letter case is ignored, so that the
  // comparison is about the folder and not its spelling.
  EXPECT_TRUE(SameText(PathStripBackslash(seen.Start), Work("inspect/Site/img"))) << seen.Start;
  EXPECT_TRUE(SameText(PathStripBackslash(seen.Root), Work("inspect/Site"))) << seen.Root;
  EXPECT_EQ(path->GetValue(), ":\\Site\\") << "a folder of the project in project notation";
  // An empty caption attribute counts as none, and the default title takes its place. The second
  // hook cancels, so that run must also return false.
  path->SetAttr("dlgcaption", "");
  SetFolderDialogHook([&](const TFolderDialogRequest& r, std::string&) {
    seen = r;
    return false;
  });
  EXPECT_FALSE(runner.EditProperty(Text1(), path));
  EXPECT_EQ(seen.Title, "Select a folder");
}

TEST_F(RunnerTest, ResolveFileValue) {
  TProperty* attach = Text1()->FindByPath("attach");
  const std::string library = PathOrganizer().GetLibraryDir();
  // Each text shows one rule. A drive path stays as it is, ":\\" starts at the project's folder, a
  // leading backslash at the library folder, and other text at the page's folder. "a%20b/c.gif"
  // also has its %20 decoded to a space. An empty text stays empty and does not become the page's
  // folder.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"Z:\\somewhere\\a.gif", "Z:\\somewhere\\a.gif"}, {":\\Site\\img\\logo.gif", Work("inspect/Site/img/logo.gif")},
      {"\\cpn\\x.qxel", library + "cpn\\x.qxel"},       {"img\\logo.gif", Work("inspect/Site/img/logo.gif")},
      {"a%20b/c.gif", Work("inspect/Site/a b/c.gif")},  {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameText(TPropRunner::ResolveFileValueFor(attach, c.text), c.expected))
        << c.text << " gave " << TPropRunner::ResolveFileValueFor(attach, c.text);
  // A result equal to the text apart from case leaves the text as it was.
  const std::string upper = UpperCase(Work("inspect/Site/img/logo.gif"));
  // Compared with EXPECT_EQ and not SameText, because here the letter case is the point.
  EXPECT_EQ(TPropRunner::ResolveFileValueFor(attach, upper), upper);
}

// --- theme, link group, data sources, image map, lists ---------------------------------------

TEST_F(RunnerTest, ACancelledThemeChooserLeavesThePageWithItsEarlierTheme) {
  FakeTheme* chooser = Install<TValueDialogKind::Theme, FakeTheme>();
  page->SetSubValueByPath("theme", "earlier");
  TProperty* theme = AddProp(Text1(), "look2", "theme");
  // The fake puts this theme on the page while it is open, so "earlier" can be there afterwards
  // only if the runner restores it.
  chooser->browse = "browsed";
  EXPECT_FALSE(runner.EditProperty(Text1(), theme));
  // The chooser gets the page that holds the element, though the property being edited belongs to
  // Text1.
  EXPECT_EQ(chooser->page, page);
  EXPECT_EQ(page->GetTheme(), "earlier");
  EXPECT_EQ(page->GetState() & 0x8000, 0u);
  EXPECT_FALSE(chooser->readOnly);
  chooser->accept = true;
  chooser->chosen = "chosen";
  EXPECT_TRUE(runner.EditProperty(Text1(), theme));
  EXPECT_EQ(theme->GetValue(), "chosen");
}

TEST_F(RunnerTest, TheLinkEditorWritesItsFieldsAsOneStepAndSkipsReadOnlyOnes) {
  FakeLink* editor = Install<TValueDialogKind::VisualURLEditor, FakeLink>();
  TProperty* link = AddProp(Text1(), "go", "hrefgroup");
  link->SetSubValueByPath("value:href", "old.qxpa");
  link->SetSubValueByPath("target:combo", "");
  link->SetSubValueByPath("class:string", "c0");
  link->SetSubValueByPath("accesskey:string", "k");
  // The editor offers this field too, and the fake changes it to "x" below. The runner has to skip
  // it while still writing the others, so it ends as "k".
  link->FindByPath("accesskey")->SetRules(prReadOnly);
  const int before = page->History()->Count();
  editor->change = [](FakeLink& l) {
    l.value = "new.qxpa";
    l.cls = "c1";
    l.key = "x";
  };
  EXPECT_TRUE(runner.EditProperty(Text1(), link));
  EXPECT_EQ(editor->value, "new.qxpa");
  EXPECT_EQ(editor->props[0], link->FindByPath("value"));
  EXPECT_EQ(editor->props[4], nullptr) << "no site sub-property";
  EXPECT_EQ(editor->caption, "go - " + GetPropertyPathCaption(link));
  EXPECT_EQ(Value(Text1(), "go.value"), "new.qxpa");
  EXPECT_EQ(Value(Text1(), "go.class"), "c1");
  EXPECT_EQ(Value(Text1(), "go.accesskey"), "k");
  // Value and class are two writes but one undo step, and the single Undo below takes both back.
  EXPECT_EQ(page->History()->Count(), before + 1);
  page->Undo();
  EXPECT_EQ(Value(Text1(), "go.value"), "old.qxpa");
  EXPECT_EQ(Value(Text1(), "go.class"), "c0");
  // Accepted without a change: nothing written.
  editor->change = nullptr;
  EXPECT_FALSE(runner.EditProperty(Text1(), Text1()->FindByPath("go")));
}

// The link editor as it shows a missing target: "Default".
class DefaultTargetLink : public FakeLink {
public:
  // The editor reads back "Default" although it was given an empty text. The runner must therefore
  // compare with what the editor showed after seeding; compared with the stored emptiness,
  // "Default" would look like a choice and create a target field.
  void SetTarget(const std::string& t) override { target = t.empty() ? "Default" : t; }
};

// A group without a target: what the editor showed for it writes nothing; a
// target the user picks makes the field, of the combo type.
TEST_F(RunnerTest, TheLinkEditorMakesAFieldTheGroupLacksWhenTheUserFillsIt) {
  DefaultTargetLink* editor = Install<TValueDialogKind::VisualURLEditor, DefaultTargetLink>();
  TProperty* link = AddProp(Text1(), "go", "hrefgroup");
  link->SetSubValueByPath("value:href", "old.qxpa");
  editor->change = [](FakeLink& l) { l.value = "new.qxpa"; };
  EXPECT_TRUE(runner.EditProperty(Text1(), link));
  EXPECT_EQ(Value(Text1(), "go.value"), "new.qxpa");
  EXPECT_EQ(Text1()->FindByPath("go.target"), nullptr) << "the default as shown is no choice";
  EXPECT_EQ(Text1()->FindByPath("go.class"), nullptr);
  // Accepted as shown: nothing changed, nothing made.
  editor->change = nullptr;
  EXPECT_FALSE(runner.EditProperty(Text1(), Text1()->FindByPath("go")));

  // Now the fields differ from what was shown: the target goes from "Default" to "New Window" and
  // the class from empty to "nav", so both missing sub-properties are created.
  editor->change = [](FakeLink& l) {
    l.target = "New Window";
    l.cls = "nav";
  };
  EXPECT_TRUE(runner.EditProperty(Text1(), Text1()->FindByPath("go")));
  ASSERT_NE(Text1()->FindByPath("go.target"), nullptr);
  EXPECT_EQ(Value(Text1(), "go.target"), "New Window");
  EXPECT_EQ(Text1()->FindByPath("go.target")->GetValueType(), 13);
  EXPECT_EQ(Value(Text1(), "go.class"), "nav");
}

// Whether the auto-select mode is on and what the rule finds, then how often the picker may open
// and what the property holds afterwards.
struct LookupCase {
  const char* name;
  bool autoSelect;
  std::vector<std::string> candidates;
  // expected
  int shows;
  const char* value;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.name;
}

class RunnerLookup : public RunnerTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(RunnerLookup, InAutoSelectModeOneCandidateOrNoneNeedsNoDialog) {
  const LookupCase& c = GetParam();
  FakePicker* picker = Install<TValueDialogKind::DatasourceSelect, FakePicker>();
  picker->candidates = c.candidates;
  TProperty* find = AddProp(E("Panel1/Edit1"), "find", "lookup");
  find->SetAttr("restr", "people*as");
  find->SetAttr("caption", "Find");
  // A value already in place, so a run that chooses nothing can be seen to keep it.
  find->SetValue("handed");
  SetInsertionLookupMode(c.autoSelect);
  runner.EditProperty(E("Panel1/Edit1"), find);
  EXPECT_EQ(picker->shows, c.shows);
  // The rule is the restriction, then "$$$", then the element's path with a leading slash.
  EXPECT_EQ(picker->rule, "people*as$$$/Panel1/Edit1");
  EXPECT_EQ(DatasourcePickerCaption(), "Find");
  EXPECT_EQ(find->GetValue(), c.value);
  EXPECT_EQ(picker->text, "") << "the picker is left empty";
}

// The picker cancels whenever it opens, so "dsn.people" can be stored only in the first row, where
// the one candidate is taken without asking. With no candidate, "handed" stays and no empty picker
// appears.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerLookup,
                         ::testing::Values(LookupCase{"OneCandidate", true, {"dsn.people"}, 0, "dsn.people"},
                                           LookupCase{"NoCandidate", true, {}, 0, "handed"},
                                           LookupCase{"SeveralCandidates", true, {"a", "b"}, 1, "handed"},
                                           LookupCase{"NotAutoSelect", false, {"dsn.people"}, 1, "handed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, AnImageWithoutAValidSourceRaisesAfterTheGroupClosed) {
  FakeImageMap* editor = Install<TValueDialogKind::ImageMapEditor, FakeImageMap>();
  TBaseElement* logo = E("Panel1/Logo");
  TProperty* map = AddProp(logo, "areas", "imgmap");
  ASSERT_NE(map, nullptr);
  // The fixture's picture exists: the editor opens.
  EXPECT_FALSE(runner.EditProperty(logo, map));
  EXPECT_EQ(editor->shows, 1);
  logo->FindByPath("source")->SetValue("img\\missing.gif");
  // Caught by hand and not with EXPECT_THROW, so that the message can be compared. ADD_FAILURE
  // records the failure without leaving the test, and the checks after it still run.
  try {
    runner.EditProperty(logo, map);
    ADD_FAILURE() << "no error";
  } catch (const EQXDesignerErrorMessage& e) {
    EXPECT_STREQ(e.what(), "You must define a valid image source before editing map.");
  }
  // Still 1: the error comes before the editor opens a second time. The group and the runner's
  // state must be cleaned up on this way out as well.
  EXPECT_EQ(editor->shows, 1);
  EXPECT_EQ(page->History()->GroupDepth, 0);
  EXPECT_EQ(runner.EditingType(), 0);
  EXPECT_EQ(runner.Element(), nullptr);
}

// `seen` keeps the flag as it was while the dialog was open, and `showSelected` is the live one,
// so the test can tell setting it from resetting it. The dialog cancels, which leaves the property
// alone.
class FakeBind : public TBindOptionsValueDialog {
public:
  std::string GenericCaption() const override { return std::string(); }
  std::string Caption() const override { return std::string(); }
  void SetCaption(const std::string&) override {}
  void SetText(const std::string& t) override { text = t; }
  std::string GetText() const override { return text; }
  void SetShowSelectedIf(bool on) override { showSelected = on; }
  int ShowModal() override {
    seen = showSelected;
    return 2;
  }
  std::string text;
  bool showSelected = false, seen = false;
};

TEST_F(RunnerTest, BindOptionsOfAMultipleListBoxShowTheSelectedIfPart) {
  FakeBind* dialog = Install<TValueDialogKind::BindOptionsTo, FakeBind>();
  TBaseElement* list = Text1();
  TProperty* opts = AddProp(list, "bind1", "xslselect");
  // Set before the element type changes: the first run has the flag without the list box, the
  // second has both, the last has the list box without the flag. Only the second may show the
  // part. The upper-case spelling counts as true as well.
  list->SetSubValueByPath("multiple", "TRUE");
  runner.EditProperty(list, opts);
  EXPECT_FALSE(dialog->seen) << "not a list box";
  list->SetElementType(23);
  runner.EditProperty(list, opts);
  EXPECT_TRUE(dialog->seen);
  EXPECT_FALSE(dialog->showSelected) << "reset after the run";
  list->SetSubValueByPath("multiple", "false");
  runner.EditProperty(list, opts);
  EXPECT_FALSE(dialog->seen);
}

// Takes the element, the property path and the candidates from the runner, and answers with a
// fixed text.
class FakeProcess : public TProcessListValueDialog {
public:
  std::string GenericCaption() const override { return std::string(); }
  std::string Caption() const override { return std::string(); }
  void SetCaption(const std::string&) override {}
  void SetText(const std::string& t) override { text = t; }
  std::string GetText() const override { return text; }
  void SetElement(TBaseElement* e, const std::string& path) override {
    element = e;
    propertyPath = path;
  }
  void SetProcessElements(const TElementSelection& list) override { elements = list; }
  int ShowModal() override {
    // The names are copied while the dialog is open, because the runner empties `elements` again
    // once the dialog is done.
    for (const auto& e : elements) seen.push_back(e.Name);
    text = "<call/>";
    return 1;
  }
  std::string text, propertyPath;
  TBaseElement* element = nullptr;
  TElementSelection elements;
  std::vector<std::string> seen;
};

TEST_F(RunnerTest, TheProcessEditorGetsTheElementsItsRestrictionSelects) {
  FakeProcess* editor = Install<TValueDialogKind::ProcessEditor, FakeProcess>();
  TBaseElement* panel = E("Panel1");
  TProperty* procs = AddProp(panel, "procs", "proclist");
  procs->SetAttr("restr", ".;Pickable");
  // Marks two elements with the type that the restriction names; the editor must get these two and
  // no others, by name and in this order.
  for (const char* e : {"Panel1/Edit1", "Panel1/Edit3"}) E(e)->SetAttr("elmtype", "Pickable");
  EXPECT_TRUE(runner.EditProperty(panel, procs));
  EXPECT_EQ(editor->seen, (std::vector<std::string>{"Edit1", "Edit3"}));
  EXPECT_EQ(editor->element, panel);
  // The path is given relative to the element passed with it, so it has no "Panel1" in front.
  EXPECT_EQ(editor->propertyPath, "procs");
  EXPECT_EQ(procs->GetValue(), "<call/>");
  EXPECT_TRUE(editor->elements.empty()) << "the candidates are let go afterwards";
  EXPECT_EQ(editor->text, "");
}

TEST_F(RunnerTest, TheMainRunnerServesAndATemporaryOneStandsInWithoutIt) {
  FakeText* memo = Install<TValueDialogKind::HighlightEditor, FakeText>("Code editor");
  memo->answer = "by runner";
  TProperty* p = AddProp(Text1(), "memo1", "memo");
  // The fake keeps watching this runner, whichever one opens the dialog. That makes the editing
  // type a probe: 27 if this runner does the work, 0 if it stands idle meanwhile.
  memo->runner = &runner;
  SetMainPropRunner(&runner);
  EXPECT_TRUE(RunPropertyRunner(Text1(), p));
  EXPECT_EQ(memo->seen.editingType, 27) << "the main runner ran it";
  // Needed for the second half, and it also keeps the global pointer from outliving the runner,
  // which goes away with the fixture.
  SetMainPropRunner(nullptr);
  memo->answer = "by a temporary one";
  EXPECT_TRUE(RunPropertyRunner(Text1(), p));
  EXPECT_EQ(memo->seen.editingType, 0) << "another runner ran it";
  EXPECT_EQ(p->GetValue(), "by a temporary one");
}

}  // namespace
}  // namespace qx
