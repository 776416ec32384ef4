/*
 * Checks the XML tree: editing, lookup by name, the writer, the document type declarations and the
 * lifetime of parsed nodes. Trees are built with Add calls, which return a pointer to a node the
 * tree owns, or parsed from text by TAXDomParser. Ownership passes through unique_ptr, out of a
 * tree with the Extract calls and into one with the Insert calls and AddElementNode. A refused
 * edit gives null or false, or throws an Exception whose text is often compared, and must leave
 * the tree as it was.
 */
#include "foundation/dom.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <thread>

#include "foundation/domparser.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "foundation/widestrings.h"

namespace qx {
namespace {

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps the line breaks as they were written. A file that cannot be opened reads as
  // an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts a blank after every kind number, so an expected text ends with one: "5 3 " is character
// data followed by a comment.
std::string Kinds(const TAXDomElement& e) {
  std::string out;
  for (int i = 0; i < e.ChildCount(); ++i) out += std::to_string(e.GetChild(i)->Kind()) + " ";
  return out;
}

TEST(DomTree, DeletingByKind) {
  TAXDomElement e;
  e.SetName(u"e");
  e.AddElement(u"a");
  e.AddCharData(u"text");
  e.AddElement(u"b");
  e.AddProcessingInstruction(u"pi", u"x");
  e.AddComment(u"c");
  // Both elements go although other nodes stand between them, which leaves text, instruction and
  // comment in their old order.
  e.DeleteElements();
  ASSERT_EQ(e.ChildCount(), 3);
  EXPECT_EQ(e.GetChild(0)->Kind(), sxCharData);
  e.DeleteProcessingInstructions();
  EXPECT_EQ(Kinds(e), "5 3 ");
  // An index past the end is answered with null or false, not with an exception.
  EXPECT_EQ(e.GetChild(7), nullptr);
  EXPECT_FALSE(e.DeleteChild(5));
}

TEST(DomTree, InsertingAndExtracting) {
  TAXDomElement e;
  e.SetName(u"e");
  TAXDomElement* a = e.AddElement(u"a");
  // A child can be inserted only before an existing one: with one child, index 1 is refused and
  // index 0 is taken.
  EXPECT_FALSE(e.InsertChild(std::make_unique<TAXDomComment>(), e.ChildCount()));
  auto comment = std::make_unique<TAXDomComment>();
  comment->SetData(u"c");
  EXPECT_TRUE(e.InsertChild(std::move(comment), 0));
  EXPECT_EQ(Kinds(e), "3 0 ");
  EXPECT_EQ(e.IndexOfChild(a), 1);

  // The node moves to the caller at the same address, so the pointer a stays usable, both now and
  // after the node joins another element.
  std::unique_ptr<TAXDomTreeNode> taken = e.ExtractChild(a);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->Parent(), nullptr);
  EXPECT_EQ(e.IndexOfChild(a), -1);
  TAXDomElement other;
  other.SetName(u"o");
  EXPECT_TRUE(other.AddElementNode(std::move(taken)));
  EXPECT_EQ(other.FindElement(u"a"), a);
  EXPECT_EQ(a->Parent(), &other);

  other.AddAttribute(u"x", u"1");
  auto y = std::make_unique<TAXDomAttribute>();
  y->SetName(u"y");
  // For attributes, unlike children, the index equal to the count is allowed and appends.
  EXPECT_TRUE(other.InsertAttribute(std::move(y), other.AttributeCount()));
  EXPECT_EQ(other.GetAttribute(1)->Name(), u"y");
  auto dup = std::make_unique<TAXDomAttribute>();
  dup->SetName(u"x");
  EXPECT_THROW(other.InsertAttribute(std::move(dup), 0), Exception);
  EXPECT_TRUE(dup) << "a refused attribute stays with the caller";
  EXPECT_EQ(other.AttributeCount(), 2);
  // The name x is still taken, but the index past the end gives false and no exception, so the
  // range is checked before the name.
  EXPECT_FALSE(other.InsertAttribute(std::move(dup), 5));
  std::unique_ptr<TAXDomAttribute> x = other.ExtractAttribute(other.FindAttribute(u"x"));
  ASSERT_TRUE(x);
  EXPECT_EQ(other.AttributeCount(), 1);
  // The attribute no longer belongs to this element, so there is nothing to hand out.
  EXPECT_EQ(other.ExtractAttribute(x.get()), nullptr);
  EXPECT_FALSE(other.DeleteAttribute(3));
}

// An element with many attributes finds them by name (through an index) as
// one with a few does: the first of a name, after every kind of edit.
TEST(DomTree, AttributesOfALongListAreFoundByNameAfterEveryEdit) {
  TAXDomDocument doc;
  TAXDomElement* e = doc.AddElement(u"e");
  for (int i = 0; i < 40; ++i) e->AddAttribute(u"a" + Utf8ToWide(std::to_string(i)), u"v");
  EXPECT_EQ(e->FindAttribute(u"a39"), e->GetAttribute(39));
  EXPECT_EQ(e->FindAttribute(u"b"), nullptr);
  try {
    e->AddAttribute(u"a17", u"again");
    ADD_FAILURE() << "a name taken";
  } catch (const Exception& x) {
    EXPECT_STREQ(x.what(), "Duplicate attribute. a17");
  }
  auto front = std::make_unique<TAXDomAttribute>();
  front->SetName(u"front");
  ASSERT_TRUE(e->InsertAttribute(std::move(front), 0));
  // The insertion moves every other attribute up by one, so positions remembered from before would
  // now be wrong.
  EXPECT_EQ(e->FindAttribute(u"front"), e->GetAttribute(0));
  EXPECT_EQ(e->FindAttribute(u"a0"), e->GetAttribute(1));
  // A rename can give two attributes one name: the first is found.
  e->GetAttribute(30)->SetName(u"a5");
  // Position 30 held a29, so a5 now stands at 6 and at 30. The lower one is found, and the old
  // name a29 is gone.
  EXPECT_EQ(e->FindAttribute(u"a5"), e->GetAttribute(6));
  EXPECT_EQ(e->FindAttribute(u"a29"), nullptr);
  EXPECT_TRUE(e->DeleteAttribute(6));
  // With the first a5 deleted the second one takes over the name, and it has moved from 30 to 29.
  EXPECT_EQ(e->FindAttribute(u"a5"), e->GetAttribute(29));
  std::unique_ptr<TAXDomAttribute> taken = e->ExtractAttribute(e->FindAttribute(u"a5"));
  EXPECT_EQ(e->FindAttribute(u"a5"), nullptr);
  EXPECT_TRUE(e->InsertAttribute(std::move(taken), 3));
  EXPECT_EQ(e->FindAttribute(u"a5"), e->GetAttribute(3));
  e->ClearAttributes();
  // The names must go with the attributes, or a0 would still be found and could not be added
  // again.
  EXPECT_EQ(e->FindAttribute(u"a0"), nullptr);
  e->AddAttribute(u"a0", u"new");
  EXPECT_EQ(e->FindAttribute(u"a0")->Value(), u"new");
}

TEST(DomTree, RefusedEdits) {
  TAXDomDocument doc;
  TAXDomElement* root = doc.AddElement(u"root");
  // XML allows no "--" inside a comment, and "]]>" would end a CDATA section early.
  EXPECT_EQ(root->AddComment(u"a--b"), nullptr);
  EXPECT_EQ(root->AddCData(u"x]]>y"), nullptr);
  EXPECT_EQ(root->ChildCount(), 0);
  // A name cannot start with a digit or be empty. AddElement answers with null here, where SetName
  // throws.
  EXPECT_EQ(root->AddElement(u"1a"), nullptr);
  EXPECT_EQ(root->AddElement(u""), nullptr);
  EXPECT_EQ(root->ChildCount(), 0);
  // Character data cannot stand directly in the document, outside the root element.
  EXPECT_THROW(doc.AddCharData(u"x"), Exception);
  EXPECT_EQ(doc.ChildCount(), 1);

  struct Case {
    std::u16string name, value;
    const char* message;
  };
  root->AddAttribute(u"x", u"1");
  // Inside a document the message ends with the offending name or value. The refusals cover a name
  // already taken, characters a value in double quotes cannot hold, a reference that is not
  // accepted, character number zero, and a blank in a name.
  const Case cases[] = {
      {u"x", u"2", "Duplicate attribute. x"},
      {u"y", u"a<b", "The character '<' cannot be used in 'attribute'. a<b"},
      {u"y", u"say \"hi\"", "The character '\"' cannot be used in 'attribute'. say \"hi\""},
      {u"y", u"&nbsp;", "A name started with an invalid character. &nbsp;"},
      {u"y", u"&#0;", "Invalid unicode character. &#0;"},
      {u"a b", u"1", "Element names can not contain any of '?<>[]{}()#$@\"=*&/\\!'^+%~;,|`' characters. a b"},
  };
  for (const Case& c : cases) {
    try {
      root->AddAttribute(c.name, c.value);
      // Reached only when the call did not throw.
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Still the one attribute from before the loop, so no refused one was left behind.
  EXPECT_EQ(root->AttributeCount(), 1);
  // The last argument is the quote the value is written in. In single quotes a double quote is
  // allowed, and the apostrophe is refused in its place.
  EXPECT_NO_THROW(root->AddAttribute(u"q", u"say \"hi\" &amp; go", u'\''));
  EXPECT_THROW(root->AddAttribute(u"r", u"it's", u'\''), Exception);

  // Outside a document the message carries the node's error position.
  auto duplicateMessage = [](TAXDomElement& e) {
    e.AddAttribute(u"x", u"1");
    try {
      e.AddAttribute(u"x", u"2");
    } catch (const Exception& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  TAXDomElement loose;
  loose.SetName(u"l");
  // No position was ever set on this element, so the message shows zeros.
  EXPECT_EQ(duplicateMessage(loose), "Duplicate attribute. Line 0, Position 0.");
  // A position given to one node is that node's alone.
  {
    TAXDomElement placed;
    placed.SetName(u"p");
    placed.SetErrorPosition(12, 34, u'x');
    EXPECT_EQ(placed.ErrorLine(), 12);
    EXPECT_EQ(placed.ErrorColumn(), 34);
    EXPECT_EQ(placed.ErrorChar(), u'x');
    EXPECT_EQ(duplicateMessage(placed), "Duplicate attribute. Line 12, Position 34.");
    EXPECT_EQ(loose.ErrorLine(), 0);
    EXPECT_EQ(loose.ErrorChar(), 0);
  }
  EXPECT_THROW(loose.SetName(u"9"), Exception);
  // The refused name must not replace the old one.
  EXPECT_EQ(loose.Name(), u"l");

  EXPECT_THROW(doc.SetVersion(u"1.1"), Exception);
  doc.SetVersion(u"1.0");
  doc.SetEncoding(u"utf-8");
  doc.SetEncoding(u"iso-8859-1");
  EXPECT_THROW(doc.SetEncoding(u"utf-16"), Exception);
  EXPECT_THROW(doc.SetEncoding(u"ebcdic"), Exception);
  // The two refused encodings leave the last accepted one in force.
  EXPECT_EQ(doc.Encoding(), u"iso-8859-1");
}

// Parsed nodes share their memory with the rest of their document: a node
// taken out keeps working after the document is gone, and whichever thread
// frees the last of them gives the memory back.
TEST(DomTree, ParsedNodesOutliveTheirDocumentOnAnyThread) {
  std::u16string text = u"<root>";
  for (int i = 0; i < 20000; ++i) text += u"<item n=\"" + Utf8ToWide(std::to_string(i)) + u"\">text</item>";
  text += u"</root>";
  TAXDomParser parser;
  std::unique_ptr<TAXDomDocument> document = parser.ParseText(text, true);
  ASSERT_TRUE(document);
  TAXDomElement* root = document->FindElement(u"root");
  ASSERT_TRUE(root);
  std::vector<std::unique_ptr<TAXDomTreeNode>> kept;
  kept.push_back(root->ExtractChild(root->GetChild(0)));
  // The first item is already out, so index 9999 is the item numbered 10000.
  kept.push_back(root->ExtractChild(root->GetChild(9999)));
  kept.push_back(root->ExtractChild(root->GetChild(root->ChildCount() - 1)));
  EXPECT_EQ(root->ChildCount(), 19997);
  // The join makes sure the document is gone before any kept node is read, so the two threads
  // never use the nodes at the same time.
  std::thread([&] { document.reset(); }).join();
  ASSERT_EQ(kept.size(), 3u);
  for (const auto& node : kept) {
    ASSERT_TRUE(node);
    // The cast holds because the text has nothing but item elements under the root, not even
    // blanks between them.
    const auto* item = static_cast<const TAXDomElement*>(node.get());
    EXPECT_EQ(item->Name(), u"item");
    EXPECT_EQ(item->Parent(), nullptr);
    ASSERT_EQ(item->ChildCount(), 1);
    EXPECT_EQ(static_cast<const TAXDomCharData*>(item->GetChild(0))->Data(), u"text");
  }
  EXPECT_EQ(static_cast<TAXDomElement*>(kept[0].get())->GetAttribute(0)->Value(), u"0");
  // Nodes made on another thread go on this one, beside ones made here.
  std::unique_ptr<TAXDomElement> other;
  std::thread([&] {
    other = std::make_unique<TAXDomElement>();
    other->SetName(u"made");
    other->AddElement(u"child");
  }).join();
  // A parsed node now hangs beside one made singly on another thread.
  ASSERT_TRUE(other->AddElementNode(std::move(kept[1])));
  EXPECT_EQ(other->ChildCount(), 2);
  // Frees nodes of both origins in one tree. The entry moved out of kept is null by now, so
  // clearing the list frees just the other two.
  other.reset();
  kept.clear();
}

TEST(DomTree, LevelsAndOwners) {
  TAXDomDocument doc;
  TAXDomElement* a = doc.AddElement(u"a");
  TAXDomElement* b = a->AddElement(u"b");
  TAXDomAttribute* x = b->AddAttribute(u"x", u"1");
  EXPECT_EQ(doc.Level(), 0);
  EXPECT_EQ(a->Level(), 1);
  EXPECT_EQ(b->Level(), 2);
  // An attribute has the level of its element, 2 here, and not one more.
  EXPECT_EQ(x->Level(), 2);
  EXPECT_EQ(x->OwnerDocument(), &doc);
  EXPECT_EQ(doc.OwnerDocument(), nullptr);
  // The root element asks for no line break, an element inside it does.
  EXPECT_FALSE(a->NeedsLineBreak());
  EXPECT_TRUE(b->NeedsLineBreak());
  EXPECT_EQ(doc.Name(), u"DOM");
}

TEST(DomWriter, SmallDocuments) {
  TAXDomDocument doc;
  TAXDomElement* root = doc.AddElement(u"root");
  // An element without children is written in the short form, and there is no XML declaration
  // until a version is set.
  EXPECT_EQ(doc.Text(), u"<root/>");
  doc.SetVersion(u"1.0");
  EXPECT_EQ(doc.Text(), u"<?xml version=\"1.0\"?>\r\n<root/>");
  root->AddCharData(u"  one line ");
  EXPECT_EQ(doc.Text(), u"<?xml version=\"1.0\"?>\r\n<root>  one line </root>");
  std::u16string all;
  root->WriteTo(all, 2, true, true);
  // Written with these arguments the text loses its outer blanks, which doc.Text() above keeps.
  EXPECT_EQ(all, u"<root>one line</root>");
  root->ClearChildren();
  TAXDomElement* item = root->AddElement(u"item");
  item->AddAttribute(u"k", u"v", u'\'');
  item->AddCharData(u"x");
  root->AddComment(u" note ");
  root->AddProcessingInstruction(u"pi", u"");
  // With an indent each child of root gets its own line, while an item that holds only text stays
  // on one. The attribute keeps its single quotes, and an instruction without data is written with
  // no blank after its name.
  doc.IndentSize = 2;
  EXPECT_EQ(doc.Text(),
            u"<?xml version=\"1.0\"?>\r\n<root>\r\n  <item k='v'>x</item>\r\n  <!-- note -->\r\n  <?pi?>\r\n</root>");
}

TEST(DomWriter, TabsAndBlankText) {
  TAXDomDocument doc;
  TAXDomElement* root = doc.AddElement(u"r");
  root->AddCharData(u"a\tb");
  root->AddElement(u"e");
  root->AddCharData(u" \t ");
  // A tab reaches to the next multiple of 4: after the one character "a" it becomes three blanks.
  // The text made of blanks alone does not appear in the output below.
  doc.ExpandTabs(4);
  EXPECT_EQ(static_cast<TAXDomCharData*>(root->GetChild(0))->Data(), u"a   b");
  EXPECT_EQ(doc.Text(), u"<r>a   b<e/></r>");
}

TEST(DomWriter, GoldenFile) {
  // The source uses plain \n breaks, both kinds of quotes, and declarations, comments and CDATA
  // side by side, so the golden file fixes how the writer lays out each of them.
  const std::u16string source =
      u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      u"<!-- top -->\n"
      u"<?style sheet=\"a.xsl\"?>\n"
      u"<!DOCTYPE page SYSTEM \"page.dtd\" [\n"
      u"<!ENTITY co 'Vessar'>\n"
      u"<!ATTLIST body id CDATA #REQUIRED class (wide|narrow) \"wide\">\n"
      u"<!ELEMENT page (head, body*)>\n"
      u"<!ELEMENT head (#PCDATA|title)*>\n"
      u"<!-- models -->\n"
      u"]>\n"
      u"<page lang='en'><head><title>Hello &amp; welcome</title></head>\n"
      u"<body id=\"b1\">\n\t<![CDATA[<raw>]]><p>one<br/>two</p><!--c--></body></page>";
  TAXDomParser parser;
  std::unique_ptr<TAXDomDocument> doc = parser.ParseText(source, true);
  ASSERT_TRUE(doc);
  EXPECT_EQ(parser.ErrorCode(), 0);
  QTemporaryDir dir;
  const std::string path = FromNativePath(FromQString(dir.path()) + "/out.xml");
  doc->SaveToFile(path);
  // Saving under a name stores it in the document, and SaveToFile without a name depends on that.
  EXPECT_EQ(doc->FileName, path);
  doc->SaveToFile();  // again, to the kept name
  const std::string written = ReadBytes(ToNativePath(path));
  const std::string golden = ReadBytes(test::DataPath("dom_golden.xml"));
  EXPECT_EQ(written, golden);
  if (written != golden) {
    // Prints the whole document as text, which is easier to compare by eye than the two byte
    // strings.
    ADD_FAILURE() << WideToUtf8(doc->Text());
  }
  TAXDomDocument unnamed;
  try {
    unnamed.SaveToFile();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "File name can not be blank.");
  }
  EXPECT_THROW(doc->SaveToFile("Z:\\nonexistent-folder\\x.xml"), EFileCreateError);
}

TEST(DomDtd, ModelsAndWriting) {
  TAXDomDocument doc;
  TAXDomDTD& dtd = doc.DTD();
  dtd.SetName(u"a");
  dtd.SetPublicID(u" '-//X//Y' ");
  // The blanks and the quotes around the identifier are taken off when it is set.
  EXPECT_EQ(dtd.PublicID(), u"-//X//Y");
  bool created = false;
  // The call sets created to true for a new declaration and to false when one of that name was
  // already there.
  TAXDomDTDEntity* e = dtd.AddEntity(u"n", u"v", created);
  EXPECT_TRUE(created);
  TAXDomDTDNotation* n = dtd.AddNotation(u"n", u"", created, u"viewer.exe");
  EXPECT_TRUE(created) << "a notation is separate from an entity of the same name";
  // The two types differ, so both pointers are cast to their common base for the comparison.
  EXPECT_NE(static_cast<TAXDomItem*>(n), static_cast<TAXDomItem*>(e));
  EXPECT_EQ(dtd.FindNotation(u"n"), n);
  EXPECT_EQ(dtd.FindEntity(u"n"), e);
  TAXDomDTDElement* a = dtd.AddElement(u"a", created, ctChildren);
  TAXDTDErrorInfo info;
  TAXSaxContentParser content;
  // Builds the content model of a under its Root; 0 means the text was parsed without an error.
  ASSERT_EQ(content.Parse(u"b?, (c | d)+", a->Root, 1, info), 0);
  // The model of a names b, c and d, which are not declared yet. Once all three are, the same
  // check succeeds.
  EXPECT_FALSE(doc.Validate());
  dtd.AddElement(u"b", created, ctEmpty);
  dtd.AddElement(u"c", created, ctAny);
  TAXDomDTDElement* d = dtd.AddElement(u"d", created, ctMixed);
  // This gives the star in (#PCDATA)* below.
  d->Occurrence = ocZeroOrMore;
  EXPECT_TRUE(doc.Validate());
  EXPECT_FALSE(doc.Validating);
  // For an enumeration the second argument lists the values and the last is the default, written
  // as (x | y) "x".
  d->AddAttribute(u"k", u"x | y", adValue, atEnumeration, u"x");
  d->AddAttribute(u"m", u"", adImplied, atID, u"");
  // One entity, one notation and four elements; attributes belong to their element and are not
  // counted.
  EXPECT_EQ(dtd.DeclarationCount(), 6);
  std::u16string out;
  dtd.WriteTo(out, 2, true, false);
  EXPECT_EQ(out,
            u"<!DOCTYPE a PUBLIC \"-//X//Y\" [ \r\n  <!ENTITY n \"v\">\r\n  <!NOTATION n SYSTEM \"viewer.exe\">\r\n"
            u"  <!ELEMENT a (b?, (c | d)+)>\r\n  <!ELEMENT b EMPTY>\r\n  <!ELEMENT c ANY>\r\n"
            u"  <!ELEMENT d (#PCDATA)*>\r\n  <!ATTLIST d \r\n    k (x | y) \"x\"\r\n    m ID #IMPLIED>\r\n]>\r\n");
  // The declarations keep the order they were added in: entity n at 0, notation n at 1, element a
  // at 2.
  EXPECT_TRUE(dtd.DeleteDeclaration(2));
  EXPECT_EQ(dtd.FindElement(u"a"), nullptr);
  EXPECT_THROW(dtd.AddEntity(u"bad", u"<b>", created), Exception);
}

// Many declarations are found by name (through indexes) as a few are.
TEST(DomDtd, DeclarationsOfALongListAreFoundByName) {
  TAXDomDocument doc;
  TAXDomDTD& dtd = doc.DTD();
  bool created = false;
  TAXDomDTDElement* a = dtd.AddElement(u"a", created, ctAny);
  // Each round adds an entity and then a notation behind element a, so entity i stands at 2i + 1
  // and notation i at 2i + 2: n39 is at 79 and 80, n7 at 15 and 16.
  for (int i = 0; i < 40; ++i) {
    const std::u16string name = u"n" + Utf8ToWide(std::to_string(i));
    dtd.AddEntity(name, u"v", created);
    dtd.AddNotation(name, u"", created, u"s");
    a->AddAttribute(name, u"", adImplied, atCData, u"");
  }
  EXPECT_EQ(dtd.DeclarationCount(), 81);
  EXPECT_EQ(a->AttributeCount(), 40);
  EXPECT_EQ(dtd.FindEntity(u"n39"), dtd.Declaration(79));
  EXPECT_EQ(dtd.FindNotation(u"n39"), dtd.Declaration(80));
  EXPECT_EQ(a->FindAttribute(u"n39"), a->Attribute(39));
  // Declared again: the one there takes the new values.
  TAXDomDTDEntity* again = dtd.AddEntity(u"n7", u"w", created);
  EXPECT_FALSE(created);
  EXPECT_EQ(again, dtd.Declaration(15));
  EXPECT_EQ(again->Value(), u"w");
  // Adding an attribute again returns the existing object with its default changed from adImplied
  // to adRequired, and the count stays at 40.
  EXPECT_EQ(a->AddAttribute(u"n7", u"", adRequired, atCData, u""), a->Attribute(7));
  EXPECT_EQ(a->AttributeCount(), 40);
  EXPECT_EQ(a->Attribute(7)->AttributeDefault, adRequired);
  // Renamed and deleted ones are found no more by their old names.
  dtd.FindEntity(u"n8")->SetName(u"m8");
  EXPECT_EQ(dtd.FindEntity(u"n8"), nullptr);
  // Entity 8 keeps its place, 2 * 8 + 1 = 17; only the name it is found by changes.
  EXPECT_EQ(dtd.FindEntity(u"m8"), dtd.Declaration(17));
  a->Attribute(8)->SetName(u"m8");
  EXPECT_EQ(a->FindAttribute(u"n8"), nullptr);
  EXPECT_EQ(a->FindAttribute(u"m8"), a->Attribute(8));
  EXPECT_TRUE(dtd.DeleteDeclaration(79));
  EXPECT_EQ(dtd.FindEntity(u"n39"), nullptr);
  // Deleting entity n39 moves the notation behind it from 80 to 79, and the lookup by name has to
  // follow.
  EXPECT_EQ(dtd.FindNotation(u"n39"), dtd.Declaration(79));
  dtd.Clear();
  EXPECT_EQ(dtd.FindNotation(u"n0"), nullptr);
}

}  // namespace
}  // namespace qx
