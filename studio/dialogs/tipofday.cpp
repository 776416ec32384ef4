/*
 * Shows one tip at a time in a small tool window that stays on top. The constructor reads three
 * tip files from one folder; ParseTips decodes each to UTF-16, parses it as XML and returns the
 * texts, which go into the tip panel in file order. The position in that list is kept in main.ini:
 * SelectLastTip restores it, each showEvent moves one tip on, and the destructor writes it back.
 * Errors in reading tips or these settings are caught and logged, so the window still opens with
 * what could be read.
 */
#include "studio/dialogs/tipofday.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "foundation/dom.h"
#include "foundation/domparser.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/widestrings.h"
#include "studio/startup.h"
#include "uikit/controlsizer.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/maccheckbox.h"
#include "uikit/mac/mactipcontainer.h"
#include "uikit/possaver.h"
#include "uikit/utf8check.h"

namespace qx {

namespace {

// A byte-order mark decides the encoding; only a file without one is judged by its content.
std::u16string DecodeTipsFile(const std::string& bytes) {
  auto starts = [&](std::initializer_list<unsigned char> mark) {
    // A file shorter than the mark can't carry it, and the test keeps the loop inside the string.
    if (bytes.size() < mark.size()) return false;
    size_t i = 0;
    for (unsigned char b : mark)
      if (static_cast<unsigned char>(bytes[i++]) != b) return false;
    return true;
  };
  auto utf16 = [&](bool bigEndian) {
    std::u16string text;
    // Starts behind the two-byte mark and takes whole pairs only. A 7-byte file gives two units,
    // from bytes 2 to 5, and the odd last byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      text += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return text;
  };
  if (starts({0xFF, 0xFE})) return utf16(false);
  if (starts({0xFE, 0xFF})) return utf16(true);
  if (starts({0xEF, 0xBB, 0xBF})) return Utf8ToWide(std::string_view(bytes).substr(3));
  const std::string_view all(bytes);
  // The guess rests on the first 1000 bytes. Up to five bytes after them go along, so the check
  // can look past a character that the cut splits. A file of 300 bytes is all head, with nothing
  // following.
  const std::string_view head = all.substr(0, 1000);
  const std::string_view rest = all.substr(head.size());
  const std::string_view following = rest.size() > 4 ? rest.substr(0, 5) : rest;
  // Whatever does not look like UTF-8 is read as Windows-1252.
  return LooksLikeUtf8(head, following) ? Utf8ToWide(all) : Windows1252ToWide(all);
}

// The previous or next button in its plain, hot or pressed look, drawn here
// so that no picture files have to ship with it.
enum TButtonLook { blPlain, blHot, blDown };

QImage NavigatorButton(bool next, TButtonLook look) {
  QImage image(kTipButtonSize, kTipButtonSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the one-pixel outline on whole pixels, so it stays sharp under
  // antialiasing and inside the image.
  const QRectF face(0.5, 0.5, kTipButtonSize - 1.0, kTipButtonSize - 1.0);
  p.setPen(QColor(look == blPlain ? 0x9A9A9A : 0x3C6EB4));
  p.setBrush(look == blDown ? QColor(0xB9CDE8) : look == blHot ? QColor(0xE3ECF8) : QColor(0xF4F4F4));
  p.drawRoundedRect(face, 3, 3);
  // The pressed look moves the arrow one pixel right and down, while the face stays where it is.
  const qreal shift = look == blDown ? 1 : 0, mid = kTipButtonSize / 2.0 + shift;
  // The two buttons mirror each other: the tip lies 5 pixels from the side it points to and the
  // back 6.5 from the other, before the shift.
  const qreal tip = next ? kTipButtonSize - 5.0 + shift : 5.0 + shift,
              back = next ? 6.5 + shift : kTipButtonSize - 6.5 + shift;
  const QPointF arrow[] = {{tip, mid}, {back, mid - 4}, {back, mid + 4}};
  p.setPen(Qt::NoPen);
  p.setBrush(look == blPlain ? QColor(0x404040) : QColor(0x1F4E8C));
  p.drawPolygon(arrow, 3);
  return image;
}

// The banner in the panel's top-left corner: a light bulb.
QImage TipBanner() {
  // The shapes below use fixed coordinates, from 7 to 25 across and from 2 to 30.5 down. A change
  // of kTipBannerSize therefore does not scale the bulb, and a smaller size would clip it.
  QImage image(kTipBannerSize, kTipBannerSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xB08A00), 1.2));
  p.setBrush(QColor(0xFFE066));
  p.drawEllipse(QRectF(7, 2, 18, 18));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFFF6C8));
  p.drawEllipse(QRectF(11, 5, 6, 6));
  p.setBrush(QColor(0x8C8C8C));
  p.drawRoundedRect(QRectF(11.5, 20, 9, 4), 1, 1);
  p.drawRoundedRect(QRectF(12.5, 25, 7, 3), 1, 1);
  p.setBrush(QColor(0x5A5A5A));
  p.drawRoundedRect(QRectF(14, 28.5, 4, 2), 1, 1);
  return image;
}

// Ignores case, so "<Tips>" and "<TIPS>" are accepted as well.
bool SameNameW(std::u16string_view a, const char16_t* b) {
  return QStringView(a).compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0;
}

TAXDomElement* ElementOf(TAXDomTreeNode* node) {
  // The kind is tested before the static_cast, which checks nothing itself; null passes through as
  // null.
  return node && node->Kind() == sxElement ? static_cast<TAXDomElement*>(node) : nullptr;
}

}  // namespace

std::vector<std::u16string> ParseTips(const std::string& bytes) {
  std::vector<std::u16string> tips;
  if (bytes.empty()) return tips;
  TAXDomParser parser;
  // White space is kept as written; ParseTips trims each text itself.
  parser.SetIgnoreWhiteSpaces(false);
  parser.NormalizeData = false;
  // With raising off, input that yields no document comes back as null and ends in an empty list
  // below.
  parser.SetRaiseErrors(false);
  // The parser reads a stream of UTF-16 with its byte-order mark.
  const std::u16string text = u"\uFEFF" + DecodeTipsFile(bytes);
  std::string stream;
  stream.reserve(text.size() * 2);
  // Low byte first, so the mark U+FEFF goes out as FF FE and tells the parser that the stream is
  // little-endian.
  for (char16_t c : text) {
    stream += static_cast<char>(c & 0xFF);
    stream += static_cast<char>(c >> 8);
  }
  std::istringstream in(stream);
  std::unique_ptr<TAXDomDocument> document = parser.ParseStream(in, false);
  if (!document) return tips;
  TAXDomElement* root = nullptr;
  // Stops at the first matching element; comments and declarations before it are passed over.
  for (int i = 0; i < document->ChildCount() && !root; ++i)
    if (TAXDomElement* e = ElementOf(document->GetChild(i)); e && SameNameW(e->Name(), u"tips")) root = e;
  if (!root) return tips;
  for (int i = 0; i < root->ChildCount(); ++i) {
    TAXDomElement* tip = ElementOf(root->GetChild(i));
    if (!tip || !SameNameW(tip->Name(), u"tip")) continue;
    // Only the first text or CDATA child counts, because of the break at the end.
    // "<tip>One<b>two</b>three</tip>" gives "One".
    for (int j = 0; j < tip->ChildCount(); ++j) {
      TAXDomTreeNode* child = tip->GetChild(j);
      if (child->Kind() != sxCharData && child->Kind() != sxCData) continue;
      // Trimmed before the references are resolved, so a blank written as a character reference at
      // either end survives.
      std::u16string value = TrimW(static_cast<TAXDomDataStore*>(child)->Data());
      try {
        value = XmlUnescapeWide(value);
      } catch (const std::exception&) {
        // an unreadable reference leaves the text as written
      }
      // Empty tips are left out and so take up no index. Each kept text starts with a line break.
      if (!value.empty()) tips.push_back(u"\r\n" + value);
      break;
    }
  }
  return tips;
}

TTipOfDayForm::TTipOfDayForm(QWidget* parent, const std::string& tipsFolder)
    : TUnscaledForm(parent), tipsFolder_(tipsFolder.empty() ? ExtractFilePath(GetHelpFilePath()) : tipsFolder) {
  setObjectName("TipOfDayForm");
  setWindowTitle("Tip of the day...");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setMinimumSize(340, 150);
  resize(420, 200);
  try {
    // Without a stored value the box starts unticked; showTips_ takes the value over at the end of
    // the constructor.
    showAtStartup_ = TIniFile(GetMainIniPath()).ReadBool("TipOfDay", "Visible", false);
  } catch (const std::exception& e) {
    qWarning("tip settings: %s", e.what());
  }

  tips_ = new TmacTipContainer(this);
  tips_->setObjectName("TipOfDayPanel");
  QFont tipFont = tips_->font();
  tipFont.setFamily(ToQString(IdeFontName));
  tips_->setFont(tipFont);
  // The banner in the top-left corner, the previous and next buttons in the
  // top-right one, the text wrapped between them.
  banner_ = new TCustomImageList(kTipBannerSize, kTipBannerSize, this);
  banner_->Add(TipBanner());
  tips_->SetImages(banner_);
  tips_->SetImageIndex(0);
  tips_->SetImagePos(tilLeftTop);
  buttons_ = new TCustomImageList(kTipButtonSize, kTipButtonSize, this);
  TmacTipNavigator& navigator = tips_->Navigator();
  // Add returns the picture's index in buttons_, and the navigator keeps only these indexes. They
  // mean something only together with the list given to SetNavigatorImages below.
  navigator.SetPrior(buttons_->Add(NavigatorButton(false, blPlain)));
  navigator.SetPriorHot(buttons_->Add(NavigatorButton(false, blHot)));
  navigator.SetPriorDown(buttons_->Add(NavigatorButton(false, blDown)));
  navigator.SetNext(buttons_->Add(NavigatorButton(true, blPlain)));
  navigator.SetNextHot(buttons_->Add(NavigatorButton(true, blHot)));
  navigator.SetNextDown(buttons_->Add(NavigatorButton(true, blDown)));
  navigator.SetLayout(tilRightTop);
  navigator.SetVisible(true);
  tips_->SetNavigatorImages(buttons_);
  tips_->SetEndEllipsis(false);
  site_ = new QLabel(this);
  site_->setObjectName("SiteLabel");
  site_->setText(QString::fromLatin1(kProductWebAddress));
  site_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  site_->setCursor(Qt::PointingHandCursor);
  site_->setToolTip(QString::fromLatin1(kProductWebAddress));
  // It takes the room the start-up box leaves and shortens the address to fit, never cutting it off.
  site_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A plain label has no click signal, so eventFilter handles both the click and the shortening of
  // the address.
  site_->installEventFilter(this);
  showTips_ = new TmacCheckbox(this);
  showTips_->setObjectName("ShowTipsCheckbox");
  showTips_->SetCaption("Show tips on startup");
  {
    // The box has no size of its own: room for the mark, the gap and the whole caption.
    const QFontMetrics metrics(showTips_->font());
    // With an indent of 4 and a caption 100 pixels wide this is 2 + 14 + 4 + 2 + 100 + 4 = 126.
    // The height is at least 18, however small the font.
    showTips_->setFixedSize(2 + 14 + showTips_->Indent() + 2 + metrics.horizontalAdvance(showTips_->Caption()) + 4,
                            std::max(metrics.height(), 12) + 6);
  }
  // Stored at once: closing by the system menu must not lose it.
  connect(showTips_, &TmacCheckbox::OnClick, this, [this] {
    try {
      TIniFile(GetMainIniPath()).WriteBool("TipOfDay", "Visible", showTips_->Checked());
    } catch (const std::exception& e) {
      qWarning("tip settings: %s", e.what());
    }
  });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(showTips_);
  bottom->addWidget(site_, 1);
  bottom->addSpacing(TAmbrelControlSizer::kSize);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tips_, 1);
  layout->addLayout(bottom);
  // No pointer is kept, as the form owns the sizer as its child; the spacing in the bottom row
  // leaves it its corner.
  new TAmbrelControlSizer(this);

  posSaver_ = new TEPosSaver(this);
  posSaver_->OnLoad = [](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsIniPath());
    saver->SetIniSection("TipOfDay");
  };
  // Saving shares the handler, so the position is written to the same file and section it is read
  // from.
  posSaver_->OnSave = posSaver_->OnLoad;
  // No stored section means no stored position; showEvent then picks the first place itself. The
  // handler is set before Loaded() is called.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { firstShow_ = true; };
  posSaver_->Loaded();
  Loaded();

  // Comes after tips_ has been built, since it fills that panel and selects in it.
  LoadTips();
  showTips_->SetChecked(showAtStartup_);
}

TTipOfDayForm::~TTipOfDayForm() {
  // A form that was built but not shown has displayed no tip, so the stored index must stay as it
  // is.
  if (!shownOnce_) return;
  try {
    TIniFile(GetMainIniPath()).WriteInteger("TipOfDay", "Last", tips_->TipIndex());
  } catch (const std::exception& e) {
    // Caught here because an exception leaving a destructor would end the program.
    qWarning("tip settings: %s", e.what());
  }
}

void TTipOfDayForm::LoadTips() {
  try {
    // Emptied first, so a second call does not double the tips.
    tips_->Tips().Clear();
    // This order fixes the index of each tip. The selection has to wait until all three are read,
    // because it is checked against the final count.
    for (const char* name : {"tips1", "tips2", "tips3"}) ReadTipsFile(name);
    SelectLastTip();
  } catch (const std::exception& e) {
    qWarning("tips: %s", e.what());
  }
}

void TTipOfDayForm::ReadTipsFile(const std::string& baseName) {
  try {
    const std::string name = PathAppendBackslash(tipsFolder_) + baseName + ".xml";
    QFile file(ToQString(ToNativePath(name)));
    // A missing or unreadable file is passed over without a warning. As each file has its own try
    // block, a failure in one does not keep the others from being read.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    for (const std::u16string& tip : ParseTips(bytes.toStdString()))
      tips_->Tips().Add()->SetTip(QString::fromStdU16String(tip));
  } catch (const std::exception& e) {
    qWarning("tips file %s: %s", baseName.c_str(), e.what());
  }
}

void TTipOfDayForm::SelectLastTip() {
  // The -2 stands for "nothing stored" and falls into the negative case below.
  int index = -2;
  try {
    index = TIniFile(GetMainIniPath()).ReadInteger("TipOfDay", "Last", -2);
  } catch (const std::exception& e) {
    qWarning("tip settings: %s", e.what());
  }
  const int count = tips_->Tips().Count();
  // Beyond the last tip the next showing starts again at the first.
  if (index > count - 1)
    index = -1;
  else if (index < 0 && count > 0)
    index = 0;
  // With 10 tips, a stored 4 stays and the next showing is 5. A stored 12 becomes -1, which the
  // step in showEvent turns into 0.
  tips_->SetTipIndex(index);
}

void TTipOfDayForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  // The top-right corner, 2 pixels in: on an area 1920 wide, a form 420 wide goes to x = 1498.
  // Clearing the flag afterwards leaves later showings where the user put the window.
  if (firstShow_ && screen) move(area.width() - width() - 2, 2);
  firstShow_ = false;
  shownOnce_ = true;
  const int count = tips_->Tips().Count();
  // Moves on at every showing, not just once per run. With 10 tips, index 9 becomes 10 and wraps
  // to 0.
  int index = tips_->TipIndex() + 1;
  if (index > count - 1) index = 0;
  if (index < 0 && count > 0) index = 0;
  tips_->SetTipIndex(index);
  if (!screen) return;
  // Brings back a window whose position lies past the right or bottom edge, as after a change to a
  // smaller screen. With an area 1000 high and y = 980, 1000 is less than 1010, so y becomes 900.
  QPoint at = pos();
  if (area.height() < at.y() + 30) at.setY(area.height() - 100);
  if (area.width() < at.x() + 50) at.setX(area.width() - 100);
  move(at);
}

bool TTipOfDayForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == site_ && event->type() == QEvent::Resize) {
    // Shortened from the full address each time and not from the text on show, so a wider label
    // gets its characters back. The ignored size policy keeps the new text from changing the
    // label's width again.
    const QString address = QString::fromLatin1(kProductWebAddress);
    site_->setText(site_->fontMetrics().elidedText(address, Qt::ElideMiddle, site_->width()));
  }
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == site_) {
      QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProductWebAddress)));
    }
  }
  // Nothing is swallowed here; the label still gets its own resize and mouse events.
  return TUnscaledForm::eventFilter(watched, event);
}

}  // namespace qx
