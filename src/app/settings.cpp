#include "app/settings.h"

namespace tesseron {

SettingsState Settings;

} // namespace tesseron
