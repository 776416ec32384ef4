package com.vessar.quillon.runtime;

import com.vessar.qxstudio.ShutdownWhenIdle;
import jakarta.servlet.FilterChain;
import jakarta.servlet.FilterConfig;
import jakarta.servlet.ServletContext;
import jakarta.servlet.ServletException;
import jakarta.servlet.http.HttpFilter;
import jakarta.servlet.http.HttpServletRequest;
import jakarta.servlet.http.HttpServletResponse;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.Enumeration;
import javax.xml.parsers.ParserConfigurationException;
import javax.xml.transform.Transformer;
import javax.xml.transform.dom.DOMSource;
import javax.xml.transform.stream.StreamResult;
import org.w3c.dom.Document;
import org.w3c.dom.Element;

/**
 * The application's entry: "display.<ext>" renders a compiled page, the idle
 * poll keeps the helper server alive, and every other request goes on to the
 * container's own servlets (static pages, images, scripts, style sheets).
 */
public final class DisplayFilter extends HttpFilter {
  private static final long serialVersionUID = 1L;
  static final String CONFIG = "WEB-INF/QX-INF/config/";

  private String extension = "doms";
  private File root;
  private final Stylesheets stylesheets = new Stylesheets();
  private ShutdownWhenIdle idle;

  @Override
  public void init(FilterConfig config) throws ServletException {
    super.init(config);
    ServletContext context = config.getServletContext();
    String real = context.getRealPath("/");
    root = real == null ? null : new File(real);
    if (root == null) {
      context.log("The application is not an unpacked folder; its pages cannot be rendered.");
      return;
    }
    extension = SystemInfo.serviceExtension(new File(root, CONFIG + "sysinfo.xml"), context);
    idle = ShutdownWhenIdle.startFor(new File(root, CONFIG + "ShutdownWhenIdle.xml"), context);
  }

  @Override
  public void destroy() {
    if (idle != null) idle.stop();
    idle = null;
    super.destroy();
  }

  @Override
  protected void doFilter(HttpServletRequest request, HttpServletResponse response, FilterChain chain)
      throws IOException, ServletException {
    String path = request.getServletPath() + (request.getPathInfo() == null ? "" : request.getPathInfo());
    if (InternalFiles.refused(path)) {
      response.sendError(HttpServletResponse.SC_NOT_FOUND);
      return;
    }
    // A root with a welcome file is mapped to that file before it gets here.
    if (path.equals("/") && root != null && sendToDefaultPage(request, response)) return;
    String last = lastSegment(request);
    if (last.equals("display." + extension)) {
      render(request, response);
    } else if (last.equals(ShutdownWhenIdle.class.getName() + "." + extension)) {
      if (idle != null) idle.poll();
      response.setContentType("text/plain;charset=UTF-8");
      response.setHeader("Cache-Control", "no-cache, no-store");
      response.getWriter().write("ok\n");
    } else {
      chain.doFilter(request, response);
    }
  }

  /**
   * Redirects the application's root to the site's default page that the build
   * named, a dynamic one through the display service; false when there is none.
   */
  private boolean sendToDefaultPage(HttpServletRequest request, HttpServletResponse response) throws IOException {
    String page = PageName.confine(SystemInfo.defaultPage(new File(root, CONFIG + "sysinfo.xml"),
        request.getServletContext()));
    if (page == null) return false;
    String target;
    if (new File(root, page + ".xsl").isFile())
      target = "display." + extension + "?pg=/" + PageName.toUrlPath(page);
    else if (new File(root, page + ".html").isFile())
      target = PageName.toUrlPath(page) + ".html";
    else
      return false;
    response.setHeader("Cache-Control", "no-cache");
    response.sendRedirect(request.getContextPath() + "/" + target);
    return true;
  }

  /** The last segment of the request's path inside the application, without path parameters. */
  private static String lastSegment(HttpServletRequest request) {
    String uri = request.getRequestURI();
    int slash = uri.lastIndexOf('/');
    String last = slash >= 0 ? uri.substring(slash + 1) : uri;
    int semicolon = last.indexOf(';');
    return semicolon >= 0 ? last.substring(0, semicolon) : last;
  }

  private void render(HttpServletRequest request, HttpServletResponse response)
      throws IOException, ServletException {
    if (request.getCharacterEncoding() == null) request.setCharacterEncoding("UTF-8");
    String pg = request.getParameter("pg");
    String page = PageName.confine(pg);
    if (root == null || page == null) {
      fail(response, HttpServletResponse.SC_NOT_FOUND, "Page not found", "No page \"" + (pg == null ? "" : pg)
          + "\" in this application.");
      return;
    }
    File sheet = new File(root, page + ".xsl");
    if (!sheet.isFile()) {
      if (new File(root, page + ".html").isFile()) {
        // Sent to the page itself, so that its relative links resolve from its own folder.
        response.setHeader("Cache-Control", "no-cache");
        response.sendRedirect(request.getContextPath() + "/" + PageName.toUrlPath(page) + ".html");
      } else {
        fail(response, HttpServletResponse.SC_NOT_FOUND, "Page not found",
            "No page \"" + page + "\" in this application.");
      }
      return;
    }
    try {
      Stylesheets.Compiled compiled = stylesheets.get(sheet);
      PageConfig config = PageConfig.read(new File(root, CONFIG + "pages/" + page + ".xml"));
      Document input = inputDocument(request, page, config, compiled);
      Stylesheets.Messages messages = new Stylesheets.Messages();
      ByteArrayOutputStream out = new ByteArrayOutputStream(16384);
      try {
        Transformer t = compiled.templates.newTransformer();
        t.setErrorListener(messages);
        t.transform(new DOMSource(input), new StreamResult(out));
      } catch (Exception e) {
        fail(response, HttpServletResponse.SC_INTERNAL_SERVER_ERROR, "Error in page " + page, messages.text(e));
        return;
      }
      String type = "xml".equals(compiled.method) ? "text/xml" : "text".equals(compiled.method) ? "text/plain"
          : "text/html";
      response.setContentType(type + ";charset=" + (charsetKnown(compiled.encoding) ? compiled.encoding : "UTF-8"));
      if (config.avoidCaching) {
        response.setHeader("Cache-Control", "no-cache, no-store, must-revalidate");
        response.setHeader("Pragma", "no-cache");
        response.setDateHeader("Expires", 0);
      }
      response.setContentLength(out.size());
      out.writeTo(response.getOutputStream());
    } catch (Stylesheets.CompileError e) {
      fail(response, HttpServletResponse.SC_INTERNAL_SERVER_ERROR, "Error in page " + page, e.getMessage());
    } catch (Exception e) {
      String message = e.getMessage() == null ? e.toString() : e.getMessage();
      fail(response, HttpServletResponse.SC_INTERNAL_SERVER_ERROR, "Error in page " + page, message);
    }
  }

  /**
   * The document the page's stylesheet reads: its root element holds the page
   * information, the request's variables and one empty element per data
   * request, so that every compiled path finds its place.
   */
  private Document inputDocument(HttpServletRequest request, String page, PageConfig config,
      Stylesheets.Compiled compiled) throws ParserConfigurationException {
    Document doc = Xml.builder(false).newDocument();
    Element root = doc.createElement(config.rootTag);
    doc.appendChild(root);
    String language = config.language.isEmpty() ? "en" : config.language;
    String charset = config.encoding.isEmpty() ? compiled.encoding : config.encoding;
    Element info = doc.createElement("pageinfo");
    info.setAttribute("sid", request.getSession(true).getId());
    info.setTextContent("name:/" + page + ";lang:" + language + ";charset:" + charset + ";GS:"
        + compiled.groupingSeparator + ";DS:" + compiled.decimalSeparator);
    root.appendChild(info);
    Element vars = doc.createElement("var");
    for (Enumeration<String> names = request.getParameterNames(); names.hasMoreElements();) {
      String name = names.nextElement();
      // The page's language is the one it was built in; a parameter does not change it.
      if (!Xml.isElementName(name) || name.equals("LANG")) continue;
      Element v = doc.createElement(name);
      v.setTextContent(Xml.clean(request.getParameter(name)));
      vars.appendChild(v);
    }
    Element lang = doc.createElement("LANG");
    lang.setTextContent(language);
    vars.appendChild(lang);
    root.appendChild(vars);
    for (String name : config.dataRequests)
      if (!name.equals("pageinfo") && !name.equals("var")) root.appendChild(doc.createElement(name));
    return doc;
  }

  private static boolean charsetKnown(String name) {
    try {
      return java.nio.charset.Charset.isSupported(name);
    } catch (IllegalArgumentException e) {
      return false;
    }
  }

  private static void fail(HttpServletResponse response, int status, String heading, String message)
      throws IOException {
    if (response.isCommitted()) return;
    response.reset();
    response.setStatus(status);
    response.setContentType("text/html;charset=UTF-8");
    response.setHeader("Cache-Control", "no-cache, no-store");
    byte[] body = Html.page(heading, message).getBytes(StandardCharsets.UTF_8);
    response.setContentLength(body.length);
    response.getOutputStream().write(body);
  }
}
