// The add-in's settings of the user: ~/.config/Orlenta/Orlenta.conf (QSettings, organisation and
// application "Orlenta"), shared by every host program that loads the add-in.
#pragma once

namespace orlenta::app::ui {

// The key of the searches' worker threads: a positive number, or 0 (the default) for one per
// processor the process may use.
inline constexpr const char* threadsSettingKey = "Searches/threads";

// The worker threads of the dialogs' searches: ORLENTA_THREADS when set, else the setting; 0 when
// neither gives a positive number (the machine decides).
[[nodiscard]] int searchThreads();

}  // namespace orlenta::app::ui
