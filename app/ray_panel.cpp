// RayPanel: the text, the method and slab tabs, the method's steps, a Copy button, Esc to
// close.
#include "app/ray_panel.h"

#include "app/beside_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

QFont ZoomedFont(const QFont& font, int zoom) {
  QFont zoomed = font;
  if (font.pixelSize() > 0) {
    zoomed.setPixelSize(font.pixelSize() * zoom);
  } else {
    zoomed.setPointSizeF(font.pointSizeF() * zoom);
  }
  return zoomed;
}

RayPanel::RayPanel(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("RayPanel"));
  // Pinning a ray leaves the keyboard with the main window; a click takes it here.
  setAttribute(Qt::WA_ShowWithoutActivating);
  placement_ = new BesideWindow(this, parent);
  text = new QPlainTextEdit(this);
  text->setReadOnly(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Sentences wrap to the panel's width; the lines of numbers stay whole, as the text's
  // width never goes below the widest of them (ShowText).
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text->setWordWrapMode(QTextOption::WordWrap);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setAccessibleName(QStringLiteral("Ray numbers"));
  method = new QPlainTextEdit(this);
  method->setReadOnly(true);
  method->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  method->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  method->setAccessibleName(QStringLiteral("How the method found the hits"));
  slabs = new QPlainTextEdit(this);
  slabs->setReadOnly(true);
  slabs->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  slabs->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  slabs->setAccessibleName(QStringLiteral("The slab method beside it"));
  tabs = new QTabWidget(this);
  tabs->addTab(method, QStringLiteral("Method"));
  tabs->addTab(slabs, QStringLiteral("Slabs"));
  copyButton = new QPushButton(QStringLiteral("Copy"), this);
  connect(copyButton, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(AllText()); });

  previousButton = new QPushButton(QStringLiteral("Previous"), this);
  nextButton = new QPushButton(QStringLiteral("Next"), this);
  previousButton->setToolTip(QStringLiteral("The method's step before this one (Left)"));
  nextButton->setToolTip(QStringLiteral("The method's next step, drawn on the picture (Right)"));
  previousButton->setEnabled(false);
  stepLabel = new QLabel(this);
  connect(previousButton, &QPushButton::clicked, this, [this] { emit stepWanted(-1); });
  connect(nextButton, &QPushButton::clicked, this, [this] { emit stepWanted(+1); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(previousButton);
  buttons->addWidget(nextButton);
  buttons->addWidget(stepLabel);
  buttons->addStretch();
  buttons->addWidget(copyButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text, 2);
  layout->addWidget(tabs, 3);
  layout->addLayout(buttons);

  // Left and Right step wherever the keys are in the panel; the widgets' own use of them
  // (a caret in read-only text, the tabs, the buttons' focus) gives way.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  escape->setShortcutContext(Qt::WindowShortcut);
  connect(escape, &QAction::triggered, this, &QWidget::close);
  addAction(escape);

  textFont_ = text->font();
  const QFontMetrics metrics(text->font());
  // Wide enough for the longest line of numbers in the default font, and for most of the
  // method's steps on one line.
  resize(std::max(metrics.horizontalAdvance(QStringLiteral("Hit 2 on x+ at (-100, -0.123456789, 99.9999924)")),
                  metrics.horizontalAdvance(QStringLiteral("x+ (x = 100): y 150: off the face, y 150 is not below 100"))) +
             40,
         metrics.lineSpacing() * 22 + 100);
}

void RayPanel::ShowText(const QString& value, const QString& steps, const QString& slabText) {
  setWindowTitle(value.section(QLatin1Char('\n'), 0, 0));
  // The lines of numbers ("Hit 1 on x- at (-100, 50, 50)") never wrap: the text is kept as
  // wide as the widest of them. A sentence is a line that ends in a full stop.
  const QFontMetrics metrics(text->font());
  int widest = 0;
  for (const QString& line : value.split(QLatin1Char('\n'))) {
    if (!line.endsWith(QLatin1Char('.'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  const int margins = 2 * (text->frameWidth() + int(text->document()->documentMargin())) +
                      text->verticalScrollBar()->sizeHint().width() + 4;
  text->setMinimumWidth(widest + margins);
  if (text->toPlainText() != value) text->setPlainText(value);
  if (method->toPlainText() != steps) method->setPlainText(steps);
  if (slabs->toPlainText() != slabText) slabs->setPlainText(slabText);
  if (!isVisible()) placement_->Show();
}

QString RayPanel::Text() const { return text->toPlainText(); }

QString RayPanel::Method() const { return method->toPlainText(); }

QString RayPanel::Slabs() const { return slabs->toPlainText(); }

QString RayPanel::AllText() const {
  QStringList parts;
  for (const QString& part : {Text(), Method(), Slabs()}) {
    if (!part.isEmpty()) parts.append(part);
  }
  return parts.join(QStringLiteral("\n\n"));
}

void RayPanel::SetZoom(int zoom) {
  for (QPlainTextEdit* edit : {text, method, slabs}) edit->setFont(ZoomedFont(textFont_, zoom));
}

void RayPanel::ShowStep(int step, int steps, int firstLine, int lineCount) {
  previousButton->setEnabled(step > 0);
  nextButton->setEnabled(step < steps);
  stepLabel->setText(step > 0 ? QStringLiteral("Step %1 of %2").arg(step).arg(steps) : QString());
  QList<QTextEdit::ExtraSelection> marks;
  const QTextBlock first = method->document()->findBlockByNumber(firstLine);
  if (step > 0 && first.isValid()) {
    QTextCursor lines(first);
    const QTextBlock last =
        method->document()->findBlockByNumber(firstLine + std::max(lineCount, 1) - 1);
    lines.setPosition((last.isValid() ? last : first).position(), QTextCursor::KeepAnchor);
    lines.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection mark;
    mark.cursor = lines;
    mark.format.setBackground(palette().color(QPalette::Highlight));
    mark.format.setForeground(palette().color(QPalette::HighlightedText));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks.append(mark);
    tabs->setCurrentWidget(method);
    QTextCursor at(first);
    method->setTextCursor(at);
    method->ensureCursorVisible();
  }
  method->setExtraSelections(marks);
}

bool RayPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int by = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
    if (by != 0 && key->modifiers() == Qt::NoModifier) {
      // Claimed at the override, so that no widget's own use of the key runs; stepped on
      // the press itself.
      event->accept();
      if (event->type() == QEvent::KeyPress) emit stepWanted(by);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void RayPanel::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}
