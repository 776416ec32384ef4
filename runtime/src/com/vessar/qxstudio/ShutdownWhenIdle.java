package com.vessar.qxstudio;

import jakarta.servlet.ServletContext;
import java.io.File;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/**
 * Shuts the studio's helper server down when the studio has not polled it for
 * the configured number of minutes. The studio polls while it has a project
 * open; a server left behind by a studio that ended goes away by itself.
 * The shutdown port and word are those of the running server's own
 * conf/server.xml, and the word goes to the loopback address only.
 */
public final class ShutdownWhenIdle {
  private static final long CHECK_SECONDS = 5;

  private final long idleNanos;
  private final int port;
  private final String word;
  private final ServletContext context;
  private final ScheduledExecutorService timer;
  private volatile long lastPoll = System.nanoTime();

  private ShutdownWhenIdle(long idleMinutes, int port, String word, ServletContext context) {
    this.idleNanos = TimeUnit.MINUTES.toNanos(idleMinutes);
    this.port = port;
    this.word = word;
    this.context = context;
    this.timer = Executors.newSingleThreadScheduledExecutor(r -> {
      Thread t = new Thread(r, "ShutdownWhenIdle");
      t.setDaemon(true);
      return t;
    });
    timer.scheduleWithFixedDelay(this::check, CHECK_SECONDS, CHECK_SECONDS, TimeUnit.SECONDS);
  }

  /** Started when the application has the configuration file; none otherwise. */
  public static ShutdownWhenIdle startFor(File configFile, ServletContext context) {
    if (!configFile.isFile()) return null;
    try {
      Element startable = null;
      NodeList list = read(configFile).getElementsByTagName("startable");
      for (int i = 0; i < list.getLength() && startable == null; ++i) {
        Element e = (Element) list.item(i);
        if (ShutdownWhenIdle.class.getName().equals(text(e, "class"))) startable = e;
      }
      if (startable == null) {
        context.log(configFile + " names no " + ShutdownWhenIdle.class.getName());
        return null;
      }
      long minutes = Long.parseLong(text(startable, "idleTime"));
      if (minutes <= 0) {
        context.log("Idle shutdown is off: idleTime " + minutes);
        return null;
      }
      String base = System.getProperty("catalina.base", ".");
      File serverXml = new File(new File(base, "conf"), "server.xml");
      Element server = read(serverXml).getDocumentElement();
      if (!"Server".equals(server.getNodeName())) throw new IllegalArgumentException(serverXml + " has no Server");
      int port = Integer.parseInt(server.getAttribute("port").trim());
      String word = server.getAttribute("shutdown");
      if (port <= 0 || port > 65535 || word.isEmpty()) {
        context.log("Idle shutdown is off: " + serverXml + " has no shutdown port and word");
        return null;
      }
      context.log("Idle shutdown after " + minutes + " minute(s) without a poll");
      return new ShutdownWhenIdle(minutes, port, word, context);
    } catch (Exception e) {
      context.log("Idle shutdown is off: " + e);
      return null;
    }
  }

  /** The studio is still there. */
  public void poll() {
    lastPoll = System.nanoTime();
  }

  public void stop() {
    timer.shutdownNow();
  }

  private void check() {
    if (System.nanoTime() - lastPoll < idleNanos) return;
    context.log("No poll for the idle time: the server shuts down");
    timer.shutdown();
    try (Socket socket = new Socket()) {
      socket.connect(new InetSocketAddress(InetAddress.getByName("127.0.0.1"), port), 10000);
      OutputStream out = socket.getOutputStream();
      out.write(word.getBytes(StandardCharsets.UTF_8));
      out.flush();
    } catch (Exception e) {
      context.log("Cannot ask the server to shut down: " + e);
    }
  }

  private static Document read(File file) throws Exception {
    DocumentBuilderFactory f = DocumentBuilderFactory.newDefaultInstance();
    f.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
    f.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
    return f.newDocumentBuilder().parse(file);
  }

  private static String text(Element parent, String name) {
    NodeList list = parent.getElementsByTagName(name);
    return list.getLength() == 0 ? "" : list.item(0).getTextContent().trim();
  }
}
