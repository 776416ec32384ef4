package com.vessar.quillon.runtime;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import org.w3c.dom.Element;
import org.w3c.dom.Node;

/** What the page configuration XML tells the run time before a page is rendered. */
final class PageConfig {
  String rootTag = "root";
  String language = "";
  String encoding = "";
  boolean avoidCaching;
  final List<String> dataRequests = new ArrayList<>();

  /** The configuration of the file, or the defaults when there is none. */
  static PageConfig read(File file) throws Exception {
    PageConfig c = new PageConfig();
    if (!file.isFile()) return c;
    Element root = Xml.read(file, false).getDocumentElement();
    c.rootTag = Xml.localName(root);
    String language = Xml.childText(root, "language");
    if (language != null) c.language = language;
    String encoding = Xml.childText(root, "encoding");
    if (encoding != null) c.encoding = encoding;
    c.avoidCaching = "true".equals(Xml.childText(root, "avoidCaching"));
    for (Node n = root.getFirstChild(); n != null; n = n.getNextSibling()) {
      if (!(n instanceof Element) || !"dataRequest".equals(Xml.localName(n))) continue;
      String name = ((Element) n).getAttribute("name");
      if (Xml.isElementName(name) && !c.dataRequests.contains(name)) c.dataRequests.add(name);
    }
    return c;
  }
}
