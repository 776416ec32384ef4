/*
 * Edits the clickable areas of an image map and converts them between the stored text and the
 * shapes on a drawing surface. Loading parses the text into lines of the mapper; the window then
 * changes those lines through its tools, popup menu and inspector rows, and building writes the
 * text back from the lines. Selection runs through the mapper's current line: selecting fills the
 * rows, and edits in the rows go to that line's URL. One window instance is shared by the dialog
 * adapter, so a caller fills it before showing it and reads the value after an accepted close.
 * Closing drops the element and the selection but keeps the lines.
 */
#include "inspector/imagemapeditor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "controller/controllermessages.h"
#include "elements/htmltables.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "inspector/dialogconventions.h"
#include "inspector/propertygrid.h"
#include "inspector/valuedialogs.h"
#include "pagemodel/project.h"
#include "pagemodel/xmlvalues.h"
#include "uikit/mac/imagelist.h"
#include "uikit/statusbar.h"

namespace qx {

namespace {

// The escaping works on wide text, hence the way there and back; URL parts and coordinates pass
// through here before they enter the markup.
std::string Escaped(const std::string& text) {
  return WideToUtf8(XmlEscapeWide(Utf8ToWide(text)));
}

// Every piece of the built value starts with this break instead of ending with it;
// BuildImgMapValue relies on its length of two when it trims the front.
const char* const kCrLf = "\r\n";

// A skipped area is expected with hand-edited values; it leaves a note.
void LogMessage(const std::string& text) {
  GetEventHandler()->AddEvent(text, 1);
}

}  // namespace

// --- the imgmap value -----------------------------------------------------

std::string BuildImgMapValue(const TEMapLines& lines) {
  // Collects one imgmap block per line of the mapper, in list order. AddArea reads the same
  // coordinate layouts back, so a change of order or rounding here has to be made there too.
  std::string out;
  for (int i = 0; i < lines.Count(); ++i) {
    const TEMapLine* l = lines[i];
    const auto& pts = l->Points();
    std::string shape, coords;
    switch (l->SeriesType()) {
      case TEMapType::mtCircle:
        // A circle without its point, like a rectangle with fewer than two below, leaves the shape
        // empty; such an area is written only if it has a link.
        if (pts.Count() >= 1) {
          shape = "circle";
          // The point lies half the radius left of and above the centre, while the value stores
          // the centre. Point 40,30 with radius 21 gives 50,40,21, since 21 / 2 is 10. AddArea
          // subtracts the same truncated half, so loading and saving does not shift the circle.
          coords = std::to_string(pts[0]->X() + l->Radius() / 2) + "," + std::to_string(pts[0]->Y() + l->Radius() / 2) +
                   "," + std::to_string(l->Radius());
        }
        break;
      case TEMapType::mtRectangle:
        if (pts.Count() >= 2) {
          shape = "rect";
          coords = std::to_string(pts[0]->X()) + "," + std::to_string(pts[0]->Y()) + "," + std::to_string(pts[1]->X()) +
                   "," + std::to_string(pts[1]->Y());
        }
        break;
      case TEMapType::mtPolygon:
        // The shape is set whatever the number of points, so a polygon without points is still
        // written, with empty coordinates.
        shape = "poly";
        for (int k = 0; k < pts.Count(); ++k) {
          if (k > 0) coords += ",";
          coords += std::to_string(pts[k]->X()) + "," + std::to_string(pts[k]->Y());
        }
        break;
      default: break;
    }
    const TEMapURL& url = l->URL();
    const bool href = !url.Location().empty() || !url.Server().empty() || !url.Target().empty();
    // Drops lines with neither link nor shape, among them the mtNone placeholders that AddArea
    // adds for unknown shape names. An area with a shape but no link is kept.
    if (!href && shape.empty()) continue;
    std::string area = std::string(kCrLf) + "  <imgmap>";
    if (href) {
      area += std::string(kCrLf) + "      <href>";
      if (!url.Location().empty())
        area += std::string(kCrLf) + "          <value>" + Escaped(url.Location()) + "</value>";
      if (!url.Server().empty())
        area += std::string(kCrLf) + "          <server>" + Escaped(url.Server()) + "</server>";
      if (!url.Target().empty())
        area += std::string(kCrLf) + "          <target>" + Escaped(url.Target()) + "</target>";
      area += std::string(kCrLf) + "      </href>";
    }
    if (!shape.empty())
      area += std::string(kCrLf) + "      <shape type=\"" + shape + "\">" + Escaped(coords) + "</shape>";
    area += std::string(kCrLf) + "  </imgmap>";
    out += area;
  }
  // The first block also began with a line break; without this the value would start with an empty
  // line. An empty result has no break and stays empty.
  if (out.rfind(kCrLf, 0) == 0) out.erase(0, 2);
  return out;
}

// Adds one parsed area to the mapper. The shape name is compared without regard to case, and the
// coordinates are read leniently: one pair of enclosing brackets is accepted, and a part that is
// no number counts as 0 so that the numbers after it keep their places.
void AddArea(TVantorMapper& mapper, const std::string& value, const std::string& server, const std::string& coords,
             const std::string& shapeType, const std::string& target) {
  TEMapType type;
  if (SameText(shapeType, "circle"))
    type = TEMapType::mtCircle;
  else if (SameText(shapeType, "rect"))
    type = TEMapType::mtRectangle;
  else if (SameText(shapeType, "poly"))
    type = TEMapType::mtPolygon;
  else {
    // The empty shape stays: never drawn, never written.
    mapper.Lines().AddLine(TEMapType::mtNone);
    return;
  }
  TEMapLine* l = mapper.Lines().AddLine(type);
  // Repainting is held back until the points have their final coordinates; the circle and
  // rectangle start with points at 0,0 that are moved further down.
  l->Points().LockRepaint();
  if (type == TEMapType::mtCircle) l->Points().AddPoint(0, 0);
  if (type == TEMapType::mtRectangle) {
    l->Points().AddPoint(0, 0);
    l->Points().AddPoint(0, 0);
  }
  l->URL().SetLocation(value);
  l->URL().SetServer(server);
  l->URL().SetTarget(target);
  std::string text = Trim(coords);
  if (!text.empty() && text.front() == '(') text = Trim(text.substr(1));
  if (!text.empty() && text.back() == ')') text = Trim(text.substr(0, text.size() - 1));
  std::vector<int> numbers;
  if (!text.empty()) {
    // The loop takes a number only when it finds the comma behind it, so the last one needs a
    // comma as well. "10,,30" becomes "10,,30," and yields 10, 0, 30.
    if (text.back() != ',') text += ',';
    size_t start = 0;
    for (size_t pos = text.find(','); pos != std::string::npos; pos = text.find(',', start)) {
      numbers.push_back(ToIntDef(Trim(text.substr(start, pos - start)), 0));
      start = pos + 1;
    }
  }
  // Coordinates that were left out read as 0, so a rectangle given as "5,6" gets the corners 5,6
  // and 0,0.
  auto num = [&](size_t i) { return i < numbers.size() ? numbers[i] : 0; };
  if (!numbers.empty()) {
    if (type == TEMapType::mtCircle) {
      // The radius has to be set first, because the two lines below read it back to get from the
      // centre to the stored point: 50,40,21 gives the point 40,30.
      l->SetRadius(num(2));
      l->Points()[0]->SetX(num(0) - l->Radius() / 2);
      l->Points()[0]->SetY(num(1) - l->Radius() / 2);
    } else if (type == TEMapType::mtRectangle) {
      l->Points()[0]->SetX(num(0));
      l->Points()[0]->SetY(num(1));
      l->Points()[1]->SetX(num(2));
      l->Points()[1]->SetY(num(3));
    } else {
      // Even positions open a new point and odd ones complete it. "10,20,30" gives 10,20 and 30,0:
      // a last X without its Y keeps the 0 it was added with.
      for (size_t i = 0; i < numbers.size(); ++i) {
        if (i % 2 == 0)
          l->Points().AddPoint(numbers[i], 0);
        else
          l->Points()[l->Points().Count() - 1]->SetY(numbers[i]);
      }
    }
  }
  l->Points().UnlockRepaint();
}

void LoadImgMapValue(TVantorMapper& mapper, const std::string& value) {
  mapper.Lines().LockRepaint();
  // The selection is dropped before the lines are cleared, so that the current index does not
  // refer to a line that is gone.
  mapper.SetCurrentLine(-1);
  mapper.Lines().Clear();
  try {
    for (const TMapAreaRec& a : ParseImageMapValue(value)) {
      // The inner handler gives up one area and goes on with the next; the outer one catches a
      // failure of the parser itself. In both cases the areas already added stay and an event is
      // logged.
      try {
        AddArea(mapper, a.HRef.Value, a.HRef.Server, Trim(a.Coords), a.Shape, a.HRef.Target);
      } catch (const std::exception& e) {
        LogMessage(std::string("Image map: an area was skipped: ") + e.what());
      }
    }
  } catch (const std::exception& e) {
    LogMessage(std::string("Image map: the rest of the value was skipped: ") + e.what());
  }
  mapper.Lines().UnlockRepaint();
  // Has to come last: filling the list is not an edit by the user, and CloseQuery decides by this
  // flag whether to ask about saving.
  mapper.SetModified(false);
}

// The inspector row holds the display name of a target frame, the area its stored value; this pair
// converts between them and trims surrounding blanks first.
std::string TargetValueToCaption(const std::string& value) {
  return TargetToDisplayName(Trim(value));
}
std::string TargetCaptionToValue(const std::string& caption) {
  return DisplayNameToTarget(Trim(caption));
}

// --- the window ----------------------------------------------------------

namespace {
constexpr int kPanelBorder = 16;
}

TImageMapEditorForm::TImageMapEditorForm(QWidget* parent) : TRollUpForm(parent) {
  setObjectName("ImageMapEditorForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Image map editor");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumSize(420, 252);
  resize(640, 420);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);

  auto make = [this](const char* caption) {
    auto* a = new QAction(caption, this);
    a->setToolTip(QString(caption).remove('&'));
    return a;
  };
  actSaveClose_ = make("Save and Close");
  actClose_ = make("Close");
  actSelect_ = make("Select");
  actCircle_ = make("Circle");
  actRect_ = make("Rectangle");
  actPoly_ = make("Polygon");
  actFront_ = make("Bring to front");
  actBack_ = make("Send to back");
  actDelete_ = make("Delete map object");
  actAddPoint_ = make("Add point");
  actDeletePoint_ = make("Delete point");
  actSelect_->setCheckable(true);
  drawGroup_ = new QActionGroup(this);
  // Optional exclusivity lets the user release the pressed tool by clicking it again, which
  // ToolPressed takes as a return to selecting.
  drawGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (QAction* a : {actCircle_, actRect_, actPoly_}) {
    a->setCheckable(true);
    drawGroup_->addAction(a);
  }
  actDelete_->setShortcut(QKeySequence::Delete);
  // Limits the Delete key to the widgets that carry the action and their children. The mapper gets
  // the action below for that reason, and the key keeps its text editing meaning while an
  // inspector cell has the focus.
  actDelete_->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  QMenu* file = menuBar->addMenu("&File");
  file->addAction(actSaveClose_);
  file->addAction(actClose_);
  QMenu* draw = menuBar->addMenu("&Draw");
  for (QAction* a : {actSelect_, actCircle_, actRect_, actPoly_}) draw->addAction(a);
  QMenu* edit = menuBar->addMenu("&Edit");
  for (QAction* a : {actFront_, actBack_, actDelete_, actAddPoint_, actDeletePoint_}) edit->addAction(a);

  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar_->addAction(actSaveClose_);
  toolBar_->addSeparator();
  toolBar_->addAction(actSelect_);
  toolBar_->addSeparator();
  for (QAction* a : {actCircle_, actRect_, actPoly_}) toolBar_->addAction(a);
  toolBar_->addSeparator();
  toolBar_->addAction(actFront_);
  toolBar_->addAction(actBack_);
  toolBar_->addSeparator();
  toolBar_->addAction(actDelete_);
  layout->addWidget(toolBar_);
  // The bars take the studio's font, which the studio makes the application font.
  menuBar->setFont(QApplication::font());
  toolBar_->setFont(QApplication::font());

  popup_ = new QMenu(this);
  popup_->addAction(actFront_);
  popup_->addAction(actBack_);
  popup_->addSeparator();
  popup_->addAction(actAddPoint_);
  popup_->addAction(actDeletePoint_);
  popup_->addSeparator();
  popup_->addAction(actDelete_);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter, 1);
  scroll_ = new QScrollArea(splitter);
  scroll_->setWidgetResizable(false);
  imagePanel_ = new QWidget;
  imagePanel_->setObjectName("ImagePanel");
  scroll_->setWidget(imagePanel_);
  mapper_ = new TVantorMapper(imagePanel_);
  mapper_->setObjectName("ImageMapper");
  mapper_->SetBorderColor(QColor(0, 0, 128));
  mapper_->SetBorderWidth(3);
  mapper_->SetStretch(true);
  mapper_->SetCenter(true);
  mapper_->SetTransparent(false);
  mapper_->SetKeepRatio(false);
  mapper_->SetMultiSelect(false);
  mapper_->SetColor(palette().color(QPalette::Window));
  TELineDefaults d;
  d.LineColor = QColor(0, 0, 128);
  d.PenMode = TEPenMode::pmNotXor;
  d.PointColor = Qt::white;
  d.PointFrame = Qt::red;
  d.PointSize = 6;
  mapper_->SetDefaults(d);
  mapper_->move(kPanelBorder, kPanelBorder);
  mapper_->setContextMenuPolicy(Qt::CustomContextMenu);
  mapper_->addAction(actDelete_);

  auto* right = new QWidget(splitter);
  auto* rl = new QVBoxLayout(right);
  rl->setContentsMargins(2, 2, 2, 2);
  rl->addWidget(new QLabel(" Properties:", right));
  inspector_ = new TInspectorGrid(right);
  rl->addWidget(inspector_, 1);
  info_ = new QLabel(right);
  info_->setObjectName("InfoLabel");
  info_->setWordWrap(true);
  info_->setMinimumHeight(60);
  info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  rl->addWidget(info_);
  splitter->setStretchFactor(0, 1);

  TInspectorRow* image = inspector_->Add<TInspectorTextRow>();
  image->SetCaption("Image");
  image->SetIsCategory(true);
  siteRow_ = inspector_->Add<TInspectorTextPickRow>(image->Node());
  siteRow_->SetCaption("Site");
  siteRow_->ListOnly = true;
  // The row starts hidden but still takes part: ShowSelection fills it and EditAreaLink reads the
  // site from its text.
  siteRow_->SetVisible(false);
  siteRow_->SetReadOnly(true);
  targetRow_ = inspector_->Add<TInspectorTextPickRow>(image->Node());
  targetRow_->SetCaption("Target Frame");
  targetRow_->SetReadOnly(true);
  heightRow_ = inspector_->Add<TInspectorTextRow>(image->Node());
  heightRow_->SetCaption("Height");
  heightRow_->SetReadOnly(true);
  widthRow_ = inspector_->Add<TInspectorTextRow>(image->Node());
  widthRow_->SetCaption("Width");
  widthRow_->SetReadOnly(true);
  TInspectorRow* link = inspector_->Add<TInspectorTextRow>();
  link->SetCaption("Area's hyperlink");
  link->SetIsCategory(true);
  valueRow_ = inspector_->Add<TInspectorTextButtonRow>(link->Node());
  valueRow_->SetCaption("Value");
  valueRow_->SetReadOnly(true);
  valueRow_->OnButtonClick = [this](TInspectorRow*) { EditAreaLink(); };
  inspector_->SetExpanded(image->Node(), true);
  inspector_->SetExpanded(link->Node(), true);
  inspector_->OnEdited = [this](TInspectorRow* row) { RowEdited(row); };
  // FillTargetItems
  for (const TTargetFrameRec& t : TargetFrames()) targetRow_->Items << QString::fromUtf8(t.DisplayName);

  status_ = new TAmbrelStatusBar(this);
  // Panel 0 shows the mouse position over the image, panel 1 the path of the picture; both are
  // addressed by index further down.
  status_->Panels().Add()->SetWidth(100);
  status_->Panels().Add()->SetWidth(2000);
  layout->addWidget(status_);

  connect(actSaveClose_, &QAction::triggered, this, [this] { done(QDialog::Accepted); });
  // Goes through closeEvent, so the menu entry asks the same question as the window's close
  // button.
  connect(actClose_, &QAction::triggered, this, [this] { close(); });
  connect(actSelect_, &QAction::triggered, this, [this](bool on) { ToolPressed(0, on); });
  connect(actCircle_, &QAction::triggered, this, [this](bool on) { ToolPressed(1, on); });
  connect(actRect_, &QAction::triggered, this, [this](bool on) { ToolPressed(2, on); });
  connect(actPoly_, &QAction::triggered, this, [this](bool on) { ToolPressed(3, on); });
  connect(actFront_, &QAction::triggered, this, [this] { mapper_->BringLineToFront(mapper_->CurrentLine()); });
  connect(actBack_, &QAction::triggered, this, [this] { mapper_->SendLineToBack(mapper_->CurrentLine()); });
  connect(actDelete_, &QAction::triggered, this, [this] { mapper_->DeleteLine(mapper_->CurrentLine()); });
  connect(actAddPoint_, &QAction::triggered, this, [this] { AddPoint(); });
  connect(actDeletePoint_, &QAction::triggered, this, [this] { DeletePoint(); });
  connect(mapper_, &TVantorMapper::OnDrawingStarted, this, [this](TEMapType) { SyncToolButtons(); });
  connect(mapper_, &TVantorMapper::OnDrawingEnded, this, [this](TEMapType) { SyncToolButtons(); });
  connect(mapper_, &TVantorMapper::OnLineSelected, this, [this](int line, int) { ShowSelection(line); });
  connect(mapper_, &TVantorMapper::OnClientMouseMove, this,
          [this](int x, int y) { status_->Panels().GetItem(0)->SetText(QString("%1,%2").arg(x).arg(y)); });
  connect(mapper_, &TVantorMapper::OnMouseLeave, this, [this] { status_->Panels().GetItem(0)->SetText(QString()); });
  // The menu opens only in select mode and with a current line. The position arrives in widget
  // coordinates, while the points of the areas exclude the border, so the border width is taken
  // off first.
  connect(mapper_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (mapper_->DrawingType() != TEMapType::mtNone) return;
    const QPoint client = pos - QPoint(mapper_->BorderWidth(), mapper_->BorderWidth());
    if (mapper_->CurrentLine() < 0) return;
    // Must precede the popup, which returns at once: the position and the enabled state have to be
    // ready when an entry is chosen.
    PopupOpened(client);
    popup_->popup(mapper_->mapToGlobal(pos));
  });

  conventions_ = new TDialogConventions(this, "ImgMapper");
  conventions_->OnReadOnlyChanged = [](bool) {};
  // Setting the check mark from code emits no triggered signal, so ToolPressed does not run here.
  actSelect_->setChecked(true);
  MapperResized();
}

TImageMapEditorForm::~TImageMapEditorForm() {
  // BeforeDestruction: nothing of the control reaches back into a half-gone form.
  inspector_->OnEdited = nullptr;
  // The child widgets are deleted in the QWidget destructor, after this class's part has ended,
  // while connections would last until the QObject destructor. A signal sent in between would run
  // a lambda on members that no longer exist.
  disconnect(mapper_, nullptr, this, nullptr);
}

// The selected line, or null when nothing is selected or the index lies outside the list; callers
// have to test for null.
TEMapLine* TImageMapEditorForm::Current() const {
  const int i = mapper_->CurrentLine();
  return i >= 0 && i < mapper_->Lines().Count() ? mapper_->Lines()[i] : nullptr;
}

// Blocks the grid and the editing actions but leaves Close usable. PopupOpened checks the flag
// again, since it sets the enabled state of the two point actions by itself.
void TImageMapEditorForm::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  inspector_->setEnabled(!readOnly);
  for (QAction* a : {actSaveClose_, actSelect_, actCircle_, actRect_, actPoly_, actFront_, actBack_, actDelete_,
                     actAddPoint_, actDeletePoint_})
    a->setEnabled(!readOnly);
  if (!readOnly) {
    // Leaving read-only mode starts with the select tool; the explicit ToolPressed call is needed
    // because setChecked alone does not change the mapper's drawing type.
    actSelect_->setChecked(true);
    ToolPressed(0, true);
  }
}

void TImageMapEditorForm::SetPicture(const std::string& fileName) {
  mapper_->SetSource(fileName);
  MapperResized();
}

void TImageMapEditorForm::SetImageHeight(int h) {
  // The height given is that of the image area, so the border is added on both sides: with a
  // border of 3, a height of 200 makes the widget 206 high.
  mapper_->resize(mapper_->width(), h + 2 * mapper_->BorderWidth());
  MapperResized();
}

void TImageMapEditorForm::SetImageWidth(int w) {
  mapper_->resize(w + 2 * mapper_->BorderWidth(), mapper_->height());
  MapperResized();
}

// Call after each change of picture or size. The scroll area does not resize its panel, so the
// panel is fitted here by hand: 200 of image width plus twice 16 + 3 gives 238. The size rows and
// the path in the status bar are refreshed as well.
void TImageMapEditorForm::MapperResized() {
  const int b = kPanelBorder + mapper_->BorderWidth();
  imagePanel_->resize(mapper_->ClientWidth() + 2 * b, mapper_->ClientHeight() + 2 * b);
  mapper_->move(kPanelBorder, kPanelBorder);
  status_->Panels().GetItem(1)->SetText(ToQString(ToDisplayPath(mapper_->Source())));
  heightRow_->SetText(QString::number(mapper_->ClientHeight()).left(4));
  widthRow_->SetText(QString::number(mapper_->ClientWidth()).left(4));
}

void TImageMapEditorForm::LoadImgMapValue(const std::string& value) {
  // The qualified name picks the free function; the unqualified one would find this method.
  qx::LoadImgMapValue(*mapper_, value);
  ShowSelection(-1);
}

std::string TImageMapEditorForm::BuildImgMapValue() const {
  return qx::BuildImgMapValue(mapper_->Lines());
}

// Takes entries of the form name=caption and offers them as numbered captions. Empty entries and
// those with a caption but no name are left out, while a lone "=" stays as the choice of no site.
void TImageMapEditorForm::SetSiteList(const std::vector<std::string>& pairs) {
  siteList_ = pairs;
  siteRow_->Items.clear();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string& e = pairs[i];
    if (e.empty()) continue;
    const size_t eq = e.find('=');
    const std::string name = eq == std::string::npos ? e : e.substr(0, eq);
    const std::string caption = eq == std::string::npos ? std::string() : e.substr(eq + 1);
    if (e != "=" && name.empty()) continue;
    // The number is the position in the full list, skipped entries included, because
    // DisplayToSiteValue uses it as an index. From "a=Main", an empty entry and "b=Shop" come "1.
    // Main" and "3. Shop".
    siteRow_->Items << ToQString(std::to_string(i + 1) + ". " + caption);
  }
}

// Resolves a row text by its number alone and ignores the caption: "3. Shop" reads the third
// entry, "b=Shop", and returns "b". Text without ". ", a part before it that is no number, or a
// number outside the list gives an empty result.
std::string TImageMapEditorForm::DisplayToSiteValue(const std::string& text) const {
  const size_t dot = text.find(". ");
  if (dot == std::string::npos) return {};
  int32_t n = 0;
  if (!TryReadInteger(text.substr(0, dot), n) || n < 1 || n > static_cast<int>(siteList_.size())) return {};
  const std::string& e = siteList_[static_cast<size_t>(n - 1)];
  const size_t eq = e.find('=');
  return eq == std::string::npos ? e : e.substr(0, eq);
}

// The reverse lookup: the first entry whose name equals the value wins. Entries without "=" are
// passed over, and an unknown name or an empty caption gives an empty text.
std::string TImageMapEditorForm::SiteValueToDisplay(const std::string& value) const {
  for (size_t i = 0; i < siteList_.size(); ++i) {
    const std::string& e = siteList_[i];
    const size_t eq = e.find('=');
    if (eq == std::string::npos || e.substr(0, eq) != value) continue;
    const std::string caption = e.substr(eq + 1);
    if (caption.empty()) return {};
    return std::to_string(i + 1) + ". " + caption;
  }
  return {};
}

// Tags 1 to 3 stand for circle, rectangle and polygon, 0 for select. Releasing a drawing tool also
// ends in select mode.
void TImageMapEditorForm::ToolPressed(int tag, bool checked) {
  TEMapType type = TEMapType::mtNone;
  if (tag == 1) type = TEMapType::mtCircle;
  if (tag == 2) type = TEMapType::mtRectangle;
  if (tag == 3) type = TEMapType::mtPolygon;
  if (tag == 0 || checked)
    mapper_->SetDrawingType(type);
  else
    mapper_->SetDrawingType(TEMapType::mtNone);
  // Also restores the Select button: a click on it while checked unchecks it, although the mode is
  // still select.
  SyncToolButtons();
}

// Takes the button states from the mapper, which can start or end drawing by itself. setChecked
// does not emit triggered, so this does not call back into ToolPressed.
void TImageMapEditorForm::SyncToolButtons() {
  const TEMapType t = mapper_->DrawingType();
  actSelect_->setChecked(t == TEMapType::mtNone);
  actCircle_->setChecked(t == TEMapType::mtCircle);
  actRect_->setChecked(t == TEMapType::mtRectangle);
  actPoly_->setChecked(t == TEMapType::mtPolygon);
}

// Keeps the click position in client coordinates for AddPoint and DeletePoint, which run later,
// when the mouse has moved on to the menu entry.
void TImageMapEditorForm::PopupOpened(QPoint clientPos) {
  popupPos_ = clientPos;
  const TEMapLine* l = Current();
  const bool poly = l && (l->SeriesType() == TEMapType::mtPolyLine || l->SeriesType() == TEMapType::mtPolygon);
  actAddPoint_->setEnabled(poly && !readOnly_);
  actDeletePoint_->setEnabled(actAddPoint_->isEnabled());
}

void TImageMapEditorForm::AddPoint() {
  const QPoint p = popupPos_;
  if (p.x() < 0 || p.y() < 0 || p.x() > mapper_->ClientWidth() || p.y() > mapper_->ClientHeight()) return;
  if (mapper_->DrawingType() != TEMapType::mtNone) return;
  TEMapLine* l = Current();
  if (!l) return;
  auto& pts = l->Points();
  int line = -1;
  const bool poly = l->SeriesType() == TEMapType::mtPolyLine || l->SeriesType() == TEMapType::mtPolygon;
  if (poly && mapper_->HitTestOutline(p.x(), p.y(), line)) {
    const int n = pts.Count();
    // The edge from the last point back to the first is tested apart from the others, because a
    // point on it belongs at the end of the list, not between two neighbours.
    if (n >= 2 && TVantorMapper::InEdgeBand(p.x(), p.y(), pts[n - 1]->X(), pts[n - 1]->Y(), pts[0]->X(), pts[0]->Y())) {
      pts.AddPoint(p.x(), p.y());
      return;
    }
    for (int i = 0; i + 1 < n; ++i) {
      if (TVantorMapper::InEdgeBand(p.x(), p.y(), pts[i]->X(), pts[i]->Y(), pts[i + 1]->X(), pts[i + 1]->Y())) {
        // The new point takes the place after the start of the edge it was clicked on, so the
        // outline keeps its order: between points 1 and 2 it becomes point 2 and the old one moves
        // to 3.
        pts.InsertPoint(i + 1, p.x(), p.y());
        return;
      }
    }
    return;
  }
  // Reached when the click did not hit an outline; the point is then appended and joins the last
  // point with the first.
  pts.AddPoint(p.x(), p.y());
}

void TImageMapEditorForm::DeletePoint() {
  const QPoint p = popupPos_;
  if (p.x() < 0 || p.y() < 0 || p.x() > mapper_->ClientWidth() || p.y() > mapper_->ClientHeight()) return;
  if (mapper_->DrawingType() != TEMapType::mtNone) return;
  TEMapLine* l = Current();
  if (!l) return;
  int line = -1;
  const int pt = mapper_->HitTestPoint(p.x(), p.y(), line);
  // The hit test may find a point of another area; only points of the selected one are deleted.
  if (pt < 0 || line != mapper_->CurrentLine()) return;
  l->Points().Delete(pt);
  // Fewer than three points enclose no area, so removing a corner of a triangle removes the whole
  // map object.
  if (l->Points().Count() < 3) mapper_->DeleteLine(line);
}

// Shows the line with the given index in the rows and the info label. An index outside the list,
// such as -1, empties the rows and locks them, which also keeps EditAreaLink from opening.
void TImageMapEditorForm::ShowSelection(int lineIndex) {
  const TEMapLine* l = lineIndex >= 0 && lineIndex < mapper_->Lines().Count() ? mapper_->Lines()[lineIndex] : nullptr;
  if (!l) {
    for (TInspectorRow* r :
         {static_cast<TInspectorRow*>(siteRow_), valueRow_, static_cast<TInspectorRow*>(targetRow_)}) {
      r->SetText(QString());
      r->SetReadOnly(true);
    }
    info_->clear();
    return;
  }
  siteRow_->SetReadOnly(false);
  valueRow_->SetReadOnly(false);
  targetRow_->SetReadOnly(false);
  siteRow_->SetText(ToQString(SiteValueToDisplay(l->URL().Server())));
  valueRow_->SetText(ToQString(l->URL().Location()));
  targetRow_->SetText(ToQString(TargetValueToCaption(l->URL().Target())));
  const auto& pts = l->Points();
  std::string text = "Type: " + l->DisplayName();
  if (l->SeriesType() == TEMapType::mtCircle && pts.Count() >= 1) {
    // This is the stored point, not the centre that goes into the value: a circle saved as
    // 50,40,20 shows 40, 30 here.
    text += "\rCoords: " + std::to_string(pts[0]->X()) + ", " + std::to_string(pts[0]->Y());
    text += "\rRadius: " + std::to_string(l->Radius());
  } else if (l->SeriesType() == TEMapType::mtPolygon) {
    text += "\rCoords: ";
    for (int i = 0; i < pts.Count(); ++i) {
      text += "(" + std::to_string(pts[i]->X()) + ", " + std::to_string(pts[i]->Y()) + ")";
      if (i + 1 < pts.Count()) text += ", ";
    }
  } else if (l->SeriesType() == TEMapType::mtRectangle && pts.Count() >= 2) {
    text += "\rCoords: (" + std::to_string(pts[0]->X()) + ", " + std::to_string(pts[0]->Y()) + "), (" +
            std::to_string(pts[1]->X()) + ", " + std::to_string(pts[1]->Y()) + ")";
  }
  // A carriage return alone breaks no line in a Qt label.
  QString shown = ToQString(text);
  shown.replace('\r', '\n');
  info_->setText(shown);
}

// Writes an edited row into the URL of the selected line; without a selection or in read-only mode
// the edit is ignored.
void TImageMapEditorForm::RowEdited(TInspectorRow* row) {
  TEMapLine* l = Current();
  if (!l || readOnly_) return;
  const std::string text = FromQString(row->Text());
  if (row == valueRow_) {
    l->URL().SetLocation(text);
  } else if (row == siteRow_) {
    l->URL().SetServer(DisplayToSiteValue(text));
    // The row is rewritten from what was stored, so a text that matched no entry does not stay
    // visible as if it had been accepted.
    siteRow_->SetText(ToQString(SiteValueToDisplay(l->URL().Server())));
  } else if (row == targetRow_) {
    l->URL().SetTarget(TargetCaptionToValue(text));
  }
}

// Opens the link dialog for the selected area. It needs an element set through SetElement, and
// since closing the window clears that element, the caller has to set it again before each
// showing.
void TImageMapEditorForm::EditAreaLink() {
  if (!CheckSystemResources(10)) return;
  TEMapLine* l = Current();
  if (!element_ || valueRow_->ReadOnly() || !l) return;
  TLinkValueDialog* link = ValueDialog<TValueDialogKind::VisualURLEditor>();
  if (!link) return;
  link->SetProject(CurrentProject());
  link->SetElement(element_);
  link->SetValue(FromQString(valueRow_->Text()));
  link->SetSite(DisplayToSiteValue(FromQString(siteRow_->Text())));
  // The dialog exchanges the target as a display name, so the row text goes in unchanged and the
  // answer is converted back before it is stored.
  link->SetTarget(FromQString(targetRow_->Text()));
  link->SetRestrictions(nullptr, nullptr, nullptr, nullptr, nullptr);
  // The area has no class and no access key.
  link->SetCssClass(std::string());
  link->SetAccessKey(std::string());
  if (!link->Execute()) return;
  l->URL().SetLocation(link->GetValue());
  l->URL().SetServer(link->GetSite());
  l->URL().SetTarget(TargetCaptionToValue(link->GetTarget()));
  // The rows are filled from the stored URL, not from the dialog, so they show what the area now
  // holds.
  valueRow_->SetText(ToQString(l->URL().Location()));
  targetRow_->SetText(ToQString(TargetValueToCaption(l->URL().Target())));
  siteRow_->SetText(ToQString(SiteValueToDisplay(l->URL().Server())));
}

void TImageMapEditorForm::showEvent(QShowEvent* e) {
  // The window is reused, so each showing starts in select mode with nothing selected; loaded
  // areas are not touched.
  mapper_->SetDrawingType(TEMapType::mtNone);
  mapper_->SetCurrentLine(-1);
  mapper_->SetItemIndex(-1);
  SyncToolButtons();
  MapperResized();
  TRollUpForm::showEvent(e);
}

// Decides whether the window may close, and may change the result. With changes and no acceptance,
// the user is asked: yes turns the result into Accepted, no into Rejected, any other answer
// returns false and keeps the window open. Without changes even Save and Close ends as Rejected,
// so Accepted implies a modified map.
bool TImageMapEditorForm::CloseQuery(int& result) {
  // A cell still being edited is committed first; otherwise its text would be missing from the
  // area when the window closes.
  inspector_->PostEditor();
  if (mapper_->Modified() && result != QDialog::Accepted) {
    const int answer = ConfirmSaveImageMap();
    if (answer == TModalResult::mrYes) {
      result = QDialog::Accepted;
      return true;
    }
    if (answer == TModalResult::mrNo) {
      result = QDialog::Rejected;
      return true;
    }
    return false;
  }
  // Nothing changed: the caller writes nothing.
  if (!mapper_->Modified() && result == QDialog::Accepted) result = QDialog::Rejected;
  return true;
}

void TImageMapEditorForm::done(int r) {
  // Stops a nested call while the base class is finishing, which would otherwise ask and clean up
  // a second time.
  if (closing_) return;
  int result = r;
  if (!CloseQuery(result)) return;
  closing_ = true;
  // FormClose
  element_ = nullptr;
  // Only the tool and the selection are reset. The lines have to survive, because the caller
  // builds the value after the dialog has returned.
  mapper_->SetDrawingType(TEMapType::mtNone);
  mapper_->SetCurrentLine(-1);
  mapper_->SetItemIndex(-1);
  TRollUpForm::done(result);
  closing_ = false;
}

void TImageMapEditorForm::closeEvent(QCloseEvent* e) {
  int result = QDialog::Rejected;
  if (!CloseQuery(result)) {
    e->ignore();
    return;
  }
  // The event is refused even though closing was agreed: the dialog is ended through done below,
  // which passes on the result that CloseQuery may have changed to Accepted.
  e->ignore();
  closing_ = true;
  element_ = nullptr;
  mapper_->SetDrawingType(TEMapType::mtNone);
  mapper_->SetCurrentLine(-1);
  mapper_->SetItemIndex(-1);
  // Calls the base class directly, since this class's own done would run CloseQuery again and
  // repeat the question.
  TRollUpForm::done(result);
  closing_ = false;
}

// --- shared instance and registration -------------------------------------

namespace {

// Returns a reference to the pointer, so that creating and freeing the form both change the same
// variable.
TImageMapEditorForm*& TheForm() {
  static TImageMapEditorForm* form = nullptr;
  return form;
}

// Holds no state of its own: its methods forward to the shared form, which the first call creates.
// Two adapters alive at once would therefore work on the same window and the same areas.
class TImageMapEditorAdapter : public TImageMapValueDialog {
public:
  // Frees the shared form whichever adapter created it; a later call through ImageMapEditorForm
  // starts with a new, empty one.
  ~TImageMapEditorAdapter() override { FreeImageMapEditorForm(); }
  void SetReadOnly(bool readOnly) override { Form()->SetReadOnly(readOnly); }
  void SetCaption(const std::string& caption) override { Form()->setWindowTitle(ToQString(caption)); }
  void SetPicture(const std::string& fileName) override { Form()->SetPicture(fileName); }
  void SetImageHeight(int height) override { Form()->SetImageHeight(height); }
  void SetImageWidth(int width) override { Form()->SetImageWidth(width); }
  void LoadImgMapValue(const std::string& value) override { Form()->LoadImgMapValue(value); }
  void SetSiteList(const std::vector<std::string>& pairs) override { Form()->SetSiteList(pairs); }
  void SetElement(TBaseElement* element) override { Form()->SetElement(element); }
  // 1 means that there are changes to store, 2 that the caller leaves its value as it is, which
  // includes Save and Close on an unmodified map.
  int ShowModal() override { return Form()->exec() == QDialog::Accepted ? 1 : 2; }
  std::string BuildImgMapValue() const override { return Form()->BuildImgMapValue(); }

private:
  static TImageMapEditorForm* Form() { return ImageMapEditorForm(); }
};

}  // namespace

TImageMapEditorForm* ImageMapEditorForm() {
  if (!TheForm()) TheForm() = new TImageMapEditorForm();
  return TheForm();
}

void FreeImageMapEditorForm() {
  delete TheForm();
  // The pointer must be cleared, as ImageMapEditorForm creates a new form only when it is null.
  // Calling this without a form does nothing.
  TheForm() = nullptr;
}

void RegisterImageMapEditor() {
  // Registers only a factory; no window is built until an adapter is first used.
  RegisterValueDialog<TValueDialogKind::ImageMapEditor>([] { return std::make_unique<TImageMapEditorAdapter>(); });
}

}  // namespace qx
