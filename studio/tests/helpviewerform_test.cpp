// The help viewer: RTF help documents read with their styles and links,
// its messages inside the view, and printing a page range.
#include "studio/helpviewerform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "foundation/nativepath.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "studio/rtfreader.h"

namespace qx {
namespace {

std::string Fixture(const char* name) {
  return FromNativePath(test::DataPath(std::string("help/") + name));
}

// Holds copies of text and format, so a run stays usable after the fragment iterator has moved on.
struct TextRun {
  QString text;
  QTextCharFormat format;
};

// Walks the blocks in document order. A fragment is a stretch of one character format, so a new
// run starts wherever the style changes.
std::vector<TextRun> Runs(const QTextDocument& doc) {
  std::vector<TextRun> runs;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().isValid()) runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  return runs;
}

// Returns the first match as a pointer into the given vector, which must outlive it. Text that
// spans a format change lies in two runs and is not found.
const TextRun* RunWith(const std::vector<TextRun>& runs, const QString& text) {
  for (const TextRun& r : runs)
    if (r.text.contains(text)) return &r;
  return nullptr;
}

TEST(HelpViewer, ShowsAnRtfDocumentWithItsStylesAndTheLinksTarget) {
  THelpViewerForm form;
  form.ShowHelpFile(Fixture("styles.rtf"));
  ASSERT_TRUE(form.DocumentLoaded());
  EXPECT_EQ(form.FileName(), Fixture("styles.rtf"));
  const QTextDocument& doc = *form.HlpViewer()->document();
  // The closing newline stands for an empty last block, since toPlainText puts newlines between
  // blocks only.
  EXPECT_EQ(doc.toPlainText().toStdString(),
            "Publishing the shop\nKeywords come in maroon; caf\u00e9 and \u20acuro\ttab.\n"
            "See the publishing page for more.\n");
  // The mask drops the vertical alignment bits, so the comparison looks at the horizontal part
  // alone.
  EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const auto runs = Runs(doc);
  const TextRun* heading = RunWith(runs, "Publishing the shop");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->format.fontWeight(), QFont::Bold);
  EXPECT_EQ(heading->format.foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(heading->format.fontPointSize(), 14);
  const TextRun* keywords = RunWith(runs, "Keywords");
  ASSERT_NE(keywords, nullptr);
  EXPECT_TRUE(keywords->format.fontItalic());
  EXPECT_EQ(keywords->format.fontFamilies().toStringList().value(0), "Times New Roman");
  const TextRun* maroon = RunWith(runs, "maroon");
  ASSERT_NE(maroon, nullptr);
  EXPECT_EQ(maroon->format.foreground().color(), QColor(128, 0, 0));
  EXPECT_FALSE(maroon->format.fontItalic());
  const TextRun* jump = RunWith(runs, "the publishing page");
  ASSERT_NE(jump, nullptr);
  EXPECT_TRUE(jump->format.isAnchor());
  EXPECT_EQ(jump->format.anchorHref(), "host_publish.htm");
  EXPECT_TRUE(jump->format.fontUnderline());
  EXPECT_FALSE(RunWith(runs, "for more")->format.isAnchor());
  // The pop-up menu: Copy needs a selection.
  QStringList items;
  for (QAction* a : form.PopupMenu()->actions()) items << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(items.join('|'), "Copy|Select all|-|Print...");
  // Sending the signal by hand runs what is connected to the menu's opening without popping it up;
  // it is sent again after the selection changes.
  emit form.PopupMenu()->aboutToShow();
  EXPECT_FALSE(form.PopupMenu()->actions()[0]->isEnabled());
  form.SelectAllClick();
  emit form.PopupMenu()->aboutToShow();
  EXPECT_TRUE(form.PopupMenu()->actions()[0]->isEnabled());
  // What the view answers for the link item.
  form.resize(600, 400);
  form.show();
  // The checks below use view coordinates, so the form gets a fixed size and is on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTextCursor at(form.HlpViewer()->document());
  // Two characters into the phrase puts the cursor inside the link, away from the edge where the
  // plain text before it ends.
  at.setPosition(doc.toPlainText().indexOf("publishing page") + 2);
  const QRect r = form.HlpViewer()->cursorRect(at);
  EXPECT_EQ(form.HlpViewer()->anchorAt(r.center()), "host_publish.htm");
  if (const QString shots = qEnvironmentVariable("QX_SCREENSHOT_DIR"); !shots.isEmpty())
    form.grab().save(shots + "/helpviewer.png");
}

TEST(HelpViewer, MessagesAppearInsideTheView) {
  THelpViewerForm form;
  const std::string missing = Fixture("missing.rtf");
  form.ShowHelpFile(missing);
  EXPECT_FALSE(form.DocumentLoaded());
  EXPECT_EQ(form.HlpViewer()->toPlainText().toStdString(), "Help file \"" + ToNativePath(missing) + "\" not found.");
  // The same form is used again: the exact comparison below also shows that the first message is
  // gone.
  form.ShowHelpFile(Fixture("broken.rtf"));
  EXPECT_FALSE(form.DocumentLoaded());
  EXPECT_TRUE(form.FileName().empty());
  EXPECT_EQ(form.HlpViewer()->toPlainText().toStdString(),
            "Help file \"" + ToNativePath(Fixture("broken.rtf")) + "\" can not be loaded.");
}

TEST(HelpViewer, PicturesByNameComeFromBesideTheDocument) {
  QTemporaryDir dir;
  // Unequal sides let the size check further down tell width from height.
  QImage dot(4, 3, QImage::Format_RGB32);
  dot.fill(Qt::red);
  ASSERT_TRUE(dot.save(dir.filePath("dot.png")));
  QFile rtf(dir.filePath("pic.rtf"));
  ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
  rtf.write(
      "{\\rtf1 Before {\\field{\\*\\fldinst INCLUDEPICTURE \"dot.png\"}{\\fldrslt old}} "
      "{\\field{\\*\\fldinst INCLUDEPICTURE \"none.png\"}{\\fldrslt}}after\\par}");
  rtf.close();
  THelpViewerForm form;
  form.ShowHelpFile(FromNativePath(FromQString(dir.filePath("pic.rtf"))));
  ASSERT_TRUE(form.DocumentLoaded());
  const QTextDocument& doc = *form.HlpViewer()->document();
  // The picture is looked up under the name as the RTF text writes it, not under its full path.
  const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl("dot.png")).value<QImage>();
  EXPECT_EQ(shown.size(), QSize(4, 3));
  // The object character takes the place of the field's old result "old". The space between the
  // two fields stays, the picture that does not exist adds nothing, and the final \par gives the
  // newline.
  EXPECT_EQ(doc.toPlainText(), QString("Before ") + QChar::ObjectReplacementCharacter + " after\n");
}

TEST(HelpViewer, SkipsUnknownGroupsAndReadsUnicodeSkips) {
  QTextDocument doc;
  TRtfReadOptions options;
  ASSERT_TRUE(
      ReadRtfDocument("{\\rtf1{\\*\\unknown junk}{\\stylesheet{\\s0 Normal;}}\\uc2 a\\u20320??b"
                      "\\{x\\}\\line c}",
                      doc, options));
  EXPECT_EQ(doc.toPlainText(), QString("a") + QChar(20320) + "b{x}\nc");
  // A "\\*" before text marks nothing; unbalanced closing braces end the document.
  ASSERT_TRUE(ReadRtfDocument("{\\rtf1 {\\* x}\\b y}}}z", doc, options));
  // The document is reused, and nothing of the first text remains. The space before "x" survives
  // because \* is a control symbol and takes no delimiter, while the space after \b is swallowed;
  // "z" comes after the document's end.
  EXPECT_EQ(doc.toPlainText(), " xy");
  EXPECT_FALSE(ReadRtfDocument("", doc, options));
}

// Counts the pages of a PDF file by its page objects.
int PdfPages(const QString& file) {
  QFile f(file);
  // -1 cannot be mistaken for a page count, so an unreadable file fails the comparison.
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = f.readAll();
  int pages = 0;
  // The search runs over the raw bytes and so sees only objects stored uncompressed. The text
  // sought is 11 bytes long; an "s" right after it makes "/Type /Pages", a node of the page tree,
  // which is not counted.
  for (qsizetype at = data.indexOf("/Type /Page"); at >= 0; at = data.indexOf("/Type /Page", at + 1))
    if (data.mid(at + 11, 1) != "s") ++pages;
  return pages;
}

TEST(HelpViewer, PrintsThePageRangeLabelledOfTheWholeCount) {
  QTextDocument doc;
  QTextCursor c(&doc);
  // A new document already has one empty block, which takes page 1. Pages 2 to 5 each insert a
  // block with a forced break before it, so four breaks give five pages.
  for (int page = 1; page <= 5; ++page) {
    QTextBlockFormat b;
    if (page > 1) b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (page > 1) c.insertBlock(b);
    c.insertText(QString("Text of page %1").arg(page));
  }
  QTemporaryDir dir;
  const QString pdf = dir.filePath("help.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPrintRange(QPrinter::PageRange);
  // Both ends are included and counting starts at 1, so pages 2 and 3 are printed while the labels
  // still count all five.
  printer.setFromTo(2, 3);
  std::vector<QString> status;
  const std::vector<QString> labels = PrintHelpDocument(doc, printer, [&](const QString& s) { status.push_back(s); });
  EXPECT_EQ(labels, (std::vector<QString>{"Page 2 of 5", "Page 3 of 5"}));
  EXPECT_EQ(PdfPages(pdf), 2);
  // The empty string at the end is part of the expected sequence: the last status report clears
  // the text.
  EXPECT_EQ(status, (std::vector<QString>{"Formatting started", "Formatting page: 2", "Formatting page: 3", ""}));
  // The margins of every side.
  EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
}

}  // namespace
}  // namespace qx
