// Tests of start-up: the arguments answered before any window, when the program refuses to start for want of a display, the
// application's identity and icon, and the desktop files that must agree with them.
#include <QFile>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include "app/icon.h"
#include "app/startup.h"

// The start-up functions are called with plain values, so the display variables of the machine
// running the tests do not sway the results of LacksDisplay. Qt Test runs initTestCase before the
// other slots, and the identity it sets is what identity and desktopEntryAndMetainfoAgree later
// read back. The last test also parses the desktop entry and the metainfo file under
// QUORVEX_APP_DIR and holds them against each other. QTEST_MAIN supplies the application object
// that exists throughout.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { quorvex::SetUpApplication(); }
  void lacksDisplay_data();
  void lacksDisplay();
  void noDisplayLine();
  void terminalSafeLines();
  void identity();
  void icon();
  void desktopEntryAndMetainfoAgree();
};

void StartupTest::lacksDisplay_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("platform");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("wayland");
  QTest::addColumn<bool>("lacks");
  const QStringList none;
  QTest::newRow("nothing at all") << none << "" << "" << "" << true;
  QTest::newRow("X display") << none << "" << ":0" << "" << false;
  QTest::newRow("Wayland display") << none << "" << "" << "wayland-0" << false;
  QTest::newRow("both") << none << "" << ":1" << "wayland-1" << false;
  // A non-empty platform variable settles the matter before the arguments are looked at, whatever
  // its value.
  QTest::newRow("QT_QPA_PLATFORM offscreen") << none << "offscreen" << "" << "" << false;
  QTest::newRow("QT_QPA_PLATFORM minimal") << none << "minimal" << "" << "" << false;
  QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << "" << "" << "" << false;
  // One of two leading dashes is dropped before the comparison, so both spellings meet the same
  // test.
  QTest::newRow("--platform minimal") << QStringList{"--platform", "minimal"} << "" << "" << "" << false;
  QTest::newRow("-display") << QStringList{"-display", "host:0"} << "" << "" << "" << false;
  // An option counts only when another argument follows it. With one argument the loop condition 0
  // + 1 < 1 fails at once, and the empty variables decide.
  QTest::newRow("-platform without a value") << QStringList{"-platform"} << "" << "" << "" << true;
  // The word stands last again, so only "-style" is examined and the display is still lacking.
  QTest::newRow("the word as a value") << QStringList{"-style", "-platform"} << "" << "" << "" << true;
  QTest::newRow("other options") << QStringList{"-style", "fusion", "-reverse"} << "" << "" << "" << true;
  // Options are compared whole; a matching beginning is not enough.
  QTest::newRow("-platformx") << QStringList{"-platformx", "offscreen"} << "" << "" << "" << true;
}

void StartupTest::lacksDisplay() {
  QFETCH(QStringList, args);
  QFETCH(QString, platform);
  QFETCH(QString, display);
  QFETCH(QString, wayland);
  QFETCH(bool, lacks);
  std::vector<std::string> arguments;
  for (const QString& a : args) arguments.push_back(a.toStdString());
  const quorvex::DisplayEnv env{platform.toStdString(), display.toStdString(), wayland.toStdString()};
  QCOMPARE(quorvex::LacksDisplay(arguments, env), lacks);
}

void StartupTest::noDisplayLine() {
  // Compared in full because StartApplication prints this same sentence for its failures, with
  // only the reason in parentheses changing.
  QCOMPARE(QString::fromStdString(quorvex::NoDisplayLine("no DISPLAY or WAYLAND_DISPLAY")),
           QStringLiteral("quorvex: cannot open a display (no DISPLAY or WAYLAND_DISPLAY); "
                          "render a frame with quorvex-render instead"));
}

void StartupTest::terminalSafeLines() {
  // Qt's warning for a style named with an escape sequence: the escape is shown, the
  // continuation line kept, its tab a space.
  QCOMPARE(quorvex::TerminalSafeLines("QApplication: invalid style override '\x1b[31mX' passed\n"
                                      "\tAvailable styles: Fusion"),
           std::string("QApplication: invalid style override '\\x1b[31mX' passed\n"
                       " Available styles: Fusion"));
  QCOMPARE(quorvex::TerminalSafeLines("plain"), std::string("plain"));
  // Empty text still goes through the loop once, as 0 <= 0; the two quotes are cut off and no line
  // break is added.
  QCOMPARE(quorvex::TerminalSafeLines(""), std::string(""));
  // Only '\n' separates lines, so '\r' is shown as an escape like '\x7f'. One byte may grow to
  // four characters, which is why the limit given to QuoteForTerminal is four times the line's
  // length and a little more. The final c is the letter after the escape, not part of it.
  QCOMPARE(quorvex::TerminalSafeLines("a\x7f\nb\rc"), std::string("a\\x7f\nb\\x0dc"));
}

void StartupTest::identity() {
  QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quorvex"));
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("quorvex"));
  // The cast gives both sides the same type, which QCOMPARE needs.
  QCOMPARE(QApplication::windowIcon().availableSizes().size(), qsizetype(quorvex::kIconSizes.size()));
}

void StartupTest::icon() {
  const QIcon icon = quorvex::MainIcon();
  QList<QSize> expected;
  for (const int size : quorvex::kIconSizes) {
    expected << QSize(size, size);
    // Each size is its own 32-bit picture, not a scaled copy of another, and not blank.
    const QImage image(QStringLiteral(":/icons/hicolor/%1x%1/apps/quorvex.png").arg(size));
    // An image that fails to load has size 0 by 0, so a picture absent from the resources is
    // caught here too.
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image.depth(), 32);
    QVERIFY(image.hasAlphaChannel());
    // One difference is enough to show that the picture is not a single color. For a size of 48
    // the center (24, 24) is compared with the corner (0, 0) and with (16, 24), which helps when
    // corner and center happen to match.
    QVERIFY(image.pixel(0, 0) != image.pixel(size / 2, size / 2) ||
            image.pixel(size / 3, size / 2) != image.pixel(size / 2, size / 2));
  }
  // Lists compare in order, so the icon must report its sizes in the order of kIconSizes.
  QCOMPARE(icon.availableSizes(), expected);
}

void StartupTest::desktopEntryAndMetainfoAgree() {
  // Docks match the window to its desktop entry by the desktop file name.
  QFile desktop(QStringLiteral(QUORVEX_APP_DIR "/quorvex.desktop"));
  QVERIFY(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
  QMap<QString, QString> entry;
  while (!desktop.atEnd()) {
    const QString line = QString::fromUtf8(desktop.readLine()).trimmed();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Splits at the first '=', so a value may contain more of them. Lines without one, such as a
    // group heading, give -1 and are skipped.
    if (eq > 0) entry[line.left(eq)] = line.mid(eq + 1);
  }
  QCOMPARE(entry.value("Exec"), QStringLiteral("quorvex"));
  QCOMPARE(entry.value("Icon"), QStringLiteral("quorvex"));
  // One main category, so that menus list the program once.
  QCOMPARE(entry.value("Categories").split(';', Qt::SkipEmptyParts),
           (QStringList{"Education", "Math"}));

  QFile metainfo(QStringLiteral(QUORVEX_APP_DIR "/io.github.quorvex.Quorvex.metainfo.xml"));
  QVERIFY(metainfo.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&metainfo);
  QString id, launchable, binary;
  QStringList categories;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    // readElementText stops on the end tag of the same element, so the name stays the same and the
    // tests below cannot match a different element by accident. A child element inside would be
    // reported as an error.
    if (xml.name() == QLatin1String("category")) categories << xml.readElementText();
    if (xml.name() == QLatin1String("id")) id = xml.readElementText();
    if (xml.name() == QLatin1String("launchable")) launchable = xml.readElementText();
    if (xml.name() == QLatin1String("binary")) binary = xml.readElementText();
  }
  // An error also makes atEnd true and ends the loop early. Checking it first makes a malformed
  // file fail with the parser's message instead of a puzzling difference in values.
  QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
  QCOMPARE(id, QStringLiteral("io.github.quorvex.Quorvex"));
  // Relies on the name set in initTestCase: "quorvex" and ".desktop" make "quorvex.desktop".
  QCOMPARE(launchable, QGuiApplication::desktopFileName() + QStringLiteral(".desktop"));
  QCOMPARE(binary, entry.value("Exec"));
  // The order of the categories counts as well. SkipEmptyParts drops the empty piece after a
  // closing semicolon, so "Education;Math;" yields two entries.
  QCOMPARE(categories, entry.value("Categories").split(';', Qt::SkipEmptyParts));
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
