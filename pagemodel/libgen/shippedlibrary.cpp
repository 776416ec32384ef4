/*
 * Builds the library's elements in memory, saves them as .qxel files and paints their pictures,
 * all below the "cpn" folder. WriteShippedLibrary drives one TLibraryWriter through the view
 * directives, the standard definitions and the ready components, and returns the relative names it
 * wrote, which qxlibgen compares with what the folder holds. Element ids are computed from paths
 * and icon bytes are laid out by hand, so that a new run repeats them. The page factory and the
 * kind definitions must be set up before, as qxlibgen does.
 */
#include "pagemodel/libgen/shippedlibrary.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <functional>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/builtindefs.h"
#include "model/element.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/objectmodel.h"
#include "model/page.h"

namespace qx {

namespace {

// The element kinds whose standard definition ships as "\cpn\<kind>.qxel".
std::vector<std::string> StandardKinds() {
  std::vector<std::string> kinds;
  for (const char* type : BaseElementTypes()) kinds.emplace_back(type);
  return kinds;
}

// The kinds that the Basic View leaves out, and the fewer that the
// Intermediate View leaves out; the Full View shows every kind that can be
// dropped onto a page.
const std::vector<std::string> kNotBasic = {"condpanel", "css",    "dummy",    "filebox", "grtext",
                                            "html",      "object", "richtext", "script",  "xsltemplate"};
// These names also stand in kNotBasic, so the Intermediate View brings back the other seven kinds
// of that list. Its heading in Directives names those seven in words and has to change with the
// lists.
const std::vector<std::string> kNotIntermediate = {"dummy", "object", "xsltemplate"};

// Ids stay the same from one run to the next: an instance on a page finds
// the children of its component by them.
std::uint32_t StableId(const std::string& libraryPath, const std::string& elementPath) {
  // A component's root hashes, for instance, "\cpn\forms\LoginForm.qxel#LoginForm". Renaming or
  // moving an element in this code therefore changes its id, and instances on existing pages no
  // longer find it. A checksum of 0 becomes 1, so 0 is not handed out.
  std::uint32_t crc = 0xFFFFFFFF;
  const std::string text = libraryPath + "#" + elementPath;
  CrcUpdate(text.data(), text.size(), crc);
  return crc == 0 ? 1 : crc;
}

// Component, NewElement and Child build a tree that the caller holds by its root; Save, Bytes and
// Text write files. A name enters written_ after its write has gone through, so the list holds no
// file that failed.
class TLibraryWriter {
public:
  explicit TLibraryWriter(std::string libraryFolder) : cpn_(PathAppendBackslash(libraryFolder) + "cpn\\") {}

  // Relative to cpn and with forward slashes, as in "forms/LoginForm.qxel", because qxlibgen
  // compares these strings with Qt's relative paths. A name with backslashes would be reported
  // there as a stray.
  const std::vector<std::string>& Written() const { return written_; }

  void StandardDefinitions() {
    for (const std::string& kind : StandardKinds()) {
      const std::string libraryPath = "\\cpn\\" + kind + ".qxel";
      // An element may not be named after its kind.
      const std::string name = kind + "1";
      NodePtr<TBaseElement> element = NewElement(name, kind);
      element->SetIdNumber(StableId(libraryPath, name));
      Save(element.get(), kind + ".qxel");
    }
  }

  // Folder runs before the components inside it: writing its pictures creates the directory, which
  // Save does not ask for itself.
  void Components() {
    Folder("navigation", QColor(70, 110, 190));
    NavigationBar();
    Folder("forms", QColor(60, 150, 90));
    LoginForm();
    SearchBox();
    Folder("layout", QColor(200, 140, 40));
    TwoColumns();
  }

  void Directives() {
    std::string always =
        "# Read in every view. The page and the condition have their standard\n"
        "# definitions here, but neither is dropped onto a page from the library:\n"
        "# a page holds no page, and a condition lives inside a condition panel.\n"
        "hidden page.qxel\n"
        "hidden condition.qxel\n";
    Text(".maint", always);
    Text(".maint.basic", ViewText("# Basic View: the ready components and the everyday elements.\n", kNotBasic));
    Text(".maint.imediate", ViewText("# Intermediate View: the Basic View with condition panels, scripts, styles,\n"
                                     "# HTML, rich and graphic texts and file boxes.\n",
                                     kNotIntermediate));
    Text(".maint.full", "# Full View: every element kind and every component.\n");
    // The page and the condition are already hidden by .maint in every view, so the custom list
    // leaves them out.
    std::vector<std::string> all;
    for (const std::string& kind : StandardKinds())
      if (kind != "page" && kind != "condition") all.push_back(kind);
    Text(".maint.custom", ViewText("# Custom View: change this file to show what you use. As shipped it\n"
                                   "# shows the ready components only.\n",
                                   all));
  }

private:
  using TPainting = std::function<void(QPainter&)>;

  NodePtr<TBaseElement> NewElement(const std::string& name, const std::string& kind) {
    const int code = ElementKindFromName(kind);
    NodePtr<TBaseElement> element = NewOMElement(name, code);
    // Without InstallPageElementFactory these two kinds come back as something other than a
    // TEPage; stopping here keeps such an element from being saved.
    if ((code == 2 || code == 3) && !NodeCast<TEPage>(element.get()))
      throw EqxFatalException("The page classes are not installed: a page would be written as an element.");
    element->SetBase(StandardDefinition(code));
    // What reading the file gives it, so that a file read and written again stays the same.
    TObjectModel::ApplyDefaultAttributes(element.get(), GetKindDefinition(code));
    return element;
  }

  // Needs a Component call first, which sets the library path that goes into the child's id.
  TBaseElement* Child(TBaseElement* parent, const std::string& name, const std::string& kind) {
    const int code = ElementKindFromName(kind);
    TBaseElement* child = parent->Children().AddElement(name, code);
    if (!child)
      throw EqxFatalException(Format("Element \"%s\" could not be added to \"%s\".", name, parent->GetName()));
    TObjectModel::ApplyDefaultAttributes(child, GetKindDefinition(code));
    // Taken after the child has joined its parent, since its path depends on the owners above it.
    child->SetIdNumber(StableId(current_, child->GetElementPath("")));
    return child;
  }

  // Only properties that the element's kind defines: anything else would be
  // read back as a hidden temporary property and lost at the next save.
  static void Set(TBaseElement* element, const std::string& path, const std::string& value) {
    const int kind = element->GetElementType();
    // The lookup wants a leading dot: "rect.left" is checked as ".rect.left" and then set without
    // it. A misspelt path stops the run here.
    if (!GetSubDefinition(kind, "." + path))
      throw EqxFatalException(Format("\"%s\" is no property of a %s.", path, ElementKindName(kind)));
    element->SetSubValueByPath(path, value);
  }

  static void Rect(TBaseElement* element, int left, int top, int width, int height) {
    Set(element, "rect.left", std::to_string(left));
    Set(element, "rect.top", std::to_string(top));
    Set(element, "rect.width", std::to_string(width));
    Set(element, "rect.height", std::to_string(height));
  }

  NodePtr<TBaseElement> Component(const std::string& libraryPath, const std::string& name, const std::string& kind,
                                  int width, int height) {
    // Has to be set before the first Child call; a path left from the previous component would
    // give this one's children ids of the wrong file.
    current_ = libraryPath;
    NodePtr<TBaseElement> root = NewElement(name, kind);
    root->SetIdNumber(StableId(libraryPath, name));
    // The root's place comes from the drop.
    Set(root.get(), "rect.width", std::to_string(width));
    Set(root.get(), "rect.height", std::to_string(height));
    return root;
  }

  void NavigationBar() {
    NodePtr<TBaseElement> bar = Component("\\cpn\\navigation\\NavigationBar.qxel", "NavigationBar", "panel", 760, 30);
    Set(bar.get(), "background.color", "#DDE4F0");
    struct Link {
      const char *name, *caption, *href;
    } const links[] = {
        {"ToHome", "Home", "/home"}, {"ToCatalog", "Catalogue", "/catalog"}, {"ToContact", "Contact", "/contact"}};
    // The links start at 20, 130 and 240: each is 100 wide with a gap of 10, so the last ends at
    // 340 of the bar's 760.
    int left = 20;
    for (const Link& l : links) {
      TBaseElement* text = Child(bar.get(), l.name, "text");
      Rect(text, left, 5, 100, 20);
      Set(text, "value", l.caption);
      Set(text, "href.value", l.href);
      Set(text, "font.inherit", "False");
      Set(text, "font.weight", "Bold");
      Set(text, "font.color", "#1F3A6E");
      left += 110;
    }
    Save(bar.get(), "navigation/NavigationBar.qxel");
    Icon("navigation/NavigationBar.qxel.icon", [](QPainter& p) {
      p.setPen(QColor(20, 40, 90));
      p.setBrush(QColor(220, 228, 240));
      p.drawRect(0, 5, 15, 6);
      p.setBrush(QColor(31, 58, 110));
      for (int x : {2, 7, 12}) p.drawRect(x, 7, 2, 2);
    });
  }

  // A label and its field on one row of a form.
  void Field(TBaseElement* form, const std::string& name, const std::string& label, int top, bool password) {
    // The label spans 10 to 100 and the field 100 to 280, inside the form's width of 300. "User"
    // yields the elements "UserLabel" and "User"; both names go into the ids.
    TBaseElement* text = Child(form, name + "Label", "text");
    Rect(text, 10, top, 90, 26);
    Set(text, "value", label);
    TBaseElement* box = Child(form, name, "editbox");
    Rect(box, 100, top, 180, 26);
    if (password) Set(box, "kind", "Password");
  }

  void LoginForm() {
    NodePtr<TBaseElement> form = Component("\\cpn\\forms\\LoginForm.qxel", "LoginForm", "form", 300, 126);
    Set(form.get(), "method", "Post");
    Field(form.get(), "User", "User name", 10, false);
    Field(form.get(), "Password", "Password", 46, true);
    TBaseElement* button = Child(form.get(), "LogIn", "button");
    // Lines up with the fields' left edge. The rows cover 10 to 36, 46 to 72 and 86 to 112, which
    // leaves 14 below the button in a form 126 high.
    Rect(button, 100, 86, 90, 26);
    Set(button, "value", "Log in");
    Save(form.get(), "forms/LoginForm.qxel");
    Icon("forms/LoginForm.qxel.icon", [](QPainter& p) {
      p.setPen(QColor(40, 90, 50));
      p.setBrush(QColor(245, 250, 245));
      p.drawRect(0, 1, 15, 14);
      p.setBrush(Qt::white);
      p.drawRect(5, 3, 8, 3);
      p.drawRect(5, 7, 8, 3);
      p.setBrush(QColor(60, 150, 90));
      p.drawRect(5, 11, 5, 2);
    });
  }

  void SearchBox() {
    NodePtr<TBaseElement> form = Component("\\cpn\\forms\\SearchBox.qxel", "SearchBox", "form", 320, 46);
    Set(form.get(), "method", "Get");
    TBaseElement* query = Child(form.get(), "Query", "editbox");
    // The field ends at 220, the button runs from 230 to 310, and 10 remain to the form's right
    // edge at 320.
    Rect(query, 10, 10, 210, 26);
    TBaseElement* go = Child(form.get(), "Go", "button");
    Rect(go, 230, 10, 80, 26);
    Set(go, "value", "Search");
    Save(form.get(), "forms/SearchBox.qxel");
    Icon("forms/SearchBox.qxel.icon", [](QPainter& p) {
      // A field and its button.
      p.setPen(QColor(40, 90, 50));
      p.setBrush(Qt::white);
      p.drawRect(0, 4, 9, 7);
      p.drawLine(2, 6, 2, 9);
      p.setBrush(QColor(60, 150, 90));
      p.drawRect(11, 4, 4, 7);
    });
  }

  void TwoColumns() {
    NodePtr<TBaseElement> layout = Component("\\cpn\\layout\\TwoColumns.qxel", "TwoColumns", "panel", 760, 400);
    TBaseElement* side = Child(layout.get(), "Side", "panel");
    Rect(side, 0, 0, 220, 400);
    Set(side, "background.color", "#EEF2F8");
    TBaseElement* main = Child(layout.get(), "Main", "panel");
    // 220 for the side, a gap of 10 and 530 here add up to the panel's 760; change the three
    // together.
    Rect(main, 230, 0, 530, 400);
    Save(layout.get(), "layout/TwoColumns.qxel");
    Icon("layout/TwoColumns.qxel.icon", [](QPainter& p) {
      p.setPen(QColor(130, 90, 20));
      p.setBrush(QColor(238, 242, 248));
      p.drawRect(0, 1, 5, 14);
      p.setBrush(Qt::white);
      p.drawRect(7, 1, 8, 14);
    });
  }

  // A component folder: "@.ico" marks it, "@icon.bmp" is its picture in the explorer.
  void Folder(const std::string& name, QColor colour) {
    // One painting serves both files: over the key colour for the bitmap and over transparency for
    // the icon. The body is drawn after the tab and covers its lower edge.
    const TPainting folder = [colour](QPainter& p) {
      p.setPen(colour.darker(160));
      p.setBrush(colour.lighter(130));
      p.drawRect(1, 3, 6, 3);
      p.setBrush(colour);
      p.drawRect(1, 5, 14, 9);
      p.setBrush(Qt::white);
      p.drawRect(6, 8, 4, 3);
    };
    Icon(name + "/@icon.bmp", folder);
    Bytes(name + "/@.ico", IcoBytes(Painted(folder, Qt::transparent)));
  }

  // One 32-bit image in an icon file. Written here: the toolkit's icon
  // writer leaves the padding of its mask rows unset, so its files differ
  // from run to run.
  static QByteArray IcoBytes(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // Mask rows hold one bit per pixel, padded to whole 4-byte units: a width of 16 gives 47 / 32
    // * 4 = 4 bytes, of which two are padding. The 16 x 16 picture thus has 1024 pixel bytes and
    // 64 mask bytes.
    const int maskRow = (w + 31) / 32 * 4;
    const int pixels = w * h * 4, mask = maskRow * h;
    QByteArray out;
    // Low byte first, whatever the machine's own order; u32 builds on it, low half first, so 1128
    // is stored as 68 04 00 00 in hexadecimal.
    const auto u16 = [&out](int v) {
      out.append(static_cast<char>(v & 0xFF));
      out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    const auto u32 = [&u16](int v) {
      u16(v & 0xFFFF);
      u16((v >> 16) & 0xFFFF);
    };
    u16(0), u16(1), u16(1);  // an icon file with one image
    // Width and height get one byte each. 256 wraps to 0, which the icon format reads as 256;
    // larger pictures do not fit.
    out.append(static_cast<char>(w)), out.append(static_cast<char>(h)), out.append('\0'), out.append('\0');
    // The data size is 40 header bytes plus pixels and mask, 1128 for a 16 x 16 picture. The data
    // begins at byte 22, after the 6-byte file header and this 16-byte entry.
    u16(1), u16(32), u32(40 + pixels + mask), u32(6 + 16);
    // The bitmap header gives the height twice over, 32 for 16 rows, because it counts the colour
    // rows and the mask rows together.
    u32(40), u32(w), u32(h * 2), u16(1), u16(32), u32(0), u32(pixels + mask), u32(0), u32(0), u32(0), u32(0);
    // Rows go bottom up, with blue, green, red and alpha for each pixel.
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        const QRgb p = image.pixel(x, y);
        out.append(static_cast<char>(qBlue(p))), out.append(static_cast<char>(qGreen(p)));
        out.append(static_cast<char>(qRed(p))), out.append(static_cast<char>(qAlpha(p)));
      }
    // The mask follows in the same bottom-up order. Zero-filled rows give the padding a fixed
    // value, so equal pictures yield equal files.
    for (int y = h - 1; y >= 0; --y) {
      QByteArray row(maskRow, '\0');
      // A set bit marks a fully transparent pixel, leftmost pixel in the highest bit: x = 10 sets
      // 0x20 in byte 1.
      for (int x = 0; x < w; ++x)
        if (qAlpha(image.pixel(x, y)) == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      out.append(row);
    }
    return out;
  }

  void Bytes(const std::string& rel, const QByteArray& bytes) {
    const std::string file = File(rel);
    PathCreateFolderTree(ExtractFilePath(file));
    QSaveFile out(ToQString(ToNativePath(file)));
    // QSaveFile writes to a temporary file and replaces the target at commit. The tests run in
    // order, so a failed open or a short write never reaches commit and an existing file keeps its
    // content.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
      throw EqxFatalException(Format("Unable to save file \"%s\"", ToDisplayPath(file)));
    written_.push_back(rel);
  }

  static QImage Painted(const TPainting& paint, QColor background) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(background);
    QPainter p(&image);
    // Smoothed edges would blend with the key colour into shades that no longer match it and would
    // show as a fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    paint(p);
    // The painter must let go of the image before it is handed out.
    p.end();
    return image;
  }

  // A bitmap whose bottom-left pixel gives the colour that the image lists leave out.
  void Icon(const std::string& rel, const TPainting& paint) {
    QImage image = Painted(paint, QColor(255, 0, 255)).convertToFormat(QImage::Format_RGB888);
    // Set last because a painting may cover this corner: LoginForm's frame, drawRect(0, 1, 15, 14)
    // with its outline, reaches column 0 and row 15. Without this line its border colour would be
    // taken for the key.
    image.setPixelColor(0, 15, QColor(255, 0, 255));
    Image(rel, image, "BMP");
  }

  // Encodes in memory first, so a failed encoding leaves the file on disk untouched. The format is
  // passed explicitly because names such as "LoginForm.qxel.icon" do not tell it.
  void Image(const std::string& rel, const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
      throw EqxFatalException(Format("Unable to save file \"%s\"", ToDisplayPath(File(rel))));
    Bytes(rel, bytes);
  }

  void Text(const std::string& rel, const std::string& text) {
    PathCreateFolderTree(ExtractFilePath(File(rel)));
    SaveTextAsUtf8File(text, File(rel), false);
    written_.push_back(rel);
  }

  static std::string ViewText(const std::string& heading, const std::vector<std::string>& hiddenKinds) {
    std::string text = heading;
    // One line per kind, such as "hidden html.qxel"; the name must match the file that
    // StandardDefinitions writes.
    for (const std::string& kind : hiddenKinds) text += "hidden " + kind + ".qxel\n";
    return text;
  }

  void Save(TBaseElement* element, const std::string& rel) {
    // The saver's problems are read from the event log. Counting the entries first limits the
    // check to those this save adds; one with a level above 2 becomes an exception, and the name
    // is then not listed.
    TVantorEventHandler* log = GetEventHandler();
    const int before = log->Count();
    TElementSaver::Create(element, true, File(rel));
    for (int i = before; i < log->Count(); ++i)
      if (log->GetItem(i)->Level() > 2) throw EqxFatalException(log->GetItem(i)->Text());
    written_.push_back(rel);
  }

  // Turns a listed name into the path form with backslashes used here: "forms/LoginForm.qxel"
  // becomes "forms\LoginForm.qxel" behind the cpn folder.
  std::string File(const std::string& rel) const { return cpn_ + BackslashesForSlashes(rel); }

  std::string cpn_;
  // Library path of the component under construction; part of its children's ids.
  std::string current_;
  std::vector<std::string> written_;
};

}  // namespace

std::vector<std::string> WriteShippedLibrary(const std::string& libraryFolder) {
  TLibraryWriter writer(libraryFolder);
  // Goes first because Text creates the cpn folder, into which StandardDefinitions then saves. An
  // exception from a later step leaves the files written so far in place.
  writer.Directives();
  writer.StandardDefinitions();
  writer.Components();
  return writer.Written();
}

}  // namespace qx
