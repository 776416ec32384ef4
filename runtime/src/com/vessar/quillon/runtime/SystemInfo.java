package com.vessar.quillon.runtime;

import jakarta.servlet.ServletContext;
import java.io.File;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/** The system parameters the build writes into sysinfo.xml. */
final class SystemInfo {
  private SystemInfo() {}

  /** The extension of the display service; "doms" unless the build names another. */
  static String serviceExtension(File sysinfo, ServletContext context) {
    String value = param(sysinfo, "actionServiceExtension", context);
    if (value == null) return "doms";
    // Only a plain extension, never a path.
    if (value.matches("[A-Za-z0-9_]+")) return value;
    context.log("Ignored the service extension \"" + value + "\" of " + sysinfo);
    return "doms";
  }

  /** The page the application's root answers with; null when the build named none. */
  static String defaultPage(File sysinfo, ServletContext context) {
    return param(sysinfo, "defaultPage", context);
  }

  /** The trimmed value of the first parameter of the name; null when there is none. */
  private static String param(File sysinfo, String name, ServletContext context) {
    if (!sysinfo.isFile()) return null;
    try {
      NodeList params = Xml.read(sysinfo, false).getElementsByTagName("param");
      for (int i = 0; i < params.getLength(); ++i) {
        Element p = (Element) params.item(i);
        if (name.equals(p.getAttribute("name"))) return p.getTextContent().trim();
      }
    } catch (Exception e) {
      context.log("Cannot read " + sysinfo + ": " + e.getMessage());
    }
    return null;
  }
}
