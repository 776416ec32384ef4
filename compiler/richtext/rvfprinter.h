#pragma once
// The rich-text compile driver: loads the rich text of a rich-text element
// ("xmlvalue", the XML form, else the older "streamvalue") into its view and
// lets the rich-text compiler turn it into the HTML or XSL fragment that the
// rich-text element emitter places in the page. It answers the writer's
// questions (where a picture is published, which URL a link has), lists the
// pictures a rich text uses so that builds can copy them, and writes the
// bullet images into the project's "_bullets" folder.
//
// The page compiler makes one per page compile, kept by the page printer
// (TXSLPrinter::RichTextPrinter). Loading, picture and URL failures are
// swallowed: no text, no picture, no URL.
//
// The emitter's call, with the element as the current element node:
//   RichTextContext() = {resolver, xmlvalueProperty, expandShortHands};  // htmlwriter.h
//   std::string html = printer->CompileCurrentElement();
//   RichTextContext() = {};
// Every text run goes through the resolver (none: runs as they stand) and the
// short-hand expansion. The fragment holds the printer's layout codes and the
// character \x0E in place of the "&" of numeric character references, which
// the emitter turns back. The style stacks are as they were afterwards.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <QImage>
#include <string>
#include <vector>

#include "compiler/richtext/richcompiler.h"
#include "compiler/richtext/richview.h"

namespace qx {

class TBaseElement;

// The bullet images of the program, index by index (the editor's bullet list).
// Empty until the program hands them over; printers made afterwards take them.
void SetRichBulletImages(std::vector<QImage> images);
const std::vector<QImage>& RichBulletImages();

class TRVF_HTMLPrinter {
public:
  TRVF_HTMLPrinter();
  ~TRVF_HTMLPrinter();
  TRVF_HTMLPrinter(const TRVF_HTMLPrinter&) = delete;
  TRVF_HTMLPrinter& operator=(const TRVF_HTMLPrinter&) = delete;

  // The compile's output file; without one pictures get no URL.
  void SetOutputFile(const std::string& file) { outputFile_ = file; }
  const std::string& OutputFile() const { return outputFile_; }

  // The fragment of the current element node's rich text; empty when the
  // element is no rich-text element or holds no rich text.
  std::string CompileCurrentElement();
  // Loads the element's rich text to list the pictures it uses (as stored,
  // each once); then the view is cleared and the bullet images are written.
  void CollectImages(TBaseElement* element);
  const std::vector<std::string>& ImageNames() const { return imageNames_; }
  // Whether rich text was loaded into the view.
  bool LoadRichData(TBaseElement* element);
  // Writes the bullet images whose files are missing.
  void WriteBulletImages();

  TRichView& View() { return view_; }
  const std::vector<QImage>& BulletImages() const { return bullets_; }

private:
  std::string ImageLocation(const TRichPictureItem& picture) const;
  std::string LinkUrl(const TRichItem& item) const;
  bool PictureSize(const TRichPictureItem& picture, int& width, int& height) const;

  std::string outputFile_;
  std::vector<QImage> bullets_;
  TRichView view_;
  std::vector<std::string> imageNames_;
  bool collecting_ = false;
  TMRVXSLCompiler compiler_;
};

// An HTML font size 1..7 of an element font size; "" for anything else.
std::string FontSizeToHtml(const std::string& size);
// "#" + name as a dependency of the page being built, for every named checkpoint.
void RegisterCheckpoints(const TRichDocument& document);
// The page URL of a picture named in a rich text; "%20" is kept from the
// % templates as "##20;", which CompileCurrentElement turns back.
std::string RichImageUrl(const std::string& name);
// The picture of a JPEG, bitmap or GIF file (by extension); a null image otherwise.
QImage LoadGraphicFile(const std::string& fileName);

// Makes the links list the pictures of rich-text elements through the printer.
void InstallRichTextPrinter();

}  // namespace qx
