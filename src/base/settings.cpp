#include "base/settings.h"

namespace tesseron {

SettingsState Settings;

} // namespace tesseron
