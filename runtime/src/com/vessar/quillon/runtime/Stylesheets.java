package com.vessar.quillon.runtime;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;
import java.util.concurrent.ConcurrentHashMap;
import javax.xml.XMLConstants;
import javax.xml.transform.ErrorListener;
import javax.xml.transform.OutputKeys;
import javax.xml.transform.Templates;
import javax.xml.transform.TransformerException;
import javax.xml.transform.TransformerFactory;
import javax.xml.transform.stream.StreamSource;
import org.w3c.dom.Element;
import org.w3c.dom.Node;

/** Compiled page stylesheets, kept until their file changes. */
final class Stylesheets {
  static final String XSL_NS = "http://www.w3.org/1999/XSL/Transform";

  /** One compiled stylesheet with what the page needs to know of it. */
  static final class Compiled {
    final long modified;
    final long length;
    final Templates templates;
    final String method;
    final String encoding;
    final String groupingSeparator;
    final String decimalSeparator;

    Compiled(long modified, long length, Templates templates, String method, String encoding, String grouping,
        String decimal) {
      this.modified = modified;
      this.length = length;
      this.templates = templates;
      this.method = method;
      this.encoding = encoding;
      this.groupingSeparator = grouping;
      this.decimalSeparator = decimal;
    }
  }

  /** Collects what the processor reports, so that the error page can name it. */
  static final class Messages implements ErrorListener {
    final List<String> lines = new ArrayList<>();

    // Warnings carry the text of xsl:message; they are shown only when the page fails.
    @Override
    public void warning(TransformerException e) {
      lines.add(e.getMessageAndLocation());
    }

    @Override
    public void error(TransformerException e) {
      lines.add(e.getMessageAndLocation());
    }

    @Override
    public void fatalError(TransformerException e) throws TransformerException {
      lines.add(e.getMessageAndLocation());
      throw e;
    }

    String text(Exception e) {
      StringBuilder out = new StringBuilder();
      for (String line : lines) out.append(line).append('\n');
      String own = e == null ? null : e.getMessage();
      if (own != null && out.indexOf(own) < 0) out.append(own).append('\n');
      return out.toString().trim();
    }
  }

  /** Why a stylesheet could not be compiled. */
  static final class CompileError extends Exception {
    private static final long serialVersionUID = 1L;

    CompileError(String message) {
      super(message);
    }
  }

  private final ConcurrentHashMap<String, Compiled> cache = new ConcurrentHashMap<>();

  /** The compiled stylesheet of the file, compiled again when the file changed since. */
  Compiled get(File file) throws CompileError {
    String key = file.getAbsolutePath();
    long modified = file.lastModified();
    long length = file.length();
    Compiled c = cache.get(key);
    if (c != null && c.modified == modified && c.length == length) return c;
    c = compile(file, modified, length);
    cache.put(key, c);
    return c;
  }

  static TransformerFactory factory(ErrorListener listener) {
    // The JDK's own processor, whatever a jar of the application offers.
    TransformerFactory f = TransformerFactory.newDefaultInstance();
    try {
      f.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
    } catch (Exception e) {
      // The processor is secure by default then.
    }
    // Included stylesheets and documents come from the application's files only.
    f.setAttribute(XMLConstants.ACCESS_EXTERNAL_DTD, "");
    f.setAttribute(XMLConstants.ACCESS_EXTERNAL_STYLESHEET, "file");
    f.setErrorListener(listener);
    return f;
  }

  private static Compiled compile(File file, long modified, long length) throws CompileError {
    Messages messages = new Messages();
    Templates templates;
    try {
      // Loaded from its file, so that its relative includes resolve beside it.
      templates = factory(messages).newTemplates(new StreamSource(file));
    } catch (Exception e) {
      throw new CompileError(messages.text(e));
    }
    if (templates == null) throw new CompileError(messages.text(null));
    Properties output = templates.getOutputProperties();
    String method = output.getProperty(OutputKeys.METHOD, "html");
    String encoding = output.getProperty(OutputKeys.ENCODING, "UTF-8");
    String grouping = ",";
    String decimal = ".";
    try {
      // The page's own number format names the separators its page information tells.
      Element sheet = Xml.read(file, true).getDocumentElement();
      for (Node n = sheet.getFirstChild(); n != null; n = n.getNextSibling()) {
        if (!(n instanceof Element) || !XSL_NS.equals(n.getNamespaceURI())) continue;
        Element e = (Element) n;
        if (!"decimal-format".equals(e.getLocalName()) || !"std".equals(e.getAttribute("name"))) continue;
        if (!e.getAttribute("grouping-separator").isEmpty()) grouping = e.getAttribute("grouping-separator");
        if (!e.getAttribute("decimal-separator").isEmpty()) decimal = e.getAttribute("decimal-separator");
      }
    } catch (Exception e) {
      // The processor read it; the defaults stand.
    }
    return new Compiled(modified, length, templates, method, encoding, grouping, decimal);
  }
}
