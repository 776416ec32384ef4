/*
 * Loads the rich text of an element into one view, answers what the compiler asks about pictures
 * and links while it writes, and returns the HTML fragment. A compile loads the view, sets the
 * default font and runs the compiler, which calls back into the answers the constructor installed.
 * Collecting pictures uses the same loading path with a flag set, keeps the names and clears the
 * view again. Failures while loading, measuring pictures or building links are logged and become
 * empty answers, whereas errors raised by the compile itself reach the caller. The link services
 * get at the picture names through a hook installed at the end.
 */
#include "compiler/richtext/rvfprinter.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/support.h"
#include "compiler/grtext/gifwriter.h"
#include "compiler/richtext/htmlwriter.h"
#include "compiler/richtext/richutils.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocstream.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/buildservices.h"
#include "model/element.h"
#include "model/geometry.h"
#include "model/page.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/pageutils.h"

namespace qx {

namespace {

constexpr int kRichTextKind = 21;
constexpr int kCheckpointDependency = 410;
constexpr const char* kBulletFolder = ":\\_bullets\\";

// Built on first use, so it can be filled regardless of the order in which other statics are set
// up.
std::vector<QImage>& BulletImageList() {
  static std::vector<QImage> images;
  return images;
}

// A swallowed failure still leaves a line in the log.
void NoteSwallowed(const std::exception& e) {
  GetEventHandler()->AddEvent(e.what(), -1);
}

// Leading and trailing CR, LF and blanks.
std::string TrimLineEnds(const std::string& text) {
  // Once one other character is found, the search from the end finds one too, so the length cannot
  // underflow. Tabs are not trimmed.
  const size_t first = text.find_first_not_of(" \r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

// A name with a drive is taken as it stands; any other is resolved against the project.
std::string ResolvePictureName(const std::string& name) {
  return PathHasDrive(name) ? name : ResolveProjectPath(name, false);
}

// The name of the page or site holding the element.
std::string SiteNameOf(const TBaseElement* element) {
  // Each step may come up empty: without an element, page or site the current site's name stands
  // in, and "" when there is none either.
  const TBaseElement* page = element ? element->GetPage() : nullptr;
  if (const TBaseElement* site = page ? page->GetSite() : nullptr) return site->GetName();
  return CurrentSiteName().value_or("");
}

// The link text's parts: "<value><site><target><class><access key>".
std::vector<std::string> SplitLinkText(const std::string& text) {
  // Text without a closing bracket is returned whole as the single part. Otherwise what follows
  // the last bracket is pushed as well, so three bracketed parts give four entries, the last one
  // empty.
  std::vector<std::string> parts;
  if (text.find('>') == std::string::npos) return {text};
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('>', start);
    std::string part = Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!part.empty() && part[0] == '<') part.erase(0, 1);
    parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

void SetRichBulletImages(std::vector<QImage> images) {
  BulletImageList() = std::move(images);
}

const std::vector<QImage>& RichBulletImages() {
  return BulletImageList();
}

// The answers capture this and the compiler holds a reference to view_, so a printer has to stay
// where it was built; a copy's answers would still reach into the first object.
TRVF_HTMLPrinter::TRVF_HTMLPrinter() : bullets_(BulletImageList()), compiler_(view_, kRichWriterOptions) {
  view_.SaveImage = [this](const TRichPictureItem& picture) { return ImageLocation(picture); };
  view_.URLNeeded = [this](const TRichItem& item) { return LinkUrl(item); };
  view_.PictureSize = [this](const TRichPictureItem& picture, int& width, int& height) {
    return PictureSize(picture, width, height);
  };
}

TRVF_HTMLPrinter::~TRVF_HTMLPrinter() = default;

// False means there is nothing to compile, be it another kind of element, empty text or data that
// cannot be read. The view is then empty too, except that a null or foreign element leaves it
// untouched.
bool TRVF_HTMLPrinter::LoadRichData(TBaseElement* element) {
  if (!element || element->GetElementType() != kRichTextKind) return false;
  view_.Clear();
  try {
    const TProperty* xmlProperty = element->SubProperties().Find("xmlvalue");
    std::string text = xmlProperty ? xmlProperty->GetValue() : std::string();
    // The XML value has precedence: once it has any text the stream value is not looked at, even
    // if the XML turns out blank.
    bool xml = !text.empty();
    if (xml) {
      text = TrimLineEnds(text);
      // The CDATA wrapper takes 9 characters in front and 3 behind, so a text of 20 leaves 8. One
      // shorter than 12 cannot hold both ends and counts as empty.
      if (text.size() >= 9 && SameText(text.substr(0, 9), "<![CDATA["))
        text = TrimRight(text.size() >= 12 ? text.substr(9, text.size() - 12) : std::string());
      if (Trim(text).empty()) return false;
    } else {
      const TProperty* streamProperty = element->SubProperties().Find("streamvalue");
      text = streamProperty ? streamProperty->GetValue() : std::string();
      if (text.empty()) return false;
    }
    TElementRect rect;
    PageUtils().GetElementRect(element, rect);
    view_.Width = rect.Width;
    const bool loaded = xml ? ReadRichXml(text, view_.Data) : ReadRichStreamValue(text, view_.Data);
    if (!loaded) {
      view_.Clear();
      return false;
    }
    // Names are kept in the order they are met, each once. The list is not emptied here;
    // CollectImages does that before it loads.
    if (collecting_)
      for (const std::string& name : RichPictureNames(view_.Data))
        if (!name.empty() && std::find(imageNames_.begin(), imageNames_.end(), name) == imageNames_.end())
          imageNames_.push_back(name);
    return true;
  } catch (const std::exception& e) {
    NoteSwallowed(e);
    // Data may be half read when the exception comes, so it is dropped before anyone compiles it.
    view_.Clear();
    return false;
  }
}

// Gives "" when there is no current element, when it is of another kind or when its data does not
// load.
std::string TRVF_HTMLPrinter::CompileCurrentElement() {
  TElmNode* node = CurrentElementNode();
  TBaseElement* element = node ? node->Element() : nullptr;
  if (!element || element->GetElementType() != kRichTextKind || !LoadRichData(element)) return {};
  // Needs the loaded document, so it follows LoadRichData; outside a build no dependencies are
  // recorded.
  if (BuildRunning()) RegisterCheckpoints(view_.Data.Document);

  TQXElmFontRec font;
  element->GetFont(false, font);
  const std::string family = TextBeforeFirst(font.Family, ";", font.Family);
  // The size has two forms. Points are held between 6 and 72, so "4pt" gives 6 and "90pt" gives
  // 72, while a plain number is an HTML size, so "3" stays 3 and "9" becomes 7. Anything else,
  // such as "2em", becomes "".
  std::string size = Trim(font.Size);
  // A point size gives the rich text that size.
  if (EndsWithText(size, "pt") && IsIntegerText(Trim(size.substr(0, size.size() - 2))))
    size = std::to_string(std::clamp(StrToInt(Trim(size.substr(0, size.size() - 2))), 6, 72));
  else
    size = FontSizeToHtml(size);
  compiler_.SetDefaultFont(family, size, TMRVUtils::ColorToHtml(ParseHtmlColor(Trim(font.Color))));

  std::string html;
  compiler_.SetStream(&html);
  compiler_.Compile();
  // The stream is a local string, so the compiler must not keep its address.
  compiler_.SetStream(nullptr);
  // Undoes the replacement made in RichImageUrl, which keeps the percent sign out of picture
  // locations while the writer handles them. The two have to change together.
  return ReplaceAllText(html, "##20;", "%20");
}

// The flag is set only around the load, which catches its standard exceptions, so that later
// compiles do not add names. The bullet files are written whatever the load gave.
void TRVF_HTMLPrinter::CollectImages(TBaseElement* element) {
  imageNames_.clear();
  collecting_ = true;
  LoadRichData(element);
  collecting_ = false;
  view_.Clear();
  WriteBulletImages();
}

void TRVF_HTMLPrinter::WriteBulletImages() {
  try {
    const std::string folder = ResolveProjectPath(kBulletFolder, false);
    // A folder still without a drive after resolving has no place on disk, so nothing is written.
    if (!PathHasDrive(folder) || !PathCreateFolderTree(folder)) return;
    for (size_t n = 0; n < bullets_.size(); ++n) {
      const std::string file = folder + "rvb" + std::to_string(n) + ".gif";
      // A file that exists is left alone, so a changed bullet image reaches the disk only after
      // the old file is gone. Skipped images keep their number: the third is "rvb2.gif" even when
      // the second is null.
      if (FileContentOf(file) != TFileContent::Missing || bullets_[n].isNull()) continue;
      // The copy has 32 bits per pixel, so that setPixel takes a colour; on an indexed image it
      // would take a palette index.
      QImage canvas(bullets_[n].size(), QImage::Format_ARGB32);
      canvas.fill(Qt::transparent);
      // The painter is a temporary and ends with this statement, which releases the canvas before
      // its pixels are read and set below.
      QPainter(&canvas).drawImage(0, 0, bullets_[n]);
      // The transparent colour of the bullet list.
      const QRgb key = qRgb(0xFF, 0x00, 0xFF);
      // GIF has no partial transparency, so each pixel goes one way: alpha 127 becomes the key
      // colour, alpha 128 stays and turns opaque in the RGB32 conversion.
      for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
          if (qAlpha(canvas.pixel(x, y)) < 128) canvas.setPixel(x, y, key);
      const QByteArray gif = EncodeGif(ReduceColors(canvas.convertToFormat(QImage::Format_RGB32), key));
      // The length is passed along because GIF data contains zero bytes, at which a plain C string
      // would end.
      SaveTextAsUtf8File(std::string_view(gif.constData(), static_cast<size_t>(gif.size())), file, false);
    }
  } catch (const std::exception& e) {
    NoteSwallowed(e);
  }
}

std::string TRVF_HTMLPrinter::ImageLocation(const TRichPictureItem& picture) const {
  // Without an output file there is no location, and ImageTag then writes no tag.
  if (outputFile_.empty()) return {};
  try {
    return RichImageUrl(picture.FileName);
  } catch (const std::exception& e) {
    NoteSwallowed(e);
    return {};
  }
}

// On failure width and height keep the caller's values, and ImageTag leaves the unknown size to
// the browser.
bool TRVF_HTMLPrinter::PictureSize(const TRichPictureItem& picture, int& width, int& height) const {
  try {
    const std::string file = ResolvePictureName(picture.FileName);
    if (picture.FileName.empty() || FileContentOf(file) == TFileContent::Missing) return false;
    const QImage image = LoadGraphicFile(file);
    if (image.isNull()) return false;
    width = image.width();
    height = image.height();
    return true;
  } catch (const std::exception& e) {
    NoteSwallowed(e);
    return false;
  }
}

std::string TRVF_HTMLPrinter::LinkUrl(const TRichItem& item) const {
  try {
    const std::string linkText = Trim(item.Tag);
    if (linkText.empty()) return {};
    const std::vector<std::string> parts = SplitLinkText(linkText);
    // Counts from 1, as the parts are numbered in the link text; a part that was left out gives
    // "".
    const auto part = [&](size_t n) { return n <= parts.size() ? parts[n - 1] : std::string(); };
    TCompileSettings& cs = CompileSettings();
    TElmNode* node = CurrentElementNode();
    TBaseElement* element = node && node->Element() ? node->Element() : cs.CurrentElement;
    // Variables are expanded in the context of the first sub-property, or of the element itself
    // when it has none. Without an element the context is null.
    TProperty* context =
        element && element->SubProperties().Count() > 0 ? element->SubProperties().GetItem(0) : element;
    const std::string target = VarPool().ExpandText(part(1), context);
    const std::string windowTarget = VarPool().ExpandText(part(3), context);
    const std::string cls = part(4), accessKey = part(5);

    const TBaseElement* page = element ? element->GetPage() : nullptr;
    std::string linkFile = page ? page->GetFileName() : std::string();
    // Text whose XML value is stored in a page or site file of its own has its links resolved from
    // that file instead of the page's.
    if (const TProperty* xml = element ? element->SubProperties().Find("xmlvalue") : nullptr) {
      const std::string file = xml->GetFilePath();
      const std::string extension = LowerCase(ExtractFileExt(file));
      if (extension == ".qxpa" || extension == ".qxsi") linkFile = file;
    }
    // In these modes a file named after "\_." stands for its folder: "c:\site\home\_.qxpa" becomes
    // "c:\site\home".
    if (cs.PageGenerationMode > 1 && linkFile.find("\\_.") != std::string::npos)
      linkFile = PathStripBackslash(ExtractFilePath(linkFile));
    // The link settings are shared, so the file is set before the link is expanded; it is not put
    // back afterwards.
    LinkSettings().LinkPageFile = linkFile;

    THrefRec record{target, "", "", windowTarget, SiteNameOf(element)};
    std::string url = XmlBlankEntitiesAndAmpToText(ExpandHrefRec(record));
    // The suffixes must follow the address, since LinkOpenTag takes everything before the first
    // mark as the href. Address "a.htm" with target "_blank" and class "big" gives
    // "a.htm$..target.._blank$..class..big".
    if (!windowTarget.empty()) url += "$..target.." + windowTarget;
    if (!cls.empty()) url += "$..class.." + cls;
    if (!accessKey.empty()) url += "$..acckey.." + accessKey;
    if (url.find("_rand=") != std::string::npos) {
      url += "$..onclick.." + cs.ClientObjectPrefix + "refreshHref(this)";
      // Added once per page, and only without the client library.
      AddScriptFunction("RefreshHref");
    }
    return url;
  } catch (const std::exception& e) {
    NoteSwallowed(e);
    return {};
  }
}

std::string FontSizeToHtml(const std::string& size) {
  const std::string t = Trim(size);
  std::int32_t n = 0;
  // The digit test comes before the conversion and turns away signs and units, so "+2" and "10px"
  // give "", as does "0". HTML font sizes end at 7, hence 12 gives "7".
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      !TryReadInteger(t, n) || n <= 0)
    return {};
  return std::to_string(std::min(n, 7));
}

void RegisterCheckpoints(const TRichDocument& document) {
  TDepItemBase* item = CurrentDepItem();
  // Without a current dependency item there is nowhere to record the names, so the document is not
  // walked.
  if (!item) return;
  WalkRichItems(document, [&](const TRichItem& richItem) {
    if (richItem.Checkpoint && !richItem.Checkpoint->Name.empty())
      item->AddDependency(kCheckpointDependency, "#" + richItem.Checkpoint->Name);
  });
}

// The result still carries "##20;" for each blank, and a caller has to turn it back as
// CompileCurrentElement does. Without a current node it is "".
std::string RichImageUrl(const std::string& name) {
  TElmNode* node = CurrentElementNode();
  if (!node) return {};
  return ReplaceAllText(ResolveResourceUrl("*", name, node), "%20", "##20;");
}

// The extension decides whether a file is tried at all and which format the reader is given. A
// failed read gives a null image just as an unsupported extension does, so callers need only test
// isNull.
QImage LoadGraphicFile(const std::string& fileName) {
  const std::string extension = UpperCase(ExtractFileExt(fileName));
  const char* format = nullptr;
  if (extension == ".JPG" || extension == ".JPEG")
    format = "JPEG";
  else if (extension == ".BMP" || extension == ".DIB")
    format = "BMP";
  else if (extension == ".GIF")
    format = "GIF";
  // Metafiles (".WMF", ".EMF") and other kinds give no picture.
  if (!format) return {};
  QImageReader reader(ToQString(ToNativePath(fileName)), format);
  return reader.read();
}

void InstallRichTextPrinter() {
  // Starts from the hooks already installed, so that setting this one keeps the others.
  TLinkServiceHooks hooks = LinkServiceHooks();
  hooks.CollectRichTextImages = [](TBaseElement* element) {
    // An existing printer is used again, and its view is empty afterwards, so this must not run
    // between its load and its compile.
    if (TRVF_HTMLPrinter* printer = XSLPrinter().RichTextPrinter()) {
      printer->CollectImages(element);
      return printer->ImageNames();
    }
    // This printer ends with the call; the lambda returns the names by value, so they outlive it.
    TRVF_HTMLPrinter printer;
    printer.CollectImages(element);
    return printer.ImageNames();
  };
  SetLinkServiceHooks(std::move(hooks));
}

}  // namespace qx
