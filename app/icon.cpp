// The application icon from the resources.
#include "app/icon.h"

#include <QString>

namespace quorvex {

QIcon MainIcon() {
  QIcon icon;
  for (const int size : kIconSizes) {
    icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/quorvex.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace quorvex
