// The submenu of choices and the ask-then-write entry of the window's menus.
#include "app/menu_helpers.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>

#include "app/message_box.h"
#include "app/window_writes.h"

// Each entry carries its int as data, so a triggered entry can hand that value to choose and
// EntryOf can find the entry again from it. choose hangs on the group's triggered signal, which
// setChecked does not emit, so code may move the check without running choose.
ChoiceMenu AddChoiceMenu(QWidget* parent, QWidget* shownOn, const QString& title,
                         std::span<const Choice> choices, int checked, const QObject* context,
                         std::function<void(int)> choose) {
  auto* menu = new QMenu(parent);
  auto* entries = new QActionGroup(menu);
  entries->setExclusive(true);
  for (const Choice& c : choices) {
    QAction* a = menu->addAction(c.text);
    a->setCheckable(true);
    a->setChecked(c.value == checked);
    a->setData(c.value);
    entries->addAction(a);
  }
  // setMenu takes no ownership, so the menu lives by its own parent.
  auto* action = new QAction(title, parent);
  action->setMenu(menu);
  shownOn->addAction(action);
  QObject::connect(entries, &QActionGroup::triggered, context, [choose = std::move(choose)](QAction* a) {
    quorvex::HandleEvent([&] { choose(a->data().toInt()); });
  });
  return {action, entries};
}

QAction* EntryOf(const QActionGroup* entries, int value) {
  for (QAction* a : entries->actions()) {
    if (a->data().toInt() == value) return a;
  }
  // With entries 0, 2 and 4, asking for 3 ends here, so callers test the result before using it.
  return nullptr;
}

void AskThenWrite(QWidget* parent, const QString& title, const QString& name, std::string_view option,
                  const std::function<void(const QString&)>& write) {
  const QString path = QFileDialog::getSaveFileName(parent, title, name,
                                                    quorvex::Latin1(quorvex::OutputRow(option).filter));
  // The path is empty when the dialog is cancelled. What write throws goes on to the caller.
  if (!path.isEmpty()) write(path);
}
