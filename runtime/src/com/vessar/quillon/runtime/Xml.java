package com.vessar.quillon.runtime;

import java.io.File;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;

/** Reading the application's own XML files: no document types, nothing fetched. */
final class Xml {
  private Xml() {}

  static DocumentBuilder builder(boolean namespaces) throws ParserConfigurationException {
    DocumentBuilderFactory f = DocumentBuilderFactory.newDefaultInstance();
    f.setNamespaceAware(namespaces);
    f.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
    f.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
    f.setAttribute(XMLConstants.ACCESS_EXTERNAL_DTD, "");
    f.setAttribute(XMLConstants.ACCESS_EXTERNAL_SCHEMA, "");
    f.setExpandEntityReferences(false);
    f.setXIncludeAware(false);
    return f.newDocumentBuilder();
  }

  static Document read(File file, boolean namespaces) throws Exception {
    DocumentBuilder b = builder(namespaces);
    b.setErrorHandler(null);
    return b.parse(file);
  }

  /** The trimmed text of the first child element of that name; null when there is none. */
  static String childText(Element parent, String name) {
    for (Node n = parent.getFirstChild(); n != null; n = n.getNextSibling())
      if (n instanceof Element && name.equals(localName(n))) return n.getTextContent().trim();
    return null;
  }

  static String localName(Node n) {
    String local = n.getLocalName();
    return local != null ? local : n.getNodeName();
  }

  /** A name an element may carry, so that the page's paths can address it. */
  static boolean isElementName(String name) {
    if (name == null || name.isEmpty()) return false;
    if (name.regionMatches(true, 0, "xml", 0, 3)) return false;
    for (int i = 0; i < name.length(); ++i) {
      char c = name.charAt(i);
      boolean letter = Character.isLetter(c) || c == '_';
      if (i == 0 ? !letter : !(letter || Character.isDigit(c) || c == '-' || c == '.')) return false;
    }
    return true;
  }

  /** The text without the characters XML cannot hold. */
  static String clean(String text) {
    StringBuilder out = null;
    for (int i = 0; i < text.length(); ++i) {
      char c = text.charAt(i);
      boolean bad = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xfffe || c == 0xffff;
      if (bad && out == null) out = new StringBuilder(text.substring(0, i));
      if (out != null && !bad) out.append(c);
    }
    return out == null ? text : out.toString();
  }
}
