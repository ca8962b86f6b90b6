// Tests of ChannelPagingStyle: a click in the channel pages under every style, a jumping
// one included, and the focus cue is drawn where the keys go.
#include <QApplication>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>

#include "app/slider_style.h"
#include "app/tmform.h"
#include "app/window_test.h"

namespace {

// A style that moves the thumb to the cursor on a left click in the channel, as some
// platform themes do.
class Jumping : public QProxyStyle {
 public:
  Jumping() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

class SliderStyleTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void channelClickPages_data();
  void channelClickPages();
  void channelClickPagesOverAJumpingStyle();
  void focusCueFollowsTheFocus();
};

void SliderStyleTest::channelClickPages_data() {
  QTest::addColumn<QString>("style");
  for (const QString& key : QStyleFactory::keys()) QTest::newRow(qPrintable(key)) << key;
  QTest::newRow("an application style that jumps") << QString();
}

void SliderStyleTest::channelClickPages() {
  QFETCH(QString, style);
  if (style.isEmpty()) {
    QApplication::setStyle(new Jumping);
  } else {
    QVERIFY(QApplication::setStyle(style));
  }
  TMForm form;
  QVERIFY(Show(form));
  for (QSlider* s : {form.TBfaz, form.TBmsz}) {
    const int start = s->value();
    QTest::mouseClick(s, Qt::LeftButton, {}, ChannelOf(s).afterThumb);
    QCOMPARE(s->value(), start + 2);
    QTest::mouseClick(s, Qt::LeftButton, {}, ChannelOf(s).beforeThumb);
    QTest::mouseClick(s, Qt::LeftButton, {}, ChannelOf(s).beforeThumb);
    QCOMPARE(s->value(), start - 2);
  }
}

void SliderStyleTest::channelClickPagesOverAJumpingStyle() {
  // Some styles move the thumb to the cursor on a left click; ours pages all the same.
  struct Case {
    QStyle* style;
    bool pages;
  };
  Jumping jumping;
  ChannelPagingStyle paging(new Jumping);
  for (const Case& c : {Case{&jumping, false}, Case{&paging, true}}) {
    QSlider s(Qt::Horizontal);
    s.setStyle(c.style);
    s.setRange(-180, 180);
    s.setPageStep(2);
    s.resize(311, 30);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s, 30000));
    QTest::mouseClick(&s, Qt::LeftButton, {}, ChannelOf(&s).afterThumb);
    if (c.pages) {
      QCOMPARE(s.value(), 2);
    } else {
      QVERIFY(s.value() > 2);
    }
  }
}

void SliderStyleTest::focusCueFollowsTheFocus() {
  // The cue of the focus (the style's tick row in the highlight color) is where the keys
  // go: after a click on a slider's thumb, on that slider and on no other. Fusion is the
  // style of the desktop platforms; the offscreen one would choose another.
  QApplication::setStyle(QStringLiteral("Fusion"));
  TMForm form;
  QVERIFY(Show(form));
  QApplication::setActiveWindow(&form);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.TBfaz));
  const QImage unfocused = form.TBfay->grab().toImage();  // the same slider, position and size
  const QImage focused = form.TBfaz->grab().toImage();
  QVERIFY2(focused != unfocused, "the start shows no cue at all");
  QTest::mouseClick(form.TBax, Qt::LeftButton, {}, ChannelOf(form.TBax).thumb.center());
  QTest::mouseMove(&form, QPoint(5, 5));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.TBax));
  QCOMPARE(form.TBax->grab().toImage(), focused);
  QCOMPARE(form.TBfaz->grab().toImage(), unfocused);
  // The keys follow the cue.
  QTest::keyClick(form.TBax, Qt::Key_Right);
  QCOMPARE(form.TBax->value(), 1);
  QCOMPARE(form.TBfaz->value(), 0);
}

QUORVEX_WINDOW_TEST(SliderStyleTest);
#include "slider_style_test.moc"
