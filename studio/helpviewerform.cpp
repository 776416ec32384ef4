/*
 * Shows RTF help documents in a text browser and lets the user copy and print them. ShowHelpFile
 * records the name and loadFile fills the browser's document; a missing or unreadable file puts a
 * message there instead. The flag documentLoaded_ tells the two apart and decides whether a right
 * click opens the pop-up menu. Printing works on clones of the document, so the layout on screen
 * is left alone. Closing the window empties it, and the next use starts with ShowHelpFile again.
 */
#include "studio/helpviewerform.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

#include "controller/richtextevents.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/rtfreader.h"
#include "uikit/possaver.h"

namespace qx {

THelpViewerForm* HelpViewerForm = nullptr;

namespace {

constexpr const char* kProgramTitle = "Quillon Application Studio";
constexpr double kPrintMarginMm = 20.0;
constexpr int kPageLabelGap = 10;  // px between the page label and the printable bottom

// Builds the font of one entry of HelpTextStyles at a fixed 10 points. The index isn't checked, so
// it must lie within that table; the entry's colour is not part of the font.
QFont StyleFont(int index) {
  const THelpTextStyle& s = HelpTextStyles()[static_cast<size_t>(index)];
  QFont f(s.Font, 10);
  f.setBold(s.Bold);
  f.setItalic(s.Italic);
  f.setUnderline(s.Underline);
  return f;
}

bool FileExists(const std::string& file) {
  return QFileInfo(ToQString(ToNativePath(file))).isFile();
}

// A picture named in the document: beside the document first, else by the
// studio's rules (project, then library).
QImage LoadHelpPicture(const std::string& documentFile, const std::string& name) {
  // Slashes become backslashes before the tests below, so both spellings follow one route. For a
  // document in C:\help, "pics/a.bmp" is tried as C:\help\pics\a.bmp; a name with a drive or a
  // leading backslash skips that step.
  std::string file = name;
  for (char& c : file)
    if (c == '/') c = '\\';
  const bool hasDrive = file.size() > 1 && file[1] == ':';
  if (!hasDrive && file.front() != '\\') {
    const std::string beside = ExtractFilePath(documentFile) + file;
    if (FileExists(beside)) return LoadPictureFile(beside);
  }
  return LoadPictureFile(file);
}

}  // namespace

// The order matters: callers pick styles by position, and entry 0 supplies both the message font
// and the default font for reading RTF.
const std::vector<THelpTextStyle>& HelpTextStyles() {
  static const std::vector<THelpTextStyle> styles = {
      {"Normal text", "Tahoma", false, false, false, 0x000000},
      {"Heading", "Tahoma", true, false, false, 0x0000FF},
      {"Subheading", "Tahoma", true, false, false, 0x000080},
      {"Keywords", "Tahoma", false, true, false, 0x800000},
      {"Jump 1", "Tahoma", false, false, true, 0x008000},
      {"Jump 2", "Tahoma", false, false, true, 0x008000},
      {"Unicode", "Arial Unicode MS", false, false, false, 0x000000},
  };
  return styles;
}

// Lays out a clone for the printer, works out the sequence of pages, then draws each page's strip
// of the document and its label. When pages are repeated here for copies, their labels are
// repeated in the result too. If painting can't begin, the result is empty and the status is
// cleared.
std::vector<QString> PrintHelpDocument(const QTextDocument& document, QPrinter& printer,
                                       const std::function<void(const QString&)>& status) {
  const auto say = [&](const QString& text) {
    if (status) status(text);
  };
  std::vector<QString> labels;
  printer.setPageMargins(QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                         QPageLayout::Millimeter);
  say("Formatting started");
  QPainter painter;
  if (!painter.begin(&printer)) {
    say("");
    return labels;
  }
  const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
  const QRect area(0, 0, printable.width(), printable.height());
  // Tying the font to the printer makes the label height come out in printer pixels, the unit of
  // the page rectangle.
  const QFont labelFont(StyleFont(0), &printer);
  const int labelHeight = QFontMetrics(labelFont).height();
  // The document flows above the page label.
  std::unique_ptr<QTextDocument> copy(document.clone());
  // The layout must measure with the printer's resolution before the page size is set in its
  // pixels; otherwise text would be broken into lines and pages for another device.
  copy->documentLayout()->setPaintDevice(&printer);
  // With an area 1000 high and a label of 40, the text gets 1000 - 40 - 20 = 940. The label then
  // starts at 999 - 10 - 40 = 949, just below the text.
  copy->setPageSize(QSizeF(area.width(), area.height() - labelHeight - 2 * kPageLabelGap));
  const int pageCount = copy->pageCount();
  int from = 1, to = pageCount;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    to = std::min(pageCount, printer.toPage() > 0 ? printer.toPage() : pageCount);
  } else if (printer.printRange() == QPrinter::Selection) {
    to = 0;  // a selection range prints nothing
  }
  // Copies: the printer repeats them itself when it can, else the pages are repeated here.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  // Pages 1 to 2 in two copies give 1, 2, 1, 2 when collated and 1, 1, 2, 2 when not.
  std::vector<int> order;
  for (int c = 0; c < (collate ? copies : 1); ++c)
    for (int p = from; p <= to; ++p)
      for (int k = 0; k < (collate ? 1 : copies); ++k) order.push_back(p);
  bool first = true;
  const double pageHeight = copy->pageSize().height();
  for (int page : order) {
    // The painter already stands on a first page after begin, so a page break comes only between
    // pages.
    if (!first) printer.newPage();
    first = false;
    say(QString::fromStdString(Format("Formatting page: %d", page)));
    painter.save();
    // The document is one tall column cut into pages. With a page height of 940, page 3 is the
    // strip from 1880 to 2820, and moving the painter up by 1880 brings it to the top of the
    // sheet.
    const QRectF clip(0, (page - 1) * pageHeight, area.width(), pageHeight);
    painter.translate(0, -clip.top());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    // Text without a colour of its own takes the palette's colour, which could be a light one on a
    // dark desktop.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(clip);
    copy->documentLayout()->draw(&painter, ctx);
    // Drops the shift and the clip, since the label is placed in sheet coordinates and lies
    // outside the text strip.
    painter.restore();
    const QString label = QString::fromStdString(Format("Page %d of %d", page, pageCount));
    painter.setFont(labelFont);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QRect labelRect(0, area.bottom() - kPageLabelGap - labelHeight, area.width(), labelHeight);
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignBottom, label);
    labels.push_back(label);
  }
  painter.end();
  say("");
  return labels;
}

THelpViewerForm::THelpViewerForm(QWidget* owner) : TRollUpForm(owner) {
  setObjectName("HelpViewerForm");
  setWindowTitle("Help viewer");
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  resize(520, 480);
  SetDefaultHeight(480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  viewer_ = new QTextBrowser(this);
  viewer_->setObjectName("HlpViewer");
  // The browser must not follow links by itself, as that would replace the loaded document without
  // loadFile and its state.
  viewer_->setOpenLinks(false);
  viewer_->setOpenExternalLinks(false);
  viewer_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  viewer_->setContextMenuPolicy(Qt::NoContextMenu);
  viewer_->document()->setDocumentMargin(10);
  viewer_->document()->setDefaultFont(StyleFont(0));
  // Mouse presses in a scroll area arrive at its viewport, so the filter has to sit there and not
  // on the browser.
  viewer_->viewport()->installEventFilter(this);
  layout->addWidget(viewer_, 1);
  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName("StatusLabel");
  layout->addWidget(statusLabel_);

  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu");
  copy_ = popup_->addAction("Copy", this, [this] { CopyClick(); });
  popup_->addAction("Select all", this, [this] { SelectAllClick(); });
  popup_->addSeparator();
  popup_->addAction("Print...", this, [this] { PrintClick(); });
  // Whether there is a selection is checked each time the menu opens, so Copy needs no updating in
  // between.
  connect(popup_, &QMenu::aboutToShow, this, [this] { copy_->setEnabled(viewer_->textCursor().hasSelection()); });

  posSaver_ = AttachPositionSaver(this, "HelpViewer", &firstShow_);
  HelpViewerForm = this;
}

// The global pointer is cleared only if it still refers to this window; a viewer made later has
// taken it over and keeps it.
THelpViewerForm::~THelpViewerForm() {
  if (HelpViewerForm == this) HelpViewerForm = nullptr;
}

void THelpViewerForm::ShowHelpFile(const std::string& fileName) {
  if (FileExists(fileName)) {
    fileName_ = fileName;
    loadFile();
  } else {
    showMessage(ToQString(Format("Help file \"%s\" not found.", ToDisplayPath(fileName))));
  }
}

// Replaces the view's content with the file named by fileName_. A failed open, a refusal by the
// reader and a standard exception all end in the same message, with the name cleared. Catching the
// exception here also ensures that the wait cursor is taken off again.
void THelpViewerForm::loadFile() {
  documentLoaded_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string file = fileName_;
  bool ok = false;
  try {
    viewer_->clear();
    QFile f(ToQString(ToNativePath(file)));
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = f.readAll();
      TRtfReadOptions options;
      options.DefaultFont = HelpTextStyles()[0].Font;
      options.LoadPicture = [file](const std::string& name) { return LoadHelpPicture(file, name); };
      ok = ReadRtfDocument(bytes.toStdString(), *viewer_->document(), options);
      viewer_->document()->setDocumentMargin(10);
    }
  } catch (const std::exception&) {
    ok = false;
  }
  QApplication::restoreOverrideCursor();
  if (!ok) {
    showMessage(ToQString(Format("Help file \"%s\" can not be loaded.", ToDisplayPath(file))));
    fileName_.clear();
    return;
  }
  documentLoaded_ = true;
}

void THelpViewerForm::showMessage(const QString& text) {
  documentLoaded_ = false;
  viewer_->clear();
  QTextCursor cursor(viewer_->document());
  QTextCharFormat f;
  f.setFont(StyleFont(0));
  cursor.insertText(text, f);
}

void THelpViewerForm::CopyClick() {
  if (viewer_->textCursor().hasSelection()) viewer_->copy();
}

void THelpViewerForm::SelectAllClick() {
  viewer_->selectAll();
}

// Asks for the print settings and prints the current document; an empty view is ignored. The wait
// cursor is removed before the dialog opens and set again only once the user has accepted.
void THelpViewerForm::PrintClick() {
  if (viewer_->document()->isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(std::string(kProgramTitle) + " - " + ToDisplayPath(fileName_)));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  printer.setPageMargins(QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                         QPageLayout::Millimeter);
  std::unique_ptr<QTextDocument> probe(viewer_->document()->clone());
  probe->documentLayout()->setPaintDevice(&printer);
  const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
  probe->setPageSize(printable.size());
  const int pages = std::max(1, probe->pageCount());
  QApplication::restoreOverrideCursor();
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, pages);
  printer.setFromTo(1, pages);
  if (dialog.exec() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Printing runs without returning to the event loop, so the label is repainted at once; setText
  // alone would leave the progress unseen until the end.
  PrintHelpDocument(*viewer_->document(), printer, [this](const QString& s) {
    statusLabel_->setText(s);
    statusLabel_->repaint();
  });
  QApplication::restoreOverrideCursor();
}

void THelpViewerForm::showEvent(QShowEvent* event) {
  TRollUpForm::showEvent(event);
  PlaceDialogOnShow(this, &firstShow_);
}

// Empties the view along with its state, so a window that is shown again doesn't bring back the
// former document.
void THelpViewerForm::closeEvent(QCloseEvent* event) {
  viewer_->clear();
  documentLoaded_ = false;
  fileName_.clear();
  TRollUpForm::closeEvent(event);
}

// Opens the pop-up menu on a right press, but only over a loaded document, so messages get no
// menu. Returning true keeps that press from the browser; every other event goes on to the base
// class.
bool THelpViewerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewer_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton && documentLoaded_) {
      popup_->popup(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return TRollUpForm::eventFilter(watched, event);
}

}  // namespace qx
