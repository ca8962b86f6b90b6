// Tests of RayPanel: its text to copy, F1 and Esc in it, long sentences wrapped there and
// in the tooltip, and where it opens beside the window.
#include <memory>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include "app/modal_box_probe_test.h"
#include "app/picture_actions.h"
#include "app/projection_view.h"
#include "app/ray_panel.h"
#include "app/ray_pinning.h"
#include "app/tmform.h"
#include "app/window_test.h"

class RayPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void rayPanel_data();
  void rayPanel();
  void longTextsFit();
  void panelsOpenBesideTheWindow();
};

void RayPanelTest::rayPanel_data() {
  QTest::addColumn<QString>("ending");  // how the pin ends
  QTest::newRow("Esc in the panel") << "panel Esc";
  QTest::newRow("Esc in the main window") << "window Esc";
  QTest::newRow("closing the panel") << "close";
}

void RayPanelTest::rayPanel() {
  QFETCH(QString, ending);
  TMForm form;
  QVERIFY(Show(form));
  QVERIFY(!form.pinning->panel->isVisible());
  form.pinning->PinAt({200, 150});
  QVERIFY(form.pinning->panel->isVisible());
  QVERIFY(!form.pinning->panel->isModal());
  QVERIFY(form.pinning->panel->windowTitle().startsWith(QStringLiteral("Ray")));
  QCOMPARE(form.pinning->panel->Text(), form.pinning->RayText({2, 4}));
  QVERIFY(QTest::qWaitForWindowExposed(form.pinning->panel, 30000));

  // The method and the slabs in their tabs, from the shared layer.
  RayPanel* panel = form.pinning->panel;
  QCOMPARE(panel->tabs->count(), 2);
  QCOMPARE(panel->tabs->tabText(0), QStringLiteral("Method"));
  QCOMPARE(panel->tabs->tabText(1), QStringLiteral("Slabs"));
  QVERIFY(panel->Method().startsWith(QStringLiteral("How the method found the hits\n")));
  QVERIFY(panel->Slabs().startsWith(QStringLiteral("The slab method, axis by axis\n")));
  QVERIFY(panel->Slabs().contains(QStringLiteral("\nLargest entry t ")));

  // The Copy button copies all the panel shows; Ctrl+A, Ctrl+C in the text, the numbers.
  QGuiApplication::clipboard()->clear();
  panel->copyButton->click();
  QCOMPARE(QGuiApplication::clipboard()->text(),
           form.pinning->RayText({2, 4}) + QStringLiteral("\n\n") + panel->Method() + QStringLiteral("\n\n") +
               panel->Slabs());
  QGuiApplication::clipboard()->clear();
  form.pinning->panel->activateWindow();
  form.pinning->panel->text->setFocus();
  QTest::keyClick(form.pinning->panel->text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form.pinning->panel->text, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), form.pinning->RayText({2, 4}));

  // F1 in the panel shows the help, as in the main window.
  {
    ModalBoxProbe probe;
    QTest::keyRelease(form.pinning->panel->windowHandle(), Qt::Key_F1);
    QCOMPARE(int(probe.boxes().size()), 1);
    QCOMPARE(probe.boxes()[0].text, QString::fromLatin1(kHelp));
  }

  // The panel follows its ray through a redraw.
  form.TBaz->setValue(10);
  QCOMPARE(form.pinning->panel->Text(), form.pinning->RayText({2, 4}));

  // Esc works in the window that has the keyboard.
  if (ending == QLatin1String("panel Esc")) {
    form.pinning->panel->activateWindow();
    QTRY_VERIFY(form.pinning->panel->isActiveWindow());
    QTest::keyClick(form.pinning->panel->windowHandle(), Qt::Key_Escape);
  } else if (ending == QLatin1String("window Esc")) {
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
  } else {
    form.pinning->panel->close();
  }
  QVERIFY(!form.pinning->PinnedRay().has_value());
  QVERIFY(!form.pinning->panel->isVisible());
  QVERIFY(!form.img->Pin().has_value());
}

void RayPanelTest::longTextsFit() {
  // A ray that touches the cube at an edge has the one-hit sentence: in a panel at its
  // narrowest it wraps (no horizontal scroll bar), its numbers stay one line each; in the
  // tooltip, at twice the usual font, no line is wider than 480 pixels.
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started({"--focal-dist", "300", "--grid-dist", "100", "--grid-size", "600",
                           "--grid-res", "3"}, owner);
  QVERIFY(Show(form));
  form.pinning->PinCell({1, 2});
  RayPanel* panel = form.pinning->panel;
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QVERIFY(panel->Text().contains(QStringLiteral("touches the cube at one point")));
  panel->resize(1, panel->height());
  QTRY_COMPARE(panel->width(), panel->minimumSizeHint().width());
  QCOMPARE(panel->text->horizontalScrollBar()->maximum(), 0);
  QTextDocument* document = panel->text->document();
  int wrapped = 0;
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
    if (b.text().endsWith(QLatin1Char('.'))) {
      wrapped += b.layout()->lineCount() > 1;
    } else {
      QCOMPARE(b.layout()->lineCount(), 1);  // a line of numbers, whole
    }
  }
  QCOMPARE(wrapped, 1);  // the sentence
  const QFont usual = QToolTip::font();
  QFont large = usual;
  large.setPointSizeF(usual.pointSizeF() * 2);
  QToolTip::setFont(large);
  const QString tip = form.pinning->ToolTipText({1, 2});
  QToolTip::setFont(usual);
  const QFontMetrics metrics(large);
  QVERIFY(tip.count(QLatin1Char('\n')) > panel->Text().count(QLatin1Char('\n')));
  for (const QString& line : tip.split(QLatin1Char('\n'))) {
    QVERIFY2(metrics.horizontalAdvance(line) <= RayPinning::kToolTipMaxWidth, qPrintable(line));
  }
  // Joined again, the wrapped tooltip is the ray's text.
  QCOMPARE(QString(tip).replace(QLatin1Char('\n'), QLatin1Char(' ')),
           QString(panel->Text()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void RayPanelTest::panelsOpenBesideTheWindow() {
  TMForm form;
  QVERIFY(Show(form));
  const QRect available = form.screen()->availableGeometry();
  form.move(available.left() + 10, available.top() + 10);
  QTRY_COMPARE(form.frameGeometry().topLeft(), available.topLeft() + QPoint(10, 10));
  RayPanel* panel = form.pinning->panel;
  // Room on the right: there, level with the window.
  form.pinning->PinCell({2, 2});
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QCOMPARE(panel->frameGeometry().left(), form.frameGeometry().right() + 9);
  QCOMPARE(panel->frameGeometry().top(), form.frameGeometry().top());
  form.pinning->Unpin();
  QVERIFY(!panel->isVisible());
  // The window against the right edge: the panel opens on its left, and so does the
  // projection view, each beside the window and not over it.
  form.move(available.right() + 1 - form.frameGeometry().width(), available.top());
  QTRY_COMPARE(form.frameGeometry().right(), available.right());
  form.pinning->PinCell({2, 2});
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QCOMPARE(panel->frameGeometry().right(), form.frameGeometry().left() - 9);
  form.actions->projectionViewAction->trigger();
  QWidget* view = form.findChild<ProjectionView*>();
  QVERIFY(view && view->isVisible());
  QVERIFY(!view->frameGeometry().intersects(form.frameGeometry()) ||
          view->frameGeometry().width() > available.width() - form.frameGeometry().width());
  // Moved by the user, the panel stays where it was put while the program runs.
  panel->move(available.topLeft() + QPoint(5, 7));
  QTRY_COMPARE(panel->pos(), available.topLeft() + QPoint(5, 7));
  form.pinning->Unpin();
  form.move(available.topLeft() + QPoint(10, 10));
  form.pinning->PinCell({1, 1});
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QCOMPARE(panel->pos(), available.topLeft() + QPoint(5, 7));
}

QUORVEX_WINDOW_TEST(RayPanelTest);
#include "ray_panel_test.moc"
