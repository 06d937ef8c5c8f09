/*
 * Builds windows from templates by name and handles their opening, hiding and back key. `windows`
 * caches one instance per name, while `openedWindows` holds the shown ones with the top one last,
 * so hiding and forgetting are separate steps. A show passes from a static entry point through
 * Live() to Show(), which has CreateWindow() find or build the instance before anything is listed
 * or announced. References to destroyed windows read as empty and can linger in both containers.
 */
#include "game/ui/WindowsManager.h"

#include <algorithm>

#include "game/ui/ConfirmDialog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/input/BackHistory.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"

namespace brittle {

namespace {
std::string TemplatePath(std::string_view type) {
    return std::string(WindowsManager::kTemplateFolder) + std::string(type);
}
}  // namespace

void WindowsManager::Awake() {
    // A reference to a destroyed manager reads as empty, so a new one may take over. A duplicate
    // returns before DontDestroyOnLoad and never becomes the instance.
    if (instance && instance != engine::Ref<WindowsManager>(this)) {
        engine::Destroy(engine::Ref<engine::GameObject>(gameObject()));
        return;
    }
    instance = engine::Ref<WindowsManager>(this);
    engine::DontDestroyOnLoad(engine::Ref<engine::GameObject>(gameObject()));
}

void WindowsManager::OnDestroy() {
    // Only the current holder clears the reference; a duplicate destroyed by Awake must leave the
    // live manager in place.
    if (instance == engine::Ref<WindowsManager>(this)) instance = {};
}

// The depth goes out before the key test, so it is refreshed on frames without a press too. Dead
// entries are pruned only on a press, hence the predicate: three entries with one destroyed report
// 2.
void WindowsManager::Update() {
    // The browser keeps a history entry per open window, so its back button closes them too.
    engine::ReportBackDepth(int(std::count_if(openedWindows.begin(), openedWindows.end(),
                                              [](const engine::Ref<Window>& w) { return bool(w); })));
    if (!engine::Input::backKeyDown()) return;
    // Windows destroyed behind the manager's back (their layer went) are skipped.
    std::erase_if(openedWindows, [](const engine::Ref<Window>& w) { return !w; });
    if (!openedWindows.empty()) openedWindows.back()->OnOutsideClick();
}

WindowsManager* WindowsManager::Live(const char* operation) {
    WindowsManager* live = instance.Get();
    if (!live) engine::Log::Error("WindowsManager.{}: there is no windows manager", operation);
    return live;
}

bool WindowsManager::HasWindowTemplate(std::string_view type) {
    return !type.empty() && engine::Resources::HasTemplate(TemplatePath(type));
}

engine::Ref<Window> WindowsManager::CreateWindow(std::string_view type, WindowKind kind) {
    // `kind` matters only when the window is built; a cached instance stays in the layer it was
    // created in. An entry whose window was destroyed fails the second test and is overwritten
    // below.
    if (auto it = windows.find(type); it != windows.end() && it->second) return it->second;
    const engine::Ref<engine::Transform>& parent = kind == WindowKind::Dialog ? dialogsLayer : windowsLayer;
    engine::Ref<engine::GameObject> go = engine::Resources::Instantiate(TemplatePath(type), parent, false);
    if (!go) return {};  // the resources module named the missing template
    go->name = std::string(type);
    engine::Ref<Window> window = go->GetComponent<Window>();
    if (!window) {
        engine::Log::Error("WindowsManager: the template \"{}\" has no Window component", TemplatePath(type));
        engine::Destroy(go);
        return {};
    }
    window->type = std::string(type);
    // Registered only after the checks have passed, so a failed creation adds nothing to the map
    // and the next call tries again.
    windows[std::string(type)] = window;
    return window;
}

engine::Ref<Window> WindowsManager::Show(std::string_view type, WindowKind kind, bool immediate) {
    engine::Ref<Window> window = CreateWindow(type, kind);
    if (!window) return {};
    // Erasing, then appending, moves an open window to the top without listing it twice: showing A
    // in [A, B, C] gives [B, C, A].
    std::erase(openedWindows, window);
    openedWindows.push_back(window);
    window->transform().SetAsLastSibling();
    window->Show(immediate, false);
    OnWindowShow.Invoke(window, immediate);
    return window;
}

engine::Ref<Window> WindowsManager::ShowWindow(std::string_view type, bool immediate) {
    WindowsManager* live = Live("ShowWindow");
    return live ? live->Show(type, WindowKind::Window, immediate) : engine::Ref<Window>();
}

engine::Ref<Window> WindowsManager::ShowDialog(std::string_view type, bool immediate) {
    WindowsManager* live = Live("ShowDialog");
    return live ? live->Show(type, WindowKind::Dialog, immediate) : engine::Ref<Window>();
}

// Leaves the name in `windows`; RemoveWindow or DestroyWindow drops it. A window that is not on
// the open list is still hidden and announced.
void WindowsManager::HideWindow(const engine::Ref<Window>& window, bool immediate) {
    WindowsManager* live = Live("HideWindow");
    if (!live || !window) return;
    window->Hide(immediate);
    std::erase(live->openedWindows, window);
    OnWindowHide.Invoke(window, immediate);
}

void WindowsManager::HideAllWindows(bool immediate) {
    WindowsManager* live = Live("HideAllWindows");
    if (!live) return;
    // A snapshot: hiding calls back into the manager (DestroyWindow) and subscribers may open windows.
    std::vector<engine::Ref<Window>> open = live->openedWindows;
    for (const engine::Ref<Window>& window : open) {
        if (window) window->Hide(immediate);
    }
    live->openedWindows.clear();
    OnAllWindowsHide.Invoke(immediate);
}

bool WindowsManager::IsWindowOpened(std::string_view type) {
    return bool(GetOpenedWindow(type));
}

engine::Ref<Window> WindowsManager::GetOpenedWindow(std::string_view type) {
    WindowsManager* live = Live("GetOpenedWindow");
    if (!live) return {};
    for (const engine::Ref<Window>& window : live->openedWindows) {
        if (window && window->type == type) return window;
    }
    return {};
}

int WindowsManager::openedWindowsCount() {
    WindowsManager* live = Live("openedWindowsCount");
    return live ? int(live->openedWindows.size()) : 0;
}

std::vector<engine::Ref<Window>>& WindowsManager::GetOpenedWindows() {
    // The result is a reference, so the fallback must outlive the call; clearing it drops whatever
    // an earlier caller put in.
    static std::vector<engine::Ref<Window>> none;
    WindowsManager* live = Live("GetOpenedWindows");
    if (!live) {
        none.clear();
        return none;
    }
    return live->openedWindows;
}

void WindowsManager::Forget(const engine::Ref<Window>& window) {
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (it->second == window) {
            windows.erase(it);
            return;
        }
    }
}

void WindowsManager::RemoveWindow(const engine::Ref<Window>& window) {
    if (WindowsManager* live = Live("RemoveWindow")) live->Forget(window);
}

// The name is forgotten before the object goes, and the object is destroyed even when no manager
// is live. `openedWindows` is not touched here.
void WindowsManager::DestroyWindow(const engine::Ref<Window>& window) {
    if (WindowsManager* live = Live("DestroyWindow")) live->Forget(window);
    if (window) engine::Destroy(engine::Ref<engine::GameObject>(window->gameObject()));
}

engine::Ref<MessageDialog> WindowsManager::ShowMessage(MessageDialog::Kind kind, std::string_view text,
                                                       bool immediate) {
    // Kind and text are set after the show and its OnWindowShow event, so subscribers run before
    // them. A repeat call reuses a dialog that is still cached and replaces its message.
    engine::Ref<MessageDialog> dialog = ShowWindow("MessageDialog", immediate).As<MessageDialog>();
    if (!dialog) return {};
    dialog->kind = kind;
    if (dialog->message) dialog->message->SetText(text);
    return dialog;
}

engine::Ref<ConfirmDialog> WindowsManager::ShowConfirm(MessageDialog::Kind kind, std::string_view text,
                                                       bool immediate) {
    engine::Ref<ConfirmDialog> dialog = ShowWindow("ConfirmDialog", immediate).As<ConfirmDialog>();
    if (!dialog) return {};
    dialog->kind = kind;
    if (dialog->message) dialog->message->SetText(text);
    return dialog;
}

}  // namespace brittle
