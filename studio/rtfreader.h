#pragma once
// A reader of the rich-text (RTF) help documents into a QTextDocument. It
// knows what help documents use: paragraphs and centring, bold, italic,
// underline, the font and colour tables, font sizes, "\u" and "\'hh"
// characters, tabs and line breaks, HYPERLINK fields (the target becomes the
// link's URL) and pictures named by INCLUDEPICTURE fields. Other groups are
// skipped.

#include <QString>
#include <functional>
#include <string>

class QImage;
class QTextDocument;

namespace qx {

struct TRtfReadOptions {
  // The text style 0 of the help viewer: its font when the document names none.
  QString DefaultFont = "Tahoma";
  int DefaultPointSize = 10;
  // A picture by name; a null image leaves it out.
  std::function<QImage(const std::string& name)> LoadPicture;
};

// Fills Document (cleared first); false, with Error set, when the bytes are not RTF.
bool ReadRtfDocument(const std::string& bytes, QTextDocument& document, const TRtfReadOptions& options,
                     QString* error = nullptr);

}  // namespace qx
