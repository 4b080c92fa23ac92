#include "app/ui/chart_window/addin_settings.hpp"

#include <QSettings>

#include "numeric/machine_threads.hpp"

namespace orlenta::app::ui {

int searchThreads() {
  if (const auto fromEnvironment = parallel::threadsFromEnvironment()) return *fromEnvironment;
  const QSettings settings(QStringLiteral("Orlenta"), QStringLiteral("Orlenta"));
  bool ok = false;
  const int threads = settings.value(QString::fromLatin1(threadsSettingKey), 0).toInt(&ok);
  return ok && threads > 0 ? threads : 0;
}

}  // namespace orlenta::app::ui
