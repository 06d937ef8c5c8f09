#pragma once
// The window templates under "Windows/": "Windows/MessageDialog", "Windows/ConfirmDialog",
// "Windows/SettingsWindow". Each is a full-screen element (it fills its windows layer) carrying its window
// component, with a "Background" and a "Container" canvas group.

namespace brittle {

void RegisterWindowLayouts();

}  // namespace brittle
