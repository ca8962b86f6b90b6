// The character a key press types, as the window's key handlers take it.
#pragma once

#include <QKeyEvent>

namespace quorvex {

inline constexpr char kEnter = 13;

// Enter as 13 whichever Enter key it was, a plain ASCII character as itself, anything
// else as 0.
inline char TypedChar(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return kEnter;
  const QString text = event.text();
  if (text.size() == 1 && text.front().unicode() < 0x80) return char(text.front().unicode());
  return 0;
}

}  // namespace quorvex
