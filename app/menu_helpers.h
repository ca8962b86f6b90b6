// What the picture's menu and the projection view's menu build alike: a submenu of
// exclusive choices, and an entry that asks for a file name and writes an output there.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include <QString>

class QAction;
class QActionGroup;
class QObject;
class QWidget;

// One entry of a submenu of choices: its text and the value it chooses.
struct Choice {
  QString text;
  int value;
};

// The submenu's action and the group of its entries.
struct ChoiceMenu {
  QAction* action;
  QActionGroup* entries;
};

// A submenu of exclusive checkable entries, one per choice in their order, each holding
// its value as data and the one of value checked checked. The menu and its action titled
// title belong to parent; the action goes on the actions of shownOn. choose runs with the
// value of an entry the user triggers, while context lives; what it throws is shown in
// the error box (HandleEvent).
ChoiceMenu AddChoiceMenu(QWidget* parent, QWidget* shownOn, const QString& title,
                         std::span<const Choice> choices, int checked, const QObject* context,
                         std::function<void(int)> choose);

// The entry of the menu that holds value, nullptr when none does.
QAction* EntryOf(const QActionGroup* entries, int value);

// Asks for a file to write to in the save dialog, titled title, offering name and the
// filter of option's file output ("--hits"); once a name is given, write writes there.
void AskThenWrite(QWidget* parent, const QString& title, const QString& name, std::string_view option,
                  const std::function<void(const QString&)>& write);
