// RayPanel: the text, a Copy button, Esc to close.
#include "app/ray_panel.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

RayPanel::RayPanel(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("RayPanel"));
  // Pinning a ray leaves the keyboard with the main window; a click takes it here.
  setAttribute(Qt::WA_ShowWithoutActivating);
  text = new QPlainTextEdit(this);
  text->setReadOnly(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setAccessibleName(QStringLiteral("Ray numbers"));
  method = new QPlainTextEdit(this);
  method->setReadOnly(true);
  method->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  method->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  method->setAccessibleName(QStringLiteral("How the method found the hits"));
  copyButton = new QPushButton(QStringLiteral("Copy"), this);
  connect(copyButton, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(Text()); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copyButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text, 2);
  layout->addWidget(method, 3);
  layout->addLayout(buttons);

  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  escape->setShortcutContext(Qt::WindowShortcut);
  connect(escape, &QAction::triggered, this, &QWidget::close);
  addAction(escape);

  // Wide enough for the longest line of numbers in the default font.
  const QFontMetrics metrics(text->font());
  resize(metrics.horizontalAdvance(QStringLiteral("Hit 2 on x+ at (-100, -0.123456789, 99.9999924)")) + 40,
         metrics.lineSpacing() * 22 + 100);
}

void RayPanel::ShowText(const QString& value, const QString& steps) {
  setWindowTitle(value.section(QLatin1Char('\n'), 0, 0));
  if (text->toPlainText() != value) text->setPlainText(value);
  if (method->toPlainText() != steps) method->setPlainText(steps);
  if (!isVisible()) show();
}

QString RayPanel::Text() const { return text->toPlainText(); }

QString RayPanel::Method() const { return method->toPlainText(); }

void RayPanel::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}
